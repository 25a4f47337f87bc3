/*
 * Files objects under the ground cells their bounds overlap, so that point and segment queries
 * look only at nearby ones. Init must succeed first: until then myCells is null and the other
 * methods do nothing or answer null. Add writes the cell range into the object, and Remove relies
 * on that record alone, so the two must be paired.
 */
#include "TVNO_ObjectGrid.h"

#include "QC_Debug.h"
#include "TVNO_GetYObject.h"

namespace
{
	// Room of a new cell and its grow step.
	const s32 locCellRoom = 5;
	const s32 locCellStep = 2;
}

TVNO_ObjectGrid::~TVNO_ObjectGrid()
{
	delete[] myCells;
}

bool TVNO_ObjectGrid::Init(float aMinX, float aMinZ, float aMaxX, float aMaxZ, s32 aCellsPerSide)
{
	if (!myFrame.Init(aMinX, aMinZ, aMaxX, aMaxZ, aCellsPerSide))
		return false;
	// Multiplied as size_t so that a large side cannot overflow s32; the default 48 gives 2,304
	// cells.
	const size_t cellCount = size_t(aCellsPerSide) * size_t(aCellsPerSide);
	myCells = new ObjectList[cellCount];
	for (size_t i = 0; i < cellCount; ++i)
		(void)myCells[i].Init(locCellRoom, locCellStep);
	return true;
}

void TVNO_ObjectGrid::Add(TVNO_GetYObject* anObject)
{
	const QC_Vector3f& low = anObject->GetWorldMin();
	const QC_Vector3f& high = anObject->GetWorldMax();
	QM_GridCellRange range = QM_GridFrame::ourEmptyRange;
	// The frame takes a centre and half sizes: bounds from 10 to 30 on x go in as 20 and 10. When
	// it refuses, the range is set back to empty, whatever the call left in it.
	if (!myCells || !myFrame.GetCellRange((low.x + high.x) * 0.5f, (low.z + high.z) * 0.5f, (high.x - low.x) * 0.5f, (high.z - low.z) * 0.5f, range))
		range = QM_GridFrame::ourEmptyRange;
	anObject->SetCellRange(range);
	for (s32 row = range.myFirstRow; row <= range.myLastRow; ++row)
	{
		for (s32 column = range.myFirstColumn; column <= range.myLastColumn; ++column)
		{
			if (!PrivCell(row, column).Add(anObject))
				QC_ERROR("Ground object grid cell (%d, %d) is full; an object is left out of it", row, column);
		}
	}
}

void TVNO_ObjectGrid::Remove(TVNO_GetYObject* anObject)
{
	// Copied before the record is emptied, so a second Remove finds an empty range and returns. An
	// object that has moved since Add is still found, as its present bounds are not asked for.
	const QM_GridCellRange range = anObject->GetCellRange();
	anObject->SetCellRange(QM_GridFrame::ourEmptyRange);
	if (!myCells || QM_GridFrame::IsRangeEmpty(range))
		return;
	// The record lives in the object: one naming cells outside this grid was
	// not written by it.
	if (!myFrame.IsRangeInside(range))
	{
		QC_ERROR("Ground object cell range (%d, %d)-(%d, %d) lies outside the grid; nothing removed", range.myFirstRow,
			range.myFirstColumn, range.myLastRow, range.myLastColumn);
		return;
	}
	for (s32 row = range.myFirstRow; row <= range.myLastRow; ++row)
	{
		// The result is dropped because a cell that was full during Add does not list the object.
		for (s32 column = range.myFirstColumn; column <= range.myLastColumn; ++column)
			(void)PrivCell(row, column).RemoveCyclic(anObject);
	}
}

const TVNO_ObjectGrid::ObjectList* TVNO_ObjectGrid::GetCellObjects(float aX, float aZ) const
{
	// Truncation takes a point up to one cell before the origin into cell 0:
	// such a point lies outside.
	QM_GridCell cell;
	// Written as !(a >= b) so that a NaN coordinate is turned away too.
	if (!myCells || !(aX >= myFrame.GetOriginX()) || !(aZ >= myFrame.GetOriginZ()) || !myFrame.GetCell(aX, aZ, cell) ||
		!myFrame.IsCellInside(cell.myRow, cell.myColumn))
		return nullptr;
	return &PrivCell(cell.myRow, cell.myColumn);
}

void TVNO_ObjectGrid::CollectAlongSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, ObjectList& aResult) const
{
	QM_GridCell from;
	QM_GridCell to;
	if (!myCells || !myFrame.GetCell(aStart.x, aStart.z, from) || !myFrame.GetCell(anEnd.x, anEnd.z, to))
		return;
	myFrame.WalkCells(from, to, [&](s32 aRow, s32 aColumn)
	{
		const ObjectList& cell = PrivCell(aRow, aColumn);
		// An object spanning several cells is met once in each, hence AddUnique. aResult is not
		// emptied first, so what the caller left in it stays.
		for (s32 i = 0; i < cell.Count(); ++i)
			(void)aResult.AddUnique(cell.GetData()[i]);
	});
}
