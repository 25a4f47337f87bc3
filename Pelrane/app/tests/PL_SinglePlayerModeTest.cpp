// The single-player mode on the harbor: its match loads on the worker pool
// while the main thread goes on updating, then the game, the local player
// view and the bots step frame by frame to the end of the match; a mission
// that does not load ends the match.
#include "PL_SinglePlayerMode.h"

#include "PLG_GameTestSupport.h"
#include "PLG_ShooterKinds.h"
#include "PLP_Player.h"
#include "PL_AppStateNavigator.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "QC_CommandLine.h"
#include "QT_PooledThread.h"
#include "QT_Thread.h"
#include "TVNO_BotOptions.h"
#include "TVNO_PythonC.h"
#include "TVNO_SupportManager.h"

#include <memory>

namespace
{
	constexpr f32 locStep = 0.25f;

	class PL_SinglePlayerModeTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			CopyBuiltMapFiles({ "tidebridge.ice", "gatehouse.ice", "fence.ice", "road_bridge.ice", "road_bridge_repaired.ice",
				"vehicle_hull.ice", "fish_market_ruin.ice", "warehouse.ice", "analysis.nnn" });
			myCache = std::make_unique<PL_CAI_TestTerrainCache>(myFolder.Path());
			ASSERT_TRUE(myCache->IsReady());
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
			PLG_RegisterShooterKinds();
			PLCO_PersistenceManager::SetGameTimeReader([] { return f32(QI_Time::ourCurrentTime); });
			ASSERT_TRUE(QC_CommandLine::Parse("tests -noinitialdelay"));
			ASSERT_TRUE(QT_PooledThread::CreatePool());
			myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		}
		void TearDown() override
		{
			myMode.reset();
			QT_PooledThread::ShutdownPool();
			TVNO_SupportManager::Destroy();
			QC_CommandLine::Destroy();
			myCache.reset();
			PLG_GameTest::TearDown();
		}

		// Updates the mode until its loading has been reported; the frames
		// it updated while the match loaded.
		s32 UpdateUntilLoaded(s32& anEventOut)
		{
			s32 frames = 0;
			for (;;)
			{
				anEventOut = myMode->Update(true);
				if (anEventOut != EVENT_PLAY_STATE_LOADING_INTERNAL)
					return frames;
				++frames;
				QT_Sleep(0);
			}
		}

		std::unique_ptr<PL_CAI_TestTerrainCache> myCache;
		PL_AppStateNavigator myNavigator;
		std::unique_ptr<PL_SinglePlayerMode> myMode;
	};
}

TEST_F(PL_SinglePlayerModeTest, ACustomBotMatchLoadsWhileFramesGoOnAndPlaysToItsEnd)
{
	TVNO_BotOptions bots;
	bots.myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	bots.myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	PL_SinglePlayerMode::Setup setup;
	setup.myNavigator = &myNavigator;
	setup.myExportFile = "maps/harbor/harbor.ice";
	setup.myBotOptions = &bots;
	QI_Time::ourCurrentTime = 0.0f;
	QC_SeedRand(1);
	myMode.reset(PL_SinglePlayerMode::Create(setup));
	ASSERT_NE(myMode, nullptr) << myLog.Joined();

	s32 event = EVENT_OK;
	const s32 loadingFrames = UpdateUntilLoaded(event);
	ASSERT_EQ(event, EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL) << myLog.Joined();
	EXPECT_GT(loadingFrames, 0);
	ASSERT_NE(myMode->GetGame(), nullptr);
	ASSERT_NE(myMode->GetPlayer(), nullptr);
	ASSERT_NE(myMode->GetAIPlayers(), nullptr);
	EXPECT_EQ(myMode->GetAIPlayers()->GetBots().size(), 4u);
	for (const char* line : { "loading mission info 'maps/harbor/harbor.ice'...", "creating logical world for 'maps/harbor/harbor.ice'...",
			 "creating game...", "creating AI players...", "creating player on slot 0", "adding player to slot 0..." })
		EXPECT_EQ(myLog.CountEndingWith(line), 1) << line;
	EXPECT_EQ(myLog.CountContaining("Failed to validate player role"), 0);

	// The match at a fixed step until it ends: a team wins by the rules and
	// the view, in the match from the start, hears it.
	s32 step = 0;
	for (; step < 8000 && myMode->GetGame()->GetGameMode() && !myMode->GetGame()->GetGameMode()->IsGameOver(); ++step)
	{
		QI_Time::ourElapsedTime = locStep;
		QI_Time::ourCurrentTime = f32(step + 1) * locStep;
		ASSERT_EQ(myMode->Update(true), EVENT_OK) << "step " << step << "\n" << myLog.Joined();
	}
	ASSERT_NE(myMode->GetGame()->GetGameMode(), nullptr);
	EXPECT_TRUE(myMode->GetGame()->GetGameMode()->IsGameOver()) << "the match did not end in " << step << " steps";
	EXPECT_EQ(myMode->GetPlayer()->GetArrivals(PLP_EventTable::FindOperation("TeamWins")), 1u);
	EXPECT_TRUE(myMode->GetGame()->GetPlayers().IsConnected(0));
	EXPECT_GT(myMode->GetGame()->GetGameMode()->GetWinner(), 0);
}

TEST_F(PL_SinglePlayerModeTest, AMissionThatDoesNotLoadEndsTheMatch)
{
	PL_SinglePlayerMode::Setup setup;
	setup.myNavigator = &myNavigator;
	setup.myExportFile = "maps/nowhere/nowhere.ice";
	myMode.reset(PL_SinglePlayerMode::Create(setup));
	ASSERT_NE(myMode, nullptr);
	s32 event = EVENT_OK;
	(void)UpdateUntilLoaded(event);
	EXPECT_EQ(event, EVENT_GAME_EXIT);
	EXPECT_EQ(myLog.CountContaining("failed to load mission info 'maps/nowhere/nowhere.ice'"), 1) << myLog.Joined();
	EXPECT_EQ(myMode->GetGame(), nullptr);
	// The match is over: the next frames do nothing.
	EXPECT_EQ(myMode->Update(true), EVENT_GAME_EXIT);
}
