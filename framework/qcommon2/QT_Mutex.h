// Locks: a re-entrant mutex that counts its owner's recursion depth, scoped
// helpers, a binary semaphore, a manual-reset event and 32-bit atomics.
//
// Every shared structure is guarded by a QT_Mutex; most are function-static
// mutexes created on first use. Any thread may call any operation.
#pragma once

#include "QC_Types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class QT_Mutex
{
public:
	// aSpinCount <= 0 makes a plain lock; a positive count spins that many
	// tries before blocking.
	explicit QT_Mutex(s32 aSpinCount = 0);
	virtual ~QT_Mutex();

	QT_Mutex(const QT_Mutex&) = delete;
	QT_Mutex& operator=(const QT_Mutex&) = delete;

	// Re-entrant. Returns true when the lock was obtained without waiting.
	bool Lock();
	void Unlock();
	// The owner's recursion depth while held (0 when free).
	s32 GetLockCount() const { return myLockCount.load(std::memory_order_relaxed); }

private:
	// Blocks until the lock word is taken (after the spins of Lock failed).
	void PrivWait();

	// 0 free, 1 held, 2 held with threads waiting on the word.
	std::atomic<u32> myState{0};
	// The holding thread's tag (the address of a thread-local), null when
	// free. Only the holder writes it, so a thread that reads its own tag
	// holds the lock.
	std::atomic<const void*> myOwner{nullptr};
	// Written only by the holder; read relaxed by anyone.
	std::atomic<s32> myLockCount;
	s32 mySpinCount;
};

// Holds a mutex for a scope.
class QT_MutexLock
{
public:
	explicit QT_MutexLock(QT_Mutex& aMutex) : myMutex(&aMutex) { aMutex.Lock(); }
	~QT_MutexLock() { Unlock(); }
	QT_MutexLock(const QT_MutexLock&) = delete;
	QT_MutexLock& operator=(const QT_MutexLock&) = delete;

	// Releases early; the destructor then does nothing.
	void Unlock();

private:
	QT_Mutex* myMutex;
};

// Releases a re-entrant mutex fully around a blocking wait. The calling thread
// must hold the mutex; Relock restores the depth it had before construction.
class QT_MutexUnlockAll
{
public:
	explicit QT_MutexUnlockAll(QT_Mutex& aMutex);
	void Relock();

private:
	QT_Mutex* myMutex;
	s32 myDepth;
};

// Locked increment and decrement; both return the new value.
s32 QT_AtomicIncrement(std::atomic<s32>* aValue);
s32 QT_AtomicDecrement(std::atomic<s32>* aValue);

// Binary semaphore: initial count 0, maximum 1.
class QT_Semaphore
{
public:
	void Create();
	void Signal();
	// False only when the wait failed.
	bool Wait();
	void Destroy();

private:
	std::mutex myMutex;
	std::condition_variable myCondition;
	s32 myCount = 0;
};

// Manual-reset event, created unsignalled.
class QT_Event
{
public:
	void Create();
	void Set();
	void Reset();
	// Waits up to aMilliseconds; aSignalledFlag tells whether the event was set.
	// Returns 0 when signalled, 1 on time-out.
	s32 Wait(u32 aMilliseconds, bool& aSignalledFlag);
	void WaitInfinite();
	void Close();

private:
	std::mutex myMutex;
	std::condition_variable myCondition;
	bool mySignalledFlag = false;
};
