/*
 * Checks the one-call QC_Md5 and the Init, Update, Final sequence against known digests. The
 * lengths and split points crowd around the 64-byte block size, where buffering and padding change
 * course, and feeding the data in pieces must give the same digest as feeding it whole.
 */
#include "QC_Md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
	// The product wraps modulo 256: index 8 gives 255 and index 9 gives 30. As 31 is odd, the
	// bytes repeat only after 256, so neighbouring 64-byte blocks differ and a skipped or swapped
	// block changes the digest.
	std::vector<u8> PatternData(u32 aLength)
	{
		std::vector<u8> data(aLength);
		for (u32 i = 0; i < aLength; ++i)
			data[i] = u8(i * 31 + 7);
		return data;
	}
}

TEST(QC_Md5, GivesTheDigestsOfTheRfc1321TestSuiteInUpperCase)
{
	struct Case
	{
		const char* myText;
		const char* myDigest;
	};
	const Case cases[] = {
		{"", "D41D8CD98F00B204E9800998ECF8427E"},
		{"a", "0CC175B9C0F1B6A831C399E269772661"},
		{"abc", "900150983CD24FB0D6963F7D28E17F72"},
		{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
		{"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57EDF4A22BE3C955AC49DA2E2107B67A"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myText);
		char text[QC_MD5_TEXT_SIZE];
		QC_Md5(c.myText, std::strlen(c.myText), text);
		EXPECT_STREQ(text, c.myDigest);
	}
}

TEST(QC_Md5, AgreesWithAnIndependentDigestAcrossBlockEdgesAndAnySplitOfTheData)
{
	// From tools/fixtures/md5_reference.py.
	struct Case
	{
		u32 myLength;
		const char* myDigest;
	};
	// Padding adds one marker byte and an 8-byte length. 55 + 9 = 64 just fills a block, while 56
	// spills into another; 119 and 120 do the same one block later.
	const Case cases[] = {
		{1, "89E74E640B8C46257A29DE0616794D5D"},
		{55, "C9E512626618C9980EF21A96597AF94C"},
		{56, "ECDE7CAA08E9F5657C863DF107CAC60A"},
		{57, "B17B1A018DD6A4D1EDDA8ACA15F17846"},
		{63, "2F0301069E1C40AF7F6C8F843B1B13F2"},
		{64, "B6BF87C24B1BC334E2541387A92B981B"},
		{65, "F168246F08B6134D66BD2A10343FA9F1"},
		{119, "D5DC3D8264DE3AA24DEE105910EE27FE"},
		{120, "BCC139B3848923904860D1EEFD6E5923"},
		{127, "27670172396247FA5F68637F13F8933D"},
		{128, "3E85B70FFC8DF5C735ECF2A8F14F1BEE"},
		{129, "E45ECAC9930FE93DE302F98BA673BA36"},
		{1000, "2B1E78D5765DE9E10495A01412A1CF22"},
		{4097, "90AF61113BBFA322FCCC11B4C75F4808"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLength);
		std::vector<u8> data = PatternData(c.myLength);
		char text[QC_MD5_TEXT_SIZE];
		QC_Md5(data.data(), data.size(), text);
		EXPECT_STREQ(text, c.myDigest);

		// A split at 64 leaves no partial block behind, 63 and 65 leave one. Splits beyond the
		// data are skipped, since the remaining length would wrap around.
		for (u32 split : {0u, 1u, 63u, 64u, 65u, c.myLength / 2, c.myLength - 1})
		{
			if (split > c.myLength)
				continue;
			QC_Md5Context context;
			QC_Md5Init(&context);
			QC_Md5Update(&context, data.data(), split);
			// Null data must be ignored even with a nonzero length, leaving the running state and
			// byte count as they were.
			QC_Md5Update(&context, nullptr, 5);
			QC_Md5Update(&context, data.data() + split, c.myLength - split);
			QC_Md5HexDigest(&context, text);
			EXPECT_STREQ(text, c.myDigest) << "split at " << split;
		}
	}
}

TEST(QC_Md5, FinalWritesTheDigestBytesInLittleEndianWordOrder)
{
	QC_Md5Context context;
	QC_Md5Init(&context);
	QC_Md5Update(&context, "abc", 3);
	u8 digest[QC_MD5_DIGEST_SIZE];
	QC_Md5Final(&context, digest);
	// The first state word is 0x98500190, stored low byte first as 90 01 50 98.
	const u8 expected[QC_MD5_DIGEST_SIZE] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
	EXPECT_EQ(std::memcmp(digest, expected, sizeof(expected)), 0);
}
