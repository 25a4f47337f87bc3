/*
 * Reduces texts and byte buffers to 32-bit values by three unrelated methods: a pair of running
 * sums, a shift-and-add mix over four-byte groups, and a multiply-and-add step. No state survives
 * a call; a running checksum travels through the caller's arguments.
 */
#include "QC_Hash.h"

#include "QC_ByteReader.h"

#include <cstring>

namespace
{
	const u32 ourAdlerModulus = 65521;
	const u32 ourLcgMultiplier = 214013;
	const u32 ourLcgIncrement = 2531011;

	// The sums grow without reduction: for texts longer than a few thousand
	// bytes they wrap at 2^32 and the wrapped value is the result. Names in
	// data files were hashed this way, so it must stay.
	struct AdlerSums
	{
		u32 a = 1;
		u32 b = 0;

		void Add(u8 aByte)
		{
			a += aByte;
			b += a;
		}
		// The text "a" (97) gives a = 98 and b = 98, so 0x00620062.
		u32 Result() const { return (a % ourAdlerModulus) | ((b % ourAdlerModulus) << 16); }
	};

	// Bytes from 0x80 up fill the high bits: 0x80 becomes 0xFFFFFF80.
	u32 SignExtend(u8 aByte) { return static_cast<u32>(static_cast<s32>(static_cast<s8>(aByte))); }
}

u32 QC_HashString(const char* aText)
{
	AdlerSums sums;
	for (const char* p = aText; *p; ++p)
		sums.Add(static_cast<u8>(*p));
	return sums.Result();
}

u32 QC_HashWideString(const char16_t* aText)
{
	AdlerSums sums;
	// Without this exit the loop would start past the terminator.
	if (aText[0] == 0)
		return sums.Result();
	for (const char16_t* p = aText + 1;; ++p)
	{
		sums.Add(static_cast<u8>(*p & 0xFF));
		sums.Add(static_cast<u8>(*p >> 8));
		// Tested after both adds, so the NUL counts: one character leaves a = 1, b = 2.
		if (*p == 0)
			break;
	}
	return sums.Result();
}

u32 QC_HashBytes(const void* aBytes, s32 aLength)
{
	if (!aBytes || aLength <= 0)
		return 0;
	const u8* data = static_cast<const u8*>(aBytes);
	u32 hash = 0;
	for (s32 group = aLength >> 2; group > 0; --group, data += 4)
	{
		hash += QC_LoadU16LE(data);
		// The hash shifted here already includes the low half added above.
		hash ^= (QC_LoadU16LE(data + 2) << 11) ^ (hash << 16);
		hash += hash >> 11;
	}
	// data now stands past the whole groups: for 7 bytes, case 3 reads bytes 4 to 6.
	switch (aLength & 3)
	{
	case 3:
		hash += QC_LoadU16LE(data);
		hash ^= hash << 16;
		hash ^= SignExtend(data[2]) << 18;
		hash += hash >> 11;
		break;
	case 2:
		hash += QC_LoadU16LE(data);
		hash ^= hash << 11;
		hash += hash >> 17;
		break;
	case 1:
		hash += SignExtend(data[0]);
		hash ^= hash << 10;
		hash += hash >> 1;
		break;
	}
	hash ^= hash << 3;
	hash += hash >> 5;
	hash ^= hash << 4;
	hash += hash >> 17;
	hash ^= hash << 25;
	hash += hash >> 6;
	return hash;
}

u32 QC_HashCString(const char* aText)
{
	// strlen runs before the null test in QC_HashBytes, so aText must not be null.
	return QC_HashBytes(aText, static_cast<s32>(std::strlen(aText)));
}

u32 QC_HashStepLCG(u32 aValue, u8 aByte)
{
	return (aValue ^ SignExtend(aByte)) * ourLcgMultiplier + ourLcgIncrement;
}

u32 QC_HashBytesLCG(u32 aStart, const void* aBytes, s32 aLength)
{
	const u8* data = static_cast<const u8*>(aBytes);
	u32 value = aStart;
	// A length of 0 or less returns aStart.
	for (s32 i = 0; i < aLength; ++i)
		value = QC_HashStepLCG(value, data[i]);
	return value;
}

void QC_HashBytesLCG2(const void* aBytes, s32 aLength, u32& aLane0, u32& aLane1)
{
	const u8* data = static_cast<const u8*>(aBytes);
	for (s32 i = 0; i < aLength; ++i)
	{
		// Parity restarts with each call, so data hashed in pieces needs even lengths before the
		// last.
		u32& lane = (i & 1) ? aLane1 : aLane0;
		lane = QC_HashStepLCG(lane, data[i]);
	}
}
