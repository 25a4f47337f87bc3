/*
 * Puts a ghost box around a blast, so that Bullet can find the bodies overlapping it, and turns
 * the blast into an impulse on one body at a time. The constructor builds the box outside any
 * world; ApplyToBody is static and works from the centre and strength alone, without the box.
 */
#include "QP_Explosion.h"

#include "QP_Kit.h"
#include "QP_Maths.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"

QP_Explosion::QP_Explosion(const QC_Vector3f& aCentre, float aRadius, float aStrength, u32 aFilterInfo)
	: QP_Object(TYPE_EXPLOSION)
	, myCentre(aCentre)
	, myRadius(aRadius)
	, myStrength(aStrength)
	, myBox(new btBoxShape(btVector3(aRadius, aRadius, aRadius)))
	, myPhantom(new btGhostObject)
{
	myPhantom->setCollisionShape(myBox);
	btTransform transform;
	transform.setIdentity();
	transform.setOrigin(QP_ToKit(aCentre));
	myPhantom->setWorldTransform(transform);
	myPhantom->setCollisionFlags(myPhantom->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
	myPhantom->setUserIndex(s32(aFilterInfo));
	myPhantom->setUserPointer(static_cast<QP_Object*>(this));
}

QP_Explosion::~QP_Explosion()
{
	if (myWorld)
		myWorld->removeCollisionObject(myPhantom);
	// The phantom goes first because it points at the box.
	delete myPhantom;
	delete myBox;
}

void QP_Explosion::ApplyToBody(const QC_Vector3f& aCentre, float aStrength, QP_RigidBody* aBody)
{
	if (!aBody || !aBody->GetPhysicsBody())
		return;
	if (aBody->GetMotionType() == QP_RigidBody::MOTION_FIXED)
	{
		if (!aBody->IsFixedUntilHit())
			return;
		// Has to come before the impulses: while the body is fixed its mass is zero, and Bullet
		// would turn them into no velocity.
		aBody->PrivMakeDynamic();
	}
	const float size = aBody->GetShape() ? aBody->GetShape()->GetSizeMeasure() : 1.0f;
	const QC_Vector3f position = aBody->GetPosition();
	const QC_Vector3f jitter = QP_RandomUnitVector();
	const QC_Vector3f spin = QP_RandomUnitVector();
	QC_Vector3f linear;
	QC_Vector3f angular;
	if (!QP_ExplosionImpulse(aCentre, aStrength, position, size, jitter, spin, linear, angular))
		return;
	btRigidBody* body = aBody->GetPhysicsBody();
	body->activate(true);
	// The body's origin is its centre of mass: the impulse acts there.
	body->applyCentralImpulse(QP_ToKit(linear));
	body->applyTorqueImpulse(QP_ToKit(angular));
}
