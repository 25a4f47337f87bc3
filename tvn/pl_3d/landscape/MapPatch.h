// The landscape's CPU patches: one per 192 m tile of the height grid (8 x 8,
// row-major), each at one of three levels of detail. MapRenderer builds them
// while the map loads (MapRendererPatches.cpp) and keeps them for the whole
// match: the GPU copies are refilled from them after a device loss.
//
// CPU vertex (36 bytes, one per grid vertex of a patch):
//   bytes | content
//   ------+----------------------------------------------------------------
//   0-11  | position x, y, z (f32, metres; x = 3 x grid column, z = 3 x grid
//         | row, y = height / 512)
//   12-15 | normal packed: byte 0 = x, 1 = y, 2 = z, each int((c + 1)/2 x 255)
//   16-19 | tangent packed the same way, byte 3 = handedness (high-end with
//         | levels from the file only; zero otherwise)
//   20-27 | u, v (f32) over the tile's texture: column/64, row/64 within the
//         | tile (column/32, row/32 within a sub-tile)
//   28-31 | layer weights A: bits 16-23 detail map 1 green, 8-15 detail map 1
//         | red, 0-7 detail map 1 alpha, 24-31 specular weight (each x 255,
//         | truncated)
//   32-35 | layer weights B: bits 16-23 base weight, 8-15 detail map 2, 0-7
//         | detail map 1 blue, each int((0.5 + 0.5 w) x 255); 24-31 unused
#pragma once

#include "QC_Types.h"

#include <cstddef>
#include <vector>

struct MapVertex
{
	f32 myPosition[3];
	u32 myNormal;
	u32 myTangent;
	f32 myUV[2];
	u32 myWeightsA;
	u32 myWeightsB;
};
static_assert(sizeof(MapVertex) == 36);
static_assert(offsetof(MapVertex, myNormal) == 12 && offsetof(MapVertex, myTangent) == 16);
static_assert(offsetof(MapVertex, myUV) == 20 && offsetof(MapVertex, myWeightsA) == 28);
static_assert(offsetof(MapVertex, myWeightsB) == 32);

class QR_VertexBuffer;
class QR_IndexBuffer;

// One tile (or one of the four sub-tiles of a tile with four textures).
struct MapPatch
{
	static constexpr s32 LEVEL_COUNT = 3;

	struct Level
	{
		// Level 2 shares level 1's vertices in the file modes (empty here).
		std::vector<MapVertex> myVertices;
		s32 mySide = 0;
		s32 myVertexCount = 0;
		std::vector<u16> myIndices;
		s32 myIndexCount = 0;
		// The frame of the last colour upload of this level.
		u32 myUploadFrame = 0xFFFFFFFFu;
	};

	f32 myMinHeight = 0.0f;
	f32 myMaxHeight = 0.0f;
	s32 myLevel = 0;
	f32 myCentre[3] = {};
	Level myLevels[LEVEL_COUNT];
	// File modes: each reduced vertex's index in the patch's full grid.
	std::vector<u16> myReducedToGrid;
	// The frame in which the patch was last drawn.
	u32 myVisibleFrame = 0xFFFFFFFFu;
	// The colours of the patch's colour buffer (file modes): level 0's
	// vertices, then the reduced vertices that levels 1 and 2 share.
	std::vector<u32> myColors;
	// GPU side.
	QR_VertexBuffer* myVertexBuffer = nullptr;
	QR_VertexBuffer* myColorBuffer = nullptr;
	QR_IndexBuffer* myIndexBuffer = nullptr;
	s32 myLevel2StartIndex = 0;
	s32 myReducedVertexOffset = 0;
	bool myGpuDataLostFlag = true;
	// The four sub-patches (empty when the tile has one texture).
	std::vector<MapPatch> mySubPatches;
	bool myHasSubTilesFlag = false;
	bool myIsSubTileFlag = false;
};
