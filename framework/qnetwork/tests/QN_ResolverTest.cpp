/*
 * Tests name resolution as a caller sees it: Resolve is called again and again and returns PENDING
 * until a background thread has an answer. The fixture replaces the host names and the clock, so
 * look-ups can be counted and retry pauses pass in scripted time.
 */
#include "QN_Resolver.h"

#include "QN_HostLookup.h"
#include "QN_WinsockNet.h"

#include "QN_HostNamesTest.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

using namespace QN_Test;

namespace
{
	class QN_ResolverThread : public ::testing::Test
	{
	protected:
		// Stops the thread while the log, clock and names it uses still exist; the members are
		// destroyed only after this.
		void TearDown() override { QN_Resolver::Shutdown(); }

		ThreadedLogCapture myLog;
		ScriptedNetClock myClock;
		TestHostNames myNames;
	};

	// Asking again is the only way to learn the answer, so each poll is a full Resolve call. If
	// the wait runs out, PENDING is returned and the caller's comparison fails too.
	QN_Resolver::State WaitForAnswer(const char* aName, u16 aPort, sockaddr_in& anAddressOut)
	{
		QN_Resolver::State state = QN_Resolver::PENDING;
		EXPECT_TRUE(WaitFor([&] { return (state = QN_Resolver::Resolve(aName, aPort, anAddressOut)) != QN_Resolver::PENDING; }));
		return state;
	}

	TEST_F(QN_ResolverThread, DottedAddressAnswersAtOnceWithoutAThread)
	{
		sockaddr_in address;
		EXPECT_EQ(QN_Resolver::RESOLVED, QN_Resolver::Resolve("10.1.2.3", 4000, address));
		EXPECT_EQ(AF_INET, address.sin_family);
		EXPECT_EQ(htons(4000), address.sin_port);
		EXPECT_EQ(htonl(0x0A010203), address.sin_addr.s_addr);
		EXPECT_FALSE(QN_Resolver::IsRunning());
		EXPECT_EQ(0, ourLookupCount.load());
	}

	TEST_F(QN_ResolverThread, HostNameGoesFromPendingToResolvedAndEachCallerGetsItsPort)
	{
		sockaddr_in address;
		EXPECT_EQ(QN_Resolver::PENDING, QN_Resolver::Resolve("game.loop.test", 1000, address));
		EXPECT_TRUE(QN_Resolver::IsRunning());
		// The address was not initialised here, so a zero family shows that a pending call clears
		// it.
		EXPECT_EQ(0, address.sin_family);
		EXPECT_EQ(QN_Resolver::PENDING, QN_Resolver::Resolve("game.loop.test", 2000, address));
		ASSERT_EQ(QN_Resolver::RESOLVED, WaitForAnswer("game.loop.test", 2000, address));
		EXPECT_EQ(htons(2000), address.sin_port);
		EXPECT_EQ(htonl(INADDR_LOOPBACK), address.sin_addr.s_addr);
		// The stored answer belongs to the name alone; the port is filled in from each call's
		// argument.
		ASSERT_EQ(QN_Resolver::RESOLVED, QN_Resolver::Resolve("game.loop.test", 1000, address));
		EXPECT_EQ(htons(1000), address.sin_port);
		// One look-up served both.
		EXPECT_EQ(1, ourLookupCount.load());
		EXPECT_EQ(1, myLog.CountContaining("looking up game.loop.test"));
		EXPECT_EQ(1, myLog.CountContaining("Looked up game.loop.test ok."));
		// Case counts: another name.
		EXPECT_EQ(QN_Resolver::PENDING, QN_Resolver::Resolve("GAME.loop.test", 1000, address));
	}

	// Error 11001 is final: one look-up is enough, and the failure is remembered for later calls.
	// Error 11002 in the next test means try again and is repeated.
	TEST_F(QN_ResolverThread, UnknownNameFailsAtTheFirstAnswer)
	{
		sockaddr_in address;
		EXPECT_EQ(QN_Resolver::PENDING, QN_Resolver::Resolve("missing.test", 80, address));
		EXPECT_EQ(QN_Resolver::FAILED, WaitForAnswer("missing.test", 80, address));
		EXPECT_EQ(1, ourLookupCount.load());
		EXPECT_EQ(1, myLog.CountContaining("Could not lookup missing.test. Errorcode 11001"));
		EXPECT_EQ(QN_Resolver::FAILED, QN_Resolver::Resolve("missing.test", 80, address));
	}

	TEST_F(QN_ResolverThread, NameThatKeepsFailingForAPassingReasonFailsAfterTheFifthTry)
	{
		sockaddr_in address;
		u32 start = myClock.myMilliseconds.load();
		EXPECT_EQ(QN_Resolver::PENDING, QN_Resolver::Resolve("flaky.test", 80, address));
		EXPECT_EQ(QN_Resolver::FAILED, WaitForAnswer("flaky.test", 80, address));
		EXPECT_EQ(5, ourLookupCount.load());
		EXPECT_EQ(5, myLog.CountContaining("looking up flaky.test"));
		// The five tries each log their start, but the failure is logged once, after the last.
		EXPECT_EQ(1, myLog.CountContaining("Could not lookup flaky.test. Errorcode 11002"));
		// 0 + 1 + 2 + 3 + 4 seconds of back-off, beside the 50 ms pauses.
		EXPECT_GE(myClock.myMilliseconds.load() - start, 10000u + 5 * 50u);
	}

	// The system's lookup answers the reserved domain "invalid" itself: the
	// name service is not asked (offline it answered "try again" and the
	// retries held every name queued behind for seconds).
	TEST(QN_HostLookup, NamesOfTheReservedDomainInvalidAreUnknownAtOnce)
	{
		// A subdomain, other letter case with a trailing dot, and the bare domain must be treated
		// alike.
		for (const char* name : {"vornhold.invalid", "status.vornhold.INVALID.", "invalid"})
		{
			u32 address = 0;
			EXPECT_EQ(QN_LookupHostName(name, address), QN_WSAHOST_NOT_FOUND) << name;
		}
	}

	TEST_F(QN_ResolverThread, ShutdownOfTheNetworkEndsTheThread)
	{
		sockaddr_in address;
		ASSERT_TRUE(QN_WinsockNet::Create());
		// The answer does not matter; the call is there to start the thread. TearDown then shuts
		// the resolver down once more, so a second Shutdown has to be harmless.
		QN_Resolver::Resolve("game.loop.test", 1, address);
		EXPECT_TRUE(QN_Resolver::IsRunning());
		EXPECT_TRUE(QN_WinsockNet::Destroy());
		EXPECT_FALSE(QN_Resolver::IsRunning());
	}
}
