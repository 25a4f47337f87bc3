/*
 * Flies a projectile step by step: straight on at first, then turning towards its target at a
 * limited rate, and drifting with drag, fall and sway once homing has ended. Move picks the phase
 * from the shared clock, the homing flag and the target's answer, and both PrivSteer and PrivDrift
 * change the velocity before they add it to the position. GetSteering and SetSteering carry the
 * steering state out and back, without the target, position or current velocity.
 */
#include "PLCO_HomingProjectileMover.h"

#include "QI_Time.h"

#include <cmath>

namespace
{
	// The turn rate is converted with this pi, not the exact one.
	constexpr float ourTurnPi = 3.14f;
	constexpr float ourAngularAcceleration = 1.57f;

	// Result lies from -pi up to pi, so a difference of angles takes the short way round: wanted
	// 0.1 from current 6.2 gives -6.1, which becomes about 0.18.
	float WrapSigned(float aAngle)
	{
		while (aAngle >= QC_PI)
			aAngle -= QC_2PI;
		while (aAngle < -QC_PI)
			aAngle += QC_2PI;
		return aAngle;
	}

	float WrapPositive(float aAngle)
	{
		while (aAngle >= QC_2PI)
			aAngle -= QC_2PI;
		while (aAngle < 0.0f)
			aAngle += QC_2PI;
		return aAngle;
	}

	float Clamp(float aValue, float aLow, float aHigh)
	{
		return aValue < aLow ? aLow : (aValue > aHigh ? aHigh : aValue);
	}

	// Pitch and heading of a unit direction; roll is always wanted 0.
	void DirectionAngles(const QC_Vector3f& aDirection, float& aPitchOut, float& aHeadingOut)
	{
		// Rounding can push y of a unit vector just past 1, where the arcsine is undefined, hence
		// the clamp. Climbing gives a negative angle, matching the -sinA in PrivSteer.
		aPitchOut = -QC_ASin(Clamp(aDirection.y, -1.0f, 1.0f));
		// With x zero the heading is chosen by hand: (0, 0, -1) gives pi whatever the sign of that
		// zero, and straight up or down gives 0.
		if (aDirection.x == 0.0f)
			aHeadingOut = aDirection.z < 0.0f ? QC_PI : 0.0f;
		else
			aHeadingOut = std::atan2(aDirection.x, aDirection.z);
	}

	// The vector scaled to length 1; a zero vector stays zero.
	QC_Vector3f NormalizedOrZero(const QC_Vector3f& aVector)
	{
		if (aVector.Length2() == 0.0f)
			return aVector;
		return aVector.GetNormalized();
	}

	// aCurrent moved by aDifference, but by no more than aStep (aStep >= 0).
	float Approach(float aCurrent, float aDifference, float aStep)
	{
		return aCurrent + Clamp(aDifference, -aStep, aStep);
	}
}

PLCO_HomingProjectileMover::PLCO_HomingProjectileMover(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, const PLCO_IMapGround& aGround,
	float aTurnRate, Target* aTarget)
	: PLCO_ProjectileMover(aStart, aVelocity, aGround)
	, myTarget(aTarget)
	, mySpeed(aVelocity.Length())
	, myTurnRate(aTurnRate)
	, myStraightTime(ourStraightTime)
	, myFallSpeed(0.0f)
	, myDriftTime(0.0f)
	, myWobblePhase(aVelocity.x + aVelocity.y + aVelocity.z)
	, myA(0.0f)
	, myB(0.0f)
	, myC(0.0f)
	, myInitialA(0.0f)
	, myInitialB(0.0f)
	, myInitialVelocity(aVelocity)
	, myHomingFlag(true)
{
	// The angles start on the launch direction, so the first steering step turns from the actual
	// flight path.
	DirectionAngles(NormalizedOrZero(aVelocity), myA, myB);
	myInitialA = myA;
	myInitialB = myB;
}

PLCO_HomingProjectileMover::~PLCO_HomingProjectileMover()
{
	// The mover owns the target; null is fine here.
	delete myTarget;
}

bool PLCO_HomingProjectileMover::StopHoming()
{
	myHomingFlag = false;
	return false;
}

void PLCO_HomingProjectileMover::Move()
{
	float now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	float dt = QI_Time::ourElapsedTime.load(std::memory_order_relaxed);

	QC_Vector3f targetPosition;
	// The target is asked last, only while homing is on and the expiry is far enough away. If it
	// has no position this step drifts, but a later step can steer again.
	if (now < myExpiryTime - ourDriftBeforeExpiry && myHomingFlag && myTarget && myTarget->GetPosition(targetPosition))
	{
		float steerTime = dt;
		if (myStraightTime > 0.0f)
		{
			// A step that crosses the end of the straight phase is split: with dt 0.1 and 0.04
			// left, 0.04 is flown straight and 0.06 steered.
			float straight = dt < myStraightTime ? dt : myStraightTime;
			myPosition += myVelocity * straight;
			myStraightTime -= straight;
			steerTime = dt - straight;
		}
		if (steerTime > 0.0f)
			PrivSteer(steerTime, targetPosition);
		return;
	}
	PrivDrift(dt);
}

void PLCO_HomingProjectileMover::PrivSteer(float aTime, const QC_Vector3f& aTargetPosition)
{
	float turn = myTurnRate * ourTurnPi / 180.0f;

	QC_Vector3f toTarget = aTargetPosition - myPosition;
	// A target exactly at the projectile's position has no direction, so the present angles stay
	// wanted.
	float wantedA = myA;
	float wantedB = myB;
	float wantedC = 0.0f;
	if (toTarget.Length2() > 0.0f)
		DirectionAngles(toTarget.GetNormalized(), wantedA, wantedB);

	QC_Vector3f angleDifference(WrapSigned(wantedA - myA), WrapSigned(wantedB - myB), WrapSigned(wantedC - myC));
	// Spreads the turn rate over the angles by how far each has to go: differences 0.3, 0.4 and 0
	// get 0.6, 0.8 and 0 of it.
	QC_Vector3f wantedSpeed =
		NormalizedOrZero(QC_Vector3f(std::fabs(angleDifference.x), std::fabs(angleDifference.y), std::fabs(angleDifference.z))) * turn;

	// The angular speeds follow the wanted ones at a bounded rate, shared
	// between the three angles by the direction of the change.
	QC_Vector3f speedDifference = wantedSpeed - myAngularSpeed;
	QC_Vector3f share = NormalizedOrZero(speedDifference);
	float accelerationStep = aTime * ourAngularAcceleration;
	myAngularSpeed.x = Approach(myAngularSpeed.x, speedDifference.x, accelerationStep * std::fabs(share.x));
	myAngularSpeed.y = Approach(myAngularSpeed.y, speedDifference.y, accelerationStep * std::fabs(share.y));
	myAngularSpeed.z = Approach(myAngularSpeed.z, speedDifference.z, accelerationStep * std::fabs(share.z));

	// The step is capped at the remaining difference, so an angle lands on its wanted value
	// instead of swinging past it.
	myA = WrapPositive(Approach(myA, angleDifference.x, std::fabs(myAngularSpeed.x * turn * aTime)));
	myB = WrapPositive(Approach(myB, angleDifference.y, std::fabs(myAngularSpeed.y * turn * aTime)));
	myC = WrapPositive(Approach(myC, angleDifference.z, std::fabs(myAngularSpeed.z * turn * aTime)));

	float sinA = std::sin(myA);
	float cosA = std::cos(myA);
	float sinB = std::sin(myB);
	float cosB = std::cos(myB);
	float sinC = std::sin(myC);
	float cosC = std::cos(myC);
	// Rebuilds the velocity from the angles with length mySpeed, so steering changes direction but
	// not speed. With myC at 0 this is the inverse of DirectionAngles.
	myVelocity.x = mySpeed * (sinB * cosA * cosC + sinA * sinC);
	myVelocity.y = mySpeed * (sinB * cosA * sinC - sinA * cosC);
	myVelocity.z = mySpeed * (cosA * cosB);

	myPosition += myVelocity * aTime;
}

void PLCO_HomingProjectileMover::PrivDrift(float aTime)
{
	myDriftTime += aTime;
	// Drag takes a tenth of the velocity per second: 50 loses 0.5 in a step of 0.1.
	myVelocity -= myVelocity * aTime * 0.1f;

	// Lift and sway fade in over the first second of drifting: at speed 40, l is 10 after 0.25
	// seconds.
	float l = myDriftTime < 1.0f ? myDriftTime * mySpeed : mySpeed;
	float p = myWobblePhase + aTime;
	myWobblePhase = p;

	// The fall speed carries over between steps and feeds the velocity, not the position directly.
	myFallSpeed += ourGravity * aTime;
	myVelocity.y -= myFallSpeed * aTime * 5.0f;
	myVelocity.y += aTime * l * 0.3f;

	// Slow and fast sines at unequal rates keep the axes out of step, so the path does not look
	// like a plain loop.
	myVelocity.y += std::sin(p * 0.3f) * aTime * l * 0.305f;
	myVelocity.x += std::sin(p * 0.58f) * aTime * l * 0.341f;
	myVelocity.z += std::sin(p * 0.61f) * aTime * l * 0.342f;
	myVelocity.x += std::sin(p * 2.7f) * aTime * l * 0.153f;
	myVelocity.z += std::sin(p * 2.9f) * aTime * l * 0.154f;

	myPosition += myVelocity * aTime;
}

PLCO_HomingProjectileMover::Steering PLCO_HomingProjectileMover::GetSteering() const
{
	// Filled by position, so this order must match the member order of Steering.
	return {mySpeed, myTurnRate, myStraightTime, myFallSpeed, myDriftTime, myWobblePhase, myA, myB, myC, myAngularSpeed, myInitialA,
		myInitialB, myInitialVelocity, myHomingFlag};
}

void PLCO_HomingProjectileMover::SetSteering(const Steering& aSteering)
{
	mySpeed = aSteering.mySpeed;
	myTurnRate = aSteering.myTurnRate;
	myStraightTime = aSteering.myStraightTime;
	myFallSpeed = aSteering.myFallSpeed;
	myDriftTime = aSteering.myDriftTime;
	myWobblePhase = aSteering.myWobblePhase;
	myA = aSteering.myA;
	myB = aSteering.myB;
	myC = aSteering.myC;
	myAngularSpeed = aSteering.myAngularSpeed;
	myInitialA = aSteering.myInitialA;
	myInitialB = aSteering.myInitialB;
	myInitialVelocity = aSteering.myInitialVelocity;
	myHomingFlag = aSteering.myHomingFlag;
}
