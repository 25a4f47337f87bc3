// A pool of 64-byte, 64-byte aligned blocks behind a spin lock, for the task
// records posted to the worker threads.
//
// Blocks come from 32 KB chunks of 512 blocks that are never released; a
// released block is the next one handed out. Any thread may call; growing the
// pool takes the allocator lock inside the spin lock, never the reverse. In
// heap mode (see QC_IsHeapMode) every block is a separate heap block.
// Alloc never returns null (out of memory ends the process).
#pragma once

#include "QC_Types.h"

class QC_SmallBlockPool
{
public:
	static constexpr std::size_t ourBlockSize = 64;
	static constexpr s32 ourBlocksPerChunk = 512;

	[[nodiscard]] static void* Alloc();
	// Null is ignored.
	static void Free(void* aBlock);

	// Blocks handed out and not yet released, and chunks taken so far.
	static s32 GetHandedOutCount();
	static s32 GetChunkCount();

private:
	static void PrivLock();
	static void PrivUnlock();
	static void* PrivGrow();
};
