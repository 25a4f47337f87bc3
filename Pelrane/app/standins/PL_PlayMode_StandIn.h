// PL_PlayMode_StandIn: the play mode of every play type until the
// single-player, replay, benchmark, host and join modes exist. It loads
// nothing of a match: its loading runs as a task on a pooled worker thread
// like a mode's (the loading hand-shake of PL_IPlayMode) and reports
// EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, or
// EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL for a replay or benchmark
// run, once it has ended. Then the match "runs": it takes the match's
// deployment zones (as a game does when its match starts) and lets go of
// them when it is deleted.
//
// What it does is scripted for tests through ourScript: whether the loading
// succeeds, a step the task runs (tests hold the loading there), and the
// event the running match returns.
//
// Threads: the main thread; the loading task on a pooled worker thread.
#pragma once

#include "PL_IPlayMode.h"

#include <atomic>
#include <functional>
#include <string>

class TVNO_DeploymentZoneManager;

// What the stand-in play mode does (tests).
struct PL_PlayModeScript
{
	bool myLoadSuccessFlag = true;
	// Run by the loading task on the worker thread before it ends.
	std::function<void()> myLoadingStep;
	// What Update returns once the loading has been reported.
	s32 myRunningEvent = 0;
};

class PL_PlayMode_StandIn : public PL_IPlayMode
{
public:
	// The mode the play state creates for its play type.
	enum Kind : s32
	{
		KIND_SINGLE_PLAYER,
		KIND_SINGLE_PLAYER_CUSTOM,
		KIND_REPLAY,
		KIND_BENCHMARK,
		KIND_HOST,
		KIND_JOIN,
	};

	using Script = PL_PlayModeScript;
	static inline Script ourScript;
	// Loading tasks between their start and their end (all modes).
	static inline std::atomic<s32> ourRunningTasks{0};
	// Loading tasks that found another running and gave up (all modes).
	static inline std::atomic<s32> ourAbandonedTasks{0};
	// Set by each deletion: the match's deployment zones were still there.
	static inline bool ourZonesPresentAtDeletionFlag = false;

	// A mode whose loading task runs; null (logged) when the task could not
	// be started.
	static PL_PlayMode_StandIn* Create(Kind aKind, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager,
		const char* aMapFile);
	// The same for a play state's play type (its mode maker in the tests);
	// null for a type without a mode.
	static PL_IPlayMode* CreateForPlayType(s32 aPlayType, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager,
		const char* aMapFile);
	~PL_PlayMode_StandIn() override;

	s32 Update(bool aConsoleClosedFlag) override;
	void Render() override { ++myRenderCount; }

	Kind GetKind() const { return myKind; }
	const std::string& GetMapFile() const { return myMapFile; }
	s32 GetRenderCount() const { return myRenderCount; }

private:
	PL_PlayMode_StandIn(Kind aKind, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager, const char* aMapFile);
	static void PrivLoadingTask(QT_PooledThread* aThread, void* anArgument);

	// One per task function, as each mode kind keeps its own.
	static inline std::atomic<s32> ourTaskGuard{0};

	Kind myKind;
	std::string myMapFile;
	s32 myRenderCount = 0;
	// The match's zones, taken once the match runs (not owned).
	TVNO_DeploymentZoneManager* myZones = nullptr;
};
