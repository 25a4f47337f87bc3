// Memory: the size-class allocator behind global operator new/delete, the
// per-thread temporary arena used by containers that live on the stack, and
// the 64-byte small-block pool for task records.
//
// operator new never returns null: running out of memory ends the process.
// The environment switch TVN_HEAP=1 (read once) sends every request to the C
// heap, so that sanitizers and Valgrind see real allocations.
#pragma once

#include "QC_Types.h"

class QT_Mutex;

void* QC_Malloc(std::size_t aSize);
void QC_Free(void* aBlock);

// Class index (-1 above 4096 bytes) and the rounded block size.
s32 QC_GetSizeClass(std::size_t aSize, std::size_t* aRoundedSize = nullptr);
QT_Mutex& QC_GetAllocatorMutex();
[[noreturn]] void QC_OutOfMemory();

// Temporary arena of the calling thread. QC_TempFree accepts arena blocks and
// heap blocks alike.
void* QC_TempAlloc(std::size_t aSize);
void QC_TempFree(void* aBlock);
// True when aAddress lies on the calling thread's stack (or in its arena), so
// that an object there may take its buffers from the arena.
bool QC_IsTempMemory(const void* aAddress);
bool QC_IsInTempArena(const void* aAddress);
bool QC_IsTempMemoryEnabled();
void QC_EnableTempMemory();

// Arena block when the switch is on and the owner lives in temporary memory,
// else a heap block. Release with QC_TempFree.
void* QC_AllocateForOwner(const void* aOwner, std::size_t aSize);
void* QC_AllocFor(const void* aOwner, std::size_t aSize, const char* aSourceFile, s32 aSourceLine);

// Heap C-string helpers.
void QC_CopyCString(char** aString, const char* aSource);
void QC_DeleteCString(char** aString);
void QC_FreeOwned(void** aBlock);

// 64-byte blocks for task records, behind a spin lock.
namespace QC_SmallBlockPool
{
	void* Alloc();
	void Free(void* aBlock);
}
