/*
 * Sorts a file of cover points into square buckets and hands free points out to formation slots.
 * Load has to be finished before the first assignment, because units then hold pointers straight
 * into the bucket storage. AssignCoverPoints searches the buckets around a slot and marks the
 * chosen point as taken in place; that flag keeps a second unit off the point until ReleasePoint
 * clears it.
 */
#include "PLP_CoverMap.h"

#include "PLP_Formation.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>

namespace
{
	constexpr f32 locMapSide = PLP_CoverMap::ourBucketsPerSide * PLP_CoverMap::ourBucketSize;
}

PLP_CoverMap::PLP_CoverMap()
{
	for (QC_GrowingArray<PLP_CoverPoint>& bucket : myBuckets)
		bucket.Init(100, 100);
}

bool PLP_CoverMap::Load(const char* aFileName)
{
	QF_File file;
	if (!aFileName || !file.Open(aFileName, QF_File::MODE_READ))
		return false;
	u32 count = 0;
	if (!QC_FileReadU32(file, &count))
	{
		file.Close();
		return false;
	}
	bool completeFlag = true;
	for (u32 k = 0; k < count; ++k)
	{
		PLP_CoverPoint point;
		if (!QC_FileReadU32InPlace(file, &point.myX) || !QC_FileReadU32InPlace(file, &point.myZ))
		{
			completeFlag = false;
			break;
		}
		// The negated test refuses what is not a number too: such a point
		// has no bucket.
		if (!(point.myX >= 0.0f && point.myX < locMapSide && point.myZ >= 0.0f && point.myZ < locMapSide))
		{
			QC_LOG("PLP_CoverMap::Load(): cover point %u (%f, %f) of '%s' lies outside the map", k, double(point.myX),
				double(point.myZ), aFileName);
			continue;
		}
		// Point (100, 50) gives bx 4 and bz 2, so index 4 * 64 + 2 = 258. The range test above is
		// what makes these casts valid.
		const s32 bx = std::min(s32(point.myX / ourBucketSize), ourBucketsPerSide - 1);
		const s32 bz = std::min(s32(point.myZ / ourBucketSize), ourBucketsPerSide - 1);
		myBuckets[size_t(bx * ourBucketsPerSide + bz)].Add(point);
	}
	file.Close();
	for (QC_GrowingArray<PLP_CoverPoint>& bucket : myBuckets)
		bucket.Resize(bucket.Count());
	return completeFlag;
}

s32 PLP_CoverMap::PrivClampBucket(f32 aCoordinate)
{
	// A negative coordinate or NaN ends in bucket 0. The upper bound is compared as a float before
	// the cast, since casting an infinite or huge value to s32 is undefined: 30 gives 1, 2000
	// gives 63.
	if (!(aCoordinate > 0.0f))
		return 0;
	const f32 bucket = aCoordinate / ourBucketSize;
	return bucket >= f32(ourBucketsPerSide - 1) ? ourBucketsPerSide - 1 : s32(bucket);
}

void PLP_CoverMap::ReleasePoint(PLP_CoverPoint*& aUnitPoint, PLP_FormationSlot* aSlot)
{
	if (!aUnitPoint)
		return;
	aUnitPoint->myTakenFlag = 0;
	aUnitPoint = nullptr;
	if (aSlot)
		aSlot->myOnCover = 0;
}

bool PLP_CoverMap::AssignCoverPoints(f32 aRadius, PLP_CoverPoint** someUnitPoints, PLP_FormationSlot* someSlots, u32 aCount,
	const u8* aGroundGrid)
{
	if (!aGroundGrid)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		aGroundGrid = mesh ? mesh->GetGroundGrid() : nullptr;
	}
	bool placedFlag = false;
	for (u32 i = 0; i < aCount; ++i)
	{
		PLP_FormationSlot& slot = someSlots[i];
		// This comes before the checks below, so a unit gives up its point even if its slot is
		// then skipped, and it may win the same point back. Points held by units later in the
		// order still count as taken here.
		ReleasePoint(someUnitPoints[i], &slot);
		if (!aGroundGrid || !(aRadius > 0.0f))
			continue;
		const f32 x = slot.myPosition.x;
		const f32 z = slot.myPosition.z;
		if (!std::isfinite(x) || !std::isfinite(z))
			continue;
		// The buckets of the square around the slot, one more on the far
		// side of each axis.
		const s32 firstX = PrivClampBucket(x - aRadius);
		// With x 100 and radius 30, firstX is 2 (70 / 24) and lastX is 5 + 1 = 6.
		const s32 lastX = std::min(PrivClampBucket(x + aRadius) + 1, ourBucketsPerSide - 1);
		const s32 firstZ = PrivClampBucket(z - aRadius);
		const s32 lastZ = std::min(PrivClampBucket(z + aRadius) + 1, ourBucketsPerSide - 1);
		PLP_CoverPoint* best = nullptr;
		// Starting from the squared radius lets one strict comparison enforce both the radius and
		// the nearest choice, with no square root.
		f32 bestDistance = aRadius * aRadius;
		for (s32 bx = firstX; bx <= lastX; ++bx)
		{
			for (s32 bz = firstZ; bz <= lastZ; ++bz)
			{
				QC_GrowingArray<PLP_CoverPoint>& bucket = myBuckets[size_t(bx * ourBucketsPerSide + bz)];
				for (s32 k = 0; k < bucket.Count(); ++k)
				{
					PLP_CoverPoint& point = bucket[k];
					if (point.myTakenFlag)
						continue;
					const s32 cellX = std::min(s32(point.myX / ourGroundCellSize), ourGroundGridSide - 1);
					const s32 cellZ = std::min(s32(point.myZ / ourGroundCellSize), ourGroundGridSide - 1);
					// The grid is stored row by row in z, while buckets are ordered by x first:
					// point (100, 50) reads byte 16 * 512 + 33 = 8225.
					if (s8(aGroundGrid[cellZ * ourGroundGridSide + cellX]) >= 0)
						continue;
					const f32 dx = point.myX - x;
					const f32 dz = point.myZ - z;
					const f32 distance = dx * dx + dz * dz;
					if (distance < bestDistance)
					{
						bestDistance = distance;
						best = &point;
					}
				}
			}
		}
		if (!best)
			continue;
		slot.myPosition = QC_Vector3f(best->myX, 0.0f, best->myZ);
		best->myTakenFlag = 1;
		someUnitPoints[i] = best;
		slot.myOnCover = 1;
		placedFlag = true;
	}
	return placedFlag;
}

const QC_GrowingArray<PLP_CoverPoint>* PLP_CoverMap::GetBucket(s32 aBucketX, s32 aBucketZ) const
{
	// Without this test, (0, 64) would yield index 64, which is bucket (1, 0).
	if (aBucketX < 0 || aBucketX >= ourBucketsPerSide || aBucketZ < 0 || aBucketZ >= ourBucketsPerSide)
		return nullptr;
	return &myBuckets[size_t(aBucketX * ourBucketsPerSide + aBucketZ)];
}

s32 PLP_CoverMap::CountPoints() const
{
	s32 count = 0;
	for (const QC_GrowingArray<PLP_CoverPoint>& bucket : myBuckets)
		count += bucket.Count();
	return count;
}
