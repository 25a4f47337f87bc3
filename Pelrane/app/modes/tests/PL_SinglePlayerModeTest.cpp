// The single-player mode on the harbor: its match loads on the worker pool
// while the main thread goes on updating, then the game, the local player
// view and the bots step frame by frame to the end of the match; a mission
// that does not load ends the match.
#include "PL_SinglePlayerMode.h"

#include "PL_TrackedEvents.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_BitArray.h"
#include "PLG_EventPrinter.h"
#include "PLG_GameTestSupport.h"
#include "PLG_ShooterKinds.h"
#include "PLG_StatisticsReporter.h"
#include "PLCO_Map.h"
#include "PLCO_ProfileManager.h"
#include "PLCO_UnitType.h"
#include "PLP_DebugMenu.h"
#include "PLP_Player.h"
#include "PLP_EventTable.h"
#include "PLG_Support.h"
#include "PLP_SoundTrack.h"
#include "PLP_UnitRelations.h"
#include "PL_AIOverlayLinks.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitBar.h"
#include "PLP_Unit.h"
#include "PLG_MatchContext.h"
#include "PLG_UnitContainer.h"
#include "PL_AppStateNavigator.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_HarborBotTest.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QR_Console.h"
#include "QR_RecordingRender.h"
#include "QVH_StatsTracking.h"
#include "QT_PooledThread.h"
#include "QT_Thread.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_PythonC.h"
#include "TVNO_BotOptions.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PythonC.h"
#include "TVNO_SaveGameManager.h"
#include "TVNO_SupportManager.h"

#include <Python.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	constexpr f32 locStep = 0.25f;
	constexpr s32 locWatcherSlot = 15;

	// A watcher that keeps every event line the game sends it.
	class PL_EventLines : public PLG_EventPrinter
	{
	public:
		using PLG_EventPrinter::PLG_EventPrinter;
		std::vector<std::string> myLines;

	protected:
		bool Record(const char* aName, const std::string& aLine) override
		{
			myLines.push_back(aLine);
			return PLG_EventPrinter::Record(aName, aLine);
		}
	};

	class PL_SinglePlayerModeTest : public PL_CAI_BuiltHarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_BuiltHarborMatchTest::SetUp();
			if (HasFatalFailure())
				return;
			ASSERT_TRUE(QT_PooledThread::CreatePool());
			myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		}
		void TearDown() override
		{
			myMode.reset();
			myBotOptions.reset();
			QT_PooledThread::ShutdownPool();
			PL_CAI_BuiltHarborMatchTest::TearDown();
		}

		// Updates the mode until its loading has been reported; the frames
		// it updated while the match loaded.
		s32 UpdateUntilLoaded(s32& anEventOut)
		{
			s32 frames = 0;
			myProgress.clear();
			for (;;)
			{
				anEventOut = myMode->Update(true);
				myProgress.push_back(myMode->GetLoadingProgress());
				if (anEventOut != EVENT_PLAY_STATE_LOADING_INTERNAL)
					return frames;
				myMode->Render();
				++frames;
				QT_Sleep(0);
			}
		}
		// The loading progress each frame saw.
		std::vector<s32> myProgress;

		// The custom match of the tests: two bots a side. Persistent, as the
		// lobby's options are: made for each test and gone before the
		// persistent types shut down.
		TVNO_BotOptions& EvenBots()
		{
			if (!myBotOptions)
			{
				myBotOptions = std::make_unique<TVNO_BotOptions>();
				myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
				myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
			}
			return *myBotOptions;
		}

		// The custom harbor match with two bots a side, loaded: the frames
		// it took are left in aFramesOut.
		void LoadHarborMatch(s32& aFramesOut, const PL_SinglePlayerMode::Setup* aCampaignSetup = nullptr)
		{
			PL_SinglePlayerMode::Setup setup;
			if (aCampaignSetup)
				setup = *aCampaignSetup;
			else
				setup.myBotOptions = &EvenBots();
			setup.myNavigator = &myNavigator;
			setup.myMusicTrack = &myMusicTrack;
			setup.myControllerOptions = &myControls;
			setup.myGameOptions = &myOptions;
			// A campaign names the mission as its entry does.
			setup.myExportFile = aCampaignSetup && aCampaignSetup->myCampaignMission ? aCampaignSetup->myCampaignMission->myFile.GetText()
																					: "maps/harbor/harbor.ice";
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
			QC_SeedRand(1);
			myMode.reset(PL_SinglePlayerMode::Create(setup));
			ASSERT_NE(myMode, nullptr) << myLog.Joined();
			s32 event = EVENT_OK;
			aFramesOut = UpdateUntilLoaded(event);
			ASSERT_EQ(event, EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL) << myLog.Joined();
		}

		// A campaign's profile and save games in aFolder, the harbor its
		// current mission (won before with aWonBeforeFlag), and the mode's
		// set-up that plays it for aLocalTeam and saves into them.
		struct CampaignMatch
		{
			std::unique_ptr<TVNO_SaveGameManager> mySaves;
			std::unique_ptr<PLCO_ProfileManager> myProfiles;
			PLCO_Campaign* myCampaign = nullptr;
			const PLCO_Campaign::Item* myMission = nullptr;
			std::u16string mySaveName;
			PL_SinglePlayerMode::Setup mySetup;
		};
		void MakeCampaignMatch(const std::string& aFolder, s32 aCampaign, bool aWonBeforeFlag, s32 aLocalTeam, CampaignMatch& aMatch)
		{
			aMatch.mySaves = std::make_unique<TVNO_SaveGameManager>();
			ASSERT_TRUE(aMatch.mySaves->Init(aFolder.c_str(), u"AutoSave"));
			aMatch.myProfiles = std::make_unique<PLCO_ProfileManager>(aMatch.mySaves.get(), "campaigns.ice", u"Player", u"Game");
			ASSERT_TRUE(aMatch.myProfiles->LoadCampaigns()) << myLog.Joined();
			ASSERT_TRUE(aMatch.myProfiles->SetCurrentCampaign(aCampaign));
			aMatch.myCampaign = aMatch.myProfiles->GetCurrentCampaign();
			ASSERT_NE(aMatch.myCampaign, nullptr);
			// The campaign keeps its files with backslashes.
			aMatch.myMission = aMatch.myCampaign->GetItemSet().FindItem("maps\\harbor\\harbor.ice");
			ASSERT_NE(aMatch.myMission, nullptr);
			aMatch.myCampaign->Reset();
			if (aWonBeforeFlag)
				aMatch.myCampaign->SetProgressIndex(u8(aMatch.myMission->myIndex));
			aMatch.mySetup.myLocalTeam = aLocalTeam;
			aMatch.mySetup.myCampaignMission = aMatch.myMission;
			aMatch.mySetup.myProfiles = aMatch.myProfiles.get();
			aMatch.mySetup.mySaveGames = aMatch.mySaves.get();
			aMatch.mySetup.mySaveName = &aMatch.mySaveName;
			myNavigator.myCampaignStep = aMatch.myMission;
		}
		// The loaded match is over a frame after it started and the player
		// leaves it: the event that ended the frames (the log holds the
		// frames after the match's end only).
		s32 EndMatchAndLeave()
		{
			s32 step = 1;
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = locStep;
			if (myMode->Update(true) != EVENT_OK)
			{
				ADD_FAILURE() << "the match's first frame ended it";
				return EVENT_OK;
			}
			myMode->GetGame()->ForceGameOver();
			myMode->GetPlayer()->ArmMenuDelay();
			myLog.Clear();
			s32 event = EVENT_OK;
			while (event == EVENT_OK && step < 40)
			{
				++step;
				QI_Time::ourCurrentTime = f32(step) * locStep;
				event = myMode->Update(true);
			}
			return event;
		}

		// What the mission script of a campaign does: the bots are switched
		// on and may buy.
		static void LetTheBotsPlay(PL_CAI_BotContainer& someBots)
		{
			for (const std::unique_ptr<PL_AIPlayer>& bot : someBots.GetBots())
			{
				ASSERT_NE(bot->GetAI(), nullptr);
				bot->GetAI()->SetEnabled(true);
				bot->GetAI()->GetCommander()->EnableBuy(true);
			}
		}

		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		PL_AppStateNavigator myNavigator;
		// The application's music track the mode hands to its view.
		PLP_SoundTrack myMusicTrack;
		// The user's bindings and options the mode hands to its view.
		PLCO_ControllerOptions myControls;
		PLCO_GameOptions myOptions;
		std::unique_ptr<PL_SinglePlayerMode> myMode;
	};
}

TEST_F(PL_SinglePlayerModeTest, ACustomBotMatchLoadsWhileFramesGoOnAndPlaysToItsEnd)
{
	s32 loadingFrames = 0;
	ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(loadingFrames));
	EXPECT_GT(loadingFrames, 0);
	// The progress the frames saw only rises, to 100.
	EXPECT_TRUE(std::is_sorted(myProgress.begin(), myProgress.end()));
	EXPECT_EQ(myProgress.back(), 100);
	ASSERT_NE(myMode->GetGame(), nullptr);
	ASSERT_NE(myMode->GetPlayer(), nullptr);
	ASSERT_NE(myMode->GetAIPlayers(), nullptr);
	EXPECT_EQ(myMode->GetAIPlayers()->GetBots().size(), 4u);
	// The loading screen reported the loading complete to the view, which
	// drives the application's music track.
	EXPECT_FALSE(myMode->GetPlayer()->IsLoading());
	EXPECT_EQ(myMode->GetPlayer()->GetMusicTrack(), &myMusicTrack);
	EXPECT_EQ(myMode->GetPlayer()->GetControllerOptions(), &myControls);
	EXPECT_EQ(myMode->GetPlayer()->GetGameOptions(), &myOptions);
	EXPECT_FALSE(myMode->GetPlayer()->IsDeveloperMode()) << "no \"dev\" switch";
	// The view has the single-player role, which the next save keeps.
	EXPECT_EQ(myMode->GetPlayer()->GetPlayerRole(), PLCO_UnitType::GetSPRoleHash());
	EXPECT_EQ(myMode->GetSaveGameLoader().myPlayerRole, PLCO_UnitType::GetSPRoleHash());
	for (const char* line : { "loading mission info 'maps/harbor/harbor.ice'...", "creating logical world for 'maps/harbor/harbor.ice'...",
			 "creating game...", "creating AI players...", "creating player on slot 0", "adding player to slot 0..." })
		EXPECT_EQ(myLog.CountEndingWith(line), 1) << line;
	EXPECT_EQ(myLog.CountContaining("Failed to validate player role"), 0);
	// A view that keeps its core (no player data: a headless run) has no
	// in-game screens to make: the loading's end is no failure.
	EXPECT_EQ(myLog.CountContaining("Failed to init player's GUIs"), 0) << myLog.Joined();
	// Single-player craters dig shallower than a hosted match's.
	EXPECT_EQ(PLCO_Map::GetDeformationLimit(), TVNG_MatchBuilder::ourSinglePlayerCraterDepth);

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

TEST_F(PL_SinglePlayerModeTest, TheMatchBuiltOnTheLoadingThreadReportsToTheMainThreadsStatisticsTracking)
{
	// The application's tracking lives on the main thread; the match takes
	// its services on the loading thread, which has none of its own.
	static struct HeardTracking : PLG_IStatsTracking
	{
		void AddEvent(u32 aKind, s32, s32, s32) override { myKinds.push_back(aKind); }
		std::vector<u32> myKinds;
	} heard;
	heard.myKinds.clear();
	PLG_IStatsTracking* const saved = std::exchange(PLG_IStatsTracking::ourInstance, &heard);
	s32 loadingFrames = 0;
	LoadHarborMatch(loadingFrames);
	PLG_IStatsTracking::ourInstance = saved;
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_NE(myMode->GetGame(), nullptr);
	// A client's camera statistics, as the view sends them at the match's end.
	EXPECT_TRUE(myMode->GetGame()->SendCameraStatistics(myMode->GetPlayer(), 1.0f, 2.0f, 3.0f, 4, 5.0f, 6.0f, 7.0f, 8,
		9.0f, 10, 11.0f, 12, 13.0f, 14));
	ASSERT_EQ(heard.myKinds.size(), size_t(PLG_StatisticsReporter::NUM_CAMERA_VALUES)) << myLog.Joined();
	EXPECT_EQ(heard.myKinds.front(), u32(PLG_StatisticsReporter::EVENT_CAMERA_FIRST));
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

// The mode's match is the match the tools build for the same mission, bots
// and seed: a watcher beside the local player hears the same events, line
// for line, as one beside a player view in the match built by the match
// builder and stepped as matchsim steps it (game, then bots).
TEST_F(PL_SinglePlayerModeTest, TheModesMatchSendsTheEventsOfTheSameMatchBuiltByTheMatchBuilder)
{
	constexpr s32 steps = 1200;
	std::vector<std::string> modeLines;
	{
		s32 frames = 0;
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames));
		PLG_Game* game = myMode->GetGame();
		PL_EventLines watcher(myMode->GetMatch()->GetMission().GetPlayerTable(), locWatcherSlot, myMode->GetMatch()->GetTeams(), -1.0f);
		ASSERT_TRUE(game->AddPlayer(&watcher));
		ASSERT_TRUE(game->PlayerHaveFinishedLoading(&watcher));
		LetTheBotsPlay(*myMode->GetAIPlayers());
		for (s32 step = 1; step <= steps; ++step)
		{
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = f32(step) * locStep;
			ASSERT_EQ(myMode->Update(true), EVENT_OK) << step;
		}
		myMode.reset();
		modeLines = watcher.myLines;
	}

	std::vector<std::string> builderLines;
	{
		ASSERT_TRUE(TVNG_PythonC::RegisterModules());
		ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, nullptr, "./"));
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		QC_SeedRand(1);
		auto builder = std::make_unique<TVNG_MatchBuilder>();
		ASSERT_TRUE(builder->LoadMission("maps/harbor/harbor.ice"));
		ASSERT_TRUE(PLCO_Map::Create(builder->GetMission()));
		ASSERT_NE(TVNO_NavMeshManager::Create("maps/harbor/"), nullptr);
		TVNG_MatchBuilder::Options options;
		options.mySinglePlayerFlag = true;
		options.myServerScriptFlag = true;
		ASSERT_EQ(builder->BuildGame(options), TVNG_MatchBuilder::BUILT) << myLog.Joined();
		PLG_Game* game = builder->GetGame();
		std::unique_ptr<PL_CAI_BotContainer> bots(
			PL_CAI_MakeTestBots(game, &builder->GetMission(), &builder->GetTeams(), &EvenBots()));
		ASSERT_NE(bots, nullptr);
		PLP_Player::Setup viewSetup;
		viewSetup.myPlayerTable = &builder->GetMission().GetPlayerTable();
		viewSetup.myPlayingTeams = &builder->GetTeams();
		viewSetup.mySlot = 0;
		viewSetup.myGame = game;
		viewSetup.myMission = &builder->GetMission();
		viewSetup.myUnitTypes = builder->GetUnitTypes();
		auto view = std::make_unique<PLP_Player>(viewSetup);
		(void)view->PrecacheObjects();
		ASSERT_TRUE(game->AddPlayer(view.get(), 1));
		ASSERT_TRUE(game->PlayerHaveFinishedLoading(view.get()));
		PL_EventLines watcher(builder->GetMission().GetPlayerTable(), locWatcherSlot, builder->GetTeams(), -1.0f);
		ASSERT_TRUE(game->AddPlayer(&watcher));
		ASSERT_TRUE(game->PlayerHaveFinishedLoading(&watcher));
		LetTheBotsPlay(*bots);
		for (s32 step = 1; step <= steps; ++step)
		{
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = f32(step) * locStep;
			(void)game->Update();
			(void)view->Update(true);
			ASSERT_TRUE(bots->Update()) << step;
		}
		// As the mode does: the view's client units before the unit states
		// the game takes with it.
		view->GetUnitTable().DeleteAllUnits();
		builder->DestroyGame();
		bots.reset();
		view.reset();
		builder.reset();
		TVNO_NavMeshManager::Destroy();
		PLCO_Map::Release();
		TVNO_PythonC::Shutdown();
		builderLines = watcher.myLines;
	}
	// The bots bought and dropped units, which fought.
	const auto count = [&modeLines](const char* aName) {
		return std::count_if(modeLines.begin(), modeLines.end(), [aName](const std::string& aLine) { return aLine.find(aName) != std::string::npos; });
	};
	EXPECT_GT(count("] UnitCreate("), 0);
	EXPECT_GT(count("] ProjectileStraightCreate("), 0);
	EXPECT_GT(count("] UnitDestroy("), 0);
	ASSERT_EQ(modeLines.size(), builderLines.size());
	for (size_t i = 0; i < modeLines.size(); ++i)
		ASSERT_EQ(modeLines[i], builderLines[i]) << "line " << i;
}

// The game's restart requests end the match with the application's restart
// events, both logged as GAME_RESTART; the frame before runs on.
TEST_F(PL_SinglePlayerModeTest, TheGamesRestartRequestsGiveTheRestartEvents)
{
	const struct
	{
		void (*myRequest)(PLG_Game&);
		s32 myEvent;
	} cases[] = {
		{ [](PLG_Game& aGame) { aGame.ReportMatchEnd(); }, EVENT_RESTART_PLAY_STATE },
		{ [](PLG_Game& aGame) { aGame.SetMatchEndFlag(); }, EVENT_RESTART_AND_LOAD_PLAY_STATE },
	};
	for (const auto& entry : cases)
	{
		s32 frames = 0;
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames));
		QI_Time::ourElapsedTime = locStep;
		QI_Time::ourCurrentTime = locStep;
		ASSERT_EQ(myMode->Update(true), EVENT_OK);
		myLog.Clear();
		entry.myRequest(*myMode->GetGame());
		QI_Time::ourCurrentTime = 2.0f * locStep;
		EXPECT_EQ(myMode->Update(true), entry.myEvent);
		EXPECT_EQ(myLog.CountEndingWith("PL_SinglePlayerMode::Update() myGame->Update() returned GAME_RESTART"), 1) << myLog.Joined();
		myMode.reset();
	}
}

// The end of a campaign mission (the harbor: the first entry of the second
// demo campaign, before its closing cutscene, and the last of the first):
// won for the first time it advances the campaign to the next entry and
// writes the automatic save, which goes on with that entry when it is
// loaded; won again it writes the save (which goes on with the mission)
// without advancing; lost it does neither. The statistics tracker hears the
// mission's number once loaded (its place among the campaign's missions,
// from 100 in the second campaign) and, when the campaign's last mission is
// won, the number after it.
TEST_F(PL_SinglePlayerModeTest, AWonCampaignMissionAdvancesTheCampaignAndWritesTheAutomaticSave)
{
	const struct
	{
		const char* myCase;
		s32 myCampaign;
		// The walk-over below gives team 1 the win.
		s32 myLocalTeam;
		// The harbor was won before (the campaign's progress is at it).
		bool myWonBeforeFlag;
		const char* myLine;
		bool myAdvanceFlag;
		bool mySaveFlag;
		std::vector<std::pair<int, int>> myReports;
	} cases[] = {
		{ "first win", 1, 1, false, "...advancing campaign", true, true, { { 3, 100 } } },
		{ "won again", 1, 1, true, "...replaying old mission, not advancing campaign", false, true, { { 3, 100 } } },
		{ "lost", 1, 2, false, "Player didn't win mission, not advancing campaign...", false, false, { { 3, 100 } } },
		{ "the first campaign's last mission won", 0, 1, false, "...advancing campaign", true, true, { { 3, 0 }, { 3, 1 } } },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		const std::string folder = myFolder.Path() + "/saves_" + std::to_string(entry.myCampaign) + std::to_string(entry.myLocalTeam) + "_" +
			std::to_string(entry.myWonBeforeFlag);
		CampaignMatch match;
		ASSERT_NO_FATAL_FAILURE(MakeCampaignMatch(folder, entry.myCampaign, entry.myWonBeforeFlag, entry.myLocalTeam, match));
		PLCO_Campaign* campaign = match.myCampaign;
		const PLCO_Campaign::Item* mission = match.myMission;
		const std::u16string& saveName = match.mySaveName;
		s32 frames = 0;
		QVH_StatsTracking::GetInstance()->ClearRecentEvents();
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, &match.mySetup));

		// The match is won (or lost) and the player leaves it.
		const s32 event = EndMatchAndLeave();
		EXPECT_EQ(event, EVENT_GAME_EXIT);
		EXPECT_EQ(myLog.CountEndingWith(entry.myLine), 1) << myLog.Joined();
		EXPECT_EQ(myNavigator.myCampaignStep, entry.myAdvanceFlag ? campaign->GetNextItem(mission, true) : mission);
		EXPECT_EQ(saveName == u"AutoSave", entry.mySaveFlag);
		EXPECT_EQ(std::filesystem::exists(folder) && !std::filesystem::is_empty(folder), entry.mySaveFlag);
		EXPECT_EQ(PL_TrackedEvents(), entry.myReports);
		// Loading the save goes on with the campaign's current entry.
		if (entry.mySaveFlag)
		{
			EXPECT_EQ(match.myProfiles->GetNextItemForSaveGame(u"AutoSave"), entry.myAdvanceFlag ? campaign->GetNextItem(mission, true) : mission);
		}
		myMode.reset();
		match.myProfiles.reset();
		match.mySaves.reset();
	}
}

// The local player's role goes into the save game the won campaign mission
// writes, and a match loaded from that save makes its view with the stored
// role: the USSR's single-player role is kept although a new match would
// give the single-player role. A stored role that cannot play single player
// (a damaged save) gives way to the match's role, logged.
TEST_F(PL_SinglePlayerModeTest, ALoadedSaveGameGivesTheViewTheRoleTheSaveKept)
{
	const u32 sp = PLCO_UnitType::GetSPRoleHash();
	const struct
	{
		const char* myCase;
		u32 myStoredRole;
		u32 myLoadedRole;
		s32 myRefusals;
	} cases[] = {
		{ "a single-player role", PLCO_UnitType::GetSPRoleUSSRHash(), PLCO_UnitType::GetSPRoleUSSRHash(), 0 },
		{ "a role single player refuses", PLCO_UnitType::GetFPMRoleHash(), sp, 1 },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		// The first campaign (the second is the expansion's), its harbor won
		// before: the save goes on with the harbor, so it keeps the match.
		CampaignMatch match;
		ASSERT_NO_FATAL_FAILURE(MakeCampaignMatch(myFolder.Path() + "/saves_role_" + std::to_string(entry.myStoredRole), 0, true, 1, match));
		s32 frames = 0;
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, &match.mySetup));
		myMode->GetSaveGameLoader().myPlayerRole = entry.myStoredRole;
		// Won and left: the automatic save is written.
		ASSERT_EQ(EndMatchAndLeave(), EVENT_GAME_EXIT);
		ASSERT_EQ(match.mySaveName, u"AutoSave") << myLog.Joined();
		myMode.reset();

		// The save loads into the next match of the mission.
		ASSERT_EQ(match.mySaves->StartLoadingGame(*match.myProfiles, u"AutoSave"), 2) << myLog.Joined();
		myLog.Clear();
		myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		myNavigator.myCampaignStep = match.myMission;
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, &match.mySetup));
		EXPECT_TRUE(match.mySaves->FinishLoad()) << myLog.Joined();
		ASSERT_NE(myMode->GetPlayer(), nullptr);
		EXPECT_EQ(myMode->GetPlayer()->GetPlayerRole(), entry.myLoadedRole);
		EXPECT_EQ(myLog.CountContaining("does not fit the match: the player takes the match's role"), entry.myRefusals) << myLog.Joined();
		myMode.reset();
		match.myProfiles.reset();
		match.mySaves.reset();
	}
}

// A save made during a campaign's harbor match loads with the local
// player's vehicle: the mode's view joins the loaded match before the load
// finishes, when the loaded units have not yet taken their owners' player
// interfaces, and hears the vehicle with its owner: the unit bar shows its
// icon.
TEST_F(PL_SinglePlayerModeTest, ALoadedSavesUnitsOfTheLocalPlayerShowInItsUnitBar)
{
	CampaignMatch match;
	ASSERT_NO_FATAL_FAILURE(MakeCampaignMatch(myFolder.Path() + "/saves_units", 0, false, 1, match));
	s32 frames = 0;
	ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, &match.mySetup));
	PLG_Game& game = *myMode->GetGame();
	u16 vehicle = 0;
	{
		const PLG_MatchContext::Scope entered(game);
		PLG_Unit::CreateArgs args;
		args.myOwner = game.GetPlayers().GetSlot(0);
		args.myType = game.GetUnitTypes()->GetUnitTypeByName("tideRunner");
		args.myPosition.Set(330.0f, 0.0f, 300.0f);
		args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
		ASSERT_NE(args.myOwner, nullptr);
		ASSERT_NE(args.myType, nullptr);
		PLG_Unit* unit = game.GetUnits().CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		vehicle = unit->GetAgentId();
	}
	QI_Time::ourElapsedTime = locStep;
	QI_Time::ourCurrentTime = locStep;
	ASSERT_EQ(myMode->Update(true), EVENT_OK) << myLog.Joined();
	ASSERT_TRUE(match.mySaves->Save(u"Harbor units", false, "", 1, 0, "maps\\harbor\\harbor.ice", nullptr, match.myCampaign))
		<< myLog.Joined();
	myMode.reset();

	ASSERT_EQ(match.mySaves->StartLoadingGame(*match.myProfiles, u"Harbor units"), 2) << myLog.Joined();
	myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
	myNavigator.myCampaignStep = match.myMission;
	ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, &match.mySetup));
	EXPECT_TRUE(match.mySaves->FinishLoad()) << myLog.Joined();
	PLP_Player& view = *myMode->GetPlayer();
	ASSERT_NE(view.GetPlayerInfo(), nullptr);
	const PLP_Unit* unit = view.GetUnitTable().GetUnit(vehicle);
	ASSERT_NE(unit, nullptr);
	EXPECT_EQ(unit->myOwner, view.GetPlayerInfo());
	QI_Time::ourCurrentTime = 2.0f * locStep;
	ASSERT_EQ(myMode->Update(true), EVENT_OK) << myLog.Joined();
	EXPECT_EQ(unit->myOwner, view.GetPlayerInfo());
	PLP_UnitBar::Links links;
	links.myUnits = &view.GetUnitTable();
	links.myLocalPlayer = view.GetPlayerInfo();
	PLP_UnitBar bar(links);
	bar.Draw();
	ASSERT_EQ(bar.GetSlots().size(), 1u);
	EXPECT_EQ(bar.GetSlots()[0].myState.myUnit, unit);
	myMode.reset();
	match.myProfiles.reset();
	match.mySaves.reset();
}

// The local player of a custom match joins its side ("-forceteam1",
// "-forceteam2") while the match loads, before the match may start, without
// a role (no screen of a single-player match asks for one): the match's
// start passes over it. Once the match runs the player is started all the
// same, its spawner on, so that the reinforcements menu lets it place a
// drop zone and buy.
TEST_F(PL_SinglePlayerModeTest, TheLocalPlayerWhoJoinedItsSideAsTheMatchLoadedIsStartedWithTheMatch)
{
	for (const s32 team : { 1, 2 })
	{
		SCOPED_TRACE(team);
		myMode.reset();
		myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		PL_SinglePlayerMode::Setup setup;
		setup.myBotOptions = &EvenBots();
		setup.myLocalTeam = team;
		s32 frames = 0;
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, &setup));
		PLP_Player& view = *myMode->GetPlayer();
		s32 step = 0;
		for (; step < 20 && !view.IsSpawnerEnabled(); ++step)
		{
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = f32(step + 1) * locStep;
			ASSERT_EQ(myMode->Update(true), EVENT_OK) << myLog.Joined();
		}
		const PLCO_PlayerInfo* record = myMode->GetGame()->GetPlayers().GetRecord(0);
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(record->myTeam, team);
		EXPECT_TRUE(myMode->GetGame()->GetPlayers().GetSlot(0)->myStartedFlag) << myLog.Joined();
		EXPECT_TRUE(view.IsSpawnerEnabled()) << "after " << step << " steps";
	}
}

// A mission played with its own computer players (no lobby's bots, no team
// given: the tutorial's way, and a campaign's) has no team screen: its human
// player plays the side of the mission's single-player data (the harbor's:
// team 1), not as a spectator, so that his side's support weapons are his
// and the tactical aids' menu may open; the action points' maximum the
// script sets through its player object reaches his view. A custom match's
// player without a team keeps watching. The match plays the first script of
// the mission's single-player data (harbor_sp.py), not its server script.
TEST_F(PL_SinglePlayerModeTest, AMissionsHumanPlayerPlaysHisSideUnderTheMissionsSinglePlayerScript)
{
	const struct
	{
		const char* myCase;
		bool myCustomFlag;
		s32 myTeam;
	} cases[] = {
		{ "the mission's own players", false, 1 },
		{ "a custom match without a team", true, 0 },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		myMode.reset();
		myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		PL_SinglePlayerMode::Setup setup;
		if (entry.myCustomFlag)
			setup.myBotOptions = &EvenBots();
		s32 frames = 0;
		myLog.Clear();
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, &setup));
		for (s32 step = 0; step < 8; ++step)
		{
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = f32(step + 1) * locStep;
			ASSERT_EQ(myMode->Update(true), EVENT_OK) << myLog.Joined();
		}
		PLP_Player& view = *myMode->GetPlayer();
		const PLCO_PlayerInfo* record = myMode->GetGame()->GetPlayers().GetRecord(0);
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(view.IsSpectator(), entry.myTeam == 0);
		// The single-player script ran, and set the mission's objective.
		EXPECT_EQ(myLog.CountEndingWith("harbor_sp: the objective: holdThePier"), 1) << myLog.Joined();
		if (entry.myTeam == 0)
			continue;
		EXPECT_EQ(record->myTeam, entry.myTeam);
		// The side's support weapons are the player's.
		const PLG_Support& support = myMode->GetGame()->GetPlayers().GetSlot(0)->GetSupport();
		EXPECT_NE(support.FindEntry(QC_HashString("harborSmoke")), nullptr);
		const u32 maxAP = PLP_EventTable::FindOperation("SetMaxAP");
		const u32 before = view.GetArrivals(maxAP);
		{
			PLG_MatchContext::Scope entered(*myMode->GetGame());
			ASSERT_EQ(PyRun_SimpleString("import tvn.game\ntvn.game.Players[1].MaxAP = 3000\n"), 0);
		}
		EXPECT_EQ(view.GetArrivals(maxAP), before + 1);
	}
}

// A custom match's bots (the lobby's bot options) play from the start; a
// campaign mission's computer players wait until its script switches them on.
TEST_F(PL_SinglePlayerModeTest, ACustomMatchsBotsPlayFromTheStartACampaignsWaitForTheScript)
{
	auto saves = std::make_unique<TVNO_SaveGameManager>();
	ASSERT_TRUE(saves->Init((myFolder.Path() + "/saves").c_str(), u"AutoSave"));
	auto profiles = std::make_unique<PLCO_ProfileManager>(saves.get(), "campaigns.ice", u"Player", u"Game");
	ASSERT_TRUE(profiles->LoadCampaigns()) << myLog.Joined();
	ASSERT_TRUE(profiles->SetCurrentCampaign(1));
	const PLCO_Campaign::Item* mission = profiles->GetCurrentCampaign()->GetItemSet().FindItem("maps\\harbor\\harbor.ice");
	ASSERT_NE(mission, nullptr);
	PL_SinglePlayerMode::Setup campaign;
	campaign.myCampaignMission = mission;
	campaign.myProfiles = profiles.get();
	campaign.mySaveGames = saves.get();
	const struct
	{
		const char* myCase;
		const PL_SinglePlayerMode::Setup* mySetup;
		bool myEnabledFlag;
	} cases[] = {
		{ "custom match", nullptr, true },
		{ "campaign mission", &campaign, false },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		myNavigator.myCampaignStep = entry.mySetup ? mission : nullptr;
		s32 frames = 0;
		ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames, entry.mySetup));
		ASSERT_FALSE(myMode->GetAIPlayers()->GetBots().empty());
		for (const std::unique_ptr<PL_AIPlayer>& bot : myMode->GetAIPlayers()->GetBots())
		{
			ASSERT_NE(bot->GetAI(), nullptr);
			EXPECT_EQ(bot->GetAI()->IsEnabled(), entry.myEnabledFlag);
		}
		myMode.reset();
	}
}

// The console's "UnitCount" answers the client unit table's count; "WinGame"
// ends a single-player match with the first team as its winner, and the view
// hears the win.
TEST_F(PL_SinglePlayerModeTest, TheConsoleCountsTheClientUnitsAndWinGameEndsTheMatchWonByTheFirstTeam)
{
	QR_Console console;
	QR_Console::ourConsole = &console;
	s32 frames = 0;
	ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames));
	QI_Time::ourElapsedTime = locStep;
	QI_Time::ourCurrentTime = locStep;
	ASSERT_EQ(myMode->Update(true), EVENT_OK);
	ASSERT_FALSE(myMode->GetGame()->GetGameMode()->IsGameOver());
	// The client unit table's count, once the first units are down.
	s32 step = 2;
	for (; step < 400 && myMode->GetPlayer()->GetUnitTable().GetUnitCount() == 0; ++step)
	{
		QI_Time::ourCurrentTime = f32(step) * locStep;
		ASSERT_EQ(myMode->Update(true), EVENT_OK);
	}
	const u32 units = myMode->GetPlayer()->GetUnitTable().GetUnitCount();
	EXPECT_GT(units, 0u);
	console.ClearOutput();
	console.ExecCommand("UnitCount", false);
	ASSERT_EQ(console.GetOutputLineCount(), 1);
	EXPECT_EQ(std::string(console.GetOutputLine(0)), "UnitCount: " + std::to_string(units));
	console.ExecCommand("WinGame", false);
	EXPECT_TRUE(myMode->GetGame()->GetGameMode()->IsGameOver());
	EXPECT_EQ(myMode->GetGame()->GetGameMode()->GetWinner(), myMode->GetMatch()->GetTeams().myFirstTeam);
	for (const s32 end = step + 8; step < end; ++step)
	{
		QI_Time::ourCurrentTime = f32(step) * locStep;
		(void)myMode->Update(true);
	}
	EXPECT_EQ(myMode->GetPlayer()->GetArrivals(PLP_EventTable::FindOperation("TeamWins")), 1u);
	myMode.reset();
	QR_Console::ourConsole = nullptr;
}

// With a renderer and the play state's player data the mode loads the local
// player's view for the match (its visual world, effects and preloading).
// When that fails (this folder has not all of the map's 3D data: the view's
// loading stops after its visual world) the match ends and nothing of the
// view is left.
TEST_F(PL_SinglePlayerModeTest, AViewThatDoesNotLoadForTheMatchEndsIt)
{
	QR_RecordingRender render;
	QR_Render::ourRenderer = &render;
	PL_SinglePlayerMode::Setup setup;
	setup.myNavigator = &myNavigator;
	setup.myExportFile = "maps/harbor/harbor.ice";
	setup.myBotOptions = &EvenBots();
	setup.myPlayerData = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_LOG);
	ASSERT_NE(setup.myPlayerData, nullptr);
	myMode.reset(PL_SinglePlayerMode::Create(setup));
	ASSERT_NE(myMode, nullptr);
	s32 event = EVENT_OK;
	(void)UpdateUntilLoaded(event);
	EXPECT_EQ(event, EVENT_GAME_EXIT);
	EXPECT_EQ(myLog.CountContaining("Creating visual world..."), 1) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("PL_IPlayMode::InitPlayer(): failed to create player"), 1) << myLog.Joined();
	EXPECT_EQ(myMode->GetPlayer(), nullptr);
	EXPECT_EQ(PLP_Player::GetCurrent(), nullptr);
	myMode.reset();
	QR_Render::ourRenderer = nullptr;
}

TEST(PL_IPlayMode, TheLocalPlayersRoleMustFitTheKindOfMatch)
{
	const u32 sp = PLCO_UnitType::GetSPRoleHash(), spUssr = PLCO_UnitType::GetSPRoleUSSRHash(), fpm = PLCO_UnitType::GetFPMRoleHash();
	const u32 other = QC_HashString("ARMOR_ROLE");
	const struct
	{
		u32 myRole;
		bool myMultiplayerFlag;
		bool myFpmFlag;
		const char* myRefusal; // null: accepted
	} cases[] = {
		{sp, false, false, nullptr},
		{spUssr, false, false, nullptr},
		{other, false, false, "Player joining singleplayer match with non-SP role!"},
		{0, false, false, "Player joining singleplayer match with non-SP role!"},
		{sp, true, false, "Player joining multiplayer match with SP role!"},
		{fpm, true, false, "Player joining non-FPM multiplayer match with FPM role!"},
		{0, true, false, nullptr},
		{other, true, false, nullptr},
		{fpm, true, true, nullptr},
		{0, true, true, "Player joining FPM multiplayer match with non-FPM role!"},
		{other, true, true, "Player joining FPM multiplayer match with non-FPM role!"},
	};
	for (const auto& c : cases)
	{
		LogCapture log;
		EXPECT_EQ(PL_IPlayMode::CheckPlayerRole(c.myRole, c.myMultiplayerFlag, c.myFpmFlag), c.myRefusal == nullptr)
			<< c.myRole << " " << c.myMultiplayerFlag << " " << c.myFpmFlag;
		if (c.myRefusal)
		{
			EXPECT_EQ(log.CountContaining(c.myRefusal), 1) << c.myRefusal;
		}
	}
}

// With "dev" the match overlay's panels follow the view's debug menu each
// frame, and its links copy the view's relations and team line of sight.
TEST_F(PL_SinglePlayerModeTest, TheMatchOverlaysFollowTheViewsDebugMenuWithTheDevSwitch)
{
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -dev"));
	s32 frames = 0;
	ASSERT_NO_FATAL_FAILURE(LoadHarborMatch(frames));
	PLP_Player& view = *myMode->GetPlayer();
	// The view's developer keys and overlays come with the switch.
	EXPECT_TRUE(view.IsDeveloperMode());
	PL_AIPlayerRenderer& overlay = myMode->GetAIRenderer();
	PLP_DebugMenu& menu = view.GetDebugMenu();
	s32 step = 1;
	const auto update = [&] {
		QI_Time::ourElapsedTime = locStep;
		QI_Time::ourCurrentTime = f32(step++) * locStep;
		ASSERT_EQ(myMode->Update(true), EVENT_OK);
	};
	ASSERT_NO_FATAL_FAILURE(update());
	EXPECT_FALSE(overlay.IsRelationsOn() || overlay.IsPlayersOn() || overlay.IsGameStuffOn());
	// The menu open with "Players" and "Relations" on: the panels follow.
	menu.SetShown(true);
	menu.SetActive(true);
	menu.SetValue(PL_AIPlayerRenderer::MENU_PLAYERS, 1);
	menu.SetValue(PL_AIPlayerRenderer::MENU_RELATIONS, 1);
	ASSERT_NO_FATAL_FAILURE(update());
	EXPECT_TRUE(overlay.IsPlayersOn());
	EXPECT_TRUE(overlay.IsRelationsOn());
	EXPECT_FALSE(overlay.IsGameStuffOn());
	// The menu's "=Map View=" choice picks the developer map overlay.
	PLP_MapDrawerContainer& mapDrawers = myMode->GetGameRenderer().GetMapDrawers();
	menu.SetValue(PLP_DebugMenu::ourMapViewModeItem, PLP_MapDrawerContainer::MODE_BLOCKED_CELLS);
	ASSERT_NO_FATAL_FAILURE(update());
	EXPECT_EQ(mapDrawers.GetMode(), PLP_MapDrawerContainer::MODE_BLOCKED_CELLS);
	// Closed, the panels and the overlay keep what the menu last said.
	menu.SetValue(PL_AIPlayerRenderer::MENU_RELATIONS, 0);
	menu.SetValue(PLP_DebugMenu::ourMapViewModeItem, PLP_MapDrawerContainer::MODE_WIND);
	menu.SetActive(false);
	ASSERT_NO_FATAL_FAILURE(update());
	EXPECT_TRUE(overlay.IsRelationsOn());
	EXPECT_EQ(mapDrawers.GetMode(), PLP_MapDrawerContainer::MODE_BLOCKED_CELLS);

	// The links' copies are the view's.
	for (s32 i = 0; i < 200 && view.GetUnitTable().GetUnitCount() == 0; ++i)
		ASSERT_NO_FATAL_FAILURE(update());
	PL_AIOverlayLinks links;
	links.Refresh(&view);
	for (u32 kind = 0; kind < PLP_UnitRelations::NUM_LISTS; ++kind)
		EXPECT_EQ(u32(links.GetUnitRelations(kind).Count()), u32(view.GetUnitRelations().GetList(kind).size())) << kind;
	const PLCO_BitArray& lineOfSight = view.GetTeamLOSSet();
	for (u16 unit = 0; unit < 512; ++unit)
		EXPECT_EQ((links.GetLineOfSight()[unit / 8] >> (unit % 8)) & 1, lineOfSight.IsBitSet(unit) ? 1 : 0) << unit;
	EXPECT_FALSE(links.IsRevealAll());
	links.SetRevealAll(true);
	EXPECT_TRUE(view.IsLOSCheatOn());
	links.Refresh(nullptr);
	EXPECT_FALSE(links.IsActive());
	myMode.reset();
	QC_CommandLine::Destroy();
}
