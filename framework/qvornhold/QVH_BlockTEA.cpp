/*
 * Enciphers and deciphers a buffer in place, leaving its length unchanged. Encrypt, Decrypt and
 * the two static functions end in Cipher, which runs the word cipher over the whole 8-byte groups
 * and the byte cipher over the rest, each part on its own. The members use the key that SetKey or
 * SetKeyFromHash stored, so one of these has to run before them.
 */
#include "QVH_BlockTEA.h"

#include "QC_ByteReader.h"
#include "QVH_Tiger.h"

#include <cstring>

namespace
{
	const u32 WORD_DELTA = 0x9E3779B9u;
	const u8 BYTE_DELTA = 0x9Eu;

	// Volatile stores, so the compiler keeps a wipe of memory that dies.
	void WipeBytes(void* aBytes, u32 aCount)
	{
		volatile u8* bytes = static_cast<volatile u8*>(aBytes);
		for (u32 i = 0; i < aCount; ++i)
			bytes[i] = 0;
	}

	// aZ is the left neighbour and aY the right one of the word being changed. Both directions
	// call this with the same values, so deciphering subtracts exactly what enciphering added.
	u32 MixWords(u32 aZ, u32 aY, u32 aSum, u32 aKeyWord)
	{
		return (((aZ >> 5) ^ (aY << 2)) + ((aY >> 3) ^ (aZ << 4))) ^ ((aSum ^ aY) + (aKeyWord ^ aZ));
	}

	u8 MixBytes(u8 aZ, u8 aY, u8 aSum, u8 aKeyByte)
	{
		// The operands widen to int; carries above bit 7 never come back down, so one cast at the
		// end gives the result modulo 256.
		return u8((((aZ >> 5) ^ (aY << 2)) + ((aY >> 3) ^ (aZ << 4))) ^ ((aSum ^ aY) + (aKeyByte ^ aZ)));
	}

	// The words of the block, read and written in place (little-endian).
	struct Words
	{
		u8* myBytes;
		u32 Get(u32 anIndex) const { return QC_LoadU32LE(myBytes + 4 * anIndex); }
		void Set(u32 anIndex, u32 aValue) { QC_StoreU32LE(myBytes + 4 * anIndex, aValue); }
	};

	void WordEncipher(Words aWords, u32 aCount, const u32 (&aKey)[4])
	{
		// 2 words get 32 cycles, 10 get 11, 53 or more get 6. aCount must not be 0; Cipher passes
		// at least 2.
		u32 cycles = 6 + 52 / aCount;
		u32 sum = 0;
		u32 z = aWords.Get(aCount - 1);
		while (cycles-- > 0)
		{
			sum += WORD_DELTA;
			u32 e = (sum >> 2) & 3;
			for (u32 p = 0; p < aCount; ++p)
			{
				// The last word's right neighbour is word 0, already changed in this cycle, which
				// is why WordDecipher has to walk from the last word down.
				u32 y = aWords.Get(p + 1 < aCount ? p + 1 : 0);
				z = aWords.Get(p) + MixWords(z, y, sum, aKey[(p & 3) ^ e]);
				aWords.Set(p, z);
			}
		}
	}

	void WordDecipher(Words aWords, u32 aCount, const u32 (&aKey)[4])
	{
		u32 cycles = 6 + 52 / aCount;
		// The sum that enciphering ended on, modulo 2^32; it is then stepped back one delta per
		// cycle.
		u32 sum = cycles * WORD_DELTA;
		u32 y = aWords.Get(0);
		while (cycles-- > 0)
		{
			u32 e = (sum >> 2) & 3;
			for (u32 p = aCount; p-- > 0;)
			{
				u32 z = aWords.Get(p > 0 ? p - 1 : aCount - 1);
				y = aWords.Get(p) - MixWords(z, y, sum, aKey[(p & 3) ^ e]);
				aWords.Set(p, y);
			}
			sum -= WORD_DELTA;
		}
	}

	void ByteEncipher(u8* aBytes, u32 aCount, const u8 (&aKey)[QVH_BlockTEA::KEY_SIZE])
	{
		u32 cycles = 6 + 52 / aCount;
		u8 sum = 0;
		u8 z = aBytes[aCount - 1];
		while (cycles-- > 0)
		{
			sum = u8(sum + BYTE_DELTA);
			u32 e = (sum >> 2) & 3;
			for (u32 p = 0; p < aCount; ++p)
			{
				u8 y = aBytes[p + 1 < aCount ? p + 1 : 0];
				aBytes[p] = u8(aBytes[p] + MixBytes(z, y, sum, aKey[(p & 15) ^ e]));
				z = aBytes[p];
			}
		}
	}

	void ByteDecipher(u8* aBytes, u32 aCount, const u8 (&aKey)[QVH_BlockTEA::KEY_SIZE])
	{
		u32 cycles = 6 + 52 / aCount;
		// For a tail of 7 bytes there are 13 cycles, and 13 * 0x9E cut to 8 bits starts the sum at
		// 0x06.
		u8 sum = u8(cycles * BYTE_DELTA);
		u8 y = aBytes[0];
		while (cycles-- > 0)
		{
			u32 e = (sum >> 2) & 3;
			for (u32 p = aCount; p-- > 0;)
			{
				u8 z = aBytes[p > 0 ? p - 1 : aCount - 1];
				aBytes[p] = u8(aBytes[p] - MixBytes(z, y, sum, aKey[(p & 15) ^ e]));
				y = aBytes[p];
			}
			sum = u8(sum - BYTE_DELTA);
		}
	}

	void Cipher(u8* aBytes, u32 aLength, const u8 (&aKey)[QVH_BlockTEA::KEY_SIZE], bool aDecipherFlag)
	{
		if (!aBytes)
			return;
		u32 key[4] = {QC_LoadU32LE(aKey), QC_LoadU32LE(aKey + 4), QC_LoadU32LE(aKey + 8), QC_LoadU32LE(aKey + 12)};
		// A length of 21 gives 4 words and a tail of 5 bytes; a length of 9 gives 2 words and a
		// ninth byte that stays unchanged.
		u32 wordCount = 2 * (aLength / 8);
		if (wordCount >= 2)
		{
			if (aDecipherFlag)
				WordDecipher(Words{aBytes}, wordCount, key);
			else
				WordEncipher(Words{aBytes}, wordCount, key);
		}
		u32 tail = aLength % 8;
		if (tail >= 2)
		{
			if (aDecipherFlag)
				ByteDecipher(aBytes + 4 * wordCount, tail, aKey);
			else
				ByteEncipher(aBytes + 4 * wordCount, tail, aKey);
		}
		WipeBytes(key, sizeof(key));
	}
}

QVH_BlockTEA::QVH_BlockTEA() : myKeyHash(), myKey(), myKeySetFlag(false)
{
}

QVH_BlockTEA::~QVH_BlockTEA()
{
	WipeBytes(myKey, sizeof(myKey));
	WipeBytes(&myKeyHash, sizeof(myKeyHash));
}

void QVH_BlockTEA::SetKey(const char* aPassPhrase)
{
	const char* phrase = aPassPhrase ? aPassPhrase : "";
	QVH_CryptoHash h = QVH_Tiger::Hash(phrase, u32(std::strlen(phrase)));
	std::memcpy(myKey, h.myData, KEY_SIZE);
	u8 block[32] = {};
	std::memcpy(block, h.myData, QVH_Tiger::DIGEST_SIZE);
	myKeyHash = QVH_Tiger::Hash(block, sizeof(block));
	WipeBytes(block, sizeof(block));
	WipeBytes(&h, sizeof(h));
	myKeySetFlag = true;
}

void QVH_BlockTEA::SetKeyFromHash(const QVH_CryptoHash& aHash)
{
	u32 count = aHash.myLength < KEY_SIZE ? aHash.myLength : KEY_SIZE;
	std::memcpy(myKey, aHash.myData, count);
}

void QVH_BlockTEA::Encrypt(u8* aBytes, u32 aLength)
{
	Cipher(aBytes, aLength, myKey, false);
}

void QVH_BlockTEA::Decrypt(u8* aBytes, u32 aLength)
{
	Cipher(aBytes, aLength, myKey, true);
}

void QVH_BlockTEA::Encipher(u8* aBytes, u32 aLength, const u8 (&aKey)[KEY_SIZE])
{
	Cipher(aBytes, aLength, aKey, false);
}

void QVH_BlockTEA::Decipher(u8* aBytes, u32 aLength, const u8 (&aKey)[KEY_SIZE])
{
	Cipher(aBytes, aLength, aKey, true);
}
