// The city-block distance sweep that the commander's influence grid and the
// opponent activity map share: a square row-major grid of 16-bit cells in
// which 0 marks a source and 65535 "far" is lowered in place by one forward
// and one backward pass to the number of cells to the nearest source.
//
// The passes keep the grids' border rule: a non-zero cell of the first row
// or column (forward pass) or of the last row or column (backward pass) is
// set to 65535 instead of being lowered, so the distances are the exact
// city-block distances on the interior cells only while no source lies on
// the border. A cell is lowered only when its smaller neighbour + 1 is
// below its value, so every value stays within 0 .. 65535.
// Any thread; touches only the given cells.
#pragma once

#include "QC_Types.h"

class PL_CAI_GridDistance
{
public:
	static constexpr u16 ourFar = 65535;

	// someCells holds aSide x aSide values (aSide above 0), sources 0 and
	// every other cell ourFar before the call.
	static void Sweep(u16* someCells, s32 aSide);
	// The cell index row x aSide + column of world position (x, z) over
	// cells of the given sizes; -1 when the row or the column lies outside
	// 0 .. aSide - 1 (a position off the map addresses no cell).
	static s32 CellIndex(f32 anX, f32 aZ, f32 aCellSizeX, f32 aCellSizeZ, s32 aSide);
};
