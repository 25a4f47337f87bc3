// Expected values come from tools/fixtures/hash_reference.py, written from the
// rules with Python's zlib.adler32 and independent computations.
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <string>

// The low half is 1 plus the sum of the bytes, the high half the sum of the low half's running
// values. For the bytes 61 62 63 the low half is 1 + 97 + 98 + 99 = 295 = 0x127 and the high half
// 98 + 196 + 295 = 589 = 0x24D, which gives 0x024D0127.
TEST(QC_HashString, MatchesAdler32OfTheBytesCaseSensitively)
{
	const struct
	{
		const char* text;
		u32 hash;
	} cases[] = {
		{"", 0x00000001u},
		{"\x61", 0x00620062u},
		{"\x61\x62\x63", 0x024D0127u}, // abc
		{"\x41\x62\x63", 0x01ED0107u}, // Abc
		{"\x41\x42\x43", 0x018D00C7u}, // ABC
		{"\x57\x69\x6B\x69\x70\x65\x64\x69\x61", 0x11E60398u},
		{"\x50\x4C\x47\x5F\x53\x75\x70\x70\x6F\x72\x74\x3A\x3A\x6D\x79\x44\x61\x74\x61\x41\x72\x72\x61\x79\x30\x31", 0x81080974u},
		{"\x4D\x41\x50\x53\x2F\x53\x4F\x55\x4E\x44\x53\x44\x41\x54\x41\x42\x41\x53\x45\x32\x2E\x49\x43\x45", 0x557F06A3u},
		{"\xE9\x74\xE9\x20\xFF\x80", 0x0E4203E6u}, // bytes above 0x7F count as unsigned
		{"\x6D\x79\x4C\x69\x6E\x65\x4F\x66\x53\x69\x67\x68\x74", 0x23EF0523u},
	};
	for (const auto& c : cases)
		EXPECT_EQ(QC_HashString(c.text), c.hash) << '"' << c.text << '"';
}

TEST(QC_HashString, LetsTheUnreducedSumsWrapOnLongTexts)
{
	// Up to a few thousand bytes the result is the published Adler-32; beyond,
	// the 32-bit sums wrap before the final reduction and differ from it.
	const struct
	{
		char byte;
		std::size_t count;
		u32 hash;
	} cases[] = {
		{'\x7A', 5552, 0x07715677u},   // equals zlib
		{'\xFF', 5000, 0x54B27596u},   // equals zlib
		{'\xFF', 6000, 0xA3B659EAu},   // wrapped
		{'\xFF', 70000, 0xAAA86E81u},  // wrapped
		{'\x41', 100000, 0xA021346Eu}, // wrapped
	};
	// With 5000 bytes of 0xFF the high sum reaches 3188142500 and still fits 32 bits. With 6000 it
	// reaches 4590771000, beyond 4294967296, so the reduction modulo 65521 works on what is left
	// after the wrap.
	for (const auto& c : cases)
	{
		const std::string text(c.count, c.byte);
		// Going through u8 prints the byte 0xFF as 255 even where char is signed.
		EXPECT_EQ(QC_HashString(text.c_str()), c.hash) << c.count << " bytes of " << static_cast<int>(static_cast<u8>(c.byte));
	}
}

// One character leaves just the two zero bytes of the terminator: the low sum stays 1 and the high
// sum becomes 2, hence 0x00020001. With 0x0062 as second character the bytes are 62 00 00 00, so
// the low sum is 0x63 and the high sum 4 * 0x63 = 0x18C. The empty text adds nothing and gives 1.
TEST(QC_HashWideString, SumsTheBytesAfterTheFirstCharacterIncludingTheTerminator)
{
	const struct
	{
		const char16_t* text;
		u32 hash;
	} cases[] = {
		{u"", 0x00000001u},
		{u"\x0058", 0x00020001u}, // any one character
		{u"\x00E9", 0x00020001u},
		{u"\x0041\x0062", 0x018C0063u}, // Ab and Bb: the first character is skipped
		{u"\x0042\x0062", 0x018C0063u},
		{u"\x0053\x0065\x0072\x0076\x0065\x0072\x002D\x0031", 0x1B780283u},
		{u"\x00DC\x006E\x00EF\x0063\x00F8\x0064\x00E9\x0020\x20AC", 0x36C804F2u}, // high bytes
		{u"\x0061\xD83D\xDE00\x0062", 0x0DB60256u},                                // surrogate pair
		{u"\x0056\x006F\x0072\x006E\x0068\x006F\x006C\x0064\x0020\x0045\x0075\x0072\x006F\x0070\x0065\x0020\x0023\x0033", 0x82B005FDu},
	};
	for (std::size_t i = 0; i < QC_ArraySize(cases); ++i)
		EXPECT_EQ(QC_HashWideString(cases[i].text), cases[i].hash) << "case " << i;
}

TEST(QC_HashBytes, MatchesTheReferenceForEveryRemainderLength)
{
	// The first eleven cases are growing prefixes of one byte run, so lengths with remainder 0, 1,
	// 2 and 3 modulo 4 all occur. The length is passed separately because the sixth byte is zero
	// and would end a C string.
	const struct
	{
		const char* bytes;
		s32 length;
		u32 hash;
	} cases[] = {
		{"\x80", 1, 0xE6DCBA62u}, // a single remainder byte is sign-extended
		{"\x80\xFF", 2, 0xCBAC4F50u},
		{"\x80\xFF\x01", 3, 0x22771E07u},
		{"\x80\xFF\x01\x7F", 4, 0x82E9F5F6u},
		{"\x80\xFF\x01\x7F\x9A", 5, 0xF794B2F7u},
		{"\x80\xFF\x01\x7F\x9A\x00", 6, 0x6C96CA93u},
		{"\x80\xFF\x01\x7F\x9A\x00\xFE", 7, 0x6DA24B87u}, // third remainder byte sign-extended
		{"\x80\xFF\x01\x7F\x9A\x00\xFE\x41", 8, 0xA188452Fu},
		{"\x80\xFF\x01\x7F\x9A\x00\xFE\x41\xC3", 9, 0x2CC6AE30u},
		{"\x80\xFF\x01\x7F\x9A\x00\xFE\x41\xC3\x10", 10, 0x97FD31DEu},
		{"\x80\xFF\x01\x7F\x9A\x00\xFE\x41\xC3\x10\x22", 11, 0xB1CF4659u},
		{"hello world", 11, 0x4F799873u},
		{"Hash map key", 12, 0x56DA6F98u},
	};
	for (const auto& c : cases)
		EXPECT_EQ(QC_HashBytes(c.bytes, c.length), c.hash) << "length " << c.length;
	// The C string variant must agree with the explicit length of 11 used above, and an empty text
	// gives 0 like any length of 0.
	EXPECT_EQ(QC_HashCString("hello world"), 0x4F799873u);
	EXPECT_EQ(QC_HashCString(""), 0u);
}

TEST(QC_HashBytes, IsZeroForANullPointerOrANonPositiveLength)
{
	// A null pointer gives 0 even with a positive length, so the bytes must not be read before
	// that check.
	EXPECT_EQ(QC_HashBytes(nullptr, 5), 0u);
	EXPECT_EQ(QC_HashBytes("abc", 0), 0u);
	EXPECT_EQ(QC_HashBytes("abc", -3), 0u);
}

TEST(QC_HashBytesLCG, StepsEachSignExtendedByteFromTheStartValue)
{
	const struct
	{
		u32 start;
		const char* bytes;
		s32 length;
		u32 hash;
	} cases[] = {
		{0x00000000u, "", 0, 0x00000000u},
		{0x12345678u, "", 0, 0x12345678u}, // no bytes: the start value
		{0x00000000u, "\x41", 1, 0x00FAE200u},
		{0x00000000u, "\x80", 1, 0xFE84A043u},
		{0xFFFFFFFFu, "\xFF\x01", 2, 0x1E244A7Du},
		{0x00000007u, "\x63\x68\x65\x63\x6B\x73\x75\x6D\x20\xE9\xFE", 11, 0x8307D802u},
	};
	for (const auto& c : cases)
		EXPECT_EQ(QC_HashBytesLCG(c.start, c.bytes, c.length), c.hash) << "start " << c.start << ", length " << c.length;
	// A single step from 0 equals hashing the one byte 0x80 above, so both must extend the sign in
	// the same way.
	EXPECT_EQ(QC_HashStepLCG(0, 0x80), 0xFE84A043u);
}

// Bytes 0, 2 and 4 go to lane 0, bytes 1 and 3 to lane 1. A single byte therefore leaves lane 1 at
// its start value, and no bytes leave both as they were.
TEST(QC_HashBytesLCG2, AlternatesTheBytesBetweenTheTwoLanes)
{
	const struct
	{
		const char* bytes;
		s32 length;
		u32 start0;
		u32 start1;
		u32 lane0;
		u32 lane1;
	} cases[] = {
		{"", 0, 0x00000003u, 0x00000004u, 0x00000003u, 0x00000004u},
		{"\x5A", 1, 0x00000003u, 0x00000004u, 0x014941B8u, 0x00000004u},
		{"\x61\x62\x90\xFF\x71", 5, 0x00000000u, 0xDEADBEEFu, 0x195D99FDu, 0xD0D1701Au},
	};
	for (const auto& c : cases)
	{
		// The lanes are passed in as start values and overwritten with the results, so each case
		// works on copies.
		u32 lane0 = c.start0;
		u32 lane1 = c.start1;
		QC_HashBytesLCG2(c.bytes, c.length, lane0, lane1);
		EXPECT_EQ(lane0, c.lane0) << "length " << c.length;
		EXPECT_EQ(lane1, c.lane1) << "length " << c.length;
	}
}
