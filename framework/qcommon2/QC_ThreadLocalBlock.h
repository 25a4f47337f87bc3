// The thread-local block: the per-thread words of the framework, reached
// through QC_GetThreadLocalBlock() by the thread it belongs to only.
//
// Every thread has one from its first instruction on, zero-filled; nothing
// in it is constructed or destroyed, so it is usable from static
// initialisers and from operator new before main. The arena words are kept
// by the allocator (QC_Memory); the other slots belong to the subsystems
// named beside them, which read and write them without a lock.
#pragma once

#include "QC_Types.h"

struct QC_ThreadLocalBlock
{
	// Temporary arena of this thread (QC_Memory only).
	u8* myArena = nullptr;            // the thread's 64 KB arena page; null until its first use
	u8* myArenaTopBlock = nullptr;    // payload of the latest unreclaimed arena block; null when empty
	u32 myArenaTopPosition = 0;       // bytes of the arena in use below the top
	std::uintptr_t myStackTop = 0;    // one past the highest address of the thread's stack; 0 until read

	// Particles: the thread's random seed and its scratch record (null until
	// the thread's first particle simulation; owned by the particle system).
	u32 myParticleSeed = 0;
	void* myParticleScratch = nullptr;

	// Renderer: the thread's recursion depth in the device lock and in the
	// resources lock.
	s32 myRendererLockCounts[2] = {0, 0};
};

inline QC_ThreadLocalBlock& QC_GetThreadLocalBlock()
{
	static constinit thread_local QC_ThreadLocalBlock ourBlock;
	return ourBlock;
}
