/*
 * Checks how a bit vector sizes, numbers, clears and copies its bits, mostly by comparing its
 * whole buffer with the expected bytes. Init sets the bit count and zeroes the buffer but keeps
 * one that is already large enough, so the byte count can exceed what the bit count needs. Several
 * tests call Init twice, large then small, to reach that state. Free drops the buffer, after which
 * Init or an assignment must build it anew.
 */
#include "QC_BitVector.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Copies GetByteCount() bytes, not just those the bit count needs, so stale bits in the spare
	// bytes show up in a comparison.
	std::vector<u8> BytesOf(const QC_BitVector& aVector)
	{
		return std::vector<u8>(aVector.GetData(), aVector.GetData() + aVector.GetByteCount());
	}
}

TEST(QC_BitVector, InitSizesTheBufferToWholeBytes)
{
	const struct
	{
		s32 bits;
		// Bytes are rounded up: 9 bits need 2 bytes, 8 need 1. A negative count acts as zero.
		s32 bytes;
	} cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {512, 64}, {-5, 0}};
	for (const auto& c : cases)
	{
		QC_BitVector vector;
		vector.Init(c.bits);
		EXPECT_EQ(vector.GetByteCount(), c.bytes) << c.bits;
		EXPECT_EQ(vector.GetBitCount(), c.bits < 0 ? 0 : c.bits) << c.bits;
		EXPECT_EQ(BytesOf(vector), std::vector<u8>(static_cast<std::size_t>(c.bytes), 0)) << c.bits;
	}
}

TEST(QC_BitVector, InitKeepsABigEnoughBufferAndClearsAllOfIt)
{
	QC_BitVector vector;
	vector.Init(9);
	vector.SetBit(2);
	vector.SetBit(8);
	const u8* buffer = vector.GetData();

	// Three bits need one byte, but the two-byte buffer stays. Bit 8 lies in the second byte, so
	// clearing only the needed byte would leave it set.
	vector.Init(3);
	EXPECT_EQ(vector.GetData(), buffer);
	EXPECT_EQ(vector.GetByteCount(), 2);
	EXPECT_EQ(vector.GetBitCount(), 3);
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0, 0}));

	vector.Init(24);
	EXPECT_EQ(vector.GetByteCount(), 3);
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0, 0, 0}));
}

TEST(QC_BitVector, BitsAreNumberedFromTheLeastSignificantBitOfByteZero)
{
	QC_BitVector vector;
	vector.Init(20);
	for (s32 index : {0, 7, 9, 19})
		vector.SetBit(index);
	// Bits 0 and 7 give 0x01 + 0x80 = 0x81, bit 9 is bit 1 of byte 1, and bit 19 is bit 3 of byte
	// 2.
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0x81, 0x02, 0x08}));
	EXPECT_TRUE(vector.IsBitSet(9));
	EXPECT_FALSE(vector.IsBitSet(10));
	vector.ClearBit(7);
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0x01, 0x02, 0x08}));
	vector.Clear();
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0, 0, 0}));
}

TEST(QC_BitVector, IndicesOutsideTheBitCountChangeNothing)
{
	QC_BitVector vector;
	vector.Init(9);
	vector.Init(3); // two bytes, three bits
	// Indices 3 and 15 fall inside the two allocated bytes, so the limit must be the bit count and
	// not the buffer size.
	for (s32 index : {-1, 3, 15, 16, 1000})
	{
		vector.SetBit(index);
		EXPECT_FALSE(vector.IsBitSet(index)) << index;
	}
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0, 0}));

	QC_BitVector empty;
	empty.SetBit(0);
	EXPECT_FALSE(empty.IsBitSet(0));
}

TEST(QC_BitVector, AssignmentTakesTheOtherCountsOrCopiesTheSmallerBuffer)
{
	QC_BitVector source;
	source.Init(12);
	source.SetBit(1);
	source.SetBit(11);

	QC_BitVector other;
	other.Init(4);
	other = source;
	EXPECT_EQ(other.GetBitCount(), 12);
	EXPECT_EQ(other.GetByteCount(), 2);
	EXPECT_EQ(BytesOf(other), (std::vector<u8>{0x02, 0x08}));

	// Same bit count, larger buffer: the buffer stays, the source's bytes are copied.
	QC_BitVector larger;
	larger.Init(40);
	larger.Init(12);
	larger.SetBit(0);
	const u8* buffer = larger.GetData();
	larger = source;
	EXPECT_EQ(larger.GetData(), buffer);
	EXPECT_EQ(larger.GetByteCount(), 5);
	EXPECT_EQ(BytesOf(larger), (std::vector<u8>{0x02, 0x08, 0, 0, 0}));

	// Assigning through the reference is a self-assignment, which must leave the bytes as they
	// are.
	QC_BitVector& alias = source;
	source = alias;
	EXPECT_EQ(BytesOf(source), (std::vector<u8>{0x02, 0x08}));

	QC_BitVector copy(source);
	EXPECT_EQ(copy.GetBitCount(), 12);
	EXPECT_EQ(BytesOf(copy), (std::vector<u8>{0x02, 0x08}));
}

TEST(QC_BitVector, AFreedVectorCanBeAssignedAndInitialisedAgain)
{
	QC_BitVector source;
	source.Init(12);
	source.SetBit(5);

	QC_BitVector vector;
	vector.Init(12);
	vector.Free();
	EXPECT_EQ(vector.GetData(), nullptr);
	EXPECT_EQ(vector.GetByteCount(), 0);
	// Both vectors were given 12 bits, so the assignment has to notice that the freed one no
	// longer has a buffer.
	vector = source;
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0x20, 0x00}));

	vector.Free();
	vector.Init(3);
	EXPECT_EQ(vector.GetByteCount(), 1);
	EXPECT_EQ(BytesOf(vector), (std::vector<u8>{0}));
}
