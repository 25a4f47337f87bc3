// TV3D_GrassWind: the local downwash around the world's wind sources (a
// hovering helicopter), handed to the grass and the water as the texture
// "pl_grasswind_tex". One object in the process, shared and counted: every
// grass layer and the water hold a reference (Acquire when they are made,
// Release when they go); the last Release frees it.
//
// Each frame the wind sources add their positions (AddSource); the first
// Render of the frame (the grass pass or the water, whoever comes first)
// clears the target and draws every source as an animated spot of 20 x 20
// texels, and empties the list. The target is 256 x 256 texels over
// 512 x 512 world units centred on the camera: texel column c covers the 2
// units of world x from camera x + 2 c - 256 on, row r the 2 units of world
// z from camera z + 256 - 2 r down (rows run against z), so that a world
// position p samples it at u = 0.5 + (p.x - camera x) / 512,
// v = 0.5 - (p.z - camera z) / 512.
//
// The target's texels (shader channels), 0 everywhere outside the spots:
//   blue  the wind's strength, highest at a source and 0 at its spot's rim;
//   red   0.5 + the x offset from the spot's centre / 2, the offset counted
//         in spot radii (1 at its right rim);
//   green 0.5 + the offset across the rows / 2 (1 at its bottom rim, that is
//         towards -z);
//   alpha the spot's cover (1 inside the spot, falling to 0 at its rim).
// Red and green are multiplied by the cover and blue never exceeds it (the
// colours are premultiplied): a spot lies over the spots drawn before it by
// its cover. Outside the spots nothing blows: every channel is 0.
//
// "pl_wind_source" (64 x 64) and "pl_wind_radiusanim" (128 x 128) are the
// two textures the spots are drawn with, computed once on the CPU (their
// texels: BuildSourceTexels, BuildRingTexels), through the material
// "surfaces/game/grasswind.sur" and our own vertex shader.
//
// A source lives one frame: a pass, a frame's quality check and a source
// added in a later frame than the ones held all drop the older sources.
// Below surface detail 2 no pass draws: the sources are dropped and the
// target keeps what it held.
//
// Main thread (the frame's): the textures, the material and the shader are
// made under the renderer's device lock; without a renderer the object
// exists, holds nothing and draws nothing.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Math.h"
#include "QC_Vector3.h"
#include "QC_Types.h"
#include "QR_RenderStates.h"

class QR_CustomShader;
class QR_SurfaceInstance;
class QR_Texture;

class TV3D_GrassWind
{
public:
	enum : s32
	{
		TARGET_SIZE = 256, // "pl_grasswind_tex", texels a side
		SOURCE_SIZE = 64, // "pl_wind_source"
		RING_SIZE = 128, // "pl_wind_radiusanim"
		SPOT_HALF_SIZE = 10, // texels from a source to its spot's edge
		SOURCE_CAPACITY = 16, // the source list's first room and grow step
	};
	// Sources farther from the camera than this (horizontally) are ignored.
	static constexpr f32 MAX_SOURCE_DISTANCE = 280.0f;
	// The lowest surface detail setting that draws the pass.
	static constexpr s32 MIN_SURFACE_DETAIL = 2;

	static constexpr const char* TARGET_NAME = "pl_grasswind_tex";
	static constexpr const char* SOURCE_TEXTURE_NAME = "pl_wind_source";
	static constexpr const char* RING_TEXTURE_NAME = "pl_wind_radiusanim";
	static constexpr const char* SURFACE_NAME = "surfaces/game/grasswind.sur";

	// The shared object with one more reference (made when missing).
	static TV3D_GrassWind* Acquire();
	// Drops one reference; at the last the object and all it holds go.
	static void Release();
	// The object while anyone holds it, else null.
	static TV3D_GrassWind* GetInstance() { return ourInstance; }

	// Appends aPosition when it lies within MAX_SOURCE_DISTANCE of the
	// current view's camera across the ground (x, z); farther ones, and any
	// without a current view, are ignored. Sources still held from an
	// earlier frame are dropped first.
	void AddSource(const QC_Vector3f& aPosition);
	// The pass (above); at most once per renderer frame, the later calls of
	// the frame return at once.
	void Render();

	s32 GetSourceCount() const { return mySources.Count(); }
	const QC_Vector3f& GetSource(s32 anIndex) const { return mySources[anIndex]; }
	s32 GetRefCount() const { return myRefCount; }
	// Null without a renderer (or when a texture could not be made).
	QR_Texture* GetTarget() const { return myTarget; }
	QR_Texture* GetSourceTexture() const { return mySourceTexture; }
	QR_Texture* GetRingTexture() const { return myRingTexture; }
	// Null when the material's surface does not load.
	QR_SurfaceInstance* GetMaterial() const { return myMaterial; }
	// The passes drawn so far (one a frame at most), and the spots in them.
	u32 GetPassCount() const { return myPassCount; }
	u32 GetSpotCount() const { return mySpotCount; }

	// The texels of "pl_wind_source" (SOURCE_SIZE x SOURCE_SIZE, row by row,
	// each 0xAARRGGBB: blue the radial falloff, green and red the offset from
	// the centre across the rows and the columns, alpha the angle around it).
	static void BuildSourceTexels(u32* aTexelsOut);
	// The texels of "pl_wind_radiusanim" (RING_SIZE x RING_SIZE, row by row):
	// the waving pattern the spots' strength pulses by.
	static void BuildRingTexels(u32* aTexelsOut);

private:
	TV3D_GrassWind();
	~TV3D_GrassWind();
	TV3D_GrassWind(const TV3D_GrassWind&) = delete;
	TV3D_GrassWind& operator=(const TV3D_GrassWind&) = delete;

	void PrivDrawSources(const f32 aCamera[3]);

	static inline TV3D_GrassWind* ourInstance = nullptr;

	QR_Texture* myTarget = nullptr; // one reference each
	QR_Texture* mySourceTexture = nullptr;
	QR_Texture* myRingTexture = nullptr;
	QR_SurfaceInstance* myMaterial = nullptr; // owned
	QR_CustomShader* myShader = nullptr; // owned
	QR_RenderStates myStates;
	u32 myLastFrame = 0; // the renderer frame of the last pass
	u32 mySourcesFrame = 0; // the renderer frame the held sources were added in
	u32 myPassCount = 0;
	u32 mySpotCount = 0;
	QC_GrowingArray<QC_Vector3f> mySources;
	s32 myRefCount = 0;
};
