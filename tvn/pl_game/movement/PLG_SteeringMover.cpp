/*
 * Drives a two-axle vehicle by changing a steering position over time and rolling the back axle
 * along the move heading. In each step ForwardMove or ReverseMove sets the speed first, then
 * PrivSteer adjusts myTurnSpeed, which is integrated into myMoveHeading, and PrivRolled turns
 * heading and speed into a new position. A blocked step leaves the position alone and raises
 * myForceTurnFlag instead. The order matters, since PrivSteer may still lower the speed that
 * PrivRolled uses.
 */
#include "PLG_SteeringMover.h"

#include "Ice.h"
#include "QC_Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locForwardSteeringRate = 4.0f;
	constexpr f32 locReverseSteeringRate = 2.0f;
	constexpr f32 locTurnWithoutDrivingRate = 1.9f;
	// Squared, so the vehicle arrives within 2 units of its destination.
	constexpr f32 locArrivalDistance2 = 4.0f;
}

PLG_SteeringMover* PLG_SteeringMover::Create(const Ice* aBlock, const Args& anArgs)
{
	const Args args = PLG_UnitMoverArgs(aBlock, anArgs);
	const f32 back = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDistanceToBackWheelPair", aBlock);
	const f32 front = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDistanceToFrontWheelPair", aBlock);
	return new PLG_SteeringMover(args, PLG_VehicleRates::Read(aBlock), front, back);
}

PLG_SteeringMover::PLG_SteeringMover(const Args& anArgs, const PLG_VehicleRates& aRates, f32 aFrontAxle, f32 aBackAxle)
	: PLG_WheeledMover(anArgs, aRates)
	, PLCO_Persistent<PLG_SteeringMover>(anArgs.myInstanceId)
	, myStoppingFlag(false)
	, myFrontAxle(aFrontAxle)
	, myBackAxle(aBackAxle)
{
	// The common members are registered first and the order here is the stored order, so
	// reordering these calls changes the saved layout. LoadMembers comes last because it can only
	// fill members already registered.
	RegisterCommonMembers(*this);
	AddMemoryMember("myStoppingFlag", &myStoppingFlag);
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

void PLG_SteeringMover::NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag)
{
	PLG_WheeledMover::NewMoveOrder(aDestination, aWaypoint, aDesiredSpeed, aMoveBackwardsFlag);
	myStoppingFlag = false;
}

// The other mover must be a PLG_SteeringMover too, as the cast is not checked. The steering
// position, the axle distances and the rates are not copied.
void PLG_SteeringMover::CopyFrom(const PLG_AbstractUnitMover& anOther)
{
	PLG_AbstractUnitMover::CopyFrom(anOther);
	const PLG_SteeringMover& other = static_cast<const PLG_SteeringMover&>(anOther);
	myLastLeftOfTargetFlag = other.myLastLeftOfTargetFlag;
	myLastMoveBackwardsFlag = other.myLastMoveBackwardsFlag;
	myMoveHeading = other.myMoveHeading;
	myCurrentTurningSpeed = other.myCurrentTurningSpeed;
	myStoppedFlag = other.HasArrived();
	myStoppingFlag = false;
}

void PLG_SteeringMover::UpdateHeadingState(f32 aDt)
{
	TurnWithoutDriving(locTurnWithoutDrivingRate, aDt);
}

void PLG_SteeringMover::PrivSteer(f32 aTarget, f32 aRate, f32 aDt)
{
	const f32 error = std::fabs(QC_WrapAngleDifference(aTarget - myMoveHeading));
	if (error == 0.0f)
		return;
	// Half the turn rate is weighed against the remaining angle to decide when to straighten. At
	// 0.8 with 0.3 radians left, 0.4 >= 0.3, so the wheel starts back; at rate 4 and a step of
	// 0.05 s it moves by 0.2 to 0.6.
	if (std::fabs(myTurnSpeed) * 0.5f >= error)
	{
		// Near the target heading the wheel goes back to the centre.
		myTurnSpeed += myTurnSpeed < 0.0f ? aRate * aDt : -aRate * aDt;
	}
	else
	{
		myTurnSpeed += QC_WrapAngleDifference(aTarget - myHeading) >= 0.0f ? aRate * aDt : -aRate * aDt;
		// Fast vehicles brake while they steer. Reversing speeds are negative and do not enter
		// this branch.
		if (myCurrentSpeed > 0.5f * UnitMaxSpeed())
			myCurrentSpeed -= myRates.mySpeedDeceleration * aDt;
	}
	myTurnSpeed = std::clamp(myTurnSpeed, -1.0f, 1.0f);
}

// The vehicle pivots about its back axle, not its centre. With both headings 0 (along +z), z = 5,
// a back axle distance of 2, speed 10 and a step of 0.1 s, the axle goes from 3 to 4 and the
// vehicle ends at 6.
QC_Vector3f PLG_SteeringMover::PrivRolled(f32 aDt) const
{
	const f32 backX = myPosition.x - myBackAxle * std::sin(myHeading);
	const f32 backZ = myPosition.z - myBackAxle * std::cos(myHeading);
	const f32 dirX = std::sin(myMoveHeading);
	const f32 dirZ = std::cos(myMoveHeading);
	return QC_Vector3f(backX + myCurrentSpeed * dirX * aDt + myBackAxle * dirX, myPosition.y, backZ + myCurrentSpeed * dirZ * aDt + myBackAxle * dirZ);
}

void PLG_SteeringMover::ForwardMove(f32 aDt)
{
	const f32 dx = myCurrentWaypoint.x - myPosition.x;
	const f32 dz = myCurrentWaypoint.y - myPosition.z;
	const f32 distance = std::sqrt(dx * dx + dz * dz);
	const f32 target = PLG_HeadingOf(dx, dz);
	const f32 desired = myDesiredSpeed;
	const f32 max = UnitMaxSpeed();
	f32 v = myCurrentSpeed;
	// Braking distance plus the way covered in this step. At speed 10, deceleration 5 and a step
	// of 0.1 s, braking starts 11 units from the waypoint.
	if (distance <= v * v / (2.0f * myRates.mySpeedDeceleration) + v * aDt)
	{
		// The floor of a tenth of the desired speed keeps the vehicle rolling until it gets there.
		v = std::max(v - myRates.mySpeedDeceleration * aDt, 0.1f * desired);
	}
	else
	{
		// Pulls away at half acceleration below 30% of top speed; a vehicle still under a tenth of
		// the desired speed gets a full extra step.
		v += myRates.mySpeedAcceleration * aDt * (v < 0.3f * max ? 0.5f : 1.0f);
		if (v < 0.1f * desired)
			v += myRates.mySpeedAcceleration * aDt;
		v = std::min(v, desired);
	}
	myCurrentSpeed = v;

	// Braking looks at the current waypoint but arrival at the final destination, so passing a
	// waypoint does not stop the vehicle.
	if (PlanarDistance2To(myDestination) < locArrivalDistance2)
	{
		Stop();
		return;
	}
	const f32 frontX = myPosition.x + myFrontAxle * std::sin(myHeading);
	const f32 frontZ = myPosition.z + myFrontAxle * std::cos(myHeading);
	// While myWasForced is set the test is skipped, so a vehicle that has just been forced to turn
	// can drive out of the spot that blocked it.
	if (!myWasForced && IsBlocked(frontX, frontZ))
	{
		myForceTurnFlag = true;
		myWasForced = true;
		return;
	}
	PrivSteer(target, locForwardSteeringRate, aDt);
	// A slow vehicle more than 10 units from its waypoint rolls straight to gather speed before it
	// turns.
	if (std::fabs(myTurnSpeed) > 0.01f && myCurrentSpeed < 0.3f * max && distance > 10.0f)
		myTurnSpeed = 0.0f;
	myMoveHeading = QC_WrapAngleOnce(myMoveHeading + myTurnSpeed * aDt);
	const QC_Vector3f rolled = PrivRolled(aDt);
	PlaceAlongMoveHeading(rolled.x, rolled.z);
}

void PLG_SteeringMover::ReverseMove(f32 aDt)
{
	f32 distance = 0.0f;
	const f32 target = ReverseTarget(distance);
	const f32 max = UnitMaxSpeed();
	const f32 v = myCurrentSpeed;
	// ReverseTarget has filled in distance, so it must run before this line.
	ReverseSpeedStep(distance <= std::fabs(v * v / (2.0f * myRates.mySpeedDeceleration) + v * aDt), aDt);

	if (PlanarDistance2To(myDestination) < locArrivalDistance2)
		Stop();
	PrivSteer(target, locReverseSteeringRate, aDt);
	// Speeds are negative here: with a top speed of 10, anything between -2 and 0 is still too
	// slow to steer.
	if (std::fabs(myTurnSpeed) > 0.01f && myCurrentSpeed > -0.2f * max)
		myTurnSpeed = 0.0f;
	myMoveHeading = QC_WrapAngleOnce(myMoveHeading + myTurnSpeed * aDt);
	const QC_Vector3f rolled = PrivRolled(aDt);
	// In reverse the rolled position itself is tested, not a point at the front axle. The move
	// heading has already changed when the step is refused.
	if (IsBlocked(rolled.x, rolled.z))
	{
		myForceTurnFlag = true;
		return;
	}
	PlaceAlongMoveHeading(rolled.x, rolled.z);
}
