/*
 * Plays a match that the player container's ranking decides at a fixed end time. StartGameLogic
 * sets that time; Update closes the command points once, then compares the clock with the end time
 * and refreshes the time left.
 */
#include "TVNG_ModeTDM.h"

#include "PLG_MatchContext.h"
#include "PLG_PlayerContainer.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"

namespace
{
	const char* const locTDMName = "TeamDeathmatch";
}

TVNG_ModeTDM::TVNG_ModeTDM(const Ice* aSettings)
	: TVNG_GameMode(MODE_TEAM_DEATHMATCH, aSettings)
	, myEndTime(0.0f)
	, myFirstUpdateFlag(true)
{
	AddTimeMember("myEndTime", &myEndTime);
	AddMemoryMember("myFirstUpdateFlag", &myFirstUpdateFlag);
}

bool TVNG_ModeTDM::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* /*aModeName*/,
	bool aMultiplayerFlag)
{
	if (!TVNG_GameMode::Init(aMission, aModeList, locTDMName, aMultiplayerFlag))
		return false;
	myNoOvertimeFlag = true;
	myOvertimeFlag = false;
	InitDeploymentZones();
	return true;
}

bool TVNG_ModeTDM::StartGameLogic()
{
	myGameState = STATE_RUNNING;
	// This is an absolute time: a 1200 s match started at 30 s ends once the clock passes 1230 s,
	// and at 100 s Update reports 1130 s left.
	myEndTime = QI_Time::ourCurrentTime + myMaxGameLength;
	myTimeLeft = myMaxGameLength;
	return true;
}

void TVNG_ModeTDM::Update()
{
	if (myHoldFlag)
		return;
	if (myFirstUpdateFlag)
	{
		if (const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent())
		{
			for (s32 i = 0; i < points->GetCount(); ++i)
			{
				TVNG_CommandPoint* point = points->GetCommandPoint(i);
				point->SetActive(false);
				point->SetCapturable(false);
				point->SetActive(false);
			}
		}
		// Cleared even when there is no point container, so the closing is tried just once.
		myFirstUpdateFlag = false;
	}
	const f32 now = QI_Time::ourCurrentTime;
	if (now > myEndTime)
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		const s32 leader = game ? game->GetPlayers().GetBestTeam().myTeam : NO_WINNER;
		myGameState = STATE_ENDING;
		GameOver(leader == PLG_PlayerContainer::TEAM_1 ? WINNER_TEAM_1 : WINNER_TEAM_2, REASON_RULES);
	}
	myTimeLeft = myEndTime - now;
}
