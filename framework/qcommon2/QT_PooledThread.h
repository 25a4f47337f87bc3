// The thread pool: reusable threads that each run one task at a time and
// then sleep on their own semaphore until the pool hands them the next one. A
// new thread is created only when no idle one exists; the pool never shrinks.
//
// One process-wide pool lives between CreatePool (start-up) and ShutdownPool
// (exit). RunTask may be called from any thread, also from inside a task; it
// returns at once. The pool owns its threads; a task owns nothing of the pool.
#pragma once

#include "QT_Mutex.h"
#include "QT_Thread.h"

class QT_PooledThread : public QT_Thread
{
public:
	typedef void (*TaskFunction)(QT_PooledThread* aThread, void* aArgument);

	// Runs aFunction(thread, aArgument) on the first idle pooled thread, or on
	// a new one named "QT_PooledThread%d" (the pool's size before it). False
	// (logged) when there is no pool or a new thread could not be started; the
	// task has then not run and will not run.
	[[nodiscard]] static bool RunTask(TaskFunction aFunction, void* aArgument);

	// Creates the process-wide pool (room for 16 threads, growing by 16).
	// False when a pool exists already.
	[[nodiscard]] static bool CreatePool();
	// Resumes suspended pooled threads, lets each finish the task it was
	// handed, stops and deletes them and frees the pool. Tasks handed out
	// before the call run to their end; RunTask fails from here on.
	static void ShutdownPool();

	// Number of threads in the pool (0 without a pool).
	static u32 GetPoolSize();
	// Threads of the pool without a task at this moment.
	static u32 CountIdleThreads();

	const char* GetName() const { return myName; }

protected:
	void Run() override;

private:
	friend struct QT_PoolInternal;

	QT_PooledThread();
	~QT_PooledThread() override;

	// Null while idle. Written by RunTask only while null and under the pool's
	// mutex; cleared by the thread itself when the task returns.
	std::atomic<TaskFunction> myTaskFunction;
	void* myTaskArgument;
	struct QT_ThreadPool* myPool;
	char myName[32];
	QT_Semaphore mySemaphore;
};
