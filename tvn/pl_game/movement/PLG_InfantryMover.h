// The unit mover of foot soldiers (mover blocks "InfantryMover", path type
// 0): turns with a limited, accelerating turn rate, walks along its facing,
// slows down while its facing is far off the waypoint, brakes so as to creep
// into its arrival circle (2 world units) and sticks to the ground.
//
// Persistent type "PLG_InfantryMover": the common members of
// PLG_AbstractUnitMover, then
//
//   member                        bytes  meaning
//   "myStoppedFlag"                1     the unit stands (arrived or stopped)
//   "mySpeedDeceleration"          4     the base speed
//   "mySpeedAcceleration"          4     the base speed
//   "myTurningSpeedAcceleration"   4     10, radians per second squared
//   "myMaxTurningSpeed"            4     3.14, radians per second
//
//   "myTurnRate"                   4     current turn rate, radians per second
//   "myLastSideFlag"               1     the side of the facing the waypoint lay on
//   "myArrivalAnnouncedFlag"       1     the early arrival notice went out
//
// The four rates are set again after every load, whatever was stored. The
// last three keep a loaded walk on the track of the walk that never
// stopped. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_AbstractUnitMover.h"

class PLG_InfantryMover : public PLG_AbstractUnitMover, public PLCO_Persistent<PLG_InfantryMover>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_InfantryMover";

	// Reads "mySpeed" of the mover block (0 when absent); the base speed is
	// that times the data's mover speed modifier.
	[[nodiscard]] static PLG_InfantryMover* Create(const Ice* aBlock, const Args& anArgs);

	explicit PLG_InfantryMover(const Args& anArgs);

	void NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag) override;
	QC_Vector3f Stop() override;
	bool HasArrived() const override { return myStoppedFlag; }
	void CopyFrom(const PLG_AbstractUnitMover& anOther) override;
	bool HasAnnouncedArrival() const override { return myArrivalAnnouncedFlag; }
	void UpdatePositionState(f32 aDt) override;
	void UpdateHeadingState(f32 aDt) override;
	void DeferGroundHeight(bool aFlag) override;

	f32 GetTurnRate() const { return myTurnRate; }

private:
	void PrivSetRates();
	void PrivTurnRate(f32 aTargetHeading, f32 aSpeedCap, f32 aDt);
	void PrivSpeed(f32 aTargetHeading, f32 aDistance, f32 aDt);
	// Samples the ground height a deferred sub-step left out.
	void PrivSettleHeight();

	bool myStoppedFlag;
	f32 myTurnRate;
	f32 myTurningSpeedAcceleration;
	f32 myMaxTurningSpeed;
	f32 mySpeedDeceleration;
	f32 mySpeedAcceleration;
	bool myLastSideFlag;
	bool myArrivalAnnouncedFlag;
	// Not stored: on only inside a predicted handler's sub-steps.
	bool myDeferHeightFlag;
	bool myHeightDueFlag;
	// Not stored: the sine and cosine of the heading of the bits
	// myTrigHeadingBits, kept because a walk keeps its heading for many
	// sub-steps (all bits set, a NaN no heading has: none yet).
	u32 myTrigHeadingBits;
	f32 myHeadingSine;
	f32 myHeadingCosine;
};
