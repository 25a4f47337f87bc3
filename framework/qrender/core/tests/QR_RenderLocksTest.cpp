// The renderer-wide locks across threads. The shared values below are plain
// ints written only under the locks, so ThreadSanitizer (make tsan) reports
// any path that leaves them unguarded.
#include "QR_Render.h"
#include "QR_RenderLockRelease.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
	s32 ourDeviceGuarded = 0;
	s32 ourResourceGuarded = 0;

	// This thread holds the device lock; another thread waits for it. This
	// thread writes, then aLeave gives the lock up: the other thread writes
	// after it only if the lock was still held until aLeave's last leave.
	void locExpectHeldUntil(const std::function<void()>& aLeave)
	{
		std::atomic<bool> waitingFlag{false};
		std::thread other([&waitingFlag] {
			waitingFlag = true;
			QR_Render::EnterDeviceLock();
			ourDeviceGuarded = ourDeviceGuarded * 10 + 2;
			QR_Render::LeaveDeviceLock();
		});
		while (!waitingFlag)
			std::this_thread::yield();
		ourDeviceGuarded = 1;
		aLeave();
		other.join();
		EXPECT_EQ(ourDeviceGuarded, 12);
	}
}

TEST(QR_RenderLocks, TwoThreadsNestingDeviceAndResourceLockFinish)
{
	constexpr s32 ROUNDS = 2000;
	ourDeviceGuarded = 0;
	ourResourceGuarded = 0;
	// One thread nests the resource lock inside the device lock (re-entering
	// both), the other takes the resource lock alone and then both in order.
	std::thread nesting([] {
		for (s32 i = 0; i < ROUNDS; ++i)
		{
			QR_Render::EnterDeviceLock();
			QR_Render::EnterResourceLock();
			QR_Render::EnterDeviceLock();
			QR_Render::EnterResourceLock();
			++ourDeviceGuarded;
			++ourResourceGuarded;
			QR_Render::LeaveResourceLock();
			QR_Render::LeaveDeviceLock();
			QR_Render::LeaveResourceLock();
			QR_Render::LeaveDeviceLock();
		}
	});
	std::thread other([] {
		for (s32 i = 0; i < ROUNDS; ++i)
		{
			QR_Render::EnterResourceLock();
			++ourResourceGuarded;
			QR_Render::LeaveResourceLock();
			QR_Render::EnterDeviceLock();
			QR_Render::EnterResourceLock();
			++ourDeviceGuarded;
			++ourResourceGuarded;
			QR_Render::LeaveResourceLock();
			QR_Render::LeaveDeviceLock();
		}
	});
	nesting.join();
	other.join();
	EXPECT_EQ(ourDeviceGuarded, 2 * ROUNDS);
	EXPECT_EQ(ourResourceGuarded, 3 * ROUNDS);
}

TEST(QR_RenderLocks, AThreadHoldsTheDeviceLockUntilItsLastLeave)
{
	QR_Render::EnterDeviceLock();
	QR_Render::EnterDeviceLock();
	QR_Render::EnterDeviceLock();
	QR_Render::LeaveDeviceLock();
	QR_Render::LeaveDeviceLock();
	// Still held after two of three leaves.
	locExpectHeldUntil([] { QR_Render::LeaveDeviceLock(); });
}

TEST(QR_RenderLocks, AReleaseLetsAnotherThreadTakeBothLocksAndRestoresTheDepths)
{
	ourDeviceGuarded = 0;
	ourResourceGuarded = 0;
	QR_Render::EnterDeviceLock();
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	{
		QR_RenderLockRelease release;
		EXPECT_EQ(QR_RenderLockRelease::GetDeviceLockDepth(), 0);
		EXPECT_EQ(QR_RenderLockRelease::GetResourceLockDepth(), 0);
		// A loading thread takes both while this one waits for it.
		std::thread loader([] {
			QR_Render::EnterDeviceLock();
			QR_Render::EnterResourceLock();
			++ourDeviceGuarded;
			++ourResourceGuarded;
			QR_Render::LeaveResourceLock();
			QR_Render::LeaveDeviceLock();
		});
		loader.join();
	}
	EXPECT_EQ(QR_RenderLockRelease::GetDeviceLockDepth(), 2);
	EXPECT_EQ(QR_RenderLockRelease::GetResourceLockDepth(), 1);
	EXPECT_EQ(ourDeviceGuarded, 1);
	// Held again, until our last leave.
	locExpectHeldUntil([] {
		QR_Render::LeaveResourceLock();
		QR_Render::LeaveDeviceLock();
		QR_Render::LeaveDeviceLock();
	});

	// A thread that holds neither lock takes none back; Relock is once only.
	{
		QR_RenderLockRelease release;
		release.Relock();
		release.Relock();
		EXPECT_EQ(QR_RenderLockRelease::GetDeviceLockDepth(), 0);
		EXPECT_EQ(QR_RenderLockRelease::GetResourceLockDepth(), 0);
	}
	EXPECT_EQ(QR_RenderLockRelease::GetDeviceLockDepth(), 0);
}
