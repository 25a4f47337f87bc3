// PLP_CoverMap: the current map's cover points on the player's side, read
// from the map's cover file into 64 x 64 buckets of 24 x 24 world units
// (bucket (x / 24, z / 24), index bx * 64 + bz). A group move of infantry asks
// it to put each formation slot on the nearest free cover point within a
// radius, so that the soldiers end up behind cover.
//
// Cover file "coverfile.nnn" beside the mission's path file, little-endian
// unless the file layer reports it byte-swapped (QF_File::MODE_SWAPPED):
//
//   offset   size  field
//   0        4     count n, unsigned 32-bit
//   4 + 8k   4     x of cover point k, 32-bit float
//   8 + 8k   4     z of cover point k, 32-bit float
//
// Points that are not numbers or lie outside the buckets' square (0 to 1536
// on both axes) have no bucket: Load refuses them with a log line. A file
// that ends before its count keeps the points read up to its end.
//
// A point, once assigned, is taken until the unit holding it is assigned
// again or gives it back (ReleasePoint). Points are addressed by pointer:
// the buckets never grow after Load. Owned by the player view; main thread.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <array>

struct PLP_FormationSlot;

struct PLP_CoverPoint
{
	f32 myX = 0.0f;
	f32 myZ = 0.0f;
	u8 myTakenFlag = 0;
};

class PLP_CoverMap
{
public:
	static constexpr s32 ourBucketsPerSide = 64;
	static constexpr f32 ourBucketSize = 24.0f;
	// The navigation mesh's ground grid: 512 x 512 cells of 3 world units.
	static constexpr s32 ourGroundGridSide = 512;
	static constexpr f32 ourGroundCellSize = 3.0f;

	// 4096 empty buckets, each with room for 100 points, growing by 100.
	PLP_CoverMap();
	PLP_CoverMap(const PLP_CoverMap&) = delete;
	PLP_CoverMap& operator=(const PLP_CoverMap&) = delete;

	// Reads the cover file. False when it does not open, its count cannot be
	// read or a point is cut short; the points read before stay.
	bool Load(const char* aFileName);

	// For each formation slot i in order (unit i holds its cover point in
	// someUnitPoints[i], null for none): gives back the unit's point, then
	// moves the slot (its x and z; y becomes 0) onto the nearest point within aRadius (strictly) that
	// is free and lies on a ground cell whose byte is negative (a tie keeps
	// the point met first: buckets by x, then z, points in file order), takes
	// the point for the unit and sets the slot's on-cover flag. True when at
	// least one slot was placed on a point. aGroundGrid: the navigation
	// mesh's 512 x 512 ground bytes (null: the current mesh's; no mesh: no
	// point qualifies).
	bool AssignCoverPoints(f32 aRadius, PLP_CoverPoint** someUnitPoints, PLP_FormationSlot* someSlots, u32 aCount,
		const u8* aGroundGrid = nullptr);

	// A unit's point given back (its destruction, or a new assignment): the
	// point is free again, the unit's pointer and the slot's on-cover flag
	// (when a slot is given) cleared.
	static void ReleasePoint(PLP_CoverPoint*& aUnitPoint, PLP_FormationSlot* aSlot);

	// The bucket (bx, bz), null outside 0..63.
	const QC_GrowingArray<PLP_CoverPoint>* GetBucket(s32 aBucketX, s32 aBucketZ) const;
	s32 CountPoints() const;

private:
	// The first and last bucket a range of one coordinate touches, in 0..63.
	static s32 PrivClampBucket(f32 aCoordinate);

	std::array<QC_GrowingArray<PLP_CoverPoint>, ourBucketsPerSide * ourBucketsPerSide> myBuckets;
};
