// TV3D_GrassManager: what the grass layers share. It exists while at least
// one layer exists (made by the first, deleted with the last; GetInstance is
// null otherwise), lists the layers in the order they were made (the index
// is the layer's number for "GrassOnlyLayer"), removes grass under the
// map's darkening marks and in craters, draws the layers in the world's
// "Render grass" pass and writes the "GrassStats" line.
//
// The console variables "GrassOnlyLayer" (-1: every layer) and
// "GrassDebugView" live here as ourOnlyLayer and ourDebugView; the world
// registers them. Main thread, except layer creation on the world's loading
// thread (the frame does not run then).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class TV3D_GrassLayer;

class TV3D_GrassManager
{
public:
	// What a static buffer of the grass holds (none is made yet: the layers
	// stream through the renderer's dynamic buffers).
	struct StaticBuffer
	{
		s32 myByteSize = 0;
	};

	static TV3D_GrassManager* GetInstance() { return ourInstance; }

	// Lists aLayer (made when missing; a layer listed already is not added
	// again).
	static void AddLayer(TV3D_GrassLayer* aLayer);
	// Takes aLayer out (the later layers move down one place); the manager
	// goes with the last layer.
	static void RemoveLayer(TV3D_GrassLayer* aLayer);
	// Deletes every layer, the last first, and with them the manager.
	static void DestroyAll();

	// Every layer's quads on a darkening byte above 32 of aMap (aWidth x
	// aHeight bytes, one per height sample) go.
	void RemoveDarkened(const u8* aMap, s32 aWidth, s32 aHeight);
	// A crater at aCentre: quads within anInner go, and between anInner and
	// anOuter those whose (d - inner) / (outer - inner) is below 0.55 (places
	// 0, 3, 6, ... of a cell) or 0.5 (the others); the rest there shrink by
	// that factor. Grass beyond anOuter stays.
	void RemoveInCrater(const QC_Vector3f& aCentre, f32 anInner, f32 anOuter);

	// The grass pass: the shared grass wind's pass, then every layer, or
	// only layer ourOnlyLayer when that is not -1. aTracksFlag: the world's
	// tracks switch.
	void Render(bool aTracksFlag);

	// The statistics line (see "GrassStats"): with no manager "GrassStats:
	// (no grass loaded!)", with no layer empty.
	static void WriteStats(char* aBuffer, s32 aSize);

	const QC_GrowingArray<TV3D_GrassLayer*>& GetLayers() const { return myLayers; }

	bool myDirtyFlag = true;
	s32 myGpuBytes = 0;
	f32 mySpeedFactor = 0.0f; // the smoothed camera speed, 0 to 1
	QC_Vector3f myLastCameraPosition = QC_Vector3f(-666.0f, -666.0f, -666.0f);
	QC_GrowingArray<StaticBuffer> myStaticBuffers;

	static inline s32 ourOnlyLayer = -1;
	static inline s32 ourDebugView = -1;
	// The grass's shading exponent, which the world may set from its map
	// renderer.
	static inline f32 ourSpecularExponent = 8.0f;

private:
	TV3D_GrassManager();
	~TV3D_GrassManager();

	QC_GrowingArray<TV3D_GrassLayer*> myLayers;

	static inline TV3D_GrassManager* ourInstance = nullptr;
};
