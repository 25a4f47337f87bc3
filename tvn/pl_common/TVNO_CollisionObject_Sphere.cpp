/*
 * Reduces a moving sphere against a fixed one to a segment against a sphere of the summed radius,
 * and draws the shape for debugging. The hit query goes through PrivIntersect, which derives the
 * normal from the entry point, while the boolean query asks the geometry helper directly and
 * computes neither.
 */
#include "TVNO_CollisionObject_Sphere.h"

#include "QC_Geometry.h"
#include "TVNO_DebugRenderer.h"

namespace
{
	// Alpha 16, red 0, green 255, blue 255.
	const u32 locSphereColour = 0x1000FFFFu;
}

TVNO_CollisionObject_Sphere::TVNO_CollisionObject_Sphere(const QC_Vector3f& aCentre, float aRadius, u32 aMaterial)
	: TVNO_CollisionObject(aCentre, aRadius, aMaterial)
{
}

QC_Vector3f TVNO_CollisionObject_Sphere::GetCenter() const
{
	return myPosition;
}

QC_Vector3f TVNO_CollisionObject_Sphere::GetCenterOffset() const
{
	return QC_Vector3f(0.0f, 0.0f, 0.0f);
}

bool TVNO_CollisionObject_Sphere::PrivIntersect(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	// The entry goes to a local first, so a miss leaves the caller's aHit and aNormal untouched.
	QC_Vector3f hit;
	if (!QC_SegmentSphereEntry(myPosition, anEnd, hit, aRadius, aStart))
		return false;
	QC_Vector3f normal = hit - myPosition;
	const float length = normal.Length();
	// A hit exactly at the centre has no direction; dividing by its zero length would give NaN.
	if (length != 0.0f)
		normal = QC_Vector3f(normal.x / length, normal.y / length, normal.z / length);
	aHit = hit;
	aNormal = normal;
	return true;
}

bool TVNO_CollisionObject_Sphere::IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	// A radius of 2 swept with 0.5 is tested as 2.5.
	return PrivIntersect(aStart, anEnd, myRadius + aRadius, aHit, aNormal);
}

bool TVNO_CollisionObject_Sphere::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	return QC_IntersectSegmentSphere(anEnd, myPosition, myRadius + aRadius, aStart);
}

void TVNO_CollisionObject_Sphere::DebugDraw(TVNO_DebugRenderer* aRenderer, const QC_Vector3f& anInstancePosition, const QC_Matrix33& anInstanceRotation) const
{
	if (!aRenderer)
		return;
	const QC_Vector3f centre = PointToParent(myPosition, anInstanceRotation, anInstancePosition);
	aRenderer->DrawSphere(centre.x, centre.y, centre.z, myRadius, locSphereColour, 0);
}
