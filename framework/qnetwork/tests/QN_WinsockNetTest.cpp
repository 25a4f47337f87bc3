/*
 * Checks the layer that gives POSIX sockets Winsock's behaviour. The error tests cover the texts,
 * the translation of system errors and the last error a failed call leaves behind. The teardown
 * tests follow a socket from the request to close it until its descriptor is gone, first by
 * draining it directly and then through the background thread. The clock test shows that network
 * time comes from whichever clock is installed.
 */
#include "QN_WinsockNet.h"

#include "QN_Packet.h"

#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>

using namespace QN_Test;

namespace
{
	struct ErrorTextCase
	{
		s32 myCode;
		const char* myText;
	};

	TEST(QN_WinsockNetErrors, TextNamesTheCodeAndDescribesIt)
	{
		const ErrorTextCase cases[] = {
			{10035, "WSAEWOULDBLOCK (10035) : A non-blocking socket operation could not be completed immediately."},
			{10054, "WSAECONNRESET (10054) : An existing connection was forcibly closed by the remote host."},
			{10040, "WSAEMSGSIZE (10040) : A message sent on a datagram socket was larger than the internal message buffer or some "
					"other network limit, or the buffer used to receive a datagram into was smaller than the datagram itself."},
			{10067, "WSAEPROCLIM (10067) :  A Windows Sockets implementation may have a limit on the number of applications that may "
					"use it simultaneously."},
			{12345, "Unknown code: 12345"},
			{-3, "Unknown code: -3"},
		};
		for (const ErrorTextCase& entry : cases)
			EXPECT_STREQ(entry.myText, QN_WinsockNet::GetErrorText(entry.myCode)) << entry.myCode;
		// The names keep Winsock's own spelling.
		EXPECT_EQ(0, std::strncmp(QN_WinsockNet::GetErrorText(10038), "WSAENOTSOCK (10038L) : ", 23));
		EXPECT_EQ(0, std::strncmp(QN_WinsockNet::GetErrorText(11024), "WSA_QOS_EUNKOWNPSOBJ (11024) : ", 31));
	}

	TEST(QN_WinsockNetErrors, EveryListedCodeHasItsOwnText)
	{
		// Inclusive ranges of the codes that have a text. They add up to 1 + 1 + 2 + 1 + 1 + 37 +
		// 3 + 12 + 24 = 82, the total checked at the end.
		const s32 ranges[][2] = {{10004, 10004}, {10009, 10009}, {10013, 10014}, {10022, 10022}, {10024, 10024},
			{10035, 10071}, {10091, 10093}, {10101, 10112}, {11001, 11024}};
		int known = 0;
		for (const auto& range : ranges)
		{
			for (s32 code = range[0]; code <= range[1]; ++code)
			{
				std::string text = QN_WinsockNet::GetErrorText(code);
				std::string number = "(" + std::to_string(code) + (code == 10038 ? "L" : "") + ") : ";
				EXPECT_NE(std::string::npos, text.find(number)) << text;
				// Searching backwards from position 0 can only match at the very start, so this
				// tests for a prefix.
				EXPECT_EQ(0u, text.rfind("WSA", 0)) << text;
				++known;
			}
		}
		EXPECT_EQ(82, known);
	}

	TEST(QN_WinsockNetErrors, SystemErrorsBecomeWinsockCodes)
	{
		// Several system errors may share one code: EPIPE counts as a reset like ECONNRESET.
		// EXDEV, which no socket call is expected to give, shows the fallback for unlisted values,
		// and 0 stays 0.
		const s32 cases[][2] = {
			{EAGAIN, QN_WSAEWOULDBLOCK},
			{EINPROGRESS, QN_WSAEWOULDBLOCK},
			{ECONNRESET, QN_WSAECONNRESET},
			{EPIPE, QN_WSAECONNRESET},
			{ECONNREFUSED, QN_WSAECONNREFUSED},
			{EADDRINUSE, QN_WSAEADDRINUSE},
			{ENOTCONN, QN_WSAENOTCONN},
			{EBADF, QN_WSAEBADF},
			{ETIMEDOUT, QN_WSAETIMEDOUT},
			{0, 0},
			{EXDEV, QN_WSASYSCALLFAILURE},
		};
		for (const auto& entry : cases)
			EXPECT_EQ(entry[1], QN_WinsockNet::ErrorFromErrno(entry[0])) << entry[0];

		const s32 nameCases[][2] = {
			{EAI_NONAME, QN_WSAHOST_NOT_FOUND},
			{EAI_AGAIN, QN_WSATRY_AGAIN},
			{EAI_FAIL, QN_WSANO_RECOVERY},
			{0, 0},
		};
		for (const auto& entry : nameCases)
			EXPECT_EQ(entry[1], QN_WinsockNet::ErrorFromAddrInfo(entry[0])) << entry[0];
	}

	TEST(QN_WinsockNetCalls, AFailedCallLeavesItsCodeAsTheThreadsLastError)
	{
		char byte = 0;
		EXPECT_EQ(QN_SOCKET_ERROR, qn_recv(-1, &byte, 1, 0));
		EXPECT_EQ(QN_WSAEBADF, QN_WinsockNet::GetLastError());

		SocketPair pair;
		// The 1 makes the socket non-blocking; otherwise the read below would wait for data
		// instead of failing.
		ASSERT_EQ(0, qn_ioctlsocket(pair.mySecond, 1));
		EXPECT_EQ(QN_SOCKET_ERROR, qn_recv(pair.mySecond, &byte, 1, 0));
		EXPECT_EQ(QN_WSAEWOULDBLOCK, QN_WinsockNet::GetLastError());
		EXPECT_EQ(1, qn_send(pair.myFirst, "x", 1, 0));
		ASSERT_TRUE(WaitReadable(pair.mySecond));
		EXPECT_EQ(1, qn_recv(pair.mySecond, &byte, 1, 0));
		EXPECT_EQ('x', byte);

		// A send to a peer that has gone is an error result, not a signal
		// that ends the process.
		linger hardClose = {1, 0};
		setsockopt(pair.myFirst, SOL_SOCKET, SO_LINGER, &hardClose, sizeof(hardClose));
		close(pair.myFirst);
		pair.myFirst = -1;
		ASSERT_TRUE(WaitReadable(pair.mySecond));
		s32 result = 0;
		// A few tries are allowed in case an early send is still accepted. Whether the system then
		// says ECONNRESET or EPIPE, the translated code is the same.
		for (int i = 0; i < 4 && result >= 0; ++i)
			result = qn_send(pair.mySecond, "y", 1, 0);
		EXPECT_EQ(QN_SOCKET_ERROR, result);
		EXPECT_EQ(QN_WSAECONNRESET, QN_WinsockNet::GetLastError());
	}

	struct DrainCase
	{
		const char* myName;
		bool myPeerClosesFlag;
		bool myPeerSendsFlag;
		// Both the result expected from DrainAndCloseSocket and, less one, the number of sleeps.
		s32 myReads;
	};

	TEST(QN_WinsockNetTeardown, SocketIsClosedWhenThePeerClosesOrAfterTheTenthRead)
	{
		const DrainCase cases[] = {
			{"peer closed", true, false, 1},
			{"peer silent", false, false, 10},
			{"peer keeps sending", false, true, 10},
		};
		for (const DrainCase& entry : cases)
		{
			ThreadedLogCapture log;
			// Takes the place of the network clock, so the pauses between reads are only counted
			// and cost no real time.
			ScriptedNetClock clock;
			SocketPair pair;
			// DrainAndCloseSocket closes the descriptor itself, so the pair must give it up or its
			// destructor would close it a second time.
			QN_SocketHandle socket = pair.TakeSecond();
			ASSERT_EQ(0, qn_ioctlsocket(socket, 1));
			if (entry.myPeerSendsFlag)
			{
				ASSERT_EQ(3, send(pair.myFirst, "abc", 3, 0));
			}
			if (entry.myPeerClosesFlag)
			{
				shutdown(pair.myFirst, SHUT_WR);
				// Peeking sees the end of the stream without consuming it. It has to have arrived
				// before the drain begins, or the first read would find nothing and the count
				// would exceed 1.
				ASSERT_TRUE(WaitFor([&] { char b; return recv(socket, &b, 1, MSG_PEEK | MSG_DONTWAIT) == 0; }));
			}
			else if (entry.myPeerSendsFlag)
			{
				ASSERT_TRUE(WaitReadable(socket));
			}

			EXPECT_EQ(entry.myReads, QN_WinsockNet::DrainAndCloseSocket(socket)) << entry.myName;
			// 100 ms between two reads, none after the last.
			EXPECT_EQ(u32(entry.myReads - 1), clock.mySleeps.load()) << entry.myName;
			EXPECT_EQ(1, log.CountContaining("Deleting socket " + std::to_string(socket))) << entry.myName;
			// The descriptor is gone.
			EXPECT_EQ(-1, fcntl(socket, F_GETFD)) << entry.myName;
		}
	}

	TEST(QN_WinsockNetTeardown, StartUpTeardownAndShutdown)
	{
		ThreadedLogCapture log;
		ScriptedNetClock clock;
		EXPECT_TRUE(QN_WinsockNet::Create());
		// A second Create succeeds as well, yet the single Destroy further down is enough to stop
		// the network.
		EXPECT_TRUE(QN_WinsockNet::Create());
		EXPECT_TRUE(QN_WinsockNet::IsStarted());
		QN_WinsockNet::PostInitialize();
		EXPECT_EQ(1, log.CountContaining("Winsock initialization complete."));

		SocketPair pair;
		QN_SocketHandle socket = pair.TakeSecond();
		ASSERT_EQ(0, qn_ioctlsocket(socket, 1));
		QN_WinsockNet::InitiateGracefulSocketTeardown(socket);
		EXPECT_EQ(1, log.CountContaining("Queuing " + std::to_string(socket) + " for deletion"));
		// The peer sees the end of the stream at once, and closes its side.
		char byte;
		ASSERT_TRUE(WaitReadable(pair.myFirst));
		// Our sending direction is closed as soon as teardown begins, though the descriptor stays
		// open until the peer closes too.
		EXPECT_EQ(0, recv(pair.myFirst, &byte, 1, 0));
		close(pair.myFirst);
		pair.myFirst = -1;
		// The closing happens on the teardown thread, so its log line has to be waited for.
		ASSERT_TRUE(WaitFor([&] { return log.CountContaining("Deleting socket " + std::to_string(socket)) == 1; }));

		// No socket: only its log line.
		QN_WinsockNet::InitiateGracefulSocketTeardown(QN_INVALID_SOCKET);
		EXPECT_EQ(0, log.CountContaining("Queuing 4294967295"));

		// Packets given back while the network ran stay in the pool until
		// its shutdown.
		QN_Packet* packet = QN_PacketPool::Get(1364);
		QN_PacketPool::Release(packet);
		// At least one, since other packets may already lie in the pool.
		EXPECT_LE(1, QN_PacketPool::GetFreeCount());

		EXPECT_TRUE(QN_WinsockNet::Destroy());
		EXPECT_FALSE(QN_WinsockNet::IsStarted());
		EXPECT_EQ(0, QN_PacketPool::GetFreeCount());
		EXPECT_EQ(1, log.CountContaining("Shutting down QN_WinsockNet::SocketTeardownThread."));
		EXPECT_EQ(1, log.CountContaining("Shutting down thread."));
		// Each set-up operation begins with its entry line.
		const char* entries[] = {"Create()", "PostInitialize()", "Destroy()"};
		for (const char* entry : entries)
		{
			int found = 0;
			for (const std::string& line : log.Lines())
			{
				// Matches lines that start with the source file's name and end in "): " plus the
				// entry. The length test comes first because the subtraction is unsigned and would
				// wrap on a shorter line.
				bool entryFlag = line.rfind("qn_winsocknet.cpp(", 0) == 0 && line.size() > std::strlen(entry) + 3 &&
					line.compare(line.size() - std::strlen(entry) - 3, std::string::npos, std::string("): ") + entry) == 0;
				found += entryFlag ? 1 : 0;
			}
			// Create ran twice above, the other two once each.
			EXPECT_EQ(std::string(entry) == "Create()" ? 2 : 1, found) << entry;
		}
	}

	TEST(QN_WinsockNetClock, NetworkTimeReadsTheInstalledClockAndWraps)
	{
		{
			ScriptedNetClock clock;
			// 0x10 below the 32-bit limit, so a sleep of 0x20 carries the clock past zero to 0x10.
			// Unsigned subtraction wraps the same way and still gives 0x20.
			clock.myMilliseconds = 0xFFFFFFF0u;
			u32 before = QN_WinsockNet::GetMilliseconds();
			QN_WinsockNet::Sleep(0x20);
			u32 after = QN_WinsockNet::GetMilliseconds();
			EXPECT_EQ(0x10u, after);
			// Differences of the wrapped clock stay right.
			EXPECT_EQ(0x20u, after - before);
		}
		// Back on the system clock: monotonic.
		u32 first = QN_WinsockNet::GetMilliseconds();
		// The scripted clock removed itself at the end of the inner block; a difference under a
		// second shows that time now comes from a steadily running source.
		u32 second = QN_WinsockNet::GetMilliseconds();
		EXPECT_LT(second - first, 1000u);
	}
}
