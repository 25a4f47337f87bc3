#include "QC_HashMap.h"

#include "QC_Memory.h"

#include <cstring>

namespace
{
	u32 Read16(const u8* aBytes)
	{
		return u32(aBytes[0]) | (u32(aBytes[1]) << 8);
	}

	u32 SignExtended(u8 aByte)
	{
		return u32(s32(s8(aByte)));
	}

	const char* NonNull(const char* aText)
	{
		return aText ? aText : "";
	}
}

// Paul Hsieh's SuperFastHash, except that the running hash starts at 0 rather
// than at the length. Single remainder bytes are sign-extended.
u32 QC_HashMapPriv::HashBytes(const void* aBytes, s32 aLength)
{
	if (!aBytes || aLength <= 0)
		return 0;
	const u8* bytes = static_cast<const u8*>(aBytes);
	u32 hash = 0;
	for (s32 groups = aLength >> 2; groups > 0; --groups)
	{
		hash += Read16(bytes);
		hash ^= (Read16(bytes + 2) << 11) ^ (hash << 16);
		hash += hash >> 11;
		bytes += 4;
	}
	switch (aLength & 3)
	{
	case 3:
		hash += Read16(bytes);
		hash ^= hash << 16;
		hash ^= SignExtended(bytes[2]) << 18;
		hash += hash >> 11;
		break;
	case 2:
		hash += Read16(bytes);
		hash ^= hash << 11;
		hash += hash >> 17;
		break;
	case 1:
		hash += SignExtended(bytes[0]);
		hash ^= hash << 10;
		hash += hash >> 1;
		break;
	default:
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

u32 QC_HashMapKey<const char*>::Hash(const char* aKey)
{
	aKey = NonNull(aKey);
	return QC_HashMapPriv::HashBytes(aKey, s32(std::strlen(aKey)));
}

bool QC_HashMapKey<const char*>::Equal(const char* aStored, const char* aKey)
{
	return std::strcmp(NonNull(aStored), NonNull(aKey)) == 0;
}

const char* QC_HashMapKey<const char*>::Store(const char* aKey)
{
	char* copy = nullptr;
	QC_CopyCString(&copy, NonNull(aKey));
	return copy;
}

void QC_HashMapKey<const char*>::Release(const char*& aStored)
{
	char* copy = const_cast<char*>(aStored);
	QC_DeleteCString(&copy);
	aStored = nullptr;
}
