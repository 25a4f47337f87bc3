/*
 * Sends and receives single datagrams on a non-blocking IPv4 socket. Create builds the object and
 * runs Init, which opens the handle; Bind is needed to receive on a chosen port, while sending
 * works without it. SendBuffer forwards to SendTo with the stored default destination. Send and
 * receive treat would-block as a normal outcome, and the broadcast address is one process-wide
 * value apart from the sockets.
 */
#include "QN_UdpSocket.h"

#include "QC_Debug.h"
#include "QN_NetStats.h"

#include <arpa/inet.h>
#include <atomic>
#include <sys/socket.h>

namespace
{
	// Held in host byte order; MakeDivizizarAddress applies htonl on the way out. Relaxed access
	// is enough, since no other data is published through it.
	std::atomic<u32> ourDivizizarAddress{INADDR_BROADCAST};
}

QN_UdpSocket* QN_UdpSocket::Create(bool aDivizizarFlag)
{
	QN_UdpSocket* udpSocket = new QN_UdpSocket;
	if (!udpSocket->Init(aDivizizarFlag))
	{
		delete udpSocket;
		return nullptr;
	}
	return udpSocket;
}

QN_UdpSocket::QN_UdpSocket() : myDefaultDestination(), mySocket(QN_INVALID_SOCKET)
{
}

QN_UdpSocket::~QN_UdpSocket()
{
	if (mySocket != QN_INVALID_SOCKET)
		qn_closesocket(mySocket);
}

bool QN_UdpSocket::Init(bool aDivizizarFlag)
{
	mySocket = qn_socket(SOCK_DGRAM);
	if (mySocket == QN_INVALID_SOCKET)
	{
		EchoWSAError("socket()");
		return false;
	}
	SetNonBlocking();
	if (aDivizizarFlag)
	{
		int on = 1;
		if (setsockopt(mySocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) == 0)
			return true;
		// setsockopt bypasses the qn_ layer, so its errno is recorded here by hand. The open
		// handle is left to the destructor.
		QN_WinsockNet::NoteSystemError();
		return false;
	}
	// The system has no circular queueing of datagrams to ask for.
	QC_LOG("Could not set option SIO_ENABLE_CIRCULAR_QUEUEING. Network performance may suffer.");
	return true;
}

bool QN_UdpSocket::SetNonBlocking()
{
	if (qn_ioctlsocket(mySocket, 1) == QN_SOCKET_ERROR)
	{
		EchoWSAError("ioctlsocket()");
		return false;
	}
	return true;
}

bool QN_UdpSocket::Bind(u16 aPort)
{
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_ANY);
	address.sin_port = htons(aPort);
	if (qn_bind(mySocket, address) == QN_SOCKET_ERROR)
	{
		EchoWSAError("bind()");
		return false;
	}
	return true;
}

void QN_UdpSocket::MakeDivizizarAddress(sockaddr_in& aOut, u16 aPort)
{
	aOut = sockaddr_in();
	aOut.sin_family = AF_INET;
	aOut.sin_port = htons(aPort);
	aOut.sin_addr.s_addr = htonl(ourDivizizarAddress.load(std::memory_order_relaxed));
}

void QN_UdpSocket::SetDivizizarAddress(u32 anAddress)
{
	ourDivizizarAddress.store(anAddress, std::memory_order_relaxed);
}

bool QN_UdpSocket::SendTo(const sockaddr_in& anAddress, const void* aData, s32 aLength)
{
	// A negative length becomes an empty datagram, which also keeps the u32 cast for the
	// statistics right: -1 would count as 4294967295.
	const s32 length = aLength < 0 ? 0 : aLength;
	bool okFlag = true;
	for (;;)
	{
		// The socket-call layer logs the bytes for the bandwidth log.
		const s32 sent = qn_sendto(mySocket, aData, length, 0, anAddress);
		if (sent == length)
			break;
		if (sent == QN_SOCKET_ERROR)
		{
			EchoWSAError("sendto()");
			okFlag = QN_WinsockNet::GetLastError() == QN_WSAEWOULDBLOCK;
			break;
		}
	}
	QN_NetStats::AddUdpSent(u32(length));
	return okFlag;
}

bool QN_UdpSocket::SendBuffer(const void* aData, s32 aLength)
{
	if (myDefaultDestination.sin_port == 0)
	{
		char address[INET_ADDRSTRLEN] = {};
		inet_ntop(AF_INET, &myDefaultDestination.sin_addr, address, sizeof(address));
		QC_LOG("Destination address seem to be invalid ('%s:%d')", address, 0);
		return false;
	}
	return SendTo(myDefaultDestination, aData, aLength);
}

bool QN_UdpSocket::RecvBuffer(sockaddr_in& aSenderOut, void* aBuffer, s32 aSize, s32& aReceivedOut)
{
	if (mySocket == QN_INVALID_SOCKET)
		return false;
	// MSG_TRUNC: the result is the datagram's whole length, so that one
	// longer than the buffer shows.
	s32 received = qn_recvfrom(mySocket, aBuffer, aSize, MSG_TRUNC, &aSenderOut);
	// With MSG_TRUNC a 1500-byte datagram read into 1200 bytes gives 1500; it becomes -1 with
	// QN_WSAEMSGSIZE, so no caller takes 1500 as the number of valid bytes in its buffer.
	if (received > aSize)
	{
		QN_WinsockNet::SetLastError(QN_WSAEMSGSIZE);
		received = QN_SOCKET_ERROR;
	}
	aReceivedOut = received;
	if (received == QN_SOCKET_ERROR)
	{
		const s32 error = QN_WinsockNet::GetLastError();
		// These errors concern one datagram or none, so the socket remains usable and the answer
		// is true.
		if (error == QN_WSAEWOULDBLOCK || error == QN_WSAECONNRESET || error == QN_WSAEMSGSIZE)
			return true;
		EchoWSAError("QN_UdpSocket::RecvBuffer");
		return false;
	}
	QN_NetStats::AddUdpReceived(u32(received));
	return true;
}

void QN_UdpSocket::EchoWSAError(const char* aCall)
{
	const s32 error = QN_WinsockNet::GetLastError();
	if (error == QN_WSAEMSGSIZE)
		QC_LOG("WSAEMSGSIZE while calling: %s !!!", aCall);
	else if (error != QN_WSAEWOULDBLOCK)
		QC_LOG("%s while calling: %s", QN_WinsockNet::GetErrorText(error), aCall);
}
