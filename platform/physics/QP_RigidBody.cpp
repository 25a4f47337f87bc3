/*
 * Wraps one Bullet rigid body together with its shape, its motion type and its listeners.
 * CreateHavokBody must succeed first; until then the setters do nothing and the getters return
 * defaults. myMotion is the wrapper's own record and has to change together with Bullet's mass and
 * flags. Changes that Bullet's broadphase must notice are passed on only when myWorld is set and
 * IsInWorld finds a broadphase handle. MakeFixedUntilHit and PrivMakeDynamic form a pair that
 * freezes a body and later restores the mass properties saved at creation.
 */
#include "QP_RigidBody.h"

#include "QC_Debug.h"
#include "QP_GroupFilter.h"
#include "QP_Kit.h"
#include "QP_Listener.h"
#include "QP_Maths.h"
#include "QP_Shape.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>

QP_RigidBody::QP_RigidBody()
	: QP_Object(TYPE_RIGID_BODY)
{
	myActivationListeners.Init(2, 2);
	myCollisionListeners.Init(2, 2);
}

QP_RigidBody::~QP_RigidBody()
{
	if (myShape)
		myShape->Release();
	if (myBody)
	{
		// From here on QP_BodyOf gives null for this body, even while Bullet is still taking it
		// out of the world.
		myBody->setUserPointer(nullptr);
		if (myWorld && IsInWorld())
			myWorld->removeRigidBody(myBody);
		delete myBody;
	}
}

// Builds the body at the info's transform but adds it to no world. A second call, or an info
// without a usable shape, logs an error, returns null and leaves the wrapper as it was. The
// wrapper holds its own reference to the shape, which the destructor releases.
btRigidBody* QP_RigidBody::CreateHavokBody(const QP_RigidBodyInfo& anInfo)
{
	if (myBody || !anInfo.myShape || !anInfo.myShape->GetKitShape())
	{
		QC_ERROR("QP_RigidBody::CreateHavokBody: %s", myBody ? "the body exists" : "no shape");
		return nullptr;
	}
	btCollisionShape* kitShape = anInfo.myShape->GetKitShape();
	myShape = anInfo.myShape;
	myShape->AddRef();
	if (anInfo.myMotionKind == QP_RigidBodyInfo::MOTION_KIND_FIXED)
		myMotion = MOTION_FIXED;
	else if (anInfo.myMotionKind == QP_RigidBodyInfo::MOTION_KIND_KEYFRAMED)
		myMotion = MOTION_KEYFRAMED;
	else
		myMotion = MOTION_DYNAMIC;
	myQuality = anInfo.myHighQualityFlag ? QUALITY_HIGH : QUALITY_FROM_MOTION;

	btScalar mass = 0.0f;
	btVector3 inertia(0.0f, 0.0f, 0.0f);
	const QC_Vector3f halfExtents = myShape->GetHalfExtents();
	if (myMotion == MOTION_DYNAMIC)
	{
		// Only dynamic bodies are tested for thinness; a thin one gets QUALITY_THIN, and with it
		// continuous collision, even if the info did not ask for high quality.
		if (QP_IsThinShape(halfExtents))
		{
			myMotion = MOTION_THIN_BOX_INERTIA;
			myQuality = QUALITY_THIN;
		}
		mass = anInfo.myMass;
		// Concave and non-moving shapes keep zero inertia, which Bullet treats as infinite: such a
		// body can move, but torque does not turn it.
		if (!kitShape->isConcave() && !kitShape->isNonMoving())
			kitShape->calculateLocalInertia(mass, inertia);
	}
	btRigidBody::btRigidBodyConstructionInfo construction(mass, nullptr, kitShape, inertia);
	construction.m_startWorldTransform = QP_TransformFromMatrix(anInfo.myTransform);
	construction.m_friction = anInfo.myFriction;
	construction.m_restitution = anInfo.myRestitution;
	construction.m_linearDamping = QP_LINEAR_DAMPING;
	construction.m_angularDamping = QP_ANGULAR_DAMPING;
	myBody = new btRigidBody(construction);
	myBody->setUserPointer(this);
	myBody->setUserIndex(s32(QP_GroupFilter::MakeInfo(anInfo.myCollisionGroup, anInfo.myCollisionLayer)));
	if (myMotion == MOTION_KEYFRAMED)
	{
		myBody->setCollisionFlags(myBody->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
		// Bullet derives velocities only for keyframed bodies that are not asleep, so this one
		// must never fall asleep.
		myBody->setActivationState(DISABLE_DEACTIVATION);
	}
	if (myQuality != QUALITY_FROM_MOTION)
	{
		// Continuous collision for a body that moves more than its thinnest
		// half extent in one step.
		const float thinnest = std::max(std::min({halfExtents.x, halfExtents.y, halfExtents.z}), 0.01f);
		myBody->setCcdMotionThreshold(thinnest);
		myBody->setCcdSweptSphereRadius(thinnest * 0.5f);
	}
	// Saved because MakeFixedUntilHit sets the mass and inertia to zero; PrivMakeDynamic reads
	// them back from here.
	myDynamicMotion = myMotion == MOTION_THIN_BOX_INERTIA ? MOTION_THIN_BOX_INERTIA : MOTION_DYNAMIC;
	myDynamicMass = mass;
	myDynamicInertia[0] = inertia.x();
	myDynamicInertia[1] = inertia.y();
	myDynamicInertia[2] = inertia.z();
	QP_SetVelocityLimits(*myBody, 200, 4);
	GetTransform();
	return myBody;
}

// Refreshes the cached matrix from Bullet and returns a reference to it. A later call overwrites
// the same matrix, so copy it to keep an old pose.
const QC_Matrix44& QP_RigidBody::GetTransform()
{
	if (myBody)
		myTransform = QP_MatrixFromTransform(myBody->getWorldTransform());
	return myTransform;
}

void QP_RigidBody::SetTransform(const QC_Matrix44& aTransform)
{
	if (!myBody)
		return;
	const btTransform transform = QP_TransformFromMatrix(aTransform);
	myBody->setWorldTransform(transform);
	// Moving the interpolation transform along makes this a jump: a keyframed body would otherwise
	// get a velocity from the distance covered. The body's velocities stay as they are.
	myBody->setInterpolationWorldTransform(transform);
	if (myWorld && IsInWorld())
		myWorld->updateSingleAabb(myBody);
}

// Brings the body to aTarget within one step of aTimeStep seconds. A body that is not keyframed
// gets the velocity this takes: 0.5 m in 0.05 s is 10 m/s. A zero, negative or NaN time step is
// ignored.
void QP_RigidBody::ApplyHardKeyFrame(const QC_Matrix44& aTarget, float aTimeStep)
{
	if (!myBody || !(aTimeStep > 0.0f))
		return;
	if (myMotion == MOTION_KEYFRAMED)
	{
		// The kit moves a keyframed body by its transform and derives its
		// velocities from the change over the next step.
		myBody->setWorldTransform(QP_TransformFromMatrix(aTarget));
		return;
	}
	btVector3 linear;
	btVector3 angular;
	btTransformUtil::calculateVelocity(myBody->getWorldTransform(), QP_TransformFromMatrix(aTarget), aTimeStep, linear, angular);
	myBody->activate(true);
	myBody->setLinearVelocity(linear);
	myBody->setAngularVelocity(angular);
}

QC_Vector3f QP_RigidBody::GetPosition() const
{
	return myBody ? QP_FromKit(myBody->getWorldTransform().getOrigin()) : QC_Vector3f();
}

QC_Vector3f QP_RigidBody::GetLinearVelocity() const
{
	return myBody ? QP_FromKit(myBody->getLinearVelocity()) : QC_Vector3f();
}

QC_Vector3f QP_RigidBody::GetAngularVelocity() const
{
	return myBody ? QP_FromKit(myBody->getAngularVelocity()) : QC_Vector3f();
}

void QP_RigidBody::SetLinearVelocity(const QC_Vector3f& aVelocity)
{
	if (!myBody || !IsDynamic())
		return;
	// A sleeping body is not integrated, so without waking it the new velocity would have no
	// effect.
	myBody->activate(true);
	myBody->setLinearVelocity(QP_ToKit(aVelocity));
}

void QP_RigidBody::StopMotion()
{
	if (!myBody)
		return;
	myBody->activate(true);
	myBody->setLinearVelocity(btVector3(0, 0, 0));
	myBody->setAngularVelocity(btVector3(0, 0, 0));
}

void QP_RigidBody::Activate()
{
	if (myBody)
		myBody->activate(true);
}

bool QP_RigidBody::IsDynamic() const
{
	// Covers both MOTION_DYNAMIC and MOTION_THIN_BOX_INERTIA. A body that is fixed until hit
	// counts as not dynamic until PrivMakeDynamic.
	return myMotion != MOTION_FIXED && myMotion != MOTION_KEYFRAMED;
}

bool QP_RigidBody::IsActive() const
{
	return myBody && myBody->isActive();
}

float QP_RigidBody::GetMass() const
{
	return myBody ? myBody->getMass() : 0.0f;
}

void QP_RigidBody::SetCollisionLayer(s32 aLayer)
{
	if (!myBody)
		return;
	// Replaces the low five bits and keeps the rest: info 77 (64 + 13) with layer 14 becomes 78.
	// Layers outside 0 to 31 wrap, so 33 becomes 1.
	const u32 info = (GetCollisionFilterInfo() & ~31u) | (u32(aLayer) & 31u);
	myBody->setUserIndex(s32(info));
	// Makes Bullet build the body's pairs anew; pairs found under the former layer would otherwise
	// stay.
	if (myWorld && IsInWorld())
		myWorld->refreshBroadphaseProxy(myBody);
}

s32 QP_RigidBody::GetCollisionLayer() const
{
	return s32(GetCollisionFilterInfo() & 31u);
}

u32 QP_RigidBody::GetCollisionFilterInfo() const
{
	return myBody ? QP_FilterInfoOf(myBody) : 0u;
}

QC_Vector3f QP_RigidBody::GetAabbExtents() const
{
	return myShape ? myShape->GetHalfExtents() * 2.0f : QC_Vector3f();
}

// Measures to the body's axis-aligned world box, not to the shape itself, so a rotated body can
// count as nearer than it is. For a box from (0, 0, 0) to (1, 1, 1) and the point (4, 5, 0.5),
// outside is (3, 4, 0) and the distance 5; a limit of 5 gives false. A point inside has distance
// 0.
bool QP_RigidBody::IsWithinDistance(const QC_Vector3f& aPoint, float aLimit) const
{
	if (!myBody)
		return false;
	btVector3 minimum;
	btVector3 maximum;
	myBody->getCollisionShape()->getAabb(myBody->getWorldTransform(), minimum, maximum);
	const btVector3 point = QP_ToKit(aPoint);
	btVector3 outside(0, 0, 0);
	for (int axis = 0; axis < 3; ++axis)
	{
		if (point[axis] < minimum[axis])
			outside[axis] = minimum[axis] - point[axis];
		else if (point[axis] > maximum[axis])
			outside[axis] = point[axis] - maximum[axis];
	}
	return outside.length() < aLimit;
}

bool QP_RigidBody::IsInWorld() const
{
	return myBody && myBody->getBroadphaseHandle() != nullptr;
}

void QP_RigidBody::AddActivationListener(QP_Listener* aListener)
{
	myActivationListeners.Add(aListener);
	myReportedActiveFlag = IsActive();
}

void QP_RigidBody::AddCollisionListener(QP_Listener* aListener)
{
	myCollisionListeners.Add(aListener);
}

void QP_RigidBody::RemoveActivationListener(QP_Listener* aListener)
{
	myActivationListeners.RemoveInOrder(aListener);
}

void QP_RigidBody::RemoveCollisionListener(QP_Listener* aListener)
{
	myCollisionListeners.RemoveInOrder(aListener);
}

void QP_RigidBody::MakeFixedUntilHit()
{
	if (!myBody || myFixedUntilHitFlag)
		return;
	myFixedUntilHitFlag = true;
	// Read before the removal, which clears the broadphase handle that IsInWorld looks at. The
	// body is taken out and added again because addRigidBody sorts bodies into static and moving
	// ones by their mass at that moment.
	const bool inWorldFlag = myWorld && IsInWorld();
	if (inWorldFlag)
		myWorld->removeRigidBody(myBody);
	myBody->setMassProps(0.0f, btVector3(0, 0, 0));
	myBody->setLinearVelocity(btVector3(0, 0, 0));
	myBody->setAngularVelocity(btVector3(0, 0, 0));
	myMotion = MOTION_FIXED;
	if (inWorldFlag)
		myWorld->addRigidBody(myBody);
}

// Does nothing unless MakeFixedUntilHit was called. It takes the body out of the world and adds it
// again, so it must not run while Bullet is in the middle of a step.
void QP_RigidBody::PrivMakeDynamic()
{
	if (!myFixedUntilHitFlag)
		return;
	myFixedUntilHitFlag = false;
	if (myMotion != MOTION_FIXED)
		return;
	const bool inWorldFlag = myWorld && IsInWorld();
	if (inWorldFlag)
		myWorld->removeRigidBody(myBody);
	myBody->setMassProps(myDynamicMass, btVector3(myDynamicInertia[0], myDynamicInertia[1], myDynamicInertia[2]));
	// setMassProps changes only the local inertia. QP_Explosion::ApplyToBody applies a torque
	// impulse right after this call, which would have no effect with the world tensor still at
	// zero.
	myBody->updateInertiaTensor();
	myMotion = myDynamicMotion;
	if (inWorldFlag)
		myWorld->addRigidBody(myBody);
	myBody->activate(true);
	QP_Event event;
	event.myKind = QP_Event::KIND_ACTIVATED;
	PrivSendToListeners(myActivationListeners, event);
	// Marks the activation as reported, since the listeners have just heard of it.
	myReportedActiveFlag = true;
}

void QP_RigidBody::PrivSendToListeners(const QC_GrowingArray<QP_Listener*>& aListeners, const QP_Event& anEvent)
{
	// A listener may remove itself while it hears the event.
	QC_GrowingArray<QP_Listener*> listeners(aListeners);
	// A listener that another one removes during the event is still called from the copy, so it
	// must stay alive until the loop ends.
	for (QP_Listener* listener : listeners)
		listener->OnEvent(anEvent);
}
