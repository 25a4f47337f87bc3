// The developer map drawers: a map layer's grid painted on the terrain
// around the cell under the cursor, one small square per grid cell, lifted
// one unit above the ground, coloured by the cell's value (alpha 0xBF).
//
// - PLP_FloatMapDrawer: a 1024 x 1024 grid of 32-bit values, cells of 1.5
//   world units, the window the cursor cell x 2 +- 64, squares inset by 0.5.
// - PLP_ByteMapDrawer: a byte grid of the map's height-grid size, cells of 3
//   world units, the window the cursor cell +- 16, squares inset by 0.5; the
//   colour's fractions times 255.9, the low eight bits of each.
// - PLP_FluidWindMapDrawer: the wind field's grid in greys around 128.
// - PLP_HeightMapDrawer: the navigation mesh's byte grid.
//
// Squares go to the world renderer's coloured-quad operation, given as the
// QuadRenderer the drawer container hands Draw. A cell whose first corner's
// height is not above -1.1754944e-38 is skipped. Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_MapDrawer
{
public:
	// The world renderer's coloured-quad operation: an ARGB colour and four
	// corners (x, y, z), in order around the square.
	class QuadRenderer
	{
	public:
		virtual ~QuadRenderer() = default;
		virtual void DrawColoredQuad(u32 aColor, const f32 someCorners[4][3]) = 0;
	};

	virtual ~PLP_MapDrawer() = default;
	// Paints the grid around aCell {x, y} (the cursor's cell).
	virtual void Draw(QuadRenderer& aRenderer, const s32 aCell[2]) = 0;

	// The ground height at (x, z): the higher of the ground objects' top (0
	// without one) and the height field (the deformed one when the map has
	// it), not below the water level; 0 without a map.
	static f32 GetGroundHeight(f32 anX, f32 aZ);

protected:
	// One cell's square from (x0, z0) to (x1, z1): skipped by the first
	// corner's height, else drawn with the colour.
	template <typename Drawer>
	static void PrivDrawSquare(Drawer& aDrawer, QuadRenderer& aRenderer, f32 anX0, f32 aZ0, f32 anX1, f32 aZ1, u32 aColor);
	// The cells of the window from aLow up to, not including, aHigh: each
	// cell's colour from the drawer, its square inset by 0.5 in its cell,
	// aToColor making the ARGB colour of the three components.
	template <typename Drawer, typename Value, typename ToColor>
	static void PrivDrawCells(Drawer& aDrawer, QuadRenderer& aRenderer, const Value* aGrid, s32 aStride, const s32 aLow[2],
		const s32 aHigh[2], f32 aCellSize, ToColor aToColor);
};

class PLP_FloatMapDrawer : public PLP_MapDrawer
{
public:
	static constexpr s32 ourSide = 1024;
	static constexpr f32 ourCellSize = 1.5f;

	// The grid, row by row (null: none).
	virtual const u32* GetMap() = 0;
	// The colour of a value as 0 to 255 components; false skips the cell.
	virtual bool GetColor(u32 aValue, f32& aRedOut, f32& aGreenOut, f32& aBlueOut) = 0;
	virtual f32 GetHeight(f32 anX, f32 aZ) = 0;

protected:
	void PrivDrawGrid(QuadRenderer& aRenderer, const s32 aCell[2]);
};

class PLP_ByteMapDrawer : public PLP_MapDrawer
{
public:
	static constexpr f32 ourCellSize = 3.0f;

	// The grid, row by row, with its size (null: none).
	virtual const u8* GetMap(s32& aWidthOut, s32& aHeightOut) = 0;
	// The colour of a value as fractions 0 to 1; false skips the cell.
	virtual bool GetColor(u32 aValue, f32& aRedOut, f32& aGreenOut, f32& aBlueOut) = 0;
	virtual f32 GetHeight(f32 anX, f32 aZ) = 0;

protected:
	void PrivDrawGrid(QuadRenderer& aRenderer, const s32 aCell[2]);
};

class PLP_FluidWindMapDrawer : public PLP_FloatMapDrawer
{
public:
	// The wind field's current grid (null: none yet).
	void SetGrid(const u32* aGrid) { myGrid = aGrid; }
	void Draw(QuadRenderer& aRenderer, const s32 aCell[2]) override;
	const u32* GetMap() override { return myGrid; }
	// A grey of value x 0.01 + 128 (the value read as a signed integer),
	// within 0..255.
	bool GetColor(u32 aValue, f32& aRedOut, f32& aGreenOut, f32& aBlueOut) override;
	f32 GetHeight(f32 anX, f32 aZ) override { return GetGroundHeight(anX, aZ); }

private:
	const u32* myGrid = nullptr;
};

class PLP_HeightMapDrawer : public PLP_ByteMapDrawer
{
public:
	void Draw(QuadRenderer& aRenderer, const s32 aCell[2]) override;
	// The navigation mesh's ground grid over the map's height-grid size.
	const u8* GetMap(s32& aWidthOut, s32& aHeightOut) override;
	// The byte in all three components (0 to 255, not a fraction: the byte
	// grid's drawing keeps the low eight bits of 255.9 times it).
	bool GetColor(u32 aValue, f32& aRedOut, f32& aGreenOut, f32& aBlueOut) override;
	f32 GetHeight(f32 anX, f32 aZ) override { return GetGroundHeight(anX, aZ); }
};
