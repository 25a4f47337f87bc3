/*
 * Tests the ad-hoc network support against a fake library that counts calls and returns results
 * chosen by the test. The first test posts commands and runs each pass itself, the second covers
 * support without a library, and the third goes through Install, Start, Query, Stop and Unload
 * with the real ad-hoc thread. Test and fake share an AdHocCalls object, through which the test
 * sets results beforehand and reads the counts afterwards.
 */
#include "QN_AdHoc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
	// Calls of the library's operations, with the results the test chooses.
	struct AdHocCalls
	{
		// Atomic because the ad-hoc thread updates the counters and reads the results while the
		// test's thread uses them too.
		std::atomic<int> myStarts{0};
		std::atomic<int> myStops{0};
		std::atomic<int> myQueries{0};
		std::atomic<int> myInitializes{0};
		std::atomic<int> myShutdowns{0};
		std::atomic<bool> myStartResult{true};
		std::atomic<bool> myStopResult{true};
		std::atomic<bool> myQueryResult{true};
		std::atomic<int> myDeletes{0};
	};

	// The calls object is not owned, and the destructor still writes to it, so it must outlive the
	// fake. The tests declare it before the support object for that reason.
	class FakeAdHocLibrary : public QN_IAdHocLibrary
	{
	public:
		explicit FakeAdHocLibrary(AdHocCalls* aCalls) : myCalls(aCalls) {}
		~FakeAdHocLibrary() override { ++myCalls->myDeletes; }
		void Initialize() override { ++myCalls->myInitializes; }
		void Shutdown() override { ++myCalls->myShutdowns; }
		bool StartNetwork() override
		{
			++myCalls->myStarts;
			return myCalls->myStartResult;
		}
		bool StopNetwork() override
		{
			++myCalls->myStops;
			return myCalls->myStopResult;
		}
		bool IsConnected() override { return true; }
		// Stays false, so a true IsAvailable from QN_AdHoc must come from its own state.
		bool IsAvailable() override { return false; }
		bool RunQuery() override
		{
			++myCalls->myQueries;
			return myCalls->myQueryResult;
		}
		s32 GetQueryResult() override { return 42; }

	private:
		AdHocCalls* myCalls;
	};

	// Waits for the ad-hoc thread to finish the start command (a generous
	// bound that only a broken run reaches).
	bool WaitWhileConnecting(QN_AdHoc& aSupport)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		// Any other state ends the wait, a failed start included, so after a true result the
		// caller still has to check the state.
		while (aSupport.GetState() == QN_AdHoc::STATE_CONNECTING)
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			std::this_thread::yield();
		}
		return true;
	}
}

TEST(QN_AdHocTest, CommandPassSetsTheStateFromTheLibrarysAnswer)
{
	struct Case
	{
		const char* myName;
		s32 myStateBefore;
		s32 myCommand;
		bool myResult;
		s32 myStateAfter;
		int myLibraryCalls;
	};
	const Case cases[] = {
		{"start that works", QN_AdHoc::STATE_CONNECTING, QN_AdHocThread::COMMAND_ENABLE, true, QN_AdHoc::STATE_ENABLED, 1},
		{"start that fails", QN_AdHoc::STATE_CONNECTING, QN_AdHocThread::COMMAND_ENABLE, false, QN_AdHoc::STATE_FAILED, 1},
		{"stop that works", QN_AdHoc::STATE_ENABLED, QN_AdHocThread::COMMAND_DISABLE, true, QN_AdHoc::STATE_DISABLED, 1},
		{"stop that fails", QN_AdHoc::STATE_ENABLED, QN_AdHocThread::COMMAND_DISABLE, false, QN_AdHoc::STATE_FAILED, 1},
		{"query after a start", QN_AdHoc::STATE_ENABLED, QN_AdHocThread::COMMAND_QUERY, true, QN_AdHoc::STATE_ENABLED, 1},
		{"query that fails", QN_AdHoc::STATE_ENABLED, QN_AdHocThread::COMMAND_QUERY, false, QN_AdHoc::STATE_FAILED, 1},
		{"unknown command 7", QN_AdHoc::STATE_ENABLED, 7, false, QN_AdHoc::STATE_ENABLED, 0},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		AdHocCalls calls;
		// One column serves all three results, since a row's command uses at most one of them.
		calls.myStartResult = calls.myStopResult = calls.myQueryResult = test.myResult;
		QN_AdHoc support(new FakeAdHocLibrary(&calls));
		QN_AdHocThread thread(&support);
		support.SetState(test.myStateBefore);
		thread.Post(test.myCommand);
		// The pass runs on the test's own thread, so its effects can be checked at once without
		// waiting.
		thread.RunCommand();
		EXPECT_EQ(support.GetState(), test.myStateAfter);
		EXPECT_EQ(thread.GetCommand(), QN_AdHocThread::COMMAND_NONE);
		EXPECT_EQ(calls.myStarts + calls.myStops + calls.myQueries, test.myLibraryCalls);
	}

	// Without an interface a pass leaves the command for later.
	QN_AdHoc empty(nullptr);
	QN_AdHocThread thread(&empty);
	thread.Post(QN_AdHocThread::COMMAND_ENABLE);
	thread.RunCommand();
	EXPECT_EQ(thread.GetCommand(), QN_AdHocThread::COMMAND_ENABLE);
}

TEST(QN_AdHocTest, WithoutTheLibraryThereIsNoSupport)
{
	// Expects that Load finds no library on the machine running the test; Unload must then cope
	// with nothing loaded.
	QN_AdHoc::Load();
	EXPECT_EQ(QN_AdHoc::Get(), nullptr);
	QN_AdHoc::Unload();

	QN_AdHoc support(nullptr);
	EXPECT_FALSE(support.Start());
	EXPECT_FALSE(support.Stop());
	EXPECT_EQ(support.Query(), 0);
	EXPECT_FALSE(support.IsConnected());
	EXPECT_FALSE(support.IsAvailable());
	EXPECT_EQ(support.GetState(), QN_AdHoc::STATE_DISABLED);
}

TEST(QN_AdHocTest, StartQueryAndStopRunOnTheAdHocThread)
{
	AdHocCalls calls;
	ASSERT_TRUE(QN_AdHoc::Install(new FakeAdHocLibrary(&calls)));
	QN_AdHoc* support = QN_AdHoc::Get();
	ASSERT_NE(support, nullptr);
	EXPECT_EQ(calls.myInitializes, 1);
	EXPECT_FALSE(QN_AdHoc::Install(new FakeAdHocLibrary(&calls))) << "one support object per process";
	// Install deleted the library it refused, so a caller must not use or free it after a false
	// result.
	EXPECT_EQ(calls.myDeletes, 1);

	EXPECT_FALSE(support->Stop()) << "stop in state 0 returns at once";
	EXPECT_EQ(support->Query(), 0);

	ASSERT_TRUE(support->Start());
	// The ad-hoc thread may already have finished the first start here, so the refusal has to hold
	// in the enabled state as well.
	EXPECT_FALSE(support->Start()) << "a second start while the first runs posts nothing";
	ASSERT_TRUE(WaitWhileConnecting(*support));
	EXPECT_EQ(support->GetState(), QN_AdHoc::STATE_ENABLED);
	EXPECT_EQ(calls.myStarts, 1);
	EXPECT_TRUE(support->IsAvailable()) << "enabled counts as available";
	EXPECT_TRUE(support->IsConnected());

	EXPECT_EQ(support->Query(), 42);
	EXPECT_EQ(support->GetState(), QN_AdHoc::STATE_ENABLED);
	calls.myQueryResult = false;
	EXPECT_EQ(support->Query(), 0);
	EXPECT_EQ(support->GetState(), QN_AdHoc::STATE_FAILED);

	// The failed query left STATE_FAILED; setting the state back gives Stop an enabled network to
	// stop.
	support->SetState(QN_AdHoc::STATE_ENABLED);
	EXPECT_TRUE(support->Stop());
	EXPECT_EQ(support->GetState(), QN_AdHoc::STATE_DISABLED);

	ASSERT_TRUE(support->Start());
	ASSERT_TRUE(WaitWhileConnecting(*support));
	QN_AdHoc::Unload();
	EXPECT_EQ(QN_AdHoc::Get(), nullptr);
	// The first of the two stops came from the Stop call above.
	EXPECT_EQ(calls.myStops, 2) << "unloading stops the network it enabled";
	EXPECT_EQ(calls.myShutdowns, 1);
	// One delete is the refused library, the other the installed one.
	EXPECT_EQ(calls.myDeletes, 2);
}
