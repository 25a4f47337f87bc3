// A game made from the demo harbor mission with recording players, for the
// game's tests. Step advances the frame clock by a fixed step and runs the
// game's step.
#pragma once

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "QC_ImageFactory.h"
#include "PLG_Unit.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "TVNG_GameMode.h"
#include "TVNO_GameSetup.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNO_PropTypeSet.h"

#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_DemoSources.h"
#include "PLCO_RecordingPlayer.h"
#include "PLG_RecordingPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// How often a recording player received the event aName.
inline s32 CountCalls(const PLCO_RecordingPlayer& aPlayer, const std::string& aName)
{
	return static_cast<s32>(std::count(aPlayer.myCalls.begin(), aPlayer.myCalls.end(), aName));
}

class PLG_GameTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		ASSERT_TRUE(myHarbor.Load()) << myLog.Joined();
		ASSERT_NE(PLG_GameStatics::GetInstance(), nullptr);
	}
	void TearDown() override
	{
		myGame.reset();
		// A load a test left open ends, and the clock a test gave the
		// persistence layer goes.
		if (PLCO_PersistenceManager::IsLoading())
			(void)PLCO_PersistenceManager::FinishLoad();
		PLCO_PersistenceManager::SetGameTimeReader(nullptr);
		PLCO_UnitTypeSet::Destroy(myTypes);
		myTypes = nullptr;
		TVNO_PropTypeSet::Delete(myOwnedPropTypes);
		myOwnedPropTypes = nullptr;
		myPropTypes = nullptr;
		myGlobals.reset();
		myPlayers.clear();
		myLinePlayers.clear();
		PLG_GameStatics::Shutdown();
		PLCO_PersistenceManager::ShutdownTypes();
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
	}

	// A game of the harbor mission with its game mode, the map list
	// aMapList (borrowed) and the unit types when loaded; null on failure.
	PLG_Game* MakeGame(bool aSinglePlayerFlag, TVNO_PresetTeamInfo* aPresetTeams = nullptr, TVNO_MapList* aMapList = nullptr)
	{
		PLG_Game::Setup setup;
		setup.myMission = &myMission;
		setup.mySinglePlayerFlag = aSinglePlayerFlag;
		setup.myPresetTeams = aPresetTeams;
		setup.myMapList = aMapList;
		setup.myUnitTypes = myTypes;
		setup.myPropTypes = myPropTypes;
		setup.myDeployableTypes = myDeployableTypes;
		setup.myCloudTypes = myCloudTypes;
		setup.myBuildingTypes = myBuildingTypes;
		setup.myScriptHostStarter = myScriptHostStarter;
		setup.myCampaignItem = myCampaignItem;
		// One game at a time: the old one goes, with its unit states, first.
		myGame.reset();
		myGame.reset(PLG_Game::Create(setup));
		if (myGame && !myGame->CreateGameMode())
			myGame.reset();
		return myGame.get();
	}

	// Copies the harbor's built data files of those names (written by the
	// fixtures, not sources) into the working copy of the map's folder, in
	// place of the copy's own (which may be shared: PLCO_DemoSources.h). A
	// file that the ready copy of the demo data holds is linked from there
	// (copied from the map's folder when the ready copy was made).
	void CopyBuiltMapFiles(std::initializer_list<const char*> someNames)
	{
#ifdef TVN_DEMO_MAP_FOLDER
		const std::filesystem::path ready = PLCO_ReadyDemoData();
		for (const char* name : someNames)
		{
			const std::string target = myFolder.Path() + "/data/maps/harbor/" + name;
			std::filesystem::remove(target);
			std::error_code error;
			if (!ready.empty())
				std::filesystem::create_hard_link(ready / "maps/harbor" / name, target, error);
			if (ready.empty() || error)
				std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/" + name, target);
		}
#else
		(void)someNames;
#endif
	}

	// Loads the harbor mission's unit types (with the global unit values
	// they read); the games made afterwards use them. Kept until TearDown.
	// The tide layer's folding bridge is built data, copied in first.
	void LoadUnitTypes()
	{
		CopyBuiltMapFiles({ "tidebridge.ice" });
		myGlobals.reset(PLCO_GlobalUnitValues::Create(myMission.GetAgentTypesFile()));
		ASSERT_NE(myGlobals, nullptr) << myLog.Joined();
		myTypes = PLCO_UnitTypeSet::Create(&myMission, nullptr, myGlobals.get(), true);
		ASSERT_NE(myTypes, nullptr) << myLog.Joined();
	}

	// The harbor's map and navigation mesh, which the movers of the games
	// made afterwards walk on; ReleaseHarborMap drops the game and both.
	void LoadHarborMap()
	{
		ASSERT_TRUE(QC_ImageFactory::Create());
		ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
		const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
		ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
	}
	void ReleaseHarborMap()
	{
		myGame.reset();
		TVNO_NavMeshManager::Destroy();
		PLCO_Map::Release();
	}

	// Loads the harbor's prop types (their physics descriptions are built
	// data, copied in first); the games made afterwards use them. Kept
	// until TearDown.
	void LoadPropTypes()
	{
		CopyBuiltMapFiles({ "gatehouse.ice", "fence.ice", "road_bridge.ice", "road_bridge_repaired.ice" });
		myOwnedPropTypes = TVNO_PropTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
		ASSERT_NE(myOwnedPropTypes, nullptr) << myLog.Joined();
		myPropTypes = myOwnedPropTypes;
	}

	// A recording player in slot aSlot, added to the game and loaded.
	PLCO_RecordingPlayer& Join(u8 aSlot)
	{
		myPlayers.push_back(std::make_unique<PLCO_RecordingPlayer>(myMission.GetPlayerTable(), aSlot, myTeams, -1.0f));
		PLCO_RecordingPlayer& player = *myPlayers.back();
		EXPECT_TRUE(myGame->AddPlayer(&player));
		EXPECT_TRUE(myGame->PlayerHaveFinishedLoading(&player));
		return player;
	}

	// A recording player that writes each event with its arguments, in slot
	// aSlot, added to the game and loaded.
	PLG_RecordingPlayer& JoinWithLines(u8 aSlot)
	{
		myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), aSlot, myTeams, -1.0f));
		PLG_RecordingPlayer& player = *myLinePlayers.back();
		EXPECT_TRUE(myGame->AddPlayer(&player));
		EXPECT_TRUE(myGame->PlayerHaveFinishedLoading(&player));
		return player;
	}

	// JoinWithLines, then the player joins team aTeam.
	PLG_RecordingPlayer& JoinInTeam(u8 aSlot, s32 aTeam)
	{
		PLG_RecordingPlayer& player = JoinWithLines(aSlot);
		EXPECT_TRUE(myGame->PlayerJoinTeam(&player, aTeam, false, false));
		return player;
	}
	// A unit of the type named aType for slot aSlot's player at (aX, 0, 300).
	PLG_Unit* MakeUnitAt(const char* aType, u32 aSlot, f32 aX)
	{
		PLG_Unit::CreateArgs args;
		args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
		args.myType = myTypes->GetUnitTypeByName(aType);
		args.myPosition.Set(aX, 0.0f, 300.0f);
		PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
		EXPECT_NE(unit, nullptr) << aType << myLog.Joined();
		return unit;
	}

	// Saves every persistent object into a file of the test's folder and
	// returns its path; empty on failure.
	std::string SaveToFile()
	{
		const std::string path = myFolder.File("match.save");
		QF_File file;
		const bool savedFlag = file.Open(path.c_str(), QF_File::MODE_WRITE) && PLCO_PersistenceManager::Save(path.c_str(), file);
		return file.Close() && savedFlag ? path : std::string();
	}
	// Starts loading the save at aPath; end it with FinishLoad.
	bool StartLoadFromFile(const std::string& aPath)
	{
		QF_File file;
		const bool startedFlag = file.Open(aPath.c_str(), QF_File::MODE_READ) && PLCO_PersistenceManager::StartLoad(aPath.c_str(), file);
		file.Close();
		return startedFlag;
	}

	// Advances the frame clock by aStep seconds and runs one game step.
	s32 Step(f32 aStep = 0.25f)
	{
		QI_Time::ourElapsedTime = aStep;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
		return myGame->Update();
	}

	// Rebuilds what each team sees now, as the game's step does every 0.5 s
	// of game time: for an order given before the first rebuild that found
	// its target.
	void UpdateSight() { myGame->GetPlayers().GetLOSAreas().RebuildTeamVisibility(myGame->GetUnits(), QI_Time::ourCurrentTime); }
	// Shows aTeam the ground within aRadius of aCentre from now on, as a
	// script's line-of-sight area does (the area is saved with the match),
	// and rebuilds the teams' sight.
	void RevealTo(s32 aTeam, const QC_Vector3f& aCentre, f32 aRadius)
	{
		ASSERT_GE(myGame->GetPlayers().GetLOSAreas().AddLOSCircle(aCentre, aRadius, aTeam), 0);
		UpdateSight();
	}

	LogCapture myLog;
	PLCO_DemoHarborMission myHarbor;
	TestTempFolder& myFolder = myHarbor.myFolder;
	TVNO_GameSetup& mySettings = myHarbor.mySettings;
	PLCO_MissionInfo& myMission = myHarbor.myMission;
	PLCO_TeamPair myTeams;
	std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
	PLCO_UnitTypeSet* myTypes = nullptr;
	// The prop types the games made afterwards get (null: none; borrowed).
	const TVNO_PropTypeSet* myPropTypes = nullptr;
	TVNO_PropTypeSet* myOwnedPropTypes = nullptr;
	// The deployable types they get (null: none; borrowed).
	const QC_GrowingArray<TVNO_DeployableType*>* myDeployableTypes = nullptr;
	// The cloud types the games made afterwards get (null: none; borrowed).
	const QC_GrowingArray<PLCO_CloudType*>* myCloudTypes = nullptr;
	// The building types the games made afterwards get (null: none; borrowed).
	const TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
	// The campaign item the games made afterwards play (null: none).
	const PLCO_Campaign::Item* myCampaignItem = nullptr;
	// The server script host's starter the games made afterwards get
	// (empty: none).
	std::function<bool()> myScriptHostStarter;
	std::unique_ptr<PLG_Game> myGame;
	std::vector<std::unique_ptr<PLCO_RecordingPlayer>> myPlayers;
	std::vector<std::unique_ptr<PLG_RecordingPlayer>> myLinePlayers;
};
