/*
 * Checks how team names become indexes, how a team list becomes definitions, and how a mission's
 * allowed teams are read. Three numberings meet here and must not be confused: the team id (1 and
 * 2 for the two teams of a game), the side (0 and 1), and the position in the list. The data comes
 * from "teams.ice", which each test loads for itself and keeps in an owner while it uses the
 * nodes.
 */
#include "PLCO_TeamDefinitions.h"

#include "Ice.h"
#include "PLCO_CampaignTestSupport.h"
#include "PLCO_TeamPair.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	// Adds nothing to the campaign fixture; it gives these tests a suite name of their own.
	class PLCO_TeamDefinitionsTest : public PLCO_CampaignData::Fixture
	{
	};

	std::string TextOrNull(const char* aText) { return aText ? aText : "(null)"; }
}

TEST(PLCO_GetTeamIndex, NamesMatchExactlyAndUnknownNamesAreNeutral)
{
	// Case, length and trailing spaces all count, so "us", "usa" and "USSR " fail to match. Since
	// unknown names and null give 0 as "Neutral" does, a caller cannot tell a misspelling from a
	// neutral team by the index.
	const struct
	{
		const char* myName;
		s32 myIndex;
	} cases[] = {
		{"Neutral", 0}, {"US", 1}, {"NATO", 2}, {"USSR", 3}, {"TEAM4", 4}, {"TEAM5", 5}, {"TEAM6", 6},
		{"TEAM7", 7}, {"TEAM8", 8}, {"usa", 0}, {"us", 0}, {"ussr", 0}, {"USSR ", 0}, {"TEAM9", 0}, {"", 0},
		{nullptr, 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(PLCO_GetTeamIndex(c.myName), c.myIndex) << TextOrNull(c.myName);
}

TEST_F(PLCO_TeamDefinitionsTest, CreateReadsEveryTeamOfTheListInOrder)
{
	// The definitions hold nodes such as myOrderIcons and myDefinition. The owner is declared
	// first and so destroyed last, which keeps the file loaded for as long as they are in use.
	IceOwner file(Ice::Create("teams.ice"));
	ASSERT_NE(file.Get(), nullptr);
	std::unique_ptr<PLCO_TeamDefinitions> teams(
		PLCO_TeamDefinitions::Create(Ice::GetMember(file, "teamConfig.myTeams", Ice::FAIL_LOG)));
	ASSERT_NE(teams, nullptr);
	EXPECT_EQ(teams->GetTeam1Id(), 1);
	EXPECT_EQ(teams->GetTeam2Id(), 2);
	ASSERT_EQ(teams->GetNumTeams(), 2);

	const PLCO_TeamDefinitions::Team* us = teams->GetTeam(0);
	EXPECT_EQ(std::u16string(us->myTeamName), u"United States");
	EXPECT_EQ(TextOrNull(Ice::GetMemberValue(us->myOrderIcons, "myMove", Ice::FAIL_LOG)), "gui/us_move.dds");
	EXPECT_EQ(TextOrNull(us->myZoneBigFlagAnimationState), "us_big");
	EXPECT_EQ(TextOrNull(us->myZoneSmallFlagAnimationState), "us_small");
	EXPECT_EQ(TextOrNull(us->myIconPrefab), "us_icon");
	EXPECT_EQ(TextOrNull(us->myIconFlagPrefab), "us_flag");
	EXPECT_EQ(TextOrNull(us->myWinScreenBackground), "gui/us_win.dds");
	// The index is the position in the list, counted from 0, and not the team id returned by
	// GetTeam1Id().
	EXPECT_EQ(us->myIndex, 0);
	EXPECT_TRUE(Ice::HasName(us->myDefinition, "teamUS"));
	EXPECT_EQ(us->mySpare, -1);

	// Missing members leave null texts.
	const PLCO_TeamDefinitions::Team* ussr = teams->GetTeam(1);
	EXPECT_EQ(std::u16string(ussr->myTeamName), u"Soviet Union");
	EXPECT_EQ(ussr->myZoneBigFlagAnimationState, nullptr);
	EXPECT_EQ(ussr->myWinScreenBackground, nullptr);
	EXPECT_EQ(ussr->myOrderIcons, nullptr);
	EXPECT_EQ(TextOrNull(ussr->myIconPrefab), "ussr_icon");
	EXPECT_EQ(ussr->myIndex, 1);
	EXPECT_EQ(teams->GetTeam(2), nullptr);
	EXPECT_EQ(teams->GetTeam(-1), nullptr);
}

TEST_F(PLCO_TeamDefinitionsTest, SidesAndTablesOfTheTwoTeams)
{
	IceOwner file(Ice::Create("teams.ice"));
	std::unique_ptr<PLCO_TeamDefinitions> teams(
		PLCO_TeamDefinitions::Create(Ice::GetMember(file, "teamConfig.myTeams", Ice::FAIL_LOG)));
	ASSERT_NE(teams, nullptr);
	EXPECT_EQ(teams->GetSide(1), 0);
	EXPECT_EQ(teams->GetSide(2), 1);
	// Ids other than those of the two teams, neutral 0 among them, give 2, one past the real
	// sides. It must not be used as an index into something held for two sides.
	EXPECT_EQ(teams->GetSide(0), 2);
	EXPECT_EQ(teams->GetSide(3), 2);

	for (s32 i = 0; i < teams->GetNumTeams(); ++i)
	{
		for (u32 k = 0; k < PLCO_TeamDefinitions::TABLE_SIZE; ++k)
			ASSERT_EQ(teams->GetTeam(i)->myTable[k], 0);
		// Marks the first and the last element of both teams, so that a clearing loop that stops
		// one short or handles only one team is noticed.
		teams->GetTeam(i)->myTable[0] = 7;
		teams->GetTeam(i)->myTable[PLCO_TeamDefinitions::TABLE_SIZE - 1] = 9;
	}
	teams->ClearTables();
	for (s32 i = 0; i < teams->GetNumTeams(); ++i)
	{
		EXPECT_EQ(teams->GetTeam(i)->myTable[0], 0);
		EXPECT_EQ(teams->GetTeam(i)->myTable[PLCO_TeamDefinitions::TABLE_SIZE - 1], 0);
	}
}

TEST_F(PLCO_TeamDefinitionsTest, AnEmptyTeamListGivesDefinitionsWithoutTeams)
{
	// A null list is a valid, empty one: Create() returns an object with no teams, and
	// ClearTables() must cope with that.
	std::unique_ptr<PLCO_TeamDefinitions> teams(PLCO_TeamDefinitions::Create(nullptr));
	ASSERT_NE(teams, nullptr);
	EXPECT_EQ(teams->GetNumTeams(), 0);
	teams->ClearTables();
}

TEST_F(PLCO_TeamDefinitionsTest, AllowedTeamsComeFromTheMembersOfTheGameKind)
{
	IceOwner file(Ice::Create("teams.ice"));
	ASSERT_NE(file.Get(), nullptr);
	const struct
	{
		const char* myMission;
		bool myMultiplayerFlag;
		s32 myFirst;
		s32 mySecond;
	} cases[] = {
		{"missions.both", true, 2, 3},
		{"missions.both", false, 3, 5},
		// No single-player members: the defaults.
		{"missions.multiplayerOnly", false, 1, 2},
		{"missions.multiplayerOnly", true, 8, 1},
		// Unknown names and "Neutral" are index 0, which gives the defaults.
		{"missions.unknownNames", true, 1, 2},
		{"missions.nothing", true, 1, 2},
	};
	for (const auto& c : cases)
	{
		PLCO_TeamPair pair;
		// -5 is no team index, so a value that ReadAllowedTeams() fails to write stands out. The
		// call returns true even when it falls back to the defaults, 1 and 2.
		pair.myFirstTeam = -5;
		pair.mySecondTeam = -5;
		EXPECT_TRUE(PLCO_TeamDefinitions::ReadAllowedTeams(pair, Ice::GetMember(file, c.myMission, Ice::FAIL_SILENT), c.myMultiplayerFlag));
		EXPECT_EQ(pair.myFirstTeam, c.myFirst) << c.myMission << " " << c.myMultiplayerFlag;
		EXPECT_EQ(pair.mySecondTeam, c.mySecond) << c.myMission << " " << c.myMultiplayerFlag;
	}
}

// The list holds the teams by team index: a side's entry is its team id's
// (1 and 2), and a list without the second team's entry has none for it.
TEST_F(PLCO_TeamDefinitionsTest, ASidesEntryIsThatOfItsTeamId)
{
	IceOwner file(Ice::Create("teams.ice"));
	const Ice* list = Ice::GetMember(file, "teamConfig.myTeams", Ice::FAIL_LOG);
	ASSERT_NE(list, nullptr);
	// Side 0 has team id 1, which picks the second entry of the list, "teamUSSR". Side 1 has id 2,
	// which is past the end of this list of two and gives null, as do sides outside 0 and 1 and a
	// null list.
	EXPECT_TRUE(Ice::HasName(PLCO_GetSideTeamEntry(list, 0), "teamUSSR"));
	EXPECT_EQ(PLCO_GetSideTeamEntry(list, 1), nullptr);
	EXPECT_EQ(PLCO_GetSideTeamEntry(list, -1), nullptr);
	EXPECT_EQ(PLCO_GetSideTeamEntry(list, 2), nullptr);
	EXPECT_EQ(PLCO_GetSideTeamEntry(nullptr, 0), nullptr);
}
