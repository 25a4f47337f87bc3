// The play state's tests: the thread pool the loading tasks run on, the log,
// the scripted play mode's script reset, and a navigator with a match
// loading.
#pragma once

#include "LogCapture.h"
#include "PL_AppStateNavigator.h"
#include "PL_ScriptedPlayMode.h"
#include "PL_PlayState.h"
#include "QT_PooledThread.h"
#include "QT_Thread.h"
#include "TVNO_DeploymentZoneManager.h"

#include <gtest/gtest.h>

#include <memory>

class PlayStateFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myPoolFlag = QT_PooledThread::CreatePool();
		PL_PlayState::ourModeMaker = &PL_ScriptedPlayMode::CreateForPlayType;
		PL_ScriptedPlayMode::ourScript = PL_ScriptedPlayMode::Script();
		PL_ScriptedPlayMode::ourZonesPresentAtDeletionFlag = false;
		myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
	}
	void TearDown() override
	{
		myState.reset();
		// A task left behind by a failing test ends before the pool goes.
		WaitUntilNoTaskRuns();
		TVNO_DeploymentZoneManager::DestroyInstance();
		PL_ScriptedPlayMode::ourScript = PL_ScriptedPlayMode::Script();
		if (myPoolFlag)
			QT_PooledThread::ShutdownPool();
		PL_PlayState::ourModeMaker = nullptr;
	}

	PL_PlayState* CreateState(s32 aPlayType)
	{
		PL_PlayState::Setup setup;
		setup.myPlayType = aPlayType;
		setup.myMapFile = "maps/harbor/harbor.ice";
		setup.myNavigator = &myNavigator;
		myState.reset(PL_PlayState::Create(setup));
		return myState.get();
	}
	// Updates the state until its match has loaded: the first result that
	// is not the loading marker.
	s32 UpdateUntilLoaded()
	{
		for (;;)
		{
			const s32 event = myState->Update(true);
			if (event != EVENT_PLAY_STATE_LOADING_INTERNAL)
				return event;
			QT_Sleep(0);
		}
	}
	static void WaitUntilNoTaskRuns()
	{
		while (PL_ScriptedPlayMode::ourRunningTasks.load() != 0)
			QT_Sleep(0);
	}

	LogCapture myLog;
	PL_AppStateNavigator myNavigator;
	std::unique_ptr<PL_PlayState> myState;
	bool myPoolFlag = false;
};
