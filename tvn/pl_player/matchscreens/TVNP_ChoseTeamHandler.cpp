// TVNP_ChoseTeamHandler: the side choice of a multiplayer match (see the
// header).
#include "TVNP_ChoseTeamHandler.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_DominationBar.h"
#include "PLP_Player.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "TVNP_GameMode.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"

// Lets the player pick a side, an automatic side or a spectator view, and passes the choice to the
// game. Activate turns down matches without a free choice, obeys a side forced on the command
// line, or else finds and fills the widgets. A click goes through HandleEvent to JoinTeam or
// Spectate, which mark a choice as sent and not yet answered; OnChoiceAnswered records the answer
// and closes the screen. Deactivate reads both marks to decide whether the camera sweep may end.
TVNP_ChoseTeamHandler::TVNP_ChoseTeamHandler(QG_Manager* aManager, PLP_Player& aView, const Ice* aTextData)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTextData(aTextData)
{
}

bool TVNP_ChoseTeamHandler::PrivFindWidgets()
{
	bool foundFlag = true;
	// The widget type is deduced from the pointer passed in, so one lambda serves buttons, bars,
	// labels and plain widgets, all sharing one found flag.
	auto find = [this, &foundFlag]<typename W>(W*& aWidget, const char* aName) {
		TVNP_FindScreenWidget(myGui, aName, aWidget, foundFlag);
	};
	// Looked up as the screen needs them; the rest only has to exist.
	QG_Widget* required = nullptr;
	// This pointer and the one above are overwritten by each lookup that uses them and dropped on
	// return; those widgets are not touched again here.
	QG_TextLabel* requiredLabel = nullptr;
	find(myAutoButton, "myButton_AutoTeam");
	find(myTeamButtons[0], "myButton_Team1");
	find(myBars[0], "myDominationBar_Team1");
	find(myTeamLabels[0], "myTextLabel_Team1");
	find(required, "myPlate_AntiTeamStackingIcon_Left");
	find(required, "myPlate_AntiTeamStackingBG_Left");
	find(requiredLabel, "myTextLabel_AntiTeamStackingInfo_Left");
	find(requiredLabel, "myTextLabel_Team1Penalty");
	find(myTeamButtons[1], "myButton_Team2");
	find(myBars[1], "myDominationBar_Team2");
	find(myTeamLabels[1], "myTextLabel_Team2");
	find(required, "myPlate_AntiTeamStackingIcon_Right");
	find(required, "myPlate_AntiTeamStackingBG_Right");
	find(requiredLabel, "myTextLabel_AntiTeamStackingInfo_Right");
	find(requiredLabel, "myTextLabel_Team2Penalty");
	find(mySpectateButtons[0], "myButton_SpectateTeam1");
	find(mySpectateButtons[1], "myButton_SpectateTeam2");
	find(mySpectateAllButton, "myButton_SpectateAll");
	find(myGameModeLabel, "myTextLabel_GameMode");
	find(myGameModeInfoLabel, "myTextLabel_GameModeInfo");
	find(requiredLabel, "myText_Click1");
	find(requiredLabel, "myText_Click2");
	myServerPanel.Find(myGui, foundFlag);
	return foundFlag;
}

bool TVNP_ChoseTeamHandler::PrivIsOffered() const
{
	// One failed condition is enough to refuse the screen, before any widget is looked up.
	return myView.IsMultiplayer() && !myView.IsReplay() && !myView.IsClanMatch() && !myView.IsTournamentMatch();
}

bool TVNP_ChoseTeamHandler::Activate()
{
	if (!PrivIsOffered())
		return false;
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	// With a forced side the choice is sent without the screen: Activate returns false right after
	// JoinTeam. The first side wins if both options are present, because the loop stops at the
	// first hit.
	for (const auto& [name, team] : { std::pair("forceteam1", teams.myFirstTeam), std::pair("forceteam2", teams.mySecondTeam) })
	{
		if (QC_CommandLine::IsPresent(name))
		{
			JoinTeam(team);
			return false;
		}
	}
	myWidgetsFoundFlag = PrivFindWidgets();
	if (!myWidgetsFoundFlag)
		return false;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* tangible = Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myPlayState.myPlayer.myTangibleUI",
		Ice::FAIL_SILENT);
	// The bars' models come from the two teams' factions.
	const Ice* teamData = directory ? directory->GetTeams() : nullptr;
	const Ice* factions[2] = {nullptr, nullptr};
	for (u32 side = 0; side < 2; ++side)
		factions[side] = PLCO_GetSideTeamEntry(teamData, s32(side));
	for (s32 side = 0; side < 2; ++side)
	{
		// Both bars get the two factions in the same order; the state set below is what ties each
		// bar to its own side.
		if (!myBars[side]->Setup(tangible, factions[0], factions[1]))
			QC_LOG("The side choice's domination bars have no faction models");
		myBars[side]->SetState(side == 0 ? PLP_DominationBar::STATE_FIRST_TEAM : PLP_DominationBar::STATE_SECOND_TEAM);
	}
	PrivFillTexts();
	myBannerChangedFlag = false;
	myServerPanel.Show(myTextData, myMessageOfTheDay);
	// The sweep can still be running from an earlier showing, since Deactivate leaves it on while
	// no choice has gone through.
	if (!myView.IsCameraSweepOn())
		(void)myView.SetCameraSweep(true);
	const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
	// A missing record, a spectator and a team that matches neither playing side all count as no
	// side.
	mySide = !own || own->mySpectatorFlag ? SIDE_NONE
		: own->myTeam == teams.myFirstTeam ? SIDE_FIRST
		: own->myTeam == teams.mySecondTeam ? SIDE_SECOND
		: SIDE_NONE;
	QC_LOG("Side choice shown");
	return true;
}

void TVNP_ChoseTeamHandler::PrivFillTexts()
{
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	const std::u16string format = PLP_LocText(myTextData, "myTUIText.myTeamPlayersText");
	for (s32 side = 0; side < 2; ++side)
	{
		const s32 team = side == 0 ? teams.myFirstTeam : teams.mySecondTeam;
		// Names are fetched by side number (1 or 2) but players are counted by team id: the left
		// label uses GetTeamName(1) together with the count for myFirstTeam.
		const char16_t* name = PLP_Player::GetTeamName(side + 1);
		const std::u16string label = PLP_FormatText(format, { PLP_TextArg(name), PLP_TextArg(CountPlayers(team)) });
		myTeamLabels[side]->SetText(label.c_str());
		mySpectateButtons[side]->SetText(name ? name : u"");
	}
	const TVNP_GameMode* mode = myView.GetClientGameMode();
	myGameModeLabel->SetText(mode ? mode->GetName().c_str() : u"");
	myGameModeInfoLabel->SetText(mode ? mode->GetDescription().c_str() : u"");
}

bool TVNP_ChoseTeamHandler::Deactivate()
{
	const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
	const bool spectatorFlag = own && own->mySpectatorFlag;
	// A joining player needs the answer before the sweep ends; a spectator needs only to have sent
	// the choice. Leaving the screen without choosing keeps the sweep on.
	if (myView.IsCameraSweepOn() && ((myChoiceSentFlag && myChoiceAnsweredFlag) || (spectatorFlag && myChoiceSentFlag)))
		(void)myView.SetCameraSweep(false);
	return true;
}

bool TVNP_ChoseTeamHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag)
		return true;
	const s32 id = anEvent.myWidgetId;
	const bool overFlag = (anEvent.myFlags & QG_Event::FLAG_POINTER_OVER) != 0;
	// Highlighting is handled before the button-up test below, so merely moving the pointer over a
	// side button is enough.
	if (overFlag && id == myTeamButtons[0]->GetId())
		myBars[0]->Highlight();
	else if (overFlag && id == myTeamButtons[1]->GetId())
		myBars[1]->Highlight();
	if (!(anEvent.myFlags & QG_Event::FLAG_BUTTON_UP))
		return true;
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	// The automatic button can pass -1 to JoinTeam when no side could be settled, and the button
	// for spectating all passes 0 instead of a team id.
	if (id == myTeamButtons[0]->GetId())
		JoinTeam(teams.myFirstTeam);
	else if (id == myTeamButtons[1]->GetId())
		JoinTeam(teams.mySecondTeam);
	else if (id == myAutoButton->GetId())
		JoinTeam(ChooseAutomaticTeam());
	else if (id == mySpectateButtons[0]->GetId())
		Spectate(teams.myFirstTeam);
	else if (id == mySpectateButtons[1]->GetId())
		Spectate(teams.mySecondTeam);
	else if (id == mySpectateAllButton->GetId())
		Spectate(0);
	return true;
}

bool TVNP_ChoseTeamHandler::Update()
{
	// Nothing is chosen for the player: the screen waits for a click (the
	// spectate choice stays on its button).
	return true;
}

void TVNP_ChoseTeamHandler::PrivSentChoice()
{
	// Each new choice also withdraws the earlier answer, so Deactivate cannot take an old answer
	// for the new request.
	myChoiceSentFlag = true;
	myChoiceAnsweredFlag = false;
}

void TVNP_ChoseTeamHandler::JoinTeam(s32 aTeam)
{
	const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
	// A player without a record is treated like a spectator, so the shortcut below does not apply
	// and the request is sent.
	const bool spectatorFlag = !own || own->mySpectatorFlag;
	// Clicking the same side twice sends one request: the second click only moves on to the role
	// layout. Another side, or a player who is spectating in between, sends a new one.
	if (myChoiceSentFlag && aTeam == myRequestedTeam && !spectatorFlag)
	{
		// Asked for already: on to the role.
		if (PLP_UIHandler* handler = myView.GetUIHandler())
			handler->RequestLayout(PLP_UIHandler::LAYOUT_ROLE);
		return;
	}
	// Marked before the game is called; done afterwards, it would wipe out an answer given during
	// the call.
	PrivSentChoice();
	myRequestedTeam = aTeam;
	QC_LOG("Side choice sent: team %d", aTeam);
	if (PLCO_IGame* game = myView.GetGame())
		(void)game->PlayerJoinTeam(&myView, aTeam, false, true);
	// The local record takes the new team at once, without waiting for the answer. With -1 there
	// is no team to write, so the old one stays.
	if (aTeam != -1)
	{
		if (PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex()))
			record->myTeam = aTeam;
	}
}

void TVNP_ChoseTeamHandler::Spectate(s32 aTeam)
{
	PrivSentChoice();
	if (PLCO_IGame* game = myView.GetGame())
		(void)game->SpectatorJoinTeam(&myView, aTeam);
	// Set before the screen closes, because Deactivate ends the sweep for a spectator on this flag
	// and does not wait for an answer.
	if (PLCO_PlayerInfo* record = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex()))
		record->mySpectatorFlag = 1;
	PrivClose();
	if (PLP_UIHandler* handler = myView.GetUIHandler())
		handler->RequestLayout(PLP_UIHandler::LAYOUT_PLAY);
}

void TVNP_ChoseTeamHandler::OnChoiceAnswered()
{
	// Must precede the close, since Deactivate needs the answer to end the sweep for a player who
	// joined a side.
	myChoiceAnsweredFlag = true;
	QC_LOG("The host answered the side choice");
	PrivClose();
}

void TVNP_ChoseTeamHandler::PrivClose()
{
	TVNP_CloseScreenGui(myManager, myGuiId);
}

s32 TVNP_ChoseTeamHandler::CountPlayers(s32 aTeam) const
{
	const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
	s32 count = 0;
	for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(slot);
		// The local player's slot is skipped, so the label gives the number of others on that
		// side.
		if (record && record->myReadyFlag == 1 && slot != myView.GetPlayerIndex() && record->myTeam == aTeam)
			++count;
	}
	return count;
}

s32 TVNP_ChoseTeamHandler::ChooseAutomaticTeam() const
{
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	const PLCO_PlayerInfo* own = myView.GetPlayerTable().GetPlayer(myView.GetPlayerIndex());
	// With preset teams nothing is balanced: the player keeps the assigned side, and -1 is
	// returned for a spectator, a missing record or a team outside the playing pair.
	if (myView.HasPresetTeams())
	{
		if (!own || own->mySpectatorFlag)
			return -1;
		return own->myTeam == teams.myFirstTeam || own->myTeam == teams.mySecondTeam ? own->myTeam : -1;
	}
	s32 counts[2] = {0, 0};
	const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
	for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(slot);
		// The local player is left out so that a side already held does not weigh against itself:
		// in a three against three that includes the player on the first side, the counts are 2
		// and 3, and the first side is chosen again.
		if (!record || record->myReadyFlag != 1 || record->mySpectatorFlag || slot == myView.GetPlayerIndex())
			continue;
		if (record->myTeam == teams.myFirstTeam)
			++counts[0];
		else if (record->myTeam == teams.mySecondTeam)
			++counts[1];
	}
	// The smaller side wins: counts of 4 and 3 give the second team.
	if (counts[0] != counts[1])
		return counts[0] < counts[1] ? teams.myFirstTeam : teams.mySecondTeam;
	// Equal counts, including two empty sides, are settled by a random draw, so repeated calls may
	// differ.
	return QC_Random::GetFloat() < 0.5f ? teams.myFirstTeam : teams.mySecondTeam;
}
