/*
 * Drives ground vehicles toward a waypoint, one time step per call, with one mover for tracked
 * vehicles and a wheeled base completed by the car mover. Both share the rates read from a data
 * block, the turn-rate step and the ground-height lookup. A driving step finds the bearing to the
 * waypoint, adjusts speed and heading, then moves the position and samples the height. Speed is
 * signed: negative means reversing. A new order clears the stopped state, and coming close to the
 * destination calls Stop, which sets it again. Cars also choose between a forward and a reverse
 * step.
 */
#include "PLG_VehicleMover.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLG_MovementHandler.h"
#include "PLG_PathHandler.h"
#include "PLG_Unit.h"
#include "QC_Geometry.h"
#include "QC_Math.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Inside this planar distance of the destination a vehicle stops.
	constexpr f32 locVehicleArrivalDistance2 = 4.0f;
	// Off the waypoint by more than this a tracked vehicle turns instead of
	// driving along its hull.
	constexpr f32 locTurnInPlaceAngle = 0.5f;
	// A car starts an order by reversing when its waypoint lies more than
	// this far off its direction of travel, and drives forward again once
	// it faces within the release angle.
	constexpr f32 locStartBackwardsAngle = 1.8f;
	// Well below the starting angle, so that a car near the limit does not flip between reverse
	// and forward from step to step.
	constexpr f32 locStartBackwardsRelease = 0.9f;

	// aLimit must not be negative, or the result is aLimit whatever the value.
	f32 locClamp(f32 aValue, f32 aLimit)
	{
		return std::min(std::max(aValue, -aLimit), aLimit);
	}

	// aFrom moved toward aTo by at most aStep radians, in [0, 2 pi).
	f32 locTurnToward(f32 aFrom, f32 aTo, f32 aStep)
	{
		// The difference is wrapped first so that the turn takes the shorter way: from 0.1 toward
		// 6.2 with a step of 0.05 the gap is about -0.18, and the result is 0.05, not 0.15.
		return QC_WrapAngleOnce(aFrom + locClamp(QC_WrapAngleDifference(aTo - aFrom), aStep));
	}
}

PLG_VehicleRates PLG_VehicleRates::Read(const Ice* aBlock)
{
	PLG_VehicleRates rates;
	rates.mySpeedDeceleration = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySpeedDeceleration", aBlock);
	rates.mySpeedAcceleration = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySpeedAcceleration", aBlock);
	rates.myMaxTurningSpeed = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMaxTurningSpeed", aBlock);
	rates.myTurningSpeedAcceleration = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTurningSpeedAcceleration", aBlock);
	// Amphibious is not a member of the block but follows from the block's type.
	rates.myAmphibiousFlag = Ice::IsType(aBlock, "AmphibiousTankMover");
	return rates;
}

// anError is the present heading minus the target, so a negative error calls for a positive rate.
// The rate is braked once the gap is less than half the rate: at rate 1 an error of -0.6 still
// speeds up, while -0.4 slows down. With zero rate and zero error it still subtracts a step, so
// callers have to zero the rate on reaching the target.
f32 PLG_TurnRateStep(f32 aRate, f32 anError, f32 anAcceleration, f32 aMax, f32 aDt)
{
	if (anError < -0.5f * aRate)
		aRate += anAcceleration * aDt;
	else
		aRate -= anAcceleration * aDt;
	return locClamp(aRate, aMax);
}

PLG_GroundVehicleMover::PLG_GroundVehicleMover(const Args& anArgs, const PLG_VehicleRates& aRates)
	: PLG_AbstractUnitMover(anArgs)
	, myRates(aRates)
{
}

bool PLG_GroundVehicleMover::IsBlocked(f32 aX, f32 aZ) const
{
	// Without a path handler nothing counts as blocked.
	return myPathHandler && !myPathHandler->IsPassable(QC_Vector3f(aX, 0.0f, aZ));
}

f32 PLG_GroundVehicleMover::VehicleGroundHeight(f32 aX, f32 aZ) const
{
	const PLCO_Map* map = myUnit ? myUnit->myServices.myMap : nullptr;
	if (!map || !myRates.myAmphibiousFlag)
		return GroundHeight(aX, aZ);
	// Amphibious movers read the map's grid directly, taking the deformed height map where there
	// is one and the plain height map otherwise.
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	return map->GetY(grid, aX, aZ, true, true);
}

f32 PLG_GroundVehicleMover::HandlerTargetHeading() const
{
	// 100 stands for no heading. Callers treat a magnitude of 10 or more as none, which a wrapped
	// angle below 2 pi cannot reach.
	return myMovementHandler ? myMovementHandler->GetTargetHeading() : 100.0f;
}

// ---------------------------------------------------------------------------
// Tracked vehicles

PLG_VehicleMover* PLG_VehicleMover::Create(const Ice* aBlock, const Args& anArgs)
{
	const Args args = PLG_UnitMoverArgs(aBlock, anArgs);
	return new PLG_VehicleMover(args, PLG_VehicleRates::Read(aBlock));
}

PLG_VehicleMover::PLG_VehicleMover(const Args& anArgs, const PLG_VehicleRates& aRates)
	: PLG_GroundVehicleMover(anArgs, aRates)
	, PLCO_Persistent<PLG_VehicleMover>(anArgs.myInstanceId)
	, myStoppedFlag(true)
	, myMoveHeading(0.0f)
	, myCurrentTurningSpeed(0.0f)
	, myDeferHeightFlag(false)
	, myHeightDueFlag(false)
{
	// Members are registered before LoadMembers runs. The two height flags are left out, so they
	// are not part of the persistent state.
	RegisterCommonMembers(*this);
	AddMemoryMember("myStoppedFlag", &myStoppedFlag);
	AddMemoryMember("myMoveHeading", &myMoveHeading);
	AddMemoryMember("myCurrentTurningSpeed", &myCurrentTurningSpeed);
	LoadMembers();
}

void PLG_VehicleMover::NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag)
{
	PLG_AbstractUnitMover::NewMoveOrder(aDestination, aWaypoint, aDesiredSpeed, aMoveBackwardsFlag);
	myStoppedFlag = false;
}

QC_Vector3f PLG_VehicleMover::Stop()
{
	// Must come first: with a deferred height still due, the destination and the returned position
	// would otherwise take a stale y.
	PrivSettleHeight();
	myDestination = myPosition;
	myCurrentSpeed = 0.0f;
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	myMoveBackwardsFlag = false;
	myStoppedFlag = true;
	return myPosition;
}

void PLG_VehicleMover::SetHeading(f32 aHeading)
{
	myHeading = aHeading;
	myMoveHeading = myMoveBackwardsFlag ? std::atan2(-std::sin(aHeading), -std::cos(aHeading)) : aHeading;
}

void PLG_VehicleMover::CopyFrom(const PLG_AbstractUnitMover& anOther)
{
	PLG_AbstractUnitMover::CopyFrom(anOther);
	myHeightDueFlag = false;
	// The cast is unchecked, so anOther has to be a PLG_VehicleMover.
	const PLG_VehicleMover& other = static_cast<const PLG_VehicleMover&>(anOther);
	myBrakeFlag = other.myBrakeFlag;
	myMoveHeading = other.myMoveHeading;
	myCurrentTurningSpeed = other.myCurrentTurningSpeed;
	myStoppedFlag = other.HasArrived();
}

// Turns the hull on the spot toward the handler's heading. With no heading given it returns at
// once and leaves even the velocity as it was.
void PLG_VehicleMover::UpdateHeadingState(f32 aDt)
{
	f32 target = HandlerTargetHeading();
	if (std::fabs(target) >= 10.0f)
		return;
	// A reversing vehicle points its rear at the requested heading, so the hull aims half a turn
	// away.
	if (myMoveBackwardsFlag)
		target = QC_WrapAngleOnce(target + QC_PI);
	const f32 error = QC_WrapAngleDifference(myHeading - target);
	const f32 plainError = std::fabs(myHeading - target);
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	myCurrentTurningSpeed = PLG_TurnRateStep(myCurrentTurningSpeed, error, myRates.myTurningSpeedAcceleration, myRates.myMaxTurningSpeed, aDt);
	if (!myForceTurnFlag)
	{
		const f32 step = myCurrentTurningSpeed * aDt;
		if (std::fabs(step) <= plainError)
		{
			myHeading += step;
		}
		else
		{
			// Dropping the rate ends the turn; if it were kept, the next step would carry the hull
			// off the target again.
			myCurrentTurningSpeed = 0.0f;
			myHeading = target;
		}
	}
	else
	{
		// A forced turn does not wait for the rate to build up but turns the shorter way at the
		// full turning speed.
		myHeading += locClamp(QC_WrapAngleDifference(target - myHeading), myRates.myMaxTurningSpeed * aDt);
	}
	myHeading = QC_WrapAngleOnce(myHeading);
	myMoveHeading = myHeading;
	myLookHeading = myHeading;
}

void PLG_VehicleMover::UpdatePositionState(f32 aDt)
{
	// The limit is a squared distance, so arrival means closer than 2 units on the ground plane.
	// It is tested before moving, so an arriving vehicle takes no further step.
	if (PlanarDistance2To(myDestination) < locVehicleArrivalDistance2)
	{
		Stop();
		return;
	}
	const f32 dx = myCurrentWaypoint.x - myPosition.x;
	// The waypoint is a two-dimensional vector whose y holds the world z.
	const f32 dz = myCurrentWaypoint.y - myPosition.z;
	const f32 distance = std::sqrt(dx * dx + dz * dz);
	f32 target = PLG_HeadingOf(dx, dz);
	if (myMoveBackwardsFlag)
		target += QC_PI;
	target = QC_WrapAngleOnce(target);
	const f32 error = QC_WrapAngleDifference(myMoveHeading - target);
	// Measured before the heading is turned below, so speed and drift in this step go by the angle
	// at its start.
	const f32 offAngle = std::fabs(error);

	// The rate is kept up to date here but does not drive the turn below, which uses the full
	// turning speed. UpdateHeadingState picks the rate up when the vehicle next turns on the spot.
	myCurrentTurningSpeed = PLG_TurnRateStep(myCurrentTurningSpeed, error, myRates.myTurningSpeedAcceleration, myRates.myMaxTurningSpeed, aDt);
	myMoveHeading = locTurnToward(myMoveHeading, target, myRates.myMaxTurningSpeed * aDt);
	const f32 dirX = std::sin(myMoveHeading);
	const f32 dirZ = std::cos(myMoveHeading);

	if (!myMoveBackwardsFlag)
		PrivForwardSpeed(distance, offAngle, aDt);
	else
		PrivReverseSpeed(distance, offAngle, aDt);

	// A zero velocity is passed through, since it has no direction to normalize. A vehicle
	// starting from rest and far off its waypoint therefore gets no velocity and turns in place.
	const QC_Vector3f along = myVelocity.Length2() > 0.0f ? myVelocity.GetNormalized() : myVelocity;
	const f32 v = myCurrentSpeed;
	if (offAngle <= locTurnInPlaceAngle)
	{
		// Blends the hull direction with the old direction of travel. The weight is 1 when
		// aligned, 0.5 at an angle of 0.25 and 0 at 0.5, where it meets the other branch without a
		// jump.
		const f32 w = 1.0f - 2.0f * offAngle;
		myVelocity = QC_Vector3f(v * dirX * w + v * along.x * (1.0f - w), 0.0f, v * dirZ * w + v * along.z * (1.0f - w));
	}
	else
	{
		// The vehicle keeps its direction of travel while it turns.
		myVelocity = along * v;
	}
	myPosition.x += myVelocity.x * aDt;
	myPosition.z += myVelocity.z * aDt;
	// Notes that a height is owed instead of sampling the ground in each sub-step; y is stale
	// until PrivSettleHeight runs.
	if (myDeferHeightFlag)
		myHeightDueFlag = true;
	else
		myPosition.y = VehicleGroundHeight(myPosition.x, myPosition.z);
	myHeading = myMoveHeading;
	myLookHeading = myMoveHeading;
}

void PLG_VehicleMover::DeferGroundHeight(bool aFlag)
{
	// Switching deferral off settles the owed height, so y fits x and z again before normal
	// sampling resumes.
	if (!aFlag)
		PrivSettleHeight();
	myDeferHeightFlag = aFlag;
}

void PLG_VehicleMover::PrivSettleHeight()
{
	// The height is a function of x and z alone while the sub-steps run, so
	// the last sample is the one every sub-step would have left.
	if (!myHeightDueFlag)
		return;
	myPosition.y = VehicleGroundHeight(myPosition.x, myPosition.z);
	myHeightDueFlag = false;
}

void PLG_VehicleMover::PrivForwardSpeed(f32 aDistance, f32 anError, f32 aDt)
{
	const f32 desired = myDesiredSpeed;
	// A lowered desired speed takes effect at once, without braking down to it.
	f32 v = std::min(myCurrentSpeed, desired);
	// At zero or negative speed the distance itself stands in for the time, which avoids dividing
	// by zero.
	const f32 time = v > 0.0f ? aDistance / v : aDistance;
	const f32 decel = myRates.mySpeedDeceleration;
	// Brakes when the waypoint would be reached at least 0.2 sooner than the root of distance over
	// deceleration. At distance 16 and deceleration 4 that root is 2: a speed of 10 gives 1.6 and
	// brakes, a speed of 8 gives 2 and does not.
	if (time - std::sqrt(aDistance / decel) <= -0.2f || anError > locTurnInPlaceAngle)
	{
		const bool hardFlag = anError > locTurnInPlaceAngle && v > 0.3f * desired;
		v -= decel * aDt * (hardFlag ? 2.0f : 1.0f);
		// A floor of one hundredth of the desired speed keeps the vehicle creeping, so braking
		// cannot strand it short of the waypoint.
		v = std::max(v, 0.01f * desired);
	}
	else
	{
		// A vehicle still rolling backwards gets double acceleration until its speed is no longer
		// negative.
		if (v < 0.0f)
			v += myRates.mySpeedAcceleration * aDt * 2.0f;
		else
			v += myRates.mySpeedAcceleration * aDt * (v < 0.3f * UnitMaxSpeed() ? 1.5f : 1.0f);
		v = std::min(v, desired);
	}
	myCurrentSpeed = v;
}

// The mirror image of PrivForwardSpeed with negative speeds: braking adds to the speed and
// accelerating subtracts from it.
void PLG_VehicleMover::PrivReverseSpeed(f32 aDistance, f32 anError, f32 aDt)
{
	const f32 desired = myDesiredSpeed;
	f32 v = std::max(myCurrentSpeed, -desired);
	const f32 time = v < 0.0f ? -aDistance / v : aDistance;
	const f32 decel = myRates.mySpeedDeceleration;
	if (time - std::sqrt(aDistance / decel) <= -0.2f || anError > locTurnInPlaceAngle)
	{
		// Unlike the forward case, braking is doubled at every speed while the vehicle is far off
		// its angle.
		v += decel * aDt * (anError > locTurnInPlaceAngle ? 2.0f : 1.0f);
		// Keeps at least a slow reverse creep, so braking does not halt the vehicle or push it
		// forward.
		v = std::min(v, -0.01f * desired);
	}
	else
	{
		if (v > 0.0f)
			v -= myRates.mySpeedAcceleration * aDt * 2.0f;
		else
			v -= myRates.mySpeedAcceleration * aDt * (v > -0.3f * UnitMaxSpeed() ? 1.5f : 1.0f);
		v = std::max(v, -desired);
	}
	myCurrentSpeed = v;
}

// ---------------------------------------------------------------------------
// Cars

PLG_WheeledMover::PLG_WheeledMover(const Args& anArgs, const PLG_VehicleRates& aRates)
	: PLG_GroundVehicleMover(anArgs, aRates)
	, myMoveHeading(0.0f)
	, myCurrentTurningSpeed(0.0f)
	, myTurnSpeed(0.0f)
	, myStoppedFlag(true)
	, myLastLeftOfTargetFlag(false)
	, myLastMoveBackwardsFlag(false)
	, myStartBackwards(false)
	, myWasForced(false)
{
}

void PLG_WheeledMover::NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag)
{
	PLG_AbstractUnitMover::NewMoveOrder(aDestination, aWaypoint, aDesiredSpeed, aMoveBackwardsFlag);
	myStoppedFlag = false;
	myWasForced = false;
	// Set on every order so that a requested reverse move is obeyed from the first step; a step
	// that goes forward clears it.
	myLastMoveBackwardsFlag = true;
	const f32 toWaypoint = PLG_HeadingOf(aWaypoint.x - myPosition.x, aWaypoint.z - myPosition.z);
	// Facing 0 with the waypoint at 3.0, the car is 3.0 off and begins in reverse. At 1.5 it would
	// drive forward and steer round.
	myStartBackwards = std::fabs(QC_WrapAngleDifference(myMoveHeading - toWaypoint)) > locStartBackwardsAngle;
}

QC_Vector3f PLG_WheeledMover::Stop()
{
	myDestination = myPosition;
	myCurrentSpeed = 0.0f;
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	myStoppedFlag = true;
	return myPosition;
}

void PLG_WheeledMover::SetWaypoint(f32 aX, f32 aZ)
{
	// A changed waypoint allows another forced turn. Setting the same one again does not, or a car
	// on blocked ground could be sent back to turning over and over.
	if (aX != myCurrentWaypoint.x || aZ != myCurrentWaypoint.y)
		myWasForced = false;
	myCurrentWaypoint = QC_Vector2f(aX, aZ);
}

void PLG_WheeledMover::SetHeading(f32 aHeading)
{
	myHeading = aHeading;
	myMoveHeading = aHeading;
}

void PLG_WheeledMover::UpdatePositionState(f32 aDt)
{
	if (myStartBackwards)
	{
		const f32 toWaypoint = PLG_HeadingOf(myCurrentWaypoint.x - myPosition.x, myCurrentWaypoint.y - myPosition.z);
		// The release is tested before moving, so the step that frees the car already goes on to
		// the choice below.
		if (std::fabs(QC_WrapAngleDifference(myMoveHeading - toWaypoint)) < locStartBackwardsRelease)
			myStartBackwards = false;
		if (myStartBackwards)
		{
			ReverseMove(aDt);
			return;
		}
	}
	// Reversing needs both flags. After one forward step the second is false, and the car stays in
	// forward drive until the next order, even if the order asked for reverse.
	if (myMoveBackwardsFlag && myLastMoveBackwardsFlag)
	{
		ReverseMove(aDt);
		return;
	}
	myLastMoveBackwardsFlag = false;
	ForwardMove(aDt);
}

f32 PLG_WheeledMover::ReverseTarget(f32& aDistance) const
{
	// For an ordered reverse the target points away from the waypoint, so the car backs toward it.
	// For a reversing start it points at the waypoint, so the nose swings round while the car
	// rolls back.
	const f32 sign = myMoveBackwardsFlag ? -1.0f : 1.0f;
	const f32 dx = sign * (myCurrentWaypoint.x - myPosition.x);
	const f32 dz = sign * (myCurrentWaypoint.y - myPosition.z);
	aDistance = std::sqrt(dx * dx + dz * dz);
	return PLG_HeadingOf(dx, dz);
}

void PLG_WheeledMover::ReverseSpeedStep(bool anEaseOffFlag, f32 aDt)
{
	f32 v = myCurrentSpeed;
	if (anEaseOffFlag)
	{
		// Easing off raises the negative speed toward zero using the acceleration rate, while
		// building up reverse speed below uses the deceleration rate.
		v = std::min(v + myRates.mySpeedAcceleration * aDt, myDesiredSpeed);
	}
	else
	{
		v -= myRates.mySpeedDeceleration * aDt * (v > -0.3f * UnitMaxSpeed() ? 0.5f : 1.0f);
		v = std::max(v, -myDesiredSpeed);
		// A car still rolling forward is braked a second time: from speed 2 with deceleration 4
		// and a step of 0.1, the first line gives 1.8 and this one 1.4.
		if (v > 0.0f)
			v -= myRates.mySpeedDeceleration * aDt;
	}
	myCurrentSpeed = v;
}

void PLG_WheeledMover::PlaceAlongMoveHeading(f32 aX, f32 aZ)
{
	myPosition = QC_Vector3f(aX, VehicleGroundHeight(aX, aZ), aZ);
	// A negative speed makes the velocity point behind the hull, so velocity shows true travel in
	// reverse as well.
	myVelocity = QC_Vector3f(std::sin(myMoveHeading), 0.0f, std::cos(myMoveHeading)) * myCurrentSpeed;
	myHeading = myMoveHeading;
	myLookHeading = myMoveHeading;
}

// Turns the look heading and lines up hull and travel heading with it. Both reverse flags are
// cleared, so a reverse move does not resume afterwards.
void PLG_WheeledMover::TurnWithoutDriving(f32 aRate, f32 aDt)
{
	myMoveBackwardsFlag = false;
	const f32 target = HandlerTargetHeading();
	if (std::fabs(target) < 10.0f)
		myLookHeading = locTurnToward(myLookHeading, target, aRate * aDt);
	myHeading = myLookHeading;
	myMoveHeading = myLookHeading;
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	// Speed is zeroed for a forced turn alone; otherwise it is kept although the velocity is zero
	// for this step.
	if (myForceTurnFlag)
	{
		myCurrentSpeed = 0.0f;
		myPosition.y = VehicleGroundHeight(myPosition.x, myPosition.z);
	}
	myLastMoveBackwardsFlag = false;
}

PLG_CarMover* PLG_CarMover::Create(const Ice* aBlock, const Args& anArgs)
{
	const Args args = PLG_UnitMoverArgs(aBlock, anArgs);
	return new PLG_CarMover(args, PLG_VehicleRates::Read(aBlock));
}

PLG_CarMover::PLG_CarMover(const Args& anArgs, const PLG_VehicleRates& aRates)
	: PLG_WheeledMover(anArgs, aRates)
	, PLCO_Persistent<PLG_CarMover>(anArgs.myInstanceId)
{
	// All registrations come before LoadMembers, including the reversing and forced-turn flags, so
	// a loaded car can go on in the middle of a manoeuvre.
	RegisterCommonMembers(*this);
	AddMemoryMember("myStoppedFlag", &myStoppedFlag);
	AddMemoryMember("myLastLeftOfTargetFlag", &myLastLeftOfTargetFlag);
	AddMemoryMember("myLastMoveBackwardsFlag", &myLastMoveBackwardsFlag);
	AddMemoryMember("myMoveHeading", &myMoveHeading);
	AddMemoryMember("myCurrentTurningSpeed", &myCurrentTurningSpeed);
	AddMemoryMember("myTurnSpeed", &myTurnSpeed);
	AddMemoryMember("myStartBackwards", &myStartBackwards);
	AddMemoryMember("myWasForced", &myWasForced);
	LoadMembers();
}

void PLG_CarMover::CopyFrom(const PLG_AbstractUnitMover& anOther)
{
	PLG_AbstractUnitMover::CopyFrom(anOther);
	// An unchecked cast: anOther has to be a PLG_CarMover.
	const PLG_CarMover& other = static_cast<const PLG_CarMover&>(anOther);
	myBrakeFlag = other.myBrakeFlag;
	myLastLeftOfTargetFlag = other.myLastLeftOfTargetFlag;
	myLastMoveBackwardsFlag = other.myLastMoveBackwardsFlag;
	myMoveHeading = other.myMoveHeading;
	myCurrentTurningSpeed = other.myCurrentTurningSpeed;
	myTurnSpeed = other.myTurnSpeed;
	myStartBackwards = other.myStartBackwards;
	myWasForced = other.myWasForced;
	myStoppedFlag = other.HasArrived();
}

void PLG_CarMover::PrivTurn(f32 aTarget, f32 aDt)
{
	const f32 error = QC_WrapAngleDifference(myMoveHeading - aTarget);
	const f32 step = myTurnSpeed * aDt;
	if (std::fabs(step) <= std::fabs(error))
	{
		myMoveHeading += step;
	}
	else
	{
		myTurnSpeed = 0.0f;
		myMoveHeading = aTarget;
	}
	myMoveHeading = QC_WrapAngleOnce(myMoveHeading);
}

void PLG_CarMover::ForwardMove(f32 aDt)
{
	const f32 dx = myCurrentWaypoint.x - myPosition.x;
	const f32 dz = myCurrentWaypoint.y - myPosition.z;
	const f32 distance = std::sqrt(dx * dx + dz * dz);
	const f32 target = PLG_HeadingOf(dx, dz);
	const f32 desired = myDesiredSpeed;
	f32 v = myCurrentSpeed;
	const f32 time = v > 0.0f ? distance / v : distance;
	// Differs from the tracked mover in having no 0.2 margin, and a speed above the desired one is
	// braked down gradually instead of being cut.
	if (time - std::sqrt(distance / myRates.mySpeedDeceleration) <= 0.0f || v > desired)
	{
		v = std::max(v - myRates.mySpeedDeceleration * aDt, 0.01f * desired);
	}
	else
	{
		// Cars pull away at half acceleration below 30 percent of the unit's top speed, where
		// tracked vehicles get a boost.
		v += myRates.mySpeedAcceleration * aDt * (v < 0.3f * UnitMaxSpeed() ? 0.5f : 1.0f);
		v = std::min(v, desired);
	}
	myCurrentSpeed = v;

	// Checked after the speed update because Stop zeroes the speed, which the update would
	// otherwise raise again.
	if (PlanarDistance2To(myDestination) < locVehicleArrivalDistance2)
	{
		Stop();
		return;
	}
	// Tests the present spot, not the next one. The forced turn is asked for once per waypoint or
	// order; after that the car may drive on over blocked ground and so get off it.
	if (!myWasForced && IsBlocked(myPosition.x, myPosition.z))
	{
		// The movement handler turns the car on the spot toward its waypoint.
		myForceTurnFlag = true;
		myWasForced = true;
		return;
	}
	myTurnSpeed = PLG_TurnRateStep(myTurnSpeed, QC_WrapAngleDifference(myMoveHeading - target), myRates.myTurningSpeedAcceleration,
		myRates.myMaxTurningSpeed, aDt);
	// A slow car more than 10 units from its waypoint gets no steering, so it does not spin on the
	// spot. Closer in it may still turn, or it could miss the waypoint.
	if (std::fabs(myTurnSpeed) > 0.01f && v < 0.3f * desired && distance > 10.0f)
		myTurnSpeed = 0.0f;
	PrivTurn(target, aDt);
	// The position moves along the heading just turned, so this comes after PrivTurn.
	PlaceAlongMoveHeading(myPosition.x + std::sin(myMoveHeading) * v * aDt, myPosition.z + std::cos(myMoveHeading) * v * aDt);
}

void PLG_CarMover::ReverseMove(f32 aDt)
{
	f32 distance = 0.0f;
	const f32 target = ReverseTarget(distance);
	const f32 desired = myDesiredSpeed;
	const f32 max = UnitMaxSpeed();
	const f32 time = myCurrentSpeed < 0.0f ? -distance / myCurrentSpeed : distance;
	// Eases off when the waypoint is near for the present speed, or when the car reverses faster
	// than desired: at -6 with 5 desired, 5 < 6 holds.
	ReverseSpeedStep(time - std::sqrt(distance / myRates.mySpeedDeceleration) <= 0.0f || desired < -myCurrentSpeed, aDt);
	if (PlanarDistance2To(myDestination) < locVehicleArrivalDistance2)
		Stop();
	// Read after the possible Stop, which does not end the step: the speed is then 0 and the car
	// keeps its x and z.
	const f32 v = myCurrentSpeed;
	myTurnSpeed = PLG_TurnRateStep(myTurnSpeed, QC_WrapAngleDifference(myMoveHeading - target), myRates.myTurningSpeedAcceleration,
		myRates.myMaxTurningSpeed, aDt);
	// In reverse, steering needs more than a fifth of the top speed, whatever the distance.
	if (std::fabs(myTurnSpeed) > 0.01f && v > -0.2f * max)
		myTurnSpeed = 0.0f;
	PrivTurn(target, aDt);
	const f32 newX = myPosition.x + v * std::sin(myMoveHeading) * aDt;
	const f32 newZ = myPosition.z + v * std::cos(myMoveHeading) * aDt;
	// Tests the spot ahead of the move. When it is blocked the car stays where it is and asks for
	// a forced turn, leaving myHeading as it was although myMoveHeading has already turned.
	if (IsBlocked(newX, newZ))
	{
		myForceTurnFlag = true;
		return;
	}
	PlaceAlongMoveHeading(newX, newZ);
}
