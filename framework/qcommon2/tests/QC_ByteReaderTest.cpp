/*
 * Reads and writes fixed byte arrays through a cursor that checks its bounds. A read or write that
 * does not fit fails as a whole: the cursor stays, the failure mark is set, and later calls that
 * do fit still work. The writer's output is read back in the same order to show that the two
 * agree.
 */
#include "QC_ByteReader.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(QC_ByteReader, ValuesReadInTheirFormatsByteOrderWhateverTheHosts)
{
	const u8 bytes[] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0xC0, 0xBF, 0xFE, 0xFF, 0xFF, 0xFF};
	QC_ByteReader reader(bytes, sizeof(bytes));
	EXPECT_EQ(reader.ReadU16LE(), 0x0201u);
	EXPECT_EQ(reader.ReadU16BE(), 0x0304u);
	// The bytes 00 00 C0 BF form 0xBFC00000 in little-endian order, which is -1.5 as a 32-bit
	// float.
	EXPECT_EQ(reader.ReadF32LE(), -1.5f);
	EXPECT_EQ(reader.ReadS32LE(), -2);
	EXPECT_FALSE(reader.HasFailed());
	EXPECT_EQ(reader.GetRemaining(), 0u);
	EXPECT_EQ(QC_LoadU32LE(bytes), 0x04030201u);
	EXPECT_EQ(QC_LoadU32BE(bytes), 0x01020304u);
}

TEST(QC_ByteReader, AReadPastTheEndGivesZeroMovesNothingAndMarksTheReader)
{
	const u8 bytes[] = {0xAA, 0xBB, 0xCC};
	QC_ByteReader reader(bytes, sizeof(bytes));
	EXPECT_EQ(reader.ReadU8(), 0xAAu);
	EXPECT_EQ(reader.ReadU32LE(), 0u);
	EXPECT_TRUE(reader.HasFailed());
	EXPECT_EQ(reader.GetPosition(), 1u) << "a failed read moves nothing";
	u8 out[4] = {1, 2, 3, 4};
	EXPECT_FALSE(reader.ReadBytes(out, 3));
	EXPECT_EQ(out[0], 1u) << "all bytes or none";
	EXPECT_EQ(reader.Take(3), nullptr);
	// The reader is marked as failed but still at position 1, so the last two bytes can be read.
	EXPECT_EQ(reader.ReadU16BE(), 0xBBCCu);
	EXPECT_FALSE(reader.Skip(1));
	// With three bytes, position 3 is the end and a valid target; 4 is beyond it.
	EXPECT_FALSE(reader.Seek(4));
	EXPECT_TRUE(reader.Seek(3));
	// A count near the 32-bit limit must not wrap around the bounds check.
	EXPECT_FALSE(reader.Skip(0xFFFFFFFFull));
	EXPECT_EQ(reader.Take(0xFFFFFFFFu), nullptr);
}

TEST(QC_ByteWriter, WritesReadBackAndAWriteBeyondTheCapacityWritesNothing)
{
	u8 buffer[11];
	std::memset(buffer, 0x55, sizeof(buffer));
	QC_ByteWriter writer(buffer, sizeof(buffer));
	EXPECT_TRUE(writer.WriteU32LE(0xDEADBEEF));
	EXPECT_TRUE(writer.WriteF32LE(0.1f));
	EXPECT_TRUE(writer.WriteU16LE(0x1234));
	// 4 + 4 + 2 = 10 of the 11 bytes are used, so two more do not fit but the single byte below
	// does.
	EXPECT_FALSE(writer.WriteU16LE(0xFFFF));
	EXPECT_TRUE(writer.HasFailed());
	EXPECT_EQ(buffer[10], 0x55u) << "nothing of a write that does not fit";
	EXPECT_TRUE(writer.WriteU8(7));
	EXPECT_EQ(writer.GetPosition(), 11u);
	EXPECT_FALSE(writer.WriteBytes("x", 1));

	QC_ByteReader reader(buffer, sizeof(buffer));
	EXPECT_EQ(reader.ReadU32LE(), 0xDEADBEEFu);
	EXPECT_EQ(reader.ReadF32LE(), 0.1f);
	EXPECT_EQ(reader.ReadU16LE(), 0x1234u);
	EXPECT_EQ(reader.ReadU8(), 7u);
	EXPECT_EQ(buffer[0], 0xEFu) << "little-endian: the low byte first";
}
