// QN_UdpSocket: one non-blocking IPv4 datagram socket. LAN game discovery
// broadcasts on it and the online-service client uses it. Its calls go
// through the socket-call layer (and so through the induced-latency layer
// when it is on) and count in the traffic statistics.
//
// A socket is either a broadcast socket (SO_BROADCAST set) or an ordinary
// one. The broadcast address that MakeDivizizarAddress gives is a setting
// (255.255.255.255 unless changed), so that tests broadcast on loopback.
//
// Receiving: a datagram longer than the buffer is cut and reported as the
// would-block, reset and message-size conditions are: true with received -1.
//
// Threads: a socket is used by one thread at a time. The broadcast address
// is set at start-up (or by a test) only.
#pragma once

#include "QN_WinsockNet.h"

#include <netinet/in.h>

class QN_UdpSocket
{
public:
	// A new socket, or null when Init fails. The caller deletes it.
	static QN_UdpSocket* Create(bool aDivizizarFlag);

	QN_UdpSocket();
	// Closes the socket when open.
	virtual ~QN_UdpSocket();
	QN_UdpSocket(const QN_UdpSocket&) = delete;
	QN_UdpSocket& operator=(const QN_UdpSocket&) = delete;

	// Opens the socket and makes it non-blocking; a broadcast socket also
	// gets SO_BROADCAST, and Init answers whether that worked.
	[[nodiscard]] bool Init(bool aDivizizarFlag);
	bool SetNonBlocking();
	// Binds any local address on aPort (host byte order; 0: any port).
	[[nodiscard]] bool Bind(u16 aPort);

	// aOut: IPv4, aPort in network byte order, the broadcast address.
	static void MakeDivizizarAddress(sockaddr_in& aOut, u16 aPort);
	// The address MakeDivizizarAddress gives, host byte order.
	static void SetDivizizarAddress(u32 anAddress);

	// Sends one datagram. A send that would block drops the datagram and
	// counts as sent; only other errors (logged) answer false. The datagram
	// counts in the statistics either way.
	virtual bool SendTo(const sockaddr_in& anAddress, const void* aData, s32 aLength);
	// SendTo to the default destination; false (logged) without one.
	bool SendBuffer(const void* aData, s32 aLength);
	// Reads one datagram. True with aReceivedOut -1 when nothing waits, when
	// the last datagram was refused by its destination, or when it was
	// longer than aSize (cut, the rest lost); false (logged) on other errors
	// and without a socket.
	bool RecvBuffer(sockaddr_in& aSenderOut, void* aBuffer, s32 aSize, s32& aReceivedOut);
	// Logs the calling thread's last socket error as a failure of aCall.
	void EchoWSAError(const char* aCall);

	// A port of 0 means none.
	void SetDefaultDestination(const sockaddr_in& anAddress) { myDefaultDestination = anAddress; }
	const sockaddr_in& GetDefaultDestination() const { return myDefaultDestination; }
	QN_SocketHandle GetSocket() const { return mySocket; }

private:
	sockaddr_in myDefaultDestination;
	QN_SocketHandle mySocket;
};
