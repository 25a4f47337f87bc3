/*
 * Wraps a Linux TCP handle and pairs it with a store for bytes the system would not take.
 * SendBuffer empties the store through SendStored before it offers new data, and PrivKeep puts
 * what is left over behind the older bytes, so the stream keeps its order. Failures of sending,
 * storing or receiving end in PrivCloseAbortive, which sets mySocket to QN_INVALID_SOCKET and
 * frees the store; later sends and receives see that value and return false. EchoWSAError reads
 * the thread's last error in QN_WinsockNet, so direct system calls reported through it record
 * errno there first.
 */
#include "QN_TcpSocket.h"

#include "QC_Debug.h"
#include "QN_NetStats.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	bool SetIntOption(QN_SocketHandle aSocket, int aLevel, int anOption, int aValue)
	{
		return setsockopt(aSocket, aLevel, anOption, &aValue, sizeof(aValue)) == 0;
	}

	// The events poll reports for aSocket now (0 when none, or on failure).
	short PollNow(QN_SocketHandle aSocket, short anEvents)
	{
		// A timeout of 0 makes poll answer at once. POLLERR and POLLHUP can come back in revents
		// without being asked for, which is what Connect and IsConnected rely on.
		pollfd entry = {aSocket, anEvents, 0};
		return poll(&entry, 1, 0) == 1 ? entry.revents : 0;
	}

	void FormatAddress(const sockaddr_in& anAddress, char (&aTextOut)[INET_ADDRSTRLEN])
	{
		if (!inet_ntop(AF_INET, &anAddress.sin_addr, aTextOut, sizeof(aTextOut)))
			aTextOut[0] = 0;
	}
}

QN_TcpSocket::QN_TcpSocket()
	: mySocket(QN_INVALID_SOCKET), myPeerAddress(), myBlockingFlag(true), myConnectingFlag(false)
{
}

QN_TcpSocket::~QN_TcpSocket()
{
	Close(true);
}

QN_TcpSocket* QN_TcpSocket::Create(bool aBlockingFlag)
{
	QN_TcpSocket* socket = new QN_TcpSocket();
	if (!socket->Init(aBlockingFlag))
	{
		// The destructor ends a handle that Init did open, as when SetNonBlocking failed after
		// qn_socket succeeded.
		delete socket;
		return nullptr;
	}
	socket->PrivSetBufferSizes();
	return socket;
}

QN_TcpSocket* QN_TcpSocket::CreateFromAccepted(QN_SocketHandle aSocket, const sockaddr_in& aPeer, bool aBlockingFlag)
{
	if (aSocket == QN_INVALID_SOCKET)
		return nullptr;
	QN_TcpSocket* socket = new QN_TcpSocket();
	socket->mySocket = aSocket;
	socket->myPeerAddress = aPeer;
	socket->myBlockingFlag = aBlockingFlag;
	socket->PrivSetBufferSizes();
	return socket;
}

void QN_TcpSocket::PrivSetBufferSizes()
{
	// A refused size is only logged: the socket goes on with the buffer it has.
	if (!SetIntOption(mySocket, SOL_SOCKET, SO_RCVBUF, SOCKET_BUFFER_SIZE))
		QC_LOG("Could not set socket option!");
	if (!SetIntOption(mySocket, SOL_SOCKET, SO_SNDBUF, SOCKET_BUFFER_SIZE))
		QC_LOG("Could not set socket option!");
}

bool QN_TcpSocket::Init(bool aBlockingFlag)
{
	mySocket = qn_socket(SOCK_STREAM);
	if (mySocket == QN_INVALID_SOCKET)
	{
		EchoWSAError("socket()");
		return false;
	}
	if (!aBlockingFlag && !SetNonBlocking())
		return false;
	// Keep-alive probes after 20 s of silence, then every second.
	bool keepAliveFlag = SetIntOption(mySocket, SOL_SOCKET, SO_KEEPALIVE, 1) &&
		SetIntOption(mySocket, IPPROTO_TCP, TCP_KEEPIDLE, KEEP_ALIVE_IDLE_MS / 1000) &&
		SetIntOption(mySocket, IPPROTO_TCP, TCP_KEEPINTVL, KEEP_ALIVE_INTERVAL_MS / 1000);
	// TCP_KEEPIDLE and TCP_KEEPINTVL count in seconds, hence 20000 / 1000 = 20 and 1000 / 1000 =
	// 1. The && chain stops at the first refusal, and the socket is used all the same.
	if (!keepAliveFlag)
		QC_LOG("Could not set keep-alive option on socket!");
	return true;
}

bool QN_TcpSocket::SetNonBlocking()
{
	if (qn_ioctlsocket(mySocket, 1) == QN_SOCKET_ERROR)
	{
		EchoWSAError("ioctlsocket()");
		return false;
	}
	myBlockingFlag = false;
	return true;
}

bool QN_TcpSocket::Bind(u32 anAddress, u16 aPort, bool aReuseAddressFlag)
{
	if (aReuseAddressFlag && !SetIntOption(mySocket, SOL_SOCKET, SO_REUSEADDR, 1))
	{
		QC_LOG("setsockopt failed when try to reuse addr");
		return false;
	}
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = anAddress;
	// Taken as it is, in network order, whereas BindAndListen converts a host-order port: 80 must
	// come in here as htons(80).
	address.sin_port = aPort;
	if (qn_bind(mySocket, address) == QN_SOCKET_ERROR)
	{
		EchoWSAError("bind()");
		return false;
	}
	return true;
}

bool QN_TcpSocket::SharePort()
{
	if (!SetIntOption(mySocket, SOL_SOCKET, SO_REUSEADDR, 1) || !SetIntOption(mySocket, SOL_SOCKET, SO_REUSEPORT, 1))
	{
		QC_LOG("setsockopt failed when try to reuse addr");
		return false;
	}
	return true;
}

bool QN_TcpSocket::SetBufferSizes(s32 aBytes)
{
	bool receiveFlag = SetIntOption(mySocket, SOL_SOCKET, SO_RCVBUF, aBytes);
	if (!receiveFlag)
		QC_LOG("Could not set socket option!");
	bool sendFlag = SetIntOption(mySocket, SOL_SOCKET, SO_SNDBUF, aBytes);
	if (!sendFlag)
		QC_LOG("Could not set socket option!");
	return receiveFlag && sendFlag;
}

bool QN_TcpSocket::BindAndListen(u16 aPort, u32 aBindAddress)
{
	// A port is not shared without SO_REUSEADDR here, which is what exclusive
	// use of the address asks for: there is no option to set.
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = aBindAddress;
	address.sin_port = htons(aPort);
	if (qn_bind(mySocket, address) == QN_SOCKET_ERROR)
	{
		EchoWSAError("bind()");
		return false;
	}
	return Listen();
}

bool QN_TcpSocket::Listen()
{
	if (listen(mySocket, SOMAXCONN) != 0)
	{
		// listen is called directly, not through a qn_ function, so errno has to be recorded
		// before EchoWSAError can read it.
		QN_WinsockNet::NoteSystemError();
		EchoWSAError("listen()");
		return false;
	}
	return true;
}

bool QN_TcpSocket::Connect(const sockaddr_in& anAddress)
{
	char text[INET_ADDRSTRLEN];
	if (!myConnectingFlag)
	{
		if (connect(mySocket, reinterpret_cast<const sockaddr*>(&anAddress), sizeof(anAddress)) == 0)
			return true;
		// EINPROGRESS, the normal start of a non-blocking connect, is mapped to QN_WSAEWOULDBLOCK,
		// so it is not logged and gives true. Later calls then take the polling path below.
		s32 error = QN_WinsockNet::NoteSystemError();
		myConnectingFlag = true;
		EchoWSAError("connect()");
		return error == QN_WSAEWOULDBLOCK;
	}
	// A failed connect shows as an error (and a hang-up) beside writability.
	short events = PollNow(mySocket, POLLOUT);
	if (events == 0)
		return true;
	myConnectingFlag = false;
	int error = 0;
	socklen_t size = sizeof(error);
	getsockopt(mySocket, SOL_SOCKET, SO_ERROR, &error, &size);
	FormatAddress(anAddress, text);
	if ((events & (POLLERR | POLLHUP)) || error != 0)
	{
		QC_LOG("Could not complete async connect to peer %s.", text);
		return false;
	}
	if (events & POLLOUT)
		QC_LOG("Async connect to %s complete.", text);
	return true;
}

bool QN_TcpSocket::ConnectTo(u32 anAddress, u16 aPort)
{
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = anAddress;
	address.sin_port = aPort;
	return Connect(address);
}

bool QN_TcpSocket::IsConnected()
{
	if (mySocket == QN_INVALID_SOCKET)
		return false;
	// A socket that never connected reports a hang-up beside writability.
	short events = PollNow(mySocket, POLLOUT);
	return (events & POLLOUT) && !(events & (POLLERR | POLLHUP));
}

QN_TcpSocket* QN_TcpSocket::Accept()
{
	sockaddr_in peer = {};
	socklen_t size = sizeof(peer);
	// The accepted socket blocks as the listening one does.
	int flags = SOCK_CLOEXEC | (myBlockingFlag ? 0 : SOCK_NONBLOCK);
	// On Linux an accepted socket does not inherit O_NONBLOCK from the listener, so the mode is
	// passed in the flags. With a non-blocking listener and nobody waiting the call fails and the
	// result is null, unlogged.
	QN_SocketHandle socket = accept4(mySocket, reinterpret_cast<sockaddr*>(&peer), &size, flags);
	if (socket < 0)
		return nullptr;
	return CreateFromAccepted(socket, peer, myBlockingFlag);
}

bool QN_TcpSocket::DisableNagle()
{
	if (!SetIntOption(mySocket, IPPROTO_TCP, TCP_NODELAY, 1))
	{
		QC_LOG("Could not set socket option!");
		return false;
	}
	return true;
}

bool QN_TcpSocket::GetLocalAddress(sockaddr_in& anAddressOut)
{
	if (mySocket == QN_INVALID_SOCKET)
		return false;
	socklen_t size = sizeof(anAddressOut);
	if (getsockname(mySocket, reinterpret_cast<sockaddr*>(&anAddressOut), &size) != 0)
	{
		QN_WinsockNet::NoteSystemError();
		EchoWSAError("getsockname()");
		return false;
	}
	return true;
}

QN_TcpSocket::SendResult QN_TcpSocket::InternalSend(const void* aData, s32 aSize, s32& aSentOut)
{
	aSentOut = 0;
	if (mySocket == QN_INVALID_SOCKET)
	{
		QC_LOG("Warning: Tried to send on invalid socket.");
		return SEND_CLOSED;
	}
	s32 result = qn_send(mySocket, aData, aSize, 0);
	if (result == aSize)
	{
		aSentOut = aSize;
		QN_NetStats::AddTcpSent(u32(aSize));
		return SEND_ALL;
	}
	if (result > 0)
	{
		// The system took part of it: the rest waits for room. What went
		// out counts now; the rest counts when it goes.
		aSentOut = result;
		QN_NetStats::AddTcpSent(u32(result));
		return SEND_PART;
	}
	// A result of 0 for a non-empty send is given error 0, which is not would-block, so it closes
	// the socket like a real failure.
	s32 error = result < 0 ? QN_WinsockNet::GetLastError() : 0;
	if (error == QN_WSAEWOULDBLOCK)
		return SEND_WOULD_BLOCK;
	QC_LOG("Shutting down client connection (error: %i) (toSend: %i)", error, aSize);
	PrivCloseAbortive();
	return SEND_CLOSED;
}

bool QN_TcpSocket::StoreBufferInternal(const void* aData, s32 aSize)
{
	if (!myStore.HasRing())
	{
		if (myStore.Reserve() == QN_TcpSendStore::NO_STORE)
		{
			QC_LOG("QN_TcpSocket::StoreBufferInternal() could not allocate buffer");
			return false;
		}
		QC_LOG("QN_TcpSocket::StoreBufferInternal() allocating memory");
	}
	if (myStore.GetChunkCount() >= QN_TcpSendStore::MAX_CHUNKS)
	{
		QC_LOG("QN_TcpSocket::StoreBufferInternal() too many packets");
		return false;
	}
	QC_LOG("QN_TcpSocket::StoreBufferInternal() packet size: %i, read: %i, write: %i", aSize, myStore.GetReadIndex(),
		myStore.GetWriteIndex());
	if (myStore.Store(aData, aSize) != QN_TcpSendStore::STORED)
	{
		QC_LOG("QN_TcpSocket::StoreBufferInternal() out of memory");
		return false;
	}
	return true;
}

bool QN_TcpSocket::PrivKeep(const void* aData, s32 aSize)
{
	if (StoreBufferInternal(aData, aSize))
		return true;
	QC_LOG("QN_TcpSocket::SendBuffer() Shutting down client, internal buffer full");
	PrivCloseAbortive();
	return false;
}

bool QN_TcpSocket::SendStored()
{
	const u8* data = nullptr;
	s32 size = 0;
	while (myStore.GetOldest(data, size))
	{
		QC_LOG("QN_TcpSocket::SendBuffer() trying to resend packet of size: %i", size);
		s32 sent = 0;
		SendResult result = InternalSend(data, size, sent);
		if (result == SEND_CLOSED)
			return false;
		// A partial send shrinks the oldest chunk: of 1000 bytes with 600 sent, 400 stay at the
		// front. After SEND_WOULD_BLOCK sent is 0 and the chunk stays whole. Consume comes after
		// the SEND_CLOSED test because closing has already freed the store that data points into.
		myStore.Consume(sent);
		// The system has no more room, so going on now would be useless; the socket is still open,
		// hence true.
		if (result != SEND_ALL)
			return true;
		QC_LOG("QN_TcpSocket::SendBuffer() resend ok");
	}
	return true;
}

bool QN_TcpSocket::SendBuffer(const void* aData, s32 aSize)
{
	if (!SendStored())
		return false;
	// Older bytes still wait, so the new ones must queue behind them; sending them now would put
	// them ahead in the stream.
	if (myStore.GetChunkCount() > 0)
		return PrivKeep(aData, aSize);
	s32 sent = 0;
	SendResult result = InternalSend(aData, aSize, sent);
	if (result == SEND_CLOSED)
		return false;
	if (result == SEND_ALL)
		return true;
	// After SEND_WOULD_BLOCK sent is 0 and the whole buffer is kept; after 600 of 1000 bytes, the
	// last 400 from offset 600.
	return PrivKeep(static_cast<const u8*>(aData) + sent, aSize - sent);
}

bool QN_TcpSocket::RecvBuffer(void* aBuffer, s32 aSize, s32& aReceivedOut)
{
	aReceivedOut = 0;
	if (mySocket == QN_INVALID_SOCKET)
	{
		QC_LOG("Warning: Tried to read from an invalid socket.");
		return false;
	}
	s32 result = qn_recv(mySocket, aBuffer, aSize, 0);
	aReceivedOut = result;
	if (result < 0)
	{
		s32 error = QN_WinsockNet::GetLastError();
		EchoWSAError("recv()");
		// Nothing to read is normal only for a non-blocking socket; aReceivedOut is then -1.
		if (error == QN_WSAEWOULDBLOCK && !myBlockingFlag)
			return true;
		QC_LOG("Invalid peer (%i). Shutting down socket.", error);
		PrivCloseAbortive();
		return false;
	}
	if (result > 0)
		QN_NetStats::AddTcpReceived(u32(result));
	if (result == 0)
	{
		QC_LOG("Graceful close from peer. Shutting down socket.");
		PrivCloseAbortive();
	}
	return true;
}

void QN_TcpSocket::PrivCloseAbortive()
{
	Close(false);
}

void QN_TcpSocket::Close(bool aGracefulFlag)
{
	myConnectingFlag = false;
	if (mySocket != QN_INVALID_SOCKET)
	{
		if (aGracefulFlag)
		{
			// The handle now belongs to the teardown, which closes it later; it must not be used
			// here again.
			QN_WinsockNet::InitiateGracefulSocketTeardown(mySocket);
		}
		else
		{
			// A hard close: the peer sees a reset.
			linger hardClose = {1, 0};
			// Must be set before the close: with linger on and a time of 0, close drops unsent
			// data and sends a reset.
			setsockopt(mySocket, SOL_SOCKET, SO_LINGER, &hardClose, sizeof(hardClose));
			qn_closesocket(mySocket);
		}
		// Makes a second Close, such as the destructor's after an abortive one, skip the handle.
		mySocket = QN_INVALID_SOCKET;
	}
	// Kept bytes are discarded in a graceful close too; freeing also gives back the place in the
	// count of 99 stores.
	myStore.Free();
}

void QN_TcpSocket::EchoWSAError(const char* aCall)
{
	s32 error = QN_WinsockNet::GetLastError();
	if (error == QN_WSAEWOULDBLOCK)
		return;
	QC_LOG("QN_TcpSocket::EchoWSAError(): %s while calling: %s\n", QN_WinsockNet::GetErrorText(error), aCall);
}
