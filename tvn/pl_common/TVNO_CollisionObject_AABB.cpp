/*
 * Sweeps a sphere against an unrotated box by testing the path of its centre against a box grown
 * by the radius.
 */
#include "TVNO_CollisionObject_AABB.h"

#include "QC_Geometry.h"

TVNO_CollisionObject_AABB::TVNO_CollisionObject_AABB(const QC_Vector3f& aHalfExtents, const QC_Vector3f& aCentre, u32 aMaterial)
	: TVNO_CollisionObject_Sphere(aCentre, aHalfExtents.Length(), aMaterial)
{
	myHalfExtents = aHalfExtents;
}

bool TVNO_CollisionObject_AABB::IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	// Half extents (1, 2, 3) and a radius of 0.5 give (1.5, 2.5, 3.5), tested around myPosition
	// with no change of frame.
	const QC_Vector3f halfExtents(myHalfExtents.x + aRadius, myHalfExtents.y + aRadius, myHalfExtents.z + aRadius);
	return QC_IntersectSegmentBox(halfExtents, myPosition, aStart, anEnd, aHit, aNormal);
}

bool TVNO_CollisionObject_AABB::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	return TVNO_CollisionObject::TestSphereSweep(aStart, anEnd, aRadius);
}
