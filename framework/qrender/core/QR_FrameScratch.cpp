/*
 * Hands out room by advancing a shared byte counter under a small spin lock, and replaces the
 * block when the counter passes its capacity. The thread that needs the larger block keeps the
 * lock, which stops new uses, and waits until the use count falls to 0 before it copies and frees
 * the old block. EndUse takes no lock, so holders can finish while that thread waits.
 */
#include "QR_FrameScratch.h"

#include "QC_Fatal.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace
{
	// Each shared value in a 64-byte line of its own, so threads that update
	// one do not disturb the others.
	struct alignas(64) QR_ScratchBase
	{
		std::atomic<u8*> myValue{nullptr};
	};
	struct alignas(64) QR_ScratchCounter
	{
		std::atomic<u32> myValue{0};
	};

	QR_ScratchBase ourBase;
	QR_ScratchCounter ourCapacity;
	QR_ScratchCounter ourUsed;
	QR_ScratchCounter ourUsers;
	QR_ScratchCounter ourAllocationLock;

	constexpr s32 SPIN_ATTEMPTS_BEFORE_YIELD = 200;

	void PrivPause()
	{
#if defined(__x86_64__) || defined(__i386__)
		_mm_pause();
#endif
	}

	void PrivTakeAllocationLock()
	{
		s32 attempts = 0;
		for (;;)
		{
			u32 expected = 0;
			if (ourAllocationLock.myValue.compare_exchange_weak(expected, 1, std::memory_order_acquire))
				return;
			PrivPause();
			if (++attempts > SPIN_ATTEMPTS_BEFORE_YIELD)
				std::this_thread::yield();
		}
	}

	// Called under the allocation lock once every use has ended: a new,
	// 64-byte-aligned block with the old content copied in.
	void PrivGrow(u32 aNewCapacity)
	{
		u8* oldBase = ourBase.myValue.load(std::memory_order_acquire);
		const u32 oldCapacity = ourCapacity.myValue.load(std::memory_order_acquire);
		// aligned_alloc wants a size that is a multiple of 64; handed-out sizes and
		// GROWTH_HEADROOM both are.
		u8* newBase = static_cast<u8*>(std::aligned_alloc(64, aNewCapacity));
		if (!newBase)
		{
			QC_FatalError("Frame scratch: out of memory growing to %u bytes", aNewCapacity);
			std::abort();
		}
		if (oldBase)
		{
			std::memcpy(newBase, oldBase, oldCapacity);
			std::free(oldBase);
		}
		ourBase.myValue.store(newBase, std::memory_order_release);
		ourCapacity.myValue.exchange(aNewCapacity, std::memory_order_acq_rel);
	}
}

u32 QR_FrameScratch::Alloc(u32 aSize)
{
	// Rounds up: 1 gives 64, 64 stays 64, 65 gives 128.
	const u32 size = (aSize + 63u) & ~63u;
	PrivTakeAllocationLock();
	const u32 offset = ourUsed.myValue.fetch_add(size, std::memory_order_acq_rel);
	if (u64(offset) + size > ourCapacity.myValue.load(std::memory_order_acquire))
	{
		// New allocations cannot start: this thread holds the allocation lock.
		u32 expected = 0;
		while (!ourUsers.myValue.compare_exchange_weak(expected, 0, std::memory_order_acq_rel))
		{
			// A failed exchange writes the count it saw into expected. Left there, the next try
			// could match that count and store 0 over live uses.
			expected = 0;
			std::this_thread::yield();
		}
		// The used count already includes this request: a first Alloc(100) grows the block to 128
		// + 131072 = 131200 bytes.
		PrivGrow(ourUsed.myValue.load(std::memory_order_acquire) + GROWTH_HEADROOM);
	}
	// The use is taken before the lock is released, so no other thread can move the block in
	// between.
	ourUsers.myValue.fetch_add(1, std::memory_order_acq_rel);
	ourAllocationLock.myValue.fetch_sub(1, std::memory_order_release);
	return offset;
}

u8* QR_FrameScratch::GetPointer(u32 anOffset)
{
	return ourBase.myValue.load(std::memory_order_acquire) + anOffset;
}

void QR_FrameScratch::EndUse()
{
	ourUsers.myValue.fetch_sub(1, std::memory_order_acq_rel);
}

void QR_FrameScratch::Reset()
{
	ourUsed.myValue.exchange(0, std::memory_order_acq_rel);
}

u32 QR_FrameScratch::GetCapacity()
{
	return ourCapacity.myValue.load(std::memory_order_acquire);
}

u32 QR_FrameScratch::GetUsed()
{
	return ourUsed.myValue.load(std::memory_order_acquire);
}
