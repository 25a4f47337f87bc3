/*
 * Runs a client connection from name lookup to close, between an owner thread and the threads that
 * call back. The constructor starts the lookup, OnResolveComplete makes the socket and its
 * handler, and PrivOnInit sends the stored messages once the connect is done. Received sections
 * pass from the handler through PrivOnMessage into a queue that GetNextMessage empties. Reference
 * counts keep the connection alive until the owner, the lookup and the handler have all let go,
 * and the owner's share ends through Delete.
 */
#include "QKH_TCPConnection.h"

#include "QKH_Log.h"
#include "QKH_ReadMessage.h"
#include "QKH_TCPSocket.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteMessage.h"

#include "QC_Assert.h"
#include "QC_Debug.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

QKH_TCPConnection::QKH_TCPConnection(const char* aHostName, u16 aPort)
	: myPort(aPort)
{
	myEvent.Create();
	myEvent.Reset();
	// One reference for the caller, one for the pending lookup.
	Retain();
	Retain();
	// Both references must exist before this call, because the callback ends with a Release and
	// can run on another thread before the constructor returns.
	QKH_Resolver::GetInstance().Resolve(aHostName, this);
}

QKH_TCPConnection::~QKH_TCPConnection()
{
	Close(myCloseGracefullyFlag);
	QKH_LOG(6, "QKH_TCPConnection deleted");
	for (s32 i = 0; i < myStoredMessages.Count(); ++i)
		QKH_WriteBuffer::ReleaseChain(myStoredMessages[i]);
	myEvent.Close();
}

void QKH_TCPConnection::Retain()
{
	if (myRefCount.fetch_add(1) + 1 < 1)
		QC_Assert(__FILE__, __LINE__, "Invalid QKH_TCPConnection::Retain() ref count.");
}

void QKH_TCPConnection::Release()
{
	s32 count = myRefCount.fetch_sub(1) - 1;
	if (count < 0)
	{
		QC_Assert(__FILE__, __LINE__, "Invalid QKH_TCPConnection::Release() ref count.");
		return;
	}
	if (count == 0)
		delete this;
}

void QKH_TCPConnection::Send(QKH_WriteMessage& aMessage)
{
	QKH_TCPSocket* socket = nullptr;
	{
		QT_MutexLock lock(myLock);
		if (myClosedFlag || myStatus != STATUS_OK || myIsDeleting)
			return;
		if (!myConnectedFlag)
		{
			QKH_WriteBuffer* head = aMessage.GetHeadBuffer();
			if (!head)
			{
				QC_Assert(__FILE__, __LINE__, "aBuffer != NULL");
				return;
			}
			// Each chunk gets its own reference so that the chain outlives the caller's message.
			// ReleaseChain gives them back, in PrivOnInit or in the destructor.
			for (QKH_WriteBuffer* chunk = head; chunk; chunk = chunk->myNext)
				chunk->Retain();
			myStoredMessages.Add(head);
			return;
		}
		socket = myTcpSocket;
		if (!socket)
			return;
		// This reference keeps the socket alive once the lock is gone, even if Close drops the
		// member's reference meanwhile. Sending under our lock could deadlock with a worker that
		// holds the socket's lock and waits for ours in PrivOnInit.
		socket->Retain();
	}
	(void)socket->Send(aMessage);
	socket->Release();
}

bool QKH_TCPConnection::GetNextMessage(QKH_ReadMessage& aReaderOut)
{
	QT_MutexLock lock(myLock);
	return aReaderOut.PopFrom(myReceiveQueue, myBodyStream);
}

bool QKH_TCPConnection::IsDisconnected()
{
	QKH_TCPSocket* socket;
	{
		QT_MutexLock lock(myLock);
		if (myConnectPendingFlag)
			return false;
		if (myClosedFlag)
			return true;
		socket = myTcpSocket;
		if (!socket)
			return false;
		socket->Retain();
	}
	bool closedFlag = socket->IsClosed();
	socket->Release();
	return closedFlag;
}

void QKH_TCPConnection::Close(bool aGracefulFlag)
{
	QKH_TCPSocket* socket;
	{
		QT_MutexLock lock(myLock);
		// The closed flag alone is not enough to return: if a socket is still held, the call goes
		// on to close it.
		if (myClosedFlag && !myTcpSocket)
			return;
		if (!myClosedFlag)
			QKH_LOG(3, "Closing QKH_TCPConnection");
		myClosedFlag = true;
		myEvent.Set();
		// Taking the pointer out under the lock hands the member's reference to exactly one
		// caller. The nested Close from OnClose then finds null and returns.
		socket = myTcpSocket;
		myTcpSocket = nullptr;
	}
	if (!socket)
		return;
	if (aGracefulFlag)
		socket->CloseAfterSend();
	else
		socket->Close();
	socket->Release();
}

void QKH_TCPConnection::Delete(bool aGracefulFlag)
{
	bool releaseFlag = false;
	bool closeFlag = false;
	{
		QT_MutexLock lock(myLock);
		if (myIsDeleting)
		{
			QC_Assert(__FILE__, __LINE__, "myIsDeleting == false");
			return;
		}
		myCloseGracefullyFlag = aGracefulFlag;
		myIsDeleting = true;
		// If the connect is still pending, only the two flags above are set, and PrivOnInit or
		// PrivConnectFailed gives up the creator's reference later. myCallerReleasedFlag makes
		// sure that this happens once, whichever path comes first.
		if (myConnectedFlag || !myConnectPendingFlag)
		{
			// Connected, or the connect has already failed: nothing will come
			// back for the creator's reference.
			closeFlag = myConnectedFlag;
			releaseFlag = !myCallerReleasedFlag;
			myCallerReleasedFlag = true;
		}
	}
	if (closeFlag)
		Close(aGracefulFlag);
	// This may delete the connection, so it comes last and after the lock's scope has ended.
	if (releaseFlag)
		Release();
}

s32 QKH_TCPConnection::GetStatus()
{
	QT_MutexLock lock(myLock);
	return myStatus;
}

bool QKH_TCPConnection::WaitForEvent(u32 aMilliseconds)
{
	bool signalledFlag = false;
	// Waits without the connection lock, since the threads that set the event take that lock
	// first.
	myEvent.Wait(aMilliseconds, signalledFlag);
	return signalledFlag;
}

// Call with myLock held. It cannot release by itself, because the last Release would destroy the
// mutex while it is locked.
bool QKH_TCPConnection::PrivConnectFailed()
{
	myConnectPendingFlag = false;
	myEvent.Set();
	if (!myIsDeleting || myCallerReleasedFlag)
		return false;
	myCallerReleasedFlag = true;
	return true;
}

void QKH_TCPConnection::OnResolveComplete(const char*, const sockaddr_in* anAddress, u32 anAddressLength)
{
	bool releaseCallerFlag = false;
	QKH_TCPSocket* socket = nullptr;
	sockaddr_in address = {};
	{
		QT_MutexLock lock(myLock);
		if (!anAddress || anAddressLength == 0)
		{
			myClosedFlag = true;
			myStatus = STATUS_NOT_RESOLVED;
			releaseCallerFlag = PrivConnectFailed();
		}
		else if (myIsDeleting && !(myCloseGracefullyFlag && myStoredMessages.Count() > 0))
		{
			// Deleted during the lookup. Connecting is still worthwhile only for a graceful close
			// with messages stored: Delete(true) with two stored goes on to connect, Delete(false)
			// ends here.
			myClosedFlag = true;
			releaseCallerFlag = PrivConnectFailed();
		}
		else
		{
			s32 handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			if (handle < 0)
			{
				myStatus = STATUS_NO_SOCKET;
				releaseCallerFlag = PrivConnectFailed();
			}
			else
			{
				socket = new QKH_TCPSocket(handle, KEEP_ALIVE_MS, true);
				// A new socket starts with a count of 0. This reference belongs to myTcpSocket,
				// and Close releases it.
				socket->Retain();
				myTcpSocket = socket;
				myHandler = new TcpHandler(socket, this);
				socket->SetMessageHandler(myHandler);
				address = *anAddress;
				// The port comes from the constructor, not from the lookup, and is stored in
				// network byte order.
				address.sin_port = htons(myPort);
				// The connect takes the socket's lock: held for it, outside ours.
				socket->Retain();
			}
		}
	}
	if (socket)
	{
		if (socket->Connect(address) != 0)
		{
			QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, __FILE__, "QKH_TCPConnection::ProtConnect", __LINE__)(
				"Failed to Connect() in OnResolveComplete()");
			{
				QT_MutexLock lock(myLock);
				myStatus = STATUS_CONNECT_FAILED;
				releaseCallerFlag = PrivConnectFailed();
			}
			// Closing the socket ends its handler, which lets go of us.
			Close(false);
		}
		socket->Release();
	}
	// The lookup's reference is still held here, so this Release cannot be the last one.
	if (releaseCallerFlag)
		Release();
	// The lookup's reference.
	Release();
}

bool QKH_TCPConnection::PrivOnInit()
{
	bool closeFlag = false;
	bool releaseCallerFlag = false;
	bool graceful;
	{
		QT_MutexLock lock(myLock);
		if (myTcpSocket)
			myTcpSocket->SetMaxOutgoing(myMaxOutgoing);
		QKH_LOG(6, "Sending stored TCP packets.");
		// The lock is held until the connected flag is set. A Send on another thread waits for it
		// and then goes straight to the socket, so it cannot overtake the stored messages.
		for (s32 i = 0; i < myStoredMessages.Count(); ++i)
		{
			if (myTcpSocket)
				(void)myTcpSocket->SendBuffers(myStoredMessages[i]);
			QKH_WriteBuffer::ReleaseChain(myStoredMessages[i]);
		}
		myStoredMessages.RemoveAll();
		myConnectedFlag = true;
		myConnectPendingFlag = false;
		// Delete came while the connect was pending; this does the part it left over, now that the
		// stored messages have been handed to the socket.
		if (myIsDeleting)
		{
			closeFlag = true;
			releaseCallerFlag = !myCallerReleasedFlag;
			myCallerReleasedFlag = true;
		}
		graceful = myCloseGracefullyFlag;
	}
	if (closeFlag)
		Close(graceful);
	if (releaseCallerFlag)
		Release();
	return true;
}

bool QKH_TCPConnection::PrivOnMessage(QKH_ReadMessage& aReader)
{
	QT_MutexLock lock(myLock);
	if (!aReader.QueueTo(myReceiveQueue))
		return false;
	// Later sections do not set the event, so the owner should call GetNextMessage until it
	// returns false and not expect one signal per section.
	if (myNumSectionsReceived == 0)
		myEvent.Set();
	++myNumSectionsReceived;
	if (myReceiveQueue.GetUsed() > QUEUE_WARNING_BYTES)
		QKH_LOG(2, "QKH_TCPConnection::TcpHandler::OnMessage data queue is %d bytes.", s32(myReceiveQueue.GetUsed()));
	return true;
}

void QKH_TCPConnection::PrivOnError(s32 aKind)
{
	QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, __FILE__, "QKH_TCPConnection::TcpHandler::OnError", __LINE__)(
		"QKH_TCPConnection::TcpHandler::OnError Error=%d", aKind);
	bool releaseCallerFlag = false;
	bool graceful;
	{
		QT_MutexLock lock(myLock);
		// A status other than 0 also makes Send drop all further messages.
		myStatus = aKind;
		if (myConnectPendingFlag)
			releaseCallerFlag = PrivConnectFailed();
		myConnectPendingFlag = false;
		graceful = myCloseGracefullyFlag;
	}
	Close(graceful);
	if (releaseCallerFlag)
		Release();
}

s32 QKH_TCPConnection::OnSystemMessage(QKH_ReadMessage&, QKH_WriteMessage&, bool& aHandledOut)
{
	aHandledOut = false;
	return 1;
}

QKH_TCPConnection::TcpHandler::TcpHandler(QKH_TCPSocket* aSocket, QKH_TCPConnection* aConnection)
	: QKH_MessageHandler(aSocket)
	, myConnection(aConnection)
{
	// Released at the end of OnClose, so myConnection stays valid for every handler callback.
	aConnection->Retain();
}

bool QKH_TCPConnection::TcpHandler::OnInit(QKH_WriteMessage&)
{
	return myConnection->PrivOnInit();
}

bool QKH_TCPConnection::TcpHandler::OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage&)
{
	return myConnection->PrivOnMessage(aReader);
}

void QKH_TCPConnection::TcpHandler::OnError(s32 aKind)
{
	myConnection->PrivOnError(aKind);
}

s32 QKH_TCPConnection::TcpHandler::OnSystemMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply, bool& aHandledOut)
{
	return myConnection->OnSystemMessage(aReader, aReply, aHandledOut);
}

void QKH_TCPConnection::TcpHandler::OnClose()
{
	// The handler deletes itself below, so the pointer is copied to a local first. The
	// connection's Release comes last, as it may delete the connection whose lock, event and Close
	// are used here.
	QKH_TCPConnection* connection = myConnection;
	bool graceful;
	{
		QT_MutexLock lock(connection->myLock);
		graceful = connection->myCloseGracefullyFlag;
		if (connection->myHandler == this)
			connection->myHandler = nullptr;
	}
	connection->myEvent.Set();
	connection->Close(graceful);
	delete this;
	connection->Release();
}
