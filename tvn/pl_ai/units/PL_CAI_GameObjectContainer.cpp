/*
 * Keeps one bot's units in fixed slots, one per unit id, and turns game events into changes of
 * those slots. The slot owns the unit, while the wrapper's table and the commander's lists,
 * platoons and groups hold raw pointers to it. During play a unit therefore leaves through
 * PrivDrop, which clears those pointers before it frees the unit. UpdateLOS writes the visible
 * flag, UpdateSeenFlags derives the seen flags from it and SortUnits reads both, so a step needs
 * them in that order.
 */
#include "PL_CAI_GameObjectContainer.h"

#include "PLCO_BitArray.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_UnitRelation.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonMovement.h"
#include "PL_CAI_Platoon_State.h"

#include <algorithm>

PL_CAI_GameObjectContainer::~PL_CAI_GameObjectContainer()
{
	// Detached first, because the wrapper's table pointer leads into this object, which is about
	// to end.
	if (mySetup.myGameWrapper)
		mySetup.myGameWrapper->SetUnitTable(nullptr);
	for (std::unique_ptr<PL_CAI_GameUnit>& unit : myUnits)
		unit.reset();
}

// myUnitTable is a member array, so its address holds for the container's life and slots can
// change in place without telling the wrapper again.
void PL_CAI_GameObjectContainer::SetUp(const Setup& aSetup)
{
	mySetup = aSetup;
	// The wrapper's unit table is this view: the units ask it whether the
	// game still has them.
	if (mySetup.myGameWrapper)
		mySetup.myGameWrapper->SetUnitTable(myUnitTable.data());
}

PL_CAI_GameUnit* PL_CAI_GameObjectContainer::AgentCreated(const CreateArgs& someArgs)
{
	if (someArgs.myId >= ourNumUnitSlots)
		return nullptr;
	// Dropping first keeps the old unit's relations and list entries from passing to the new one
	// under the same id.
	if (myUnits[someArgs.myId])
		PrivDrop(someArgs.myId);
	const PL_CAI_Type* type = mySetup.myTypes ? mySetup.myTypes->GetType(someArgs.myTypeId) : nullptr;
	PL_CAI_CommanderAI_Data* data = mySetup.myCommander ? mySetup.myCommander->GetData() : nullptr;
	// The wrapper is tested here, which is why PrivRefreshPlatoons uses it without a test of its
	// own.
	const bool replacementFlag =
		someArgs.myIsReplacementFlag && mySetup.myGameWrapper && someArgs.myPlayer == mySetup.myGameWrapper->GetOwnSlot();
	// Runs while the slot is empty, so the new sort can list neither the old unit nor the one
	// about to be made.
	if (replacementFlag)
		PrivRefreshPlatoons(someArgs.myId);

	PL_CAI_BaseUnit::Identity identity;
	identity.myId = someArgs.myId;
	identity.myType = type;
	identity.myTypeId = type ? someArgs.myTypeId : -1;
	identity.myGameWrapper = mySetup.myGameWrapper;
	identity.myOwner = someArgs.myPlayer;
	identity.myTeam = someArgs.myTeam;
	identity.myPosition = someArgs.myPosition;
	identity.myRelations = mySetup.myRelations;
	identity.myHeading = someArgs.myHeading;
	identity.myHealth = someArgs.myHealth;
	identity.myExperience = someArgs.myExperience;
	identity.mySquadId = someArgs.mySquadId;
	identity.myFortificationId = someArgs.myFortificationId;
	std::unique_ptr<PL_CAI_GameUnit> unit =
		std::make_unique<PL_CAI_GameUnit>(PL_CAI_GameUnit::GetInstanceId(mySetup.myAIInstanceId, someArgs.myId), identity);
	// On failure the local pointer frees the new unit, which has not yet entered either table or
	// the misplaced count.
	if (!unit->Init(mySetup.myAIFile, mySetup.myTypes, data))
		return nullptr;
	unit->myGameType = someArgs.myGameType;
	// PrivDrop takes this back with the same comparison, so myId must not change while the unit
	// sits in its slot.
	if (unit->myId != someArgs.myId)
		++myMisplacedSlots;
	myUnits[someArgs.myId] = std::move(unit);
	myUnitTable[someArgs.myId] = myUnits[someArgs.myId].get();
	// Waits until the slot owns the unit, because a platoon may now store a pointer to it.
	if (replacementFlag)
		PrivTakeOverSquad(*myUnits[someArgs.myId]);
	return myUnits[someArgs.myId].get();
}

void PL_CAI_GameObjectContainer::PrivRefreshPlatoons(u16 anId)
{
	PL_CAI_CommanderAI_Data* data = mySetup.myCommander ? mySetup.myCommander->GetData() : nullptr;
	if (!data)
		return;
	const bool listedFlag = std::any_of(data->myPlatoons.begin(), data->myPlatoons.end(),
		[anId](const std::unique_ptr<PL_CAI_Platoon>& aPlatoon) { return aPlatoon->HasUnitId(anId); });
	if (!listedFlag)
		return;
	QC_LOG("Special case triggered: Replacment unit already exists in platoon -> Updateing Platoon units");
	// SortUnits appends, so lists left full would hold units twice. The two lists of free units
	// aren't filled there and stay as they are.
	for (std::vector<PL_CAI_GameUnit*>* list : { &data->myOwnUnits, &data->myTeammateUnits, &data->myTeammateFortifications, &data->myVisibleEnemies,
			 &data->myEnemyFortifications, &data->myVisibleNeutrals, &data->myRememberedEnemies, &data->myRememberedNeutrals })
		list->clear();
	SortUnits(*data, mySetup.myGameWrapper->GetOwnTeam(), mySetup.myGameWrapper->GetOwnSlot());
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data->myPlatoons)
		(void)platoon->RefreshUnits();
}

void PL_CAI_GameObjectContainer::PrivTakeOverSquad(PL_CAI_GameUnit& aUnit)
{
	// The first squad mate in slot order passes on its orders, target and transport state, and the
	// search ends with it. The code after the loop runs when the table holds no mate at all.
	for (u32 id = 0; id < ourNumUnitSlots; ++id)
	{
		const PL_CAI_GameUnit* mate = myUnits[id].get();
		if (!mate || mate == &aUnit || mate->mySquadId != aUnit.mySquadId)
			continue;
		aUnit.myCurrentOrder = mate->myCurrentOrder;
		aUnit.myOrderPosition = mate->myOrderPosition;
		aUnit.myOrderBuilding = mate->myOrderBuilding;
		aUnit.myIsTransporting = mate->myIsTransporting;
		aUnit.myTargetId = mate->myTargetId;
		aUnit.myStateText = "REPLACMENT UNIT";
		PL_CAI_CommanderAI_Data* data = mySetup.myCommander ? mySetup.myCommander->GetData() : nullptr;
		if (!data)
			return;
		for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data->myPlatoons)
		{
			const std::vector<s32>& squads = platoon->myUnitsSquadIds;
			if (std::find(squads.begin(), squads.end(), aUnit.mySquadId) != squads.end())
			{
				platoon->AddUnit(&aUnit, true);
				break;
			}
		}
		return;
	}
	PL_CAI_CommanderAI_Data* data = mySetup.myCommander ? mySetup.myCommander->GetData() : nullptr;
	if (!data || std::any_of(data->myOwnUnits.begin(), data->myOwnUnits.end(),
					 [&aUnit](const PL_CAI_GameUnit* anOwn) { return anOwn && anOwn->mySquadId == aUnit.mySquadId; }))
		return;
	// No member of the squad left: it was being carried. The first relation
	// that carried the squad names the transporter whose first relation of
	// that platoon is marked.
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data->myPlatoons)
	{
		// With relations (transporter 5, squad 1), (7, 2) and (7, 3), squad 3 finds the last
		// entry, and the abort goes to (7, 2), the first of transporter 7. The second search can't
		// come back empty, since the carried entry itself matches.
		std::vector<PL_CAI_TransportRelation>& relations = platoon->myTransportRelations;
		const auto carried = std::find_if(relations.begin(), relations.end(),
			[&aUnit](const PL_CAI_TransportRelation& aRelation) { return aRelation.myTransportedSquadId == aUnit.mySquadId; });
		if (carried == relations.end())
			continue;
		const s16 transporter = carried->myTransporterId;
		const auto first = std::find_if(relations.begin(), relations.end(),
			[transporter](const PL_CAI_TransportRelation& aRelation) { return aRelation.myTransporterId == transporter; });
		first->myTransportState = PL_CAI_PlatoonMovement::STATE_ABORTED;
		return;
	}
}

bool PL_CAI_GameObjectContainer::AgentDestroyed(u32 anId)
{
	const PL_CAI_GameUnit* unit = GetUnit(anId);
	if (!unit)
		return false;
	// The values are copied out before PrivDrop frees the unit they come from.
	DestroyedUnit record;
	record.myPosition = unit->myPosition;
	record.myTypeId = unit->myTypeId;
	record.myFirePower = unit->GetFirePower();
	record.myOwnTeamFlag = mySetup.myGameWrapper && unit->myTeam == mySetup.myGameWrapper->GetOwnTeam();
	myDestroyedUnits.push_back(record);
	PrivDrop(anId);
	PrivCheckSlots();
	return true;
}

bool PL_CAI_GameObjectContainer::AgentRemove(u32 anId)
{
	if (!GetUnit(anId))
		return false;
	PrivDrop(anId);
	PrivCheckSlots();
	return true;
}

// Expects an occupied slot; the callers test for that. Commander pointers go while the unit still
// exists, since PrivForget reads its id, and the misplaced count is corrected before the slot is
// emptied.
void PL_CAI_GameObjectContainer::PrivDrop(u32 anId)
{
	if (mySetup.myRelations)
	{
		(void)mySetup.myRelations->RemoveUnitRelations(anId);
		(void)mySetup.myRelations->RemoveUnitBuildingRelations(anId);
	}
	PrivForget(*myUnits[anId]);
	if (myUnits[anId]->myId != anId)
		--myMisplacedSlots;
	myUnitTable[anId] = nullptr;
	myUnits[anId].reset();
}

void PL_CAI_GameObjectContainer::PrivForget(const PL_CAI_GameUnit& aUnit)
{
	PL_CAI_CommanderAI_Data* data = mySetup.myCommander ? mySetup.myCommander->GetData() : nullptr;
	if (!data)
		return;
	// The per-step lists are made again at the next step; until then they
	// must not hold a unit that is gone.
	for (std::vector<PL_CAI_GameUnit*>* list : { &data->myOwnUnits, &data->myTeammateUnits, &data->myTeammateFortifications, &data->myVisibleEnemies,
			 &data->myEnemyFortifications, &data->myVisibleNeutrals, &data->myRememberedEnemies, &data->myRememberedNeutrals, &data->myFreeUnits,
			 &data->myFreeUnitsWithObjective })
		std::erase(*list, &aUnit);
	// The platoons (and a load's records not given to them yet) let the
	// unit go (another of its squad takes the command), forget it as an
	// enemy near them, and a state aiming at it has no target unit.
	data->ForgetUnitOfLoad(s32(aUnit.myId));
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data->myPlatoons)
	{
		if (platoon->HasUnitId(aUnit.myId))
			platoon->ReleaseUnit(aUnit.myId);
		// Done for platoons the unit doesn't belong to as well, since it can sit in their enemy
		// lists.
		for (std::vector<PL_CAI_GameUnit*>* list : { &platoon->myEnemiesNear, &platoon->myEnemiesInFireRange, &platoon->myEnemiesInView,
				 &platoon->myUnitsToRelease, &platoon->myUnits, &platoon->myUnitsToCommand, &platoon->myUnitsTransporters })
			std::erase(*list, &aUnit);
		if (PL_CAI_Platoon_State* state = platoon->GetState(); state && state->myTargetUnit == &aUnit)
			state->myTargetUnit = nullptr;
	}
	// A loaded enemy heard but not seen knows its unit only by index until
	// the next step looks the unit up.
	std::erase_if(data->myAssumedEnemies,
		[&aUnit](const PL_CAI_AssumedEnemy& anEnemy) { return anEnemy.myUnit == &aUnit || anEnemy.myUnitIndex == aUnit.myId; });
	// An enemy group is made again at the next step; one that holds the
	// unit goes now.
	std::erase_if(data->myEnemyGroups, [&aUnit](const std::unique_ptr<PL_CAI_EnemyGroup>& aGroup) {
		const std::vector<const PL_CAI_GameUnit*>& units = aGroup->GetUnits();
		return std::find(units.begin(), units.end(), &aUnit) != units.end();
	});
}

void PL_CAI_GameObjectContainer::PrivCheckSlots() const
{
	// The check only logs; it walks every slot when a slot holds a unit of
	// another id.
	if (myMisplacedSlots == 0 || !QC_Debug::IsLogging())
		return;
	for (u32 id = 0; id < ourNumUnitSlots; ++id)
	{
		if (!myUnits[id] || myUnits[id]->myId == id)
			continue;
		// Each misplaced slot logs the whole table. Unit 12 in slot 7 prints the marker just
		// before its own entry, and two misplaced slots print the table twice.
		for (u32 slot = 0; slot < ourNumUnitSlots; ++slot)
		{
			if (!myUnits[slot])
				continue;
			if (slot == id)
				QC_LOG("   THIS ONE IS WRONG");
			QC_LOG("Unit Id: %i, unit pos: %i", s32(myUnits[slot]->myId), s32(slot));
		}
	}
}

void PL_CAI_GameObjectContainer::UpdateLOS(const PLCO_BitArray& aVisibleSet)
{
	for (u32 id = 0; id < ourNumUnitSlots; ++id)
	{
		// Near the end this asks for ids up to 517; GetUnit answers null for those past the table,
		// so nothing is fetched.
		PrefetchUnit(id + ourPrefetchDistance, false);
		if (myUnits[id])
			myUnits[id]->myIsVisibleFlag = aVisibleSet.IsBitSet(u16(id));
	}
}

void PL_CAI_GameObjectContainer::UpdateSeenFlags()
{
	const f32 now = QI_Time::ourCurrentTime;
	for (u32 id = 0; id < ourNumUnitSlots; ++id)
	{
		PrefetchUnit(id + ourPrefetchDistance, true);
		PL_CAI_GameUnit* unit = myUnits[id].get();
		if (!unit)
			continue;
		// This flag follows the current visibility both ways. The two values below are written
		// just for visible units, so a unit that goes out of sight keeps its seen mark and its
		// last time.
		unit->myInLOSFlag = unit->myIsVisibleFlag;
		if (unit->myIsVisibleFlag)
		{
			unit->myHasBeenSeenFlag = true;
			unit->myLastSeenTime = now;
		}
	}
}

// With aTeam 1, a visible armed unit of team 2 goes to myVisibleEnemies and, if bound to a
// fortification, to myEnemyFortifications as well. Out of sight but seen before, it goes to
// myRememberedEnemies; never seen, it enters no list.
void PL_CAI_GameObjectContainer::SortUnits(PL_CAI_CommanderAI_Data& aData, s32 aTeam, u8 aPlayer)
{
	for (const std::unique_ptr<PL_CAI_GameUnit>& owned : myUnits)
	{
		PL_CAI_GameUnit* unit = owned.get();
		if (!unit)
			continue;
		// A missing type counts as unarmed. Unarmed units are listed just when the bot itself owns
		// them.
		const bool armedFlag = unit->myType && unit->myType->myHasShooterFlag;
		const bool boundFlag = unit->myFortificaitonId != -1;
		if (unit->myTeam == aTeam)
		{
			if (unit->myOwner == aPlayer)
			{
				aData.myOwnUnits.push_back(unit);
			}
			else if (armedFlag)
			{
				aData.myTeammateUnits.push_back(unit);
				if (boundFlag)
					aData.myTeammateFortifications.push_back(unit);
			}
			continue;
		}
		// Other teams: what the bot's team sees now, or saw before.
		if (!armedFlag)
			continue;
		if (unit->myIsVisibleFlag)
		{
			// Team 0 is treated as neutral. A visible neutral bound to a fortification enters no
			// list.
			if (unit->myTeam != 0)
			{
				aData.myVisibleEnemies.push_back(unit);
				if (boundFlag)
					aData.myEnemyFortifications.push_back(unit);
			}
			else if (!boundFlag)
			{
				aData.myVisibleNeutrals.push_back(unit);
			}
		}
		else if (unit->myHasBeenSeenFlag)
		{
			if (unit->myTeam != 0)
				aData.myRememberedEnemies.push_back(unit);
			else
				aData.myRememberedNeutrals.push_back(unit);
		}
	}
	// The log covers the time between two sorts, so GetDestroyedUnits has to be read before this
	// call.
	myDestroyedUnits.clear();
}

