// A grid over a rectangle of the ground plane (x, z) for objects with an
// extent: an object is listed in every cell its bounds overlap, and it keeps
// the rectangle of those cells in itself so that Move and Remove touch only
// the cells involved. Beside the cells the grid keeps a list of global
// objects that every query returns; the owners fill and empty it through the
// growing array itself (GetGlobalObjects).
//
// T is a pointer to a game-object class. The grid calls on it:
//   const QC_Vector3f* GetPosition()  the position (x, y up, z);
//   bool IsSimpleObject()             true: the bounds are +- GetRadius()
//                                     around the position on x and z; false:
//                                     +- the x and z of GetHalfExtents();
//   float GetRadius(), QC_Vector3f GetHalfExtents();
//   bool IsExcludedFromGrid()         the object is being removed: queries
//                                     skip it;
//   QM_GridCellRange& GetGridCellRange(s32 aSlot)
//                                     the object's record for grid slot N;
//                                     each grid instance an object may be
//                                     listed in has its own N;
//   bool IsDisabled()                 read by FindInRadius only.
//
// The grid does not own the objects: an object is added once, moved as it
// moves and removed before it is destroyed. Each cell is a growing array
// (room 5, grows by 2) whose buffer comes from QC_AllocateForOwner; a cell
// that cannot grow leaves the object out, silently. Queries append to the
// caller's array. Beside the cells the grid keeps one bit per cell, set
// while the cell lists an object, so that a query passes over empty cells
// without reading their arrays. Not synchronised: the owner's thread only.
//
// Bounds that miss the grid list the object nowhere (the empty rectangle
// (0, 0, -1, -1)). Coordinates that are not finite or lie absurdly far out
// are refused with an error line and treated the same way; a query with such
// input finds no cell objects and still returns the global objects.
#pragma once

#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Vector3.h"
#include "QM_GridCells.h"
#include "QM_GridFrame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

template <typename T, s32 N>
class QM_NonExclusivePGrid
{
public:
	static_assert(std::is_pointer_v<T>, "the grid lists pointers to objects");
	static_assert(N >= 0, "N names the object's cell record of this grid");

	QM_NonExclusivePGrid()
	{
		(void)myGlobalObjects.Init(10, 10, true);
		(void)myMet.Init(0, 16);
	}
	QM_NonExclusivePGrid(const QM_NonExclusivePGrid&) = delete;
	QM_NonExclusivePGrid& operator=(const QM_NonExclusivePGrid&) = delete;

	// Sets the grid up once over the rectangle with aCellsPerSide cells per
	// side (48 unless given). False with an error line when the rectangle is
	// refused (see QM_GridFrame::Init); the grid then lists nothing.
	[[nodiscard]] bool Init(float aMinX, float aMinZ, float aMaxX, float aMaxZ, s32 aCellsPerSide = 48)
	{
		if (!myFrame.Init(aMinX, aMinZ, aMaxX, aMaxZ, aCellsPerSide))
			return false;
		myCells.Allocate(aCellsPerSide);
		const std::size_t cellCount = std::size_t(aCellsPerSide) * std::size_t(aCellsPerSide);
		myOccupied = std::make_unique<u64[]>((cellCount + 63) / 64);
		return true;
	}

	s32 GetCellsPerSide() const { return myFrame.GetCellsPerSide(); }
	QC_GrowingArray<T>& GetGlobalObjects() { return myGlobalObjects; }
	const QC_GrowingArray<T>& GetGlobalObjects() const { return myGlobalObjects; }

	// The cells overlapped by bounds centred at (aCentreX, aCentreZ) with half
	// sizes (aHalfX, aHalfZ). False when they miss the grid.
	[[nodiscard]] bool GetCellRange(float aCentreX, float aCentreZ, float aHalfX, float aHalfZ, QM_GridCellRange& aRange) const
	{
		return myFrame.GetCellRange(aCentreX, aCentreZ, aHalfX, aHalfZ, aRange);
	}

	// The cells overlapped by the object's bounds. False when they miss.
	[[nodiscard]] bool GetCellRangeForObject(T aObject, QM_GridCellRange& aRange) const
	{
		const QC_Vector3f& position = *aObject->GetPosition();
		if (aObject->IsSimpleObject())
		{
			const float radius = aObject->GetRadius();
			return myFrame.GetCellRange(position.x, position.z, radius, radius, aRange);
		}
		const QC_Vector3f halfExtents = aObject->GetHalfExtents();
		return myFrame.GetCellRange(position.x, position.z, halfExtents.x, halfExtents.z, aRange);
	}

	// Stores the object's cell range in it and lists it in every cell of it,
	// row by row, column by column.
	void Add(T aObject)
	{
		QM_GridCellRange range;
		if (!GetCellRangeForObject(aObject, range))
			range = QM_GridFrame::ourEmptyRange;
		aObject->GetGridCellRange(N) = range;
		PrivAddToCells(aObject, range);
	}

	// Relists the object when its cell range changed; nothing when it did not.
	void Move(T aObject)
	{
		QM_GridCellRange range;
		if (!GetCellRangeForObject(aObject, range))
			range = QM_GridFrame::ourEmptyRange;
		QM_GridCellRange& stored = aObject->GetGridCellRange(N);
		if (range == stored)
			return;
		const QM_GridCellRange old = stored;
		stored = range;
		PrivRemoveFromCells(aObject, old);
		PrivAddToCells(aObject, range);
	}

	// Takes the object out of every cell of its stored range (the first equal
	// entry of each cell is replaced by the cell's last entry).
	void Remove(T aObject) { PrivRemoveFromCells(aObject, aObject->GetGridCellRange(N)); }

	// Appends the objects within aRadius of aCentre, each once (an object the
	// array already holds is not added again) and boundary included, then
	// every global object; objects being removed are skipped. FindInSphere
	// measures in three dimensions, FindInCircle on the ground plane.
	void FindInSphere(QC_GrowingArray<T>& aResult, const QC_Vector3f& aCentre, float aRadius) const
	{
		PrivFind(aResult, aCentre, aRadius, true, [](T aObject) { return aObject->IsExcludedFromGrid(); });
	}
	void FindInCircle(QC_GrowingArray<T>& aResult, const QC_Vector3f& aCentre, float aRadius) const
	{
		PrivFind(aResult, aCentre, aRadius, false, [](T aObject) { return aObject->IsExcludedFromGrid(); });
	}
	// As FindInSphere, except that the objects skipped, in the cells and the
	// global list alike, are those whose IsDisabled answers true.
	void FindInRadius(QC_GrowingArray<T>& aResult, const QC_Vector3f& aCentre, float aRadius) const
	{
		PrivFind(aResult, aCentre, aRadius, true, [](T aObject) { return aObject->IsDisabled(); });
	}

	// Appends every global object, then the objects whose planar distance d
	// from aCentre lies in the ring aInnerRadius <= d <= aOuterRadius, each
	// once; objects being removed are skipped.
	void FindInRing(QC_GrowingArray<T>& aResult, const QC_Vector3f& aCentre, float aInnerRadius, float aOuterRadius) const
	{
		const auto skip = [](T aObject) { return aObject->IsExcludedFromGrid(); };
		PrivAppendGlobals(aResult, skip);
		PrivFindInCells(aResult, aCentre, aInnerRadius * aInnerRadius, aOuterRadius, false, skip);
	}
	// As FindInRing, without thinning the cells' objects: one listed in
	// several cells within the ring comes once for each of them, and one of
	// the global objects comes again; for an owner that orders the objects
	// and thins them itself.
	void FindInRingWithRepeats(QC_GrowingArray<T>& aResult, const QC_Vector3f& aCentre, float aInnerRadius, float aOuterRadius) const
	{
		const auto skip = [](T aObject) { return aObject->IsExcludedFromGrid(); };
		PrivAppendGlobals(aResult, skip);
		PrivFindInCells(aResult, aCentre, aInnerRadius * aInnerRadius, aOuterRadius, false, skip, false);
	}

	// Whether the cell lists any object (the row and column inside the grid).
	bool IsCellOccupied(s32 aRow, s32 aColumn) const
	{
		const std::size_t index = PrivCellIndex(aRow, aColumn);
		return ((myOccupied[index / 64] >> (index % 64)) & 1u) != 0;
	}

	// Appends the objects of the cells crossed by the segment from aStart to
	// aEnd (QM_GridFrame::WalkCells between the cells of its ends, unclamped),
	// each once and skipping objects being removed, then every global object
	// not being removed.
	void CollectAlongSegment(const QC_Vector3f& aStart, const QC_Vector3f& aEnd, QC_GrowingArray<T>& aResult) const
	{
		(void)PrivWalkSegmentCells(aStart, aEnd, [&aResult](T anObject)
		{
			(void)aResult.AddUnique(anObject);
			return false;
		});
		PrivAppendGlobals(aResult, [](T aObject) { return aObject->IsExcludedFromGrid(); });
	}

	// Offers aVisit(object) what CollectAlongSegment appends to an empty
	// array, in the same order, and stops at the first object for which
	// aVisit answers true: true then, false when every object was offered.
	// The cell objects come as the walk meets them; the grid keeps those
	// offered, so aVisit must not walk a segment of this grid itself.
	template <typename Visit>
	bool VisitAlongSegment(const QC_Vector3f& aStart, const QC_Vector3f& aEnd, Visit&& aVisit) const
	{
		// myMet keeps the cell objects offered, so that each is offered once.
		(void)myMet.SetSize(0);
		const bool stoppedFlag = PrivWalkSegmentCells(aStart, aEnd, [&](T anObject)
		{
			const s32 count = myMet.Count();
			const s32 index = myMet.AddUnique(anObject);
			return (index < 0 || index == count) && aVisit(anObject);
		});
		if (stoppedFlag)
			return true;
		for (s32 i = 0; i < myGlobalObjects.Count(); ++i)
		{
			const T object = myGlobalObjects.GetData()[i];
			if (!object->IsExcludedFromGrid() && aVisit(object))
				return true;
		}
		return false;
	}

private:
	std::size_t PrivCellIndex(s32 aRow, s32 aColumn) const
	{
		return std::size_t(aRow) * std::size_t(myFrame.GetCellsPerSide()) + std::size_t(aColumn);
	}

	// Sets or clears the cell's bit from its count.
	void PrivUpdateOccupied(s32 aRow, s32 aColumn)
	{
		const std::size_t index = PrivCellIndex(aRow, aColumn);
		const u64 bit = u64(1) << (index % 64);
		if (myCells.At(aRow, aColumn).Count() != 0)
			myOccupied[index / 64] |= bit;
		else
			myOccupied[index / 64] &= ~bit;
	}

	void PrivAddToCells(T aObject, const QM_GridCellRange& aRange)
	{
		if (!myCells.IsAllocated() || QM_GridFrame::IsRangeEmpty(aRange))
			return;
		for (s32 row = aRange.myFirstRow; row <= aRange.myLastRow; ++row)
		{
			for (s32 column = aRange.myFirstColumn; column <= aRange.myLastColumn; ++column)
			{
				(void)myCells.At(row, column).Add(aObject);
				PrivUpdateOccupied(row, column);
			}
		}
	}

	void PrivRemoveFromCells(T aObject, const QM_GridCellRange& aRange)
	{
		if (!myCells.IsAllocated() || QM_GridFrame::IsRangeEmpty(aRange))
			return;
		// The record lives in the object: one that names cells outside this
		// grid was not written by it, and is not trusted.
		if (!myFrame.IsRangeInside(aRange))
		{
			QC_ERROR("Object grid record (%d, %d)-(%d, %d) lies outside the grid; nothing removed", aRange.myFirstRow,
				aRange.myFirstColumn, aRange.myLastRow, aRange.myLastColumn);
			return;
		}
		for (s32 row = aRange.myFirstRow; row <= aRange.myLastRow; ++row)
		{
			for (s32 column = aRange.myFirstColumn; column <= aRange.myLastColumn; ++column)
			{
				(void)myCells.At(row, column).RemoveCyclic(aObject);
				PrivUpdateOccupied(row, column);
			}
		}
	}

	// The objects of the cells crossed by the segment as the walk meets them
	// (an object of several cells once for each, objects being removed
	// skipped): aOffer(object) answers true to stop the walk, and this
	// answers true then.
	template <typename Offer>
	bool PrivWalkSegmentCells(const QC_Vector3f& aStart, const QC_Vector3f& aEnd, Offer&& anOffer) const
	{
		QM_GridCell from;
		QM_GridCell to;
		if (!myFrame.GetCell(aStart.x, aStart.z, from) || !myFrame.GetCell(aEnd.x, aEnd.z, to))
			return false;
		return myFrame.WalkCells(from, to, [&](s32 aRow, s32 aColumn)
		{
			if (!IsCellOccupied(aRow, aColumn))
				return false;
			const QC_GrowingArray<T>& cell = myCells.At(aRow, aColumn);
			for (s32 i = 0; i < cell.Count(); ++i)
			{
				const T object = cell.GetData()[i];
				if (!object->IsExcludedFromGrid() && anOffer(object))
					return true;
			}
			return false;
		});
	}

	template <typename Skip>
	void PrivFind(QC_GrowingArray<T>& aResult, const QC_Vector3f& aCentre, float aRadius, bool aHeightFlag, Skip aSkip) const
	{
		PrivFindInCells(aResult, aCentre, 0.0f, aRadius, aHeightFlag, aSkip);
		PrivAppendGlobals(aResult, aSkip);
	}

	// The cell objects at a squared distance from aInnerRadius2 to aRadius
	// squared, each once (once per cell without aThinFlag).
	template <typename Skip>
	void PrivFindInCells(QC_GrowingArray<T>& aResult, const QC_Vector3f& aCentre, float aInnerRadius2, float aRadius, bool aHeightFlag,
		Skip aSkip, bool aThinFlag = true) const
	{
		QM_GridCellRange range;
		if (myFrame.GetCellRange(aCentre.x, aCentre.z, aRadius, aRadius, range))
		{
			const s32 start = aResult.Count();
			const float radius2 = aRadius * aRadius;
			for (s32 row = range.myFirstRow; row <= range.myLastRow; ++row)
			{
				for (s32 column = range.myFirstColumn; column <= range.myLastColumn; ++column)
				{
					if (!IsCellOccupied(row, column))
						continue;
					const QC_GrowingArray<T>& cell = myCells.At(row, column);
					for (s32 i = 0; i < cell.Count(); ++i)
					{
						const T object = cell.GetData()[i];
						const float distance2 = QM_GridDistance2(*object->GetPosition(), aCentre, aHeightFlag);
						if (radius2 >= distance2 && distance2 >= aInnerRadius2 && !aSkip(object))
							(void)aResult.Add(object);
					}
				}
			}
			if (aThinFlag)
				PrivKeepFirstOccurrences(aResult, start);
		}
	}

	// Drops every entry from aStart on that the array holds at a lower index,
	// keeping the order of the rest: what adding each of them with AddUnique
	// would have left, without a search of the whole array per entry (a wide
	// query over objects spanning several cells made that the larger part of
	// the query). Longer runs are checked through a table of the objects seen.
	void PrivKeepFirstOccurrences(QC_GrowingArray<T>& anArray, s32 aStart) const
	{
		const s32 count = anArray.Count();
		u32 size = 64;
		while (size < 2u * u32(count))
			size *= 2;
		const bool tableFlag = count - aStart > ourSmallRun && (mySeen.Count() >= s32(size) || mySeen.SetSize(s32(size)));
		T* data = anArray.GetData();
		s32 kept = aStart;
		if (!tableFlag)
		{
			for (s32 i = aStart; i < count; ++i)
			{
				bool seenFlag = false;
				for (s32 j = 0; j < kept && !seenFlag; ++j)
					seenFlag = data[j] == data[i];
				if (!seenFlag)
					data[kept++] = data[i];
			}
			(void)anArray.SetSize(kept);
			return;
		}
		T* seen = mySeen.GetData();
		for (u32 i = 0; i < size; ++i)
			seen[i] = nullptr;
		// True when the object was in the table already (the objects are
		// never null: a null slot is free).
		const auto enter = [seen, size](T anObject) {
			u32 slot = u32((u64(reinterpret_cast<std::uintptr_t>(anObject)) >> 3) * 0x9E3779B97F4A7C15ull >> 40) & (size - 1);
			while (seen[slot] != nullptr)
			{
				if (seen[slot] == anObject)
					return true;
				slot = (slot + 1) & (size - 1);
			}
			seen[slot] = anObject;
			return false;
		};
		for (s32 i = 0; i < aStart; ++i)
		{
			if (data[i] != nullptr)
				(void)enter(data[i]);
		}
		for (s32 i = aStart; i < count; ++i)
		{
			if (!enter(data[i]))
				data[kept++] = data[i];
		}
		(void)anArray.SetSize(kept);
	}

	template <typename Skip>
	void PrivAppendGlobals(QC_GrowingArray<T>& aResult, Skip aSkip) const
	{
		for (s32 i = 0; i < myGlobalObjects.Count(); ++i)
		{
			const T object = myGlobalObjects.GetData()[i];
			if (!aSkip(object))
				(void)aResult.Add(object);
		}
	}

	// Runs of up to this many found objects are checked entry by entry.
	static constexpr s32 ourSmallRun = 16;

	QC_GrowingArray<T> myGlobalObjects;
	// Allocated when Init succeeds.
	QM_GridCells<T> myCells;
	// One bit per cell in the cells' order, set while the cell lists an
	// object; allocated with the cells.
	std::unique_ptr<u64[]> myOccupied;
	QM_GridFrame myFrame;
	// The table of PrivKeepFirstOccurrences (a null slot is free).
	mutable QC_GrowingArray<T> mySeen;
	// The objects a segment walk has offered so far.
	mutable QC_GrowingArray<T> myMet;
};
