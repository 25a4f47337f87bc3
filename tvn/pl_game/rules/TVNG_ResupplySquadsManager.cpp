/*
 * Refills damaged squads for action points, with one order per squad. ResupplySquad prices the
 * missing members and charges the owner at once; Update creates the units after the drop delay. A
 * finished or ended order is only marked and stays in the list for the ready delay, which blocks a
 * new order for that squad until Update removes it. The methods share myScratch as the list of the
 * squad last collected, so each collection replaces the one before.
 */
#include "TVNG_ResupplySquadsManager.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_MatchContext.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNG_SquadDefinition.h"
#include "TVNG_SquadDefinitionManager.h"

#include <cstring>

namespace
{
	// Both names are written into saves and compared when loading, so changing one makes orders
	// from existing saves be refused.
	const char* const locTaskMember = "TVNG_ResupplySquadsManager::myResupplyTasks";
	const char* const locUnitMember = "TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask::myUnitsToResupply";
	constexpr s32 locNumSlots = 16;
	// Bounds of a saved order: unit type indices and members per squad.
	constexpr s32 locMaxUnitTypeIndex = 0xFFFF;
	constexpr s32 locMaxSquadSize = 512;

	f32 locNow()
	{
		return QI_Time::ourCurrentTime;
	}

	PLG_PlayerContainer* locResupplyPlayers()
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		return game ? &game->GetPlayers() : nullptr;
	}

	s32 locTeamOfSlot(u8 aSlot)
	{
		const PLG_PlayerContainer* players = locResupplyPlayers();
		const PLCO_PlayerInfo* record = players ? players->GetRecord(aSlot) : nullptr;
		return record ? record->myTeam : 0;
	}

	// The owner's action points change by -aCost; a gain (a negative cost)
	// is scaled by the upkeep factor of the owner's units.
	void locCharge(PLCO_IPlayer& anOwner, s32 aCost)
	{
		// Only gains are scaled, and the fraction is cut off. A cost of 100 takes exactly 100
		// points, while a cost of -100 with a factor of 0.75 gives back 75.
		s32 change = -aCost;
		PLG_MatchContext* game = PLG_MatchContext::Current();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		if (change > 0 && mission)
			change = s32(f32(change) * mission->GetUpkeepFactor(game->GetUnits().GetMaintenanceOfPlayer(&anOwner)));
		(void)anOwner.ChangeAP(change);
	}
}

// The persistent id is the squad id plus 1, the same number under which the manager's
// PersistDynamicMembers writes the order. The two must stay equal for an order to find its own
// data again.
TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask::TVNG_ResupplySquadTask(s32 aSquadId, u8 aPlayerSlot)
	: PLCO_Persistent<TVNG_ResupplySquadTask>(u32(aSquadId) + 1)
	, mySquadId(aSquadId)
	, myTimeStamp(locNow())
	, myMarkedForDeletionFlag(false)
	, myDeletionTimeStamp(0.0f)
	, myPlayerId(aPlayerSlot)
	, myCost(0)
	, myPosition(0.0f, 0.0f, 0.0f)
{
	myUnitsToResupply.Init(6, 1);
	AddMemoryMember("mySquadId", &mySquadId);
	AddTimeMember("myTimeStamp", &myTimeStamp);
	AddMemoryMember("myMarkedForDeletion", &myMarkedForDeletionFlag);
	AddMemoryMember("myDeletionTimeStamp", &myDeletionTimeStamp);
	AddMemoryMember("myPlayerId", &myPlayerId);
	AddMemoryMember("myCost", &myCost);
	AddMemoryMember("myPosition", &myPosition);
	// Comes last, so that saved values replace the defaults set above and saved unit types find an
	// initialised list.
	LoadMembers();
}

bool TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myUnitsToResupply.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locUnitMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter("myUnitToResupply", myUnitsToResupply[i]);
	}
	return true;
}

bool TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	// Unit types the match lacks are skipped when the order is carried out.
	const s32 typeIndex = aMember.GetIntParameter("myUnitToResupply");
	// Accepts type indices from 0 to 65535 and up to 512 entries, which keeps a damaged save from
	// growing the list without limit.
	if (std::strcmp(aMember.GetTypeName(), locUnitMember) != 0 || typeIndex < 0 || typeIndex > locMaxUnitTypeIndex ||
		myUnitsToResupply.Count() >= locMaxSquadSize)
	{
		QC_ERROR("TVNG_ResupplySquadsManager: squad %d: saved unit type %d refused", mySquadId, typeIndex);
		return false;
	}
	return myUnitsToResupply.Add(typeIndex);
}

TVNG_ResupplySquadsManager::TVNG_ResupplySquadsManager()
	: PLCO_Persistent<TVNG_ResupplySquadsManager>(1)
	, myDropDelay(0.0f)
	, myReadyDelay(0.0f)
{
	myTasks.Init(8, 8);
	myScratch.Init(6, 1);
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	// Read before loading and not part of the save, so a loaded order runs with the delays of the
	// current data. Without the settings both delays are 0.
	ReadSettings(directory ? directory->GetDataRoot() : nullptr);
	LoadMembers();
}

TVNG_ResupplySquadsManager::~TVNG_ResupplySquadsManager()
{
	myTasks.DeleteAll();
}

void TVNG_ResupplySquadsManager::ReadSettings(const Ice* aDataRoot)
{
	const Ice* info = aDataRoot ? Ice::GetMember(aDataRoot, "myResupplyInfo", Ice::FAIL_SILENT) : nullptr;
	myDropDelay = info ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDropDelay", info) : 0.0f;
	myReadyDelay = info ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myReadyDelay", info) : 0.0f;
}

s32 TVNG_ResupplySquadsManager::PrivCollectSquad(s32 aSquadId)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// Emptied first, so that without a match the list agrees with the returned 0. Pointers taken
	// from it belong to the latest call only.
	myScratch.SetSize(0);
	return game ? game->GetUnits().GetUnitsInSquad(myScratch, aSquadId) : 0;
}

s32 TVNG_ResupplySquadsManager::PrivFindTask(s32 aSquadId) const
{
	// Orders marked for deletion are found too, so callers that want a running order must check
	// the flag themselves.
	for (s32 i = 0; i < myTasks.Count(); ++i)
	{
		if (myTasks[i]->mySquadId == aSquadId)
			return i;
	}
	return -1;
}

// Works out what is missing by taking the present members off the definition's list. With types 5,
// 5, 9 at costs 10, 20, 30 and one 5 and one 9 present, the 5 removes the second entry and the 9
// the last, leaving one 5 at cost 10. Returns false when nothing is missing, the first member is
// dead, or there is no squad or definition.
bool TVNG_ResupplySquadsManager::PrivPrice(TVNG_ResupplySquadTask& aTask)
{
	if (PrivCollectSquad(aTask.mySquadId) == 0)
		return false;
	const PLG_Unit& model = *myScratch[0];
	const TVNG_SquadDefinitionManager* definitions = PLG_Unit::GetMatchSquadDefinitions();
	const TVNG_SquadDefinition* definition = definitions ? definitions->FindDefinition(model.mySquadDefinitionKey) : nullptr;
	if (!definition)
		return false;
	QC_GrowingArray<s32> costs;
	costs.Init(6, 1);
	aTask.myUnitsToResupply.SetSize(0);
	for (s32 i = 0; i < definition->GetUnitTypeIds().Count(); ++i)
	{
		aTask.myUnitsToResupply.Add(definition->GetUnitTypeIds()[i]);
		// A unit type without a listed cost is free. The two lists are kept in step, entry by
		// entry, so that one index removes a type together with its cost.
		costs.Add(i < definition->GetUnitCosts().Count() ? definition->GetUnitCosts()[i] : 0);
	}
	// Each member still there takes the last open place of its type (and
	// its cost) off the list.
	for (const PLG_Unit* unit : myScratch)
	{
		const s32 typeIndex = unit->GetType()->GetIndex();
		for (s32 k = aTask.myUnitsToResupply.Count() - 1; k >= 0; --k)
		{
			if (aTask.myUnitsToResupply[k] != typeIndex)
				continue;
			(void)aTask.myUnitsToResupply.RemoveAtIndex(k);
			(void)costs.RemoveAtIndex(k);
			break;
		}
	}
	aTask.myCost = 0;
	for (s32 cost : costs)
		aTask.myCost += cost;
	aTask.myPosition = *model.GetPosition();
	return aTask.myUnitsToResupply.Count() > 0 && model.IsAlive();
}

// Returns the index of an order the squad already has. The result -1 does not tell success from
// refusal: it comes back both when the order was turned down and when a new one was placed.
s32 TVNG_ResupplySquadsManager::ResupplySquad(s32 aSquadId, u8 aSlot, bool anImmediateFlag)
{
	const s32 existing = PrivFindTask(aSquadId);
	if (existing >= 0)
		return existing;
	TVNG_ResupplySquadTask* task = new TVNG_ResupplySquadTask(aSquadId, aSlot);
	const bool pricedFlag = PrivPrice(*task);
	// myScratch still holds the squad collected by PrivPrice. It may be empty when pricing failed,
	// so the flag has to be tested before the first element is read.
	PLCO_IPlayer* owner = pricedFlag ? myScratch[0]->GetOwnerPlayer() : nullptr;
	// Having exactly the cost is enough: 120 points pay for an order of 120.
	if (!owner || owner->GetCurrentAP() < task->myCost)
	{
		delete task;
		return -1;
	}
	locCharge(*owner, task->myCost);
	// An immediate order never enters myTasks, so it has no delays, cannot be cancelled and does
	// not block the next order.
	if (anImmediateFlag)
	{
		PrivPerform(*task);
		delete task;
	}
	else
	{
		myTasks.Add(task);
		if (PLG_PlayerContainer* players = locResupplyPlayers())
			players->ResupplyBegin(locTeamOfSlot(aSlot), aSlot, u16(aSquadId), task->myPosition.x, task->myPosition.y,
				task->myPosition.z);
		(void)PrivCollectSquad(aSquadId);
		for (PLG_Unit* unit : myScratch)
			(void)unit->Stop();
	}
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnPlayerAction", "is", s32(aSlot), "USED_RESUPPLY");
	return -1;
}

// Ends an order before its units arrive. The order is not deleted here, so indices held by the
// callers stay valid; Update removes it after the ready delay. A refund needs the player to be
// present and goes through locCharge as a negative cost, so the upkeep factor may reduce it.
void TVNG_ResupplySquadsManager::PrivEnd(TVNG_ResupplySquadTask& aTask, bool aRefundFlag)
{
	aTask.myMarkedForDeletionFlag = true;
	aTask.myDeletionTimeStamp = locNow();
	PLG_PlayerContainer* players = locResupplyPlayers();
	if (aRefundFlag && players && players->IsPresent(aTask.myPlayerId))
		locCharge(*players->GetSlot(aTask.myPlayerId)->myPlayer, -aTask.myCost);
	if (players)
		players->ResupplyCanceled(locTeamOfSlot(aTask.myPlayerId), aTask.myPlayerId, u16(aTask.mySquadId));
}

void TVNG_ResupplySquadsManager::CancelSquadTask(s32 aSquadId)
{
	for (s32 i = myTasks.Count() - 1; i >= 0; --i)
	{
		// An order that is already marked has been carried out or ended, and must not be ended a
		// second time. Cancelling gives no refund.
		if (myTasks[i]->mySquadId == aSquadId && !myTasks[i]->myMarkedForDeletionFlag)
		{
			PrivEnd(*myTasks[i], false);
			return;
		}
	}
}

void TVNG_ResupplySquadsManager::OnSquadMemberDying(const PLG_Unit& aUnit)
{
	const s32 index = PrivFindTask(aUnit.GetSquadId());
	if (index < 0 || myTasks[index]->myMarkedForDeletionFlag)
		return;
	// Any death in the squad ends the order, but the points come back only when nobody else is
	// left alive. The dying unit is left out of the count, as it may still report itself alive.
	bool othersFlag = false;
	(void)PrivCollectSquad(aUnit.GetSquadId());
	for (const PLG_Unit* unit : myScratch)
		othersFlag = othersFlag || (unit != &aUnit && unit->IsAlive());
	PrivEnd(*myTasks[index], !othersFlag);
}

// Fills the gap with the last order instead of moving all later ones, so indices change and the
// list keeps no order.
void TVNG_ResupplySquadsManager::PrivRemoveTask(s32 anIndex)
{
	delete myTasks[anIndex];
	const s32 last = myTasks.Count() - 1;
	myTasks[anIndex] = myTasks[last];
	(void)myTasks.SetSize(last);
}

void TVNG_ResupplySquadsManager::Update()
{
	const f32 now = locNow();
	PLG_PlayerContainer* players = locResupplyPlayers();
	// Runs from the end because PrivRemoveTask moves the last order into the gap; going backwards,
	// that order has been handled already and none is skipped.
	for (s32 i = myTasks.Count() - 1; i >= 0; --i)
	{
		TVNG_ResupplySquadTask& task = *myTasks[i];
		if (task.myMarkedForDeletionFlag)
		{
			// With a drop delay of 10 and a ready delay of 5, an order placed at 100 is carried
			// out at the first update after 110, say 110.5, and removed at the first one after
			// 115.5.
			if (now > task.myDeletionTimeStamp + myReadyDelay)
			{
				// Copied before the removal, which deletes the order that the reference points to.
				const s32 squad = task.mySquadId;
				const u8 slot = task.myPlayerId;
				PrivRemoveTask(i);
				if (players)
					players->ResupplyReady(slot, u16(squad));
			}
			continue;
		}
		// The whole squad is gone before its supplies came, so the order ends with a refund.
		if (PrivCollectSquad(task.mySquadId) == 0)
		{
			PrivEnd(task, true);
			continue;
		}
		if (!(now > task.myTimeStamp + myDropDelay))
			continue;
		PrivPerform(task);
		// Marked here and not through PrivEnd, which would report the order as cancelled.
		task.myMarkedForDeletionFlag = true;
		task.myDeletionTimeStamp = now;
		if (players)
			players->ResupplyFinished(task.myPlayerId, u16(task.mySquadId));
	}
}

// The first squad member found serves as the model for owner, squad definition, fire behaviour,
// specialists and experience. The new units appear at the position noted when the order was
// priced, even if the squad has moved since.
void TVNG_ResupplySquadsManager::PrivPerform(const TVNG_ResupplySquadTask& aTask)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (!game || PrivCollectSquad(aTask.mySquadId) == 0)
		return;
	PLG_Unit* model = myScratch[0];
	for (PLG_Unit* unit : myScratch)
		(void)unit->Stop();
	PLG_UnitContainer& units = game->GetUnits();
	const PLCO_UnitTypeSet* types = game->GetUnitTypes();
	QC_GrowingArray<PLG_Unit*> created;
	created.Init(6, 1);
	for (s32 typeIndex : aTask.myUnitsToResupply)
	{
		PLCO_UnitType* type = types ? types->GetUnitTypeByIndex(typeIndex) : nullptr;
		// An unknown type or a lack of free unit ids skips just this entry; the remaining ones are
		// still tried.
		if (!type || !units.HasFreeUnitIds())
			continue;
		PLG_Unit::CreateArgs args;
		args.myOwner = model->GetOwner();
		args.myType = type;
		args.myPosition = aTask.myPosition;
		args.mySquadId = aTask.mySquadId;
		args.mySquadDefinitionKey = model->mySquadDefinitionKey;
		if (PLG_Unit* unit = units.CreateUnit(args))
			created.Add(unit);
	}
	for (PLG_Unit* unit : created)
	{
		if (unit->myIsDyingBecauseOfRoleChange)
			continue;
		// The cast is not checked at run time, so the shooter of any unit created here has to be a
		// PLG_MultipleShooter.
		if (unit->myShooter)
			static_cast<PLG_MultipleShooter*>(unit->myShooter)->ClearTargets();
		(void)unit->SetFireBehaviour(model->myFireBehaviour);
	}
	for (PLG_Unit* unit : created)
	{
		// Done for all created units, including those the loop above skipped. Clearing both
		// invulnerability values makes the arrivals vulnerable at once.
		unit->mySpecialists = model->mySpecialists;
		unit->myInvulnerableFlag = false;
		unit->myInvulnerableTimer = 0.0f;
		unit->SetExperience(model->myExperience, false);
	}
}

bool TVNG_ResupplySquadsManager::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (const TVNG_ResupplySquadTask* task : myTasks)
	{
		// Only squad and slot are written here, as much as is needed to construct the order again;
		// cost, times, position and unit types are saved by the order itself.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locTaskMember, u32(task->mySquadId) + 1);
		if (!member)
			return false;
		member->AddIntParameter("mySquadId", task->mySquadId);
		member->AddIntParameter("myPlayerId", task->myPlayerId);
	}
	return true;
}

bool TVNG_ResupplySquadsManager::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const s32 squad = aMember.GetIntParameter("mySquadId");
	const s32 slot = aMember.GetIntParameter("myPlayerId");
	// Checked before anything is constructed: the squad id must be at least 1, the slot from 0 to
	// 15, and a squad that already has an order gets no second one.
	if (std::strcmp(aMember.GetTypeName(), locTaskMember) != 0 || squad < 1 || slot < 0 || slot >= locNumSlots ||
		PrivFindTask(squad) >= 0)
	{
		QC_ERROR("TVNG_ResupplySquadsManager::CreateDynamicMember(): saved order of squad %d, slot %d refused", squad, slot);
		return false;
	}
	TVNG_ResupplySquadTask* task = new TVNG_ResupplySquadTask(squad, u8(slot));
	// The order's own lump must name the same squad and a slot of the match.
	if (task->mySquadId != squad || task->myPlayerId >= locNumSlots || task->myCost < 0)
	{
		QC_ERROR("TVNG_ResupplySquadsManager::CreateDynamicMember(): saved order of squad %d refused (it names squad %d, slot %d, cost %d)",
			squad, task->mySquadId, s32(task->myPlayerId), task->myCost);
		delete task;
		return false;
	}
	return myTasks.Add(task);
}
