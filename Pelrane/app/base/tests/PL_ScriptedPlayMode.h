// PL_ScriptedPlayMode: the play mode of the application's and the play
// state's tests, which install it for every play type through
// PL_PlayState::ourModeMaker. It loads nothing of a match: its loading runs
// as a task on a pooled worker thread like a mode's (the loading hand-shake
// of PL_IPlayMode) and reports EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL,
// or EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL for a replay or benchmark
// run, once it has ended. Then the match "runs": it takes the match's
// deployment zones (as a game does when its match starts) and lets go of
// them when it is deleted.
//
// What it does is scripted through ourScript: whether the loading succeeds,
// a step the task runs (tests hold the loading there), and the event the
// running match returns.
//
// Threads: the main thread; the loading task on a pooled worker thread.
#pragma once

#include "PL_AppStateNavigator.h"
#include "PL_IPlayMode.h"
#include "QC_Debug.h"
#include "TVNO_DeploymentZoneManager.h"

#include <atomic>
#include <functional>
#include <string>

// What the scripted play mode does.
struct PL_PlayModeScript
{
	bool myLoadSuccessFlag = true;
	// Run by the loading task on the worker thread before it ends.
	std::function<void()> myLoadingStep;
	// What Update returns once the loading has been reported.
	s32 myRunningEvent = 0;
};

class PL_ScriptedPlayMode : public PL_IPlayMode
{
public:
	// The mode the play state would create for its play type.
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
	static PL_ScriptedPlayMode* Create(Kind aKind, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager, const char* aMapFile)
	{
		auto* mode = new PL_ScriptedPlayMode(aKind, aNavigator, aGuiManager, aMapFile);
		auto* argument = new LoadingArgument{mode, ourScript.myLoadSuccessFlag, ourScript.myLoadingStep};
		if (!mode->StartLoadingTask(&PL_ScriptedPlayMode::PrivLoadingTask, argument))
		{
			QC_ERROR("The match's loading task could not be started");
			delete argument;
			delete mode;
			return nullptr;
		}
		return mode;
	}
	// The same for a play state's play type (its mode maker); null for a
	// type without a mode.
	static PL_IPlayMode* CreateForPlayType(s32 aPlayType, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager,
		const char* aMapFile)
	{
		// The play types of PL_PlayType, 1 to 7.
		static const Kind kinds[] = {KIND_SINGLE_PLAYER, KIND_REPLAY, KIND_SINGLE_PLAYER_CUSTOM, KIND_BENCHMARK, KIND_HOST,
			KIND_HOST, KIND_JOIN};
		if (aPlayType < 1 || aPlayType > 7)
			return nullptr;
		return Create(kinds[aPlayType - 1], aNavigator, aGuiManager, aMapFile);
	}

	~PL_ScriptedPlayMode() override
	{
		WaitForLoadingTask();
		// The match lets go of its zones.
		ourZonesPresentAtDeletionFlag = myZones && TVNO_DeploymentZoneManager::GetExisting() == myZones;
		if (ourZonesPresentAtDeletionFlag)
			myZones->SetZonesEnabled(false);
	}

	s32 Update(bool /*aConsoleClosedFlag*/) override
	{
		const s32 loading = CheckLoading();
		if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL)
		{
			// The match starts with the zones of its map.
			myZones = TVNO_DeploymentZoneManager::GetInstance();
			myZones->SetZonesEnabled(true);
			return myKind == KIND_REPLAY || myKind == KIND_BENCHMARK ? EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL
																		: EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL;
		}
		if (loading != EVENT_OK)
			return loading;
		return ourScript.myRunningEvent;
	}
	void Render() override { ++myRenderCount; }

	Kind GetKind() const { return myKind; }
	const std::string& GetMapFile() const { return myMapFile; }
	s32 GetRenderCount() const { return myRenderCount; }

private:
	// The task's argument record, freed by the task.
	struct LoadingArgument
	{
		PL_ScriptedPlayMode* myMode;
		bool mySuccessFlag;
		std::function<void()> myStep;
	};

	PL_ScriptedPlayMode(Kind aKind, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager, const char* aMapFile)
		: PL_IPlayMode(aNavigator, aGuiManager)
		, myKind(aKind)
		, myMapFile(aMapFile ? aMapFile : "")
	{
	}

	static void PrivLoadingTask(QT_PooledThread* /*aThread*/, void* anArgument)
	{
		auto* argument = static_cast<LoadingArgument*>(anArgument);
		PL_ScriptedPlayMode* mode = argument->myMode;
		++ourRunningTasks;
		if (++ourTaskGuard != 1)
		{
			QC_ERROR("PLAYER LOADING THREAD ALREADY RUNNING - SEND DEBUG FILES");
			--ourTaskGuard;
			delete argument;
			--ourRunningTasks;
			mode->AbandonLoadingTask();
			++ourAbandonedTasks;
			return;
		}
		if (argument->myStep)
			argument->myStep();
		--ourTaskGuard;
		const bool successFlag = argument->mySuccessFlag;
		delete argument;
		--ourRunningTasks;
		mode->EndLoadingTask(successFlag);
	}

	// One per task function, as each mode kind keeps its own.
	static inline std::atomic<s32> ourTaskGuard{0};

	Kind myKind;
	std::string myMapFile;
	s32 myRenderCount = 0;
	// The match's zones, taken once the match runs (not owned).
	TVNO_DeploymentZoneManager* myZones = nullptr;
};
