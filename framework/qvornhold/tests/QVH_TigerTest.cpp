/*
 * Checks the hash against known digests along three paths: the static one-shot call, Init, Update
 * and Final over pieces, and the QVH_ICryptoHashAlgorithm interface. Digests are compared as
 * uppercase hex text, so a mismatch prints readably. The known digests anchor the one-shot call,
 * which in turn serves as the reference for hashing in pieces.
 */
#include "QVH_Tiger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
	// Bytes in memory order, two digits each; the second bound keeps a wrong myLength from reading
	// past the array.
	std::string Hex(const QVH_CryptoHash& aHash)
	{
		std::string text;
		for (u32 i = 0; i < aHash.myLength && i < sizeof(aHash.myData); ++i)
		{
			char pair[3];
			std::snprintf(pair, sizeof(pair), "%02X", aHash.myData[i]);
			text += pair;
		}
		return text;
	}

	// Repeatable pseudo-random bytes: the seed is fixed, so a failing length fails again with the
	// same input.
	std::vector<u8> Bytes(u32 aLength)
	{
		std::vector<u8> bytes(aLength);
		u32 value = 12345;
		for (u8& byte : bytes)
		{
			value = value * 1103515245u + 12345u;
			byte = u8(value >> 16);
		}
		return bytes;
	}
}

TEST(QVH_Tiger, PublishedTestVectorsAreMet)
{
	struct Case
	{
		std::string myInput;
		const char* myDigest;
	};
	const Case cases[] = {
		{"", "3293AC630C13F0245F92BBB1766E16167A4E58492DDE73F3"},
		{"a", "77BEFBEF2E7EF8AB2EC8F93BF587A7FC613E247F5F247809"},
		{"abc", "2AAB1484E8C158F2BFB8C5FF41B57A525129131C957B5F93"},
		{"message digest", "D981F8CB78201A950DCF3048751E441C517FCA1AA55A29F6"},
		{"abcdefghijklmnopqrstuvwxyz", "1714A472EEE57D30040412BFCC55032A0B11602FF37BEEE9"},
		{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "0F7BF9A19B9C58F2B7610DF7E84F0AC3A71C631E7B53F78E"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
			"8DCEA680A17583EE502BA38A3C368651890FFBCCDC49A8CC"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
			"1C14795529FD9F207A958F84C52F11E887FA0CABDFD91BFD"},
		{std::string(1000000, 'a'), "6DB0E2729CBEAD93D715C6A7D36302E9B3CEE0D2BC314B41"},
	};
	for (const Case& c : cases)
	{
		QVH_CryptoHash hash = QVH_Tiger::Hash(c.myInput.data(), u32(c.myInput.size()));
		EXPECT_EQ(Hex(hash), c.myDigest) << c.myInput.substr(0, 64);
		EXPECT_EQ(hash.myLength, 24u);
		EXPECT_EQ(hash.myAlgorithm, 1u);
		// The digest fills 24 bytes; the rest of the larger buffer must be zero.
		for (u32 i = 24; i < sizeof(hash.myData); ++i)
			EXPECT_EQ(hash.myData[i], 0) << "byte " << i;
	}
}

TEST(QVH_Tiger, InputInPiecesGivesTheDigestOfTheWhole)
{
	// Lengths around the 64-byte block: 55 bytes still leave room for the padding byte and the
	// 8-byte length, 56 need another block; 119 and 120 repeat this one block later.
	const u32 lengths[] = {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 200, 1000};
	const u32 pieceSizes[] = {1, 7, 55, 63, 64, 65, 130};
	for (u32 length : lengths)
	{
		std::vector<u8> bytes = Bytes(length);
		std::string whole = Hex(QVH_Tiger::Hash(bytes.data(), length));
		for (u32 pieceSize : pieceSizes)
		{
			QVH_Tiger tiger;
			tiger.Init();
			// The last piece is what remains: 200 bytes in pieces of 130 go in as 130 and 70.
			// Length 0 makes no Update call at all.
			for (u32 at = 0; at < length; at += pieceSize)
				tiger.Update(bytes.data() + at, length - at < pieceSize ? length - at : pieceSize);
			EXPECT_EQ(Hex(tiger.Final()), whole) << "length " << length << ", pieces of " << pieceSize;
		}
	}
}

TEST(QVH_Tiger, TheInterfaceHashesLikeTheOneShotAndTheFirstWordsAreTheFirstBytes)
{
	QVH_Tiger tiger;
	// Input left pending on the object must not leak into the digest that Hash makes next.
	tiger.Update("left over", 9);
	QVH_ICryptoHashAlgorithm& algorithm = tiger;
	QVH_CryptoHash hash;
	algorithm.Hash(hash, "abc", 3);
	EXPECT_EQ(Hex(hash), "2AAB1484E8C158F2BFB8C5FF41B57A525129131C957B5F93");
	EXPECT_EQ(algorithm.GetIdentifier(), 1u);
	// Words are read little-endian: the digest's first bytes 2A AB 14 84 give 0x8414AB2A.
	EXPECT_EQ(hash.GetWord(0), 0x8414AB2Au);
	EXPECT_EQ(hash.GetWord(1), 0xF258C1E8u);
}
