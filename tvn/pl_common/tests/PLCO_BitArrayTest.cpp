/*
 * Checks that bit n sits in byte n / 8 under mask 1 << (n % 8), and how the array grows.
 */
#include "PLCO_BitArray.h"

#include <gtest/gtest.h>

TEST(PLCO_BitArray, BitsLieLeastSignificantFirstInTheirByte)
{
	PLCO_BitArray bits;
	EXPECT_EQ(bits.GetLength(), 64u);
	bits.SetBit(0);
	bits.SetBit(9);
	bits.SetBit(511);
	EXPECT_EQ(bits.GetData()[0], 0x01);
	EXPECT_EQ(bits.GetData()[1], 0x02);
	EXPECT_EQ(bits.GetData()[63], 0x80);
	EXPECT_TRUE(bits.IsBitSet(9));
	EXPECT_FALSE(bits.IsBitSet(8));
	bits.ClearBit(9);
	EXPECT_EQ(bits.GetData()[1], 0x00);
}

TEST(PLCO_BitArray, ABitBeyondTheLengthIsClearUntilSet)
{
	PLCO_BitArray bits;
	EXPECT_FALSE(bits.IsBitSet(600));
	bits.ClearBit(600);
	EXPECT_EQ(bits.GetLength(), 64u);
	bits.SetBit(600);
	// Bit 600 lies in byte 600 / 8 = 75, so setting it needs 76 bytes.
	EXPECT_EQ(bits.GetLength(), 76u);
	EXPECT_TRUE(bits.IsBitSet(600));
	EXPECT_FALSE(bits.IsBitSet(601));
}
