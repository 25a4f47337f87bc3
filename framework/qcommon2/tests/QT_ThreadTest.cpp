/*
 * Runs small thread subclasses to check starting, naming, processor choice, registration,
 * suspension and deletion. Threads are made with new and given up through StopAndDelete, which
 * lets Run end and then destroys the object, so the pointer is dead afterwards. For that reason
 * they report into an Observed record that the test owns and can still read. WaitForRounds makes
 * sure a thread has reached its loop before the test acts on it. Tests that change the global
 * thread settings put the defaults back when they end.
 */
#include "QT_Mutex.h"
#include "QT_Thread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace
{
	// Runs until asked to stop, counting its rounds; reports its own state
	// into fields owned by the test so they outlive the object.
	struct Observed
	{
		std::atomic<u64> myRounds{0};
		std::atomic<bool> myLeftRunFlag{false};
		std::atomic<bool> myDeletedFlag{false};
		std::atomic<u32> myIndex{0xFFFFFFFF};
		// This and the affinity are plain fields: they are written before the first round is
		// counted, so a test may read them once it has seen a round.
		char mySystemName[16] = {};
		cpu_set_t myAffinity;
	};

	class CountingThread : public QT_Thread
	{
	public:
		explicit CountingThread(Observed& aObserved, QT_Event* aGo = nullptr)
			: myObserved(aObserved), myGo(aGo) {}
		~CountingThread() override { myObserved.myDeletedFlag = true; }

		void Run() override
		{
			// A thread given an event stands here until the test lets it go, so name and affinity
			// are not read too early.
			if (myGo)
				myGo->WaitInfinite();
			pthread_getname_np(pthread_self(), myObserved.mySystemName, sizeof(myObserved.mySystemName));
			CPU_ZERO(&myObserved.myAffinity);
			// Pid 0 means the calling thread, so this is the thread's own mask and not that of the
			// main thread.
			sched_getaffinity(0, sizeof(myObserved.myAffinity), &myObserved.myAffinity);
			myObserved.myIndex = QT_GetThreadIndex();
			while (!IsStopRequested())
			{
				myObserved.myRounds.fetch_add(1);
				sched_yield();
			}
			myObserved.myLeftRunFlag = true;
		}

	private:
		Observed& myObserved;
		QT_Event* myGo;
	};

	// Returns from Run at once.
	class ShortThread : public QT_Thread
	{
	public:
		explicit ShortThread(Observed& aObserved) : myObserved(aObserved) {}
		~ShortThread() override { myObserved.myDeletedFlag = true; }
		void Run() override { myObserved.myLeftRunFlag = true; }

	private:
		Observed& myObserved;
	};

	// Waits for a count strictly above aAbove: 0 asks for the first round, a count read earlier
	// for at least one more.
	void WaitForRounds(const Observed& aObserved, u64 aAbove)
	{
		while (aObserved.myRounds.load() <= aAbove)
			sched_yield();
	}

	struct DefaultThreadSettings
	{
		// A destructor, so the defaults come back even when a failed assertion leaves the test
		// early.
		~DefaultThreadSettings() { QT_InitThreads(QT_ThreadSettings()); }
	};
}

TEST(QT_Thread, KeepsThreadsOffTheFirstTwoProcessorsOnlyAboveSevenWithoutTheSwitch)
{
	struct Case
	{
		u32 myProcessors;
		bool myNoMaskingFlag;
		u32 myFirst;
	};
	// The step lies between 7 and 8 processors: 7 gives 0, 8 gives 2. With the switch on, the
	// answer is 0 at each size listed.
	const Case cases[] = {
		{1, false, 0}, {2, false, 0}, {4, false, 0}, {7, false, 0}, {8, false, 2}, {16, false, 2}, {64, false, 2},
		{256, false, 2}, {1, true, 0}, {2, true, 0}, {4, true, 0}, {8, true, 0}, {16, true, 0}, {64, true, 0},
		{256, true, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(QT_GetFirstThreadProcessor(c.myProcessors, c.myNoMaskingFlag), c.myFirst)
			<< c.myProcessors << " processors, noaffinitymasking " << c.myNoMaskingFlag;
}

TEST(QT_Thread, StartedThreadRunsOnTheProcessorsTheSettingsAllow)
{
	DefaultThreadSettings restore;
	u32 processors = QT_GetProcessorCount();
	cpu_set_t processAffinity;
	CPU_ZERO(&processAffinity);
	// The mask of the test thread is what a new thread inherits when its affinity is not changed.
	ASSERT_EQ(sched_getaffinity(0, sizeof(processAffinity), &processAffinity), 0);

	for (bool noMaskingFlag : {false, true})
	{
		QT_ThreadSettings settings;
		settings.myNoAffinityMaskingFlag = noMaskingFlag;
		QT_InitThreads(settings);
		u32 first = QT_GetFirstThreadProcessor(processors, noMaskingFlag);

		Observed observed;
		QT_Event go;
		go.Create();
		CountingThread* thread = new CountingThread(observed, &go);
		ASSERT_TRUE(thread->Start());
		// Start has set the affinity before it returned.
		go.Set();
		WaitForRounds(observed, 0);
		thread->StopAndDelete();

		for (u32 cpu = 0; cpu < processors && cpu < CPU_SETSIZE; ++cpu)
		{
			// With first = 2, processors 0 and 1 must be off and the others on. With first = 0 the
			// thread must show the mask taken above.
			bool expectedFlag = first > 0 ? cpu >= first : CPU_ISSET(cpu, &processAffinity) != 0;
			EXPECT_EQ(CPU_ISSET(cpu, &observed.myAffinity) != 0, expectedFlag)
				<< "processor " << cpu << ", noaffinitymasking " << noMaskingFlag;
		}
	}
}

TEST(QT_Thread, SystemThreadCarriesTheFirstFifteenCharactersOfItsName)
{
	struct Case
	{
		const char* myName;
		const char* mySystemName;
	};
	// The last name has 17 characters, so its "12" is cut off; the other two have 13 and fit.
	const Case cases[] = {
		{"Task thread 3", "Task thread 3"},
		{"TextureTask 0", "TextureTask 0"},
		{"QT_PooledThread12", "QT_PooledThread"},
	};
	for (const Case& c : cases)
	{
		Observed observed;
		CountingThread* thread = new CountingThread(observed);
		// Set before Start, so that the thread already carries the name when Run reads it.
		thread->SetSystemThreadName(c.myName);
		ASSERT_TRUE(thread->Start());
		WaitForRounds(observed, 0);
		thread->StopAndDelete();
		EXPECT_STREQ(observed.mySystemName, c.mySystemName);
	}
}

TEST(QT_Thread, StopAndDeleteReturnsOnlyAfterRunHasEnded)
{
	Observed observed;
	CountingThread* thread = new CountingThread(observed);
	// A thread that has not been started reports a stop request; Start clears it, as the check
	// further down shows.
	EXPECT_TRUE(thread->IsStopRequested());
	ASSERT_TRUE(thread->Start());
	WaitForRounds(observed, 0);
	EXPECT_TRUE(thread->IsRunning());
	EXPECT_FALSE(thread->IsStopRequested());
	thread->StopAndDelete();
	EXPECT_TRUE(observed.myLeftRunFlag);
	EXPECT_TRUE(observed.myDeletedFlag);
}

TEST(QT_Thread, StopAndDeleteOfAThreadThatLeftRunDeletesIt)
{
	Observed observed;
	ShortThread* thread = new ShortThread(observed);
	ASSERT_TRUE(thread->Start());
	// Leaving Run does not delete the object, so it may still be asked here and has to be deleted
	// below.
	while (thread->IsRunning())
		sched_yield();
	EXPECT_TRUE(observed.myLeftRunFlag);
	thread->StopAndDelete();
	EXPECT_TRUE(observed.myDeletedFlag);
}

TEST(QT_Thread, StopAndDeleteOfANeverStartedThreadDeletesIt)
{
	Observed observed;
	ShortThread* thread = new ShortThread(observed);
	// No Run has to be waited for, so only the destructor leaves its mark.
	thread->StopAndDelete();
	EXPECT_FALSE(observed.myLeftRunFlag);
	EXPECT_TRUE(observed.myDeletedFlag);
}

TEST(QT_Thread, StartingARunningThreadAgainIsRefused)
{
	Observed observed;
	CountingThread* thread = new CountingThread(observed);
	ASSERT_TRUE(thread->Start());
	// The refused call must leave the first run untouched, as it is still stopped and deleted in
	// the normal way.
	EXPECT_FALSE(thread->Start());
	thread->StopAndDelete();
}

TEST(QT_Thread, RunningThreadsAreRegisteredUntilTheyEnd)
{
	// Compared as a difference, so threads registered before this test do not matter.
	u32 before = QT_GetRegisteredThreadCount();
	Observed first, second;
	CountingThread* a = new CountingThread(first);
	CountingThread* b = new CountingThread(second);
	ASSERT_TRUE(a->Start());
	ASSERT_TRUE(b->Start());
	WaitForRounds(first, 0);
	WaitForRounds(second, 0);
	EXPECT_EQ(QT_GetRegisteredThreadCount(), before + 2);
	EXPECT_NE(a->GetThreadId(), 0u);
	EXPECT_NE(a->GetThreadId(), b->GetThreadId());
	a->StopAndDelete();
	b->StopAndDelete();
	EXPECT_EQ(QT_GetRegisteredThreadCount(), before);
}

TEST(QT_Thread, SuspendedThreadStandsStillUntilResumed)
{
	Observed observed;
	CountingThread* thread = new CountingThread(observed);
	ASSERT_TRUE(thread->Start());
	WaitForRounds(observed, 0);

	thread->Suspend();
	// Suspends nest: two of them need two resumes.
	thread->Suspend();
	EXPECT_EQ(thread->GetSuspendCount(), 2);
	// Relies on Suspend returning only once the thread stands still; a round counted after this
	// read would fail the comparison.
	u64 frozen = observed.myRounds.load();
	// Gives a thread that was still running ample turns to count a round and be noticed.
	for (int i = 0; i < 2000; ++i)
		sched_yield();
	EXPECT_EQ(observed.myRounds.load(), frozen);

	thread->Resume();
	for (int i = 0; i < 2000; ++i)
		sched_yield();
	EXPECT_EQ(observed.myRounds.load(), frozen) << "one resume of two suspends must not thaw it";

	thread->Resume();
	WaitForRounds(observed, frozen);
	thread->StopAndDelete();
	EXPECT_TRUE(observed.myLeftRunFlag);
}

TEST(QT_Thread, SuspendOtherThreadsFreezesAllButTheGivenOne)
{
	Observed kept, frozen;
	CountingThread* keptThread = new CountingThread(kept);
	CountingThread* frozenThread = new CountingThread(frozen);
	ASSERT_TRUE(keptThread->Start());
	ASSERT_TRUE(frozenThread->Start());
	WaitForRounds(kept, 0);
	WaitForRounds(frozen, 0);

	QT_SuspendOtherThreads(keptThread->GetThreadId());
	EXPECT_EQ(keptThread->GetSuspendCount(), 0);
	EXPECT_EQ(frozenThread->GetSuspendCount(), 1);
	u64 frozenRounds = frozen.myRounds.load();
	u64 keptRounds = kept.myRounds.load();
	// Progress of the kept thread shows that time has passed in which the other one could have
	// moved.
	WaitForRounds(kept, keptRounds);
	EXPECT_EQ(frozen.myRounds.load(), frozenRounds);

	// A frozen thread cannot see the stop request and leave Run, so it is resumed before it is
	// deleted.
	frozenThread->Resume();
	keptThread->StopAndDelete();
	frozenThread->StopAndDelete();
}

TEST(QT_Thread, ThreadIndexIsStablePerThreadAndDistinctBetweenThreads)
{
	u32 mine = QT_GetThreadIndex();
	EXPECT_EQ(QT_GetThreadIndex(), mine);
	Observed first, second;
	CountingThread* a = new CountingThread(first);
	CountingThread* b = new CountingThread(second);
	ASSERT_TRUE(a->Start());
	ASSERT_TRUE(b->Start());
	WaitForRounds(first, 0);
	// Both threads are alive at this point, so neither can have taken over an index the other gave
	// up.
	WaitForRounds(second, 0);
	a->StopAndDelete();
	b->StopAndDelete();
	EXPECT_NE(first.myIndex.load(), mine);
	EXPECT_NE(second.myIndex.load(), mine);
	EXPECT_NE(first.myIndex.load(), second.myIndex.load());
}

TEST(QT_Thread, SingleCoreSwitchMakesTheMachineSingleCore)
{
	DefaultThreadSettings restore;
	QT_ThreadSettings settings;
	settings.mySingleCoreFlag = true;
	QT_InitThreads(settings);
	EXPECT_TRUE(QT_IsSingleCore());
	EXPECT_TRUE(QC_IsSingleCore());

	QT_InitThreads(QT_ThreadSettings());
	cpu_set_t set;
	CPU_ZERO(&set);
	ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
	// Without the switch the allowed processors decide: a process bound to one processor counts as
	// single core even on a larger machine.
	EXPECT_EQ(QT_IsSingleCore(), CPU_COUNT(&set) == 1);
}
