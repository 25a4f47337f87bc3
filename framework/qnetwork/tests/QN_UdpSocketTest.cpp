#include "QN_UdpSocket.h"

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
		return received < 0 ? std::string() : buffer.substr(0, size_t(received));
	}

	class QN_UdpSocketTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(QN_NetStats::Create()); }
		void TearDown() override
		{
			QN_NetStats::Destroy();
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

	second->SetDefaultDestination(firstAddress);
	ASSERT_TRUE(second->SendBuffer("ping over loopback", 18));
	sockaddr_in sender = {};
	EXPECT_EQ(Receive(*first, sender), "ping over loopback");
	EXPECT_EQ(sender.sin_port, secondAddress.sin_port);

	sender.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_TRUE(first->SendTo(sender, "pong", 4));
	sockaddr_in replier = {};
	EXPECT_EQ(Receive(*second, replier), "pong");
	EXPECT_EQ(replier.sin_port, firstAddress.sin_port);

	u32 sent[QN_NetStats::SLOT_COUNT];
	u32 received[QN_NetStats::SLOT_COUNT];
	ASSERT_TRUE(QN_NetStats::GetSentHistory(sent));
	ASSERT_TRUE(QN_NetStats::GetReceivedHistory(received));
	EXPECT_EQ(sent[118] + sent[119], 22u);
	EXPECT_EQ(received[118] + received[119], 22u);
}

TEST_F(QN_UdpSocketTest, BroadcastSocketReachesTheBroadcastAddressSetting)
{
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
	ASSERT_TRUE(senderSocket->SendTo(receiverAddress, big.data(), s32(big.size())));
	ASSERT_TRUE(senderSocket->SendTo(receiverAddress, "small", 5));
	ASSERT_TRUE(QN_Test::WaitReadable(receiver->GetSocket()));
	EXPECT_TRUE(receiver->RecvBuffer(sender, buffer, 16, received));
	EXPECT_EQ(received, -1);
	EXPECT_EQ(buffer[16], 0x5A);
	EXPECT_EQ(Receive(*receiver, sender), "small");

	// No default destination: the invalid-destination line with port 0.
	capture.Clear();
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
	nowhere.sin_addr.s_addr = htonl(INADDR_BROADCAST);
	EXPECT_FALSE(senderSocket->SendTo(nowhere, "x", 1)) << "an ordinary socket may not broadcast";
	EXPECT_EQ(capture.CountContaining("WSAEACCES (10013) : "), 1) << capture.Joined();
	EXPECT_EQ(capture.CountEndingWith(" while calling: sendto()"), 1);
}
