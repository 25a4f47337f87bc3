// TV3D_GrassLayer: one layer of grass over the whole map. Built once on the
// processor from its weight map (at most one blade a pixel, none below 32 or
// below the description's threshold, jittered by a random sequence of its
// own that starts alike at every build) into a fixed grid of 20 x 20 cells
// of packed quads (TV3D_GrassQuad), and drawn every frame by Render: the
// cells in view and within reach are expanded into four vertices a quad and
// streamed through the renderer's dynamic buffers in batches of fewer than
// 32764 vertices (a cell of more quads is split over batches), turned into
// camera-facing, slope-following, swaying blades by the grass vertex shader
// and coloured by the material "surfaces/game/grass.sur" (six textures: the
// blade atlas, the ground colour map, the distance fade, the fourth
// texture, the beatdown texture of the unit tracks in stage 4 and the
// shared grass wind texture "pl_grasswind_tex" in stage 5).
//
// Create makes the material on the calling thread (the world's loading
// thread: textures and surfaces under the device lock); the vertex shader is
// made at the first Render, on the frame thread. The layer enters the
// manager (TV3D_GrassManager) as it is made and leaves it when deleted.
// Failure: Create answers null (logged) when the weight map cannot be read.
#pragma once

#include "QC_Types.h"
#include "TV3D_GrassQuad.h"

class QR_CustomShader;
class QR_SurfaceInstance;
struct TV3D_GrassLayerDesc;

class TV3D_GrassLayer
{
public:
	static constexpr s32 GRID = 20;
	static constexpr s32 CELL_COUNT = GRID * GRID;
	static constexpr s32 MAX_VARIANTS = 8;
	static constexpr s32 SUB_VARIANTS = 2 * MAX_VARIANTS;
	static constexpr s32 CONSTANT_COUNT = 96;
	static constexpr s32 FIRST_CORNER_REGISTER = 16;
	static constexpr s32 FIRST_TEXCOORD_REGISTER = 26;
	static constexpr s32 TEXTURE_COUNT = 6;
	static constexpr s32 BEATDOWN_STAGE = 4;
	// The dynamic buffers' lock of one batch, and the vertex count a batch
	// stays below.
	static constexpr s32 LOCK_VERTICES = 32768;
	static constexpr s32 LOCK_INDICES = 49152;
	static constexpr s32 BATCH_LIMIT = 0x7FFC;
	static constexpr const char* SURFACE_NAME = "surfaces/game/grass.sur";

	// A layer of aDesc (see the file comment); null on failure.
	static TV3D_GrassLayer* Create(const TV3D_GrassLayerDesc& aDesc);
	// A layer without material or quads for a world of aWidth x aHeight
	// height samples (the map's when both are 0), in the manager: the
	// building and removal steps work on it alone (tests, the grass cache).
	explicit TV3D_GrassLayer(s32 aWidth = 0, s32 aHeight = 0);
	~TV3D_GrassLayer();
	TV3D_GrassLayer(const TV3D_GrassLayer&) = delete;
	TV3D_GrassLayer& operator=(const TV3D_GrassLayer&) = delete;

	// The atlas coordinates of aVariants variants (1 to MAX_VARIANTS; outside
	// clamped with a log line), each with its mirrored twin.
	void BuildTexcoordTable(s32 aVariants);
	// The quads from the weight map file aWeightMap (8 bits a pixel); false
	// (logged) when it cannot be loaded.
	[[nodiscard]] bool Build(const char* aWeightMap, f32 aWeightThreshold);
	// The quads from aWidth x aHeight weights, row by row (the first byte of
	// each pixel): what Build does once the image is read.
	void BuildFromWeights(const u8* someWeights, s32 aWidth, s32 aHeight, s32 aPixelStride, f32 aWeightThreshold);

	// The cell under (anX, aZ): min(trunc(x / cell size), 19) on each axis, a
	// coordinate not above 0 counting as 0.
	s32 CellIndexAt(f32 anX, f32 aZ) const;
	TV3D_GrassCell& CellAt(f32 anX, f32 aZ) { return myCells[CellIndexAt(anX, aZ)]; }

	// The frame's culling of the 400 cells against the current view (also
	// usable alone): visibility bytes and squared distances of the module.
	void CullCells();
	// The layer's draw (see the file comment). aTracksFlag: the world's
	// tracks switch (the beatdown texture is bound to stage 4 only then).
	void Render(bool aTracksFlag);
	// k of the distances: 0.5 + 0.5 x the renderer's detail switch, 1
	// without a renderer.
	static f32 DistanceScale();
	// The visibility and squared distance the last culling gave cell anIndex.
	static bool IsCellVisible(s32 anIndex);
	static f32 GetCellDistance2(s32 anIndex);

	// The vertex stream of one quad: four 16-byte vertices (position x, y, z
	// and 16 + corner; the colour bytes; texture register + corner and 0).
	static void ExpandQuad(const TV3D_GrassQuad& aQuad, u8* someVerticesOut);

	TV3D_GrassCell myCells[CELL_COUNT];
	s32 myWorldWidth = 0; // height samples, 3 units apart
	s32 myWorldHeight = 0;
	s32 myWeightMapWidth = 0;
	s32 myWeightMapHeight = 0;
	f32 myCellRadius = 0.0f;
	f32 myInverseCellSizeX = 0.0f;
	f32 myInverseCellSizeZ = 0.0f;
	f32 myCellSizeX = 0.0f;
	f32 myCellSizeZ = 0.0f;
	QR_SurfaceInstance* myMaterial = nullptr; // owned
	QR_CustomShader* myVertexShader = nullptr; // owned, made at the first draw
	char myShaderName[300] = {};
	f32 myTint[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	f32 myFarDistance = 250.0f;
	f32 myFadeStartHeight = 30.0f;
	f32 myFadeEndHeight = 50.0f;
	f32 mySway = 1.0f;
	f32 myBladeWidth = 4.0f;
	f32 myBladeHeight = 2.0f;
	s32 myTotalQuads = 0;
	s32 myVariants = 0;
	f32 myTexcoords[SUB_VARIANTS][4][4] = {};
	f32 myConstants[CONSTANT_COUNT][4] = {};
	f32 myChannelMask[3] = {1.0f, 1.0f, 1.0f};
	s32 myRamBytes = 0;
	// Counted by the render of the current frame.
	s32 myQuadsDrawn = 0;
	s32 myDrawCalls = 0;
	s32 myLocks = 0;
	f32 myVisibility = 0.0f; // v of the last render
	// Reported by GrassStats; nothing here counts them.
	s32 myGpuQuads = 0;
	s32 myGpuDrawCalls = 0;
	bool myShaderTriedFlag = false;
	bool myWindFlag = false; // holds a reference of the shared grass wind texture

	// The material of aDesc's textures (Create's step; null without a
	// renderer or when the surface cannot be had, logged).
	void MakeMaterial(const TV3D_GrassLayerDesc& aDesc);

private:
	[[nodiscard]] bool PrivMakeShader();
	void PrivFillConstants(const f32 aGround[3], f32 aTime);
};
