/*
 * Checks how a TCP connection buffers incoming bytes and reports its state, with a raw loopback
 * socket playing the peer. The peer's bytes go through Receive into the connection's buffer, where
 * they stay until ConsumeData or a message reader takes them out. A reader takes whole packets, so
 * an incomplete or broken one leaves the buffer as it was. Tests wait for the socket to become
 * readable before receiving, because Receive itself does not wait.
 */
#include "QN_TcpConnection.h"

#include "QN_ReadMessage.h"
#include "QN_TcpSocket.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>

using namespace QN_Test;

namespace
{
	// A connection over one end of a loopback pair; the test holds the other.
	struct ConnectionPair
	{
		SocketPair myPair;
		QN_TcpConnection* myConnection = nullptr;

		ConnectionPair()
		{
			int socket = myPair.TakeSecond();
			sockaddr_in peer = {};
			socklen_t size = sizeof(peer);
			getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size);
			// Non-blocking mode lets Receive answer QN_CONN_NODATA when nothing has arrived, where
			// a blocking socket would hang the test.
			EXPECT_EQ(0, qn_ioctlsocket(socket, 1));
			myConnection = new QN_TcpConnection(QN_TcpSocket::CreateFromAccepted(socket, peer, false));
		}
		~ConnectionPair()
		{
			// CloseAndDelete sets the pointer it is given to null, so it gets a local of the base
			// pointer type.
			QN_Connection* connection = myConnection;
			QN_Connection::CloseAndDelete(connection);
		}

		// Returns once the bytes can be read at the connection's end, so a Receive right after it
		// does not race with the delivery.
		void PeerSends(const std::vector<u8>& aBytes)
		{
			ASSERT_EQ(ssize_t(aBytes.size()), send(myPair.myFirst, aBytes.data(), aBytes.size(), 0));
			ASSERT_TRUE(WaitReadable(myConnection->GetSocket()->GetHandle()));
		}
	};

	TEST(QN_TcpConnectionTest, NamesThePeerAndSendsNothingForNoBytes)
	{
		ThreadedLogCapture log;
		sockaddr_in peer = {};
		peer.sin_family = AF_INET;
		inet_pton(AF_INET, "10.0.0.5", &peer.sin_addr);
		// The socket is never connected: the name comes from the address passed in. The status
		// starts as broken, and a Send without bytes changes it to no data.
		QN_TcpConnection connection(QN_TcpSocket::CreateFromAccepted(qn_socket(SOCK_STREAM), peer, false));
		EXPECT_STREQ("10.0.0.5", connection.GetName());
		EXPECT_EQ(QN_CONN_BROKEN, connection.GetStatus());
		EXPECT_EQ(QN_CONN_NODATA, connection.Send("x", 0));
		EXPECT_EQ(QN_CONN_NODATA, connection.Send(nullptr, 3));
		EXPECT_EQ(QN_CONN_NODATA, connection.GetStatus());
		EXPECT_EQ(4096u, connection.GetRecommendedBufferSize());
	}

	TEST(QN_TcpConnectionTest, ConsumingMoreThanIsHeldEmptiesAndZeroesTheBuffer)
	{
		ThreadedLogCapture log;
		ConnectionPair pair;
		QN_TcpConnection& connection = *pair.myConnection;
		pair.PeerSends({1, 2, 3, 4});
		ASSERT_EQ(QN_CONN_OK, connection.Receive());
		ASSERT_EQ(4u, connection.GetByteCount());
		// The rest moves to the front and the freed tail is zeroed: 1 2 3 4 becomes 2 3 4 0.
		connection.ConsumeData(1);
		EXPECT_EQ(3u, connection.GetByteCount());
		EXPECT_EQ(2, connection.GetData()[0]);
		EXPECT_EQ(0, connection.GetData()[3]);
		// Asking for 10 with 3 held is cut to what is there, so the count ends at 0 and does not
		// wrap around.
		connection.ConsumeData(10);
		EXPECT_EQ(0u, connection.GetByteCount());
		for (u32 i = 0; i < 8; ++i)
			EXPECT_EQ(0, connection.GetData()[i]);
	}

	TEST(QN_TcpConnectionTest, PacketArrivingInPiecesIsParsedWhenWhole)
	{
		ThreadedLogCapture log;
		// The hand-written packet carries no type tags. The setting is static, so it is switched
		// back on at the end for the tests that follow.
		QN_Message::SetTypeChecking(false);
		ConnectionPair pair;
		QN_TcpConnection& connection = *pair.myConnection;
		QN_ReadMessage reader(4096);
		// A 10-byte packet: 3 bytes first.
		std::vector<u8> packet = {0x08, 0x00, 0x02, 0x01, 0x05, 0x03, 0x00, 0x61, 0x62, 0x00};
		pair.PeerSends(std::vector<u8>(packet.begin(), packet.begin() + 3));
		// Three bytes are not a whole packet, so they stay in the connection and the next seven
		// are appended to them.
		EXPECT_EQ(QN_CONN_NODATA, reader.ReceiveFromConnection(connection));
		EXPECT_EQ(3u, connection.GetByteCount());

		pair.PeerSends(std::vector<u8>(packet.begin() + 3, packet.end()));
		ASSERT_EQ(QN_CONN_OK, reader.ReceiveFromConnection(connection));
		EXPECT_EQ(0u, connection.GetByteCount());
		u16 delimiter = 0;
		u8 value = 0;
		QC_Str<char> text;
		ASSERT_TRUE(reader.ReadDelimiter(delimiter));
		EXPECT_EQ(258, delimiter);
		ASSERT_TRUE(reader.ReadUChar(value));
		ASSERT_TRUE(reader.ReadString(text));
		EXPECT_STREQ("ab", text.GetText());
		EXPECT_TRUE(reader.AtEnd());
		QN_Message::SetTypeChecking(true);
	}

	TEST(QN_TcpConnectionTest, BrokenCompressedPacketBreaksTheReceive)
	{
		ThreadedLogCapture log;
		ConnectionPair pair;
		QN_ReadMessage reader(4096);
		// A whole plain packet, then a "compressed" one that is no zlib stream.
		pair.PeerSends({0x01, 0x00, 0x07, 0x03, 0x80, 0x01, 0x02, 0x03});
		EXPECT_EQ(QN_CONN_BROKEN, reader.ReceiveFromConnection(*pair.myConnection));
		// All 3 + 5 bytes are still held: the failure in the second packet kept the first, whole
		// one from being consumed as well.
		EXPECT_EQ(8u, pair.myConnection->GetByteCount());
	}

	TEST(QN_TcpConnectionTest, PeerCloseIsNoDataOnceThenBroken)
	{
		ThreadedLogCapture log;
		ConnectionPair pair;
		EXPECT_EQ(QN_CONN_NODATA, pair.myConnection->Receive());
		close(pair.myPair.myFirst);
		// The descriptor is already closed; -1 keeps the pair from holding a number the system may
		// hand out again.
		pair.myPair.myFirst = -1;
		// An end of stream also makes a socket readable, so this waits until the close has
		// arrived.
		ASSERT_TRUE(WaitReadable(pair.myConnection->GetSocket()->GetHandle()));
		EXPECT_EQ(QN_CONN_NODATA, pair.myConnection->Receive());
		EXPECT_EQ(QN_CONN_BROKEN, pair.myConnection->Receive());
		EXPECT_EQ(QN_CONN_BROKEN, pair.myConnection->Send("x", 1));
	}
}
