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
	myInverseRotation = aRotation.GetTranspose();
}

void TVNO_CollisionInstance::PrivToWorld(QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	aHit = TVNO_CollisionObject::PointToParent(aHit, myRotation, myPosition);
	aNormal = TVNO_CollisionObject::DirectionToParent(aNormal, myRotation);
}

bool TVNO_CollisionInstance::IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const
{
	if (!myObject)
		return false;
	const QC_Vector3f start = TVNO_CollisionObject::PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = TVNO_CollisionObject::PointToLocal(anEnd, myInverseRotation, myPosition);
	QC_Vector3f hit;
	QC_Vector3f normal;
	if (!myObject->IntersectSegmentWithMaterial(start, end, hit, normal, aMaterial))
		return false;
	PrivToWorld(hit, normal);
	aHit = hit;
	aNormal = normal;
	return true;
}

bool TVNO_CollisionInstance::IntersectRayWithLength(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	if (!myObject)
		return false;
	const QC_Vector3f start = TVNO_CollisionObject::PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = TVNO_CollisionObject::PointToLocal(anEnd, myInverseRotation, myPosition);
	QC_Vector3f hit;
	QC_Vector3f normal;
	if (!myObject->IntersectSphereSweep(start, end, aRadius, hit, normal))
		return false;
	PrivToWorld(hit, normal);
	aHit = hit;
	aNormal = normal;
	return true;
}

bool TVNO_CollisionInstance::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	if (!myObject)
		return false;
	const QC_Vector3f start = TVNO_CollisionObject::PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = TVNO_CollisionObject::PointToLocal(anEnd, myInverseRotation, myPosition);
	QC_Vector3f hit;
	QC_Vector3f normal;
	if (!myObject->IntersectSegment(start, end, hit, normal))
		return false;
	PrivToWorld(hit, normal);
	aHit = hit;
	aNormal = normal;
	return true;
}

bool TVNO_CollisionInstance::IntersectSphere(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	if (!myObject)
		return false;
	const QC_Vector3f start = TVNO_CollisionObject::PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = TVNO_CollisionObject::PointToLocal(anEnd, myInverseRotation, myPosition);
	return myObject->TestSphereSweep(start, end, aRadius);
}

bool TVNO_CollisionInstance::ContainsPoint(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
{
	if (!myObject)
		return false;
	const QC_Vector3f start = TVNO_CollisionObject::PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = TVNO_CollisionObject::PointToLocal(anEnd, myInverseRotation, myPosition);
	return myObject->TestSegment(start, end);
}

void TVNO_CollisionInstance::DebugDraw() const
{
	if (myObject)
		myObject->DebugDraw(TVNO_DebugRenderer::GetCurrent(), myPosition, myRotation);
}
