/*
 * Queues message chains for a TCP socket and sends them in order, gathering chunks from one or
 * more entries into a single operation. Add retains the chunks and starts a send if none is in
 * transit; FinishSend releases what was carried and starts the next, so the queue drives itself
 * until it is empty. The chunks keep their own myNext links while queued, so a chain must not be
 * relinked or extended after Add.
 */
#include "QKH_TCPWriteList.h"

#include "QKH_Log.h"
#include "QKH_TCPSocket.h"
#include "QKH_WriteBuffer.h"

#include "QC_Assert.h"

namespace
{
	// Entries are recycled, never given back to the heap.
	QT_Mutex& EntryLock()
	{
		// Created on first use and not destroyed, so lists that end during program exit can still
		// recycle entries.
		static QT_Mutex* ourLock = new QT_Mutex();
		return *ourLock;
	}
}

QKH_TCPWriteList::Entry* QKH_TCPWriteList::ourFreeEntries = nullptr;

QKH_TCPWriteList::~QKH_TCPWriteList()
{
	for (s32 i = 0; i < myInTransitCount; ++i)
		myInTransit[i].myBuffer->Release();
	while (Entry* entry = myFirst)
	{
		myFirst = entry->myNext;
		// What was not handed to a send yet; in-transit chunks were released
		// above.
		QKH_WriteBuffer::ReleaseChain(entry->myBufferList);
		PrivRecycleEntry(entry);
	}
}

QKH_TCPWriteList::Entry* QKH_TCPWriteList::PrivTakeEntry()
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

void QKH_TCPWriteList::PrivRecycleEntry(Entry* anEntry)
{
	QT_MutexLock lock(EntryLock());
	anEntry->myNext = ourFreeEntries;
	ourFreeEntries = anEntry;
}

void QKH_TCPWriteList::Attach(QKH_TCPSocket* aSocket)
{
	if (myTcpSocket)
		QC_Assert(__FILE__, __LINE__, "myTcpSocket == NULL");
	myTcpSocket = aSocket;
	mySendOperation.myWriteFlag = 1;
	mySendOperation.myKind = QKH_Socket_Win::Operation::KIND_SEND;
}

s32 QKH_TCPWriteList::Add(QKH_WriteBuffer* aHead)
{
	QT_MutexLock lock(myLock);
	u32 bytes = 0;
	for (QKH_WriteBuffer* chunk = aHead; chunk; chunk = chunk->myNext)
		bytes += chunk->myUsed;
	// Widened to 64 bits so the sum cannot wrap. With a maximum of 1000 and 900 queued, 100 more
	// bytes pass and 101 are refused, before any chunk is retained.
	if (u64(myQueuedBytes) + bytes > myMaxOutgoing)
	{
		QKH_LOG(2, "Outgoing buffer exceeded max length ( %d bytes )", s32(myQueuedBytes + bytes));
		myTcpSocket->SetError(QKH_Socket_Win::ERROR_QUEUE_FULL, -1);
		return -1;
	}
	myQueuedBytes += bytes;
	Entry* entry = PrivTakeEntry();
	for (QKH_WriteBuffer* chunk = aHead; chunk; chunk = chunk->myNext)
		chunk->Retain();
	entry->myBufferList = aHead;
	entry->myBytes = bytes;
	entry->myPrevious = myLast;
	if (myLast)
		myLast->myNext = entry;
	else
		myFirst = entry;
	myLast = entry;
	return PrivStartSend();
}

s32 QKH_TCPWriteList::StartSend()
{
	QT_MutexLock lock(myLock);
	return PrivStartSend();
}

s32 QKH_TCPWriteList::PrivStartSend()
{
	// A single send in transit keeps the byte stream in order; FinishSend picks up whatever was
	// added meanwhile.
	if (myInTransitCount > 0)
		return 0;
	s32 count = 0;
	// With a limit of 10, entries of 6 and 7 chunks leave as 6 + 4, then 3. In between, the second
	// entry has chunks 1 to 4 as its transit range and chunk 5 as myBufferList.
	for (Entry* entry = myFirst; entry && count < QKH_Socket_Win::MAX_GATHER_BUFFERS; entry = entry->myNext)
	{
		while (entry->myBufferList && count < QKH_Socket_Win::MAX_GATHER_BUFFERS)
		{
			QKH_WriteBuffer* chunk = entry->myBufferList;
			if (!entry->myTransitHead)
				entry->myTransitHead = chunk;
			entry->myTransitTail = chunk;
			entry->myBufferList = chunk->myNext;
			mySendOperation.myBuffers[count].iov_base = chunk->myData;
			mySendOperation.myBuffers[count].iov_len = chunk->myUsed;
			myInTransit[count] = {entry, chunk};
			++count;
		}
	}
	if (count == 0)
		return 0;
	mySendOperation.myBufferCount = count;
	myInTransitCount = count;
	++mySendCount;
	// On a closed socket nothing is posted: the chunks wait for the list's
	// end.
	(void)myTcpSocket->PrivPostSend(mySendOperation);
	return 0;
}

s32 QKH_TCPWriteList::FinishSend()
{
	QT_MutexLock lock(myLock);
	// Takes every chunk in transit as sent in full; there is no byte count to resume from.
	for (s32 i = 0; i < myInTransitCount; ++i)
	{
		Entry* entry = myInTransit[i].myEntry;
		QKH_WriteBuffer* chunk = myInTransit[i].myBuffer;
		if (chunk != entry->myTransitHead)
			QC_Assert(__FILE__, __LINE__, "aBuffer == myTransitHead");
		// myNext must be read before Release, because a chunk going back to the pool has that link
		// overwritten.
		entry->myTransitHead = chunk == entry->myTransitTail ? nullptr : chunk->myNext;
		if (!entry->myTransitHead)
			entry->myTransitTail = nullptr;
		chunk->Release();
		// An entry split over two sends stays listed until the second finishes, and its full size
		// counts against the maximum until then.
		if (!entry->myBufferList && !entry->myTransitHead)
		{
			if (entry->myPrevious)
				entry->myPrevious->myNext = entry->myNext;
			else
				myFirst = entry->myNext;
			if (entry->myNext)
				entry->myNext->myPrevious = entry->myPrevious;
			else
				myLast = entry->myPrevious;
			myQueuedBytes -= entry->myBytes;
			PrivRecycleEntry(entry);
		}
	}
	myInTransitCount = 0;
	return PrivStartSend();
}

void QKH_TCPWriteList::SetMaxOutgoing(u32 aBytes)
{
	QT_MutexLock lock(myLock);
	myMaxOutgoing = aBytes;
}

bool QKH_TCPWriteList::IsIdle()
{
	QT_MutexLock lock(myLock);
	return !myFirst && myInTransitCount == 0;
}

u32 QKH_TCPWriteList::GetQueuedBytes()
{
	QT_MutexLock lock(myLock);
	return myQueuedBytes;
}
