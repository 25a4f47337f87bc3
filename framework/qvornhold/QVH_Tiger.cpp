// Tiger (Anderson and Biham, 1996). The four 256-entry S-boxes are not
// transcribed: they are made by the authors' own generation procedure,
// which shuffles the bytes of an identity table with the compression
// function itself, keyed by the text "Tiger - A Fast New Hash Function, by
// Ross Anderson and Eli Biham" and run for five passes.
#include "QVH_Tiger.h"

#include <cstring>

namespace
{
	// The size in bytes of one compression input, and so of myBlock, of the generation key and of
	// every step the padding arithmetic in Final takes.
	constexpr u32 BLOCK_SIZE = 64;
	constexpr u32 SBOX_SIZE = 256;
	constexpr u32 GENERATION_PASSES = 5;
	// The starting state of every digest and of the table generation alike, so a changed word here
	// would alter the S-boxes as well as the digests.
	constexpr u64 INITIAL_STATE[3] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull};
	// The text is exactly 64 characters, one whole block; the extra element only holds the
	// terminator, which is never hashed.
	const char GENERATION_KEY[BLOCK_SIZE + 1] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";

	struct SBoxes
	{
		// The four boxes lie back to back: box n starts at entry n * 256.
		u64 myTable[4 * SBOX_SIZE];
	};

	u8 PrivByte(u64 aWord, u32 aIndex)
	{
		return u8(aWord >> (8 * aIndex));
	}

	// The word goes into c first, since all eight table indexes come from the mixed c: its even
	// bytes change a, its odd bytes change b through the boxes in reverse order.
	void PrivRound(const u64* aTable, u64& a, u64& b, u64& c, u64 aWord, u64 aMultiplier)
	{
		const u64* t1 = aTable;
		const u64* t2 = aTable + SBOX_SIZE;
		const u64* t3 = aTable + 2 * SBOX_SIZE;
		const u64* t4 = aTable + 3 * SBOX_SIZE;
		c ^= aWord;
		a -= t1[PrivByte(c, 0)] ^ t2[PrivByte(c, 2)] ^ t3[PrivByte(c, 4)] ^ t4[PrivByte(c, 6)];
		b += t4[PrivByte(c, 1)] ^ t3[PrivByte(c, 3)] ^ t2[PrivByte(c, 5)] ^ t1[PrivByte(c, 7)];
		b *= aMultiplier;
	}

	// The three words change roles by argument order instead of being moved, so the order of the
	// names in each call is part of the algorithm.
	void PrivPass(const u64* aTable, u64& a, u64& b, u64& c, const u64* x, u64 aMultiplier)
	{
		PrivRound(aTable, a, b, c, x[0], aMultiplier);
		PrivRound(aTable, b, c, a, x[1], aMultiplier);
		PrivRound(aTable, c, a, b, x[2], aMultiplier);
		PrivRound(aTable, a, b, c, x[3], aMultiplier);
		PrivRound(aTable, b, c, a, x[4], aMultiplier);
		PrivRound(aTable, c, a, b, x[5], aMultiplier);
		PrivRound(aTable, a, b, c, x[6], aMultiplier);
		PrivRound(aTable, b, c, a, x[7], aMultiplier);
	}

	// Works in place, and each step uses words changed by the steps before it, so no two lines may
	// be swapped.
	void PrivKeySchedule(u64* x)
	{
		x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ull;
		x[1] ^= x[0];
		x[2] += x[1];
		x[3] -= x[2] ^ ((~x[1]) << 19);
		x[4] ^= x[3];
		x[5] += x[4];
		x[6] -= x[5] ^ ((~x[4]) >> 23);
		x[7] ^= x[6];
		x[0] += x[7];
		x[1] -= x[0] ^ ((~x[7]) << 19);
		x[2] ^= x[1];
		x[3] += x[2];
		x[4] -= x[3] ^ ((~x[2]) >> 23);
		x[5] ^= x[4];
		x[6] += x[5];
		x[7] -= x[6] ^ 0x0123456789ABCDEFull;
	}

	// One 64-byte block into the three chaining words.
	void PrivCompress(const u64* aTable, const u8* aBlock, u64* aState)
	{
		u64 x[8];
		for (u32 i = 0; i < 8; ++i)
		{
			// The word is built by shifts, lowest byte first, so the host's byte order and the
			// block's alignment do not matter.
			x[i] = 0;
			for (u32 k = 0; k < 8; ++k)
				x[i] |= u64(aBlock[8 * i + k]) << (8 * k);
		}
		u64 a = aState[0];
		u64 b = aState[1];
		u64 c = aState[2];
		// Each pass starts with the roles turned by one and a larger multiplier; the key schedule
		// runs only between passes, twice in all.
		PrivPass(aTable, a, b, c, x, 5);
		PrivKeySchedule(x);
		PrivPass(aTable, c, a, b, x, 7);
		PrivKeySchedule(x);
		PrivPass(aTable, b, c, a, x, 9);
		// Mixes the old chaining value back in with three different operations; aState must keep
		// its old words until here.
		aState[0] = a ^ aState[0];
		aState[1] = b - aState[1];
		aState[2] = c + aState[2];
	}

	// Byte aColumn of S-box entry aEntry.
	u8& PrivTableByte(SBoxes& aBoxes, u32 aEntry, u32 aColumn)
	{
		return reinterpret_cast<u8*>(&aBoxes.myTable[aEntry])[aColumn];
	}

	SBoxes PrivGenerate()
	{
		static_assert(sizeof(u64) == 8, "64-bit table entries");
		SBoxes boxes;
		for (u32 entry = 0; entry < 4 * SBOX_SIZE; ++entry)
		{
			// Every byte of an entry starts as the entry's index in its box: entry 0x141 becomes
			// 0x4141414141414141. Each column thus holds 0 to 255 once, and the swaps below keep
			// it so.
			u64 value = 0;
			for (u32 column = 0; column < 8; ++column)
				value |= u64(entry & 0xFF) << (8 * column);
			boxes.myTable[entry] = value;
		}
		u64 state[3] = {INITIAL_STATE[0], INITIAL_STATE[1], INITIAL_STATE[2]};
		const u8* key = reinterpret_cast<const u8*>(GENERATION_KEY);
		// Starting at 2 makes the first step compress before any state word is used; after that
		// one compression serves three steps, one state word each.
		u32 abc = 2;
		for (u32 pass = 0; pass < GENERATION_PASSES; ++pass)
			for (u32 i = 0; i < SBOX_SIZE; ++i)
				for (u32 box = 0; box < 4 * SBOX_SIZE; box += SBOX_SIZE)
				{
					if (++abc == 3)
					{
						abc = 0;
						// Compresses with the table as shuffled so far, so the order of the three
						// loops decides the final contents.
						PrivCompress(boxes.myTable, key, state);
					}
					for (u32 column = 0; column < 8; ++column)
					{
						u32 other = box + PrivByte(state[abc], column);
						u8 saved = PrivTableByte(boxes, box + i, column);
						PrivTableByte(boxes, box + i, column) = PrivTableByte(boxes, other, column);
						PrivTableByte(boxes, other, column) = saved;
					}
				}
		return boxes;
	}

	const u64* PrivTable()
	{
		// A function-local static: the first call generates the table, and the language makes
		// other threads wait until it is complete.
		static const SBoxes ourBoxes = PrivGenerate();
		return ourBoxes.myTable;
	}
}

QVH_CryptoHash QVH_Tiger::Hash(const void* aData, u32 aLength)
{
	QVH_Tiger tiger;
	tiger.Update(aData, aLength);
	return tiger.Final();
}

void QVH_Tiger::Hash(QVH_CryptoHash& aResultOut, const void* aData, u32 aLength)
{
	Init();
	Update(aData, aLength);
	aResultOut = Final();
}

void QVH_Tiger::Init()
{
	myState[0] = INITIAL_STATE[0];
	myState[1] = INITIAL_STATE[1];
	myState[2] = INITIAL_STATE[2];
	myBlockLength = 0;
	myTotalLength = 0;
}

void QVH_Tiger::Update(const void* aData, u32 aLength)
{
	if (!aData || aLength == 0)
		return;
	const u64* table = PrivTable();
	const u8* at = static_cast<const u8*>(aData);
	// Counted before aLength is reduced below, because Final needs the length of the whole
	// message.
	myTotalLength += aLength;
	if (myBlockLength > 0)
	{
		// Tops up the partial block first: with 60 bytes held and 10 arriving, 4 complete the
		// block and 6 are left for the end of the method.
		u32 take = BLOCK_SIZE - myBlockLength < aLength ? BLOCK_SIZE - myBlockLength : aLength;
		std::memcpy(myBlock + myBlockLength, at, take);
		myBlockLength += take;
		at += take;
		aLength -= take;
		if (myBlockLength < BLOCK_SIZE)
			return;
		PrivCompress(table, myBlock, myState);
		myBlockLength = 0;
	}
	for (; aLength >= BLOCK_SIZE; at += BLOCK_SIZE, aLength -= BLOCK_SIZE)
		PrivCompress(table, at, myState);
	// At most 63 bytes remain, so Final always has room for its marker byte.
	std::memcpy(myBlock, at, aLength);
	myBlockLength = aLength;
}

// Pads and compresses in the object's own buffer and state, so nothing can be added to the same
// digest afterwards.
QVH_CryptoHash QVH_Tiger::Final()
{
	const u64* table = PrivTable();
	u64 bitLength = myTotalLength * 8;
	myBlock[myBlockLength++] = 0x01;
	// The last 8 bytes belong to the bit length. With 55 bytes held the marker makes 56 and it
	// fits; with 56 it makes 57, so this block is closed with zeros and the length goes into
	// another one.
	if (myBlockLength > BLOCK_SIZE - 8)
	{
		std::memset(myBlock + myBlockLength, 0, BLOCK_SIZE - myBlockLength);
		PrivCompress(table, myBlock, myState);
		myBlockLength = 0;
	}
	std::memset(myBlock + myBlockLength, 0, BLOCK_SIZE - 8 - myBlockLength);
	for (u32 k = 0; k < 8; ++k)
		myBlock[BLOCK_SIZE - 8 + k] = u8(bitLength >> (8 * k));
	PrivCompress(table, myBlock, myState);
	myBlockLength = 0;

	QVH_CryptoHash result;
	std::memset(&result, 0, sizeof(result));
	for (u32 word = 0; word < 3; ++word)
		for (u32 k = 0; k < 8; ++k)
			result.myData[8 * word + k] = u8(myState[word] >> (8 * k));
	result.myLength = DIGEST_SIZE;
	result.myAlgorithm = GetIdentifier();
	return result;
}
