// Force actions on one rigid body (type code 6), applied every step while
// the body is in the world: a horizontal drag that decays
// (QP_DecayForceAction) and a push at a point of the body
// (QP_PositionalForceAction), each starting after a random delay and lasting
// a random time. An action never removes itself: after its duration it
// stays attached and does nothing. It holds a reference on its body.
#pragma once

#include "QC_Vector3.h"
#include "QP_Object.h"

class btActionInterface;
class btDiscreteDynamicsWorld;
class QP_Engine;
class QP_RigidBody;

class QP_Action : public QP_Object
{
public:
	QP_Action() : QP_Object(TYPE_ACTION) {}
};

class QP_UnaryAction : public QP_Action
{
public:
	// The kit action QP_Engine::Insert adds to the world.
	[[nodiscard]] virtual btActionInterface* GetKitAction() const;
	// One step of aTimeStep seconds.
	virtual void Apply(float aTimeStep) = 0;
	[[nodiscard]] QP_RigidBody* GetBody() const { return myBody; }

protected:
	explicit QP_UnaryAction(QP_RigidBody* aBody);
	~QP_UnaryAction() override;

	QP_RigidBody* myBody;

private:
	friend class QP_Engine;
	struct KitAction;

	// The action whose kit action this is (every kit action of the world is
	// one of ours), null once the action is gone.
	static QP_UnaryAction* PrivOwnerOf(btActionInterface* aKitAction);

	KitAction* myKitAction;
	// The world the action is in, set by the engine.
	btDiscreteDynamicsWorld* myWorld = nullptr;
};

class QP_DecayForceAction : public QP_UnaryAction
{
public:
	// Decay, duration and delay are drawn from their ranges, in that order,
	// each with its own uniform draw in [0, 1].
	[[nodiscard]] static QP_DecayForceAction* Create(QP_RigidBody* aBody, float aMinDelay, float aMaxDelay, float aMinDuration,
		float aMaxDuration, float aMinDecay, float aMaxDecay, float aForceFactor);
	QP_DecayForceAction(QP_RigidBody* aBody, float aDelay, float aDuration, float aForceFactor, float aDecay);

	// While the delay lasts it only counts down; then, for the duration, a
	// force -(factor * mass * strength) * (vx, 0, vz), and the strength falls
	// by the decay each step. Nothing once duration or strength is below 0.
	void Apply(float aTimeStep) override;

	[[nodiscard]] float GetDelay() const { return myDelay; }
	[[nodiscard]] float GetDuration() const { return myDuration; }
	[[nodiscard]] float GetDecay() const { return myDecay; }
	[[nodiscard]] float GetStrength() const { return myStrength; }

private:
	float myDelay;
	float myDuration;
	float myForceFactor;
	float myDecay;
	float myStrength = 1.0f;
};

class QP_PositionalForceAction : public QP_UnaryAction
{
public:
	// Flag bit 0: the force is in world space and acts at the centre of mass.
	static constexpr u32 ourWorldSpaceFlag = 1;

	// Decay, duration and delay drawn as QP_DecayForceAction's, then one draw
	// for all three components of the force between aMinForce and aMaxForce.
	[[nodiscard]] static QP_PositionalForceAction* Create(QP_RigidBody* aBody, const QC_Vector3f& anOffset, const QC_Vector3f& aMinForce,
		const QC_Vector3f& aMaxForce, float aMinDelay, float aMaxDelay, float aMinDuration, float aMaxDuration, float aMinDecay, float aMaxDecay,
		u32 aFlags);
	QP_PositionalForceAction(QP_RigidBody* aBody, const QC_Vector3f& anOffset, const QC_Vector3f& aForce, float aDelay, float aDuration,
		float aDecay, u32 aFlags);

	// The force (strength times the stored force, turned with the body unless
	// in world space) at the centre of mass plus the turned offset.
	void Apply(float aTimeStep) override;

	[[nodiscard]] const QC_Vector3f& GetForce() const { return myForce; }
	[[nodiscard]] float GetStrength() const { return myStrength; }

private:
	QC_Vector3f myOffset;
	QC_Vector3f myForce;
	float myDelay;
	float myDuration;
	float myDecay;
	u32 myFlags;
	float myStrength = 1.0f;
};
