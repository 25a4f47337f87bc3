/*
 * Turns the darkening, the lasting ground state, into the vertex colours of one frame. A setup
 * call binds the borrowed height grid and resets the buffers, tile flags and crater cells;
 * PrepareFrame then restores flagged tiles from the darkening and lays lights, deployment
 * highlight, colour rectangles and the debug view over them. Those passes write only
 * myVertexColors and flag tiles in myTilesToUpload, so the darkening stays clean for the next
 * restore.
 */
#include "Map.h"

#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "QR_Light.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>

Map::Map()
{
	myGridIndices = BuildGridIndices(TILE_CELLS);
	myGridIndexCount = u32(myGridIndices.size());
	std::fill(std::begin(myDeployColors), std::end(myDeployColors), NEUTRAL_COLOR);
}

Map::~Map()
{
	PrivReleaseTextures();
	// Each entry holds a reference to its overlay, given back here before the list goes.
	for (GroundOverlayEntry& entry : myGroundOverlays)
		entry.myOverlay->Release();
	myGroundOverlays.clear();
}

// Indices are 16 bits, so aCells may be at most 255 (256 x 256 vertices). One cell gives 0, 3, 1,
// 0, 2, 3; a tile of 64 cells gives 24576 indices, the highest 4224.
std::vector<u16> Map::BuildGridIndices(s32 aCells)
{
	std::vector<u16> indices;
	indices.reserve(size_t(6 * aCells * aCells));
	for (s32 i = 0; i < aCells; ++i)
	{
		for (s32 j = 0; j < aCells; ++j)
		{
			const s32 a = i * (aCells + 1) + j;
			const s32 b = a + 1;
			const s32 c = a + aCells + 1;
			const s32 d = a + aCells + 2;
			for (s32 k : {a, d, b, a, c, d})
				indices.push_back(u16(k));
		}
	}
	return indices;
}

bool Map::SetupFromMapData(const PLCO_Map* aMap)
{
	if (!aMap || !SetupFromGrid(aMap->GetHeightMap(), aMap->GetWidth(), aMap->GetHeight()))
		return false;
	// Set only once the grid is accepted, and before CreateGroundShadow, which reads the map data.
	myMapData = aMap;
	CreateGroundShadow();
	myDarkeningDirtyFlag = true;
	return true;
}

bool Map::SetupFromGrid(const u16* aHeights, s32 aWidth, s32 aHeight)
{
	// At least one cell each way is needed: span below divides by aWidth - 1, and the tile lookups
	// clamp to size - 2.
	if (!aHeights || aWidth < 2 || aHeight < 2)
		return false;
	myHeights = aHeights;
	myGridWidth = aWidth;
	myGridHeight = aHeight;
	const size_t count = size_t(aWidth) * size_t(aHeight);
	myVertexColors.assign(count, NEUTRAL_COLOR);
	myDarkening.assign(count, NEUTRAL_COLOR);
	std::fill(std::begin(myTilesToUpload), std::end(myTilesToUpload), false);
	std::fill(std::begin(myChangedTiles), std::end(myChangedTiles), false);
	std::fill(std::begin(myDeployHighlightTiles), std::end(myDeployHighlightTiles), false);
	const f32 span = f32(aWidth - 1);
	for (s32 r = 0; r < 8; ++r)
	{
		for (s32 c = 0; c < 8; ++c)
		{
			MapCraterCell& cell = myCraterCells[r * 8 + c];
			// A fresh cell drops the craters held for an earlier grid.
			cell = MapCraterCell();
			cell.myColumn = TILE_CELLS * c;
			cell.myRow = TILE_CELLS * r;
			// Texture space runs from the first vertex to the last: with 513 columns span is 512,
			// so tile column 1 starts at 0.125 and each tile is 0.125 wide.
			cell.myStartU = f32(TILE_CELLS * c) / span;
			cell.myStartV = f32(TILE_CELLS * r) / span;
			cell.myDU = f32(TILE_CELLS) / span;
			cell.myDV = f32(TILE_CELLS) / span;
		}
	}
	// Class 255 means no deployment colour; PrivAddDeployHighlight skips it.
	myDeployClasses.assign(count, 255);
	std::fill(std::begin(myDeploymentMaskTiles), std::end(myDeploymentMaskTiles), false);
	myDarkeningDirtyFlag = true;
	return true;
}

// The order matters. The restore comes first because lights and highlight add to what is there and
// would otherwise build up from frame to frame; rectangles replace the colour, so they cover both.
void Map::PrepareFrame(const s32 aColumns[2], const s32 aRows[2])
{
	if (myVertexColors.empty())
		return;
	if (myDarkeningDirtyFlag)
		UpdateDarkening();
	// Tiles flagged last frame (lights, highlight) go back to the darkening,
	// and every darkened tile is uploaded again.
	for (s32 tile = 0; tile < TILES; ++tile)
	{
		if (!myTilesToUpload[tile] && !myChangedTiles[tile])
			continue;
		PrivCopyTileBlock(tile);
	}
	// Replaces last frame's flags, so it must follow the loop that still reads them; the passes
	// below add their own tiles.
	std::copy(std::begin(myChangedTiles), std::end(myChangedTiles), std::begin(myTilesToUpload));
	if (const QR_View* view = QR_View::ourCurrentView)
	{
		for (const QR_Light* light : view->myLights)
			PrivAddDynamicLight(light, aColumns, aRows);
	}
	if (myDeployHighlightFlag)
		PrivAddDeployHighlight();
	PrivAddColorRects();
	if (myDebugChangedTilesFlag)
		PrivShowChangedTiles();
}

void Map::PrivAddColorRects()
{
	for (const ColorRect& rect : myColorRects)
	{
		// Metres to vertex columns, the end exclusive: 10 to 20 m gives columns 3 to 5. Clamping
		// keeps rectangles beyond the map inside the buffer.
		const s32 column0 = std::clamp(s32(rect.myMinX / 3.0f), 0, myGridWidth);
		const s32 column1 = std::clamp(s32(rect.myMaxX / 3.0f), 0, myGridWidth);
		const s32 row0 = std::clamp(s32(rect.myMinZ / 3.0f), 0, myGridHeight);
		const s32 row1 = std::clamp(s32(rect.myMaxZ / 3.0f), 0, myGridHeight);
		for (s32 row = row0; row < row1; ++row)
		{
			for (s32 column = column0; column < column1; ++column)
			{
				myVertexColors[size_t(row) * size_t(myGridWidth) + size_t(column)] = rect.myColor;
				// The last column and row belong to the tile before them. In a 513-wide grid
				// column 512 would divide to tile column 8, so it is looked up as 511, in tile
				// column 7.
				myTilesToUpload[TileOf(std::min(column, myGridWidth - 2), std::min(row, myGridHeight - 2))] = true;
			}
		}
	}
}

// A point light of at least 5 m brightens the ground vertices of the visible
// range within its reach: by its colour x (1 - distance / range), rounded.
void Map::PrivAddDynamicLight(const QR_Light* aLight, const s32 aColumns[2], const s32 aRows[2])
{
	// The negated comparison also rejects a NaN range.
	if (!aLight || aLight->myType != QR_LIGHT_POINT || !(aLight->myRange >= 5.0f) || !myHeights)
		return;
	const f32 range = aLight->myRange;
	const f32* p = aLight->myPosition;
	const s32 column0 = std::max(aColumns[0], s32((p[0] - range) / 3.0f));
	// The visible range includes its last column, hence + 1 for the exclusive end.
	const s32 column1 = std::min(aColumns[1] + 1, s32((p[0] + range) / 3.0f + 0.5f));
	const s32 row0 = std::max(aRows[0], s32((p[2] - range) / 3.0f));
	const s32 row1 = std::min(aRows[1] + 1, s32((p[2] + range) / 3.0f + 0.5f));
	for (s32 row = std::max(row0, 0); row < std::min(row1, myGridHeight); ++row)
	{
		for (s32 column = std::max(column0, 0); column < std::min(column1, myGridWidth); ++column)
		{
			const size_t at = size_t(row) * size_t(myGridWidth) + size_t(column);
			const f32 dx = 3.0f * f32(column) - p[0];
			const f32 dy = f32(myHeights[at]) / 512.0f - p[1];
			const f32 dz = 3.0f * f32(row) - p[2];
			const f32 t = std::sqrt(dx * dx + dy * dy + dz * dz) / range;
			if (t >= 1.0f)
				continue;
			u32 added = 0;
			for (s32 k = 0; k < 3; ++k)
			{
				// Full red at half the range gives int(0.5 x 255 + 0.5) = 128, which takes an
				// untouched 127 to 255.
				const s32 value = std::clamp(s32(aLight->myColor[k] * (1.0f - t) * 255.0f + 0.5f), 0, 255);
				added |= u32(value) << (16 - 8 * k);
			}
			myVertexColors[at] = AddSaturated(myVertexColors[at], added);
			myTilesToUpload[TileOf(std::min(column, myGridWidth - 2), std::min(row, myGridHeight - 2))] = true;
		}
	}
}

// The debug view of the changed tiles: each tile's block red when changed,
// green when flagged to upload, else black, alpha 247; every tile uploads.
void Map::PrivShowChangedTiles()
{
	for (s32 tile = 0; tile < TILES; ++tile)
	{
		// Alpha is also the height offset, so 247 raises the whole ground by about 7.5 m in this
		// view.
		const u32 color = myChangedTiles[tile] ? 0xf7ff0000u : myTilesToUpload[tile] ? 0xf700ff00u : 0xf7000000u;
		const s32 column0 = (tile % 8) * TILE_CELLS;
		const s32 row0 = (tile / 8) * TILE_CELLS;
		for (s32 row = row0; row < std::min(row0 + TILE_CELLS + 1, myGridHeight); ++row)
		{
			for (s32 column = column0; column < std::min(column0 + TILE_CELLS + 1, myGridWidth); ++column)
				myVertexColors[size_t(row) * size_t(myGridWidth) + size_t(column)] = color;
		}
	}
	// Filled after the loop, which still reads the flags for green; it also makes the next
	// PrepareFrame restore every tile.
	std::fill(std::begin(myTilesToUpload), std::end(myTilesToUpload), true);
}

void Map::PrivCopyTileBlock(s32 aTile)
{
	const s32 column0 = (aTile % 8) * TILE_CELLS;
	const s32 row0 = (aTile / 8) * TILE_CELLS;
	// The + 1 takes in the border vertices shared with the next tile; copying them twice does no
	// harm.
	const s32 column1 = std::min(column0 + TILE_CELLS + 1, myGridWidth);
	const s32 row1 = std::min(row0 + TILE_CELLS + 1, myGridHeight);
	for (s32 row = row0; row < row1; ++row)
	{
		const size_t at = size_t(row) * size_t(myGridWidth);
		std::copy(myDarkening.begin() + ptrdiff_t(at + size_t(column0)), myDarkening.begin() + ptrdiff_t(at + size_t(column1)),
			myVertexColors.begin() + ptrdiff_t(at + size_t(column0)));
	}
}

// Channels are summed one by one so that no carry reaches the next: 0x7f + 0xa0 stops at 255.
// Alpha is kept because it holds the height offset.
u32 Map::AddSaturated(u32 aColor, u32 anAdded)
{
	u32 result = aColor & 0xFF000000u;
	for (s32 shift = 0; shift < 24; shift += 8)
	{
		const u32 sum = ((aColor >> shift) & 0xFFu) + ((anAdded >> shift) & 0xFFu);
		result |= std::min(sum, 255u) << shift;
	}
	return result;
}

void Map::PrivAddDeployHighlight()
{
	for (s32 tile = 0; tile < TILES; ++tile)
	{
		if (!myDeployHighlightTiles[tile])
			continue;
		const s32 column0 = (tile % 8) * TILE_CELLS;
		const s32 row0 = (tile / 8) * TILE_CELLS;
		// No + 1 here, unlike the tile copy: a border vertex visited from two tiles would get the
		// colour added twice.
		for (s32 row = row0; row < std::min(row0 + TILE_CELLS, myGridHeight); ++row)
		{
			for (s32 column = column0; column < std::min(column0 + TILE_CELLS, myGridWidth); ++column)
			{
				const size_t at = size_t(row) * size_t(myGridWidth) + size_t(column);
				const u8 deployClass = myDeployClasses[at];
				if (deployClass != 255)
					myVertexColors[at] = AddSaturated(myVertexColors[at], myDeployColors[deployClass]);
			}
		}
		myTilesToUpload[tile] = true;
	}
}
