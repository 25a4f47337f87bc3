// The map's height-map level-of-detail file: for every tile (or sub-tile) of
// the landscape a reordering of its grid vertices and the triangle lists of
// the two coarser levels over the first V1 and V2 reordered vertices. The
// map's editor writes it; maps are shared files, so every count and index is
// checked before the landscape uses it.
//
// All values little-endian:
//   field             | type   | value
//   ------------------+--------+-------------------------------------------
//   version           | u32    | 1 or 2 (2 is current)
//   level count       | u32    | 3
//   patches per side  | u32    | 8
//   cells per patch   | u32    | 64
//   cell size         | f32    | 3.0
//   patch entries     | 8 x 8, row-major
// Patch entry: version 2 first has a u32 sub-patch count (1, or 4 for a tile
// with sub-tiles); version 1 has none (1). Then per sub-patch (the tile, or
// sub-tiles 0..3 row-major):
//   vertex count N    | u32       | 4,225 for a whole tile, 1,089 for a sub-tile
//   reserved          | u32       | ignored
//   vertex order      | N x u16   | the reduced position of each grid vertex
//                     |           | (row-major): a permutation of 0..N-1
//   level 1           | M1 (u32), V1 (u32), M1 x u16: triangles over the
//                     | first V1 reordered vertices (V1 <= N)
//   level 2           | M2 (u32), V2 (u32), M2 x u16: over the first V2
//                     | (V2 <= V1)
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

struct MapLodFile
{
	static constexpr u32 CURRENT_VERSION = 2;
	static constexpr u32 TILE_VERTICES = 65 * 65;
	static constexpr u32 SUB_TILE_VERTICES = 33 * 33;

	struct SubPatch
	{
		std::vector<u16> myOrder;
		u32 myLevel1VertexCount = 0;
		std::vector<u16> myLevel1Indices;
		u32 myLevel2VertexCount = 0;
		std::vector<u16> myLevel2Indices;
	};
	struct Tile
	{
		// One for a whole tile, four for a tile with sub-tiles.
		std::vector<SubPatch> mySubPatches;
	};

	u32 myVersion = 0;
	Tile myTiles[64];

	enum Result
	{
		OK,
		// The header names another version, level count or tiling.
		WRONG_VERSION,
		// Any other damage; the reason text says which.
		DAMAGED,
	};

	// Reads the bytes of a file. aSubTiledFlags (64 entries, tile r x 8 + c)
	// says which tiles must carry four sub-patches. On failure the contents
	// are undefined and aReason names the fault (for the log line).
	[[nodiscard]] Result Parse(const u8* aData, u32 aSize, const bool (&aSubTiledFlags)[64], std::string& aReason);
};
