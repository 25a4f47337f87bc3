#include "TVNG_GameMode.h"

#include "QC_Debug.h"

TVNG_GameMode::TVNG_GameMode(s32 aModeType, const Ice* aSettings)
	: TVNO_GameMode(aModeType)
	, mySettings(aSettings)
	, myWinner(NO_WINNER)
	, myGameOverReason(-1)
{
}

bool TVNG_GameMode::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
	bool aMultiplayerFlag)
{
	return LoadFromMission(aMission, aModeList, aModeName, aMultiplayerFlag);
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
	const f32 timeLeft = myMaxGameLength - GetCurrentGameLength();
	myTimeLeft = timeLeft > 0.0f ? timeLeft : 0.0f;
	if (myTimeLeft <= 0.0f)
		GameOver(GetCurrentWinner(), REASON_TIME_OUT);
}

void TVNG_GameMode::GameOver(s32 aWinner, s32 aReason)
{
	if (IsGameOver())
		return;
	myWinner = aWinner;
	myGameOverReason = aReason;
	myGameState = STATE_OVER;
	QC_LOG("TVNG_GameMode::GameOver(): winner %d, reason %d", aWinner, aReason);
}
