/*
 * Runs each loaded group as a small state machine. WaitForOrders looks for a unit that has come to
 * the group's order, PlaceStep turns the front path point into one slot per unit, and MonitorMove
 * sends the units and decides when the group goes back to PlaceStep. Units are held by id and
 * looked up again in each step, so one that is gone is passed over. Unit i belongs to offset i,
 * and points are used up from the front. The container owns the keepers and deletes those whose
 * unit list has become empty. Both classes rebuild their lists in CreateDynamicMember.
 */
#include "PLG_FormationKeeper.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Mover.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_Triangle_Container.h"

#include <cmath>
#include <cstring>

namespace
{
	const char* const locDestinationType = "DEST";
	const char* const locPathPointType = "PATH_WP";
	const char* const locOffsetType = "RELPOS";
	const char* const locUnitType = "FK_UnitData";
	const char* const locKeeperType = "PLG_FormationKeeper";

	// A slot moved further than this (squared) from its point counts as
	// shifted; more than this share of shifted slots drops the point.
	constexpr f32 locShiftedSquared = 1.0f;
	constexpr f32 locMostShifted = 0.8f;
	// A step goes on once the slowest unit is this close (in squared radii).
	constexpr f32 locCloseEnough = 3.0f;
	// A slot pushed out of an obstacle lands this far beyond its edge.
	constexpr f32 locObstacleMargin = 0.5f;

	bool locFinite(const QC_Vector2f& aPoint) { return std::isfinite(aPoint.x) && std::isfinite(aPoint.y); }

	// The point of the cell's outline nearest to aPoint.
	bool locNearestOnOutline(TVNO_EdgeTriangle& aCell, const QC_Vector2f& aPoint, QC_Vector2f& aNearest)
	{
		// The buffer is shared by all calls, so the function must not run on two threads at once.
		static QC_Vector2f ourVertices[TVNO_EdgeTriangle::ourMaxEdges];
		const s32 count = aCell.GetVertices(ourVertices, TVNO_EdgeTriangle::ourMaxEdges);
		// Squared distances are never negative, so a negative best means that no edge has been
		// looked at. A cell without vertices leaves it so, and the function returns false with
		// aNearest untouched.
		f32 best = -1.0f;
		for (s32 i = 0; i < count; ++i)
		{
			const QC_Vector2f& a = ourVertices[i];
			const QC_Vector2f& b = ourVertices[(i + 1) % count];
			const QC_Vector2f ab = b - a;
			const f32 length = ab.x * ab.x + ab.y * ab.y;
			// The share of the edge at which aPoint projects, held to the edge's ends. For the
			// edge (0,0) to (10,0), the point (4,3) gives 40/100 = 0.4 and so (4,0); the point
			// (12,3) gives 1.2, cut to 1, and so (10,0). An edge of no length gives its start.
			f32 t = length > 0.0f ? ((aPoint.x - a.x) * ab.x + (aPoint.y - a.y) * ab.y) / length : 0.0f;
			t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
			const QC_Vector2f candidate = a + ab * t;
			const QC_Vector2f d = candidate - aPoint;
			const f32 distance = d.x * d.x + d.y * d.y;
			if (best < 0.0f || distance < best)
			{
				best = distance;
				// Written while aPoint is still being read, so the caller must pass two different
				// objects.
				aNearest = candidate;
			}
		}
		return best >= 0.0f;
	}

	bool locIsBridgeBusy(const PLG_Unit& aUnit)
	{
		const PLG_OrderBridgeLayer* bridge = aUnit.GetOrderBridgeLayer();
		if (!bridge)
			return false;
		// Laying, removing or a cancelled laying; a laid bridge is done.
		const s32 state = bridge->GetState();
		return state != PLG_OrderBridgeLayer::IDLE && state != PLG_OrderBridgeLayer::BRIDGE;
	}

	PLG_Unit* locUnit(u16 anId)
	{
		const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
		return units ? units->GetUnit(anId) : nullptr;
	}
}

PLG_FormationKeeperContainer* PLG_FormationKeeperContainer::ourInstance = nullptr;

// --- Keeper ------------------------------------------------------------------

PLG_FormationKeeper::PLG_FormationKeeper(u32 anId)
	: PLCO_Persistent<PLG_FormationKeeper>(anId)
	, myPathUnit(-1)
	, myPathDestination(0.0f, 0.0f)
	, myPathType(-1)
	, myId(s32(anId))
	, myState(WAITING)
	, myMoveBackwardsFlag(false)
	, mySpeed(0.0f)
	, myHeading(0.0f)
	, myTimer(0.0f)
	, myUnderWayFlag(false)
	, myLoadedFlag(true)
{
	// The lists have to be ready before LoadMembers, since CreateDynamicMember appends to them.
	myDestinations.Init(4, 4);
	myUnits.Init(50, 10);
	myPathPoints.Init(8, 8);
	myOffsets.Init(50, 10);
	// The order of these calls is the stored order given in the header, and each member is taken
	// as raw memory, so its size is part of the format as well. The lists travel as dynamic
	// members instead.
	AddMemoryMember("myPathUnit", &myPathUnit);
	AddMemoryMember("myPathDestination", &myPathDestination, u32(2 * sizeof(f32)));
	AddMemoryMember("myPathType", &myPathType);
	AddMemoryMember("myId", &myId);
	AddMemoryMember("myState", &myState);
	AddMemoryMember("myMoveBackwardsFlag", &myMoveBackwardsFlag);
	AddMemoryMember("mySpeed", &mySpeed);
	AddMemoryMember("myHeading", &myHeading);
	AddMemoryMember("myTimer", &myTimer);
	myLoadedFlag = LoadMembers();
	// A saved flag is a byte: any value but 0 is set.
	u8 byte = 0;
	// Loading may leave a byte other than 0 or 1 in the bool, and reading such a bool is
	// undefined. The byte is therefore copied out and the flag set again from it.
	std::memcpy(&byte, &myMoveBackwardsFlag, 1);
	myMoveBackwardsFlag = byte != 0;
}

// PlaceStep reads myOffsets[i] for the unit in place i without a range check, and the path type
// goes on to the mesh and the movers, so these rules must hold before the first Update.
bool PLG_FormationKeeper::IsValid() const
{
	const char* fault = nullptr;
	if (!myLoadedFlag)
		fault = "a record that could not be taken back";
	else if (myPathType < 0 || myPathType >= NUM_PATH_TYPES)
		fault = "a path type outside 0 to 4";
	else if (myState < WAITING || myState > MOVING)
		fault = "an unknown state";
	else if (myOffsets.Count() < myUnits.Count())
		fault = "fewer offsets than units";
	else if (!std::isfinite(mySpeed) || !std::isfinite(myTimer) || !std::isfinite(myHeading))
		fault = "a number that is not finite";
	if (!fault)
		return true;
	QC_ERROR("PLG_FormationKeeper: saved formation %d has %s (path type %d, state %d, %d units, %d offsets)", myId, fault, myPathType, myState,
		myUnits.Count(), myOffsets.Count());
	return false;
}

bool PLG_FormationKeeper::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const auto points = [&](const char* aType, const QC_GrowingArray<QC_Vector2f>& somePoints, const char* anX, const char* aZ) {
		for (s32 i = 0; i < somePoints.Count(); ++i)
		{
			// Keys start at 1, so list place 0 is stored under key 1.
			PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(aType, u32(i + 1));
			if (!member)
				return false;
			member->AddFloatParameter(anX, somePoints[i].x);
			member->AddFloatParameter(aZ, somePoints[i].y);
		}
		return true;
	};
	// Stops at the first list that cannot be written, and the failure goes back to the caller.
	if (!points(locDestinationType, myDestinations, "d_x", "d_z") || !points(locPathPointType, myPathPoints, "pw_x", "pw_z") ||
		!points(locOffsetType, myOffsets, "rp_x", "rp_z"))
		return false;
	for (s32 i = 0; i < myUnits.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locUnitType, u32(i + 1));
		if (!member)
			return false;
		const UnitEntry& entry = myUnits[i];
		member->AddIntParameter("m_id", s32(entry.myId));
		member->AddIntParameter("m_targetset", entry.myTargetSetFlag ? 1 : 0);
		member->AddFloatParameter("m_heading", entry.myHeading);
		member->AddFloatParameter("m_target_x", entry.myTargetX);
		member->AddFloatParameter("m_target_z", entry.myTargetZ);
	}
	return true;
}

// Records are appended as they arrive and their key serves only for messages. Units and offsets
// therefore pair up again only when the members come back in the order in which they were written.
bool PLG_FormationKeeper::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	const auto point = [&](const char* anX, const char* aZ, QC_GrowingArray<QC_Vector2f>& somePoints) {
		const QC_Vector2f value(aMember.GetFloatParameter(anX), aMember.GetFloatParameter(aZ));
		// Presence is tested apart from the value, because a stored 0 is a valid coordinate and
		// must not be confused with a missing one.
		if (!aMember.GetParameter(anX) || !aMember.GetParameter(aZ) || !locFinite(value))
		{
			QC_ERROR("PLG_FormationKeeper::CreateDynamicMember(): formation %d: saved %s %u refused", myId, type, aMember.GetKey());
			return false;
		}
		return somePoints.Add(value);
	};
	if (std::strcmp(type, locDestinationType) == 0)
		return point("d_x", "d_z", myDestinations);
	if (std::strcmp(type, locPathPointType) == 0)
		return point("pw_x", "pw_z", myPathPoints);
	if (std::strcmp(type, locOffsetType) == 0)
		return point("rp_x", "rp_z", myOffsets);
	if (std::strcmp(type, locUnitType) != 0)
	{
		QC_ERROR("PLG_FormationKeeper::CreateDynamicMember(): formation %d: unknown member type %s", myId, type);
		return false;
	}
	s32 id = -1;
	s32 targetSet = 0;
	UnitEntry entry;
	entry.myHeading = aMember.GetFloatParameter("m_heading");
	entry.myTargetX = aMember.GetFloatParameter("m_target_x");
	entry.myTargetZ = aMember.GetFloatParameter("m_target_z");
	// The id is checked as 32 bits before it is narrowed: 70000 would otherwise turn into 4464 and
	// pick another unit.
	if (!aMember.FindIntParameter("m_id", id) || id < 0 || id > 0xFFFF || !aMember.FindIntParameter("m_targetset", targetSet) ||
		!std::isfinite(entry.myHeading) || !std::isfinite(entry.myTargetX) || !std::isfinite(entry.myTargetZ))
	{
		QC_ERROR("PLG_FormationKeeper::CreateDynamicMember(): formation %d: saved unit %u refused", myId, aMember.GetKey());
		return false;
	}
	entry.myId = u16(id);
	entry.myTargetSetFlag = targetSet != 0;
	return myUnits.Add(entry);
}

PLG_Unit* PLG_FormationKeeper::PrivFollowingUnit(const UnitEntry& anEntry) const
{
	PLG_Unit* unit = locUnit(anEntry.myId);
	const PLG_Unit::QueuedOrder* order = unit ? unit->GetFirstQueuedOrder() : nullptr;
	return order && order->myType == PLG_Unit::QueuedOrder::WAIT && order->myFormationKeeper == myId ? unit : nullptr;
}

void PLG_FormationKeeper::Update()
{
	switch (myState)
	{
	case WAITING:
		WaitForOrders();
		break;
	case PLACING:
		PlaceStep();
		break;
	case MOVING:
		MonitorMove();
		break;
	default:
		break;
	}
}

void PLG_FormationKeeper::RemoveUnit(u16 aUnitId)
{
	for (s32 i = 0; i < myUnits.Count(); ++i)
	{
		if (myUnits[i].myId == aUnitId)
		{
			(void)myUnits.RemoveAtIndex(i);
			return;
		}
	}
}

void PLG_FormationKeeper::WaitForOrders()
{
	// List order decides: the first unit whose order starts or ends the group settles it, and the
	// units behind it are not looked at. Units without any order are skipped.
	for (s32 i = 0; i < myUnits.Count(); ++i)
	{
		const PLG_Unit* unit = locUnit(myUnits[i].myId);
		const PLG_Unit::QueuedOrder* order = unit ? unit->GetFirstQueuedOrder() : nullptr;
		if (!order)
			continue;
		if (order->myType == PLG_Unit::QueuedOrder::WAIT && order->myFormationKeeper == myId)
		{
			myState = PLACING;
			// Placing starts in the same update, so the group does not lose a step between the two
			// states.
			PlaceStep();
			return;
		}
		// Another keeper's order or a timed move leaves the group waiting;
		// any other order ends it.
		if (order->myType != PLG_Unit::QueuedOrder::WAIT && order->myType != PLG_Unit::QueuedOrder::MOVE_AFTER_TIME)
		{
			(void)myUnits.SetSize(0);
			return;
		}
	}
}

void PLG_FormationKeeper::PrivReleaseUnits()
{
	for (s32 i = 0; i < myUnits.Count(); ++i)
	{
		const UnitEntry& entry = myUnits[i];
		// Only a unit still at this keeper's waiting order is popped; for any other unit PopOrder
		// would throw away an order the keeper has no claim to.
		PLG_Unit* unit = PrivFollowingUnit(entry);
		if (!unit)
			continue;
		unit->PopOrder();
		PLG_PlayerContainer* players = unit->myServices.myPlayerContainer;
		if (!players)
			continue;
		// The waiting order is gone by now, so this asks whether another order follows. If so, the
		// unit is reported as moving, with its last slot as the target; otherwise it is reported
		// as halted.
		if (unit->GetFirstQueuedOrder())
		{
			const PLCO_IPlayer* owner = unit->GetOwnerPlayer();
			const u32 ownerSlot = owner ? owner->GetPlayerIndex() : u32(PLG_PlayerContainer::NUM_SLOTS);
			players->MoverIsMoving(ownerSlot, entry.myId, entry.myTargetX, 0.0f, entry.myTargetZ, entry.myHeading, true);
		}
		else
			players->MoverHalted(entry.myId);
	}
	(void)myUnits.SetSize(0);
	// With the unit list empty the state no longer matters: the container deletes the keeper right
	// after this Update.
	myState = MOVING;
}

void PLG_FormationKeeper::PlaceStep()
{
	// Each placing starts a new step, so what was noted about the previous walk must not count
	// towards it.
	myUnderWayFlag = false;
	myTimer = 0.0f;
	if (myPathPoints.Count() == 0)
	{
		PrivReleaseUnits();
		return;
	}
	const QC_Vector2f point = myPathPoints[0];
	s32 shifted = 0;
	bool waitFlag = false;
	for (s32 i = 0; i < myUnits.Count(); ++i)
	{
		UnitEntry& entry = myUnits[i];
		const PLG_Unit* unit = locUnit(entry.myId);
		if (!unit || !PLG_Mover::Of(*unit))
			continue;
		const QC_Vector2f wanted = point + myOffsets[i];
		const QC_Vector2f slot = ProjectSlot(wanted);
		const QC_Vector2f shift = slot - wanted;
		if (shift.x * shift.x + shift.y * shift.y > locShiftedSquared)
			++shifted;
		if (locIsBridgeBusy(*unit))
		{
			// The loop goes on for the other units, but the point stays in the list and the state
			// stays PLACING. The whole placement is thus repeated in the next update, and no unit
			// is sent before the bridge work is over.
			waitFlag = true;
			continue;
		}
		entry.myTargetX = slot.x;
		entry.myTargetZ = slot.y;
		// The cleared flag tells MonitorMove that this slot has still to be sent.
		entry.myTargetSetFlag = false;
	}
	// A unit laying a bridge holds the group at this point.
	if (waitFlag)
		return;
	(void)myPathPoints.RemoveAtIndex(0);
	// Mostly blocked: the next point is placed in the next update instead.
	if (myUnits.Count() > 0 && f32(shifted) / f32(myUnits.Count()) > locMostShifted)
		return;
	// Reached when at most 80 percent of the slots were shifted: 7 of 10 gives 0.7 and goes on, 9
	// of 10 gives 0.9 and returns above. Units that are gone count in the total but not as
	// shifted. The point has left the list either way, so after a dropped last point the next
	// PlaceStep releases the units.
	myState = MOVING;
}

void PLG_FormationKeeper::MonitorMove()
{
	// The two "all" flags start true and are cleared by the first unit that speaks against them,
	// so units that are gone do not hold the group back.
	bool anyArrivedFlag = false;
	bool allArrivedFlag = true;
	bool allHeldFlag = true;
	f32 slowest = 0.0f;
	for (s32 i = 0; i < myUnits.Count(); ++i)
	{
		UnitEntry& entry = myUnits[i];
		PLG_Unit* unit = locUnit(entry.myId);
		if (!unit)
			continue;
		PLG_Mover* mover = PLG_Mover::Of(*unit);
		if (!entry.myTargetSetFlag)
		{
			myTimer = 0.0f;
			allHeldFlag = false;
			// A unit that has not yet come to its waiting order keeps its flag cleared and is
			// asked again in the next update.
			if (!PrivFollowingUnit(entry))
				continue;
			entry.myTargetSetFlag = true;
			if (!mover)
				continue;
			const QC_Vector3f target(entry.myTargetX, 0.0f, entry.myTargetZ);
			if (!mover->MoveToPosition(target, entry.myHeading, mySpeed, myMoveBackwardsFlag, myPathType))
			{
				// The point was taken off the list when it was placed, so a refused move makes the
				// group try the next point, or release its units when none is left.
				myState = PLACING;
				return;
			}
			if (PLCO_IPlayer* owner = unit->GetOwnerPlayer())
				(void)owner->MoverIsMoving(entry.myId, target.x, target.y, target.z, entry.myHeading, false);
			continue;
		}
		if (unit->IsNearMoveTarget())
		{
			anyArrivedFlag = true;
			continue;
		}
		const f32 radius = unit->GetRadius();
		// Distance is measured against the unit's own size. With radius 2, a unit 3.4 away gives
		// 11.56 / 4 = 2.89, which is under locCloseEnough; at 4 away it gives 4, which is not.
		const f32 share = radius > 0.0f ? unit->GetDistanceSquaredToMoveTarget() / (radius * radius) : 0.0f;
		if (share > slowest)
			slowest = share;
		allArrivedFlag = false;
		// A unit without a mover counts as held, since waiting for it would gain nothing.
		if (mover && !mover->IsHeld())
			allHeldFlag = false;
	}
	if (!allArrivedFlag)
		myUnderWayFlag = true;
	const bool pointsLeftFlag = myPathPoints.Count() > 0;
	// The clock runs only once somebody has arrived and a further point exists; at the last point
	// the stragglers get all the time they need. With updates of 0.2 seconds it reads 0.2, 0.4,
	// 0.6, so the third one passes ourStragglerTime.
	if (myUnderWayFlag && anyArrivedFlag && pointsLeftFlag)
		myTimer += QI_Time::ourElapsedTime;
	else
		myTimer = 0.0f;
	if (myTimer > ourStragglerTime)
	{
		myState = PLACING;
		return;
	}
	// In the pass that sends the units allArrivedFlag is still true although nobody has walked.
	// Without this check the group would skip to the next point at once.
	if (!myUnderWayFlag)
		return;
	// On the way, it is enough that the remaining units are close or all held. At the last point
	// only the arrival of all counts, and PlaceStep then finds no point and releases them.
	if (pointsLeftFlag && (allHeldFlag || allArrivedFlag || slowest < locCloseEnough))
		myState = PLACING;
	else if (allArrivedFlag && !pointsLeftFlag)
		myState = PLACING;
}

QC_Vector2f PLG_FormationKeeper::ProjectSlot(const QC_Vector2f& aPoint) const
{
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	TVNO_Triangle_Container* free = mesh && mesh->HasLayer(myPathType) ? mesh->GetFreeMesh(myPathType) : nullptr;
	// A sum of two huge saved numbers may overflow; the move refuses it.
	if (!free || !locFinite(aPoint))
		return aPoint;
	const QC_Vector3f position(aPoint.x, 0.0f, aPoint.y);
	const bool onFreeFlag = free->FindPolygonAt(aPoint) != nullptr;
	// Both tests are needed: a point may lie on the free mesh and still be covered by an obstacle.
	if (onFreeFlag && mesh->IsPositionFree(position, myPathType))
		return aPoint;
	QC_Vector2f nearest = aPoint;
	if (!onFreeFlag)
	{
		// Off the free mesh the slot goes onto the outline of the nearest cell, with no margin
		// added.
		TVNO_EdgeTriangle* cell = TVNO_EdgeTriangle::FindNearest(free, aPoint);
		if (!cell || !locNearestOnOutline(*cell, aPoint, nearest))
			return aPoint;
		return nearest;
	}
	// Inside an obstacle: out over its nearest edge.
	TVNO_Triangle_Container* blocking = mesh->GetBlockingMesh(myPathType);
	TVNO_EdgeTriangle* obstacle = blocking ? blocking->FindPolygonAt(aPoint) : nullptr;
	if (!obstacle || !locNearestOnOutline(*obstacle, aPoint, nearest))
		return aPoint;
	const QC_Vector2f out = nearest - aPoint;
	const f32 length = std::sqrt(out.x * out.x + out.y * out.y);
	// Stretches the way out so that it ends beyond the edge: an edge 2 away gives the factor 2.5 /
	// 2 = 1.25, so the slot lands 0.5 outside. A point exactly on the edge has no direction to
	// follow and stays there.
	return length > 0.0f ? aPoint + out * ((length + locObstacleMargin) / length) : nearest;
}

// --- Container ---------------------------------------------------------------

PLG_FormationKeeperContainer::PLG_FormationKeeperContainer()
	: PLCO_Persistent<PLG_FormationKeeperContainer>(1)
	, myLastId(0)
{
	myKeepers.Init(4, 4);
	ourInstance = this;
	AddMemoryMember("myLastId", &myLastId);
	(void)LoadMembers();
}

PLG_FormationKeeperContainer::~PLG_FormationKeeperContainer()
{
	for (s32 i = myKeepers.Count() - 1; i >= 0; --i)
		delete myKeepers[i];
	// A container created later may have taken over ourInstance, and its entry must survive.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool PLG_FormationKeeperContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myKeepers.Count(); ++i)
	{
		// Only the id is written here; the keeper's own values and lists belong to its own record.
		const s32 id = myKeepers[i]->GetId();
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locKeeperType, u32(id));
		if (!member)
			return false;
		member->AddIntParameter("key", id);
	}
	return true;
}

bool PLG_FormationKeeperContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	s32 key = 0;
	if (std::strcmp(aMember.GetTypeName(), locKeeperType) != 0 || !aMember.FindIntParameter("key", key) || key <= 0)
	{
		QC_ERROR("PLG_FormationKeeperContainer::CreateDynamicMember(): member %s %u refused", aMember.GetTypeName(), aMember.GetKey());
		return false;
	}
	// Two keepers with one id would both answer to the same waiting orders.
	for (s32 i = 0; i < myKeepers.Count(); ++i)
	{
		if (myKeepers[i]->GetId() == key)
		{
			QC_ERROR("PLG_FormationKeeperContainer::CreateDynamicMember(): formation %d saved twice", key);
			return false;
		}
	}
	// The constructor reads the keeper's own record, so its result can be checked right away.
	PLG_FormationKeeper* keeper = new PLG_FormationKeeper(u32(key));
	// The keeper's id is the key, whatever its lump says.
	if (!keeper->IsValid() || keeper->GetId() != key || s32(keeper->GetInstanceId()) != key || !myKeepers.Add(keeper))
	{
		if (keeper->IsValid() && keeper->GetId() != key)
			QC_ERROR("PLG_FormationKeeperContainer::CreateDynamicMember(): formation %d carries the id %d", key, keeper->GetId());
		// The list owns a keeper only once Add has succeeded; until then it has to be deleted
		// here.
		delete keeper;
		return false;
	}
	return true;
}

void PLG_FormationKeeperContainer::Update()
{
	for (s32 i = 0; i < myKeepers.Count();)
	{
		myKeepers[i]->Update();
		if (myKeepers[i]->IsEmpty())
		{
			// The index stays where it is, because the next keeper moves into this place and still
			// needs its step.
			delete myKeepers[i];
			(void)myKeepers.RemoveAtIndex(i);
		}
		else
			++i;
	}
}

void PLG_FormationKeeperContainer::RemoveUnit(u16 aUnitId)
{
	for (s32 i = 0; i < myKeepers.Count();)
	{
		myKeepers[i]->RemoveUnit(aUnitId);
		if (myKeepers[i]->IsEmpty())
		{
			delete myKeepers[i];
			const s32 last = myKeepers.Count() - 1;
			// The moved keeper is looked at next, as the index does not advance. When i is already
			// the last place, the deleted pointer is copied onto itself and then removed.
			myKeepers[i] = myKeepers[last];
			(void)myKeepers.RemoveAtIndex(last);
		}
		else
			++i;
	}
}
