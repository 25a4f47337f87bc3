/*
 * Posts small tasks to supervisors, mostly through task groups, and checks that they run exactly
 * once, on a copy of their argument, and that refused posts leave the group's count alone. Wait
 * blocks until the group has nothing pending, after which the test reads the results without a
 * lock. Where work has to stay queued, a test first posts Hold, which occupies the single worker
 * until an event is set. Stopping is checked from both sides: queued tasks still run, later posts
 * fail.
 */
#include "QT_Mutex.h"
#include "QT_Supervisor.h"
#include "QT_TaskGroup.h"
#include "QT_Thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace
{
	const u32 TASK_COUNT = 10000;

	struct RunCounts
	{
		std::unique_ptr<std::atomic<u32>[]> myRuns{new std::atomic<u32>[TASK_COUNT]};
		RunCounts()
		{
			for (u32 i = 0; i < TASK_COUNT; ++i)
				myRuns[i] = 0;
		}
	};

	// Travels by value inside the task, so a temporary will do at the call; only the counts behind
	// the pointer must outlive the task.
	struct CountArgument
	{
		RunCounts* myCounts;
		u32 myIndex;
	};

	void CountRun(void* aArgument)
	{
		CountArgument* argument = static_cast<CountArgument*>(aArgument);
		argument->myCounts->myRuns[argument->myIndex].fetch_add(1);
	}

	struct ExtraArgument
	{
		std::atomic<u32>* myRuns;
	};

	void CountExtraRun(void* aArgument)
	{
		static_cast<ExtraArgument*>(aArgument)->myRuns->fetch_add(1);
	}

	// The assertion leaves this helper at the first wrong count, so one mistake does not print
	// thousands of messages.
	void ExpectEachRanOnce(const RunCounts& aCounts)
	{
		for (u32 i = 0; i < TASK_COUNT; ++i)
			ASSERT_EQ(aCounts.myRuns[i].load(), 1u) << "task " << i;
	}

	// The tasks write through a pointer to the local counts, so Wait must come before the counts
	// are read or go out of scope.
	void RunTenThousandThroughAGroup(QT_Supervisor* aSupervisor)
	{
		RunCounts counts;
		QT_TaskGroup group(aSupervisor);
		for (u32 i = 0; i < TASK_COUNT; ++i)
			ASSERT_TRUE(group.Post(&CountRun, CountArgument{&counts, i}));
		group.Wait();
		EXPECT_EQ(group.GetPendingCount(), 0);
		ExpectEachRanOnce(counts);
	}

	struct NameArgument
	{
		// A pointer to the whole array keeps its size: sizeof in ReadSystemName gives 16 and not
		// the size of a pointer.
		char (*myName)[16];
	};

	void ReadSystemName(void* aArgument)
	{
		NameArgument* argument = static_cast<NameArgument*>(aArgument);
		pthread_getname_np(pthread_self(), *argument->myName, sizeof(*argument->myName));
	}

	// Waits for the test's release; then tries to post once more into the group.
	struct HoldArgument
	{
		QT_Event* myRelease;
		std::atomic<u32>* myStarted;
		QT_TaskGroup* myGroup;
		bool* myPostResultFlag;
	};

	void Nothing(void*) {}

	void Hold(void* aArgument)
	{
		HoldArgument* argument = static_cast<HoldArgument*>(aArgument);
		argument->myStarted->fetch_add(1);
		argument->myRelease->WaitInfinite();
		// With a null myGroup the task only blocks. Otherwise the answer goes straight into the
		// test's flag, which must outlive the task.
		if (argument->myGroup)
			*argument->myPostResultFlag = argument->myGroup->Post(&Nothing, nullptr, 0);
	}
}

TEST(QT_Supervisor, TenThousandTasksOfAGroupEachRunExactlyOnce)
{
	QT_Supervisor supervisor("Counting", 4, 0);
	ASSERT_EQ(supervisor.GetRunningWorkerCount(), 4u);
	RunTenThousandThroughAGroup(&supervisor);
}

TEST(QT_Supervisor, ProcessSupervisorRunsTenThousandTasksAndIsRemovedAtShutdown)
{
	ASSERT_TRUE(QT_Supervisor::CreateProcessSupervisor());
	// A second creation is refused while the first supervisor exists.
	EXPECT_FALSE(QT_Supervisor::CreateProcessSupervisor());
	QT_Supervisor* supervisor = QT_Supervisor::GetProcessSupervisor();
	ASSERT_NE(supervisor, nullptr);
	EXPECT_EQ(supervisor->GetValue(), -1);
	EXPECT_EQ(supervisor->GetWorkerCount(), QT_Supervisor::ComputeWorkerCount(QT_GetProcessorCount()));
	EXPECT_STREQ(supervisor->GetWorkerName(0), "Task thread 0");
	RunTenThousandThroughAGroup(supervisor);

	QT_Supervisor::DestroyProcessSupervisor();
	EXPECT_EQ(QT_Supervisor::GetProcessSupervisor(), nullptr);
}

TEST(QT_Supervisor, AutomaticWorkerCountFollowsTheProcessors)
{
	struct Case
	{
		u32 myProcessors;
		u32 myWorkers;
	};
	// The expected count equals the processors up to 7, is two less at 8, 16 and 64, and is 128 at
	// 256, where two less would be 254.
	const Case cases[] = {{1, 1}, {2, 2}, {4, 4}, {7, 7}, {8, 6}, {16, 14}, {64, 62}, {256, 128}};
	for (const Case& c : cases)
		EXPECT_EQ(QT_Supervisor::ComputeWorkerCount(c.myProcessors), c.myWorkers) << c.myProcessors << " processors";
}

TEST(QT_Supervisor, WorkersAreNamedAfterTheSupervisorAndTheirIndex)
{
	struct Case
	{
		const char* myName;
		u32 myWorkers;
		const char* myLastWorker;
	};
	// A null name falls back to "Task thread". Indices start at 0, so three workers end with "Task
	// thread 2".
	const Case cases[] = {{nullptr, 3, "Task thread 2"}, {"TextureTask", 1, "TextureTask 0"}};
	for (const Case& c : cases)
	{
		QT_Supervisor supervisor(c.myName, c.myWorkers, 0);
		ASSERT_EQ(supervisor.GetWorkerCount(), c.myWorkers);
		EXPECT_STREQ(supervisor.GetWorkerName(c.myWorkers - 1), c.myLastWorker);
		EXPECT_EQ(supervisor.GetWorkerName(c.myWorkers), nullptr);
	}

	// The system thread carries the name too.
	QT_Supervisor single("TextureTask", 1, 0);
	// Linux keeps 15 characters and a terminator; "TextureTask 0" has 13 and comes back whole.
	char systemName[16] = {};
	QT_TaskGroup group(&single);
	ASSERT_TRUE(group.Post(&ReadSystemName, NameArgument{&systemName}));
	group.Wait();
	EXPECT_STREQ(systemName, "TextureTask 0");
}

TEST(QT_Supervisor, PostedArgumentIsACopy)
{
	struct Bytes
	{
		u8 myBytes[QT_TASK_ARGUMENT_SIZE];
	};
	// Static, so that the lambda below needs no capture and can serve as a plain function.
	static Bytes seen;
	QT_Supervisor supervisor("Copy", 1, 0);
	QT_Event release;
	release.Create();
	std::atomic<u32> started{0};
	QT_TaskGroup group(&supervisor);
	// Occupies the only worker, so the copying task is still queued when its argument is wiped.
	ASSERT_TRUE(group.Post(&Hold, HoldArgument{&release, &started, nullptr, nullptr}));

	Bytes argument;
	// Byte i holds i + 1, so zeros from the wiped original would show at byte 0 already, where 1
	// is expected.
	for (u32 i = 0; i < QT_TASK_ARGUMENT_SIZE; ++i)
		argument.myBytes[i] = static_cast<u8>(i + 1);
	ASSERT_TRUE(group.Post([](void* aArgument) { std::memcpy(&seen, aArgument, sizeof(seen)); }, argument));
	std::memset(&argument, 0, sizeof(argument));
	release.Set();
	group.Wait();
	for (u32 i = 0; i < QT_TASK_ARGUMENT_SIZE; ++i)
		ASSERT_EQ(seen.myBytes[i], i + 1) << "byte " << i;
}

TEST(QT_Supervisor, RefusedPostsLeaveTheGroupCountAlone)
{
	QT_Supervisor supervisor("Refuse", 1, 0);
	QT_TaskGroup group(&supervisor);
	// One byte more than a task can carry.
	u8 tooLarge[QT_TASK_ARGUMENT_SIZE + 1] = {};
	EXPECT_FALSE(group.Post(&Nothing, tooLarge, sizeof(tooLarge)));
	EXPECT_FALSE(QT_Supervisor::PostTask(&group, nullptr, &Nothing, nullptr, 0));
	EXPECT_FALSE(QT_Supervisor::PostTask(&group, &supervisor, nullptr, nullptr, 0));
	EXPECT_EQ(group.GetPendingCount(), 0);

	supervisor.Stop();
	EXPECT_FALSE(group.Post(&Nothing, nullptr, 0));
	EXPECT_EQ(group.GetPendingCount(), 0);
	// Returns only if no refused post raised the count; with the worker stopped, nothing would
	// bring it down again.
	group.Wait();
}

TEST(QT_Supervisor, StopRunsEveryQueuedTaskAndRefusesPostsFromThenOn)
{
	QT_Supervisor supervisor("Stop", 1, 0);
	RunCounts counts;
	QT_TaskGroup group(&supervisor);
	QT_Event release;
	release.Create();
	std::atomic<u32> started{0};
	// Starts true, so only a refused post from inside Hold can clear it.
	bool postDuringStopFlag = true;
	ASSERT_TRUE(group.Post(&Hold, HoldArgument{&release, &started, &group, &postDuringStopFlag}));
	const u32 queued = 100;
	for (u32 i = 0; i < queued; ++i)
		ASSERT_TRUE(group.Post(&CountRun, CountArgument{&counts, i}));

	// Once a post fails the port is closed: only then release the worker, so
	// that Stop surely begins with work still queued.
	// Their runs are counted apart: on a loaded machine the releaser may post
	// more of them than the counts' table holds before the port closes.
	u32 extra = 0;
	std::atomic<u32> extraRuns{0};
	std::thread releaser([&] {
		// Posted without a group, so these probes do not show in the group's pending count.
		while (QT_Supervisor::PostTask(nullptr, &supervisor, &CountExtraRun, ExtraArgument{&extraRuns}))
			++extra;
		release.Set();
	});
	// Stop has to refuse new posts before it waits for the worker: the worker sits in Hold until
	// the releaser meets a refusal and sets the event.
	supervisor.Stop();
	// The releaser alone writes extra, a plain integer; the join makes it readable here.
	releaser.join();

	EXPECT_FALSE(postDuringStopFlag);
	EXPECT_EQ(group.GetPendingCount(), 0);
	EXPECT_EQ(supervisor.GetRunningWorkerCount(), 0u);
	for (u32 i = 0; i < queued; ++i)
		ASSERT_EQ(counts.myRuns[i].load(), 1u) << "task " << i;
	// Slot 100 is the first one without a task, so it must still be 0.
	EXPECT_EQ(counts.myRuns[queued].load(), 0u);
	EXPECT_EQ(extraRuns.load(), extra);
}

TEST(QT_TaskGroup, WaitReturnsAtOnceWhenNothingIsPendingAndResetClearsTheCount)
{
	QT_Supervisor supervisor("Group", 2, 0);
	QT_TaskGroup group;
	EXPECT_EQ(group.GetSupervisor(), nullptr);
	// A group without a supervisor has nothing pending, so this must return instead of hanging.
	group.Wait();

	group.Reset(&supervisor);
	EXPECT_EQ(group.GetSupervisor(), &supervisor);
	RunCounts counts;
	ASSERT_TRUE(group.Post(&CountRun, CountArgument{&counts, 0}));
	group.Wait();
	EXPECT_EQ(group.GetPendingCount(), 0);
	EXPECT_EQ(counts.myRuns[0].load(), 1u);
	group.Wait();
}
