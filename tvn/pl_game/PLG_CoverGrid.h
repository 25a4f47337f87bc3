// The map's prepared cover positions, read once per match from the cover
// file beside the mission's path data, in 64 x 64 cells of 24 x 24 world
// units over x and z from 0 to 1536.
//
// Cover file "coverfile.nnn", little-endian unless the file is opened
// swapped (QF_File::MODE_SWAPPED):
//
//   offset   size  field
//   0        4     count n, signed 32-bit
//   4 + 8k   4     x of cover point k, 32-bit float
//   8 + 8k   4     z of cover point k, 32-bit float
//
// Points outside the square of the cells, and those that are not numbers,
// have no cell: Load skips them with a log line. The unit container answers
// the occupancy test of the cover search, which arrives with the units.
// Owned by the game; main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLG_UnitContainer;

struct PLG_CoverPoint
{
	f32 myX = 0.0f;
	f32 myZ = 0.0f;
	u8 myTakenFlag = 0;

	bool operator==(const PLG_CoverPoint& anOther) const
	{
		return myX == anOther.myX && myZ == anOther.myZ && myTakenFlag == anOther.myTakenFlag;
	}
};

class PLG_CoverGrid
{
public:
	enum : s32
	{
		NUM_CELLS_PER_SIDE = 64,
	};
	static constexpr f32 ourCellScale = 0.041666668f; // 1 / 24, the cells' edge in world units
	static constexpr f32 ourSide = 1536.0f;

	explicit PLG_CoverGrid(PLG_UnitContainer* aUnits);
	PLG_CoverGrid(const PLG_CoverGrid&) = delete;
	PLG_CoverGrid& operator=(const PLG_CoverGrid&) = delete;

	// Reads the cover file aFileName (opened with aMode, MODE_READ plus
	// MODE_SWAPPED for a swapped file) into the cells. False when the file
	// does not open, its count is negative or a record is missing; the points
	// read before stay.
	bool Load(const char* aFileName, u32 aMode);

	// The cell of row i (x) and column j (z), null outside 0..63.
	const QC_GrowingArray<PLG_CoverPoint>* GetCell(s32 anI, s32 aJ) const;
	s32 CountPoints() const;

private:
	QC_GrowingArray<PLG_CoverPoint> myCells[NUM_CELLS_PER_SIDE * NUM_CELLS_PER_SIDE];
	[[maybe_unused]] PLG_UnitContainer* myUnits;
};
