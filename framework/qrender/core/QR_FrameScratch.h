// QR_FrameScratch: the one process-wide, growable block from which work that
// runs in parallel during a frame (particle jobs on the worker pool) takes
// room for the vertices it writes.
//
// Room is handed out as byte offsets, 64-byte aligned, because the block may
// move when it grows. Alloc takes one "use" of the block; the caller turns
// its offset into an address with GetPointer only while it holds that use and
// gives the use back with EndUse. The block is moved only while nobody holds
// a use, and its content is kept across a move. A thread must not hold a use
// while it waits for another thread's allocation, or the block can never
// grow. Reset hands the block out again from offset 0 (scene start).
//
// Any thread may call every function. Alloc never fails: a block that cannot
// be allocated is a fatal out-of-memory.
#pragma once

#include "QC_Types.h"

class QR_FrameScratch
{
public:
	// Reserves aSize bytes (rounded up to a multiple of 64) and takes a use.
	static u32 Alloc(u32 aSize);
	// Base + offset; valid while the caller holds its use.
	static u8* GetPointer(u32 anOffset);
	static void EndUse();
	static void Reset();

	static u32 GetCapacity();
	static u32 GetUsed();

	// Bytes of headroom a growth adds above the bytes handed out.
	static constexpr u32 GROWTH_HEADROOM = 0x20000;
};
