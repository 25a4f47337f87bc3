/*
 * Takes the process-wide thread pool through its life: created, loaded, grown, reused and shut
 * down. Tasks write to counters and records owned by the test, which polls them with WaitUntil
 * instead of sleeping for a set time. Held tasks block on a shared event, so a test can keep
 * threads busy while it looks at the pool. Arguments go in by address, so a record must outlive
 * the task that uses it.
 */
#include "QT_Mutex.h"
#include "QT_PooledThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Creates the process-wide pool for one test and shuts it down after.
	class QT_PooledThreadPool : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(QT_PooledThread::CreatePool()); }
		void TearDown() override { QT_PooledThread::ShutdownPool(); }
	};

	// Waits for equality, not for "at least": the target must be the count's final value, or the
	// poll could miss it.
	void WaitUntil(const std::atomic<u32>& aValue, u32 aTarget)
	{
		while (aValue.load() != aTarget)
			QT_Sleep(0);
	}

	struct CountedRuns
	{
		std::unique_ptr<std::atomic<u32>[]> myRuns;
		std::atomic<u32> myDone{0};
	};

	struct CountedTask
	{
		CountedRuns* myRuns;
		u32 myIndex;
	};

	void RunCounted(QT_PooledThread*, void* aArgument)
	{
		CountedTask* task = static_cast<CountedTask*>(aArgument);
		task->myRuns->myRuns[task->myIndex].fetch_add(1);
		// Counted last, so that when myDone reaches the total the increments of myRuns are all in.
		task->myRuns->myDone.fetch_add(1);
	}

	// What the held tasks of one test share: the release they wait for and
	// the counts of those that started and finished.
	struct Hold
	{
		Hold() { myRelease.Create(); }

		QT_Event myRelease;
		std::atomic<u32> myStarted{0};
		std::atomic<u32> myFinished{0};
	};

	// A task that tells who ran it and then waits for the test's release.
	struct HeldTask
	{
		Hold* myHold = nullptr;
		std::string myThreadName;
		bool myRunTaskDuringShutdownFlag = false;
		// Starts true, so only a refused RunTask can make it false.
		bool myRunTaskResultFlag = true;
	};

	void RunHeld(QT_PooledThread* aThread, void* aArgument)
	{
		HeldTask* task = static_cast<HeldTask*>(aArgument);
		// Stored before myStarted goes up, so a test that has seen the count may read the name.
		task->myThreadName = aThread->GetName();
		task->myHold->myStarted.fetch_add(1);
		task->myHold->myRelease.WaitInfinite();
		if (task->myRunTaskDuringShutdownFlag)
			task->myRunTaskResultFlag = QT_PooledThread::RunTask(&RunHeld, task);
		task->myHold->myFinished.fetch_add(1);
	}
}

TEST_F(QT_PooledThreadPool, TenThousandTasksEachRunExactlyOnce)
{
	const u32 total = 10000;
	CountedRuns runs;
	runs.myRuns.reset(new std::atomic<u32>[total]);
	std::vector<CountedTask> tasks(total);
	for (u32 i = 0; i < total; ++i)
	{
		// Before C++20 a new atomic array holds no defined values, so each slot is set before a
		// task can touch it.
		runs.myRuns[i] = 0;
		tasks[i] = CountedTask{&runs, i};
	}
	for (u32 i = 0; i < total; ++i)
		ASSERT_TRUE(QT_PooledThread::RunTask(&RunCounted, &tasks[i]));
	WaitUntil(runs.myDone, total);
	for (u32 i = 0; i < total; ++i)
		ASSERT_EQ(runs.myRuns[i].load(), 1u) << "task " << i;
	EXPECT_GE(QT_PooledThread::GetPoolSize(), 1u);
}

TEST_F(QT_PooledThreadPool, BusyPoolGrowsWithNumberedThreadsAndThenReusesTheFirstIdleOne)
{
	Hold hold;
	HeldTask held[3];
	for (HeldTask& task : held)
	{
		task.myHold = &hold;
		ASSERT_TRUE(QT_PooledThread::RunTask(&RunHeld, &task));
	}
	// With three tasks held at the same time, none can share a thread, so the pool must have grown
	// to three.
	WaitUntil(hold.myStarted, 3);
	EXPECT_EQ(held[0].myThreadName, "QT_PooledThread0");
	EXPECT_EQ(held[1].myThreadName, "QT_PooledThread1");
	EXPECT_EQ(held[2].myThreadName, "QT_PooledThread2");
	EXPECT_EQ(QT_PooledThread::CountIdleThreads(), 0u);

	// The event stays set: this one call releases the three waiters and also lets the later fourth
	// task pass.
	hold.myRelease.Set();
	WaitUntil(hold.myFinished, 3);
	// A task counts itself finished while its thread is still inside it. Without this second wait
	// the next task could find thread 0 busy and land on another.
	while (QT_PooledThread::CountIdleThreads() != 3)
		QT_Sleep(0);

	HeldTask again;
	again.myHold = &hold;
	ASSERT_TRUE(QT_PooledThread::RunTask(&RunHeld, &again));
	WaitUntil(hold.myFinished, 4);
	EXPECT_EQ(again.myThreadName, "QT_PooledThread0");
	EXPECT_EQ(QT_PooledThread::GetPoolSize(), 3u);
}

TEST(QT_PooledThread, ShutdownLetsRunningTasksFinishAndRefusesNewOnes)
{
	ASSERT_TRUE(QT_PooledThread::CreatePool());
	Hold hold;
	HeldTask held[2];
	for (HeldTask& task : held)
	{
		task.myHold = &hold;
		task.myRunTaskDuringShutdownFlag = true;
		ASSERT_TRUE(QT_PooledThread::RunTask(&RunHeld, &task));
	}
	WaitUntil(hold.myStarted, 2);

	// Shutdown waits for the held tasks, so it runs on its own thread while this one stays free to
	// release them.
	std::thread shutdown([] { QT_PooledThread::ShutdownPool(); });
	// The pool is detached before its threads are stopped; only then may the
	// held tasks ask for more work, which must be refused, not deadlock.
	while (QT_PooledThread::GetPoolSize() != 0)
		QT_Sleep(0);
	hold.myRelease.Set();
	shutdown.join();

	EXPECT_EQ(hold.myFinished.load(), 2u);
	EXPECT_FALSE(held[0].myRunTaskResultFlag);
	EXPECT_FALSE(held[1].myRunTaskResultFlag);
	EXPECT_FALSE(QT_PooledThread::RunTask(&RunHeld, &held[0]));
}

TEST(QT_PooledThread, RunTaskWithoutAPoolFails)
{
	// myHold stays null because RunHeld must not be entered here; it would dereference it.
	HeldTask task;
	EXPECT_FALSE(QT_PooledThread::RunTask(&RunHeld, &task));
}

TEST(QT_PooledThread, ShutdownResumesSuspendedThreadsBeforeStoppingThem)
{
	ASSERT_TRUE(QT_PooledThread::CreatePool());
	Hold hold;
	// Set in advance, so the task runs straight through and leaves its thread idle.
	hold.myRelease.Set();
	HeldTask task;
	task.myHold = &hold;
	ASSERT_TRUE(QT_PooledThread::RunTask(&RunHeld, &task));
	WaitUntil(hold.myFinished, 1);

	// Passes its own id to keep running. The idle pool thread is now frozen and could not react to
	// a stop until it is resumed.
	QT_SuspendOtherThreads(QT_GetCurrentThreadId());
	QT_PooledThread::ShutdownPool();
	EXPECT_EQ(QT_PooledThread::GetPoolSize(), 0u);
}
