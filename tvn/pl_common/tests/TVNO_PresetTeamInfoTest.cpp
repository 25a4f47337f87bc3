/*
 * Checks a table that assigns player profiles to two preset teams, through lookups, clearing,
 * swapping and a change of team ids. Each test starts from locFill, which gives three known
 * entries, and then reads the table back through its lookups. Team -1 stands for no team and
 * profile id 0 for an empty entry. A lookup that finds nothing answers -1, so callers have to test
 * for that value.
 */
#include "TVNO_PresetTeamInfo.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UserFolderFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// Teams 1 and 2; entry 0 on the first, entry 1 on the second, entry 2 none.
	void locFill(TVNO_PresetTeamInfo& aTeams, s32 aFirst, s32 aSecond)
	{
		// Entries 3 and up are not written below. Without the reset they would keep old values and
		// upset the counts.
		aTeams.Reset();
		aTeams.myFirstTeam = aFirst;
		aTeams.mySecondTeam = aSecond;
		// The entries get teams 1 and 2 whatever ids are passed in, so a test can set up a table
		// whose entries name neither of its teams.
		aTeams.myEntries[0] = { 1001, 1 };
		aTeams.myEntries[1] = { 1002, 2 };
		aTeams.myEntries[2] = { 1003, -1 };
	}
}

TEST(TVNO_PresetTeamInfo, AResetTableHasNothingAssigned)
{
	TVNO_PresetTeamInfo teams;
	locFill(teams, 1, 2);
	// The table is filled before this call, so the values checked below come from the reset and
	// not from the constructor.
	teams.Reset();
	EXPECT_EQ(teams.CountAssigned(), 0u);
	EXPECT_FALSE(teams.HasAssigned());
	EXPECT_EQ(teams.myFirstTeam, -1);
	EXPECT_EQ(teams.mySecondTeam, -1);
	EXPECT_EQ(teams.myEntries[0].myProfileId, 0u);
	EXPECT_EQ(teams.GetTeam(16), -1);
}

TEST(TVNO_PresetTeamInfo, EntriesAreFoundByIndexPlayerAndProfile)
{
	TVNO_PresetTeamInfo teams;
	locFill(teams, 1, 2);
	EXPECT_EQ(teams.CountAssigned(), 2u);
	EXPECT_EQ(teams.GetTeam(1), 2);
	EXPECT_EQ(teams.GetTeam(200), -1);
	EXPECT_EQ(teams.GetTeamForPlayer(1001), 1);
	EXPECT_EQ(teams.GetTeamForPlayer(4242), -1);
	EXPECT_EQ(teams.GetTeamForPlayer(0), -1); // 0 is no player, not an empty entry

	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	PLCO_TeamPair pair;
	// The number given to the player picks the entry: 1 finds entry 1 with team 2, while 255 lies
	// outside the table and gives -1.
	PLCO_RecordingPlayer second(*table, 1, pair, -1.0f);
	PLCO_RecordingPlayer observer(*table, 255, pair, -1.0f);
	EXPECT_EQ(teams.GetTeam(second), 2);
	EXPECT_EQ(teams.GetTeam(observer), -1);

	teams.ClearEntry(16); // ignored
	teams.ClearEntry(1);
	EXPECT_EQ(teams.GetTeam(1), -1);
	EXPECT_EQ(teams.CountAssigned(), 1u);
	teams.ClearEntries();
	EXPECT_EQ(teams.CountAssigned(), 0u);
	// Clearing the entries leaves the two team ids in place; Reset clears both.
	EXPECT_EQ(teams.myFirstTeam, 1);
}

TEST(TVNO_PresetTeamInfo, SwappingExchangesTheEntriesOfTheTwoTeams)
{
	TVNO_PresetTeamInfo teams;
	locFill(teams, 1, 2);
	// Team 7 is neither of the two teams, so the swap must leave this entry as it is.
	teams.myEntries[3] = { 1004, 7 };
	teams.SwapTeams();
	EXPECT_EQ(teams.GetTeam(0), 2);
	EXPECT_EQ(teams.GetTeam(1), 1);
	EXPECT_EQ(teams.GetTeam(2), -1);
	EXPECT_EQ(teams.GetTeam(3), 7);
	// The players change sides, but the ids of the two teams stay where they are.
	EXPECT_EQ(teams.myFirstTeam, 1);
	EXPECT_EQ(teams.mySecondTeam, 2);
}

TEST(TVNO_PresetTeamInfo, SwappingWithAnUnsetTeamIdLeavesEntriesWithoutATeamAlone)
{
	TVNO_PresetTeamInfo teams;
	locFill(teams, -1, 2);
	// Entry 1 moves from team 2 to the unset id and so loses its team. Entry 2 already has -1,
	// equal to the first team's id, and must not be moved to team 2. Entry 0 names team 1, which
	// is neither id, and stays the one assigned entry.
	teams.SwapTeams();
	EXPECT_EQ(teams.GetTeam(2), -1);
	EXPECT_EQ(teams.GetTeam(0), 1);
	EXPECT_EQ(teams.CountAssigned(), 1u);
}

TEST(TVNO_PresetTeamInfo, NewTeamIdsCarryTheEntriesOfATeamThatKeepsItsId)
{
	// The argument order does not decide which side an id goes to if the table already has it: (2,
	// 1) on a table with (1, 2) changes nothing. With (1, 5), id 1 stays first, 5 replaces 2, and
	// entry 1 follows from 2 to 5.
	const struct
	{
		s32 myOldFirst;
		s32 myOldSecond;
		s32 myArgFirst;
		s32 myArgSecond;
		s32 myExpectedFirst;
		s32 myExpectedSecond;
		s32 myExpectedEntry0;
		s32 myExpectedEntry1;
	} cases[] = {
		{ 1, 2, 1, 2, 1, 2, 1, 2 },
		{ 1, 2, 2, 1, 1, 2, 1, 2 },
		{ 1, 2, 1, 5, 1, 5, 1, 5 },   // the first team keeps its id and its players
		{ 1, 2, 5, 2, 5, 2, 5, 2 },   // so does the second
		{ 1, 2, 3, 4, 4, 3, 4, 3 },   // two new ids: the first entry takes the second argument
		{ -1, -1, 3, 4, 4, 3, 1, 2 }, // unset ids: the entries name neither and stay
	};
	for (const auto& c : cases)
	{
		TVNO_PresetTeamInfo teams;
		locFill(teams, c.myOldFirst, c.myOldSecond);
		teams.SetTeamIds(c.myArgFirst, c.myArgSecond);
		const auto label = ::testing::Message() << "(" << c.myOldFirst << "," << c.myOldSecond << ") <- (" << c.myArgFirst
												<< "," << c.myArgSecond << ")";
		EXPECT_EQ(teams.myFirstTeam, c.myExpectedFirst) << label;
		EXPECT_EQ(teams.mySecondTeam, c.myExpectedSecond) << label;
		EXPECT_EQ(teams.GetTeam(0), c.myExpectedEntry0) << label;
		EXPECT_EQ(teams.GetTeam(1), c.myExpectedEntry1) << label;
		EXPECT_EQ(teams.GetTeam(2), -1) << label;
	}
}

TEST(TVNO_PresetTeamInfo, APlayerIsFoundByTheProfileIdOfItsRecordAndTheFirstEntryCounts)
{
	LogCapture log;
	TVNO_PresetTeamInfo teams;
	locFill(teams, 1, 2);
	// Profile 1002 is now in entries 1 and 5 with different teams. The lookup below has to give
	// team 2, from the lower entry.
	teams.myEntries[5] = { 1002, 1 };
	// Four entries hold a profile id at this point, three of them with a team.
	EXPECT_EQ(teams.GetNumPresets(), 3u);

	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	PLCO_TeamPair pair;
	PLCO_RecordingPlayer player(*table, 4, pair, -1.0f);
	// The player has number 4, but entry 4 is empty. Finding team 2 shows that the lookup goes by
	// the profile id in the player's record, and the change to 5555 below shows that the record is
	// read at each call.
	table->myPlayers[4].myProfileId = 1002;
	EXPECT_EQ(teams.GetTeamForPlayer(player), 2);
	table->myPlayers[4].myProfileId = 5555;
	EXPECT_EQ(teams.GetTeamForPlayer(player), -1);
	EXPECT_TRUE(log.Contains("Could not find vornhold profile 5555 in my presets.")) << log.Joined();

	teams.ToDebug();
	EXPECT_TRUE(log.Contains("1 myVornholdProfileId: 1002, myTeam: 2")) << log.Joined();
	EXPECT_TRUE(log.Contains("15 myVornholdProfileId: 0, myTeam: -1")) << log.Joined();
}
