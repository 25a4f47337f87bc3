// Map: the base of the landscape of a loaded map. It holds what changes on
// the ground while a match runs and what the landscape renderer (MapRenderer)
// draws from: the per-vertex colour and height-offset field ("darkening"),
// the tile flag sets, the per-tile crater cells and the visible rectangle.
//
// The landscape works on the map data's height grid: W x H vertices 3 m
// apart, heights u16 in 1/512 m, cut into 8 x 8 tiles of 64 x 64 cells (65 x
// 65 vertices); tile (c, r) covers vertex columns 64c .. 64c + 64 and rows
// 64r .. 64r + 64. Tile flag sets are 64 bytes indexed r x 8 + c.
//
// Vertex colour word (myDarkening, myVertexColors): bits 24-31 alpha, 16-23
// red, 8-15 green, 0-7 blue. alpha = (crater depth + 127) mod 256 (the
// shaders move the vertex by (alpha/255 x 2 - 1) x 8 m); red = int(95 b +
// 32), green = int(111 b + 16), blue = int(127 b) with b the remaining
// brightness (1 untouched, 0 scorched), read back as blue / 127. 0x7f7f7f7f
// is untouched ground with no offset.
//
// Main thread only (the world's frame and the game events that add craters).
#pragma once

#include "QC_Types.h"

#include <vector>

class PLCO_Map;

struct MapCraterCell
{
	s32 myColumn = 0;
	s32 myRow = 0;
	f32 myStartU = 0.0f;
	f32 myStartV = 0.0f;
	f32 myDU = 0.0f;
	f32 myDV = 0.0f;
	s32 myActiveCraterCount = 0;
	// An active crater smaller than "Ground.ExplosionTextureRadiusTooSmallForLod1Mesh".
	bool mySmallCraterFlag = false;
};

class Map
{
public:
	static constexpr s32 TILES = 64;
	static constexpr s32 TILE_CELLS = 64;
	static constexpr u32 NEUTRAL_COLOR = 0x7f7f7f7fu;

	Map();
	virtual ~Map();
	Map(const Map&) = delete;
	Map& operator=(const Map&) = delete;

	virtual void Render() = 0;
	virtual void UpdateVisibleArea() {}

	// The triangle list of an n x n-cell grid over its (n + 1)^2 vertices:
	// per cell (a, d, b) and (a, c, d) with a the cell's corner, b = a + 1,
	// c = a + n + 1, d = a + n + 2; 6 n^2 indices.
	static std::vector<u16> BuildGridIndices(s32 aCells);

	// Binds the map data's grid and allocates the per-vertex buffers.
	[[nodiscard]] bool SetupFromMapData(const PLCO_Map* aMap);
	// The same from a bare grid (borrowed; it must outlive the landscape).
	[[nodiscard]] bool SetupFromGrid(const u16* aHeights, s32 aWidth, s32 aHeight);

	// Copies the tiles flagged to upload or changed from the darkening into
	// the colours of this frame (the per-frame preparation of the normal pass).
	void PrepareFrame(const s32 aColumns[2], const s32 aRows[2]);

	// Adds red, green and blue with saturation at 255; alpha unchanged.
	static u32 AddSaturated(u32 aColor, u32 anAdded);
	static s32 TileOf(s32 aColumn, s32 aRow) { return (aRow / TILE_CELLS) * 8 + aColumn / TILE_CELLS; }

	std::vector<u16> myGridIndices;
	u32 myGridIndexCount = 0;
	f32 myDetailUVScale = 1.0f / 12.0f;
	s32 myPatchColumns = 0;
	s32 myPatchRows = 0;
	f32 myVisibleMinX = 0.0f;
	f32 myVisibleMaxX = 0.0f;
	f32 myVisibleMinZ = 0.0f;
	f32 myVisibleMaxZ = 0.0f;
	std::vector<u32> myVertexColors;
	std::vector<u32> myDarkening;
	bool myTilesToUpload[TILES] = {};
	bool myChangedTiles[TILES] = {};
	bool myDeployHighlightTiles[TILES] = {};
	MapCraterCell myCraterCells[TILES];
	bool myNormalPassFlag = false;
	bool myReflectionPassFlag = false;
	bool myForceBamLodFlag = false;
	bool myDeployHighlightFlag = false;
	f32 myDeployHighlight = 0.0f;
	f32 myDeployHighlightTarget = 0.0f;
	std::vector<u8> myDeployClasses;
	u32 myDeployColors[256];
	bool myDarkeningDirtyFlag = false;
	bool myWreckDirectionsFlag = false;
	const u16* myHeights = nullptr;
	s32 myGridWidth = 0;
	s32 myGridHeight = 0;
	bool myDeploymentMaskTiles[TILES] = {};
	f32 myLodDistanceScale = 1.0f;
	// The map data the landscape was set up from (null for a bare grid).
	const PLCO_Map* myMapData = nullptr;

private:
	void PrivCopyTileBlock(s32 aTile);
	void PrivAddDeployHighlight();
};
