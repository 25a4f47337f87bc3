// Memory: the size-class allocator behind global operator new/delete, the
// per-thread temporary arena used by containers that live on the stack, and
// helpers for heap C strings and owned raw blocks.
//
// operator new (every form, nothrow ones included) never returns null:
// running out of memory ends the process through QC_OutOfMemory. Every block
// is 16-byte aligned and its requested bytes are filled with 0xCD.
//
// Requests up to 4096 bytes come from 64 KB pages of one reserved region,
// one size class per page; larger ones from the C heap. The environment
// variable TVN_HEAP=1 (read once, at the first allocation) or the build
// option TVN_C_HEAP sends every request, arena requests included, to the C
// heap so that sanitizers and Valgrind see real allocations.
//
// Any thread may call any function here; the allocator lock serialises the
// shared state. Each thread also keeps a few KB of free blocks of each class
// of its own, so that most class requests and releases take no lock; they go
// back to the shared state when the thread ends. An arena block belongs to
// the thread that took it and must be released by that thread: releasing it
// elsewhere stops the process.
#pragma once

#include "QC_SmallBlockPool.h"
#include "QC_Types.h"

class QT_Mutex;

[[nodiscard]] void* QC_Malloc(std::size_t aSize);
// QC_Malloc without the 0xCD fill, for a buffer the caller writes in full
// before anything reads it (a whole file read into it): the fill of a
// block of megabytes would only be overwritten.
[[nodiscard]] void* QC_MallocForOverwrite(std::size_t aSize);
void QC_Free(void* aBlock);

// Class index (-1 above 4096 bytes) and the rounded block size (the request
// itself above 4096). Classes 0 and 1 (4 and 8 bytes) still take 16 bytes of
// their page, as every block is 16-byte aligned.
s32 QC_GetSizeClass(std::size_t aSize, std::size_t* aRoundedSize = nullptr);

// The size-class allocator's shared state itself, past the threads' own
// blocks. The caller holds the allocator lock.
// QC_SmallBlockAlloc returns null when the system refuses a page;
// QC_SmallBlockFree takes any block of QC_SmallBlockAlloc or the C heap.
[[nodiscard]] void* QC_SmallBlockAlloc(std::size_t aSize);
void QC_SmallBlockFree(void* aBlock);

// The allocator's re-entrant lock, created on first call, never destroyed.
QT_Mutex& QC_GetAllocatorMutex();

// True when every request goes to the C heap (TVN_HEAP=1, TVN_C_HEAP, or the
// region could not be reserved). Decided once, at the first allocator call.
bool QC_IsHeapMode();

// Ends the process after showing "There is not enough memory available ...".
// A later subsystem installs the handler that shows the fatal error box; it
// is called first and should not return. Without one (or if it returns) the
// text goes to the error output and the process exits with status 1.
typedef void (*QC_OutOfMemoryHandler)();
void QC_SetOutOfMemoryHandler(QC_OutOfMemoryHandler aHandler);
[[noreturn]] void QC_OutOfMemory();

// Temporary arena of the calling thread (64 KB, used like a stack). A request
// that does not fit, or any request while the switch is off, is served by the
// heap. QC_TempFree accepts arena blocks and heap blocks alike; a block freed
// below the top is reclaimed when everything above it has been freed.
[[nodiscard]] void* QC_TempAlloc(std::size_t aSize);
void QC_TempFree(void* aBlock);
// True when aAddress lies in a live frame of the calling thread's stack (at
// or above the caller's) or in its arena, so that an object there may take
// its buffers from the arena. Always false while the switch is off.
bool QC_IsTempMemory(const void* aAddress);
bool QC_IsInTempArena(const void* aAddress);
// The switch is set once at start-up, before other threads start, unless the
// command line carries "notempmem"; it is never cleared.
bool QC_IsTempMemoryEnabled();
void QC_EnableTempMemory();

// Arena block when the switch is on and the owner lives in temporary memory,
// else a heap block. Release with QC_TempFree, on the same thread.
[[nodiscard]] void* QC_AllocateForOwner(const void* aOwner, std::size_t aSize);
// The same; the source file and line are accepted and not used.
[[nodiscard]] void* QC_AllocFor(const void* aOwner, std::size_t aSize, const char* aSourceFile, s32 aSourceLine);

// Heap C-string helpers. QC_CopyCString replaces *aString with a fresh copy
// of aSource (or null) and frees the old string; QC_DeleteCString frees it
// and sets it to null. QC_FreeOwned frees *aBlock and leaves the pointer as
// it is.
void QC_CopyCString(char** aString, const char* aSource);
void QC_DeleteCString(char** aString);
void QC_FreeOwned(void** aBlock);
