// The unit mover of helicopters (mover block "CopterMover", path type 3).
// It plans a three-dimensional route of 30 points to each waypoint
// (PLG_MovementSpline), follows it with a speed controller that also sets a
// target pitch and bank, turns its body toward its route, the handler's
// heading or its weapon set's target, and holds a flying height chosen from
// its height band and from the match's altitude slots, so that copters over
// one area fly at different heights. Stop turns an order into a glide of
// about one second.
//
// Persistent type "PLG_CopterMover": the common members, then "myIsStopped"
// (1 byte), "myTargetPitch" (4), "myTargetBank" (4), "myTurnFlag" (1); then,
// so that a loaded flight goes on the track of the flight that never
// stopped, "myStoppingFlag" (1), "myVerticalSpeed" (4), "myYawRate" (4),
// "myPitchRate" (4), "mySlotIndex" (4: the altitude slot held, -1 none),
// "mySlotCell" (4: the cell the slot is held in; a loaded slot outside the
// grid or held twice is refused) and "myIdleHeight" (4). The route
// persists itself. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_MovementSpline.h"
#include "QC_GrowingArray.h"

// The match's altitude slots: a square grid of cells over the map, each with
// 100 one-byte slots; slot i stands for the height band [5i, 5i + 5). A copter
// holds no more than one slot. Every index is checked: a cell or slot
// outside the grid is never claimed nor released.
class PLG_AltitudeSlots
{
public:
	static constexpr s32 ourSlotsPerCell = 100;
	static constexpr f32 ourSlotHeight = 5.0f;

	PLG_AltitudeSlots(f32 anOriginX, f32 anOriginZ, f32 aCellSize, s32 aCellCount);

	// The cell under (aX, aZ); -1 outside the grid.
	s32 CellAt(f32 aX, f32 aZ) const;
	bool IsHeld(s32 aCell, s32 aSlot) const;
	// The first free slot in [aLow, aHigh) of aCell, claimed; -1 when none.
	s32 ClaimFirstFree(s32 aCell, s32 aLow, s32 aHigh);
	// Claims exactly aSlot; false when it is held or outside.
	bool Claim(s32 aCell, s32 aSlot);
	void Release(s32 aCell, s32 aSlot);

	// The match's slots while a game runs (set by PLG_Game); null: copters
	// fly at their unslotted height.
	static PLG_AltitudeSlots* ourInstance;

private:
	bool PrivIsValid(s32 aCell, s32 aSlot) const;

	f32 myOriginX;
	f32 myOriginZ;
	f32 myCellSize;
	s32 myCellCount;
	QC_GrowingArray<u8> mySlots;
};

class PLG_CopterMover : public PLG_AbstractUnitMover, public PLCO_Persistent<PLG_CopterMover>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_CopterMover";

	// The flight data of a mover block, each 0 when absent.
	struct FlightData
	{
		f32 myMinMovingHeight = 0.0f;
		f32 myMaxMovingHeight = 0.0f;
		f32 myIdleHeight = 0.0f;
		f32 myMaxIdleHeight = 0.0f;
		f32 myTurningAcceleration = 0.0f;
		f32 myMovingAcceleration = 0.0f;
		f32 myTurnToTargetDistance = 0.0f;
		f32 myStrafeDistance = 0.0f;
		f32 myMinTurnRadius = 0.0f;
		f32 myMaxTurnRadius = 0.0f;
		f32 myMaxPitch = 0.0f;
		f32 myMaxBank = 0.0f;
		f32 myPitchAcceleration = 0.0f;
		f32 myBankRate = 0.0f;
		f32 myHeightSpeed = 0.0f;

		static FlightData Read(const Ice* aBlock);
	};

	[[nodiscard]] static PLG_CopterMover* Create(const Ice* aBlock, const Args& anArgs);

	PLG_CopterMover(const Args& anArgs, const FlightData& aData);
	~PLG_CopterMover() override;

	void NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag) override;
	QC_Vector3f Stop() override;
	bool HasArrived() const override;
	bool IsAtWaypoint() const override;
	void SetForceTurn(bool aFlag) override;
	void SetWaypoint(f32 aX, f32 aZ) override;
	void SetPosition(const QC_Vector3f& aPosition) override;
	void CopyFrom(const PLG_AbstractUnitMover& /*anOther*/) override {}
	void DebugDraw() override { myRoute.DebugDraw(); }
	void UpdateForwardVector() override;
	void UpdatePositionState(f32 aDt) override;
	void UpdateHeadingState(f32 aDt) override;

	const PLG_MovementSpline& GetRoute() const { return myRoute; }
	f32 GetIdleHeight() const { return myData.myIdleHeight; }
	s32 GetSlotIndex() const { return mySlotIndex; }
	bool IsStopping() const { return myStoppingFlag; }
	bool GetTurnFlag() const { return myTurnFlag; }

private:
	// The point above (aX, aZ) at aHeight over the ground, the water, the
	// forest and the objects within 20.
	QC_Vector3f PrivFlyingPoint(f32 aX, f32 aZ, f32 aHeight) const;
	f32 PrivTurnRadius() const;
	void PrivReplan();
	void PrivPlanStraight();
	bool PrivPlanCurve(f32 aRadius);
	void PrivPlanDirect();
	QC_Vector3f PrivRouteTarget() const;
	bool PrivIsEngaging(QC_Vector3f* aTargetPosition) const;
	f32 PrivSlotHeight(f32 aBase, f32 aRange);
	void PrivReleaseSlot();
	f32 PrivPlanarSpeed() const;

	FlightData myData;
	bool myIsStopped;
	bool myTurnFlag;
	bool myStoppingFlag;
	f32 myTargetBank;
	f32 myTargetPitch;
	f32 myVerticalSpeed;
	f32 myYawRate;
	f32 myPitchRate;
	PLG_MovementSpline myRoute;
	s32 mySlotCell;
	s32 mySlotIndex;
};
