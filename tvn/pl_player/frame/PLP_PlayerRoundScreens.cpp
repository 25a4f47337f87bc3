// PLP_Player: the match-mode and assault screens and the two bars: their
// creation with the in-game screens, what they read of the match, the ready
// check and the countdown of a match-mode server, and the assault states.
#include "PLP_Player.h"

#include "PLP_ChatManager.h"
#include "PLP_DominationBar.h"
#include "PLP_HudInput.h"
#include "PLP_UIHandler.h"
#include "TVNP_AssaultRoundStartHandler.h"
#include "TVNP_AssaultSummaryHandler.h"
#include "TVNP_AssaultWaitHandler.h"
#include "TVNP_AssultBarHandler.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_DominationBarHandler.h"
#include "TVNP_GameMode.h"
#include "TVNP_MatchMode_ReadyScreenHandler.h"
#include "TVNP_MatchMode_StartingScreenHandler.h"
#include "TVNP_RoundFacts.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "QI_Time.h"

#include <cstring>

namespace
{
	// Null while there is no chat manager. The screens are handed the result as it is.
	const Ice* locGameText()
	{
		const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
		return chat ? chat->GetGameText() : nullptr;
	}
}

// Takes a snapshot of the match for the round screens, which call it through the source made in
// PrivCreateRoundScreen. Points are appended to myPoints without clearing it, so the caller should
// pass facts with an empty list or the points would appear twice.
void PLP_Player::FillRoundFacts(TVNP_RoundFacts& aFactsOut) const
{
	const PLCO_TeamPair& teams = GetPlayingTeams();
	aFactsOut.myFirstTeam = teams.myFirstTeam;
	aFactsOut.mySecondTeam = teams.mySecondTeam;
	const s32 team = PrivOwnTeam();
	aFactsOut.myLocalTeam = team;
	// Sides count from 1 here, with 0 for a player on neither team. With teams 1 and 3 playing, a
	// player of team 3 gets side 2. The flag prefabs below are indexed from 0 instead.
	aFactsOut.myLocalSide = team == teams.myFirstTeam ? 1 : team == teams.mySecondTeam ? 2 : 0;
	aFactsOut.myRound1Times = myCommandPoints.myRound1Times;
	aFactsOut.myRound2Times = myCommandPoints.myRound2Times;
	aFactsOut.mySinglePlayerFlag = !myMultiplayerFlag;
	// Without a game mode these fields keep the values aFactsOut came with.
	if (const TVNP_GameMode* mode = myClientGameMode.get())
	{
		aFactsOut.myState = mode->GetAssaultPhase();
		aFactsOut.myTimeValue = mode->myTimeValue;
		aFactsOut.myFloat4 = mode->myMaxGameLength;
		aFactsOut.myModeKind = mode->GetKind();
		aFactsOut.myClockRunningFlag = mode->IsRoundRunning();
	}
	if (myUIHandler)
	{
		aFactsOut.myPlatesShownFlag = myUIHandler->ArePlatesShown();
		aFactsOut.myStrategicMapFlag = PLP_HudIsStrategicMapOpen();
	}
	if (const TVNP_CommandPointContainer* points = myClientCommandPoints.get())
	{
		for (s32 i = 0; i < points->Count(); ++i)
		{
			const TVNP_CommandPoint* point = points->Get(i);
			if (!point)
				continue;
			TVNP_RoundPoint entry;
			// The number is the place in the container plus one, and places without a point still
			// count: if the second place is empty, the third point is still number 3.
			entry.myIndex = i + 1;
			entry.myOrder = point->GetAssaultCaptureOrder();
			entry.myActiveFlag = point->IsActive();
			entry.myOwner = point->GetOwner();
			// A point weighs its perimeter points, at least one.
			entry.myWeight = point->GetPerimeterPointCount() > 0 ? point->GetPerimeterPointCount() : 1;
			entry.myName = point->GetUiName();
			aFactsOut.myPoints.push_back(entry);
		}
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* teamData = directory ? directory->GetTeams() : nullptr;
	for (u32 side = 0; side < 2; ++side)
	{
		// Entry 0 is the first side's flag and entry 1 the second's. A side without a prefab gets
		// an empty name, so the field is never built from a null pointer.
		const Ice* record = PLCO_GetSideTeamEntry(teamData, s32(side));
		const char* prefab = Ice::GetMemberValue(record, "myIconFlagPrefab", Ice::FAIL_SILENT);
		aFactsOut.myFlagPrefabs[side] = prefab ? prefab : "";
	}
}

// The return value tells whether the name belongs to this maker, and aFailedOut whether making the
// screen failed. SetUpGuis stops on true with the flag set, and tries its next maker on false.
bool PLP_Player::PrivCreateRoundScreen(const char* aClassName, bool& aFailedOut)
{
	aFailedOut = false;
	const Ice* texts = locGameText();
	// Each call of the source reads the match afresh. It captures the player, so the player has to
	// outlive every screen that holds it.
	TVNP_RoundSource source = [this](TVNP_RoundFacts& aFactsOut) { FillRoundFacts(aFactsOut); };
	std::unique_ptr<QG_Handler> screen;
	if (std::strcmp(aClassName, "TVNP_MatchMode_ReadyScreenHandler") == 0)
		screen = std::make_unique<TVNP_MatchMode_ReadyScreenHandler>(myGuiManager, *this);
	else if (std::strcmp(aClassName, "TVNP_MatchMode_StartingScreenHandler") == 0)
	{
		auto timer = std::make_unique<TVNP_MatchMode_StartingScreenHandler>(myGuiManager, *this, texts);
		// The plain pointer is for StartMatchCountdown. Ownership goes to myRoundScreens at the
		// end, so the pointer is good as long as that entry stays there.
		myMatchTimerScreen = timer.get();
		screen = std::move(timer);
	}
	else if (std::strcmp(aClassName, "TVNP_AssaultRoundStartHandler") == 0)
	{
		myRoundStartScreen = TVNP_AssaultRoundStartHandler::Create(myGuiManager, texts, source);
		screen.reset(myRoundStartScreen);
	}
	else if (std::strcmp(aClassName, "TVNP_AssaultWaitHandler") == 0)
	{
		myAssaultWaitScreen = TVNP_AssaultWaitHandler::Create(myGuiManager, texts, source);
		screen.reset(myAssaultWaitScreen);
		// The screen table lists the summary before the wait screen, so the link between them can
		// only be made here. Changing that order would leave the summary without its wait screen.
		if (mySummaryScreen)
			mySummaryScreen->SetWaitScreen(myAssaultWaitScreen);
	}
	else if (std::strcmp(aClassName, "TVNP_AssaultSummaryHandler") == 0)
	{
		// The wait screen is made after the summary, which is then given it.
		mySummaryScreen = TVNP_AssaultSummaryHandler::Create(myGuiManager, texts, source, nullptr);
		screen.reset(mySummaryScreen);
	}
	else if (std::strcmp(aClassName, "TVNP_AssultBarHandler") == 0)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		// The bar gives a flash speed while FlashWidget wants a period, hence the reciprocal: a
		// speed of 4 becomes 0.25 seconds. A speed of zero or less is passed as 0, for which
		// FlashWidget takes its default period.
		screen = std::make_unique<TVNP_AssultBarHandler>(myGuiManager, directory ? directory->GetDataRoot() : nullptr,
			GetCursor(), source, [this](QG_Widget* aWidget, f32 aSeconds, f32 aSpeed) {
				(void)FlashWidget(aWidget, aSeconds, 0xFFFFFFFFu, aSpeed > 0.0f ? 1.0f / aSpeed : 0.0f);
			});
	}
	else if (std::strcmp(aClassName, "TVNP_DominationBarHandler") == 0)
	{
		// The bar gets two callbacks: the first sets up its models and emblems, the second hands
		// it a newly read frame.
		screen = std::make_unique<TVNP_DominationBarHandler>(myGuiManager, texts, source, [this](PLP_DominationBar& aBar) {
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			const Ice* root = directory ? directory->GetDataRoot() : nullptr;
			const Ice* tangible = Ice::GetMember(root, "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT);
			const Ice* teamData = directory ? directory->GetTeams() : nullptr;
			const Ice* factions[2] = { nullptr, nullptr };
			for (u32 side = 0; side < 2; ++side)
				factions[side] = PLCO_GetSideTeamEntry(teamData, s32(side));
			// Missing faction models are logged and no more; the emblems are still set and the
			// callback reports success.
			if (!aBar.Setup(tangible, factions[0], factions[1]))
				QC_LOG("The domination bar has no faction models");
			aBar.SetClanEmblems(PLP_DominationBar::IsLocalTeamFirst(*this, &GetPlayingTeams()));
			return true;
		}, [this](PLP_DominationBar& aBar) { aBar.SetFrame(PLP_DominationBar::ReadFrame(*this, &GetPlayingTeams())); });
	}
	else
		return false;
	// Reached with null when one of the Create calls returned nothing. The name was still
	// recognised, so the answer is true with the failure flag set.
	if (!screen)
	{
		aFailedOut = true;
		return true;
	}
	myRoundScreens.push_back(std::move(screen));
	return true;
}

// Replays and spectators have no ready check, so for them this does nothing.
void PLP_Player::OpenMatchModeReadyScreen()
{
	if (myReplayFlag || IsSpectator() || !myGuiManager)
		return;
	(void)myGuiManager->ActivateGui(s32(QC_HashString(TVNP_MatchMode_ReadyScreenHandler::ourGuiName)), 0);
}

void PLP_Player::StartMatchCountdown(f32 aStartTime)
{
	// The flags are set before the early return below, so a replay or a player without the timer
	// screen gets them too. The pending flag is passed back unchanged and only the second one is
	// turned on.
	if (myUIHandler)
		myUIHandler->SetMatchReadyFlags(myUIHandler->IsMatchReadyPending(), true);
	if (!myMatchTimerScreen || myReplayFlag || !myGuiManager)
		return;
	// The count is started before the GUI is activated, so the screen has its start time when it
	// opens.
	myMatchTimerScreen->StartCounting(aStartTime);
	QC_LOG("The match's countdown started");
	(void)myGuiManager->ActivateGui(s32(QC_HashString(TVNP_MatchMode_StartingScreenHandler::ourGuiName)), 0);
}

// States 1 and 3 open the round start screen, states 2 and 4 lead to the summary. Anything outside
// 1 to 4 is ignored and leaves a pending state as it was.
void PLP_Player::SetAssaultState(s32 aState)
{
	if (aState < 1 || aState > 4)
		return;
	// Until the drop zone is set the state is only remembered, and a later one replaces it.
	// Replays skip the wait and show each state at once.
	if (myUIHandler && !myUIHandler->HasSetDropZone() && !myReplayFlag)
	{
		// Shown once the drop zone is set (the combat screen's activation).
		myPendingAssaultState = aState;
		// State 2 before the drop zone is set shows the second round's wait layout in place of the
		// summary, with its time marked as unknown.
		if (aState == 2)
		{
			if (myAssaultWaitScreen)
				myAssaultWaitScreen->SetUnknownTime(true);
			myUIHandler->RequestLayout(PLP_UIHandler::LAYOUT_ASSAULT_ROUND_2);
		}
		return;
	}
	// The state is shown now, so nothing may stay pending, or ShowPendingAssaultState would open
	// the round start screen again.
	myPendingAssaultState = 0;
	if (aState == 1 || aState == 3)
	{
		if (myRoundStartScreen)
			myRoundStartScreen->Open();
		return;
	}
	// States 2 and 4 arrive here. The end time is an absolute one, the current time plus the
	// countdown, and is set before the layout that shows the summary is requested.
	if (mySummaryScreen)
		mySummaryScreen->SetEndTime(QI_Time::ourCurrentTime + TVNP_AssaultSummaryHandler::ourCountdownSeconds);
	if (myUIHandler)
		myUIHandler->RequestLayout(PLP_UIHandler::LAYOUT_SUMMARY);
}

void PLP_Player::ShowPendingAssaultState()
{
	// Only the round start states are opened late. A pending 2 or 4 opens nothing here and is just
	// cleared below.
	if (myPendingAssaultState == 1 || myPendingAssaultState == 3)
	{
		if (myRoundStartScreen)
			myRoundStartScreen->Open();
	}
	myPendingAssaultState = 0;
}
