// PL3D_RectList: a list of ground rectangles (lower corner, upper corner in
// world x and z) with one 32-bit value each that belongs to the list's
// owner. The in-game interface and the world's ground and forest code add
// rectangles and take them out again with RemoveMatching. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <cstddef>

struct PL3D_RectRecord
{
	f32 myMinX;
	f32 myMinZ;
	f32 myMaxX;
	f32 myMaxZ;
	s32 myOwnerValue;
};
static_assert(sizeof(PL3D_RectRecord) == 20, "a rectangle record is 20 bytes");
static_assert(offsetof(PL3D_RectRecord, myOwnerValue) == 16, "the owner's value follows the corners");

class PL3D_RectList
{
public:
	PL3D_RectList() { (void)myRects.Init(16, 16); }

	// Removes every record whose corners equal the rectangle's exactly (the
	// owner's value is not compared). aRect holds two corners (x, z, x, z) in
	// any order. The last record moves into a removed one's place.
	static void RemoveMatching(const f32 aRect[4], PL3D_RectList& aList);

	QC_GrowingArray<PL3D_RectRecord> myRects;
};
