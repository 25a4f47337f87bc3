/*
 * Drives TVNO_StatsManager from single counters up to the archive of departed players and a save
 * and load round trip. Each test starts with a fresh manager from the fixture; most connect a
 * slot, change the record behind it and read it back through getters or raw bytes. Refused calls
 * are judged by what they answer, such as -1 or null, and by the line they leave in the log. The
 * save tests destroy the manager once the stream is taken, then build a new one between
 * StartLoadFrom and FinishLoad to receive the saved values.
 */
#include "TVNO_StatsManager.h"

#include "PLCO_PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
	typedef TVNO_StatsManager::Stats Stats;

	class TVNO_StatsManagerTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			// The base fixture comes up first and the class is registered before an instance
			// exists. TearDown runs the other way round, so the manager is gone before the base
			// fixture is.
			PLCO_PersistenceTest::Fixture::SetUp();
			PLCO_PersistentInstanceManager<TVNO_StatsManager>::Register();
			myStats.reset(new TVNO_StatsManager());
		}
		void TearDown() override
		{
			myStats.reset();
			PLCO_PersistenceTest::Fixture::TearDown();
		}

		// Hands out a reference to the manager's own record, so it must not be used after myStats
		// is reset, and archiving the slot clears what it refers to. The slot has to be in range:
		// GetStatsForPlayer answers null otherwise, and the result is dereferenced at once.
		Stats& Connected(s32 aSlot)
		{
			myStats->ConnectPlayer(aSlot);
			return *myStats->GetStatsForPlayer(aSlot);
		}

		std::unique_ptr<TVNO_StatsManager> myStats;
	};
}

TEST_F(TVNO_StatsManagerTest, RemovingALevelUpTakesOneFromItsLevelAndEveryLowerOneNoneBelowZero)
{
	Stats& stats = Connected(0);
	for (int i = 0; i < 5; ++i)
		stats.AddNumLevelUps(42, 0);
	stats.AddNumLevelUps(42, 1);
	stats.AddNumLevelUps(42, 4);
	// Removal at level 2 takes one from levels 2, 1 and 0. Level 0 goes from 5 to 4, level 1 from
	// 1 to 0, the empty level 2 stays at 0 instead of turning negative, and level 4 lies above and
	// keeps its 1.
	stats.RemoveNumLevelUps(42, 2);
	EXPECT_EQ(stats.GetNumLevelUps(42, 0), 4);
	EXPECT_EQ(stats.GetNumLevelUps(42, 1), 0);
	EXPECT_EQ(stats.GetNumLevelUps(42, 2), 0);
	EXPECT_EQ(stats.GetNumLevelUps(42, 4), 1);
	EXPECT_EQ(stats.GetNumLevelUps(41, 0), 0);
}

TEST_F(TVNO_StatsManagerTest, LevelUpsOutsideTheTableAreRefusedWithTheirErrors)
{
	Stats& stats = Connected(0);
	// Each case crosses one edge: unit type 200, unit type -1, level 5, and 0xFFFFFFFF, which a
	// signed comparison would read as -1 and let past an upper limit.
	const struct
	{
		s32 myUnitType;
		u32 myLevel;
	} cases[] = {{200, 0}, {-1, 0}, {0, 5}, {199, 0xFFFFFFFFu}};
	for (const auto& c : cases)
	{
		myLog->Clear();
		stats.AddNumLevelUps(c.myUnitType, c.myLevel);
		stats.RemoveNumLevelUps(c.myUnitType, c.myLevel);
		EXPECT_EQ(stats.GetNumLevelUps(c.myUnitType, c.myLevel), -1);
		EXPECT_EQ(CountLines("Failed to add level up to unit type index " + std::to_string(c.myUnitType)
				+ " at level " + std::to_string(c.myLevel)), 1) << AllLines();
		EXPECT_EQ(CountLines("Failed to remove level up from unit type index " + std::to_string(c.myUnitType)), 1) << AllLines();
		EXPECT_EQ(CountLines("Failed to get level ups from unit type index " + std::to_string(c.myUnitType)), 1) << AllLines();
	}
	// Nothing was written anywhere in the record.
	Stats cleared;
	// memset also zeroes any padding, which memcmp compares along with the fields. The connected
	// mark set next is the one difference that Connected is expected to leave.
	std::memset(&cleared, 0, sizeof(cleared));
	cleared.myIsConnected = 1;
	EXPECT_EQ(std::memcmp(&stats, &cleared, sizeof(Stats)), 0);
}

TEST_F(TVNO_StatsManagerTest, ScoresAddUpByCellAndRefuseCellsOutsideTheTable)
{
	Stats& stats = Connected(3);
	// A cell is named by role, score type and unit type. 9, 5, 199 is the last cell of the table
	// and 0, 0, 0 the first; 2.5 and -1.0 add up to 1.5, so a negative score is taken as well.
	stats.AddScore(9, 5, 199, 2.5f);
	stats.AddScore(9, 5, 199, -1.0f);
	stats.AddScore(0, 0, 0, 7.0f);
	EXPECT_FLOAT_EQ(stats.GetScore(9, 5, 199), 1.5f);
	EXPECT_FLOAT_EQ(stats.GetScore(0, 0, 0), 7.0f);
	EXPECT_FLOAT_EQ(stats.GetScore(0, 0, 1), 0.0f);

	// Every index needs a check of its own. If unit types were the innermost of the three, {0, 0,
	// 200} would still land inside the table, on the first unit type of the next row, and a check
	// of the total offset would miss it.
	const struct
	{
		s32 myRole;
		u32 myScoreType;
		s32 myUnitType;
	} cases[] = {{0, 0, 200}, {10, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 6, 0}};
	for (const auto& c : cases)
	{
		// Three of the cases share unit type 0, so without clearing, the line about the failed get
		// would be counted again from the earlier cases.
		myLog->Clear();
		// 3.25 is exact as a float, so the six decimals expected in the log line involve no
		// rounding.
		stats.AddScore(c.myRole, c.myScoreType, c.myUnitType, 3.25f);
		EXPECT_FLOAT_EQ(stats.GetScore(c.myRole, c.myScoreType, c.myUnitType), -1.0f);
		EXPECT_EQ(CountLines("Failed to add score 3.250000 to unit type index " + std::to_string(c.myUnitType) + ", role id "
				+ std::to_string(c.myRole) + ", score type " + std::to_string(c.myScoreType)), 1) << AllLines();
		EXPECT_EQ(CountLines("Failed to get score for unit type index " + std::to_string(c.myUnitType)), 1) << AllLines();
	}
	// The two cells filled before the loop still hold their sums, so no refused score was added to
	// either of them.
	EXPECT_FLOAT_EQ(stats.GetScore(9, 5, 199), 1.5f);
	EXPECT_FLOAT_EQ(stats.GetScore(0, 0, 0), 7.0f);
}

TEST_F(TVNO_StatsManagerTest, SupportWeaponCountsOutsideTheTablesAreRefusedWithTheirErrors)
{
	Stats& stats = Connected(3);
	// Cost levels run from 1 to 3 and support things from 0 to 229. The flag marks the cases where
	// just the cost level is wrong.
	const struct
	{
		u32 myCostLevel;
		u32 mySupportThing;
		bool myThingInRangeFlag;
	} cases[] = {{0, 0, true}, {4, 0, true}, {1, 230, false}, {3, 0xFFFFFFFFu, false}};
	for (const auto& c : cases)
	{
		myLog->Clear();
		stats.AddTAUse(c.myCostLevel, c.mySupportThing, 10.0f);
		EXPECT_EQ(stats.GetTAUses(c.myCostLevel, c.mySupportThing), -1);
		EXPECT_EQ(CountLines("Failed to add a use of support thing " + std::to_string(c.mySupportThing)), 1) << AllLines();
		// Critical hits are kept per support thing, without a cost level. With thing 0 the calls
		// below would be accepted, so their refusals are expected only where the thing itself is
		// out of range.
		if (c.myThingInRangeFlag)
			continue;
		stats.AddTACrit(c.mySupportThing);
		stats.RaiseBestTACrit(c.mySupportThing, 50.0f);
		EXPECT_EQ(stats.GetTACrits(c.mySupportThing), -1);
		EXPECT_FLOAT_EQ(stats.GetBestTACrit(c.mySupportThing), -1.0f);
		// The count of one spans both the add and the raise above, so only one of the two may log
		// this text.
		EXPECT_EQ(CountLines("Failed to add a critical hit of support thing " + std::to_string(c.mySupportThing)), 1) << AllLines();
	}
	// Nothing was spent and nothing else was touched.
	EXPECT_FLOAT_EQ(stats.GetTAPointsSpent(), 0.0f);
	// 229 is the last support thing and the neighbour of the refused 230, where a write that
	// missed by one would show.
	EXPECT_EQ(stats.GetTAUses(1, 229), 0);
	EXPECT_EQ(stats.GetTACrits(229), 0);
}

TEST_F(TVNO_StatsManagerTest, HistoriesKeepTheirFirst32Entries)
{
	Stats& stats = Connected(0);
	// Entry i carries the time i, the team i and the role 100 + i, so the value at index 31 tells
	// which entry sits there. 31 and 131 mean that the 33rd entry was dropped; had the oldest made
	// room instead, they would be 32 and 132.
	for (int i = 0; i < 33; ++i)
	{
		stats.AddTeamHistory(f32(i), i);
		stats.AddRoleHistory(f32(i), 100 + i);
	}
	EXPECT_EQ(stats.GetTeamHistoryCount(), 32);
	EXPECT_EQ(stats.GetRoleHistoryCount(), 32);
	EXPECT_EQ(stats.GetTeamHistory()[31].myTeam, 31);
	EXPECT_FLOAT_EQ(stats.GetRoleHistory()[31].myTime, 31.0f);
	EXPECT_EQ(stats.GetRoleHistory()[31].myRole, 131);
	// The reserved bytes after each history stay zero.
	EXPECT_EQ(stats.myReserved0[0] | stats.myReserved1[0], 0);
}

TEST_F(TVNO_StatsManagerTest, CountersStreaksAndSupportWeaponUses)
{
	Stats& stats = Connected(0);
	stats.AddUnitsKilled();
	stats.AddUnitsKilled();
	stats.AddUnitsLost();
	stats.AddFortificationsDestroyed();
	stats.AddRequestsSent();
	stats.AddReinforcementPointsSpent(250);
	stats.RaiseMaxKillStreak(4);
	// Raising keeps the larger value: 4 followed by 2 stays 4, just as the best critical hit below
	// stays 30 when 20 follows.
	stats.RaiseMaxKillStreak(2);
	stats.RaiseMaxDeathStreak(1);
	// A use is counted per cost level and support thing, while the points of all uses go into one
	// total: 40 and 10 give the 50 read below.
	stats.AddTAUse(3, 229, 40.0f);
	stats.AddTAUse(1, 0, 10.0f);
	stats.AddTAPointsEarned(5.0f);
	stats.AddTAScore(12.0f);
	stats.AddTACrit(7);
	stats.RaiseBestTACrit(7, 30.0f);
	stats.RaiseBestTACrit(7, 20.0f);
	EXPECT_EQ(stats.GetUnitsKilled(), 2);
	EXPECT_EQ(stats.GetUnitsLost(), 1);
	EXPECT_EQ(stats.GetFortificationsDestroyed(), 1);
	EXPECT_EQ(stats.GetRequestsSent(), 1);
	EXPECT_EQ(stats.GetReinforcementPointsSpent(), 250);
	EXPECT_EQ(stats.GetMaxKillStreak(), 4);
	EXPECT_EQ(stats.GetMaxDeathStreak(), 1);
	EXPECT_EQ(stats.GetTAUses(3, 229), 1);
	EXPECT_EQ(stats.GetTAUses(1, 0), 1);
	EXPECT_FLOAT_EQ(stats.GetTAPointsSpent(), 50.0f);
	EXPECT_FLOAT_EQ(stats.GetTAPointsEarned(), 5.0f);
	EXPECT_FLOAT_EQ(stats.GetTAScore(), 12.0f);
	EXPECT_EQ(stats.GetTACrits(7), 1);
	EXPECT_FLOAT_EQ(stats.GetBestTACrit(7), 30.0f);
}

TEST_F(TVNO_StatsManagerTest, OnlyConnectedSlotsInRangeHaveRecords)
{
	// The range is tested before the connection, and the two refusals have different lines: 16 and
	// -1 are out of bounds, while 5 is a proper slot that nobody has joined yet.
	EXPECT_EQ(myStats->GetStatsForPlayer(16), nullptr);
	EXPECT_EQ(CountLines("Tried to get stats for a player out of bounds 16."), 1) << AllLines();
	EXPECT_EQ(myStats->GetStatsForPlayer(-1), nullptr);
	EXPECT_EQ(CountLines("Tried to get stats for a player out of bounds -1."), 1) << AllLines();
	EXPECT_EQ(myStats->GetStatsForPlayer(5), nullptr);
	EXPECT_EQ(CountLines("Tried to get stats for the disconnected player 5."), 1) << AllLines();

	myStats->ConnectPlayer(5);
	EXPECT_NE(myStats->GetStatsForPlayer(5), nullptr);
	myLog->Clear();
	myStats->ConnectPlayer(16);
	myStats->ArchivePlayerStats(255);
	// A refused departure must not leave an empty record in the archive.
	EXPECT_EQ(myStats->GetArchivedStats().Count(), 0);
	EXPECT_EQ(CountLines("player 16"), 1) << AllLines();
	EXPECT_EQ(CountLines("player 255"), 1) << AllLines();
}

TEST_F(TVNO_StatsManagerTest, ArchivingCopiesTheRecordInLeavingOrderAndClearsTheSlot)
{
	// A slot gets one kill more than its number, so leaving in the order 2, 0, 1 must show up in
	// the archive as 3, 1, 2.
	for (s32 slot : {2, 0, 1})
	{
		Stats& stats = Connected(slot);
		for (s32 i = 0; i <= slot; ++i)
			stats.AddUnitsKilled();
	}
	// More than the archive's first room of 10 records.
	for (int round = 0; round < 4; ++round)
	{
		for (s32 slot : {2, 0, 1})
		{
			// Round 0 archives the records filled above. In later rounds the slot has to be
			// connected again, since archiving left it without a record, and the new record starts
			// from zero and holds a single kill.
			if (round > 0)
				Connected(slot).AddUnitsKilled();
			myStats->ArchivePlayerStats(slot);
			EXPECT_EQ(myStats->GetStatsForPlayer(slot), nullptr);
		}
	}
	const TVNO_StatsManager::Archive& archive = myStats->GetArchivedStats();
	ASSERT_EQ(archive.Count(), 12);
	EXPECT_EQ(archive[0].GetUnitsKilled(), 3);
	EXPECT_EQ(archive[1].GetUnitsKilled(), 1);
	EXPECT_EQ(archive[2].GetUnitsKilled(), 2);
	// The archived copy still carries the connected mark, so the record is copied before its slot
	// is cleared.
	EXPECT_TRUE(archive[0].IsConnected());
	for (s32 i = 3; i < 12; ++i)
		EXPECT_EQ(archive[i].GetUnitsKilled(), 1) << i;

	// Gives Reset something to clear besides the archive: a connected slot, a pending unit type
	// and a medal flag.
	Connected(0);
	myStats->AddPendingUnitType(5);
	myStats->SetSPMedalCompleted(1);
	myStats->Reset();
	EXPECT_EQ(myStats->GetArchivedStats().Count(), 0);
	// Reset empties the archive but keeps its room, so refilling it to the same size needs no
	// further growth.
	EXPECT_GE(myStats->GetArchivedStats().Capacity(), 12);
	EXPECT_EQ(myStats->GetStatsForPlayer(0), nullptr);
	EXPECT_EQ(myStats->GetNumPendingUnitTypes(), 0);
	EXPECT_FALSE(myStats->IsSPMedalCompleted(1));
}

// A host whose players come and go for days: the archive doubles its room
// as it fills and keeps the latest records up to its bound, the oldest going
// first with a line each.
TEST_F(TVNO_StatsManagerTest, TheArchiveGrowsByDoublingAndKeepsOnlyTheLatestRecords)
{
	const s32 bound = s32(TVNO_StatsManager::MAX_ARCHIVED_RECORDS);
	// Well past the bound, and not a multiple of it, so the dropping of old records goes on for
	// more than two full turns of the archive.
	const s32 departures = 3 * bound + 7;
	s32 growths = 0;
	s32 capacity = myStats->GetArchivedStats().Capacity();
	for (s32 departure = 0; departure < departures; ++departure)
	{
		Stats& stats = Connected(departure % 16);
		// Departure n gets n + 1 kills, which makes the kill count a serial number for the record.
		for (s32 i = 0; i <= departure; ++i)
			stats.AddUnitsKilled();
		myStats->ArchivePlayerStats(departure % 16);
		if (myStats->GetArchivedStats().Capacity() != capacity)
		{
			++growths;
			capacity = myStats->GetArchivedStats().Capacity();
		}
	}
	const TVNO_StatsManager::Archive& archive = myStats->GetArchivedStats();
	ASSERT_EQ(archive.Count(), bound);
	EXPECT_LE(archive.Capacity(), bound);
	// Four doublings take 10 as far as 160, and the check above keeps the last step from going
	// past the bound.
	EXPECT_LE(growths, 4) << "from 10 records to the bound by doubling";
	// Entry 0 must be departure number departures - bound, which has one kill more than that; the
	// last entry holds as many kills as there were departures.
	for (s32 i = 0; i < bound; ++i)
		EXPECT_EQ(archive[i].GetUnitsKilled(), departures - bound + i + 1) << i;
	EXPECT_EQ(CountLines("the oldest goes"), departures - bound) << AllLines();
}

TEST_F(TVNO_StatsManagerTest, ThePendingListHoldsTwelveUnitTypes)
{
	// Thirteen types are offered for twelve places: 100 to 111 are kept in order and 112 is
	// dropped, so index 12 answers -1.
	for (s32 i = 0; i < 13; ++i)
		myStats->AddPendingUnitType(100 + i);
	ASSERT_EQ(myStats->GetNumPendingUnitTypes(), 12);
	EXPECT_EQ(myStats->GetPendingUnitType(0), 100);
	EXPECT_EQ(myStats->GetPendingUnitType(11), 111);
	EXPECT_EQ(myStats->GetPendingUnitType(12), -1);
	myStats->ClearPendingUnitTypes();
	EXPECT_EQ(myStats->GetNumPendingUnitTypes(), 0);
}

TEST_F(TVNO_StatsManagerTest, ScriptMedalFlagsAreThree)
{
	myStats->SetSPMedalCompleted(2);
	myStats->SetSPMedalCompleted(3);
	EXPECT_TRUE(myStats->IsSPMedalCompleted(2));
	EXPECT_FALSE(myStats->IsSPMedalCompleted(0));
	EXPECT_FALSE(myStats->IsSPMedalCompleted(3));
	// Flag 3 was both set and queried by now, so a single line means that just one of the two
	// calls logs it.
	EXPECT_EQ(CountLines("No script medal flag 3"), 1) << AllLines();
}

TEST_F(TVNO_StatsManagerTest, ASaveGameKeepsTheRecordsAndMedalFlagsButNotTheArchive)
{
	Stats& stats = Connected(4);
	stats.AddScore(2, 1, 17, 8.5f);
	stats.AddNumLevelUps(17, 3);
	stats.AddTeamHistory(12.0f, 2);
	myStats->SetSPMedalCompleted(0);
	// Slot 1 leaves before the save, so the archive holds a record at that moment. After the load
	// neither the slot nor the archive has it.
	Connected(1).AddUnitsLost();
	myStats->ArchivePlayerStats(1);
	myStats->AddPendingUnitType(9);
	const std::string stream = SaveStream();
	myStats.reset();

	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	myStats.reset(new TVNO_StatsManager());
	// The new manager has to exist before this call, which completes the load; the loaded values
	// are read only afterwards.
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	Stats* loaded = myStats->GetStatsForPlayer(4);
	ASSERT_NE(loaded, nullptr);
	EXPECT_FLOAT_EQ(loaded->GetScore(2, 1, 17), 8.5f);
	EXPECT_EQ(loaded->GetNumLevelUps(17, 3), 1);
	ASSERT_EQ(loaded->GetTeamHistoryCount(), 1);
	EXPECT_EQ(loaded->GetTeamHistory()[0].myTeam, 2);
	EXPECT_TRUE(myStats->IsSPMedalCompleted(0));
	EXPECT_FALSE(myStats->IsSPMedalCompleted(1));
	EXPECT_EQ(myStats->GetStatsForPlayer(1), nullptr);
	EXPECT_EQ(myStats->GetArchivedStats().Count(), 0);
	EXPECT_EQ(myStats->GetNumPendingUnitTypes(), 0);
}

TEST_F(TVNO_StatsManagerTest, EveryRecordRoundTripsByteForByteThroughASaveGame)
{
	std::vector<Stats> saved(TVNO_StatsManager::NUM_PLAYERS);
	for (s32 slot = 0; slot < s32(TVNO_StatsManager::NUM_PLAYERS); ++slot)
	{
		Stats& stats = Connected(slot);
		// The values differ from slot to slot, so records loaded into the wrong slots would not
		// match, and the remainders keep the indices inside the table. Slot 13, for example,
		// writes 13.5 to role 3, score type 1 and unit type 186.
		stats.AddScore(slot % 10, u32(slot) % 6, 199 - slot, 0.5f + f32(slot));
		stats.AddNumLevelUps(slot, 1 + slot % 3);
		stats.AddTeamHistory(f32(slot), 1 + slot % 2);
		stats.AddUnitsLost();
	}
	for (s32 slot = 0; slot < s32(TVNO_StatsManager::NUM_PLAYERS); ++slot)
		std::memcpy(static_cast<void*>(&saved[slot]), myStats->GetStatsForPlayer(slot), sizeof(Stats));
	const std::string stream = SaveStream();
	myStats.reset();

	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	myStats.reset(new TVNO_StatsManager());
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	for (s32 slot = 0; slot < s32(TVNO_StatsManager::NUM_PLAYERS); ++slot)
	{
		const Stats* loaded = myStats->GetStatsForPlayer(slot);
		ASSERT_NE(loaded, nullptr) << slot;
		EXPECT_EQ(std::memcmp(loaded, &saved[slot], sizeof(Stats)), 0) << slot;
	}
}

TEST_F(TVNO_StatsManagerTest, ASavedHistoryCountPastItsEntriesIsRefusedAndFailsTheLoad)
{
	// 32 is a full history and loads. 33, 1000 and -1 are impossible counts, tried on one history
	// or the other.
	const struct
	{
		s32 myTeamCount;
		s32 myRoleCount;
		bool myLoadedFlag;
	} cases[] = { { 32, 0, true }, { 33, 0, false }, { 0, 1000, false }, { -1, 0, false } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myTeamCount);
		// One manager at a time, so that the saved and the loaded one share their id.
		myStats.reset();
		// reset(new ...) would build the new manager before deleting the old one, so the empty
		// reset above is what keeps the two from existing together.
		myStats.reset(new TVNO_StatsManager());
		Stats& stats = Connected(3);
		// The counts are written straight into the record, because AddTeamHistory and
		// AddRoleHistory stop at 32 and could not produce the bad ones.
		stats.myTeamHistoryCount = c.myTeamCount;
		stats.myRoleHistoryCount = c.myRoleCount;
		const std::string stream = SaveStream();
		myStats.reset();
		myLog->Clear();

		ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
		myStats.reset(new TVNO_StatsManager());
		// One record with a bad count is enough to make the whole load report failure.
		EXPECT_EQ(PLCO_PersistenceManager::FinishLoad(), c.myLoadedFlag) << AllLines();
		EXPECT_EQ(CountLines("member myStatsPerPlayer holds a value out of range"), c.myLoadedFlag ? 0 : 1) << AllLines();
		// A refused record is not taken: the slot stays as a new match has it.
		EXPECT_EQ(myStats->GetStatsForPlayer(3) != nullptr, c.myLoadedFlag);
	}
}
