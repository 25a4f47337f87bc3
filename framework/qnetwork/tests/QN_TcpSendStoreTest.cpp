/*
 * Exercises the ring that holds outgoing TCP bytes until a socket can take them. Each test
 * reserves a store first, then puts chunks in with Store, looks at the front with GetOldest and
 * drops sent bytes with Consume. Checked are the order, the wrap to the start, the chunk and byte
 * limits, and the process-wide number of stores.
 */
#include "QN_TcpSendStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
	typedef QN_TcpSendStore Store;

	// The odd step of 7 runs through all 256 byte values before repeating, and different seeds
	// make chunks of equal length differ from the first byte on.
	std::vector<u8> Pattern(s32 aSize, u8 aSeed)
	{
		std::vector<u8> bytes(static_cast<size_t>(aSize));
		for (s32 i = 0; i < aSize; ++i)
			bytes[size_t(i)] = u8(aSeed + i * 7);
		return bytes;
	}

	void ExpectOldest(const Store& aStore, const std::vector<u8>& aBytes)
	{
		const u8* data = nullptr;
		s32 size = 0;
		ASSERT_TRUE(aStore.GetOldest(data, size));
		ASSERT_EQ(s32(aBytes.size()), size);
		EXPECT_EQ(aBytes, std::vector<u8>(data, data + size));
	}

	TEST(QN_TcpSendStoreTest, ChunksComeBackOldestFirstAndAPartialSendKeepsTheRest)
	{
		Store store;
		ASSERT_EQ(Store::STORED, store.Reserve());
		std::vector<u8> first = Pattern(1000, 1);
		std::vector<u8> second = Pattern(300, 2);
		ASSERT_EQ(Store::STORED, store.Store(first.data(), 1000));
		ASSERT_EQ(Store::STORED, store.Store(second.data(), 300));
		ExpectOldest(store, first);
		store.Consume(400);
		ExpectOldest(store, std::vector<u8>(first.begin() + 400, first.end()));
		// A partly sent chunk still counts: 400 of its 1000 bytes are gone, yet both chunks are
		// there.
		EXPECT_EQ(2, store.GetChunkCount());
		store.Consume(600);
		ExpectOldest(store, second);
		store.Consume(300);
		EXPECT_EQ(0, store.GetChunkCount());
		const u8* data = nullptr;
		s32 size = 0;
		EXPECT_FALSE(store.GetOldest(data, size));
	}

	TEST(QN_TcpSendStoreTest, ChunkThatDoesNotFitBeforeTheEndWrapsToTheStart)
	{
		Store store;
		ASSERT_EQ(Store::STORED, store.Reserve());
		std::vector<u8> a = Pattern(100000, 3);
		std::vector<u8> b = Pattern(100000, 4);
		std::vector<u8> c = Pattern(80000, 5);
		ASSERT_EQ(Store::STORED, store.Store(a.data(), 100000));
		ASSERT_EQ(Store::STORED, store.Store(b.data(), 100000));
		// 200000 + 80000 runs past the end, and the read index is still 0.
		EXPECT_EQ(Store::OUT_OF_MEMORY, store.Store(c.data(), 80000));
		store.Consume(100000);
		// Now it is smaller than the read index: placed at 0.
		ASSERT_EQ(Store::STORED, store.Store(c.data(), 80000));
		EXPECT_EQ(80000, store.GetWriteIndex());
		// Between the wrapped write index and the read index: 20000 is left.
		std::vector<u8> d = Pattern(20000, 6);
		// Exactly 20000 bytes would move the write index from 80000 to 100000, level with the read
		// index, and are refused; 19999 stop one short of it.
		EXPECT_EQ(Store::OUT_OF_MEMORY, store.Store(d.data(), 20000));
		ASSERT_EQ(Store::STORED, store.Store(d.data(), 19999));
		ExpectOldest(store, b);
		store.Consume(100000);
		// Read back from 0, and a partial send of the wrapped chunk.
		ExpectOldest(store, c);
		store.Consume(30000);
		ExpectOldest(store, std::vector<u8>(c.begin() + 30000, c.end()));
		store.Consume(50000);
		ExpectOldest(store, std::vector<u8>(d.begin(), d.begin() + 19999));
	}

	TEST(QN_TcpSendStoreTest, StoreHoldsNoMoreThan500Chunks)
	{
		Store store;
		ASSERT_EQ(Store::STORED, store.Reserve());
		u8 byte = 1;
		for (int i = 0; i < Store::MAX_CHUNKS; ++i)
			ASSERT_EQ(Store::STORED, store.Store(&byte, 1));
		// The ring is nearly empty here, so the refusal comes from the number of chunks and not
		// from their bytes.
		EXPECT_EQ(Store::TOO_MANY_CHUNKS, store.Store(&byte, 1));
		store.Consume(1);
		EXPECT_EQ(Store::STORED, store.Store(&byte, 1));
		// A chunk larger than the ring never fits.
		Store other;
		ASSERT_EQ(Store::STORED, other.Reserve());
		std::vector<u8> huge(Store::SIZE);
		EXPECT_EQ(Store::OUT_OF_MEMORY, other.Store(huge.data(), Store::SIZE));
	}

	TEST(QN_TcpSendStoreTest, HundredthStoreOfTheProcessIsRefused)
	{
		// The count belongs to the process, so stores of earlier tests must have given their
		// places back by now.
		ASSERT_EQ(0, Store::GetStoreCount());
		std::vector<std::unique_ptr<Store>> stores;
		for (int i = 0; i < Store::MAX_STORES; ++i)
		{
			stores.push_back(std::make_unique<Store>());
			ASSERT_EQ(Store::STORED, stores.back()->Reserve());
		}
		Store refused;
		EXPECT_EQ(Store::NO_STORE, refused.Reserve());
		EXPECT_EQ(Store::MAX_STORES, Store::GetStoreCount());
		// Free returns the place while the object lives on, which lets the refused store reserve
		// on a second try.
		stores.back()->Free();
		EXPECT_EQ(Store::STORED, refused.Reserve());
		stores.clear();
		refused.Free();
		EXPECT_EQ(0, Store::GetStoreCount());
	}
}
