#include "TVNO_CollisionObject_AABB.h"

#include "QC_Geometry.h"

TVNO_CollisionObject_AABB::TVNO_CollisionObject_AABB(const QC_Vector3f& aHalfExtents, const QC_Vector3f& aCentre, u32 aMaterial)
	: TVNO_CollisionObject_Sphere(aCentre, aHalfExtents.Length(), aMaterial)
{
	myHalfExtents = aHalfExtents;
}

bool TVNO_CollisionObject_AABB::PrivIntersect(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aGrowth, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	const QC_Vector3f halfExtents(myHalfExtents.x + aGrowth, myHalfExtents.y + aGrowth, myHalfExtents.z + aGrowth);
	return QC_IntersectSegmentBox(halfExtents, myPosition, aStart, anEnd, aHit, aNormal);
}

bool TVNO_CollisionObject_AABB::IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return PrivIntersect(aStart, anEnd, aRadius, aHit, aNormal);
}

bool TVNO_CollisionObject_AABB::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return PrivIntersect(aStart, anEnd, 0.0f, aHit, aNormal);
}

bool TVNO_CollisionObject_AABB::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	QC_Vector3f hit;
	QC_Vector3f normal;
	return PrivIntersect(aStart, anEnd, aRadius, hit, normal);
}

bool TVNO_CollisionObject_AABB::TestSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
{
	QC_Vector3f hit;
	QC_Vector3f normal;
	return PrivIntersect(aStart, anEnd, 0.0f, hit, normal);
}
