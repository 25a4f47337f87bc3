// PLP_UIHandler: the quick orders on the whole selection (stop, blow,
// resupply, the fire behaviour), the unit groups' questions and formations,
// the selection's upkeep when units change their container, and the camera
// helpers.
#include "PLP_UIHandler.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_CameraManager.h"
#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleUI.h"
#include "PLP_TextFormat.h"
#include "PLP_TvnCamera.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "QC_Debug.h"

#include <algorithm>

namespace
{
	// The formation message's time on the game events.
	constexpr f32 locFormationMessageSeconds = 10.0f;

	bool locHolds(const QC_GrowingArray<s32>& someIds, s32 anId)
	{
		return std::find(someIds.begin(), someIds.end(), anId) != someIds.end();
	}
}

// ---------------------------------------------------------------------------
// Quick orders

void PLP_UIHandler::StopSelection()
{
	if (mySelection)
		mySelection->Stop();
}

void PLP_UIHandler::BlowSelectedSquads()
{
	if (!myGame)
		return;
	for (PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			// The flag belongs to the unit, not the squad, so a squad of five with two such
			// members gives two orders, each under its member's id.
			if (unit && unit->myHasBlowerFlag)
				(void)myGame->BlowerBlow(myGamePlayer, squad->GetMemberId(m));
		}
}

void PLP_UIHandler::ResupplySelectedSquads()
{
	if (myReinforcementsHiddenFlag || !mySelection || !myGame || !myGamePlayer)
		return;
	const PLCO_PlayerInfo* local = PrivLocalPlayer();
	// Credits already reserved are not to be spent on men: with 100 points and 30 reserved, 70 are
	// left for this call. The candidates are gathered first and then served from the dearest down.
	s32 budget = myGamePlayer->GetAP() - myReservedCredits;
	struct Candidate
	{
		const PLP_PredefinedSquad* mySquad;
		s32 myCost;
	};
	std::vector<Candidate> candidates;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
	{
		const PLP_Unit* lead = squad->GetFirstAliveUnit();
		const PLCO_UnitType* type = squad->myUnitType;
		// The squad's full size is the count it was made with; a type of
		// full size 0 has no price for a man and is no candidate.
		const s32 fullSize = squad->myInitialMemberCount;
		const s32 size = s32(squad->GetMemberCount());
		// The null tests stand before the uses of the lead and the type, and fullSize <= 0 keeps
		// the division below from dividing by zero. Squads at full size or already being
		// resupplied drop out here too.
		if (!lead || !lead->IsLocalPlayers() || !type || type->GetCombinedType() != COMBINED_INFANTRY || fullSize <= 0 ||
			size >= fullSize || squad->myIsResupplying)
			continue;
		// The division rounds the price of a man down: a type costing 50 with a full size of 6
		// gives 8, so two missing men cost 16.
		const s32 manPrice = type->GetCostForRole(local ? local->myRoleId : 0) / fullSize;
		candidates.push_back({ squad, manPrice * (fullSize - size) });
	}
	// The sort is stable, so squads of equal cost keep the order of the selection.
	std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.myCost > b.myCost; });
	for (const Candidate& candidate : candidates)
	{
		// A squad that is too dear is passed over without ending the loop, since a cheaper one may
		// still fit. A budget of 100 with costs 80, 40 and 20 serves the first and the third.
		if (candidate.myCost > budget)
			continue;
		// The budget is kept locally and lowered with each order, because the player's points are
		// read only once, at the start.
		budget -= candidate.myCost;
		(void)myGame->ResupplySquad(myGamePlayer, u16(candidate.mySquad->mySquadId));
	}
}

void PLP_UIHandler::CycleFireBehaviour()
{
	if (!mySelection)
		return;
	s32 behaviour = 0;
	// A selection with one common behaviour other than 0 goes to 0. A common 0, or a mixed
	// selection, goes to 2, so a mixed selection is first brought to one behaviour.
	const bool commonFlag = mySelection->GetCommonFireBehaviour(behaviour);
	(void)mySelection->SetFireBehaviour(commonFlag && behaviour != 0 ? 0 : 2);
}

// ---------------------------------------------------------------------------
// Groups

bool PLP_UIHandler::MatchSelectionToGroup()
{
	if (!mySelection)
		return false;
	const QC_GrowingArray<s32>& current = mySelection->GetCurrentSelection().mySquads;
	// Both lists are copied and sorted so that order does not matter: a selection of 3, 1, 2
	// matches a group stored as 1, 2, 3. The stored lists themselves keep their order.
	std::vector<s32> selected(current.begin(), current.end());
	std::sort(selected.begin(), selected.end());
	for (s32 i = 0; i < PLP_UnitSelection::ourStoredSelectionCount; ++i)
	{
		const QC_GrowingArray<s32>& stored = mySelection->GetStoredSelection(i).mySelection.mySquads;
		// The count is compared first, which spares the copy and sort for groups that cannot
		// match. An empty selection matches the first empty group.
		if (size_t(stored.Count()) != selected.size())
			continue;
		std::vector<s32> group(stored.begin(), stored.end());
		std::sort(group.begin(), group.end());
		if (group == selected)
		{
			// Stored selections count from 0 and groups from 1, so slot 0 is group 1. Of several
			// equal groups the lowest wins.
			myCurrentGroup = i + 1;
			return true;
		}
	}
	// With no match myCurrentGroup keeps its earlier value, so the result has to be looked at.
	return false;
}

bool PLP_UIHandler::IsSquadInGroup(s32 anIndex, s32 aSquadId) const
{
	// This method takes the index from 0, while GetGroupSize and HasGroupTakenDamage take the
	// group's number from 1.
	if (!mySelection || anIndex < 0 || anIndex >= PLP_UnitSelection::ourStoredSelectionCount)
		return false;
	const QC_GrowingArray<s32>& stored = mySelection->GetStoredSelection(anIndex).mySelection.mySquads;
	return std::find(stored.begin(), stored.end(), aSquadId) != stored.end();
}

s32 PLP_UIHandler::GetGroupSize(s32 aGroup) const
{
	if (!mySelection || aGroup < 1 || aGroup > PLP_UnitSelection::ourStoredSelectionCount)
		return 0;
	return s32(mySelection->GetStoredSelection(aGroup - 1).mySelection.mySquads.Count());
}

bool PLP_UIHandler::HasGroupTakenDamage(s32 aGroup) const
{
	// A size of 0 also stands for a missing selection or a group number out of range, so the
	// access below needs no check of its own.
	if (GetGroupSize(aGroup) == 0)
		return false;
	for (s32 id : mySelection->GetStoredSelection(aGroup - 1).mySelection.mySquads)
	{
		const PLP_PredefinedSquad* squad = PrivSquad(id);
		// A stored id may no longer lead to a squad; the loop condition then skips it. One hit
		// member in one squad is enough for the answer.
		for (u32 m = 0; squad && m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->myWasHitFlag)
				return true;
	}
	return false;
}

void PLP_UIHandler::SetFormation(s32 aKind)
{
	if (mySpectatorFlag || !mySelection)
		return;
	// FORMATION_NONE does not reach the selection itself; it is only noted for the current group.
	if (aKind != FORMATION_NONE)
		mySelection->SetFormationKind(aKind);
	SetCurrentGroupFormation(aKind);
	if (!myMultiplayerFlag || !myPlayer || (aKind != FORMATION_BOX && aKind != FORMATION_LINE))
		return;
	const char* member = aKind == FORMATION_BOX ? "myTUIText.myBoxFormation" : "myTUIText.myLineFormation";
	myPlayer->PostGameEvent(PLP_LocText(myTextData, member).c_str(), locFormationMessageSeconds);
}

void PLP_UIHandler::SetCurrentGroupFormation(s32 aKind)
{
	// A current group outside the valid numbers, such as 0, stores nothing.
	if (mySelection && myCurrentGroup >= 1 && myCurrentGroup <= PLP_UnitSelection::ourStoredSelectionCount)
		mySelection->GetStoredSelection(myCurrentGroup - 1).myFormation = aKind;
}

// ---------------------------------------------------------------------------
// Selection upkeep

void PLP_UIHandler::SelectSquadOfUnit(PLP_Building* aBuilding, u16 aUnit)
{
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const PLP_Unit* unit = table && aUnit < PLP_UnitContainer::NUM_SLOTS ? table->GetUnit(aUnit) : nullptr;
	PLP_PredefinedSquad* squad = unit ? PrivSquad(unit->mySquadId) : nullptr;
	// A squad that is not in the current selection ends the call here, so the building is not
	// selected in its place either.
	if (!mySelection || !squad || !locHolds(mySelection->GetCurrentSelection().mySquads, squad->mySquadId))
		return;
	mySelection->RemoveSquad(squad);
	// The squad must be removed before this test: the building takes over only when that squad was
	// the last one selected.
	if (mySelection->GetCurrentSelection().IsEmpty() && myTangibleUI)
		myTangibleUI->SelectBuilding(aBuilding);
	(void)mySelection->UpdateObservers();
}

void PLP_UIHandler::OnUnitContainerChanged(u16 aUnit)
{
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const PLP_Unit* unit = table && aUnit < PLP_UnitContainer::NUM_SLOTS ? table->GetUnit(aUnit) : nullptr;
	if (!mySelection || !unit)
		return;
	PLP_PredefinedSquad* squad = PrivSquad(unit->mySquadId);
	const PLP_Unit* transport = unit->GetContainerOf();
	const PLCO_PlayerInfo* local = PrivLocalPlayer();
	// A transport that holds its passengers (they cannot act from it).
	if (transport && transport->GetContainer() && !unit->IsFreeToAct() && squad)
	{
		const bool selectedFlag = locHolds(mySelection->GetCurrentSelection().mySquads, squad->mySquadId);
		// The transport's squad takes the passengers' place in the selection only when the local
		// player owns both. Otherwise the passengers just drop out below.
		if (selectedFlag && unit->myOwner == local && transport->myOwner == local)
			if (PLP_PredefinedSquad* carrier = PrivSquad(transport->mySquadId))
				mySelection->SelectSquad(carrier, false, false);
		mySelection->RemoveSquad(squad);
	}
	// This reads the selection as the step above left it, so the carrier may already stand there
	// instead of the passengers. When all that is selected sits in this transport, the selection
	// shrinks to this unit's squad.
	if (unit->myOwner == local && squad && transport && mySelection->AreAllInContainer(mySelection->GetCurrentSelection(), transport))
	{
		mySelection->Clear();
		mySelection->SelectSquad(squad, false, false);
	}
	(void)mySelection->UpdateObservers();
}

// ---------------------------------------------------------------------------
// Camera helpers

void PLP_UIHandler::FocusCameraOnUnit(u16 aUnit)
{
	// The id is checked against the table's size before the lookup, and an empty slot ends the
	// call just below.
	if (aUnit >= PLP_UnitContainer::NUM_SLOTS)
		return;
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const PLP_Unit* unit = table ? table->GetUnit(aUnit) : nullptr;
	if (!unit)
		return;
	// The squad's lead unit stands for its squad.
	if (const PLP_PredefinedSquad* squad = PrivSquad(unit->mySquadId))
		if (const PLP_Unit* lead = squad->GetFirstAliveUnit())
			unit = lead;
	// The count rises for each unit found, even when there is no player to move the camera.
	++myUnitFocusCount;
	if (myPlayer)
		myPlayer->FocusCameraOnSquad(unit->mySquadId, ourCameraKeySeconds);
}

void PLP_UIHandler::SwitchToGameCamera(u16 aUnit)
{
	PLP_CameraManager* cameras = myPlayer ? myPlayer->GetCameraManager() : nullptr;
	// The camera is switched only when another one is active. An unknown unit id still brings the
	// main camera back, and only the focusing is skipped.
	if (cameras && cameras->GetMainCamera() && cameras->GetCurrentCamera() != cameras->GetMainCamera())
		cameras->SetActiveCamera(cameras->GetMainCamera());
	FocusCameraOnUnit(aUnit);
}

void PLP_UIHandler::RestorePreviousCamera()
{
	if (PLP_CameraManager* cameras = myPlayer ? myPlayer->GetCameraManager() : nullptr)
		cameras->ReturnToPreviousCamera();
}
