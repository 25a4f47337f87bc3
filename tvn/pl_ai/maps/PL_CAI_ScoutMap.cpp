/*
 * The map is a flat array of floats with a running total beside it, and Init must succeed before
 * there are cells to work on. Decay lowers the cells and Reveal lifts a block of them back to the
 * full value, both adjusting the total by the difference instead of summing again. GetAverage
 * answers from a cache keyed by its arguments, so code that changes the cells has to empty that
 * cache, or old averages would be returned.
 */
#include "PL_CAI_ScoutMap.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"

#include <algorithm>
#include <bit>
#include <cmath>

std::unique_ptr<PL_CAI_ScoutMap> PL_CAI_ScoutMap::Create(s32 aResolution, f32 aFullValue, const void* anOwner)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
	{
		QC_ERROR("PL_CAI_ScoutMap::Create(): the match has no map");
		return nullptr;
	}
	std::unique_ptr<PL_CAI_ScoutMap> scoutMap(new PL_CAI_ScoutMap);
	scoutMap->myOwner = anOwner;
	if (!scoutMap->Init(aResolution, aFullValue, map->GetWorldSizeX(), map->GetWorldSizeZ()))
		return nullptr;
	return scoutMap;
}

bool PL_CAI_ScoutMap::Init(s32 aResolution, f32 aFullValue, f32 aWidth, f32 aHeight)
{
	// Freed before the checks, so a refused Init leaves no cells, and Reveal and GetAverage then
	// return early.
	Free();
	// The sign is tested before the cast to u64. 32768 squared is exactly 2 to the power 30 and is
	// refused; 32767 is the largest resolution accepted.
	if (aResolution <= 0 || u64(aResolution) * u64(aResolution) >= ourMaxCells || !(aWidth > 0.0f) || !(aHeight > 0.0f))
	{
		QC_ERROR("PL_CAI_ScoutMap::Init(): no scout map of resolution %d over %f x %f", aResolution, aWidth, aHeight);
		return false;
	}
	myResolution = aResolution;
	myFullValue = aFullValue;
	myDecayStep = 1.0f;
	myLastDecayMark = 0;
	myTotalAfterDecay = 0.0f;
	const size_t count = size_t(aResolution) * size_t(aResolution);
	myCells.assign(count, aFullValue);
	myTotal = f32(count) * aFullValue;
	myCellWidth = aWidth / f32(aResolution);
	myCellHeight = aHeight / f32(aResolution);
	return true;
}

void PL_CAI_ScoutMap::Decay()
{
	PrivForgetAverages();
	for (f32& cell : myCells)
		cell -= myDecayStep;
	// 16 cells at 10 total 160, and a step of 1 brings that to 144. Cells have no lower limit and
	// can go below 0.
	myTotal -= f32(myCells.size()) * myDecayStep;
	myLastDecayMark = 0;
	myTotalAfterDecay = myTotal;
}

void PL_CAI_ScoutMap::PrivRevealCell(s32 aColumn, s32 aRow)
{
	if (aColumn < 0 || aColumn >= myResolution || aRow < 0 || aRow >= myResolution)
		return;
	f32& cell = myCells[size_t(aRow) * size_t(myResolution) + size_t(aColumn)];
	// The gain must be added before the cell is overwritten. A cell already full adds 0, so
	// revealing the centre cell twice does not distort the total.
	myTotal += myFullValue - cell;
	cell = myFullValue;
}

void PL_CAI_ScoutMap::Reveal(f32 anX, f32 aZ, f32 aRadius)
{
	if (myCells.empty())
		return;
	s32 centreColumn = 0;
	s32 centreRow = 0;
	// A position off the map reveals nothing of it: its cells would not be
	// the ones around the position.
	if (!PrivCellOf(anX, aZ, centreColumn, centreRow))
		return;
	PrivForgetAverages();
	PrivRevealCell(centreColumn, centreRow);
	// Radius 20 over cells of 10 gives a span of 1 and offsets -2 to 1; from row 1 that reaches
	// rows 0 to 2, row -1 being skipped.
	const s32 s = PrivCellSpan(aRadius / (2.0f * myCellHeight));
	const s32 t = PrivCellSpan(aRadius / (2.0f * myCellWidth));
	for (s32 dz = -(s + 1); dz <= s; ++dz)
	{
		for (s32 dx = -(t + 1); dx <= t; ++dx)
			PrivRevealCell(centreColumn + dx, centreRow + dz);
	}
}

f32 PL_CAI_ScoutMap::GetAverage(f32 anX, f32 aZ, f32 aRadius) const
{
	const AverageKey key{ std::bit_cast<u32>(anX), std::bit_cast<u32>(aZ), std::bit_cast<u32>(aRadius) };
	f32 average = 0.0f;
	if (myAverages.Find(key, average))
		return average;
	average = PrivAverage(anX, aZ, aRadius);
	// The cache is emptied as a whole when full, which bounds its memory without tracking the age
	// of entries.
	if (myAverages.Count() >= ourMaxKeptAverages)
		myAverages.Clear();
	myAverages.GetOrAdd(key) = average;
	return average;
}

void PL_CAI_ScoutMap::PrivForgetAverages()
{
	if (myAverages.Count() > 0)
		myAverages.Clear();
}

f32 PL_CAI_ScoutMap::PrivAverage(f32 anX, f32 aZ, f32 aRadius) const
{
	if (myCells.empty())
		return 0.0f;
	s32 centreColumn = 0;
	s32 centreRow = 0;
	if (!PrivCellOf(anX, aZ, centreColumn, centreRow))
		return 0.0f;
	// The full radius is spanned here, not half as in Reveal, because the distance test below
	// trims the block to a circle.
	const s32 rows = PrivCellSpan(aRadius / myCellHeight);
	const s32 columns = PrivCellSpan(aRadius / myCellWidth);
	f32 sum = 0.0f;
	s32 counted = 0;
	for (s32 dz = -(rows + 1); dz <= rows; ++dz)
	{
		for (s32 dx = -(columns + 1); dx <= columns; ++dx)
		{
			// A column past a row's end is off the map, not the next row's.
			const s32 column = centreColumn + dx;
			const s32 row = centreRow + dz;
			if (column < 0 || column >= myResolution || row < 0 || row >= myResolution)
				continue;
			const s32 index = row * myResolution + column;
			const f32 centreX = (f32(centreColumn + dx) + 0.5f) * myCellWidth;
			const f32 centreZ = (f32(centreRow + dz) + 0.5f) * myCellHeight;
			// From (10, 10) with radius 7.1 the four surrounding centres, about 7.07 away, all
			// count. The position lies in cell (1, 1), so the extra offset of -1 is what reaches
			// the other three.
			if ((centreX - anX) * (centreX - anX) + (centreZ - aZ) * (centreZ - aZ) > aRadius * aRadius)
				continue;
			sum += myCells[size_t(index)];
			++counted;
		}
	}
	return counted > 0 ? sum / f32(counted) : 0.0f;
}

bool PL_CAI_ScoutMap::PrivCellOf(f32 anX, f32 aZ, s32& aColumn, s32& aRow) const
{
	// Truncated toward zero, as the cell of a position is everywhere.
	const f32 column = anX / myCellWidth;
	const f32 row = aZ / myCellHeight;
	// Tested as floats because converting an out-of-range float or NaN to an integer is undefined.
	// Values between -1 and 0 pass and truncate to cell 0.
	if (!(column > -1.0f && column < f32(myResolution) && row > -1.0f && row < f32(myResolution)))
		return false;
	aColumn = s32(column);
	aRow = s32(row);
	return true;
}

s32 PL_CAI_ScoutMap::PrivCellSpan(f32 aCells) const
{
	// No more than the map has: a larger radius reaches no further cells.
	return aCells > 0.0f ? s32(std::min(aCells, f32(myResolution))) : 0;
}

void PL_CAI_ScoutMap::Free()
{
	PrivForgetAverages();
	// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
	std::vector<f32>().swap(myCells);
	myResolution = 0;
}

bool PL_CAI_ScoutMap::Restore(const std::vector<f32>& someCells, f32 aTotal, s32 aLastDecayMark, f32 aTotalAfterDecay)
{
	if (someCells.size() != myCells.size())
		return false;
	PrivForgetAverages();
	myCells = someCells;
	// Taken as given, not summed from the cells, so it must belong to the same saved state.
	myTotal = aTotal;
	myLastDecayMark = aLastDecayMark;
	myTotalAfterDecay = aTotalAfterDecay;
	return true;
}
