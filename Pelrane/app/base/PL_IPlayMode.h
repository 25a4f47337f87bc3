// PL_IPlayMode: the base of the play modes, the object that runs one match,
// replay or benchmark run inside the play state (PL_PlayState). The play
// state calls its Update once a frame, forwards Render, the minimise
// changes and data reloads, and deletes it when the match ends.
//
// What is here is what the play state needs of a mode, and the loading
// hand-shake every mode shares: a mode loads its match on a pooled worker
// thread (StartLoadingTask) while the main thread keeps drawing; its Update
// first asks CheckLoading, which answers the navigator's loading marker
// until the task has ended, then EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL
// (or EVENT_GAME_EXIT, with the "Loading" GUI deactivated, when it failed).
//
// Deletion waits for a loading task that still runs: a state change during
// a load (a quit, an online-session result) deletes the play state and its
// mode while the task is still writing into the mode. Every mode's
// destructor calls WaitForLoadingTask first, before its own members go.
//
// Threads: the main thread, but for the loading task's function, which runs
// on a pooled worker thread and reaches the mode only through EndLoadingTask
// at its end. The three loading flags are guarded by the mode lock.
#pragma once

#include "PL_LoadingProgress.h"
#include "QC_Types.h"
#include "QT_Mutex.h"
#include "QT_PooledThread.h"

#include <atomic>
#include <memory>

class Ice;
class PL_AppStateNavigator;
class PLCO_GameOptions;
class PLCO_MissionInfo;
class PLP_VoiceChat;
class QG_Manager;

class PL_IPlayMode
{
public:
	// The role checks of creating the local player (aRole: the hash of the
	// role's name, 0 none): a single-player role in a multiplayer match, the
	// FPM role outside FPM mode, any other role in FPM mode, and any but a
	// single-player role in single player are refused, logged. True when
	// the role may play.
	static bool CheckPlayerRole(u32 aRole, bool aMultiplayerFlag, bool anFpmModeFlag);
	virtual ~PL_IPlayMode();
	PL_IPlayMode(const PL_IPlayMode&) = delete;
	PL_IPlayMode& operator=(const PL_IPlayMode&) = delete;

	// One frame of the match; aConsoleClosedFlag is false while the console
	// is fully open. Returns a PL_AppEvent, EVENT_OK to stay in the match.
	virtual s32 Update(bool aConsoleClosedFlag) = 0;
	// The frame's draw hook.
	virtual void Render() = 0;
	// Deactivated (true) or active again (false).
	virtual void AppMinimized(bool /*aMinimizedFlag*/) {}
	// The data directory and game texts were reloaded.
	virtual bool OnDataReloaded() { return true; }

	// True from StartLoadingTask until the task's result was collected.
	bool IsLoading();
	// The loading task's progress, 0 to 100 (any thread).
	s32 GetLoadingProgress() const { return myLoadingProgress.load(std::memory_order_relaxed); }
	// The match's loading briefing, once the loading task has read the
	// mission (main thread): true once per published briefing, with
	// aBriefing the briefing node (null: the mission has none), which lives
	// as long as the match. False before the mission is read.
	virtual bool TakeLoadingBriefing(const Ice*& aBriefing);
	// The mission's loading briefing: "myMissionStats.myLoadingBriefing" of
	// the map data in multiplayer, "myLoadingBriefing" of the single-player
	// mission statistics otherwise; null when there is none.
	static const Ice* FindLoadingBriefing(const PLCO_MissionInfo& aMission, bool aMultiplayerFlag);
	// The mode's voice chat (every mode has one; a network mode publishes
	// it as the current voice chat while a sound engine exists).
	PLP_VoiceChat& GetVoiceChat() { return *myVoiceChat; }

protected:
	PL_IPlayMode(PL_AppStateNavigator* aNavigator, QG_Manager* aGuiManager);

	// Deactivates every GUI, sets the loading flag and hands aFunction with
	// anArgument to the thread pool. The function must end by calling
	// EndLoadingTask on this mode, and must not touch the mode after it.
	// False (nothing runs, the loading flag is clear again) when the pool
	// refuses the task.
	[[nodiscard]] bool StartLoadingTask(QT_PooledThread::TaskFunction aFunction, void* anArgument);
	// The task's last touch of the mode (worker thread): under the mode lock
	// sets finished, and failed unless aSuccessFlag; wakes a deletion that
	// waits for the task.
	void EndLoadingTask(bool aSuccessFlag);
	// The end of a task that found another of its kind running (worker
	// thread): it loaded nothing, so the mode is marked failed (its next
	// CheckLoading ends the match instead of waiting for ever) and a
	// waiting deletion is woken.
	void AbandonLoadingTask();
	// The loading hand-shake, first step of every Update: 0 when no task was
	// started (the update goes on); the navigator's pending event while the
	// task runs; EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL once it has
	// succeeded, EVENT_GAME_EXIT once it has failed.
	s32 CheckLoading();
	// Returns once no loading task of this mode runs (logs the wait).
	void WaitForLoadingTask();
	// The body of a loading task (worker thread): a second task while aGuard
	// counts one running is refused, logged, and ends the mode as failed;
	// otherwise aLoad runs and its result ends the task.
	void RunLoadingTask(std::atomic<s32>& aGuard, bool (*aLoad)(PL_IPlayMode& aMode));
	// The loading task's progress (worker thread), shown by the loading
	// screen while the main thread draws.
	void ReportLoadingProgress(s32 aPercent)
	{
		myLoadingProgress.store(aPercent, std::memory_order_relaxed);
		PL_LoadingProgress::Report(f32(aPercent));
	}

	// The loading task has read the mission (worker thread): its briefing
	// (FindLoadingBriefing) goes to the loading screen, logged.
	void PublishLoadingBriefing(const PLCO_MissionInfo& aMission, bool aMultiplayerFlag);

	// Publishes the voice chat as the current one when a sound engine
	// exists (the network modes, at their construction).
	void PublishVoiceChat();
	// Connects the voice chat to the voice server at aHost:aPort with aKey
	// and the user's voice volumes and threshold of anOptions (null: full
	// volumes, the lowest threshold); false (no client) as
	// PLP_VoiceChat::Start.
	[[nodiscard]] bool StartVoiceChat(const char* aHost, s32 aKey, u16 aPort, const PLCO_GameOptions* anOptions);
	// The frame's voice steps of a network mode: the first time the client
	// exists its transmission mode (voice activation with the options'
	// "myAutoActivateVoipFlag", else push to talk); the first time it is
	// connected the local voice flag (the options' "myMuteVOIPFlag").
	void UpdateVoiceChat(const PLCO_GameOptions* anOptions);

	PL_AppStateNavigator* myNavigator;
	QG_Manager* myGuiManager;

private:
	// Guards the loading flags and the task's running flag.
	QT_Mutex myModeLock;
	// Set when the task has ended; waited on by WaitForLoadingTask.
	QT_Event myTaskEndedEvent;
	bool myLoadingFlag = false;
	bool myFinishedFlag = false;
	bool myFailedFlag = false;
	bool myTaskRunningFlag = false;
	std::atomic<s32> myLoadingProgress{0};
	// The briefing published by the loading task, taken by the main thread.
	std::atomic<const Ice*> myLoadingBriefing{nullptr};
	std::atomic<bool> myLoadingBriefingFlag{false};
	std::unique_ptr<PLP_VoiceChat> myVoiceChat;
	bool myVoiceModeSetFlag = false;
	bool myLocalVoiceFlagSentFlag = false;
};
