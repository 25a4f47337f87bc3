// The unit's immediate orders: moves, follow, patrol, stop, attacks, direct
// fire, bridges, transport, buildings, repair, blowing up and retiring. They
// act through the unit's parts (PLG_UnitOrderParts.h) and the relation
// stores, and answer through the owner or all players.
#include "PLG_MatchContext.h"
#include "PLG_Unit.h"
#include "TVNG_ResupplySquadsManager.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_IPlayer.h"
#include "PLCO_UnitType.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitParasite.h"
#include "PLG_UnitRelations.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNO_State.h"

#include <cmath>


namespace
{
	// Stands in for the facing when SimplifiedMoveToPosition has none to give; a unit inside a
	// building leaves it with this vector.
	const QC_Vector3f locOrderZero(0.0f, 0.0f, 0.0f);

	// Two bridge layers keep at least this distance (world units).
	constexpr f32 locBridgeSpacing = 100.0f;

	// How long a unit retiring for a role change stays (seconds): the game
	// data's "myUnitBlinkBeforeDeathTime", 0 when absent.
	f32 locBlinkBeforeDeathTime()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* root = directory ? directory->GetDataRoot() : nullptr;
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myUnitBlinkBeforeDeathTime", root);
	}

	// The fire behaviour of a unit retiring for a role change.
	constexpr s32 locRetiringFireBehaviour = 2;
}

// The types are tried in turn and the first match wins, so an object that is also an agent answers
// with its unit or building id when it has one. A null object fails every cast and gives NO_UNIT,
// which lets AttackUnit build its message without a check of its own. A building id is narrowed to
// 16 bits here.
u16 PLG_Unit::GetObjectId(const TVNO_GameObject* anObject)
{
	if (const PLG_Unit* unit = dynamic_cast<const PLG_Unit*>(anObject))
		return unit->GetUnitId();
	if (const PLG_OrderBuilding* building = dynamic_cast<const PLG_OrderBuilding*>(anObject))
		return u16(building->GetBuildingId());
	if (const TVNG_Agent* agent = dynamic_cast<const TVNG_Agent*>(anObject))
		return agent->GetAgentId();
	return NO_UNIT;
}

namespace
{
	// A part as the orders see it: null when it takes no orders.
	template <typename Interface>
	Interface* locOrderPart(PLG_UnitParasite* aPart)
	{
		// The cast runs on each call, so callers below fetch a part once and keep it in a local. A
		// null part stays null through the cast, so one null test covers both a missing part and
		// one that takes no orders.
		return dynamic_cast<Interface*>(aPart);
	}
}

PLG_OrderMover* PLG_Unit::GetOrderMover() const { return locOrderPart<PLG_OrderMover>(myMover); }
// The shooter comes from a stored pointer instead of a cast, so whatever replaces the unit's
// weapon part has to keep myOrderShooter in step with it.
PLG_OrderShooter* PLG_Unit::GetOrderShooter() const { return myOrderShooter; }
PLG_OrderContainer* PLG_Unit::GetOrderContainer() const { return locOrderPart<PLG_OrderContainer>(myContainer); }
PLG_OrderBridgeLayer* PLG_Unit::GetOrderBridgeLayer() const { return locOrderPart<PLG_OrderBridgeLayer>(myBridgeLayer); }
PLG_OrderResident* PLG_Unit::GetOrderResident() const { return locOrderPart<PLG_OrderResident>(myResident); }
PLG_OrderRepairer* PLG_Unit::GetOrderRepairer() const { return locOrderPart<PLG_OrderRepairer>(myRepairer); }
PLG_OrderBlower* PLG_Unit::GetOrderBlower() const { return locOrderPart<PLG_OrderBlower>(myBlower); }
PLG_OrderAbilities* PLG_Unit::GetOrderAbilities() const { return locOrderPart<PLG_OrderAbilities>(mySpecialAbility); }

// Null while the unit has no unit container, so each caller has to test the result before it
// touches a relation.
PLG_UnitRelation* PLG_Unit::PrivUnitRelations() const
{
	return myServices.myUnitContainer ? myServices.myUnitContainer->GetUnitRelations() : nullptr;
}

PLG_BuildingRelation* PLG_Unit::PrivBuildingRelations() const
{
	return myServices.myUnitContainer ? myServices.myUnitContainer->GetBuildingRelations() : nullptr;
}

bool PLG_Unit::PrivIsResidentInside() const
{
	const PLG_OrderResident* resident = GetOrderResident();
	return resident && resident->IsInsideBuilding();
}

// The unit that carries this one, found through the Contained relation; null when it rides in
// nothing or there is no relation store.
PLG_Unit* PLG_Unit::PrivTransport() const
{
	const PLG_UnitRelation* relations = PrivUnitRelations();
	return relations ? relations->GetRelatedUnit(PLG_UnitRelation::Contained, this, nullptr) : nullptr;
}

// Walks all ResidentOf relations and takes the first one that names this unit, so the cost grows
// with the number of residents in the match. NO_BUILDING also stands for a missing relation store.
s32 PLG_Unit::PrivResidentBuildingId() const
{
	const PLG_BuildingRelation* relations = PrivBuildingRelations();
	if (!relations)
		return PLG_BuildingRelation::NO_BUILDING;
	for (const PLG_BuildingRelation::Relation* relation : relations->GetRelations(PLG_BuildingRelation::ResidentOf))
	{
		if (relation->myUnit == myAgentId)
			return relation->myBuilding;
	}
	return PLG_BuildingRelation::NO_BUILDING;
}

void PLG_Unit::PrivCancelAbilities()
{
	if (PLG_OrderAbilities* abilities = GetOrderAbilities())
		abilities->CancelAbilities();
}

// Without a current shooter, or with one that is busy firing, only DropAims is called; otherwise
// the targets are cleared. OnMoveOrder follows in both cases, after the targets have been dealt
// with.
void PLG_Unit::PrivResetWeapons()
{
	PLG_OrderShooter* shooter = GetOrderShooter();
	if (!shooter)
		return;
	if (!shooter->HasCurrentShooter() || shooter->IsCurrentShooterBusyFiring())
		shooter->DropAims();
	else
		shooter->ClearTargets();
	shooter->OnMoveOrder();
}

// Frees the unit from whatever would hold it back before a new movement: its transport, boarding,
// following, repairs and buildings. False comes only from a building the unit can't leave, and by
// then the other ties are already cut, so a refused move still ends a follow or a repair.
bool PLG_Unit::PrepareForMove(const QC_Vector3f& aFacing)
{
	PLG_UnitRelation* relations = PrivUnitRelations();
	// ContainerUnload stops the carrier first, so ordering a passenger to move also halts its
	// transport and empties the transport's order queue. The result is ignored: the Contained
	// relation is removed below either way.
	if (PLG_Unit* transport = PrivTransport())
		(void)transport->ContainerUnload(this);
	s32 index = 0;
	PLG_OrderContainer* container = GetOrderContainer();
	// This lookup has to come before the QueuedLoad relations are removed below; afterwards the
	// container would no longer be seen as having boarders on the way and would go on waiting.
	if (relations && container && relations->FindRelation(PLG_UnitRelation::QueuedLoad, nullptr, this, index) &&
		container->IsWaitingForBoarders())
		container->CancelWaitingForBoarders();
	if (relations)
	{
		(void)relations->RemoveRelations(PLG_UnitRelation::Following, this, nullptr);
		(void)relations->RemoveRelations(PLG_UnitRelation::Contained, nullptr, this);
		(void)relations->RemoveRelations(PLG_UnitRelation::QueuedLoad, nullptr, this);
		(void)relations->RemoveRelations(PLG_UnitRelation::RepairOrdered, this, nullptr);
		(void)relations->RemoveRelations(PLG_UnitRelation::Repairing, this, nullptr);
	}
	if (PLG_BuildingRelation* buildings = PrivBuildingRelations())
		(void)buildings->RemoveRelations(PLG_BuildingRelation::EnteringBuilding, this, PLG_BuildingRelation::NO_BUILDING);
	PLG_OrderResident* resident = GetOrderResident();
	if (resident && PrivResidentBuildingId() != PLG_BuildingRelation::NO_BUILDING)
	{
		// The id is read before the unit leaves, because the script event needs it and the
		// ResidentOf relation can't be relied on once the unit is out.
		const s32 building = PrivResidentBuildingId();
		if (!resident->LeaveBuilding(aFacing))
			return false;
		if (TVNG_Python* script = TVNG_Python::ourInstance)
		{
			// The script hears of the exit only after LeaveBuilding has succeeded; a refusal has
			// already returned above.
			const TVNG_ScriptArgument arguments[2] = {TVNG_ScriptArgument::Unit(myAgentId), TVNG_ScriptArgument::Building(building)};
			(void)script->CallObjectEvent("OnUnitExitedBuilding", arguments, 2);
		}
	}
	return true;
}

// The full move order. aClearFlag false keeps the queued orders, which lets a move be carried out
// without wiping the rest of the queue. The result is mostly the answer of the message to the
// owner and not proof that the unit moves.
bool PLG_Unit::MoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType,
	bool aClearFlag, const QC_Vector3f& aFacing)
{
	if (aClearFlag)
		(void)ClearOrderQueue();
	PrivCancelAbilities();
	return PrivMoveUnlessBridge(aPosition, aHeading, aSpeed, aBackwardsFlag, aPathType, aFacing, true);
}

// Differs from MoveToPosition in that it leaves running abilities alone, uses no path type and,
// once the mover is reached, returns the mover's own result without a state input or a message.
// Refusals before that point are still sent to the owner.
bool PLG_Unit::SimplifiedMoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag)
{
	(void)ClearOrderQueue();
	return PrivMoveUnlessBridge(aPosition, aHeading, aSpeed, aBackwardsFlag, NO_PATH_TYPE, locOrderZero, false);
}

// Shared by both move orders. A bridge that isn't idle is dealt with before anything else, so
// PrepareForMove and the weapons are left untouched while the bridge holds the unit in place.
bool PLG_Unit::PrivMoveUnlessBridge(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType,
	const QC_Vector3f& aFacing, bool aFullFlag)
{
	PLG_OrderMover* mover = GetOrderMover();
	if (!mover)
	{
		QC_ERROR("PLG_Unit::MoveToPosition() - Failed: No Mover");
		return false;
	}
	if (PLG_OrderBridgeLayer* bridge = GetOrderBridgeLayer(); bridge && bridge->GetState() != PLG_OrderBridgeLayer::IDLE)
	{
		// The state is copied because RemoveBridge may change it, and the test after that call has
		// to judge the state in which the order arrived.
		const s32 state = bridge->GetState();
		// Laying, or a state of the layer's own: the move waits for nothing;
		// a laying is cancelled (the bridge comes down once it is up).
		if (state == PLG_OrderBridgeLayer::LAYING)
			(void)RemoveBridge();
		if (state == PLG_OrderBridgeLayer::LAYING || state == 3 || state == 4)
			return PrivTellCantMove(aPosition, aHeading);
		if (!RemoveBridge())
			return false;
		// In the remaining states the bridge is taken down first and the move goes into the queue,
		// to be carried out later instead of being lost.
		return QueueMove(aPosition, aHeading, aSpeed, aBackwardsFlag, aPathType);
	}
	bool answer = false;
	if (!PrivReadyForMove(aPosition, aFacing, aHeading, "MoveToPosition", answer))
		return answer;
	// The weapons are reset only once the unit is free to go, so a unit that can't leave its
	// building keeps its targets.
	PrivResetWeapons();
	const bool started = mover->MoveToPosition(aPosition, aHeading, aSpeed, aBackwardsFlag, aPathType);
	// A simplified move ends here with the bare result of the mover.
	if (!aFullFlag)
		return started;
	(void)DoStateInput(STATE_INPUT_ON_USER_ORDER);
	if (!started)
		return PrivTellCantMove(aPosition, aHeading);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) {
		return anOwner.MoverIsMoving(myAgentId, aPosition.x, aPosition.y, aPosition.z, aHeading, true);
	});
}

bool PLG_Unit::PrivTellCantMove(const QC_Vector3f& aPosition, f32 aHeading) const
{
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) {
		return anOwner.MoverCantMove(myAgentId, aPosition.x, aPosition.y, aPosition.z, aHeading);
	});
}

// Wraps PrepareForMove for the move orders. True means go on, and anAnswer is then left as it was;
// false means the caller must return anAnswer, which holds the result of telling the owner.
// anOrder serves only as the name in the log.
bool PLG_Unit::PrivReadyForMove(const QC_Vector3f& aPosition, const QC_Vector3f& aFacing, f32 aHeading, const char* anOrder,
	bool& anAnswer)
{
	if (PrepareForMove(aFacing))
		return true;
	anAnswer = PrivTellCantMove(aPosition, aHeading);
	if (!anAnswer)
		QC_LOG("PLG_Unit::%s() - Failed: no owner or MoverCantMove", anOrder);
	return false;
}

// Like MoveToPosition, but with an index for a path shared by a group. The queue is always
// cleared, and the weapons are reset before the unit is made ready, so they lose their targets
// even if it then can't leave its building.
bool PLG_Unit::MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, const QC_Vector3f& aFacing, f32 aHeading,
	f32 aSpeed, s32 aValue, s32 anOtherValue)
{
	(void)ClearOrderQueue();
	PrivCancelAbilities();
	PLG_OrderMover* mover = GetOrderMover();
	if (!mover)
	{
		QC_ERROR("PLG_Unit::MoveToPosition() - Failed: No Mover");
		return false;
	}
	PrivResetWeapons();
	// A unit in a building leaves it on its own way, not the group's.
	if (aPathIndex >= 0 && PrivResidentBuildingId() != PLG_BuildingRelation::NO_BUILDING)
		aPathIndex = -1;
	// This has to follow the building test above: once PrepareForMove has taken the unit out,
	// PrivResidentBuildingId would no longer show that it started inside.
	bool answer = false;
	if (!PrivReadyForMove(aPosition, aFacing, aHeading, "MoveToPositionByPath", answer))
		return answer;
	if (!mover->MoveToPositionByPath(aPathIndex, aPosition, aFacing, aHeading, aSpeed, aValue, anOtherValue))
		return PrivTellCantMove(aPosition, aHeading);
	if (!myOwnerPlayer)
		return true;
	(void)DoStateInput(STATE_INPUT_ON_USER_ORDER);
	return myOwnerPlayer->MoverIsMoving(myAgentId, aPosition.x, aPosition.y, aPosition.z, aHeading, true);
}

// Too many points drop the order before the queue is touched, so the old orders go on. An empty
// route does clear the queue and ends there. Both return true, since the order counts as handled.
bool PLG_Unit::SetPatrolRoute(u32 aCount, const QC_Vector3f* somePoints, f32 aHeading, f32 aSpeed, bool aBackwardsFlag)
{
	if (aCount > u32(MAX_PATROL_WAY_POINTS))
	{
		QC_LOG("PLG_Unit::SetPatrolRoute(): unit %d: %u way points, more than %d; order dropped", s32(myAgentId), aCount,
			s32(MAX_PATROL_WAY_POINTS));
		return true;
	}
	(void)ClearOrderQueue();
	if (aCount == 0 || !somePoints)
		return true;
	PLG_OrderMover* mover = GetOrderMover();
	if (!mover)
	{
		QC_ERROR("PLG_Unit::MoveToPosition() - Failed: No Mover");
		return false;
	}
	// The first way point serves both as the goal of the first leg and as the facing for leaving a
	// building.
	const QC_Vector3f& first = somePoints[0];
	bool answer = false;
	if (!PrivReadyForMove(first, first, aHeading, "SetPatrolRoute", answer))
		return answer;
	PrivResetWeapons();
	// The patrol enters the queue only after the unit has been made ready, so a unit stuck in its
	// building gets no patrol entry. It must also come after ClearOrderQueue, which would
	// otherwise throw it away.
	QueuedOrder* patrol = PrivNewOrder(QueuedOrder::PATROL);
	patrol->myPosition = first;
	(void)AppendQueuedOrder(patrol);
	PrivFillPatrolRoute(aCount, somePoints, aHeading, aSpeed, aBackwardsFlag);
	// The first leg starts at once. If the mover refuses it, the owner is told, but the patrol
	// entry stays in the queue.
	const bool started = mover->MoveToPosition(first, aHeading, aSpeed, aBackwardsFlag, NO_PATH_TYPE);
	(void)DoStateInput(STATE_INPUT_ON_USER_ORDER);
	if (!started)
		return PrivTellCantMove(first, aHeading);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.MoverIsMoving(myAgentId, first.x, first.y, first.z, aHeading, true); });
}

// Doesn't clear the order queue. The Following relation is made before the mover is asked, because
// the distance depends on the count of followers, and it is taken back if the mover refuses.
bool PLG_Unit::MoverFollow(PLG_Unit* aTarget, f32 aValue)
{
	PLG_OrderMover* mover = GetOrderMover();
	if (!mover || !aTarget)
		return false;
	const u16 targetId = aTarget->GetUnitId();
	const auto cantFollow = [&](PLCO_IPlayer& anOwner) { return anOwner.MoverCantFollow(myAgentId, targetId); };
	const PLG_OrderBridgeLayer* bridge = GetOrderBridgeLayer();
	// A bridge that isn't idle is tested first, so a bridge layer at work refuses without losing
	// its present ties; PrepareForMove runs only when that test passes.
	if ((bridge && bridge->GetState() != PLG_OrderBridgeLayer::IDLE) || !PrepareForMove(aTarget->myPosition))
		return PrivTellOwner(cantFollow);
	PLG_UnitRelation* relations = PrivUnitRelations();
	s32 followers = 1;
	if (relations)
	{
		(void)relations->RemoveRelations(PLG_UnitRelation::Following, this, nullptr);
		(void)relations->CreateRelation(PLG_UnitRelation::Following, this, aTarget);
		followers = relations->CountRelations(PLG_UnitRelation::Following, aTarget, nullptr);
	}
	const f32 targetRadius = aTarget->GetRadius();
	// More followers mean a longer distance, so that they don't crowd the target. With radii 5 for
	// this unit and 4 for the target and a count of 2, it is (5 + 4) * 2 + 2 * 4 = 26; with a
	// count of 1 it is 17.
	const f32 distance = (GetRadius() + targetRadius) * f32(followers) + 2.0f * targetRadius;
	if (!mover->Follow(aTarget, distance, aValue, NO_PATH_TYPE))
	{
		if (relations)
			(void)relations->RemoveRelations(PLG_UnitRelation::Following, this, aTarget);
		return PrivTellOwner(cantFollow);
	}
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.MoverIsFollowing(myAgentId, targetId); });
}

// Ends movement, loading, entering, targets and repair in one go and always returns true.
// ContainerUnload and ContainerUnloadAll call it on the carrier before they let passengers out.
bool PLG_Unit::Stop()
{
	(void)ClearOrderQueue();
	PrivCancelAbilities();
	if (PLG_OrderMover* mover = GetOrderMover())
	{
		// The relation goes before the movement stops, so that no follow is left on record for a
		// unit that stands still.
		if (PLG_UnitRelation* relations = PrivUnitRelations())
			(void)relations->RemoveRelations(PLG_UnitRelation::Following, this, nullptr);
		mover->StopMovement();
		mover->ResetPredictions();
		if (myServices.myPlayerContainer)
			myServices.myPlayerContainer->UnitStopped(myAgentId);
	}
	PLG_Unit* transport = PrivTransport();
	const PLG_OrderContainer* carrier = transport ? transport->GetOrderContainer() : nullptr;
	PLG_OrderContainer* container = GetOrderContainer();
	// A passenger hidden in a transport that moves with it can't stop alone, so the order goes to
	// the transport. Otherwise a container that moves with visible passengers gives up its
	// loading.
	if (carrier && carrier->MovesWithPassengers() && carrier->HidesPassengers())
		(void)transport->Stop();
	else if (container && container->MovesWithPassengers() && !container->HidesPassengers())
		container->StopLoading();
	if (PLG_BuildingRelation* buildings = PrivBuildingRelations())
		(void)buildings->RemoveRelations(PLG_BuildingRelation::EnteringBuilding, this, PLG_BuildingRelation::NO_BUILDING);
	if (PLG_OrderShooter* shooter = GetOrderShooter())
		shooter->ClearTargets();
	if (PLG_OrderRepairer* repairer = GetOrderRepairer())
		repairer->StopRepair();
	return true;
}

bool PLG_Unit::StopWithFlag(bool aFlag)
{
	// Stored before Stop runs, so whatever looks at the flag during the stop already sees the new
	// value.
	myStopFlag = aFlag;
	return Stop();
}

// Common opening of the attack orders. The carrier is offered the order first, then the unit's own
// container, and the first to take it ends the matter: the unit's queue then stays as it is.
// ATTACK_GO guarantees a shooter, which is why callers dereference GetOrderShooter without a test.
// A caller passes either targets or a position and null for the other.
PLG_Unit::AttackStart PLG_Unit::PrivStartAttack(const PLG_OrderTargets* someTargets, const QC_Vector3f* aPosition, bool aClearFlag)
{
	PrivCancelAbilities();
	if (!GetOrderShooter())
		return ATTACK_REFUSED;
	PLG_Unit* transport = PrivTransport();
	PLG_OrderContainer* carrier = transport ? transport->GetOrderContainer() : nullptr;
	if (carrier && carrier->TakeAttackOrder(someTargets, aPosition))
		return ATTACK_TAKEN_BY_CONTAINER;
	PLG_OrderContainer* container = GetOrderContainer();
	if (container && container->TakeAttackOrder(someTargets, aPosition))
		return ATTACK_TAKEN_BY_CONTAINER;
	if (aClearFlag)
		(void)ClearOrderQueue();
	return ATTACK_GO;
}

// Runs after the targets were offered, whether or not the shooter took them, so a unit that must
// stand still to fire halts in both cases.
void PLG_Unit::PrivFinishAttack(PLG_OrderShooter& aShooter)
{
	PLG_OrderMover* mover = GetOrderMover();
	if (mover && aShooter.MustStandStillToFire())
		mover->StopMovement();
	(void)DoStateInput(STATE_INPUT_ON_USER_ATTACKORDER);
}

// Passes false for the clear flag, so unlike the other attacks a single target leaves the order
// queue standing. The target is wrapped in a list of one because containers take attack orders
// only as lists.
bool PLG_Unit::AttackUnit(TVNO_GameObject* aTarget, bool aNeutralBuildingFlag)
{
	PLG_OrderTargets targets;
	(void)targets.Init(1, 1);
	(void)targets.Add(aTarget);
	const AttackStart start = PrivStartAttack(&targets, nullptr, false);
	if (start != ATTACK_GO)
		return start == ATTACK_TAKEN_BY_CONTAINER;
	PLG_OrderShooter& shooter = *GetOrderShooter();
	const bool taken = shooter.SetTarget(aTarget, aNeutralBuildingFlag, true);
	PrivFinishAttack(shooter);
	const u16 targetId = GetObjectId(aTarget);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) {
		return taken ? anOwner.ShooterIsAttacking_Unit(myAgentId, targetId) : anOwner.ShooterCantAttack_Unit(myAgentId, targetId);
	});
}

// Two views of the same targets arrive: the objects go to the shooter, the ids only into the
// message to the owner.
bool PLG_Unit::AttackUnits(const PLG_OrderTargets& someTargets, const QC_GrowingArray<u16>& someIds, s32 aMode)
{
	const AttackStart start = PrivStartAttack(&someTargets, nullptr, true);
	if (start != ATTACK_GO)
		return start == ATTACK_TAKEN_BY_CONTAINER;
	PLG_OrderShooter& shooter = *GetOrderShooter();
	const bool taken = shooter.SetTargets(someTargets, aMode);
	PrivFinishAttack(shooter);
	// The message counts in one byte. With 300 ids the owner is told of the first 255, while the
	// shooter still gets the whole target list.
	const u8 count = u8(someIds.Count() < 255 ? someIds.Count() : 255);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) {
		return taken ? anOwner.ShooterIsAttacking_UnitList(myAgentId, count, someIds.GetData())
					 : anOwner.ShooterCantAttack_UnitList(myAgentId, count, someIds.GetData());
	});
}

// The silent form of AttackUnits: the result of the shooter goes back to the caller and the owner
// gets no message for the single unit.
bool PLG_Unit::AttackBuildingsAsSubGroup(const PLG_OrderTargets& someTargets, s32 aMode)
{
	const AttackStart start = PrivStartAttack(&someTargets, nullptr, true);
	if (start != ATTACK_GO)
		return start == ATTACK_TAKEN_BY_CONTAINER;
	PLG_OrderShooter& shooter = *GetOrderShooter();
	const bool taken = shooter.SetTargets(someTargets, aMode);
	PrivFinishAttack(shooter);
	return taken;
}

bool PLG_Unit::AttackUnitsAsSubGroup(const PLG_OrderTargets& someTargets)
{
	return AttackBuildingsAsSubGroup(someTargets, 0);
}

bool PLG_Unit::AttackPosition(const QC_Vector3f& aPosition)
{
	const AttackStart start = PrivStartAttack(nullptr, &aPosition, true);
	if (start != ATTACK_GO)
		return start == ATTACK_TAKEN_BY_CONTAINER;
	PLG_OrderShooter& shooter = *GetOrderShooter();
	const bool taken = shooter.SetTargetPosition(aPosition);
	PrivFinishAttack(shooter);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) {
		return taken ? anOwner.ShooterIsAttacking_Pos(myAgentId, aPosition.x, aPosition.y, aPosition.z)
					 : anOwner.ShooterCantAttack_Pos(myAgentId, aPosition.x, aPosition.y, aPosition.z);
	});
}

bool PLG_Unit::DirectAttackAim(const QC_Vector3f& aPosition)
{
	return PrivDirectAim(&aPosition, nullptr);
}

bool PLG_Unit::DirectAttackAimUnit(TVNO_GameObject* aTarget)
{
	return PrivDirectAim(nullptr, aTarget);
}

// One of the two arguments is null; a position wins over an object. Without a current shooter
// nothing is aimed and no state input is made, yet the order counts as handled. False means only
// that the unit has no shooter part.
bool PLG_Unit::PrivDirectAim(const QC_Vector3f* aPosition, TVNO_GameObject* aTarget)
{
	PLG_OrderShooter* shooter = GetOrderShooter();
	if (!shooter)
		return false;
	if (shooter->HasCurrentShooter())
	{
		if (aPosition)
			shooter->AimAt(*aPosition);
		else
			shooter->AimAtObject(aTarget);
		(void)DoStateInput(STATE_INPUT_ON_USER_ATTACKORDER);
	}
	return true;
}

bool PLG_Unit::SetDirectFireMode(bool aFlag)
{
	// Done before the comparison below, so a repeated order to switch the mode on still takes the
	// unit out of its transport or building. A failure to leave doesn't stop the switch.
	if (aFlag)
		(void)PrepareForMove(myPosition);
	if (aFlag == myDirectFireMode)
		return true;
	if (PLG_OrderShooter* shooter = PrivDirectFireShooter())
	{
		shooter->SetDirectFireMode(aFlag);
		// The flag follows the weapon: it changes only when a shooter that supports direct fire
		// was switched, so the two stay equal. Otherwise the order still returns true with the
		// mode unchanged.
		myDirectFireMode = aFlag;
	}
	return true;
}

bool PLG_Unit::ShooterDirectFire(bool aFlag)
{
	if (PLG_OrderShooter* shooter = PrivDirectFireShooter())
		shooter->SetCurrentShooterFiring(aFlag);
	return true;
}

// Null unless there is a current shooter and it supports direct fire; the order of the tests
// matters, since the support is asked of the current shooter.
PLG_OrderShooter* PLG_Unit::PrivDirectFireShooter() const
{
	PLG_OrderShooter* shooter = GetOrderShooter();
	return shooter && shooter->HasCurrentShooter() && shooter->CurrentShooterSupportsDirectFire() ? shooter : nullptr;
}

// A refusal is told to the owner alone, an accepted bridge to all players, because everyone has to
// see it come.
bool PLG_Unit::LayBridge(const QC_Vector3f& aPosition, f32 aHeading)
{
	PLG_OrderBridgeLayer* bridge = GetOrderBridgeLayer();
	if (!bridge)
		return false;
	const auto cantLay = [&](PLCO_IPlayer& anOwner) { return anOwner.BridgeLayerCantLayBridge(myAgentId); };
	if (myIsDyingBecauseOfRoleChange)
		return PrivTellOwner(cantLay);
	PrivCancelAbilities();
	if (myServices.myUnitContainer)
	{
		// No two bridges close together (this unit's own included).
		for (const PLG_Unit* unit : myServices.myUnitContainer->GetUnitSlots())
		{
			const PLG_OrderBridgeLayer* other = unit ? unit->GetOrderBridgeLayer() : nullptr;
			// The distance runs between the units, not to the ordered bridge position. A busy
			// layer 99 units away blocks the order, one at exactly 100 doesn't. This unit is in
			// the list too, at distance 0, so its own bridge blocks a second one.
			if (other && other->GetState() != PLG_OrderBridgeLayer::IDLE &&
				(unit->myPosition - myPosition).Length() < locBridgeSpacing)
				return PrivTellOwner(cantLay);
		}
	}
	const bool accepted = bridge->LayBridge(aPosition, aHeading);
	PLG_PlayerContainer* players = myServices.myPlayerContainer;
	if (players && myOwnerPlayer)
	{
		const PLCO_GlobalUnitValues& globals = PrivGlobalValues();
		players->AddBridgeLayingScore(myOwnerPlayer, globals.myBridgeLayingScoreMultiplier, myType->GetIndex(), mySquadId,
			globals.myScoreToBattleHonorMultiplier);
	}
	if (!accepted)
		return PrivTellOwner(cantLay);
	if (players)
		players->BridgeLayerWillLayBridge(myAgentId, aHeading, aPosition.x, aPosition.y, aPosition.z);
	return true;
}

// Also called by a move order that finds a bridge in the way. A unit that is retiring can't remove
// its bridge, and its owner is told so.
bool PLG_Unit::RemoveBridge()
{
	PLG_OrderBridgeLayer* bridge = GetOrderBridgeLayer();
	if (!bridge)
		return false;
	const auto cantRemove = [&](PLCO_IPlayer& anOwner) { return anOwner.BridgeLayerCantRemoveBridge(myAgentId); };
	if (myIsDyingBecauseOfRoleChange)
		return PrivTellOwner(cantRemove);
	if (!bridge->RemoveBridge() && myOwnerPlayer)
		return myOwnerPlayer->BridgeLayerCantRemoveBridge(myAgentId);
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->BridgeLayerWillRemoveBridge(myAgentId);
	return true;
}

// Stops the carrier before anyone gets out, which also clears its order queue. A retiring carrier
// skips the unloading and answers with a refusal; RetireForRoleChange therefore asks the container
// part directly.
bool PLG_Unit::ContainerUnload(PLG_Unit* aPassenger)
{
	PLG_OrderContainer* container = GetOrderContainer();
	if (!container)
		return false;
	if (!myIsDyingBecauseOfRoleChange)
	{
		(void)Stop();
		if (container->Unload(aPassenger))
			return true;
	}
	const u16 passengerId = aPassenger ? aPassenger->GetUnitId() : u16(NO_UNIT);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ContainerCantUnload(myAgentId, passengerId); });
}

// Unloads everyone and scores the trip since loading. The score values are worked out before
// UnloadAll, while the passenger is still on record as contained, and are paid only when the
// unloading succeeds.
bool PLG_Unit::ContainerUnloadAll()
{
	PLG_OrderContainer* container = GetOrderContainer();
	if (!container)
		return false;
	if (!myIsDyingBecauseOfRoleChange)
	{
		PLG_Unit* firstPassenger = nullptr;
		if (const PLG_UnitRelation* relations = PrivUnitRelations())
			firstPassenger = relations->GetRelatedUnit(PLG_UnitRelation::Contained, nullptr, this);
		(void)Stop();
		const PLCO_GlobalUnitValues& globals = PrivGlobalValues();
		const PLG_OrderMover* mover = GetOrderMover();
		const f32 transportValue = mover ? mover->EstimatePathLength(myPosition, myLoadPosition) * GetMaxSpeed() : 0.0f;
		const f64 now = f64(QI_Time::ourCurrentTime);
		f32 factor = 0.0f;
		// The waiting time is kept on the first passenger, so loading and unloading the same unit
		// in quick succession earns nothing. The time is stamped before UnloadAll is tried, so a
		// failed attempt also starts the wait.
		if (transportValue > 0.0f && firstPassenger && now - firstPassenger->myLastLandingMoveTime > f64(globals.myUnloadingTime))
		{
			firstPassenger->myLastLandingMoveTime = now;
			const PLG_OrderMover* walker = firstPassenger->GetOrderMover();
			const f32 ownValue =
				walker ? walker->EstimatePathLength(firstPassenger->myPosition, myLoadPosition) * firstPassenger->GetMaxSpeed() : 0.0f;
			// Compares the passenger's own value with the transport's. With a path of 200 and
			// speed 10 the transport has 2000; with 150 and 4 the passenger has 600, so the factor
			// is 1 - 600 / 2000 = 0.7. A passenger whose value is as high gives 0 or less and no
			// score. One without a mover counts as 1.
			factor = ownValue == 0.0f ? 1.0f : 1.0f - ownValue / transportValue;
		}
		if (container->UnloadAll())
		{
			PLG_PlayerContainer* players = myServices.myPlayerContainer;
			if (factor > 0.0f && players && myOwnerPlayer)
			{
				const f32 distance = (myLoadPosition - myPosition).Length();
				const f32 maxDistance = f32(globals.myUnloadingMaxDistance);
				// The score grows with the straight distance from the loading place and is capped.
				// At 300 of a maximum of 600 the share is 0.5; with a top score of 100 and a
				// factor of 0.7 that pays 35. A maximum of 0 gives the full share and avoids a
				// division by zero.
				const f32 share = maxDistance > 0.0f && distance < maxDistance ? distance / maxDistance : 1.0f;
				players->AddTransportationScore(myOwnerPlayer, f32(globals.myUnloadingMaxScore) * share * factor, myType->GetIndex(),
					mySquadId, globals.myScoreToBattleHonorMultiplier);
			}
			return true;
		}
	}
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.ContainerCantUnloadAll(myAgentId); });
}

bool PLG_Unit::ContainerLoadSquad(s32 aSquadId, s32 aValue)
{
	PLG_OrderContainer* container = GetOrderContainer();
	if (!container)
		return false;
	const auto cantLoad = [&](PLCO_IPlayer& anOwner) { return anOwner.ContainerCantLoad(myAgentId, myAgentId); };
	if (myIsDyingBecauseOfRoleChange)
		return PrivTellOwner(cantLoad);
	PrivCancelAbilities();
	(void)ClearOrderQueue();
	const bool loading = container->LoadSquad(aSquadId, aValue);
	// Marks the start of the trip that ContainerUnloadAll later measures and scores.
	myLoadPosition = myPosition;
	return loading ? true : PrivTellOwner(cantLoad);
}

// The unit is made ready first, so it leaves its present building or transport even if the new one
// then turns it away. If it can't leave, the order ends with false and no message.
bool PLG_Unit::ResidentEnterBuilding(PLG_OrderBuilding* aBuilding, s32 aValue)
{
	PLG_OrderResident* resident = GetOrderResident();
	if (!resident || !aBuilding)
		return false;
	if (!PrepareForMove(myPosition))
		return false;
	bool entered = false;
	// A destroyed building is refused before the queue is cleared, so the queued orders survive.
	if (aBuilding->GetBuildingState() != PLG_OrderBuilding::DESTROYED_STATE)
	{
		(void)ClearOrderQueue();
		const s32 team = aBuilding->GetBuildingTeam();
		// Open to the unit are buildings of team 0, of its own team and of its own owner. For a
		// unit of team 1, a building held by team 2 under another owner is closed: it becomes the
		// mover's building target instead, and the owner is told that the unit can't enter.
		if (team == 0 || team == myTeam || (aBuilding->GetBuildingOwner() && aBuilding->GetBuildingOwner() == GetOwner()))
			entered = resident->EnterBuilding(aBuilding, aValue);
		else if (PLG_OrderMover* mover = GetOrderMover())
			mover->SetBuildingTarget(aBuilding);
	}
	const s32 buildingId = aBuilding->GetBuildingId();
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) {
		if (!entered)
			return anOwner.ResidentCantEnterBuilding(myAgentId, buildingId);
		const QC_Vector3f access = aBuilding->GetAccessPoint(myPosition);
		return anOwner.ResidentWillEnterBuilding(myAgentId, buildingId, access.x, access.y, access.z);
	});
}

// A null target isn't passed to the repairer; it ends in the same refusal to the owner, with
// NO_UNIT as the id.
bool PLG_Unit::RepairerRepair(PLG_Unit* aTarget)
{
	PLG_OrderRepairer* repairer = GetOrderRepairer();
	if (!repairer)
		return false;
	const u16 targetId = aTarget ? aTarget->GetUnitId() : u16(NO_UNIT);
	if (myIsDyingBecauseOfRoleChange)
		return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.RepairerCantRepair(myAgentId, targetId); });
	PrivCancelAbilities();
	const bool repairing = aTarget && repairer->Repair(aTarget);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) {
		return repairing ? anOwner.RepairerWillRepair(myAgentId, targetId) : anOwner.RepairerCantRepair(myAgentId, targetId);
	});
}

bool PLG_Unit::Blow()
{
	PLG_OrderBlower* blower = GetOrderBlower();
	if (!blower)
		return false;
	if (myIsDyingBecauseOfRoleChange)
		return true;
	// Arm takes a point in time, not a span. The owner hears of it right away, while the arming
	// delay is still running.
	blower->Arm(QI_Time::ourCurrentTime + PLG_OrderBlower::ourArmDelay);
	return PrivTellOwner([&](PLCO_IPlayer& anOwner) { return anOwner.BlowerBlew(myAgentId); });
}

// Starts the unit's timed departure: it holds a fixed fire behaviour until its death time and
// takes no further retiring. Fixed containers are left out entirely. Passengers of the same owner
// retire along with the carrier; others are let out and retire only if they can't be.
bool PLG_Unit::RetireForRoleChange(bool anInstantReimburseFlag)
{
	PLG_OrderContainer* container = GetOrderContainer();
	if (container && container->IsFixed())
		return true;
	// A resupply of the retiring squad ends.
	if (PLG_MatchContext* game = PLG_MatchContext::Current())
		game->GetResupply().CancelSquadTask(mySquadId);
	// A second call stops here, so the death time isn't pushed back. This also ends the recursion
	// through passengers, since the flag is set before they are visited.
	if (myIsDyingBecauseOfRoleChange)
		return true;
	(void)SetFireBehaviour(locRetiringFireBehaviour);
	myRoleChangeBasedDeathTime = QI_Time::ourCurrentTime + locBlinkBeforeDeathTime();
	// Must be set after SetFireBehaviour, which does nothing once the flag is up, so the retiring
	// behaviour would otherwise never be applied.
	myIsDyingBecauseOfRoleChange = true;
	// The reimbursement can only be switched on here; a later false doesn't take it back.
	if (!myWillGiveInstantReimburse)
		myWillGiveInstantReimburse = anInstantReimburseFlag;
	if (myServices.myPlayerContainer)
		myServices.myPlayerContainer->ResumeDispand(myAgentId);
	const PLG_UnitRelation* relations = PrivUnitRelations();
	if (!container || !relations || !myServices.myUnitContainer)
		return true;
	// The passengers are collected first: unloading changes the relations.
	QC_GrowingArray<u16> passengers;
	(void)passengers.Init(8, 8);
	for (const PLG_UnitRelation::Relation* relation : relations->GetRelations(PLG_UnitRelation::Contained))
	{
		if (relation->myFirstUnit == myAgentId)
			(void)passengers.Add(relation->mySecondUnit);
	}
	for (u16 id : passengers)
	{
		// Looked up by id on each round, because retiring or unloading one passenger may affect
		// the next; an id that no longer leads to a unit is skipped.
		PLG_Unit* passenger = myServices.myUnitContainer->GetUnit(id);
		if (!passenger)
			continue;
		// The owner test comes first, so a passenger of the same owner isn't unloaded but retires
		// directly.
		if (passenger->myOwner == myOwner || !container->Unload(passenger))
			(void)passenger->RetireForRoleChange(anInstantReimburseFlag);
	}
	return true;
}
