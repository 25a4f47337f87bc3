// The unit of all Keelhost data: a fixed 4000-byte chunk, reference-counted,
// chained into lists (a message, a receive queue, a send queue) and recycled
// through one process-wide pool. A chunk queued on two sockets at once is
// shared, not copied.
//
// Allocate hands out a chunk holding one reference for the caller; every
// holder retains what it keeps and releases it when done; the last release
// puts the chunk back into its pool (or deletes it when it has none). The
// pool's traffic is counted in the context "Keelhost" (QKH_Counters.h):
// NumAllocatedBuffers counts every chunk ever taken from the heap, and
// NumFreeBuffers + NumCheckedOutBuffers always equals the chunks allocated
// and not purged.
//
// Reference counts change only with interlocked operations: any thread may
// retain or release. The pool's free list changes only under its lock. A
// chunk's bytes and next pointer belong to whoever builds the chain (a
// stream, under its owner's lock).
#pragma once

#include "QT_Mutex.h"

#include "QC_Types.h"

#include <atomic>

class QKH_WriteBufferPool;

class QKH_WriteBuffer
{
public:
	static constexpr u32 CAPACITY = 4000;

	// A chunk from the pool (next cleared, nothing used), or a new one from
	// the heap when the pool is empty; checked out with one reference.
	static QKH_WriteBuffer* Allocate();
	// Releases every chunk of the chain that starts at aFirst (null is fine).
	static void ReleaseChain(QKH_WriteBuffer* aFirst);
	// Copies aCount bytes of the chain from (aChunk, anOffset) to
	// aDestination (null skips them) and moves the two past them. With
	// aConsumeFlag every chunk left behind is released. The chain must hold
	// the bytes.
	static void CopyFromChain(QKH_WriteBuffer*& aChunk, u32& anOffset, u8* aDestination, u32 aCount, bool aConsumeFlag);

	void Retain();
	// The last release returns the chunk to its pool. A count below 0 is
	// reported as an assertion.
	void Release();
	s32 GetRefCount() const { return myRefCount.load(); }

	u8 myData[CAPACITY];
	u32 myCapacity = CAPACITY;
	// Bytes filled from the start.
	u32 myUsed = 0;
	QKH_WriteBuffer* myNext = nullptr;

private:
	friend class QKH_WriteBufferPool;

	std::atomic<s32> myRefCount{0};
	QKH_WriteBufferPool* myOwnerPool = nullptr;
};

class QKH_WriteBufferPool
{
public:
	// The process's pool, made on first use (safe from any thread); it lives
	// to the end of the process.
	static QKH_WriteBufferPool& GetInstance();

	// Deletes every free chunk and returns how many; chunks in use stay. The
	// pool never shrinks by itself.
	s32 PurgeFreeBuffers();

private:
	friend class QKH_WriteBuffer;

	QKH_WriteBufferPool() = default;
	// A free chunk, or null when the pool is empty.
	QKH_WriteBuffer* PrivTake();
	void PrivGiveBack(QKH_WriteBuffer* aBuffer);

	QT_Mutex myLock;
	QKH_WriteBuffer* myFreeList = nullptr;
};
