/*
 * Computes MD5 over data that arrives in pieces of any size. The context carries everything
 * between calls: the running state, the bit count and the bytes of an unfinished block, whose
 * number is derived from the bit count rather than stored. Whole blocks are hashed directly from
 * the caller's data; the buffer is used just for the pieces left at either end. Finishing feeds
 * the padding and length through the same update path, then clears the context.
 */
#include "QC_Md5.h"

#include <cstring>

namespace
{
	// Per-step shifts and the sine table T[i] = floor(2^32 * |sin(i + 1)|).
	constexpr u32 ourShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
	constexpr u32 ourSines[64] = {
		0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
		0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
		0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
		0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
		0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
		0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
		0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
		0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
	};

	u32 PrivRotateLeft(u32 aValue, u32 aCount)
	{
		// aCount must be 1 to 31, as shifting a 32-bit value by 32 is undefined; the shift table
		// stays within 4 to 23.
		return (aValue << aCount) | (aValue >> (32 - aCount));
	}

	void PrivTransform(u32 (&aState)[4], const u8* aBlock)
	{
		u32 words[16];
		// Assembled byte by byte in little-endian order, so neither the host's byte order nor the
		// alignment of aBlock matters.
		for (u32 i = 0; i < 16; ++i)
			words[i] = u32(aBlock[i * 4]) | (u32(aBlock[i * 4 + 1]) << 8) | (u32(aBlock[i * 4 + 2]) << 16) | (u32(aBlock[i * 4 + 3]) << 24);

		u32 a = aState[0];
		u32 b = aState[1];
		u32 c = aState[2];
		u32 d = aState[3];
		for (u32 step = 0; step < 64; ++step)
		{
			// Each round of 16 steps has its own mixing function and visits all 16 words once in
			// its own order; round 1 starts with words 1, 6, 11, 0.
			u32 round = step / 16;
			u32 mixed;
			u32 word;
			switch (round)
			{
			case 0:
				mixed = (b & c) | (~b & d);
				word = step;
				break;
			case 1:
				mixed = (b & d) | (c & ~d);
				word = (5 * step + 1) % 16;
				break;
			case 2:
				mixed = b ^ c ^ d;
				word = (3 * step + 5) % 16;
				break;
			default:
				mixed = c ^ (b | ~d);
				word = (7 * step) % 16;
				break;
			}
			u32 rotated = b + PrivRotateLeft(a + mixed + ourSines[step] + words[word], ourShifts[round][step % 4]);
			a = d;
			d = c;
			c = b;
			b = rotated;
		}
		// Adding to the old state, instead of replacing it, chains this block to those before it.
		aState[0] += a;
		aState[1] += b;
		aState[2] += c;
		aState[3] += d;
	}
}

void QC_Md5Init(QC_Md5Context* aContext)
{
	aContext->myBitCount[0] = 0;
	aContext->myBitCount[1] = 0;
	aContext->myState[0] = 0x67452301;
	aContext->myState[1] = 0xefcdab89;
	aContext->myState[2] = 0x98badcfe;
	aContext->myState[3] = 0x10325476;
	std::memset(aContext->myBuffer, 0, sizeof(aContext->myBuffer));
}

void QC_Md5Update(QC_Md5Context* aContext, const void* aData, u64 aLength)
{
	if (!aData || !aLength)
		return;
	const u8* data = static_cast<const u8*>(aData);
	u64 bits = (u64(aContext->myBitCount[1]) << 32) | aContext->myBitCount[0];
	// Must be taken before the count grows, as it tells how many bytes already wait in the buffer.
	u32 used = u32((bits >> 3) & 63);
	bits += aLength << 3;
	aContext->myBitCount[0] = u32(bits);
	aContext->myBitCount[1] = u32(bits >> 32);

	u64 offset = 0;
	if (used)
	{
		u32 room = 64 - used;
		// Strictly less: a piece that exactly fills the block is hashed at once, so the buffer
		// never stays full between calls.
		if (aLength < room)
		{
			std::memcpy(aContext->myBuffer + used, data, std::size_t(aLength));
			return;
		}
		std::memcpy(aContext->myBuffer + used, data, room);
		PrivTransform(aContext->myState, aContext->myBuffer);
		offset = room;
	}
	// With 60 bytes waiting and 100 added, 4 complete the buffer, 64 are hashed here and 32 are
	// kept below.
	for (; offset + 64 <= aLength; offset += 64)
		PrivTransform(aContext->myState, data + offset);
	std::memcpy(aContext->myBuffer, data + offset, std::size_t(aLength - offset));
}

void QC_Md5Final(QC_Md5Context* aContext, u8 (&aDigest)[QC_MD5_DIGEST_SIZE])
{
	u8 length[8];
	// Saved before padding, because the updates below also advance the bit count and the digest
	// needs the message's own length.
	for (u32 i = 0; i < 8; ++i)
		length[i] = u8(aContext->myBitCount[i / 4] >> (8 * (i % 4)));

	// A 1 bit, then zeros up to 56 bytes modulo 64, then the bit length.
	static const u8 padding[64] = {0x80};
	u32 used = (aContext->myBitCount[0] >> 3) & 63;
	// Leaves exactly 8 bytes for the length. With 3 bytes used the padding is 53; with 56 used it
	// is 64 and spills into another block.
	u32 padLength = used < 56 ? 56 - used : 120 - used;
	QC_Md5Update(aContext, padding, padLength);
	QC_Md5Update(aContext, length, sizeof(length));

	for (u32 i = 0; i < 16; ++i)
		aDigest[i] = u8(aContext->myState[i / 4] >> (8 * (i % 4)));
	std::memset(aContext, 0, sizeof(*aContext));
}

void QC_Md5HexDigest(QC_Md5Context* aContext, char (&aText)[QC_MD5_TEXT_SIZE])
{
	static const char digits[] = "0123456789ABCDEF";
	u8 digest[QC_MD5_DIGEST_SIZE];
	QC_Md5Final(aContext, digest);
	for (u32 i = 0; i < QC_MD5_DIGEST_SIZE; ++i)
	{
		aText[i * 2] = digits[digest[i] >> 4];
		aText[i * 2 + 1] = digits[digest[i] & 15];
	}
	aText[32] = 0;
}

void QC_Md5(const void* aData, u64 aLength, char (&aText)[QC_MD5_TEXT_SIZE])
{
	QC_Md5Context context;
	QC_Md5Init(&context);
	QC_Md5Update(&context, aData, aLength);
	QC_Md5HexDigest(&context, aText);
}
