/*
 * Checks the layer that delays and drops traffic to imitate a slow network, in both directions and
 * for datagrams and streams. Sends on a delayed socket go into a queue, and arriving data is read
 * into another; RunPass moves what is due, and the receive calls hand it out once its delay has
 * passed. Most tests call RunPass by hand on a scripted clock, so delays can be measured to the
 * millisecond, while real sockets still need a real wait for arrival. The handler must be
 * installed before the delayed sockets are made. The last test starts the layer from the command
 * line, with its own thread.
 */
#include "QN_InducedLatencyHandler.h"

#include "QC_CommandLine.h"
#include "QN_NetStats.h"
#include "QN_TestSupport.h"
#include "QN_UdpSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <string>

namespace
{
	// A plain (not delayed) datagram socket bound to a free loopback port.
	struct PlainUdp
	{
		int mySocket = -1;
		sockaddr_in myAddress = {};

		PlainUdp()
		{
			// Made by the system call directly and not by qn_socket, so the layer has no entry for
			// it and the far end adds no delay of its own.
			mySocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
			myAddress.sin_family = AF_INET;
			myAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			EXPECT_EQ(0, bind(mySocket, reinterpret_cast<sockaddr*>(&myAddress), sizeof(myAddress)));
			// The bind used port 0; this fetches the port the system chose, which the tests then
			// send to.
			socklen_t size = sizeof(myAddress);
			getsockname(mySocket, reinterpret_cast<sockaddr*>(&myAddress), &size);
		}
		~PlainUdp() { close(mySocket); }

		// Reads one datagram if one waits (aWaitMs: how long it may take).
		bool Read(std::string& aOut, int aWaitMs = 0)
		{
			if (aWaitMs > 0 && !QN_Test::WaitReadable(mySocket, aWaitMs))
				return false;
			char buffer[2048];
			// MSG_DONTWAIT keeps a call without a wait time from blocking. An empty datagram has
			// length 0 and still counts as read.
			ssize_t length = recv(mySocket, buffer, sizeof(buffer), MSG_DONTWAIT);
			if (length < 0)
				return false;
			aOut.assign(buffer, size_t(length));
			return true;
		}
	};

	// The handler as the socket calls' layer, driven pass by pass on a
	// scripted clock (its thread is not started).
	class QN_InducedLatencyHandlerTest : public ::testing::Test
	{
	protected:
		void Install(s32 aPing, bool aPacketLossFlag)
		{
			myHandler = std::make_unique<QN_InducedLatencyHandler>(aPing, aPacketLossFlag);
			// The layer gets a plain pointer; the fixture keeps ownership and has to withdraw it
			// before freeing the handler.
			QN_InducedLatencyHandler::SetInstance(myHandler.get());
		}
		void TearDown() override
		{
			// The socket goes first, while the handler is still installed to discard its records.
			// The instance pointer is cleared next, so it never points at a freed handler.
			myUdp.reset();
			QN_InducedLatencyHandler::SetInstance(nullptr);
			myHandler.reset();
		}
		// A delayed, bound datagram socket on a free port; its loopback address.
		QN_UdpSocket& DelayedUdp(sockaddr_in& anAddressOut)
		{
			myUdp.reset(QN_UdpSocket::Create(false));
			EXPECT_TRUE(myUdp && myUdp->Bind(0));
			socklen_t size = sizeof(anAddressOut);
			getsockname(myUdp->GetSocket(), reinterpret_cast<sockaddr*>(&anAddressOut), &size);
			// The bound address may be the wildcard, which is no proper destination, so the
			// loopback address replaces it and the port stays.
			anAddressOut.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			return *myUdp;
		}
		// One millisecond, one pass.
		void Tick()
		{
			// The clock moves before the pass, so a record due at the new time leaves in this pass
			// and measured delays are exact to one step.
			myClock.Advance(1);
			myHandler->RunPass();
		}

		QN_Test::ScriptedNetClock myClock;
		std::unique_ptr<QN_InducedLatencyHandler> myHandler;
		std::unique_ptr<QN_UdpSocket> myUdp;
	};
}

TEST_F(QN_InducedLatencyHandlerTest, Ping200WithPacketLossDelaysEachWayAbout100MsAndLosesAQuarter)
{
	Install(200, true);
	// A ping is the way there and back, so each direction gets half: 200 gives 100.
	ASSERT_EQ(myHandler->GetDelay(), 100);
	sockaddr_in delayedAddress = {};
	QN_UdpSocket& delayed = DelayedUdp(delayedAddress);
	PlainUdp peer;
	constexpr int datagramCount = 300;

	// Outgoing: each datagram leaves (or is lost) in the pass that empties
	// the send queue.
	u32 shortest = 1000;
	u32 longest = 0;
	for (int i = 0; i < datagramCount; ++i)
	{
		const std::string payload = "out " + std::to_string(i);
		const u32 sentAt = myClock.ReadMilliseconds();
		// One datagram is queued at a time, so the moment the queue empties is the moment this one
		// left or was lost.
		ASSERT_TRUE(delayed.SendTo(peer.myAddress, payload.data(), s32(payload.size())));
		ASSERT_EQ(myHandler->GetQueuedSendCount(), 1);
		while (myHandler->GetQueuedSendCount() > 0)
		{
			Tick();
			// Ends the test if a record never leaves; the scripted clock would otherwise tick for
			// ever.
			ASSERT_LT(myClock.ReadMilliseconds() - sentAt, 1000u);
		}
		const u32 delay = myClock.ReadMilliseconds() - sentAt;
		shortest = std::min(shortest, delay);
		longest = std::max(longest, delay);
	}
	// The jitter may move a delay of 100 down to 88 or up to 113. Lost datagrams count here too,
	// as they wait in the queue just the same.
	EXPECT_GE(shortest, 88u);
	EXPECT_LE(longest, 113u);
	EXPECT_GT(longest - shortest, 10u) << "the jitter spreads the delays";
	const u32 lostOut = myHandler->GetDroppedCount();
	// A quarter of 300 is 75. The limits are 54 and 96, wide enough for the random spread.
	EXPECT_GE(lostOut, u32(datagramCount * 18 / 100));
	EXPECT_LE(lostOut, u32(datagramCount * 32 / 100));
	int arrived = 0;
	std::string datagram;
	// Stops at the expected number, so the long wait is not spent on a datagram that will not
	// come. The read without a wait afterwards catches extras.
	while (arrived < datagramCount - int(lostOut) && peer.Read(datagram, QN_Test::WAIT_LIMIT_MS))
		++arrived;
	EXPECT_EQ(arrived, datagramCount - int(lostOut));
	EXPECT_FALSE(peer.Read(datagram)) << "nothing beyond the datagrams not lost";

	// Incoming: the handler reads each datagram as it arrives and hands it
	// to the game no earlier than the delay later.
	shortest = 1000;
	longest = 0;
	for (int i = 0; i < datagramCount; ++i)
	{
		const std::string payload = "in " + std::to_string(i);
		ASSERT_EQ(sendto(peer.mySocket, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&delayedAddress),
					  sizeof(delayedAddress)),
			ssize_t(payload.size()));
		// Arrival happens in real time, whatever the scripted clock says. Without this wait the
		// pass could find the socket empty and the datagram would be missed.
		ASSERT_TRUE(QN_Test::WaitReadable(delayed.GetSocket()));
		const u32 droppedBefore = myHandler->GetDroppedCount();
		const u32 arrivedAt = myClock.ReadMilliseconds();
		myHandler->RunPass();
		// Loss of incoming data is decided in the pass that reads it. A changed counter therefore
		// means this datagram is gone, and waiting for it would run into the time limit.
		if (myHandler->GetDroppedCount() != droppedBefore)
		{
			EXPECT_EQ(myHandler->GetQueuedReceiveCount(), 0);
			continue;
		}
		char buffer[64];
		sockaddr_in sender = {};
		s32 received = -1;
		while (received < 0)
		{
			// RecvBuffer returns true with a length of -1 while the datagram is still held back;
			// that is not an error. It is tried before each tick, so the delay counts just the
			// ticks that were needed.
			ASSERT_TRUE(delayed.RecvBuffer(sender, buffer, sizeof(buffer), received));
			if (received < 0)
				Tick();
			ASSERT_LT(myClock.ReadMilliseconds() - arrivedAt, 1000u);
		}
		EXPECT_EQ(std::string(buffer, size_t(received)), payload);
		EXPECT_EQ(sender.sin_port, peer.myAddress.sin_port);
		const u32 delay = myClock.ReadMilliseconds() - arrivedAt;
		shortest = std::min(shortest, delay);
		longest = std::max(longest, delay);
	}
	EXPECT_GE(shortest, 88u);
	EXPECT_LE(longest, 113u);
	// The counter runs on from the outgoing half, so those losses are taken off first.
	const u32 lostIn = myHandler->GetDroppedCount() - lostOut;
	EXPECT_GE(lostIn, u32(datagramCount * 18 / 100));
	EXPECT_LE(lostIn, u32(datagramCount * 32 / 100));
}

TEST_F(QN_InducedLatencyHandlerTest, RecordsOfOneSocketLeaveOnePerPassInOrderAndCloseDiscardsThem)
{
	Install(40, false);
	sockaddr_in delayedAddress = {};
	QN_UdpSocket& delayed = DelayedUdp(delayedAddress);
	PlainUdp peer;
	ASSERT_TRUE(delayed.SendTo(peer.myAddress, "first", 5));
	ASSERT_TRUE(delayed.SendTo(peer.myAddress, "second", 6));
	// 100 ms is well past the 20 ms delay of both records, yet one pass sends just one of them.
	// The limit per socket and pass is what keeps the second waiting here, not the clock.
	myClock.Advance(100);
	myHandler->RunPass();
	EXPECT_EQ(myHandler->GetQueuedSendCount(), 1);
	myHandler->RunPass();
	EXPECT_EQ(myHandler->GetQueuedSendCount(), 0);
	std::string datagram;
	ASSERT_TRUE(peer.Read(datagram, QN_Test::WAIT_LIMIT_MS));
	EXPECT_EQ(datagram, "first");
	ASSERT_TRUE(peer.Read(datagram, QN_Test::WAIT_LIMIT_MS));
	EXPECT_EQ(datagram, "second");

	// Closing a socket forgets what waits for it in both directions.
	ASSERT_TRUE(delayed.SendTo(peer.myAddress, "never", 5));
	ASSERT_EQ(sendto(peer.mySocket, "late", 4, 0, reinterpret_cast<sockaddr*>(&delayedAddress), sizeof(delayedAddress)), 4);
	ASSERT_TRUE(QN_Test::WaitReadable(delayed.GetSocket()));
	// The clock has not moved since the send, so the outgoing record is not due. The same pass
	// reads the incoming one, which leaves one record in each queue.
	myHandler->RunPass();
	EXPECT_EQ(myHandler->GetQueuedSendCount(), 1);
	EXPECT_EQ(myHandler->GetQueuedReceiveCount(), 1);
	// Destroying the socket closes it, and the close drops its records. Otherwise they would
	// outlive the socket they belong to.
	myUdp.reset();
	EXPECT_EQ(myHandler->GetQueuedSendCount(), 0);
	EXPECT_EQ(myHandler->GetQueuedReceiveCount(), 0);
}

TEST_F(QN_InducedLatencyHandlerTest, DelayedDatagramLongerThanTheBufferIsCutNotOverrun)
{
	Install(20, false);
	sockaddr_in delayedAddress = {};
	QN_UdpSocket& delayed = DelayedUdp(delayedAddress);
	PlainUdp peer;
	const std::string big(1500, 'b');
	ASSERT_EQ(sendto(peer.mySocket, big.data(), big.size(), 0, reinterpret_cast<sockaddr*>(&delayedAddress), sizeof(delayedAddress)),
		ssize_t(big.size()));
	ASSERT_EQ(sendto(peer.mySocket, "next", 4, 0, reinterpret_cast<sockaddr*>(&delayedAddress), sizeof(delayedAddress)), 4);
	for (int i = 0; i < 2; ++i)
	{
		// Waiting again in the second round works because a pass reads one datagram per socket:
		// the first pass leaves "next" unread.
		ASSERT_TRUE(QN_Test::WaitReadable(delayed.GetSocket()));
		myHandler->RunPass();
	}
	myClock.Advance(50);

	char buffer[128];
	// The buffer has 128 bytes but the call is told 100, so byte 100 is the first one that must
	// keep the fill value.
	std::memset(buffer, 0x5A, sizeof(buffer));
	sockaddr_in sender = {};
	s32 received = 0;
	EXPECT_TRUE(delayed.RecvBuffer(sender, buffer, 100, received));
	EXPECT_EQ(received, -1) << "a cut datagram reads as the system reports one";
	EXPECT_EQ(buffer[100], 0x5A);
	EXPECT_EQ(QN_WinsockNet::GetLastError(), QN_WSAEMSGSIZE);
	// The rest of the cut datagram is thrown away, so this call starts with the following one and
	// not with leftover bytes.
	EXPECT_TRUE(delayed.RecvBuffer(sender, buffer, 100, received));
	EXPECT_EQ(std::string(buffer, size_t(received)), "next");
}

TEST_F(QN_InducedLatencyHandlerTest, DelayedStreamIsHandedOutInPiecesAndNeverDropped)
{
	// Packet loss is switched on deliberately: a lost piece would corrupt a byte stream, so the
	// layer must not apply it here.
	Install(20, true);
	u16 port = 0;
	const int listener = QN_Test::ListenLoopback(port);
	const QN_SocketHandle client = qn_socket(SOCK_STREAM);
	ASSERT_NE(client, QN_INVALID_SOCKET);
	sockaddr_in any = {};
	any.sin_family = AF_INET;
	ASSERT_EQ(qn_bind(client, any), 0);
	sockaddr_in server = {};
	server.sin_family = AF_INET;
	server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	server.sin_port = htons(port);
	ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&server), sizeof(server)), 0);
	const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
	ASSERT_GE(peer, 0);
	close(listener);
	// Set after the connect, which could thus block until it was complete. Blocking sockets are
	// not delayed, so the layer takes effect from here on.
	ASSERT_EQ(qn_ioctlsocket(client, 1), 0);

	std::string stream;
	// The repeating alphabet makes a missing, repeated or swapped piece show up in the final
	// comparison.
	for (int i = 0; i < 1000; ++i)
		stream += char('a' + i % 26);
	ASSERT_EQ(send(peer, stream.data(), stream.size(), 0), ssize_t(stream.size()));
	ASSERT_TRUE(QN_Test::WaitReadable(client));
	myHandler->RunPass();
	char buffer[512];
	EXPECT_EQ(qn_recv(client, buffer, 300, 0), -1) << "nothing before the delay";
	EXPECT_EQ(QN_WinsockNet::GetLastError(), QN_WSAEWOULDBLOCK);
	// Moves past the 10 ms delay that a ping of 20 gives, so what the pass has read is now due.
	myClock.Advance(30);

	// Whatever arrived in the handler's reads comes out whole, 300 bytes at
	// most per call, never past the buffer.
	std::string got;
	while (got.size() < stream.size())
	{
		std::memset(buffer, 0x5A, sizeof(buffer));
		// If one pass took in all 1000 bytes, the calls return 300, 300, 300 and 100. The rest of
		// a piece stays queued for the next call.
		const s32 result = qn_recv(client, buffer, 300, 0);
		if (result < 0)
		{
			// The queue has run dry while bytes are still missing, so the handler must read the
			// socket again and the new piece needs its own delay.
			ASSERT_EQ(QN_WinsockNet::GetLastError(), QN_WSAEWOULDBLOCK);
			ASSERT_TRUE(QN_Test::WaitReadable(client));
			myHandler->RunPass();
			myClock.Advance(30);
			continue;
		}
		ASSERT_LE(result, 300);
		EXPECT_EQ(buffer[300], 0x5A);
		got.append(buffer, size_t(result));
	}
	EXPECT_EQ(got, stream);

	// The peer closes: once the delay passed, every recv answers 0.
	close(peer);
	ASSERT_TRUE(QN_Test::WaitReadable(client));
	myHandler->RunPass();
	myClock.Advance(30);
	EXPECT_EQ(qn_recv(client, buffer, 300, 0), 0);
	EXPECT_EQ(qn_recv(client, buffer, 300, 0), 0);
	EXPECT_EQ(qn_closesocket(client), 0);
}

TEST_F(QN_InducedLatencyHandlerTest, SocketsOutsideTheTablePassStraightThrough)
{
	Install(200, true);
	QN_Test::SocketPair pair;
	{
		QN_Test::ThreadedLogCapture capture;
		// Made by accept or by the system directly: no entry, no delay.
		EXPECT_EQ(qn_ioctlsocket(pair.myFirst, 1), 0);
		EXPECT_EQ(capture.CountContaining("Warning: ioctlsocket issued on invalid socket. qn_socket() not used in creation?"), 1);
		ASSERT_EQ(qn_send(pair.mySecond, "now", 3, 0), 3);
		// The data arrives without any pass having run, so the send went straight to the system.
		ASSERT_TRUE(QN_Test::WaitReadable(pair.myFirst));
		char buffer[8];
		EXPECT_EQ(qn_recv(pair.myFirst, buffer, sizeof(buffer), 0), 3);
		sockaddr_in any = {};
		any.sin_family = AF_INET;
		// Unlike the mode change and the transfers above, a bind on a socket without an entry is
		// refused.
		EXPECT_EQ(qn_bind(pair.myFirst, any), QN_SOCKET_ERROR);
		EXPECT_EQ(capture.CountContaining("Warning: trying to bind invalid (not created) socket!"), 1);
	}

	// A blocking socket of the table passes straight through as well.
	PlainUdp peer;
	// A socket stays blocking until qn_ioctlsocket changes it, and that call is left out here.
	const QN_SocketHandle blocking = qn_socket(SOCK_DGRAM);
	ASSERT_EQ(qn_sendto(blocking, "direct", 6, 0, peer.myAddress), 6);
	EXPECT_EQ(myHandler->GetQueuedSendCount(), 0);
	std::string datagram;
	EXPECT_TRUE(peer.Read(datagram, QN_Test::WAIT_LIMIT_MS));
	EXPECT_EQ(datagram, "direct");
	EXPECT_EQ(qn_closesocket(blocking), 0);
}

TEST(QN_InducedLatencyStartUp, PingOptionInstallsTheLayerAndItsThreadCarriesTheTraffic)
{
	struct Case
	{
		const char* myOptions;
		s32 myDelay;
		bool myBandwidthLogFlag;
	};
	// The delay is half the ping in whole numbers: 40 gives 20, and 1 gives 0. The handler is
	// installed even when the delay is 0.
	const Case cases[] = {
		{"tvn -ping 40 -shownetusage", 20, true},
		{"tvn -ping 1 -packetloss", 0, false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myOptions);
		// Options from an earlier case are cleared before the new ones are parsed.
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(test.myOptions));
		QN_Test::ScriptedNetClock clock;
		QN_Test::ThreadedLogCapture capture;
		ASSERT_TRUE(QN_WinsockNet::Create());
		QN_WinsockNet::PostInitialize();
		QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get();
		ASSERT_NE(handler, nullptr);
		EXPECT_EQ(handler->GetDelay(), test.myDelay);
		EXPECT_TRUE(handler->IsRunning());
		EXPECT_EQ(QN_NetStats::IsBandwidthLogOn(), test.myBandwidthLogFlag);
		EXPECT_TRUE(QN_NetStats::Exists());

		// The handler's thread sends what the game queued, while the game
		// keeps calling.
		PlainUdp peer;
		{
			// The inner block closes this socket before QN_WinsockNet::Destroy, which would
			// otherwise list it among the sockets left open.
			std::unique_ptr<QN_UdpSocket> udp(QN_UdpSocket::Create(false));
			ASSERT_TRUE(udp && udp->Bind(0));
			for (int i = 0; i < 20; ++i)
				ASSERT_TRUE(udp->SendTo(peer.myAddress, "tick", 4));
			std::string datagram;
			int arrived = 0;
			// Five of the twenty are enough, because the second case also loses some of them on
			// purpose.
			while (arrived < 5 && peer.Read(datagram, QN_Test::WAIT_LIMIT_MS))
				++arrived;
			EXPECT_EQ(arrived, 5);
		}
		EXPECT_TRUE(QN_WinsockNet::Destroy());
		EXPECT_EQ(QN_InducedLatencyHandler::Get(), nullptr);
		EXPECT_FALSE(QN_NetStats::Exists());
		// This flag is static, so it is reset by hand to keep the first case's setting from
		// reaching the second.
		QN_NetStats::SetBandwidthLog(false);
		EXPECT_EQ(capture.CountContaining("The following sockets where not closed by the app:"), 0) << capture.Joined();
	}
	QC_CommandLine::Destroy();
	EXPECT_EQ(QN_InducedLatencyHandler(-30, false).GetDelay(), 0) << "a negative ping counts as 0";
}
