/*
 * Applies timed forces to rigid bodies from within Bullet's step. Each action holds a reference to
 * its body and owns a kit action, through which Bullet's call reaches Apply while the body is in
 * the world. Both concrete actions wait out a random delay, then push with falling strength until
 * duration or strength is used up.
 */
#include "QP_Action.h"

#include "QP_Kit.h"
#include "QP_Maths.h"
#include "QP_RigidBody.h"

#include <new>

// Forwards the kit's per-step call while the body is in the world.
struct QP_UnaryAction::KitAction : public btActionInterface
{
	explicit KitAction(QP_UnaryAction* anOwner) : myOwner(anOwner) {}
	void updateAction(btCollisionWorld*, btScalar aTimeStep) override
	{
		if (myOwner && myOwner->myBody && myOwner->myBody->IsInWorld())
			myOwner->Apply(aTimeStep);
	}
	void debugDraw(btIDebugDraw*) override {}

	QP_UnaryAction* myOwner;
};

QP_UnaryAction::QP_UnaryAction(QP_RigidBody* aBody)
	: myBody(aBody)
	, myKitAction(new KitAction(this))
{
	if (myBody)
		myBody->AddRef();
}

QP_UnaryAction::~QP_UnaryAction()
{
	if (myBody)
		myBody->Release();
	// Cleared first, so a call that still reaches the kit action does nothing. Bullet keeps a
	// plain pointer, so removal must come before the delete.
	myKitAction->myOwner = nullptr;
	if (myWorld)
		myWorld->removeAction(myKitAction);
	delete myKitAction;
}

QP_UnaryAction* QP_UnaryAction::PrivOwnerOf(btActionInterface* aKitAction)
{
	// The cast is unchecked: only kit actions made by this class may be passed.
	return static_cast<KitAction*>(aKitAction)->myOwner;
}

btActionInterface* QP_UnaryAction::GetKitAction() const
{
	return myKitAction;
}

QP_DecayForceAction* QP_DecayForceAction::Create(QP_RigidBody* aBody, float aMinDelay, float aMaxDelay, float aMinDuration, float aMaxDuration,
	float aMinDecay, float aMaxDecay, float aForceFactor)
{
	// Separate statements fix the order of the random draws; as call arguments their order would
	// be unspecified.
	const float decay = QP_RandomRange(aMinDecay, aMaxDecay);
	const float duration = QP_RandomRange(aMinDuration, aMaxDuration);
	const float delay = QP_RandomRange(aMinDelay, aMaxDelay);
	return new (std::nothrow) QP_DecayForceAction(aBody, delay, duration, aForceFactor, decay);
}

QP_DecayForceAction::QP_DecayForceAction(QP_RigidBody* aBody, float aDelay, float aDuration, float aForceFactor, float aDecay)
	: QP_UnaryAction(aBody)
	, myDelay(aDelay)
	, myDuration(aDuration)
	, myForceFactor(aForceFactor)
	, myDecay(aDecay)
{
}

void QP_DecayForceAction::Apply(float aTimeStep)
{
	if (!myBody || myDuration < 0.0f || myStrength < 0.0f)
		return;
	// The step that uses up the delay applies no force yet: with a delay of 0.05 and steps of
	// 0.02, the force starts in the fourth step.
	if (myDelay > 0.0f)
	{
		myDelay -= aTimeStep;
		return;
	}
	btRigidBody* body = myBody->GetPhysicsBody();
	if (myDuration > 0.0f && body)
	{
		const btVector3& velocity = body->getLinearVelocity();
		// The minus sign makes this a brake. The mass cancels out in the impulse, so light and
		// heavy bodies slow alike; y is left out below and keeps its speed.
		const float scale = -(myForceFactor * body->getMass() * myStrength);
		body->activate(true);
		// The kit clears forces at the end of each step, after the actions:
		// the force over the step is given as its impulse.
		body->applyCentralImpulse(btVector3(velocity.x(), 0.0f, velocity.z()) * (scale * aTimeStep));
		myDuration -= aTimeStep;
		// Taken once per step, not scaled by the step's length.
		myStrength -= myDecay;
	}
}

QP_PositionalForceAction* QP_PositionalForceAction::Create(QP_RigidBody* aBody, const QC_Vector3f& anOffset, const QC_Vector3f& aMinForce,
	const QC_Vector3f& aMaxForce, float aMinDelay, float aMaxDelay, float aMinDuration, float aMaxDuration, float aMinDecay, float aMaxDecay,
	u32 aFlags)
{
	const float decay = QP_RandomRange(aMinDecay, aMaxDecay);
	const float duration = QP_RandomRange(aMinDuration, aMaxDuration);
	const float delay = QP_RandomRange(aMinDelay, aMaxDelay);
	// One share serves all three components, so the force lies on the line between both limits:
	// 0.5 between (0, 0, 0) and (10, 20, 0) gives (5, 10, 0).
	const float share = QP_RandomUnit();
	const QC_Vector3f force = aMinForce + (aMaxForce - aMinForce) * share;
	return new (std::nothrow) QP_PositionalForceAction(aBody, anOffset, force, delay, duration, decay, aFlags);
}

QP_PositionalForceAction::QP_PositionalForceAction(QP_RigidBody* aBody, const QC_Vector3f& anOffset, const QC_Vector3f& aForce, float aDelay,
	float aDuration, float aDecay, u32 aFlags)
	: QP_UnaryAction(aBody)
	, myOffset(anOffset)
	, myForce(aForce)
	, myDelay(aDelay)
	, myDuration(aDuration)
	, myDecay(aDecay)
	, myFlags(aFlags)
{
}

void QP_PositionalForceAction::Apply(float aTimeStep)
{
	if (!myBody || myDuration < 0.0f || myStrength < 0.0f)
		return;
	if (myDelay > 0.0f)
	{
		myDelay -= aTimeStep;
		return;
	}
	btRigidBody* body = myBody->GetPhysicsBody();
	if (myDuration > 0.0f && body)
	{
		const btTransform& transform = body->getWorldTransform();
		btVector3 force = QP_ToKit(myForce);
		btVector3 offset(0, 0, 0);
		// Without the flag, force and offset turn with the body. The offset is only rotated, since
		// Bullet takes it relative to the centre of mass. With the flag, the force acts unturned
		// at the centre.
		if (!(myFlags & ourWorldSpaceFlag))
		{
			offset = transform.getBasis() * QP_ToKit(myOffset);
			force = transform.getBasis() * force;
		}
		body->activate(true);
		body->applyImpulse(force * (myStrength * aTimeStep), offset);
		myDuration -= aTimeStep;
		myStrength -= myDecay;
	}
}
