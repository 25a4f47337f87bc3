/*
 * Provides reference-counted data chunks and the process-wide pool that recycles them. Allocate
 * hands out a chunk with one reference, and the Release that drops the last one puts it back on
 * the free list. There myNext serves as the free-list link, so code walking a chain must read it
 * before releasing.
 */
#include "QKH_WriteBuffer.h"

#include "QKH_Counters.h"
#include "QKH_StatsContext.h"

#include "QC_Assert.h"

#include <cstring>

QKH_WriteBuffer* QKH_WriteBuffer::Allocate()
{
	QKH_WriteBufferPool& pool = QKH_WriteBufferPool::GetInstance();
	const QKH_Counters& counters = QKH_Counters::Get();
	QKH_WriteBuffer* buffer = pool.PrivTake();
	if (buffer)
	{
		// A recycled chunk still carries its free-list link and old fill level.
		buffer->myNext = nullptr;
		buffer->myUsed = 0;
	}
	else
	{
		buffer = new QKH_WriteBuffer();
		counters.myNumAllocatedBuffers->Increment();
		// Counted as free first, so the shared decrement below fits both cases: a new chunk leaves
		// the free count unchanged.
		counters.myNumFreeBuffers->Increment();
	}
	counters.myNumFreeBuffers->Decrement();
	counters.myNumCheckedOutBuffers->Increment();
	buffer->myOwnerPool = &pool;
	buffer->Retain();
	return buffer;
}

void QKH_WriteBuffer::ReleaseChain(QKH_WriteBuffer* aFirst)
{
	while (aFirst)
	{
		QKH_WriteBuffer* next = aFirst->myNext;
		aFirst->Release();
		aFirst = next;
	}
}

void QKH_WriteBuffer::CopyFromChain(QKH_WriteBuffer*& aChunk, u32& anOffset, u8* aDestination, u32 aCount, bool aConsumeFlag)
{
	u32 left = aCount;
	while (left > 0)
	{
		// Measures by capacity, not myUsed, so chunks before the last must be full and the caller
		// must bound aCount. With capacity 100 and offset 95, 10 bytes come as 5 + 5, ending at
		// offset 5 of the next chunk.
		u32 inChunk = aChunk->myCapacity - anOffset;
		u32 step = left < inChunk ? left : inChunk;
		// A null destination skips the bytes.
		if (aDestination)
		{
			std::memcpy(aDestination, aChunk->myData + anOffset, step);
			aDestination += step;
		}
		anOffset += step;
		left -= step;
		if (anOffset == aChunk->myCapacity)
		{
			QKH_WriteBuffer* next = aChunk->myNext;
			if (aConsumeFlag)
				aChunk->Release();
			aChunk = next;
			anOffset = 0;
		}
	}
}

void QKH_WriteBuffer::Retain()
{
	if (myRefCount.fetch_add(1) + 1 < 1)
		QC_Assert(__FILE__, __LINE__, "Invalid QKH_WriteBuffer ref count");
}

void QKH_WriteBuffer::Release()
{
	s32 count = myRefCount.fetch_sub(1) - 1;
	if (count < 0)
	{
		QC_Assert(__FILE__, __LINE__, "Invalid QKH_WriteBuffer ref count");
		return;
	}
	// Only the thread whose decrement reaches 0 goes on to recycle the chunk.
	if (count > 0)
		return;
	if (myOwnerPool)
		myOwnerPool->PrivGiveBack(this);
	else
		delete this;
}

QKH_WriteBufferPool& QKH_WriteBufferPool::GetInstance()
{
	// Never destroyed: chunks may come back until the last thread is gone.
	static QKH_WriteBufferPool* ourInstance = new QKH_WriteBufferPool();
	return *ourInstance;
}

QKH_WriteBuffer* QKH_WriteBufferPool::PrivTake()
{
	QT_MutexLock lock(myLock);
	QKH_WriteBuffer* buffer = myFreeList;
	if (buffer)
		myFreeList = buffer->myNext;
	return buffer;
}

void QKH_WriteBufferPool::PrivGiveBack(QKH_WriteBuffer* aBuffer)
{
	const QKH_Counters& counters = QKH_Counters::Get();
	counters.myNumCheckedOutBuffers->Decrement();
	counters.myNumFreeBuffers->Increment();
	QT_MutexLock lock(myLock);
	aBuffer->myNext = myFreeList;
	myFreeList = aBuffer;
}

s32 QKH_WriteBufferPool::PurgeFreeBuffers()
{
	QKH_WriteBuffer* list;
	{
		// The list is detached under the lock and deleted outside it, so other threads are not
		// held up; chunks in use are not on it.
		QT_MutexLock lock(myLock);
		list = myFreeList;
		myFreeList = nullptr;
	}
	s32 count = 0;
	while (list)
	{
		QKH_WriteBuffer* next = list->myNext;
		delete list;
		list = next;
		++count;
	}
	if (count > 0)
		QKH_Counters::Get().myNumFreeBuffers->Add(-count);
	return count;
}
