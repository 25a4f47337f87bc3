/*
 * Runs the library's UDP sockets against a KeelhostPeer over loopback, and drives the I/O core's
 * periodical work by hand on a clock that stands still between steps. The peer reports the section
 * count of a datagram as one line, and the tests read these lines in order to learn what was sent.
 * Sections can arrive on another thread, so the handler that records them locks its list and lets
 * the test wait for a count.
 */
#include "QKH_Counters.h"
#include "QKH_IoCore.h"
#include "QKH_Log.h"
#include "QKH_MessageHandler.h"
#include "QKH_RawUDPSocket.h"
#include "QKH_ReadMessage.h"
#include "QKH_StatsContext.h"
#include "QKH_TCPSocket.h"
#include "QKH_WriteMessage.h"

#include "KeelhostPeer.h"
#include "LogCapture.h"

#include "QC_ClockSource.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <vector>

namespace
{
	constexpr auto ourUdpPatience = std::chrono::seconds(20);

	sockaddr_in UdpLoopback(int aPort)
	{
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_port = htons(u16(aPort));
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return address;
	}

	// A bound datagram socket of the library, registered with the core.
	template <typename Socket>
	Socket* MakeUdpSocket(QKH_MessageHandler* aHandler)
	{
		EXPECT_EQ(QKH_IoCore::GetInstance().Start(4, 1), 0);
		s32 handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = UdpLoopback(0);
		EXPECT_EQ(bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
		Socket* socket = new Socket(handle);
		// The test's own reference: it keeps the object valid for the checks and for Close, until
		// the matching Release.
		socket->Retain();
		socket->SetMessageHandler(aHandler);
		EXPECT_EQ(socket->RegisterWithIoCore(), 0);
		return socket;
	}

	int LocalPort(QKH_Socket_Win& aSocket)
	{
		sockaddr_in address = {};
		socklen_t length = sizeof(address);
		getsockname(aSocket.GetHandle(), reinterpret_cast<sockaddr*>(&address), &length);
		return ntohs(address.sin_port);
	}

	// Answers delimiter 1 with delimiter 2 and counts every section.
	class AnsweringHandler : public QKH_MessageHandler
	{
	public:
		bool OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply) override
		{
			u16 delimiter = aReader.GetDelimiter();
			// Only 1 is answered: the peer echoes what it gets, so a reply to 2 as well would go
			// round without end.
			if (delimiter == 1)
				aReply.WriteDelimiter(2);
			{
				std::lock_guard<std::mutex> lock(myMutex);
				myDelimiters.push_back(delimiter);
				// Notified under the lock: a waiter that wakes may destroy us.
				myCondition.notify_all();
			}
			return true;
		}
		bool WaitForSections(size_t aCount)
		{
			std::unique_lock<std::mutex> lock(myMutex);
			// The predicate is tested before the first wait too, so sections that came in earlier
			// count. False means that the patience ran out with fewer than aCount.
			return myCondition.wait_for(lock, ourUdpPatience, [&] { return myDelimiters.size() >= aCount; });
		}

		std::mutex myMutex;
		std::condition_variable myCondition;
		std::vector<u16> myDelimiters;
	};

	class SilentHandler : public QKH_MessageHandler
	{
	public:
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage&) override { return true; }
	};

	// A clock that moves only when told.
	class ManualClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return myMilliseconds; }
		// At 1000 counts a second one count is one millisecond, so both readings agree: from 5000,
		// Sleep(600) returns at once and both give 5600.
		u64 GetCounterFrequency() override { return 1000; }
		u32 ReadMilliseconds() override { return myMilliseconds; }
		void Sleep(u32 aMilliseconds) override { myMilliseconds += aMilliseconds; }

		u32 myMilliseconds = 5000;
	};

	QKH_TCPSocket* MakeTcpSocket(QKH_MessageHandler* aHandler)
	{
		QKH_TCPSocket* socket = new QKH_TCPSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), 0, false);
		socket->Retain();
		socket->SetMessageHandler(aHandler);
		return socket;
	}
}

TEST(QKH_RawUDPSocket, AnswersEverySectionOfADatagramAndDropsShortOnes)
{
	KeelhostPeer peer("udp");
	ASSERT_NE(peer.GetPort(), 0);
	AnsweringHandler handler;
	QKH_RawUDPSocket* socket = MakeUdpSocket<QKH_RawUDPSocket>(&handler);

	// Four bytes cannot hold a section: dropped, and receiving goes on.
	int plain = ::socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in ours = UdpLoopback(LocalPort(*socket));
	ASSERT_EQ(sendto(plain, "\0\2\0\0", 4, 0, reinterpret_cast<sockaddr*>(&ours), sizeof(ours)), 4);
	::close(plain);

	// The peer echoes the two sections; each gets an answer, which the peer
	// echoes again.
	QKH_WriteMessage message;
	// Delimiters 1 and 1 go out in one datagram (SECTIONS 2). Their echo calls the handler twice,
	// and the two replies of 2 leave as separate datagrams (SECTIONS 1, twice). The echoes of
	// those bring the handler to four sections and draw no further reply.
	message.WriteDelimiter(1);
	message.WriteDelimiter(1);
	ASSERT_EQ(socket->SendTo(UdpLoopback(peer.GetPort()), message), 0);
	EXPECT_EQ(peer.ReadLine(), "SECTIONS 2");
	EXPECT_EQ(peer.ReadLine(), "SECTIONS 1");
	EXPECT_EQ(peer.ReadLine(), "SECTIONS 1");
	ASSERT_TRUE(handler.WaitForSections(4));
	{
		std::lock_guard<std::mutex> lock(handler.myMutex);
		// Exactly these four: had the short datagram reached the handler, it would show here as an
		// extra entry.
		EXPECT_EQ(handler.myDelimiters, (std::vector<u16>{1, 1, 2, 2}));
	}
	EXPECT_EQ(socket->GetErrorKind(), QKH_Socket_Win::ERROR_NONE);
	EXPECT_EQ(socket->GetErrorValue(), -1);
	socket->Close();
	socket->Release();
}

TEST(QKH_RawUDPSocket, SendsTwoChunksAsOneDatagramAndRefusesThree)
{
	KeelhostPeer peer("udp");
	ASSERT_NE(peer.GetPort(), 0);
	SilentHandler handler;
	QKH_RawUDPSocket* socket = MakeUdpSocket<QKH_RawUDPSocket>(&handler);
	std::vector<u8> data(4990, 0x33);

	QKH_WriteMessage fits;
	fits.WriteDelimiter(9);
	fits.WriteRawData(data.data(), u16(data.size()));
	ASSERT_EQ(socket->SendTo(UdpLoopback(peer.GetPort()), fits), 0);
	EXPECT_EQ(peer.ReadLine(), "SECTIONS 1");

	LogCapture log;
	QKH_WriteMessage tooLong;
	for (s32 i = 0; i < 2; ++i)
	{
		tooLong.WriteDelimiter(9);
		tooLong.WriteRawData(data.data(), u16(data.size()));
	}
	// The two rounds hold 9980 bytes of raw data against 4990 in the message that fits. The single
	// refused call is expected to leave two matching log entries.
	EXPECT_EQ(socket->SendTo(UdpLoopback(peer.GetPort()), tooLong), -1);
	EXPECT_EQ(log.CountContaining("Too long UDP WriteMessage."), 2);
	// Nothing of it left: the next datagram is the next line.
	ASSERT_EQ(socket->SendTo(UdpLoopback(peer.GetPort()), fits), 0);
	EXPECT_EQ(peer.ReadLine(), "SECTIONS 1");
	socket->Close();
	socket->Release();
}

TEST(QKH_UDPSocket, AnUnknownClientSendsNothing)
{
	LogCapture log;
	SilentHandler handler;
	QKH_UDPSocket* socket = MakeUdpSocket<QKH_UDPSocket>(&handler);
	QKH_WriteMessage message;
	message.WriteDelimiter(5);
	EXPECT_EQ(socket->Send(0x1234, message), -1);
	EXPECT_EQ(log.CountContaining("UDP clientID=0x00001234 does not exist."), 1);
	EXPECT_EQ(socket->GetErrorValue(), -1);
	socket->Close();
	socket->Release();
}

TEST(QKH_IoCore, AUdpCheckSendsOncePerSecondAndDropsTheConnectionAfterItsAttempts)
{
	KeelhostPeer peer("udp");
	ASSERT_NE(peer.GetPort(), 0);
	SilentHandler udpHandler;
	QKH_UDPSocket* udp = MakeUdpSocket<QKH_UDPSocket>(&udpHandler);
	udp->AddClient(7, UdpLoopback(peer.GetPort()), 0x00000000);
	SilentHandler tcpHandler;
	QKH_TCPSocket* connection = MakeTcpSocket(&tcpHandler);

	ManualClock clock;
	// A Periodical of the test's own: its passes run on this thread when called, at times the
	// manual clock sets.
	QKH_IoCore::Periodical periodical(QKH_IoCore::GetInstance(), clock);
	periodical.AddUdpCheck(connection, udp, 7, 3);
	LogCapture log;
	// The ten calls fall at 5000, 5600, 6200 and so on to 10400. A call 600 ms after a send is too
	// early and one 1200 ms after it is due, so no two neighbouring calls both send.
	for (s32 pass = 0; pass < 5; ++pass)
	{
		periodical.PrivCheckUdpSockets();
		clock.Sleep(600);
		periodical.PrivCheckUdpSockets();
		clock.Sleep(600);
	}
	// A zero prefix reads as an empty first section: each check counts one
	// more.
	for (s32 check = 0; check < 4; ++check)
		EXPECT_EQ(peer.ReadLine(), "SECTIONS 0") << "check " << check;
	EXPECT_EQ(periodical.GetUdpCheckCount(), 0);
	EXPECT_TRUE(connection->IsClosed());
	EXPECT_EQ(log.CountContaining("Server did not acknowledge our udp within 3 attempts, assuming broken"), 1);
	connection->Release();
	udp->Close();
	udp->Release();
}

TEST(QKH_IoCore, GraceEntriesLeaveWhenClosedOrAnsweredAndSilentOnesAreClosedAfterTheirPeriod)
{
	ASSERT_EQ(QKH_IoCore::GetInstance().Start(4, 1), 0);
	SilentHandler handlers[2];
	QKH_TCPSocket* silent = MakeTcpSocket(&handlers[0]);
	QKH_TCPSocket* closed = MakeTcpSocket(&handlers[1]);
	const QKH_Counters& counters = QKH_Counters::Get();
	// The counters outlive a single test, so the checks compare with the values found here instead
	// of zero.
	s32 expiredBefore = counters.myNumGracePeriodsExpired->Get();
	s32 graceBefore = counters.myNumGracePeriodConnections->Get();

	ManualClock clock;
	QKH_IoCore::Periodical periodical(QKH_IoCore::GetInstance(), clock);
	periodical.AddToGrace(silent);
	periodical.AddToGrace(closed);
	EXPECT_EQ(counters.myNumGracePeriodConnections->Get(), graceBefore + 2);
	closed->Close();

	LogCapture log;
	clock.Sleep(1000);
	periodical.PrivPurgeStaleConnections();
	// The closed connection has left without counting as expired: at the end that counter has
	// risen by 1, for the silent one.
	EXPECT_EQ(periodical.GetGraceCount(), 1);
	// Within the period, and within a purge interval, nothing changes.
	clock.Sleep(QKH_IoCore::GRACE_PERIOD_MS - 1000);
	periodical.PrivPurgeStaleConnections();
	EXPECT_EQ(periodical.GetGraceCount(), 1);
	EXPECT_FALSE(silent->IsClosed());
	// The pass before this ran exactly GRACE_PERIOD_MS after the entry was added, which still
	// counts as within the period; this step goes 1001 ms beyond it.
	clock.Sleep(1001);
	periodical.PrivPurgeStaleConnections();
	EXPECT_EQ(periodical.GetGraceCount(), 0);
	EXPECT_TRUE(silent->IsClosed());
	EXPECT_EQ(log.CountContaining("Connection missed its grace period, closing it"), 1);
	EXPECT_EQ(counters.myNumGracePeriodsExpired->Get(), expiredBefore + 1);
	EXPECT_EQ(counters.myNumGracePeriodConnections->Get(), graceBefore);
	silent->Release();
	closed->Release();
}
