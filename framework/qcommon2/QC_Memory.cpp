// Placeholder allocator: everything on the C heap until the size-class
// allocator and the arena are built.
#include "QC_Memory.h"

#include "QT_Mutex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void* QC_Malloc(std::size_t aSize)
{
	void* block = std::malloc(aSize ? aSize : 1);
	if (!block)
		QC_OutOfMemory();
	return block;
}

void QC_Free(void* aBlock) { std::free(aBlock); }

s32 QC_GetSizeClass(std::size_t aSize, std::size_t* aRoundedSize)
{
	if (aRoundedSize)
		*aRoundedSize = aSize;
	return -1;
}

QT_Mutex& QC_GetAllocatorMutex()
{
	static QT_Mutex* mutex = new QT_Mutex(0);
	return *mutex;
}

void QC_OutOfMemory()
{
	std::fputs("Out of memory\n", stderr);
	std::abort();
}

void* QC_TempAlloc(std::size_t aSize) { return QC_Malloc(aSize); }
void QC_TempFree(void* aBlock) { std::free(aBlock); }
bool QC_IsTempMemory(const void*) { return false; }
bool QC_IsInTempArena(const void*) { return false; }
bool QC_IsTempMemoryEnabled() { return false; }
void QC_EnableTempMemory() {}
void* QC_AllocateForOwner(const void*, std::size_t aSize) { return QC_Malloc(aSize); }
void* QC_AllocFor(const void*, std::size_t aSize, const char*, s32) { return QC_Malloc(aSize); }

void QC_CopyCString(char** aString, const char* aSource)
{
	std::free(*aString);
	*aString = nullptr;
	if (aSource)
	{
		std::size_t length = std::strlen(aSource) + 1;
		*aString = static_cast<char*>(QC_Malloc(length));
		std::memcpy(*aString, aSource, length);
	}
}

void QC_DeleteCString(char** aString)
{
	std::free(*aString);
	*aString = nullptr;
}

void QC_FreeOwned(void** aBlock) { std::free(*aBlock); }

void* QC_SmallBlockPool::Alloc() { return QC_Malloc(64); }
void QC_SmallBlockPool::Free(void* aBlock) { std::free(aBlock); }
