// The developer's overlays of the wind fields as vectors: from each cell's
// corner five units above the ground a blue line (width 0.3, alpha 128) to
// the corner moved by the cell's vector, nine units above the ground at the
// tip.
//
// - TVNP_WindVectorDrawer: the wind field, 256 x 256 cells of 6 units with
//   two components (x, z) each, the cells from focus / 2 - 32 to focus / 2
//   + 32 (exclusive) in x and z, at least 0 and at most 255 (exclusive).
// - TVNP_FluidVectorDrawer: the fluid wind field, 1024 x 1024 cells of 1.5
//   units with three components (x, y, z) each, the cells from focus x 2 -
//   64 to focus x 2 + 64, clipped to the grid.
//
// The fields are the wind simulation's current buffers, row by row (row =
// z), set with SetField (not owned; null draws nothing). The focus is the
// cell of the 3-unit height grid. Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_MapDrawContext;

class TVNP_WindVectorDrawer
{
public:
	static constexpr s32 ourSide = 256;
	static constexpr f32 ourCellSize = 6.0f;
	static constexpr s32 ourComponents = 2;

	void SetField(const f32* aVectors) { myField = aVectors; }
	void Draw(PLP_MapDrawContext& aContext, const s32 aCell[2]) const;

private:
	const f32* myField = nullptr;
};

class TVNP_FluidVectorDrawer
{
public:
	static constexpr s32 ourSide = 1024;
	static constexpr f32 ourCellSize = 1.5f;
	static constexpr s32 ourComponents = 3;

	void SetField(const f32* aVectors) { myField = aVectors; }
	void Draw(PLP_MapDrawContext& aContext, const s32 aCell[2]) const;

private:
	const f32* myField = nullptr;
};
