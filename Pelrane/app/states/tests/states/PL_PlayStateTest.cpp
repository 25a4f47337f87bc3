// The play state: its play mode by play type with the log lines, the events
// it passes on, and its destruction while the match loads and after.
#include "PL_LoadingGate.h"
#include "PlayStateFixture.h"

#include "QC_Debug.h"
#include "QT_Mutex.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
	using PL_PlayStateTest = PlayStateFixture;

	TEST_F(PL_PlayStateTest, EachPlayTypeCreatesItsModeWithItsLogLine)
	{
		const struct
		{
			s32 myPlayType;
			const char* myLine;
			s32 myKind; // -1: no mode
		} cases[] = {
			{0, "PL_PlayState::Init(): undefined mode", -1},
			{1, "PL_PlayState::Init(): SINGLE_PLAYER mode", PL_ScriptedPlayMode::KIND_SINGLE_PLAYER},
			{2, "PL_PlayState::Init(): SINGLE_PLAYER_REPLAY mode", PL_ScriptedPlayMode::KIND_REPLAY},
			{3, "PL_PlayState::Init(): SINGLE_PLAYER_CUSTOM mode", PL_ScriptedPlayMode::KIND_SINGLE_PLAYER_CUSTOM},
			{4, "PL_PlayState::Init(): SINGLE_PLAYER_BENCHMARK mode", PL_ScriptedPlayMode::KIND_BENCHMARK},
			{5, "PL_PlayState::Init(): MULTI_PLAYER_HOST mode", PL_ScriptedPlayMode::KIND_HOST},
			{6, "PL_PlayState::Init(): MULTI_PLAYER_HOST mode", PL_ScriptedPlayMode::KIND_HOST},
			{7, "PL_PlayState::Init(): MULTI_PLAYER_JOIN mode", PL_ScriptedPlayMode::KIND_JOIN},
			{8, "PL_PlayState::Init(): undefined mode", -1},
			{42, "PL_PlayState::Init(): undefined mode", -1},
		};
		for (const auto& entry : cases)
		{
			myLog.Clear();
			PL_PlayState* state = CreateState(entry.myPlayType);
			EXPECT_EQ(4, myLog.CountEndingWith("****")) << entry.myPlayType;
			EXPECT_EQ(1, myLog.CountEndingWith("PL_PlayState::Init()")) << entry.myPlayType;
			EXPECT_EQ(1, myLog.CountEndingWith(entry.myLine)) << entry.myPlayType << "\n" << myLog.Joined();
			if (entry.myKind < 0)
			{
				EXPECT_EQ(nullptr, state) << entry.myPlayType;
				continue;
			}
			ASSERT_NE(nullptr, state) << entry.myPlayType;
			auto* mode = static_cast<PL_ScriptedPlayMode*>(state->GetPlayMode());
			EXPECT_EQ(entry.myKind, mode->GetKind()) << entry.myPlayType;
			EXPECT_EQ("maps/harbor/harbor.ice", mode->GetMapFile());
			myState.reset();
		}
	}

	// Of the running match's results only the events that end, restart or
	// finish loading the match reach the application, and those of them
	// that change the state are logged; an exit confirmation (3) and every
	// other value become EVENT_OK.
	TEST_F(PL_PlayStateTest, UpdatePassesOnOnlyTheListedEvents)
	{
		ASSERT_NE(nullptr, CreateState(PLAY_TYPE_SINGLE_PLAYER));
		myLog.Clear();
		EXPECT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded());
		EXPECT_EQ(1, myLog.CountEndingWith(
						 "PL_PlayState::Update() returning PL_AppStateNavigator::EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL"))
			<< myLog.Joined();
		const s32 passedOn[] = {2, 6, 7, 8, 9, 14, 15, 16, 17};
		const s32 logged[] = {2, 6, 7, 8, 9, 15, 17};
		for (s32 result = -1; result <= 18; ++result)
		{
			myLog.Clear();
			PL_ScriptedPlayMode::ourScript.myRunningEvent = result;
			const bool passedFlag = std::find(std::begin(passedOn), std::end(passedOn), result) != std::end(passedOn);
			const bool loggedFlag = std::find(std::begin(logged), std::end(logged), result) != std::end(logged);
			EXPECT_EQ(passedFlag ? result : EVENT_OK, myState->Update(true)) << result;
			EXPECT_EQ(loggedFlag ? 1 : 0, myLog.CountContaining("PL_PlayState::Update() returning")) << result;
			if (loggedFlag)
			{
				const std::string line =
					std::string("PL_PlayState::Update() returning PL_AppStateNavigator::") + PL_AppStateNavigator::GetEventName(result);
				EXPECT_EQ(1, myLog.CountEndingWith(line)) << myLog.Joined();
			}
		}
	}

	TEST_F(PL_PlayStateTest, AReplayReportsTheReplaysFinishedLoadingAndAFailedLoadEndsTheMatch)
	{
		ASSERT_NE(nullptr, CreateState(PLAY_TYPE_REPLAY));
		EXPECT_EQ(EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded());

		PL_ScriptedPlayMode::ourScript.myLoadSuccessFlag = false;
		ASSERT_NE(nullptr, CreateState(PLAY_TYPE_SINGLE_PLAYER));
		myLog.Clear();
		EXPECT_EQ(EVENT_GAME_EXIT, UpdateUntilLoaded());
		EXPECT_EQ(1, myLog.CountEndingWith("PL_PlayState::Update() returning PL_AppStateNavigator::EVENT_GAME_EXIT"));
	}

	// A state change while the match loads deletes the play state with its
	// loading task still running: the deletion waits for the task, which
	// would otherwise write its result into the deleted mode (run it in an
	// address-checked build to see that write).
	TEST_F(PL_PlayStateTest, DeletingThePlayStateWhileItsMatchLoadsWaitsForTheLoadingTask)
	{
		// The log owns the gate from here and deletes it at its end.
		auto* gate = new PL_LoadingGate();
		ASSERT_TRUE(QC_Debug::AddDebugListener(gate));
		PL_ScriptedPlayMode::ourScript.myLoadingStep = [gate] { gate->Wait(); };
		ASSERT_NE(nullptr, CreateState(PLAY_TYPE_SINGLE_PLAYER));
		while (PL_ScriptedPlayMode::ourRunningTasks.load() == 0)
			QT_Sleep(0);
		EXPECT_EQ(EVENT_PLAY_STATE_LOADING_INTERNAL, myState->Update(true));

		// The state change (a quit, an online-session result) deletes the
		// state while the task waits at the gate.
		myState.reset();
		EXPECT_EQ(0, PL_ScriptedPlayMode::ourRunningTasks.load()) << "the play state went while its loading task ran";
		EXPECT_EQ(1, myLog.CountContaining("loading task still runs"));

		// Without the wait the task is still at the gate: let it end.
		gate->Open();
		WaitUntilNoTaskRuns();
	}

	// A loading task that finds another of its kind running gives up: its
	// match ends (it would otherwise load for ever) and the first loads on.
	TEST_F(PL_PlayStateTest, ASecondLoadingTaskWhileOneRunsEndsItsMatch)
	{
		auto* gate = new PL_LoadingGate();
		ASSERT_TRUE(QC_Debug::AddDebugListener(gate));
		PL_ScriptedPlayMode::ourScript.myLoadingStep = [gate] { gate->Wait(); };
		PL_ScriptedPlayMode::ourAbandonedTasks = 0;
		ASSERT_NE(nullptr, CreateState(PLAY_TYPE_REPLAY));
		while (PL_ScriptedPlayMode::ourRunningTasks.load() == 0)
			QT_Sleep(0);

		PL_PlayState::Setup setup;
		setup.myPlayType = PLAY_TYPE_REPLAY;
		setup.myNavigator = &myNavigator;
		std::unique_ptr<PL_PlayState> second(PL_PlayState::Create(setup));
		ASSERT_NE(nullptr, second);
		while (PL_ScriptedPlayMode::ourAbandonedTasks.load() == 0)
			QT_Sleep(0);
		EXPECT_EQ(EVENT_GAME_EXIT, second->Update(true));
		EXPECT_EQ(1, myLog.CountContaining("PLAYER LOADING THREAD ALREADY RUNNING - SEND DEBUG FILES"));
		second.reset();

		EXPECT_EQ(EVENT_PLAY_STATE_LOADING_INTERNAL, myState->Update(true));
		gate->Open();
		EXPECT_EQ(EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded());
	}

	// The match's deployment zones go after the play mode, which may use
	// them until it is gone; and each match starts with a fresh manager.
	TEST_F(PL_PlayStateTest, TheDeploymentZonesOutliveThePlayMode)
	{
		ASSERT_NE(nullptr, CreateState(PLAY_TYPE_SINGLE_PLAYER));
		EXPECT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded());
		ASSERT_NE(nullptr, TVNO_DeploymentZoneManager::GetExisting());
		myState.reset();
		EXPECT_TRUE(PL_ScriptedPlayMode::ourZonesPresentAtDeletionFlag);
		EXPECT_EQ(nullptr, TVNO_DeploymentZoneManager::GetExisting());
	}
}
