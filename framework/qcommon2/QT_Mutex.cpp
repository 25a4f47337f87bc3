#include "QT_Mutex.h"

#include <chrono>

namespace
{
	// Every live thread has its own address here: the owner tag of QT_Mutex.
	thread_local char locThreadTag;
}

QT_Mutex::QT_Mutex(s32 aSpinCount)
	: myLockCount(0)
	, mySpinCount(aSpinCount > 0 ? aSpinCount : 0)
{
}

QT_Mutex::~QT_Mutex() = default;

// The lock word follows the usual three-state futex lock: taking a free
// word is one compare-exchange, and a release wakes a waiter only when one
// may be sleeping (state 2).
bool QT_Mutex::Lock()
{
	const void* const self = &locThreadTag;
	if (myOwner.load(std::memory_order_relaxed) == self)
	{
		myLockCount.store(myLockCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
		return true;
	}
	bool withoutWaitFlag = false;
	for (s32 i = 0; i <= mySpinCount && !withoutWaitFlag; ++i)
	{
		u32 expected = 0;
		withoutWaitFlag = myState.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
	}
	if (!withoutWaitFlag)
		PrivWait();
	myOwner.store(self, std::memory_order_relaxed);
	myLockCount.store(1, std::memory_order_relaxed);
	return withoutWaitFlag;
}

void QT_Mutex::PrivWait()
{
	// Mark the word contended, sleep while it stays so, and take it as
	// contended: the holder then wakes the next waiter on release.
	while (myState.exchange(2, std::memory_order_acquire) != 0)
		myState.wait(2, std::memory_order_relaxed);
}

void QT_Mutex::Unlock()
{
	const s32 depth = myLockCount.load(std::memory_order_relaxed) - 1;
	myLockCount.store(depth, std::memory_order_relaxed);
	if (depth > 0)
		return;
	myOwner.store(nullptr, std::memory_order_relaxed);
	if (myState.exchange(0, std::memory_order_release) == 2)
		myState.notify_one();
}

void QT_MutexLock::Unlock()
{
	if (myMutex)
	{
		myMutex->Unlock();
		myMutex = nullptr;
	}
}

QT_MutexUnlockAll::QT_MutexUnlockAll(QT_Mutex& aMutex)
	: myMutex(&aMutex)
{
	aMutex.Lock();
	myDepth = aMutex.GetLockCount();
	for (s32 i = 0; i < myDepth; ++i)
		aMutex.Unlock();
}

void QT_MutexUnlockAll::Relock()
{
	for (s32 i = 1; i < myDepth; ++i)
		myMutex->Lock();
}

s32 QT_AtomicIncrement(std::atomic<s32>* aValue)
{
	return aValue->fetch_add(1) + 1;
}

s32 QT_AtomicDecrement(std::atomic<s32>* aValue)
{
	return aValue->fetch_sub(1) - 1;
}

void QT_Semaphore::Create()
{
	std::lock_guard<std::mutex> lock(myMutex);
	myCount = 0;
}

// Signal and Set notify while holding the lock: a waiter that wakes and then
// destroys the object cannot return before the notification has finished.
void QT_Semaphore::Signal()
{
	std::lock_guard<std::mutex> lock(myMutex);
	if (myCount < 1)
		++myCount;
	myCondition.notify_one();
}

bool QT_Semaphore::Wait()
{
	std::unique_lock<std::mutex> lock(myMutex);
	myCondition.wait(lock, [this] { return myCount > 0; });
	--myCount;
	return true;
}

void QT_Semaphore::Destroy()
{
}

void QT_Event::Create()
{
	std::lock_guard<std::mutex> lock(myMutex);
	mySignalledFlag = false;
}

void QT_Event::Set()
{
	std::lock_guard<std::mutex> lock(myMutex);
	mySignalledFlag = true;
	myCondition.notify_all();
}

void QT_Event::Reset()
{
	std::lock_guard<std::mutex> lock(myMutex);
	mySignalledFlag = false;
}

s32 QT_Event::Wait(u32 aMilliseconds, bool& aSignalledFlag)
{
	std::unique_lock<std::mutex> lock(myMutex);
	aSignalledFlag = myCondition.wait_for(lock, std::chrono::milliseconds(aMilliseconds),
		[this] { return mySignalledFlag; });
	return aSignalledFlag ? 0 : 1;
}

void QT_Event::WaitInfinite()
{
	std::unique_lock<std::mutex> lock(myMutex);
	myCondition.wait(lock, [this] { return mySignalledFlag; });
}

void QT_Event::Close()
{
}
