// A grid over a rectangle of the ground plane (x, z) for point objects: each
// object is listed in exactly one cell, the one holding its position with both
// indices clamped to the grid, and keeps that cell in itself. Beside the
// cells the grid keeps a list of global objects that every query returns; the
// owners fill and empty it through the growing array itself
// (GetGlobalObjects).
//
// T is a pointer to a game-object class. The grid calls on it:
//   const QC_Vector3f* GetPosition()  the position (x, y up, z);
//   bool IsExcludedFromGrid()         the object is being removed
//                                     (FindInSphere skips such global objects);
//   QM_GridCell& GetGridCell()        the object's record of its cell.
//
// The grid does not own the objects: an object is added once, moved as it
// moves and removed before it is destroyed. Each cell is a growing array
// (room 5, grows by 2) whose buffer comes from QC_AllocateForOwner; a cell
// that cannot grow leaves the object out, silently. Queries append to the
// caller's array. Not synchronised: the owner's thread only.
//
// Positions that are not finite or lie absurdly far out are refused with an
// error line: such an object is listed nowhere (its record row is -1), and a
// query with such a centre or radius returns only the global objects.
#pragma once

#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Vector3.h"
#include "QM_GridCells.h"
#include "QM_GridFrame.h"

#include <cmath>
#include <type_traits>

template <typename T>
class QM_PointGrid
{
public:
	static_assert(std::is_pointer_v<T>, "the grid lists pointers to objects");

	QM_PointGrid() { (void)myGlobalObjects.Init(10, 10, true); }
	QM_PointGrid(const QM_PointGrid&) = delete;
	QM_PointGrid& operator=(const QM_PointGrid&) = delete;

	// Sets the grid up once over the rectangle with 48, 96 or 128 cells per
	// side. False with an error line for another count or a refused rectangle
	// (see QM_GridFrame::Init); the grid then lists nothing.
	[[nodiscard]] bool Init(float aMinX, float aMinZ, float aMaxX, float aMaxZ, s32 aCellsPerSide)
	{
		if (aCellsPerSide != 48 && aCellsPerSide != 96 && aCellsPerSide != 128)
		{
			QC_ERROR("Point grid with %d cells per side refused: 48, 96 or 128", aCellsPerSide);
			return false;
		}
		if (!myFrame.Init(aMinX, aMinZ, aMaxX, aMaxZ, aCellsPerSide))
			return false;
		myCells.Allocate(aCellsPerSide);
		return true;
	}

	s32 GetCellsPerSide() const { return myFrame.GetCellsPerSide(); }
	// The objects listed in one cell (a row and column of the frame), in
	// their stored order: an owner that tests its objects itself walks the
	// cells a search would visit.
	const QC_GrowingArray<T>& GetCellObjects(s32 aRow, s32 aColumn) const { return myCells.At(aRow, aColumn); }
	QC_GrowingArray<T>& GetGlobalObjects() { return myGlobalObjects; }
	const QC_GrowingArray<T>& GetGlobalObjects() const { return myGlobalObjects; }

	// Stores the object's cell in it and lists it there.
	void Add(T aObject)
	{
		const QM_GridCell cell = PrivCellOf(aObject);
		aObject->GetGridCell() = cell;
		PrivAddToCell(aObject, cell);
	}

	// Relists the object when its cell changed; nothing when it did not.
	void Move(T aObject)
	{
		const QM_GridCell cell = PrivCellOf(aObject);
		QM_GridCell& stored = aObject->GetGridCell();
		if (cell == stored)
			return;
		const QM_GridCell old = stored;
		stored = cell;
		PrivRemoveFromCell(aObject, old);
		PrivAddToCell(aObject, cell);
	}

	// Takes the object out of its stored cell (the cell's last entry takes its
	// place) and marks it listed nowhere.
	void Remove(T aObject)
	{
		QM_GridCell& stored = aObject->GetGridCell();
		PrivRemoveFromCell(aObject, stored);
		stored = QM_GridFrame::ourNoCell;
	}

	// The order-keeping forms, for an owner that keeps every cell sorted by a
	// key of its objects (aKeyOf(object), compared with <; no two objects of
	// one grid share a key). AddInOrder lists the object after the smaller
	// keys of its cell, MoveInOrder relists it so when its cell changed,
	// RemoveInOrder keeps the order of the rest; SortCell puts one cell (an
	// object's stored cell, say, after Add, Move or Remove disordered it)
	// back in key order. A cell filled in rising key order by Add holds the
	// same list as one filled by AddInOrder in any order.
	template <typename KeyOf>
	void AddInOrder(T aObject, KeyOf aKeyOf)
	{
		PrivAddInOrder(aObject, PrivCellOf(aObject), aKeyOf);
	}
	template <typename KeyOf>
	void MoveInOrder(T aObject, KeyOf aKeyOf)
	{
		const QM_GridCell cell = PrivCellOf(aObject);
		if (cell == aObject->GetGridCell())
			return;
		RemoveInOrder(aObject);
		PrivAddInOrder(aObject, cell, aKeyOf);
	}
	void RemoveInOrder(T aObject)
	{
		QM_GridCell& stored = aObject->GetGridCell();
		PrivRemoveFromCell(aObject, stored, true);
		stored = QM_GridFrame::ourNoCell;
	}
	template <typename KeyOf>
	void SortCell(const QM_GridCell& aCell, KeyOf aKeyOf)
	{
		if (aCell == QM_GridFrame::ourNoCell || !myCells.IsAllocated() || !myFrame.IsCellInside(aCell.myRow, aCell.myColumn))
			return;
		QC_GrowingArray<T>& cell = myCells.At(aCell.myRow, aCell.myColumn);
		T* objects = cell.GetData();
		for (s32 i = 1; i < cell.Count(); ++i)
		{
			const T object = objects[i];
			const auto key = aKeyOf(object);
			s32 j = i;
			for (; j > 0 && key < aKeyOf(objects[j - 1]); --j)
				objects[j] = objects[j - 1];
			objects[j] = object;
		}
	}

	// Empties the cell the object's record names: every object listed there
	// is then listed nowhere, and resetting their records is the caller's
	// part. An owner that takes all its objects out at once does it in one
	// pass over their cells, where Remove searches each cell for each.
	void EmptyCellOf(T aObject)
	{
		const QM_GridCell& stored = aObject->GetGridCell();
		if (stored == QM_GridFrame::ourNoCell || !myCells.IsAllocated() || !myFrame.IsCellInside(stored.myRow, stored.myColumn))
			return;
		(void)myCells.At(stored.myRow, stored.myColumn).SetSize(0);
	}

	// Append every global object first, then the cell objects within aRadius
	// of aCentre (boundary included), each once since an object sits in one
	// cell. FindInCircle measures on the ground plane and returns every global
	// object; FindInSphere measures in three dimensions and skips global
	// objects being removed.
	void FindInCircle(QC_GrowingArray<T>& aResult, float aRadius, const QC_Vector3f& aCentre) const
	{
		for (s32 i = 0; i < myGlobalObjects.Count(); ++i)
			(void)aResult.Add(myGlobalObjects.GetData()[i]);
		PrivFind(aResult, aRadius, aCentre, false);
	}
	// The cells FindInCircle visits for the same arguments, first and last
	// row (someRows) and column (someColumns), for an owner that walks them
	// (GetCellObjects) with a test of its own in the same order; false, with
	// FindInCircle's error lines, when it visits none.
	bool GetCircleCells(float aRadius, const QC_Vector3f& aCentre, s32* someRows, s32* someColumns) const
	{
		return PrivSearchCells(aRadius, aCentre, false, someRows, someColumns);
	}
	void FindInSphere(QC_GrowingArray<T>& aResult, float aRadius, const QC_Vector3f& aCentre) const
	{
		for (s32 i = 0; i < myGlobalObjects.Count(); ++i)
		{
			const T object = myGlobalObjects.GetData()[i];
			if (!object->IsExcludedFromGrid())
				(void)aResult.Add(object);
		}
		PrivFind(aResult, aRadius, aCentre, true);
	}
	// Calls aVisit(object) for each object FindInSphere would append, in the
	// same order, without a result array: for an owner that filters the
	// objects before it keeps any.
	template <typename Visit>
	void VisitInSphere(float aRadius, const QC_Vector3f& aCentre, Visit aVisit) const
	{
		VisitInSphereUnless(aRadius, aCentre, [](T) { return false; }, aVisit);
	}
	// As VisitInSphere, without the objects for which aSkip(object) answers
	// true: it is asked before the distance is measured, for an owner whose
	// visit would drop such objects anyway and who tells them apart for less
	// than a distance costs.
	template <typename Skip, typename Visit>
	void VisitInSphereUnless(float aRadius, const QC_Vector3f& aCentre, Skip aSkip, Visit aVisit) const
	{
		for (s32 i = 0; i < myGlobalObjects.Count(); ++i)
		{
			const T object = myGlobalObjects.GetData()[i];
			if (!object->IsExcludedFromGrid() && !aSkip(object))
				aVisit(object);
		}
		PrivVisit(aRadius, aCentre, true, aSkip, aVisit);
	}

	// For an owner that knows the few listed objects it wants out of many:
	// the cells a sphere visit (VisitInSphere) walks for the same arguments,
	// first and last row (someRows) and column (someColumns), false (with
	// the visit's error lines) when it walks none; and whether that visit
	// meets aObject, an object added to this grid (global objects are not
	// looked at): its record names one of these cells and it lies within
	// aRadius of aCentre, measured as the visit measures.
	bool GetSphereCells(float aRadius, const QC_Vector3f& aCentre, s32* someRows, s32* someColumns) const
	{
		return PrivSearchCells(aRadius, aCentre, true, someRows, someColumns);
	}
	bool IsMetBySphereVisit(T aObject, float aRadius, const QC_Vector3f& aCentre, const s32* someRows, const s32* someColumns) const
	{
		const QM_GridCell& cell = aObject->GetGridCell();
		return cell.myRow >= someRows[0] && cell.myRow <= someRows[1] && cell.myColumn >= someColumns[0] && cell.myColumn <= someColumns[1] &&
			PrivIsWithin(*aObject->GetPosition(), aCentre, aRadius * aRadius, true);
	}

private:
	// The distance test of every query: within the radius (aRadius2 its
	// square), boundary included, on the ground plane or in three dimensions.
	static bool PrivIsWithin(const QC_Vector3f& aPosition, const QC_Vector3f& aCentre, float aRadius2, bool aSphereFlag)
	{
		return aRadius2 >= QM_GridDistance2(aPosition, aCentre, aSphereFlag);
	}

	QM_GridCell PrivCellOf(T aObject) const
	{
		const QC_Vector3f& position = *aObject->GetPosition();
		QM_GridCell cell;
		if (!myFrame.GetClampedCell(position.x, position.z, cell))
			return QM_GridFrame::ourNoCell;
		return cell;
	}

	template <typename KeyOf>
	void PrivAddInOrder(T aObject, const QM_GridCell& aCell, KeyOf aKeyOf)
	{
		aObject->GetGridCell() = aCell;
		if (aCell.myRow >= 0)
			(void)myCells.At(aCell.myRow, aCell.myColumn).InsertSorted(aObject, aKeyOf);
	}

	void PrivAddToCell(T aObject, const QM_GridCell& aCell)
	{
		if (aCell.myRow >= 0)
			(void)myCells.At(aCell.myRow, aCell.myColumn).Add(aObject);
	}

	void PrivRemoveFromCell(T aObject, const QM_GridCell& aCell, bool aKeepOrderFlag = false)
	{
		if (aCell == QM_GridFrame::ourNoCell || !myCells.IsAllocated())
			return;
		// The record lives in the object: one that names a cell outside this
		// grid was not written by it, and is not trusted.
		if (!myFrame.IsCellInside(aCell.myRow, aCell.myColumn))
		{
			QC_ERROR("Point grid record (%d, %d) lies outside the grid; nothing removed", aCell.myRow, aCell.myColumn);
			return;
		}
		QC_GrowingArray<T>& cell = myCells.At(aCell.myRow, aCell.myColumn);
		if (aKeepOrderFlag)
			(void)cell.RemoveInOrder(aObject);
		else
			(void)cell.RemoveCyclic(aObject);
	}

	// Narrows the first and last row and column (someRows, someColumns)
	// to the cells that the circle's bounds overlap, widened by a margin of
	// a thousandth of the radius and the centre's coordinates: an object
	// that passes the distance test lies within the radius up to a few units
	// of the last place of these, far inside the margin, and its clamped
	// cell index grows with its coordinate, so its cell is never dropped. The cells kept are
	// visited in the same order, so the result is the same list. Nothing is
	// narrowed when a bound cannot be placed.
	void PrivClipToBounds(float aRadius, const QC_Vector3f& aCentre, s32* someRows, s32* someColumns) const
	{
		const float half = aRadius + 1e-3f * (aRadius + std::fabs(aCentre.x) + std::fabs(aCentre.z) + 1.0f);
		s32 bounds[4];
		if (!QM_GridFrame::TruncateToIndex((aCentre.x - half - myFrame.GetOriginX()) / myFrame.GetCellSizeX(), bounds[0]) ||
			!QM_GridFrame::TruncateToIndex((aCentre.x + half - myFrame.GetOriginX()) / myFrame.GetCellSizeX(), bounds[1]) ||
			!QM_GridFrame::TruncateToIndex((aCentre.z - half - myFrame.GetOriginZ()) / myFrame.GetCellSizeZ(), bounds[2]) ||
			!QM_GridFrame::TruncateToIndex((aCentre.z + half - myFrame.GetOriginZ()) / myFrame.GetCellSizeZ(), bounds[3]))
			return;
		// Clamped as the objects' cells are (clamping keeps the order).
		const s32 last = myFrame.GetCellsPerSide() - 1;
		for (s32& bound : bounds)
			bound = bound < 0 ? 0 : (bound > last ? last : bound);
		someRows[0] = bounds[0] > someRows[0] ? bounds[0] : someRows[0];
		someRows[1] = bounds[1] < someRows[1] ? bounds[1] : someRows[1];
		someColumns[0] = bounds[2] > someColumns[0] ? bounds[2] : someColumns[0];
		someColumns[1] = bounds[3] < someColumns[1] ? bounds[3] : someColumns[1];
	}

	// The first and last rows and columns of the cells a search visits:
	// those within the reach in whole cells of the centre's (clamped) cell,
	// the sphere form one more; false (with an error line but for a centre
	// that cannot be placed, which GetClampedCell reports) when there are none.
	bool PrivSearchCells(float aRadius, const QC_Vector3f& aCentre, bool aSphereFlag, s32* someRows, s32* someColumns) const
	{
		if (!myFrame.IsSetUp())
		{
			QC_ERROR("Point grid used before it was set up");
			return false;
		}
		// The reach in cells; the sphere form takes one more than whole.
		const float reachX = myFrame.GetReciprocalX() * aRadius;
		const float reachZ = myFrame.GetReciprocalZ() * aRadius;
		QM_GridCell centre;
		s32 rowReach;
		s32 columnReach;
		if (!QM_GridFrame::TruncateToIndex(aSphereFlag ? reachX + 1.0f : std::ceil(reachX), rowReach) ||
			!QM_GridFrame::TruncateToIndex(aSphereFlag ? reachZ + 1.0f : std::ceil(reachZ), columnReach))
		{
			QC_ERROR("Point grid query radius %g refused: not finite or too large", aRadius);
			return false;
		}
		// The centre's cell is clamped as an object's is, so that objects
		// clamped into the border cells are found from a centre beyond them.
		if (!myFrame.GetClampedCell(aCentre.x, aCentre.z, centre))
			return false;
		const s32 last = myFrame.GetCellsPerSide() - 1;
		someRows[0] = centre.myRow - rowReach < 0 ? 0 : centre.myRow - rowReach;
		someRows[1] = centre.myRow + rowReach > last ? last : centre.myRow + rowReach;
		someColumns[0] = centre.myColumn - columnReach < 0 ? 0 : centre.myColumn - columnReach;
		someColumns[1] = centre.myColumn + columnReach > last ? last : centre.myColumn + columnReach;
		// The circle form keeps of these cells those that its bounds overlap
		// (see PrivClipToBounds): a circle much smaller than a cell then
		// visits one to four cells instead of nine, with the same result.
		if (!aSphereFlag && aRadius >= 0.0f)
			PrivClipToBounds(aRadius, aCentre, someRows, someColumns);
		return true;
	}

	void PrivFind(QC_GrowingArray<T>& aResult, float aRadius, const QC_Vector3f& aCentre, bool aSphereFlag) const
	{
		PrivVisit(aRadius, aCentre, aSphereFlag, [](T) { return false; }, [&aResult](T anObject) { (void)aResult.Add(anObject); });
	}

	template <typename Skip, typename Visit>
	void PrivVisit(float aRadius, const QC_Vector3f& aCentre, bool aSphereFlag, Skip&& aSkip, Visit&& aVisit) const
	{
		s32 rows[2];
		s32 columns[2];
		if (!PrivSearchCells(aRadius, aCentre, aSphereFlag, rows, columns))
			return;
		const float radius2 = aRadius * aRadius;
		for (s32 row = rows[0]; row <= rows[1]; ++row)
		{
			for (s32 column = columns[0]; column <= columns[1]; ++column)
			{
				const QC_GrowingArray<T>& cell = myCells.At(row, column);
				for (s32 i = 0; i < cell.Count(); ++i)
				{
					const T object = cell.GetData()[i];
					if (!aSkip(object) && PrivIsWithin(*object->GetPosition(), aCentre, radius2, aSphereFlag))
						aVisit(object);
				}
			}
		}
	}

	QC_GrowingArray<T> myGlobalObjects;
	// Allocated when Init succeeds.
	QM_GridCells<T> myCells;
	QM_GridFrame myFrame;
};
