// The unit movers of ground vehicles.
//
// PLG_VehicleMover (mover blocks "TankMover" and "AmphibiousTankMover"): a
// tracked vehicle that turns its hull on the spot. Its direction of travel
// ("myMoveHeading") follows the hull only while the hull points within 0.5
// radians of the waypoint; otherwise it keeps its old direction while it
// turns and slows, and a vehicle at rest stays at rest until it faces its
// waypoint. Persistent type "PLG_VehicleMover": the common members, then
// "myStoppedFlag" (1 byte), "myMoveHeading" (4), "myCurrentTurningSpeed" (4).
//
// PLG_CarMover (mover block "VehicleMover"): a wheeled vehicle that turns
// only while it rolls, with a turn rate that builds up and dies down. An
// order whose first waypoint lies more than 1.8 radians off its direction of
// travel starts by reversing ("myStartBackwards") until the car faces within
// 0.9 radians; a position that would leave the map or enter a blocked area
// turns into a forced turn on the spot, at most once per waypoint
// ("myWasForced"). Persistent type "PLG_CarMover": the common members, then
// "myStoppedFlag", "myLastLeftOfTargetFlag", "myLastMoveBackwardsFlag" (1
// byte each), "myMoveHeading", "myCurrentTurningSpeed", "myTurnSpeed" (4
// each), "myStartBackwards", "myWasForced" (1 each).
//
// The rates come from the mover block ("myTurningSpeedAcceleration",
// "myMaxTurningSpeed", "mySpeedAcceleration", "mySpeedDeceleration", 0 when
// absent) and are not stored: a loaded mover takes them from data again.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_AbstractUnitMover.h"

// The rates of a ground vehicle's mover block.
struct PLG_VehicleRates
{
	f32 myTurningSpeedAcceleration = 0.0f;
	f32 myMaxTurningSpeed = 0.0f;
	f32 mySpeedAcceleration = 0.0f;
	f32 mySpeedDeceleration = 0.0f;
	bool myAmphibiousFlag = false;

	// Reads the block's rates; amphibious for "AmphibiousTankMover" blocks.
	static PLG_VehicleRates Read(const Ice* aBlock);
};

// The turn-rate step of the ground vehicles for a signed heading error
// anError (current minus target, wrapped): the rate grows toward the error
// by anAcceleration x aDt and is clamped to [-aMax, aMax].
[[nodiscard]] f32 PLG_TurnRateStep(f32 aRate, f32 anError, f32 anAcceleration, f32 aMax, f32 aDt);

// The base of the wheeled movers: the blocked-point test and the ground
// height with the water rule of amphibious vehicles.
class PLG_GroundVehicleMover : public PLG_AbstractUnitMover
{
public:
	PLG_GroundVehicleMover(const Args& anArgs, const PLG_VehicleRates& aRates);

	const PLG_VehicleRates& GetRates() const { return myRates; }

protected:
	// Outside the map's cells or inside a blocking area of the unit's path
	// layer; never blocked without a path handler.
	bool IsBlocked(f32 aX, f32 aZ) const;
	// The ground height; amphibious vehicles float on the water.
	f32 VehicleGroundHeight(f32 aX, f32 aZ) const;
	// The handler's target heading, 100 (none) without a handler.
	f32 HandlerTargetHeading() const;

	PLG_VehicleRates myRates;
};

class PLG_VehicleMover : public PLG_GroundVehicleMover, public PLCO_Persistent<PLG_VehicleMover>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_VehicleMover";

	[[nodiscard]] static PLG_VehicleMover* Create(const Ice* aBlock, const Args& anArgs);

	PLG_VehicleMover(const Args& anArgs, const PLG_VehicleRates& aRates);

	void NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag) override;
	QC_Vector3f Stop() override;
	bool HasArrived() const override { return myStoppedFlag; }
	void SetHeading(f32 aHeading) override;
	void CopyFrom(const PLG_AbstractUnitMover& anOther) override;
	void UpdatePositionState(f32 aDt) override;
	void UpdateHeadingState(f32 aDt) override;
	void DeferGroundHeight(bool aFlag) override;

	f32 GetMoveHeading() const { return myMoveHeading; }
	f32 GetCurrentTurningSpeed() const { return myCurrentTurningSpeed; }

private:
	void PrivForwardSpeed(f32 aDistance, f32 anError, f32 aDt);
	void PrivReverseSpeed(f32 aDistance, f32 anError, f32 aDt);
	// Samples the ground height a deferred sub-step left out.
	void PrivSettleHeight();

	bool myStoppedFlag;
	f32 myMoveHeading;
	f32 myCurrentTurningSpeed;
	// Not stored: on only inside the sub-steps of a step or a prediction.
	bool myDeferHeightFlag;
	bool myHeightDueFlag;
};

// The common part of the wheeled movers (PLG_CarMover, PLG_SteeringMover):
// the state they share, the start by reversing, the choice between the
// forward and the reverse move, and the turn without driving.
class PLG_WheeledMover : public PLG_GroundVehicleMover
{
public:
	PLG_WheeledMover(const Args& anArgs, const PLG_VehicleRates& aRates);

	void NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag) override;
	QC_Vector3f Stop() override;
	bool HasArrived() const override { return myStoppedFlag; }
	void SetWaypoint(f32 aX, f32 aZ) override;
	void SetHeading(f32 aHeading) override;
	void UpdatePositionState(f32 aDt) override;

	f32 GetMoveHeading() const { return myMoveHeading; }
	f32 GetTurnSpeed() const { return myTurnSpeed; }
	bool GetStartBackwardsFlag() const { return myStartBackwards; }
	bool GetWasForcedFlag() const { return myWasForced; }

protected:
	virtual void ForwardMove(f32 aDt) = 0;
	virtual void ReverseMove(f32 aDt) = 0;
	// Turns the look heading toward the handler's heading by at most aRate
	// radians per second without driving.
	void TurnWithoutDriving(f32 aRate, f32 aDt);
	// The reverse move's steering target: the tail toward the waypoint when
	// backing up, else the front; aDistance gets the planar distance.
	f32 ReverseTarget(f32& aDistance) const;
	// The reverse move's speed step (speeds are negative): with
	// anEaseOffFlag the speed rises toward 0 by the acceleration, else it
	// falls toward -desired by the deceleration.
	void ReverseSpeedStep(bool anEaseOffFlag, f32 aDt);
	// Puts the vehicle at (aX, aZ) on the ground, driving along the move
	// heading at the current speed.
	void PlaceAlongMoveHeading(f32 aX, f32 aZ);

	f32 myMoveHeading;
	f32 myCurrentTurningSpeed;
	f32 myTurnSpeed;
	bool myStoppedFlag;
	bool myLastLeftOfTargetFlag;
	bool myLastMoveBackwardsFlag;
	bool myStartBackwards;
	bool myWasForced;
};

class PLG_CarMover : public PLG_WheeledMover, public PLCO_Persistent<PLG_CarMover>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_CarMover";

	[[nodiscard]] static PLG_CarMover* Create(const Ice* aBlock, const Args& anArgs);

	PLG_CarMover(const Args& anArgs, const PLG_VehicleRates& aRates);

	void CopyFrom(const PLG_AbstractUnitMover& anOther) override;
	void UpdateHeadingState(f32 aDt) override { TurnWithoutDriving(myRates.myMaxTurningSpeed, aDt); }

protected:
	void ForwardMove(f32 aDt) override;
	void ReverseMove(f32 aDt) override;

private:
	// The turn-rate step and the turn of the move heading it gives.
	void PrivTurn(f32 aTarget, f32 aDt);
};
