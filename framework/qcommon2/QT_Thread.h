// Threads: QT_Thread, the base of every long-lived framework thread, and the
// process-wide thread helpers (thread index, processor queries, sleeping,
// freezing all framework threads for a crash dump).
//
// A subclass implements Run and polls IsStopRequested. The owner starts the
// thread, asks it to stop and deletes it with StopAndDelete, which returns only
// after Run has ended. Every running QT_Thread is listed in a process-wide
// registry (up to 256) so that QT_SuspendOtherThreads can freeze them all.
//
// Start-up calls QT_InitThreads once, before any thread starts, with the
// switches it read from the command line.
//
// Suspension is built on two real-time signals, SIGRTMIN + 3 (park) and
// SIGRTMIN + 4 (wake); no other code may use them.
#pragma once

#include "QC_Types.h"

#include <atomic>

// Settings from the command line, given once by start-up.
struct QT_ThreadSettings
{
	// "noaffinitymasking": threads may run on every processor.
	bool myNoAffinityMaskingFlag = false;
	// "singlecore": QT_IsSingleCore answers true.
	bool mySingleCoreFlag = false;
};

// Takes the settings and forgets the cached single-core answer. Call before
// any thread starts.
void QT_InitThreads(const QT_ThreadSettings& aSettings);

class QT_Thread
{
public:
	QT_Thread();

	// The thread's work; return when IsStopRequested() turns true.
	virtual void Run() = 0;
	// Must not run while the thread is still inside Run: delete through
	// StopAndDelete, or only once Run has returned on its own.
	virtual ~QT_Thread();

	QT_Thread(const QT_Thread&) = delete;
	QT_Thread& operator=(const QT_Thread&) = delete;

	// Clears the stop flag and begins Run on a new thread. False (logged) when
	// the thread could not be created or this object's thread is still running.
	[[nodiscard]] bool Start();
	// Asks Run to return; does not wait.
	void Stop();
	// Asks Run to return, waits until the thread has ended and deletes this
	// object. A thread blocked in a wait must be woken by the caller first.
	// Not to be called from the thread itself.
	void StopAndDelete();

	// Freezes / thaws the thread. Suspensions count: each Suspend needs one
	// Resume. Suspend returns once the thread is frozen; it does nothing when
	// no thread runs or when called from the thread itself.
	void Suspend();
	void Resume();
	s32 GetSuspendCount() const { return mySuspendCount.load(std::memory_order_acquire); }

	bool IsStopRequested() const { return myStopFlag.load(std::memory_order_acquire); }
	// True from a successful Start until Run has returned.
	bool IsRunning() const { return myRunningFlag.load(std::memory_order_acquire); }
	// System thread id (as QT_GetCurrentThreadId gives), set by the thread
	// itself when it starts; 0 before.
	u32 GetThreadId() const { return myThreadId.load(std::memory_order_acquire); }

	// Name given to the system thread at its start (the system keeps the first
	// 15 characters). Set before Start.
	void SetSystemThreadName(const char* aName);

private:
	friend struct QT_ThreadInternal;

	std::atomic<bool> myStopFlag;
	std::atomic<bool> myRunningFlag;
	std::atomic<u32> myThreadId;
	std::atomic<s32> mySuspendCount;
	// Counts the times the thread parked itself for a suspension.
	std::atomic<u32> myFreezeCount;
	// Owner-side: a system thread was created and not yet joined.
	bool myJoinableFlag;
	// The system thread (a pthread_t), written by Start and by the thread itself.
	std::atomic<unsigned long> myHandle;
	char mySystemName[16];
};

// Freezes every registered thread whose id differs from aThreadId (used
// before a crash dump is written). Threads are not resumed by this call.
void QT_SuspendOtherThreads(u32 aThreadId);
// Number of registered (running) QT_Thread objects.
u32 QT_GetRegisteredThreadCount();

// The calling thread's system id.
u32 QT_GetCurrentThreadId();
// A small index per thread: 0, 1, 2, ... in the order threads first ask.
u32 QT_GetThreadIndex();

// True with "singlecore" or when the process may run on one processor only.
// Decided at the first call and kept.
bool QT_IsSingleCore();
inline bool QC_IsSingleCore() { return QT_IsSingleCore(); }

// Logical processors per physical package reported by the processor; 1 when
// it reports no hyper-threading.
u32 QT_GetLogicalProcessorsPerPackage();
// Processors online.
u32 QT_GetProcessorCount();
// First processor a framework thread may run on: 2 on machines with more than
// 7 processors (the first two are left to the main thread and the system),
// unless affinity masking is switched off; 0 otherwise.
u32 QT_GetFirstThreadProcessor(u32 aProcessorCount, bool aNoAffinityMaskingFlag);

// Sleeps; 0 (or a negative value) only yields the processor.
void QT_Sleep(s32 aMilliseconds);
// Names the calling system thread (first 15 characters).
void QT_SetThreadName(const char* aName);
