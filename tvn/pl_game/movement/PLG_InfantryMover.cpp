/*
 * Moves infantry in small time steps towards its current waypoint. UpdatePositionState first
 * checks for arrival, then sets the turn rate, the heading, the speed and the position in that
 * order, since each uses the result of the one before. UpdateHeadingState turns the unit on the
 * spot. Turn rate, turning side and the announced flag carry over between steps, so they are saved
 * and copied with the walk. Ground height may be put off during a run of steps and is then sampled
 * once, by Stop or when deferring ends.
 */
#include "PLG_InfantryMover.h"

#include "Ice.h"
#include "PLG_MovementHandler.h"
#include "QC_Geometry.h"
#include "QC_Math.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
	// The turn and speed rates infantry always has (3.14 is the turn rate's
	// own value, not pi).
	constexpr f32 locTurningSpeedAcceleration = 10.0f;
	constexpr f32 locMaxTurningSpeed = 3.14f;
	// Radius of the arrival circle.
	constexpr f32 locArrivalDistance = 2.0f;

	f32 locClamp(f32 aValue, f32 aLimit)
	{
		return std::min(std::max(aValue, -aLimit), aLimit);
	}
}

PLG_InfantryMover* PLG_InfantryMover::Create(const Ice* aBlock, const Args& anArgs)
{
	const Args args = PLG_UnitMoverArgs(aBlock, anArgs);
	return new PLG_InfantryMover(args);
}

PLG_InfantryMover::PLG_InfantryMover(const Args& anArgs)
	: PLG_AbstractUnitMover(anArgs)
	, PLCO_Persistent<PLG_InfantryMover>(anArgs.myInstanceId)
	, myStoppedFlag(true)
	, myTurnRate(0.0f)
	, myTurningSpeedAcceleration(0.0f)
	, myMaxTurningSpeed(0.0f)
	, mySpeedDeceleration(0.0f)
	, mySpeedAcceleration(0.0f)
	, myLastSideFlag(false)
	, myArrivalAnnouncedFlag(false)
	, myDeferHeightFlag(false)
	, myHeightDueFlag(false)
	, myTrigHeadingBits(~u32(0))
	, myHeadingSine(0.0f)
	, myHeadingCosine(1.0f)
{
	PrivSetRates();
	RegisterCommonMembers(*this);
	AddMemoryMember("myStoppedFlag", &myStoppedFlag);
	AddMemoryMember("mySpeedDeceleration", &mySpeedDeceleration);
	AddMemoryMember("mySpeedAcceleration", &mySpeedAcceleration);
	AddMemoryMember("myTurningSpeedAcceleration", &myTurningSpeedAcceleration);
	AddMemoryMember("myMaxTurningSpeed", &myMaxTurningSpeed);
	// Without these a loaded walk would turn and announce its arrival
	// differently from the walk that never stopped.
	AddMemoryMember("myTurnRate", &myTurnRate);
	AddMemoryMember("myLastSideFlag", &myLastSideFlag);
	AddMemoryMember("myArrivalAnnouncedFlag", &myArrivalAnnouncedFlag);
	LoadMembers();
	// Stored rates never win over the constants.
	PrivSetRates();
}

void PLG_InfantryMover::PrivSetRates()
{
	myTurningSpeedAcceleration = locTurningSpeedAcceleration;
	myMaxTurningSpeed = locMaxTurningSpeed;
	// Both rates equal the base speed, so a unit facing its target gains its base speed within one
	// second.
	mySpeedDeceleration = myBaseSpeed;
	mySpeedAcceleration = myBaseSpeed;
}

void PLG_InfantryMover::NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag)
{
	PLG_AbstractUnitMover::NewMoveOrder(aDestination, aWaypoint, aDesiredSpeed, aMoveBackwardsFlag);
	myStoppedFlag = false;
	myArrivalAnnouncedFlag = false;
}

QC_Vector3f PLG_InfantryMover::Stop()
{
	// Must come first: the position is copied into the destination and returned, and both need the
	// right height.
	PrivSettleHeight();
	myDestination = myPosition;
	myCurrentSpeed = 0.0f;
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	myArrivalAnnouncedFlag = false;
	myStoppedFlag = true;
	return myPosition;
}

void PLG_InfantryMover::CopyFrom(const PLG_AbstractUnitMover& anOther)
{
	PLG_AbstractUnitMover::CopyFrom(anOther);
	myHeightDueFlag = false;
	// The cast is unchecked, so anOther has to be an infantry mover. The cached sine and cosine
	// need no copy, as they are renewed when the heading differs.
	const PLG_InfantryMover& other = static_cast<const PLG_InfantryMover&>(anOther);
	myStoppedFlag = other.HasArrived();
	myArrivalAnnouncedFlag = other.myArrivalAnnouncedFlag;
	myLastSideFlag = other.myLastSideFlag;
	myTurnRate = other.myTurnRate;
}

void PLG_InfantryMover::UpdatePositionState(f32 aDt)
{
	// The waypoint is flat, so its y is the world's z. Steering follows the waypoint, while
	// arrival and braking go by the destination.
	const f32 target = PLG_HeadingOf(myCurrentWaypoint.x - myPosition.x, myCurrentWaypoint.y - myPosition.z);
	const f32 speedCap = std::min(myDesiredSpeed, UnitMaxSpeed());
	const f32 distance = std::sqrt(PlanarDistance2To(myDestination));
	if (distance < locArrivalDistance)
	{
		Stop();
		return;
	}
	PrivTurnRate(target, speedCap, aDt);
	myHeading = QC_WrapAngleOnce(myHeading + locClamp(QC_WrapAngleDifference(target - myHeading), myTurnRate * aDt));
	PrivSpeed(target, distance, aDt);
	// The same heading, to the bit, has the same sine and cosine.
	if (std::bit_cast<u32>(myHeading) != myTrigHeadingBits)
	{
		// The cache starts with a bit pattern that is not a number, so the first step always fills
		// it.
		myHeadingSine = std::sin(myHeading);
		myHeadingCosine = std::cos(myHeading);
		myTrigHeadingBits = std::bit_cast<u32>(myHeading);
	}
	// Heading 0 points along z: at speed 4, a step of 0.1 seconds adds 0.4 to z and nothing to x.
	myVelocity = QC_Vector3f(myHeadingSine, 0.0f, myHeadingCosine) * myCurrentSpeed;
	myPosition.x += myVelocity.x * aDt;
	myPosition.z += myVelocity.z * aDt;
	if (myDeferHeightFlag)
		myHeightDueFlag = true;
	else
		myPosition.y = GroundHeight(myPosition.x, myPosition.z);
	myLookHeading = myHeading;
}

void PLG_InfantryMover::DeferGroundHeight(bool aFlag)
{
	// Position y is out of date while deferring, so switch it off before reading the height.
	if (!aFlag)
		PrivSettleHeight();
	myDeferHeightFlag = aFlag;
}

void PLG_InfantryMover::PrivSettleHeight()
{
	// The height is a function of x and z alone (and the map, which does not
	// change during one prediction), so the last sample is the one every
	// sub-step would have left.
	if (!myHeightDueFlag)
		return;
	myPosition.y = GroundHeight(myPosition.x, myPosition.z);
	myHeightDueFlag = false;
}

void PLG_InfantryMover::PrivTurnRate(f32 aTargetHeading, f32 aSpeedCap, f32 aDt)
{
	const bool sideFlag = std::sin(myLookHeading - aTargetHeading) > 0.0f;
	if (sideFlag != myLastSideFlag)
	{
		// The target crossed the facing: the turn starts again from rest.
		myTurnRate = 0.0f;
	}
	else
	{
		// The rate grows while the angle left exceeds a braking angle, then falls. At rate 3 and
		// speed cap 4 that angle is 3 / 10 * 4 * 0.5 = 0.6 radians.
		const f32 error = std::fabs(QC_WrapAngleDifference(aTargetHeading - myLookHeading));
		if (error > myTurnRate / myTurningSpeedAcceleration * aSpeedCap * 0.5f)
			myTurnRate = std::min(myTurnRate + myTurningSpeedAcceleration * aDt, myMaxTurningSpeed);
		else
			myTurnRate = std::max(myTurnRate - myTurningSpeedAcceleration * aDt, 0.0f);
	}
	myLastSideFlag = sideFlag;
}

void PLG_InfantryMover::PrivSpeed(f32 aTargetHeading, f32 aDistance, f32 aDt)
{
	// The time to reach the arrival circle at the current speed.
	const f32 timeToCircle = myCurrentSpeed > 0.0f ? (aDistance - locArrivalDistance) / myCurrentSpeed : 2.0f;
	const f32 braking = 2.0f * myBaseSpeed;
	// With base speed 5, braking is 10. At speed 5 and distance 4 the circle is 0.4 seconds away
	// and 5 - 4 > 0, so the unit brakes; at distance 5 it is 0.6 seconds and 5 - 6 < 0, so it does
	// not yet.
	if (myCurrentSpeed - braking * timeToCircle > 0.0f)
	{
		if (timeToCircle < 0.35f && !myArrivalAnnouncedFlag)
		{
			if (myMovementHandler)
				myMovementHandler->Halt();
			myArrivalAnnouncedFlag = true;
		}
		// The floor of 0.1 keeps the unit moving, so that it still reaches the circle.
		myCurrentSpeed = std::max(myCurrentSpeed - braking * aDt, 0.1f);
	}
	else if (myCurrentSpeed > myDesiredSpeed)
	{
		myCurrentSpeed = std::max(myCurrentSpeed - braking * aDt, 0.1f);
	}
	else
	{
		const f32 offFacing = std::fabs(QC_WrapAngleDifference(myHeading - aTargetHeading));
		// Up to 45 degrees off, k is 0 and the unit speeds up fully; from 90 degrees on, k is 1
		// and it slows down. At 67.5 degrees k is 0.5 and the two equal rates cancel.
		const f32 k = std::min(std::max(offFacing / QC_PI * 4.0f - 1.0f, 0.0f), 1.0f);
		myCurrentSpeed += ((1.0f - k) * mySpeedAcceleration - k * mySpeedDeceleration) * aDt;
		myCurrentSpeed = std::min(std::max(myCurrentSpeed, 0.0f), myDesiredSpeed);
	}
}

void PLG_InfantryMover::UpdateHeadingState(f32 aDt)
{
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	// Values of 10 or more mean that no heading is wanted; 100 stands in when there is no handler,
	// and the heading stays.
	const f32 target = myMovementHandler ? myMovementHandler->GetTargetHeading() : 100.0f;
	if (std::fabs(target) < 10.0f)
		myHeading = QC_WrapAngleOnce(myHeading + locClamp(QC_WrapAngleDifference(target - myHeading), myMaxTurningSpeed * aDt));
	myLookHeading = myHeading;
}
