/*
 * Turns a grid of values into coloured squares laid over the terrain. The two PrivDrawGrid methods
 * fetch the grid anew on each draw, cut the window around the cursor cell to the grid's size and
 * pass it to PrivDrawCells. That asks the concrete drawer for each cell's colour and, through
 * PrivDrawSquare, for the heights of the corners. The template bodies stand here, so they can be
 * instantiated only from this file.
 */
#include "PLP_MapDrawer.h"

#include "PLCO_Map.h"
#include "TVNO_NavMeshManager.h"

#include <algorithm>

namespace
{
	constexpr u32 locAlpha = 0xBFu;
	// The smallest normal float: a first corner not above it is skipped.
	constexpr f32 locLowestHeight = -1.1754944e-38f;

	u32 locColor(u32 aRed, u32 aGreen, u32 aBlue)
	{
		// The masks keep a component above 255 from spilling into its neighbour; it wraps instead,
		// 256 becoming 0.
		return (locAlpha << 24) | ((aRed & 0xFFu) << 16) | ((aGreen & 0xFFu) << 8) | (aBlue & 0xFFu);
	}
}

f32 PLP_MapDrawer::GetGroundHeight(f32 anX, f32 aZ)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return 0.0f;
	f32 objects = 0.0f;
	if (!map->GetObjectY(anX, aZ, objects))
		objects = 0.0f;
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	const f32 field = grid ? PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), anX, aZ) : 0.0f;
	// The 0 that stands for no object takes part too: a field of -5 with water at -10 gives 0.
	return std::max({ objects, field, map->GetWaterLevel() });
}

template <typename Drawer>
void PLP_MapDrawer::PrivDrawSquare(Drawer& aDrawer, QuadRenderer& aRenderer, f32 anX0, f32 aZ0, f32 anX1, f32 aZ1, u32 aColor)
{
	const f32 first = aDrawer.GetHeight(anX0, aZ0) + 1.0f;
	// The unit of lift is already in the value, so ground at -1 is drawn and ground at -1.5 is
	// not. Written as a negation, the test also skips a height that is not a number.
	if (!(first > locLowestHeight))
		return;
	const f32 corners[4][3] = {
		{ anX0, first, aZ0 },
		{ anX1, aDrawer.GetHeight(anX1, aZ0) + 1.0f, aZ0 },
		{ anX1, aDrawer.GetHeight(anX1, aZ1) + 1.0f, aZ1 },
		{ anX0, aDrawer.GetHeight(anX0, aZ1) + 1.0f, aZ1 },
	};
	aRenderer.DrawColoredQuad(aColor, corners);
}

template <typename Drawer, typename Value, typename ToColor>
void PLP_MapDrawer::PrivDrawCells(Drawer& aDrawer, QuadRenderer& aRenderer, const Value* aGrid, s32 aStride, const s32 aLow[2],
	const s32 aHigh[2], f32 aCellSize, ToColor aToColor)
{
	for (s32 y = aLow[1]; y < aHigh[1]; ++y)
	{
		for (s32 x = aLow[0]; x < aHigh[0]; ++x)
		{
			f32 red = 0.0f;
			f32 green = 0.0f;
			f32 blue = 0.0f;
			if (!aDrawer.GetColor(u32(aGrid[y * aStride + x]), red, green, blue))
				continue;
			const f32 x0 = f32(x) * aCellSize;
			const f32 z0 = f32(y) * aCellSize;
			// The inset leaves a gap of one unit between neighbours: cell 10 of a 1.5-unit grid
			// starts at 15 and is painted from 15.5 to 16.
			PrivDrawSquare(aDrawer, aRenderer, x0 + 0.5f, z0 + 0.5f, x0 + aCellSize - 0.5f, z0 + aCellSize - 0.5f, aToColor(red, green, blue));
		}
	}
}

void PLP_FloatMapDrawer::PrivDrawGrid(QuadRenderer& aRenderer, const s32 aCell[2])
{
	const u32* grid = GetMap();
	if (!grid)
		return;
	constexpr s32 last = ourSide - 2;
	// The cursor cell is 3 units wide and a cell here 1.5, hence the doubling. Cursor cell 500
	// gives 936 to 1064, cut to 1022; the high end is exclusive, so cell 1021 is the last one
	// painted.
	s32 low[2] = { aCell[0] * 2 - 64, aCell[1] * 2 - 64 };
	s32 high[2] = { aCell[0] * 2 + 64, aCell[1] * 2 + 64 };
	if (high[0] < 0 || high[1] < 0 || low[0] > last || low[1] > last)
		return;
	for (s32 axis = 0; axis < 2; ++axis)
	{
		low[axis] = std::clamp(low[axis], 0, last);
		high[axis] = std::clamp(high[axis], 0, last);
	}
	// The components truncated to bytes.
	PrivDrawCells(*this, aRenderer, grid, ourSide, low, high, ourCellSize,
		[](f32 aRed, f32 aGreen, f32 aBlue) { return locColor(u32(u8(aRed)), u32(u8(aGreen)), u32(u8(aBlue))); });
}

void PLP_ByteMapDrawer::PrivDrawGrid(QuadRenderer& aRenderer, const s32 aCell[2])
{
	s32 width = 0;
	s32 height = 0;
	const u8* grid = GetMap(width, height);
	// A side below 2 would make the upper bound of the clamps below negative, and std::clamp needs
	// its bounds in order.
	if (!grid || width < 2 || height < 2)
		return;
	s32 low[2] = { aCell[0] - 16, aCell[1] - 16 };
	s32 high[2] = { aCell[0] + 16, aCell[1] + 16 };
	if (high[0] < 0 || high[1] < 0 || low[0] >= width - 1 || low[1] >= height - 1)
		return;
	low[0] = std::clamp(low[0], 0, width - 2);
	high[0] = std::clamp(high[0], 0, width - 2);
	low[1] = std::clamp(low[1], 0, height - 2);
	high[1] = std::clamp(high[1], 0, height - 2);
	// The fractions times 255.9, their low eight bits.
	PrivDrawCells(*this, aRenderer, grid, width, low, high, ourCellSize, [](f32 aRed, f32 aGreen, f32 aBlue) {
		// The cast goes through s32 so that a product above 255 stays defined until locColor masks
		// it: 0.5 gives 127, while a component of 2 gives 511 and then 255.
		return locColor(u32(s32(aRed * 255.9f)), u32(s32(aGreen * 255.9f)), u32(s32(aBlue * 255.9f)));
	});
}

void PLP_FluidWindMapDrawer::Draw(QuadRenderer& aRenderer, const s32 aCell[2])
{
	if (PLCO_Map::GetInstance())
		PrivDrawGrid(aRenderer, aCell);
}

bool PLP_FluidWindMapDrawer::GetColor(u32 aValue, f32& aRedOut, f32& aGreenOut, f32& aBlueOut)
{
	// The clamp is needed because PrivDrawGrid casts the components to u8, which is undefined for
	// a float out of range. A value of 5000 gives 178, one of -10000 gives 28.
	const f32 grey = std::clamp(f32(s32(aValue)) * 0.01f + 128.0f, 0.0f, 255.0f);
	aRedOut = grey;
	aGreenOut = grey;
	aBlueOut = grey;
	return true;
}

void PLP_HeightMapDrawer::Draw(QuadRenderer& aRenderer, const s32 aCell[2])
{
	if (PLCO_Map::GetInstance())
		PrivDrawGrid(aRenderer, aCell);
}

const u8* PLP_HeightMapDrawer::GetMap(s32& aWidthOut, s32& aHeightOut)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	// The map gives the size and the mesh the bytes, so both must exist. On null the sizes stay
	// unset, which PrivDrawGrid allows for by testing the pointer first.
	if (!map || !mesh)
		return nullptr;
	// The grid is the mesh's; the drawer reads no farther than the smaller
	// of the two sizes.
	aWidthOut = std::min(map->GetWidth(), s32(TVNO_NavMeshManager::ourGridSide));
	aHeightOut = std::min(map->GetHeight(), s32(TVNO_NavMeshManager::ourGridSide));
	return mesh->GetGroundGrid();
}

bool PLP_HeightMapDrawer::GetColor(u32 aValue, f32& aRedOut, f32& aGreenOut, f32& aBlueOut)
{
	aRedOut = f32(aValue);
	aGreenOut = f32(aValue);
	aBlueOut = f32(aValue);
	return true;
}
