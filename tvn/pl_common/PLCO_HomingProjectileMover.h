// A projectile that steers towards a target during its first 10 seconds and
// then drifts: it slows, falls and wobbles until it hits something or expires.
// A frame in which the target gives no position is a drift frame; StopHoming
// switches to drifting for good.
//
// Steering turns three flight angles (a pitch, b heading, c roll, radians)
// towards the direction of the target, with angular speeds that themselves
// follow the wanted ones; the velocity keeps the initial speed. Angles are
// kept in [0, 2 pi). A target exactly at the projectile's position gives no
// direction: the mover then keeps its angles and flies on.
//
// The mover owns its target and deletes it with itself. Same thread rules and
// clock as PLCO_ProjectileMover.
#pragma once

#include "PLCO_ProjectileMover.h"

class PLCO_HomingProjectileMover : public PLCO_ProjectileMover
{
public:
	// What the mover flies at. The game and the player-side view find their
	// own units behind it.
	class Target
	{
	public:
		virtual ~Target() = default;
		// The target's position into aPositionOut; false when it is gone.
		virtual bool GetPosition(QC_Vector3f& aPositionOut) = 0;
	};

	// A fixed point that never goes away.
	class PositionTarget : public Target
	{
	public:
		explicit PositionTarget(const QC_Vector3f& aPosition) : myPosition(aPosition) {}
		const QC_Vector3f& GetPoint() const { return myPosition; }
		bool GetPosition(QC_Vector3f& aPositionOut) override
		{
			aPositionOut = myPosition;
			return true;
		}

	private:
		QC_Vector3f myPosition;
	};

	// aTurnRate in degrees per second; the mover takes ownership of aTarget
	// (null: it drifts from the first frame).
	PLCO_HomingProjectileMover(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, const PLCO_IMapGround& aGround, float aTurnRate,
		Target* aTarget);
	~PLCO_HomingProjectileMover() override;

	// Clears the homing flag; returns false.
	bool StopHoming() override;
	void Move() override;

	bool GetHomingFlag() const { return myHomingFlag; }
	float GetPitch() const { return myA; }
	float GetHeading() const { return myB; }
	float GetRoll() const { return myC; }
	const QC_Vector3f& GetAngularSpeed() const { return myAngularSpeed; }
	// Null while the mover has no target.
	const Target* GetTarget() const { return myTarget; }

	// The steering a saved match gives back (the target aside).
	struct Steering
	{
		float mySpeed = 0.0f;
		float myTurnRate = 0.0f;
		float myStraightTime = 0.0f;
		float myFallSpeed = 0.0f;
		float myDriftTime = 0.0f;
		float myWobblePhase = 0.0f;
		float myA = 0.0f;
		float myB = 0.0f;
		float myC = 0.0f;
		QC_Vector3f myAngularSpeed;
		float myInitialA = 0.0f;
		float myInitialB = 0.0f;
		QC_Vector3f myInitialVelocity;
		bool myHomingFlag = false;
	};
	Steering GetSteering() const;
	void SetSteering(const Steering& aSteering);

	// Seconds flown straight at the start before steering begins, and the
	// seconds of homing before the mover drifts (counted back from expiry).
	static constexpr float ourStraightTime = 0.03f;
	static constexpr float ourDriftBeforeExpiry = 15.0f;

private:
	void PrivSteer(float aTime, const QC_Vector3f& aTargetPosition);
	void PrivDrift(float aTime);

	Target* myTarget;
	float mySpeed;
	float myTurnRate;
	float myStraightTime;
	float myFallSpeed;
	float myDriftTime;
	float myWobblePhase;
	float myA;
	float myB;
	float myC;
	QC_Vector3f myAngularSpeed;
	float myInitialA;
	float myInitialB;
	QC_Vector3f myInitialVelocity;
	bool myHomingFlag;
};
