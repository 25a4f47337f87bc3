/*
 * Turns a move order into motion: SetTarget settles the destination, asks the path handler for a
 * route and starts the unit mover, and Update then feeds that mover waypoints until it arrives or
 * the followed unit is gone. SlowDown and ResumeCheck form a pair, the first setting a brake or a
 * lower speed with an end time and the second lifting it once that time has passed. The order's
 * state is spread over the target pointer, the order and moving flags and the path, so Stop and
 * Clear change them together. The predicted handler steps a second unit mover through the same
 * path and target, leaves both unchanged and sends no arrival messages. Its results go into a
 * small ring that Predict searches before it computes anything.
 */
#include "PLG_MovementHandler.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_AbstractUnitMover.h"
#include "PLG_PathHandler.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitMoverTarget.h"
#include "PLG_UnitRelations.h"
#include "PL_CAI_TerrainData.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNO_State.h"

#include <cmath>
#include <cstring>

namespace
{
	// A final heading of this or more means none; orders without one use 100.
	constexpr f32 locNoHeadingLimit = 95.0f;
	// Lies above the limit of 95, so an order given this heading leaves the turn flag off.
	constexpr f32 locHandlerNoHeading = 100.0f;
	// A moving target is re-planned at most this often (seconds), and the
	// unit mover gets a new order only when the target is further away.
	constexpr f32 locReplanInterval = 2.0f;
	// Below this distance the path is still renewed, but the unit mover keeps its running order.
	constexpr f32 locReplanDistance = 4.0f;
	// The unit frames that set the optimise flag: every 0.25 s, the units'
	// frames spread over the interval by id.
	constexpr f32 locFrameInterval = 0.25f;
	// With 0.25 s and 16 groups the frames of neighbouring ids lie 0.015625 s apart; ids that
	// differ by 16 share theirs.
	constexpr s32 locFrameGroups = 16;

	// The path type a mover block's path handler takes; -1 for a block
	// without a unit mover.
	s32 locPathTypeOfBlock(const Ice* aBlock)
	{
		struct BlockPathType
		{
			const char* myName;
			s32 myPathType;
		};
		static const BlockPathType ourBlocks[] = {
			{"VehicleMover", 1},
			{"TankMover", 1},
			{"AmphibiousTankMover", 2},
			{"InfantryMover", 0},
			{"CopterMover", 3},
			{"SteeringMover", 4},
		};
		// Blocks with a fixed path type are matched by name first; a "PythonMover" names its own
		// type in a member instead.
		for (const BlockPathType& block : ourBlocks)
		{
			if (Ice::IsType(aBlock, block.myName))
				return block.myPathType;
		}
		if (!Ice::IsType(aBlock, "PythonMover"))
			return -1;
		// The index in this list is the path type, so the order must stay. A missing or unknown
		// name falls through to 0.
		static const char* const ourPathTypes[] = {"INFANTRY", "VEHICLES", "AMPHIBIANS", "HELICOPTERS", "STEERING_VEHICLES"};
		const char* pathType = Ice::GetMemberValue(aBlock, "myPathType", Ice::FAIL_SILENT);
		for (s32 i = 0; pathType && i < 5; ++i)
		{
			if (std::strcmp(pathType, ourPathTypes[i]) == 0)
				return i;
		}
		return 0;
	}

	// A planar direction of unit length; zero when its squared length is not
	// above 1e-5.
	QC_Vector3f locPlanarDirection(f32 aX, f32 aZ)
	{
		QC_Vector2f direction(aX, aZ);
		direction.Normalize();
		return QC_Vector3f(direction.x, 0.0f, direction.y);
	}

	// Turns about the vertical axis: (0, 0, 1) turned by a quarter circle becomes (1, 0, 0). A
	// zero direction stays zero.
	QC_Vector3f locTurned(const QC_Vector3f& aDirection, f32 anAngle)
	{
		const f32 s = std::sin(anAngle);
		const f32 c = std::cos(anAngle);
		return locPlanarDirection(aDirection.x * c + aDirection.z * s, aDirection.z * c - aDirection.x * s);
	}
}

// Finds the unit's first frame after aTime and tests whether it comes before the step ends. Id 4
// has base 0.0625; from time 0.30 the next frame is 0.3125, so a step of 0.05 s contains it. The
// result depends on nothing but id and times, so predictions of future steps follow the same
// schedule.
bool PLG_IsUnitFrameDue(const PLG_Unit& aUnit, f32 aTime, f32 aDt)
{
	const f32 base = f32(aUnit.GetUnitId() % locFrameGroups) * (locFrameInterval / f32(locFrameGroups));
	const f32 next = base + locFrameInterval * (std::floor((aTime - base) / locFrameInterval) + 1.0f);
	return next < aTime + aDt;
}

// Ownership follows from the argument, not from the member, which may be filled in below: a
// handler given a path handler borrows it and its target.
PLG_MovementHandler::PLG_MovementHandler(u32 anId, PLG_Unit& aUnit, const Ice* aBlock, PLG_PathHandler* aPathHandler)
	: PLCO_Persistent<PLG_MovementHandler>(anId)
	, myUnit(aUnit)
	, myHaltEndTime(QI_Time::ourCurrentTime)
	, myTarget(nullptr)
	, myDynamicStopFlag(false)
	, myHasTargetFlag(false)
	, myMovementIsDynamicFlag(false)
	, myTurnToTargetFlag(false)
	, myOptimizePathOverrideFlag(false)
	, myIsMovingFlag(false)
	, myOriginalSpeed(0.0f)
	, myStaticHeading(locHandlerNoHeading)
	, myLastUpdatedTime(0.0f)
	, myUnitMover(nullptr)
	, myPathHandler(aPathHandler)
	, myOwnsSharedPartsFlag(aPathHandler == nullptr)
{
	// For a block without a path type and without a given path handler both pointers stay null,
	// which IsUsable reports. The other methods use them unchecked.
	const s32 pathType = locPathTypeOfBlock(aBlock);
	if (!myPathHandler && pathType >= 0)
		myPathHandler = new PLG_PathHandler(anId, &aUnit, pathType);
	if (myPathHandler)
	{
		// The path handler has to exist by now, because the unit mover receives it through these
		// arguments.
		PLG_AbstractUnitMover::Args args;
		args.myUnit = &aUnit;
		args.myPathHandler = myPathHandler;
		args.myInstanceId = anId;
		args.myPosition = *aUnit.GetPosition();
		myUnitMover = PLG_CreateUnitMover(aBlock, args);
	}
	// These calls follow the stream order listed in the header; moving one or inserting another
	// between them changes the saved layout.
	AddMemoryMember("myDynamicStopFlag", &myDynamicStopFlag);
	AddMemoryMember("myHasTargetFlag", &myHasTargetFlag);
	AddMemoryMember("myMovementIsDynamicFlag", &myMovementIsDynamicFlag);
	AddMemoryMember("myTurnToTargetFlag", &myTurnToTargetFlag);
	AddMemoryMember("myOptimizePathOverrideFlag", &myOptimizePathOverrideFlag);
	AddMemoryMember("myOriginalSpeed", &myOriginalSpeed);
	AddMemoryMember("myStaticHeading", &myStaticHeading);
	AddMemoryMember("myIsMovingFlag", &myIsMovingFlag);
	AddTimeMember("myLastUpdatedTime", &myLastUpdatedTime);
	// A halt in progress lasts as long after a load as without it.
	AddTimeMember("myHaltEndTime", &myHaltEndTime);
	LoadMembers();
}

// The unit mover is deleted in either case, since a predicted handler has one of its own; the flag
// guards the two parts it may merely borrow.
PLG_MovementHandler::~PLG_MovementHandler()
{
	if (myOwnsSharedPartsFlag)
	{
		delete myPathHandler;
		delete myTarget;
	}
	delete myUnitMover;
}

bool PLG_MovementHandler::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// Without a target there is nothing to write, and that counts as success.
	if (!myTarget)
		return true;
	PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(myTarget->GetTypeName(), u32(myTarget->GetInstanceId()));
	if (!member)
		return false;
	// CreateDynamicMember reads this key back and gives it to the new target as its instance id.
	member->AddIntParameter("key", s32(myTarget->GetInstanceId()));
	return true;
}

bool PLG_MovementHandler::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const u32 key = u32(aMember.GetIntParameter("key"));
	PLG_UnitMoverTarget* target = nullptr;
	if (std::strcmp(aMember.GetTypeName(), PLG_PositionUnitMoverTarget::ourPersistentTypeName) == 0)
	{
		PLG_PositionUnitMoverTarget* position = new PLG_PositionUnitMoverTarget(key);
		// The arrival radius is not stored: the unit's own, as for every
		// target the mover makes.
		position->SetArrivalRadiusSquared(myUnit.GetType()->GetRadiusSquared());
		target = position;
	}
	else if (std::strcmp(aMember.GetTypeName(), PLG_UnitUnitMoverTarget::ourPersistentTypeName) == 0)
	{
		target = new PLG_UnitUnitMoverTarget(key);
	}
	if (target)
		PrivReplaceTarget(target);
	// A member of another type name creates no target, keeps the present one and is still reported
	// as handled.
	return true;
}

// aTarget must not be the target already held: an owning handler would delete it and then keep the
// dangling pointer.
void PLG_MovementHandler::PrivReplaceTarget(PLG_UnitMoverTarget* aTarget)
{
	if (myOwnsSharedPartsFlag)
		delete myTarget;
	myTarget = aTarget;
}

f32 PLG_MovementHandler::StateSpeedFactor() const
{
	const TVNO_State* state = myUnit.GetState();
	return state ? state->GetMovementSpeedMultiplier() : 1.0f;
}

s32 PLG_MovementHandler::GetPathType() const
{
	return myPathHandler->GetCurrentPathType();
}

void PLG_MovementHandler::SendMoverIsMoving(const QC_Vector3f& aPoint, f32 aHeading) const
{
	PLG_PlayerContainer* players = myUnit.myServices.myPlayerContainer;
	if (!players)
		return;
	const PLCO_IPlayer* owner = myUnit.GetOwnerPlayer();
	// Without an owner NUM_SLOTS is passed, which no slot index below it can match.
	const u32 ownerSlot = owner ? owner->GetPlayerIndex() : u32(PLG_PlayerContainer::NUM_SLOTS);
	players->MoverIsMoving(ownerSlot, myUnit.GetUnitId(), aPoint.x, aPoint.y, aPoint.z, aHeading, false);
}

void PLG_MovementHandler::SendUnitStopped() const
{
	if (PLG_PlayerContainer* players = myUnit.myServices.myPlayerContainer)
		players->UnitStopped(myUnit.GetUnitId());
}

void PLG_MovementHandler::SendMoverHalted() const
{
	if (PLG_PlayerContainer* players = myUnit.myServices.myPlayerContainer)
		players->MoverHalted(myUnit.GetUnitId());
}

// The old order stays untouched until both the destination and the path are accepted. On failure
// the new target is deleted, so the caller must not use the pointer again, and an order still
// running turns into holding the position.
bool PLG_MovementHandler::SetTarget(PLG_UnitMoverTarget* aTarget, f32 aHeading, f32 aSpeed, bool aMoveBackwardsFlag, s32 aPathTypeOverride, s32 aPathIndex)
{
	// A copy, because CheckDestination may shift it; the path and the mover then use the shifted
	// point while the target keeps its own position.
	QC_Vector3f destination = aTarget->GetPosition();
	if (!CheckDestination(destination, aTarget->GetArrivalRadius()) || !RequestPath(destination, aPathTypeOverride, aPathIndex))
	{
		delete aTarget;
		Stop(false);
		return false;
	}
	PrivReplaceTarget(aTarget);
	myUnitMover->SetBrakeFlag(false);
	// Stored without the state's speed factor, so that SlowDown and ResumeCheck can apply the
	// factor valid at their time.
	myOriginalSpeed = aSpeed;
	myStaticHeading = aHeading;
	myTurnToTargetFlag = aHeading < locNoHeadingLimit;
	// Needs the path requested above, as it takes the first waypoint from it.
	const QC_Vector3f waypoint = myPathHandler->NextWaypoint(myUnitMover->GetPosition(), destination, true);
	myUnitMover->NewMoveOrder(destination, waypoint, aSpeed * StateSpeedFactor(), aMoveBackwardsFlag);
	myHasTargetFlag = true;
	myIsMovingFlag = true;
	myUnitMover->SetForceTurn(false);
	return true;
}

bool PLG_MovementHandler::CheckDestination(QC_Vector3f& aPosition, f32 aRadius)
{
	if (myPathHandler->IsPassable(aPosition))
		return true;
	// Without a radius there is no room to shift the point, so an impassable destination fails at
	// once.
	if (aRadius <= 0.0f)
		return false;
	return FindPassableNear(aPosition, aRadius);
}

// Probes at distances of 5, 10, 15 and so on, in each ring first straight toward the unit, then 45
// degrees to either side; the first hit wins. A radius of 20 gives 4 steps and thus probes at 5,
// 10 and 15; a radius below 10 gives none and the result is false.
bool PLG_MovementHandler::FindPassableNear(QC_Vector3f& aPosition, f32 aRadius)
{
	const s32 steps = s32(aRadius * 0.2f);
	const QC_Vector3f& unit = *myUnit.GetPosition();
	// Zero when the unit stands on the point itself; the probes then all fall on that point.
	const QC_Vector3f toward = locPlanarDirection(unit.x - aPosition.x, unit.z - aPosition.z);
	const QC_Vector3f directions[3] = {toward, locTurned(toward, 0.25f * QC_PI), locTurned(toward, -0.25f * QC_PI)};
	// The mover's path type names a navigation layer; the terrain data's
	// path types are the AI's (layer 1 vehicles 0, layer 0 infantry 1,
	// layer 2 amphibians 2).
	const s32 pathType = GetPathType();
	// Path types 1, 3 and 4 all read the vehicle map, value 0.
	const s32 aiPathType = pathType == 0 ? 1 : (pathType == 2 ? 2 : 0);
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	// A probe has to share the region value of the unit's own position; being passable somewhere
	// else is not enough.
	const s32 ownRegion = terrain ? terrain->GetTerrainValue(aiPathType, unit) : 0;
	for (s32 i = 1; i < steps; ++i)
	{
		for (const QC_Vector3f& direction : directions)
		{
			QC_Vector3f probe = aPosition + direction * (5.0f * f32(i));
			// Without the region map a probe counts when it is passable.
			const bool foundFlag = terrain ? terrain->GetTerrainValue(aiPathType, probe) == ownRegion : myPathHandler->IsPassable(probe);
			if (foundFlag)
			{
				probe.y = 0.0f;
				// Written on success alone, so a failed search leaves the caller's position as it
				// was.
				aPosition = probe;
				return true;
			}
		}
	}
	return false;
}

bool PLG_MovementHandler::RequestPath(const QC_Vector3f& aTo, s32 aPathTypeOverride, s32 aPathIndex)
{
	return myPathHandler->RequestPath(myUnitMover->GetPosition(), aTo, aPathTypeOverride, aPathIndex);
}

// Reaching the waypoint takes precedence over optimising. When neither applies the waypoint stays,
// and Update then sees no change. Both handlers call this before the unit mover's update, so a new
// waypoint steers the same sub-step.
void PLG_MovementHandler::PrivTakeWaypoint(bool anOptimizeFlag, bool anAdvanceFlag)
{
	QC_Vector2f next;
	if (myUnitMover->IsAtWaypoint())
		next = myPathHandler->NextPathPoint(myUnitMover->GetDestination(), anAdvanceFlag);
	else if (anOptimizeFlag)
		next = myPathHandler->OptimizedPathPoint(myUnitMover->GetPosition(), PrivCurrentWaypoint(), anAdvanceFlag);
	else
		return;
	myUnitMover->SetWaypoint(next.x, next.y);
}

QC_Vector3f PLG_MovementHandler::PrivCurrentWaypoint() const
{
	const QC_Vector2f& waypoint = myUnitMover->GetWaypoint();
	// The second component of a planar waypoint is the world z.
	return QC_Vector3f(waypoint.x, 0.0f, waypoint.y);
}

bool PLG_MovementHandler::PrivTargetIsLiveAndDynamic()
{
	return myTarget && myTarget->IsValid() && myTarget->IsDynamic();
}

// The interval is measured to the end of the sub-step: with the last re-plan at 100.0 and steps of
// 0.1 s, a step from 101.8 gives 1.9 and waits, one from 101.95 gives 2.05 and plans. aChangedFlag
// is set on success and otherwise left alone.
void PLG_MovementHandler::PrivReplanTowardMovingTarget(f32 aDt, bool aLiveAndDynamicFlag, bool& aChangedFlag)
{
	const f32 now = QI_Time::ourCurrentTime;
	if (!aLiveAndDynamicFlag || now + aDt - myLastUpdatedTime < locReplanInterval)
		return;
	// Stamped before the checks, so a failed attempt also waits the full interval while the old
	// path stays in use.
	myLastUpdatedTime = now + aDt;
	QC_Vector3f position = myTarget->GetPosition();
	if (!CheckDestination(position, myTarget->GetArrivalRadius()) || !RequestPath(position, -1, -1))
		return;
	aChangedFlag = true;
	if ((position - *myUnit.GetPosition()).Length() > locReplanDistance)
	{
		const QC_Vector2f& waypoint = myUnitMover->GetWaypoint();
		// Passes on the mover's present desired speed, not the order's, so a slow-down in progress
		// survives the re-plan.
		myUnitMover->NewMoveOrder(position, QC_Vector3f(waypoint.x, 0.0f, waypoint.y), myUnitMover->GetDesiredSpeed(), false);
	}
	// A foot soldier may already have told the players that it halts; this message corrects that,
	// as the walk goes on.
	if (GetPathType() == 0 && myUnitMover->HasAnnouncedArrival())
	{
		const QC_Vector2f& waypoint = myUnitMover->GetWaypoint();
		SendMoverIsMoving(QC_Vector3f(waypoint.x, 0.0f, waypoint.y), myUnitMover->GetHeading());
	}
}

// The order of steps matters: re-planning precedes taking a waypoint so that a new one comes from
// the new path, and the end of the order is tested after the mover has moved.
bool PLG_MovementHandler::Update(f32 aDt, bool anOptimizeFlag)
{
	// A copy, not a reference, so that the comparison after the mover's update still has the old
	// value.
	const QC_Vector2f waypoint = myUnitMover->GetWaypoint();
	bool changedFlag = false;
	// A one-time request: it is used up here even when no order is active.
	if (myOptimizePathOverrideFlag)
	{
		anOptimizeFlag = true;
		myOptimizePathOverrideFlag = false;
	}
	if (!myHasTargetFlag || !IsMoving())
	{
		// Without an order the mover still runs, which lets a unit finish its turn to the final
		// heading.
		myUnitMover->Update(aDt, this);
		return false;
	}
	// One refresh of the target serves the whole sub-step: nothing in it
	// moves or removes the object a target follows, nor replaces the target
	// before the arrival test.
	const bool validFlag = myTarget && myTarget->IsValid();
	const bool dynamicFlag = myTarget && myTarget->IsDynamic();
	const bool liveAndDynamicFlag = validFlag && dynamicFlag;
	PrivReplanTowardMovingTarget(aDt, liveAndDynamicFlag, changedFlag);
	PrivTakeWaypoint(anOptimizeFlag, true);
	// Reaching a moving target brakes the unit but keeps the order. While it stays in reach the
	// halt is extended in each sub-step; afterwards ResumeCheck lets it follow again.
	if (liveAndDynamicFlag && myTarget->IsReachedBy(myUnit))
		SlowDown(0.0f, 0.0f);
	myUnitMover->Update(aDt, this);
	if (myUnitMover->GetWaypoint() != waypoint)
		changedFlag = true;
	// Arrival ends an order to a fixed target. With a moving one the order goes on, since the
	// target may move away again.
	if (myUnitMover->HasArrived() && (!myTarget || !dynamicFlag))
	{
		Clear();
		changedFlag = true;
	}
	// The pointer is tested first because Clear may just have removed the target; the flags are
	// those read before the move.
	if (myTarget && dynamicFlag && !validFlag)
	{
		Stop(false);
		changedFlag = true;
	}
	return changedFlag;
}

bool PLG_MovementHandler::Stop(bool aFullFlag)
{
	if (!myHasTargetFlag)
		return false;
	PrivReplaceTarget(nullptr);
	if (aFullFlag)
	{
		myIsMovingFlag = false;
		myUnitMover->Stop();
		myHasTargetFlag = false;
		myPathHandler->ClearPath();
		SendUnitStopped();
	}
	else
	{
		// myIsMovingFlag and myHasTargetFlag stay set here, so the next Update gets as far as the
		// arrival test and clears the order there.
		const QC_Vector3f position = myUnitMover->Stop();
		// The hold-position target takes the mover's first target id.
		PrivReplaceTarget(new PLG_PositionUnitMoverTarget(2 * (GetInstanceId() / 3), position, locHandlerNoHeading, myUnit.GetType()->GetRadiusSquared()));
		myPathHandler->ClearPath();
		SendUnitStopped();
	}
	// A stopped unit no longer turns to the heading of the order it gave up; Clear, used on
	// arrival, leaves this flag alone.
	myTurnToTargetFlag = false;
	PLG_UnitContainer* units = myUnit.myServices.myUnitContainer;
	if (PLG_UnitRelation* relations = units ? units->GetUnitRelations() : nullptr)
		relations->RemoveRelations(PLG_UnitRelation::Following, &myUnit, nullptr);
	return false;
}

bool PLG_MovementHandler::Clear()
{
	SendUnitStopped();
	myPathHandler->ClearPath();
	myHasTargetFlag = false;
	myIsMovingFlag = false;
	PrivReplaceTarget(nullptr);
	return true;
}

// A query with an effect: once the heading is within 0.001 radians the flag goes off for good, so
// a later small deviation does not start the turn again. The wrapped difference keeps angles on
// both sides of the half circle close together.
bool PLG_MovementHandler::IsTurningToTarget()
{
	if (myHasTargetFlag || myUnitMover->GetBrakeFlag() || !myTurnToTargetFlag)
		return false;
	if (std::fabs(QC_WrapAngleDifference(myUnitMover->GetHeading() - GetFinalHeading())) < 0.001f)
		myTurnToTargetFlag = false;
	return myTurnToTargetFlag;
}

// Sends the message and nothing more: order, brake flag and speed stay as they are.
void PLG_MovementHandler::Halt()
{
	(void)myUnitMover->HasArrived();
	SendMoverHalted();
}

// During a forced turn the unit has to face its waypoint, so that direction replaces the final
// heading. Otherwise the result may be a value of 95 or more, meaning none.
f32 PLG_MovementHandler::GetTargetHeading() const
{
	if (!myUnitMover->GetForceTurnFlag())
		return myStaticHeading;
	const QC_Vector2f& waypoint = myUnitMover->GetWaypoint();
	const QC_Vector3f& position = myUnitMover->GetPosition();
	return PLG_HeadingOf(waypoint.x - position.x, waypoint.y - position.z);
}

f32 PLG_MovementHandler::GetFinalHeading()
{
	return PrivTargetIsLiveAndDynamic() ? myTarget->GetHeading() : myStaticHeading;
}

// The speed is a fraction of the order's, with a floor of 1: speed 10 at factor 0.5 gives 5, at
// factor 0.05 it gives 1 instead of 0.5. Braking leaves the desired speed alone.
void PLG_MovementHandler::SlowDown(f32 aFactor, f32 aDuration)
{
	const f32 now = QI_Time::ourCurrentTime;
	f32 full = myOriginalSpeed * StateSpeedFactor() * aFactor;
	if (full < 1.0f)
		full = 1.0f;
	// The random part lets units halted in the same step start again at different times.
	myHaltEndTime = aDuration != 0.0f ? now + aDuration : now + 0.5f * QC_Random::GetFloat() + 0.25f;
	if (aFactor > 0.0f)
	{
		myUnitMover->SetDesiredSpeed(full);
		return;
	}
	myUnitMover->SetCurrentSpeed(0.0f);
	myUnitMover->SetVelocity(QC_Vector3f(0.0f, 0.0f, 0.0f));
	// Tested before the flag is set, so repeated calls during one halt prolong it without another
	// message.
	if (!myUnitMover->GetBrakeFlag())
		SendMoverHalted();
	myUnitMover->SetBrakeFlag(true);
}

bool PLG_MovementHandler::ResumeCheck()
{
	bool changedFlag = false;
	const f32 full = myOriginalSpeed * StateSpeedFactor();
	// Also true when the state's factor has changed since: an order of speed 10 started at factor
	// 0.5 runs at 5, and once the factor is 1 the mismatch with 10 raises it here.
	if (myHaltEndTime < QI_Time::ourCurrentTime && (myUnitMover->GetBrakeFlag() || myUnitMover->GetDesiredSpeed() != full))
	{
		// Has to read the brake flag before it is cleared; the end of a mere slow-down sends no
		// message.
		if (myUnitMover->GetBrakeFlag())
			SendMoverIsMoving(myUnitMover->GetDestination(), myUnitMover->GetHeading());
		myUnitMover->SetBrakeFlag(false);
		myUnitMover->SetVelocity(QC_Vector3f(0.0f, 0.0f, 0.0f));
		myUnitMover->SetDesiredSpeed(full);
		changedFlag = true;
	}
	if (myUnitMover->GetForceTurnFlag())
	{
		const QC_Vector3f& position = myUnitMover->GetPosition();
		const QC_Vector2f waypoint = myPathHandler->OptimizedPathPoint(position, PrivCurrentWaypoint(), true);
		myUnitMover->SetWaypoint(waypoint.x, waypoint.y);
		const f32 toWaypoint = PLG_HeadingOf(waypoint.x - position.x, waypoint.y - position.z);
		const QC_Vector3f& forward = myUnitMover->GetForwardVector();
		const f32 facing = PLG_HeadingOf(forward.x, forward.z);
		// The turn ends when the facing matches. A value above 10 is no usable angle in radians
		// and ends it too, so that the unit does not keep turning toward nothing.
		if (std::fabs(QC_WrapAngleDifference(toWaypoint - facing)) < 0.001f || toWaypoint > 10.0f || facing > 10.0f)
		{
			myUnitMover->SetForceTurn(false);
			myUnitMover->SetCurrentSpeed(0.0f);
			myUnitMover->SetVelocity(QC_Vector3f(0.0f, 0.0f, 0.0f));
		}
	}
	return changedFlag;
}

// A false aTurnFlag changes nothing and does not cancel a pending turn. The heading is not
// compared with the limit of 95 here, so the caller must pass a real one.
void PLG_MovementHandler::SetStaticHeading(bool aTurnFlag, f32 aHeading)
{
	if (!aTurnFlag)
		return;
	myTurnToTargetFlag = aTurnFlag;
	myStaticHeading = aHeading;
}

void PLG_MovementHandler::SetWaypoint(f32 aX, f32 aZ)
{
	myUnitMover->SetWaypoint(aX, aZ);
	// Makes the next Update look for a straighter waypoint even when no unit frame is due.
	myOptimizePathOverrideFlag = true;
}

bool PLG_MovementHandler::CheckPathAgainstHull(const TVNO_Hull& aHull)
{
	return myUnitMover->CheckPathAgainstHull(aHull);
}

// Both are absolute times: a halt ending at 50 becomes 60 after a shift of 10, so the time
// remaining is kept. Any further game time stored in the handler has to be shifted here too.
void PLG_MovementHandler::ShiftTimes(f32 aDelta)
{
	myHaltEndTime += aDelta;
	myLastUpdatedTime += aDelta;
}

// --- Predicted handler -------------------------------------------------------

PLG_PredictedMovementHandler::PLG_PredictedMovementHandler(u32 anId, PLG_MovementHandler& aParent, const Ice* aBlock)
	: PLG_MovementHandler(anId, aParent.GetUnit(), aBlock, aParent.GetPathHandler())
	, myParent(aParent)
	, myLatest(0)
	, myDirtyFlag(true)
{
	// The ring outlasts the steps: a loaded match predicts on from the
	// states the saved one had reached.
	static const char* const ourStateNames[RING_SIZE] = {"myRing0", "myRing1", "myRing2", "myRing3"};
	// The times are registered apart from the raw records, which stop just before myTime. The unit
	// id and radius lie behind it and are not saved.
	static const char* const ourTimeNames[RING_SIZE] = {"myRingTime0", "myRingTime1", "myRingTime2", "myRingTime3"};
	static constexpr std::array<u32, 3> ourStateFlags = {u32(offsetof(PLG_PredictedState, myMovingFlag)),
		u32(offsetof(PLG_PredictedState, myBrakingFlag)), u32(offsetof(PLG_PredictedState, myForcedTurnFlag))};
	for (s32 i = 0; i < RING_SIZE; ++i)
	{
		(void)AddFlaggedMemoryMember(ourStateNames[i], &myRing[i], u32(offsetof(PLG_PredictedState, myTime)), ourStateFlags);
		AddTimeMember(ourTimeNames[i], &myRing[i].myTime);
	}
	// The bounds matter because the loaded value indexes the ring directly.
	AddBoundedMemoryMember("myLatest", &myLatest, 0, RING_SIZE - 1);
	AddMemoryMember("myDirtyFlag", &myDirtyFlag);
	LoadMembers();
	// A loaded copy borrows the target its parent has just loaded, as it
	// borrowed it at the save.
	if (PLCO_PersistenceManager::IsLoading())
		myTarget = aParent.GetTarget();
}

PLG_PredictedMovementHandler::~PLG_PredictedMovementHandler()
{
	// The path handler and the target are the parent's.
	myPathHandler = nullptr;
	myTarget = nullptr;
}

bool PLG_PredictedMovementHandler::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& /*aLump*/)
{
	// The parent stores the shared target, so writing it here would save it twice.
	return true;
}

bool PLG_PredictedMovementHandler::CreateDynamicMember(const PLCO_PersistentDynamicMember& /*aMember*/)
{
	return true;
}

bool PLG_PredictedMovementHandler::Update(f32 aDt, bool anOptimizeFlag)
{
	// The copy leaves the shared path as it is.
	if (myHasTargetFlag)
		PrivTakeWaypoint(anOptimizeFlag, false);
	// There is no arrival test here; IsMoving makes it when the state is stored.
	myUnitMover->Update(aDt, this);
	return false;
}

// Has an effect: an arrived copy clears its order here. It still returns true then, as the
// borrowed target remains.
bool PLG_PredictedMovementHandler::IsMoving()
{
	if (!myTarget)
		return false;
	if (myUnitMover->HasArrived())
		Clear();
	return true;
}

// Unlike the base version it sends no message and leaves path and target alone, since both belong
// to the parent and the arrival is merely predicted.
bool PLG_PredictedMovementHandler::Clear()
{
	myHasTargetFlag = false;
	myTurnToTargetFlag = myStaticHeading < locNoHeadingLimit;
	return true;
}

void PLG_PredictedState::TakeStanding(const PLG_AbstractUnitMover& aMover, f32 aTime)
{
	const QC_Vector2f& waypoint = aMover.GetWaypoint();
	myPosition = aMover.GetPosition();
	myWaypoint = QC_Vector3f(waypoint.x, 0.0f, waypoint.y);
	myForward = aMover.GetForwardVector();
	myMovingFlag = false;
	myBrakingFlag = false;
	myForcedTurnFlag = false;
	myHeading = aMover.GetHeading();
	myTime = aTime;
}

void PLG_PredictedMovementHandler::PrivStorePresent(PLG_PredictedState& aState, f32 aTime)
{
	// Comes first because it resets the three flags set below.
	aState.TakeStanding(*myUnitMover, aTime);
	aState.myMovingFlag = IsMoving();
	aState.myBrakingFlag = myUnitMover->GetBrakeFlag();
	aState.myForcedTurnFlag = myUnitMover->GetForceTurnFlag();
}

// The parent's target must be fetched anew here, as the parent may have deleted the one borrowed
// earlier.
void PLG_PredictedMovementHandler::ResetFromParent()
{
	myTarget = myParent.GetTarget();
	myHasTargetFlag = myParent.HasTarget();
	myStaticHeading = myParent.GetTargetHeading();
	// During a load the copy's mover keeps its own state, which may be ahead of the parent's.
	if (!PLCO_PersistenceManager::IsLoading())
		myUnitMover->CopyFrom(*myParent.GetUnitMover());
	myHaltEndTime = myParent.GetHaltEndTime();
	PLG_PredictedState present;
	PrivStorePresent(present, QI_Time::ourCurrentTime);
	// With all entries alike, myLatest can stay at any index. Whole states are copied, so unit id
	// and radius fall back to -1 and 0 and must be filled in again by whoever needs them.
	for (PLG_PredictedState& state : myRing)
		state = present;
}

// The reference points into this handler and its content changes when that ring entry is reused or
// reset, so callers should copy what they keep.
const PLG_PredictedState& PLG_PredictedMovementHandler::Predict(f32 aTime, bool aResetFlag)
{
	if (myDirtyFlag)
	{
		ResetFromParent();
		myDirtyFlag = false;
	}
	// A standing parent gives the same standing state for any time, and the ring is left alone.
	if (!myParent.IsMoving())
	{
		myParentState.TakeStanding(*myParent.GetUnitMover(), aTime);
		return myParentState;
	}
	if (aResetFlag)
		ResetFromParent();
	for (const PLG_PredictedState& state : myRing)
	{
		// An exact comparison: a hit needs the very same time value as an earlier request.
		if (state.myTime == aTime)
			return state;
	}
	// The copy cannot step backwards, so a time before the latest entry starts over from the
	// parent's present.
	if (aTime < myRing[myLatest].myTime)
		ResetFromParent();
	// Braking has set the parent's speed to 0; the copy goes on from the unit's full speed
	// instead.
	if (myParent.GetUnitMover()->GetBrakeFlag())
		myUnitMover->SetCurrentSpeed(myUnit.GetMaxSpeed());
	// Coarse sub-steps: the prediction needs the route, not the exact track.
	// Nothing in them reads the ground height: the mover samples it once,
	// for the position it reaches.
	constexpr f32 step = 0.16f;
	f32 t = myRing[myLatest].myTime;
	f32 left = aTime - t;
	myUnitMover->DeferGroundHeight(true);
	// From 10.0 to 10.5 this makes three steps of 0.16 s and leaves 0.02 s for the single update
	// below.
	while (left > step)
	{
		Update(step, PLG_IsUnitFrameDue(myUnit, t, step));
		left -= step;
		t += step;
	}
	if (left > 0.0f)
		Update(left, PLG_IsUnitFrameDue(myUnit, t, left));
	// Must follow the last sub-step and precede storing, so that the stored position has its
	// ground height.
	myUnitMover->DeferGroundHeight(false);
	// Advanced only after the old entry's time has been read; the new state overwrites the oldest
	// of the four.
	myLatest = (myLatest + 1) % RING_SIZE;
	myUnitMover->UpdateForwardVector();
	PrivStorePresent(myRing[myLatest], aTime);
	return myRing[myLatest];
}
