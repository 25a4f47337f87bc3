/*
 * Sorts cover points from a file into square cells, then answers searches by scanning the cells
 * around a target. Load fills and trims the cells; after that FindCover changes only the points'
 * taken flags and the pointers units hold to them. Those pointers lead straight into the cell
 * arrays, so Load must not run while a unit holds a point.
 */
#include "PLG_CoverGrid.h"

#include "QC_Debug.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QF_File.h"

#include <algorithm>

PLG_CoverGrid::PLG_CoverGrid(PLG_UnitContainer* aUnits)
	: myUnits(aUnits)
{
	// Room for 100 points comes with a cell's first point: the load fits
	// every cell to its points, most of which hold none.
	for (QC_GrowingArray<PLG_CoverPoint>& cell : myCells)
		cell.Init(0, 100);
}

bool PLG_CoverGrid::Load(const char* aFileName, u32 aMode)
{
	QF_File file;
	if (!aFileName || !file.Open(aFileName, aMode))
		return false;
	u32 count = 0;
	// A count with the top bit set is negative as a signed number and is refused before any record
	// is read.
	if (!QC_FileReadU32(file, &count) || static_cast<s32>(count) < 0)
	{
		file.Close();
		return false;
	}
	bool completeFlag = true;
	for (u32 k = 0; k < count; ++k)
	{
		PLG_CoverPoint point;
		if (!QC_FileReadU32InPlace(file, &point.myX) || !QC_FileReadU32InPlace(file, &point.myZ))
		{
			completeFlag = false;
			break;
		}
		// The negated tests also refuse NaN.
		if (!(point.myX >= 0.0f && point.myX < ourSide && point.myZ >= 0.0f && point.myZ < ourSide))
		{
			QC_LOG("PLG_CoverGrid::Load(): MAPTEAM: cover point %u (%f, %f) of '%s' lies outside the map", k,
				static_cast<double>(point.myX), static_cast<double>(point.myZ), aFileName);
			continue;
		}
		// For x 100 and z 30 the products are about 4.17 and 1.25, so the point goes to row 4,
		// column 1, which is cell 4 * 64 + 1 = 257.
		const s32 i = static_cast<s32>(point.myX * ourCellScale);
		const s32 j = static_cast<s32>(point.myZ * ourCellScale);
		// Guards the array index against rounding in the products.
		if (i < NUM_CELLS_PER_SIDE && j < NUM_CELLS_PER_SIDE)
			myCells[i * NUM_CELLS_PER_SIDE + j].Add(point);
	}
	file.Close();
	for (QC_GrowingArray<PLG_CoverPoint>& cell : myCells)
		cell.Resize(cell.Count());
	return completeFlag;
}

const QC_GrowingArray<PLG_CoverPoint>* PLG_CoverGrid::GetCell(s32 anI, s32 aJ) const
{
	if (anI < 0 || anI >= NUM_CELLS_PER_SIDE || aJ < 0 || aJ >= NUM_CELLS_PER_SIDE)
		return nullptr;
	return &myCells[anI * NUM_CELLS_PER_SIDE + aJ];
}

s32 PLG_CoverGrid::CountPoints() const
{
	s32 count = 0;
	for (const QC_GrowingArray<PLG_CoverPoint>& cell : myCells)
		count += cell.Count();
	return count;
}

s32 PLG_CoverGrid::PrivFirstCell(f32 aLow)
{
	// Clamped before the conversion: a radius from a script may be huge.
	const f32 cell = std::clamp(aLow * ourCellScale, 0.0f, f32(NUM_CELLS_PER_SIDE - 1));
	return static_cast<s32>(cell);
}

s32 PLG_CoverGrid::PrivLastCell(f32 aHigh)
{
	// The added 1 can take in one cell more than needed: 100 lies in cell 4 but gives 5.
	// FindCover's distance test sorts out the surplus points.
	const f32 cell = std::clamp(aHigh * ourCellScale + 1.0f, 0.0f, f32(NUM_CELLS_PER_SIDE - 1));
	return static_cast<s32>(cell);
}

bool PLG_CoverGrid::PrivIsOccupied(const PLG_CoverPoint& aPoint) const
{
	if (!myUnits)
		return false;
	for (const PLG_Unit* unit : myUnits->GetUnitsInRadius(QC_Vector3f(aPoint.myX, 0.0f, aPoint.myZ), 2.0f))
	{
		const PLG_Mover* mover = PLG_Mover::Of(*unit);
		// Units passing through do not block a point, nor do units without a mover.
		if (mover && !mover->IsMoving())
			return true;
	}
	return false;
}

bool PLG_CoverGrid::FindCover(PLG_Unit& aUnit, QC_Vector3f& aPosition, const QC_Vector3f& aTarget, f32 aRadius)
{
	// The old point is released before the search, so it can be chosen again, and it stays
	// released when nothing is found.
	if (aUnit.myCoverPoint)
	{
		aUnit.myCoverPoint->myTakenFlag = 0;
		aUnit.myCoverPoint = nullptr;
	}
	// A radius that is not a number finds nothing.
	if (!(aRadius >= 0.0f))
		return true;
	const f32 radiusSquared = aRadius * aRadius;
	const s32 firstRow = PrivFirstCell(aTarget.x - aRadius);
	const s32 lastRow = PrivLastCell(aTarget.x + aRadius);
	const s32 firstColumn = PrivFirstCell(aTarget.z - aRadius);
	const s32 lastColumn = PrivLastCell(aTarget.z + aRadius);
	f32 best = 1e20f;
	PLG_CoverPoint* bestPoint = nullptr;
	for (s32 i = firstRow; i <= lastRow; ++i)
	{
		for (s32 j = firstColumn; j <= lastColumn; ++j)
		{
			for (PLG_CoverPoint& point : myCells[i * NUM_CELLS_PER_SIDE + j])
			{
				if (point.myTakenFlag)
					continue;
				const f32 dx = aTarget.x - point.myX;
				const f32 dz = aTarget.z - point.myZ;
				// Squared distance with height: for dx 4, dz 0 and a target height of 3 it is 25,
				// so a radius of exactly 5 does not reach the point.
				const f32 distance = dx * dx + aTarget.y * aTarget.y + dz * dz;
				// The unit query runs last, only for a point that would beat the best so far.
				if (!(radiusSquared > distance && distance < best) || PrivIsOccupied(point))
					continue;
				best = distance;
				bestPoint = &point;
			}
		}
	}
	if (!bestPoint)
		return true;
	aPosition.Set(bestPoint->myX, 0.0f, bestPoint->myZ);
	bestPoint->myTakenFlag = 1;
	aUnit.myCoverPoint = bestPoint;
	return true;
}
