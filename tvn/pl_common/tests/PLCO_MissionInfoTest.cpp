/*
 * Loads small mission files into a PLCO_MissionInfo and compares what its getters return with the
 * values in the data. The mission and the TVNO_GameSetup it points to work as a pair: a load fills
 * the mission's map data, zones and player table, and writes the economy and match options into
 * the settings, so the tests look at both. The role manager and the data directory are global
 * instances that a load relies on. A failed load is recognised by its result, by the one line it
 * logs and by the emptied mission. The upkeep test and the test of the current mission do without
 * a load.
 */
#include "PLCO_MissionInfo.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitDataTestSupport.h"
#include "QC_Hash.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	using PLCO_UnitData::Narrow;
	using PLCO_UnitData::Wide;

	class PLCO_MissionInfoTest : public PLCO_UnitData::Fixture
	{
	protected:
		// Checks the global data directory first, so that a missing one shows up as its own
		// failure, with the log, before the mission's result is judged. Without a source the
		// players come from the single-player data; with a source they stay empty. The folder is
		// put in front of the mission name and of the names that are resolved against it.
		bool Init(const char* aMission, const TVNO_GameSetup* aSource = nullptr, const char* aFolder = "")
		{
			EXPECT_NE(PLCO_DataDirectory::GetInstance(), nullptr) << AllLines();
			return myMission.InitFromData(aMission, aSource, aFolder);
		}

		// Declared before myMission, whose constructor takes its address: members are built in
		// this order and destroyed in reverse, so the settings outlive the mission that points to
		// them.
		TVNO_GameSetup mySettings;
		PLCO_MissionInfo myMission{&mySettings};
	};

	// Compares without a tolerance. The expected zone positions are small whole numbers, which a
	// float holds exactly, so no rounding can separate equal positions.
	bool SamePosition(const QC_Vector3f& aFirst, const QC_Vector3f& aSecond)
	{
		return aFirst.x == aSecond.x && aFirst.y == aSecond.y && aFirst.z == aSecond.z;
	}
}

TEST_F(PLCO_MissionInfoTest, InitReadsTheMapTheEconomyTheDataRootAndTheSidesFiles)
{
	ASSERT_TRUE(Init("mission_plain.ice")) << AllLines();
	EXPECT_STREQ(myMission.GetMissionFileName(), "mission_plain.ice");
	EXPECT_EQ(Wide(myMission.GetMissionName()), u"Twin Rivers");
	EXPECT_STREQ(myMission.GetGameMode(), "Assault");
	EXPECT_STREQ(myMission.GetSinglePlayerGameMode(), "Skirmish");
	EXPECT_STREQ(myMission.GetPathFile(), "paths/demo.path");
	EXPECT_STREQ(myMission.GetSinglePlayerScriptFile(), "scripts/sp.py");
	EXPECT_NE(myMission.GetMusicEventList(), nullptr);
	EXPECT_NE(myMission.GetSoundTypes(), nullptr);
	EXPECT_NE(myMission.GetPropType("tower"), nullptr);
	// Looking up by hash and by name must reach the very same object, so the pointers are compared
	// and not the contents.
	EXPECT_EQ(myMission.GetPropTypeByHash(QC_HashString("crate")), myMission.GetPropType("crate"));

	// Playfield -30, -60 .. 300, 150; cells of 3 units. A camera rectangle of
	// no size takes the playfield.
	const PLCO_MissionInfo::Bounds& playfield = myMission.GetPlayfieldBounds();
	EXPECT_EQ(playfield.myMinX, -30.0f);
	EXPECT_EQ(playfield.myMaxZ, 150.0f);
	// The cell limits are the bounds divided by the cell size: -30 / 3 = -10, -60 / 3 = -20, 300 /
	// 3 = 100 and 150 / 3 = 50.
	EXPECT_EQ(myMission.GetPlayfieldMinCellX(), -10);
	EXPECT_EQ(myMission.GetPlayfieldMinCellZ(), -20);
	EXPECT_EQ(myMission.GetPlayfieldMaxCellX(), 100);
	EXPECT_EQ(myMission.GetPlayfieldMaxCellZ(), 50);
	EXPECT_EQ(myMission.GetCameraBounds().myMinX, -30.0f);
	EXPECT_EQ(myMission.GetCameraBounds().myMaxZ, 150.0f);

	// "west" in lower case is no direction; default zone sizes; wind (3, -4).
	EXPECT_EQ(myMission.GetTeam1DeploymentDirection(), 0);
	EXPECT_EQ(myMission.GetDeploymentZoneStartingSize(0), 10.0f);
	EXPECT_EQ(myMission.GetDeploymentZoneStartingSize(1), 10.0f);
	// The strength is the length of the wind vector, sqrt(3 * 3 + 4 * 4) = 5, and the direction is
	// the vector divided by it: 3 / 5 = 0.6 and -4 / 5 = -0.8.
	EXPECT_FLOAT_EQ(myMission.GetWindStrength(), 5.0f);
	EXPECT_FLOAT_EQ(myMission.GetWindDirectionX(), 0.6f);
	EXPECT_FLOAT_EQ(myMission.GetWindDirectionZ(), -0.8f);
	EXPECT_EQ(myMission.GetTugOfWarLineAngle(), 0.0f);

	// Twenty zones for the first team keep the first sixteen.
	EXPECT_EQ(myMission.GetNumStartingDropZones(0), 16);
	EXPECT_EQ(myMission.GetNumStartingDropZones(1), 3);
	// Zone i of the first team lies at (i, 1, -i), so slot 15 shows that the last of the sixteen
	// kept zones is the sixteenth one in the data.
	EXPECT_TRUE(SamePosition(myMission.GetStartingDropZone(0, 15), QC_Vector3f(15.0f, 1.0f, -15.0f)));
	// Team index 2 reads the first team's zones: slot 3 gives (3, 1, -3), not one of the second
	// team's positions, which start at x = 100.
	EXPECT_TRUE(SamePosition(myMission.GetStartingDropZone(2, 3), QC_Vector3f(3.0f, 1.0f, -3.0f)));
	EXPECT_TRUE(SamePosition(myMission.GetStartingDropZone(1, 2), QC_Vector3f(102.0f, 2.0f, 50.0f)));
	// Slot 16 is one past the last slot and reads as a default vector instead of running off the
	// array.
	EXPECT_TRUE(SamePosition(myMission.GetStartingDropZone(1, 16), QC_Vector3f()));
	EXPECT_TRUE(SamePosition(myMission.GetDropZonePosition(1, &myMission.GetPlayerTable(), 0), QC_Vector3f(100.0f, 2.0f, 50.0f)));

	// The economy: no myMaxAp gives the initial AP; 2.5 AP regrowth rounds to 3.
	EXPECT_EQ(mySettings.myInitialAp[0], 900);
	EXPECT_EQ(mySettings.myInitialAp[1], 900);
	EXPECT_EQ(mySettings.myMaxAp[0], 900);
	EXPECT_EQ(mySettings.myMaxAp[1], 900);
	EXPECT_EQ(mySettings.myInitialTickets, 250);
	EXPECT_EQ(mySettings.myAPRegrowthRate, 3);
	EXPECT_EQ(mySettings.myMaxPlayers, 16);
	EXPECT_FLOAT_EQ(mySettings.myScriptedAPFactor, 0.5f);
	EXPECT_FLOAT_EQ(mySettings.myZoneTickAPFactor, 1.25f);
	EXPECT_FLOAT_EQ(mySettings.myUnitKilledAPFactor, 0.75f);
	EXPECT_FLOAT_EQ(mySettings.myUnitLostAPFactor, 0.0f);

	// From the data root: upkeep, five of seven experience levels,
	// fortification values and the FPM recharge modifier.
	EXPECT_EQ(myMission.GetUpkeepLevels().Count(), 2);
	EXPECT_EQ(myMission.GetExperienceLevels().GetCount(), 5u);
	EXPECT_EQ(myMission.GetExperienceLimit(4), 500);
	// Five levels have the indexes 0 to 4. An index past them reads as limit 0 here and as
	// multiplier 1.0 below, which leaves a multiplied value unchanged.
	EXPECT_EQ(myMission.GetExperienceLimit(5), 0);
	EXPECT_FLOAT_EQ(myMission.GetDevianceMultiplier(1), 0.9f);
	EXPECT_FLOAT_EQ(myMission.GetDevianceMultiplier(5), 1.0f);
	EXPECT_EQ(myMission.GetFortificationBaseScoreValue(), 30);
	EXPECT_FLOAT_EQ(myMission.GetFortificationBaseTeamPlayBonus(), 4.5f);
	EXPECT_FLOAT_EQ(myMission.GetFortificationPerPlayerTeamPlayBonus(), 0.75f);
	EXPECT_FLOAT_EQ(myMission.GetSupportRechargeFactor(), 1.0f);
	// Set after the load on purpose: the factor follows the flag in the settings at the time of
	// the call, so the same mission goes from 1.0 to 0.25 without being loaded again.
	mySettings.myFPMModeFlag = true;
	EXPECT_FLOAT_EQ(myMission.GetSupportRechargeFactor(), 0.25f);

	// The fill light keeps its defaults without an environment.
	const PLCO_MissionInfo::FillLight light = myMission.GetFillLight();
	EXPECT_FALSE(light.myOverrideDirectionFlag);
	EXPECT_EQ(light.myDirection, -93.0f);
	EXPECT_EQ(light.myRed, 30);
	// Detail factors: absent members read 1.0, the specular exponent 8.0.
	EXPECT_EQ(myMission.GetDetailTexture1TileFactor(), 1.0f);
	EXPECT_EQ(myMission.GetHighendSpecularExponent(), 8.0f);
}

TEST_F(PLCO_MissionInfoTest, TheMissionsPlayersComeFromTheSinglePlayerData)
{
	ASSERT_TRUE(Init("mission_plain.ice")) << AllLines();
	const PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	struct Case
	{
		// An index into the player table: 0 to 15 are the records of players, and 255 reaches the
		// observer's record.
		u32 myIndex;
		u8 myReadyFlag;
		s32 myTeam;
		s32 myKind;
		u32 myRole;
		const char* myText;
	};
	// Records without a role get the first role of the role manager.
	const u32 defaultRole = QC_HashString("ROLE_A");
	// The rows cover entries present in the data, records left without an entry (3 and 15), and
	// the observer. The unused records still get the default role, while the observer keeps role
	// 0, because default roles go to the sixteen player records only.
	const Case cases[] = {
		{0, 0, 1, 0, defaultRole, ""},   // the single player: TEAM_1 (the single-player side's faction is NATO)
		{1, 0, 2, 1, defaultRole, ""},   // TEAM_2 (the USSR's side)
		{2, 0, 1, 2, QC_HashString("ROLE_RAIDER"), "ai/raider.ice"}, // TEAM_1 (the US's side)
		{3, 0, 0, 0, defaultRole, ""},
		{15, 0, 0, 0, defaultRole, ""},
		{255, 1, 0, 2, 0, ""},           // the observer
	};
	for (const Case& c : cases)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(c.myIndex);
		// Stops the test here, because the lines below read through the pointer.
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(record->myReadyFlag, c.myReadyFlag) << c.myIndex;
		EXPECT_EQ(record->myTeam, c.myTeam) << c.myIndex;
		EXPECT_EQ(record->myPlayerType, c.myKind) << c.myIndex;
		EXPECT_EQ(record->myRoleId, c.myRole) << c.myIndex;
		EXPECT_EQ(record->myText, c.myText) << c.myIndex;
		EXPECT_EQ(record->myVoiceKey, -1) << c.myIndex;
	}
}

TEST_F(PLCO_MissionInfoTest, MaximumActionPointsDirectionsCameraAndZoneSizesFollowTheData)
{
	struct Case
	{
		const char* myMission;
		s32 myMaxAp;
		s32 myDirection;
		f32 myCameraMinX;
		f32 myZoneSize;
		f32 myTugOfWarAngle;
	};
	const Case cases[] = {
		{"mission_camera.ice", 900, 1, -10.0f, 40.0f, 0.75f}, // myMaxAp 0 takes the initial AP; "East"
		{"mission_maxap.ice", 2000, 2, -30.0f, 10.0f, 0.0f},  // "South"
	};
	// The same mission object is loaded twice, so the order of the rows matters. The first sets
	// zone size 40 and angle 0.75; the second expects 10 and 0, which shows that values from an
	// earlier load give way to the defaults.
	for (const Case& c : cases)
	{
		ASSERT_TRUE(Init(c.myMission)) << c.myMission << AllLines();
		EXPECT_EQ(mySettings.myMaxAp[0], c.myMaxAp) << c.myMission;
		EXPECT_EQ(mySettings.myMaxAp[1], c.myMaxAp) << c.myMission;
		EXPECT_EQ(myMission.GetTeam1DeploymentDirection(), c.myDirection) << c.myMission;
		EXPECT_EQ(myMission.GetCameraBounds().myMinX, c.myCameraMinX) << c.myMission;
		EXPECT_EQ(myMission.GetDeploymentZoneStartingSize(0), c.myZoneSize) << c.myMission;
		EXPECT_EQ(myMission.GetTugOfWarLineAngle(), c.myTugOfWarAngle) << c.myMission;
	}
}

TEST_F(PLCO_MissionInfoTest, AMissionThatCannotBePlayedFailsWithItsReason)
{
	struct Case
	{
		const char* myMission;
		const char* myLine;
	};
	// The rows fail at different stages: the mission file itself is absent or named outside the
	// data folder, the single-player file it names is absent, its prop types cannot be created, or
	// it has no starting zones.
	const Case cases[] = {
		{"absent.ice", "PLCO_MissionInfo::Init(): failed to init from mission file 'absent.ice'"},
		{"../mission_plain.ice", "PLCO_MissionInfo::Init(): failed to init from mission file '../mission_plain.ice'"},
		{"mission_nosp.ice", "MAPTEAM: Failed to load/invalid single-player data file 'absent_sp.ice'"},
		{"mission_noprops.ice", "Could not create prop types"},
		{"mission_nozones.ice", "No Starting Unit Positions specified in map"},
	};
	for (const Case& c : cases)
	{
		// Emptied for each row, so that the count below belongs to this load alone.
		myLog->Clear();
		EXPECT_FALSE(Init(c.myMission)) << c.myMission;
		EXPECT_EQ(CountLines(c.myLine), 1) << c.myMission << "\n" << AllLines();
		// The name is empty even where the mission file itself was read and a later stage failed,
		// so a half-loaded mission does not keep its name.
		EXPECT_STREQ(myMission.GetMissionFileName(), "") << c.myMission;
	}
	// Without player roles no mission can be played.
	TVNO_RoleManager::Destroy();
	myLog->Clear();
	EXPECT_FALSE(Init("mission_plain.ice"));
	EXPECT_EQ(CountLines("Failed to init player roles"), 1) << AllLines();
	// The role manager is a global instance and the loads below need it again, so it is rebuilt
	// from the data root before the test goes on.
	ASSERT_TRUE(TVNO_RoleManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot()));

	// A failure leaves nothing of an earlier mission.
	ASSERT_TRUE(Init("mission_plain.ice"));
	EXPECT_FALSE(Init("absent.ice"));
	EXPECT_EQ(myMission.GetMapData(), nullptr);
	// Asking for a map text must also work when no map data is held; it answers with null.
	EXPECT_EQ(myMission.GetMapText("myPathFile"), nullptr);
}

TEST_F(PLCO_MissionInfoTest, NamesRelativeToTheDataFolderAreJoinedToIt)
{
	// The mission name is relative too: "mission.ice" with the folder "folder" is opened, and
	// remembered, as "folder/mission.ice".
	ASSERT_TRUE(Init("mission.ice", nullptr, "folder")) << AllLines();
	EXPECT_STREQ(myMission.GetMissionFileName(), "folder/mission.ice");
	// The single-player data came from the folder.
	EXPECT_NE(myMission.FindInstance(PLCO_MissionInfo::INSTANCES_AREA, "folderArea"), nullptr);
	EXPECT_STREQ(myMission.GetAgentTypesFile(), "folder/units.ice");
	EXPECT_STREQ(myMission.GetPythonServerScript(), "folder/scripts/server.py");
	// Names that are not resolved stay as they are.
	EXPECT_STREQ(myMission.GetPathFile(), "paths/demo.path");

	// A second load without a folder must give the bare names again, so the folder of the earlier
	// load is not kept.
	ASSERT_TRUE(Init("mission_plain.ice")) << AllLines();
	EXPECT_STREQ(myMission.GetAgentTypesFile(), "units.ice");
	EXPECT_STREQ(myMission.GetAgentTypesSinglePlayerFile(), "units_sp.ice");
}

TEST_F(PLCO_MissionInfoTest, InstancesAreFoundInSinglePlayerMissionAndCinematicsDataInThatOrder)
{
	ASSERT_TRUE(Init("mission_plain.ice")) << AllLines();
	struct Case
	{
		PLCO_MissionInfo::InstanceKind myKind;
		const char* myName;
		const Ice* myExpected;
	};
	// Fetched after the load, since they point into the data which that load has read. The
	// expected nodes are then taken from these three trees by their full member paths.
	const Ice* sp = myMission.GetSinglePlayerInstanceData();
	const Ice* mission = myMission.GetMissionInstanceData();
	const Ice* cinematics = myMission.GetCinematicsInstanceData();
	// The kind decides which member is searched: "spArea" is an area, so asking for a prop or an
	// agent of that name finds nothing, while INSTANCES_ALL finds a prop without being told its
	// kind. The value 6 names no kind and also gives null.
	const Case cases[] = {
		{PLCO_MissionInfo::INSTANCES_AREA, "spArea", Ice::GetMember(sp, "myAreaInstances.spArea", Ice::FAIL_LOG)},
		{PLCO_MissionInfo::INSTANCES_AREA, "missionArea", Ice::GetMember(mission, "myAreaInstances.missionArea", Ice::FAIL_LOG)},
		{PLCO_MissionInfo::INSTANCES_AREA, "cinematicArea", Ice::GetMember(cinematics, "myAreaInstances.cinematicArea", Ice::FAIL_LOG)},
		{PLCO_MissionInfo::INSTANCES_PROP, "missionProp", Ice::GetMember(mission, "myPropInstances.missionProp", Ice::FAIL_LOG)},
		{PLCO_MissionInfo::INSTANCES_PROP, "spArea", nullptr},
		{PLCO_MissionInfo::INSTANCES_AGENT, "spArea", nullptr},
		{PLCO_MissionInfo::INSTANCES_ALL, "cinematicProp", Ice::GetMember(cinematics, "myPropInstances.cinematicProp", Ice::FAIL_LOG)},
		{PLCO_MissionInfo::InstanceKind(6), "spArea", nullptr},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(myMission.FindInstance(c.myKind, c.myName), c.myExpected) << c.myKind << " " << c.myName;
	}
	// Takes the expected node from the third row, the one for "cinematicArea"; this index must
	// follow if rows are added before it or moved.
	EXPECT_EQ(myMission.FindAreaInstance(QC_HashString("cinematicArea")), cases[2].myExpected);
	EXPECT_EQ(myMission.FindAreaInstance(QC_HashString("nowhere")), nullptr);
}

TEST_F(PLCO_MissionInfoTest, ASettingsSourceGivesTheMatchOptionsAndLeavesThePlayersEmpty)
{
	TVNO_GameSetup source;
	source.myMaxPlayers = 8;
	source.myFPMModeFlag = true;
	source.myRankedFlag = true;
	source.myModId = 77;
	source.myInitialTickets = 5; // not an option: the mission sets it
	ASSERT_TRUE(Init("mission_plain.ice", &source)) << AllLines();
	// The mission alone gives 16 players; the source's 8 wins.
	EXPECT_EQ(mySettings.myMaxPlayers, 8);
	EXPECT_TRUE(mySettings.myFPMModeFlag);
	EXPECT_TRUE(mySettings.myRankedFlag);
	EXPECT_EQ(mySettings.myModId, 77);
	EXPECT_EQ(mySettings.myInitialTickets, 250);
	const PLCO_PlayerInfo* second = myMission.GetPlayerTable().GetPlayer(1);
	// Without a source this record is on team 2 with kind 1. Here both stay 0, so the entries of
	// the single-player data were not applied.
	EXPECT_EQ(second->myTeam, 0);
	EXPECT_EQ(second->myPlayerType, 0);
}

TEST_F(PLCO_MissionInfoTest, TheUpkeepFactorIsThatOfTheFirstLevelAboveTheMaintenance)
{
	// Asked before any levels are read: the factor is then 1.0, whatever the maintenance.
	EXPECT_EQ(myMission.GetUpkeepFactor(50), 1.0f);
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	ASSERT_TRUE(myMission.InitUpkeep(Ice::GetMember(root, "myUpkeepLevels", Ice::FAIL_LOG)));
	struct Case
	{
		s32 myMaintenance;
		f32 myFactor;
	};
	// The value 10 already has the factor 0.8, while 5 and the negative value have 1.0. Past the
	// top of the levels the factor stays at the last one, so 25 gives the same 0.8 as 15.
	const Case cases[] = {{5, 1.0f}, {10, 0.8f}, {15, 0.8f}, {25, 0.8f}, {-3, 1.0f}};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(myMission.GetUpkeepFactor(c.myMaintenance), c.myFactor) << c.myMaintenance;
	// This member holds no levels, so the call fails. The levels read before are dropped as well:
	// 50 gives 1.0 afterwards, not the 0.8 of high maintenance.
	EXPECT_FALSE(myMission.InitUpkeep(Ice::GetMember(root, "mySPHealthModifier", Ice::FAIL_LOG)));
	EXPECT_EQ(CountLines("PLCO_MissionInfo::InitUpkeep() - No Upkeeplevels defined in directory"), 1);
	EXPECT_EQ(myMission.GetUpkeepFactor(50), 1.0f);
}

TEST_F(PLCO_MissionInfoTest, ThePlayfieldTestsAreStrictAndTheNearTestWidensBy300)
{
	ASSERT_TRUE(Init("mission_plain.ice")) << AllLines();
	struct Case
	{
		f32 myX;
		f32 myZ;
		bool myInsideFlag;
		bool myNearFlag;
	};
	// A position exactly on an edge is outside, as x = -30 shows. The near test moves the edges
	// out by 300 and is just as strict: 300 + 300 = 600 fails where 599.9 passes, and -60 - 300 =
	// -360 fails too.
	const Case cases[] = {
		{0.0f, 0.0f, true, true},
		{-30.0f, 0.0f, false, true},
		{299.9f, 149.9f, true, true},
		{599.9f, 0.0f, false, true},
		{600.0f, 0.0f, false, false},
		{0.0f, -360.0f, false, false},
	};
	for (const Case& c : cases)
	{
		const QC_Vector3f position(c.myX, 7.0f, c.myZ);
		EXPECT_EQ(myMission.IsInsidePlayfield(position), c.myInsideFlag) << c.myX << " " << c.myZ;
		EXPECT_EQ(myMission.IsNearPlayfield(position), c.myNearFlag) << c.myX << " " << c.myZ;
	}
}

TEST_F(PLCO_MissionInfoTest, SwappingTheDropZonesExchangesThePositionsButNotTheCounts)
{
	ASSERT_TRUE(Init("mission_plain.ice")) << AllLines();
	// A position that is not in the data. If the swap only exchanged the stored positions, it
	// would turn up as slot 0 of the second team.
	myMission.SetStartingDropZone(0, 0, QC_Vector3f(9.0f, 9.0f, 9.0f));
	myMission.SwapStartingDropZones();
	EXPECT_EQ(myMission.GetNumStartingDropZones(0), 16);
	EXPECT_EQ(myMission.GetNumStartingDropZones(1), 3);
	// Read again from the data before the exchange: the override is gone.
	EXPECT_TRUE(SamePosition(myMission.GetStartingDropZone(0, 0), QC_Vector3f(100.0f, 2.0f, 50.0f)));
	EXPECT_TRUE(SamePosition(myMission.GetStartingDropZone(1, 0), QC_Vector3f(0.0f, 1.0f, 0.0f)));
	// The second team's count is still 3, yet slot 15 holds a position: the exchange covers the
	// slots beyond the count, and reading a slot is not limited by the count.
	EXPECT_TRUE(SamePosition(myMission.GetStartingDropZone(1, 15), QC_Vector3f(15.0f, 1.0f, -15.0f)));
	myMission.SetStartingDropZone(1, 99, QC_Vector3f(1.0f, 1.0f, 1.0f));
	// Without map data there are no zones to read, so the call fails. The single log line also
	// shows that the load and the swap above logged no such error.
	EXPECT_FALSE(myMission.InitStartingUnitPositions(nullptr));
	EXPECT_EQ(CountLines("No Starting Unit Positions specified in map"), 1);
}

TEST_F(PLCO_MissionInfoTest, ADisallowedUnitIsAllowedOnlyToAPlayerWhoUnlockedIt)
{
	ASSERT_TRUE(Init("mission_plain.ice")) << AllLines();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	// Its records look like those of the mission's table but are not part of it; used below to
	// show that membership counts and not content.
	PLCO_PlayerInfoTable other;
	const u32 locked = QC_HashString("lockedTank");
	const u32 free = QC_HashString("tank");
	EXPECT_TRUE(myMission.IsUnitAllowed(table.GetPlayer(0), table, free));
	EXPECT_FALSE(myMission.IsUnitAllowed(table.GetPlayer(0), table, locked));
	// Unlocking a unit means having its name's hash in the record's list. The table is the
	// mission's own, held by reference, so the change takes effect at once.
	table.GetPlayer(0)->myPlayerList.push_back(locked);
	EXPECT_TRUE(myMission.IsUnitAllowed(table.GetPlayer(0), table, locked));
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player(table, 0, teams, -1.0f);
	EXPECT_TRUE(myMission.IsUnitAllowed(player, table, locked));
	PLCO_RecordingPlayer observer(table, 255, teams, -1.0f);
	// The unit is not even on the disallowed list; the observer is refused because of its record.
	EXPECT_FALSE(myMission.IsUnitAllowed(observer, table, free));
	// Only the table's sixteen records may buy.
	EXPECT_FALSE(myMission.IsUnitAllowed(table.GetPlayer(255), table, free));
	EXPECT_FALSE(myMission.IsUnitAllowed(other.GetPlayer(0), table, free));
	// The cast gives the null pointer the record type, which selects the overload taking a record.
	EXPECT_FALSE(myMission.IsUnitAllowed(static_cast<const PLCO_PlayerInfo*>(nullptr), table, free));
}

TEST_F(PLCO_MissionInfoTest, TheCurrentMissionIsPublishedAndForgottenWithTheInstance)
{
	// The pointer is shared by the whole process, so this also requires that no earlier test has
	// left a mission published.
	EXPECT_EQ(PLCO_MissionInfo::GetCurrent(), nullptr);
	{
		// The block ends the mission's life before the last check. No call resets the pointer, so
		// it is the destructor that must do it.
		TVNO_GameSetup settings;
		PLCO_MissionInfo mission(&settings);
		PLCO_MissionInfo::SetCurrent(&mission);
		EXPECT_EQ(PLCO_MissionInfo::GetCurrent(), &mission);
	}
	EXPECT_EQ(PLCO_MissionInfo::GetCurrent(), nullptr);
}
