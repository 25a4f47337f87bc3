// Carries out one unit's current move order. The handler owns the order's
// mover target, the unit mover of the unit's class and the unit's path
// handler. Given a target it checks (and if need be shifts) the destination,
// requests a path and starts the unit mover; in each sub-step the unit's
// mover parasite (PLG_Mover) gives it, it walks the unit along the path
// waypoint by waypoint, re-plans every 2 s toward a moving target, halts and
// resumes, and ends the order on arrival or when a followed unit is gone.
//
// PLG_PredictedMovementHandler runs a copy of a handler's movement ahead in
// time (for the avoidance of units among each other): it owns a unit mover
// of its own and borrows its parent's path handler and target. Its ring of
// four predicted states lasts from step to step: a prediction for a time
// the ring holds is that entry, a later one goes on from the latest entry,
// and only a refresh from the parent (the mover's, when the handler reports
// a change) or an earlier time starts it again.
//
// Persistence: type "PLG_MovementHandler" (the predicted handlers share it).
// Members, in the saved stream's order:
//
//   member                        stored as      meaning
//   "myDynamicStopFlag"           1 byte         kept for the stream; unused
//   "myHasTargetFlag"             1 byte         an order is active
//   "myMovementIsDynamicFlag"     1 byte         kept for the stream; unused
//   "myTurnToTargetFlag"          1 byte         turn to the final heading after arrival
//   "myOptimizePathOverrideFlag"  1 byte         optimise the waypoint in the next update
//   "myOriginalSpeed"             4 bytes        speed of the current order
//   "myStaticHeading"             4 bytes        final heading; 95 or more: none
//   "myIsMovingFlag"              1 byte         the unit is under way
//   "myLastUpdatedTime"           time member    last re-plan toward a moving target
//   "myHaltEndTime"               time member    end of the current slow-down or halt
//
// A predicted handler stores these too (its own copy's values), then its
// ring: "myRing0" to "myRing3" (the saved part of each state, 44 bytes, see
// PLG_PredictedState) each followed by its time member "myRingTime0" to
// "myRingTime3", the index of the latest entry "myLatest" (0 to 3) and
// "myDirtyFlag" (the next prediction starts from the parent). Its unit
// mover stores itself; the target is the parent's.
//
// The target is one dynamic member of its own type name
// ("PLG_PositionUnitMoverTarget" or "PLG_UnitUnitMoverTarget") keyed by its
// instance id, with the integer parameter "key" (the same id). The unit
// mover and the path handler store themselves.
//
// Events go to every player through the unit's player container:
// MoverIsMoving (the waypoint only to the owner), MoverHalted, UnitStopped.
// Times are game seconds (QI_Time::ourCurrentTime). Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <cstddef>

class Ice;
class PLG_AbstractUnitMover;
class PLG_PathHandler;
class PLG_Unit;
class PLG_UnitMoverTarget;
class TVNO_Hull;

class PLG_MovementHandler : public PLCO_Persistent<PLG_MovementHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_MovementHandler";

	// Makes the handler of a unit's mover entry aBlock with instance id
	// anId: the unit mover of the block's type (same id) and, unless
	// aPathHandler is given (the predicted handlers share their parent's),
	// a path handler of the block's path type. Check IsUsable afterwards.
	PLG_MovementHandler(u32 anId, PLG_Unit& aUnit, const Ice* aBlock, PLG_PathHandler* aPathHandler = nullptr);
	// Deletes the target, the unit mover and the path handler it owns.
	~PLG_MovementHandler() override;
	PLG_MovementHandler(const PLG_MovementHandler&) = delete;
	PLG_MovementHandler& operator=(const PLG_MovementHandler&) = delete;

	// False when the block has no unit mover in this build (logged).
	bool IsUsable() const { return myUnitMover && myPathHandler; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// One sub-step of aDt seconds; true when something the predictions
	// depend on changed.
	virtual bool Update(f32 aDt, bool anOptimizeFlag);
	virtual bool IsMoving() { return myIsMovingFlag; }
	// A full stop ends the order; otherwise the unit keeps a position target
	// where it stands, which ends by arrival in the next update (so the
	// players hear UnitStopped twice). Returns false.
	virtual bool Stop(bool aFullFlag);
	// True while, with no order active, the unit still turns to its final
	// heading.
	virtual bool IsTurningToTarget();
	// Tells the players that the unit halts (the infantry mover's early
	// arrival notice).
	virtual void Halt();
	// Ends the order; true.
	virtual bool Clear();

	// Takes over aTarget (owned from now on, deleted on failure) and starts
	// the move; false when the destination is unusable or no path is found.
	bool SetTarget(PLG_UnitMoverTarget* aTarget, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride, s32 aPathIndex);
	// aFactor above 0: the unit goes on at that fraction of its speed; 0: it
	// brakes. For aDuration seconds (0: a random 0.25 to 0.75 s).
	void SlowDown(f32 aFactor, f32 aDuration);
	// Ends a slow-down or halt that is over and a forced turn that is done;
	// true when something changed.
	bool ResumeCheck();
	f32 GetTargetHeading() const;
	f32 GetFinalHeading();
	// Shifts aPosition to a passable point near it within aRadius when it is
	// not passable itself; false when there is none.
	bool CheckDestination(QC_Vector3f& aPosition, f32 aRadius);
	bool FindPassableNear(QC_Vector3f& aPosition, f32 aRadius);
	bool RequestPath(const QC_Vector3f& aTo, s32 aPathTypeOverride, s32 aPathIndex);
	void SetStaticHeading(bool aTurnFlag, f32 aHeading);
	void SetWaypoint(f32 aX, f32 aZ);
	bool CheckPathAgainstHull(const TVNO_Hull& aHull);

	// Shifts the game times the handler keeps (a disabled unit is enabled
	// again).
	void ShiftTimes(f32 aDelta);
	// The path type the current order uses (the override when set).
	s32 GetPathType() const;
	// The speed factor of the unit's object state (1 without one).
	f32 StateSpeedFactor() const;

	PLG_Unit& GetUnit() const { return myUnit; }
	PLG_AbstractUnitMover* GetUnitMover() const { return myUnitMover; }
	PLG_PathHandler* GetPathHandler() const { return myPathHandler; }
	PLG_UnitMoverTarget* GetTarget() const { return myTarget; }
	bool HasTarget() const { return myHasTargetFlag; }
	f32 GetOriginalSpeed() const { return myOriginalSpeed; }
	f32 GetStaticHeading() const { return myStaticHeading; }
	f32 GetHaltEndTime() const { return myHaltEndTime; }
	bool GetTurnToTargetFlag() const { return myTurnToTargetFlag; }
	void SetOptimizePathOverride() { myOptimizePathOverrideFlag = true; }
	// Sends MoverIsMoving to every player, the waypoint only to the owner.
	void SendMoverIsMoving(const QC_Vector3f& aPoint, f32 aHeading) const;

protected:
	void SendUnitStopped() const;
	void SendMoverHalted() const;
	// Replaces the target (the old one is deleted when owned).
	void PrivReplaceTarget(PLG_UnitMoverTarget* aTarget);
	bool PrivTargetIsLiveAndDynamic();
	// At the waypoint: the path's next one; else, with anOptimizeFlag, the
	// farthest one reachable straight. anAdvanceFlag takes the points
	// passed out of the path (the predicted handlers leave it as it is).
	void PrivTakeWaypoint(bool anOptimizeFlag, bool anAdvanceFlag);
	// The unit mover's waypoint as a point on the ground plane (y 0).
	QC_Vector3f PrivCurrentWaypoint() const;
	// Re-plans toward a target that is live and moving (aLiveAndDynamicFlag)
	// every 2 s.
	void PrivReplanTowardMovingTarget(f32 aDt, bool aLiveAndDynamicFlag, bool& aChangedFlag);

	PLG_Unit& myUnit;
	f32 myHaltEndTime;
	PLG_UnitMoverTarget* myTarget;
	bool myDynamicStopFlag;
	bool myHasTargetFlag;
	bool myMovementIsDynamicFlag;
	bool myTurnToTargetFlag;
	bool myOptimizePathOverrideFlag;
	bool myIsMovingFlag;
	f32 myOriginalSpeed;
	f32 myStaticHeading;
	f32 myLastUpdatedTime;
	PLG_AbstractUnitMover* myUnitMover;
	PLG_PathHandler* myPathHandler;
	// The predicted handlers borrow the path handler and the target.
	bool myOwnsSharedPartsFlag;
};

// One predicted state of a unit's movement. The predicted handlers save the
// states of their ring: the bytes up to the time (offsets 0 to 43, padding
// zero) as a raw record, the time as a time member:
//   offset size field
//   0      12   myPosition
//   12     12   myWaypoint
//   24     12   myForward
//   36     1    myMovingFlag
//   37     1    myBrakingFlag
//   38     1    myForcedTurnFlag
//   39     1    myPadding (0)
//   40     4    myHeading
//   44     4    myTime (not in the raw record)
struct PLG_PredictedState
{
	QC_Vector3f myPosition{0.0f, 0.0f, 0.0f};
	QC_Vector3f myWaypoint{0.0f, 0.0f, 0.0f};
	QC_Vector3f myForward{0.0f, 0.0f, 1.0f};
	bool myMovingFlag = false;
	bool myBrakingFlag = false;
	bool myForcedTurnFlag = false;
	u8 myPadding = 0;
	f32 myHeading = 0.0f;
	f32 myTime = 0.0f;
	// The unit the state belongs to and its radius (the unit type's), so that
	// the avoidance can pair states without their units.
	s32 myUnitId = -1;
	f32 myRadius = 0.0f;

	// The unit mover's present state at game time aTime, all flags clear.
	void TakeStanding(const PLG_AbstractUnitMover& aMover, f32 aTime);
};
static_assert(sizeof(QC_Vector3f) == 12, "a predicted state's vectors are three floats");
static_assert(offsetof(PLG_PredictedState, myPadding) == 39 && offsetof(PLG_PredictedState, myHeading) == 40 &&
		offsetof(PLG_PredictedState, myTime) == 44,
	"the saved part of a predicted state is its first 44 bytes, without hidden padding");

class PLG_PredictedMovementHandler : public PLG_MovementHandler
{
public:
	enum : s32
	{
		RING_SIZE = 4,
	};

	// A handler of the same block as aParent with its own unit mover (id
	// anId), sharing aParent's path handler and target.
	PLG_PredictedMovementHandler(u32 anId, PLG_MovementHandler& aParent, const Ice* aBlock);
	~PLG_PredictedMovementHandler() override;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;
	bool Update(f32 aDt, bool anOptimizeFlag) override;
	bool IsMoving() override;
	bool IsTurningToTarget() override { return false; }
	void Halt() override {}
	bool Clear() override;

	// Copies the parent's target, flags, unit mover and halt time and fills
	// the ring with the present state.
	void ResetFromParent();
	// The state at game time aTime, advancing the copy in 0.16 s sub-steps
	// (aResetFlag: from the parent's present state).
	const PLG_PredictedState& Predict(f32 aTime, bool aResetFlag);

private:
	void PrivStorePresent(PLG_PredictedState& aState, f32 aTime);

	PLG_MovementHandler& myParent;
	PLG_PredictedState myRing[RING_SIZE];
	PLG_PredictedState myParentState;
	s32 myLatest;
	bool myDirtyFlag;
};

// Whether a scheduled unit frame falls inside the step from aTime lasting
// aDt: the handlers then optimise the unit's waypoint.
[[nodiscard]] bool PLG_IsUnitFrameDue(const PLG_Unit& aUnit, f32 aTime, f32 aDt);
