/*
 * Loads a mode's settings from the game data and then tracks the coarse progress of the match.
 * LoadFromMission converts the data's units to world units and seconds and clamps what it derives,
 * while the two data-item setters store single values as they come. The logic state and the game
 * clock are independent: StartGameLogic changes only the state, StartGameTime only the clock, and
 * neither needs the other to have run.
 */
#include "TVNO_GameMode.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"

#include <cstring>

namespace
{
	// Indexed by ModeType: the order must match the enum, with one name for each value below
	// MODE_OTHER.
	const char* const locModeNames[] = { "Domination", "Assault", "TugOfWar", "TeamDeathmatch" };

	const f32 locMinGameLength = 60.0f;
}

TVNO_GameMode::TVNO_GameMode(s32 aModeType)
	: myTimeLeft(0.0f)
	, myMaxGameLength(1200.0f)
	, myKillBattleHonorFactor(1.0f)
	, myGameState(STATE_BEFORE_LOGIC)
	, myModeType(aModeType)
	, myTeam1DeploymentDirection(0)
	, myMaxDeploymentZoneSize(0.0f)
	, myPlayArea{ 0.0f, 0.0f, 0.0f, 0.0f }
	, myWarningSoundFile(nullptr)
	, myHoldFlag(false)
	, myMaxTeamImbalanceCount(8)
	, myGameTimeStartedFlag(false)
	, myGameTimeStart(0.0f)
	, myGameLength(0.0f)
{
}

TVNO_GameMode::~TVNO_GameMode() = default;

bool TVNO_GameMode::StartGameLogic()
{
	myGameState = STATE_RUNNING;
	return true;
}

// Calling this again restarts the clock, since the start time is overwritten without a check.
bool TVNO_GameMode::StartGameTime()
{
	myGameTimeStartedFlag = true;
	myGameTimeStart = QI_Time::ourCurrentTime;
	return true;
}

s32 TVNO_GameMode::GetModeTypeForName(const char* aModeName)
{
	if (aModeName)
	{
		// MODE_OTHER is both the loop bound and the fallback result, so it must stay equal to the
		// number of names.
		for (s32 i = 0; i < MODE_OTHER; ++i)
		{
			if (std::strcmp(aModeName, locModeNames[i]) == 0)
				return i;
		}
	}
	return MODE_OTHER;
}

bool TVNO_GameMode::LoadFromMission(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
	bool aMultiplayerFlag)
{
	// Looked up before any member is written, so a failed load leaves the object as it was.
	const Ice* mode = aModeName ? Ice::GetMember(aModeList, aModeName, Ice::FAIL_SILENT) : nullptr;
	if (!mode)
		return false;

	// The mission keeps its playfield in whole cells of three world units.
	myPlayArea[0] = static_cast<f32>(aMission.GetPlayfieldMinCellX()) * 3.0f;
	myPlayArea[1] = static_cast<f32>(aMission.GetPlayfieldMinCellZ()) * 3.0f;
	myPlayArea[2] = static_cast<f32>(aMission.GetPlayfieldMaxCellX()) * 3.0f;
	myPlayArea[3] = static_cast<f32>(aMission.GetPlayfieldMaxCellZ()) * 3.0f;
	myTeam1DeploymentDirection = aMission.GetTeam1DeploymentDirection();
	myModeType = GetModeTypeForName(aModeName);

	// The data gives minutes: 20 becomes 1200 seconds. This length stays unscaled; the factor and
	// the minimum below apply to myMaxGameLength alone.
	myGameLength = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myGameLength", mode) * 60.0f;
	if (aMultiplayerFlag)
	{
		const TVNO_GameSetup* settings = aMission.GetGameSettings();
		// Without match settings the factor is 1. With 1200 seconds and a factor of 0.5 the
		// maximum is 600.
		myMaxGameLength = myGameLength * (settings ? settings->myGameLengthFactor : 1.0f);
	}
	else
	{
		const f32 singlePlayerLength = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myGameLengthSinglePlayer",
			aMission.GetSinglePlayerMissionStats());
		// A single-player length of zero or less counts as not given and falls back to the mode's
		// own length.
		myMaxGameLength = singlePlayerLength > 0.0f ? singlePlayerLength * 60.0f : myGameLength;
	}

	myMaxDeploymentZoneSize = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMaxDeploymentZoneSize", mode);
	myKillBattleHonorFactor = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myKillBattleHonorFactor", mode);
	myWarningSoundFile = Ice::GetMemberValue(mode, "myWarningSoundFile", Ice::FAIL_SILENT);

	// The negated comparison is also true for NaN, which therefore becomes 0; a plain "< 0" would
	// let it through. The length check below works the same way.
	if (!(myKillBattleHonorFactor >= 0.0f))
		myKillBattleHonorFactor = 0.0f;
	else if (myKillBattleHonorFactor > 1.0f)
		myKillBattleHonorFactor = 1.0f;
	if (!(myMaxGameLength >= locMinGameLength))
		myMaxGameLength = locMinGameLength;

	myMaxTeamImbalanceCount = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myMaxTeamImbalanceCount", mode);
	return true;
}

bool TVNO_GameMode::SetGameModeDataInt(u8 anIndex, s32 aValue)
{
	switch (anIndex)
	{
	case DATA_MODE_TYPE: myModeType = aValue; break;
	case DATA_GAME_STATE: myGameState = aValue; break;
	case DATA_HOLD: myHoldFlag = aValue != 0; break;
	default: break;
	}
	return true;
}

// Values are stored without the clamping that LoadFromMission does, so the sender's value is
// mirrored exactly.
bool TVNO_GameMode::SetGameModeDataFloat(u8 anIndex, f32 aValue)
{
	switch (anIndex)
	{
	case DATA_TIME_LEFT: myTimeLeft = aValue; break;
	case DATA_KILL_HONOR_FACTOR: myKillBattleHonorFactor = aValue; break;
	case DATA_MAX_GAME_LENGTH: myMaxGameLength = aValue; break;
	default: break;
	}
	return true;
}

f32 TVNO_GameMode::GetCurrentGameLength() const
{
	return myGameTimeStartedFlag ? QI_Time::ourCurrentTime - myGameTimeStart : 0.0f;
}
