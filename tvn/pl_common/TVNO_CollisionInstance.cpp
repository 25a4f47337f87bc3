/*
 * Runs world-space queries against a shape that may be shared, through this instance's own
 * placement. Each query turns its segment into the shape's frame with PrivToLocal, asks the shape
 * and, where a hit point is wanted, turns the answer back with PrivHitToWorld. Changes of the held
 * shape go through PrivHold, which keeps the reference count balanced. With identity rotation and
 * position (10, 0, 0), a world start of (12, 0, 0) is tested at (2, 0, 0), and a local hit at (1,
 * 0, 0) comes back as (11, 0, 0).
 */
#include "TVNO_CollisionInstance.h"

#include "TVNO_CollisionObject.h"
#include "TVNO_DebugRenderer.h"

TVNO_CollisionInstance::TVNO_CollisionInstance()
	: myObject(nullptr)
{
}

TVNO_CollisionInstance::TVNO_CollisionInstance(TVNO_CollisionObject* anObject)
	: myObject(nullptr)
{
	// myObject must already be null here, since PrivHold releases whatever it finds there.
	PrivHold(anObject);
}

TVNO_CollisionInstance::TVNO_CollisionInstance(const TVNO_CollisionInstance& anOther)
	: myObject(nullptr)
	, myRotation(anOther.myRotation)
	, myInverseRotation(anOther.myInverseRotation)
	, myPosition(anOther.myPosition)
{
	PrivHold(anOther.myObject);
}

TVNO_CollisionInstance& TVNO_CollisionInstance::operator=(const TVNO_CollisionInstance& anOther)
{
	CopyTransform(anOther);
	return *this;
}

TVNO_CollisionInstance::~TVNO_CollisionInstance()
{
	// Deletes the shape too when this was its last reference.
	PrivHold(nullptr);
}

void TVNO_CollisionInstance::PrivHold(TVNO_CollisionObject* anObject)
{
	// The new reference first, so that a shape reached only through the old
	// one survives the exchange.
	if (anObject)
		anObject->AddReference();
	TVNO_CollisionObject* previous = myObject;
	myObject = anObject;
	if (previous)
		previous->Release();
}

void TVNO_CollisionInstance::CopyTransform(const TVNO_CollisionInstance& anOther)
{
	myRotation = anOther.myRotation;
	myInverseRotation = anOther.myInverseRotation;
	myPosition = anOther.myPosition;
	// SetObject would not do here: it resets the placement just copied.
	if (anOther.myObject != myObject)
		PrivHold(anOther.myObject);
}

void TVNO_CollisionInstance::SetObject(TVNO_CollisionObject* anObject)
{
	if (anObject == myObject)
		return;
	PrivHold(anObject);
	myRotation.SetIdentity();
	myInverseRotation.SetIdentity();
	myPosition.Set(0.0f, 0.0f, 0.0f);
}

void TVNO_CollisionInstance::SetTransform(const QC_Matrix33& aRotation)
{
	myRotation = aRotation;
	// The transpose undoes the rotation only while the rows are orthonormal, so a scaled matrix
	// would put queries in the wrong place.
	myInverseRotation = aRotation.GetTranspose();
}

bool TVNO_CollisionInstance::PrivToLocal(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aLocalStart, QC_Vector3f& aLocalEnd) const
{
	if (!myObject)
		return false;
	aLocalStart = TVNO_CollisionObject::PointToLocal(aStart, myInverseRotation, myPosition);
	aLocalEnd = TVNO_CollisionObject::PointToLocal(anEnd, myInverseRotation, myPosition);
	return true;
}

bool TVNO_CollisionInstance::PrivHitToWorld(bool aHitFlag, const QC_Vector3f& aHit, const QC_Vector3f& aNormal, QC_Vector3f& aHitOut, QC_Vector3f& aNormalOut) const
{
	if (!aHitFlag)
		return false;
	aHitOut = TVNO_CollisionObject::PointToParent(aHit, myRotation, myPosition);
	aNormalOut = TVNO_CollisionObject::DirectionToParent(aNormal, myRotation);
	return true;
}

bool TVNO_CollisionInstance::IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const
{
	QC_Vector3f start;
	QC_Vector3f end;
	QC_Vector3f hit;
	QC_Vector3f normal;
	// PrivToLocal comes first because its false for a missing shape keeps myObject from being
	// dereferenced. PrivHitToWorld takes hit and normal by reference, so it reads them after the
	// shape has filled them in.
	return PrivToLocal(aStart, anEnd, start, end)
		&& PrivHitToWorld(myObject->IntersectSegmentWithMaterial(start, end, hit, normal, aMaterial), hit, normal, aHit, aNormal);
}

bool TVNO_CollisionInstance::IntersectRayWithLength(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	QC_Vector3f start;
	QC_Vector3f end;
	QC_Vector3f hit;
	QC_Vector3f normal;
	return PrivToLocal(aStart, anEnd, start, end)
		&& PrivHitToWorld(myObject->IntersectSphereSweep(start, end, aRadius, hit, normal), hit, normal, aHit, aNormal);
}

bool TVNO_CollisionInstance::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	QC_Vector3f start;
	QC_Vector3f end;
	QC_Vector3f hit;
	QC_Vector3f normal;
	return PrivToLocal(aStart, anEnd, start, end)
		&& PrivHitToWorld(myObject->IntersectSegment(start, end, hit, normal), hit, normal, aHit, aNormal);
}

bool TVNO_CollisionInstance::IntersectSphere(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	QC_Vector3f start;
	QC_Vector3f end;
	// The yes-or-no answer needs no trip back to the world frame.
	return PrivToLocal(aStart, anEnd, start, end) && myObject->TestSphereSweep(start, end, aRadius);
}

bool TVNO_CollisionInstance::ContainsPoint(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
{
	QC_Vector3f start;
	QC_Vector3f end;
	// Tests the whole segment from start to end, not a single point.
	return PrivToLocal(aStart, anEnd, start, end) && myObject->TestSegment(start, end);
}

void TVNO_CollisionInstance::DebugDraw() const
{
	if (myObject)
		myObject->DebugDraw(TVNO_DebugRenderer::GetCurrent(), myPosition, myRotation);
}
