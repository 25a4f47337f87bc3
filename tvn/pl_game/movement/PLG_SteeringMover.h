// The unit mover of wheeled vehicles with a steering wheel and two axles
// (mover block "SteeringMover", path type 4): the vehicle turns only by
// rolling, the steering position ("myTurnSpeed", in [-1, 1], equal to the
// turn rate in radians per second) changes at a fixed rate (4 per second
// forward, 2 in reverse), the back axle follows the front, and the point
// ahead of the front axle is tested for leaving the map or entering a
// blocked area. Start by reversing, the reverse move, forced turns and the
// turn without driving (at a fixed 1.9 radians per second) are those of the
// car (PLG_WheeledMover).
//
// Persistent type "PLG_SteeringMover": the common members, then
// "myStoppingFlag", "myStoppedFlag", "myLastLeftOfTargetFlag",
// "myLastMoveBackwardsFlag" (1 byte each), "myMoveHeading",
// "myCurrentTurningSpeed", "myTurnSpeed" (4 each), "myStartBackwards",
// "myWasForced" (1 each). The rates and axle distances
// ("myDistanceToFrontWheelPair", "myDistanceToBackWheelPair") come from the
// mover block again after a load. Main thread only.
#pragma once

#include "PLG_VehicleMover.h"

class PLG_SteeringMover : public PLG_WheeledMover, public PLCO_Persistent<PLG_SteeringMover>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_SteeringMover";

	[[nodiscard]] static PLG_SteeringMover* Create(const Ice* aBlock, const Args& anArgs);

	PLG_SteeringMover(const Args& anArgs, const PLG_VehicleRates& aRates, f32 aFrontAxle, f32 aBackAxle);

	void NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag) override;
	void CopyFrom(const PLG_AbstractUnitMover& anOther) override;
	void UpdateHeadingState(f32 aDt) override;

protected:
	void ForwardMove(f32 aDt) override;
	void ReverseMove(f32 aDt) override;

private:
	// Moves the steering position toward aTarget at aRate per second.
	void PrivSteer(f32 aTarget, f32 aRate, f32 aDt);
	// The vehicle placed its back axle distance ahead of its back axle
	// after the axle rolled along the move heading for aDt.
	QC_Vector3f PrivRolled(f32 aDt) const;

	bool myStoppingFlag;
	f32 myFrontAxle;
	f32 myBackAxle;
};
