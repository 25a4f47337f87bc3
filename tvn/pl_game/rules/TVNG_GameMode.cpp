/*
 * Runs the match clock and carries the end of a match from the decision to the message the players
 * get. Update and SetWinningTeam go through GameOver, which settles winner and reason once and
 * then either leaves the rest to a script or calls EndMatch. myGameState records how far this has
 * come and makes later GameOver calls return early. The remaining helpers pass mode data and
 * objectives to the players through the current match context.
 */
#include "TVNG_GameMode.h"

#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLG_MatchContext.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_TickBalance.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_Python.h"

TVNG_GameMode::TVNG_GameMode(s32 aModeType, const Ice* aSettings)
	: TVNO_GameMode(aModeType)
	, PLCO_Persistent<TVNG_GameMode>(1)
	, mySettings(aSettings)
	, myWinner(NO_WINNER)
	, myGameOverReason(-1)
	, myTeamCommandPoints{ 0, 0 }
	, myExtendGameTime(0.0f)
	, myOvertimeFlag(false)
	, myNoOvertimeFlag(false)
{
	// Only registered here; Init takes the saved values over, once a derived constructor has added
	// its own members.
	AddMemoryMember("myGameState", &myGameState);
	AddMemoryMember("myTimeLeft", &myTimeLeft);
	AddMemoryMember("myHoldFlag", &myHoldFlag);
	AddMemoryMember("myGameTimeStartedFlag", &myGameTimeStartedFlag);
	AddTimeMember("myGameTimeStart", &myGameTimeStart);
	AddMemoryMember("myGameLength", &myGameLength);
	AddMemoryMember("myWinner", &myWinner);
	AddMemoryMember("myGameOverReason", &myGameOverReason);
	AddMemoryMember("myTeamCommandPoints", &myTeamCommandPoints);
	AddMemoryMember("myOvertimeFlag", &myOvertimeFlag);
}

bool TVNG_GameMode::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
	bool aMultiplayerFlag)
{
	const bool loadedFlag = LoadFromMission(aMission, aModeList, aModeName, aMultiplayerFlag);
	// The saved state goes over what the settings start with.
	(void)LoadMembers();
	// The answer concerns the settings alone; the result of LoadMembers does not make the start
	// fail.
	return loadedFlag;
}

bool TVNG_GameMode::StartGameTime()
{
	TVNO_GameMode::StartGameTime();
	// Shows the full length at once, before the first Update works out what is left.
	myTimeLeft = myMaxGameLength;
	return true;
}

void TVNG_GameMode::Update()
{
	if (!IsGameRunning() || !myGameTimeStartedFlag || myHoldFlag)
		return;
	// With a length of 1200 and 1180 seconds played, 20 are left; at 1205 the value is held at 0
	// and the match ends. During a hold myTimeLeft keeps its last value.
	const f32 timeLeft = myMaxGameLength - GetCurrentGameLength();
	myTimeLeft = timeLeft > 0.0f ? timeLeft : 0.0f;
	// GetCurrentWinner answers a team id while GameOver takes a winner index; NO_WINNER becomes
	// WINNER_NONE on the way.
	if (myTimeLeft <= 0.0f)
		GameOver(WinnerIndexOfTeam(GetCurrentWinner()), REASON_TIME_OUT);
}

// A query that can also change the state: once it has closed an empty match, GameOver returns
// early and raises no win event.
bool TVNG_GameMode::IsGameOver()
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (game && myGameTimeStartedFlag && myGameState == STATE_RUNNING && !game->IsMatchMode() &&
		game->GetPlayers().CountConnectedPlayers() == 0)
		myGameState = STATE_OVER;
	return TVNO_GameMode::IsGameOver();
}

// Index 0 is team 1 while team id 0 is nobody, so the two must not be mixed: an unconverted 0
// would hand team 1 the win.
s32 TVNG_GameMode::TeamOfWinnerIndex(s32 aWinnerIndex)
{
	switch (aWinnerIndex)
	{
	case WINNER_TEAM_1: return PLG_PlayerContainer::TEAM_1;
	case WINNER_TEAM_2: return PLG_PlayerContainer::TEAM_2;
	default: return NO_WINNER;
	}
}

s32 TVNG_GameMode::WinnerIndexOfTeam(s32 aTeam)
{
	switch (aTeam)
	{
	case PLG_PlayerContainer::TEAM_1: return WINNER_TEAM_1;
	case PLG_PlayerContainer::TEAM_2: return WINNER_TEAM_2;
	default: return WINNER_NONE;
	}
}

void TVNG_GameMode::GameOver(s32 aWinnerIndex, s32 aReason)
{
	// The rules may decide the same end twice in one check (a mode's tick
	// limit and its time-out); the match ends once.
	if (myGameOverReason >= 0 || myGameState == STATE_OVER)
		return;
	// State, winner and reason are set before the script runs, so a handler that calls
	// SetWinningTeam is stopped by the test above.
	myGameState = STATE_ENDING;
	myWinner = TeamOfWinnerIndex(aWinnerIndex);
	myGameOverReason = aReason;
	myTimeLeft = 0.0f;
	QC_LOG("Game over. Winner: %d", aWinnerIndex);
	PrivWriteWinLog();
	// A script that handles the win ends the match itself; one whose handler
	// failed leaves the end to the rules.
	if (TVNG_Python* script = TVNG_Python::ourInstance)
	{
		// The script gets the team id, not the index. After CALL_RAN the state stays at 2 until
		// EndMatch is called.
		if (script->CallScriptedEventArgs("OnGameWin", "i", myWinner) == TVNG_Python::CALL_RAN)
			return;
	}
	EndMatch(myWinner, aReason);
}

// Meant to run once per match, as each call sends the end to the players again. aTeam and aReason
// go only to the players; myWinner keeps what GameOver stored.
void TVNG_GameMode::EndMatch(s32 aTeam, s32 aReason)
{
	if (PLG_MatchContext* game = PLG_MatchContext::Current())
	{
		PLG_PlayerContainer& players = game->GetPlayers();
		players.SetGameModeData(DATA_GAME_STATE, static_cast<s32>(STATE_ENDING));
		players.ReportPlayerStats(-1);
		players.TeamWins(aTeam, static_cast<u8>(aReason));
	}
	// Stands outside the test so that the mode is over even without a match context.
	myGameState = STATE_OVER;
}

// Team 1 gives index 0, team 2 gives 1, and every other number gives WINNER_NONE. The answer is
// true even when the match had already ended and nothing changed.
bool TVNG_GameMode::SetWinningTeam(s32 aTeam)
{
	// A single-player match reports its result to the statistics service
	// when the game does its end-of-match accounting.
	GameOver(aTeam >= 1 ? WinnerIndexOfTeam(aTeam) : WINNER_NONE, REASON_WINNING_TEAM_SET);
	return true;
}

bool TVNG_GameMode::SendGameModeData(PLCO_IPlayer& aPlayer)
{
	(void)aPlayer.SetGameModeData_Float(DATA_TIME_LEFT, myTimeLeft);
	(void)aPlayer.SetGameModeData_Int(DATA_GAME_STATE, myGameState);
	(void)aPlayer.SetGameModeData_Int(DATA_MODE_TYPE, myModeType);
	(void)aPlayer.SetGameModeData_Int(DATA_HOLD, myHoldFlag ? 1 : 0);
	// An item the player refuses is ignored, so it does not fail the player's start.
	return true;
}

// Takes a snapshot: the counts do not follow a capture until this runs again. Without a container
// both are 0.
void TVNG_GameMode::UpdateTeamCommandPointCounts()
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	myTeamCommandPoints[0] = points ? points->CountOwnedBy(PLG_PlayerContainer::TEAM_1) : 0;
	myTeamCommandPoints[1] = points ? points->CountOwnedBy(PLG_PlayerContainer::TEAM_2) : 0;
}

void TVNG_GameMode::SetPaused(bool aPausedFlag)
{
	// Update returns early while this is set, so the time cannot run out during a pause.
	myHoldFlag = aPausedFlag;
	PrivSendToAll(DATA_HOLD, aPausedFlag ? 1 : 0);
}

// The argument's type picks the overload: the 1 or 0 of SetPaused goes out as an integer, an f32
// through the one below.
void TVNG_GameMode::PrivSendToAll(u8 anItem, s32 aValue)
{
	if (PLG_MatchContext* game = PLG_MatchContext::Current())
		game->GetPlayers().SetGameModeData(anItem, aValue);
}

void TVNG_GameMode::PrivSendToAll(u8 anItem, f32 aValue)
{
	if (PLG_MatchContext* game = PLG_MatchContext::Current())
		game->GetPlayers().SetGameModeData(anItem, aValue);
}

TVNG_CommandPoint* TVNG_GameMode::FindPoint(s32 anId)
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	return anId != NO_POINT && points ? points->FindCommandPoint(anId) : nullptr;
}

void TVNG_GameMode::TellObjectiveToTeam(s32 aTeam, const TVNG_CommandPoint& aPoint, s32 aKind, s32 aState)
{
	if (PLG_MatchContext* game = PLG_MatchContext::Current())
	{
		const QC_Vector3f& at = aPoint.GetPosition();
		game->GetPlayers().SetObjective(aTeam, u32(aPoint.GetId()), at.x, at.y, at.z, aKind, aState);
	}
}

void TVNG_GameMode::TellObjectiveToSlot(s32 aSlot, const TVNG_CommandPoint& aPoint, s32 aKind, s32 aState)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// The sign is tested before the cast, since -1 as a u32 would be slot 4294967295.
	const PLG_Player* record = game && aSlot >= 0 ? game->GetPlayers().GetSlot(u32(aSlot)) : nullptr;
	if (!record || !record->myPlayer)
		return;
	const QC_Vector3f& at = aPoint.GetPosition();
	(void)record->myPlayer->SetObjective(u32(aPoint.GetId()), 0, false, -1, at.x, at.y, at.z, aKind, aState);
}

// Takes the container and players that are current at the call and passes null for one that is
// missing, so it belongs after both exist.
PLG_TickBalance* TVNG_GameMode::MakeTickBalance(const PLCO_MissionInfo& aMission)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	return new PLG_TickBalance(TVNG_CommandPointContainer::GetCurrent(), game ? &game->GetPlayers() : nullptr,
		aMission.GetBalanceTicksPerTeam());
}
