#include "QT_Mutex.h"

#include <gtest/gtest.h>

#include <thread>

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
	bool signalledFlag = true;
	EXPECT_EQ(event.Wait(0, signalledFlag), 1);
	EXPECT_FALSE(signalledFlag);
	event.Set();
	EXPECT_EQ(event.Wait(0, signalledFlag), 0);
	EXPECT_TRUE(signalledFlag);
}
