#include "QC_SmallBlockPool.h"

#include "QC_Memory.h"

#include <atomic>
#include <new>
#include <sched.h>

namespace
{
	// A chunk is cut from one heap block this large, its start rounded up to
	// a multiple of 64.
	constexpr std::size_t ourChunkAllocationSize = 32831;
	constexpr s32 ourSpinTriesBeforeYield = 400;

	// Guarded by the spin lock.
	std::atomic<s32> ourSpinLock{0};
	void* ourFreeList = nullptr; // linked through the first word of each free block
	s32 ourHandedOutCount = 0;
	u8** ourChunks = nullptr;    // chunk starts, ascending
	s32 ourChunkCount = 0;
}

void QC_SmallBlockPool::PrivLock()
{
	for (s32 tries = 0;; ++tries)
	{
		s32 expected = 0;
		if (ourSpinLock.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
			return;
		if (tries >= ourSpinTriesBeforeYield)
			sched_yield();
	}
}

void QC_SmallBlockPool::PrivUnlock()
{
	ourSpinLock.fetch_sub(1, std::memory_order_release);
}

// Under the spin lock; takes the allocator lock inside it.
void* QC_SmallBlockPool::PrivGrow()
{
	u8* raw = static_cast<u8*>(::operator new(ourChunkAllocationSize));
	u8* chunk = reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(raw) + ourBlockSize - 1) & ~(ourBlockSize - 1));

	u8** chunks = new u8*[ourChunkCount + 1];
	s32 at = 0;
	while (at < ourChunkCount && ourChunks[at] < chunk)
	{
		chunks[at] = ourChunks[at];
		++at;
	}
	chunks[at] = chunk;
	for (s32 i = at; i < ourChunkCount; ++i)
		chunks[i + 1] = ourChunks[i];
	delete[] ourChunks;
	ourChunks = chunks;
	++ourChunkCount;

	// Block 0 is the result; blocks 1 to 511 become the free list in address order.
	for (s32 i = 1; i + 1 < ourBlocksPerChunk; ++i)
		*reinterpret_cast<void**>(chunk + i * ourBlockSize) = chunk + (i + 1) * ourBlockSize;
	*reinterpret_cast<void**>(chunk + (ourBlocksPerChunk - 1) * ourBlockSize) = nullptr;
	ourFreeList = chunk + ourBlockSize;
	return chunk;
}

void* QC_SmallBlockPool::Alloc()
{
	if (QC_IsHeapMode())
	{
		void* block = ::operator new(ourBlockSize, std::align_val_t(ourBlockSize));
		PrivLock();
		++ourHandedOutCount;
		PrivUnlock();
		return block;
	}
	PrivLock();
	++ourHandedOutCount;
	void* block = ourFreeList;
	if (block)
		ourFreeList = *static_cast<void**>(block);
	else
		block = PrivGrow();
	PrivUnlock();
	return block;
}

void QC_SmallBlockPool::Free(void* aBlock)
{
	if (!aBlock)
		return;
	if (QC_IsHeapMode())
	{
		PrivLock();
		--ourHandedOutCount;
		PrivUnlock();
		::operator delete(aBlock, std::align_val_t(ourBlockSize));
		return;
	}
	PrivLock();
	*static_cast<void**>(aBlock) = ourFreeList;
	ourFreeList = aBlock;
	--ourHandedOutCount;
	PrivUnlock();
}

s32 QC_SmallBlockPool::GetHandedOutCount()
{
	PrivLock();
	s32 count = ourHandedOutCount;
	PrivUnlock();
	return count;
}

s32 QC_SmallBlockPool::GetChunkCount()
{
	PrivLock();
	s32 count = ourChunkCount;
	PrivUnlock();
	return count;
}
