// A joint between two rigid bodies (type code 2): ball and socket or hinge,
// optionally breakable, as the joints of a unit's physical representation.
// The caller constructs it, creates it from a description and inserts it; at
// the next QP_Engine::DoInserts it is added when both bodies are in the world
// (or one is the engine's fixed body), otherwise logged as orphaned and
// dropped. The constraint holds a reference on both bodies. A breakable
// joint whose impulse exceeds its threshold is taken out of the world after
// the step.
#pragma once

#include "QP_Object.h"

class btTypedConstraint;
class btDiscreteDynamicsWorld;
class QP_Engine;
class QP_RigidBody;

struct QP_ConstraintDesc
{
	QP_RigidBody* myBodyA = nullptr;
	QP_RigidBody* myBodyB = nullptr;
	// The impulse (newton seconds) that breaks a breakable joint.
	float myBreakingThreshold = 0.0f;
	u8 myBreakableFlag = 0;
	// World space.
	float myPivot[3] = {0.0f, 0.0f, 0.0f};
	// World space, hinge only.
	float myAxis[3] = {0.0f, 0.0f, 0.0f};
	// Degrees, hinge only: when either is non-zero the hinge is limited to
	// [minimum, maximum], otherwise free.
	float myMinAngle = 0.0f;
	float myMaxAngle = 0.0f;
};

class QP_Constraint : public QP_Object
{
public:
	enum Joint : s32
	{
		JOINT_NONE = 0,
		JOINT_BALL_AND_SOCKET = 1,
		JOINT_HINGE = 2,
	};

	QP_Constraint();

	// False, with an error line, without two bodies with kit bodies or when
	// already created.
	bool CreateBallAndSocket(const QP_ConstraintDesc& aDesc);
	bool CreateHinge(const QP_ConstraintDesc& aDesc);
	[[nodiscard]] bool IsAttachedTo(const QP_RigidBody* aBody) const;
	[[nodiscard]] s32 GetJointKind() const { return myJointKind; }
	[[nodiscard]] btTypedConstraint* GetKitConstraint() const { return myConstraint; }
	[[nodiscard]] bool IsInWorld() const { return myWorld != nullptr; }

private:
	friend class QP_Engine;

	~QP_Constraint() override;
	bool PrivCheck(const QP_ConstraintDesc& aDesc) const;
	void PrivFinish(const QP_ConstraintDesc& aDesc);

	btTypedConstraint* myConstraint = nullptr;
	QP_RigidBody* myBodyA = nullptr;
	QP_RigidBody* myBodyB = nullptr;
	// The world the constraint is in, set by the engine.
	btDiscreteDynamicsWorld* myWorld = nullptr;
	s32 myJointKind = JOINT_NONE;
};
