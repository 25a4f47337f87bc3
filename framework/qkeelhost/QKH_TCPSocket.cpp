/*
 * Runs one TCP connection: bytes from a posted receive are committed to a chunk chain, parsed into
 * sections and handed to the message handler, whose reply leaves through the write list. Each
 * posted operation holds one socket reference, taken before the post and dropped when it
 * completes, or at once when the post is refused. One receive is posted at a time, and the next
 * follows only after the sections of the last are handled, so a path that returns without posting
 * ends the reading. The read and write callbacks hold the socket lock and may take it again
 * through nested calls, so that lock must be re-entrant.
 */
#include "QKH_TCPSocket.h"

#include "QKH_IoCore.h"
#include "QKH_Log.h"
#include "QKH_MessageHandler.h"
#include "QKH_ReadMessage.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteMessage.h"

#include "QC_Assert.h"
#include "QC_Debug.h"
#include "QN_WinsockNet.h"

#include <cerrno>
#include <cstring>
#include <netinet/tcp.h>
#include <sys/socket.h>

s32 QKH_MessageHandler::Send(QKH_WriteMessage& aMessage)
{
	return mySocket ? mySocket->Send(aMessage) : -1;
}

QKH_TCPSocket::Buffer::Buffer()
	: myReadBuffer(QKH_WriteBuffer::Allocate())
	, myWriteBuffer(myReadBuffer)
{
	// The spare chunk must exist from the start: PrepareReceive follows myNext of the write chunk
	// without a check.
	myWriteBuffer->myNext = QKH_WriteBuffer::Allocate();
}

QKH_TCPSocket::Buffer::~Buffer()
{
	// The write chunk and the spare hang behind the read chunk, so one walk releases all three
	// roles.
	QKH_WriteBuffer::ReleaseChain(myReadBuffer);
}

u32 QKH_TCPSocket::Buffer::PrivCopy(void* aDestination, u32 aCount, bool aConsumeFlag)
{
	// Limits the copy to what was received: with 10 bytes available, a request for 16 yields 10.
	// CopyFromChain relies on this, as it does not look at myUsed.
	u32 count = aCount < myAvailable ? aCount : u32(myAvailable);
	// The position is advanced in local copies and stored back only when consuming. That is why
	// Peek may cast its const away.
	QKH_WriteBuffer* chunk = myReadBuffer;
	u32 offset = myReadOffset;
	QKH_WriteBuffer::CopyFromChain(chunk, offset, static_cast<u8*>(aDestination), count, aConsumeFlag);
	if (aConsumeFlag)
	{
		myReadBuffer = chunk;
		myReadOffset = offset;
		myAvailable -= count;
	}
	return count;
}

u32 QKH_TCPSocket::Buffer::Read(void* aDestination, u32 aCount)
{
	return PrivCopy(aDestination, aCount, true);
}

u32 QKH_TCPSocket::Buffer::Peek(void* aDestination, u32 aCount) const
{
	return const_cast<Buffer*>(this)->PrivCopy(aDestination, aCount, false);
}

void QKH_TCPSocket::Buffer::PrepareReceive(Operation& anOperation)
{
	// The operation points straight into the chain, so a second receive prepared before Commit
	// would write over the same memory.
	QKH_WriteBuffer* spare = myWriteBuffer->myNext;
	anOperation.myBuffers[0].iov_base = myWriteBuffer->myData + myWriteBuffer->myUsed;
	anOperation.myBuffers[0].iov_len = myWriteBuffer->myCapacity - myWriteBuffer->myUsed;
	anOperation.myBuffers[1].iov_base = spare->myData;
	anOperation.myBuffers[1].iov_len = spare->myCapacity;
	anOperation.myBufferCount = 2;
}

void QKH_TCPSocket::Buffer::Commit(u32 aCount)
{
	myAvailable += aCount;
	// With chunks of 100 bytes and 90 used, committing 30 puts 10 in the write chunk, moves on to
	// the spare, links a new spare behind it and counts the other 20 there. Moving on as soon as a
	// chunk is full keeps the free tail from ever being empty.
	while (aCount > 0)
	{
		u32 room = myWriteBuffer->myCapacity - myWriteBuffer->myUsed;
		u32 step = aCount < room ? aCount : room;
		myWriteBuffer->myUsed += step;
		aCount -= step;
		if (myWriteBuffer->myUsed == myWriteBuffer->myCapacity)
		{
			myWriteBuffer = myWriteBuffer->myNext;
			myWriteBuffer->myNext = QKH_WriteBuffer::Allocate();
		}
	}
}

QKH_TCPSocket::QKH_TCPSocket(s32 aSocket, u32 aKeepAliveMilliseconds, bool aNoDelayFlag)
	: QKH_Socket_Win(aSocket, false)
{
	myReceiveOperation.myWriteFlag = 0;
	myReceiveOperation.myKind = Operation::KIND_RECEIVE;
	myConnectOperation.myWriteFlag = 1;
	myConnectOperation.myKind = Operation::KIND_CONNECT;
	myWriteList.Attach(this);
	// Both options are optional extras: a failure is logged by the setter and the socket is still
	// constructed.
	if (aKeepAliveMilliseconds != 0)
		(void)SetKeepAlive(aKeepAliveMilliseconds);
	if (aNoDelayFlag)
		(void)SetNoDelay();
}

QKH_TCPSocket::~QKH_TCPSocket()
{
	QKH_LOG(6, "QKH_TCPSocket destroyed");
}

void QKH_TCPSocket::SetMessageHandler(QKH_MessageHandler* aHandler)
{
	QT_MutexLock lock(myLock);
	// Must happen before OnRegistered runs, which refuses a socket without a handler.
	myMessageHandler = aHandler;
	if (aHandler)
		aHandler->SetSocket(this);
}

s32 QKH_TCPSocket::SetKeepAlive(u32 aMilliseconds)
{
	if (myIsConnecting)
	{
		QC_Assert(__FILE__, __LINE__, "You may not SetKeepAliveDelay() on an connecting socket.");
		return -1;
	}
	int on = 1;
	// The kernel takes whole seconds, so the time is rounded up: 1500 ms becomes 2 s, and 1 ms
	// becomes 1 s instead of 0.
	int idle = int((aMilliseconds + 999) / 1000);
	int interval = 1;
	if (setsockopt(GetHandle(), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) != 0
		|| setsockopt(GetHandle(), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle)) != 0
		|| setsockopt(GetHandle(), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval)) != 0)
	{
		s32 error = QN_WinsockNet::ErrorFromErrno(errno);
		QC_ERROR("Can't set keepalive on QKH_TCPSocket. Error=%d", error);
		SetError(ERROR_NONE, error);
		return error;
	}
	return 0;
}

s32 QKH_TCPSocket::SetNoDelay()
{
	if (myIsConnecting)
	{
		QC_Assert(__FILE__, __LINE__, "You may not SetNoDelay() on an connecting socket.");
		return -1;
	}
	int on = 1;
	if (setsockopt(GetHandle(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) != 0)
	{
		s32 error = QN_WinsockNet::ErrorFromErrno(errno);
		QC_ERROR("Can't set TCP_NODELAY on QKH_TCPSocket. Error=%d", error);
		SetError(ERROR_NONE, error);
		return error;
	}
	return 0;
}

s32 QKH_TCPSocket::Connect(const sockaddr_in& anAddress)
{
	QT_MutexLock lock(myLock);
	// Set before registration so that OnRegistered returns early; the greeting and the first
	// receive wait for PrivFinishConnect.
	myIsConnecting = true;
	// Port 0 on the wildcard address lets the system choose the local port, which
	// PrivFinishConnect reads back with getsockname.
	sockaddr_in any = {};
	any.sin_family = AF_INET;
	if (bind(GetHandle(), reinterpret_cast<const sockaddr*>(&any), sizeof(any)) != 0)
	{
		s32 error = QN_WinsockNet::ErrorFromErrno(errno);
		QC_ERROR("Failed to bind socket; Error = %d", error);
		SetError(ERROR_SOCKET_CALL, error);
		return error;
	}
	SetRemoteAddress(anAddress);
	s32 result = RegisterWithIoCore();
	if (result != 0)
		return result;
	// EINPROGRESS is the normal answer of a non-blocking connect; the outcome arrives later
	// through myConnectOperation.
	if (::connect(GetHandle(), reinterpret_cast<const sockaddr*>(&anAddress), sizeof(anAddress)) != 0 && errno != EINPROGRESS)
	{
		s32 error = QN_WinsockNet::ErrorFromErrno(errno);
		QC_ERROR("Failed to connect; Error=%d", error);
		SetError(ERROR_SOCKET_CALL, error);
		return error;
	}
	// The reference comes before the post because another worker may complete the operation, and
	// drop the reference, before ProtPost returns.
	Retain();
	if (!ProtPost(myConnectOperation))
		Release();
	return 0;
}

s32 QKH_TCPSocket::Send(QKH_WriteMessage& aMessage)
{
	if (aMessage.IsEmpty())
		return 0;
	return SendBuffers(aMessage.GetHeadBuffer());
}

s32 QKH_TCPSocket::SendBuffers(QKH_WriteBuffer* aHead)
{
	// A closed socket drops the message and still answers 0, so a result of 0 does not prove that
	// anything was queued.
	if (IsClosed())
		return 0;
	if (myWriteList.Add(aHead) != 0)
	{
		// Ends the connection without taking the socket lock (the caller may
		// hold another socket's): the receive then sees the end and closes.
		ProtShutdown();
		return -1;
	}
	return 0;
}

void QKH_TCPSocket::SetMaxOutgoing(u32 aBytes)
{
	myWriteList.SetMaxOutgoing(aBytes);
}

void QKH_TCPSocket::CloseAfterSend()
{
	QT_MutexLock lock(myLock);
	myCloseAfterSendFlag = true;
	// If sends are pending or the connect is unfinished, only the flag is left behind and
	// OnSocketWriteReady closes later.
	if (myWriteList.IsIdle() && !myIsConnecting)
		Close();
}

bool QKH_TCPSocket::HasReceivedFirstMessage() const
{
	return !myAwaitingFirstMessageFlag.load();
}

bool QKH_TCPSocket::HandleSystemMessage(QKH_ReadMessage&, QKH_WriteMessage&)
{
	return false;
}

bool QKH_TCPSocket::PrivPostSend(Operation& anOperation)
{
	Retain();
	if (ProtPost(anOperation))
		return true;
	Release();
	return false;
}

s32 QKH_TCPSocket::PrivPostReceive()
{
	myReceiveBuffer.PrepareReceive(myReceiveOperation);
	Retain();
	if (!ProtPost(myReceiveOperation))
		Release();
	return 0;
}

s32 QKH_TCPSocket::OnRegistered()
{
	QT_MutexLock lock(myLock);
	if (!myMessageHandler)
	{
		QC_Assert(__FILE__, __LINE__, "myMessageHandler != NULL");
		return -1;
	}
	if (myIsConnecting)
		return 0;
	QKH_WriteMessage greeting;
	if (!myMessageHandler->OnInit(greeting))
	{
		SetError(ERROR_SECTION, -1);
		return -1;
	}
	if (!greeting.IsEmpty())
	{
		// Queued before the first receive is posted, so the greeting goes out ahead of any reply.
		s32 result = Send(greeting);
		if (result != 0)
			return result;
	}
	return PrivPostReceive();
}

s32 QKH_TCPSocket::PrivFinishConnect()
{
	if (IsClosed())
		return 0;
	sockaddr_in local = {};
	socklen_t length = sizeof(local);
	if (getsockname(GetHandle(), reinterpret_cast<sockaddr*>(&local), &length) != 0)
	{
		s32 error = QN_WinsockNet::ErrorFromErrno(errno);
		QC_ERROR("Failed to get local address; Error = %d", error);
		SetError(ERROR_SOCKET_CALL, error);
		return error;
	}
	SetLocalAddress(local);
	myIsConnecting = false;
	// An outgoing connection does not wait for a first message; clearing the flag here also keeps
	// PrivProcessSection from calling RemoveFromGrace for it.
	myAwaitingFirstMessageFlag = false;
	// With myIsConnecting now false, this call gets past the early return and runs OnInit.
	return OnRegistered();
}

s32 QKH_TCPSocket::OnSocketWriteReady(u32, Operation* anOperation)
{
	QT_MutexLock lock(myLock);
	Release();
	s32 result = 0;
	if (anOperation == &myConnectOperation)
		result = PrivFinishConnect();
	else
		result = myWriteList.FinishSend();
	// Checked after FinishSend, which may have started another send; the socket closes only when
	// that one has drained too.
	if (result == 0 && myCloseAfterSendFlag && !myIsConnecting && myWriteList.IsIdle())
		Close();
	return result;
}

s32 QKH_TCPSocket::OnSocketReadReady(u32 aBytes, Operation*)
{
	QT_MutexLock lock(myLock);
	myReceiveBuffer.Commit(aBytes);
	Release();
	if (aBytes == 0)
	{
		Close();
		return 0;
	}
	// The bytes stay committed but unparsed, and no new receive is posted.
	if (IsClosed() || GetErrorKind() != ERROR_NONE || myCloseAfterSendFlag)
		return 0;
	QKH_ReadMessage reader(&myReceiveBuffer);
	// One receive may bring several sections or only part of one. An incomplete tail stays in
	// myReceiveBuffer until later bytes complete it.
	while (reader.IsComplete())
	{
		if (!reader.ReadHeader())
		{
			SetError(ERROR_SECTION, -1);
			return -1;
		}
		s32 result = PrivProcessSection(reader);
		// Whatever the handler left of the section is not the next header.
		reader.EndSection();
		if (result != 0)
		{
			// Nothing more is received; the worker reports the error to the
			// handler and closes.
			myCloseAfterSendFlag = true;
			SetError(ERROR_SECTION, -1);
			return result;
		}
	}
	return PrivPostReceive();
}

s32 QKH_TCPSocket::PrivProcessSection(QKH_ReadMessage& aReader)
{
	if (!aReader.ReadDelimiter())
	{
		SetError(ERROR_SECTION, -1);
		return -1;
	}
	// The exchange yields true for the first section only, so the socket leaves the grace list
	// once.
	if (myAwaitingFirstMessageFlag.exchange(false))
		QKH_IoCore::GetInstance().RemoveFromGrace(this);
	QKH_WriteMessage reply;
	if (aReader.GetSystemFlag())
	{
		bool handledFlag = false;
		// A result of 0 refuses the section outright. Otherwise an unhandled section goes to
		// HandleSystemMessage, whose base version returns false and so also ends in -2.
		if (myMessageHandler->OnSystemMessage(aReader, reply, handledFlag) == 0)
			return -2;
		if (!handledFlag && !HandleSystemMessage(aReader, reply))
			return -2;
	}
	else if (!myMessageHandler->OnMessage(aReader, reply))
	{
		(void)Send(reply);
		// The reply is queued even though the message is refused; its own result does not matter,
		// since -1 ends the connection anyway.
		return -1;
	}
	return Send(reply);
}

void QKH_TCPSocket::OnSocketError(s32 aKind, s32 aSystemError, Operation*)
{
	QKH_MessageHandler* handler = nullptr;
	{
		QT_MutexLock lock(myLock);
		if (myErrorReportedFlag || IsClosed())
			return;
		QC_ERROR("QKH_TCPSocket::OnSocketError Error=%d, SystemError=%d", aKind, aSystemError);
		// Set under the lock, so of several failing operations only the first reaches the handler.
		myErrorReportedFlag = true;
		handler = myMessageHandler;
	}
	// Called after the lock scope has ended, so this method does not hold the socket lock while
	// the handler runs.
	if (handler)
		handler->OnError(aKind);
	Close();
}

void QKH_TCPSocket::OnClosed()
{
	QKH_MessageHandler* handler;
	{
		QT_MutexLock lock(myLock);
		handler = myMessageHandler;
		// Taking the pointer out under the lock is what limits OnClose to one call per attached
		// handler.
		myMessageHandler = nullptr;
	}
	if (!handler)
	{
		QC_Assert(__FILE__, __LINE__, "myMessageHandler != NULL");
		return;
	}
	handler->OnClose();
}
