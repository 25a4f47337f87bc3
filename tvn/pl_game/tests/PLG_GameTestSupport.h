// The demo harbor mission loaded as a play mode loads it, and a game made
// from it with recording players, for the game's tests. The demo data of
// data/ is copied into a temporary folder (the working folder during the
// test) and compiled on load. Step advances the frame clock by a fixed step
// and runs the game's step.
#pragma once

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_TeamPair.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "QC_CommandLine.h"
#include "QI_Time.h"
#include "TVNG_GameMode.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "PLCO_DemoSources.h"
#include "PLCO_RecordingPlayer.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class PLG_GameTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QC_CommandLine::Destroy();
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		myPreviousFolder = std::filesystem::current_path();
		PLCO_CopyDemoSources(myFolder.Path() + "/data");
		std::filesystem::current_path(myFolder.Path() + "/data");
		ZadivToIce::Install();
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		ASSERT_NE(directory, nullptr) << myLog.Joined();
		ASSERT_TRUE(TVNO_RoleManager::Create(directory->GetDataRoot())) << myLog.Joined();
		ASSERT_NE(PLG_GameStatics::GetInstance(), nullptr);
		const Ice* upkeep = Ice::GetMember(directory->GetDataRoot(), "myUpkeepLevels", Ice::FAIL_LOG);
		ASSERT_TRUE(myMission.Init("maps/harbor/harbor.ice", nullptr, upkeep, "")) << myLog.Joined();
	}
	void TearDown() override
	{
		myGame.reset();
		myPlayers.clear();
		myMission.Clear();
		PLG_GameStatics::Shutdown();
		TVNO_RoleManager::Destroy();
		PLCO_DataDirectory::Destroy();
		PLCO_PersistenceManager::ShutdownTypes();
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(myPreviousFolder, ignored);
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
	}

	// A game of the harbor mission with its game mode; null on failure.
	PLG_Game* MakeGame(bool aSinglePlayerFlag, TVNO_PresetTeamInfo* aPresetTeams = nullptr)
	{
		PLG_Game::Setup setup;
		setup.myMission = &myMission;
		setup.mySinglePlayerFlag = aSinglePlayerFlag;
		setup.myPresetTeams = aPresetTeams;
		myGame.reset(PLG_Game::Create(setup));
		if (myGame && !myGame->CreateGameMode())
			myGame.reset();
		return myGame.get();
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

	// Advances the frame clock by aStep seconds and runs one game step.
	s32 Step(f32 aStep = 0.25f)
	{
		QI_Time::ourElapsedTime = aStep;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
		return myGame->Update();
	}

	LogCapture myLog;
	TestTempFolder myFolder;
	std::filesystem::path myPreviousFolder;
	TVNO_GameSetup mySettings;
	PLCO_MissionInfo myMission{ &mySettings };
	PLCO_TeamPair myTeams;
	std::unique_ptr<PLG_Game> myGame;
	std::vector<std::unique_ptr<PLCO_RecordingPlayer>> myPlayers;
};
