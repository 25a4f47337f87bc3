// TV3D_WaterGetGroundYObject: the ground as the water's mesh builder and
// lighting ask it. This class answers from the current map (PLCO_Map): its
// height grid, never below 0, over the map square 0..1536 (positions outside
// are clamped onto it), raised with include objects to the top of the ground
// objects standing there. The water module embeds one and points its ground
// query at it; another object may be put in its place, and every caller goes
// through the virtual operations, so overriding GetGroundY alone moves the
// segment and free-distance queries with it. Without a map the ground is 0.
//
// Main thread (the map's thread).
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class TV3D_WaterGetGroundYObject
{
public:
	virtual ~TV3D_WaterGetGroundYObject() = default;

	// The ground height at (aX, aZ); with anIncludeObjectsFlag the top of a
	// ground object (bridge, building) standing there when it is higher.
	virtual f32 GetGroundY(f32 aX, f32 aZ, bool anIncludeObjectsFlag);
	// Whether the segment passes below the ground: 2 + length / 10 samples
	// from aFrom to aTo inclusive, true at the first one under the ground.
	virtual bool IsSegmentBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool anIncludeObjectsFlag);
	// How far (horizontally) a ray from anOrigin along aDirection runs, in
	// steps of 3 x aDirection, before the ground rises above it; aMaxDistance
	// when it never does.
	virtual f32 GetFreeDistance(const QC_Vector3f& anOrigin, const QC_Vector3f& aDirection, f32 aMaxDistance);
};
