/*
 * Holds the motion state that the concrete unit movers share and makes the mover that fits a data
 * block. An order sets destination, waypoint and speed; Update then decides whether the concrete
 * class's position step, its heading step, both or neither run in this frame. Stop ends motion by
 * making the present position the destination, so the arrival test itself keeps the unit still. A
 * new obstacle hull is tested against the path in the path manager, which may be shortened in
 * place.
 */
#include "PLG_AbstractUnitMover.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_PersistentBase.h"
#include "PLG_CopterMover.h"
#include "PLG_InfantryMover.h"
#include "PLG_MovementHandler.h"
#include "PLG_PathHandler.h"
#include "PLG_SteeringMover.h"
#include "PLG_VehicleMover.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_Math.h"
#include "TVNAI_Path.h"
#include "TVNG_PathManager.h"
#include "TVNO_Hull.h"

#include <cmath>

f32 PLG_HeadingOf(f32 aDx, f32 aDz)
{
	// With x first, heading 0 points along +z and pi/2 along +x. The result can be negative: (-1,
	// 0) gives -pi/2, which needs a step of 2 pi before it is stored as a heading.
	return std::atan2(aDx, aDz);
}

f32 PLG_UnitMoverBaseSpeed(f32 aSpeed)
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	// A factor, so an absent modifier gives base speed 0 and not the unscaled speed; 0.5 with a
	// speed of 20 gives 10.
	return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySpecialSpeedModifier.myMoverSpeedModifier", root) * aSpeed;
}

PLG_AbstractUnitMover::Args PLG_UnitMoverArgs(const Ice* aBlock, const PLG_AbstractUnitMover::Args& anArgs)
{
	PLG_AbstractUnitMover::Args args = anArgs;
	// Overwrites any base speed the caller had put into the arguments.
	args.myBaseSpeed = PLG_UnitMoverBaseSpeed(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySpeed", aBlock));
	return args;
}

namespace
{
	PLG_ScriptMoverFactory locScriptMoverFactory = nullptr;
}

void PLG_SetScriptMoverFactory(PLG_ScriptMoverFactory aFactory)
{
	locScriptMoverFactory = aFactory;
}

PLG_AbstractUnitMover* PLG_CreateUnitMover(const Ice* aBlock, const PLG_AbstractUnitMover::Args& anArgs)
{
	if (Ice::IsType(aBlock, "InfantryMover"))
		return PLG_InfantryMover::Create(aBlock, anArgs);
	// Block and class names cross here: tank blocks get PLG_VehicleMover, while "VehicleMover"
	// blocks get PLG_CarMover.
	if (Ice::IsType(aBlock, "TankMover") || Ice::IsType(aBlock, "AmphibiousTankMover"))
		return PLG_VehicleMover::Create(aBlock, anArgs);
	if (Ice::IsType(aBlock, "VehicleMover"))
		return PLG_CarMover::Create(aBlock, anArgs);
	if (Ice::IsType(aBlock, "SteeringMover"))
		return PLG_SteeringMover::Create(aBlock, anArgs);
	if (Ice::IsType(aBlock, "CopterMover"))
		return PLG_CopterMover::Create(aBlock, anArgs);
	// Without a factory a script block falls through to the error and null.
	if (Ice::IsType(aBlock, "PythonMover") && locScriptMoverFactory)
		return locScriptMoverFactory(aBlock, anArgs);
	QC_ERROR("PLG_CreateUnitMover(): no unit mover for this mover block in this build");
	return nullptr;
}

// The destination starts as the start position, so a new mover counts as arrived and makes no
// position step before its first order.
PLG_AbstractUnitMover::PLG_AbstractUnitMover(const Args& anArgs)
	: myBaseSpeed(anArgs.myBaseSpeed)
	, myBrakeFlag(false)
	, myForceTurnFlag(false)
	, myMoveBackwardsFlag(false)
	, myPitch(0.0f)
	, myBank(0.0f)
	, myHeading(0.0f)
	, myLookHeading(0.0f)
	, myDesiredSpeed(0.0f)
	, myCurrentSpeed(0.0f)
	, myDestination(anArgs.myPosition)
	, myCurrentWaypoint(0.0f, 0.0f)
	, myPosition(anArgs.myPosition)
	, myVelocity(0.0f, 0.0f, 0.0f)
	, myForwardVector(0.0f, 0.0f, 0.0f)
	, myMovementHandler(nullptr)
	, myPathHandler(anArgs.myPathHandler)
	, myUnit(anArgs.myUnit)
{
}

void PLG_AbstractUnitMover::RegisterCommonMembers(PLCO_PersistentBase& aPersistent)
{
	aPersistent.AddMemoryMember("myBrakeFlag", &myBrakeFlag);
	aPersistent.AddMemoryMember("myForceTurnFlag", &myForceTurnFlag);
	aPersistent.AddMemoryMember("myMoveBackwardsFlag", &myMoveBackwardsFlag);
	aPersistent.AddMemoryMember("myPitch", &myPitch);
	aPersistent.AddMemoryMember("myBank", &myBank);
	aPersistent.AddMemoryMember("myHeading", &myHeading);
	aPersistent.AddMemoryMember("myLookHeading", &myLookHeading);
	aPersistent.AddMemoryMember("myDesiredSpeed", &myDesiredSpeed);
	aPersistent.AddMemoryMember("myCurrentSpeed", &myCurrentSpeed);
	aPersistent.AddMemoryMember("myDestination", &myDestination);
	aPersistent.AddMemoryMember("myCurrentWaypoint", &myCurrentWaypoint);
	aPersistent.AddMemoryMember("myPosition", &myPosition);
	aPersistent.AddMemoryMember("myVelocity", &myVelocity);
	// A predicted mover's forward vector is the one its last prediction
	// left; the next step's first prediction starts from it.
	aPersistent.AddMemoryMember("myForwardVector", &myForwardVector);
}

// Current speed, velocity and the brake and force turn flags are left as they are, so an order
// given in motion goes on from the present speed.
void PLG_AbstractUnitMover::NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag)
{
	myDestination = aDestination;
	myCurrentWaypoint = QC_Vector2f(aWaypoint.x, aWaypoint.z);
	myDesiredSpeed = aDesiredSpeed;
	myMoveBackwardsFlag = aMoveBackwardsFlag;
}

bool PLG_AbstractUnitMover::Update(f32 aDt, PLG_MovementHandler* aHandler)
{
	// Stored before the steps run, so that a concrete class can reach this frame's handler from
	// them.
	myMovementHandler = aHandler;
	if (!HasArrived() && !myBrakeFlag && !myForceTurnFlag)
		UpdatePositionState(aDt);
	// Independent of the test above: a unit under way that also turns to a target gets both steps
	// in one frame, and a braked or arrived one can still turn. Force turn allows the heading step
	// alone.
	if ((aHandler && aHandler->IsTurningToTarget()) || myForceTurnFlag)
		UpdateHeadingState(aDt);
	return true;
}

QC_Vector3f PLG_AbstractUnitMover::Stop()
{
	myCurrentSpeed = 0.0f;
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	// Makes HasArrived true, so the next Update does not set the unit moving again. The waypoint
	// and the desired speed keep their old values.
	myDestination = myPosition;
	return myPosition;
}

bool PLG_AbstractUnitMover::HasArrived() const
{
	// Both sides are squares: an offset of exactly (2, 0) gives 4 and has not arrived, while
	// IsAtWaypoint accepts the same distance.
	return PlanarDistance2To(myDestination) < 4.0f;
}

bool PLG_AbstractUnitMover::IsAtWaypoint() const
{
	const f32 dx = myCurrentWaypoint.x - myPosition.x;
	// The waypoint is a planar vector whose y holds the world z.
	const f32 dz = myCurrentWaypoint.y - myPosition.z;
	return dx * dx + dz * dz <= 4.0f;
}

// The forward vector, the base speed and the borrowed pointers also stay this mover's own; whoever
// needs the direction of the copied velocity calls UpdateForwardVector afterwards.
void PLG_AbstractUnitMover::CopyFrom(const PLG_AbstractUnitMover& anOther)
{
	myForceTurnFlag = anOther.myForceTurnFlag;
	myMoveBackwardsFlag = anOther.myMoveBackwardsFlag;
	myPitch = anOther.myPitch;
	myBank = anOther.myBank;
	myHeading = anOther.myHeading;
	myLookHeading = anOther.myLookHeading;
	myDesiredSpeed = anOther.myDesiredSpeed;
	myCurrentSpeed = anOther.myCurrentSpeed;
	myCurrentWaypoint = anOther.myCurrentWaypoint;
	myPosition = anOther.myPosition;
	myVelocity = anOther.myVelocity;
	myDestination = anOther.myDestination;
}

void PLG_AbstractUnitMover::UpdateForwardVector()
{
	// A zero vector has no direction to normalise. The velocity's y counts too, so a climbing unit
	// gets a sloped vector, while the fallback by heading is level.
	if (myVelocity.Length2() > 0.0f)
	{
		myForwardVector = myVelocity.GetNormalized();
		return;
	}
	const f32 d = myMoveBackwardsFlag ? -1.0f : 1.0f;
	myForwardVector = QC_Vector3f(d * std::sin(myHeading), 0.0f, d * std::cos(myHeading));
}

f32 PLG_AbstractUnitMover::GroundHeight(f32 aX, f32 aZ) const
{
	const PLCO_Map* map = myUnit ? myUnit->myServices.myMap : nullptr;
	if (!map)
		return 0.0f;
	// Chosen anew on each call, so a deformed height map is used from the first sample after it
	// appears.
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	return map->GetY(grid, aX, aZ, false, true);
}

f32 PLG_AbstractUnitMover::UnitMaxSpeed() const
{
	return myUnit ? myUnit->GetMaxSpeed() : 0.0f;
}

f32 PLG_AbstractUnitMover::PlanarDistance2To(const QC_Vector3f& aPoint) const
{
	const f32 dx = aPoint.x - myPosition.x;
	const f32 dz = aPoint.z - myPosition.z;
	return dx * dx + dz * dz;
}

bool PLG_AbstractUnitMover::CheckPathAgainstHull(const TVNO_Hull& aHull)
{
	const s32 pathId = myPathHandler ? myPathHandler->GetPathId() : PLG_PathHandler::ourNoPath;
	if (pathId == PLG_PathHandler::ourNoPath)
		return false;
	TVNAI_Path* path = TVNG_PathManager::ourInstance ? TVNG_PathManager::ourInstance->GetPath(pathId) : nullptr;
	const QC_Vector2f position(myPosition.x, myPosition.z);
	// A missing manager or path counts as a route without waypoints, which leaves the straight
	// line to the destination to test.
	const s32 count = path ? path->GetWaypointCount() : 0;
	if (count == 0)
	{
		if (!aHull.CrossesSegment(position, QC_Vector2f(myDestination.x, myDestination.z)))
			return false;
		Stop();
		return true;
	}
	// Waypoints are stored from the far end: index 0 is the last point of the route and count - 1
	// the one after the current waypoint. A hull across either of these two nearest legs stops the
	// unit instead of shortening the route.
	if (aHull.CrossesSegment(position, myCurrentWaypoint) || aHull.CrossesSegment(myCurrentWaypoint, path->GetWaypoint(count - 1)))
	{
		Stop();
		return true;
	}
	// The far part of the route, beyond the obstacle, is cut off.
	for (s32 n = count - 2; n >= 0; --n)
	{
		if (!aHull.CrossesSegment(path->GetWaypoint(n), path->GetWaypoint(n + 1)))
			continue;
		path->RemoveFirstWaypoints(n + 1);
		const QC_Vector2f& first = path->GetWaypoint(0);
		// The height can be 0, since arrival is measured in x and z only.
		myDestination = QC_Vector3f(first.x, 0.0f, first.y);
		return true;
	}
	return false;
}
