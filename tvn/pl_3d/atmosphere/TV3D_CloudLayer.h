// TV3D_CloudLayer: one layer of the sky's clouds: a field of camera-facing
// (or flat) billboards over a square of twice the far distance around the
// camera, at a height band. Billboards drift with the wind and wrap around
// the camera, so the layer has no edge; each is shaded from the dark and the
// light colour by the angle between the view and the sunlight, and the
// layer adds up how much of the sun its billboards cover.
//
// The clouds manager makes the layers (ReadDefinition, Build), moves them
// (MoveByWind) and draws them (Render) with its vertex shader; the world's
// light-shaft pass draws their silhouettes (DrawShaftSilhouette). Every
// layer registers its definition as console variables "Clouds<index>_<member>"
// and its shading as mood variables "myClouds.myLayer<index>.<member>".
//
// The definition is outside input: a layer without "myCount", without one
// of its four files or without a positive far distance is refused, and its
// billboards draw in batches (more than 16384 would overrun 16-bit indices).
// Main thread only.
#pragma once

#include "TV3D_CloudBillboard.h"
#include "TV3D_CloudLayerDefinition.h"

#include "QC_Types.h"

#include <vector>

class Ice;
class QR_CustomShader;
class QR_SurfaceInstance;
struct TV3D_CloudHole;
struct TV3D_CloudVertex;

// What the manager hands every layer's draw.
struct TV3D_CloudDrawContext
{
	QR_CustomShader* myShader = nullptr;
	f32 myLightDirection[3] = {0.0f, -1.0f, 0.0f}; // where sunlight travels
	f32 myLightColor[3] = {1.0f, 1.0f, 1.0f};
	const std::vector<TV3D_CloudHole>* myLights = nullptr; // the manager's cloud lights
	bool mySortFlag = false;
	bool myAlphaCapFlag = false;
};

// The camera of a draw: position, right, up and forward axes.
struct TV3D_CloudCamera
{
	f32 myPosition[3] = {};
	f32 myRight[3] = {1.0f, 0.0f, 0.0f};
	f32 myUp[3] = {0.0f, 1.0f, 0.0f};
	f32 myForward[3] = {0.0f, 0.0f, 1.0f};
};

class TV3D_CloudLayer
{
public:
	enum : s32
	{
		// Billboards of one draw: their 4 vertices each stay within 16-bit
		// indices (16384 at most) and the renderer's dynamic buffers.
		BATCH_BILLBOARDS = 1024,
	};
	// Distances closer than this keep the previous order in the sort.
	static constexpr f32 SORT_HYSTERESIS = 30.0f;
	// The cap of the billboards' alpha while the manager's flag is set (the
	// strategic map's 3D state); the player view lowers it while a drop zone
	// is chosen.
	static inline f32 ourAlphaCap = 0.375f;

	explicit TV3D_CloudLayer(s32 anIndex);
	~TV3D_CloudLayer();
	TV3D_CloudLayer(const TV3D_CloudLayer&) = delete;
	TV3D_CloudLayer& operator=(const TV3D_CloudLayer&) = delete;

	// False refuses the layer (see above); null keeps the defaults.
	bool ReadDefinition(const Ice* aNode);
	// GenerateBillboards, then the two surfaces with the layer's textures;
	// false when either does not instantiate.
	bool Build(const f32 (&aLightDirection)[3]);
	// The billboards alone, from the seed (a given seed builds the same
	// layer).
	void GenerateBillboards(const f32 (&aLightDirection)[3]);
	void ReleaseSurfaces();

	// The wind step of aSeconds (see the cpp); false for a layer without
	// billboards or disabled.
	bool MoveByWind(const f32 (&aWind)[2], f32 aWindScale, f32 aSeconds);
	// Draws the layer in the current view (the shader active).
	void Render(const TV3D_CloudDrawContext& aContext);
	// Wraps, stores distances and sorts (when the context says so), then
	// makes the visible billboards' vertices, four each, and adds their cover
	// of the sun to mySunOcclusion. aShading are the values the mood
	// manager blends (see the cpp); the draw-free part of Render.
	void BuildVertices(const TV3D_CloudDrawContext& aContext, const TV3D_CloudCamera& aCamera,
		std::vector<TV3D_CloudVertex>& aVerticesOut);
	// The billboards' silhouette into the current light-shaft target.
	void DrawShaftSilhouette(const TV3D_CloudDrawContext& aContext);

	// Sorts farthest first by myDistance; pairs closer than SORT_HYSTERESIS
	// keep their order (TV3D_SortCloudBillboards).
	static void SortBillboards(std::vector<TV3D_CloudBillboard>& aBillboards);

	s32 myIndex;
	f32 mySunOcclusion = 0.0f;
	TV3D_CloudLayerDefinition myDefinition;
	std::vector<TV3D_CloudBillboard> myBillboards;
	u32 myRandomState = 0;
	QR_SurfaceInstance* myStandardSurface = nullptr; // owned
	QR_SurfaceInstance* myFlatSurface = nullptr; // owned
	s32 myPassKey = 1;

private:
	f32 PrivRandom();
	u32 PrivRandomInteger();
	void PrivWrap(const f32 (&aCamera)[3]);
	void PrivRegisterVariables(bool aRegisterFlag);
	void PrivDraw(const std::vector<TV3D_CloudVertex>& aVertices);
	std::vector<TV3D_CloudVertex> myVertices; // the frame's, kept for its memory
};
