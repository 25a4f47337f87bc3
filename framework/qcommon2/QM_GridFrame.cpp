/*
 * Places the grid over its rectangle once, then turns bounds into the block of cells they overlap
 * and checks cell ranges stored elsewhere. Init must succeed first, since the other conversions
 * divide by the cell sizes it sets. Refused input is logged and answered with false, while bounds
 * that merely miss the grid give false silently.
 */
#include "QM_GridFrame.h"

#include "QC_Debug.h"

#include <cmath>

bool QM_GridFrame::Init(float aMinX, float aMinZ, float aMaxX, float aMaxZ, s32 aCellsPerSide)
{
	if (IsSetUp())
	{
		QC_ERROR("Object grid is already set up; set-up over (%g, %g)-(%g, %g) refused", aMinX, aMinZ, aMaxX, aMaxZ);
		return false;
	}
	// Written so that NaN corners fail the test.
	const bool cornersFlag = std::isfinite(aMinX) && std::isfinite(aMinZ) && std::isfinite(aMaxX) && std::isfinite(aMaxZ);
	if (!cornersFlag || !(aMaxX > aMinX) || !(aMaxZ > aMinZ) || aCellsPerSide < 2)
	{
		QC_ERROR("Object grid over (%g, %g)-(%g, %g) with %d cells per side refused", aMinX, aMinZ, aMaxX, aMaxZ, aCellsPerSide);
		return false;
	}
	// With 48 cells from 0 to 470 a cell is 470 / 47 = 10 wide, so a point at 470 gets index 47,
	// still a valid cell.
	const float cellSizeX = (aMaxX - aMinX) / float(aCellsPerSide - 1);
	const float cellSizeZ = (aMaxZ - aMinZ) / float(aCellsPerSide - 1);
	const float reciprocalX = 1.0f / cellSizeX;
	const float reciprocalZ = 1.0f / cellSizeZ;
	// Finite corners can still overflow the subtraction to infinity, or lie so close together that
	// the reciprocal overflows.
	if (!(cellSizeX > 0.0f) || !(cellSizeZ > 0.0f) || !std::isfinite(cellSizeX) || !std::isfinite(cellSizeZ) ||
		!std::isfinite(reciprocalX) || !std::isfinite(reciprocalZ))
	{
		QC_ERROR("Object grid over (%g, %g)-(%g, %g) refused: cell sizes %g x %g are unusable", aMinX, aMinZ, aMaxX, aMaxZ, cellSizeX, cellSizeZ);
		return false;
	}
	// Nothing is stored before every test has passed, so a refused Init leaves the frame not set
	// up.
	myOriginX = aMinX;
	myOriginZ = aMinZ;
	myCellSizeX = cellSizeX;
	myCellSizeZ = cellSizeZ;
	myReciprocalX = reciprocalX;
	myReciprocalZ = reciprocalZ;
	myCellsPerSide = aCellsPerSide;
	return true;
}

bool QM_GridFrame::GetCellRange(float aCentreX, float aCentreZ, float aHalfX, float aHalfZ, QM_GridCellRange& aRange) const
{
	if (!IsSetUp())
	{
		QC_ERROR("Object grid used before it was set up");
		return false;
	}
	const float dx = aCentreX - myOriginX;
	const float dz = aCentreZ - myOriginZ;
	QM_GridCellRange range;
	// With origin 0 and cell size 10, centre 25 and half size 10 give rows 1 to 3. Truncation
	// turns -0.5 into 0, so bounds ending less than one cell below the origin still count as row
	// 0.
	if (!TruncateToIndex((dx - aHalfX) / myCellSizeX, range.myFirstRow) ||
		!TruncateToIndex((dz - aHalfZ) / myCellSizeZ, range.myFirstColumn) ||
		!TruncateToIndex((dx + aHalfX) / myCellSizeX, range.myLastRow) ||
		!TruncateToIndex((dz + aHalfZ) / myCellSizeZ, range.myLastColumn))
	{
		QC_ERROR("Object grid bounds at (%g, %g) with half sizes (%g, %g) refused: not finite or too far out", aCentreX, aCentreZ, aHalfX, aHalfZ);
		return false;
	}
	const s32 last = myCellsPerSide - 1;
	// This must precede the clamping, which would turn a miss into a border cell.
	if (range.myFirstRow > last || range.myFirstColumn > last || range.myLastRow < 0 || range.myLastColumn < 0)
		return false;
	if (range.myFirstRow < 0)
		range.myFirstRow = 0;
	if (range.myFirstColumn < 0)
		range.myFirstColumn = 0;
	if (range.myLastRow > last)
		range.myLastRow = last;
	if (range.myLastColumn > last)
		range.myLastColumn = last;
	aRange = range;
	return true;
}

void QM_GridFrame::PrivReportRefusedPoint(float aX, float aZ) const
{
	if (!IsSetUp())
		QC_ERROR("Object grid used before it was set up");
	else
		QC_ERROR("Object grid point (%g, %g) refused: not finite or too far out", aX, aZ);
}

bool QM_GridFrame::IsRangeInside(const QM_GridCellRange& aRange) const
{
	if (IsRangeEmpty(aRange))
		return true;
	// Two opposite corners suffice, because a range that is not empty has its first indices at or
	// below its last.
	return IsCellInside(aRange.myFirstRow, aRange.myFirstColumn) && IsCellInside(aRange.myLastRow, aRange.myLastColumn);
}
