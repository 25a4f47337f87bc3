// TVNP_MatchMode_StartingScreenHandler: the match start's waiting and
// countdown (see the header).
#include "TVNP_MatchMode_StartingScreenHandler.h"

#include "PLP_Player.h"
#include "PLP_TextFormat.h"
#include "PLP_UIHandler.h"
#include "TVNP_ScreenWidget.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"

#include <string>

// Runs the screen in two phases that Update tells apart by myCountingFlag. While it is false,
// PrivUpdateWaiting counts the ready players on each side on every update and sets the status text
// and the play-now button from that. StartCounting switches to the countdown, which Update works
// out from the frame clock; at its end Update clears the flag, closes the screen and tells the UI
// handler. The play-now functions are shared by all instances, and any of them may be empty.
TVNP_MatchMode_StartingScreenHandler::TVNP_MatchMode_StartingScreenHandler(QG_Manager* aManager, PLP_Player& aView,
	const Ice* aTexts)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
{
}

bool TVNP_MatchMode_StartingScreenHandler::Activate()
{
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myText_StatusText", myStatusLabel, foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_Counter", myCounterLabel, foundFlag);
	TVNP_FindScreenWidget(myGui, "myButton_PlayNow", myPlayNowButton, foundFlag);
	// Renewed at each activation, so a failed one also stops Update and HandleEvent from using the
	// widgets.
	myFoundFlag = foundFlag;
	if (!foundFlag)
		return false;
	myPlayNowButton->SetState(QG_Widget::STATE_HIDDEN);
	myStatusLabel->SetText(u"");
	myCounterLabel->SetText(u"");
	return true;
}

// Touches no widget, so it can be called before the screen is activated. The countdown still runs
// from aStartTime then, because Update measures against the clock and does not count its own
// calls.
void TVNP_MatchMode_StartingScreenHandler::StartCounting(f32 aStartTime)
{
	myCountingFlag = true;
	myStartTime = aStartTime;
	myShownCount = 0;
}

bool TVNP_MatchMode_StartingScreenHandler::Update()
{
	if (!myFoundFlag)
		return true;
	if (!myCountingFlag)
	{
		PrivUpdateWaiting();
		return true;
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const f32 delay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMatchStartDelayTime",
		directory ? directory->GetDataRoot() : nullptr);
	// With a delay of 5, a start at 100 and the clock at 102.5, 2.5 seconds remain and the counter
	// shows 3.
	f32 remaining = delay - (QI_Time::ourCurrentTime - myStartTime);
	// Cut to 0 before the conversion to u32 below, which is undefined for negative values of -1
	// and beyond.
	if (remaining < 0.0f)
		remaining = 0.0f;
	const std::string counter = std::to_string(u32(remaining) + 1);
	const std::u16string wide(counter.begin(), counter.end());
	if (remaining > 0.0f)
	{
		// Logs each number once, although the label is written on every update.
		if (u32(remaining) + 1 != myShownCount)
			QC_LOG("Match countdown: %u", u32(remaining) + 1);
		myShownCount = u32(remaining) + 1;
		myCounterLabel->SetText(wide.c_str());
		myStatusLabel->SetText(PLP_LocText(myTexts, "myPlayer.myMatchCountdownToStart").c_str());
		return true;
	}
	// Cleared so that the screen begins with the waiting phase if it is shown again.
	myCountingFlag = false;
	QC_LOG("The match's countdown ended");
	TVNP_CloseScreenGui(myManager, myGuiId);
	// The match starts: a player without a role takes one now.
	if (PLP_UIHandler* ui = myView.GetUIHandler())
	{
		// Hands the pending ready check back unchanged and clears only the second flag.
		ui->SetMatchReadyFlags(ui->IsMatchReadyPending(), false);
		if (!ui->HasChosenRole())
			ui->RequestLayout(PLP_UIHandler::LAYOUT_ROLE);
	}
	return true;
}

void TVNP_MatchMode_StartingScreenHandler::PrivUpdateWaiting()
{
	// The players on each side.
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	s32 counts[2] = { 0, 0 };
	const PLCO_PlayerInfoTable& table = myView.GetPlayerTable();
	for (u32 slot = 0; slot < PLCO_PlayerInfoTable::ourNumPlayers; ++slot)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(slot);
		// Only players who are ready and not spectating count; an empty slot is skipped.
		if (!record || !record->myReadyFlag || record->mySpectatorFlag)
			continue;
		if (record->myTeam == teams.myFirstTeam)
			++counts[0];
		else if (record->myTeam == teams.mySecondTeam)
			++counts[1];
	}
	const PLCO_MissionInfo* mission = myView.GetMission();
	const TVNO_GameSetup* settings = mission ? mission->GetGameSettings() : nullptr;
	// Without settings both limits are 0. Every side then counts as filled, which hides the
	// play-now button.
	const s32 maximum = settings ? settings->myMaxPlayers : 0;
	const s32 perTeam = settings ? settings->myMinPlayersPerTeam : 0;
	const bool clanFlag = settings && (settings->myIsClanMatchFlag || settings->myIsTournamentMatchFlag);
	// The play-now button: only with the online service, in an open match
	// still short of players.
	const PLP_UIHandler* handler = myView.GetUIHandler();
	const bool readyPendingFlag = handler && handler->IsMatchReadyPending();
	// Calling an empty std::function throws, so each one is tested before its call.
	if (!ourPlayNow.myAvailable || !ourPlayNow.myAvailable() || clanFlag || readyPendingFlag ||
		(counts[0] >= perTeam && counts[1] >= perTeam))
		myPlayNowButton->SetState(QG_Widget::STATE_HIDDEN);
	else if (!ourPlayNow.myGroupSize || ourPlayNow.myGroupSize() <= 1)
		myPlayNowButton->SetState(QG_Widget::STATE_NORMAL);
	// With myFPMModeFlag set, the minimum on both sides is enough to move on to the ready text.
	// For a maximum of 16 and a minimum of 4, counts of 5 and 4 pass here, while without the flag
	// the screen goes on asking for players.
	const bool fullFlag = settings && settings->myFPMModeFlag && counts[0] >= perTeam && counts[1] >= perTeam;
	if (counts[0] + counts[1] == maximum || clanFlag || fullFlag)
	{
		myStatusLabel->SetText(PLP_LocText(myTexts, "myPlayer.myMatchWaitingForReady").c_str());
		return;
	}
	// The arguments follow the placeholders' order: name, present and needed players of side 1,
	// then the same for side 2.
	const std::u16string text = PLP_FormatText(PLP_LocText(myTexts, "myPlayer.myMatchWaitingForPlayers"),
		{ PLP_TextArg(PLP_Player::GetTeamName(1)), PLP_TextArg(counts[0]), PLP_TextArg(perTeam),
			PLP_TextArg(PLP_Player::GetTeamName(2)), PLP_TextArg(counts[1]), PLP_TextArg(perTeam) });
	myStatusLabel->SetText(text.c_str());
}

bool TVNP_MatchMode_StartingScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// myFoundFlag comes first because it guards the button pointer. The state test ignores a press
	// that arrives while the button is hidden.
	if (myFoundFlag && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) && anEvent.myWidgetId == myPlayNowButton->GetId() &&
		myPlayNowButton->GetState() == QG_Widget::STATE_NORMAL && ourPlayNow.myStart)
		ourPlayNow.myStart();
	return true;
}
