/*
 * Builds the Bullet ghost object and box behind a phantom and removes them from engine and world
 * on destruction.
 */
#include "QP_AabbPhantom.h"

#include "QC_Debug.h"
#include "QP_Engine.h"
#include "QP_Kit.h"

QP_AabbPhantom::QP_AabbPhantom()
	: QP_Object(TYPE_AABB_PHANTOM)
{
	myInside.Init(8, 8);
}

QP_AabbPhantom::~QP_AabbPhantom()
{
	if (myEngine)
		myEngine->PrivForgetPhantom(this);
	// The world holds a plain pointer, so the ghost leaves it before being deleted; the box it
	// refers to goes last.
	if (myWorld && myPhantom)
		myWorld->removeCollisionObject(myPhantom);
	delete myPhantom;
	delete myBox;
}

bool QP_AabbPhantom::Create(const QP_AabbPhantomInfo& anInfo)
{
	// The negated comparisons also refuse NaN.
	if (myPhantom || !(anInfo.myHalfExtents.x > 0.0f) || !(anInfo.myHalfExtents.y > 0.0f) || !(anInfo.myHalfExtents.z > 0.0f))
	{
		QC_ERROR("QP_AabbPhantom::Create: %s", myPhantom ? "the phantom exists" : "the box has no size");
		return false;
	}
	myBox = new btBoxShape(QP_ToKit(anInfo.myHalfExtents));
	myPhantom = new btGhostObject;
	myPhantom->setCollisionShape(myBox);
	btTransform transform;
	transform.setIdentity();
	transform.setOrigin(QP_ToKit(anInfo.myCentre));
	myPhantom->setWorldTransform(transform);
	// Bodies pass through the box instead of bouncing off it.
	myPhantom->setCollisionFlags(myPhantom->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
	myPhantom->setUserIndex(s32(anInfo.myFilterInfo));
	myPhantom->setUserPointer(static_cast<QP_Object*>(this));
	return true;
}

QC_Vector3f QP_AabbPhantom::EntryDirection(const QC_Vector3f& aVelocity)
{
	const float speed = aVelocity.Length();
	if (!(speed > 0.0f))
		return QC_Vector3f();
	QC_Vector3f direction = aVelocity * (1.0f / speed);
	// A body moving along (0, 0, -1) adds up to -1 and so reports (0, 0, 1); (1, 0, 0) stays
	// unchanged.
	if (direction.x + direction.y + direction.z < 0.9f)
		direction = QC_Vector3f(direction.x, direction.y, 1.0f).GetNormalized();
	return direction;
}
