// One TCP socket of the game's connections: creation and options, a connect
// that never blocks, bind and listen, accept, receive, and a send that never
// blocks the caller: what the system does not take at once (all of a send or
// the rest of a partial one) is kept in the socket's store and sent, in order,
// before any newer data. A peer that stops reading fills the store and loses
// its connection (QN_TcpSendStore.h gives the limits).
//
// Addresses and ports given as numbers are in network byte order unless a
// comment says otherwise. A failure of send or receive closes the socket
// abortively; the object then has no handle until its owner deletes it, which
// closes a still-open socket gracefully (QN_WinsockNet's teardown thread).
// One thread at a time.
#pragma once

#include "QC_Types.h"
#include "QN_TcpSendStore.h"
#include "QN_WinsockNet.h"

#include <netinet/in.h>

class QN_TcpSocket
{
public:
	static constexpr s32 SOCKET_BUFFER_SIZE = 65536;
	static constexpr s32 KEEP_ALIVE_IDLE_MS = 20000;
	static constexpr s32 KEEP_ALIVE_INTERVAL_MS = 1000;

	// A new open IPv4 stream socket, or null (logged).
	static QN_TcpSocket* Create(bool aBlockingFlag);
	// Wraps an accepted socket; null for QN_INVALID_SOCKET.
	static QN_TcpSocket* CreateFromAccepted(QN_SocketHandle aSocket, const sockaddr_in& aPeer, bool aBlockingFlag);
	// Closes a still-open socket gracefully.
	~QN_TcpSocket();
	QN_TcpSocket(const QN_TcpSocket&) = delete;
	QN_TcpSocket& operator=(const QN_TcpSocket&) = delete;

	bool Init(bool aBlockingFlag);
	bool SetNonBlocking();
	bool Bind(u32 anAddress, u16 aPort, bool aReuseAddressFlag);
	// Lets this socket share its local address and port with other sockets
	// that ask the same (before their binds): a listening socket beside
	// outgoing connections from one endpoint (SO_REUSEADDR and
	// SO_REUSEPORT; Linux refuses a listener's port to a connecting socket
	// with SO_REUSEADDR alone). Logs "setsockopt failed when try to reuse
	// addr" on failure.
	bool SharePort();
	// Both system buffers to aBytes; logs "Could not set socket option!"
	// for each that is refused.
	bool SetBufferSizes(s32 aBytes);
	// Binds aBindAddress (network order; INADDR_ANY for every address) at
	// aPort (host order) and listens.
	bool BindAndListen(u16 aPort, u32 aBindAddress);
	bool Listen();
	// Starts a connect, and polls it on the following calls: true while it is
	// in progress or once it is done, false when it failed.
	bool Connect(const sockaddr_in& anAddress);
	bool ConnectTo(u32 anAddress, u16 aPort);
	// The connect has completed: writable and without error.
	bool IsConnected();
	// One pending connection, or null.
	QN_TcpSocket* Accept();
	bool DisableNagle();
	bool GetLocalAddress(sockaddr_in& anAddressOut);

	// Sends, or keeps for later, every byte; false when the socket has been
	// closed (a failed send, or a full store).
	bool SendBuffer(const void* aData, s32 aSize);
	// Sends what the store holds, as far as the socket takes it; false when
	// the socket has been closed. SendBuffer does this first by itself.
	bool SendStored();
	// aReceivedOut: the bytes read, -1 when nothing was there, 0 when the peer
	// closed (the socket is then closed; the next call fails). False when the
	// socket has been closed.
	bool RecvBuffer(void* aBuffer, s32 aSize, s32& aReceivedOut);
	void Close(bool aGracefulFlag);
	// Logs the thread's last socket error, naming the call (never
	// WSAEWOULDBLOCK).
	void EchoWSAError(const char* aCall);

	QN_SocketHandle GetHandle() const { return mySocket; }
	const sockaddr_in& GetPeerAddress() const { return myPeerAddress; }
	bool IsBlocking() const { return myBlockingFlag; }
	bool HasStoredData() const { return myStore.GetChunkCount() > 0; }

private:
	enum SendResult
	{
		SEND_CLOSED = 0,
		SEND_WOULD_BLOCK = 1,
		SEND_ALL = 2,
		SEND_PART = 3,
	};

	QN_TcpSocket();
	void PrivSetBufferSizes();
	SendResult InternalSend(const void* aData, s32 aSize, s32& aSentOut);
	bool StoreBufferInternal(const void* aData, s32 aSize);
	// Keeps what a send left; closes the socket when the store is full.
	bool PrivKeep(const void* aData, s32 aSize);
	void PrivCloseAbortive();

	QN_SocketHandle mySocket;
	sockaddr_in myPeerAddress;
	bool myBlockingFlag;
	bool myConnectingFlag;
	QN_TcpSendStore myStore;
};
