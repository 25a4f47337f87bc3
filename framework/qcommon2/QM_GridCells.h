// The cell lists of an object grid (QM_NonExclusivePGrid, QM_PointGrid):
// N x N growing arrays of objects, row-major (rows along x), each made with
// room for 5 and growing by 2. Empty until Allocate; owns its arrays. Not
// synchronised: the owning grid's thread only.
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
		for (std::size_t i = 0; i < cellCount; ++i)
			(void)myCells[i].Init(5, 2, true);
		myCellsPerSide = aCellsPerSide;
	}

	bool IsAllocated() const { return myCells != nullptr; }
	QC_GrowingArray<T>& At(s32 aRow, s32 aColumn) { return myCells[PrivIndex(aRow, aColumn)]; }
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
