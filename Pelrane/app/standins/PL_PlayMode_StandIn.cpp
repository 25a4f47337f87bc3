/*
 * Runs a scripted match mode whose loading is a pooled task. Create makes the mode and an argument
 * record and starts the task; the worker runs the scripted step and passes the outcome to the mode
 * through EndLoadingTask or AbandonLoadingTask. On the main thread Update polls CheckLoading and
 * takes the zones once loading has finished. The destructor waits for the task before it lets go
 * of the zones.
 */
#include "PL_PlayMode_StandIn.h"

#include "PL_AppStateNavigator.h"
#include "QC_Debug.h"
#include "TVNO_DeploymentZoneManager.h"

namespace
{
	// The task's argument record, freed by the task.
	struct LoadingArgument
	{
		PL_PlayMode_StandIn* myMode;
		bool mySuccessFlag;
		std::function<void()> myStep;
	};
}

PL_PlayMode_StandIn* PL_PlayMode_StandIn::Create(Kind aKind, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager,
	const char* aMapFile)
{
	auto* mode = new PL_PlayMode_StandIn(aKind, aNavigator, aGuiManager, aMapFile);
	// The flag and the step are copied here, so a later change to ourScript does not reach a task
	// already started.
	auto* argument = new LoadingArgument{mode, ourScript.myLoadSuccessFlag, ourScript.myLoadingStep};
	if (!mode->StartLoadingTask(&PL_PlayMode_StandIn::PrivLoadingTask, argument))
	{
		QC_ERROR("The match's loading task could not be started");
		// No task will run to free the record, so it is freed here.
		delete argument;
		delete mode;
		return nullptr;
	}
	return mode;
}

PL_IPlayMode* PL_PlayMode_StandIn::CreateForPlayType(s32 aPlayType, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager,
	const char* aMapFile)
{
	// The play types of PL_PlayType, 1 to 7.
	static const Kind kinds[] = {KIND_SINGLE_PLAYER, KIND_REPLAY, KIND_SINGLE_PLAYER_CUSTOM, KIND_BENCHMARK, KIND_HOST, KIND_HOST,
		KIND_JOIN};
	// Rejects values that would index outside the table: type 3 reads kinds[2], the custom
	// single-player kind, while types 5 and 6 both give KIND_HOST.
	if (aPlayType < 1 || aPlayType > 7)
		return nullptr;
	return Create(kinds[aPlayType - 1], aNavigator, aGuiManager, aMapFile);
}

PL_PlayMode_StandIn::PL_PlayMode_StandIn(Kind aKind, PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager,
	const char* aMapFile)
	: PL_IPlayMode(aNavigator, aGuiManager)
	, myKind(aKind)
	, myMapFile(aMapFile ? aMapFile : "")
{
}

PL_PlayMode_StandIn::~PL_PlayMode_StandIn()
{
	// Must come first: the task holds a plain pointer to this mode.
	WaitForLoadingTask();
	// The match lets go of its zones.
	ourZonesPresentAtDeletionFlag = myZones && TVNO_DeploymentZoneManager::GetExisting() == myZones;
	// The pointer is used only if it is still the existing manager, so a manager destroyed earlier
	// is not touched.
	if (ourZonesPresentAtDeletionFlag)
		myZones->SetZonesEnabled(false);
}

void PL_PlayMode_StandIn::PrivLoadingTask(QT_PooledThread* /*aThread*/, void* anArgument)
{
	auto* argument = static_cast<LoadingArgument*>(anArgument);
	PL_PlayMode_StandIn* mode = argument->myMode;
	++ourRunningTasks;
	// The counter doubles as a try-lock: the first task gets 1 and goes on, an overlapping one
	// gets 2, takes its increment back and gives up.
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
	// Reported last, so whoever sees the loading ended finds the guard, the record and the running
	// count already released.
	mode->EndLoadingTask(successFlag);
}

s32 PL_PlayMode_StandIn::Update(bool /*aConsoleClosedFlag*/)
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
