/*
 * Exercises PLCO_PlayerInfoTable, which holds sixteen player records and a separate observer
 * record. The records are filled from a mission's player entries or from a join record, get a
 * default role where they have none, and carry a list of unlocked units that decides whether a
 * disallowed unit may be used. Tests that need data write small text files into a temporary data
 * folder and load them through Ice, so the folder object has to exist before LoadMission or any
 * other write. The remaining tests set the records directly.
 */
#include "PLCO_PlayerInfoTable.h"

#include "Ice.h"
#include "PLCO_DataFolder.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLR_PlayerJoinRecord.h"
#include "QC_Hash.h"
#include "TVNO_RoleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// The type declarations that the other written files include. The nested types from Units to
	// Trees are there so that a computer player's file can hold
	// myTree.myChilds.UNITS.myManagedAgentType, the member its role is taken from.
	const char* const PLAYER_TYPES =
		"CLASS PlayerEntry\n{\n\tTEXT myAIConfigFile\n\tTEXT myType\n\tTEXT myTeam\n}\n"
		"SCRIPTCLASS PlayerList\n{\n\tPlayerEntry\n}\n"
		"CLASS MissionStats\n{\n\tTEXT myAllowedTeam1\n\tTEXT myAllowedTeam2\n"
		"\tTEXT myAllowedTeam1SinglePlayer\n\tTEXT myAllowedTeam2SinglePlayer\n}\n"
		"CLASS MapData\n{\n\tMissionStats myMissionStats\n}\n"
		"CLASS Units\n{\n\tTEXT myManagedAgentType\n}\n"
		"CLASS Childs\n{\n\tUnits UNITS\n}\n"
		"CLASS Tree\n{\n\tChilds myChilds\n}\n"
		"CLASS Trees\n{\n\tTree myTree\n}\n"
		"SCRIPTCLASS UnitList\n{\n\tTEXT\n}\n";

	std::string Entry(const std::string& aType, const std::string& aTeam, const std::string& aConfigFile = "")
	{
		std::string text = "\tPlayerEntry\n\t{\n\t\tmyType " + aType + "\n\t\tmyTeam " + aTeam + "\n";
		// Without a file name the member is left out altogether, so such an entry also shows that
		// a missing member reads as an empty text.
		if (!aConfigFile.empty())
			text += "\t\tmyAIConfigFile " + aConfigFile + "\n";
		return text + "\t}\n";
	}

	// myFile owns the loaded tree, and the two pointers lead into it. They are valid only as long
	// as this object keeps the file.
	struct Mission
	{
		IceOwner myFile;
		const Ice* myPlayers = nullptr;
		const Ice* myMapData = nullptr;
	};

	// Fills its argument and returns nothing, because the ASSERT macros can only be used in
	// functions returning void.
	void LoadMission(Mission& aMission, const std::string& someEntries)
	{
		PLCO_DataFolder::Write("types.zadiv", PLAYER_TYPES);
		PLCO_DataFolder::Write("bot.zadiv", "INCLUDE types.zadiv\nTrees myTrees\n{\n"
			"\tmyTree.myChilds.UNITS.myManagedAgentType tank_platoon\n}\n");
		// The single-player sides name other factions than the plain ones. The players' team
		// numbers must depend on neither: TEAM_1 has to give 1 and TEAM_2 has to give 2.
		PLCO_DataFolder::Write("mission.zadiv", "INCLUDE types.zadiv\nMapData mapData\n{\n"
			"\tmyMissionStats.myAllowedTeam1 US\n\tmyMissionStats.myAllowedTeam2 USSR\n"
			"\tmyMissionStats.myAllowedTeam1SinglePlayer USSR\n\tmyMissionStats.myAllowedTeam2SinglePlayer TEAM5\n}\n"
			"PlayerList myPlayers\n{\n" + someEntries + "}\n"
			"UnitList myDisallowedUnits\n{\n\tTEXT tank\n\tTEXT plane\n}\n");
		// The files are written with the ending .zadiv but asked for as .ice; the reader finds the
		// text form under that name.
		aMission.myFile.Reset(Ice::Create("mission.ice"));
		ASSERT_TRUE(aMission.myFile.Get());
		aMission.myPlayers = Ice::GetMember(aMission.myFile, "myPlayers", Ice::FAIL_LOG);
		aMission.myMapData = Ice::GetMember(aMission.myFile, "mapData", Ice::FAIL_LOG);
	}
}

TEST(PLCO_MissionPlayers, LoadPlayersFillsKindTeamTextAndRoleOfEachEntry)
{
	PLCO_DataFolder folder;
	LogCapture log;
	Mission mission;
	std::string entries = Entry("HUMAN", "TEAM_1") + Entry("AI", "TEAM_2", "bot.ice") + Entry("SCRIPT", "TEAM_1")
		+ Entry("ai", "team_2") + Entry("AI", "TEAM_3", "../bot.ice") + Entry("AI", "TEAM_2", "missing.ice");
	// Twelve more entries after the first six make eighteen, two more than there are records. The
	// load must still succeed and keep the first sixteen.
	for (int i = 6; i < 18; ++i)
		entries += Entry("AI", "TEAM_1");
	LoadMission(mission, entries);

	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	// Left over from an earlier use of the record; the load has to clear both, although entry 3
	// gives neither a name nor a role.
	table->myPlayers[3].SetName(u"Old name");
	table->myPlayers[3].myRoleId = 77;
	ASSERT_TRUE(table->LoadPlayers(mission.myPlayers, mission.myMapData, false));

	// The role of a computer player is the hash of the agent type named in its file, here the one
	// LoadMission writes into bot.ice.
	const u32 tankPlatoon = QC_HashString("tank_platoon");
	struct Case
	{
		const char* myWhat;
		u32 myIndex;
		s32 myKind;
		s32 myTeam;
		const char* myText;
		u32 myRole;
	};
	// Unknown words fall back instead of failing: "ai" in lower case gives a human, and "team_2"
	// as well as "TEAM_3" give team 1. A file that gives no role is still kept as the record's
	// text.
	const Case cases[] = {
		{"the first entry's team 1 is the match's, not its side's faction", 0, PLCO_PlayerInfoTable::PLAYER_HUMAN, 1, "", 0},
		{"a computer player's team 2 is the match's, not its side's faction", 1, PLCO_PlayerInfoTable::PLAYER_AI, 2, "bot.ice", tankPlatoon},
		{"a script player on the first team", 2, PLCO_PlayerInfoTable::PLAYER_SCRIPT, 1, "", 0},
		{"kinds and teams compare exactly", 3, PLCO_PlayerInfoTable::PLAYER_HUMAN, 1, "", 0},
		{"a file outside the data folder gives no role", 4, PLCO_PlayerInfoTable::PLAYER_AI, 1, "../bot.ice", 0},
		{"a missing file gives no role", 5, PLCO_PlayerInfoTable::PLAYER_AI, 2, "missing.ice", 0},
		{"the sixteenth entry", 15, PLCO_PlayerInfoTable::PLAYER_AI, 1, "", 0},
	};
	for (const Case& c : cases)
	{
		const PLCO_PlayerInfo& record = table->myPlayers[c.myIndex];
		EXPECT_EQ(record.myPlayerType, c.myKind) << c.myWhat;
		EXPECT_EQ(record.myTeam, c.myTeam) << c.myWhat;
		EXPECT_EQ(record.myText, c.myText) << c.myWhat;
		EXPECT_EQ(record.myRoleId, c.myRole) << c.myWhat;
		EXPECT_EQ(record.myReadyFlag, 0) << c.myWhat;
		EXPECT_EQ(record.myName[0], 0) << c.myWhat;
		EXPECT_EQ(record.myVoiceKey, -1) << c.myWhat;
		EXPECT_FALSE(record.myAdminFlag) << c.myWhat;
	}
	// The observer is no entry of the mission; the load itself sets it up as a ready script player
	// without a team.
	EXPECT_EQ(table->myObserver.myReadyFlag, 1);
	EXPECT_EQ(table->myObserver.myPlayerType, PLCO_PlayerInfoTable::PLAYER_SCRIPT);
	EXPECT_EQ(table->myObserver.myTeam, 0);
}

TEST(PLCO_MissionPlayers, LoadPlayersWithSkipOnlyResetsTheRecords)
{
	PLCO_DataFolder folder;
	Mission mission;
	LoadMission(mission, Entry("AI", "TEAM_2", "bot.ice"));
	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	// Sets the fields to values other than the defaults, so that the reset can be seen in each
	// field checked below. The mission's entry would give team 2 and the computer kind; both must
	// read 0, because the entries are skipped.
	table->myPlayers[0].Set(1, 2, u"Anna", "x.ice", 1, 55, 3, true);
	ASSERT_TRUE(table->LoadPlayers(mission.myPlayers, mission.myMapData, true));
	EXPECT_EQ(table->myPlayers[0].myReadyFlag, 0);
	EXPECT_EQ(table->myPlayers[0].myTeam, 0);
	EXPECT_EQ(table->myPlayers[0].myName[0], 0);
	EXPECT_TRUE(table->myPlayers[0].myText.empty());
	EXPECT_EQ(table->myPlayers[0].myPlayerType, 0);
	EXPECT_EQ(table->myPlayers[0].myRoleId, 0u);
	EXPECT_FALSE(table->myPlayers[0].myAdminFlag);

	// No players node at all: the records are reset and nothing fails.
	EXPECT_TRUE(table->LoadPlayers(nullptr, nullptr, false));
}

TEST(PLCO_MissionPlayers, FindByNameIgnoresCaseAndTakesTheFirstRecord)
{
	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	// Records 2 and 5 differ only in case, including the letter outside ASCII. Either would match,
	// so the expected result shows that the lower index wins.
	table->myPlayers[2].SetName(u"Ärger Anna");
	table->myPlayers[5].SetName(u"ÄRGER anna");
	table->myPlayers[7].SetName(u"Bob");
	table->myObserver.SetName(u"Observer");
	struct Case
	{
		const char16_t* myName;
		const PLCO_PlayerInfo* myExpected;
	};
	// The whole name has to match, so "Bo" does not find "Bob". The observer is not searched. An
	// empty name equals the empty name of an unused record, which makes record 0 the answer, while
	// null finds nothing.
	const Case cases[] = {
		{u"ärger ANNA", &table->myPlayers[2]},
		{u"BOB", &table->myPlayers[7]},
		{u"Bo", nullptr},
		{u"observer", nullptr},
		{u"", &table->myPlayers[0]},
		{u"a name longer than any record can hold", nullptr},
		{nullptr, nullptr},
	};
	for (const Case& c : cases)
		EXPECT_EQ(table->FindByName(c.myName), c.myExpected);
}

TEST(PLCO_MissionPlayers, AJoinRecordFillsItsPlayersRecord)
{
	LogCapture log;
	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	// Puts a computer player with role 9 and a list into the record. The join must turn the kind
	// into human but leave the role and the list alone, as the end of the comparison checks.
	table->myPlayers[4].Set(0, 0, u"", "", PLCO_PlayerInfoTable::PLAYER_AI, 9, 5, false);
	table->myPlayers[4].myPlayerList = {1, 2};

	PLR_PlayerJoinRecord join;
	const std::u16string name = u"Remote Rita";
	// Copies the characters without a terminator, so the zero that ends the name has to be in the
	// join record already.
	std::copy(name.begin(), name.end(), join.myName);
	join.myTeam = 2;
	join.myText = "clan tag";
	join.myProfileId = 1234;
	join.myRank = 6;
	join.myClanId = 88;
	join.myClanRank = 2;
	join.myAdminFlag = 1;
	EXPECT_TRUE(table->SetFromJoinRecord(&join, 4));

	const PLCO_PlayerInfo& record = table->myPlayers[4];
	EXPECT_EQ(std::u16string(record.myName), name);
	EXPECT_EQ(record.myTeam, 2);
	EXPECT_EQ(record.myText, "clan tag");
	EXPECT_EQ(record.myPlayerType, PLCO_PlayerInfoTable::PLAYER_HUMAN);
	EXPECT_EQ(record.myProfileId, 1234);
	EXPECT_EQ(record.myRankIndex, 6);
	// Some values arrive under other names: the clan id 88 goes to myParticipantId and the clan
	// rank 2 to myIdentityFlag.
	EXPECT_EQ(record.myParticipantId, 88);
	EXPECT_EQ(record.myIdentityFlag, 2);
	EXPECT_TRUE(record.myAdminFlag);
	EXPECT_EQ(record.myRoleId, 9u);
	EXPECT_EQ(record.myPlayerList, (std::vector<u32>{1, 2}));

	// A null record counts as success and changes nothing, so the team from the join before is
	// still there.
	EXPECT_TRUE(table->SetFromJoinRecord(nullptr, 4));
	EXPECT_EQ(table->myPlayers[4].myTeam, 2);
	// An index without a record also returns true. The log line is the only sign that nothing was
	// filled in, so callers cannot tell it from the result.
	EXPECT_TRUE(table->SetFromJoinRecord(&join, 100));
	EXPECT_TRUE(log.Contains("No player record 100")) << log.Joined();
}

TEST(PLCO_MissionPlayers, PlayersWithoutARoleGetTheFirstRole)
{
	PLCO_DataFolder folder;
	LogCapture log;
	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	EXPECT_FALSE(table->AssignDefaultRoles(nullptr));
	EXPECT_TRUE(log.Contains("No roles to give")) << log.Joined();

	// The role manager is built from this root, which only names the file with the roles.
	PLCO_DataFolder::Write("root.zadiv", "TEXT myPlayerRolesDefinitionFile roles.ice\n");
	PLCO_DataFolder::Write("types.zadiv",
		"CLASS Role\n{\n\tTEXT myRole\n\tTEXT myAIRoleType\n\tTEXT myMarkerModelFile\n}\n"
		"SCRIPTCLASS RoleList\n{\n\tRole\n}\nSCRIPTCLASS Empty\n{\n\tTEXT\n}\n");
	// The order of the roles matters: the default is the first in the list, so SUPPORT is given
	// and not ARMOR.
	PLCO_DataFolder::Write("roles.zadiv", "INCLUDE types.zadiv\nEmpty AIRoleDescriptions\n{\n}\nRoleList Roles\n{\n"
		"\tRole\n\t{\n\t\tmyRole SUPPORT\n\t\tmyMarkerModelFile s.qrb\n\t}\n"
		"\tRole\n\t{\n\t\tmyRole ARMOR\n\t\tmyMarkerModelFile a.qrb\n\t}\n}\n");
	IceOwner root(Ice::Create("root.ice"));
	ASSERT_TRUE(TVNO_RoleManager::Create(root)) << log.Joined();
	// Has a role already, so the assignment must pass over it.
	table->myPlayers[3].myRoleId = 42;
	EXPECT_TRUE(table->AssignDefaultRoles(TVNO_RoleManager::GetInstance()));
	// The manager is a global instance and must not stay behind for other tests. The checks below
	// can do without it, because the records hold only the hashes of the roles.
	TVNO_RoleManager::Destroy();
	EXPECT_EQ(table->myPlayers[0].myRoleId, QC_HashString("SUPPORT"));
	EXPECT_EQ(table->myPlayers[15].myRoleId, QC_HashString("SUPPORT"));
	EXPECT_EQ(table->myPlayers[3].myRoleId, 42u);
	// The observer takes no part in the match and is left without a role.
	EXPECT_EQ(table->myObserver.myRoleId, 0u);
}

TEST(PLCO_MissionPlayers, PlayerListsChangeOnlyForTheSixteenRecords)
{
	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player(*table, 6, teams, -1.0f);
	PLCO_RecordingPlayer observer(*table, 255, teams, -1.0f);
	auto otherTable = std::make_unique<PLCO_PlayerInfoTable>();
	// Has the same index 6 as the player but belongs to another table. A change must be refused
	// because of that and must not land in record 6 of either table.
	PLCO_RecordingPlayer stranger(*otherTable, 6, teams, -1.0f);

	// Adding does not look for duplicates, so 5 is stored three times, in the order given.
	for (u32 value : {5u, 7u, 5u, 9u, 5u})
		table->AddToPlayerList(player, value);
	table->AddToPlayerList(observer, 5);
	table->AddToPlayerList(stranger, 5);
	EXPECT_EQ(table->myPlayers[6].myPlayerList, (std::vector<u32>{5, 7, 5, 9, 5}));
	EXPECT_TRUE(table->myObserver.myPlayerList.empty());
	EXPECT_TRUE(otherTable->myPlayers[6].myPlayerList.empty());

	// Also the value moved in from the end is looked at: no 5 is left behind.
	table->RemoveFromPlayerList(player, 5);
	// Each match is replaced by the last value and the same place is looked at again: 5 7 5 9 5
	// becomes 5 7 5 9, then 9 7 5, then 9 7. The order of the list is therefore not kept.
	EXPECT_EQ(table->myPlayers[6].myPlayerList, (std::vector<u32>{9, 7}));
	// Removing a value that is not in the list changes nothing, not even the order.
	table->RemoveFromPlayerList(player, 4);
	EXPECT_EQ(table->myPlayers[6].myPlayerList, (std::vector<u32>{9, 7}));
}

TEST(PLCO_MissionPlayers, AListedUnitTypeIsAllowedOnlyWhenThePlayerUnlockedIt)
{
	PLCO_DataFolder folder;
	Mission mission;
	LoadMission(mission, Entry("HUMAN", "TEAM_1"));
	const Ice* disallowed = Ice::GetMember(mission.myFile, "myDisallowedUnits", Ice::FAIL_LOG);
	ASSERT_NE(disallowed, nullptr);

	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player(*table, 1, teams, -1.0f);
	PLCO_RecordingPlayer observer(*table, 255, teams, -1.0f);
	table->myPlayers[1].myPlayerList = {QC_HashString("plane")};
	// Both units the observer is asked about could be unlocked by this list; it must not help,
	// because the observer's record is refused before the list counts.
	table->myObserver.myPlayerList = {QC_HashString("tank"), QC_HashString("jeep")};
	struct Case
	{
		const char* myWhat;
		const PLCO_RecordingPlayer* myPlayer;
		const Ice* myList;
		const char* myType;
		bool myExpected;
	};
	// The player's record is judged first, then the list of disallowed units, then the player's
	// own unlocks. Without a list nothing is disallowed, but that helps only a player whose record
	// is one of the sixteen.
	const Case cases[] = {
		{"a type not listed", &player, disallowed, "jeep", true},
		{"a listed type the player has not unlocked", &player, disallowed, "tank", false},
		{"a listed type the player has unlocked", &player, disallowed, "plane", true},
		{"any type without a list", &player, nullptr, "tank", true},
		{"the observer record may use nothing", &observer, disallowed, "jeep", false},
		{"the observer record may use nothing, also without a list", &observer, nullptr, "jeep", false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(table->IsUnitAllowed(*c.myPlayer, c.myList, QC_HashString(c.myType)), c.myExpected) << c.myWhat;
}
