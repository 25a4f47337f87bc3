// The negotiated connection and the listener of the direct paths, over
// loopback sockets of the test: the peer's side is a plain TCP connection
// whose bytes the test writes and reads as packets.
#include "LogCapture.h"
#include "QN_ReadMessage.h"
#include "QN_TcpConnection.h"
#include "QN_TcpSocket.h"
#include "QN_WriteMessage.h"
#include "QVH_INATNegotiationTcpListenerClient.h"
#include "QVH_NATNegotiationKeepAlive.h"
#include "QVH_NATNegotiationProtocol.h"
#include "QVH_NATNegotiationTcpConnection.h"
#include "QVH_NATNegotiationTcpListener.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <vector>

namespace
{
	using Protocol = QVH_NATNegotiationProtocol;
	using Endpoint = Protocol::Endpoint;

	// aPort is in host byte order and the endpoint holds network order, so FreePort's host-order
	// result goes in directly and the endpoint's fields go to the socket calls unchanged.
	Endpoint Loopback(u16 aPort)
	{
		Endpoint endpoint;
		endpoint.myAddress = htonl(INADDR_LOOPBACK);
		endpoint.myPort = htons(aPort);
		return endpoint;
	}

	// A connected pair of loopback sockets: the accepted one and the
	// connecting one.
	struct SocketPair
	{
		SocketPair()
		{
			// Binding to port 0 lets the system pick the port, and GetLocalAddress reads back
			// which one. The listener closes at the end of this constructor; an accepted socket is
			// independent of it and stays open. If listening fails, both pointers stay null and
			// SetUp's assertion reports it.
			std::unique_ptr<QN_TcpSocket> listener(QN_TcpSocket::Create(false));
			sockaddr_in address;
			if (!listener || !listener->BindAndListen(0, htonl(INADDR_LOOPBACK)) || !listener->GetLocalAddress(address))
				return;
			myConnecting = QN_TcpSocket::Create(false);
			(void)myConnecting->Connect(address);
			(void)QVH_TestService::PumpUntil([] {}, [&] { return (myAccepted = myAccepted ? myAccepted : listener->Accept()) != nullptr; });
			(void)QVH_TestService::PumpUntil([] {}, [&] { return myConnecting->IsConnected(); });
			if (myConnecting)
				(void)myConnecting->DisableNagle();
		}
		// The pair has no destructor and does not delete the sockets: SetUp passes both on to the
		// connections.
		QN_TcpSocket* myAccepted = nullptr;
		QN_TcpSocket* myConnecting = nullptr;
	};

	class NegotiatedConnection : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The test clock is in place before the connection exists, so time the connection
			// reads is time the test controls.
			QVH_Clock::Set(&myClock);
			SocketPair pair;
			ASSERT_TRUE(pair.myAccepted && pair.myConnecting);
			myConnection = std::make_unique<QVH_NATNegotiationTcpConnection>(pair.myAccepted, 2000u);
			myPeer = std::make_unique<QN_TcpConnection>(pair.myConnecting);
		}
		void TearDown() override
		{
			// The connection goes before the keep-alive list that holds it. The global clock
			// pointer is cleared last, because myClock dies with the fixture. The whole method may
			// run twice for one test, as MessagesThatCannotBeReadBreakTheConnection calls it
			// itself.
			myConnection.reset();
			myPeer.reset();
			QVH_NATNegotiationKeepAlive::DeleteInstance();
			QVH_Clock::Set(nullptr);
		}

		// One packet of the given messages from the peer, as written by a
		// QN_WriteMessage.
		void PeerSends(QN_WriteMessage& aMessage) { ASSERT_EQ(QN_CONN_OK, aMessage.SendMe(*myPeer, true)); }
		void PeerSendsData(const std::vector<u16>& aBlocks, u8 aFirst = 0)
		{
			QN_WriteMessage message(16000);
			// Byte values count up from aFirst, wrap at 256 and run on across the blocks of one
			// call, so the value expected at offset n is u8(aFirst + n) whatever the block sizes.
			u8 value = aFirst;
			for (u16 size : aBlocks)
			{
				std::vector<u8> bytes(size);
				for (u8& byte : bytes)
					byte = value++;
				message.WriteDelimiter(Protocol::DATA);
				message.WriteRawData(bytes.data(), size);
				// A DATA message ends with a 32-bit value after its block. PeerReceives reads the
				// same layout.
				message.WriteUInt(0);
			}
			PeerSends(message);
		}
		// Receive until aDone, at most a few seconds.
		bool ReceiveUntil(const std::function<bool(QN_ConnectionStatus)>& aDone)
		{
			// Starts as no data, so a check made before the first receive does not look like a
			// result.
			QN_ConnectionStatus status = QN_CONN_NODATA;
			// The peer's receive also sends what its socket's store holds.
			return QVH_TestService::PumpUntil(
				[&] {
					(void)myPeer->Receive();
					status = myConnection->Receive();
				},
				[&] { return aDone(status); }, 3000);
		}
		// The messages the peer has received: (number, block size or value).
		std::vector<std::pair<u16, u32>> PeerReceives(size_t aCount)
		{
			// Returns what has arrived when the time runs out, so a missing message shows up as a
			// difference in the caller's comparison and not as a hang.
			std::vector<std::pair<u16, u32>> messages;
			QVH_TestService::PumpUntil(
				[&] {
					if (myPeer->Receive() != QN_CONN_OK)
						return;
					// A size of 0 means that no whole packet is buffered yet; the remainder waits
					// for a later turn. One receive may bring several packets, hence the loop.
					for (u32 size; (size = Protocol::CompletePacketSize(myPeer->GetData(), myPeer->GetByteCount())) != 0;)
					{
						QN_ReadMessage packet(4096);
						if (packet.ParseReceivedPackets(myPeer->GetData(), size) != size)
							return;
						// Consumed after the parse has accepted exactly this packet's bytes, so
						// the next size is read from the start of the next packet.
						myPeer->ConsumeData(size);
						u16 number = 0;
						while (packet.ReadDelimiter(number))
						{
							// With a null buffer the read yields just the block's length; the
							// content is not checked here.
							u16 length = 0;
							u32 value = 0;
							if (number == Protocol::DATA)
								(void)packet.ReadRawData(nullptr, -1, &length);
							(void)packet.ReadUInt(value);
							// HELLO has a second value. It must be read although it is dropped, or
							// the next ReadDelimiter would take its bytes for a message number.
							u32 second = 0;
							if (number == Protocol::HELLO)
								(void)packet.ReadUInt(second);
							messages.push_back({number, number == Protocol::DATA ? length : value});
						}
					}
				},
				[&] { return messages.size() >= aCount; }, 2000);
			return messages;
		}

		QVH_Test::BareValues myBare;
		LogCapture myLog;
		QVH_TestClock myClock;
		std::unique_ptr<QVH_NATNegotiationTcpConnection> myConnection;
		std::unique_ptr<QN_TcpConnection> myPeer;
	};

	TEST_F(NegotiatedConnection, SendCutsGameDataIntoMessagesOfAtMost4000Bytes)
	{
		// 10000 bytes must leave as 4000 + 4000 + 2000, in that order. An empty send is not an
		// error but reports that there was no data.
		std::vector<u8> bytes(10000, 7);
		EXPECT_EQ(QN_CONN_OK, myConnection->Send(bytes.data(), u32(bytes.size())));
		EXPECT_EQ(QN_CONN_NODATA, myConnection->Send(bytes.data(), 0));
		std::vector<std::pair<u16, u32>> expected = {{Protocol::DATA, 4000}, {Protocol::DATA, 4000}, {Protocol::DATA, 2000}};
		EXPECT_EQ(expected, PeerReceives(3));
		EXPECT_EQ(4000u, myConnection->GetRecommendedBufferSize());
	}

	TEST_F(NegotiatedConnection, EachKeepAliveGetsOneAnswerAndIdleConnectionsSendTheirOwn)
	{
		// Two keep-alives in one packet: the answers are counted per message, not per packet, and
		// each repeats the value 42 it was sent.
		QN_WriteMessage pings(1364);
		for (int i = 0; i < 2; ++i)
		{
			pings.WriteDelimiter(Protocol::KEEP_ALIVE);
			pings.WriteUInt(42);
		}
		PeerSends(pings);
		ASSERT_TRUE(ReceiveUntil([&](QN_ConnectionStatus) { return myPeer->Receive() == QN_CONN_OK; }));
		// Consumes nothing: the answers stay buffered in the peer and are read with the later
		// messages by PeerReceives.
		myPeer->ConsumeData(0);
		// The answers, and nothing else: data keeps the connection busy, so no
		// keep-alive of its own goes out before 10 s of silence.
		u8 byte = 1;
		// With the clock starting at t, data goes out at t + 9000. At t + 18000 the silence is
		// 9000 ms, so KeepAlive sends nothing. At t + 19001 it is 10001 ms, so the next call sends
		// one, and that restarts the wait: the call right after it adds no second.
		myClock.myMilliseconds += 9000;
		EXPECT_EQ(QN_CONN_OK, myConnection->Send(&byte, 1));
		myClock.myMilliseconds += 9000;
		EXPECT_TRUE(myConnection->KeepAlive());
		myClock.myMilliseconds += 1001;
		EXPECT_TRUE(myConnection->KeepAlive());
		EXPECT_TRUE(myConnection->KeepAlive());
		std::vector<std::pair<u16, u32>> expected = {
			{Protocol::KEEP_ALIVE_ANSWER, 42}, {Protocol::KEEP_ALIVE_ANSWER, 42}, {Protocol::DATA, 1}, {Protocol::KEEP_ALIVE, 42}};
		EXPECT_EQ(expected, PeerReceives(4));
		// The list the session updates holds every live connection.
		EXPECT_TRUE(QVH_NATNegotiationKeepAlive::GetInstance().Contains(myConnection.get()));
		// Close takes the connection off the list itself, before the object is destroyed.
		myConnection->Close();
		EXPECT_FALSE(QVH_NATNegotiationKeepAlive::GetInstance().Contains(myConnection.get()));
	}

	TEST_F(NegotiatedConnection, HelloCarriesTheSessionCookie)
	{
		// Starts at 99 to show that ReceiveHello overwrites the value with 0 even when no hello is
		// there.
		u32 value = 99;
		EXPECT_EQ(QVH_NATNegotiationTcpConnection::HELLO_NONE, myConnection->ReceiveHello(value));
		EXPECT_EQ(0u, value);
		QN_WriteMessage hello(1364);
		hello.WriteDelimiter(Protocol::HELLO);
		hello.WriteUInt(0x12345678);
		hello.WriteUInt(0);
		PeerSends(hello);
		ASSERT_TRUE(QVH_TestService::PumpUntil([] {},
			[&] { return myConnection->ReceiveHello(value) == QVH_NATNegotiationTcpConnection::HELLO_RECEIVED; }, 2000));
		EXPECT_EQ(0x12345678u, value);
		EXPECT_EQ(QN_CONN_OK, myConnection->SendHello(77));
		std::vector<std::pair<u16, u32>> expected = {{Protocol::HELLO, 77}};
		EXPECT_EQ(expected, PeerReceives(1));
	}

	// A packet whose game data does not fit waits, whole, until the owner
	// has consumed: no byte of it is lost.
	TEST_F(NegotiatedConnection, GameDataThatDoesNotFitStaysForALaterReceive)
	{
		// 15 blocks of 4000 and one of 1500 make 61500 bytes. Each block starts at its own index,
		// so the checks below can tell which block a byte came from.
		for (int i = 0; i < 15; ++i)
			PeerSendsData({4000}, u8(i));
		PeerSendsData({1500}, 100);
		// 4036 bytes free: still read, but this packet's 4050 do not fit.
		PeerSendsData({2100, 1950}, 200);
		ASSERT_TRUE(ReceiveUntil([&](QN_ConnectionStatus) { return myConnection->GetByteCount() >= 61500; }));
		// Repeated receives must neither take part of the waiting packet nor treat the full buffer
		// as an error.
		for (int turn = 0; turn < 50; ++turn)
			EXPECT_EQ(QN_CONN_OK, myConnection->Receive());
		EXPECT_EQ(61500u, myConnection->GetByteCount());
		// 61500 - 10000 leaves 51500, and the waiting 4050 bytes then fit: 55550. Offsets move
		// down by 10000, so data[0] was byte 10000, which is 2000 bytes into block 2, and
		// data[51500] is the first byte of the late packet.
		myConnection->ConsumeData(10000);
		ASSERT_TRUE(ReceiveUntil([&](QN_ConnectionStatus) { return myConnection->GetByteCount() == 55550; }));
		const u8* data = myConnection->GetData();
		EXPECT_EQ(u8(2 + 2000), data[0]);    // the third block from its byte 2000
		EXPECT_EQ(u8(100), data[50000]);     // the short block
		EXPECT_EQ(u8(200), data[51500]);     // the late packet, whole
		EXPECT_EQ(u8(200 + 4049), data[55549]);
		EXPECT_FALSE(myLog.Contains("broken"));
	}

	struct HostileCase
	{
		const char* myName;
		std::vector<u8> myPayload; // after the packet header
		// Text that the log must contain once the connection has broken.
		const char* myLine;
	};

	TEST_F(NegotiatedConnection, MessagesThatCannotBeReadBreakTheConnection)
	{
		// Message numbers are low byte first: 0x2C, 0x01 is 300. The cut keep-alive has one byte
		// of its four, the block announces 16 bytes and brings 2, and the hello has the first of
		// its two values.
		const HostileCase cases[] = {
			{"an unknown number", {0x2C, 0x01, 0, 0, 0, 0}, "Received delimiter 300, utterly confused, bailing out"},
			{"a cut keep-alive", {0x05, 0x01, 42}, "Data connection is broken"},
			{"a block longer than its packet", {0x07, 0x01, 0x10, 0x00, 1, 2}, "Data connection is broken"},
			{"a cut hello", {0x04, 0x01, 1, 0, 0, 0}, "Data connection is broken"},
		};
		for (const HostileCase& hostile : cases)
		{
			SCOPED_TRACE(hostile.myName);
			// A broken connection cannot serve the next case, so each gets a new pair of sockets.
			// The log is cleared too, because three cases expect the same line and an earlier one
			// would satisfy a later check.
			TearDown();
			SetUp();
			myLog.Clear();
			// The packet header is the payload's size, low byte first; these payloads are short
			// enough for a high byte of 0. The size is correct in each case, so the fault lies in
			// the message and not in the framing.
			std::vector<u8> packet = {u8(hostile.myPayload.size()), 0};
			packet.insert(packet.end(), hostile.myPayload.begin(), hostile.myPayload.end());
			ASSERT_EQ(QN_CONN_OK, myPeer->Send(packet.data(), u32(packet.size())));
			EXPECT_TRUE(ReceiveUntil([](QN_ConnectionStatus aStatus) { return aStatus == QN_CONN_BROKEN; }));
			EXPECT_TRUE(myLog.Contains(hostile.myLine)) << hostile.myLine;
		}
	}

	// ---------------------------------------------------------------------
	// The listener

	struct Waiting : QVH_INATNegotiationTcpListenerClient
	{
		// Takes ownership of the socket, which closes when this client goes out of scope.
		void IncomingConnection(QN_TcpSocket* aSocket) override { mySockets.emplace_back(aSocket); }
		std::vector<std::unique_ptr<QN_TcpSocket>> mySockets;
	};

	class NegotiationListener : public ::testing::Test
	{
	protected:
		void TearDown() override { QVH_NATNegotiationTcpListener::DeleteInstance(); }

		// A port of the loopback that is free now.
		static u16 FreePort()
		{
			// The probing socket closes on return, which frees the port for the caller. A result
			// of 0 means that no port was found.
			std::unique_ptr<QN_TcpSocket> socket(QN_TcpSocket::Create(false));
			sockaddr_in address;
			if (!socket->Bind(htonl(INADDR_LOOPBACK), 0, false) || !socket->GetLocalAddress(address))
				return 0;
			return ntohs(address.sin_port);
		}
		// A socket bound to aFrom, connecting to aTo.
		static std::unique_ptr<QN_TcpSocket> ConnectFrom(const Endpoint& aFrom, const Endpoint& aTo)
		{
			// The fixed source port is what lets the listener recognise the peer. Sharing has to
			// be set before the bind. The connect may still be under way on return; the callers
			// pump until it shows.
			std::unique_ptr<QN_TcpSocket> socket(QN_TcpSocket::Create(false));
			if (!socket->SharePort() || !socket->Bind(aFrom.myAddress, aFrom.myPort, false))
				return nullptr;
			(void)socket->ConnectTo(aTo.myAddress, aTo.myPort);
			return socket;
		}

		LogCapture myLog;
		// Bound anew for each test, as the fixture is. TearDown deletes the instance, so the
		// reference must not be used after that.
		QVH_NATNegotiationTcpListener& myListener = QVH_NATNegotiationTcpListener::GetInstance();
	};

	TEST_F(NegotiationListener, OneSocketServesEveryPeerOfALocalEndpoint)
	{
		Waiting first;
		Waiting second;
		Endpoint local = Loopback(FreePort());
		Endpoint peerA = Loopback(FreePort());
		Endpoint peerB = Loopback(FreePort());
		s32 a = myListener.AddListener(local, peerA, &first);
		s32 b = myListener.AddListener(local, peerB, &second);
		EXPECT_GE(a, 0);
		EXPECT_NE(a, b);
		EXPECT_EQ(1, myListener.CountLocalListeners());
		// The pair of endpoints is the key, not the client: the same pair is refused for a
		// different client too.
		EXPECT_EQ(-1, myListener.AddListener(local, peerA, &second));
		EXPECT_TRUE(myLog.Contains("Listener with same local and remote endpoint already added"));
		EXPECT_FALSE(myListener.RemoveListener(b + 100));
		EXPECT_TRUE(myLog.Contains("Trying to remove non-existent listener"));
		// The shared socket stays open while another peer is registered for the local endpoint,
		// and closes with the last one.
		EXPECT_TRUE(myListener.RemoveListener(a));
		EXPECT_EQ(1, myListener.CountLocalListeners());
		EXPECT_TRUE(myListener.RemoveListener(b));
		EXPECT_EQ(0, myListener.CountLocalListeners());
		// A later registration for the endpoint opens a socket again.
		EXPECT_GE(myListener.AddListener(local, peerA, &first), 0);
		EXPECT_EQ(1, myListener.CountLocalListeners());
	}

	TEST_F(NegotiationListener, AcceptedConnectionsGoToTheClientOfTheirPeerEndpoint)
	{
		Waiting expected;
		Endpoint local = Loopback(FreePort());
		Endpoint peer = Loopback(FreePort());
		Endpoint stranger = Loopback(FreePort());
		ASSERT_GE(myListener.AddListener(local, peer, &expected), 0);
		// The stranger reaches the same listening socket, and connects first, so being first in
		// the queue must not be enough to be handed over.
		std::unique_ptr<QN_TcpSocket> fromStranger = ConnectFrom(stranger, local);
		std::unique_ptr<QN_TcpSocket> fromPeer = ConnectFrom(peer, local);
		ASSERT_TRUE(fromStranger && fromPeer);
		ASSERT_TRUE(QVH_TestService::PumpUntil([&] { myListener.AcceptPending(); }, [&] { return !expected.mySockets.empty(); }, 2000));
		ASSERT_EQ(1u, expected.mySockets.size());
		EXPECT_EQ(peer, Endpoint::FromSocketAddress(expected.mySockets[0]->GetPeerAddress()));
		// Pumped again because the peer's connection may have been accepted before the stranger's.
		EXPECT_TRUE(QVH_TestService::PumpUntil([&] { myListener.AcceptPending(); },
			[&] { return myLog.Contains("NATDEBUG connection from unexpected endpoint"); }, 2000));
	}
}
