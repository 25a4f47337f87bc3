// The app states through the application object on the copy of the demo
// data (with its GUI files loaded by Init): the idle state and its backdrop,
// the play state's loading and end, and the events HandleEvent executes
// between them, each in the frame step where the frame executes it.
#include "PL_AppDemoDataFixture.h"
#include "states/PL_LoadingGate.h"

#include "PL3D_Backdrop.h"
#include "PL3D_RAdeziBackdrop.h"
#include "PL_CutsceneState.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_ProfileManager.h"
#include "PLP_Player.h"
#include "PL_IdleState.h"
#include "PL_ScriptedPlayMode.h"
#include "PL_PlayState.h"
#include "PL_SinglePlayerMode.h"
#include "PL3D_Render.h"
#include "PLP_Cursor.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "QR_RenderD3D10.h"
#include "QT_PooledThread.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_SaveGameManager.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
	class PL_AppStatesTest : public PL_AppDemoDataFixture
	{
	protected:
		// The demo's root with the idle and credits backdrops and the menu
		// song; the application starts on a map ("map cove"), so no state
		// exists before a test enters one, and the match's event is
		// cleared.
		void SetUp() override
		{
			PL_AppDemoDataFixture::SetUp();
			if (HasFatalFailure())
				return;
			myPoolFlag = QT_PooledThread::CreatePool();
			PL_ScriptedPlayMode::ourScript = PL_ScriptedPlayMode::Script();
			ASSERT_NO_FATAL_FAILURE(AddToRoot("\tTEXT myIdleBackdrop\n\tTEXT myCreditsBackdrop\n\tTEXT myGUISong\n",
				"\tmyIdleBackdrop movies/menu.bik\n\tmyCreditsBackdrop movies/credits.bik\n\tmyGUISong menusong\n"));
			// The demo's intro movies (written by the build) as the backdrops.
			ASSERT_TRUE(std::filesystem::exists("movies/intro_dawn.bik")) << "written by the build (demo_movies)";
			std::filesystem::copy_file("movies/intro_dawn.bik", "movies/menu.bik");
			std::filesystem::copy_file("movies/intro_cove.bik", "movies/credits.bik");
			myApp = Start();
			ASSERT_NE(nullptr, myApp);
			ASSERT_TRUE(myApp->IsInitialised()) << myLog.Joined();
			ASSERT_EQ(nullptr, myApp->GetAppState());
			myApp->GetNavigator().SetEvent(EVENT_OK);
			myLog.Clear();
		}
		void TearDown() override
		{
			PL_AppDemoDataFixture::TearDown();
			while (PL_ScriptedPlayMode::ourRunningTasks.load() != 0)
				QT_Sleep(0);
			TVNO_DeploymentZoneManager::DestroyInstance();
			PL_ScriptedPlayMode::ourScript = PL_ScriptedPlayMode::Script();
			if (myPoolFlag)
				QT_PooledThread::ShutdownPool();
		}

		// The frame's two steps that move the states: the current state's
		// update sets its event, then the event is executed.
		bool StateStepAndEvent()
		{
			if (PL_AppState* state = myApp->GetAppState(); state && myApp->GetNavigator().GetEvent() != EVENT_EXIT_APP)
				myApp->GetNavigator().SetEvent(state->Update(true));
			return myApp->HandleEvent();
		}
		// Frames until the loading event has gone.
		void FramesUntilLoaded()
		{
			while (myApp->IsLoading())
			{
				ASSERT_TRUE(StateStepAndEvent()) << myLog.Joined();
				QT_Sleep(0);
			}
		}
		bool StartMatch(s32 aPlayType)
		{
			myApp->myPlayType = aPlayType;
			myApp->myMapFile = "maps/harbor/harbor.ice";
			myApp->GetNavigator().SetEvent(EVENT_SET_PLAY_STATE);
			return myApp->HandleEvent();
		}
		PL_IdleState* Idle() const { return dynamic_cast<PL_IdleState*>(myApp->GetAppState()); }
		PL_PlayState* Play() const { return dynamic_cast<PL_PlayState*>(myApp->GetAppState()); }

		PL_App* myApp = nullptr;
		bool myPoolFlag = false;
	};

	TEST_F(PL_AppStatesTest, TheSameBackdropKeepsTheIdleStateAndAnotherReplacesIt)
	{
		ASSERT_TRUE(myApp->SetIdleState(nullptr, "movies/menu.bik", "Menu_Main", nullptr, true)) << myLog.Joined();
		PL_IdleState* first = Idle();
		ASSERT_NE(nullptr, first);
		ASSERT_NE(nullptr, first->GetBackdrop());
		EXPECT_TRUE(myApp->IsIdleBackdropShown());
		EXPECT_EQ("movies/menu.bik", myApp->GetBackdropFile());
		// The backdrop GUI of the demo's front end is shown over it.
		EXPECT_TRUE(myApp->GetGuiManager()->FindActiveGui(s32(QC_HashString("Backdrop"))));
		EXPECT_EQ(1, myLog.CountEndingWith("PL_App::SetIdleState()")) << myLog.Joined();
		EXPECT_EQ(1, myLog.CountEndingWith("deleting and re-allocating myAppState."));

		ASSERT_TRUE(myApp->SetIdleState(nullptr, "movies/menu.bik", "Menu_Singleplayer", nullptr, true));
		EXPECT_EQ(first, Idle());
		EXPECT_EQ(1, myLog.CountEndingWith("deleting and re-allocating myAppState."));

		ASSERT_TRUE(myApp->SetIdleState(nullptr, "movies/credits.bik", nullptr, "Credits", false));
		ASSERT_NE(nullptr, Idle());
		EXPECT_NE(nullptr, Idle()->GetBackdrop());
		EXPECT_EQ("movies/credits.bik", myApp->GetBackdropFile());
		// The render layer draws the backdrop of the current idle state.
		EXPECT_EQ(Idle()->GetBackdrop(), myApp->GetRender()->GetBackdrop());
		EXPECT_EQ(2, myLog.CountEndingWith("deleting and re-allocating myAppState."));
	}

	TEST_F(PL_AppStatesTest, AnInEngineMovieBackdropPlaysInABriefingRoom)
	{
		ASSERT_TRUE(myApp->SetIdleState(nullptr, "movies/demo/harbor_demo.movie", "Menu_Main", nullptr, true))
			<< myLog.Joined();
		ASSERT_NE(nullptr, Idle());
		const auto* backdrop = dynamic_cast<const PL3D_RAdeziBackdrop*>(Idle()->GetBackdrop());
		ASSERT_NE(nullptr, backdrop);
		EXPECT_NE(nullptr, backdrop->GetRoom());
		EXPECT_EQ(Idle()->GetBackdrop(), myApp->GetRender()->GetBackdrop());
		EXPECT_FALSE(myApp->SetIdleState(nullptr, "movies/demo/missing.movie", "Menu_Main", nullptr, true));
	}

	TEST_F(PL_AppStatesTest, ABackdropThatCannotBeOpenedLeavesNoState)
	{
		ASSERT_TRUE(myApp->SetIdleState(nullptr, "movies/menu.bik", "Menu_Main", nullptr, true));
		EXPECT_FALSE(myApp->SetIdleState(nullptr, "movies/missing.bik", "Menu_Main", nullptr, true));
		EXPECT_EQ(nullptr, myApp->GetAppState());
		EXPECT_FALSE(myApp->IsIdleBackdropShown());
		EXPECT_EQ(1, myLog.CountEndingWith("re-allocation of myAppState failed.")) << myLog.Joined();
		// Without a backdrop file the state has no movie.
		ASSERT_TRUE(myApp->SetIdleState(nullptr, "", "Menu_Main", nullptr, false));
		ASSERT_NE(nullptr, Idle());
		EXPECT_EQ(nullptr, Idle()->GetBackdrop());
	}

	// idle -> play -> cutscene -> idle, driven by the events as the frame
	// executes them: the play event enters the play state in its
	// HandleEvent call with the match loading; the frames keep the loading
	// event until the state reports the end of the load, which the same
	// frame's HandleEvent completes; the match's end leaves the campaign's
	// cutscene step, whose event enters the cutscene state; the cutscene's
	// end (here skipped by a press) goes back to the cinematics menu.
	TEST_F(PL_AppStatesTest, ScriptedEventsGoFromTheMenuToAMatchToACutsceneAndBack)
	{
		GetWindowState_PC().mySystemCursorFlag = true;
		myApp->GetCursor()->SetSystemPointer(true);
		auto* render = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
		ASSERT_NE(nullptr, render);
		myApp->GetNavigator().SetEvent(EVENT_END_CREDITS);
		ASSERT_TRUE(myApp->HandleEvent()) << myLog.Joined();
		ASSERT_NE(nullptr, Idle());
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());
		const s32 cursorCount = render->myCursorDisplayCount;

		myLog.Clear();
		ASSERT_TRUE(StartMatch(PLAY_TYPE_SINGLE_PLAYER_CUSTOM));
		ASSERT_NE(nullptr, Play()) << myLog.Joined();
		EXPECT_EQ(EVENT_PLAY_STATE_LOADING_INTERNAL, myApp->GetNavigator().GetEvent());
		EXPECT_FALSE(myApp->IsIdleBackdropShown());
		EXPECT_EQ(1, myLog.CountEndingWith("PL_App::SetPlayState()"));
		EXPECT_EQ(1, myLog.CountEndingWith("PL_PlayState::Init(): SINGLE_PLAYER_CUSTOM mode"));
		EXPECT_EQ("maps/harbor/harbor.ice", myApp->GetRender()->GetMapName());
		EXPECT_FALSE(myApp->IsLoaded());

		FramesUntilLoaded();
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());
		EXPECT_TRUE(myApp->IsLoaded());
		EXPECT_EQ(1, myLog.CountEndingWith("--- Finished loading ---")) << myLog.Joined();
		EXPECT_EQ(1, myLog.CountEndingWith("Event was EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, set to EVENT_OK"));

		// A frame of the running match changes nothing.
		ASSERT_TRUE(StateStepAndEvent());
		EXPECT_NE(nullptr, Play());

		// The match's end screen leaves the campaign's cutscene step pending
		// during the GUI's update; the frame's second HandleEvent executes it.
		PLCO_Campaign::Item cutscene;
		cutscene.myType = PLCO_Campaign::ITEM_CUTSCENE;
		cutscene.myFile = "movies/menu.bik";
		myApp->GetNavigator().myCampaignStep = &cutscene;
		myApp->GetNavigator().SetEvent(EVENT_SET_CAMPAIGN_STATE);
		myLog.Clear();
		ASSERT_TRUE(myApp->HandleEvent()) << myLog.Joined();
		ASSERT_NE(nullptr, dynamic_cast<PL_CutsceneState*>(myApp->GetAppState())) << myLog.Joined();
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());
		EXPECT_FALSE(myApp->IsLoaded());
		EXPECT_FALSE(myApp->myMissionCutsceneFlag);
		// The cutscene saved the cursor's position; the menu makes it live
		// again.
		EXPECT_FALSE(myApp->GetCursor()->IsEnabled());
		EXPECT_EQ(1, myLog.CountEndingWith("Event was EVENT_SET_CAMPAIGN_STATE, set to EVENT_SET_CUTSCENE_STATE"));

		// The first frame starts the movie; a press skips it (or it has
		// ended), and a frame after that reports the cutscene's end, which
		// its HandleEvent executes.
		ASSERT_TRUE(StateStepAndEvent());
		ASSERT_NE(nullptr, myApp->GetRender()->GetBackdrop()) << myLog.Joined();
		PLCO_ControllerOptions& input = myApp->GetProfileManager()->GetControllerOptions();
		input.SetReady(true);
		input.ForceAction(PLCO_GameActions::CLOSE_OR_SKIP);
		input.Update();
		myLog.Clear();
		for (s32 frame = 0; frame < 2 && !Idle(); ++frame)
			ASSERT_TRUE(StateStepAndEvent()) << myLog.Joined();
		EXPECT_NE(nullptr, Idle());
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());
		EXPECT_EQ(1, myLog.CountEndingWith("Event was EVENT_OK, set to EVENT_CUTSCENE_FINISHED")) << myLog.Joined();
		EXPECT_EQ(1, myLog.CountEndingWith("PL_App::SetIdleState()"));
		EXPECT_EQ("movies/menu.bik", myApp->GetBackdropFile());
		EXPECT_TRUE(myApp->GetCursor()->IsEnabled());
		// The system cursor is shown as often as it was hidden.
		EXPECT_EQ(cursorCount, render->myCursorDisplayCount);
	}

	TEST_F(PL_AppStatesTest, TheMatchsExitReturnsToTheMainMenu)
	{
		ASSERT_TRUE(StartMatch(PLAY_TYPE_SINGLE_PLAYER_CUSTOM));
		FramesUntilLoaded();
		PL_ScriptedPlayMode::ourScript.myRunningEvent = EVENT_GAME_EXIT;
		ASSERT_TRUE(StateStepAndEvent());
		EXPECT_NE(nullptr, Idle());
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());
		EXPECT_FALSE(myApp->IsLoaded());
		EXPECT_EQ(1, myLog.CountEndingWith("PL_PlayState::Update() returning PL_AppStateNavigator::EVENT_GAME_EXIT"));
	}

	TEST_F(PL_AppStatesTest, AReplayLoadsFromTheNavigatorsFile)
	{
		myApp->myPlayType = PLAY_TYPE_REPLAY;
		myApp->GetNavigator().myText = "replays/last.tvnreplay";
		myApp->GetNavigator().SetEvent(EVENT_SET_REPLAY_STATE);
		ASSERT_TRUE(myApp->HandleEvent());
		ASSERT_NE(nullptr, Play());
		EXPECT_EQ(EVENT_REPLAY_STATE_LOADING_INTERNAL, myApp->GetNavigator().GetEvent());
		auto* mode = static_cast<PL_ScriptedPlayMode*>(Play()->GetPlayMode());
		EXPECT_EQ("replays/last.tvnreplay", mode->GetMapFile());
		FramesUntilLoaded();
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());
		EXPECT_TRUE(myApp->IsLoaded());
	}

	// A play type without a mode fails the play state; the event falls back
	// to the initial menu.
	TEST_F(PL_AppStatesTest, APlayTypeWithoutAModeFallsBackToTheMenu)
	{
		ASSERT_TRUE(StartMatch(8));
		EXPECT_EQ(1, myLog.CountEndingWith("PL_PlayState::Init(): undefined mode")) << myLog.Joined();
		EXPECT_EQ(1, myLog.CountEndingWith("failed to create play state."));
		EXPECT_NE(nullptr, Idle());
	}

	TEST_F(PL_AppStatesTest, TheCreditsShowAndEnd)
	{
		// The campaign event without a campaign step shows the credits.
		myApp->GetNavigator().myCampaignStep = nullptr;
		myApp->GetNavigator().SetEvent(EVENT_SET_CAMPAIGN_STATE);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_TRUE(myApp->myCreditsFlag);
		ASSERT_NE(nullptr, Idle());
		EXPECT_EQ("movies/credits.bik", myApp->GetBackdropFile());
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());

		myApp->GetNavigator().SetEvent(EVENT_END_CREDITS);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_FALSE(myApp->myCreditsFlag);
		EXPECT_EQ("movies/menu.bik", myApp->GetBackdropFile());
	}

	// The restart shows nothing in its call: the match restarts on the next.
	TEST_F(PL_AppStatesTest, ARestartStartsTheMatchOnTheNextCall)
	{
		ASSERT_TRUE(StartMatch(PLAY_TYPE_SINGLE_PLAYER_CUSTOM));
		FramesUntilLoaded();
		PL_AppState* match = myApp->GetAppState();
		myApp->GetNavigator().myOldSaveFlag = true;
		myApp->GetNavigator().SetEvent(EVENT_RESTART_PLAY_STATE);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_EQ(match, myApp->GetAppState());
		EXPECT_EQ(EVENT_SET_PLAY_STATE, myApp->GetNavigator().GetEvent());
		EXPECT_FALSE(myApp->GetNavigator().myOldSaveFlag);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_NE(nullptr, Play());
		EXPECT_EQ(EVENT_PLAY_STATE_LOADING_INTERNAL, myApp->GetNavigator().GetEvent());
	}

	TEST_F(PL_AppStatesTest, TheMatchsExitGoesToTheMenuOfItsPlayType)
	{
		const struct
		{
			s32 myPlayType;
			bool myResultFlag;
		} cases[] = {
			{PLAY_TYPE_NONE, true},
			{PLAY_TYPE_SINGLE_PLAYER, true},
			{PLAY_TYPE_REPLAY, true},
			{PLAY_TYPE_SINGLE_PLAYER_CUSTOM, true},
			{PLAY_TYPE_BENCHMARK, true},
			{PLAY_TYPE_HOST, true},
			{PLAY_TYPE_HOST_OWN_SETTINGS, true},
			{PLAY_TYPE_JOIN, true},
			{8, false},
		};
		for (const auto& entry : cases)
		{
			myApp->myPresentationFlags[0] = false;
			myApp->myPresentationFlags[2] = true;
			myApp->myPlayType = entry.myPlayType;
			myApp->GetNavigator().SetEvent(EVENT_GAME_EXIT);
			EXPECT_EQ(entry.myResultFlag, myApp->HandleEvent()) << entry.myPlayType;
			EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());
			EXPECT_TRUE(myApp->myPresentationFlags[0]);
			EXPECT_FALSE(myApp->myPresentationFlags[2]);
			if (entry.myResultFlag)
			{
				EXPECT_NE(nullptr, Idle()) << entry.myPlayType;
			}
		}
	}

	// The end of a cutscene by play type: without a match the initial
	// menu; a campaign's cutscene goes on with the campaign's next entry
	// (none after its last: the campaign has ended, so the credits show); a cutscene
	// watched from the cinematics screen returns there.
	TEST_F(PL_AppStatesTest, TheCutscenesEndGoesOnByPlayType)
	{
		myApp->myPlayType = PLAY_TYPE_NONE;
		myApp->GetNavigator().SetEvent(EVENT_CUTSCENE_FINISHED);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_EQ("movies/menu.bik", myApp->GetBackdropFile());
		EXPECT_FALSE(myApp->myCreditsFlag);

		myApp->myPlayType = PLAY_TYPE_SINGLE_PLAYER;
		myApp->myMissionCutsceneFlag = false;
		myApp->myMapFile = "maps/harbor/harbor.ice";
		// The cutscene was the current campaign's last entry.
		const PLCO_ProfileManager* profiles = myApp->GetProfileManager();
		const PLCO_Campaign* campaign = profiles ? profiles->GetCurrentCampaign() : nullptr;
		ASSERT_NE(campaign, nullptr);
		const PLCO_Campaign::Item* last = campaign->GetNextItem(nullptr, true);
		while (const PLCO_Campaign::Item* next = last ? campaign->GetNextItem(last, true) : nullptr)
			last = next;
		myApp->GetNavigator().myCampaignStep = last;
		myApp->GetNavigator().SetEvent(EVENT_CUTSCENE_FINISHED);
		ASSERT_TRUE(myApp->HandleEvent()) << myLog.Joined();
		EXPECT_TRUE(myApp->myMissionCutsceneFlag);
		EXPECT_TRUE(myApp->myMapFile.empty());
		EXPECT_TRUE(myApp->myCreditsFlag);
		EXPECT_EQ("movies/credits.bik", myApp->GetBackdropFile());
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());

		myApp->myCreditsFlag = false;
		myApp->GetNavigator().SetEvent(EVENT_CUTSCENE_FINISHED);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_FALSE(myApp->myCreditsFlag);
		EXPECT_EQ("movies/menu.bik", myApp->GetBackdropFile());

		myApp->myPlayType = 8;
		myApp->GetNavigator().SetEvent(EVENT_CUTSCENE_FINISHED);
		EXPECT_FALSE(myApp->HandleEvent());
	}

	// A restart from a save game that cannot be loaded logs it and shows
	// the campaign menu; a mod change shows the initial menu, and when that
	// fails the program ends with the start-state code.
	TEST_F(PL_AppStatesTest, ARestartWithoutItsSaveAndAModChangeFallBackToMenus)
	{
		ASSERT_TRUE(StartMatch(PLAY_TYPE_SINGLE_PLAYER_CUSTOM));
		FramesUntilLoaded();
		myApp->GetNavigator().SetEvent(EVENT_RESTART_AND_LOAD_PLAY_STATE);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_EQ(1, myLog.CountEndingWith("CODETEAM: Could not load game ")) << myLog.Joined();
		EXPECT_NE(nullptr, Idle());
		EXPECT_EQ(EVENT_OK, myApp->GetNavigator().GetEvent());

		myApp->GetNavigator().SetEvent(EVENT_SET_ACTIVE_MOD);
		ASSERT_TRUE(myApp->HandleEvent());
		EXPECT_NE(nullptr, Idle());
		EXPECT_TRUE(myApp->IsIdleBackdropShown());

		std::filesystem::remove("movies/menu.bik");
		myApp->GetNavigator().SetEvent(EVENT_SET_ACTIVE_MOD);
		EXPECT_FALSE(myApp->HandleEvent());
		EXPECT_EQ(TVN_STARTUP_START_STATE, TVN_StartupCode::Get());
	}

	// The save selected at the start is the current save, and a restart
	// from a save loads it: the campaign goes on at the save's entry.
	TEST_F(PL_AppStatesTest, ARestartLoadsTheSaveSelectedAtTheStart)
	{
		PLCO_ProfileManager& profile = *myApp->GetProfileManager();
		PLCO_Campaign* const loaded = LoadCampaignFixtures(profile);
		ASSERT_NE(nullptr, loaded) << myLog.Joined();
		PLCO_Campaign& campaign = *loaded;
		TVNO_SaveGameManager& saves = *profile.GetSaveGameManager();
		campaign.SetProgressIndex(0);
		ASSERT_TRUE(saves.Save(u"Mine", false, "", 1, 0, nullptr, nullptr, &campaign)) << myLog.Joined();
		// The start's set-up selects the latest save of the campaign.
		ASSERT_TRUE(myApp->SetupSaveGames()) << myLog.Joined();
		ASSERT_TRUE(myApp->GetCurrentSaveName() == u"Mine");

		ASSERT_TRUE(StartMatch(PLAY_TYPE_SINGLE_PLAYER_CUSTOM));
		FramesUntilLoaded();
		myLog.Clear();
		myApp->GetNavigator().SetEvent(EVENT_RESTART_AND_LOAD_PLAY_STATE);
		ASSERT_TRUE(myApp->HandleEvent()) << myLog.Joined();
		EXPECT_FALSE(myLog.Contains("Could not load game")) << myLog.Joined();
		EXPECT_EQ(EVENT_SET_CAMPAIGN_STATE, myApp->GetNavigator().GetEvent());
		EXPECT_EQ(PLAY_TYPE_SINGLE_PLAYER, myApp->myPlayType);
		EXPECT_TRUE(myApp->GetCurrentSaveName() == u"Mine");
	}

	TEST_F(PL_AppStatesTest, NoClickToContinueCompletesTheLoadingScreenWithoutThePrompt)
	{
		if (!myApp->GetGlobalGui())
			GTEST_SKIP() << "Init makes no front-end screens yet";
		for (const bool noClickFlag : {false, true})
		{
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse(noClickFlag ? "tvn -noclicktocontinue" : "tvn -headless"));
			ASSERT_TRUE(StartMatch(PLAY_TYPE_SINGLE_PLAYER));
			FramesUntilLoaded();
		}
	}

	// The online session's lost connection enters the idle state while a
	// match loads: the play state goes only once its loading task has ended.
	TEST_F(PL_AppStatesTest, AStateChangeWhileAMatchLoadsWaitsForTheLoadingTask)
	{
		// The logger owns the gate from here and deletes it at its end.
		auto* gate = new PL_LoadingGate();
		ASSERT_TRUE(QC_Debug::AddDebugListener(gate));
		PL_ScriptedPlayMode::ourScript.myLoadingStep = [gate] { gate->Wait(); };
		ASSERT_TRUE(StartMatch(PLAY_TYPE_SINGLE_PLAYER));
		while (PL_ScriptedPlayMode::ourRunningTasks.load() == 0)
			QT_Sleep(0);
		ASSERT_TRUE(myApp->SetIdleState(nullptr, "movies/menu.bik", "Menu_Multiplayer", "New_TvN_Login_WIP", true));
		EXPECT_EQ(0, PL_ScriptedPlayMode::ourRunningTasks.load());
		EXPECT_NE(nullptr, Idle());
		gate->Open();
	}

	// The single-player mode itself (no scripted mode): a custom match whose
	// mission does not load keeps the frames going while its task runs, then
	// ends with EVENT_GAME_EXIT and the application goes back to the menu.
	TEST_F(PL_AppStatesTest, ACustomMatchWhoseMissionDoesNotLoadGoesBackToTheMenu)
	{
		PL_PlayState::ourModeMaker = nullptr;
		myApp->myPlayType = PLAY_TYPE_SINGLE_PLAYER_CUSTOM;
		myApp->myMapFile = "maps/nowhere/nowhere.ice";
		myApp->GetNavigator().SetEvent(EVENT_SET_PLAY_STATE);
		ASSERT_TRUE(myApp->HandleEvent()) << myLog.Joined();
		ASSERT_NE(nullptr, Play());
		EXPECT_NE(nullptr, dynamic_cast<PL_SinglePlayerMode*>(Play()->GetPlayMode()));
		s32 loadingFrames = 0;
		while (myApp->IsLoading())
		{
			ASSERT_TRUE(StateStepAndEvent()) << myLog.Joined();
			++loadingFrames;
			QT_Sleep(0);
		}
		EXPECT_GT(loadingFrames, 0);
		EXPECT_EQ(1, myLog.CountContaining("failed to load mission info 'maps/nowhere/nowhere.ice'")) << myLog.Joined();
		EXPECT_EQ(1, myLog.CountEndingWith("PL_PlayState::Update() returning PL_AppStateNavigator::EVENT_GAME_EXIT"));
		EXPECT_NE(nullptr, Idle());
	}

	// The single-player mode on the harbor with the application's renderer,
	// GUIs and player data (its view loaded as in a window): the loading
	// screen's end hands the loaded match to the view, which makes its
	// in-game screens in the application's GUI manager and starts with the
	// match's GUIs active, takes input and is no longer loading.
	TEST_F(PL_AppStatesTest, TheLoadingScreensEndGivesTheViewItsInGameScreens)
	{
		PL_SinglePlayerMode::Setup setup;
		setup.myNavigator = &myApp->GetNavigator();
		setup.myGuiManager = myApp->GetGuiManager();
		setup.myExportFile = "maps/harbor/harbor.ice";
		setup.myPlayerData = Ice::GetMember(myRoot, "myPlayState.myPlayer", Ice::FAIL_LOG);
		ASSERT_NE(nullptr, setup.myPlayerData);
		myApp->GetNavigator().SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		std::unique_ptr<PL_SinglePlayerMode> mode(PL_SinglePlayerMode::Create(setup));
		ASSERT_NE(nullptr, mode) << myLog.Joined();
		s32 event = EVENT_PLAY_STATE_LOADING_INTERNAL;
		while (event == EVENT_PLAY_STATE_LOADING_INTERNAL)
		{
			event = mode->Update(true);
			QT_Sleep(0);
		}
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, event) << myLog.Joined();
		const PLP_Player* view = mode->GetPlayer();
		ASSERT_NE(nullptr, view);
		EXPECT_FALSE(view->IsLoading());
		EXPECT_TRUE(view->IsInputEnabled());
		EXPECT_EQ(myApp->GetGuiManager(), view->GetGuiManager());
		const std::vector<std::string> screens = view->GetScreenNames();
		ASSERT_FALSE(screens.empty()) << myLog.Joined();
		EXPECT_EQ("PLP_CombatGuiHandler", screens.front());
		EXPECT_EQ("TVNP_ProducerButtonBarHandler", screens.back());
		for (const char* gui : {"Combat", "OrderPalette", "MessageBox", "Singleplayer_Timer", "MiniMap", "Reinforcements_Menu"})
			EXPECT_TRUE(myApp->GetGuiManager()->FindActiveGui(s32(QC_HashString(gui)))) << gui;
		EXPECT_EQ(0, myLog.CountContaining("Failed to init player's GUIs")) << myLog.Joined();
		mode.reset();
	}
}
