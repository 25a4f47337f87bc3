/*
 * Checks the re-entrant lock, the helper that gives up all its levels at once, and the event, from
 * one thread and from several. Nested locks are read back through the lock count, a plain shared
 * counter shows whether threads are kept apart, and the event is waited on with a zero timeout
 * before and after it is set.
 */
#include "QT_Mutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(QT_Mutex, IsReentrantAndCountsDepth)
{
	QT_Mutex mutex;
	EXPECT_TRUE(mutex.Lock());
	EXPECT_TRUE(mutex.Lock());
	EXPECT_EQ(mutex.GetLockCount(), 2);
	mutex.Unlock();
	mutex.Unlock();
	EXPECT_EQ(mutex.GetLockCount(), 0);
}

TEST(QT_Mutex, KeepsOtherThreadsOutAtEveryDepth)
{
	// Four threads add to a plain counter under the lock, some of them
	// re-entering it; a lost update or a depth that lets go early shows as a
	// wrong total or a depth other than the one taken.
	QT_Mutex mutex(4);
	s64 total = 0;
	std::atomic<s32> wrongDepths{0};
	std::vector<std::thread> threads;
	for (s32 t = 0; t < 4; ++t)
	{
		threads.emplace_back([&, t] {
			for (s32 i = 0; i < 20000; ++i)
			{
				QT_MutexLock outer(mutex);
				// Runs through depths 1 to 3: with t = 2 and i = 0, 1, 2 it is 3, 1, 2. The scoped
				// lock supplies the first level, so the loops add and drop only depth - 1.
				const s32 depth = 1 + (i + t) % 3;
				for (s32 d = 1; d < depth; ++d)
					mutex.Lock();
				if (mutex.GetLockCount() != depth)
					wrongDepths.fetch_add(1);
				// Read and write are two steps, so a thread let in between them would cost an
				// addition and leave total below 80000.
				const s64 seen = total;
				total = seen + 1;
				for (s32 d = 1; d < depth; ++d)
					mutex.Unlock();
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(total, 4 * 20000);
	EXPECT_EQ(wrongDepths.load(), 0);
	EXPECT_EQ(mutex.GetLockCount(), 0);
}

TEST(QT_MutexUnlockAll, ReleasesThreeDeepAndRestoresIt)
{
	QT_Mutex mutex;
	mutex.Lock();
	mutex.Lock();
	mutex.Lock();
	QT_MutexUnlockAll release(mutex);
	EXPECT_EQ(mutex.GetLockCount(), 0);
	bool otherGotItFlag = false;
	std::thread other([&] {
		QT_MutexLock lock(mutex);
		otherGotItFlag = true;
	});
	// Were one of the three levels still held, the other thread could not finish and this join
	// would hang.
	other.join();
	EXPECT_TRUE(otherGotItFlag);
	release.Relock();
	EXPECT_EQ(mutex.GetLockCount(), 3);
	for (int i = 0; i < 3; ++i)
		mutex.Unlock();
}

TEST(QT_MutexUnlockAll, RelockDoesNothingAtDepthOne)
{
	QT_Mutex mutex;
	QT_MutexUnlockAll release(mutex);
	EXPECT_EQ(mutex.GetLockCount(), 0);
	release.Relock();
	EXPECT_EQ(mutex.GetLockCount(), 0);
}

TEST(QT_Event, WaitReportsSignalAndTimeout)
{
	QT_Event event;
	event.Create();
	// Starts as the opposite of what the first wait must report.
	bool signalledFlag = true;
	EXPECT_EQ(event.Wait(0, signalledFlag), 1);
	EXPECT_FALSE(signalledFlag);
	event.Set();
	EXPECT_EQ(event.Wait(0, signalledFlag), 0);
	EXPECT_TRUE(signalledFlag);
}
