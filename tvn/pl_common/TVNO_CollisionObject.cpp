/*
 * Supplies the base behaviour of a shape, where one geometric query, IntersectSphereSweep, is
 * enough to answer the others. Segment queries become sweeps of radius 0, tests discard the hit
 * data, and the material variants add GetMaterial after a hit. The calls are virtual, so a shape
 * that overrides one step changes the queries built on it. The static helpers convert points and
 * directions between a shape's frame and its holder's.
 */
#include "TVNO_CollisionObject.h"

TVNO_CollisionObject::TVNO_CollisionObject(const QC_Vector3f& aPosition, float aRadius, u32 aMaterial)
	: myPosition(aPosition)
	, myRadius(aRadius)
	, myHalfExtents(aRadius, aRadius, aRadius)
	, myMaterial(aMaterial)
	, myReferenceCount(0)
{
}

TVNO_CollisionObject::~TVNO_CollisionObject() = default;

void TVNO_CollisionObject::SetRotation(const QC_Matrix33& aRotation)
{
	myRotation = aRotation;
}

const QC_Matrix33& TVNO_CollisionObject::GetRotation() const
{
	return myRotation;
}

float TVNO_CollisionObject::GetRadius() const
{
	return myRadius;
}

const QC_Vector3f& TVNO_CollisionObject::GetPosition() const
{
	return myPosition;
}

void TVNO_CollisionObject::SetPosition(const QC_Vector3f& aPosition)
{
	myPosition = aPosition;
}

bool TVNO_CollisionObject::IntersectSphereSweepWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const
{
	if (!IntersectSphereSweep(aStart, anEnd, aRadius, aHit, aNormal))
		return false;
	aMaterial = GetMaterial();
	return true;
}

bool TVNO_CollisionObject::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return IntersectSphereSweep(aStart, anEnd, 0.0f, aHit, aNormal);
}

bool TVNO_CollisionObject::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	QC_Vector3f hit;
	QC_Vector3f normal;
	return IntersectSphereSweep(aStart, anEnd, aRadius, hit, normal);
}

bool TVNO_CollisionObject::TestSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
{
	// Goes through TestSphereSweep, not IntersectSegment, so an override of the latter alone has
	// no effect here.
	return TestSphereSweep(aStart, anEnd, 0.0f);
}

bool TVNO_CollisionObject::IntersectSegmentWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const
{
	// Uses the shape's own IntersectSegment, overridden or not, instead of the sweep with
	// material.
	if (!IntersectSegment(aStart, anEnd, aHit, aNormal))
		return false;
	aMaterial = GetMaterial();
	return true;
}

u32 TVNO_CollisionObject::GetMaterial() const
{
	return myMaterial;
}

void TVNO_CollisionObject::DebugDraw(TVNO_DebugRenderer*, const QC_Vector3f&, const QC_Matrix33&) const
{
}

void TVNO_CollisionObject::Release()
{
	// A shape never referenced has count 0, so one Release takes it to -1 and deletes it. Nothing
	// may touch the object afterwards.
	if (--myReferenceCount < 1)
		delete this;
}

QC_Vector3f TVNO_CollisionObject::PointToParent(const QC_Vector3f& aPoint, const QC_Matrix33& aRotation, const QC_Vector3f& aPosition)
{
	// Each row is a local axis seen in the parent frame. With position (5, 0, 0) and row0 = (0, 0,
	// 1), local (1, 0, 0) becomes (5, 0, 1).
	const float (&r)[3][3] = aRotation.m;
	return QC_Vector3f(
		aPosition.x + aPoint.x * r[0][0] + aPoint.y * r[1][0] + aPoint.z * r[2][0],
		aPosition.y + aPoint.x * r[0][1] + aPoint.y * r[1][1] + aPoint.z * r[2][1],
		aPosition.z + aPoint.x * r[0][2] + aPoint.y * r[1][2] + aPoint.z * r[2][2]);
}

QC_Vector3f TVNO_CollisionObject::PointToLocal(const QC_Vector3f& aPoint, const QC_Matrix33& anInverseRotation, const QC_Vector3f& aPosition)
{
	// The position must come off before turning, the reverse of PointToParent's order.
	return DirectionToLocal(aPoint - aPosition, anInverseRotation);
}

QC_Vector3f TVNO_CollisionObject::DirectionToParent(const QC_Vector3f& aDirection, const QC_Matrix33& aRotation)
{
	return aDirection * aRotation;
}

QC_Vector3f TVNO_CollisionObject::DirectionToLocal(const QC_Vector3f& aDirection, const QC_Matrix33& anInverseRotation)
{
	return aDirection * anInverseRotation;
}
