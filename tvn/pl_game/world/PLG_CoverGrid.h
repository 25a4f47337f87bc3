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
// have no cell: Load skips them with a log line. Load stops at the end of
// the file, however many points the count announces.
//
// FindCover hands a unit the nearest free point around a target: a point
// is taken (its flag set, the unit's myCoverPoint pointing at it) until the
// unit asks again, so two units never hold the same point. The unit
// container answers the occupancy test (no standing unit within 2 world
// units of the point). Cover points are addressed by pointer: the cells
// never grow after Load. Owned by the game; main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_Unit;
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

	// Releases aUnit's cover point, then gives it the nearest free point
	// within aRadius of aTarget (the distance taken from (x, 0, z) of the
	// point, so the target's height counts; strictly inside the radius) on
	// which no unit stands; a tie keeps the point met first (rows, then
	// columns, then file order). With a point found, aPosition becomes
	// (x, 0, z) of it; else aPosition is left as it was. Always true.
	bool FindCover(PLG_Unit& aUnit, QC_Vector3f& aPosition, const QC_Vector3f& aTarget, f32 aRadius);

	// The cell of row i (x) and column j (z), null outside 0..63.
	const QC_GrowingArray<PLG_CoverPoint>* GetCell(s32 anI, s32 aJ) const;
	s32 CountPoints() const;

private:
	// The first and last row or column a range of world coordinates
	// touches, within 0..63.
	static s32 PrivFirstCell(f32 aLow);
	static s32 PrivLastCell(f32 aHigh);
	// Whether a unit whose mover stands (not moving) is within 2 of the point.
	bool PrivIsOccupied(const PLG_CoverPoint& aPoint) const;

	QC_GrowingArray<PLG_CoverPoint> myCells[NUM_CELLS_PER_SIDE * NUM_CELLS_PER_SIDE];
	PLG_UnitContainer* myUnits;
};
