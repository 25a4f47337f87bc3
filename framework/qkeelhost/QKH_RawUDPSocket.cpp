#include "QKH_RawUDPSocket.h"

#include "QKH_MemoryStream.h"
#include "QKH_MessageHandler.h"
#include "QKH_ReadMessage.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteMessage.h"

#include "QC_Assert.h"
#include "QC_Debug.h"

QKH_RawUDPSocket::QKH_RawUDPSocket(s32 aSocket)
	: QKH_Socket_Win(aSocket, false)
{
	myReceiveOperation.myWriteFlag = 0;
	myReceiveOperation.myKind = Operation::KIND_RECEIVE_FROM;
	// Unconnected datagram sockets on Linux do not report port-unreachable
	// messages as receive errors, so there is nothing to switch off.
}

QKH_RawUDPSocket::~QKH_RawUDPSocket() = default;

void QKH_RawUDPSocket::SetMessageHandler(QKH_MessageHandler* aHandler)
{
	QT_MutexLock lock(myLock);
	myMessageHandler = aHandler;
}

s32 QKH_RawUDPSocket::SendTo(const sockaddr_in& anAddress, QKH_WriteMessage& aMessage)
{
	if (aMessage.IsEmpty())
		return 0;
	QT_MutexLock lock(myLock);
	bool waitingFlag = mySendList.HasWaiting();
	if (mySendList.Add(anAddress, aMessage.GetHeadBuffer()) != 0)
		return -1;
	if (waitingFlag)
		return 0;
	s32 result = mySendList.Flush(*this);
	if (result != 0)
		SetError(ERROR_SOCKET_CALL, result);
	return result;
}

bool QKH_RawUDPSocket::PrivPostSend(Operation& anOperation)
{
	Retain();
	if (ProtPost(anOperation))
		return true;
	Release();
	return false;
}

s32 QKH_RawUDPSocket::PrivPostReceive()
{
	myReceiveOperation.myBuffers[0].iov_base = myReceiveBuffer;
	myReceiveOperation.myBuffers[0].iov_len = RECEIVE_BUFFER_SIZE;
	myReceiveOperation.myBufferCount = 1;
	Retain();
	if (!ProtPost(myReceiveOperation))
		Release();
	return 0;
}

s32 QKH_RawUDPSocket::OnRegistered()
{
	return PrivPostReceive();
}

s32 QKH_RawUDPSocket::OnSocketReadReady(u32 aBytes, Operation* anOperation)
{
	Release();
	if (aBytes < 5)
	{
		SetError(ERROR_NONE, -1);
		return PrivPostReceive();
	}
	const sockaddr_in source = anOperation->myAddress;
	QKH_MemoryStream stream(myReceiveBuffer, aBytes, false);
	QKH_ReadMessage reader(&stream);
	// The handler is called under the socket lock, so that Close waits for
	// a call in progress before the handler is forgotten.
	QT_MutexLock lock(myLock);
	while (reader.BeginSection() == QKH_ReadMessage::SECTION_READY)
	{
		QKH_MessageHandler* handler = myMessageHandler;
		if (!handler || IsClosed())
			break;
		QKH_WriteMessage reply;
		bool okFlag = handler->OnMessage(reader, reply);
		reader.EndSection();
		if (!okFlag)
			break;
		(void)SendTo(source, reply);
	}
	return PrivPostReceive();
}

s32 QKH_RawUDPSocket::OnSocketWriteReady(u32, Operation* anOperation)
{
	QT_MutexLock lock(myLock);
	mySendList.OnWriteComplete(anOperation, *this);
	s32 result = mySendList.Flush(*this);
	if (result != 0)
		SetError(ERROR_SOCKET_CALL, result);
	return result;
}

void QKH_RawUDPSocket::OnSocketError(s32 aKind, s32 aSystemError, Operation* anOperation)
{
	QC_ERROR("QKH_RawUDPSocket::OnSocketError Error=%d SystemError=%d", aKind, aSystemError);
	if (anOperation && anOperation->myKind == Operation::KIND_SEND_TO)
		mySendList.OnWriteFailed(anOperation);
}

void QKH_RawUDPSocket::OnClosed()
{
	QKH_MessageHandler* handler;
	{
		QT_MutexLock lock(myLock);
		handler = myMessageHandler;
		myMessageHandler = nullptr;
	}
	if (handler)
		handler->OnClose();
}

void QKH_UDPSocket::AddClient(u32 anId, const sockaddr_in& anAddress, u32 aPrefix)
{
	QT_MutexLock lock(myLock);
	Client client;
	client.myAddress = anAddress;
	client.myPrefix = aPrefix;
	myClients.Set(anId, client);
}

s32 QKH_UDPSocket::Send(u32 aClientId, QKH_WriteMessage& aMessage)
{
	if (aMessage.IsEmpty())
		return 0;
	return Send(aClientId, aMessage.GetHeadBuffer());
}

s32 QKH_UDPSocket::Send(u32 aClientId, QKH_WriteBuffer* aHead)
{
	QT_MutexLock lock(myLock);
	if (!aHead)
	{
		QC_Assert(__FILE__, __LINE__, "aHeadBuffer != NULL");
		return -1;
	}
	if (!IsRegistered())
		QC_Assert(__FILE__, __LINE__, "ProtIsRegistered() == true");
	if (IsClosed())
		return 0;
	Client client;
	if (!myClients.Get(aClientId, client))
	{
		QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, __FILE__, "QKH_UDPSocket::Send", __LINE__)(
			"UDP clientID=0x%08x does not exist.", aClientId);
		SetError(ERROR_NONE, -1);
		return -1;
	}
	bool waitingFlag = mySendList.HasWaiting();
	if (mySendList.Add(client.myPrefix, client.myAddress, aHead) != 0)
		return -1;
	if (waitingFlag)
		return 0;
	s32 result = mySendList.Flush(*this);
	if (result != 0)
		SetError(ERROR_SOCKET_CALL, result);
	return result;
}
