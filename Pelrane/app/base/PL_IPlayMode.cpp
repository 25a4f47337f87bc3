/*
 * Runs the loading hand-shake between the main thread and a pooled worker, and the voice chat
 * steps that modes share. StartLoadingTask raises the flags, the worker finishes through
 * EndLoadingTask, and CheckLoading collects the result once. The briefing travels apart from the
 * mode lock, through an atomic pointer and flag. UpdateVoiceChat completes over later frames what
 * StartVoiceChat begins.
 */
#include "PL_IPlayMode.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLP_VoiceChat.h"
#include "PL_AppStateNavigator.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "QS2_Engine.h"
#include "QVoip_Client.h"

PL_IPlayMode::PL_IPlayMode(PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager)
	: myNavigator(aNavigator)
	, myGuiManager(aGuiManager)
	, myVoiceChat(std::make_unique<PLP_VoiceChat>())
{
	myTaskEndedEvent.Create();
}

PL_IPlayMode::~PL_IPlayMode()
{
	// A mode's own destructor has waited already; this covers a mode that
	// has nothing of its own to release.
	WaitForLoadingTask();
	myTaskEndedEvent.Close();
}

const Ice* PL_IPlayMode::FindLoadingBriefing(const PLCO_MissionInfo& aMission, bool aMultiplayerFlag)
{
	if (aMultiplayerFlag)
		return Ice::GetMember(aMission.GetMapData(), "myMissionStats.myLoadingBriefing", Ice::FAIL_SILENT);
	return Ice::GetMember(aMission.GetSinglePlayerMissionStats(), "myLoadingBriefing", Ice::FAIL_SILENT);
}

void PL_IPlayMode::PublishLoadingBriefing(const PLCO_MissionInfo& aMission, bool aMultiplayerFlag)
{
	QC_LOG("Starting loading briefing");
	myLoadingBriefing.store(FindLoadingBriefing(aMission, aMultiplayerFlag), std::memory_order_relaxed);
	// The pointer is stored first and the flag released after it, so a reader that sees the flag
	// also sees this pointer. In the opposite order it could take an old one.
	myLoadingBriefingFlag.store(true, std::memory_order_release);
}

bool PL_IPlayMode::TakeLoadingBriefing(const Ice*& aBriefing)
{
	// The exchange tests and clears the flag in one step, so a published briefing is handed out
	// once. On false, aBriefing is left untouched.
	if (!myLoadingBriefingFlag.exchange(false, std::memory_order_acquire))
		return false;
	aBriefing = myLoadingBriefing.load(std::memory_order_relaxed);
	return true;
}

void PL_IPlayMode::PublishVoiceChat()
{
	if (QS2_Engine::ourEngine)
		PLP_VoiceChat::SetCurrent(myVoiceChat.get());
}

bool PL_IPlayMode::StartVoiceChat(const char* aHost, s32 aKey, u16 aPort, const PLCO_GameOptions* anOptions)
{
	// The options count volume in tenths: 10 gives 1.0 and 5 gives 0.5.
	const f32 inputVolume = anOptions ? f32(anOptions->myVoipInVolume) * 0.1f : 1.0f;
	const f32 outputVolume = anOptions ? f32(anOptions->myVoipOutVolume) * 0.1f : 1.0f;
	const f32 threshold = anOptions ? anOptions->myVoipThreshold : 0.0f;
	// Cleared so that UpdateVoiceChat sends the mode and the local voice flag again after a new
	// start.
	myVoiceModeSetFlag = false;
	myLocalVoiceFlagSentFlag = false;
	return myVoiceChat->Start(aHost, aKey, aPort, inputVolume, outputVolume, threshold);
}

void PL_IPlayMode::UpdateVoiceChat(const PLCO_GameOptions* anOptions)
{
	QVoip_Client* client = myVoiceChat->GetClient();
	if (!client)
		return;
	// The options are read once per start; a later change of the activation option has no effect
	// here until StartVoiceChat clears the flag.
	if (!myVoiceModeSetFlag)
	{
		const bool activationFlag = anOptions && anOptions->myAutoActivateVoipFlag;
		client->SetTransmissionMode(activationFlag ? QVoip_Client::MODE_VOICE_ACTIVATION : QVoip_Client::MODE_PUSH_TO_TALK);
		myVoiceModeSetFlag = true;
	}
	if (!myLocalVoiceFlagSentFlag && client->GetState() == QVoip_Client::STATE_CONNECTED)
	{
		myVoiceChat->SetLocalVoiceFlag(anOptions && anOptions->myMuteVOIPFlag);
		myLocalVoiceFlagSentFlag = true;
	}
}

bool PL_IPlayMode::StartLoadingTask(QT_PooledThread::TaskFunction aFunction, void* anArgument)
{
	if (myGuiManager)
		(void)myGuiManager->DeactivateAllGuis();
	{
		// The flags are set before the task is handed over, because a quick task may end before
		// RunTask returns and its result would then be overwritten.
		QT_MutexLock lock(myModeLock);
		myLoadingFlag = true;
		myFinishedFlag = false;
		myFailedFlag = false;
		myTaskRunningFlag = true;
		myTaskEndedEvent.Reset();
	}
	if (QT_PooledThread::RunTask(aFunction, anArgument))
		return true;
	// No task will call EndLoadingTask, so its part is undone here; otherwise CheckLoading would
	// report loading for ever and the destructor would wait without end.
	QT_MutexLock lock(myModeLock);
	myLoadingFlag = false;
	myTaskRunningFlag = false;
	myTaskEndedEvent.Set();
	return false;
}

void PL_IPlayMode::EndLoadingTask(bool aSuccessFlag)
{
	QT_MutexLock lock(myModeLock);
	myFinishedFlag = true;
	myFailedFlag = !aSuccessFlag;
	myTaskRunningFlag = false;
	// Set under the lock: a waiting deletion cannot pass its wait (and free
	// the event) before this call has left the mode.
	myTaskEndedEvent.Set();
}

void PL_IPlayMode::AbandonLoadingTask()
{
	EndLoadingTask(false);
}

bool PL_IPlayMode::IsLoading()
{
	QT_MutexLock lock(myModeLock);
	return myLoadingFlag;
}

s32 PL_IPlayMode::CheckLoading()
{
	QT_MutexLock lock(myModeLock);
	if (!myLoadingFlag)
		return EVENT_OK;
	if (!myFinishedFlag)
		return myNavigator ? myNavigator->GetEvent() : EVENT_PLAY_STATE_LOADING_INTERNAL;
	// Collecting clears the flags, so the next call returns EVENT_OK and the mode's update goes
	// on.
	myLoadingFlag = false;
	myFinishedFlag = false;
	if (myFailedFlag)
	{
		myFailedFlag = false;
		// The flags are settled, so the lock is not held during the GUI call.
		lock.Unlock();
		if (myGuiManager)
			(void)myGuiManager->DeactivateGui(s32(QC_HashString("Loading")));
		return EVENT_GAME_EXIT;
	}
	return EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL;
}

void PL_IPlayMode::WaitForLoadingTask()
{
	{
		// This scope drops the lock before the wait: EndLoadingTask needs it to set the event, and
		// holding it here would block both threads.
		QT_MutexLock lock(myModeLock);
		if (!myTaskRunningFlag)
			return;
	}
	QC_LOG("The match's loading task still runs: waiting for its end before the mode is deleted");
	myTaskEndedEvent.WaitInfinite();
	// The task sets the event under the mode lock: taking the lock once
	// more lets its EndLoadingTask leave the mode before the mode goes.
	QT_MutexLock lock(myModeLock);
}

void PL_IPlayMode::RunLoadingTask(std::atomic<s32>& aGuard, bool (*aLoad)(PL_IPlayMode& aMode))
{
	// Counts first and tests after, so two tasks arriving together cannot both see 1. The second
	// sees 2, takes its count back and gives up.
	if (++aGuard != 1)
	{
		QC_ERROR("PLAYER LOADING THREAD ALREADY RUNNING - SEND DEBUG FILES");
		--aGuard;
		AbandonLoadingTask();
		return;
	}
	const bool successFlag = aLoad(*this);
	// Released before the end is published, so that a load started after this result is collected
	// does not find the guard still taken.
	--aGuard;
	EndLoadingTask(successFlag);
}

bool PL_IPlayMode::CheckPlayerRole(u32 aRole, bool aMultiplayerFlag, bool anFpmModeFlag)
{
	// A role of 0 matches neither kind, whatever the hashes are. It is therefore refused in single
	// player and in FPM mode, but passes in other multiplayer matches.
	const bool singlePlayerRoleFlag = aRole != 0 && (aRole == PLCO_UnitType::GetSPRoleHash() || aRole == PLCO_UnitType::GetSPRoleUSSRHash());
	const bool fpmRoleFlag = aRole != 0 && aRole == PLCO_UnitType::GetFPMRoleHash();
	const char* refusal = nullptr;
	if (aMultiplayerFlag && singlePlayerRoleFlag)
		refusal = "Player joining multiplayer match with SP role!";
	else if (aMultiplayerFlag && fpmRoleFlag && !anFpmModeFlag)
		refusal = "Player joining non-FPM multiplayer match with FPM role!";
	else if (aMultiplayerFlag && !fpmRoleFlag && anFpmModeFlag)
		refusal = "Player joining FPM multiplayer match with non-FPM role!";
	else if (!aMultiplayerFlag && !singlePlayerRoleFlag)
		refusal = "Player joining singleplayer match with non-SP role!";
	if (refusal)
		QC_LOG("PL_IPlayMode::InitPlayer(): %s", refusal);
	return refusal == nullptr;
}
