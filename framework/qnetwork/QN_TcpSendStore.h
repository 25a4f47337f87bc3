// The bytes a TCP socket could not send at once, kept in order until the
// socket takes them: a ring of 256 KB with a queue of up to 500 chunk sizes.
// A chunk lies at the read index, or at 0 when it did not fit between the
// index and the end of the ring (the end then stays unused).
//
// No more than 99 stores exist in the process at a time: a peer that stops
// reading costs a bounded amount of memory and then loses its connection.
// The count is shared by every thread; one store is used by one thread.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QN_TcpSendStore
{
public:
	static constexpr s32 SIZE = 262144;
	static constexpr s32 MAX_CHUNKS = 500;
	static constexpr s32 MAX_STORES = 99;

	enum Result
	{
		STORED,
		// The 100th store of the process was refused.
		NO_STORE,
		TOO_MANY_CHUNKS,
		OUT_OF_MEMORY,
	};

	QN_TcpSendStore();
	~QN_TcpSendStore();
	QN_TcpSendStore(const QN_TcpSendStore&) = delete;
	QN_TcpSendStore& operator=(const QN_TcpSendStore&) = delete;

	// Takes a ring (and a place in the count) when there is none yet.
	Result Reserve();
	// Keeps aSize bytes as the newest chunk (after Reserve).
	Result Store(const void* aData, s32 aSize);
	// The oldest chunk; false when there is none.
	bool GetOldest(const u8*& aDataOut, s32& aSizeOut) const;
	// aCount bytes of the oldest chunk have been sent: it shrinks, or goes
	// when all of it went.
	void Consume(s32 aCount);
	// Frees the ring and its place in the count.
	void Free();

	bool HasRing() const { return myBytes != nullptr; }
	s32 GetChunkCount() const { return myChunkCount; }
	s32 GetReadIndex() const { return myReadIndex; }
	s32 GetWriteIndex() const { return myWriteIndex; }
	// Stores held in the process.
	static s32 GetStoreCount();

private:
	s32 PrivOldestStart() const;

	u8* myBytes;
	u32* myChunks;
	s32 myChunkCount;
	// The next chunk's slot and the oldest chunk's slot in the queue.
	s32 myChunkHead;
	s32 myChunkTail;
	s32 myReadIndex;
	s32 myWriteIndex;

	static std::atomic<s32> ourStoreCount;
};
