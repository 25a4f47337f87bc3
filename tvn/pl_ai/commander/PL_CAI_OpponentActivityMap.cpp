/*
 * Keeps a grid of fading enemy activity and the distance from each cell to the nearest active one.
 * Stamps only add to the activity layer; the distance layer follows when DecayAndRebuild runs, so
 * stamps belong before it in a step and a fresh stamp already loses one decay there. Distances
 * mean something only after the first DecayAndRebuild or a Restore. World positions become cells
 * through PL_CAI_GridDistance, except in StampDisc, which works out its own cell range.
 */
#include "PL_CAI_OpponentActivityMap.h"

#include "PL_CAI_GridDistance.h"
#include "QC_Debug.h"

namespace
{
	constexpr f32 locActivityCrossValue = 1.0f;
	constexpr f32 locActivityDiscValue = 0.85f;
	constexpr s32 locActivityMaxSide = 1024;
}

std::unique_ptr<PL_CAI_OpponentActivityMap> PL_CAI_OpponentActivityMap::Create(s32 aSide, f32 aDecay, f32 aSizeX, f32 aSizeZ,
	PL_CAI_CommanderAI_Data* anOwner)
{
	// Checked before the divisions below, which need a side above 0.
	if (aSide <= 0 || aSide > locActivityMaxSide)
	{
		QC_ERROR("PL_CAI_OpponentActivityMap::Create(): %d cells per side is outside 1 .. %d", aSide, locActivityMaxSide);
		return nullptr;
	}
	std::unique_ptr<PL_CAI_OpponentActivityMap> map(new PL_CAI_OpponentActivityMap());
	map->mySide = aSide;
	map->myCellWidth = aSizeX / f32(aSide);
	map->myCellHeight = aSizeZ / f32(aSide);
	map->myDecay = aDecay;
	map->myOwner = anOwner;
	map->myActivity.assign(size_t(aSide) * size_t(aSide), 0.0f);
	map->myDistance.assign(size_t(aSide) * size_t(aSide), 0);
	return map;
}

void PL_CAI_OpponentActivityMap::PrivAdd(s32 aRow, s32 aColumn, f32 aValue)
{
	if (aRow < 0 || aColumn < 0 || aRow >= mySide || aColumn >= mySide)
		return;
	myActivity[size_t(aRow) * size_t(mySide) + size_t(aColumn)] += aValue;
}

void PL_CAI_OpponentActivityMap::StampCross(f32 anX, f32 aZ)
{
	const s32 index = PL_CAI_GridDistance::CellIndex(anX, aZ, myCellWidth, myCellHeight, mySide);
	// A cross whose centre is off the map adds nothing, even if one of its arms would touch an
	// edge cell; StampDisc differs in this.
	if (index < 0)
		return;
	const s32 row = index / mySide;
	const s32 column = index % mySide;
	PrivAdd(row, column, locActivityCrossValue);
	PrivAdd(row, column + 1, locActivityCrossValue);
	PrivAdd(row, column - 1, locActivityCrossValue);
	PrivAdd(row - 1, column, locActivityCrossValue);
	PrivAdd(row + 1, column, locActivityCrossValue);
}

void PL_CAI_OpponentActivityMap::StampDisc(f32 anX, f32 aZ, f32 aRadius)
{
	if (!(aRadius >= 0.0f) || !(myCellWidth > 0.0f) || !(myCellHeight > 0.0f))
		return;
	// The centre cell may lie off the map while part of the disc is on it;
	// the bounds of the loops keep every row and column on the grid.
	const f32 centreColumn = anX / myCellWidth;
	const f32 centreRow = aZ / myCellHeight;
	const f32 side = f32(mySide);
	const f32 kx = aRadius / myCellWidth;
	const f32 kz = aRadius / myCellHeight;
	if (!(centreColumn + kx > -2.0f && centreColumn - kx < side + 1.0f && centreRow + kz > -2.0f && centreRow - kz < side + 1.0f))
		return;
	const s32 column = s32(centreColumn);
	const s32 row = s32(centreRow);
	const s32 reachX = s32(kx);
	const s32 reachZ = s32(kz);
	// The centre cell and the reach are both truncated, hence the extra step on the low side: with
	// the centre at column 5.1 and a reach of 1.9 cells, the middle of cell 3 (3.5) is 1.6 away
	// and only dx = -2 gets to it.
	for (s32 dz = -(reachZ + 1); dz <= reachZ; ++dz)
	{
		const s32 r = row + dz;
		if (r < 0 || r >= mySide)
			continue;
		for (s32 dx = -(reachX + 1); dx <= reachX; ++dx)
		{
			const s32 c = column + dx;
			if (c < 0 || c >= mySide)
				continue;
			const f32 cellX = (f32(c) + 0.5f) * myCellWidth - anX;
			const f32 cellZ = (f32(r) + 0.5f) * myCellHeight - aZ;
			if (cellX * cellX + cellZ * cellZ <= aRadius * aRadius)
				myActivity[size_t(r) * size_t(mySide) + size_t(c)] += locActivityDiscValue;
		}
	}
}

void PL_CAI_OpponentActivityMap::DecayAndRebuild()
{
	for (size_t i = 0; i < myActivity.size(); ++i)
	{
		f32& value = myActivity[i];
		if (value > 0.0f)
		{
			// With a decay of 0.25 a single cross value of 1.0 goes 0.75, 0.5, 0.25, 0, so its
			// cell stops being a source on the fourth refresh.
			value -= myDecay;
			if (value <= 0.0f)
				value = 0.0f;
		}
		myDistance[i] = value > 0.0f ? 0 : PL_CAI_GridDistance::ourFar;
	}
	PL_CAI_GridDistance::Sweep(myDistance.data(), mySide);
}

f32 PL_CAI_OpponentActivityMap::GetActivityAt(f32 anX, f32 aZ) const
{
	const s32 index = PL_CAI_GridDistance::CellIndex(anX, aZ, myCellWidth, myCellHeight, mySide);
	return index < 0 ? 0.0f : myActivity[size_t(index)];
}

u16 PL_CAI_OpponentActivityMap::GetDistanceAt(f32 anX, f32 aZ) const
{
	const s32 index = PL_CAI_GridDistance::CellIndex(anX, aZ, myCellWidth, myCellHeight, mySide);
	return index < 0 ? PL_CAI_GridDistance::ourFar : myDistance[size_t(index)];
}

bool PL_CAI_OpponentActivityMap::Restore(const std::vector<f32>& someActivity, const std::vector<u16>& someDistance)
{
	// Both sizes are checked before either layer is replaced, so a mismatch cannot leave the two
	// out of step.
	if (someActivity.size() != myActivity.size() || someDistance.size() != myDistance.size())
		return false;
	myActivity = someActivity;
	myDistance = someDistance;
	return true;
}
