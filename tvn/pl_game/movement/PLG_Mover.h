// The unit part that makes a unit move: every move order of the game ends
// in one of its operations (move to a position, along a path searched by
// index, follow another unit, stop, slow down). It owns the unit's movement
// handler, which holds the order's target, drives the unit mover of the
// unit's class and asks the path handler for waypoints, and two predicted
// handlers that run the movement ahead in time for the avoidance. Once per
// simulation step it advances the handler in fixed sub-steps of 0.016 s (and
// one shorter remainder), so that the same orders give the same tracks at
// any frame rate, and copies the unit mover's position and angles into the
// unit.
//
// Made by the unit's infestation for the mover blocks whose unit mover this
// build has (PLG_UnitParasiteRegistry). Persistent type "PLG_Mover" with the
// unit's instance id n; it stores its three times as time members
// ("myLastUpdateTime", "myLastFreeTime", "myAvoidanceReleaseTime"), its
// handler (id 3n) and its targets (2n or 2n + 1, alternating so that a
// replaced target and its successor never share an id) store themselves;
// the predicted handlers take 3n + 1 and 3n + 2 and store their rings of
// predicted states, which last from step to step (refreshed from the
// handler only when it reports a change).
//
// Orders answer true when accepted; a refused order changes nothing but the
// blocker id. Events: MoverIsMoving to every player (the waypoint only to
// the owner) when an order was accepted; the handler sends MoverHalted and
// UnitStopped. Times are game seconds. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_MovementHandler.h"
#include "PLG_PathHandler.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_UnitParasite.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLG_AbstractUnitMover;
class PLG_PathHandler;
class PLG_Unit;
class PLG_UnitMoverTarget;
class TVNO_Hull;

class PLG_Mover : public PLG_UnitParasite,
				  public PLCO_Persistent<PLG_Mover>,
				  public PLG_OrderMover,
				  public PLG_MoverPart,
				  public PLG_PathHandler::Follower
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Mover";

	// The part factory of the registry: null (logged) when aBlock has no
	// unit mover in this build.
	[[nodiscard]] static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The unit's mover part, or null when it has none.
	static PLG_Mover* Of(const PLG_Unit& aUnit);
	// Whether a move order may send a mover of path type anOwnPathType
	// along the mesh of anOverride (-1: its own, always valid). Path types:
	// 0 infantry, 1 vehicles, 2 amphibians, 3 helicopters, 4 steering
	// vehicles, and 5, which the data does not name.
	static bool IsOverridePathTypeValid(s32 anOverride, s32 anOwnPathType);

	PLG_Mover(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	~PLG_Mover() override;

	bool IsUsable() const { return myHandler->IsUsable(); }

	// Parasite operations.
	void DebugDraw() override {}
	void OnUnitInit(bool /*anInitFlag*/) override {}
	void ShiftTimes(f32 aDelta) override;
	[[nodiscard]] bool Update() override;

	// Orders. A heading of 95 or more means none; a speed of 0 (or above the
	// unit's maximum) is the unit mover's base speed; a path type override
	// of -1 means none.
	bool MoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride) override;
	// The same with the path searched by path index.
	bool MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride);
	bool Follow(const PLG_Unit& aUnit, f32 aRange, f32 aSpeed, s32 aPathTypeOverride);
	void Stop(bool aFullFlag);

	// The orders' view (PLG_OrderMover). The group path order hands on its
	// first value as the backwards flag and its second as the path type
	// override; the facing is not the mover's business.
	bool MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, const QC_Vector3f& aFacing, f32 aHeading, f32 aSpeed,
		s32 aValue, s32 anOtherValue) override;
	bool Follow(PLG_Unit* aTarget, f32 aDistance, f32 aValue, s32 aPathType) override;
	// Moves to the building's access point nearest to the unit, without a
	// final heading, at the base speed; nothing for no building.
	void SetBuildingTarget(PLG_OrderBuilding* aBuilding) override;
	// A stop that keeps the unit's position as its target (see Stop).
	void StopMovement() override { Stop(false); }
	void ResetPredictions() override { PrivRefreshPredictions(); }
	bool GetMoveTarget(QC_Vector3f& aTarget) const override;
	bool IsMoving() const override { return myHandler->IsMoving(); }
	bool HasPendingTarget() const override { return false; }
	f32 EstimatePathLength(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const override;

	// The path handler's view of the mover while it builds a detour.
	QC_Vector3f GetPredictedPosition() const override { return myPredictedState.myPosition; }
	QC_Vector2f GetPredictedWaypoint() const override { return QC_Vector2f(myPredictedState.myWaypoint.x, myPredictedState.myWaypoint.z); }
	void SetWaypoint(const QC_Vector2f& aWaypoint) override { SetWaypoint(aWaypoint.x, aWaypoint.y); }
	void SetDetourWaypoint(const QC_Vector2f& aWaypoint) override { myHandler->SetWaypoint(aWaypoint.x, aWaypoint.y); }
	// A negative blocker id keeps the stored one.
	void SlowDown(s32 aBlockerId, f32 aSpeedFactor, f32 aDuration);
	void ForceTurnTowardsWaypoint();

	// Position, heading and path.
	void SetPosition(const QC_Vector3f& aPosition) override;
	void SetHeading(f32 aHeading);
	void SetStaticHeading(bool aTurnFlag, f32 aHeading);
	void SetWaypoint(f32 aX, f32 aZ);
	void AdvanceWaypoint() override;
	bool IsPassable(const QC_Vector3f& aPosition) const;
	f32 GetPathDistanceTo(const QC_Vector3f& aPoint) const;
	// Whether a move to aDestination should be driven in reverse: within 50
	// m, more than 0.7 pi off the body heading, with a free straight line.
	bool ShouldMoveBackwards(const QC_Vector3f& aDestination) const;
	// The unit's movement at game time aTime (see the handlers).
	const PLG_PredictedState& PredictState(f32 aTime, bool aUseBFlag, bool aResetFlag);
	bool CheckPathAgainstHull(const TVNO_Hull& aHull);

	// Queries.
	bool IsTurning() const;
	bool IsForceTurning() const;
	bool IsHeld() const;
	bool HasBeenHeldFor(f32 aSeconds) const;
	f32 GetCurrentSpeed() const;
	QC_Vector3f GetVelocity() const;
	const QC_Vector3f& GetForwardVector() const;
	f32 GetOriginalSpeed() const { return myHandler->GetOriginalSpeed(); }
	f32 GetBaseSpeed() const override;
	PLG_UnitMoverTarget* GetTarget() const { return myHandler->GetTarget(); }
	PLG_PathHandler* GetPathHandler() const { return myHandler->GetPathHandler(); }
	PLG_MovementHandler& GetMovementHandler() const { return *myHandler; }
	s32 GetPathType() const override { return myHandler->GetPathType(); }
	s32 GetBlockerId() const { return myBlockerId; }
	f32 GetAvoidanceReleaseTime() const { return myAvoidanceReleaseTime; }
	void SetAvoidanceReleaseTime(f32 aTime) { myAvoidanceReleaseTime = aTime; }
	f32 GetLastFreeTime() const { return myLastFreeTime; }
	// Whether the avoidance tests the unit (the path handler's flag). A unit
	// released from a jam (MakeAvoidable(false)) is tested again once its
	// release time (0 or more) has passed: the flag is then set again.
	bool IsAvoidable();
	void MakeAvoidable(bool aFlag);

	// Copies the unit mover's position, heading, look heading, pitch and
	// bank into the unit.
	void PushStateToUnit();

private:
	// The id of a new target: 2n, or 2n + 1 when the current target has 2n.
	u32 PrivNextTargetId() const;
	bool PrivStartMove(PLG_UnitMoverTarget* aTarget, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride, s32 aPathIndex);
	void PrivFeedMoveInput();
	void PrivRefreshPredictions();
	void PrivFixedSteps(f32 anElapsed);
	// A refresh in the middle of the sub-steps, with the height of aMover
	// sampled first.
	void PrivSettledRefresh(PLG_AbstractUnitMover& aMover);
	bool PrivIsLeavingOrBeingLeft() const;

	s32 myBlockerId;
	f32 myLastUpdateTime;
	f32 myLastFreeTime;
	f32 myAvoidanceReleaseTime;
	PLG_MovementHandler* myHandler;
	PLG_PredictedMovementHandler* myPredictedA;
	PLG_PredictedMovementHandler* myPredictedB;
	PLG_PredictedState myPredictedState;
	bool myWaitingForTransitionFlag;
	bool myLastBackwardsFlag;
	s16 myLastPathTypeOverride;
};
