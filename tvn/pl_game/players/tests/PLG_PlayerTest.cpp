// The player record: AP regrowth within the limits, chat counting, the total
// score, the AP and honors values a save game keeps.

#include "PLCO_PersistenceTestSupport.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_RecordingPlayer.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Drives a player record directly for AP regrowth, chat counting and the total score, then sends
// whole matches through a save and a load. The direct tests build a record on the stack, with a
// null player where none is needed, and compare results against worked tables. The save tests
// share a fixture that owns the table, the players and the container. Each of them fills a match,
// takes the stream, starts the load, builds the match again and finishes the load before it
// compares, so every value has to reach newly made objects.
TEST(PLG_Player, APGrowsByWholeSecondsWithinTheCurrentAndTeamMaximum)
{
	struct Case
	{
		const char* myName;
		s32 myPool;
		s32 myRegrowth;
		u32 myRate;
		s32 myTeamMax;
		f32 myFrames[3];
		s32 myAPAfter[3];
		// Rows that leave out the last value get a gain rate of 1, which leaves the gain as it is.
		f32 myGainRate = 1.0f;
	};
	// A gain is the AP still to grow divided by the rate, rounded up: 10, 7 and 5 left at rate 4
	// give 3, 2 and 2. The gain rate is applied after that, and what was really gained leaves the
	// remainder. At 1.4 the first gain is 3 * 1.4 = 4.2, so 4, and 6 are left; then 2.8 gives 2
	// and leaves 4; then 1.4 gives 1, for a total of 7.
	const Case cases[] = {
		{ "10 at rate 4 grows 3, then by what is left", 0, 10, 4, 100, { 1.0f, 1.0f, 1.0f }, { 3, 5, 7 } },
		{ "2 at rate 4 grows 1 a second", 0, 2, 4, 100, { 1.0f, 1.0f, 1.0f }, { 1, 2, 2 } },
		{ "nothing to grow", 5, 0, 4, 100, { 1.0f, 1.0f, 1.0f }, { 5, 5, 5 } },
		{ "0.4 s frames grow on the third", 0, 10, 4, 100, { 0.4f, 0.4f, 0.4f }, { 0, 0, 3 } },
		{ "the team's maximum holds", 0, 10, 1, 4, { 1.0f, 1.0f, 5.0f }, { 4, 4, 4 } },
		{ "a negative team maximum is no room", 3, 10, 1, -5, { 1.0f, 1.0f, 1.0f }, { 0, 0, 0 } },
		{ "a rate of 0 is taken as 1", 0, 3, 0, 100, { 1.0f, 1.0f, 1.0f }, { 3, 3, 3 } },
		{ "a gain rate of 1.4 rounds each gain toward zero", 0, 10, 4, 100, { 1.0f, 1.0f, 1.0f }, { 4, 6, 7 }, 1.4f },
		{ "a gain rate of 0.6 leaves a gain of 1 at nothing", 0, 2, 4, 100, { 1.0f, 1.0f, 1.0f }, { 0, 0, 0 }, 0.6f },
	};
	for (const Case& c : cases)
	{
		// Table, setup and player are new for each row, so no AP or part of a second carries over.
		// The table holds just the address of the setup, which therefore has to live as long as
		// the player is used.
		PLCO_PlayerInfoTable table;
		TVNO_GameSetup setup;
		setup.myMaxAp[0] = 100;
		setup.myMaxAp[1] = 100;
		table.myGameSetup = &setup;
		table.GetPlayer(0)->myTeam = 1;
		PLCO_TeamPair teams;
		PLG_RecordingPlayer player(table, 0, teams, -1.0f);
		ASSERT_TRUE(player.SetAP(c.myPool, c.myRegrowth, 0.0f));
		PLG_Player record(&player, 0, 0.0f);
		// The three frames run on one record, so time adds up between calls: 0.4 + 0.4 stays below
		// a second, and the third frame reaches 1.2 and grows. The team maximum also lowers a pool
		// that is already above it, as the row going from 3 to 0 shows.
		for (u32 i = 0; i < 3; ++i)
		{
			record.UpdateAPRegrowth(c.myRate, c.myFrames[i], c.myTeamMax, c.myGainRate);
			EXPECT_EQ(player.GetAP(), c.myAPAfter[i]) << c.myName << ", step " << i;
		}
	}
}

TEST(PLG_Player, ChatLinesAreCountedWithinTheirWindow)
{
	PLG_Player record(nullptr, 0, 0.0f);
	// A window of zero or less counts nothing and stores no time, so the array is still empty
	// below.
	EXPECT_EQ(record.CountChat(0.0f, 1.0f), 0u);
	EXPECT_EQ(record.CountChat(-1.0f, 1.0f), 0u);
	EXPECT_EQ(record.myChatTimes.Count(), 0);
	// The arguments are the window and the present time. The count includes the line being added.
	EXPECT_EQ(record.CountChat(5.0f, 1.0f), 1u);
	EXPECT_EQ(record.CountChat(5.0f, 2.0f), 2u);
	EXPECT_EQ(record.CountChat(5.0f, 6.0f), 3u);   // 1.0 + 5 is not before 6.0
	EXPECT_EQ(record.CountChat(5.0f, 6.5f), 3u);   // the line at 1.0 has gone
	// All earlier lines are older than the window, which leaves the new one alone.
	EXPECT_EQ(record.CountChat(5.0f, 100.0f), 1u);
}

TEST(PLG_Player, SavedChatTimesComeBackInOrderFromTheFirstEntryOfEachNameAndTakeTheirRoomOnce)
{
	struct Case
	{
		const char* myName;
		std::vector<std::pair<std::string, std::string>> myParameters;
		std::vector<f32> myTimes;
	};
	// With 25 entries the names run up to t24, so indexes of two digits are read too.
	std::vector<std::pair<std::string, std::string>> many = { { "count", "25" } };
	std::vector<f32> manyTimes;
	for (s32 i = 0; i < 25; ++i)
	{
		many.emplace_back("t" + std::to_string(i), std::to_string(i));
		manyTimes.push_back(f32(i));
	}
	// The count is capped by the number of parameters in the member, its own entry included:
	// 1000000 with two parameters gives two times, 4 and 0. A damaged count therefore can't ask
	// for a huge array. A negative count is accepted as well and gives an empty array.
	const Case cases[] = {
		{ "in order", { { "count", "3" }, { "t0", "1" }, { "t1", "2.5" }, { "t2", "3" } }, { 1.0f, 2.5f, 3.0f } },
		{ "out of order", { { "count", "2" }, { "t1", "7" }, { "t0", "6" } }, { 6.0f, 7.0f } },
		{ "the first of a name wins", { { "count", "1" }, { "t0", "9" }, { "t0", "1" } }, { 9.0f } },
		{ "only the written form of an index", { { "count", "2" }, { "t00", "9" }, { "t+1", "8" }, { "t1x", "7" } }, { 0.0f, 0.0f } },
		{ "a missing entry reads 0", { { "count", "3" }, { "t0", "4" }, { "t2", "5" } }, { 4.0f, 0.0f, 5.0f } },
		{ "no more entries than the record holds", { { "count", "1000000" }, { "t0", "4" } }, { 4.0f, 0.0f } },
		{ "a negative count", { { "count", "-3" }, { "t0", "4" } }, {} },
		{ "25 entries", many, manyTimes },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_Player record(nullptr, 0, 0.0f);
		// A time already in the record must be replaced by the loaded ones, not kept in front of
		// them.
		record.myChatTimes.Add(50.0f);
		PLCO_PersistentDynamicMember member("PLG_FloodTimes", 0);
		for (const auto& parameter : c.myParameters)
			member.AddStringParameter(parameter.first.c_str(), parameter.second.c_str());
		ASSERT_TRUE(record.CreateDynamicMember(member));
		ASSERT_EQ(record.myChatTimes.Count(), s32(c.myTimes.size()));
		for (size_t i = 0; i < c.myTimes.size(); ++i)
			EXPECT_EQ(record.myChatTimes[s32(i)], c.myTimes[i]) << i;
		// A capacity of exactly 25 shows that the room was taken for the full count at once, not
		// grown in steps.
		if (c.myTimes.size() > 10)
		{
			EXPECT_EQ(record.myChatTimes.Capacity(), s32(c.myTimes.size()));
		}
	}
}

TEST(PLG_Player, TheTotalScoreIsTheTruncatedSumLessThePenalty)
{
	PLG_Player record(nullptr, 0, 0.0f);
	record.myCapturingScore = 10.5f;
	record.myRepairScore = 2.25f;
	record.myFortificationScore = 1.0f;
	record.myFriendlyFirePenalty = 4.0f;
	record.RecomputeTotalScore();
	// 10.5 + 2.25 + 1 - 4 = 9.75, cut to 9.
	EXPECT_EQ(record.myTotalScore, 9);
	record.myFriendlyFirePenalty = 20.0f;
	record.RecomputeTotalScore();
	// 13.75 - 20 = -6.25 goes to -6. Rounding down, or cutting the sum to 13 before taking off the
	// penalty, would give -7.
	EXPECT_EQ(record.myTotalScore, -6);
}

namespace
{
	// A match of a few players (and the script player) whose container can be
	// built again, as a loaded match builds it.
	class PLG_PlayerSaveTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		// The gaps make the index into myPlayers differ from the slot number, so mixing up the two
		// shows.
		static constexpr u8 locSlots[] = { 0, 3, 7, PLG_PlayerContainer::SCRIPT_SLOT };
		// sizeof equals the number of slots because the elements are one byte each; a wider type
		// would need a division.
		static constexpr u32 NUM_PLAYERS = sizeof(locSlots);

		void TearDown() override
		{
			// The container was handed raw pointers to the players, so it goes first, here and in
			// BuildMatch.
			myContainer.reset();
			for (auto& player : myPlayers)
				player.reset();
			PLCO_PersistenceTest::Fixture::TearDown();
		}

		// A fresh container with fresh players; aMaxHonors for each.
		void BuildMatch(f32 aMaxHonors)
		{
			myContainer.reset();
			for (auto& player : myPlayers)
				player.reset();
			myContainer = std::make_unique<PLG_PlayerContainer>(myTable);
			for (u32 i = 0; i < NUM_PLAYERS; ++i)
			{
				// The slots 0, 3 and 7 get teams 1, 2 and 1; the script player is given none.
				if (locSlots[i] != PLG_PlayerContainer::SCRIPT_SLOT)
					myTable.myPlayers[locSlots[i]].myTeam = 1 + i % 2;
				myPlayers[i] = std::make_unique<PLG_RecordingPlayer>(myTable, locSlots[i], myTeams, aMaxHonors);
				// A failed assert here leaves BuildMatch but not the calling test, which goes on
				// with the match partly built.
				ASSERT_NE(myContainer->AddPlayer(myPlayers[i].get()), nullptr) << i;
			}
		}

		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		std::unique_ptr<PLG_RecordingPlayer> myPlayers[NUM_PLAYERS];
		std::unique_ptr<PLG_PlayerContainer> myContainer;
	};
}

TEST_F(PLG_PlayerSaveTest, EachPlayersAPAndHonorsComeBackToItsSlotFromASaveGame)
{
	struct Values
	{
		s32 myAP;
		s32 myRegrowthAP;
		s32 myCurrentMaxAP;
		f32 myHonors;
		f32 myMaxHonors;
	};
	// The maximum of 50 differs from the -1 used for the rebuild, so finding 50 afterwards proves
	// that it came from the stream.
	BuildMatch(50.0f);
	Values saved[NUM_PLAYERS];
	for (u32 i = 0; i < NUM_PLAYERS; ++i)
	{
		PLG_RecordingPlayer& player = *myPlayers[i];
		const s32 n = static_cast<s32>(i);
		ASSERT_TRUE(player.SetMaxAP(40 + 10 * n));
		ASSERT_TRUE(player.SetCurrentAP(5 + n));
		ASSERT_TRUE(player.ChangeRegrowth(-(2 + n)));
		ASSERT_TRUE(player.ChangeHonors(3.5f + f32(n)));
		// The getters are read back instead of repeating the arguments, so the comparison is with
		// what the player really held. The order must follow the fields of Values.
		saved[i] = { player.GetAP(), player.GetRegrowthAP(), player.GetCurrentAP(), player.GetHonors(), player.GetMaxHonors() };
		// Every slot differs, so a value that lands in another slot shows.
		for (u32 j = 0; j < i; ++j)
			ASSERT_NE(saved[i].myAP, saved[j].myAP);
	}
	const std::string stream = SaveStream();

	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	// This replaces the players that were saved, between the start and the end of the load. Their
	// old values can't be mistaken for loaded ones.
	BuildMatch(-1.0f);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	for (u32 i = 0; i < NUM_PLAYERS; ++i)
	{
		const PLG_RecordingPlayer& player = *myPlayers[i];
		EXPECT_EQ(player.GetAP(), saved[i].myAP) << i;
		EXPECT_EQ(player.GetRegrowthAP(), saved[i].myRegrowthAP) << i;
		EXPECT_EQ(player.GetCurrentAP(), saved[i].myCurrentMaxAP) << i;
		EXPECT_FLOAT_EQ(player.GetHonors(), saved[i].myHonors) << i;
		EXPECT_FLOAT_EQ(player.GetMaxHonors(), saved[i].myMaxHonors) << i;
	}
}

TEST_F(PLG_PlayerSaveTest, AScriptSpawnerComesBackWithItsKeyAndItsPendingDrop)
{
	BuildMatch(-1.0f);
	PLG_Player& record = *myContainer->GetSlot(3);
	PLG_Spawner* pending = record.AddSpawner(7, false);
	PLG_Spawner* idle = record.AddSpawner(8, true);
	ASSERT_TRUE(pending && idle);
	// The pending drop is set by hand on one spawner, and the idle one shows that the state isn't
	// given to both.
	pending->myIsSpawningFlag = 1;
	pending->mySpawnTime = 12.5f;
	// The id is copied out because pending and record belong to the container that the next
	// BuildMatch destroys.
	const u32 pendingId = pending->GetInstanceId();
	const std::string stream = SaveStream();

	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	BuildMatch(-1.0f);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	const QC_GrowingArray<PLG_Spawner*>& spawners = myContainer->GetSlot(3)->GetScriptSpawners();
	ASSERT_EQ(spawners.Count(), 2);
	EXPECT_EQ(spawners[0]->GetInstanceId(), pendingId);
	EXPECT_EQ(spawners[0]->GetPythonKey(), 7);
	EXPECT_FALSE(spawners[0]->SpawnsInvulnerableUnits());
	EXPECT_TRUE(spawners[0]->IsCostDisabled());
	EXPECT_TRUE(spawners[0]->IsSpawning());
	EXPECT_FLOAT_EQ(spawners[0]->mySpawnTime, 12.5f);
	EXPECT_EQ(spawners[1]->GetPythonKey(), 8);
	EXPECT_TRUE(spawners[1]->SpawnsInvulnerableUnits());
	EXPECT_FALSE(spawners[1]->IsSpawning());
	EXPECT_EQ(myContainer->GetSlot(0)->GetScriptSpawners().Count(), 0);
}

TEST_F(PLG_PlayerSaveTest, SupportWeaponEntriesAndTheirDueReadyEventsComeBackFromASave)
{
	BuildMatch(-1.0f);
	PLG_Support& support = myContainer->GetSlot(3)->GetSupport();
	struct Saved
	{
		const char* myArray;
		u32 myName;
		s32 myCount;
		f32 myRechargeIn;
		s32 mySentReady;
	};
	// The array names end in the slot number, here 03. The last row names 11 again: it refers to
	// the usage entry made by the first row and is not a third one.
	const Saved saved[] = {
		{ "PLG_Support::myDataArray03", 11, 2, 30.0f, 0 },
		{ "PLG_Support::myDataArray03", 12, 0, -5.0f, 1 },
		{ "PLG_Support::myOldDataArray03", 13, 1, 7.5f, 0 },
		{ "PLG_Support::myRechargingSupport03", 11, 2, 30.0f, 0 },
	};
	// Each member gets its own key, counted across the three arrays.
	u32 key = 1;
	for (const Saved& entry : saved)
	{
		PLCO_PersistentDynamicMember member(entry.myArray, key++);
		member.AddIntParameter("myName", static_cast<s32>(entry.myName));
		member.AddIntParameter("myPlacementCount", entry.myCount);
		member.AddFloatParameter("myRechargedTime", entry.myRechargeIn);
		member.AddIntParameter("mySentReady", entry.mySentReady);
		ASSERT_TRUE(support.CreateDynamicMember(member)) << entry.myName;
	}
	// Another slot's arrays are not this record's.
	PLCO_PersistentDynamicMember other("PLG_Support::myDataArray04", 9);
	EXPECT_FALSE(support.CreateDynamicMember(other));
	const std::string stream = SaveStream();

	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	BuildMatch(-1.0f);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	const PLG_Support& loaded = myContainer->GetSlot(3)->GetSupport();
	// Just 11 and 12 are usage entries; 13 went to the old array.
	ASSERT_EQ(loaded.GetEntries().Count(), 2);
	const PLG_Support::Entry* first = loaded.FindEntry(11);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->myPlacementCount, 2);
	EXPECT_FLOAT_EQ(first->myRechargedTime, 30.0f);
	EXPECT_FALSE(first->mySentReady);
	ASSERT_NE(loaded.FindEntry(12), nullptr);
	EXPECT_TRUE(loaded.FindEntry(12)->mySentReady);
	ASSERT_NE(loaded.FindOldEntry(13), nullptr);
	EXPECT_FLOAT_EQ(loaded.FindOldEntry(13)->myRechargedTime, 7.5f);
	// The due ready event belongs to the usage entry itself.
	ASSERT_EQ(loaded.GetRecharging().Count(), 1);
	// Comparing addresses tells a shared entry from a copy with equal values.
	EXPECT_EQ(loaded.GetRecharging()[0], first);
	EXPECT_EQ(myContainer->GetSlot(0)->GetSupport().GetEntries().Count(), 0);
}
