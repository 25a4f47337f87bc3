/*
 * Runs a match that two teams decide by ticks. While the match runs, Update counts the clock down
 * and steps the tick balance, and at timed checks it recounts the held points, then tests the tick
 * limit, total domination and the time, in that order. The constructor registers the saved
 * members, Init creates the tick balance, and StartGameLogic sets the running state that Update
 * waits for. Update uses myTickBalance without a null test, so Init must have succeeded first. The
 * loading state noted on construction steers Init and StartGameLogic, and the latter clears it.
 */
#include "TVNG_ModeDomination.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLG_MatchContext.h"
#include "PLG_PlayerContainer.h"
#include "PLG_TickBalance.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_CommandPointContainer.h"

namespace
{
	const char* const locDominationName = "Domination";
	constexpr f32 locCheckInterval = f32(TVNG_ModeDomination::CHECK_INTERVAL_MS) / 1000.0f;
	constexpr f32 locZoneIncreaseInterval = 5.0f;
	constexpr f32 locFirstZoneIncrease = 60.0f;
}

TVNG_ModeDomination::TVNG_ModeDomination(const Ice* aSettings)
	: TVNG_GameMode(MODE_DOMINATION, aSettings)
	, myRemainingTime(1200.0f)
	, myNextCheck(1.0f)
	, myNextDeploymentZoneIncreaseTime(1.0f)
	, myStartDeploymentZoneSize{ 0.0f, 0.0f }
	, myTickBalance(nullptr)
	, myDomTotalDominationFactor(0)
	, myLoadedFlag(PLCO_PersistenceManager::IsLoading())
{
	// The base's members come first; the saved state is taken at the end of
	// Init.
	AddMemoryMember("myRemainingTime", &myRemainingTime);
	AddMemoryMember("myStartDeploymentZoneSize", &myStartDeploymentZoneSize);
	// These two are points on the QI_Time clock and so are registered as times; myRemainingTime is
	// a duration that counts down and is saved as a plain value.
	AddTimeMember("myNextDeploymentZoneIncreaseTime", &myNextDeploymentZoneIncreaseTime);
	AddTimeMember("myNextCheck", &myNextCheck);
	// The factor a script changed outlasts a save (the mode data gives only
	// its start).
	AddMemoryMember("myDomTotalDominationFactor", &myDomTotalDominationFactor);
}

TVNG_ModeDomination::~TVNG_ModeDomination()
{
	delete myTickBalance;
}

bool TVNG_ModeDomination::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* /*aModeName*/,
	bool aMultiplayerFlag)
{
	if (!TVNG_GameMode::Init(aMission, aModeList, locDominationName, aMultiplayerFlag))
		return false;
	myStartDeploymentZoneSize[0] = aMission.GetDeploymentZoneStartingSize(1);
	myStartDeploymentZoneSize[1] = aMission.GetDeploymentZoneStartingSize(2);
	// Freeing the old balance keeps a second Init from leaking it; on the first call the pointer
	// is null and the delete does nothing.
	delete myTickBalance;
	myTickBalance = MakeTickBalance(aMission);
	const Ice* settings = Ice::GetMember(aModeList, locDominationName, Ice::FAIL_SILENT);
	// A loaded match keeps the factor it was saved with (the script may have
	// changed it).
	if (!myLoadedFlag)
		myDomTotalDominationFactor = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myDomTotalDominationFactor", settings);
	// The mode data gives minutes and the clock runs in seconds, so 5 becomes 300. A value of
	// exactly 0 switches overtime off.
	myExtendGameTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myExtendGameTime", settings) * 60.0f;
	myNoOvertimeFlag = myExtendGameTime == 0.0f;
	// A match loaded in overtime stays in it.
	if (!myLoadedFlag)
		myOvertimeFlag = false;
	return true;
}

bool TVNG_ModeDomination::StartGameLogic()
{
	myGameState = STATE_RUNNING;
	// A loaded match keeps its time only when its clock had run: a save
	// taken before the start holds the unstarted default.
	if (!myLoadedFlag || !myGameTimeStartedFlag)
	{
		myRemainingTime = myMaxGameLength;
		myNextDeploymentZoneIncreaseTime = QI_Time::ourCurrentTime + locFirstZoneIncrease;
	}
	myLoadedFlag = false;
	return true;
}

void TVNG_ModeDomination::Update()
{
	if (myGameState != STATE_RUNNING || myHoldFlag)
		return;
	myRemainingTime -= QI_Time::ourElapsedTime;
	myTimeLeft = myRemainingTime;
	myTickBalance->Step();
	const f32 now = QI_Time::ourCurrentTime;
	if (myNextCheck > now)
		return;
	// Counted from now and not from the time the check was due, so a long frame leads to one
	// check, not several in a row: a check at 10.2 s puts the next at 10.7 s or later.
	myNextCheck = now + locCheckInterval;
	// Must come before the total-domination check, which compares these counts.
	UpdateTeamCommandPointCounts();
	if (now > myNextDeploymentZoneIncreaseTime)
		myNextDeploymentZoneIncreaseTime = now + locZoneIncreaseInterval;
	PrivCheckTickLimit();
	PrivCheckTotalDomination();
	// Once overtime has begun, CheckTimeUp runs at every check, so the first lead in ticks ends
	// the match before the extension has run out.
	if (myRemainingTime < 0.0f || myOvertimeFlag)
		CheckTimeUp();
}

void TVNG_ModeDomination::PrivCheckTickLimit()
{
	const s32 total = myTickBalance->GetTotalTicks();
	if (myTickBalance->GetTeam1Ticks() == total)
	{
		myGameState = STATE_ENDING;
		GameOver(WINNER_TEAM_1, REASON_RULES);
	}
	else if (myTickBalance->GetTeam2Ticks() == total)
	{
		myGameState = STATE_ENDING;
		GameOver(WINNER_TEAM_2, REASON_RULES);
	}
}

void TVNG_ModeDomination::PrivCheckTotalDomination()
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	if (!points || points->GetCount() == 0)
		return;
	const s32 held = points->CountActiveCapturable();
	PLG_MatchContext* game = PLG_MatchContext::Current();
	const bool singlePlayerFlag = game && game->IsSinglePlayer();
	s32 dominatingTeam = NO_WINNER;
	if (held == myTeamCommandPoints[0])
		dominatingTeam = PLG_PlayerContainer::TEAM_1;
	else if (held == myTeamCommandPoints[1])
		dominatingTeam = PLG_PlayerContainer::TEAM_2;
	if (dominatingTeam != NO_WINNER)
	{
		// The extra time doubles as the memory that domination is in force: while it equals the
		// factor, nothing is set or sent again.
		if (myTickBalance->GetExtraTime() != myDomTotalDominationFactor)
		{
			myTickBalance->SetExtraTime(myDomTotalDominationFactor);
			if (!singlePlayerFlag)
				PrivSendToAll(DATA_TOTAL_DOMINATION, dominatingTeam);
		}
	}
	else if (myTickBalance->GetExtraTime() > 0)
	{
		myTickBalance->SetExtraTime(0);
		PrivSendToAll(DATA_TOTAL_DOMINATION, static_cast<s32>(NO_WINNER));
	}
}

void TVNG_ModeDomination::CheckTimeUp()
{
	const s32 first = myTickBalance->GetTeam1Ticks();
	const s32 second = myTickBalance->GetTeam2Ticks();
	if (first != second)
	{
		myGameState = STATE_ENDING;
		GameOver(first > second ? WINNER_TEAM_1 : WINNER_TEAM_2, REASON_RULES);
		return;
	}
	// Only the first tie gets here. With -0.2 s left and an extension of 300 s the clock goes on
	// from 299.8 s; with an extension of 0 it stays below zero, and a tie at the next check goes
	// to the lot.
	if (!myOvertimeFlag)
	{
		myOvertimeFlag = true;
		myGameState = STATE_RUNNING;
		ExtendGameTime();
		return;
	}
	if (myRemainingTime >= 0.0f || myNoOvertimeFlag)
		return;
	myGameState = STATE_ENDING;
	// The remainder, 0 or 1, is passed straight in as the winner.
	GameOver(QC_Rand15() % 2, REASON_RULES);
}

void TVNG_ModeDomination::ExtendGameTime()
{
	myRemainingTime += myExtendGameTime;
	PrivSendToAll(DATA_OVERTIME_STARTED, 0);
}

s32 TVNG_ModeDomination::GetCurrentWinner()
{
	// The answer is a team id, not one of the winner values that GameOver takes. Before Init both
	// counts are 0, so nobody leads.
	const s32 first = GetTeam1Ticks();
	const s32 second = GetTeam2Ticks();
	if (first == second)
		return NO_WINNER;
	return first > second ? PLG_PlayerContainer::TEAM_1 : PLG_PlayerContainer::TEAM_2;
}

s32 TVNG_ModeDomination::GetTeam1Ticks()
{
	return myTickBalance ? myTickBalance->GetTeam1Ticks() : 0;
}

s32 TVNG_ModeDomination::GetTeam2Ticks()
{
	return myTickBalance ? myTickBalance->GetTeam2Ticks() : 0;
}

s32 TVNG_ModeDomination::GetDeltaTick()
{
	return myTickBalance ? myTickBalance->GetDeltaTick() : 0;
}

bool TVNG_ModeDomination::WasFlawlessVictory()
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	const s32 held = points ? points->CountActiveCapturable() : 0;
	return held == myTeamCommandPoints[0] || held == myTeamCommandPoints[1];
}
