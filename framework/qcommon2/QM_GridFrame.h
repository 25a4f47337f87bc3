// The geometry shared by the object grids (QM_NonExclusivePGrid,
// QM_PointGrid): a square of N x N cells laid over a rectangle of the ground
// plane, rows along x and columns along z. The cell size per axis is
// (maximum - minimum) / (N - 1), so the last cell starts at the rectangle's
// maximum. A cell index is the float quotient (coordinate - origin) / cell
// size truncated toward zero.
//
// Every conversion of a quotient to an index first checks it: a quotient that
// is not finite or whose magnitude reaches 2^30 cells is refused with an
// error line, and the caller treats the input as listing or finding nothing.
// The frame holds no objects and allocates nothing. Not synchronised: the
// owning grid's thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <type_traits>

// The squared distance the grids' queries test: on the ground plane, or in
// three dimensions with aHeightFlag (the height's term added last).
inline float QM_GridDistance2(const QC_Vector3f& aPosition, const QC_Vector3f& aCentre, bool aHeightFlag)
{
	const float dx = aPosition.x - aCentre.x;
	const float dz = aPosition.z - aCentre.z;
	float distance2 = dx * dx + dz * dz;
	if (aHeightFlag)
	{
		const float dy = aPosition.y - aCentre.y;
		distance2 += dy * dy;
	}
	return distance2;
}

// The cells an object with extent is listed in, kept inside the object.
// The empty rectangle is (0, 0, -1, -1).
struct QM_GridCellRange
{
	s32 myFirstRow;
	s32 myFirstColumn;
	s32 myLastRow;
	s32 myLastColumn;

	bool operator==(const QM_GridCellRange& aOther) const = default;
};

// The one cell a point object is listed in, kept inside the object. A row of
// -1 means the object is listed nowhere.
struct QM_GridCell
{
	s32 myRow;
	s32 myColumn;

	bool operator==(const QM_GridCell& aOther) const = default;
};

class QM_GridFrame
{
public:
	static constexpr QM_GridCellRange ourEmptyRange = {0, 0, -1, -1};
	static constexpr QM_GridCell ourNoCell = {-1, -1};

	// Sets the frame over the rectangle. Refused (error line, false) when a
	// corner is not finite, the rectangle is empty (a maximum not above its
	// minimum), aCellsPerSide is below 2, the frame is already set, or a cell
	// size or its reciprocal is not a positive finite number.
	[[nodiscard]] bool Init(float aMinX, float aMinZ, float aMaxX, float aMaxZ, s32 aCellsPerSide);

	bool IsSetUp() const { return myCellsPerSide > 0; }
	s32 GetCellsPerSide() const { return myCellsPerSide; }
	float GetOriginX() const { return myOriginX; }
	float GetOriginZ() const { return myOriginZ; }
	float GetCellSizeX() const { return myCellSizeX; }
	float GetCellSizeZ() const { return myCellSizeZ; }
	float GetReciprocalX() const { return myReciprocalX; }
	float GetReciprocalZ() const { return myReciprocalZ; }

	// The cells overlapped by the bounds centred at (aCentreX, aCentreZ) with
	// half sizes aHalfX, aHalfZ: first indices clamped below at 0, last ones
	// above at N - 1. False when the bounds miss the grid (a first index at
	// N or beyond, a last one below 0), and, with an error line, when the
	// frame is not set up or an input is refused.
	[[nodiscard]] bool GetCellRange(float aCentreX, float aCentreZ, float aHalfX, float aHalfZ, QM_GridCellRange& aRange) const;

	// The cell of a point, both indices clamped to [0, N - 1]. False with an
	// error line when the frame is not set up or the point is refused.
	[[nodiscard]] bool GetClampedCell(float aX, float aZ, QM_GridCell& aCell) const
	{
		QM_GridCell cell;
		if (!GetCell(aX, aZ, cell))
			return false;
		const s32 last = myCellsPerSide - 1;
		cell.myRow = cell.myRow < 0 ? 0 : (cell.myRow > last ? last : cell.myRow);
		cell.myColumn = cell.myColumn < 0 ? 0 : (cell.myColumn > last ? last : cell.myColumn);
		aCell = cell;
		return true;
	}
	// The cell of a point without clamping (it may lie outside the grid).
	// False with an error line as for GetClampedCell.
	[[nodiscard]] bool GetCell(float aX, float aZ, QM_GridCell& aCell) const
	{
		// Inline: every add, move and query of the point grids comes here.
		QM_GridCell cell;
		if (!IsSetUp() || !TruncateToIndex((aX - myOriginX) / myCellSizeX, cell.myRow) || !TruncateToIndex((aZ - myOriginZ) / myCellSizeZ, cell.myColumn))
		{
			PrivReportRefusedPoint(aX, aZ);
			return false;
		}
		aCell = cell;
		return true;
	}

	// Whether a stored range names only cells of this frame. An empty range
	// (a first index above its last) passes and names no cell.
	bool IsRangeInside(const QM_GridCellRange& aRange) const;
	static bool IsRangeEmpty(const QM_GridCellRange& aRange)
	{
		return aRange.myFirstRow > aRange.myLastRow || aRange.myFirstColumn > aRange.myLastColumn;
	}
	bool IsCellInside(s64 aRow, s64 aColumn) const
	{
		return aRow >= 0 && aRow < myCellsPerSide && aColumn >= 0 && aColumn < myCellsPerSide;
	}

	// aQuotient truncated toward zero. False when it is not finite or its
	// magnitude reaches 2^30 (nothing logged: the caller names the input).
	[[nodiscard]] static bool TruncateToIndex(float aQuotient, s32& aIndex)
	{
		// Written so that a NaN fails the test.
		if (!(aQuotient < ourLargestQuotient && aQuotient > -ourLargestQuotient))
			return false;
		aIndex = s32(aQuotient);
		return true;
	}

	// Walks the cells from aFrom to aTo along the longer axis with a
	// Bresenham error term that starts at half the longer extent; at every
	// step in the shorter axis it also visits the two cells sharing the
	// crossed corner. aVisit(row, column) is called for every visited cell
	// inside the grid, in walk order; cells outside are skipped. Steps whose
	// cells all lie outside the grid along the longer axis are jumped over, so
	// a walk costs at most about N + 2 steps however far its ends lie.
	// aVisit may answer a bool: true stops the walk there, and WalkCells
	// answers true; otherwise (and for a visitor answering nothing) false.
	template <typename Visit>
	bool WalkCells(const QM_GridCell& aFrom, const QM_GridCell& aTo, Visit&& aVisit) const;

private:
	// 2^30: far beyond any grid, and small enough that index arithmetic on
	// two such indices stays well inside 32 bits.
	static constexpr float ourLargestQuotient = 1073741824.0f;

	// The error line of GetCell (not set up, or the point refused).
	void PrivReportRefusedPoint(float aX, float aZ) const;

	float myOriginX = 0.0f;
	float myOriginZ = 0.0f;
	float myCellSizeX = 0.0f;
	float myCellSizeZ = 0.0f;
	float myReciprocalX = 0.0f;
	float myReciprocalZ = 0.0f;
	s32 myCellsPerSide = 0;
};

template <typename Visit>
bool QM_GridFrame::WalkCells(const QM_GridCell& aFrom, const QM_GridCell& aTo, Visit&& aVisit) const
{
	const s64 rowDelta = s64(aTo.myRow) - aFrom.myRow;
	const s64 columnDelta = s64(aTo.myColumn) - aFrom.myColumn;
	const s64 rowLength = rowDelta < 0 ? -rowDelta : rowDelta;
	const s64 columnLength = columnDelta < 0 ? -columnDelta : columnDelta;
	const bool rowMajorFlag = rowLength >= columnLength;

	const s64 majorStart = rowMajorFlag ? aFrom.myRow : aFrom.myColumn;
	const s64 minorStart = rowMajorFlag ? aFrom.myColumn : aFrom.myRow;
	const s64 majorLength = rowMajorFlag ? rowLength : columnLength;
	const s64 minorLength = rowMajorFlag ? columnLength : rowLength;
	const s64 majorStep = (rowMajorFlag ? rowDelta : columnDelta) < 0 ? -1 : 1;
	const s64 minorStep = (rowMajorFlag ? columnDelta : rowDelta) < 0 ? -1 : 1;
	const s64 half = majorLength / 2;

	// True when the visitor stops the walk.
	auto visit = [&](s64 aMajor, s64 aMinor) -> bool
	{
		const s64 row = rowMajorFlag ? aMajor : aMinor;
		const s64 column = rowMajorFlag ? aMinor : aMajor;
		if (!IsCellInside(row, column))
			return false;
		if constexpr (std::is_same_v<decltype(aVisit(s32(0), s32(0))), bool>)
			return aVisit(s32(row), s32(column));
		else
		{
			aVisit(s32(row), s32(column));
			return false;
		}
	};

	// Only the steps whose major index lies in [-1, N] can visit a cell of
	// the grid (a corner cell shares its major index with one of its step's
	// two cells).
	const s64 n = myCellsPerSide;
	s64 firstStep;
	s64 lastStep;
	if (majorStep > 0)
	{
		firstStep = -1 - majorStart > 0 ? -1 - majorStart : 0;
		lastStep = n - majorStart < majorLength ? n - majorStart : majorLength;
	}
	else
	{
		firstStep = majorStart - n > 0 ? majorStart - n : 0;
		lastStep = majorStart + 1 < majorLength ? majorStart + 1 : majorLength;
	}
	if (firstStep > lastStep)
		return false;

	// The state after firstStep steps: the error term stays in
	// [0, majorLength), so the number of shorter-axis steps taken so far is
	// the least count that brings it there.
	const s64 overshoot = firstStep * minorLength - half;
	const s64 minorSteps = overshoot > 0 ? (overshoot + majorLength - 1) / majorLength : 0;
	s64 major = majorStart + majorStep * firstStep;
	s64 minor = minorStart + minorStep * minorSteps;
	s64 error = half - firstStep * minorLength + minorSteps * majorLength;

	for (s64 step = firstStep;; ++step)
	{
		if (visit(major, minor))
			return true;
		if (step == lastStep)
			return false;
		error -= minorLength;
		if (error < 0)
		{
			if (visit(major + majorStep, minor) || visit(major, minor + minorStep))
				return true;
			minor += minorStep;
			error += majorLength;
		}
		major += majorStep;
	}
}
