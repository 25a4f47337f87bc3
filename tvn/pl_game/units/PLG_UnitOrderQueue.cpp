// The unit's order queue: queued orders, carrying them out from the unit's
// update, the patrol route, order groups, the queue's saved records and the
// debug drawing of the queue.
//
// Saved records beside the queued orders themselves (dynamic members of the
// unit, in order; numbers as text, see PLCO_PersistentDynamicMember.h):
//
// | type                            | parameter | meaning                          |
// |---------------------------------|-----------|----------------------------------|
// | "PLG_Unit::PatrollingWayPoint"  | x y z     | way point position (float)       |
// |                                 | heading   | float, radians                   |
// |                                 | speed     | float                            |
// |                                 | back      | int, move-backwards flag 0 / 1   |
// | "PLG_Unit::DelayedDamage"       | amount    | int, health points (unsigned)    |
// |                                 | impact    | float                            |
// |                                 | attacker  | int, unit id (512: none)         |
// |                                 | dx dy dz  | float, hit direction             |
// |                                 | side      | int, armour side 0..5            |
// |                                 | slot      | int, attacking player's slot     |
// |                                 | support   | int, support index               |
// |                                 | dueIn     | text "%.17g", seconds from the   |
// |                                 |           | save's game time to the hit      |
//
// Way points come in route order (head first), delayed hits in the unit's
// list order.
#include "PLG_Unit.h"

#include "PLG_AttackSubGroup.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_AgentContainer.h"
#include "TVNO_CollisionObject_BB.h"
#include "TVNO_DebugRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
	const QC_Vector3f locZero(0.0f, 0.0f, 0.0f);
	// These two names are written into saves and compared on load to pick the record kind, so a
	// changed name no longer matches records saved under the old one.
	const char* const locWayPointType = "PLG_Unit::PatrollingWayPoint";
	const char* const locDelayedDamageType = "PLG_Unit::DelayedDamage";

	// Navigation layers 0..2 (LAND_WOOD_PATH, LAND_PATH, LAND_WATER_PATH).
	constexpr s32 locNumPathTypes = 3;
	constexpr s32 locNumArmorSides = 6;

	bool locFinite(const QC_Vector3f& aVector)
	{
		return std::isfinite(aVector.x) && std::isfinite(aVector.y) && std::isfinite(aVector.z);
	}

	// The path type a queued move keeps (NO_PATH_TYPE as 0xffff).
	u16 locStoredPathType(s32 aPathType)
	{
		return u16(s16(aPathType));
	}

	// The step through s16 brings the sign back: a stored 0xffff reads as -1, while a direct
	// widening would give 65535, which QueuedOrder::IsValid refuses as a path type. Types 0 to 2
	// pass through unchanged.
	s32 locPathType(u16 aStored)
	{
		return s32(s16(aStored));
	}

	// The scratch list of ProcessOrderQueue's targets, made on first use and
	// kept for the program.
	PLG_OrderTargets& locScratchTargets()
	{
		// One list serves every unit and each call empties it, so a caller must be done with its
		// targets before anything calls this again.
		static PLG_OrderTargets* ourTargets = nullptr;
		if (!ourTargets)
		{
			ourTargets = new PLG_OrderTargets();
			(void)ourTargets->Init(100, 100);
		}
		ourTargets->Clear();
		return *ourTargets;
	}

	// The unit of a saved id; null for ids out of range.
	PLG_Unit* locFindUnit(const PLG_UnitContainer* aUnits, s32 anId)
	{
		// The range is tested on the full s32 before the cast; otherwise an id such as 65539 would
		// narrow to 3 and find a different unit.
		return aUnits && anId >= 0 && anId < PLG_Unit::NO_UNIT ? aUnits->GetUnit(u16(anId)) : nullptr;
	}

	// A target by its game-object id: units from the unit container, other
	// objects from the building lookup, else from the match's agents.
	TVNO_GameObject* locFindObject(const PLG_UnitContainer* aUnits, u16 anId)
	{
		if (anId < PLG_Unit::NO_UNIT)
			return aUnits ? aUnits->GetUnit(anId) : nullptr;
		// Once a building lookup exists its answer is final, even when it finds nothing; the
		// agents are asked only while there is no lookup.
		if (const PLG_OrderBuildingLookup* buildings = PLG_OrderBuildingLookup::ourInstance)
			return buildings->FindGameObject(anId);
		const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
		return agents ? agents->GetAgent(anId) : nullptr;
	}
}

// Checks one order read from a save and logs the first fault found. Some fields change meaning
// with the kind, so the range tests name the kinds they apply to: myUnit is a unit id for boarding
// and unloading one passenger, but a squad id for LOAD_SQUAD, which is therefore not tested here.
bool PLG_Unit::QueuedOrder::IsValid() const
{
	const char* fault = nullptr;
	if (myType < 0 || myType >= NUM_KINDS)
		fault = "unknown kind";
	else if (!locFinite(myPosition) || !std::isfinite(myHeading) || !std::isfinite(mySpeed))
		fault = "a number that is not finite";
	else if ((myType == MOVE || myType == MOVE_AFTER_TIME || myType == MOVE_WITHIN_DISTANCE) &&
		!(locPathType(myPathTypeOverride) == NO_PATH_TYPE || (locPathType(myPathTypeOverride) >= 0 && locPathType(myPathTypeOverride) < locNumPathTypes)))
		fault = "a path type out of range";
	else if ((myType == BOARD_CONTAINER || myType == UNLOAD_ONE) && (myUnit < 0 || myUnit >= NO_UNIT))
		fault = "a unit id out of range";
	else if (myType == REPAIR && myTargetList[0] >= NO_UNIT)
		fault = "a target unit id out of range";
	else if (myType == MOVE_WITHIN_DISTANCE && mySpeed < 0.0f)
		fault = "a negative arrival distance";
	if (!fault)
		return true;
	QC_ERROR("PLG_Unit::QueuedOrder: saved order %u of kind %d has %s", GetInstanceId(), s32(myType), fault);
	return false;
}

// Makes an order placed where the queued movement ends. The position is read before the order
// joins the queue, so the order never measures itself; the caller owns it until AppendQueuedOrder
// takes it.
PLG_Unit::QueuedOrder* PLG_Unit::PrivNewOrder(s32 aKind) const
{
	QueuedOrder* order = new QueuedOrder(0, aKind);
	order->myPosition = PrivQueuePosition();
	return order;
}

// Only a MOVE or WAIT at the end of the queue gives a future place. With a single MOVE to (10, 0,
// 20) queued, the next order is placed at (10, 0, 20); with an empty queue or another kind last,
// it is placed where the unit stands now.
QC_Vector3f PLG_Unit::PrivQueuePosition() const
{
	if (myOrderQueue.Count() == 0)
		return myPosition;
	const QueuedOrder* last = myOrderQueue[myOrderQueue.Count() - 1];
	return last->myType == QueuedOrder::MOVE || last->myType == QueuedOrder::WAIT ? last->myPosition : myPosition;
}

bool PLG_Unit::PrivQueueHasRoom() const
{
	if (myOrderQueue.Count() < MAX_QUEUED_ORDERS)
		return true;
	QC_LOG("PLG_Unit: unit %d: the order queue holds %d orders; order dropped", s32(myAgentId), s32(MAX_QUEUED_ORDERS));
	return false;
}

// Takes ownership in both outcomes: the queue holds the order, or it is deleted here. A caller
// must not touch the order afterwards unless it has checked the result.
bool PLG_Unit::AppendQueuedOrder(QueuedOrder* anOrder)
{
	if (!PrivQueueHasRoom() || !myOrderQueue.Add(anOrder))
	{
		delete anOrder;
		return false;
	}
	return true;
}

// Replaces the whole route. Every way point gets the same heading, speed and backwards flag,
// because the order carries just one of each.
void PLG_Unit::PrivFillPatrolRoute(u32 aCount, const QC_Vector3f* somePoints, f32 aHeading, f32 aSpeed, bool aBackwardsFlag)
{
	myPatrolRoute.RemoveAll();
	for (u32 i = 0; i < aCount; ++i)
		myPatrolRoute.AddLast(PatrollingWayPoint{somePoints[i], aHeading, aSpeed, aBackwardsFlag});
}

// The queue owns its orders, so they are deleted before the size is set to 0. The patrol route is
// kept outside the queue and has to be emptied along with it, or its way points would outlive
// their PATROL order.
bool PLG_Unit::ClearOrderQueue()
{
	for (s32 i = myOrderQueue.Count() - 1; i >= 0; --i)
		delete myOrderQueue[i];
	(void)myOrderQueue.SetSize(0);
	myPatrolRoute.RemoveAll();
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ClearOrderQueue(myAgentId); });
}

bool PLG_Unit::QueueMove(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType)
{
	// A move may only extend a run of moves. With MOVE, ATTACK_POSITION queued, a new move empties
	// the queue and becomes its sole order. This comes before the room test, so a full queue that
	// ends in another kind still accepts the move.
	if (myOrderQueue.Count() && myOrderQueue[myOrderQueue.Count() - 1]->myType != QueuedOrder::MOVE)
		(void)ClearOrderQueue();
	// Tested here as well as in AppendQueuedOrder, so that the owner is not told of a move dropped
	// for lack of room. A dropped order still returns true: it is logged, not treated as a
	// failure.
	if (!PrivQueueHasRoom())
		return true;
	QueuedOrder* order = new QueuedOrder(0, QueuedOrder::MOVE);
	order->myPosition = aPosition;
	order->myHeading = aHeading;
	order->mySpeed = aSpeed;
	order->myMoveBackwardsFlag = aBackwardsFlag;
	order->myPathTypeOverride = locStoredPathType(aPathType);
	(void)AppendQueuedOrder(order);
	return PrivTellOwner(
		[&](PLCO_IPlayer& anOwner) { return anOwner.MoverQueued(myAgentId, aPosition.x, aPosition.y, aPosition.z, aHeading, aSpeed); });
}

bool PLG_Unit::QueueAttackPosition(const QC_Vector3f& aPosition)
{
	// Follows the rule of QueueMove: an attack on a position may come after moves, but any other
	// last order, including an earlier attack, clears the queue first.
	if (myOrderQueue.Count() && myOrderQueue[myOrderQueue.Count() - 1]->myType != QueuedOrder::MOVE)
		(void)ClearOrderQueue();
	if (!PrivQueueHasRoom())
		return true;
	QueuedOrder* order = new QueuedOrder(0, QueuedOrder::ATTACK_POSITION);
	order->myPosition = aPosition;
	(void)AppendQueuedOrder(order);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ShooterQueuedAttack(myAgentId, aPosition.x, aPosition.y, aPosition.z); });
}

bool PLG_Unit::QueueAttackUnit(TVNO_GameObject* aTarget)
{
	if (!aTarget || !PrivQueueHasRoom())
		return true;
	QueuedOrder* order = new QueuedOrder(0, QueuedOrder::ATTACK_UNIT);
	order->myPosition = *aTarget->GetPosition();
	// The target is kept by id, not by pointer, since it may be gone when the order's turn comes;
	// PrivProcessOrder looks it up again then.
	order->myTargetList[0] = GetObjectId(aTarget);
	const PLG_OrderBuilding* building = dynamic_cast<const PLG_OrderBuilding*>(aTarget);
	// Records whether the building had no owner when the order was given. AttackUnit receives this
	// remembered answer, even if the building has been taken by then.
	order->myNeutralBuildingFlag = building && !building->GetBuildingOwner();
	// Copied because the order belongs to the queue after the append, and may already be deleted.
	const QC_Vector3f position = order->myPosition;
	(void)AppendQueuedOrder(order);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ShooterQueuedAttack(myAgentId, position.x, position.y, position.z); });
}

bool PLG_Unit::QueueAttackUnits(const PLG_OrderTargets& someTargets)
{
	if (someTargets.Count() == 0 || !someTargets[0] || !PrivQueueHasRoom())
		return true;
	QueuedOrder* order = new QueuedOrder(0, QueuedOrder::ATTACK_UNITS);
	order->myPosition = *someTargets[0]->GetPosition();
	// Targets beyond NUM_TARGETS are left out without a message. The position comes from the first
	// target alone.
	for (s32 i = 0; i < someTargets.Count() && i < QueuedOrder::NUM_TARGETS; ++i)
		order->myTargetList[i] = GetObjectId(someTargets[i]);
	const QC_Vector3f position = order->myPosition;
	(void)AppendQueuedOrder(order);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ShooterQueuedAttack(myAgentId, position.x, position.y, position.z); });
}

bool PLG_Unit::QueuePatrolRoute(u32 aCount, const QC_Vector3f* somePoints, f32 aHeading, f32 aSpeed, bool aBackwardsFlag)
{
	if (aCount == 0 || !somePoints)
		return true;
	if (aCount > u32(MAX_PATROL_WAY_POINTS))
	{
		QC_LOG("PLG_Unit::QueuePatrolRoute(): unit %d: %u way points, more than %d; order dropped", s32(myAgentId), aCount,
			s32(MAX_PATROL_WAY_POINTS));
		return true;
	}
	if (!PrivQueueHasRoom())
		return true;
	// The route is filled only after the count and room tests, so a refused patrol leaves the
	// current route as it was.
	PrivFillPatrolRoute(aCount, somePoints, aHeading, aSpeed, aBackwardsFlag);
	QueuedOrder* order = new QueuedOrder(0, QueuedOrder::PATROL);
	order->myPosition = somePoints[0];
	(void)AppendQueuedOrder(order);
	// The owner hears of each way point as a queued move, so a route of three points makes three
	// calls. A failed call ends the loop with false, but the PATROL order and its full route are
	// already in place.
	for (u32 i = 0; i < aCount; ++i)
	{
		const QC_Vector3f& point = somePoints[i];
		if (!PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.MoverQueued(myAgentId, point.x, point.y, point.z, aHeading, aSpeed); }))
			return false;
	}
	return true;
}

bool PLG_Unit::QueueLayBridge(const QC_Vector3f& /*aPosition*/, f32 aHeading)
{
	// The queue methods for special abilities answer false when the unit lacks the ability, but
	// true when the order is merely dropped because the unit is being replaced or the queue is
	// full.
	if (!GetOrderBridgeLayer())
		return false;
	if (myIsDyingBecauseOfRoleChange || !PrivQueueHasRoom())
		return true;
	// The bridge goes where the queued movement ends.
	QueuedOrder* order = PrivNewOrder(QueuedOrder::LAY_BRIDGE);
	order->myHeading = aHeading;
	(void)AppendQueuedOrder(order);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.BridgeLayerQueued(myAgentId); });
}

bool PLG_Unit::QueueEnterBuilding(PLG_OrderBuilding* aBuilding)
{
	if (!aBuilding)
		return false;
	if (!PrivQueueHasRoom())
		return true;
	QueuedOrder* order = PrivNewOrder(QueuedOrder::ENTER_BUILDING);
	// Stored as the persistent building object; PrivProcessOrder casts it back to
	// PLG_OrderBuilding when the order is carried out.
	order->myBuilding = aBuilding->GetPersistentBuilding();
	(void)AppendQueuedOrder(order);
	const s32 buildingId = aBuilding->GetBuildingId();
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ResidentWillEnterBuildingQueued(myAgentId, buildingId); });
}

bool PLG_Unit::QueueContainerLoad(s32 aSquadId)
{
	if (!GetOrderContainer())
		return false;
	if (myIsDyingBecauseOfRoleChange || !PrivQueueHasRoom())
		return true;
	QueuedOrder* order = PrivNewOrder(QueuedOrder::LOAD_SQUAD);
	// For this kind myUnit holds a squad id. The squad's members are looked up when the load
	// starts, so losses in the meantime are taken into account.
	order->myUnit = aSquadId;
	(void)AppendQueuedOrder(order);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.UnitWillLoadQueued(myAgentId, myAgentId); });
}

bool PLG_Unit::QueueBoardContainer(PLG_Unit* aTransport)
{
	if (!aTransport || !aTransport->GetOrderContainer())
		return false;
	if (myIsDyingBecauseOfRoleChange || !PrivQueueHasRoom())
		return true;
	QueuedOrder* order = PrivNewOrder(QueuedOrder::BOARD_CONTAINER);
	order->myUnit = aTransport->GetUnitId();
	(void)AppendQueuedOrder(order);
	const u16 transportId = aTransport->GetUnitId();
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.UnitWillLoadQueued(myAgentId, transportId); });
}

bool PLG_Unit::QueueRepair(PLG_Unit* aTarget)
{
	if (!GetOrderRepairer() || !aTarget)
		return false;
	if (myIsDyingBecauseOfRoleChange || !PrivQueueHasRoom())
		return true;
	QueuedOrder* order = PrivNewOrder(QueuedOrder::REPAIR);
	order->myTargetList[0] = aTarget->GetUnitId();
	(void)AppendQueuedOrder(order);
	const u16 targetId = aTarget->GetUnitId();
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.RepairerWillRepairQueued(myAgentId, targetId); });
}

bool PLG_Unit::QueueUnloadAll()
{
	if (!GetOrderContainer())
		return false;
	if (myIsDyingBecauseOfRoleChange || !PrivQueueHasRoom())
		return true;
	(void)AppendQueuedOrder(PrivNewOrder(QueuedOrder::UNLOAD_ALL));
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ContainerWillUnloadAllQueued(myAgentId); });
}

bool PLG_Unit::PrivHasMoveTarget() const
{
	QC_Vector3f target;
	const PLG_OrderMover* mover = GetOrderMover();
	return mover && mover->GetMoveTarget(target);
}

// Measured on the ground plane, leaving height out: a target 3 away in x and 4 in z gives 25.
// Without a mover or a target the result is 0, so a caller that needs to tell "no target" from "at
// the target" must also ask PrivHasMoveTarget.
f32 PLG_Unit::PrivMoveTargetDistanceSquared() const
{
	QC_Vector3f target;
	const PLG_OrderMover* mover = GetOrderMover();
	if (!mover || !mover->GetMoveTarget(target))
		return 0.0f;
	const f32 dx = target.x - myPosition.x;
	const f32 dz = target.z - myPosition.z;
	return dx * dx + dz * dz;
}

f32 PLG_Unit::GetDistanceSquaredToMoveTarget() const
{
	return PrivMoveTargetDistanceSquared();
}

bool PLG_Unit::IsNearMoveTarget() const
{
	const f32 radius = GetRadius();
	// The comparison is strict: with a radius of 5, a target exactly 5 away (25 against 25) is not
	// near yet. A unit without a target counts as near.
	return !PrivHasMoveTarget() || PrivMoveTargetDistanceSquared() < radius * radius;
}

// Deletes the head order at once, so no reference to it may be in use. PrivProcessOrder has its
// own pop that keeps the order alive to the end of the step.
void PLG_Unit::PopOrder()
{
	if (myOrderQueue.Count() == 0)
		return;
	delete myOrderQueue[0];
	myOrderQueue.RemoveFirstInOrder();
}

// Handles the head order only, at most one per call. An order that has to wait stays at the head
// and is looked at again on the next call; an empty queue is a success.
bool PLG_Unit::ProcessOrderQueue()
{
	(void)locScratchTargets();
	if (myOrderQueue.Count() == 0)
		return true;
	return PrivProcessOrder(*myOrderQueue[0]);
}

// Carries out one step of the head order. Returning true without a pop means "not yet"; after a
// pop the result is mostly that of the order started. A target that has vanished drops the order
// and counts as success.
bool PLG_Unit::PrivProcessOrder(QueuedOrder& anOrder)
{
	// A popped order leaves the queue at once (the orders it starts may
	// clear the queue) and is deleted when this step is done.
	std::unique_ptr<QueuedOrder> popped;
	// Takes the order at index 0, so anOrder must be the head. Each case pops before it starts the
	// action and can still read the order afterwards, because popped holds it until the function
	// returns.
	const auto pop = [&]() {
		popped.reset(myOrderQueue[0]);
		myOrderQueue.RemoveFirstInOrder();
	};
	const QueuedOrder& order = anOrder;
	const f32 radius = GetRadius();
	const f32 radiusSquared = radius * radius;
	const f32 distanceSquared = PrivMoveTargetDistanceSquared();
	// Worked out once before the switch, so a case judges the move target as it stood before its
	// own action. No move target counts as arrived, which lets an idle unit start its next order
	// immediately.
	const bool arrived = !PrivHasMoveTarget() || distanceSquared < radiusSquared;
	const PLG_OrderBridgeLayer* bridge = GetOrderBridgeLayer();
	const bool bridgeBusy = bridge && bridge->GetState() != PLG_OrderBridgeLayer::IDLE;
	PLG_UnitContainer* units = myServices.myUnitContainer;
	switch (order.myType)
	{
	case QueuedOrder::PATROL:
	{
		// A patrol has no end of its own, so it gives way as soon as another order stands behind
		// it. This step only removes the patrol; the order behind it is handled by the next call.
		if (myPatrolRoute.IsEmpty() || myOrderQueue.Count() > 1)
		{
			pop();
			myPatrolRoute.RemoveAll();
			return true;
		}
		if (!arrived)
			return true;
		// Copied out because RemoveFirst takes the way point off the list. Adding the copy at the
		// end makes the route a ring: A, B, C becomes B, C, A. The point goes back even when the
		// move fails, so the route keeps its length.
		const PatrollingWayPoint point = myPatrolRoute.GetHead()->myItem;
		myPatrolRoute.RemoveFirst();
		const bool moved = MoveToPosition(point.myPosition, point.myHeading, point.mySpeed, point.myMoveBackwardsFlag, NO_PATH_TYPE, false, locZero);
		myPatrolRoute.AddLast(point);
		return moved;
	}
	case QueuedOrder::MOVE:
	case QueuedOrder::MOVE_WITHIN_DISTANCE:
	case QueuedOrder::MOVE_AFTER_TIME:
	{
		// While the bridge layer is in any state but IDLE the move stays queued, so the unit does
		// not drive off during its bridge work.
		if (bridgeBusy)
			return true;
		// For this kind mySpeed holds the game time after which the move may start. At exactly
		// that time the order still waits.
		if (order.myType == QueuedOrder::MOVE_AFTER_TIME && !(QI_Time::ourCurrentTime > order.mySpeed))
			return true;
		if (order.myType == QueuedOrder::MOVE && !arrived)
			return true;
		// Here mySpeed is compared with the squared distance to the current move target: a value
		// of 100 lets the order start once the unit is less than 10 away. Without a move target it
		// starts at once.
		if (order.myType == QueuedOrder::MOVE_WITHIN_DISTANCE && PrivHasMoveTarget() && !(distanceSquared < order.mySpeed))
			return true;
		// Only MOVE carries a real speed. The other two kinds use the field for their start
		// condition, so they pass 0 instead of a time or a distance.
		const f32 speed = order.myType == QueuedOrder::MOVE ? order.mySpeed : 0.0f;
		pop();
		return MoveToPosition(order.myPosition, order.myHeading, speed, order.myMoveBackwardsFlag, locPathType(order.myPathTypeOverride), false,
			locZero);
	}
	// Nothing in this step ends a WAIT. It holds back the orders behind it until PopOrder or
	// ClearOrderQueue removes it.
	case QueuedOrder::WAIT:
		return true;
	case QueuedOrder::ATTACK_POSITION:
		if (!arrived)
			return true;
		pop();
		return AttackPosition(order.myPosition);
	case QueuedOrder::ATTACK_UNIT:
	{
		if (!arrived)
			return true;
		TVNO_GameObject* target = locFindObject(units, order.myTargetList[0]);
		pop();
		return target ? AttackUnit(target, order.myNeutralBuildingFlag) : true;
	}
	case QueuedOrder::ATTACK_UNITS:
	{
		if (!arrived)
			return true;
		PLG_OrderTargets& targets = locScratchTargets();
		QC_GrowingArray<u16> ids;
		(void)ids.Init(QueuedOrder::NUM_TARGETS, QueuedOrder::NUM_TARGETS);
		// Targets and ids are filled side by side: an id is added only after its target was found
		// and added, so the same index means the same target in both lists. Unused entries hold
		// NO_UNIT and are skipped.
		for (u16 id : order.myTargetList)
		{
			TVNO_GameObject* target = id == NO_UNIT ? nullptr : locFindObject(units, id);
			if (target && targets.Add(target))
				(void)ids.Add(id);
		}
		// With every target gone there is nothing to attack, and the owner is told so with the
		// unit's position. If that call fails the order stays in the queue, since the pop comes
		// after it.
		if (targets.Count() == 0)
		{
			if (!PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ShooterCantAttack_Pos(myAgentId, myPosition.x, myPosition.y, myPosition.z); }))
				return false;
			pop();
			return true;
		}
		pop();
		return AttackUnits(targets, ids, 0);
	}
	case QueuedOrder::ENTER_BUILDING:
	{
		if (!arrived)
			return true;
		// A null building, or one that is no PLG_OrderBuilding, gives null from the cast, and the
		// order is dropped as a success.
		PLG_OrderBuilding* building = dynamic_cast<PLG_OrderBuilding*>(order.myBuilding);
		pop();
		return building ? ResidentEnterBuilding(building, 0) : true;
	}
	case QueuedOrder::BOARD_CONTAINER:
	{
		if (!arrived)
			return true;
		PLG_Unit* transport = locFindUnit(units, order.myUnit);
		pop();
		// Boarding is done by the transport, which loads this unit's whole squad and not just this
		// unit.
		return transport ? transport->ContainerLoadSquad(mySquadId, 0) : true;
	}
	case QueuedOrder::LOAD_SQUAD:
	{
		if (!arrived)
			return true;
		QC_GrowingArray<PLG_Unit*> members;
		(void)members.Init(6, 6);
		const s32 count = units ? units->GetUnitsInSquad(members, order.myUnit) : 0;
		pop();
		PLG_OrderContainer* container = GetOrderContainer();
		// The tests run left to right: members[0] is read only when the squad still has a unit,
		// and LoadSquad is called only when there is a container. An empty squad ends the order
		// quietly.
		if (count == 0 || !container || container->LoadSquad(members[0]->GetSquadId(), 0))
			return true;
		// A load the container refuses now (the squad no longer fits, or is
		// partly aboard) is the owner's news, as for a load given at once:
		// it fails neither the unit's update nor the match.
		return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ContainerCantLoad(myAgentId, myAgentId); });
	}
	case QueuedOrder::UNLOAD_ONE:
	case QueuedOrder::UNLOAD_ALL:
	{
		// Unlike the other cases, this one measures from the place stored in the order, height
		// included, and not from the mover's current target. The unit must be closer to that place
		// than its own radius.
		if (!((myPosition - order.myPosition).Length() < radius))
			return true;
		if (order.myType == QueuedOrder::UNLOAD_ALL)
		{
			pop();
			return ContainerUnloadAll();
		}
		PLG_Unit* passenger = locFindUnit(units, order.myUnit);
		pop();
		return passenger ? ContainerUnload(passenger) : true;
	}
	case QueuedOrder::REPAIR:
	{
		PLG_OrderRepairer* repairer = GetOrderRepairer();
		if (!arrived || !repairer)
			return true;
		// The repairer's answer is not passed on: once the order is popped the step succeeds,
		// whether the repair starts, is refused or has lost its target.
		PLG_Unit* target = locFindUnit(units, order.myTargetList[0]);
		pop();
		if (target)
			(void)repairer->Repair(target);
		return true;
	}
	case QueuedOrder::LAY_BRIDGE:
	{
		const PLG_OrderMover* mover = GetOrderMover();
		// Being within the radius is not enough for a bridge: the unit must stand still, and a
		// target the mover has yet to act on also counts as moving. A unit without a mover passes
		// straight through.
		if (mover && (mover->IsMoving() || mover->HasPendingTarget()))
			return true;
		pop();
		return LayBridge(order.myPosition, order.myHeading);
	}
	default:
		return true;
	}
}

// Writes the route and the delayed hits as separate records. Keys start at 1 for each type and
// follow list order, so the two types may share key numbers. The first record that cannot be made
// ends the writing with false.
bool PLG_Unit::PrivPersistOrderRecords(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	u32 key = 1;
	for (const PatrollingWayPoint& point : myPatrolRoute)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locWayPointType, key++);
		if (!record)
			return false;
		record->AddFloatParameter("x", point.myPosition.x);
		record->AddFloatParameter("y", point.myPosition.y);
		record->AddFloatParameter("z", point.myPosition.z);
		record->AddFloatParameter("heading", point.myHeading);
		record->AddFloatParameter("speed", point.mySpeed);
		record->AddIntParameter("back", point.myMoveBackwardsFlag ? 1 : 0);
	}
	const f64 now = f64(PLCO_PersistenceManager::GetCurrentTime());
	key = 1;
	for (const DelayedDamage& hit : myDelayedDamage)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(locDelayedDamageType, key++);
		if (!record)
			return false;
		record->AddUIntParameter("amount", hit.myAmount);
		record->AddFloatParameter("impact", hit.myImpact);
		record->AddIntParameter("attacker", hit.myAttackerId);
		record->AddFloatParameter("dx", hit.myDirection.x);
		record->AddFloatParameter("dy", hit.myDirection.y);
		record->AddFloatParameter("dz", hit.myDirection.z);
		record->AddIntParameter("side", hit.mySide);
		record->AddIntParameter("slot", hit.myAttackerSlot);
		record->AddIntParameter("support", hit.mySupportIndex);
		// In double, so that a load at the same game time gives the same
		// float back.
		char dueIn[40];
		// Seventeen significant digits bring a double back exactly. A hit due at 102.5 in a save
		// made at game time 100 is written as 2.5. The longest such text is well under the 40
		// characters of the buffer.
		std::snprintf(dueIn, sizeof(dueIn), "%.17g", f64(hit.myDueTime) - now);
		record->AddStringParameter("dueIn", dueIn);
	}
	return true;
}

// Answers 1 for a record taken in, 0 for one refused, and -1 for a type that is neither of the two
// handled here. Records are appended in the order they arrive, which restores the saved route and
// hit order.
s32 PLG_Unit::PrivCreateOrderRecord(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locWayPointType) == 0)
	{
		PatrollingWayPoint point;
		point.myPosition = QC_Vector3f(aMember.GetFloatParameter("x"), aMember.GetFloatParameter("y"), aMember.GetFloatParameter("z"));
		point.myHeading = aMember.GetFloatParameter("heading");
		point.mySpeed = aMember.GetFloatParameter("speed");
		point.myMoveBackwardsFlag = aMember.GetBoolParameter("back");
		// The count limit matches QueuePatrolRoute, so a save cannot build a longer route than an
		// order can. A single number that is not finite refuses the whole way point.
		if (myPatrolRoute.Count() >= MAX_PATROL_WAY_POINTS || !locFinite(point.myPosition) || !std::isfinite(point.myHeading) ||
			!std::isfinite(point.mySpeed))
		{
			QC_ERROR("PLG_Unit::CreateDynamicMember(): unit %d: saved way point %u refused", s32(myAgentId), aMember.GetKey());
			return 0;
		}
		myPatrolRoute.AddLast(point);
		return 1;
	}
	if (std::strcmp(type, locDelayedDamageType) != 0)
		return -1;
	DelayedDamage hit{};
	const s32 amount = aMember.GetIntParameter("amount");
	const s32 attacker = aMember.GetIntParameter("attacker");
	const s32 side = aMember.GetIntParameter("side");
	const s32 slot = aMember.GetIntParameter("slot");
	const char* dueIn = aMember.GetParameter("dueIn");
	const f64 delay = dueIn ? std::strtod(dueIn, nullptr) : 0.0;
	hit.myAmount = u32(amount);
	hit.myImpact = aMember.GetFloatParameter("impact");
	hit.myAttackerId = u16(attacker);
	hit.myDirection = QC_Vector3f(aMember.GetFloatParameter("dx"), aMember.GetFloatParameter("dy"), aMember.GetFloatParameter("dz"));
	hit.mySide = side;
	hit.myAttackerSlot = u8(slot);
	hit.mySupportIndex = aMember.GetIntParameter("support");
	// The delay is added to the game time at loading, so a hit saved 2.5 seconds ahead stays 2.5
	// seconds ahead: loaded at 40, it is due at 42.5.
	hit.myDueTime = f32(f64(PLCO_PersistenceManager::GetCurrentTime()) + delay);
	// The tests use the wide integers read from the record, not the narrowed fields of hit: an
	// attacker of 65536 would already have become 0 in u16. An attacker of 512 is allowed and
	// means none. Nothing reaches the unit's list until all tests have passed.
	if (attacker < 0 || attacker > NO_UNIT || side < 0 || side >= locNumArmorSides || slot < 0 || slot > 255 || !dueIn ||
		!std::isfinite(delay) || !std::isfinite(hit.myDueTime) || !std::isfinite(hit.myImpact) || !locFinite(hit.myDirection))
	{
		QC_ERROR("PLG_Unit::CreateDynamicMember(): unit %d: saved delayed hit %u refused", s32(myAgentId), aMember.GetKey());
		return 0;
	}
	return myDelayedDamage.Add(hit) ? 1 : 0;
}

void PLG_Unit::DrawOrderQueue() const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer || myOrderQueue.Count() == 0)
		return;
	constexpr u32 colour = 0xff00ff00u;
	QC_Vector3f from = myPosition;
	s32 number = 0;
	// Each call starts where the last one ended, so the points form one chain from the unit
	// outwards. The counter runs through moves and way points alike: unit 7 with two queued moves
	// shows 7:0 and 7:1.
	const auto drawTo = [&](const QC_Vector3f& aPoint) {
		renderer->DrawLine(from, aPoint, 1.0f, colour);
		char label[32];
		std::snprintf(label, sizeof(label), "%d:%d", s32(myAgentId), number++);
		renderer->DrawText(aPoint, label);
		from = aPoint;
	};
	const auto drawRoute = [&]() {
		for (const PatrollingWayPoint& point : myPatrolRoute)
			drawTo(point.myPosition);
	};
	// With a patrol at the head only the route is drawn; the orders behind it are left out.
	if (myOrderQueue[0]->myType == QueuedOrder::PATROL)
	{
		drawRoute();
		return;
	}
	for (const QueuedOrder* order : myOrderQueue)
	{
		// Only these two kinds add a point to the chain. Attacks, loads, the timed and
		// distance-bound moves and the rest are passed over without using up a number.
		if (order->myType == QueuedOrder::MOVE || order->myType == QueuedOrder::WAIT)
			drawTo(order->myPosition);
		else if (order->myType == QueuedOrder::PATROL)
			drawRoute();
	}
}

void PLG_Unit::DrawUnitDebug() const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	const PLG_OrderShooter* shooter = GetOrderShooter();
	const PLG_OrderMover* mover = GetOrderMover();
	char label[96];
	std::snprintf(label, sizeof(label), "%d %s %s %s, %s", s32(myAgentId), myLosFlag ? "LOS" : "",
		myTargetAqcuireDisabledFlag ? "NAQ" : "", shooter && shooter->HasTarget() ? "TRG" : "NT",
		mover && mover->IsMoving() ? "GMOVE" : "GSTOP");
	renderer->DrawText(myPosition + QC_Vector3f(0.0f, 5.0f, 0.0f), label);
	DrawOrderQueue();
	constexpr f32 length = 10.0f;
	// A heading of 0 points along +z and a quarter turn (pi / 2) along +x; the line stays level at
	// the unit's height.
	const auto direction = [](f32 aHeading) { return QC_Vector3f(std::sin(aHeading), 0.0f, std::cos(aHeading)) * length; };
	renderer->DrawLine(myPosition, myPosition + direction(myBodyHeading), 1.0f, 0xffffff00u);
	renderer->DrawLine(myPosition, myPosition + direction(myLookHeading), 1.0f, 0xffff0000u);
	if (dynamic_cast<const TVNO_CollisionObject_BB*>(GetCollision().GetObject()))
		GetCollision().DebugDraw();
}

void PLG_Unit::LeaveOrderGroup()
{
	if (!myOrderGroup)
		return;
	// The unit is taken out before the count is read, so the last member to leave finds the group
	// empty and deletes it. The members thus own the group together, and no other code may keep a
	// pointer past that moment.
	myOrderGroup->RemoveUnit(myAgentId);
	if (myOrderGroup->GetMemberIds().Count() == 0)
		delete myOrderGroup;
	myOrderGroup = nullptr;
}

void PLG_Unit::JoinOrderGroup(PLG_AttackSubGroup* aGroup)
{
	// This test is needed, not just quicker: if the unit were the sole member, leaving first would
	// delete the group and aGroup would point to freed memory.
	if (myOrderGroup == aGroup)
		return;
	LeaveOrderGroup();
	myOrderGroup = aGroup;
	// A null group is allowed and simply leaves the unit without one.
	if (aGroup)
		aGroup->AddUnit(myAgentId);
}
