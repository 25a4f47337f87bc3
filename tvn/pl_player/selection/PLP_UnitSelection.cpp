/*
 * Keeps the player's current selection as an ordered list of squad ids, beside stored selections
 * and the squads delivered last, and answers questions about it such as weapon reach, common fire
 * behaviour and reachable ground. Squads are held by id and looked up in the squad container at
 * each use, so an id can outlive its squad and a lookup can give null. Each set also records its
 * recent states by clock time, from which the previous selection is brought back. SelectSquad,
 * ToggleSquad and Clear change the set without telling the observers; that is left to
 * UpdateObservers.
 */
#include "PLP_UnitSelection.h"

#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLP_Container.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SelectionMarkers.h"
#include "PLP_Shooter.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitFeedback.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_NavMeshManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	bool locHas(const QC_GrowingArray<s32>& someIds, s32 anId)
	{
		for (s32 id : someIds)
			if (id == anId)
				return true;
		return false;
	}

	// Removes the first occurrence, keeping the order of the others.
	void locRemoveInOrder(QC_GrowingArray<s32>& someIds, s32 anId)
	{
		for (s32 i = 0; i < someIds.Count(); ++i)
			if (someIds[i] == anId)
			{
				(void)someIds.RemoveAtIndex(i);
				return;
			}
	}

	// Removes the entry at anIndex by moving the last entry into its place.
	void locRemoveCyclicAt(QC_GrowingArray<s32>& someIds, s32 anIndex)
	{
		// anIndex must be a valid index of a list that is not empty. For the last index the entry
		// is copied onto itself and just the size shrinks.
		someIds[anIndex] = someIds[someIds.Count() - 1];
		(void)someIds.SetSize(someIds.Count() - 1);
	}

	// The target is emptied first, so source and target must be two different lists.
	void locCopy(QC_GrowingArray<s32>& aTarget, const QC_GrowingArray<s32>& aSource)
	{
		(void)aTarget.SetSize(0);
		for (s32 id : aSource)
			(void)aTarget.Add(id);
	}

	// Order counts: {1, 2} and {2, 1} are different, so a history state with the same squads in
	// another order is a state of its own.
	bool locSame(const QC_GrowingArray<s32>& anA, const QC_GrowingArray<s32>& aB)
	{
		if (anA.Count() != aB.Count())
			return false;
		for (s32 i = 0; i < anA.Count(); ++i)
			if (anA[i] != aB[i])
				return false;
		return true;
	}

	// A missing type counts as not infantry.
	bool locIsInfantry(const PLCO_UnitType* aType) { return aType && aType->GetUnitCategory() == CATEGORY_INFANTRY; }

	// Save writes the record under this name and CreateDynamicMember compares against it, so a
	// changed string would no longer match records saved before.
	constexpr const char* locStoredSelections = "myStoredSelections";
}

// ---------------------------------------------------------------------------
// SquadSet

PLP_UnitSelection::SquadSet::SquadSet(PLP_UnitSelection& anOwner)
	: myOwner(anOwner)
{
	mySquads.Init(16, 16);
	myLeadingSquads.Init(3, 1);
	myHistory.Init(3, 3);
	// myHistory holds pointers into this object's own myHistoryLists, so that states can be
	// reordered by swapping pointers instead of copying ids. A memberwise copy of a SquadSet would
	// point into the lists of its source.
	for (QC_GrowingArray<s32>& list : myHistoryLists)
	{
		list.Init(16, 16);
		(void)myHistory.Add(&list);
	}
}

bool PLP_UnitSelection::SquadSet::HasSquad(s32 aSquadId) const
{
	return locHas(mySquads, aSquadId);
}

// Duplicates are not tested here; SelectSquad and ToggleSquad ask HasSquad first. A null squad or
// a full set adds nothing. With aRecordFlag false the history stays as it is, for a change that
// should not count as a step of its own.
void PLP_UnitSelection::SquadSet::AddSquad(const PLP_PredefinedSquad* aSquad, bool aRecordFlag)
{
	if (myOwner.myContext.mySquadSelectedFlag)
		*myOwner.myContext.mySquadSelectedFlag = true;
	if (mySquads.Count() < ourMaxSquads && aSquad)
	{
		(void)mySquads.Add(aSquad->mySquadId);
		// The leading squads are the earliest ones added, up to their own smaller limit;
		// GetAttackStatus asks them about their current weapons.
		if (myLeadingSquads.Count() < ourMaxLeadingSquads)
			(void)myLeadingSquads.Add(aSquad->mySquadId);
	}
	if (aRecordFlag)
		NoteChange();
}

void PLP_UnitSelection::SquadSet::RemoveSquad(const PLP_PredefinedSquad* aSquad, bool aRecordFlag)
{
	if (!aSquad)
		return;
	locRemoveInOrder(mySquads, aSquad->mySquadId);
	locRemoveInOrder(myLeadingSquads, aSquad->mySquadId);
	if (aRecordFlag)
		NoteChange();
}

void PLP_UnitSelection::SquadSet::Clear()
{
	(void)mySquads.SetSize(0);
	(void)myLeadingSquads.SetSize(0);
	// An empty set is recorded too. NoteChange passes over empty states when it settles which one
	// is the previous.
	NoteChange();
}

// Keeps three states: [0] is the present one, [1] the one RevertToPrevious goes back to, [2] a
// spare or older one. Changes made at the same clock time belong to one step and overwrite [0].
void PLP_UnitSelection::SquadSet::NoteChange()
{
	const f32 now = myOwner.GetNow();
	// First change at this time: the states move back by one and the oldest list is reused as the
	// new front. Without the time test, a Clear followed by several AddSquad calls in one frame
	// would push the former selection out of the history.
	if (now != myHistoryTime)
	{
		QC_GrowingArray<s32>* oldest = myHistory[2];
		myHistory[2] = myHistory[1];
		myHistory[1] = myHistory[0];
		myHistory[0] = oldest;
	}
	locCopy(*myHistory[0], mySquads);
	// An empty state or one equal to the present is no use as the previous one, so the older state
	// takes its place. Example: {A} at time 1, cleared at time 2, {B} at time 3. The rotation
	// gives {B}, {}, {A}, and the swap makes it {B}, {A}, {}, so going back selects A.
	if (myHistory[1]->Count() == 0 || locSame(*myHistory[1], *myHistory[0]))
		std::swap(myHistory[1], myHistory[2]);
	myHistoryTime = now;
}

void PLP_UnitSelection::SquadSet::RevertToPrevious()
{
	(void)mySquads.SetSize(0);
	// The previous state is pruned in place, so ids whose squads are gone leave the history as
	// well.
	QC_GrowingArray<s32>& previous = *myHistory[1];
	for (s32 i = 0; i < previous.Count();)
	{
		PLP_PredefinedSquad* squad = myOwner.PrivSquad(previous[i]);
		if (!squad)
		{
			locRemoveCyclicAt(previous, i);
			// The index stays where it is: the last id was moved into this slot and still has to
			// be looked at.
			continue;
		}
		// Members whose unit slot emptied leave the squad first.
		for (u32 m = squad->GetMemberCount(); m-- > 0;)
			if (!squad->GetMemberUnit(m))
				squad->RemoveMember(squad->GetMemberId(m));
		// A squad with a member inside a container is not selected again, but its id stays in the
		// history list.
		bool heldFlag = false;
		for (u32 m = 0; m < squad->GetMemberCount() && !heldFlag; ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->GetContainerOf())
				heldFlag = true;
		if (!heldFlag && mySquads.Count() < ourMaxSquads)
			(void)mySquads.Add(squad->mySquadId);
		++i;
	}
	// The restored state becomes the present one and the state just left becomes the previous one,
	// so a second call with no change in between goes back again.
	std::swap(myHistory[0], myHistory[1]);
}

// Takes the unit out of its squads here and drops each squad that this leaves empty, from the set,
// the leading squads and the history.
void PLP_UnitSelection::SquadSet::RemoveUnit(const PLP_Unit& aUnit)
{
	for (s32 i = mySquads.Count() - 1; i >= 0; --i)
	{
		PLP_PredefinedSquad* squad = myOwner.PrivSquad(mySquads[i]);
		if (!squad)
			continue;
		squad->RemoveMember(aUnit.myId);
		// The squad objects are shared between the sets, so the pass over another set may already
		// have removed this member. Testing the count, not whether this call removed something,
		// lets every set drop the empty squad.
		if (squad->GetMemberCount() == 0)
		{
			// The empty squad must leave the recorded states too, or RevertToPrevious could select
			// it again.
			for (QC_GrowingArray<s32>& list : myHistoryLists)
				locRemoveInOrder(list, squad->mySquadId);
			// The loop runs downwards, so the entry moved into slot i has already been handled.
			// With {5, 8, 9} and squad 5 empty the list becomes {9, 8}; the order is not kept.
			locRemoveCyclicAt(mySquads, i);
		}
	}
	for (s32 i = myLeadingSquads.Count() - 1; i >= 0; --i)
	{
		PLP_PredefinedSquad* squad = myOwner.PrivSquad(myLeadingSquads[i]);
		if (!squad)
			continue;
		squad->RemoveMember(aUnit.myId);
		if (squad->GetMemberCount() == 0)
			(void)myLeadingSquads.RemoveAtIndex(i);
	}
	// At most one free leading place is filled per call, by the first squad in list order that is
	// not leading yet.
	if (myLeadingSquads.Count() < ourMaxLeadingSquads && mySquads.Count() > myLeadingSquads.Count())
		for (s32 id : mySquads)
			if (!locHas(myLeadingSquads, id))
			{
				(void)myLeadingSquads.Add(id);
				break;
			}
}

// ---------------------------------------------------------------------------
// Construction

PLP_UnitSelection* PLP_UnitSelection::Create(const Ice* aData, const Context& aContext)
{
	// Returns null when Init fails, after deleting the half-made object. On success the caller
	// owns the selection.
	PLP_UnitSelection* selection = new PLP_UnitSelection(aContext);
	if (!selection->Init(aData))
	{
		delete selection;
		return nullptr;
	}
	return selection;
}

PLP_UnitSelection::PLP_UnitSelection(const Context& aContext)
	: myContext(aContext)
	, myCurrentSelection(*this)
	, myActiveSelection(&myCurrentSelection)
	, myLastDeliveredSquads(*this)
{
	// Each stored selection is allocated on its own, so its address stays the same while the
	// vector grows; its set holds pointers into itself.
	for (s32 i = 0; i < ourStoredSelectionCount; ++i)
		myStoredSelections.push_back(std::make_unique<StoredSelection>(*this));
	myObservers.Init(4, 4);
	myMovingSquads.reserve(ourMaxSquads);
	myAssignedSlots.reserve(ourMaxSquads);
	(void)AddMemoryMember("myEnableDisbandUnitFlag", &myEnableDisbandUnitFlag);
	(void)LoadMembers();
}

PLP_UnitSelection::~PLP_UnitSelection() = default;


// This time stamps the selection history. A clock given in the context goes before the global
// frame time.
f32 PLP_UnitSelection::GetNow() const
{
	return myContext.myClock ? myContext.myClock() : f32(QI_Time::ourCurrentTime);
}

// Gives null both for an unknown id and when the context has no squad container, so results have
// to be tested before use.
PLP_PredefinedSquad* PLP_UnitSelection::PrivSquad(s32 aSquadId) const
{
	return myContext.mySquads ? myContext.mySquads->GetSquad(aSquadId) : nullptr;
}

bool PLP_UnitSelection::PrivIsOwn(const PLP_Unit* aUnit) const
{
	// The owner is tested first, so a unit without an owner is not taken as own when there is no
	// local player either.
	return aUnit && aUnit->myOwner && aUnit->myOwner == myContext.myLocalPlayer;
}

// Resolves the selected ids in selection order and leaves out those without a squad. The result
// can therefore be shorter than the selection's count, and empty although the selection is not.
std::vector<PLP_PredefinedSquad*> PLP_UnitSelection::PrivSelectedSquads() const
{
	std::vector<PLP_PredefinedSquad*> squads;
	for (s32 id : myCurrentSelection.mySquads)
		if (PLP_PredefinedSquad* squad = PrivSquad(id))
			squads.push_back(squad);
	return squads;
}

void PLP_UnitSelection::PrivPlayerAction(u32 anAction) const
{
	if (myContext.myGame)
		(void)myContext.myGame->PlayerAction(myContext.myPlayer, anAction);
}

// ---------------------------------------------------------------------------
// Persistence

bool PLP_UnitSelection::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	return Save(aLump);
}

bool PLP_UnitSelection::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	// Records of other types belong to the base class.
	if (std::strcmp(aMember.GetTypeName(), locStoredSelections) != 0)
		return PLCO_PersistentBase::CreateDynamicMember(aMember);
	return Load(aMember);
}

// Writes the formation, the number of squads and the squad ids of each stored selection. Empty
// ones are written with a count of 0. The current selection and the history are not part of the
// record.
bool PLP_UnitSelection::Save(PLCO_PersistenceDatabaseWriteLump& aLump) const
{
	PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locStoredSelections, QC_HashString(locStoredSelections));
	if (!member)
		return false;
	char name[80];
	for (s32 n = 0; n < ourStoredSelectionCount; ++n)
	{
		const StoredSelection& stored = *myStoredSelections[size_t(n)];
		std::snprintf(name, sizeof(name), "myStoredSelection%d.myFormation", n);
		member->AddIntParameter(name, stored.myFormation);
		std::snprintf(name, sizeof(name), "myStoredSelection%d.mySelection.numSquads", n);
		member->AddIntParameter(name, stored.mySelection.mySquads.Count());
		for (s32 k = 0; k < stored.mySelection.mySquads.Count(); ++k)
		{
			std::snprintf(name, sizeof(name), "myStoredSelection%d.mySelection.mySquad%d", n, k);
			member->AddIntParameter(name, stored.mySelection.mySquads[k]);
		}
	}
	return true;
}

bool PLP_UnitSelection::Load(const PLCO_PersistentDynamicMember& aMember)
{
	char name[80];
	for (s32 n = 0; n < ourStoredSelectionCount; ++n)
	{
		StoredSelection& stored = *myStoredSelections[size_t(n)];
		std::snprintf(name, sizeof(name), "myStoredSelection%d.myFormation", n);
		stored.myFormation = aMember.GetIntParameter(name);
		std::snprintf(name, sizeof(name), "myStoredSelection%d.mySelection.numSquads", n);
		// The count comes from the file: a set holds at most 16 squads, so
		// at most 16 entries are read, and only those the record holds.
		const s32 count = std::min(aMember.GetIntParameter(name), ourMaxSquads);
		// A negative count reads nothing, as the loop does not start.
		for (s32 k = 0; k < count; ++k)
		{
			std::snprintf(name, sizeof(name), "myStoredSelection%d.mySelection.mySquad%d", n, k);
			s32 id = 0;
			if (!aMember.FindIntParameter(name, id))
				continue;
			// An id is added only if its squad can be found now, so the squads have to be in the
			// container before this record is loaded.
			stored.mySelection.AddSquad(PrivSquad(id), true);
		}
	}
	return true;
}

// ---------------------------------------------------------------------------
// Observers

void PLP_UnitSelection::AddObserver(Observer* anObserver)
{
	(void)myObservers.Add(anObserver);
}

void PLP_UnitSelection::RemoveObserver(Observer* anObserver)
{
	for (s32 i = 0; i < myObservers.Count(); ++i)
		if (myObservers[i] == anObserver)
		{
			(void)myObservers.RemoveAtIndex(i);
			// One call undoes one registration; an observer added twice stays in the list once.
			return;
		}
}

// Stops at the first observer that fails; the ones after it are not told and myAllInfantryFlag
// keeps its old value. The flag is renewed after the observers have run, so inside
// OnSelectionChanged it still describes the selection before the change.
bool PLP_UnitSelection::UpdateObservers()
{
	for (s32 i = 0; i < myObservers.Count(); ++i)
		if (!myObservers[i]->OnSelectionChanged())
		{
			QC_ERROR("PL_UnitSelection::UpdateObservers failed.");
			return false;
		}
	myAllInfantryFlag = IsAllInfantry();
	return true;
}

// ---------------------------------------------------------------------------
// Selecting

void PLP_UnitSelection::SelectSquad(PLP_PredefinedSquad* aSquad, bool aSelectBuildingFlag, bool aFeedbackFlag)
{
	// Null, a full selection and a squad already selected are ignored without feedback or player
	// action.
	if (!aSquad || myCurrentSelection.Count() >= ourMaxSquads || myCurrentSelection.HasSquad(aSquad->mySquadId))
		return;
	PLP_Unit* first = aSquad->GetFirstAliveUnit();
	const bool inBuildingFlag = first && first->myBuildingId != PLP_Unit::NO_BUILDING;
	// Feedback and building selection happen just for the first squad put into an empty selection,
	// and just for an own unit. Selecting twelve squads one after another thus gives one feedback,
	// not twelve.
	if (myCurrentSelection.IsEmpty() && PrivIsOwn(first))
	{
		if (inBuildingFlag && aSelectBuildingFlag)
		{
			if (myContext.mySelectBuilding)
				myContext.mySelectBuilding(first->myBuildingId);
			if (aFeedbackFlag && myContext.myFeedback)
				myContext.myFeedback->PlayBuildingSelectFeedback(*first);
		}
		else if (aFeedbackFlag && myContext.myFeedback)
			myContext.myFeedback->PlaySelectFeedback(*first);
	}
	// A squad inside a building is stood for by its building when aSelectBuildingFlag is set, so
	// it does not enter the selection itself. With the flag off it is added like any other.
	if (!(inBuildingFlag && aSelectBuildingFlag))
		myCurrentSelection.AddSquad(aSquad, true);
	if (!myActiveUnitType)
		myActiveUnitType = aSquad->myUnitType;
	// The action is 0 for exactly one selected squad and 1 for several. It is sent after the squad
	// was added, as it depends on the new count.
	if (myCurrentSelection.Count() > 0)
		PrivPlayerAction(myCurrentSelection.Count() == 1 ? 0u : 1u);
}

void PLP_UnitSelection::ToggleSquad(PLP_PredefinedSquad* aSquad)
{
	if (!aSquad)
		return;
	if (myCurrentSelection.HasSquad(aSquad->mySquadId))
	{
		myCurrentSelection.RemoveSquad(aSquad, true);
		// The squad taken out may have been the last one of the active type.
		UpdateActiveUnitType();
		return;
	}
	if (myCurrentSelection.Count() >= ourMaxSquads)
		return;
	myCurrentSelection.AddSquad(aSquad, true);
	// Adding a squad does not move the active type; it is filled in just when there was none.
	if (!myActiveUnitType)
		myActiveUnitType = aSquad->myUnitType;
}

void PLP_UnitSelection::RemoveSquad(const PLP_PredefinedSquad* aSquad)
{
	QC_GrowingArray<s32>& squads = myCurrentSelection.mySquads;
	for (s32 i = 0; aSquad && i < squads.Count(); ++i)
		if (PrivSquad(squads[i]) == aSquad)
		{
			(void)squads.RemoveAtIndex(i);
			break;
		}
	UpdateActiveUnitType();
}

void PLP_UnitSelection::Clear()
{
	// The cleared state goes into the history, so SelectPrevious can bring back what was selected
	// before.
	myCurrentSelection.Clear();
	myActiveUnitType = nullptr;
}

void PLP_UnitSelection::SelectPrevious()
{
	myCurrentSelection.RevertToPrevious();
	// Each way out below has to renew the active unit type before the observers run, as they may
	// read it.
	auto finish = [this]() {
		UpdateActiveUnitType();
		(void)UpdateObservers();
	};
	if (myCurrentSelection.IsEmpty())
	{
		// There is no earlier squad selection to show, so selected buildings are let go too.
		if (myContext.myClearSelectedBuildings)
			myContext.myClearSelectedBuildings();
		finish();
		return;
	}
	PLP_PredefinedSquad* squad = PrivSquad(myCurrentSelection.mySquads[0]);
	PLP_Unit* unit = squad ? squad->GetFirstAliveUnit() : nullptr;
	if (!unit)
	{
		finish();
		return;
	}
	const bool inBuildingFlag = unit->myBuildingId != PLP_Unit::NO_BUILDING;
	if (PLP_Unit* transport = unit->GetContainerOf(); transport && !inBuildingFlag)
	{
		myCurrentSelection.RemoveSquad(squad, false);
		myCurrentSelection.AddSquad(transport->GetSquad(), false);
		if (myContext.myFeedback)
			myContext.myFeedback->PlaySelectFeedback(*transport);
		finish();
		return;
	}
	if (inBuildingFlag)
	{
		// If the first squad sits in a building, the building is selected in place of the whole
		// squad selection.
		myCurrentSelection.Clear();
		if (myContext.mySelectBuilding)
			myContext.mySelectBuilding(unit->myBuildingId);
	}
	// No feedback during a cinematic. A context without that callback counts as no cinematic
	// running.
	if (!(myContext.myCinematicFlag && myContext.myCinematicFlag()) && myContext.myFeedback)
		myContext.myFeedback->PlaySelectFeedback(*unit);
	finish();
}

void PLP_UnitSelection::SetLastDeliveredSquads(const std::vector<u16>& someUnitIds)
{
	myLastDeliveredSquads.Clear();
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	for (u16 id : someUnitIds)
	{
		// Ids outside the unit table are skipped before the lookup.
		const PLP_Unit* unit = table && id < PLP_UnitContainer::NUM_SLOTS ? table->GetUnit(id) : nullptr;
		const PLP_PredefinedSquad* squad = unit ? PrivSquad(unit->mySquadId) : nullptr;
		// Several delivered units usually share a squad; the test adds it once. Units 4 and 5 of
		// squad 7 give the list {7}.
		if (squad && !myLastDeliveredSquads.HasSquad(squad->mySquadId))
			myLastDeliveredSquads.AddSquad(squad, true);
	}
}

void PLP_UnitSelection::SelectLastDeliveredSquads()
{
	// With nothing delivered the current selection is left alone, so this test has to come before
	// Clear.
	if (myLastDeliveredSquads.IsEmpty())
		return;
	Clear();
	if (myContext.myClearOrderMode)
		myContext.myClearOrderMode();
	(void)UpdateObservers();
	// The loop runs over a copy, so the delivered set may change through a callback without
	// disturbing it.
	std::vector<s32> delivered(myLastDeliveredSquads.mySquads.begin(), myLastDeliveredSquads.mySquads.end());
	for (s32 id : delivered)
	{
		PLP_PredefinedSquad* squad = PrivSquad(id);
		PLP_Unit* unit = squad ? squad->GetFirstAliveUnit() : nullptr;
		// Squads whose first living unit is missing, foreign or inside a building are passed over.
		if (!PrivIsOwn(unit) || unit->myBuildingId != PLP_Unit::NO_BUILDING)
			continue;
		const PLP_Unit* holder = unit->GetContainerOf();
		if (holder && !(holder->GetContainer() && holder->GetContainer()->CanContain(*unit)))
			continue;
		SelectSquad(squad, true, true);
	}
}

// An index out of range is ignored. Storing an empty selection empties the slot. The slot keeps
// squad ids, not units, so a squad that later loses members is also smaller in the stored
// selection.
void PLP_UnitSelection::StoreSelection(s32 anIndex)
{
	if (anIndex < 0 || anIndex >= ourStoredSelectionCount)
		return;
	StoredSelection& stored = *myStoredSelections[size_t(anIndex)];
	stored.mySelection.Clear();
	for (s32 id : myCurrentSelection.mySquads)
		stored.mySelection.AddSquad(PrivSquad(id), true);
	stored.myFormation = myFormationKind;
	(void)UpdateObservers();
}

void PLP_UnitSelection::SetFormationKind(s32 aKind)
{
	// FORMATION_NONE does not reset the kind; the last real formation stays in force and is what
	// StoreSelection saves.
	if (aKind != FORMATION_NONE)
		myFormationKind = aKind;
}

// ---------------------------------------------------------------------------
// Unit removal

void PLP_UnitSelection::OnUnitRemoved(const PLP_Unit& aUnit)
{
	// The sets are pruned before the active type is chosen and the observers are told, so neither
	// meets a squad that has just become empty.
	myCurrentSelection.RemoveUnit(aUnit);
	for (std::unique_ptr<StoredSelection>& stored : myStoredSelections)
		stored->mySelection.RemoveUnit(aUnit);
	UpdateActiveUnitType();
	(void)UpdateObservers();
}

// Takes the unit out of the squads of the current and stored selections, but leaves the id lists,
// the history and the active type untouched and tells no observer. OnUnitRemoved does the full
// job.
void PLP_UnitSelection::RemoveUnitFromSquads(u16 aUnitId)
{
	auto prune = [this, aUnitId](const SquadSet& aSet) {
		for (s32 id : aSet.mySquads)
			if (PLP_PredefinedSquad* squad = PrivSquad(id))
				for (u32 m = 0; m < squad->GetMemberCount(); ++m)
					if (squad->GetMemberId(m) == aUnitId)
					{
						squad->RemoveMember(aUnitId);
						// The member list has just changed under the loop, so the search ends
						// here.
						break;
					}
	};
	prune(myCurrentSelection);
	for (const std::unique_ptr<StoredSelection>& stored : myStoredSelections)
		prune(stored->mySelection);
}

// ---------------------------------------------------------------------------
// Other operations

void PLP_UnitSelection::DisbandSelected()
{
	if (!myEnableDisbandUnitFlag)
		return;
	if (myContext.myGame)
		for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
			squad->Disband(*myContext.myGame, myContext.myPlayer, myContext.myLocalPlayer);
	(void)UpdateObservers();
}

// Units without an owner are left out. The result is empty when the context has no resident
// callback or there is no unit table.
std::vector<PLP_Unit*> PLP_UnitSelection::PrivBuildingResidents() const
{
	std::vector<PLP_Unit*> residents;
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	if (!myContext.mySelectedBuildingResidents || !table)
		return residents;
	for (u16 id : myContext.mySelectedBuildingResidents())
		if (PLP_Unit* unit = table->GetUnit(id); unit && unit->myOwner)
			residents.push_back(unit);
	return residents;
}

bool PLP_UnitSelection::SetFireBehaviour(u8 aBehaviour)
{
	// A locked fire behaviour or a missing game is not an error: nothing is sent and the result is
	// true.
	if (!myFireBehaviourChangeFlag || !myContext.myGame)
		return true;
	if (!myCurrentSelection.IsEmpty())
	{
		// The first squad that fails ends the loop; squads before it have already had their order
		// sent.
		for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
			if (!squad->SetFireBehaviour(*myContext.myGame, myContext.myPlayer, myContext.myLocalPlayer, aBehaviour))
				return false;
		return true;
	}
	// No squad selected: the squads of the selected buildings' residents,
	// each once, their answers not waited for.
	std::vector<const PLP_PredefinedSquad*> squads;
	for (const PLP_Unit* unit : PrivBuildingResidents())
		if (const PLP_PredefinedSquad* squad = PrivSquad(unit->mySquadId); squad && std::find(squads.begin(), squads.end(), squad) == squads.end())
			squads.push_back(squad);
	for (const PLP_PredefinedSquad* squad : squads)
		(void)squad->SetFireBehaviour(*myContext.myGame, myContext.myPlayer, myContext.myLocalPlayer, aBehaviour);
	return true;
}

void PLP_UnitSelection::UpdateActiveUnitType()
{
	if (myCurrentSelection.IsEmpty())
	{
		myActiveUnitType = nullptr;
		return;
	}
	// The active type stays as long as one selected squad still has it, so removing other squads
	// does not move the player's choice. Otherwise the first selected squad's type is taken.
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		if (squad->myUnitType == myActiveUnitType)
			return;
	const PLP_PredefinedSquad* first = PrivSquad(myCurrentSelection.mySquads[0]);
	myActiveUnitType = first ? first->myUnitType : nullptr;
}

// Steps to the next unit type in the selection. The squads are grouped by type; the loop passes
// the active group and takes the first type after it. With types T1, T1, T2, T3 and T1 active the
// result is T2; with T3 active nothing follows and the front type T1 is taken.
void PLP_UnitSelection::CycleActiveUnitType(bool aForwardFlag)
{
	if (myCurrentSelection.IsEmpty())
	{
		myActiveUnitType = nullptr;
		return;
	}
	std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	// Any fixed order of the types keeps the squads of one type adjacent.
	std::stable_sort(squads.begin(), squads.end(), [](const PLP_PredefinedSquad* anA, const PLP_PredefinedSquad* aB) {
		// std::less gives a total order even for pointers to unrelated objects, which a plain <
		// does not promise.
		return std::less<const PLCO_UnitType*>()(anA->myUnitType, aB->myUnitType);
	});
	// Going backwards is the same walk over the reversed groups.
	if (!aForwardFlag)
		std::reverse(squads.begin(), squads.end());
	bool passedFlag = false;
	for (const PLP_PredefinedSquad* squad : squads)
	{
		if (squad->myUnitType == myActiveUnitType)
			passedFlag = true;
		else if (passedFlag)
		{
			myActiveUnitType = squad->myUnitType;
			return;
		}
	}
	// Reached when the active type is last in the order, or not in it at all. A single squad has
	// nothing to cycle to.
	if (squads.size() >= 2)
		myActiveUnitType = squads.front()->myUnitType;
}

// ---------------------------------------------------------------------------
// Queries

PLP_Unit* PLP_UnitSelection::GetFirstUnit() const
{
	if (myCurrentSelection.IsEmpty())
		return nullptr;
	const PLP_PredefinedSquad* squad = PrivSquad(myCurrentSelection.mySquads[0]);
	return squad ? squad->GetFirstAliveUnit() : nullptr;
}

// Averages the squads' centres, not the units' positions, so a squad of one weighs as much as a
// squad of eight. An empty set gives the origin, which a caller can't tell from a real centre
// there.
QC_Vector3f PLP_UnitSelection::GetCenter(const SquadSet& aSet) const
{
	QC_Vector3f sum(0.0f, 0.0f, 0.0f);
	if (aSet.IsEmpty())
		return sum;
	for (s32 id : aSet.mySquads)
		if (const PLP_PredefinedSquad* squad = PrivSquad(id))
			sum += squad->GetCenter();
	return sum * (1.0f / f32(aSet.Count()));
}

PLP_PredefinedSquad* PLP_UnitSelection::GetLargestSquad(const SquadSet& aSet) const
{
	PLP_PredefinedSquad* largest = nullptr;
	// The comparison is strict, so of equally large squads the first in the list wins.
	for (s32 id : aSet.mySquads)
		if (PLP_PredefinedSquad* squad = PrivSquad(id); squad && (!largest || squad->GetMemberCount() > largest->GetMemberCount()))
			largest = squad;
	return largest;
}

PLP_Unit* PLP_UnitSelection::GetFirstBridgeLayer(const SquadSet& aSet) const
{
	for (s32 id : aSet.mySquads)
		if (const PLP_PredefinedSquad* squad = PrivSquad(id))
			for (u32 m = 0; m < squad->GetMemberCount(); ++m)
				if (PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->GetBridgeLayer())
					return unit;
	return nullptr;
}

bool PLP_UnitSelection::ContainsUnit(const SquadSet& aSet, u16 aUnitId) const
{
	for (s32 id : aSet.mySquads)
		if (const PLP_PredefinedSquad* squad = PrivSquad(id); squad && squad->HasMember(aUnitId))
			return true;
	return false;
}

bool PLP_UnitSelection::ContainsUnit(const SquadSet& aSet, const PLP_Unit& aUnit) const
{
	return ContainsUnit(aSet, aUnit.myId);
}

// With a null container this asks whether the units are all outside any container. An empty set
// gives false, not true.
bool PLP_UnitSelection::AreAllInContainer(const SquadSet& aSet, const PLP_Unit* aContainer) const
{
	if (aSet.IsEmpty())
		return false;
	for (s32 id : aSet.mySquads)
		if (const PLP_PredefinedSquad* squad = PrivSquad(id))
			for (u32 m = 0; m < squad->GetMemberCount(); ++m)
				if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->GetContainerOf() != aContainer)
					return false;
	return true;
}

bool PLP_UnitSelection::IsAllInfantry() const
{
	// Without this test an empty selection would count as all infantry.
	if (myCurrentSelection.IsEmpty())
		return false;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		if (!locIsInfantry(squad->myUnitType))
			return false;
	return true;
}

bool PLP_UnitSelection::HasForeignUnits() const
{
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && !PrivIsOwn(unit))
				return true;
	return false;
}

// True for a single selected unit of a script player that has been assigned to the local player.
// It has to be the one member of the one selected squad and carry an assignment key other than 0,
// and a spectator may not command it.
bool PLP_UnitSelection::IsCommandableForeignUnit() const
{
	if (myCurrentSelection.Count() != 1 || !myContext.mySquads || !myContext.myLocalPlayer)
		return false;
	const PLP_PredefinedSquad* squad = myContext.mySquads->GetSquad(myCurrentSelection.mySquads[0]);
	if (!squad || squad->GetMemberCount() != 1)
		return false;
	const PLP_Unit* unit = squad->GetMemberUnit(0);
	if (!unit || unit->GetAssignmentKey() == 0 || !unit->myOwner || unit->myOwner->myPlayerType != PLCO_PlayerInfoTable::PLAYER_SCRIPT)
		return false;
	if (!myContext.myAssignedOwner || myContext.myAssignedOwner(unit->GetAssignmentKey()) != myContext.myLocalPlayer)
		return false;
	return !myContext.myPlayer || !myContext.myPlayer->IsSpectator();
}

// One entry per unit, so owners repeat, and an entry is null for a unit without an owner.
std::vector<const PLCO_PlayerInfo*> PLP_UnitSelection::GetSelectedOwners() const
{
	std::vector<const PLCO_PlayerInfo*> owners;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m))
				owners.push_back(unit->myOwner);
	return owners;
}

// With no squad selected the residents of the selected buildings are asked instead. The result is
// true only if the units agree; for differing units the output still holds the first one's
// behaviour, so it counts only together with true.
bool PLP_UnitSelection::GetCommonFireBehaviour(s32& aBehaviourOut) const
{
	if (myCurrentSelection.IsEmpty())
	{
		const std::vector<PLP_Unit*> residents = PrivBuildingResidents();
		if (residents.empty())
			return false;
		aBehaviourOut = residents.front()->myFireBehaviour;
		return std::all_of(residents.begin(), residents.end(), [aBehaviourOut](const PLP_Unit* aUnit) { return aUnit->myFireBehaviour == aBehaviourOut; });
	}
	const std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	if (squads.empty())
		return false;
	const PLP_Unit* first = squads.front()->GetMemberCount() > 0 ? squads.front()->GetMemberUnit(0) : nullptr;
	if (!first)
		return false;
	aBehaviourOut = first->myFireBehaviour;
	for (const PLP_PredefinedSquad* squad : squads)
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->myFireBehaviour != aBehaviourOut)
				return false;
	return true;
}

PLP_Unit* PLP_UnitSelection::GetSingleTransport() const
{
	if (myCurrentSelection.Count() != 1)
		return nullptr;
	const PLP_PredefinedSquad* squad = PrivSquad(myCurrentSelection.mySquads[0]);
	if (!squad || squad->GetMemberCount() != 1)
		return nullptr;
	// The unit is returned only if it has a container of its own, that is, if it can carry others.
	PLP_Unit* unit = squad->GetMemberUnit(0);
	return unit && unit->GetContainer() ? unit : nullptr;
}

u32 PLP_UnitSelection::GetLongestOrderQueue() const
{
	u32 longest = 0;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		longest = std::max(longest, squad->GetMaxQueuedOrderCount());
	return longest;
}

f32 PLP_UnitSelection::GetSlowestSpeed() const
{
	bool anyFlag = false;
	f32 slowest = 0.0f;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m))
			{
				const f32 speed = unit->GetSpeed();
				// The first unit's speed has to be taken as it is: a minimum against the starting
				// 0 would always give 0. With no units the result is 0.
				slowest = anyFlag ? std::min(slowest, speed) : speed;
				anyFlag = true;
			}
	return slowest;
}

f32 PLP_UnitSelection::GetMinWeaponRange() const
{
	// This starting value is also the result when no selected unit has weapons, so a selection of
	// unarmed units gives 10000.
	f32 smallest = 10000.0f;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->GetMultipleShooter())
			{
				const PLP_Shooter* weapon = unit->GetMultipleShooter()->GetCurrentShooter();
				const PLP_Shooter::AmmoType* ammo = weapon ? weapon->GetCurrentAmmo() : nullptr;
				// An armed unit without a current weapon or ammunition counts with range 0 and so
				// pulls the minimum down to 0.
				const f32 range = ammo ? ammo->myMinRange * PLP_Shooter::ourWeaponRangeFactor : 0.0f;
				smallest = std::min(smallest, range);
			}
	return smallest;
}

f32 PLP_UnitSelection::GetMaxWeaponRange() const
{
	f32 largest = 0.0f;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->GetMultipleShooter())
				if (const PLP_Shooter* weapon = unit->GetMultipleShooter()->GetCurrentShooter(); weapon && weapon->GetCurrentAmmo())
					largest = std::max(largest, weapon->GetCurrentAmmo()->myMaxRange * PLP_Shooter::ourWeaponRangeFactor);
	return largest;
}

namespace
{
	const PLP_Shooter* locWeapon(const PLP_Unit* aUnit)
	{
		// Gives the weapon in use, or null. A weapon that is not null also proves that the unit is
		// not null, which the callers rely on when they read the unit's position.
		return aUnit && aUnit->GetMultipleShooter() ? aUnit->GetMultipleShooter()->GetCurrentShooter() : nullptr;
	}

	// Distance on the ground plane; the height y is left out.
	f32 locDistance2D(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const f32 dx = aTo.x - aFrom.x;
		const f32 dz = aTo.z - aFrom.z;
		return std::sqrt(dx * dx + dz * dz);
	}

	bool locIsBallistic(const PLP_Shooter* aWeapon) { return aWeapon && aWeapon->myTypeHash == QC_HashString("BallisticShooter"); }
}

bool PLP_UnitSelection::CanAttackUnit(const PLP_Unit& aTarget) const
{
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			const PLP_Shooter* weapon = locWeapon(unit);
			// One unit whose current weapon can hit the target and reaches it on the ground plane
			// is enough. GetAttackStatus looks at all weapons and measures in three dimensions, so
			// the two can differ.
			if (weapon && weapon->CanTargetUnit(&aTarget) && weapon->IsInRange(locDistance2D(unit->myPosition, aTarget.myPosition)))
				return true;
		}
	return false;
}

// Returns 3 when no weapon can hit the target at all, 0 when some can but none reaches it, 2 when
// one does but a leading squad's first unit has a current weapon that can't hit it, and 1
// otherwise.
s32 PLP_UnitSelection::GetAttackStatus(const PLP_Unit& aTarget) const
{
	bool engageFlag = false;
	bool inRangeFlag = false;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			const PLP_MultipleShooter* shooters = unit ? unit->GetMultipleShooter() : nullptr;
			for (s32 w = 0; shooters && w < shooters->GetShooterCount(); ++w)
			{
				const PLP_Shooter* weapon = shooters->GetShooter(u32(w));
				if (!weapon || !weapon->CanTargetUnit(&aTarget))
					continue;
				engageFlag = true;
				inRangeFlag = inRangeFlag || weapon->IsInRange((aTarget.myPosition - unit->myPosition).Length());
			}
		}
	if (myCurrentSelection.IsEmpty() || !engageFlag)
		return 3;
	if (!inRangeFlag)
		return 0;
	for (s32 id : myCurrentSelection.myLeadingSquads)
	{
		const PLP_PredefinedSquad* squad = PrivSquad(id);
		const PLP_Unit* first = squad && squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
		// Unarmed leading squads have no say, so a transport in front does not turn 1 into 2.
		if (!first || !first->GetMultipleShooter())
			continue;
		const PLP_Shooter* weapon = locWeapon(first);
		if (!weapon || !weapon->CanTargetUnit(&aTarget))
			return 2;
	}
	return 1;
}

s32 PLP_UnitSelection::GetAttackGroundStatus(f32 anX, f32 aZ) const
{
	bool allowedFlag = false;
	bool inRangeFlag = false;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			if (!unit || !unit->GetMultipleShooter())
				continue;
			allowedFlag = allowedFlag || (unit->myOwner && unit->GetMultipleShooter()->CanAttackGround());
			const PLP_Shooter* weapon = locWeapon(unit);
			inRangeFlag = inRangeFlag || (weapon && weapon->IsInRange(locDistance2D(unit->myPosition, QC_Vector3f(anX, 0.0f, aZ))));
		}
	// Range goes first: out of reach gives 0 even if no unit may fire at the ground. Within reach
	// the result is 1 when ground fire is allowed and 3 when it is not.
	if (!inRangeFlag)
		return 0;
	return allowedFlag ? 1 : 3;
}

// Each squad is judged by its first member alone.
bool PLP_UnitSelection::CanFireAtPosition(const QC_Vector3f& aPosition) const
{
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		if (const PLP_Shooter* weapon = locWeapon(squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr);
			weapon && weapon->IsInRange(aPosition))
			return true;
	return false;
}

bool PLP_UnitSelection::HasBallisticShooter() const
{
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (locIsBallistic(locWeapon(squad->GetMemberUnit(m))))
				return true;
	return false;
}

bool PLP_UnitSelection::CanBallisticReach(const QC_Vector3f& aPoint) const
{
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			const PLP_Shooter* weapon = locWeapon(unit);
			if (locIsBallistic(weapon) && weapon->IsInRange(locDistance2D(unit->myPosition, aPoint)))
				return true;
		}
	return false;
}

// Estimates the height of the firing arc towards aPoint from a mean launch angle and a mean
// distance. Both are averaged within each squad and then over the squads, so large squads don't
// outweigh small ones. Squads without a usable weapon range don't count; if none counts the result
// is 0.
f32 PLP_UnitSelection::GetBallisticArcHeight(const QC_Vector3f& aPoint, f32 aDivisor) const
{
	f32 angleSum = 0.0f;
	f32 distanceSum = 0.0f;
	s32 squads = 0;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
	{
		f32 angle = 0.0f;
		f32 distance = 0.0f;
		s32 units = 0;
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			const PLP_Shooter* weapon = locWeapon(unit);
			const f32 range = weapon && weapon->GetCurrentAmmo() ? weapon->GetCurrentAmmo()->myMaxRange * PLP_Shooter::ourWeaponRangeFactor : 0.0f;
			// Also keeps the division below away from 0, and skips empty member slots, whose range
			// is 0.
			if (range <= 0.0f)
				continue;
			const f32 dx = aPoint.x - unit->myPosition.x;
			const f32 dy = aPoint.y - unit->myPosition.y;
			const f32 dz = aPoint.z - unit->myPosition.z;
			// The launch angle on flat ground follows from distance / range = sin(2 * angle). At
			// 100 with a range of 200 the ratio is 0.5, its arcsine 30 degrees and the angle 15;
			// at full range it is 45. The limit of 1 keeps asin defined for points beyond the
			// range.
			angle += 0.5f * std::asin(std::min(locDistance2D(unit->myPosition, aPoint) / range, 1.0f));
			distance += std::sqrt(dx * dx + dy * dy + dz * dz);
			++units;
		}
		if (units == 0)
			continue;
		angleSum += angle / f32(units);
		distanceSum += distance / f32(units);
		++squads;
	}
	if (squads == 0)
		return 0.0f;
	const f32 pi = 3.14159265f;
	// For the one unit at 100 with angle 15 degrees and divisor 1: 0.268 * 100 / 3.1416 = 8.5. A
	// divisor below 1 counts as 1, so 0 can't cause a division by zero.
	return std::tan(angleSum / f32(squads)) * (distanceSum / f32(squads)) / (pi * std::max(aDivisor, 1.0f));
}

bool PLP_UnitSelection::IsPointReachable(const QC_Vector3f& aPoint) const
{
	// One bit per path type from 0 to 5, so each layer is asked once however many units use it.
	// Types 0 and 3 give 1 + 8 = 9.
	u32 pathTypes = 0;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->myPathType >= 0 && unit->myPathType <= 5)
				pathTypes |= 1u << unit->myPathType;
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	// One blocked layer makes the point unreachable for the whole selection. Layers without a mesh
	// are not judged, and with no mesh manager each point counts as reachable.
	for (s32 layer = 0; mesh && layer <= 5; ++layer)
		if ((pathTypes & (1u << layer)) && mesh->HasLayer(layer) && !mesh->IsPositionFree(aPoint, layer))
			return false;
	return true;
}

// Compares the units with the first squad's first unit. A different type makes a second kind,
// except between infantry, where the squad decides instead.
bool PLP_UnitSelection::HasSeveralUnitKinds() const
{
	const std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	const PLP_Unit* first = !squads.empty() && squads.front()->GetMemberCount() > 0 ? squads.front()->GetMemberUnit(0) : nullptr;
	if (!first)
		return false;
	const PLP_PredefinedSquad* firstSquad = squads.front();
	for (const PLP_PredefinedSquad* squad : squads)
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			if (!unit)
				continue;
			const bool infantryFlag = locIsInfantry(unit->myUnitType) && locIsInfantry(first->myUnitType);
			if (unit->myUnitType != first->myUnitType && !infantryFlag)
				return true;
			// Infantry of another squad is the same kind only if both squads share a name other
			// than 0. With names 12 and 12 they match; with 12 and 15, or 0 and 0, they are
			// several kinds.
			if (infantryFlag && squad != firstSquad && !(squad->mySquadName != 0 && squad->mySquadName == firstSquad->mySquadName))
				return true;
		}
	return false;
}

// Checks the formation slots of the selected squads, not the units' present positions. Slots on
// cover are accepted without a look at the map, and with no slots the result is true.
bool PLP_UnitSelection::AreMoveTargetsOnMarkedCells() const
{
	const u8* grid = PLP_Unit::ourGroundMap;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (const PLP_PredefinedSquad::FormationSlot& slot : squad->GetSlots())
		{
			if (slot.myOnCoverFlag)
				continue;
			// The map has 512 by 512 cells, each 3 units wide, stored row by row along z. The
			// position x = 10, z = 7 falls into cell (3, 2), which is index 2 * 512 + 3 = 1027.
			const s32 x = s32(slot.myPosition.x / 3.0f);
			const s32 z = s32(slot.myPosition.z / 3.0f);
			// The bounds and the null map are tested before the cell is read. A value of 128 or
			// more marks a cell; the first slot off the map or on an unmarked cell decides.
			if (x < 0 || x > 511 || z < 0 || z > 511 || !grid || grid[z * 512 + x] < 128)
				return false;
		}
	return true;
}

// Lists the ids in selection order, each once even if a unit is found in two squads.
std::vector<u16> PLP_UnitSelection::GetSelectedUnitIds() const
{
	std::vector<u16> ids;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && std::find(ids.begin(), ids.end(), unit->myId) == ids.end())
				ids.push_back(unit->myId);
	return ids;
}
