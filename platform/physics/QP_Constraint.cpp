/*
 * Builds a kit joint between two bodies from world-space data and ties it to its wrapper. The
 * create methods check the description, turn pivot and axis into each body's local frame and make
 * the joint; PrivFinish then takes the body references that the destructor gives back. The wrapper
 * owns the kit joint, while the world pointer is set by the engine.
 */
#include "QP_Constraint.h"

#include "QC_Debug.h"
#include "QP_Kit.h"
#include "QP_RigidBody.h"

namespace
{
constexpr float locDegreesToRadians = 0.017453292f;
}

QP_Constraint::QP_Constraint()
	: QP_Object(TYPE_CONSTRAINT)
{
}

QP_Constraint::~QP_Constraint()
{
	// The joint leaves the world before it is deleted, and the bodies are released last because
	// the kit joint refers to both.
	if (myConstraint)
	{
		if (myWorld)
			myWorld->removeConstraint(myConstraint);
		delete myConstraint;
	}
	if (myBodyA)
		myBodyA->Release();
	if (myBodyB)
		myBodyB->Release();
}

bool QP_Constraint::PrivCheck(const QP_ConstraintDesc& aDesc) const
{
	if (myConstraint || !aDesc.myBodyA || !aDesc.myBodyB || !aDesc.myBodyA->GetPhysicsBody() || !aDesc.myBodyB->GetPhysicsBody())
	{
		QC_ERROR("QP_Constraint: %s", myConstraint ? "the joint exists" : "a joint needs two bodies");
		return false;
	}
	return true;
}

bool QP_Constraint::CreateBallAndSocket(const QP_ConstraintDesc& aDesc)
{
	if (!PrivCheck(aDesc))
		return false;
	btRigidBody& a = *aDesc.myBodyA->GetPhysicsBody();
	btRigidBody& b = *aDesc.myBodyB->GetPhysicsBody();
	const btVector3 pivot(aDesc.myPivot[0], aDesc.myPivot[1], aDesc.myPivot[2]);
	// With body A unrotated at (10, 0, 0), a world pivot of (12, 0, 0) becomes (2, 0, 0) in its
	// frame, so both bodies must already stand in their joined pose.
	myConstraint = new btPoint2PointConstraint(a, b, a.getWorldTransform().inverse() * pivot, b.getWorldTransform().inverse() * pivot);
	myJointKind = JOINT_BALL_AND_SOCKET;
	PrivFinish(aDesc);
	return true;
}

bool QP_Constraint::CreateHinge(const QP_ConstraintDesc& aDesc)
{
	if (!PrivCheck(aDesc))
		return false;
	btRigidBody& a = *aDesc.myBodyA->GetPhysicsBody();
	btRigidBody& b = *aDesc.myBodyB->GetPhysicsBody();
	const btVector3 pivot(aDesc.myPivot[0], aDesc.myPivot[1], aDesc.myPivot[2]);
	btVector3 axis(aDesc.myAxis[0], aDesc.myAxis[1], aDesc.myAxis[2]);
	if (axis.length2() > 0.0f)
		axis.normalize();
	const btTransform& ta = a.getWorldTransform();
	const btTransform& tb = b.getWorldTransform();
	// The axis is a direction, so only the inverse rotation (the transpose) is applied to it, no
	// translation.
	btHingeConstraint* hinge = new btHingeConstraint(a, b, ta.inverse() * pivot, tb.inverse() * pivot, ta.getBasis().transpose() * axis,
		tb.getBasis().transpose() * axis);
	if (aDesc.myMinAngle != 0.0f || aDesc.myMaxAngle != 0.0f)
		hinge->setLimit(aDesc.myMinAngle * locDegreesToRadians, aDesc.myMaxAngle * locDegreesToRadians);
	myConstraint = hinge;
	myJointKind = JOINT_HINGE;
	PrivFinish(aDesc);
	return true;
}

void QP_Constraint::PrivFinish(const QP_ConstraintDesc& aDesc)
{
	if (aDesc.myBreakableFlag)
		myConstraint->setBreakingImpulseThreshold(aDesc.myBreakingThreshold);
	// Lets the engine get from a kit joint back to this wrapper when the joint breaks or the world
	// ends.
	myConstraint->setUserConstraintPtr(this);
	myBodyA = aDesc.myBodyA;
	myBodyB = aDesc.myBodyB;
	myBodyA->AddRef();
	myBodyB->AddRef();
}

bool QP_Constraint::IsAttachedTo(const QP_RigidBody* aBody) const
{
	if (!myConstraint || !aBody || !aBody->GetPhysicsBody())
		return false;
	return &myConstraint->getRigidBodyA() == aBody->GetPhysicsBody() || &myConstraint->getRigidBodyB() == aBody->GetPhysicsBody();
}
