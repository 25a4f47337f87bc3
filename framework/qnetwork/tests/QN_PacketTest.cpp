/*
 * Tests the packet buffer, which takes an append whole or refuses it, and the pool that hands
 * packets out again by capacity. The pool is shared by the whole process, so its tests empty it
 * before counting and again at the end.
 */
#include "QN_Packet.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	TEST(QN_PacketAppend, AppendIsAllOrNothingWithinTheCapacity)
	{
		LogCapture log;
		// The capacity includes the 2-byte header, so 1364 leaves 1362 for data: 1361 and 1 fill
		// it exactly, and the next byte is refused.
		QN_Packet packet(1364);
		std::vector<u8> bytes(1362, 0xAB);
		EXPECT_TRUE(packet.AppendData(1361, bytes.data()));
		EXPECT_TRUE(packet.AppendData(1, bytes.data()));
		EXPECT_EQ(1362u, packet.GetLength());
		EXPECT_EQ(0, log.CountContaining("FATAL: Too much data for packet, discarding"));

		EXPECT_FALSE(packet.AppendData(1, bytes.data()));
		EXPECT_EQ(1362u, packet.GetLength());
		EXPECT_EQ(1, log.CountContaining("FATAL: Too much data for packet, discarding"));

		// A length the header's 14 bits cannot hold is refused even where the
		// buffer would take it, so the flag bits stay clean.
		QN_Packet large(65536);
		// 16383 is 2^14 - 1; one byte more would carry into the bits above the length.
		std::vector<u8> block(16383, 1);
		EXPECT_TRUE(large.AppendData(16383, block.data()));
		EXPECT_FALSE(large.AppendData(1, block.data()));
		EXPECT_EQ(16383u, large.GetLength());
		EXPECT_EQ(0, large.GetHeader() & (QN_Packet::COMPRESSED_BIT | QN_Packet::TYPE_CHECKED_BIT));
	}

	TEST(QN_PacketPoolTest, PacketsAreReusedByExactCapacityWithAnEmptyHeader)
	{
		QN_PacketPool::DeleteAll();
		QN_Packet* large = QN_PacketPool::Get(4096);
		QN_Packet* small = QN_PacketPool::Get(1364);
		u8 bytes[3] = {1, 2, 3};
		ASSERT_TRUE(small->AppendData(3, bytes));
		// Data and a flag are left in the header, so the zero read after reuse shows that the pool
		// resets it.
		small->SetHeader(u16(small->GetHeader() | QN_Packet::COMPRESSED_BIT));
		// Release sets the caller's pointer to null, so the address is kept here for the
		// comparison below.
		QN_Packet* smallAddress = small;
		QN_PacketPool::Release(large);
		QN_PacketPool::Release(small);
		EXPECT_EQ(nullptr, small);
		EXPECT_EQ(2, QN_PacketPool::GetFreeCount());

		QN_Packet* again = QN_PacketPool::Get(1364);
		EXPECT_EQ(smallAddress, again);
		EXPECT_EQ(0, again->GetHeader());
		EXPECT_EQ(1364u, again->GetCapacity());
		// The 4096-byte packet is never handed out for 1364 bytes.
		QN_Packet* another = QN_PacketPool::Get(1364);
		EXPECT_EQ(1364u, another->GetCapacity());
		EXPECT_EQ(1, QN_PacketPool::GetFreeCount());

		ASSERT_TRUE(again->AppendData(3, bytes));
		QN_Packet* copy = QN_PacketPool::GetCopy(*again);
		EXPECT_EQ(1364u, copy->GetCapacity());
		EXPECT_EQ(3u, copy->GetLength());
		EXPECT_EQ(0, std::memcmp(bytes, copy->GetPayload(), 3));

		QN_PacketPool::Release(again);
		QN_PacketPool::Release(another);
		QN_PacketPool::Release(copy);
		QN_PacketPool::DeleteAll();
		EXPECT_EQ(0, QN_PacketPool::GetFreeCount());
	}

	TEST(QN_PacketPoolTest, PoolKeepsNoMoreThan128FreePackets)
	{
		QN_PacketPool::DeleteAll();
		std::vector<QN_Packet*> packets;
		for (int i = 0; i < 129; ++i)
			packets.push_back(QN_PacketPool::Get(1000));
		// Taken by reference because Release writes null into the pointer. The 129th packet finds
		// the free list full and is not kept.
		for (QN_Packet*& packet : packets)
			QN_PacketPool::Release(packet);
		EXPECT_EQ(128, QN_PacketPool::GetFreeCount());
		QN_PacketPool::DeleteAll();
		EXPECT_EQ(0, QN_PacketPool::GetFreeCount());
	}
}
