/*
 * Drives the non-blocking game socket against a plain peer over real loopback TCP. Most tests
 * build a ConnectedGameSocket, send or receive through it, and judge the outcome by the return
 * value, the socket handle and the captured log lines. The send tests keep the peer from reading
 * so that bytes back up into the store, then either drain the peer until everything has arrived or
 * keep sending until a limit closes the socket. The rest cover closing, resets, error logging and
 * connecting.
 */
#include "QN_TcpSocket.h"

#include "QN_NetStats.h"

#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <vector>

using namespace QN_Test;

namespace
{
	// A non-blocking game socket connected to a plain blocking peer socket
	// whose receive buffer is small.
	struct ConnectedGameSocket
	{
		// Owned by this struct and deleted in its destructor. The peer descriptor is owned too,
		// unless a test closes it and sets it to -1.
		QN_TcpSocket* mySocket = nullptr;
		int myPeer = -1;

		explicit ConnectedGameSocket(int aPeerReceiveBuffer = 0)
		{
			u16 port = 0;
			int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			// Set on the listener before listen, because an accepted socket takes its receive
			// buffer from there and the TCP window is negotiated during the handshake. The small
			// window makes the sender back up after far fewer bytes.
			if (aPeerReceiveBuffer > 0)
				setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &aPeerReceiveBuffer, sizeof(aPeerReceiveBuffer));
			sockaddr_in address = {};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			// The port is still 0 here, so the system picks a free one; getsockname then tells
			// which.
			EXPECT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
			EXPECT_EQ(0, listen(listener, 4));
			socklen_t size = sizeof(address);
			getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
			port = ntohs(address.sin_port);

			mySocket = QN_TcpSocket::Create(false);
			EXPECT_NE(nullptr, mySocket);
			// ConnectTo takes address and port in network byte order. On this non-blocking socket
			// true only means the attempt is under way, hence the wait for IsConnected below.
			EXPECT_TRUE(mySocket->ConnectTo(htonl(INADDR_LOOPBACK), htons(port)));
			myPeer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
			EXPECT_GE(myPeer, 0);
			close(listener);
			EXPECT_TRUE(WaitFor([&] { return mySocket->IsConnected(); }));
		}
		~ConnectedGameSocket()
		{
			delete mySocket;
			if (myPeer >= 0)
				close(myPeer);
		}
	};

	// Reads what the peer has without waiting.
	void DrainPeer(int aPeer, std::vector<u8>& aReceived)
	{
		u8 buffer[65536];
		for (;;)
		{
			ssize_t got = recv(aPeer, buffer, sizeof(buffer), MSG_DONTWAIT);
			// 0 means the peer's other end has closed and -1 that nothing is waiting (or an
			// error); all of these end the drain.
			if (got <= 0)
				return;
			aReceived.insert(aReceived.end(), buffer, buffer + got);
		}
	}

	TEST(QN_TcpSocketSend, BytesTheSocketCannotTakeAreSentLaterInOrder)
	{
		ThreadedLogCapture log;
		ConnectedGameSocket pair(4096);
		std::vector<u8> sent;
		u32 counter = 0;
		// More than the system's buffers hold at once: part of it is sent and
		// the rest kept.
		std::vector<u8> large(200000);
		// The counter runs on through all later chunks. As 997 is no multiple of the pattern's
		// 256-byte period, a lost or doubled chunk shifts everything after it and the final
		// comparison notices.
		for (u8& byte : large)
			byte = u8(counter++ * 13);
		ASSERT_TRUE(pair.mySocket->SendBuffer(large.data(), s32(large.size())));
		sent = large;
		EXPECT_TRUE(pair.mySocket->HasStoredData());
		// Then many small sends; they queue behind it.
		int extra = 0;
		// Ends after 20 sends that left data in the store; 4000 bounds the loop if that never
		// happens.
		for (int i = 0; i < 4000 && extra < 20; ++i)
		{
			std::vector<u8> chunk(997);
			for (u8& byte : chunk)
				byte = u8(counter++ * 13);
			ASSERT_TRUE(pair.mySocket->SendBuffer(chunk.data(), s32(chunk.size())));
			sent.insert(sent.end(), chunk.begin(), chunk.end());
			if (pair.mySocket->HasStoredData())
				++extra;
		}
		ASSERT_TRUE(pair.mySocket->HasStoredData());
		// One allocation serves the large block and all the chunks queued behind it.
		EXPECT_EQ(1, log.CountContaining("QN_TcpSocket::StoreBufferInternal() allocating memory"));

		// The peer reads; the stored bytes follow as room appears.
		std::vector<u8> received;
		// Reading makes room in the peer's window, and SendStored must then be called again and
		// again to move the kept bytes on; nothing else here pushes them out.
		ASSERT_TRUE(WaitFor([&] {
			DrainPeer(pair.myPeer, received);
			EXPECT_TRUE(pair.mySocket->SendStored());
			return received.size() >= sent.size();
		}));
		EXPECT_FALSE(pair.mySocket->HasStoredData());
		EXPECT_TRUE(sent == received);
		EXPECT_LE(1, log.CountContaining("QN_TcpSocket::SendBuffer() resend ok"));
		EXPECT_EQ(0, log.CountContaining("Shutting down client connection"));
	}

	// The traffic statistics count what each send hands to the system, the
	// parts of a send drained as room appears included.
	TEST(QN_TcpSocketSend, TrafficStatisticsCountEveryByteThatWentOut)
	{
		ThreadedLogCapture log;
		ASSERT_TRUE(QN_NetStats::Create());
		QN_NetStats::Reset();
		ConnectedGameSocket pair(4096);
		std::vector<u8> large(300000, 0x3C);
		ASSERT_TRUE(pair.mySocket->SendBuffer(large.data(), s32(large.size())));
		ASSERT_TRUE(pair.mySocket->HasStoredData());
		std::vector<u8> received;
		ASSERT_TRUE(WaitFor([&] {
			DrainPeer(pair.myPeer, received);
			EXPECT_TRUE(pair.mySocket->SendStored());
			return received.size() >= large.size();
		}));
		ASSERT_FALSE(pair.mySocket->HasStoredData());
		// The sends may be spread over several time slots, so the whole history is added up rather
		// than one slot read.
		u32 history[QN_NetStats::SLOT_COUNT];
		ASSERT_TRUE(QN_NetStats::GetSentHistory(history));
		u64 counted = 0;
		for (u32 bytes : history)
			counted += bytes;
		// Runs before the comparison and after the history is copied, so the statistics are gone
		// even when the totals differ.
		QN_NetStats::Destroy();
		EXPECT_EQ(u64(large.size()), counted);
	}

	TEST(QN_TcpSocketSend, PeerThatStopsReadingIsDroppedAtTheStoreLimit)
	{
		ThreadedLogCapture log;
		ConnectedGameSocket pair(4096);
		std::vector<u8> chunk(4096, 0x5A);
		int sends = 0;
		// The peer never reads, so first the system's buffers fill and then the store. The cap of
		// 2000 sends, about 8 MB, keeps a missing limit from looping forever.
		while (sends < 2000 && pair.mySocket->SendBuffer(chunk.data(), s32(chunk.size())))
			++sends;
		ASSERT_LT(sends, 2000);
		EXPECT_EQ(1, log.CountContaining("QN_TcpSocket::StoreBufferInternal() out of memory"));
		EXPECT_EQ(1, log.CountContaining("QN_TcpSocket::SendBuffer() Shutting down client, internal buffer full"));
		EXPECT_EQ(QN_INVALID_SOCKET, pair.mySocket->GetHandle());
		// Dropping the client also gives its store back to the process-wide count, without waiting
		// for the socket object to be deleted.
		EXPECT_EQ(0, QN_TcpSendStore::GetStoreCount());
		// Later sends fail without a socket.
		EXPECT_FALSE(pair.mySocket->SendBuffer(chunk.data(), 1));
		EXPECT_EQ(1, log.CountContaining("Warning: Tried to send on invalid socket."));
	}

	TEST(QN_TcpSocketSend, ManySmallChunksFillTheChunkQueue)
	{
		ThreadedLogCapture log;
		ConnectedGameSocket pair(4096);
		u8 byte = 1;
		int sends = 0;
		// One-byte sends are taken by the system for long; then they queue.
		while (sends < 5000000 && pair.mySocket->SendBuffer(&byte, 1))
			++sends;
		// The chunk count runs out here long before the bytes do, so the log names packets instead
		// of memory.
		EXPECT_EQ(1, log.CountContaining("QN_TcpSocket::StoreBufferInternal() too many packets"));
		EXPECT_EQ(QN_INVALID_SOCKET, pair.mySocket->GetHandle());
	}

	TEST(QN_TcpSocketReceive, PeerCloseIsReportedOnceThenTheSocketIsGone)
	{
		ThreadedLogCapture log;
		ConnectedGameSocket pair;
		u8 buffer[16];
		s32 received = 0;
		// Nothing there yet.
		ASSERT_TRUE(pair.mySocket->RecvBuffer(buffer, sizeof(buffer), received));
		// True with -1 means the connection is fine but has no data, while 0 is kept for the
		// peer's close.
		EXPECT_EQ(-1, received);

		ASSERT_EQ(3, send(pair.myPeer, "abc", 3, 0));
		ASSERT_TRUE(WaitReadable(pair.mySocket->GetHandle()));
		ASSERT_TRUE(pair.mySocket->RecvBuffer(buffer, sizeof(buffer), received));
		EXPECT_EQ(3, received);

		close(pair.myPeer);
		// Keeps the destructor from closing this number again, which by then might belong to
		// another descriptor.
		pair.myPeer = -1;
		ASSERT_TRUE(WaitReadable(pair.mySocket->GetHandle()));
		// The read that meets the end of the stream still succeeds, with 0 bytes, and shuts the
		// socket down; the next read fails for want of a socket.
		EXPECT_TRUE(pair.mySocket->RecvBuffer(buffer, sizeof(buffer), received));
		EXPECT_EQ(0, received);
		EXPECT_EQ(1, log.CountContaining("Graceful close from peer. Shutting down socket."));
		EXPECT_FALSE(pair.mySocket->RecvBuffer(buffer, sizeof(buffer), received));
		EXPECT_EQ(1, log.CountContaining("Warning: Tried to read from an invalid socket."));
	}

	TEST(QN_TcpSocketReceive, ResetByThePeerClosesTheSocket)
	{
		ThreadedLogCapture log;
		ConnectedGameSocket pair;
		// Lingering switched on with a time of 0 makes close send a reset instead of the normal
		// end of stream.
		linger hardClose = {1, 0};
		setsockopt(pair.myPeer, SOL_SOCKET, SO_LINGER, &hardClose, sizeof(hardClose));
		close(pair.myPeer);
		pair.myPeer = -1;
		ASSERT_TRUE(WaitReadable(pair.mySocket->GetHandle()));
		u8 buffer[16];
		s32 received = 0;
		EXPECT_FALSE(pair.mySocket->RecvBuffer(buffer, sizeof(buffer), received));
		EXPECT_EQ(1, log.CountContaining("Invalid peer (10054). Shutting down socket."));
		EXPECT_EQ(1, log.CountContaining("QN_TcpSocket::EchoWSAError(): WSAECONNRESET (10054) : An existing connection was forcibly "
										 "closed by the remote host. while calling: recv()"));
		EXPECT_EQ(QN_INVALID_SOCKET, pair.mySocket->GetHandle());
	}

	TEST(QN_TcpSocketErrors, WouldBlockIsNotLoggedOtherErrorsAreNamed)
	{
		ThreadedLogCapture log;
		QN_TcpSocket* socket = QN_TcpSocket::Create(false);
		ASSERT_NE(nullptr, socket);
		errno = EAGAIN;
		// Takes over the errno set just above as the last network error, which EchoWSAError then
		// reports; no other system call may come between.
		QN_WinsockNet::NoteSystemError();
		socket->EchoWSAError("send()");
		EXPECT_EQ(0, log.CountContaining("EchoWSAError"));
		errno = ECONNREFUSED;
		QN_WinsockNet::NoteSystemError();
		socket->EchoWSAError("connect()");
		EXPECT_EQ(1, log.CountContaining("QN_TcpSocket::EchoWSAError(): WSAECONNREFUSED (10061) : No connection could be made because "
										 "the target machine actively refused it. while calling: connect()"));
		delete socket;
	}

	TEST(QN_TcpSocketConnect, ConnectToAClosedPortFailsAndToAListenerCompletes)
	{
		ThreadedLogCapture log;
		u16 port = 0;
		int listener = ListenLoopback(port);
		// A free port: nothing listens there once the listener is gone.
		u16 closedPort = 0;
		close(ListenLoopback(closedPort));

		QN_TcpSocket* refused = QN_TcpSocket::Create(false);
		ASSERT_NE(nullptr, refused);
		// A refusal on loopback may be known at once or only later. Both are accepted: false here
		// skips the block, true leads to the polling below.
		bool goingFlag = refused->ConnectTo(htonl(INADDR_LOOPBACK), htons(closedPort));
		if (goingFlag)
		{
			sockaddr_in address = {};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			address.sin_port = htons(closedPort);
			// Calling Connect again asks for the result of the pending attempt; it turns false
			// once the refusal has come in.
			ASSERT_TRUE(WaitFor([&] { return !refused->Connect(address); }));
			EXPECT_EQ(1, log.CountContaining("Could not complete async connect to peer 127.0.0.1."));
		}
		EXPECT_FALSE(refused->IsConnected());
		delete refused;

		QN_TcpSocket* client = QN_TcpSocket::Create(false);
		ASSERT_NE(nullptr, client);
		EXPECT_FALSE(client->IsConnected());
		ASSERT_TRUE(client->ConnectTo(htonl(INADDR_LOOPBACK), htons(port)));
		ASSERT_TRUE(WaitFor([&] { return client->IsConnected(); }));
		sockaddr_in local = {};
		EXPECT_TRUE(client->GetLocalAddress(local));
		EXPECT_EQ(htonl(INADDR_LOOPBACK), local.sin_addr.s_addr);
		delete client;
		close(listener);
	}
}
