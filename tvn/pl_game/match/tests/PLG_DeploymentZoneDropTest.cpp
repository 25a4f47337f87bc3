// Drops on the demo harbor with its deployment zone masks (written with
// Pillow by make_zone_masks.py): the game mode hands each team its starting
// area when the game logic starts, drop positions are valid only inside the
// own side's zone, a payload lands only inside it, a drop whose zone was
// lost lands where it was sent, and a player who loads later learns the
// zones each team holds then.
#include "PLG_GameTestSupport.h"

#include "PLCO_Map.h"
#include "PLG_Spawner.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "TVNO_DeploymentZone.h"
#include "TVNO_DeploymentZoneManager.h"

#include <algorithm>

namespace
{
	// The names as the map's data gives them.
	const char* const locTeam1Zone = "maps\\harbor\\harbor_zone_team1.tga";
	const char* const locTeam2Zone = "maps\\harbor\\harbor_zone_team2.tga";

	class PLG_DeploymentZoneDropTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
			mySettings.myMinPlayersPerTeam = 1;
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myFirst = &JoinWithLines(0);
			mySecond = &JoinWithLines(1);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myFirst, 1, false, false));
			ASSERT_TRUE(myGame->PlayerJoinTeam(mySecond, 2, false, false));
			(void)myFirst->ChangeAP(5000);
			for (s32 i = 0; i < 400 && !myGame->GetGameMode()->IsGameRunning(); ++i)
				Step();
			ASSERT_TRUE(myGame->GetGameMode()->IsGameRunning());
		}
		void TearDown() override
		{
			myGame.reset();
			PLCO_Map::Release();
			QC_ImageFactory::Destroy();
			PLG_GameTest::TearDown();
		}
		PLG_Spawner& SpawnerOf(u32 aSlot) { return myGame->GetPlayers().GetSlot(aSlot)->GetSpawner(); }
		static TVNO_DeploymentZoneManager& Zones() { return *TVNO_DeploymentZoneManager::GetInstance(); }
		// Drops three riflemen of slot 0 sent to (aX, aZ) and returns where
		// they landed.
		std::vector<QC_Vector3f> Drop(f32 aX, f32 aZ)
		{
			const u32 payload[] = { QC_HashString("pierRifles"), QC_HashString("pierRifles"), QC_HashString("pierRifles") };
			EXPECT_TRUE(myGame->SpawnerSetSpawnPosition(myFirst, aX, 0.0f, aZ));
			EXPECT_TRUE(myGame->SpawnerSetPayload(myFirst, 3, payload));
			EXPECT_TRUE(myGame->SpawnerStartSpawn(myFirst, true));
			EXPECT_TRUE(SpawnerOf(0).SpawnNow());
			std::vector<QC_Vector3f> landed;
			for (PLG_UnitContainer::Iterator it; !it.IsDone(); it.Next())
				landed.push_back(it.Get()->myPosition);
			return landed;
		}

		PLG_RecordingPlayer* myFirst = nullptr;
		PLG_RecordingPlayer* mySecond = nullptr;
	};
}

TEST_F(PLG_DeploymentZoneDropTest, EachTeamGetsItsStartingAreaWhenTheGameLogicStarts)
{
	EXPECT_TRUE(Zones().AreZonesEnabled());
	ASSERT_EQ(Zones().GetZoneCount(), 2) << myLog.Joined();
	QC_GrowingArray<TVNO_DeploymentZone*> zones;
	ASSERT_TRUE(Zones().GetTeamZones(0, zones));
	EXPECT_STREQ(zones[0]->GetName(), locTeam1Zone);
	ASSERT_TRUE(Zones().GetTeamZones(1, zones));
	EXPECT_STREQ(zones[0]->GetName(), locTeam2Zone);
	for (const PLG_RecordingPlayer* player : { myFirst, mySecond })
	{
		const std::vector<std::string>& lines = player->myLines;
		EXPECT_EQ(std::count(lines.begin(), lines.end(), "[slot " + std::to_string(player->GetPlayerIndex()) + "] AddDeployementZoneToTeam(\"" + locTeam1Zone + "\", 1)"), 1);
		EXPECT_EQ(std::count(lines.begin(), lines.end(), "[slot " + std::to_string(player->GetPlayerIndex()) + "] AddDeployementZoneToTeam(\"" + locTeam2Zone + "\", 2)"), 1);
	}
}

TEST_F(PLG_DeploymentZoneDropTest, APlayerWhoLoadsIntoTheRunningGameLogicLearnsItsStartAndTheZonesEachTeamHoldsNow)
{
	// The game logic's events a player got, without the slot; the mode's
	// clock and state without their values.
	auto joinedLines = [](const PLG_RecordingPlayer& aPlayer) {
		std::vector<std::string> lines;
		const std::string slot = "[slot " + std::to_string(aPlayer.GetPlayerIndex()) + "] ";
		for (const std::string& line : aPlayer.myLines)
		{
			const std::string event = line.substr(slot.size());
			if (event == "StartGameLogic()" || event.rfind("AddDeployementZoneToTeam(", 0) == 0)
				lines.push_back(event);
			else if (event.rfind("SetGameModeData_Float(1,", 0) == 0 || event.rfind("SetGameModeData_Int(2,", 0) == 0)
				lines.push_back(event.substr(0, event.find(',')));
		}
		return lines;
	};
	// The players present at the start heard of it then, and of nothing
	// more since.
	EXPECT_EQ(std::count(myFirst->myLines.begin(), myFirst->myLines.end(), "[slot 0] StartGameLogic()"), 1);

	const PLG_RecordingPlayer& late = JoinWithLines(2);
	// Its start data (the mode's clock and state), then the start.
	EXPECT_EQ(joinedLines(late), (std::vector<std::string>{ "SetGameModeData_Float(1", "SetGameModeData_Int(2", "StartGameLogic()",
		"SetGameModeData_Float(1", "SetGameModeData_Int(2", std::string("AddDeployementZoneToTeam(\"") + locTeam1Zone + "\", 1)",
		std::string("AddDeployementZoneToTeam(\"") + locTeam2Zone + "\", 2)" })) << myLog.Joined();
	EXPECT_EQ(std::count(myFirst->myLines.begin(), myFirst->myLines.end(), "[slot 0] StartGameLogic()"), 1);

	// A team that lost its zone hands a later player none.
	myGame->GetPlayers().LoseDeploymentZone(locTeam1Zone, 0);
	const PLG_RecordingPlayer& later = JoinWithLines(3);
	const std::vector<std::string> lines = joinedLines(later);
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "StartGameLogic()"), 1);
	EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("AddDeployementZoneToTeam(\"") + locTeam1Zone + "\", 1)"), 0);
	EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("AddDeployementZoneToTeam(\"") + locTeam2Zone + "\", 2)"), 1);
}

TEST_F(PLG_DeploymentZoneDropTest, APlayersDropStartsWhereItsSlotStartsOnItsSideAndItsTeamIsToldSo)
{
	// Slot 0 on the first side starts at the harbor's first start of that
	// side, outside the side's zone (a first deploy asks for a drop zone);
	// slot 1 has no start on the second side: the origin.
	const f32* first = SpawnerOf(0).GetSpawnPosition();
	EXPECT_EQ(QC_Vector3f(first[0], first[1], first[2]), myMission.GetStartingDropZone(0, 0));
	EXPECT_EQ(QC_Vector3f(first[0], first[1], first[2]), QC_Vector3f(20.0f, 4.0f, -60.0f));
	EXPECT_FALSE(SpawnerOf(0).IsSpawnPositionValid());
	const f32* second = SpawnerOf(1).GetSpawnPosition();
	EXPECT_EQ(QC_Vector3f(second[0], second[1], second[2]), QC_Vector3f(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(std::count(myFirst->myLines.begin(), myFirst->myLines.end(), "[slot 0] SpawnerSetPosition(20, 4, -60, 0)"), 1)
		<< testing::PrintToString(myFirst->myLines);
}

TEST_F(PLG_DeploymentZoneDropTest, ADropPositionIsValidOnlyInsideAZoneOfTheOwnSide)
{
	const struct
	{
		u32 mySlot;
		f32 myX;
		f32 myZ;
		bool myValidFlag;
	} cases[] = {
		{ 0, 100.0f, 150.0f, true },    // the first team's areas: x 0..239, z 0..299
		{ 0, 350.0f, 240.0f, true },    // and x 324..389, z 0..251
		{ 0, 450.0f, 240.0f, false },   // the second team's area: x 414..479, z 0..251
		{ 1, 450.0f, 240.0f, true },
		{ 1, 100.0f, 150.0f, false },
		{ 1, 350.0f, 240.0f, false },
		{ 0, 400.0f, 240.0f, false },   // between the sides
		{ 1, 400.0f, 240.0f, false },
		{ 0, 0.0f, 0.0f, true },        // the map's corner
		{ 0, 260.0f, 150.0f, false },   // between the areas
		{ 0, 100.0f, 301.0f, false },   // past the playable area's edge (z 300)
		{ 0, 1500.0f, 1500.0f, false }, // the map's far corner
		{ 0, 1536.0f, 1536.0f, false }, // off the map: refused as the command sets it
		{ 0, -125.0f, 150.0f, false },
	};
	for (const auto& entry : cases)
	{
		PLG_RecordingPlayer* player = entry.mySlot == 0 ? myFirst : mySecond;
		myLog.Clear();
		EXPECT_TRUE(myGame->SpawnerSetSpawnPosition(player, entry.myX, 0.0f, entry.myZ));
		EXPECT_EQ(SpawnerOf(entry.mySlot).IsSpawnPositionValid(), entry.myValidFlag) << entry.myX << ", " << entry.myZ;
		// The map: x -120..1500, z -160..1500.
		const bool offTheMapFlag = entry.myX < -120.0f || entry.myX > 1500.0f || entry.myZ < -160.0f || entry.myZ > 1500.0f;
		EXPECT_EQ(myLog.CountContaining("ERROR - invalid spawn position"), entry.myValidFlag || offTheMapFlag ? 0 : 1) << entry.myX << ", " << entry.myZ;
		EXPECT_EQ(myLog.CountContaining("a drop position off the map refused"), offTheMapFlag ? 1 : 0) << entry.myX << ", " << entry.myZ;
	}
	// A spawner of neither playing team has no valid position.
	SpawnerOf(0).SetTeam(0);
	EXPECT_FALSE(SpawnerOf(0).IsSpawnPositionValid());
}

TEST_F(PLG_DeploymentZoneDropTest, APayloadSentBesideTheZoneLandsOnlyInsideIt)
{
	const std::vector<QC_Vector3f> landed = Drop(260.0f, 150.0f);
	ASSERT_EQ(landed.size(), 3u) << myLog.Joined();
	for (const QC_Vector3f& position : landed)
	{
		EXPECT_TRUE(Zones().IsInsideZone(position, 0)) << position.x << ", " << position.z;
		EXPECT_GT(position.x, 200.0f) << "near the zone's edge";
	}
}

TEST_F(PLG_DeploymentZoneDropTest, ADropWhoseZoneWasLostLandsWhereItWasSent)
{
	const u32 payload[] = { QC_HashString("pierRifles") };
	ASSERT_TRUE(myGame->SpawnerSetSpawnPosition(myFirst, 100.0f, 0.0f, 150.0f));
	ASSERT_TRUE(myGame->SpawnerSetPayload(myFirst, 1, payload));
	ASSERT_TRUE(myGame->SpawnerStartSpawn(myFirst, true));
	myFirst->myLines.clear();
	myGame->GetPlayers().LoseDeploymentZone(locTeam1Zone, 0);
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(0)->myZoneLostFlag);
	EXPECT_FALSE(myGame->GetPlayers().GetSlot(1)->myZoneLostFlag);
	EXPECT_EQ(std::count(myFirst->myLines.begin(), myFirst->myLines.end(),
				  std::string("[slot 0] RemoveDeploymentZoneFromTeam(\"") + locTeam1Zone + "\", 1)"),
		1);
	QC_GrowingArray<TVNO_DeploymentZone*> zones;
	EXPECT_FALSE(Zones().GetTeamZones(0, zones));
	EXPECT_FALSE(SpawnerOf(0).IsSpawnPositionValid());

	ASSERT_TRUE(SpawnerOf(0).SpawnNow());
	EXPECT_FALSE(myGame->GetPlayers().GetSlot(0)->myZoneLostFlag);
	std::vector<PLG_Unit*> units;
	for (PLG_UnitContainer::Iterator it; !it.IsDone(); it.Next())
		units.push_back(it.Get());
	ASSERT_EQ(units.size(), 1u) << myLog.Joined();
	EXPECT_EQ(units[0]->mySpawnSource, PLG_Spawner::SOURCE_ZONE_LOST);
	EXPECT_LT(std::fabs(units[0]->myPosition.x - 100.0f), 10.0f);
	EXPECT_LT(std::fabs(units[0]->myPosition.z - 150.0f), 10.0f);
}

TEST_F(PLG_DeploymentZoneDropTest, ADropSentOffTheMapIsRefusedAndKeepsItsPayloadForADropOnTheMap)
{
	const u32 payload[] = { QC_HashString("pierRifles") };
	ASSERT_TRUE(myGame->SpawnerSetPayload(myFirst, 1, payload));
	const struct
	{
		f32 myX;
		f32 myZ;
	} offTheMap[] = { { -5000.0f, -5000.0f }, { -125.0f, 150.0f }, { 100.0f, 1505.0f }, { 1536.0f, 1536.0f }, { 1.0e38f, 1.0e38f } }; // the map: x -120..1500, z -160..1500
	ASSERT_TRUE(myGame->SpawnerSetSpawnPosition(myFirst, 100.0f, 0.0f, 150.0f));
	for (const auto& entry : offTheMap)
	{
		// The drop point is refused as the command sets it: it is neither
		// kept nor told to the players, and the sender stays.
		myLog.Clear();
		myFirst->myLines.clear();
		mySecond->myLines.clear();
		EXPECT_TRUE(myGame->SpawnerSetSpawnPosition(myFirst, entry.myX, 0.0f, entry.myZ));
		EXPECT_EQ(myLog.CountContaining("PLG_Game::SpawnerSetSpawnPosition(): a drop position off the map refused"), 1) << entry.myX << ", " << entry.myZ;
		EXPECT_EQ(SpawnerOf(0).GetSpawnPosition()[0], 100.0f);
		EXPECT_EQ(SpawnerOf(0).GetSpawnPosition()[2], 150.0f);
		EXPECT_TRUE(myFirst->myLines.empty()) << testing::PrintToString(myFirst->myLines);
		EXPECT_TRUE(mySecond->myLines.empty()) << testing::PrintToString(mySecond->myLines);
		// A drop point put off the map some other way (a script's) is
		// refused as the drop starts.
		myLog.Clear();
		(void)SpawnerOf(0).SetSpawnPosition(entry.myX, 0.0f, entry.myZ);
		EXPECT_FALSE(myGame->SpawnerStartSpawn(myFirst, true)) << entry.myX << ", " << entry.myZ;
		EXPECT_EQ(myLog.CountContaining("PLG_Game::SpawnerStartSpawn(): a drop position off the map refused"), 1) << entry.myX << ", " << entry.myZ;
		EXPECT_FALSE(SpawnerOf(0).IsSpawning());
		EXPECT_EQ(SpawnerOf(0).GetPayload().Count(), 1);
		EXPECT_TRUE(myGame->GetPlayers().IsPresent(0)) << "the sender stays";
		(void)SpawnerOf(0).SetSpawnPosition(100.0f, 0.0f, 150.0f);
	}
	EXPECT_EQ(myGame->GetUnits().GetNumUnits(), 0);
	// Sent into its zone, the same payload drops.
	(void)SpawnerOf(0).SetSpawnPosition(0.0f, 0.0f, 0.0f);
	ASSERT_TRUE(myGame->SpawnerSetSpawnPosition(myFirst, 100.0f, 0.0f, 150.0f));
	ASSERT_TRUE(myGame->SpawnerStartSpawn(myFirst, true));
	ASSERT_TRUE(SpawnerOf(0).SpawnNow());
	EXPECT_EQ(myGame->GetUnits().GetNumUnits(), 1);
}
