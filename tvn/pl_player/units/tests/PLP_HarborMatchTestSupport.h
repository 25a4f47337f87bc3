// The harbor's match as the game builds one (the match builder with the
// mission's server script, the map and its navigation mesh, seeded), for
// the player view's tests of client units and whole matches. TearDown
// releases what BuildHarborMatch made; a derived test deletes what points
// into the match (client units, players) first.
#pragma once

#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLP_Player.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_PythonC.h"
#include "TVNO_BotOptions.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PythonC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PLP_HarborMatchTest : public PL_CAI_BuiltHarborMatchTest
{
protected:
	void SetUp() override
	{
		PL_CAI_BuiltHarborMatchTest::SetUp();
		if (HasFatalFailure())
			return;
		ASSERT_TRUE(TVNG_PythonC::RegisterModules());
		ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, nullptr, "./")) << myLog.Joined();
	}
	void TearDown() override
	{
		myHarborBots.reset();
		myBuilder.reset();
		myHarborBotOptions.reset();
		TVNO_NavMeshManager::Destroy();
		PLCO_Map::Release();
		TVNO_PythonC::Shutdown();
		PL_CAI_BuiltHarborMatchTest::TearDown();
	}

	// The harbor's match with its server script on a clock at 0 (while a
	// load runs, the caller's clock); null when
	// it cannot be built. aMission: the harbor mission of another game mode;
	// aServerScript: a script of the data folder in place of the mission's.
	PLG_Game* BuildHarborMatch(bool aSinglePlayerFlag, const char* aMission = "maps/harbor/harbor.ice",
		const char* aServerScript = nullptr)
	{
		// A match built from a save goes on at the clock of the save.
		if (!PLCO_PersistenceManager::IsLoading())
		{
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		QC_SeedRand(1);
		myBuilder = std::make_unique<TVNG_MatchBuilder>();
		EXPECT_TRUE(myBuilder->LoadMission(aMission));
		EXPECT_TRUE(PLCO_Map::Create(myBuilder->GetMission())) << myLog.Joined();
		const std::string harbor = myFolder.Path() + "/data/maps/harbor/";
		EXPECT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
		myBuilder->GetSettings().myRandomSeed = 1;
		TVNG_MatchBuilder::Options options;
		options.mySinglePlayerFlag = aSinglePlayerFlag;
		options.myServerScriptFlag = true;
		if (aServerScript)
			options.myServerScriptFile = aServerScript;
		if (myBuilder->BuildGame(options) != TVNG_MatchBuilder::BUILT)
			return nullptr;
		return myBuilder->GetGame();
	}

	// Computer players of the lobby's even-teams option, aPerSide a side, in
	// the built match (the fixture keeps them; null when they cannot be
	// made).
	PL_CAI_BotContainer* AddEvenTeamBots(s32 aPerSide)
	{
		myHarborBotOptions = std::make_unique<TVNO_BotOptions>();
		myHarborBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
		myHarborBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = aPerSide;
		myHarborBots.reset(PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), myHarborBotOptions.get()));
		return myHarborBots.get();
	}
	// A hosted match's view in aSlot over the built match: its game, mission,
	// unit and cloud types.
	PLP_Player::Setup HostedViewSetup(u8 aSlot) const
	{
		PLP_Player::Setup setup;
		setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
		setup.myPlayingTeams = &myBuilder->GetTeams();
		setup.mySlot = aSlot;
		setup.myGame = myBuilder->GetGame();
		setup.myNetworkPlayFlag = true;
		setup.myMultiplayerFlag = true;
		setup.myMission = &myBuilder->GetMission();
		setup.myUnitTypes = myBuilder->GetUnitTypes();
		setup.myCloudTypes = &myBuilder->GetCloudTypes();
		return setup;
	}
	// A view of the match, its bots and the match released in the order they
	// must go: the view's client units take their states from the match, the
	// players go after it. For a derived test's TearDown, before this one's.
	template <class View, class Bots, class BotOptions>
	void ReleaseViewAndMatch(std::unique_ptr<View>& aView, std::unique_ptr<Bots>& aBots,
		std::unique_ptr<BotOptions>& aBotOptions)
	{
		if (aView)
			aView->GetUnitTable().DeleteAllUnits();
		aBots.reset();
		myBuilder.reset();
		aBotOptions.reset();
		aView.reset();
	}

	std::unique_ptr<TVNG_MatchBuilder> myBuilder;
	// Persistent, as the lobby's options are: made on the heap and gone
	// before the persistent types shut down.
	std::unique_ptr<TVNO_BotOptions> myHarborBotOptions;
	std::unique_ptr<PL_CAI_BotContainer> myHarborBots;
};
