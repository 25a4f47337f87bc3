/*
 * Tests a segment against a plane by comparing the sides its two ends lie on, and works out a hit
 * point only after that test passes. PrivCrosses has to run first in each query, because it stores
 * the shifted plane point that the hit calculation reads.
 */
#include "TVNO_CollisionObject_Plane.h"

namespace
{
	const float locUnbounded = 1.0e30f;
}

TVNO_CollisionObject_Plane::TVNO_CollisionObject_Plane(const QC_Vector3f& aNormal, const QC_Vector3f& aPoint, u32 aMaterial)
	: TVNO_CollisionObject(aPoint, locUnbounded, aMaterial)
	, myShiftedPoint(aPoint)
	, myNormal(aNormal)
{
}

QC_Vector3f TVNO_CollisionObject_Plane::GetCenter() const
{
	return myPosition;
}

QC_Vector3f TVNO_CollisionObject_Plane::GetCenterOffset() const
{
	return QC_Vector3f(0.0f, 0.0f, 0.0f);
}

bool TVNO_CollisionObject_Plane::PrivCrosses(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	myShiftedPoint = myPosition + myNormal * aRadius;
	const bool startInFrontFlag = myNormal.Dot(aStart - myShiftedPoint) >= 0.0f;
	const bool endInFrontFlag = myNormal.Dot(anEnd - myShiftedPoint) >= 0.0f;
	return startInFrontFlag != endInFrontFlag;
}

bool TVNO_CollisionObject_Plane::IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	if (!PrivCrosses(aStart, anEnd, aRadius))
		return false;
	const QC_Vector3f direction = anEnd - aStart;
	// Heights 3 and -1 over the shifted plane give -3 / -4 = 0.75. A parallel segment, which would
	// divide by zero, has both ends on one side and has already returned.
	const float t = myNormal.Dot(myShiftedPoint - aStart) / myNormal.Dot(direction);
	aHit = aStart + direction * t;
	aNormal = myNormal;
	return true;
}

bool TVNO_CollisionObject_Plane::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	return PrivCrosses(aStart, anEnd, aRadius);
}
