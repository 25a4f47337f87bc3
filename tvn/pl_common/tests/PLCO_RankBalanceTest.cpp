/*
 * Checks how rank balance settings load from an ini text and how they turn rank differences into
 * team choices and action point penalties. The tests that need an ini text of their own create a
 * PLCO_DataFolder first and write the file through it. Records supplies the player list, and
 * SetRanks gives the later tests the rank values 1, 5 and 10, so the expected sums can be worked
 * out by hand. Most tests walk a table of cases and print the case with a failure.
 */
#include "PLCO_RankBalance.h"

#include "PLCO_DataFolder.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
	// Each oddity here backs an expectation: a key in lower case, a value with spaces around it, a
	// repeated threshold key, and a gap at Rank3 that ends the rank list before Rank4.
	const char* const FULL_FILE =
		"// Rank balance of the test\r\n"
		"[MinimumPenaltyPercent]\r\n0.1\r\n"
		"[MaximumPenaltyPercent]\r\n0.9\r\n"
		"[penaltystep]\r\n50\r\n"
		"\r\n"
		"[RankDiffMinThreshold]\r\n  2.5  \r\n"
		"[RankDiffMaxThreshold]\r\n20\r\n"
		"[Rank0]\r\n0\r\n"
		"[Rank1]\r\n1.5\r\n"
		"[Rank2]\r\n3\r\n"
		"[Rank4]\r\n9\r\n"
		"[RankDiffMaxThreshold]\r\n99\r\n";

	// Records on the teams of a pair (1, 2): team and rank index each.
	class Records
	{
	public:
		// Fills the table slots from index 0 in list order, so the list must not be longer than
		// the table. An empty list is valid and gives a count of 0.
		Records(std::initializer_list<std::pair<s32, s32>> someTeamsAndRanks)
		{
			u32 i = 0;
			for (const std::pair<s32, s32>& entry : someTeamsAndRanks)
			{
				myTable.myPlayers[i].myTeam = entry.first;
				myTable.myPlayers[i].myRankIndex = entry.second;
				myPointers.push_back(&myTable.myPlayers[i]);
				++i;
			}
		}
		const PLCO_PlayerInfo* const* Get() const { return myPointers.data(); }
		u32 Count() const { return u32(myPointers.size()); }

	private:
		PLCO_PlayerInfoTable myTable;
		// Points into this object's own myTable, so a copied Records would still refer to the
		// source's table. The case tables build their Records in place, which avoids a copy.
		std::vector<const PLCO_PlayerInfo*> myPointers;
	};

	// Ranks 0 .. 2 worth 1, 5 and 10.
	void SetRanks(PLCO_RankBalance& aBalance)
	{
		PLCO_DataFolder::Write("ranks.ini",
			"[MinimumPenaltyPercent]\n0\n[MaximumPenaltyPercent]\n1\n[PenaltyStep]\n100\n"
			"[RankDiffMinThreshold]\n0\n[RankDiffMaxThreshold]\n18\n"
			"[Rank0]\n1\n[Rank1]\n5\n[Rank2]\n10\n");
		// A failed ASSERT leaves just this helper, and the calling test carries on with whatever
		// values the balance holds.
		ASSERT_TRUE(aBalance.LoadRankBalance("ranks.ini"));
	}
}

TEST(PLCO_RankBalance, StartsWithTheDefaults)
{
	PLCO_RankBalance balance;
	EXPECT_EQ(balance.GetMinPenaltyFraction(), 0.0f);
	EXPECT_EQ(balance.GetMaxPenaltyFraction(), 1.0f);
	EXPECT_EQ(balance.GetPenaltyStep(), 100);
	EXPECT_EQ(balance.GetRankDiffMinThreshold(), 0.0f);
	EXPECT_EQ(balance.GetRankDiffMaxThreshold(), 18.0f);
	EXPECT_EQ(balance.GetRankValues().Count(), 0);
}

TEST(PLCO_RankBalance, LoadsKeysInAnyCaseAndRanksUpToTheFirstMissingOne)
{
	PLCO_DataFolder folder;
	PLCO_DataFolder::Write("tvn_rank_balance.ini", FULL_FILE);
	PLCO_RankBalance balance;
	ASSERT_TRUE(balance.LoadRankBalance());
	EXPECT_FLOAT_EQ(balance.GetMinPenaltyFraction(), 0.1f);
	EXPECT_FLOAT_EQ(balance.GetMaxPenaltyFraction(), 0.9f);
	EXPECT_EQ(balance.GetPenaltyStep(), 50);
	EXPECT_FLOAT_EQ(balance.GetRankDiffMinThreshold(), 2.5f);
	// The first occurrence of a key counts.
	EXPECT_FLOAT_EQ(balance.GetRankDiffMaxThreshold(), 20.0f);

	QC_GrowingArray<f32> ranks;
	ranks.Init(4, 4);
	// This stale entry shows that CopyRankValues replaces the content: the count afterwards is 3,
	// not 4.
	ranks.Add(77.0f);
	ASSERT_TRUE(balance.CopyRankValues(ranks));
	ASSERT_EQ(ranks.Count(), 3);
	EXPECT_FLOAT_EQ(ranks[0], 0.0f);
	EXPECT_FLOAT_EQ(ranks[1], 1.5f);
	EXPECT_FLOAT_EQ(ranks[2], 3.0f);
}

TEST(PLCO_RankBalance, AFailedLoadKeepsTheValuesItDidNotReach)
{
	PLCO_DataFolder folder;
	LogCapture log;
	PLCO_DataFolder::Write("tvn_rank_balance.ini", FULL_FILE);
	PLCO_RankBalance balance;
	ASSERT_TRUE(balance.LoadRankBalance());

	struct Case
	{
		const char* myWhat;
		// nullptr means that no file is written, so the load meets a missing file.
		const char* myText;
		f32 myMinFraction;
		s32 myStep;
		f32 myMaxThreshold;
		s32 myNumRanks;
	};
	// The cases share one balance and build on each other, so their order matters. The settings
	// are taken in the order minimum, maximum, step, thresholds, ranks, and a missing value ends
	// the load there. In the second case 0.3 is stored, but the step stays 50 because the maximum
	// is absent. A step of 0 is different: the load returns false, yet the threshold 9 and the
	// single rank are still taken.
	const Case cases[] = {
		{"no file", nullptr, 0.1f, 50, 20.0f, 3},
		{"the maximum fraction missing after the minimum",
			"[MinimumPenaltyPercent]\n0.3\n[PenaltyStep]\n10\n[Rank0]\n1\n", 0.3f, 50, 20.0f, 3},
		{"a key on the last line without a value",
			"[MinimumPenaltyPercent]\n0.2\n[MaximumPenaltyPercent]\n0.8\n[PenaltyStep]\n", 0.2f, 50, 20.0f, 3},
		{"a penalty step of 0 is refused, the rest is read",
			"[MinimumPenaltyPercent]\n0.2\n[MaximumPenaltyPercent]\n0.8\n[PenaltyStep]\n0\n"
			"[RankDiffMinThreshold]\n1\n[RankDiffMaxThreshold]\n9\n[Rank0]\n4\n", 0.2f, 50, 9.0f, 1},
	};
	for (const Case& c : cases)
	{
		// Clears the file of the previous case; removing a file that does not exist is no error.
		std::filesystem::remove("tvn_rank_balance.ini");
		if (c.myText)
			PLCO_DataFolder::Write("tvn_rank_balance.ini", c.myText);
		EXPECT_FALSE(balance.LoadRankBalance()) << c.myWhat;
		EXPECT_FLOAT_EQ(balance.GetMinPenaltyFraction(), c.myMinFraction) << c.myWhat;
		EXPECT_EQ(balance.GetPenaltyStep(), c.myStep) << c.myWhat;
		EXPECT_FLOAT_EQ(balance.GetRankDiffMaxThreshold(), c.myMaxThreshold) << c.myWhat;
		EXPECT_EQ(balance.GetRankValues().Count(), c.myNumRanks) << c.myWhat;
	}
	EXPECT_TRUE(log.Contains("Refused the penalty step 0")) << log.Joined();
}

TEST(PLCO_RankBalance, SetRankBalanceReplacesTheSettingsButRefusesAStepOf0)
{
	LogCapture log;
	PLCO_RankBalance balance;
	ASSERT_TRUE(balance.SetRankBalance(0.25f, 0.75f, 25, 1.0f, 5.0f));
	// A refused call changes none of the five values, unlike a failed load, which keeps what it
	// had already read.
	EXPECT_FALSE(balance.SetRankBalance(0.5f, 0.5f, 0, 2.0f, 3.0f));
	EXPECT_FLOAT_EQ(balance.GetMinPenaltyFraction(), 0.25f);
	EXPECT_FLOAT_EQ(balance.GetMaxPenaltyFraction(), 0.75f);
	EXPECT_EQ(balance.GetPenaltyStep(), 25);
	EXPECT_FLOAT_EQ(balance.GetRankDiffMinThreshold(), 1.0f);
	EXPECT_FLOAT_EQ(balance.GetRankDiffMaxThreshold(), 5.0f);
}

TEST(PLCO_RankBalance, GetRankPenaltyScalesClampsAndRoundsDownToTheStep)
{
	PLCO_RankBalance balance;
	ASSERT_TRUE(balance.SetRankBalance(0.0f, 1.0f, 100, 0.0f, 18.0f));
	struct Case
	{
		f32 myDifference;
		s32 myAmount;
		s32 myExpected;
	};
	// With thresholds 0 to 18 the fraction is difference / 18, capped at 1. A difference of 6
	// gives 333 of 1000, rounded down to 300; 9 of 150 gives 75, which is below one step and
	// becomes 0. A negative amount rounds toward zero in the same steps, and NaN costs nothing.
	const Case cases[] = {
		{9.0f, 1000, 500},
		{18.0f, 1000, 1000},
		{27.0f, 1000, 1000},
		{9.0f, 150, 0},
		{-1.0f, 1000, 0},
		{0.0f, 1000, 0},
		{6.0f, 1000, 300},
		{9.0f, -1000, -500},
		{std::nanf(""), 1000, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(balance.GetRankPenalty(c.myDifference, c.myAmount), c.myExpected) << c.myDifference << " of " << c.myAmount;

	// A minimum fraction keeps small differences at a floor.
	ASSERT_TRUE(balance.SetRankBalance(0.2f, 0.6f, 10, 4.0f, 8.0f));
	EXPECT_EQ(balance.GetRankPenalty(4.0f, 1000), 200);
	// Halfway between the thresholds 4 and 8 lies halfway between the fractions: 0.2 + 0.5 * 0.4 =
	// 0.4, so 400. Below the lower threshold the floor does not apply and the penalty is 0.
	EXPECT_EQ(balance.GetRankPenalty(6.0f, 1000), 400);
	EXPECT_EQ(balance.GetRankPenalty(100.0f, 1000), 600);
	EXPECT_EQ(balance.GetRankPenalty(3.9f, 1000), 0);
}

TEST(PLCO_RankBalance, SumTeamRanksCountsOnlyThePairsTeams)
{
	PLCO_DataFolder folder;
	PLCO_RankBalance balance;
	SetRanks(balance);
	// Team 1 gets 5 + 1 = 6 from two players and team 2 gets 10 from one; the records on teams 3
	// and 0 are skipped.
	const Records records{{1, 1}, {2, 2}, {1, 0}, {3, 2}, {0, 2}};
	const PLCO_TeamPair teams;
	const PLCO_RankBalance::TeamRanks ranks = balance.SumTeamRanks(records.Get(), records.Count(), teams);
	EXPECT_FLOAT_EQ(ranks.myFirstSum, 6.0f);
	EXPECT_EQ(ranks.myFirstCount, 2);
	EXPECT_FLOAT_EQ(ranks.mySecondSum, 10.0f);
	EXPECT_EQ(ranks.mySecondCount, 1);
}

TEST(PLCO_RankBalance, ChooseTeamFillsTheSmallerSideThenTheOneWhoseAverageMovesMost)
{
	PLCO_DataFolder folder;
	PLCO_RankBalance balance;
	SetRanks(balance);
	TVNO_GameSetup settings;
	// Eight players make four places a side, which is what "full" means in the cases below.
	settings.myMaxPlayers = 8;
	const PLCO_TeamPair teams;
	struct Case
	{
		const char* myWhat;
		Records myRecords;
		s32 myRankIndex;
		s32 myExpected;
	};
	// Fullness is tested before size, and the first team before the second: with 4 against 5
	// players the second is still chosen. With equal counts the averages decide. For teams
	// averaging 5 and 1, a joining 10 moves them to 7.5 and 5.5, by 2.5 and 4.5, so the second
	// wins.
	const Case cases[] = {
		{"two empty teams", Records{}, 2, PLCO_RankBalance::CHOOSE_EITHER_TEAM},
		{"the first team full", Records{{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 2, PLCO_RankBalance::CHOOSE_SECOND_TEAM},
		{"the first team full although the second has more",
			Records{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}}, 0,
			PLCO_RankBalance::CHOOSE_SECOND_TEAM},
		{"the second team full", Records{{2, 2}, {2, 2}, {2, 2}, {2, 2}, {1, 0}}, 0, PLCO_RankBalance::CHOOSE_FIRST_TEAM},
		{"fewer players on the first team", Records{{1, 0}, {2, 0}, {2, 0}}, 2, PLCO_RankBalance::CHOOSE_FIRST_TEAM},
		{"fewer players on the second team", Records{{1, 2}, {1, 2}, {2, 2}}, 0, PLCO_RankBalance::CHOOSE_SECOND_TEAM},
		{"a high rank moves the low team's average more", Records{{1, 1}, {2, 0}}, 2, PLCO_RankBalance::CHOOSE_SECOND_TEAM},
		{"a low rank moves the high team's average more", Records{{1, 1}, {2, 0}}, 0, PLCO_RankBalance::CHOOSE_FIRST_TEAM},
		{"equal teams", Records{{1, 1}, {2, 1}}, 2, PLCO_RankBalance::CHOOSE_EITHER_TEAM},
	};
	for (const Case& c : cases)
		EXPECT_EQ(balance.ChooseTeam(c.myRecords.Get(), c.myRecords.Count(), teams, c.myRankIndex, settings), c.myExpected)
			<< c.myWhat;
}

TEST(PLCO_RankBalance, ARankIndexOutsideTheValuesCountsAsZero)
{
	PLCO_DataFolder folder;
	LogCapture log;
	PLCO_RankBalance balance;
	SetRanks(balance);
	TVNO_GameSetup settings;
	settings.myMaxPlayers = 8;
	const PLCO_TeamPair teams;
	// Both players of team 2 have an index without a value; they add 0 to the sum but still count
	// as players.
	const Records records{{1, 2}, {2, 99}, {2, -1}};
	const PLCO_RankBalance::TeamRanks ranks = balance.SumTeamRanks(records.Get(), records.Count(), teams);
	EXPECT_FLOAT_EQ(ranks.mySecondSum, 0.0f);
	EXPECT_EQ(ranks.mySecondCount, 2);
	EXPECT_EQ(balance.GetRankValue(3), 0.0f);
	EXPECT_TRUE(log.Contains("Rank index 99 is outside the 3 rank values")) << log.Joined();
	EXPECT_TRUE(log.Contains("Rank index -1 is outside")) << log.Joined();

	// A joining player with such an index counts as 0 too.
	const Records one{{1, 1}};
	EXPECT_EQ(balance.ChooseTeam(one.Get(), one.Count(), teams, 1000000, settings), PLCO_RankBalance::CHOOSE_SECOND_TEAM);
}

// Team 1 holds ranks 5 and 1 (sum 6), team 2 rank 10 (sum 10); maximum action
// points 1000 and 2000; settings 0, 1, 100, 0, 18.
TEST(PLCO_RankBalance, GetSwitchPenaltiesChargesTheSideTheTableNames)
{
	PLCO_DataFolder folder;
	PLCO_RankBalance balance;
	SetRanks(balance);
	TVNO_GameSetup settings;
	settings.SetTeamMaxAP(0, 1000);
	settings.SetTeamMaxAP(1, 2000);
	const PLCO_TeamPair teams;
	const Records records{{1, 1}, {1, 0}, {2, 2}};
	struct Case
	{
		const char* myWhat;
		s32 myRankIndex;
		// Sides are 0 for the first and 1 for the second; other numbers, such as 2 or 7, mean
		// neither.
		s32 myFrom;
		s32 myTo;
		s32 myFirst;
		s32 mySecond;
	};
	// The records leave out the moving player, whose rank is added to the side left or joined. The
	// amount follows the imbalance after the move and the maximum of the side joined, or of the
	// side left when none is joined. Joining the second side with rank 10 gives 20 against 6, so
	// 14 / 18 of 2000 is 1555, rounded down to 1500.
	const Case cases[] = {
		{"joining the first side raises the imbalance 4 to 6", 2, 2, 0, 0, 300},
		{"joining the second side raises it 4 to 14", 2, 2, 1, 1500, 0},
		{"switching to the first side lowers it 14 to 6", 2, 1, 0, 300, 0},
		{"switching to the second side raises it 1 to 9", 1, 0, 1, 1000, 0},
		{"leaving the first side lowers it 6 to 4", 2, 0, 2, 0, 200},
		{"leaving the second side lowers it 14 to 4", 2, 1, 2, 400, 0},
		{"leaving the first side raises it 3 to 4", 0, 0, 2, 200, 0},
		{"leaving the second side for side 7 lowers it 5 to 4", 0, 1, 7, 400, 0},
		{"staying out changes nothing", 2, 2, 2, 0, 0},
		{"an equal imbalance costs nothing", 0, 0, 0, 0, 0},
	};
	for (const Case& c : cases)
	{
		// A value that no case expects, so an output left unwritten fails the check even where 0
		// is due.
		s32 first = -7;
		s32 second = -7;
		balance.GetSwitchPenalties(records.Get(), records.Count(), teams, c.myRankIndex, c.myFrom, c.myTo, settings, first,
			second);
		EXPECT_EQ(first, c.myFirst) << c.myWhat;
		EXPECT_EQ(second, c.mySecond) << c.myWhat;
	}
}

TEST(PLCO_RankBalance, TheDemoSettingsLoad)
{
	PLCO_RankBalance balance;
	// Reads the file from the source tree, so changing its penalty step or its number of ranks
	// means changing the expectations here.
	ASSERT_TRUE(balance.LoadRankBalance(TVN_SOURCE_DIR "/data/tvn_rank_balance.ini"));
	EXPECT_EQ(balance.GetPenaltyStep(), 50);
	EXPECT_EQ(balance.GetRankValues().Count(), 20);
	EXPECT_LT(balance.GetMinPenaltyFraction(), balance.GetMaxPenaltyFraction());
	EXPECT_LT(balance.GetRankDiffMinThreshold(), balance.GetRankDiffMaxThreshold());
}
