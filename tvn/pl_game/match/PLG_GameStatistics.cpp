// The game's reports to the statistics service: the start and result of a
// single-player match, the script's objectives and any player's camera
// statistics (the events themselves are built by PLG_StatisticsReporter);
// and the end-of-match reports to the hosting registration.
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_SupportThing.h"
#include "PLG_Game.h"
#include "PLG_StatisticsReporter.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_GameMode.h"
#include "TVNO_MapList.h"
#include "TVNO_StatsManager.h"
#include "TVNO_SupportManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>


namespace
{
	// The player number whose objectives are reported.
	constexpr s32 locReportedPlayerNumber = 1;

	// Kinds are compared by hash. A null kind is refused by the test of aKind, whatever the hash
	// comparison says.
	bool locIsObjectiveKind(const char* aKind)
	{
		const u32 kind = aKind ? QC_HashString(aKind) : 0;
		return aKind && (kind == QC_HashString("primary") || kind == QC_HashString("secondary"));
	}
}

// Looks the map up by the mission's file name, but builds the key from the name it has in the map
// list. aKey is written only when the answer is true.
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
	// Only slot 0 of a single-player match is reported. The map lookup stands last, so it runs
	// only when the other conditions hold.
	if (mySinglePlayerFlag && aSlot == 0 && record && PrivMapKey(key))
		PLG_StatisticsReporter::ReportPlayerAdded(key, record->myValue);
}

void PLG_Game::PrivReportMatchResult()
{
	// Without a game mode the winner is 0, which the test below treats like a match not yet
	// decided: nothing is reported.
	const s32 winner = myGameMode ? myGameMode->GetWinner() : 0;
	const PLG_Player* local = myPlayers.GetSlot(0);
	s32 key = 0;
	if (!mySinglePlayerFlag || winner <= 0 || !local || local->myDisconnectedFlag || !local->myPlayer || !PrivMapKey(key))
		return;
	const PLCO_PlayerInfo* info = local->myPlayer->GetPlayerInfo();
	// With winner 2, a local player of team 2 reports a win and one of team 1 a loss; a player
	// without info also counts as not having won.
	PLG_StatisticsReporter::ReportMatchResult(key, info && info->myTeam == winner);
}

void PLG_Game::ReportObjectiveState(s32 aPlayerNumber, const char* aName, const char* aKind, const char* aState)
{
	// The kind is checked for every state, not just for a new objective, so the end of an
	// objective must name a valid kind as well.
	if (!mySinglePlayerFlag || aPlayerNumber != locReportedPlayerNumber || !aName || !aState || !locIsObjectiveKind(aKind))
		return;
	const u32 name = QC_HashString(aName);
	const u32 state = QC_HashString(aState);
	const f32 now = QI_Time::ourCurrentTime;
	if (state == QC_HashString("new"))
	{
		// The kind has passed the check above, so false here means a secondary objective.
		myStatisticsReporter.ObjectiveStarted(name, QC_HashString(aKind) == QC_HashString("primary"), now);
		return;
	}
	const bool completedFlag = state == QC_HashString("completed");
	const bool failedFlag = state == QC_HashString("failed");
	const bool canceledFlag = state == QC_HashString("canceled");
	const bool removedFlag = state == QC_HashString("removed");
	// A state that is none of the known words is dropped without a log line.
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
	const Scope enteredMatch(*this);
	const u32 slot = myPlayers.FindSlot(aPlayer);
	// The slot found is checked by IsConnected before it is used for the key. A refused report
	// still answers true, as an accepted one does.
	if (!myPlayers.IsConnected(slot))
	{
		QC_LOG("PLG_Game::SendCameraStatistics(): statistics from a player not in the match ignored");
		return true;
	}
	using Value = PLG_StatisticsReporter::CameraValue;
	// Each value has a float and an integer half, and the one not used is 0. The entries must stay
	// in the order of the parameter numbers: 3, 7, 9, 11 and 13 are counts, the others floats.
	const Value values[PLG_StatisticsReporter::NUM_CAMERA_VALUES] = { { aValue0, 0 }, { aValue1, 0 }, { aValue2, 0 },
		{ 0.0f, aCount3 }, { aValue4, 0 }, { aValue5, 0 }, { aValue6, 0 }, { 0.0f, aCount7 }, { aValue8, 0 },
		{ 0.0f, aCount9 }, { aValue10, 0 }, { 0.0f, aCount11 }, { aValue12, 0 }, { 0.0f, aCount13 } };
	// The key tells one report from another: the slot plus the frame clock's
	// millisecond sample.
	const s32 key = static_cast<s32>(slot + QI_Time::ourLastUpdateStamp.load());
	PLG_StatisticsReporter::ReportCameraStatistics(key, !mySinglePlayerFlag, values);
	return true;
}

namespace
{
	// Report kinds of the end-of-match reports.
	enum : u8
	{
		REPORT_ROLES = 201,
		// The first of a run of kinds, one per cost level: level 1 is sent as 202, level 2 as 203.
		// More than three levels would run into REPORT_REQUESTS.
		REPORT_SUPPORT_FIRST = 202,
		REPORT_REQUESTS = 205,
	};

	// Collects one report as two parallel arrays, where the key and the value at the same index
	// belong together. Add fills both, which keeps them equally long.
	struct locReport
	{
		std::vector<std::string> myKeys;
		std::vector<std::string> myValues;

		void Add(std::string aKey, std::string aValue)
		{
			myKeys.push_back(std::move(aKey));
			myValues.push_back(std::move(aValue));
		}
		void Send(PLG_IServerReports& aReports, u8 aKind) const
		{
			// A report without entries is not sent at all.
			if (myKeys.empty())
				return;
			// These pointers lead into the strings held by this report, so they are good only
			// while it lives and is not changed.
			std::vector<const char*> keys, values;
			for (size_t i = 0; i < myKeys.size(); ++i)
			{
				keys.push_back(myKeys[i].c_str());
				values.push_back(myValues[i].c_str());
			}
			aReports.Send(aKind, keys.data(), values.data(), u32(keys.size()));
		}
	};

	// aFormat must take exactly one double. A longer text is cut to 63 characters plus the
	// terminator.
	std::string locFormat(const char* aFormat, double aValue)
	{
		char text[64];
		std::snprintf(text, sizeof(text), aFormat, aValue);
		return text;
	}

	// The longest key, #4294967295, has 11 characters and fits the buffer with its terminator.
	std::string locKey(u32 aHash)
	{
		char text[16];
		std::snprintf(text, sizeof(text), "#%u", aHash);
		return text;
	}
}

void PLG_Game::PrivSendEndOfMatchReports()
{
	PLG_IServerReports* reports = PLG_IServerReports::ourInstance;
	const TVNO_StatsManager::Archive& records = myStats.GetArchivedStats();
	// Leaving on an empty archive also keeps the averages below from dividing by zero.
	if (!reports || !reports->IsRegistered() || records.Count() == 0)
		return;
	const f64 count = f64(records.Count());
	f64 requests = 0.0;
	f64 roles = 0.0;
	for (s32 i = 0; i < records.Count(); ++i)
	{
		requests += f64(records[i].GetRequestsSent());
		roles += f64(records[i].GetRoleHistoryCount());
	}
	locReport requestReport;
	// The value is the average per record: 10 requests over 4 records are sent as 2.500000.
	requestReport.Add("#NUMREQUESTS", locFormat("%f", requests / count));
	requestReport.Send(*reports, REPORT_REQUESTS);
	// Each category's uses of every support thing, summed over the players.
	if (const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance())
	{
		// The smaller of the two counts is the limit, so that the index stays within both the
		// manager's things and the number the statistics provide for.
		const u32 things = u32(std::min<s32>(supports->GetCount(), s32(TVNO_StatsManager::Stats::NUM_SUPPORT_THINGS)));
		for (u32 level = 1; level <= TVNO_StatsManager::Stats::NUM_COST_LEVELS; ++level)
		{
			locReport uses;
			for (u32 index = 0; index < things; ++index)
			{
				const PLCO_SupportThing* thing = supports->GetSupportWeaponForIndex(index);
				if (!thing)
					continue;
				// A negative count is taken as 0, so uses of 3, -1 and 2 add up to 5. A thing
				// nobody used is still listed, with 0.
				u32 total = 0;
				for (s32 i = 0; i < records.Count(); ++i)
					total += u32(std::max(records[i].GetTAUses(level, index), 0));
				uses.Add(locKey(thing->GetNameHash()), std::to_string(total));
			}
			uses.Send(*reports, u8(REPORT_SUPPORT_FIRST + level - 1));
		}
	}
	locReport roleReport;
	// The map's name serves as the key here, in hashed form; without mission info or a file name
	// the hash of an empty text is used.
	const char* map = myMissionInfo ? myMissionInfo->GetMissionFileName() : "";
	roleReport.Add(locKey(QC_HashString(map ? map : "")), locFormat("%f", roles / count));
	roleReport.Send(*reports, REPORT_ROLES);
}
