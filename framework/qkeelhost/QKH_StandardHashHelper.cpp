/*
 * Computes two different 32-bit hashes for a text or integer key and manages the heap copies of
 * text keys. The text functions read a null pointer as the empty text, so null and "" hash alike
 * and compare equal. What Copy allocates, Free must give back.
 */
#include "QKH_StandardHashHelper.h"

#include "QC_Memory.h"

#include <cstring>

namespace
{
	// A right shift that copies the sign bit in.
	u32 ShiftRightSigned(u32 aValue, u32 aBits)
	{
		// The signed cast keeps the sign: 0x80000000 shifted by 16 gives 0xFFFF8000, not
		// 0x00008000.
		return u32(s32(aValue) >> aBits);
	}

	// A character as the signed byte it is taken for, widened to 32 bits.
	u32 SignedChar(char aCharacter)
	{
		// Going through s8 gives one result whether plain char is signed or not: byte 0xE9 becomes
		// 0xFFFFFFE9.
		return u32(s32(s8(aCharacter)));
	}
}

u32 QKH_StandardHashHelper::Hash1(const char* aKey)
{
	// For "a": 5381 * 33 = 177573, and XOR 97 gives 177604.
	u32 hash = 5381;
	for (const char* at = aKey ? aKey : ""; *at; ++at)
		hash = (hash * 33) ^ SignedChar(*at);
	return hash;
}

u32 QKH_StandardHashHelper::Hash2(const char* aKey)
{
	u32 hash = 0;
	for (const char* at = aKey ? aKey : ""; *at; ++at)
		hash = hash * 65599 + SignedChar(*at);
	return hash;
}

bool QKH_StandardHashHelper::Equal(const char* aStored, const char* aKey)
{
	return std::strcmp(aStored ? aStored : "", aKey ? aKey : "") == 0;
}

const char* QKH_StandardHashHelper::Copy(const char* aKey)
{
	char* copy = nullptr;
	QC_CopyCString(&copy, aKey ? aKey : "");
	return copy;
}

void QKH_StandardHashHelper::Free(const char*& aStored)
{
	char* stored = const_cast<char*>(aStored);
	QC_DeleteCString(&stored);
	aStored = nullptr;
}

u32 QKH_StandardHashHelper::Hash1(u32 aKey)
{
	u32 a = aKey;
	a = a ^ 61 ^ ShiftRightSigned(a, 16);
	a = a * 9;
	a = a ^ ShiftRightSigned(a, 4);
	a = a * 0x27d4eb2du;
	a = a ^ ShiftRightSigned(a, 15);
	return a;
}

u32 QKH_StandardHashHelper::Hash2(u32 aKey)
{
	u32 a = aKey;
	a = a + 0x7ed55d16u + (a << 12);
	a = a ^ 0xc761c23cu ^ ShiftRightSigned(a, 19);
	a = a + 0x165667b1u + (a << 5);
	a = (a + 0xd3a2646cu) ^ (a << 9);
	a = a + 0xfd7046c5u + (a << 3);
	a = a ^ 0xb55a4f09u ^ ShiftRightSigned(a, 16);
	return a;
}
