/*
 * Turns message chains into UDP datagrams and sends them in order. Add only queues; Flush does the
 * sending and posts a datagram to the socket when it would block, moving its entry from the
 * waiting list to the transit list. The posted operation lives inside the entry, which must
 * therefore stay alive until OnWriteComplete or OnWriteFailed recycles it. Neither of those
 * resumes the waiting datagrams: that takes another Flush.
 */
#include "QKH_UDPWriteList.h"

#include "QKH_Log.h"
#include "QKH_RawUDPSocket.h"
#include "QKH_WriteBuffer.h"

#include "QC_Assert.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QN_WinsockNet.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace
{
	QT_Mutex& EntryLock()
	{
		static QT_Mutex* ourLock = new QT_Mutex();
		return *ourLock;
	}
}

QKH_UDPWriteList::Entry* QKH_UDPWriteList::ourFreeEntries = nullptr;

QKH_UDPWriteList::~QKH_UDPWriteList()
{
	QKH_LOG(6, "Deallocating udp write list");
	// Both lists are drained, so chunks of a datagram still in transit are released as well.
	for (Entry** first : {&myWaitingFirst, &myTransitFirst})
	{
		while (Entry* entry = *first)
		{
			*first = entry->myNext;
			PrivRecycle(entry);
		}
	}
}

QKH_UDPWriteList::Entry* QKH_UDPWriteList::PrivTakeEntry()
{
	{
		QT_MutexLock lock(EntryLock());
		if (ourFreeEntries)
		{
			Entry* entry = ourFreeEntries;
			ourFreeEntries = entry->myNext;
			*entry = Entry();
			return entry;
		}
	}
	return new Entry();
}

void QKH_UDPWriteList::PrivRecycle(Entry* anEntry)
{
	// Two rounds match the two chunks PrivAdd accepts: round 0 releases the first and steps to the
	// second, round 1 releases that and clears the pointer. The links are read again here, so the
	// chain must be the one that was retained.
	for (s32 i = 0; i < 2 && anEntry->myHeadBuffer; ++i)
	{
		QKH_WriteBuffer* next = anEntry->myHeadBuffer->myNext;
		anEntry->myHeadBuffer->Release();
		anEntry->myHeadBuffer = i == 0 ? next : nullptr;
	}
	// Taken only now, so chunks are not released under the process-wide lock.
	QT_MutexLock lock(EntryLock());
	anEntry->myNext = ourFreeEntries;
	ourFreeEntries = anEntry;
}

void QKH_UDPWriteList::PrivAppend(Entry*& aFirst, Entry*& aLast, Entry* anEntry)
{
	anEntry->myNext = nullptr;
	anEntry->myPrevious = aLast;
	if (aLast)
		aLast->myNext = anEntry;
	else
		aFirst = anEntry;
	aLast = anEntry;
}

// Works for an entry at any position, and clears its links so that it can be appended to the other
// list.
void QKH_UDPWriteList::PrivUnlink(Entry*& aFirst, Entry*& aLast, Entry* anEntry)
{
	if (anEntry->myPrevious)
		anEntry->myPrevious->myNext = anEntry->myNext;
	else
		aFirst = anEntry->myNext;
	if (anEntry->myNext)
		anEntry->myNext->myPrevious = anEntry->myPrevious;
	else
		aLast = anEntry->myPrevious;
	anEntry->myNext = nullptr;
	anEntry->myPrevious = nullptr;
}

s32 QKH_UDPWriteList::Add(const sockaddr_in& anAddress, QKH_WriteBuffer* aHead)
{
	return PrivAdd(nullptr, anAddress, aHead);
}

s32 QKH_UDPWriteList::Add(u32 aPrefix, const sockaddr_in& anAddress, QKH_WriteBuffer* aHead)
{
	u8 prefix[4];
	QC_StoreU32BE(prefix, aPrefix);
	return PrivAdd(prefix, anAddress, aHead);
}

s32 QKH_UDPWriteList::PrivAdd(const u8* aPrefix, const sockaddr_in& anAddress, QKH_WriteBuffer* aHead)
{
	// Both refusals come before an entry is taken or a chunk retained, so the caller's chain is
	// left as it was.
	if (!aHead)
	{
		QC_Assert(__FILE__, __LINE__, "aHeadBuffer != NULL");
		return -1;
	}
	if (aHead->myNext && aHead->myNext->myNext)
	{
		// A datagram holds at most two chunks; cut short it would reach the
		// peer as broken sections.
		QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, __FILE__, "QKH_UDPWriteList::Add", __LINE__)("Too long UDP WriteMessage.");
		QC_Assert(__FILE__, __LINE__, "Too long UDP WriteMessage.");
		return -1;
	}
	Entry* entry = PrivTakeEntry();
	QKH_Socket_Win::Operation& operation = entry->myOperation;
	operation.myWriteFlag = 1;
	operation.myKind = QKH_Socket_Win::Operation::KIND_SEND_TO;
	operation.myAddress = anAddress;
	// Leads the completion callbacks from the operation back to its entry.
	operation.myContext = entry;
	s32 count = 0;
	if (aPrefix)
	{
		// Copied into the entry because the caller's array is a local of Add, gone long before a
		// Flush may send it. A prefix of 0x01020304 leaves as the bytes 01 02 03 04.
		std::copy(aPrefix, aPrefix + 4, entry->myPrefix);
		entry->myHasPrefixFlag = true;
		operation.myBuffers[count++] = {entry->myPrefix, 4};
	}
	entry->myHeadBuffer = aHead;
	for (QKH_WriteBuffer* chunk = aHead; chunk; chunk = chunk->myNext)
	{
		chunk->Retain();
		operation.myBuffers[count++] = {chunk->myData, chunk->myUsed};
	}
	operation.myBufferCount = count;
	// Until this point no other thread can see the entry, so only the append needs the lock.
	QT_MutexLock lock(myLock);
	PrivAppend(myWaitingFirst, myWaitingLast, entry);
	return 0;
}

s32 QKH_UDPWriteList::Flush(QKH_RawUDPSocket& aSocket)
{
	QT_MutexLock lock(myLock);
	// One datagram waiting for the socket to take it holds the rest back.
	if (myTransitFirst)
		return 0;
	while (Entry* entry = myWaitingFirst)
	{
		PrivUnlink(myWaitingFirst, myWaitingLast, entry);
		QKH_Socket_Win::Operation& operation = entry->myOperation;
		msghdr message = {};
		message.msg_name = &operation.myAddress;
		message.msg_namelen = sizeof(operation.myAddress);
		message.msg_iov = operation.myBuffers;
		message.msg_iovlen = size_t(operation.myBufferCount);
		// The flags keep the call from blocking and from raising SIGPIPE. A datagram goes out
		// whole or not at all, so any result of 0 or more finishes the entry.
		if (::sendmsg(aSocket.GetHandle(), &message, MSG_NOSIGNAL | MSG_DONTWAIT) >= 0)
		{
			PrivRecycle(entry);
			continue;
		}
		// Saved at once, before later calls can change errno.
		s32 error = errno;
		if (error == EAGAIN || error == EWOULDBLOCK)
		{
			// Listed as in transit before posting, since the completion unlinks it from that list;
			// a completion on another thread waits at myLock until Flush returns.
			PrivAppend(myTransitFirst, myTransitLast, entry);
			if (!aSocket.PrivPostSend(operation))
			{
				// Nothing was posted, so no completion will come: the datagram is dropped here, or
				// it would hold back the rest for good.
				PrivUnlink(myTransitFirst, myTransitLast, entry);
				PrivRecycle(entry);
			}
			return 0;
		}
		PrivRecycle(entry);
		return QN_WinsockNet::ErrorFromErrno(error);
	}
	return 0;
}

void QKH_UDPWriteList::OnWriteComplete(QKH_Socket_Win::Operation* anOperation, QKH_RawUDPSocket& aSocket)
{
	{
		QT_MutexLock lock(myLock);
		Entry* entry = static_cast<Entry*>(anOperation->myContext);
		PrivUnlink(myTransitFirst, myTransitLast, entry);
		PrivRecycle(entry);
	}
	// Dropped outside the lock scope, so that whatever the release sets off does not run with
	// myLock held.
	aSocket.Release();
}

void QKH_UDPWriteList::OnWriteFailed(QKH_Socket_Win::Operation* anOperation)
{
	QT_MutexLock lock(myLock);
	Entry* entry = static_cast<Entry*>(anOperation->myContext);
	PrivUnlink(myTransitFirst, myTransitLast, entry);
	PrivRecycle(entry);
}

bool QKH_UDPWriteList::HasWaiting()
{
	QT_MutexLock lock(myLock);
	// A posted datagram counts as waiting too, until its completion.
	return myWaitingFirst != nullptr || myTransitFirst != nullptr;
}
