// The cell lists of an object grid (QM_NonExclusivePGrid, QM_PointGrid):
// N x N growing arrays of objects, row-major (rows along x), each given room
// for 5 and a growth of 2 when first handed out for changing (most cells of a
// map never hold an object, and a match builds its grids anew at every load).
// Empty until Allocate; owns its arrays. Not synchronised: the owning grid's
// thread only.
#pragma once

#include "QC_GrowingArray.h"

#include <cstddef>

template <typename T>
class QM_GridCells
{
public:
	QM_GridCells() = default;
	~QM_GridCells() { delete[] myCells; }
	QM_GridCells(const QM_GridCells&) = delete;
	QM_GridCells& operator=(const QM_GridCells&) = delete;

	// Makes the aCellsPerSide x aCellsPerSide lists, once.
	void Allocate(s32 aCellsPerSide)
	{
		const std::size_t cellCount = std::size_t(aCellsPerSide) * std::size_t(aCellsPerSide);
		myCells = new QC_GrowingArray<T>[cellCount];
		myCellsPerSide = aCellsPerSide;
	}

	bool IsAllocated() const { return myCells != nullptr; }
	QC_GrowingArray<T>& At(s32 aRow, s32 aColumn)
	{
		QC_GrowingArray<T>& cell = myCells[PrivIndex(aRow, aColumn)];
		// Only a list never handed out has no grow step.
		if (cell.GetGrowStep() == 0)
			(void)cell.Init(5, 2, true);
		return cell;
	}
	const QC_GrowingArray<T>& At(s32 aRow, s32 aColumn) const { return myCells[PrivIndex(aRow, aColumn)]; }

private:
	std::size_t PrivIndex(s32 aRow, s32 aColumn) const
	{
		return std::size_t(aRow) * std::size_t(myCellsPerSide) + std::size_t(aColumn);
	}

	// Null until Allocate.
	QC_GrowingArray<T>* myCells = nullptr;
	s32 myCellsPerSide = 0;
};
