/*
 * Gives text-keyed hash maps their key handling: Store makes the copy that Release frees, while
 * Hash and Equal treat null alike, so matching keys probe from the same slot.
 */
#include "QC_HashMap.h"

#include "QC_Memory.h"

#include <cstring>

namespace
{
	const char* NonNull(const char* aText)
	{
		return aText ? aText : "";
	}
}

u32 QC_HashMapKey<const char*>::Hash(const char* aKey)
{
	aKey = NonNull(aKey);
	return QC_HashBytes(aKey, s32(std::strlen(aKey)));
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
	// The cast is sound because Store created the text as plain char*.
	char* copy = const_cast<char*>(aStored);
	QC_DeleteCString(&copy);
	aStored = nullptr;
}
