/*
 * Seats units on a building's firing slots and picks targets for them. At a fixed interval Update
 * runs one pass: PrivFindTargets offers targets to the slots, PrivAssignTargets turns the slots'
 * best offers into tasks, the tasks are executed, and residents marked for deletion are swept out.
 * Residents, slots and tasks refer to each other by unit id and slot index, not by pointer, so a
 * unit may vanish between passes. Leaving only marks a resident, while Clear empties the whole
 * state at once. Slot changes go to the players through SetSlotState.
 */
#include "TVNG_BuildingResidentManager.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_SlotFile.h"
#include "PLG_MatchContext.h"
#include "PLG_MultipleShooter.h"
#include "PLG_ObjectGrid.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Seer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_Building.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_PropType.h"

#include <cmath>
#include <cstdio>

namespace
{
	constexpr f32 locTwoPi = 6.2831855f;
	constexpr f32 locMinDistanceSquared = 0.001f;
	constexpr const char* locTargetsLump = "TVNG_BuildingResidentManager::myUserAssignedTargets";
	constexpr const char* locResidentsLump = "TVNG_BuildingResidentManager::myResidents";
	constexpr const char* locSlotsLump = "TVNG_BuildingResidentManager::mySlots";
	constexpr const char* locTasksLump = "TVNG_BuildingResidentManager::myTasks";
	constexpr const char* locSquadsLump = "TVNG_BuildingResidentManager::mySquadsInside";

	PLG_UnitContainer* locResidentUnits()
	{
		return PLG_UnitContainer::ourInstance;
	}

	// Priority over squared distance, so twice the distance needs four times the priority:
	// priority 2 at distance 10 scores 2 / 100 = 0.02 and loses to priority 1 at distance 5 with 1
	// / 25 = 0.04. The lower limit keeps a target at the slot itself from dividing by zero.
	f32 locScore(f32 aPriority, f32 aDistanceSquared)
	{
		return aPriority / (aDistanceSquared > locMinDistanceSquared ? aDistanceSquared : locMinDistanceSquared);
	}

	// Moves the last element into anIndex (the order is not kept).
	template <typename T>
	void locRemoveCyclicAt(QC_GrowingArray<T>& anArray, s32 anIndex)
	{
		// Removing index 0 from {a, b, c} leaves {c, b}. A caller that walks upwards must look at
		// anIndex again, as it now holds the former last element; one that walks downwards has
		// already seen that element.
		const s32 last = anArray.Count() - 1;
		if (anIndex != last)
			anArray[anIndex] = anArray[last];
		(void)anArray.RemoveAtIndex(last);
	}

	// The unit stands at aPosition for a test, and back afterwards.
	class PlacedAt
	{
	public:
		// The old position is copied in the initialiser, before the body moves the unit. With a
		// null unit both constructor and destructor leave everything alone.
		PlacedAt(PLG_Unit* aUnit, const QC_Vector3f& aPosition)
			: myUnit(aUnit)
			, myHome(aUnit ? *aUnit->GetPosition() : aPosition)
		{
			if (myUnit)
				myUnit->SetPosition(aPosition);
		}
		~PlacedAt()
		{
			if (myUnit)
				myUnit->SetPosition(myHome);
		}
		// A copy would put the unit back a second time, perhaps after it had moved on.
		PlacedAt(const PlacedAt&) = delete;
		PlacedAt& operator=(const PlacedAt&) = delete;

	private:
		PLG_Unit* myUnit;
		QC_Vector3f myHome;
	};
}

TVNG_BuildingResidentManager::TVNG_BuildingResidentManager(TVNG_Building& aBuilding, u32 anInstanceId)
	: PLCO_Persistent<TVNG_BuildingResidentManager>(anInstanceId)
	, myAnyGuyLeftInside(0)
	, myBuilding(aBuilding)
	, myPosition(*aBuilding.GetPosition())
	, myResidentInfo{ 0, { 0, 0, 0 }, -1, -1 }
	// Built while the building has no agent id yet: every building starts
	// 127/64 s after its creation.
	, myLastUpdateTime(QI_Time::ourCurrentTime + f32(TVNG_Agent::NO_AGENT & 127) / 128.0f * ourUpdateInterval)
{
	mySlots.Init(8, 4);
	myResidents.Init(2, 2);
	myTasks.Init(2, 2);
	mySquadsInside.Init(4, 2);
	myCandidates.Init(2, 2);
	myUserAssignedTargets.Init(2, 2);
	AddTimeMember("myLastUpdateTime", &myLastUpdateTime);
	AddMemoryMember("myAnyGuyLeftInside", &myAnyGuyLeftInside);
	AddMemoryMember("myResidentInfo", &myResidentInfo);
}

TVNG_BuildingResidentManager::~TVNG_BuildingResidentManager()
{
	// The task list holds owning raw pointers, which the array does not delete by itself.
	PrivDeleteTasks();
}

// Turns the slot file's local positions and headings into world space. It must run before saved
// residents, slots or tasks are read back, because CreateDynamicMember checks their slot ids
// against the number of slots made here.
void TVNG_BuildingResidentManager::BuildSlots(const PLCO_SlotFile& aSlotFile)
{
	const QC_Matrix33& rotation = *myBuilding.GetOrientation();
	const QC_GrowingArray<PLCO_SlotFile::Slot>& slots = aSlotFile.GetSlots();
	for (s32 i = 0; i < slots.Count(); ++i)
	{
		Slot slot;
		// The index in the slot file is the slot's id for residents, tasks, saved data and player
		// messages, so mySlots must keep this order.
		slot.myIndex = i;
		slot.myBuildingId = myBuilding.GetId();
		slot.myPosition = myPosition + slots[i].myPosition * rotation;
		// At most one turn is added or taken off, which is enough for headings from -2 pi to just
		// below 4 pi: -0.5 becomes about 5.78.
		f32 heading = slots[i].myRotation.x;
		if (heading < 0.0f)
			heading += locTwoPi;
		else if (heading >= locTwoPi)
			heading -= locTwoPi;
		// Before the building's rotation, heading 0 looks along +z and a quarter turn along +x.
		// The atan2(x, z) below is the reverse of this and gives the world heading.
		QC_Vector3f direction = QC_Vector3f(std::sin(heading), 0.0f, std::cos(heading)) * rotation;
		slot.myHeading = std::atan2(direction.x, direction.z);
		const f32 length = direction.Length();
		if (length > 0.0f)
			direction = direction * (1.0f / length);
		// Flattened after the scaling, so in a tilted building the direction is shorter than 1.
		// PrivIsInFront uses only the sign of the dot product, which that length does not change.
		direction.y = 0.0f;
		slot.myDirection = direction;
		mySlots.Add(slot);
	}
}

bool TVNG_BuildingResidentManager::LoadSavedState()
{
	if (!LoadMembers())
		return false;
	// A flag above 1 fails the load, yet both are still brought back to 0 or 1 for code that goes
	// on using the manager.
	if (myResidentInfo.myOwnerFlag > 1 || myAnyGuyLeftInside > 1)
	{
		QC_ERROR("TVNG_BuildingResidentManager: building %d: saved owner flags out of range", myBuilding.GetId());
		myResidentInfo.myOwnerFlag = myResidentInfo.myOwnerFlag ? 1 : 0;
		myAnyGuyLeftInside = myAnyGuyLeftInside ? 1 : 0;
		return false;
	}
	// The padding is part of the saved memory block; zeroing it drops whatever bytes the save held
	// there.
	myResidentInfo.myPadding[0] = myResidentInfo.myPadding[1] = myResidentInfo.myPadding[2] = 0;
	return true;
}

const char* TVNG_BuildingResidentManager::SlotStateText(s32 aState)
{
	// These texts are used as snprintf formats in DebugDraw with the slot index as the one
	// argument, so each of them, the fallback included, must hold exactly one %d.
	static const char* const ourTexts[] = { "(%d) - Free", "(%d) - Assigned", "(%d) - Used", "(%d) - Used targetting failed" };
	return aState >= 0 && aState < NUM_SLOT_STATES ? ourTexts[aState] : "(%d) - INVALID STATE";
}

const char* TVNG_BuildingResidentManager::ResidentStateText(s32 aState)
{
	static const char* const ourTexts[] = { "Resident : IDLE", "Resident : ENGAGED", "Resident : ENGAGED FAILED", "Resident : MOVING" };
	return aState >= 0 && aState < NUM_RESIDENT_STATES ? ourTexts[aState] : "Resident : INVALID STATE?!";
}

void TVNG_BuildingResidentManager::DebugDraw()
{
	TVNO_DebugRenderer* drawer = TVNO_DebugRenderer::GetCurrent();
	if (!drawer)
		return;
	constexpr u32 locSearchColour = 0x44FFFFFFu;
	constexpr u32 locEyeColour = 0xFF00FF00u;
	constexpr u32 locSlotColour = 0xFFFF0000u;
	constexpr f32 locDirectionLength = 10.0f;
	constexpr f32 locResidentTextHeight = 3.0f;
	const QC_Vector3f& centre = *myBuilding.GetPosition();
	drawer->DrawSphere(centre.x, centre.y, centre.z, ourSearchRadius, locSearchColour, 0);
	const QC_Vector3f eyeOffset(0.0f, ourEyeHeight, 0.0f);
	char text[64];
	for (Slot& slot : mySlots)
	{
		const QC_Vector3f eye = slot.myPosition + eyeOffset;
		std::snprintf(text, sizeof(text), SlotStateText(slot.myState), slot.myIndex);
		drawer->DrawText(eye, text);
		drawer->DrawLine(eye, eye + slot.myDirection * locDirectionLength, 1.0f, locEyeColour);
		drawer->DrawLine(slot.myPosition, slot.myPosition + slot.myDirection * locDirectionLength, 1.0f, locSlotColour);
		if (slot.myTargetSeenFlag)
			drawer->DrawSphere(slot.myPosition.x, slot.myPosition.y, slot.myPosition.z, 1.0f, locSlotColour, 0);
		slot.myTargetSeenFlag = 0;
	}
	for (const Resident& resident : myResidents)
	{
		// A resident can carry slot id -1, which CreateDynamicMember accepts, and then has no
		// place to draw its text at.
		const Slot* slot = resident.mySlotId >= 0 && resident.mySlotId < mySlots.Count() ? &mySlots[resident.mySlotId] : nullptr;
		if (slot)
			drawer->DrawText(slot->myPosition + QC_Vector3f(0.0f, locResidentTextHeight, 0.0f), ResidentStateText(resident.myState));
	}
}

PLG_Unit* TVNG_BuildingResidentManager::GetUnit(u16 aUnitId) const
{
	PLG_UnitContainer* units = locResidentUnits();
	return units ? units->GetUnit(aUnitId) : nullptr;
}

TVNG_Agent* TVNG_BuildingResidentManager::ResolveAgent(u16 anId)
{
	// Units and other agents share one id range: ids below NO_UNIT are looked up as units, the
	// rest in the agent container. That is how one u16 target id can name a unit or a building.
	// Callers must expect null.
	if (anId < PLG_Unit::NO_UNIT)
	{
		PLG_UnitContainer* units = locResidentUnits();
		return units ? units->GetUnit(anId) : nullptr;
	}
	const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
	return agents ? agents->GetAgent(anId) : nullptr;
}

TVNG_BuildingResidentManager::Resident* TVNG_BuildingResidentManager::FindResident(u16 aUnitId)
{
	// The result points into myResidents, so it must not be kept across an addition or a removal.
	for (Resident& resident : myResidents)
	{
		if (resident.myUnitId == aUnitId)
			return &resident;
	}
	return nullptr;
}

void TVNG_BuildingResidentManager::SetSlotState(Slot& aSlot, s32 aState, u16 aUnitId)
{
	// Players are told only of changes between occupied and empty. Used to targetting failed sends
	// nothing, Assigned to Used sends true with the unit, and Assigned to Free sends false
	// although no true went before it. The state itself is set even when there are no players to
	// tell.
	const bool wasUsedFlag = aSlot.myState == SLOT_USED || aSlot.myState == SLOT_USED_TARGETTING_FAILED;
	const bool usedFlag = aState == SLOT_USED || aState == SLOT_USED_TARGETTING_FAILED;
	const bool freeFlag = aState == SLOT_FREE;
	const bool wasFreeFlag = aSlot.myState == SLOT_FREE;
	aSlot.myState = aState;
	PLG_PlayerContainer* players = TVNG_Building::Players();
	if (!players)
		return;
	if (usedFlag && !wasUsedFlag)
		players->BuildingSetSlotState(aSlot.myBuildingId, aSlot.myIndex, true, aUnitId);
	else if (freeFlag && !wasFreeFlag)
		players->BuildingSetSlotState(aSlot.myBuildingId, aSlot.myIndex, false, 0);
}

// ---------------------------------------------------------------------------
// Residents

bool TVNG_BuildingResidentManager::AddResident(PLG_Unit& aUnit)
{
	// The unit counts as inside even when no slot is free; the return value tells only whether it
	// got one. It does not take its seat here: its position changes when the queued move is
	// executed in an Update pass.
	myAnyGuyLeftInside = 1;
	// The first one in settles squad, team and owner. Later ones leave them alone until Update or
	// Clear has reset the flag.
	if (!myResidentInfo.myOwnerFlag)
	{
		myResidentInfo.myOwnerSquad = aUnit.GetSquadId();
		myResidentInfo.myOwnerTeam = aUnit.GetTeam();
		myResidentInfo.myOwnerFlag = 1;
		myBuilding.SetOwner(aUnit.GetOwner());
	}
	Slot* free = nullptr;
	for (Slot& slot : mySlots)
	{
		if (slot.myState == SLOT_FREE)
		{
			free = &slot;
			break;
		}
	}
	if (free)
	{
		Resident resident;
		resident.mySlotId = free->myIndex;
		resident.myUnitId = aUnit.GetUnitId();
		// MOVING makes PrivAssignTargets pass the resident by until its move has been executed.
		resident.myState = MOVING;
		myResidents.Add(resident);
		// Takes the element stored in the array, not the local copy. The first seat needs no
		// waiting time, and -1 stands for no previous slot to free.
		PrivQueueMove(myResidents[myResidents.Count() - 1], *free, false, -1);
	}
	bool knownFlag = false;
	for (s32 squad : mySquadsInside)
		knownFlag = knownFlag || squad == aUnit.GetSquadId();
	// A squad is noted once, and only up to the type's maximum. With a maximum of 2 and squads 7
	// and 9 noted, another unit of squad 9 changes nothing.
	if (!knownFlag && mySquadsInside.Count() < myBuilding.GetBuildingType().GetMaxNumSquads())
		mySquadsInside.Add(aUnit.GetSquadId());
	return free != nullptr;
}

void TVNG_BuildingResidentManager::PrivQueueMove(Resident& aResident, Slot& aSlot, bool aDelayedFlag, s32 aPreviousSlot)
{
	// Reserved at once, so that the next search for a free slot passes it by. The state is written
	// directly, not through SetSlotState, so players hear of the slot only when the move turns it
	// into SLOT_USED.
	aSlot.myState = SLOT_ASSIGNED;
	TVNG_MoveResidentTask* task = new TVNG_MoveResidentTask();
	task->myCreationTime = QI_Time::ourCurrentTime;
	task->myDelayedFlag = aDelayedFlag ? 1 : 0;
	task->myUnitId = aResident.myUnitId;
	task->mySlot = aSlot.myIndex;
	task->myPreviousSlot = aPreviousSlot;
	myTasks.Add(task);
}

bool TVNG_BuildingResidentManager::RemoveResident(u16 aUnitId)
{
	// Assumes an empty building and is set again below by the first resident that is not marked.
	myAnyGuyLeftInside = 0;
	bool foundFlag = false;
	for (Resident& resident : myResidents)
	{
		if (resident.myUnitId == aUnitId)
		{
			// Only a mark: the entry and its slot are given up in the sweep of an Update pass, so
			// a loop over myResidents is not disturbed by a unit that leaves meanwhile.
			resident.myMarkedForDeletionFlag = 1;
			foundFlag = true;
		}
	}
	const PLG_Unit* unit = GetUnit(aUnitId);
	bool sameSquadFlag = false;
	bool missingFlag = false;
	for (const Resident& resident : myResidents)
	{
		if (resident.myMarkedForDeletionFlag)
			continue;
		myAnyGuyLeftInside = 1;
		const PLG_Unit* other = GetUnit(resident.myUnitId);
		if (!other)
			missingFlag = true;
		else if (unit && other->GetSquadId() == unit->GetSquadId())
			sameSquadFlag = true;
	}
	// The squad gives up its place only when no other seated unit of it is left. RemoveInOrder
	// keeps the order of the remaining squads.
	if (unit && !sameSquadFlag)
		(void)mySquadsInside.RemoveInOrder(unit->GetSquadId());
	// Without the unit its squad is unknown, and a resident whose unit cannot be found may have
	// been the last of its squad. In both cases the list is built again from the residents that
	// can be looked up.
	if (!unit || missingFlag)
		PrivRebuildSquads();
	PrivCleanup();
	return foundFlag;
}

void TVNG_BuildingResidentManager::PrivRebuildSquads()
{
	mySquadsInside.Clear();
	mySquadsInside.Init(4, 2);
	for (const Resident& resident : myResidents)
	{
		const PLG_Unit* unit = resident.myMarkedForDeletionFlag ? nullptr : GetUnit(resident.myUnitId);
		if (unit)
			(void)mySquadsInside.AddUnique(unit->GetSquadId());
	}
}

void TVNG_BuildingResidentManager::PrivCleanup()
{
	// Goes on only when no unmarked resident is left, which includes an empty list. Marked entries
	// stay for the sweep in Update, which still has to free their slots.
	for (const Resident& resident : myResidents)
	{
		if (!resident.myMarkedForDeletionFlag)
			return;
	}
	myBuilding.SetOwner(nullptr);
	PrivDeleteTasks();
	myUserAssignedTargets.Clear();
	myCandidates.Clear();
}

void TVNG_BuildingResidentManager::PrivDeleteTasks()
{
	for (s32 i = myTasks.Count() - 1; i >= 0; --i)
		delete myTasks[i];
	myTasks.Clear();
}

bool TVNG_BuildingResidentManager::IsDisabled() const
{
	// A single resident whose unit exists and is not disabled makes the answer false; with nobody
	// inside it is true.
	for (const Resident& resident : myResidents)
	{
		const PLG_Unit* unit = GetUnit(resident.myUnitId);
		if (unit && !unit->IsDisabled())
			return false;
	}
	return true;
}

bool TVNG_BuildingResidentManager::ContainsSquad(s32 aSquadId) const
{
	for (s32 squad : mySquadsInside)
	{
		if (squad == aSquadId)
			return true;
	}
	return false;
}

void TVNG_BuildingResidentManager::Clear()
{
	// Empties everything at once instead of marking residents for the next pass. The slots go
	// through SetSlotState so that players learn that they are empty.
	for (Slot& slot : mySlots)
	{
		if (slot.myState != SLOT_FREE)
			SetSlotState(slot, SLOT_FREE, 0);
	}
	myResidents.Clear();
	mySquadsInside.Clear();
	PrivDeleteTasks();
	myUserAssignedTargets.Clear();
	myCandidates.Clear();
	myBuilding.SetOwner(nullptr);
	myResidentInfo.myOwnerFlag = 0;
	myAnyGuyLeftInside = 0;
}

void TVNG_BuildingResidentManager::KillResidents(u16 aKillerId, PLCO_IPlayer* aKillerPlayer)
{
	// The units are looked up first: a death takes the unit out of the
	// building's lists while this walks them.
	QC_GrowingArray<u16> ids;
	ids.Init(myResidents.Count() + 1, 2);
	for (const Resident& resident : myResidents)
		ids.Add(resident.myUnitId);
	// Units that got no slot are missing from myResidents; the building's relations supply them.
	// AddUnique keeps a seated unit from being listed twice.
	QC_GrowingArray<PLG_Unit*> others;
	myBuilding.CollectResidents(others);
	for (PLG_Unit* unit : others)
		(void)ids.AddUnique(unit->GetUnitId());
	for (u16 id : ids)
	{
		// Looked up again for each id, because a death earlier in the loop may have taken another
		// unit away.
		if (PLG_Unit* unit = GetUnit(id))
			unit->Kill(aKillerId, PLG_RandomHorizontalDirection(), aKillerPlayer);
	}
	Clear();
}

void TVNG_BuildingResidentManager::DamageResidents(s32 anAmount, PLCO_IPlayer* aPlayer, s32 aTacticalAidId)
{
	// The amount must be positive before the cast to u32 below, which would turn -1 into
	// 4294967295.
	if (anAmount <= 0)
		return;
	// The ids are copied first, since a unit that dies of the damage can change the resident list.
	// The amount is not shared out: 30 with four seated residents costs each of them 30.
	QC_GrowingArray<u16> ids;
	ids.Init(myResidents.Count() + 1, 2);
	for (const Resident& resident : myResidents)
		ids.Add(resident.myUnitId);
	for (u16 id : ids)
	{
		if (PLG_Unit* unit = GetUnit(id))
			unit->DamageUnit(u32(anAmount), aTacticalAidId, nullptr, aPlayer);
	}
}

void TVNG_BuildingResidentManager::SetUserTargetUnits(const QC_GrowingArray<u16>& someUnitIds)
{
	// Replaces the former list. Ids are not tested here; PrivFindTargets drops those that no
	// longer resolve or have become friendly.
	myUserAssignedTargets = someUnitIds;
}

void TVNG_BuildingResidentManager::SetUserTargetBuilding(const TVNG_Agent& aBuilding)
{
	// Residents let go of their present targets first. The building then enters the list as an
	// agent id and is resolved again in each pass.
	for (const Resident& resident : myResidents)
	{
		if (PLG_Unit* unit = GetUnit(resident.myUnitId))
		{
			if (PLG_OrderShooter* shooter = unit->GetOrderShooter())
				shooter->ClearTargets();
		}
	}
	myUserAssignedTargets.Clear();
	myUserAssignedTargets.Init(2, 2);
	myUserAssignedTargets.Add(aBuilding.GetAgentId());
}

// ---------------------------------------------------------------------------
// Update

void TVNG_BuildingResidentManager::Update()
{
	// Without an owner nobody has moved in since the last reset, so there is no work to do.
	if (!myResidentInfo.myOwnerFlag)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	if (now - myLastUpdateTime > ourUpdateInterval)
	{
		// Advances in whole intervals, so the building keeps its own phase after a long frame.
		// With an interval of 2 s, a last update at 10 and the time at 15, it steps to 12 and 14,
		// and the work below still runs once.
		while (now - myLastUpdateTime > ourUpdateInterval)
			myLastUpdateTime += ourUpdateInterval;
		// Residents ignore line tests during the pass, so that they do not block the lines drawn
		// from the slots. The sweep below switches the tests back on for those that stay. A
		// resident whose unit is gone is marked here.
		for (Resident& resident : myResidents)
		{
			if (resident.myMarkedForDeletionFlag)
				continue;
			if (PLG_Unit* unit = GetUnit(resident.myUnitId))
				unit->SetIgnoreLineTests(true);
			else
				resident.myMarkedForDeletionFlag = 1;
		}
		// Must come before the task loop: an assignment queued here is executed in the same pass.
		if (PrivFindTargets())
			PrivAssignTargets();
		for (s32 i = 0; i < myTasks.Count();)
		{
			// False means that the task has to wait for a later pass. After a removal i stays
			// where it is, because the former last task now stands there.
			if (!myTasks[i]->Execute(*this))
			{
				++i;
				continue;
			}
			delete myTasks[i];
			locRemoveCyclicAt(myTasks, i);
		}
		// Runs after the tasks because a task can still mark a resident whose unit is gone; its
		// slot is then freed in the same pass.
		for (s32 i = 0; i < myResidents.Count();)
		{
			Resident& resident = myResidents[i];
			if (!resident.myMarkedForDeletionFlag)
			{
				if (PLG_Unit* unit = GetUnit(resident.myUnitId))
					unit->SetIgnoreLineTests(false);
				++i;
				continue;
			}
			if (Slot* slot = GetSlot(resident.mySlotId))
			{
				if (slot->myState != SLOT_FREE)
					SetSlotState(*slot, SLOT_FREE, 0);
			}
			locRemoveCyclicAt(myResidents, i);
		}
		for (Slot& slot : mySlots)
			slot.myTargetSeenFlag = 0;
		// If the sweep took the last resident, the owner, the waiting tasks and the user targets
		// go as well.
		PrivCleanup();
	}
	// Marked entries still count here, so the owner flag falls only after the sweep has removed
	// them. The next unit to enter then sets a new owner.
	if (myResidents.Count() == 0)
	{
		myResidentInfo.myOwnerFlag = 0;
		myAnyGuyLeftInside = 0;
	}
}

bool TVNG_BuildingResidentManager::PrivIsInFront(const Slot& aSlot, const QC_Vector3f& aPoint) const
{
	// True for the open half space ahead of the slot; a point exactly level with it, where the
	// product is 0, does not count. The slot's direction has no height, so a target's height plays
	// no part.
	const QC_Vector3f offset = aPoint - aSlot.myPosition;
	return aSlot.myDirection.x * offset.x + aSlot.myDirection.y * offset.y + aSlot.myDirection.z * offset.z > 0.0f;
}

bool TVNG_BuildingResidentManager::PrivIsLineFree(const Slot& aSlot, const QC_Vector3f& aTarget) const
{
	PLG_UnitContainer* units = locResidentUnits();
	PLG_ObjectGrid* grid = units ? units->GetObjectGrid() : nullptr;
	// Without a grid nothing can block, and each line counts as free.
	if (!grid)
		return true;
	return !grid->IsSegmentBlocked(aSlot.myPosition + QC_Vector3f(0.0f, ourEyeHeight, 0.0f), aTarget, false, nullptr);
}

void TVNG_BuildingResidentManager::PrivOffer(Slot& aSlot, f32 aDistanceSquared, u16 anId, f32 aPriority)
{
	// The first offer to a slot wins through myTargetSetFlag alone, as the stored best has no
	// meaning before that. Later offers must score higher or win the tie: at equal scores id 5
	// replaces id 9, but 9 does not replace 5.
	const f32 score = locScore(aPriority, aDistanceSquared);
	const f32 best = locScore(aSlot.myBestPriority, aSlot.myBestDistanceSquared);
	// Of equal scores the lower id wins, whatever order the offers came in.
	if (!aSlot.myTargetSetFlag || score > best || (score == best && anId < aSlot.myBestId))
	{
		aSlot.myTargetSetFlag = 1;
		aSlot.myBestDistanceSquared = aDistanceSquared;
		aSlot.myBestId = anId;
		aSlot.myBestPriority = aPriority;
	}
}

bool TVNG_BuildingResidentManager::PrivFindTargets()
{
	// Gives the slots their offers and returns whether PrivAssignTargets has to run. Targets set
	// by the user shut out the search around the building.
	if (myResidents.Count() == 0)
		return false;
	const s32 team = myResidentInfo.myOwnerTeam;
	if (myUserAssignedTargets.Count() > 0)
	{
		// Walks downwards because a removal moves the last id, already tested, into the gap. After
		// this loop each id resolves, which is why the next one uses its target without a null
		// test.
		for (s32 i = myUserAssignedTargets.Count() - 1; i >= 0; --i)
		{
			const TVNG_Agent* target = ResolveAgent(myUserAssignedTargets[i]);
			if (!target || target->IsFriendlyTeam(team))
				locRemoveCyclicAt(myUserAssignedTargets, i);
		}
		for (u16 id : myUserAssignedTargets)
		{
			TVNG_Agent* target = ResolveAgent(id);
			const QC_Vector3f& point = *target->GetPosition();
			for (Slot& slot : mySlots)
			{
				if (!PrivIsInFront(slot, point))
					continue;
				// The line ends at the target's own position, so the target must not block it. A
				// user target needs only this free line; there is no seer test as in the search
				// below.
				target->SetIgnoreLineTests(true);
				const bool freeFlag = PrivIsLineFree(slot, point);
				target->SetIgnoreLineTests(false);
				if (!freeFlag)
					continue;
				PrivOffer(slot, (point - slot.myPosition).Length2(), target->GetAgentId(), target->GetTargetPriority());
				slot.myTargetSeenFlag = 1;
			}
		}
		return true;
	}
	const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
	if (!agents)
		return false;
	agents->QueryRing(myCandidates, myPosition, 0.0f, ourSearchRadius);
	// The first resident with a seer does the looking for the whole building: it is moved from
	// slot to slot and asked what it sees there. Without one, no slot gets an offer from the
	// search.
	PLG_Unit* looker = nullptr;
	PLG_Seer* seer = nullptr;
	for (const Resident& resident : myResidents)
	{
		PLG_Unit* unit = resident.myMarkedForDeletionFlag ? nullptr : GetUnit(resident.myUnitId);
		seer = unit ? PLG_Seer::Of(*unit) : nullptr;
		if (seer)
		{
			looker = unit;
			break;
		}
	}
	// Kept for the end of the search, since the looker's position is overwritten for each slot it
	// tries.
	const QC_Vector3f lookerHome = looker ? *looker->GetPosition() : myPosition;
	PLG_UnitContainer* units = locResidentUnits();
	PLG_BuildingRelation* relations = units ? units->GetBuildingRelations() : nullptr;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	TVNG_LOSAreaList* sight = game ? &game->GetPlayers().GetLOSAreas() : nullptr;
	s32 counted = 0;
	for (TVNG_Agent* candidate : myCandidates)
	{
		// The query is centred on the building, which is an agent itself and must not be offered
		// to its own slots.
		if (!candidate || candidate == &myBuilding || candidate->IsFriendlyTeam(team) || candidate->IsInvulnerable())
			continue;
		// Counted before any sight test, so enemies nearby that no slot can see still make the
		// result true.
		++counted;
		const QC_Vector3f point = *candidate->GetPosition();
		PLG_Unit* targetUnit = candidate->GetAgentId() < PLG_Unit::NO_UNIT ? GetUnit(candidate->GetAgentId()) : nullptr;
		for (Slot& slot : mySlots)
		{
			if (!PrivIsInFront(slot, point))
				continue;
			candidate->SetIgnoreLineTests(true);
			bool seenFlag = false;
			// Only units can pass, since targetUnit is null for other agents. An enemy building
			// becomes a target of this search only through a unit seen inside it.
			if (PrivIsLineFree(slot, point) && seer && targetUnit)
			{
				looker->SetPosition(slot.myPosition);
				seenFlag = seer->CanSeeTarget(*targetUnit);
			}
			if (seenFlag)
			{
				// What a resident sees from its window its team sees: the
				// shooters take only targets their team sees.
				if (PLCO_BitArray* seen = sight ? sight->GetTeamSetOfTeam(team) : nullptr)
					seen->SetBit(targetUnit->GetUnitId());
				// A unit that lives in a building is offered under the building's agent id, so
				// that the shooter aims at the building. If unit 12 is inside the building with
				// agent id 600, the slot notes 600, with the distance and priority of unit 12.
				u16 id = candidate->GetAgentId();
				if (relations)
				{
					for (const PLG_BuildingRelation::Relation* relation : relations->GetRelations(PLG_BuildingRelation::ResidentOf))
					{
						if (relation->myUnit != targetUnit->GetUnitId())
							continue;
						const TVNG_Agent* building = agents->FindByObjectId(relation->myBuilding);
						if (building)
							id = building->GetAgentId();
						break;
					}
				}
				slot.myTargetSeenFlag = 1;
				PrivOffer(slot, (point - slot.myPosition).Length2(), id, candidate->GetTargetPriority());
			}
			candidate->SetIgnoreLineTests(false);
		}
	}
	// Until this line the looker stands at the last slot it tried; leaving the function earlier
	// would leave it there.
	if (looker)
		looker->SetPosition(lookerHome);
	if (counted > 0)
		return true;
	// With no enemy near, this also ends ENGAGED_FAILED, so a resident may try its own slot again
	// later. MOVING is kept because a move task is still waiting.
	for (Resident& resident : myResidents)
	{
		if (resident.myState != MOVING)
			resident.myState = IDLE;
	}
	return false;
}

void TVNG_BuildingResidentManager::PrivAssignTargets()
{
	// For each resident that is not on the move there are three outcomes: engage from its own
	// slot, move to a free slot with a better chance, or stay. Nothing is carried out here, only
	// queued for the task loop in Update.
	for (s32 r = 0; r < myResidents.Count(); ++r)
	{
		Resident& resident = myResidents[r];
		PLG_Unit* unit = GetUnit(resident.myUnitId);
		if (!unit || resident.myMarkedForDeletionFlag || resident.myState == MOVING)
			continue;
		Slot* own = GetSlot(resident.mySlotId);
		// A resident that failed from this slot does not try it again straight away but looks for
		// another one below.
		if (own && own->myTargetSetFlag && resident.myState != ENGAGED_FAILED)
		{
			TVNG_AssignTargetTask* task = new TVNG_AssignTargetTask();
			task->myUnitId = resident.myUnitId;
			task->mySlot = own->myIndex;
			task->myTargetId = own->myBestId;
			myTasks.Add(task);
			continue;
		}
		PLG_OrderShooter* shooter = unit->GetOrderShooter();
		const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*unit);
		Slot* best = nullptr;
		f32 bestScore = 0.0f;
		for (Slot& slot : mySlots)
		{
			// A slot is worth a trial only when it is free and has a target, and when the unit has
			// a shooter and fire behaviour 0.
			if (slot.myState != SLOT_FREE || !slot.myTargetSetFlag || !shooter || unit->myFireBehaviour != 0)
				continue;
			TVNG_Agent* target = ResolveAgent(slot.myBestId);
			// Sorts out targets that no primary weapon can take. A unit without a
			// PLG_MultipleShooter skips this test and relies on the trial below.
			if (!target || (weapons && !weapons->CanAnyPrimaryTarget(*target)))
				continue;
			bool tookFlag = false;
			{
				// A trial: the unit is put on the slot, its shooter tries the target and is
				// cleared again, so that only the answer is kept. The inner scope ends here so
				// that the unit is back on its own seat before the next slot is tried.
				PlacedAt placed(unit, slot.myPosition);
				tookFlag = shooter->SetTarget(target, false, false) && shooter->HasTarget();
				shooter->ClearTargets();
			}
			const f32 score = tookFlag ? locScore(slot.myBestPriority, slot.myBestDistanceSquared) : 0.0f;
			// A failed trial scores 0 and is never chosen. Among equal scores the earlier slot
			// stays.
			if (score > 0.0f && score > bestScore)
			{
				bestScore = score;
				best = &slot;
			}
		}
		// Reached with a target on the own slot only after ENGAGED_FAILED. With no better slot
		// found, the first free slot without a target is taken, which gets the resident away from
		// the one that failed. A resident whose own slot has no target stays where it is.
		if (!best && own && own->myTargetSetFlag)
		{
			for (Slot& slot : mySlots)
			{
				if (slot.myState == SLOT_FREE && !slot.myTargetSetFlag)
				{
					best = &slot;
					break;
				}
			}
		}
		if (!best)
			continue;
		// PrivQueueMove reserves the new slot at once, so residents later in this loop cannot
		// choose it too. The old slot stays occupied until the move is executed.
		resident.myState = MOVING;
		PrivQueueMove(resident, *best, true, resident.mySlotId);
	}
}

// ---------------------------------------------------------------------------
// Tasks

bool TVNG_MoveResidentTask::Execute(TVNG_BuildingResidentManager& aManager)
{
	// Everything is looked up again by id, because the unit may have died or left since the move
	// was queued. True ends the task, whether it was carried out or dropped.
	TVNG_BuildingResidentManager::Resident* resident = aManager.FindResident(myUnitId);
	PLG_Unit* unit = aManager.GetUnit(myUnitId);
	TVNG_BuildingResidentManager::Slot* target = aManager.GetSlot(mySlot);
	TVNG_BuildingResidentManager::Slot* previous = aManager.GetSlot(myPreviousSlot);
	if (unit && resident && !resident->myMarkedForDeletionFlag && target)
	{
		// Tested only while the unit and its resident are still there; the reservation of one that
		// is gone is given back without waiting.
		if (myDelayedFlag && QI_Time::ourCurrentTime - myCreationTime < TVNG_BuildingResidentManager::ourMoveDelay)
			return false;
		if (target->myState != TVNG_BuildingResidentManager::SLOT_USED)
			aManager.SetSlotState(*target, TVNG_BuildingResidentManager::SLOT_USED, myUnitId);
		// IDLE lets PrivAssignTargets consider the resident again from the next pass on.
		resident->myState = TVNG_BuildingResidentManager::IDLE;
		resident->mySlotId = target->myIndex;
		unit->SetPosition(target->myPosition);
		unit->SetFacing(target->myHeading);
		// The old slot is freed only after the new one is taken. Without the comparison a move
		// onto the same slot would free the seat just filled.
		if (previous && previous != target && previous->myState != TVNG_BuildingResidentManager::SLOT_FREE)
			aManager.SetSlotState(*previous, TVNG_BuildingResidentManager::SLOT_FREE, 0);
		return true;
	}
	// The resident is gone or marked: both the reserved slot and the one it came from are freed,
	// as nobody will use them.
	if (target && target->myState != TVNG_BuildingResidentManager::SLOT_FREE)
		aManager.SetSlotState(*target, TVNG_BuildingResidentManager::SLOT_FREE, 0);
	if (previous && previous->myState != TVNG_BuildingResidentManager::SLOT_FREE)
		aManager.SetSlotState(*previous, TVNG_BuildingResidentManager::SLOT_FREE, 0);
	return true;
}

bool TVNG_AssignTargetTask::Execute(TVNG_BuildingResidentManager& aManager)
{
	// Returns true on each path, so an assignment is tried once and never waits. Another attempt
	// needs a new task from PrivAssignTargets.
	TVNG_BuildingResidentManager::Resident* resident = aManager.FindResident(myUnitId);
	TVNG_BuildingResidentManager::Slot* slot = aManager.GetSlot(mySlot);
	if (!resident || !slot)
		return true;
	PLG_Unit* unit = aManager.GetUnit(myUnitId);
	if (unit)
	{
		TVNG_Agent* target = TVNG_BuildingResidentManager::ResolveAgent(myTargetId);
		PLG_OrderShooter* shooter = unit->GetOrderShooter();
		// A lost target or another fire behaviour is not a failure of the slot: the resident
		// becomes IDLE and keeps its seat for the next look.
		if (!target || unit->myFireBehaviour != 0)
			resident->myState = TVNG_BuildingResidentManager::IDLE;
		else if (shooter && shooter->SetTarget(target, false, true) && shooter->HasTarget())
			resident->myState = TVNG_BuildingResidentManager::ENGAGED;
		else
		{
			// ENGAGED_FAILED sends the resident looking for another slot in the next pass. The
			// slot's new state still counts as occupied, so no message goes to the players.
			resident->myState = TVNG_BuildingResidentManager::ENGAGED_FAILED;
			aManager.SetSlotState(*slot, TVNG_BuildingResidentManager::SLOT_USED_TARGETTING_FAILED, myUnitId);
			QC_LOG("Failed to set target");
			return true;
		}
	}
	else
	{
		// The unit is gone; the sweep that follows the tasks in Update removes the resident and
		// frees the slot again.
		resident->myMarkedForDeletionFlag = 1;
		resident->myState = TVNG_BuildingResidentManager::ENGAGED_FAILED;
	}
	// Brings a slot back from targetting failed once its resident no longer fails there.
	if (slot->myState != TVNG_BuildingResidentManager::SLOT_USED)
		aManager.SetSlotState(*slot, TVNG_BuildingResidentManager::SLOT_USED, myUnitId);
	return true;
}

// ---------------------------------------------------------------------------
// Persistence

bool TVNG_BuildingResidentManager::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// Each kind of entry has its own type name and its own keys from 1, in list order.
	u32 key = 1;
	for (u16 id : myUserAssignedTargets)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locTargetsLump, key++);
		if (!member)
			return false;
		member->AddIntParameter("myUserAssignedTargets", s32(id));
	}
	key = 1;
	for (const Resident& resident : myResidents)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locResidentsLump, key++);
		if (!member)
			return false;
		member->AddIntParameter("myMarkedForDeletionFlag", s32(resident.myMarkedForDeletionFlag));
		member->AddIntParameter("mySlotId", resident.mySlotId);
		member->AddIntParameter("myUnitId", s32(resident.myUnitId));
		member->AddIntParameter("myState", resident.myState);
	}
	// The squads inside in their order: which squads may still come in
	// does not follow from the residents (a squad is counted without a
	// seat, and leaving keeps the order of the others).
	key = 1;
	for (s32 squad : mySquadsInside)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locSquadsLump, key++);
		if (!member)
			return false;
		member->AddIntParameter("mySquadId", squad);
	}
	// A slot keeps its best target from one look to the next, also when
	// it is free.
	key = 1;
	for (const Slot& slot : mySlots)
	{
		if (slot.myState == SLOT_FREE && !slot.myTargetSetFlag)
			continue;
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locSlotsLump, key++);
		if (!member)
			return false;
		member->AddIntParameter("mySlotId", slot.myIndex);
		member->AddIntParameter("myState", slot.myState);
		member->AddIntParameter("myTargetSetFlag", s32(slot.myTargetSetFlag));
		member->AddFloatParameter("myBestDistanceSquared", slot.myBestDistanceSquared);
		member->AddIntParameter("myBestId", s32(slot.myBestId));
		member->AddFloatParameter("myBestPriority", slot.myBestPriority);
	}
	key = 1;
	const f32 now = QI_Time::ourCurrentTime;
	for (const TVNG_SlotTask* task : myTasks)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locTasksLump, key++);
		if (!member)
			return false;
		member->AddIntParameter("myKind", task->GetKind());
		member->AddIntParameter("myUnitId", s32(task->myUnitId));
		member->AddIntParameter("mySlotId", task->mySlot);
		if (const TVNG_MoveResidentTask* move = dynamic_cast<const TVNG_MoveResidentTask*>(task))
		{
			// Stored relative to the present, so that the remaining delay survives a different
			// clock: a move queued 3 s before the save is written as -3, and when it is loaded at
			// time 100 its creation time becomes 97.
			member->AddFloatParameter("myCreationTime", move->myCreationTime - now);
			member->AddIntParameter("myDelayedFlag", s32(move->myDelayedFlag));
			member->AddIntParameter("myPreviousSlotId", move->myPreviousSlot);
		}
		else if (const TVNG_AssignTargetTask* assign = static_cast<const TVNG_AssignTargetTask*>(task))
			member->AddIntParameter("myTargetId", s32(assign->myTargetId));
	}
	return true;
}

bool TVNG_BuildingResidentManager::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	// Called for one saved entry at a time and told by its type name what to restore. All values
	// are tested before anything is added, so a refused entry leaves the lists as they were.
	const QC_Str<char> type(aMember.GetTypeName());
	const s32 slotCount = mySlots.Count();
	s32 unitId = 0;
	s32 slotId = 0;
	s32 state = 0;
	if (type == locTargetsLump)
	{
		s32 id = 0;
		// Tested as s32 before the cast to u16, which would wrap 65536 to 0 and name another
		// agent.
		if (!aMember.FindIntParameter("myUserAssignedTargets", id) || id < 0 || id > 65535)
		{
			QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): a saved target id is out of range");
			return false;
		}
		return myUserAssignedTargets.Add(u16(id));
	}
	if (type == locResidentsLump)
	{
		s32 marked = 0;
		// Slot id -1 is accepted as no slot, any other must exist in mySlots. The unit id must lie
		// below NO_UNIT, as an id from there on would not be a unit.
		if (!aMember.FindIntParameter("myMarkedForDeletionFlag", marked) || !aMember.FindIntParameter("mySlotId", slotId) ||
			!aMember.FindIntParameter("myUnitId", unitId) || !aMember.FindIntParameter("myState", state) || (marked != 0 && marked != 1) ||
			slotId < -1 || slotId >= slotCount || unitId < 0 || unitId >= s32(PLG_Unit::NO_UNIT) || state < 0 || state >= NUM_RESIDENT_STATES)
		{
			QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): a saved resident is out of range");
			return false;
		}
		Resident resident;
		resident.myMarkedForDeletionFlag = u8(marked);
		resident.mySlotId = slotId;
		resident.myUnitId = u16(unitId);
		resident.myState = state;
		return myResidents.Add(resident);
	}
	if (type == locSquadsLump)
	{
		s32 squad = 0;
		// AddResident notes a squad only once, so a second entry for the same squad cannot come
		// from a sound save.
		if (!aMember.FindIntParameter("mySquadId", squad) || ContainsSquad(squad))
		{
			QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): a saved squad is missing or twice inside");
			return false;
		}
		return mySquadsInside.Add(squad);
	}
	if (type == locSlotsLump)
	{
		s32 targetSet = 0;
		s32 bestId = 0;
		f32 bestDistance = 0.0f;
		f32 bestPriority = 0.0f;
		// The slot id has to be tested before it is used as an index below.
		if (!aMember.FindIntParameter("mySlotId", slotId) || !aMember.FindIntParameter("myState", state) ||
			!aMember.FindIntParameter("myTargetSetFlag", targetSet) || !aMember.FindIntParameter("myBestId", bestId) ||
			!aMember.FindFloatParameter("myBestDistanceSquared", bestDistance) || !aMember.FindFloatParameter("myBestPriority", bestPriority) ||
			slotId < 0 || slotId >= slotCount || state < 0 || state >= NUM_SLOT_STATES || (targetSet != 0 && targetSet != 1) || bestId < 0 ||
			bestId > 65535)
		{
			QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): a saved slot is out of range");
			return false;
		}
		Slot& slot = mySlots[slotId];
		// Written directly, not through SetSlotState, so restoring a slot sends no message to the
		// players.
		slot.myState = state;
		slot.myTargetSetFlag = u8(targetSet);
		slot.myBestDistanceSquared = bestDistance;
		slot.myBestId = u16(bestId);
		slot.myBestPriority = bestPriority;
		return true;
	}
	if (type == locTasksLump)
	{
		s32 kind = -1;
		if (!aMember.FindIntParameter("myKind", kind) || !aMember.FindIntParameter("myUnitId", unitId) ||
			!aMember.FindIntParameter("mySlotId", slotId) || unitId < 0 || unitId >= s32(PLG_Unit::NO_UNIT) || slotId < 0 || slotId >= slotCount)
		{
			QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): a saved task is out of range");
			return false;
		}
		if (kind == TVNG_SlotTask::MOVE)
		{
			s32 delayed = 0;
			s32 previous = -1;
			const char* created = aMember.GetParameter("myCreationTime");
			const f32 age = aMember.GetFloatParameter("myCreationTime");
			// The parameter's presence is tested by itself, so that a missing time is not taken
			// for an age. The previous slot may be -1, as it is for a first seat.
			if (!created || !std::isfinite(age) || !aMember.FindIntParameter("myDelayedFlag", delayed) ||
				!aMember.FindIntParameter("myPreviousSlotId", previous) || (delayed != 0 && delayed != 1) || previous < -1 || previous >= slotCount)
			{
				QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): a saved move is out of range");
				return false;
			}
			TVNG_MoveResidentTask* task = new TVNG_MoveResidentTask();
			task->myUnitId = u16(unitId);
			task->mySlot = slotId;
			// The saved age is zero or negative for a move queued before the save, so adding it to
			// the clock gives back a time in the past.
			task->myCreationTime = QI_Time::ourCurrentTime + age;
			task->myDelayedFlag = u8(delayed);
			task->myPreviousSlot = previous;
			return myTasks.Add(task);
		}
		s32 target = 0;
		// MOVE has returned above, so any kind but ASSIGN_TARGET is refused here.
		if (kind != TVNG_SlotTask::ASSIGN_TARGET || !aMember.FindIntParameter("myTargetId", target) || target < 0 || target > 65535)
		{
			QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): a saved task is out of range");
			return false;
		}
		TVNG_AssignTargetTask* task = new TVNG_AssignTargetTask();
		task->myUnitId = u16(unitId);
		task->mySlot = slotId;
		task->myTargetId = u16(target);
		return myTasks.Add(task);
	}
	// An entry of an unknown type fails instead of being passed over in silence.
	QC_ERROR("TVNG_BuildingResidentManager::CreateDynamicMember(): unknown saved member '%s'", aMember.GetTypeName());
	return false;
}
