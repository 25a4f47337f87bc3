#include "QKH_Socket_Win.h"

#include "QKH_IoCore.h"
#include "QKH_Log.h"

#include "QC_Assert.h"
#include "QN_WinsockNet.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	const char* const ourNotYetSet = "Not-yet-set";

	bool WouldBlock(int anError)
	{
		return anError == EAGAIN || anError == EWOULDBLOCK || anError == EINTR;
	}

	u32 TotalLength(const QKH_Socket_Win::Operation& anOperation)
	{
		u32 total = 0;
		for (s32 i = 0; i < anOperation.myBufferCount; ++i)
			total += u32(anOperation.myBuffers[i].iov_len);
		return total;
	}
}

QKH_Socket_Win::QKH_Socket_Win(s32 aSocket, bool aDeferredSocketInitFlag)
	: mySocket(-1)
{
	std::snprintf(myLocalAddressText, sizeof(myLocalAddressText), "%s", ourNotYetSet);
	std::snprintf(myRemoteAddressText, sizeof(myRemoteAddressText), "%s", ourNotYetSet);
	if (aSocket < 0 && !aDeferredSocketInitFlag)
		QC_Assert(__FILE__, __LINE__, "aDeferredSocketInit == true || aSocket != INVALID_SOCKET");
	if (aSocket >= 0)
		ProtSetHandle(aSocket);
}

QKH_Socket_Win::~QKH_Socket_Win()
{
	QKH_LOG(6, "Deleting socket; socket=%p", static_cast<void*>(this));
	if (mySocket >= 0)
		::close(mySocket);
}

void QKH_Socket_Win::ProtSetHandle(s32 aSocket)
{
	mySocket = aSocket;
	int flags = fcntl(aSocket, F_GETFL, 0);
	if (flags >= 0)
		fcntl(aSocket, F_SETFL, flags | O_NONBLOCK);
	sockaddr_in local = {};
	socklen_t length = sizeof(local);
	if (getsockname(aSocket, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_family == AF_INET)
		SetLocalAddress(local);
}

s32 QKH_Socket_Win::OnSocketWriteReady(u32, Operation*)
{
	Release();
	return 0;
}

s32 QKH_Socket_Win::OnSocketReadReady(u32, Operation*)
{
	Release();
	return 0;
}

void QKH_Socket_Win::OnSocketError(s32, s32, Operation*)
{
}

void QKH_Socket_Win::Retain()
{
	if (myRefCount.fetch_add(1) + 1 < 1)
		QC_Assert(__FILE__, __LINE__, "Invalid QKH_Socket::Retain() ref count.");
}

void QKH_Socket_Win::Release()
{
	s32 count = myRefCount.fetch_sub(1) - 1;
	if (count < 0)
	{
		QC_Assert(__FILE__, __LINE__, "Invalid QKH_Socket::Release() ref count.");
		return;
	}
	if (count > 0)
		return;
	if (!ProtIsClosed())
	{
		QC_Assert(__FILE__, __LINE__, "ProtIsClosed()");
		OnClosed();
	}
	if (myLock.GetLockCount() != 0)
		QC_Assert(__FILE__, __LINE__, "myLock.GetLockCount() == 0");
	delete this;
}

void QKH_Socket_Win::Close()
{
	QKH_LOG(6, "Closing socket; socket=%p", static_cast<void*>(this));
	s32 abandoned = 0;
	{
		QT_MutexLock lock(myLock);
		QT_MutexLock operations(myOpLock);
		if (mySocket < 0 || myClosedFlag.load())
			return;
		// Out of the queue first: the shutdown would wake a worker for nothing.
		if (myIoKey != 0)
			QKH_IoCore::GetInstance().RemoveSocketHandle(mySocket);
		if (::shutdown(mySocket, SHUT_RDWR) != 0)
			QKH_LOG(6, "Error from shutdown() in Close() (%d)", errno);
		else
			QKH_LOG(6, "shutdown() OK");
		::close(mySocket);
		mySocket = -1;
		myClosedFlag = true;
		// Operations still outstanding never finish now: their references go.
		for (Operation** slot : {&myReadOperation, &myWriteOperation})
		{
			if (*slot && (*slot)->myPendingFlag)
			{
				(*slot)->myPendingFlag = false;
				++abandoned;
			}
			*slot = nullptr;
		}
		Retain();
	}
	if (myIsRegistred.exchange(false))
		QKH_IoCore::GetInstance().UnregisterSocket(this);
	for (s32 i = 0; i < abandoned; ++i)
		Release();
	OnClosed();
	Release();
}

s32 QKH_Socket_Win::RegisterWithIoCore()
{
	if (myIsRegistred.load())
	{
		QC_Assert(__FILE__, __LINE__, "myIsRegistred == false");
		return -1;
	}
	return QKH_IoCore::GetInstance().RegisterSocket(this);
}

bool QKH_Socket_Win::IsClosed() const
{
	return myClosedFlag.load();
}

void QKH_Socket_Win::SetError(s32 aKind, s32 aValue)
{
	QT_MutexLock lock(myOpLock);
	myErrorKind = aKind;
	myErrorValue = aValue;
}

s32 QKH_Socket_Win::GetErrorKind() const
{
	return myErrorKind.load();
}

s32 QKH_Socket_Win::GetErrorValue() const
{
	return myErrorValue.load();
}

void QKH_Socket_Win::SetLocalAddress(const sockaddr_in& anAddress)
{
	myLocalAddress = anAddress;
	char dotted[INET_ADDRSTRLEN] = "";
	inet_ntop(AF_INET, &anAddress.sin_addr, dotted, sizeof(dotted));
	std::snprintf(myLocalAddressText, sizeof(myLocalAddressText), "%s:%d", dotted, ntohs(anAddress.sin_port));
}

void QKH_Socket_Win::SetRemoteAddress(const sockaddr_in& anAddress)
{
	myRemoteAddress = anAddress;
	char dotted[INET_ADDRSTRLEN] = "";
	inet_ntop(AF_INET, &anAddress.sin_addr, dotted, sizeof(dotted));
	std::snprintf(myRemoteAddressText, sizeof(myRemoteAddressText), "%s", dotted);
}

void QKH_Socket_Win::ProtShutdown()
{
	QT_MutexLock lock(myOpLock);
	if (mySocket >= 0)
		::shutdown(mySocket, SHUT_RDWR);
}

bool QKH_Socket_Win::ProtPost(Operation& anOperation)
{
	QT_MutexLock lock(myOpLock);
	if (mySocket < 0 || myClosedFlag.load())
		return false;
	Operation*& slot = anOperation.myWriteFlag ? myWriteOperation : myReadOperation;
	if (slot && slot->myPendingFlag)
		return false;
	anOperation.myPendingFlag = true;
	anOperation.myTransferred = 0;
	slot = &anOperation;
	PrivArm();
	return true;
}

void QKH_Socket_Win::PrivArm()
{
	u32 events = 0;
	if (myReadOperation && myReadOperation->myPendingFlag)
		events |= EPOLLIN;
	if (myWriteOperation && myWriteOperation->myPendingFlag)
		events |= EPOLLOUT;
	if (events != 0 && myIoKey != 0 && mySocket >= 0)
		QKH_IoCore::GetInstance().ArmSocket(mySocket, myIoKey, events);
}

void QKH_Socket_Win::RearmOperations()
{
	QT_MutexLock lock(myOpLock);
	if (!myClosedFlag.load())
		PrivArm();
}

s32 QKH_Socket_Win::PerformReadyOperations(u32 aEvents, Operation** aFinished, s32* aErrors)
{
	QT_MutexLock lock(myOpLock);
	s32 count = 0;
	if (mySocket < 0)
		return 0;
	for (Operation** slot : {&myReadOperation, &myWriteOperation})
	{
		Operation* operation = *slot;
		if (!operation || !operation->myPendingFlag)
			continue;
		// A connect finishes only once the socket reports writable or failed.
		if (operation->myKind == Operation::KIND_CONNECT && !(aEvents & (EPOLLOUT | EPOLLERR | EPOLLHUP)))
			continue;
		s32 error = 0;
		if (!PrivPerform(*operation, error))
			continue;
		operation->myPendingFlag = false;
		*slot = nullptr;
		aFinished[count] = operation;
		aErrors[count] = error;
		++count;
	}
	return count;
}

bool QKH_Socket_Win::PrivPerform(Operation& anOperation, s32& aError)
{
	aError = 0;
	switch (anOperation.myKind)
	{
	case Operation::KIND_RECEIVE:
	case Operation::KIND_RECEIVE_FROM:
	{
		msghdr message = {};
		socklen_t addressLength = sizeof(anOperation.myAddress);
		if (anOperation.myKind == Operation::KIND_RECEIVE_FROM)
		{
			message.msg_name = &anOperation.myAddress;
			message.msg_namelen = addressLength;
		}
		message.msg_iov = anOperation.myBuffers;
		message.msg_iovlen = size_t(anOperation.myBufferCount);
		ssize_t got = ::recvmsg(mySocket, &message, 0);
		if (got < 0)
		{
			if (WouldBlock(errno))
				return false;
			aError = QN_WinsockNet::ErrorFromErrno(errno);
			return true;
		}
		anOperation.myTransferred = u32(got);
		return true;
	}
	case Operation::KIND_SEND:
	case Operation::KIND_SEND_TO:
	{
		const u32 total = TotalLength(anOperation);
		while (anOperation.myTransferred < total)
		{
			// The buffers from the first byte not yet sent.
			iovec rest[MAX_GATHER_BUFFERS];
			s32 restCount = 0;
			u32 skip = anOperation.myTransferred;
			for (s32 i = 0; i < anOperation.myBufferCount; ++i)
			{
				const iovec& buffer = anOperation.myBuffers[i];
				if (skip >= buffer.iov_len)
				{
					skip -= u32(buffer.iov_len);
					continue;
				}
				rest[restCount].iov_base = static_cast<u8*>(buffer.iov_base) + skip;
				rest[restCount].iov_len = buffer.iov_len - skip;
				skip = 0;
				++restCount;
			}
			msghdr message = {};
			if (anOperation.myKind == Operation::KIND_SEND_TO)
			{
				message.msg_name = &anOperation.myAddress;
				message.msg_namelen = sizeof(anOperation.myAddress);
			}
			message.msg_iov = rest;
			message.msg_iovlen = size_t(restCount);
			ssize_t sent = ::sendmsg(mySocket, &message, MSG_NOSIGNAL);
			if (sent < 0)
			{
				if (WouldBlock(errno))
					return false;
				aError = QN_WinsockNet::ErrorFromErrno(errno);
				return true;
			}
			anOperation.myTransferred += u32(sent);
			// A datagram leaves whole or not at all.
			if (anOperation.myKind == Operation::KIND_SEND_TO)
				break;
		}
		return true;
	}
	case Operation::KIND_CONNECT:
	{
		int error = 0;
		socklen_t length = sizeof(error);
		if (getsockopt(mySocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
			error = errno;
		if (error == EINPROGRESS || error == EALREADY)
			return false;
		aError = QN_WinsockNet::ErrorFromErrno(error);
		return true;
	}
	}
	return false;
}
