/*
 * Checks that a QVH_AuthToken, five 32-bit words and a hash of at most 64 data bytes, comes
 * through its stream form, its image form and its copies unchanged. Sample builds tokens whose
 * bytes are easy to recognise, and Streamed writes one into a message, sends it into a sink and
 * hands back the payload for byte comparisons. The stream form varies in size with the hash, while
 * the image has fixed offsets. The fixture turns off the message type checking around each test,
 * because the expected sizes and offsets count the plain values alone.
 */
#include "QVH_AuthToken.h"

#include "QC_ByteReader.h"
#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_TestSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
	// The words run from 0x01010101 to 0x05050505 and the hash bytes count up from 0xA0. The loop
	// writes myData without a check, so aHashLength must not exceed 64.
	QVH_AuthToken Sample(u32 aHashLength)
	{
		QVH_AuthToken token;
		for (u32 i = 0; i < 5; ++i)
			token.myWords[i] = 0x01010101u * (i + 1);
		token.myHash.myLength = aHashLength;
		token.myHash.myAlgorithm = 1;
		for (u32 i = 0; i < aHashLength; ++i)
			token.myHash.myData[i] = u8(0xA0 + i);
		return token;
	}

	class QVH_AuthTokenTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The setting is static, so it would reach into later tests if TearDown did not put
			// the saved value back.
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			QN_Message::SetTypeChecking(false);
		}
		void TearDown() override { QN_Message::SetTypeChecking(mySavedTypeChecking); }

		// The payload of the one packet the token's stream form makes.
		std::vector<u8> Streamed(const QVH_AuthToken& aToken)
		{
			QN_WriteMessage message(4096);
			message.WriteDelimiter(12);
			aToken.ToStream(message);
			QVH_TestSink sink;
			EXPECT_EQ(QN_CONN_OK, message.SendMe(sink, true));
			// The four bytes skipped are the packet's 16-bit length and the 16-bit delimiter.
			return std::vector<u8>(sink.myBytes.begin() + 4, sink.myBytes.end());
		}

		bool mySavedTypeChecking = false;
	};

	TEST_F(QVH_AuthTokenTest, EmptyHashWritesTwoZeroBytesAnEmptyBlockAndTheWords)
	{
		std::vector<u8> bytes = Streamed(Sample(0));
		// One byte each for hash length and algorithm, a 16-bit length of the empty data block,
		// then five words of four bytes.
		ASSERT_EQ(2u + 2u + 20u, bytes.size());
		EXPECT_EQ(0, bytes[0]);
		EXPECT_EQ(1, bytes[1]);
		EXPECT_EQ(0, QC_LoadU16LE(bytes.data() + 2));
		for (u32 i = 0; i < 5; ++i)
			EXPECT_EQ(0x01010101u * (i + 1), QC_LoadU32LE(bytes.data() + 4 + 4 * i));
		// A fresh token has algorithm 0 where Sample sets 1, so the second byte differs between
		// the two.
		QVH_AuthToken fresh;
		std::vector<u8> blank = Streamed(fresh);
		EXPECT_EQ(0, blank[0]);
		EXPECT_EQ(0, blank[1]);
	}

	TEST_F(QVH_AuthTokenTest, StreamFormReadsBack)
	{
		QVH_AuthToken token = Sample(24);
		QN_WriteMessage message(4096);
		message.WriteDelimiter(12);
		token.ToStream(message);
		QVH_TestSink sink;
		ASSERT_EQ(QN_CONN_OK, message.SendMe(sink, true));
		// The first pass reads the whole packet, the second the same packet without its last byte.
		for (size_t cut : {sink.myBytes.size(), sink.myBytes.size() - 1})
		{
			std::vector<u8> bytes(sink.myBytes.begin(), sink.myBytes.begin() + cut);
			// The length excludes its own two bytes. Rewriting it makes the shortened packet
			// complete for BuildMe, so that the failure comes from FromStream and not from the
			// packet's assembly.
			QC_StoreU16LE(bytes.data(), u32(cut - 2));
			QN_ReadMessage reader(4096);
			ASSERT_EQ(cut, reader.BuildMe(bytes.data(), u32(cut)));
			u16 number = 0;
			ASSERT_TRUE(reader.ReadDelimiter(number));
			QVH_AuthToken read;
			bool wholeFlag = cut == sink.myBytes.size();
			EXPECT_EQ(wholeFlag, read.FromStream(reader));
			if (wholeFlag)
			{
				EXPECT_EQ(0, std::memcmp(token.myWords, read.myWords, sizeof(read.myWords)));
				// Compares the whole hash structure, so the bytes beyond the 24 used ones have to
				// agree as well.
				EXPECT_EQ(0, std::memcmp(&token.myHash, &read.myHash, sizeof(read.myHash)));
			}
		}
	}

	TEST_F(QVH_AuthTokenTest, CopyLeavesTheBytesBeyondTheHashZero)
	{
		QVH_AuthToken longer = Sample(64);
		QVH_AuthToken shorter = Sample(24);
		// The target held 64 bytes that were not zero, so zeros from 24 on show that the
		// assignment cleared the old tail.
		longer = shorter;
		EXPECT_EQ(24u, longer.myHash.myLength);
		for (u32 i = 24; i < 64; ++i)
			ASSERT_EQ(0, longer.myHash.myData[i]) << i;
		QVH_AuthToken& same = longer;
		longer = same;
		EXPECT_EQ(24u, longer.myHash.myLength);
		EXPECT_EQ(0xA0, longer.myHash.myData[0]);
		QVH_AuthToken copy(shorter);
		// GetWord counts from 1: GetWord(5) is myWords[4].
		EXPECT_EQ(0x05050505u, copy.GetWord(5));
		EXPECT_EQ(0x02020202u, copy.GetWord(2));
	}

	TEST_F(QVH_AuthTokenTest, ImageIsWrittenFieldByField)
	{
		QVH_AuthToken token = Sample(24);
		u8 image[QVH_AuthToken::IMAGE_SIZE];
		token.ToImage(image);
		// The image holds a zero word, the five words from 4, 64 bytes of hash data from 24, the
		// hash length at 88 and the algorithm at 92, with zeros after that.
		EXPECT_EQ(0u, QC_LoadU32LE(image));
		EXPECT_EQ(0x01010101u, QC_LoadU32LE(image + 4));
		EXPECT_EQ(0x05050505u, QC_LoadU32LE(image + 20));
		EXPECT_EQ(0xA0, image[24]);
		EXPECT_EQ(0, image[24 + 24]);
		EXPECT_EQ(24u, QC_LoadU32LE(image + 88));
		EXPECT_EQ(1u, QC_LoadU32LE(image + 92));
		for (u32 i = 96; i < QVH_AuthToken::IMAGE_SIZE; ++i)
			ASSERT_EQ(0, image[i]) << i;
		QVH_AuthToken read;
		ASSERT_TRUE(read.FromImage(image));
		EXPECT_EQ(0, std::memcmp(&token.myHash, &read.myHash, sizeof(read.myHash)));
		EXPECT_EQ(0x03030303u, read.GetWord(3));

		// A hash length beyond the 64 bytes refuses the image.
		QC_StoreU32LE(image + 88, 65);
		QVH_AuthToken untouched;
		// A refused image must leave the token as it was, the words included, although they come
		// before the bad length in the image.
		EXPECT_FALSE(untouched.FromImage(image));
		EXPECT_EQ(0u, untouched.myHash.myLength);
		EXPECT_EQ(0u, untouched.GetWord(1));
	}
}
