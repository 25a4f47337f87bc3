/*
 * Carries out a unit's move orders and keeps the unit in step with them. An order becomes a target
 * that PrivStartMove hands to the movement handler; Update then cuts the elapsed time into
 * sub-steps for that handler and pushes the unit mover's position and angles back to the unit. Two
 * predicted copies of the handler answer PredictState for a moving unit and are reset through
 * PrivRefreshPredictions when the real one changes. The methods rely on the usable handler that
 * Create insists on.
 */
#include "PLG_Mover.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_UnitType.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_PathHandler.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitMoverTarget.h"
#include "PLG_UnitRelations.h"
#include "TVNAI_Path.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Math.h"
#include "QI_Time.h"
#include "TVNO_State.h"

#include <cmath>
#include <iterator>

namespace
{
	// Sub-step of the movement (seconds).
	constexpr f32 locSubStep = 0.016f;
	// No final heading.
	constexpr f32 locNoHeading = 100.0f;
	// The state input a move order feeds the unit's state machine.
	constexpr s32 locMoveInput = 6;
}

PLG_UnitParasite* PLG_Mover::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	PLG_Mover* mover = new PLG_Mover(aUnit, anInstanceId, aBlock);
	// A constructor cannot return a failure, so it stops early when its handler is unusable, and
	// the check here turns an unusable mover into a null result.
	if (!mover->IsUsable())
	{
		delete mover;
		return nullptr;
	}
	return mover;
}

PLG_Mover* PLG_Mover::Of(const PLG_Unit& aUnit)
{
	// The mover part interface has this one class.
	return static_cast<PLG_Mover*>(aUnit.myMoverPart);
}

bool PLG_Mover::IsOverridePathTypeValid(s32 anOverride, s32 anOwnPathType)
{
	if (anOverride == -1)
		return true;
	// Bit n: path type n may be given.
	static const u32 ourValidOverrides[] = {
		(1u << 0) | (1u << 1) | (1u << 4),
		(1u << 1) | (1u << 4),
		(1u << 1) | (1u << 2) | (1u << 4),
		0x3Fu,
		1u << 4,
		1u << 5,
	};
	if (anOwnPathType < 0 || anOwnPathType >= s32(std::size(ourValidOverrides)) || anOverride < 0 || anOverride > 5)
		return false;
	// Own type 2 has the mask 2 + 4 + 16 = 22: override 4 tests 16 and is accepted, override 0
	// tests 1 and is refused. Override -1 was accepted further up, whatever the own type.
	return (ourValidOverrides[anOwnPathType] & (1u << anOverride)) != 0;
}

PLG_Mover::PLG_Mover(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_Mover>(anInstanceId)
	, myBlockerId(-1)
	, myLastUpdateTime(-1.0f)
	, myLastFreeTime(-1.0f)
	, myAvoidanceReleaseTime(-1.0f)
	, myHandler(nullptr)
	, myPredictedA(nullptr)
	, myPredictedB(nullptr)
	, myWaitingForTransitionFlag(false)
	, myLastBackwardsFlag(false)
	, myLastPathTypeOverride(0)
{
	const u32 n = GetInstanceId();
	// The three handlers take the ids 3n, 3n + 1 and 3n + 2, so movers with different ids do not
	// collide: mover 7 uses 21 to 23 and mover 8 starts at 24.
	myHandler = new PLG_MovementHandler(3 * n, aUnit, aBlock);
	// Leaves both prediction pointers null, which the destructor and PrivRefreshPredictions allow
	// for.
	if (!myHandler->IsUsable())
		return;
	PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	// A loaded mover and its loaded unit keep their own saved headings: the
	// unit's look is the weapon's aim, set after the mover's last push.
	if (!PLCO_PersistenceManager::IsLoading())
	{
		mover.SetHeading(aUnit.GetBodyHeading());
		mover.SetLookHeading(aUnit.myLookHeading);
	}
	myPredictedA = new PLG_PredictedMovementHandler(3 * n + 1, *myHandler, aBlock);
	myPredictedB = new PLG_PredictedMovementHandler(3 * n + 2, *myHandler, aBlock);
	myPredictedState.myPosition = *aUnit.GetPosition();
	myPredictedState.myWaypoint = myPredictedState.myPosition;
	myPredictedState.myWaypoint.y = 0.0f;
	myPredictedState.myUnitId = s32(aUnit.GetUnitId());
	myPredictedState.myRadius = aUnit.GetType()->GetRadius();
	// Stored so that the first step after a load integrates the time since
	// the last step before the save, as the match that never stopped does.
	AddTimeMember("myLastUpdateTime", &myLastUpdateTime);
	AddTimeMember("myLastFreeTime", &myLastFreeTime);
	AddTimeMember("myAvoidanceReleaseTime", &myAvoidanceReleaseTime);
	LoadMembers();
	// Gives the path handler a plain pointer back to this mover; the destructor takes it away
	// again before anything is deleted.
	myHandler->GetPathHandler()->SetFollower(this);
	if (!PLCO_PersistenceManager::IsLoading())
	{
		PushStateToUnit();
		PrivRefreshPredictions();
	}
}

PLG_Mover::~PLG_Mover()
{
	if (myHandler && myHandler->GetPathHandler())
		myHandler->GetPathHandler()->SetFollower(nullptr);
	// The predictions were built on the handler, so they go before it.
	delete myPredictedB;
	delete myPredictedA;
	delete myHandler;
}

void PLG_Mover::PrivRefreshPredictions()
{
	if (myPredictedA)
		myPredictedA->ResetFromParent();
	if (myPredictedB)
		myPredictedB->ResetFromParent();
}

void PLG_Mover::PushStateToUnit()
{
	const PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	myUnit->SetPositionAndAngles(mover.GetPosition(), mover.GetHeading(), mover.GetLookHeading(), mover.GetPitch(), mover.GetBank());
}

u32 PLG_Mover::PrivNextTargetId() const
{
	return PLG_UnitMoverTarget::ChooseInstanceId(GetInstanceId(), myHandler->GetTarget());
}

bool PLG_Mover::PrivIsLeavingOrBeingLeft() const
{
	PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	const PLG_UnitRelation* relations = units ? units->GetUnitRelations() : nullptr;
	if (!relations)
		return false;
	// Asks with the unit in either place of the relation, so being on either side of an exit holds
	// back a move order.
	return relations->CountRelations(PLG_UnitRelation::Exiting, nullptr, myUnit) > 0 ||
		relations->CountRelations(PLG_UnitRelation::Exiting, myUnit, nullptr) > 0;
}

void PLG_Mover::PrivFeedMoveInput()
{
	if (!myUnit->GetState())
		return;
	// A passenger that lives in its container as a resident stays as it is;
	// without resident parts no passenger does.
	(void)myUnit->DoStateInput(locMoveInput);
}

bool PLG_Mover::PrivStartMove(PLG_UnitMoverTarget* aTarget, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride, s32 aPathIndex)
{
	const f32 baseSpeed = myHandler->GetUnitMover()->GetBaseSpeed();
	const f32 maxSpeed = myUnit->GetMaxSpeed();
	// Speed 0 asks for the base speed, and a speed above the maximum also falls back to it instead
	// of being clamped. With base 10 and maximum 12, a request for 8 stays 8, while 0 and 15 both
	// give 10.
	const f32 speed = aSpeed > maxSpeed || aSpeed == 0.0f ? baseSpeed : aSpeed;
	if (!myHandler->SetTarget(aTarget, aHeading, speed, aMoveBackwardsFlag, aPathTypeOverride, aPathIndex))
		return false;
	// From here on the order is accepted. A refused one has returned above, with the stored flags,
	// the predictions and the unit's state input left alone.
	myLastBackwardsFlag = aMoveBackwardsFlag;
	myLastPathTypeOverride = s16(aPathTypeOverride);
	PrivRefreshPredictions();
	PrivFeedMoveInput();
	// An accepted order need not leave the handler with a target, and then no message is sent. The
	// waypoint is planar and holds the world's z in its y.
	if (myHandler->HasTarget())
	{
		const QC_Vector2f& waypoint = myHandler->GetUnitMover()->GetWaypoint();
		myHandler->SendMoverIsMoving(QC_Vector3f(waypoint.x, 0.0f, waypoint.y), myHandler->GetTargetHeading());
	}
	return true;
}

bool PLG_Mover::MoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride)
{
	return MoveToPositionByPath(-1, aPosition, aHeading, aSpeed, aMoveBackwardsFlag, aPathTypeOverride);
}

bool PLG_Mover::MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride)
{
	myBlockerId = -1;
	// The blocker is forgotten before this test, so a refused order clears it too.
	if (PrivIsLeavingOrBeingLeft())
		return false;
	PLG_PositionUnitMoverTarget* target =
		new PLG_PositionUnitMoverTarget(PrivNextTargetId(), aPosition, aHeading, myUnit->GetType()->GetRadiusSquared());
	// A near point behind the unit is reversed to even if the order did not ask for it.
	const bool backwardsFlag = aMoveBackwardsFlag || ShouldMoveBackwards(aPosition);
	return PrivStartMove(target, aHeading, aSpeed, backwardsFlag, aPathTypeOverride, aPathIndex);
}

bool PLG_Mover::MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, const QC_Vector3f& /*aFacing*/, f32 aHeading, f32 aSpeed,
	s32 aValue, s32 anOtherValue)
{
	return MoveToPositionByPath(aPathIndex, aPosition, aHeading, aSpeed, aValue != 0, anOtherValue);
}

void PLG_Mover::SetBuildingTarget(PLG_OrderBuilding* aBuilding)
{
	// Speed 0 selects the base speed in PrivStartMove, and -1 means no path type override. The
	// result is dropped, so the caller does not learn of a refused order.
	if (aBuilding)
		(void)MoveToPosition(aBuilding->GetAccessPoint(*myUnit->GetPosition()), locNoHeading, 0.0f, false, -1);
}

bool PLG_Mover::Follow(const PLG_Unit& aUnit, f32 aRange, f32 aSpeed, s32 aPathTypeOverride)
{
	myBlockerId = -1;
	PLG_UnitUnitMoverTarget* target = new PLG_UnitUnitMoverTarget(PrivNextTargetId(), aUnit.GetUnitId(), aRange);
	return PrivStartMove(target, locNoHeading, aSpeed, false, aPathTypeOverride, -1);
}

bool PLG_Mover::Follow(PLG_Unit* aTarget, f32 aDistance, f32 aValue, s32 aPathType)
{
	return aTarget && Follow(*aTarget, aDistance, aValue, aPathType);
}

void PLG_Mover::Stop(bool aFullFlag)
{
	(void)myHandler->Stop(aFullFlag);
	PrivRefreshPredictions();
}

void PLG_Mover::SlowDown(s32 aBlockerId, f32 aSpeedFactor, f32 aDuration)
{
	// A negative id slows the unit down but keeps the blocker already stored.
	if (aBlockerId >= 0)
		myBlockerId = aBlockerId;
	myHandler->SlowDown(aSpeedFactor, aDuration);
	PrivRefreshPredictions();
}

void PLG_Mover::ForceTurnTowardsWaypoint()
{
	myHandler->GetUnitMover()->SetForceTurn(true);
	(void)myHandler->ResumeCheck();
	PrivRefreshPredictions();
}

void PLG_Mover::SetPosition(const QC_Vector3f& aPosition)
{
	PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	if (mover.GetPosition() == aPosition)
		return;
	mover.SetPosition(aPosition);
	// A unit mover may keep the unit off the point given (a copter stays
	// above the ground): the unit stands where its mover does.
	if (mover.GetPosition() != aPosition)
		PushStateToUnit();
	PrivRefreshPredictions();
}

void PLG_Mover::SetHeading(f32 aHeading)
{
	PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	if (mover.GetHeading() == aHeading)
		return;
	mover.SetHeading(aHeading);
	PrivRefreshPredictions();
}

void PLG_Mover::SetStaticHeading(bool aTurnFlag, f32 aHeading)
{
	myHandler->SetStaticHeading(aTurnFlag, aHeading);
}

void PLG_Mover::SetWaypoint(f32 aX, f32 aZ)
{
	PLG_PathHandler& paths = *myHandler->GetPathHandler();
	// The path's next point (its last stored one) becomes the waypoint.
	TVNAI_Path* path = paths.GetPath();
	if (path && path->GetWaypointCount() > 0)
	{
		// Replacing one point keeps the count, so the rest of the path still follows. An empty
		// path gets no point; then only the handler's waypoint changes.
		path->RemoveLastWaypoint();
		path->AddWaypoint(QC_Vector2f(aX, aZ));
	}
	myHandler->SetWaypoint(aX, aZ);
}

void PLG_Mover::AdvanceWaypoint()
{
	PLG_PathHandler& paths = *myHandler->GetPathHandler();
	PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	if (paths.GetPath())
	{
		const QC_Vector2f next = paths.NextPathPoint(mover.GetDestination(), true);
		mover.SetWaypoint(next.x, next.y);
	}
	myHandler->SetOptimizePathOverride();
}

bool PLG_Mover::IsPassable(const QC_Vector3f& aPosition) const
{
	return myHandler->GetPathHandler()->IsPassable(aPosition);
}

f32 PLG_Mover::GetPathDistanceTo(const QC_Vector3f& aPoint) const
{
	return myHandler->GetPathHandler()->PathLength(*myUnit->GetPosition(), aPoint);
}

f32 PLG_Mover::EstimatePathLength(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const
{
	return myHandler->GetPathHandler()->PathLength(aFrom, aTo);
}

bool PLG_Mover::GetMoveTarget(QC_Vector3f& aTarget) const
{
	PLG_UnitMoverTarget* target = myHandler->GetTarget();
	if (!myHandler->HasTarget() || !target)
		return false;
	aTarget = target->GetPosition();
	return true;
}

bool PLG_Mover::ShouldMoveBackwards(const QC_Vector3f& aDestination) const
{
	const QC_Vector3f& position = *myUnit->GetPosition();
	const f32 dx = aDestination.x - position.x;
	const f32 dz = aDestination.z - position.z;
	// Compares squares: 2500 is a distance of 50. A destination 30 straight behind gives 900 and
	// passes; its deviation of pi then exceeds 0.7 pi (126 degrees), so the line check decides.
	// That check comes last and runs only for near points well behind the unit.
	if (dx * dx + dz * dz > 2500.0f)
		return false;
	const f32 off = std::fabs(QC_WrapAngleDifference(PLG_HeadingOf(dx, dz) - myUnit->GetBodyHeading()));
	if (!(off > 0.7f * QC_PI))
		return false;
	return myHandler->GetPathHandler()->IsStraightLineFree(position, aDestination);
}

const PLG_PredictedState& PLG_Mover::PredictState(f32 aTime, bool aUseBFlag, bool aResetFlag)
{
	// aResetFlag reaches only the A copy; B is run with true each time, and a standing unit uses
	// neither.
	if (!myHandler->IsMoving())
		myPredictedState.TakeStanding(*myHandler->GetUnitMover(), aTime);
	else
		myPredictedState = aUseBFlag ? myPredictedB->Predict(aTime, true) : myPredictedA->Predict(aTime, aResetFlag);
	// A prediction replaces the whole state, so id and radius are set again on each call. The
	// returned reference is to a member that the next call overwrites.
	myPredictedState.myUnitId = s32(myUnit->GetUnitId());
	myPredictedState.myRadius = myUnit->GetType()->GetRadius();
	return myPredictedState;
}

bool PLG_Mover::CheckPathAgainstHull(const TVNO_Hull& aHull)
{
	return myHandler->CheckPathAgainstHull(aHull);
}

bool PLG_Mover::IsTurning() const
{
	return myHandler->IsTurningToTarget() || myHandler->GetUnitMover()->GetForceTurnFlag();
}

bool PLG_Mover::IsForceTurning() const
{
	return myHandler->GetUnitMover()->GetForceTurnFlag();
}

bool PLG_Mover::IsHeld() const
{
	const PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	return mover.GetBrakeFlag() || mover.GetForceTurnFlag();
}

bool PLG_Mover::IsAvoidable()
{
	PLG_PathHandler& paths = *myHandler->GetPathHandler();
	// The release is lazy: the flag flips back when someone asks after the release time has
	// passed, so this query can change state. A negative time means that no release is due.
	if (!paths.IsAvoidable() && myAvoidanceReleaseTime >= 0.0f && QI_Time::ourCurrentTime > myAvoidanceReleaseTime)
		paths.SetAvoidable(true);
	return paths.IsAvoidable();
}

void PLG_Mover::MakeAvoidable(bool aFlag)
{
	myHandler->GetPathHandler()->SetAvoidable(aFlag);
}

bool PLG_Mover::HasBeenHeldFor(f32 aSeconds) const
{
	// myLastFreeTime is the last update that found the active unit neither braked nor forced to
	// turn, so the difference is how long the hold has lasted.
	return IsHeld() && QI_Time::ourCurrentTime - myLastFreeTime > aSeconds;
}

f32 PLG_Mover::GetCurrentSpeed() const
{
	// A held unit reports 0 whatever speed its mover still has stored; GetVelocity follows the
	// same rule.
	return IsHeld() ? 0.0f : myHandler->GetUnitMover()->GetCurrentSpeed();
}

QC_Vector3f PLG_Mover::GetVelocity() const
{
	return IsHeld() ? QC_Vector3f(0.0f, 0.0f, 0.0f) : myHandler->GetUnitMover()->GetVelocity();
}

const QC_Vector3f& PLG_Mover::GetForwardVector() const
{
	return myHandler->GetUnitMover()->GetForwardVector();
}

f32 PLG_Mover::GetBaseSpeed() const
{
	return myHandler->GetUnitMover()->GetBaseSpeed();
}

void PLG_Mover::ShiftTimes(f32 aDelta)
{
	myLastUpdateTime += aDelta;
	myLastFreeTime += aDelta;
	myAvoidanceReleaseTime += aDelta;
	myHandler->ShiftTimes(aDelta);
	PrivRefreshPredictions();
}

void PLG_Mover::PrivSettledRefresh(PLG_AbstractUnitMover& aMover)
{
	// The predicted copies take the whole position, the height with it.
	aMover.DeferGroundHeight(false);
	PrivRefreshPredictions();
	aMover.DeferGroundHeight(true);
}

void PLG_Mover::PrivFixedSteps(f32 anElapsed)
{
	// The sub-steps read x and z of the mover's position only (the paths
	// are planar, the targets and the players read the unit's); the
	// height the last sub-step reached is sampled once at the end, and
	// before a refresh copies the position into the predictions.
	PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	mover.DeferGroundHeight(true);
	f32 t = QI_Time::ourCurrentTime;
	// An elapsed time of 0.05 runs three steps of 0.016 and leaves 0.002 for the call after the
	// loop. A time no longer than one sub-step skips the loop and runs as the rest; 0 runs
	// nothing.
	while (anElapsed > locSubStep)
	{
		const bool optimizeFlag = PLG_IsUnitFrameDue(*myUnit, t, locSubStep);
		anElapsed -= locSubStep;
		if (myHandler->Update(locSubStep, optimizeFlag))
			PrivSettledRefresh(mover);
		t += locSubStep;
	}
	if (anElapsed > 0.0f && myHandler->Update(anElapsed, PLG_IsUnitFrameDue(*myUnit, t, anElapsed)))
		PrivSettledRefresh(mover);
	mover.DeferGroundHeight(false);
}

bool PLG_Mover::Update()
{
	const f32 now = QI_Time::ourCurrentTime;
	// The stamps start at -1. Setting both to now makes the first elapsed time 0, so the unit does
	// not move for time before its first update.
	if (myLastUpdateTime < 0.0f || myLastFreeTime < 0.0f)
	{
		myLastUpdateTime = now;
		myLastFreeTime = now;
	}
	const f32 elapsed = now - myLastUpdateTime;
	const TVNO_State* state = myUnit->GetState();
	// While a state that stops the unit is in transition, the move waits. myLastUpdateTime still
	// advances, which drops this time; otherwise the unit would cover it in one leap afterwards.
	if (myUnit->GetTransitionEndTime() > now && state && state->GetStopUnitFlag())
	{
		PushStateToUnit();
		myLastUpdateTime = now;
		myWaitingForTransitionFlag = true;
		return true;
	}
	// Once the transition is over, a move still under way feeds the move input again; clearing the
	// flag keeps this to one time per wait.
	if (myWaitingForTransitionFlag && myHandler->IsMoving())
	{
		myWaitingForTransitionFlag = false;
		PrivFeedMoveInput();
	}
	PLG_AbstractUnitMover& mover = *myHandler->GetUnitMover();
	// A position set on the unit from elsewhere wins over the mover's. It must be taken before the
	// steps, or the push at the end would undo it.
	if (*myUnit->GetPosition() != mover.GetPosition())
	{
		mover.SetPosition(*myUnit->GetPosition());
		PrivRefreshPredictions();
	}
	// An idle unit gets the whole elapsed time in one call, without sub-steps.
	if (!myHandler->IsMoving() && !myHandler->IsTurningToTarget())
	{
		mover.UpdateIdle(elapsed, myHandler);
		PushStateToUnit();
		myLastUpdateTime = now;
		return true;
	}
	if (!mover.GetBrakeFlag() && !mover.GetForceTurnFlag())
		myLastFreeTime = now;
	PrivFixedSteps(elapsed);
	myLastUpdateTime = now;
	// The sub-steps refresh the predictions only when the handler's update returns true, so a
	// resume found here needs a refresh of its own.
	if (myHandler->ResumeCheck())
		PrivRefreshPredictions();
	mover.UpdateForwardVector();
	PushStateToUnit();
	return true;
}
