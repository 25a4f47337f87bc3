/*
 * Packs data with the zlib wrapper, unpacks it again, and then damages streams to see that each
 * unpacking function reports failure in its own way. QC_Uncompress returns a size, with 0 for
 * failure, so it cannot show a valid empty stream; QC_UncompressWhole and QC_UncompressLeading
 * return a flag and give the size separately. LZMA input comes from fixture files, and the zlib
 * allocation callbacks are tested directly. Packed and Noise supply the streams and the poorly
 * compressible bytes.
 */
#include "QC_Compression.h"

#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
	std::string Packed(const std::string& aPlain)
	{
		// The buffer is sized for the worst case, since packing noise can make it slightly larger
		// than the input.
		std::vector<char> packed(QC_CompressDestinationSize(u32(aPlain.size())));
		s32 size = QC_Compress(u32(aPlain.size()), aPlain.data(), packed.data());
		EXPECT_GT(size, 0);
		// A failed pack yields an empty string; converting a negative size to size_t would give a
		// huge length.
		return std::string(packed.data(), size > 0 ? size_t(size) : 0);
	}

	std::string Noise(size_t aSize)
	{
		// The fixed seed gives the same bytes on each run, so a failure can be repeated.
		std::mt19937 generator(7);
		std::string bytes(aSize, 0);
		for (char& c : bytes)
			c = char(generator() & 0xFF);
		return bytes;
	}
}

TEST(QC_Compression, CompressedBuffersInflateBackWhole)
{
	// Covers a single byte, a long run that shrinks greatly, noise that hardly shrinks, and short
	// text with line ends.
	const std::string inputs[] = {
		"a",
		std::string(200000, 'z'),
		Noise(100000),
		"line one\r\nline two\r\nline three\r\n",
	};
	for (const std::string& plain : inputs)
	{
		SCOPED_TRACE(plain.size());
		std::string packed = Packed(plain);
		std::string unpacked(plain.size(), 0);
		u32 consumed = 0;
		EXPECT_EQ(QC_Uncompress(packed.data(), unpacked.data(), u32(packed.size()), u32(unpacked.size()), &consumed), plain.size());
		EXPECT_EQ(consumed, packed.size());
		EXPECT_EQ(unpacked, plain);
		// The consumed count is optional and may be null.
		EXPECT_EQ(QC_Inflate(packed.data(), unpacked.data(), u32(packed.size()), u32(unpacked.size()), nullptr), plain.size());
	}
}

TEST(QC_Compression, UncompressFailsOnBrokenOrOversizedStreams)
{
	const std::string plain = std::string(5000, 'q') + Noise(3000);
	const std::string packed = Packed(plain);
	std::string flipped = packed;
	flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
	// A zlib stream ends with an Adler-32 checksum of the plain data. Changing one bit of its last
	// byte leaves the compressed data intact, so only the checksum comparison can fail.
	std::string badTrailer = packed;
	badTrailer.back() = char(badTrailer.back() ^ 1);

	struct Case
	{
		const char* myName;
		std::string mySource;
		u32 myDestinationSize;
	};
	const Case cases[] = {
		{"cut in half", packed.substr(0, packed.size() / 2), u32(plain.size())},
		{"destination one byte short", packed, u32(plain.size() - 1)},
		{"a flipped byte", flipped, u32(plain.size())},
		{"a wrong checksum", badTrailer, u32(plain.size())},
		{"not zlib at all", "plain text, not a stream", 100},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::vector<char> destination(test.myDestinationSize);
		u32 consumed = 0;
		// On failure the result is 0, yet consumed still reports the full source size, so consumed
		// cannot be used to detect an error.
		EXPECT_EQ(QC_Uncompress(test.mySource.data(), destination.data(), u32(test.mySource.size()), test.myDestinationSize, &consumed), 0u);
		EXPECT_EQ(consumed, test.mySource.size());
	}
}

TEST(QC_Compression, LzmaSucceedsOnlyWhenTheOutputIsProduced)
{
	const std::string packed = QF_TestDiskFile(QF_TestFixture("raw_text.lzma"));
	const std::string plain = QF_TestDiskFile(QF_TestFixture("raw_text.bin"));
	ASSERT_GT(packed.size(), 5u);
	std::string badProperties = packed;
	// The first of the five LZMA property bytes must be below 9 * 5 * 5 = 225, so 250 is rejected.
	badProperties[0] = char(250);

	struct Case
	{
		const char* myName;
		std::string mySource;
		u32 myDestinationSize;
		bool myResult;
	};
	// Success depends on filling the requested output, not on reaching the end of the stream: half
	// the size succeeds with the first half of the text, one byte more than the stream holds
	// fails.
	const Case cases[] = {
		{"the whole stream", packed, u32(plain.size()), true},
		{"a shorter output", packed, u32(plain.size() / 2), true},
		{"more output than the stream holds", packed, u32(plain.size() + 1), false},
		{"the stream cut in half", packed.substr(0, packed.size() / 2), u32(plain.size()), false},
		{"impossible properties", badProperties, u32(plain.size()), false},
		{"fewer than five bytes", packed.substr(0, 4), 10, false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::string destination(test.myDestinationSize, 0);
		EXPECT_EQ(QC_UncompressLzma(test.mySource.data(), u32(test.mySource.size()), destination.data(), test.myDestinationSize), test.myResult);
		if (test.myResult)
		{
			EXPECT_EQ(destination, plain.substr(0, test.myDestinationSize));
		}
	}
}

TEST(QC_Compression, ZlibBlocksAreZeroedAndLargerRequestsAreRefused)
{
	// 16 * 4096 = 65536 bytes, the largest request that is granted. The block is filled with 0xAB
	// so that reused memory that was not cleared would show.
	u8* block = static_cast<u8*>(QC_ZlibAlloc(nullptr, 16, 4096));
	ASSERT_NE(block, nullptr);
	for (u32 i = 0; i < 65536; ++i)
		block[i] = 0xAB;
	QC_ZlibFree(nullptr, block);
	u8* again = static_cast<u8*>(QC_ZlibAlloc(nullptr, 1, 10));
	ASSERT_NE(again, nullptr);
	// Only 10 bytes were requested, but the full 65536 are checked: a block has the same size
	// whatever the request.
	for (u32 i = 0; i < 65536; ++i)
		ASSERT_EQ(again[i], 0) << i;
	QC_ZlibFree(nullptr, again);
	EXPECT_EQ(QC_ZlibAlloc(nullptr, 65537, 1), nullptr);
	// The product is 2 to the power of 32, which wraps to 0 in 32 bits and would then look like a
	// tiny request.
	EXPECT_EQ(QC_ZlibAlloc(nullptr, 0x10000, 0x10000), nullptr);
}

TEST(QC_Compression, WholeStreamInflationTellsAValidEmptyStreamFromABrokenOne)
{
	const std::string plain = std::string(3000, 'k') + Noise(500);
	std::vector<char> packedBuffer(QC_CompressDestinationSize(u32(plain.size())));
	s32 packedSize = QC_Compress(u32(plain.size()), plain.data(), packedBuffer.data(), 9);
	ASSERT_GT(packedSize, 0);
	const std::string packed(packedBuffer.data(), size_t(packedSize));
	std::vector<char> emptyBuffer(QC_CompressDestinationSize(0));
	// Packing nothing still gives a stream with a header and a checksum, so its size is above 0.
	s32 emptySize = QC_Compress(0, "", emptyBuffer.data(), 9);
	ASSERT_GT(emptySize, 0);
	const std::string empty(emptyBuffer.data(), size_t(emptySize));
	std::string flipped = packed;
	flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);

	struct Case
	{
		const char* myName;
		std::string mySource;
		u32 myDestinationSize;
		bool myResult;
		u32 myProduced;
		bool myLeadingResult; // QC_UncompressLeading, which ignores bytes behind the stream
	};
	// The trailing byte is the case that separates the two functions: QC_UncompressWhole demands
	// that the stream ends with the source, QC_UncompressLeading does not.
	const Case cases[] = {
		{"a whole stream", packed, u32(plain.size()), true, u32(plain.size()), true},
		{"an empty stream", empty, 16384, true, 0, true},
		{"an empty stream into no room", empty, 0, true, 0, true},
		{"a trailing byte", packed + "x", u32(plain.size()), false, 0, true},
		{"one byte short", packed.substr(0, packed.size() - 1), u32(plain.size()), false, 0, false},
		{"a flipped byte", flipped, u32(plain.size()), false, 0, false},
		{"too little room", packed, u32(plain.size() - 1), false, 0, false},
		{"not zlib at all", "plain text, not a stream", 100, false, 0, false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// One extra byte keeps data() a usable pointer in the case with no room; the size passed
		// below stays the exact one.
		std::vector<char> destination(test.myDestinationSize + 1);
		// A value that no case produces, so the check below proves that produced is written, and
		// set to 0 on failure.
		u32 produced = 12345;
		EXPECT_EQ(QC_UncompressWhole(test.mySource.data(), u32(test.mySource.size()), destination.data(), test.myDestinationSize, &produced), test.myResult);
		EXPECT_EQ(produced, test.myProduced);
		if (test.myResult)
		{
			EXPECT_EQ(std::string(destination.data(), produced), plain.substr(0, produced));
		}
		produced = 12345;
		EXPECT_EQ(QC_UncompressLeading(test.mySource.data(), u32(test.mySource.size()), destination.data(), test.myDestinationSize, &produced), test.myLeadingResult);
		if (test.myLeadingResult)
		{
			EXPECT_EQ(std::string(destination.data(), produced), plain.substr(0, produced));
		}
	}
	// Level 10 is above zlib's highest level, 9, and gives -1.
	EXPECT_EQ(QC_Compress(10, "0123456789", emptyBuffer.data(), 10), -1);
}
