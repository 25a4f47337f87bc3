#include "QT_Mutex.h"

#include <chrono>

QT_Mutex::QT_Mutex(s32 aSpinCount)
	: myLockCount(0)
	, mySpinCount(aSpinCount > 0 ? aSpinCount : 0)
{
}

QT_Mutex::~QT_Mutex() = default;

bool QT_Mutex::Lock()
{
	bool withoutWaitFlag = myMutex.try_lock();
	for (s32 i = 0; !withoutWaitFlag && i < mySpinCount; ++i)
		withoutWaitFlag = myMutex.try_lock();
	if (!withoutWaitFlag)
		myMutex.lock();
	myLockCount.fetch_add(1, std::memory_order_relaxed);
	return withoutWaitFlag;
}

void QT_Mutex::Unlock()
{
	myLockCount.fetch_sub(1, std::memory_order_relaxed);
	myMutex.unlock();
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
