// What the game reports to the statistics service and, hosted, to the
// hosting registration at its end, the map cycle a new
// player learns, and how the local player's exit ends a game that is not
// hosted.
#include "PLG_GameTestSupport.h"

#include "PLCO_MissionMetaInfo.h"
#include "PLG_RecordingStatsTracking.h"
#include "PLG_StatisticsReporter.h"
#include "QC_Hash.h"
#include "TVNO_MapList.h"
#include "TVNO_StatsManager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
	using Event = PLG_RecordingStatsTracking::Event;

	// Matches the whole line, slot prefix included, so the same message sent to another slot does
	// not count.
	bool HasLine(const PLG_RecordingPlayer& aPlayer, const std::string& aLine)
	{
		return std::find(aPlayer.myLines.begin(), aPlayer.myLines.end(), aLine) != aPlayer.myLines.end();
	}
}

// Adds a map list that knows the harbor, an empty one, and a recorder for the statistics events.
// The tests choose a list when they make the game, and the list decides whether the game can name
// its map.
class PLG_GameStatisticsTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		myHarborMap = myMapList.FindOrAddMap(myMission.GetMissionFileName());
		ASSERT_NE(myHarborMap, nullptr) << myLog.Joined();
	}
	// The game belongs to the base fixture, whose members are destroyed after the ones declared
	// here. Without this reset it would outlive the map lists and the recorder it works with.
	void TearDown() override
	{
		myGame.reset();
		PLG_GameTest::TearDown();
	}

	// Events identify a map by the hash of its list name, held as a signed number.
	s32 MapKey() const { return static_cast<s32>(QC_HashString(myHarborMap->GetMapListName())); }

	TVNO_MapList myMapList;
	TVNO_MapList myEmptyList;
	PLCO_MissionMetaInfo* myHarborMap = nullptr;
	PLG_RecordingStatsTracking myTracking;
};

// The full record of calls is compared, so an extra, missing or reordered call fails the test.
TEST_F(PLG_GameStatisticsTest, ANewPlayerLearnsTheMapListAsItsMapCycle)
{
	ASSERT_NE(MakeGame(false, nullptr, &myMapList), nullptr) << myLog.Joined();
	PLG_RecordingPlayer& player = JoinWithLines(2);
	// The 64-bit id travels as two 32-bit numbers, the low word first: 0x0000000200000001 would be
	// sent as 1, 2.
	const u64 hash = myHarborMap->GetContentId();
	std::vector<std::string> expected = { "[slot 2] ClearMapCycle()",
		"[slot 2] AddToMapCycle(" + std::to_string(static_cast<u32>(hash)) + ", " + std::to_string(static_cast<u32>(hash >> 32)) + ")",
		// Loaded, it learns of the players in the match (only itself), then
		// the game mode's start data.
		"[slot 2] PlayerEntersGame(2, <record>)", "[slot 2] SetGameModeData_Float(1, 0)", "[slot 2] SetGameModeData_Int(2, 0)", "[slot 2] SetGameModeData_Int(0, 0)",
		"[slot 2] SetGameModeData_Int(6, 0)" };
	// Then, ready, the untouched destruction grid.
	for (s32 i = 0; i < 16; ++i)
		expected.push_back("[slot 2] SetDestructionCell(" + std::to_string(i) + ", 0)");
	EXPECT_EQ(player.myLines, expected);
}

// A player that finishes loading learns of every player in the match, those
// there before it and itself, in slot order (a joined client's view has no
// other way to their names, teams and voice keys).
TEST_F(PLG_GameStatisticsTest, APlayerThatHasLoadedLearnsOfEveryPlayerInTheMatch)
{
	ASSERT_NE(MakeGame(false, nullptr, &myMapList), nullptr) << myLog.Joined();
	(void)JoinWithLines(5);
	// The later player takes the lower slot, so the order of joining (5, 2) differs from the order
	// of slots (2, 5) that is expected.
	PLG_RecordingPlayer& later = JoinWithLines(2);
	std::vector<std::string> entered;
	for (const std::string& line : later.myLines)
		if (line.find("PlayerEntersGame") != std::string::npos)
			entered.push_back(line);
	EXPECT_EQ(entered, (std::vector<std::string>{ "[slot 2] PlayerEntersGame(2, <record>)", "[slot 2] PlayerEntersGame(5, <record>)" }));
}

// The first case meets all three conditions, and each of the others breaks exactly one, so a
// report there would point to the condition that is not checked.
TEST_F(PLG_GameStatisticsTest, OnlySlotZeroOfASinglePlayerGameOnAListedMapReportsItsStart)
{
	struct Case
	{
		const char* myName;
		bool mySinglePlayerFlag;
		bool myListedFlag;
		u8 mySlot;
		bool myReportFlag;
	};
	const Case cases[] = {
		{ "single player, slot 0", true, true, 0, true },
		{ "map not listed", true, false, 0, false },
		{ "multiplayer", false, true, 0, false },
		{ "slot 1", true, true, 1, false },
	};
	for (const Case& aCase : cases)
	{
		myTracking.myEvents.clear();
		ASSERT_NE(MakeGame(aCase.mySinglePlayerFlag, nullptr, aCase.myListedFlag ? &myMapList : &myEmptyList), nullptr);
		Join(aCase.mySlot);
		const std::vector<Event> expected = aCase.myReportFlag ? std::vector<Event>{ { 0, MapKey(), 0, 0 } } : std::vector<Event>{};
		EXPECT_EQ(myTracking.myEvents, expected) << aCase.myName;
		// The game goes before its players. The ready flag lives in the mission's table, which
		// outlasts the game, and has to be cleared by hand for the next case.
		myGame.reset();
		myPlayers.clear();
		myMission.GetPlayerTable().myPlayers[aCase.mySlot].myReadyFlag = 0;
	}
}

// The local player is on team 1, so a win of team 1 must be reported as 1 and a win of team 2 as
// 0.
TEST_F(PLG_GameStatisticsTest, ASinglePlayerMatchReportsWhetherTheLocalPlayerWonOnce)
{
	for (s32 winner : { 1, 2 })
	{
		myTracking.myEvents.clear();
		ASSERT_NE(MakeGame(true, nullptr, &myMapList), nullptr);
		myMission.GetPlayerTable().myPlayers[0].myTeam = 1;
		Join(0);
		// Drops the report of the start, which joining slot 0 on a listed map has just caused.
		myTracking.myEvents.clear();
		Step();
		myGame->GetGameMode()->GameOver(TVNG_GameMode::WinnerIndexOfTeam(winner), TVNG_GameMode::REASON_WALK_OVER);
		Step();
		// A second step after the end, to show that the result is not reported again.
		Step();
		EXPECT_EQ(myTracking.myEvents, (std::vector<Event>{ { 1, MapKey(), 0, winner == 1 ? 1 : 0 } })) << winner;
		myGame.reset();
		myPlayers.clear();
		myMission.GetPlayerTable().myPlayers[0].myReadyFlag = 0;
	}
}

// Three pauses and resumes are sent in the single-player part, but only slot 0's two are reported:
// 1 for the pause, 0 for its end. The request of slot 1 is accepted and leaves no event.
TEST_F(PLG_GameStatisticsTest, PausesAreReportedFromSlotZeroOfASinglePlayerGameOnly)
{
	ASSERT_NE(MakeGame(false), nullptr);
	PLCO_RecordingPlayer& guest = Join(0);
	EXPECT_TRUE(myGame->SetPauseState(&guest, true));
	EXPECT_TRUE(myGame->SetPauseState(&guest, false));
	EXPECT_TRUE(myTracking.myEvents.empty());
	myGame.reset();
	myPlayers.clear();
	myMission.GetPlayerTable().myPlayers[0].myReadyFlag = 0;

	ASSERT_NE(MakeGame(true), nullptr);
	PLCO_RecordingPlayer& local = Join(0);
	PLCO_RecordingPlayer& bot = Join(1);
	EXPECT_TRUE(myGame->SetPauseState(&local, true));
	EXPECT_TRUE(myGame->SetPauseState(&bot, true));
	EXPECT_TRUE(myGame->SetPauseState(&local, false));
	EXPECT_EQ(myTracking.myEvents, (std::vector<Event>{ { 14, 1, 0, 0 }, { 14, 0, 0, 0 } }));
}

// Each of the 14 values becomes an event of its own, numbered upwards from 16, so the value at
// position 3 has number 19 and the last one 29.
TEST_F(PLG_GameStatisticsTest, CameraStatisticsTravelAsThousandthsWithTheSendersKey)
{
	ASSERT_NE(MakeGame(false), nullptr);
	PLCO_RecordingPlayer& player = Join(3);
	// The sender's key is this stamp plus its slot: 1000 + 3 = 1003.
	QI_Time::ourLastUpdateStamp = 1000;
	EXPECT_TRUE(myGame->SendCameraStatistics(&player, 1.2345f, -0.0015f, 0, 7, 0, 0, 0, 8, 0, 9, 0, 10, 0, 11));
	ASSERT_EQ(myTracking.myEvents.size(), 14u);
	// 1.2345 times 1000 is 1234.5 and loses its fraction.
	EXPECT_EQ(myTracking.myEvents[0], (Event{ 16, 1234, 1, 1003 }));
	// -1.5 becomes -1: the fraction is cut off towards zero, not rounded down to -2.
	EXPECT_EQ(myTracking.myEvents[1], (Event{ 17, -1, 1, 1003 }));
	// Whole numbers such as this 7 are passed on unscaled.
	EXPECT_EQ(myTracking.myEvents[3], (Event{ 19, 7, 1, 1003 }));
	EXPECT_EQ(myTracking.myEvents[13], (Event{ 29, 11, 1, 1003 }));
	// The stamp is static and would carry over into later tests.
	QI_Time::ourLastUpdateStamp = 0;
}

// Of the three new objectives only the primary one of player 1 is reported; player 2's and the
// tertiary one leave no event. The renaming keeps the objective's age, and once it has failed, a
// later completion is not reported.
TEST_F(PLG_GameStatisticsTest, ObjectivesOfPlayerOneInSinglePlayerReportTheirLife)
{
	ASSERT_NE(MakeGame(true), nullptr);
	QI_Time::ourCurrentTime = 10.0f;
	myGame->ReportObjectiveState(1, "Bridge", "primary", "new");
	myGame->ReportObjectiveState(2, "Bridge", "primary", "new");
	myGame->ReportObjectiveState(1, "Tower", "tertiary", "new");
	// 4.5 seconds after the objective appeared, reported as 4 whole seconds. The failure under the
	// new name still counts from 10.0, the time of the old one.
	QI_Time::ourCurrentTime = 14.5f;
	myGame->ReportObjectiveRenamed(1, "Bridge", "Ford");
	myGame->ReportObjectiveState(1, "Ford", "secondary", "failed");
	myGame->ReportObjectiveState(1, "Ford", "secondary", "completed");
	const s32 bridge = static_cast<s32>(QC_HashString("Bridge"));
	const s32 ford = static_cast<s32>(QC_HashString("Ford"));
	EXPECT_EQ(myTracking.myEvents, (std::vector<Event>{ { 2, bridge, 1, 0 }, { 4, bridge, ford, 4 }, { 3, ford, 4, 4 } }));

	// A multiplayer game reports none.
	myTracking.myEvents.clear();
	ASSERT_NE(MakeGame(false), nullptr);
	myGame->ReportObjectiveState(1, "Bridge", "primary", "new");
	EXPECT_TRUE(myTracking.myEvents.empty());
}

// Outside a hosted game the local player's exit is the end of the match: the exit flag is set, the
// other player gets the message, and both are removed within the command, without a step.
TEST_F(PLG_GameStatisticsTest, TheLocalPlayerLeavingAGameThatIsNotHostedEndsItForEveryone)
{
	ASSERT_NE(MakeGame(true), nullptr);
	PLG_RecordingPlayer& local = JoinWithLines(0);
	PLG_RecordingPlayer& bot = JoinWithLines(1);
	// Forgets the lines from joining, so that what is found below was caused by the exit.
	local.myLines.clear();
	bot.myLines.clear();
	EXPECT_TRUE(myGame->ExitGame(&local));
	EXPECT_TRUE(myGame->GetExitFlag());
	EXPECT_TRUE(HasLine(bot, "[slot 1] ShowSystemMessage(24, 0, true, \"\")"));
	EXPECT_FALSE(HasLine(local, "[slot 0] ShowSystemMessage(24, 0, true, \"\")"));
	// Everyone was removed by the command's own status check.
	EXPECT_FALSE(myGame->GetPlayers().IsPresent(0));
	EXPECT_FALSE(myGame->GetPlayers().IsPresent(1));
	// The exit is the only event. No map list was given, so the start was not reported either.
	EXPECT_EQ(myTracking.myEvents, (std::vector<Event>{ { 15, 0, 0, 0 } }));
}

// The counterpart to the exit above: the game goes on, the exit flag stays unset, and the other
// player remains active.
TEST_F(PLG_GameStatisticsTest, AnyOtherExitRemovesOnlyThatPlayer)
{
	// Slot 0 of a hosted game, or another slot of a game that is not.
	for (bool hostedFlag : { false, true })
	{
		ASSERT_NE(MakeGame(false), nullptr);
		myLinePlayers.clear();
		myGame->myHostedFlag = hostedFlag;
		PLG_RecordingPlayer& first = JoinWithLines(0);
		PLG_RecordingPlayer& other = JoinWithLines(3);
		// When hosted, slot 0 leaves and slot 3 stays; when not, the other way round. Each pass
		// thus changes one of the two conditions that together would end the game.
		PLG_RecordingPlayer& exiting = hostedFlag ? first : other;
		PLG_RecordingPlayer& staying = hostedFlag ? other : first;
		EXPECT_TRUE(myGame->ExitGame(&exiting)) << hostedFlag;
		EXPECT_FALSE(myGame->GetExitFlag()) << hostedFlag;
		EXPECT_FALSE(myGame->GetPlayers().IsPresent(exiting.GetPlayerIndex())) << hostedFlag;
		EXPECT_TRUE(myGame->GetPlayers().IsActive(staying.GetPlayerIndex())) << hostedFlag;
		myGame.reset();
		for (u32 i = 0; i < 16; ++i)
			myMission.GetPlayerTable().myPlayers[i].myReadyFlag = 0;
	}
	// Holds for both passes, since the events are never cleared in between.
	EXPECT_TRUE(myTracking.myEvents.empty());
}

// The map ids come from the list the game was given, so the cove has to be added before the game
// is made.
TEST_F(PLG_GameStatisticsTest, TheGameInformationNamesTheMapByItsListEntryAndListsEveryMapByItsHash)
{
	const PLCO_MissionMetaInfo* cove = myMapList.FindOrAddMap("maps/cove/cove.ice");
	ASSERT_NE(cove, nullptr) << myLog.Joined();
	ASSERT_NE(MakeGame(false, nullptr, &myMapList), nullptr) << myLog.Joined();
	TVNO_IGameInfo::GameInfo record;
	ASSERT_TRUE(myGame->GetGameInfo(record));
	const u64 harbor = myHarborMap->GetContentId();
	EXPECT_EQ(record.myMapId.myLow, static_cast<u32>(harbor));
	EXPECT_EQ(record.myMapId.myHigh, static_cast<u32>(harbor >> 32));
	// Sorted by the high word, then the low word.
	std::vector<std::pair<u32, u32>> expected = { { static_cast<u32>(harbor >> 32), static_cast<u32>(harbor) },
		{ static_cast<u32>(cove->GetContentId() >> 32), static_cast<u32>(cove->GetContentId()) } };
	// Pairs compare by their first member and then by the second, which is why they are built with
	// the high word in front.
	std::sort(expected.begin(), expected.end());
	std::vector<std::pair<u32, u32>> cycle;
	for (const TVNO_IGameInfo::MapId& id : record.myMapCycle)
		cycle.emplace_back(id.myHigh, id.myLow);
	EXPECT_EQ(cycle, expected);

	// A map the list lacks has both words 0.
	ASSERT_NE(MakeGame(false, nullptr, &myEmptyList), nullptr);
	ASSERT_TRUE(myGame->GetGameInfo(record));
	// The record still held the harbor's id from the first query, so the zeros show that old
	// values are overwritten.
	EXPECT_EQ(record.myMapId.myLow, 0u);
	EXPECT_EQ(record.myMapId.myHigh, 0u);
	EXPECT_EQ(record.myMapCycle.Count(), 0);
}

namespace
{
	// What the hosting registration was sent, as "kind key=value ..." lines.
	struct RecordingServerReports : PLG_IServerReports
	{
		// Switchable, so that one test can cover a registered and an unregistered host.
		bool IsRegistered() const override { return myRegisteredFlag; }
		void Send(u8 aKind, const char* const* someKeys, const char* const* someValues, u32 aCount) override
		{
			// The kind is a small integer type; to_string writes it as digits, where appending it
			// directly would add a single character. Kind 205 with one pair gives "205
			// #NUMREQUESTS=2.000000".
			std::string line = std::to_string(aKind);
			for (u32 i = 0; i < aCount; ++i)
				line += std::string(" ") + someKeys[i] + "=" + someValues[i];
			myLines.push_back(line);
		}
		bool myRegisteredFlag = true;
		std::vector<std::string> myLines;
	};
}

// Runs the same match twice, registered and not. The reports are sent at the match's end, once,
// and only to a registration that exists.
TEST_F(PLG_GameStatisticsTest, AHostedMatchsEndReportsTheAveragesOfItsPlayersRecordsOnceWhenRegistered)
{
	RecordingServerReports reports;
	// Puts the recorder in the place of the shared instance and keeps the old pointer. It is put
	// back at the end of the test, because the recorder is a local object and the pointer would
	// otherwise outlive it.
	PLG_IServerReports* const saved = std::exchange(PLG_IServerReports::ourInstance, &reports);
	for (const bool registeredFlag : { true, false })
	{
		reports.myRegisteredFlag = registeredFlag;
		reports.myLines.clear();
		ASSERT_NE(MakeGame(false, nullptr, &myMapList), nullptr);
		ASSERT_TRUE(myGame->PlayerJoinTeam(&Join(0), 1, false, false));
		ASSERT_TRUE(myGame->PlayerJoinTeam(&Join(1), 2, false, false));
		Step();
		// Three requests and two roles from one player, one request from the
		// other: averages of 2 and 1.
		TVNO_StatsManager& stats = *myGame->GetStatsManager();
		// Requests average (3 + 1) / 2 = 2, roles (2 + 0) / 2 = 1. The division is by both
		// players, also by the one without any role entry.
		for (s32 i = 0; i < 3; ++i)
			stats.GetStatsForPlayer(0)->AddRequestsSent();
		stats.GetStatsForPlayer(1)->AddRequestsSent();
		stats.GetStatsForPlayer(0)->AddRoleHistory(1.0f, 1);
		stats.GetStatsForPlayer(0)->AddRoleHistory(2.0f, 2);
		myGame->GetGameMode()->GameOver(TVNG_GameMode::WinnerIndexOfTeam(1), TVNG_GameMode::REASON_WALK_OVER);
		Step();
		Step();
		// The key of this report is not a fixed word but the hash of the mission's file name,
		// written in decimal.
		const std::string roles = "201 #" + std::to_string(QC_HashString(myMission.GetMissionFileName())) + "=1.000000";
		if (registeredFlag)
		{
			ASSERT_FALSE(reports.myLines.empty());
			// Only the first and the last report are pinned down, so others may stand between
			// them.
			EXPECT_EQ(reports.myLines.front(), "205 #NUMREQUESTS=2.000000");
			EXPECT_EQ(reports.myLines.back(), roles);
			const size_t sent = reports.myLines.size();
			Step();
			EXPECT_EQ(reports.myLines.size(), sent) << "the reports go once";
		}
		else
		{
			EXPECT_TRUE(reports.myLines.empty());
		}
		myGame.reset();
		myPlayers.clear();
	}
	PLG_IServerReports::ourInstance = saved;
}
