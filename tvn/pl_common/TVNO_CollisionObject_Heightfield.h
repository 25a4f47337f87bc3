// The terrain as a collision shape: a height grid of 16-bit samples, one
// every 3 world units (sample (i, j) at x = 3i, z = 3j, height sample / 512),
// each cell split into two triangles along its diagonal from (x0, z0) to
// (x1, z1). Queries work in world coordinates (the height field is placed
// with an identity transform) and find the first point where a segment meets
// the terrain, through a max-height pyramid over the grid.
//
// The sweep queries look first at the ground under the start: when it lies
// within the sweep radius below the start (or above it) they hit at once, at
// (start.x, ground, start.z); otherwise they lower the segment by the radius
// and ask the segment query. Their hit is therefore a point on the ground,
// not the moving sphere's centre as with the other shapes. Ground at or
// below 0, and a field without a grid, count as the plane y = 0.
//
// The grid stays its owner's (the map's) and must outlive the field; after
// changing samples the owner calls Refresh for the changed cells. The field
// keeps the answers of recent segment queries by their exact ends (units that
// stand still ask the same lines of sight step after step); Refresh forgets
// them. One thread at a time. See TVNO_CollisionObject.h for ownership.
#pragma once

#include "TVNO_CollisionHeightPyramid.h"
#include "TVNO_CollisionObject.h"

class TVNO_CollisionObject_Heightfield : public TVNO_CollisionObject
{
public:
	// World units per grid cell.
	static constexpr float ourCellSize = 3.0f;

	// aGrid: aWidth x aHeight samples (null: no grid); aLargestX and
	// aLargestZ: the largest coordinates the grid covers, (W - 1) * 3 and
	// (H - 1) * 3. With the world size (3 W, 3 H): position = (sx / 2, 0,
	// sz / 2), radius = half the length of (sx, sz), material 0.
	TVNO_CollisionObject_Heightfield(const u16* aGrid, s32 aWidth, s32 aHeight, float aLargestX, float aLargestZ);

	// The grid's cells from (aFromX, aFromZ) to (aToX, aToZ) have changed.
	void Refresh(s32 aFromX, s32 aFromZ, s32 aToX, s32 aToZ);

	QC_Vector3f GetCenter() const override;
	QC_Vector3f GetCenterOffset() const override;

	[[nodiscard]] bool IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	[[nodiscard]] bool TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const override;
	[[nodiscard]] bool TestSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const override;

	// The segment query with the distance from the start to the hit (world
	// units) instead of the normal.
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, float* anOutDistance = nullptr) const;

	// The first point where the segment meets the terrain under aPyramid,
	// with the upward unit normal of the triangle hit when aNormal is given.
	// The segment is first clipped to the pyramid's area (less 0.001 on the
	// far sides); false when nothing is left, when what is left is shorter
	// than 1e-4, or when it meets no triangle.
	[[nodiscard]] static bool IntersectSegment(const TVNO_CollisionHeightPyramid& aPyramid, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f* aNormal);

	// The ground height of a grid at (aX, aZ), interpolated on the cell's
	// triangle in 17.15 fixed point; outside the grid the border samples
	// continue flat. With aNormal, also the triangle's upward unit normal.
	// Without a grid: 0 and (0, 1, 0).
	[[nodiscard]] static float SampleHeight(const u16* aGrid, s32 aWidth, s32 aHeight, float aX, float aZ, QC_Vector3f* aNormal);

	const TVNO_CollisionHeightPyramid& GetPyramid() const { return myPyramid; }

private:
	// The ground under aPoint and its normal, (0, 1, 0) where the ground is
	// at or below 0 or there is no grid.
	float PrivGroundUnder(const QC_Vector3f& aPoint, QC_Vector3f& aNormal) const;
	// The static segment query on this field's pyramid, answered from the
	// kept answers when these very ends were asked since the last Refresh.
	bool PrivIntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f* aNormal) const;

	// A kept answer: the ends asked and, when the segment met the terrain,
	// the hit and the normal.
	struct Answer
	{
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		QC_Vector3f myHit;
		QC_Vector3f myNormal;
		u8 myState = ourNoAnswer;
	};
	static constexpr u8 ourNoAnswer = 0;
	static constexpr u8 ourMissed = 1;
	static constexpr u8 ourHit = 2;
	// Slots, chosen by the ends' bits (a power of two).
	static constexpr s32 ourAnswerBits = 10;

	const u16* myGrid;
	s32 myWidth;
	s32 myHeight;
	TVNO_CollisionHeightPyramid myPyramid;
	mutable Answer myAnswers[1 << ourAnswerBits];
};
