/*
 * Turns a grid of sources into distances in two passes over the same cells, and maps world
 * positions to cell indices. The forward pass carries distances right and down, the backward pass
 * left and up.
 */
#include "PL_CAI_GridDistance.h"

#include <algorithm>

void PL_CAI_GridDistance::Sweep(u16* someCells, s32 aSide)
{
	const s32 last = aSide - 1;
	for (s32 row = 0; row < aSide; ++row)
	{
		u16* cells = someCells + size_t(row) * size_t(aSide);
		for (s32 column = 0; column < aSide; ++column)
		{
			if (cells[column] == 0)
				continue;
			// These cells lack a left or upper neighbour in the grid; reading one would leave the
			// row or the array.
			if (row == 0 || column == 0)
			{
				cells[column] = ourFar;
				continue;
			}
			// Both neighbours were already visited in this pass, so values chain: beside a source
			// m is 0 and the cell becomes 1, the next one 2.
			const s32 m = std::min(cells[column - 1], cells[column - aSide]);
			if (m < cells[column])
				cells[column] = u16(std::min(m + 1, s32(ourFar)));
		}
	}
	for (s32 row = last; row >= 0; --row)
	{
		u16* cells = someCells + size_t(row) * size_t(aSide);
		for (s32 column = last; column >= 0; --column)
		{
			if (cells[column] == 0)
				continue;
			if (row == last || column == last)
			{
				cells[column] = ourFar;
				continue;
			}
			const s32 m = std::min(cells[column + 1], cells[column + aSide]);
			if (m < cells[column])
				cells[column] = u16(std::min(m + 1, s32(ourFar)));
		}
	}
}

s32 PL_CAI_GridDistance::CellIndex(f32 anX, f32 aZ, f32 aCellSizeX, f32 aCellSizeZ, s32 aSide)
{
	if (!(aCellSizeX > 0.0f) || !(aCellSizeZ > 0.0f))
		return -1;
	// Compared as floats first: a far-off position must not overflow the
	// integer conversion.
	const f32 column = anX / aCellSizeX;
	const f32 row = aZ / aCellSizeZ;
	// NaN fails these comparisons too and gives -1.
	if (!(column >= 0.0f && column < f32(aSide)) || !(row >= 0.0f && row < f32(aSide)))
		return -1;
	const s32 c = s32(column);
	const s32 r = s32(row);
	if (c < 0 || r < 0 || c >= aSide || r >= aSide)
		return -1;
	return r * aSide + c;
}
