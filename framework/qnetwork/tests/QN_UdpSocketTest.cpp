/*
 * Sends real datagrams between sockets on loopback and checks what arrives, what is logged and
 * what the traffic statistics count. BoundSocket opens a socket on a free port and hands back an
 * address others can send to; Receive waits for one datagram and returns its bytes. The fixture
 * sets up the statistics before each test and restores the shared broadcast address afterwards.
 * The last test sends a whole message through the fake stream and puts it together again from its
 * datagrams.
 */
#include "QN_UdpSocket.h"

#include "QN_FakeUdpStream.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include "LogCapture.h"
#include "QN_NetStats.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <string>

namespace
{
	// A socket bound to a free port; its address on loopback.
	std::unique_ptr<QN_UdpSocket> BoundSocket(bool aDivizizarFlag, sockaddr_in& anAddressOut)
	{
		std::unique_ptr<QN_UdpSocket> udpSocket(QN_UdpSocket::Create(aDivizizarFlag));
		EXPECT_TRUE(udpSocket);
		if (!udpSocket)
			return udpSocket;
		EXPECT_TRUE(udpSocket->Bind(0));
		// Bind(0) left the choice of port to the system, so it has to be asked for. The address
		// part is then replaced with loopback, which makes the result usable as a destination.
		socklen_t size = sizeof(anAddressOut);
		getsockname(udpSocket->GetSocket(), reinterpret_cast<sockaddr*>(&anAddressOut), &size);
		anAddressOut.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return udpSocket;
	}

	// Waits for a datagram and reads it; the bytes, empty on failure.
	std::string Receive(QN_UdpSocket& aSocket, sockaddr_in& aSenderOut, s32 aSize = 2048)
	{
		if (!QN_Test::WaitReadable(aSocket.GetSocket()))
			return std::string();
		std::string buffer(size_t(aSize), '\0');
		s32 received = -1;
		EXPECT_TRUE(aSocket.RecvBuffer(aSenderOut, buffer.data(), aSize, received));
		// A read without data reports -1 and becomes an empty string, so callers can't tell it
		// from a timeout or from a datagram of zero bytes.
		return received < 0 ? std::string() : buffer.substr(0, size_t(received));
	}

	class QN_UdpSocketTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(QN_NetStats::Create()); }
		void TearDown() override
		{
			QN_NetStats::Destroy();
			// The broadcast address is a static setting that outlives a test; without the reset a
			// changed one would leak into the next.
			QN_UdpSocket::SetDivizizarAddress(INADDR_BROADCAST);
		}
	};
}

TEST_F(QN_UdpSocketTest, DatagramMakesARoundTripOverLoopback)
{
	sockaddr_in firstAddress = {};
	sockaddr_in secondAddress = {};
	auto first = BoundSocket(false, firstAddress);
	auto second = BoundSocket(false, secondAddress);
	ASSERT_TRUE(first && second);

	// SendBuffer goes to this default destination, whereas the reply below names its target
	// through SendTo.
	second->SetDefaultDestination(firstAddress);
	ASSERT_TRUE(second->SendBuffer("ping over loopback", 18));
	sockaddr_in sender = {};
	EXPECT_EQ(Receive(*first, sender), "ping over loopback");
	EXPECT_EQ(sender.sin_port, secondAddress.sin_port);

	// Only the address is overwritten; the port the datagram came from stays, and that is what
	// leads the reply back.
	sender.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_TRUE(first->SendTo(sender, "pong", 4));
	sockaddr_in replier = {};
	EXPECT_EQ(Receive(*second, replier), "pong");
	EXPECT_EQ(replier.sin_port, firstAddress.sin_port);

	u32 sent[QN_NetStats::SLOT_COUNT];
	u32 received[QN_NetStats::SLOT_COUNT];
	ASSERT_TRUE(QN_NetStats::GetSentHistory(sent));
	ASSERT_TRUE(QN_NetStats::GetReceivedHistory(received));
	// 18 bytes of ping and 4 of pong make 22, so the payload is counted without headers. Adding
	// two neighbouring slots allows for the time slot changing between the sends.
	EXPECT_EQ(sent[118] + sent[119], 22u);
	EXPECT_EQ(received[118] + received[119], 22u);
}

TEST_F(QN_UdpSocketTest, BroadcastSocketReachesTheBroadcastAddressSetting)
{
	// Takes the address in host byte order; MakeDivizizarAddress converts it and the port to
	// network order, as the checks below show. Loopback stands in for a broadcast address, so the
	// datagram reaches one known listener.
	QN_UdpSocket::SetDivizizarAddress(INADDR_LOOPBACK);
	sockaddr_in listenerAddress = {};
	auto listener = BoundSocket(false, listenerAddress);
	sockaddr_in broadcasterAddress = {};
	auto broadcaster = BoundSocket(true, broadcasterAddress);
	ASSERT_TRUE(listener && broadcaster);

	int option = 0;
	socklen_t size = sizeof(option);
	ASSERT_EQ(getsockopt(broadcaster->GetSocket(), SOL_SOCKET, SO_BROADCAST, &option, &size), 0);
	EXPECT_EQ(option, 1);
	ASSERT_EQ(getsockopt(listener->GetSocket(), SOL_SOCKET, SO_BROADCAST, &option, &size), 0);
	EXPECT_EQ(option, 0) << "an ordinary socket is no broadcast socket";

	sockaddr_in destination = {};
	QN_UdpSocket::MakeDivizizarAddress(destination, ntohs(listenerAddress.sin_port));
	EXPECT_EQ(destination.sin_family, AF_INET);
	EXPECT_EQ(destination.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
	ASSERT_TRUE(broadcaster->SendTo(destination, "who hosts?", 10));
	sockaddr_in sender = {};
	EXPECT_EQ(Receive(*listener, sender), "who hosts?");

	QN_UdpSocket::SetDivizizarAddress(INADDR_BROADCAST);
	QN_UdpSocket::MakeDivizizarAddress(destination, 3001);
	EXPECT_EQ(destination.sin_addr.s_addr, htonl(INADDR_BROADCAST));
	EXPECT_EQ(destination.sin_port, htons(3001));
}

TEST_F(QN_UdpSocketTest, EmptyOversizedAndUndeliverableCases)
{
	LogCapture capture;
	sockaddr_in receiverAddress = {};
	auto receiver = BoundSocket(false, receiverAddress);
	ASSERT_TRUE(receiver);
	EXPECT_EQ(capture.CountEndingWith("Could not set option SIO_ENABLE_CIRCULAR_QUEUEING. Network performance may suffer."), 1);

	// Nothing waiting: true with -1.
	char buffer[64];
	// The fill value shows whether a read touched anything beyond the 16 bytes it was given:
	// buffer[16] must still hold it later.
	std::memset(buffer, 0x5A, sizeof(buffer));
	sockaddr_in sender = {};
	s32 received = 0;
	EXPECT_TRUE(receiver->RecvBuffer(sender, buffer, 16, received));
	EXPECT_EQ(received, -1);

	// A datagram longer than the buffer: true with -1, nothing written past
	// the buffer, and the next datagram reads whole.
	sockaddr_in senderAddress = {};
	auto senderSocket = BoundSocket(false, senderAddress);
	const std::string big(1000, 'x');
	// The large datagram goes first, so the cut-off read meets it and has to discard all 1000
	// bytes for "small" to be next.
	ASSERT_TRUE(senderSocket->SendTo(receiverAddress, big.data(), s32(big.size())));
	ASSERT_TRUE(senderSocket->SendTo(receiverAddress, "small", 5));
	ASSERT_TRUE(QN_Test::WaitReadable(receiver->GetSocket()));
	EXPECT_TRUE(receiver->RecvBuffer(sender, buffer, 16, received));
	EXPECT_EQ(received, -1);
	EXPECT_EQ(buffer[16], 0x5A);
	EXPECT_EQ(Receive(*receiver, sender), "small");

	// No default destination: the invalid-destination line with port 0.
	capture.Clear();
	// The same socket sent without trouble through SendTo; SendBuffer fails because
	// SetDefaultDestination was never called on it.
	EXPECT_FALSE(senderSocket->SendBuffer("lost", 4));
	EXPECT_EQ(capture.CountEndingWith("Destination address seem to be invalid ('0.0.0.0:0')"), 1) << capture.Joined();

	// A socket that was never opened reads nothing.
	QN_UdpSocket closed;
	EXPECT_FALSE(closed.RecvBuffer(sender, buffer, 16, received));

	// Other errors are logged with the error's text.
	capture.Clear();
	sockaddr_in nowhere = {};
	nowhere.sin_family = AF_INET;
	nowhere.sin_port = htons(9);
	// The system refuses this address with EACCES unless SO_BROADCAST is set, and the log shows it
	// under the Winsock number 10013.
	nowhere.sin_addr.s_addr = htonl(INADDR_BROADCAST);
	EXPECT_FALSE(senderSocket->SendTo(nowhere, "x", 1)) << "an ordinary socket may not broadcast";
	EXPECT_EQ(capture.CountContaining("WSAEACCES (10013) : "), 1) << capture.Joined();
	EXPECT_EQ(capture.CountEndingWith(" while calling: sendto()"), 1);
}

TEST_F(QN_UdpSocketTest, MessageSentThroughTheFakeStreamArrivesInDatagramsOfAtMost1362Bytes)
{
	sockaddr_in receiverAddress = {};
	auto receiver = BoundSocket(false, receiverAddress);
	sockaddr_in senderAddress = {};
	auto sender = BoundSocket(false, senderAddress);
	ASSERT_TRUE(receiver && sender);
	sender->SetDefaultDestination(receiverAddress);
	QN_FakeUdpStream stream(sender.get());
	EXPECT_EQ(stream.GetRecommendedBufferSize(), 1364u);
	// An empty send is answered with its own status and is no failure.
	EXPECT_EQ(stream.Send("x", 0), QN_CONN_NODATA);

	// Bytes that do not compress: the message needs several datagrams.
	const bool compressionFlag = QN_Message::GetCompression();
	QN_Message::SetCompression(true);
	QN_WriteMessage message(stream.GetRecommendedBufferSize());
	u32 seed = 12345;
	std::string expected;
	for (u16 command = 0; command < 12; ++command)
	{
		std::string data(400, '\0');
		for (char& byte : data)
		{
			// A linear congruential generator with a fixed seed gives the same bytes on every run.
			// The top byte is taken because the low bits of such a generator repeat after short
			// periods.
			seed = seed * 1103515245u + 12345u;
			byte = char(seed >> 24);
		}
		message.WriteDelimiter(command);
		message.WriteRawData(data.data(), u16(data.size()));
		expected += data;
	}
	ASSERT_EQ(message.SendMe(stream, false), QN_CONN_OK);
	QN_Message::SetCompression(compressionFlag);

	// Datagrams arrive until the whole message decodes.
	auto decode = [](const std::string& aBytes, std::string& aDecodedOut) {
		// Each try starts a new reader over all bytes so far. Unless BuildMe uses up every one of
		// them and all 12 commands read back in order, the message counts as incomplete and
		// another datagram is awaited.
		QN_ReadMessage reader(QN_WriteMessage::MAX_CAPACITY);
		if (reader.BuildMe(aBytes.data(), u32(aBytes.size())) != aBytes.size())
			return false;
		aDecodedOut.clear();
		for (u16 command = 0; command < 12; ++command)
		{
			u16 delimiter = 0;
			char data[400];
			u16 length = 0;
			if (!reader.ReadDelimiter(delimiter) || delimiter != command || !reader.ReadRawData(data, sizeof(data), &length))
				return false;
			aDecodedOut.append(data, length);
		}
		return true;
	};
	std::string received;
	std::string decoded;
	int datagrams = 0;
	sockaddr_in from = {};
	while (!decode(received, decoded))
	{
		const std::string datagram = Receive(*receiver, from);
		// Receive gives an empty string when its wait runs out, so a lost datagram ends the test
		// instead of hanging the loop.
		ASSERT_FALSE(datagram.empty()) << "after " << datagrams << " datagrams";
		EXPECT_LE(datagram.size(), 1362u);
		received += datagram;
		++datagrams;
	}
	// 12 blocks of 400 bytes are 4800 bytes, and three datagrams of 1362 carry only 4086.
	EXPECT_GE(datagrams, 4);
	EXPECT_EQ(decoded, expected);

	// Without a destination the stream breaks.
	LogCapture capture;
	QN_UdpSocket unaddressed;
	// Init opens the socket without binding it or giving it a destination, so the stream's send
	// has nowhere to go.
	ASSERT_TRUE(unaddressed.Init(false));
	QN_FakeUdpStream broken(&unaddressed);
	EXPECT_EQ(broken.Send("data", 4), QN_CONN_BROKEN);
	EXPECT_EQ(capture.CountEndingWith("Failed to send databuffer"), 1);
}
