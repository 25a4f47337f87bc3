/*
 * Passes each task to a pooled thread through two fields, a function pointer and an argument, with
 * the pointer doubling as the busy mark. RunTask sets them under the pool's mutex and signals the
 * semaphore; the thread's loop runs the function, then nulls the pointer without taking the mutex.
 * ShutdownPool detaches the pool before it joins the threads, so CreatePool must come first and no
 * task is accepted afterwards.
 */
#include "QT_PooledThread.h"

#include "QC_Debug.h"
#include "QC_GrowingArray.h"

#include <cstdio>

struct QT_ThreadPool
{
	QC_GrowingArray<QT_PooledThread*> myThreads;
};

namespace
{
	const u32 POOL_CAPACITY_STEP = 16;

	QT_Mutex& GetPoolMutex()
	{
		// Allocated once and not deleted, so the mutex stays usable while static objects are
		// destroyed at exit.
		static QT_Mutex* mutex = new QT_Mutex(0);
		return *mutex;
	}

	// Guarded by the pool's mutex.
	QT_ThreadPool* ourPool = nullptr;
}

struct QT_PoolInternal
{
	static bool HandToIdleThread(QT_ThreadPool& aPool, QT_PooledThread::TaskFunction aFunction, void* aArgument);
	static bool StartNewThread(QT_ThreadPool& aPool, QT_PooledThread::TaskFunction aFunction, void* aArgument);
	static void StopThreads(QT_ThreadPool& aPool);
};

QT_PooledThread::QT_PooledThread()
	: myTaskFunction(nullptr)
	, myTaskArgument(nullptr)
	, myPool(nullptr)
	, myName{}
{
	mySemaphore.Create();
}

QT_PooledThread::~QT_PooledThread()
{
	mySemaphore.Destroy();
}

void QT_PooledThread::Run()
{
	// A task handed over is run even when a stop was asked meanwhile: once
	// RunTask has accepted it, it must not be lost.
	for (;;)
	{
		TaskFunction function = myTaskFunction.load(std::memory_order_acquire);
		if (function)
		{
			function(this, myTaskArgument);
			// Cleared only after the task returns: from here another caller may overwrite
			// myTaskArgument.
			myTaskFunction.store(nullptr, std::memory_order_release);
		}
		if (IsStopRequested())
			break;
		// A signal sent before this wait is kept by the semaphore, so a task handed over just
		// after the check above still wakes the thread.
		mySemaphore.Wait();
	}
}

bool QT_PoolInternal::HandToIdleThread(QT_ThreadPool& aPool, QT_PooledThread::TaskFunction aFunction, void* aArgument)
{
	for (QT_PooledThread* thread : aPool.myThreads)
	{
		if (thread->myTaskFunction.load(std::memory_order_acquire))
			continue;
		thread->myPool = &aPool;
		thread->myTaskArgument = aArgument;
		// Stored after the argument: the release pairs with the acquire in Run, so a thread that
		// sees the function also sees its argument.
		thread->myTaskFunction.store(aFunction, std::memory_order_release);
		thread->mySemaphore.Signal();
		return true;
	}
	return false;
}

bool QT_PoolInternal::StartNewThread(QT_ThreadPool& aPool, QT_PooledThread::TaskFunction aFunction, void* aArgument)
{
	QT_PooledThread* thread = new QT_PooledThread();
	thread->myPool = &aPool;
	thread->myTaskArgument = aArgument;
	// Set before Start, so Run finds the task on its first pass and needs no signal.
	thread->myTaskFunction.store(aFunction, std::memory_order_release);
	std::snprintf(thread->myName, sizeof(thread->myName), "QT_PooledThread%d", aPool.myThreads.Count());
	thread->SetSystemThreadName(thread->myName);
	if (!thread->Start())
	{
		QC_ERROR("Could not start pooled thread %s: the task does not run", thread->myName);
		delete thread;
		return false;
	}
	// The pool's array grows by its step of 16, so the thread always finds room.
	aPool.myThreads.Add(thread);
	return true;
}

bool QT_PooledThread::RunTask(TaskFunction aFunction, void* aArgument)
{
	if (!aFunction)
	{
		QC_ERROR("No task function given");
		return false;
	}
	// Held across search and start, so two callers cannot pick the same idle thread.
	QT_MutexLock lock(GetPoolMutex());
	if (!ourPool)
	{
		QC_ERROR("No thread pool: the task does not run");
		return false;
	}
	if (QT_PoolInternal::HandToIdleThread(*ourPool, aFunction, aArgument))
		return true;
	return QT_PoolInternal::StartNewThread(*ourPool, aFunction, aArgument);
}

bool QT_PooledThread::CreatePool()
{
	QT_MutexLock lock(GetPoolMutex());
	if (ourPool)
	{
		QC_ERROR("The thread pool exists already");
		return false;
	}
	ourPool = new QT_ThreadPool();
	ourPool->myThreads.Init(s32(POOL_CAPACITY_STEP));
	return true;
}

void QT_PoolInternal::StopThreads(QT_ThreadPool& aPool)
{
	// A thread left suspended would never end, and the join below would wait for it for ever.
	for (QT_PooledThread* thread : aPool.myThreads)
	{
		while (thread->GetSuspendCount() > 0)
			thread->Resume();
	}
	// The stop flag precedes the signal: a thread woken without seeing it would go back to sleep.
	for (QT_PooledThread* thread : aPool.myThreads)
		thread->Stop();
	for (QT_PooledThread* thread : aPool.myThreads)
		thread->mySemaphore.Signal();
	// Joins each thread, so a running task finishes before its thread object is deleted.
	for (QT_PooledThread* thread : aPool.myThreads)
		thread->StopAndDelete();
	aPool.myThreads.SetSize(0);
}

void QT_PooledThread::ShutdownPool()
{
	// The pool is taken out under the mutex and stopped outside it, so that a
	// task still running may call RunTask (and be refused) instead of waiting
	// for a lock that its own shutdown holds.
	QT_ThreadPool* pool;
	{
		QT_MutexLock lock(GetPoolMutex());
		pool = ourPool;
		ourPool = nullptr;
	}
	if (!pool)
		return;
	QT_PoolInternal::StopThreads(*pool);
	delete pool;
}

u32 QT_PooledThread::GetPoolSize()
{
	QT_MutexLock lock(GetPoolMutex());
	return ourPool ? static_cast<u32>(ourPool->myThreads.Count()) : 0;
}

u32 QT_PooledThread::CountIdleThreads()
{
	QT_MutexLock lock(GetPoolMutex());
	u32 count = 0;
	if (ourPool)
	{
		// Threads go idle without the mutex, so the count may be outdated once returned.
		for (QT_PooledThread* thread : ourPool->myThreads)
			count += thread->myTaskFunction.load(std::memory_order_acquire) ? 0 : 1;
	}
	return count;
}
