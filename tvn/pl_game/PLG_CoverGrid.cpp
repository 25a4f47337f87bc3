/*
 * Reads cover points from a binary file and sorts them into a flat array of square cells, row by x
 * and column by z. Loading drops points outside the map, and the queries then read the same array
 * by cell or as a total.
 */
#include "PLG_CoverGrid.h"

#include "QC_Debug.h"
#include "QF_File.h"

PLG_CoverGrid::PLG_CoverGrid(PLG_UnitContainer* aUnits)
	: myUnits(aUnits)
{
	for (QC_GrowingArray<PLG_CoverPoint>& cell : myCells)
		cell.Init(100, 100);
}

bool PLG_CoverGrid::Load(const char* aFileName, u32 aMode)
{
	QF_File file;
	if (!aFileName || !file.Open(aFileName, aMode))
		return false;
	u32 count = 0;
	if (!QC_FileReadU32(file, &count) || static_cast<s32>(count) < 0)
	{
		file.Close();
		return false;
	}
	bool completeFlag = true;
	for (u32 k = 0; k < count; ++k)
	{
		PLG_CoverPoint point;
		// A short file leaves the loop instead of returning, so the file is still closed and the
		// cells resized before false is returned.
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
		// For example x 50 and z 30 give 2.08 and 1.25, so row 2, column 1 and index 2 * 64 + 1 =
		// 129. The check after it keeps the index inside myCells even if a product were rounded up
		// to 64.
		const s32 i = static_cast<s32>(point.myX * ourCellScale);
		const s32 j = static_cast<s32>(point.myZ * ourCellScale);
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
