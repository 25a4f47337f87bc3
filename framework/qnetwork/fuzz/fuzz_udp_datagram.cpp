// libFuzzer target: any bytes as datagrams from a peer, read by a datagram
// socket directly and through the induced-latency layer, into a buffer of a
// size the input chooses. What arrives whole must read back unchanged, a
// datagram longer than the buffer must read as cut (-1) without a byte
// written past the buffer. Built only with -DTVN_FUZZ=ON (make fuzz).
//
// Input: byte 0 chooses the buffer size (1 + 8 * byte); then datagrams, each
// a 16-bit little-endian length (cut to the bytes left and to 2048) and its
// bytes, at most 16 of them.
#include "QC_ClockSource.h"
#include "QN_InducedLatencyHandler.h"
#include "QN_UdpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// Network time that moves only when the target moves it.
	class FuzzClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return u64(myMilliseconds) * 1000000ull; }
		u64 GetCounterFrequency() override { return 1000000000ull; }
		u32 ReadMilliseconds() override { return myMilliseconds; }
		void Sleep(u32 aMilliseconds) override { myMilliseconds += aMilliseconds; }

		u32 myMilliseconds = 1000;
	};

	struct Sockets
	{
		FuzzClock myClock;
		int myPeer = -1;
		QN_UdpSocket* myDirect = nullptr;
		QN_UdpSocket* myDelayed = nullptr;
		QN_InducedLatencyHandler* myHandler = nullptr;
		sockaddr_in myDirectAddress = {};
		sockaddr_in myDelayedAddress = {};
	};

	sockaddr_in LoopbackAddressOf(const QN_UdpSocket& aSocket)
	{
		sockaddr_in address = {};
		socklen_t size = sizeof(address);
		getsockname(aSocket.GetSocket(), reinterpret_cast<sockaddr*>(&address), &size);
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return address;
	}

	Sockets& GetSockets()
	{
		static Sockets* ourSockets = [] {
			Sockets* sockets = new Sockets;
			QN_WinsockNet::SetClock(&sockets->myClock);
			sockets->myPeer = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
			sockets->myDirect = QN_UdpSocket::Create(false);
			if (!sockets->myDirect || !sockets->myDirect->Bind(0))
				std::abort();
			sockets->myHandler = new QN_InducedLatencyHandler(20, false);
			QN_InducedLatencyHandler::SetInstance(sockets->myHandler);
			sockets->myDelayed = QN_UdpSocket::Create(false);
			if (!sockets->myDelayed || !sockets->myDelayed->Bind(0))
				std::abort();
			sockets->myDirectAddress = LoopbackAddressOf(*sockets->myDirect);
			sockets->myDelayedAddress = LoopbackAddressOf(*sockets->myDelayed);
			return sockets;
		}();
		return *ourSockets;
	}

	bool WaitReadable(int aSocket)
	{
		pollfd entry = {aSocket, POLLIN, 0};
		return poll(&entry, 1, 5000) == 1;
	}

	// Reads one datagram of aSize bytes at most and checks it against what
	// was sent.
	void CheckRead(QN_UdpSocket& aSocket, const u8* aSent, s32 aLength, s32 aSize)
	{
		static u8 ourBuffer[4096];
		std::memset(ourBuffer, 0xA5, sizeof(ourBuffer));
		sockaddr_in sender = {};
		s32 received = 0;
		if (!aSocket.RecvBuffer(sender, ourBuffer, aSize, received))
			std::abort();
		if (aLength <= aSize)
		{
			if (received != aLength || std::memcmp(ourBuffer, aSent, size_t(aLength)) != 0)
				std::abort();
		}
		else if (received != -1)
			std::abort();
		for (s32 i = aSize; i < s32(sizeof(ourBuffer)); ++i)
		{
			if (ourBuffer[i] != 0xA5)
				std::abort();
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize == 0)
		return 0;
	Sockets& sockets = GetSockets();
	const s32 bufferSize = 1 + 8 * s32(aData[0]);
	size_t at = 1;
	for (int count = 0; count < 16 && at + 2 <= aSize; ++count)
	{
		size_t length = size_t(aData[at] | (aData[at + 1] << 8));
		at += 2;
		length = std::min({length, aSize - at, size_t(2048)});
		const u8* datagram = aData + at;
		at += length;

		if (sendto(sockets.myPeer, datagram, length, 0, reinterpret_cast<sockaddr*>(&sockets.myDirectAddress),
				sizeof(sockets.myDirectAddress)) != ssize_t(length) ||
			sendto(sockets.myPeer, datagram, length, 0, reinterpret_cast<sockaddr*>(&sockets.myDelayedAddress),
				sizeof(sockets.myDelayedAddress)) != ssize_t(length))
			continue;
		if (!WaitReadable(sockets.myDirect->GetSocket()) || !WaitReadable(sockets.myDelayed->GetSocket()))
			std::abort();
		CheckRead(*sockets.myDirect, datagram, s32(length), bufferSize);

		// The layer reads it now and hands it on once the delay passed. An
		// empty datagram reads as the end of the socket: it is not handed on
		// as data.
		sockets.myHandler->RunPass();
		if (length == 0)
		{
			// The socket is done for: start over with a fresh one.
			delete sockets.myDelayed;
			sockets.myDelayed = QN_UdpSocket::Create(false);
			if (!sockets.myDelayed || !sockets.myDelayed->Bind(0))
				std::abort();
			sockets.myDelayedAddress = LoopbackAddressOf(*sockets.myDelayed);
			continue;
		}
		sockets.myClock.myMilliseconds += 30;
		CheckRead(*sockets.myDelayed, datagram, s32(length), bufferSize);
	}
	return 0;
}
