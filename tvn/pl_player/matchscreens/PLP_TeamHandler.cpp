// PLP_TeamHandler: the team-mates and the hand-over of squads (see the
// header).
#include "PLP_TeamHandler.h"

#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleUI.h"
#include "PLP_UIHandler.h"
#include "PLP_UnitSelection.h"
#include "TVNP_VisualConfig.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"

#include <cstdio>

// Shows one row for each player on the local player's team and turns a click on a row's button
// into a change of owner for the selected squads. Activate finds the widgets and sets the flag
// without which Update and HandleEvent return at once. Update pairs each shown row with a player
// record, and HandleEvent hands the clicked row's record to GiveUnits. Rows are packed in slot
// order, so a row index is not a player slot.
PLP_TeamHandler::PLP_TeamHandler(QG_Manager* aManager, PLP_Player& aView, PLP_UnitSelection* aSelection)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, mySelection(aSelection)
{
}

bool PLP_TeamHandler::Activate()
{
	// Cleared first, so a lookup that fails halfway leaves Update and HandleEvent idle instead of
	// working with an incomplete set of widgets.
	myWidgetsFoundFlag = false;
	char name[32];
	for (s32 n = 0; n < ourNumRows; ++n)
	{
		std::snprintf(name, sizeof(name), "PlayerName%d", n + 1);
		myNames[n] = dynamic_cast<QG_TextLabel*>(myGui ? myGui->GetBaseWidget(name, true) : nullptr);
		if (!myNames[n])
		{
			QC_ERROR("PLP_TeamHandler::Activate() failed, missing PlayerName textlabel.");
			return false;
		}
		std::snprintf(name, sizeof(name), "GiveUnits%d", n + 1);
		// myGui needs no second null test: without it the name lookup above gave null and
		// returned.
		myGiveButtons[n] = dynamic_cast<QG_Button*>(myGui->GetBaseWidget(name, true));
		if (!myGiveButtons[n])
		{
			QC_ERROR("PLP_TeamHandler::Activate() failed, missing GiveUnits button.");
			return false;
		}
	}
	myWidgetsFoundFlag = true;
	return Update();
}

bool PLP_TeamHandler::PrivCanGive() const
{
	// The empty test must come first, because mySquads[0] is read right after it.
	if (!mySelection || mySelection->GetCurrentSelection().IsEmpty())
		return false;
	const PLP_PredefinedSquad* first = myView.GetSquads().GetSquad(mySelection->GetCurrentSelection().mySquads[0]);
	return first && first->GetFirstAliveUnit();
}

bool PLP_TeamHandler::Update()
{
	if (!myWidgetsFoundFlag)
		return true;
	const bool giveFlag = PrivCanGive();
	const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
	const PLCO_PlayerInfo* own = table.GetPlayer(myView.GetPlayerIndex());
	s32 row = 0;
	// Without a record for the local player the loop does not run at all, and every row ends up
	// hidden.
	for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers && own; ++slot)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(slot);
		// In use, not leaving (state 2), on the own team.
		if (!record || !record->myReadyFlag || record->myStateValue == 2 || record->myTeam != own->myTeam)
			continue;
		myNames[row]->SetTextAndColor(record->myName, TVNP_VisualConfig::GetInstance().GetPlayerColor(*record));
		myNames[row]->SetState(QG_Widget::STATE_NORMAL);
		myGiveButtons[row]->SetState(giveFlag && record != own ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
		myRowPlayers[row] = record;
		++row;
	}
	myNumShownRows = row;
	// Goes on from the last filled row: with three players on the team, rows 0 to 2 are shown and
	// rows 3 to 15 are hidden and lose their record.
	for (; row < ourNumRows; ++row)
	{
		myNames[row]->SetState(QG_Widget::STATE_HIDDEN);
		myGiveButtons[row]->SetState(QG_Widget::STATE_HIDDEN);
		myRowPlayers[row] = nullptr;
	}
	return true;
}

bool PLP_TeamHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag)
		return true;
	const PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent();
	const PLP_UIHandler* handler = myView.GetUIHandler();
	// Leaves before CancelWorldMouseInput, so a busy pointer or tactical-aid targeting keeps its
	// mouse input in the world.
	if ((tangible && tangible->GetPointerBusyFlag()) || (handler && handler->IsTacticalAidTargeting()))
		return true;
	myView.CancelWorldMouseInput();
	if (!(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	for (s32 n = 0; n < myNumShownRows; ++n)
	{
		if (anEvent.myWidgetId == myGiveButtons[n]->GetId() && myRowPlayers[n])
		{
			(void)GiveUnits(myRowPlayers[n]);
			return true;
		}
	}
	return true;
}

bool PLP_TeamHandler::GiveUnits(const PLCO_PlayerInfo* aPlayer)
{
	if (!aPlayer || !mySelection || mySelection->GetCurrentSelection().IsEmpty())
		return false;
	const QC_GrowingArray<s32>& squads = mySelection->GetCurrentSelection().mySquads;
	for (s32 i = 0; i < squads.Count(); ++i)
	{
		if (PLP_PredefinedSquad* squad = myView.GetSquads().GetSquad(squads[i]))
			squad->SetOwner(aPlayer);
	}
	return true;
}
