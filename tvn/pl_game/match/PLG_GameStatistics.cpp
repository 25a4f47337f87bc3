// The game's reports to the statistics service: the start and result of a
// single-player match, the script's objectives and any player's camera
// statistics. The events themselves are built by PLG_StatisticsReporter.
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_Game.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_GameMode.h"
#include "TVNO_MapList.h"


namespace
{
	// The player number whose objectives are reported.
	constexpr s32 locReportedPlayerNumber = 1;

	bool locIsObjectiveKind(const char* aKind)
	{
		const u32 kind = aKind ? QC_HashString(aKind) : 0;
		return aKind && (kind == QC_HashString("primary") || kind == QC_HashString("secondary"));
	}
}

bool PLG_Game::PrivMapKey(s32& aKey) const
{
	const PLCO_MissionMetaInfo* map = myMapList ? myMapList->FindMapByName(myMissionInfo->GetMissionFileName()) : nullptr;
	if (!map)
		return false;
	aKey = static_cast<s32>(QC_HashString(map->GetMapListName()));
	return true;
}

void PLG_Game::PrivReportPlayerAdded(u32 aSlot)
{
	s32 key = 0;
	const PLG_Player* record = myPlayers.GetSlot(aSlot);
	if (mySinglePlayerFlag && aSlot == 0 && record && PrivMapKey(key))
		PLG_StatisticsReporter::ReportPlayerAdded(key, record->myValue);
}

void PLG_Game::PrivReportMatchResult()
{
	const s32 winner = myGameMode ? myGameMode->GetWinner() : 0;
	const PLG_Player* local = myPlayers.GetSlot(0);
	s32 key = 0;
	if (!mySinglePlayerFlag || winner <= 0 || !local || local->myDisconnectedFlag || !local->myPlayer || !PrivMapKey(key))
		return;
	const PLCO_PlayerInfo* info = local->myPlayer->GetPlayerInfo();
	PLG_StatisticsReporter::ReportMatchResult(key, info && info->myTeam == winner);
}

void PLG_Game::ReportObjectiveState(s32 aPlayerNumber, const char* aName, const char* aKind, const char* aState)
{
	if (!mySinglePlayerFlag || aPlayerNumber != locReportedPlayerNumber || !aName || !aState || !locIsObjectiveKind(aKind))
		return;
	const u32 name = QC_HashString(aName);
	const u32 state = QC_HashString(aState);
	const f32 now = QI_Time::ourCurrentTime;
	if (state == QC_HashString("new"))
	{
		myStatisticsReporter.ObjectiveStarted(name, QC_HashString(aKind) == QC_HashString("primary"), now);
		return;
	}
	const bool completedFlag = state == QC_HashString("completed");
	const bool failedFlag = state == QC_HashString("failed");
	const bool canceledFlag = state == QC_HashString("canceled");
	const bool removedFlag = state == QC_HashString("removed");
	if (completedFlag || failedFlag || canceledFlag || removedFlag)
		myStatisticsReporter.ObjectiveEnded(name, completedFlag, failedFlag, canceledFlag, removedFlag, now);
}

void PLG_Game::ReportObjectiveRenamed(s32 aPlayerNumber, const char* anOldName, const char* aNewName)
{
	if (!mySinglePlayerFlag || aPlayerNumber != locReportedPlayerNumber || !anOldName || !aNewName)
		return;
	myStatisticsReporter.ObjectiveNameChanged(QC_HashString(anOldName), QC_HashString(aNewName), QI_Time::ourCurrentTime);
}

bool PLG_Game::SendCameraStatistics(PLCO_IPlayer* aPlayer, f32 aValue0, f32 aValue1, f32 aValue2, s32 aCount3, f32 aValue4,
	f32 aValue5, f32 aValue6, s32 aCount7, f32 aValue8, s32 aCount9, f32 aValue10, s32 aCount11, f32 aValue12, s32 aCount13)
{
	const u32 slot = myPlayers.FindSlot(aPlayer);
	if (!myPlayers.IsConnected(slot))
	{
		QC_LOG("PLG_Game::SendCameraStatistics(): statistics from a player not in the match ignored");
		return true;
	}
	using Value = PLG_StatisticsReporter::CameraValue;
	const Value values[PLG_StatisticsReporter::NUM_CAMERA_VALUES] = { { aValue0, 0 }, { aValue1, 0 }, { aValue2, 0 },
		{ 0.0f, aCount3 }, { aValue4, 0 }, { aValue5, 0 }, { aValue6, 0 }, { 0.0f, aCount7 }, { aValue8, 0 },
		{ 0.0f, aCount9 }, { aValue10, 0 }, { 0.0f, aCount11 }, { aValue12, 0 }, { 0.0f, aCount13 } };
	// The key tells one report from another: the slot plus the frame clock's
	// millisecond sample.
	const s32 key = static_cast<s32>(slot + QI_Time::ourLastUpdateStamp.load());
	PLG_StatisticsReporter::ReportCameraStatistics(key, !mySinglePlayerFlag, values);
	return true;
}
