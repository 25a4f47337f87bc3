/*
 * Checks the pool of 64-byte blocks: the order in which it hands them out, its counters, and its
 * behaviour when several threads share it. Pool state outlives a single test, so the counts are
 * compared with values read at the start, and each test gives back every block it took.
 */
#include "QC_Memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
	std::uintptr_t PoolBlockAddress(const void* aBlock)
	{
		return reinterpret_cast<std::uintptr_t>(aBlock);
	}
}

TEST(QC_SmallBlockPool, HandsOutANewChunkInAddressOrderAndTheLastReleasedBlockFirst)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "blocks come from the C heap";
	const s32 handedOut = QC_SmallBlockPool::GetHandedOutCount();
	const s32 chunks = QC_SmallBlockPool::GetChunkCount();
	std::vector<void*> taken;
	taken.reserve(2 * QC_SmallBlockPool::ourBlocksPerChunk);
	// Empty the free list until a new chunk is cut.
	u8* first = nullptr;
	// The call that raises the chunk count returns the first block of the new chunk. Blocks left
	// free earlier come out before that and are kept in the list too, so they can be returned at
	// the end.
	do
	{
		first = static_cast<u8*>(QC_SmallBlockPool::Alloc());
		taken.push_back(first);
	} while (QC_SmallBlockPool::GetChunkCount() == chunks);
	EXPECT_EQ(QC_SmallBlockPool::GetChunkCount(), chunks + 1);
	EXPECT_EQ(PoolBlockAddress(first) % 64, 0u);
	// Starts at 1 because the loop above already took block 0; the rest of the chunk must follow
	// in 64-byte steps without another chunk being cut.
	for (s32 i = 1; i < QC_SmallBlockPool::ourBlocksPerChunk; ++i)
	{
		void* block = QC_SmallBlockPool::Alloc();
		taken.push_back(block);
		ASSERT_EQ(block, first + 64 * i) << "block " << i;
	}
	EXPECT_EQ(QC_SmallBlockPool::GetChunkCount(), chunks + 1);
	EXPECT_EQ(QC_SmallBlockPool::GetHandedOutCount(), handedOut + static_cast<s32>(taken.size()));

	QC_SmallBlockPool::Free(first + 64 * 5);
	EXPECT_EQ(QC_SmallBlockPool::Alloc(), first + 64 * 5);
	for (void* block : taken)
		QC_SmallBlockPool::Free(block);
	// Freeing null is allowed and must not lower the count.
	QC_SmallBlockPool::Free(nullptr);
	EXPECT_EQ(QC_SmallBlockPool::GetHandedOutCount(), handedOut);
}

TEST(QC_SmallBlockPool, ThreadsSharingThePoolGetDistinctAlignedBlocks)
{
	constexpr s32 threadCount = 8;
	constexpr s32 stepCount = 20000;
	const s32 handedOut = QC_SmallBlockPool::GetHandedOutCount();
	std::atomic<s32> failures{0};
	auto work = [&](s32 aThread) {
		std::vector<u8*> live;
		// Values 1 to 8 tell the threads apart, so a block held by two threads at once shows the
		// wrong byte. They do not tell apart the blocks of one thread.
		u8 byte = static_cast<u8>(aThread + 1);
		auto release = [&] {
			u8* block = live.back();
			live.pop_back();
			for (std::size_t i = 0; i < QC_SmallBlockPool::ourBlockSize; ++i)
				if (block[i] != byte)
				{
					failures.fetch_add(1);
					// Leaves after the first wrong byte, so a damaged block counts once.
					break;
				}
			QC_SmallBlockPool::Free(block);
		};
		for (s32 step = 0; step < stepCount; ++step)
		{
			// Grow to 600 blocks, shrink, grow again: chunks are cut while
			// other threads take and release.
			if ((step / 1200) % 2 == 1 && !live.empty())
			{
				release();
				continue;
			}
			u8* block = static_cast<u8*>(QC_SmallBlockPool::Alloc());
			if (PoolBlockAddress(block) % 64 != 0)
				failures.fetch_add(1);
			std::memset(block, byte, QC_SmallBlockPool::ourBlockSize);
			live.push_back(block);
		}
		// The steps end in a growing phase, so blocks are still live here and must go back before
		// the final count is compared.
		while (!live.empty())
			release();
	};
	std::vector<std::thread> threads;
	for (s32 i = 0; i < threadCount; ++i)
		threads.emplace_back(work, i);
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(failures.load(), 0);
	EXPECT_EQ(QC_SmallBlockPool::GetHandedOutCount(), handedOut);
}
