// The harbor's match with a bot container, as the tests of the bots play
// it: the demo unit types, the harbor's analysis file with the terrain
// cache in the test's folder, the game over 16 player records and the
// container of its bots. Tests derive from it and add their own bots.
#pragma once

#include "PLG_GameTestSupport.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_ShooterKinds.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// The bots' terrain cache in a test's folder (aFolder + "/cache") while it
// lives; the user's setting comes back after.
class PL_CAI_TestTerrainCache
{
public:
	explicit PL_CAI_TestTerrainCache(const std::string& aFolder)
	{
		if (const char* cache = std::getenv("XDG_CACHE_HOME"))
			myOldCache = cache;
		myReadyFlag = setenv("XDG_CACHE_HOME", (aFolder + "/cache").c_str(), 1) == 0;
	}
	~PL_CAI_TestTerrainCache()
	{
		if (myOldCache.empty())
			unsetenv("XDG_CACHE_HOME");
		else
			setenv("XDG_CACHE_HOME", myOldCache.c_str(), 1);
	}
	PL_CAI_TestTerrainCache(const PL_CAI_TestTerrainCache&) = delete;
	PL_CAI_TestTerrainCache& operator=(const PL_CAI_TestTerrainCache&) = delete;
	bool IsReady() const { return myReadyFlag; }

private:
	std::string myOldCache;
	bool myReadyFlag = false;
};

// The bot container of a test's game (skill level 1); with the lobby's bot
// options when given.
inline PL_CAI_BotContainer* PL_CAI_MakeTestBots(PLG_Game* aGame, PLCO_MissionInfo* aMission, const PLCO_TeamPair* someTeams,
	const TVNO_BotOptions* someOptions)
{
	PL_CAI_BotContainer::Setup setup;
	setup.myGame = aGame;
	setup.myMission = aMission;
	setup.myTeams = someTeams;
	setup.mySkillLevel = 1;
	setup.myBotOptions = someOptions;
	return PL_CAI_BotContainer::Create(setup);
}

// The harbor's match as the match builder builds it (the program's and
// matchsim's way): the built map files, the bots' terrain cache in the
// test's folder, the image factory, the support weapons, the shooter kinds,
// the game clock and the tests' command line. Tests derive from it.
class PL_CAI_BuiltHarborMatchTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		CopyBuiltMapFiles({ "tidebridge.ice", "gatehouse.ice", "fence.ice", "road_bridge.ice", "road_bridge_repaired.ice",
			"vehicle_hull.ice", "fish_market_ruin.ice", "warehouse.ice", "harbormaster_office.ice", "fish_market.ice", "analysis.nnn" });
		myCache = std::make_unique<PL_CAI_TestTerrainCache>(myFolder.Path());
		ASSERT_TRUE(myCache->IsReady());
		ASSERT_TRUE(QC_ImageFactory::Create());
		ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
		PLG_RegisterShooterKinds();
		PLCO_PersistenceManager::SetGameTimeReader([] { return f32(QI_Time::ourCurrentTime); });
		ASSERT_TRUE(QC_CommandLine::Parse("tests -noinitialdelay"));
	}
	// After the test's own tear-down.
	void TearDown() override
	{
		TVNO_SupportManager::Destroy();
		QC_CommandLine::Destroy();
		myCache.reset();
		PLG_GameTest::TearDown();
	}

	std::unique_ptr<PL_CAI_TestTerrainCache> myCache;
};

class PL_CAI_HarborBotTest : public PLG_GameTest
{
protected:
	// A sixteenth of a second: every frame time and sum stays exact.
	static constexpr f32 ourFrameTime = 0.0625f;

	static u32 ArmourRole() { return QC_HashString("ROLE_ARMOR"); }

	void SetUp() override
	{
		PLG_GameTest::SetUp();
		LoadUnitTypes();
		CopyBuiltMapFiles({ "analysis.nnn" });
		myCache = std::make_unique<PL_CAI_TestTerrainCache>(myFolder.Path());
		ASSERT_TRUE(myCache->IsReady());
		LoadHarborMap();
		myOptions = std::make_unique<TVNO_BotOptions>();
		myOptions->myBotMode = TVNO_BotOptions::BOT_MODE_NONE;
	}
	void TearDown() override
	{
		// The bots are players of the game: they go after it.
		myGame.reset();
		myBots.reset();
		myOptions.reset();
		ReleaseHarborMap();
		myCache.reset();
		PLG_GameTest::TearDown();
	}

	// A new game on 16 empty player records (a load brings its own).
	bool MakeMatch(s32 aMaxPlayers = 16)
	{
		if (!PLCO_PersistenceManager::IsLoading())
			(void)myMission.GetPlayerTable().LoadPlayers(nullptr, nullptr, true);
		mySettings.myMaxPlayers = aMaxPlayers;
		return MakeGame(false) != nullptr;
	}
	// The game's bot container; with the lobby's bot options when given
	// (myOptions: no bots of the lobby's until a test says otherwise).
	PL_CAI_BotContainer* MakeBots(const TVNO_BotOptions* someOptions = nullptr)
	{
		myBots.reset();
		myBots.reset(PL_CAI_MakeTestBots(myGame.get(), &myMission, &myTeams, someOptions));
		return myBots.get();
	}
	// The bot of aSlot with the demo armour file of its team (coast for
	// team 1, dune for team 2).
	bool CreateArmourBot(u8 aSlot, s32 aTeam)
	{
		return myBots->CreatePlayer(aSlot, aTeam, 1, aTeam == 1 ? "ai/coast_armor.ice" : "ai/dune_armor.ice", ArmourRole());
	}

	// One frame: the game's step, then the bots'.
	void Frame()
	{
		(void)Step(ourFrameTime);
		EXPECT_TRUE(myBots->Update()) << myLog.Joined();
	}
	void Frames(s32 aCount)
	{
		for (s32 i = 0; i < aCount; ++i)
			Frame();
	}

	std::unique_ptr<TVNO_BotOptions> myOptions;
	std::unique_ptr<PL_CAI_BotContainer> myBots;
	std::unique_ptr<PL_CAI_TestTerrainCache> myCache;
};
