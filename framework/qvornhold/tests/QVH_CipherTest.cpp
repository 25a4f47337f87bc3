/*
 * Checks the ciphers, the key manager and the reading of a hash from a message. The ciphers work
 * in place, so the tests fill a buffer with Counting, encipher it and compare it as Hex text.
 * Block TEA is compared with fixed values first, then its split into parts, its round trip and its
 * keying are tested without them. The tests share no objects, and each sets up the keys it needs.
 */
#include "QVH_BlockTEA.h"
#include "QVH_NullCipher.h"
#include "QVH_SingleKeyManager.h"
#include "QVH_Tiger.h"

#include "LogCapture.h"
#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_TestSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
	std::string Hex(const u8* aBytes, u32 aCount)
	{
		std::string text;
		for (u32 i = 0; i < aCount; ++i)
		{
			// Two digits and the terminating zero.
			char pair[3];
			std::snprintf(pair, sizeof(pair), "%02x", aBytes[i]);
			text += pair;
		}
		return text;
	}

	std::vector<u8> Counting(u32 aCount)
	{
		std::vector<u8> bytes(aCount);
		for (u32 i = 0; i < aCount; ++i)
			bytes[i] = u8(i);
		return bytes;
	}

	// The values of the test service's Python Block TEA and Tiger
	// (tools/onlinesvc/vhcrypto.py) for the pass phrase "k7qm".
	TEST(QVH_BlockTEA, KeyAndBlocksMatchTheIndependentImplementation)
	{
		QVH_BlockTEA cipher;
		EXPECT_FALSE(cipher.IsKeySet());
		cipher.SetKey("k7qm");
		EXPECT_TRUE(cipher.IsKeySet());
		EXPECT_EQ("8a22467c367ca3e75919b82ad5738124", Hex(cipher.GetKey(), 16));
		QVH_CryptoHash keyHash = cipher.GetKeyHash();
		// The key hash is not the hash the key was cut from: it has 24 bytes and starts
		// differently from the key.
		EXPECT_EQ("4214b19b2e4d72f169ee19625534f66841c2587476a23f06", Hex(keyHash.myData, keyHash.myLength));
		EXPECT_EQ(1u, cipher.GetIdentifier());
		// Thirteen bytes go through both parts, eight as words and five as tail; the seven below
		// have no whole group and are all tail.
		std::vector<u8> thirteen = Counting(13);
		cipher.Encrypt(thirteen.data(), 13);
		EXPECT_EQ("6c4096db47f4b0b6a4f1fb921a", Hex(thirteen.data(), 13));
		std::vector<u8> seven = Counting(7);
		cipher.Encrypt(seven.data(), 7);
		EXPECT_EQ("fdc5b914cddb8e", Hex(seven.data(), 7));
	}

	// The word part covers the whole 8-byte groups, the byte part the tail;
	// each is the cipher of its part alone. A single unit stays.
	TEST(QVH_BlockTEA, WholeGroupsAndTheTailAreEncipheredApart)
	{
		QVH_BlockTEA cipher;
		cipher.SetKey("part");
		struct Case
		{
			u32 myLength;
			// The length rounded down to whole groups of eight, as 13 to 8 and 17 to 16.
			u32 myWordBytes;
		};
		for (Case each : {Case{7, 0}, Case{8, 8}, Case{13, 8}, Case{17, 16}, Case{1, 0}, Case{9, 8}})
		{
			std::vector<u8> whole = Counting(each.myLength);
			cipher.Encrypt(whole.data(), each.myLength);
			std::vector<u8> words = Counting(each.myWordBytes);
			cipher.Encrypt(words.data(), each.myWordBytes);
			// The tail is taken from a buffer of the full length so that its bytes have the same
			// values as in the whole: for 13 it starts with the value 8.
			std::vector<u8> tail = Counting(each.myLength);
			cipher.Encrypt(tail.data() + each.myWordBytes, each.myLength - each.myWordBytes);
			EXPECT_EQ(Hex(words.data(), each.myWordBytes), Hex(whole.data(), each.myWordBytes)) << each.myLength;
			EXPECT_EQ(Hex(tail.data() + each.myWordBytes, each.myLength - each.myWordBytes),
				Hex(whole.data() + each.myWordBytes, each.myLength - each.myWordBytes))
				<< each.myLength;
			bool unchangedFlag = Hex(whole.data(), each.myLength) == Hex(Counting(each.myLength).data(), each.myLength);
			// Only the length 1 stays as it was. Nine bytes do change, through their first eight.
			EXPECT_EQ(each.myLength == 1, unchangedFlag) << each.myLength;
		}
		// Nine bytes: the ninth, alone in its tail, keeps its value.
		std::vector<u8> nine = Counting(9);
		cipher.Encrypt(nine.data(), 9);
		EXPECT_EQ(8, nine[8]);
	}

	TEST(QVH_BlockTEA, DecryptRestoresEveryLengthUpTo1024)
	{
		QVH_BlockTEA cipher;
		cipher.SetKey("round trip");
		std::vector<u8> original(1024);
		// 37 is odd, so the bytes take on all 256 values before they repeat: 11, 48, 85 and so on.
		for (u32 i = 0; i < 1024; ++i)
			original[i] = u8(i * 37 + 11);
		for (u32 length = 0; length <= 1024; ++length)
		{
			std::vector<u8> bytes(original.begin(), original.begin() + length);
			cipher.Encrypt(bytes.data(), length);
			// Lengths 0 and 1 have nothing the cipher changes, so a difference is asked for from 2
			// on.
			if (length >= 2)
			{
				EXPECT_NE(0, std::memcmp(bytes.data(), original.data(), length)) << length;
			}
			cipher.Decrypt(bytes.data(), length);
			ASSERT_EQ(0, std::memcmp(bytes.data(), original.data(), length)) << length;
		}
	}

	TEST(QVH_BlockTEA, KeysFromPassPhrasesAndHashes)
	{
		// The empty pass phrase still keys the cipher: Tiger of nothing.
		QVH_BlockTEA empty;
		empty.SetKey("");
		EXPECT_TRUE(empty.IsKeySet());
		QVH_CryptoHash tigerOfNothing = QVH_Tiger::Hash("", 0);
		// The key is the first 16 bytes of the pass phrase's Tiger hash.
		EXPECT_EQ(Hex(tigerOfNothing.myData, 16), Hex(empty.GetKey(), 16));

		// From a hash: its first bytes, no more than 16; the rest of the key,
		// the key hash and the flag stay.
		QVH_BlockTEA cipher;
		cipher.SetKey("first");
		std::string oldKey = Hex(cipher.GetKey(), 16);
		QVH_CryptoHash oldHash = cipher.GetKeyHash();
		QVH_CryptoHash shortHash = {};
		shortHash.myLength = 4;
		// The data is filled beyond the length of 4, so a copy that ignored myLength would show up
		// in the key.
		std::memset(shortHash.myData, 0xAB, sizeof(shortHash.myData));
		cipher.SetKeyFromHash(shortHash);
		// Four bytes are eight hex digits, so the old key shows again from digit 8 on.
		EXPECT_EQ("abababab" + oldKey.substr(8), Hex(cipher.GetKey(), 16));
		// A length beyond the data array: the copy has to stop at the key's 16 bytes.
		shortHash.myLength = 200;
		cipher.SetKeyFromHash(shortHash);
		EXPECT_EQ("abababababababababababababababab", Hex(cipher.GetKey(), 16));
		QVH_CryptoHash newHash = cipher.GetKeyHash();
		// After SetKeyFromHash the key hash still belongs to the pass phrase "first" and no longer
		// to the key in use.
		EXPECT_EQ(0, std::memcmp(&oldHash, &newHash, sizeof(oldHash)));
		EXPECT_TRUE(cipher.IsKeySet());

		// Assignment takes key, key hash and flag.
		QVH_BlockTEA copy;
		copy = cipher;
		EXPECT_EQ(Hex(cipher.GetKey(), 16), Hex(copy.GetKey(), 16));
		EXPECT_TRUE(copy.IsKeySet());
	}

	TEST(QVH_NullCipher, LeavesDataAsItIs)
	{
		QVH_NullCipher cipher;
		cipher.SetKey("anything");
		std::vector<u8> bytes = Counting(21);
		cipher.Encrypt(bytes.data(), 21);
		cipher.Decrypt(bytes.data(), 21);
		EXPECT_EQ(Hex(Counting(21).data(), 21), Hex(bytes.data(), 21));
		EXPECT_EQ(2u, cipher.GetIdentifier());
		// The key hash has length 16 and algorithm 0, although a key was set.
		EXPECT_EQ(16u, cipher.GetKeyHash().myLength);
		EXPECT_EQ(0u, cipher.GetKeyHash().myAlgorithm);
	}

	TEST(QVH_SingleKeyManager, LooksUpTwoKeysAndRefusesAThird)
	{
		LogCapture log;
		QVH_SingleKeyManager keys;
		char text[QVH_IKeyManager::KEY_TEXT_SIZE];
		// Id 0 is an ordinary id: it is not found before its key is added, and a failed look-up
		// leaves an empty text.
		EXPECT_FALSE(keys.GetKey(0, text));
		EXPECT_STREQ("", text);
		keys.AddKey(0, "first");
		// The text comes back cut to 13 characters, "second-longer".
		keys.AddKey(77, "second-longer-than-13");
		struct Case
		{
			u32 myId;
			bool myFoundFlag;
			const char* myText;
		};
		for (Case each : {Case{77, true, "second-longer"}, Case{0, true, "first"}, Case{5, false, ""}})
		{
			// Filled with x so that the terminating zero, and the empty text of a miss, must come
			// from GetKey.
			std::memset(text, 'x', sizeof(text));
			EXPECT_EQ(each.myFoundFlag, keys.GetKey(each.myId, text)) << each.myId;
			EXPECT_STREQ(each.myText, text) << each.myId;
		}
		keys.AddKey(5, "third");
		EXPECT_FALSE(keys.GetKey(5, text));
		EXPECT_EQ(1, log.CountContaining("key manager full")) << log.Joined();
		// The log tells that the manager is full without showing the refused key.
		EXPECT_EQ(0, log.CountContaining("third"));
	}

	// The hash's stream form: length byte, algorithm byte, raw data.
	TEST(QVH_CryptoHash, StreamFormRefusesMoreThan64BytesAndDataBeyondTheLength)
	{
		bool savedTypeChecking = QN_Message::GetTypeChecking();
		QN_Message::SetTypeChecking(false);
		// The length byte and the raw data's own length are set apart from each other. Fewer data
		// than stated is accepted, as 24 with 10; more is refused, as 10 with 11. Above 64 the
		// length byte alone is enough to refuse, as 255 with 64.
		struct Case
		{
			u8 myLengthByte;
			u16 myDataLength;
			bool myGoodFlag;
		};
		for (Case each : {Case{24, 24, true}, Case{24, 10, true}, Case{64, 64, true}, Case{65, 65, false},
				 Case{255, 64, false}, Case{10, 11, false}, Case{0, 0, true}})
		{
			QN_WriteMessage message(4096);
			message.WriteDelimiter(1);
			message.WriteUChar(each.myLengthByte);
			message.WriteUChar(1);
			std::vector<u8> data(each.myDataLength, 0x5C);
			message.WriteRawData(data.data(), each.myDataLength);
			QVH_TestSink sink;
			ASSERT_EQ(QN_CONN_OK, message.SendMe(sink, true));
			QN_ReadMessage reader(4096);
			ASSERT_EQ(sink.myBytes.size(), reader.BuildMe(sink.myBytes.data(), u32(sink.myBytes.size())));
			u16 number = 0;
			ASSERT_TRUE(reader.ReadDelimiter(number));
			QVH_CryptoHash hash;
			EXPECT_EQ(each.myGoodFlag, QVH_ReadHash(reader, hash)) << u32(each.myLengthByte) << "/" << each.myDataLength;
			if (each.myGoodFlag)
			{
				EXPECT_EQ(each.myLengthByte, hash.myLength);
				// Counts from the data received, not from the stated length: for 24 with 10 the
				// bytes 10 to 63 must be zero.
				for (u32 i = each.myDataLength; i < 64; ++i)
					ASSERT_EQ(0, hash.myData[i]);
			}
		}
		QN_Message::SetTypeChecking(savedTypeChecking);
	}
}
