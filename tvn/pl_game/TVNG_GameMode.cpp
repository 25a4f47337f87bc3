/*
 * Runs the match clock and keeps the result of the match. The constructor registers the state with
 * the persistence base, and Init reads the settings before saved values replace them. Update then
 * works out the time left on each step until GameOver fixes winner and reason.
 */
#include "TVNG_GameMode.h"

#include "QC_Debug.h"

TVNG_GameMode::TVNG_GameMode(s32 aModeType, const Ice* aSettings)
	: TVNO_GameMode(aModeType)
	, PLCO_Persistent<TVNG_GameMode>(1)
	, mySettings(aSettings)
	, myWinner(NO_WINNER)
	, myGameOverReason(-1)
{
	AddMemoryMember("myGameState", &myGameState);
	AddMemoryMember("myTimeLeft", &myTimeLeft);
	AddMemoryMember("myHoldFlag", &myHoldFlag);
	AddMemoryMember("myGameTimeStartedFlag", &myGameTimeStartedFlag);
	AddTimeMember("myGameTimeStart", &myGameTimeStart);
	AddMemoryMember("myGameLength", &myGameLength);
	AddMemoryMember("myWinner", &myWinner);
	AddMemoryMember("myGameOverReason", &myGameOverReason);
}

bool TVNG_GameMode::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
	bool aMultiplayerFlag)
{
	const bool loadedFlag = LoadFromMission(aMission, aModeList, aModeName, aMultiplayerFlag);
	// The saved state goes over what the settings start with.
	(void)LoadMembers();
	// Reports just whether the settings were found; the outcome of loading saved state does not
	// reach the caller.
	return loadedFlag;
}

bool TVNG_GameMode::StartGameTime()
{
	TVNO_GameMode::StartGameTime();
	myTimeLeft = myMaxGameLength;
	return true;
}

void TVNG_GameMode::Update()
{
	if (!IsGameRunning() || !myGameTimeStartedFlag || myHoldFlag)
		return;
	// Worked out afresh from the clock, so no rounding error builds up over the steps. With a
	// maximum of 1200 and 1203 played this is -3, which is stored as 0 and ends the match.
	const f32 timeLeft = myMaxGameLength - GetCurrentGameLength();
	myTimeLeft = timeLeft > 0.0f ? timeLeft : 0.0f;
	if (myTimeLeft <= 0.0f)
		GameOver(GetCurrentWinner(), REASON_TIME_OUT);
}

void TVNG_GameMode::GameOver(s32 aWinner, s32 aReason)
{
	// The first result stands: a time-out that follows a walk-over leaves winner and reason 2
	// untouched.
	if (IsGameOver())
		return;
	myWinner = aWinner;
	myGameOverReason = aReason;
	myGameState = STATE_OVER;
	QC_LOG("TVNG_GameMode::GameOver(): winner %d, reason %d", aWinner, aReason);
}
