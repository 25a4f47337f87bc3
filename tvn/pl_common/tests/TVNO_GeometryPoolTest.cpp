// The fixed-size item pools of the navigation mesh.
#include "TVNO_GeometryPool.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

TEST(TVNO_GeometryPool, ItemsAreReusedAndCountedAndChunksAreAlignedAndSorted)
{
	// Items of 40 bytes are rounded up to 48, the next multiple of 16, which keeps neighbours in a
	// chunk 16-byte aligned. With 3 items to a chunk, 7 items need 3 chunks: 3 + 3 + 1.
	TVNO_GeometryPool pool("test", 40, 3);
	EXPECT_EQ(pool.GetItemSize(), 48u);
	std::vector<void*> items;
	for (s32 i = 0; i < 7; ++i)
		items.push_back(pool.Take(40));
	EXPECT_EQ(pool.GetInUseCount(), 7);
	EXPECT_EQ(pool.GetChunkCount(), 3);
	std::set<void*> distinct(items.begin(), items.end());
	EXPECT_EQ(distinct.size(), items.size());
	for (void* item : items)
	{
		EXPECT_TRUE(pool.IsItem(item));
		EXPECT_EQ(reinterpret_cast<std::uintptr_t>(item) % 16, 0u);
	}
	// Every chunk starts on 64 bytes: the first item of each does.
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(items[0]) % 64, 0u);
	// Index 3 is the first item of the second chunk, because the first chunk is used up after
	// three takes.
	EXPECT_EQ(reinterpret_cast<std::uintptr_t>(items[3]) % 64, 0u);

	void* given = items[4];
	pool.Give(given);
	EXPECT_EQ(pool.GetInUseCount(), 6);
	// The item given back last is handed out first, so items[4] is valid again for the loop below.
	EXPECT_EQ(pool.Take(40), given);
	for (void* item : items)
		pool.Give(item);
	EXPECT_EQ(pool.GetInUseCount(), 0);
	EXPECT_EQ(pool.GetChunkCount(), 3);
	// Chunks stay: taking again allocates none.
	for (s32 i = 0; i < 7; ++i)
		items[size_t(i)] = pool.Take(40);
	EXPECT_EQ(pool.GetChunkCount(), 3);
	for (void* item : items)
		pool.Give(item);
}

TEST(TVNO_GeometryPool, ForeignAddressesAndOversizedRequestsAreRefused)
{
	LogCapture log;
	TVNO_GeometryPool pool("test", 32, 4);
	void* item = pool.Take(32);
	// 32 is already a multiple of 16, so rounding leaves no slack for a 33rd byte.
	EXPECT_EQ(pool.Take(33), nullptr);
	EXPECT_TRUE(log.Contains("The test pool's items hold 32 bytes, not 33"));
	int local = 0;
	pool.Give(&local);
	// This address lies within the pool's chunk but 8 bytes past an item's start, so a range check
	// alone would accept it.
	pool.Give(static_cast<u8*>(item) + 8);
	EXPECT_EQ(log.CountContaining("which is none of its items"), 2);
	EXPECT_EQ(pool.GetInUseCount(), 1);
	pool.Give(item);
	EXPECT_EQ(pool.GetInUseCount(), 0);
}

TEST(TVNO_GeometryPool, AnotherThreadUsingAPoolInUseIsReportedInADebugBuild)
{
#ifdef NDEBUG
	GTEST_SKIP() << "the owner check is compiled only without NDEBUG";
#else
	LogCapture log;
	TVNO_GeometryPool pool("test", 32, 4);
	void* item = pool.Take(32);
	// The item is still out, so this thread still owns the pool. Joining at once keeps the two
	// threads from ever using it at the same time.
	std::thread([&] { pool.Give(item); }).join();
	EXPECT_TRUE(log.Contains("Assert failed (one thread owns the geometry pools)"));
	// Back at zero, the pool is free for any thread.
	log.Clear();
	std::thread([&] { pool.Give(pool.Take(32)); }).join();
	EXPECT_FALSE(log.Contains("Assert failed"));
#endif
}
