/*
 * Queues outgoing chunks in a fixed ring of bytes, with a second ring holding their sizes. Reserve
 * must succeed before Store accepts data; GetOldest and Consume then take the chunks out in the
 * order they were stored. Each chunk lies in one piece, so one that does not fit at the end goes
 * to the start. The number of reserved stores is limited across the whole process by
 * ourStoreCount.
 */
#include "QN_TcpSendStore.h"

#include "QC_Memory.h"

#include <cstring>

std::atomic<s32> QN_TcpSendStore::ourStoreCount{0};

QN_TcpSendStore::QN_TcpSendStore()
	: myBytes(nullptr), myChunks(nullptr), myChunkCount(0), myChunkHead(0), myChunkTail(0), myReadIndex(0), myWriteIndex(0)
{
}

QN_TcpSendStore::~QN_TcpSendStore()
{
	Free();
}

s32 QN_TcpSendStore::GetStoreCount()
{
	return ourStoreCount.load(std::memory_order_relaxed);
}

QN_TcpSendStore::Result QN_TcpSendStore::Reserve()
{
	if (myBytes)
		return STORED;
	// Counting first and undoing on excess keeps two threads from both taking the last place,
	// which a separate check and increment would allow.
	if (ourStoreCount.fetch_add(1, std::memory_order_relaxed) + 1 > MAX_STORES)
	{
		ourStoreCount.fetch_sub(1, std::memory_order_relaxed);
		return NO_STORE;
	}
	myBytes = static_cast<u8*>(QC_Malloc(SIZE));
	myChunks = static_cast<u32*>(QC_Malloc(sizeof(u32) * MAX_CHUNKS));
	myChunkCount = 0;
	myChunkHead = 0;
	myChunkTail = 0;
	myReadIndex = 0;
	myWriteIndex = 0;
	return STORED;
}

QN_TcpSendStore::Result QN_TcpSendStore::Store(const void* aData, s32 aSize)
{
	if (!myBytes)
		return NO_STORE;
	if (myChunkCount >= MAX_CHUNKS)
		return TOO_MANY_CHUNKS;
	// An empty chunk must not enter the queue: Consume ignores a count of 0, so it would never
	// leave.
	if (aSize <= 0)
		return STORED;
	s32 at;
	if (myWriteIndex >= myReadIndex)
	{
		if (myWriteIndex + aSize < SIZE)
			at = myWriteIndex;
		else if (aSize < myReadIndex)
			at = 0;
		else
			return OUT_OF_MEMORY;
	}
	else
	{
		// Strictly less, because equal indices would look like a store that has not wrapped, and
		// the next chunk could overwrite unread bytes.
		if (myWriteIndex + aSize < myReadIndex)
			at = myWriteIndex;
		else
			return OUT_OF_MEMORY;
	}
	std::memcpy(myBytes + at, aData, size_t(aSize));
	myWriteIndex = at + aSize;
	myChunks[myChunkHead] = u32(aSize);
	myChunkHead = (myChunkHead + 1) % MAX_CHUNKS;
	++myChunkCount;
	return STORED;
}

// Repeats the fit test of Store instead of recording where a chunk went. If SIZE were 100 and both
// indices 90, a 20-byte chunk would be stored at 0; reading finds 90 + 20 not below 100 and also
// starts at 0. The two tests must stay the same.
s32 QN_TcpSendStore::PrivOldestStart() const
{
	s32 size = s32(myChunks[myChunkTail]);
	return myReadIndex + size < SIZE ? myReadIndex : 0;
}

bool QN_TcpSendStore::GetOldest(const u8*& aDataOut, s32& aSizeOut) const
{
	if (myChunkCount == 0)
		return false;
	aDataOut = myBytes + PrivOldestStart();
	aSizeOut = s32(myChunks[myChunkTail]);
	return true;
}

void QN_TcpSendStore::Consume(s32 aCount)
{
	if (myChunkCount == 0 || aCount <= 0)
		return;
	s32 start = PrivOldestStart();
	s32 size = s32(myChunks[myChunkTail]);
	if (aCount < size)
	{
		// The rest of the chunk stays first in line, where it lies.
		myReadIndex = start + aCount;
		myChunks[myChunkTail] = u32(size - aCount);
		return;
	}
	myReadIndex = start + size;
	myChunkTail = (myChunkTail + 1) % MAX_CHUNKS;
	--myChunkCount;
}

void QN_TcpSendStore::Free()
{
	// Makes repeated calls harmless and lowers the shared count only for a store that was
	// reserved.
	if (!myBytes)
		return;
	QC_Free(myBytes);
	QC_Free(myChunks);
	myBytes = nullptr;
	myChunks = nullptr;
	myChunkCount = 0;
	myChunkHead = 0;
	myChunkTail = 0;
	myReadIndex = 0;
	myWriteIndex = 0;
	ourStoreCount.fetch_sub(1, std::memory_order_relaxed);
}
