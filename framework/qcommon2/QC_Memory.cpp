// The allocator: size classes on 64 KB pages of one reserved region, the C
// heap behind them, and the per-thread temporary arena.
//
// Nothing here has a constructor that must run first: operator new may be
// called before main and before any static constructor, so every piece of
// state is constant-initialised and the region is reserved at the first call.
//
// Region: ourRegionPageCount pages of 64 KB, reserved without access at the
// first allocator call and aligned to 64 KB. Pages are committed one at a
// time from the top of the region downwards and never given back. The page
// map has one signed byte per page of the region:
//   0       page not in use
//   k > 0   size-class page of class k - 1
//   -1      temporary-arena page (of a live thread, or waiting for the next one)
//
// Arena block, laid from the bottom of the thread's arena page upwards:
//   offset  size  field
//   0       4     marker 0xFEE1FEE1 (nothing reads it)
//   4       4     block size, header included (a multiple of 16); 0xFFFFFFFF
//                 once freed while not on top
//   8       8     payload address of the block that was on top before this
//                 one was taken (null for the first)
//   16      n     payload: the request rounded up to 16, at least 16
//
// Thread caches: every thread keeps, for each class, a LIFO list of at most
// a batch of free blocks and one full batch aside, so that most QC_Malloc
// and QC_Free calls of a class block take no lock. A batch is a fixed number
// of blocks of the class (about 4 KB, at most 64 blocks). When the list runs
// dry the batch aside becomes the list, or else a batch comes from the
// shared state under the lock; when the list is full it is put aside, the
// batch that was aside going to the shared state under the lock. The shared
// state keeps whole batches in a stack of their own, linked through their
// first block's second word, so that a batch moves in and out in one step
// (walking a list of blocks that are no longer in the processor's cache
// costs a miss a block). New blocks are not linked into lists: a thread
// takes up to a batch of a page's blocks not handed out yet and carves them
// one by one, so that each is first touched by its user. A free goes to the
// freeing thread's list whatever thread took the block: its class is read
// from the page map without the lock, as a page's mark is written before
// any of its blocks is handed out and never changes after. A thread's
// blocks go back to the shared state when it ends (a pthread key
// destructor); its later calls (other destructors at its end) take the
// lock. A list's room (the blocks it may still take) is 0 until the
// thread's first slow call registers it, so the fast paths need no other
// check.
#include "QC_Memory.h"

#include "QC_Debug.h"
#include "QC_ThreadLocalBlock.h"
#include "QF_FullTransfer.h"
#include "QT_Mutex.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
	constexpr std::size_t ourPageSize = 65536;
	constexpr std::size_t ourRegionPageCount = std::size_t(1) << 20; // 64 GB of address space
	constexpr s32 ourClassCount = 114;
	constexpr std::size_t ourLargestClassSize = 4096;
	constexpr std::size_t ourBlockAlignment = 16;
	constexpr s8 ourArenaPageMark = -1;

	constexpr u32 ourArenaMarker = 0xFEE1FEE1u;
	constexpr u32 ourFreedBlockSize = 0xFFFFFFFFu;

	enum Mode : u8
	{
		MODE_UNDECIDED = 0,
		MODE_PAGES = 1,
		MODE_HEAP = 2,
	};

	struct QC_ArenaHeader
	{
		u32 myMarker;
		u32 mySize;
		u8* myPreviousTopBlock;
	};
	static_assert(sizeof(QC_ArenaHeader) == 16, "arena header keeps payloads 16-byte aligned");

	// Allocator state, guarded by the allocator lock (the mode is also read
	// without it once decided).
	std::atomic<u8> ourMode{MODE_UNDECIDED};
	u8* ourRegion = nullptr;
	std::size_t ourUncommittedPageCount = 0; // pages below this index are not committed yet
	s8 ourPageMap[ourRegionPageCount];
	void* ourFreeLists[ourClassCount];
	// Whole batches of threads' blocks, each a list of ourClassTables.myBatch
	// blocks; the next batch is the second word of a batch's first block.
	void* ourFreeBatches[ourClassCount];
	// The part of each class's newest page not handed out yet: the next
	// block and the end of the page's last whole block. A page is carved
	// block by block as its free list runs dry rather than linked through
	// at once, so that a process touches only the memory it uses (a test
	// process starts with a page of every class it meets).
	u8* ourUncarved[ourClassCount];
	u8* ourUncarvedEnd[ourClassCount];
	u8* ourFreeArenaPages = nullptr; // linked through their first word
	pthread_key_t ourArenaKey;
	bool ourArenaKeyFlag = false;

	// Size classes: the class of a request up to 1024 bytes by (size + 3) / 4,
	// and each class's stride (its rounded size, at least the alignment).
	constexpr s32 ourLargeClassBase = 66; // class of 1025..1088 bytes
	constexpr s32 PrivClassOfSmall(std::size_t aSize)
	{
		return aSize <= 4 ? 0 : aSize <= 8 ? 1 : static_cast<s32>((aSize - 1) / 16 + 2);
	}
	struct QC_ClassTables
	{
		u8 myClassOfQuarter[1024 / 4 + 1];
		u16 myStride[ourClassCount];
		u16 myBatch[ourClassCount];
	};
	// A batch is about 4 KB of a class, 1 to 64 blocks: a thread keeps at
	// most two of each class.
	constexpr std::size_t ourBatchBytes = 4096;
	constexpr QC_ClassTables PrivMakeClassTables()
	{
		QC_ClassTables tables{};
		for (std::size_t quarter = 0; quarter <= 1024 / 4; ++quarter)
			tables.myClassOfQuarter[quarter] = static_cast<u8>(PrivClassOfSmall(quarter * 4));
		for (s32 sizeClass = 0; sizeClass < ourClassCount; ++sizeClass)
		{
			std::size_t size = sizeClass == 0 ? 4 : sizeClass == 1 ? 8 : sizeClass < ourLargeClassBase ? std::size_t(sizeClass - 1) * 16
				: 1024 + std::size_t(sizeClass - ourLargeClassBase + 1) * 64;
			std::size_t stride = size < ourBlockAlignment ? ourBlockAlignment : size;
			std::size_t batch = ourBatchBytes / stride;
			tables.myStride[sizeClass] = static_cast<u16>(stride);
			tables.myBatch[sizeClass] = static_cast<u16>(batch < 1 ? 1 : batch > 64 ? 64 : batch);
		}
		return tables;
	}
	constexpr QC_ClassTables ourClassTables = PrivMakeClassTables();
	static_assert(ourClassTables.myStride[ourClassCount - 1] == ourLargestClassSize, "the last class holds the largest blocks");

	// Class of a request of at most ourLargestClassSize bytes.
	inline s32 PrivClassOf(std::size_t aSize)
	{
		if (aSize <= 1024)
			return ourClassTables.myClassOfQuarter[(aSize + 3) >> 2];
		return static_cast<s32>((aSize - 1025) >> 6) + ourLargeClassBase;
	}

	enum CacheState : u8
	{
		CACHE_UNREGISTERED = 0, // no slow call yet: every room is 0
		CACHE_LIVE = 1,         // registered for the thread's end
		CACHE_ENDED = 2,        // given back at the thread's end, or no key: every room stays 0
	};

	// The calling thread's cache: zero-filled from the thread's first
	// instruction, nothing to construct or destroy.
	struct QC_ThreadCache
	{
		void* myHeads[ourClassCount];
		void* mySpares[ourClassCount]; // a full batch, or null
		// Blocks of a page not handed out yet that this thread carves from
		// (at most a batch), so that new blocks are not touched before use.
		u8* myUncarved[ourClassCount];
		u8* myUncarvedEnd[ourClassCount];
		u16 myRooms[ourClassCount];
		CacheState myState;
	};
	// The empty braces make the zero fill a constant initializer for every
	// compiler (clang refuses members left without one under constinit).
	constinit thread_local QC_ThreadCache locThreadCache{};
	pthread_key_t ourCacheKey;
	bool ourCacheKeyFlag = false;

	std::atomic<bool> ourTempMemoryFlag{false};
	std::atomic<QC_OutOfMemoryHandler> ourOutOfMemoryHandler{nullptr};

	bool PrivHeapRequested()
	{
#ifdef TVN_C_HEAP
		return true;
#else
		const char* value = std::getenv("TVN_HEAP");
		return value && std::strcmp(value, "1") == 0;
#endif
	}

	// Caller holds the allocator lock.
	Mode PrivDecideModeLocked()
	{
		Mode mode = static_cast<Mode>(ourMode.load(std::memory_order_relaxed));
		if (mode != MODE_UNDECIDED)
			return mode;
		mode = MODE_HEAP;
		if (!PrivHeapRequested())
		{
			void* reserved = mmap(nullptr, ourRegionPageCount * ourPageSize + ourPageSize, PROT_NONE,
				MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
			if (reserved != MAP_FAILED)
			{
				std::uintptr_t base = (reinterpret_cast<std::uintptr_t>(reserved) + ourPageSize - 1) & ~(ourPageSize - 1);
				ourRegion = reinterpret_cast<u8*>(base);
				ourUncommittedPageCount = ourRegionPageCount;
				mode = MODE_PAGES;
			}
		}
		ourMode.store(mode, std::memory_order_release);
		return mode;
	}

	Mode PrivMode()
	{
		Mode mode = static_cast<Mode>(ourMode.load(std::memory_order_acquire));
		if (mode == MODE_UNDECIDED)
		{
			QT_MutexLock lock(QC_GetAllocatorMutex());
			mode = PrivDecideModeLocked();
		}
		return mode;
	}

	bool PrivInRegion(const void* aAddress)
	{
		std::uintptr_t address = reinterpret_cast<std::uintptr_t>(aAddress);
		std::uintptr_t base = reinterpret_cast<std::uintptr_t>(ourRegion);
		return ourRegion && address >= base && address - base < ourRegionPageCount * ourPageSize;
	}

	std::size_t PrivPageIndex(const void* aAddress)
	{
		return (reinterpret_cast<std::uintptr_t>(aAddress) - reinterpret_cast<std::uintptr_t>(ourRegion)) / ourPageSize;
	}

	// Caller holds the allocator lock. Null when the region is used up or the
	// system refuses to commit the page.
	u8* PrivCommitPage(s8 aPageMark)
	{
		if (ourUncommittedPageCount == 0)
			return nullptr;
		std::size_t index = ourUncommittedPageCount - 1;
		u8* page = ourRegion + index * ourPageSize;
		if (mprotect(page, ourPageSize, PROT_READ | PROT_WRITE) != 0)
			return nullptr;
		ourUncommittedPageCount = index;
		ourPageMap[index] = aPageMark;
		return page;
	}

	void PrivWriteErrorOutput(const char* aText)
	{
		(void)QF_WriteFully(STDERR_FILENO, aText, std::strlen(aText));
	}

	// A block of a temporary arena reached the heap's release: either another
	// thread released it or it was given to operator delete. Handing it on
	// would corrupt the heap, so the process stops here.
	[[noreturn]] void PrivStopOnForeignRelease(const void* aBlock)
	{
		QT_MutexUnlockAll release(QC_GetAllocatorMutex());
		char line[160];
		std::snprintf(line, sizeof(line),
			"Block %p of a temporary arena released outside its own thread's arena\n", aBlock);
		PrivWriteErrorOutput(line);
		QC_ERROR("Block %p of a temporary arena released outside its own thread's arena", aBlock);
		std::abort();
	}

	void* PrivAllocAligned(std::size_t aSize, std::size_t aAlignment)
	{
		if (aAlignment <= ourBlockAlignment)
			return QC_Malloc(aSize);
		void* block = nullptr;
		{
			QT_MutexLock lock(QC_GetAllocatorMutex());
			if (posix_memalign(&block, aAlignment, aSize ? aSize : 1) != 0 || !block)
				QC_OutOfMemory();
		}
		std::memset(block, 0xCD, aSize);
		return block;
	}

	// Runs when a thread that had an arena ends. An empty arena goes back for
	// the next thread; one still in use is kept out of reach, as blocks in it
	// may still be referenced.
	void PrivReleaseArena(void* aPage)
	{
		QC_ThreadLocalBlock& threadBlock = QC_GetThreadLocalBlock();
		u32 inUse = threadBlock.myArena == aPage ? threadBlock.myArenaTopPosition : 0;
		{
			QT_MutexLock lock(QC_GetAllocatorMutex());
			if (inUse == 0)
			{
				*reinterpret_cast<u8**>(aPage) = ourFreeArenaPages;
				ourFreeArenaPages = static_cast<u8*>(aPage);
			}
		}
		if (threadBlock.myArena == aPage)
		{
			threadBlock.myArena = nullptr;
			threadBlock.myArenaTopBlock = nullptr;
			threadBlock.myArenaTopPosition = 0;
		}
		if (inUse != 0)
			QC_ERROR("A thread ended with %u bytes of its temporary arena in use", inUse);
	}

	bool PrivAcquireArena(QC_ThreadLocalBlock& aThreadBlock)
	{
		QT_MutexLock lock(QC_GetAllocatorMutex());
		if (PrivDecideModeLocked() != MODE_PAGES)
			return false;
		u8* page = ourFreeArenaPages;
		if (page)
			ourFreeArenaPages = *reinterpret_cast<u8**>(page);
		else
			page = PrivCommitPage(ourArenaPageMark);
		if (!page)
			return false;
		if (!ourArenaKeyFlag)
			ourArenaKeyFlag = pthread_key_create(&ourArenaKey, PrivReleaseArena) == 0;
		if (ourArenaKeyFlag)
			pthread_setspecific(ourArenaKey, page);
		aThreadBlock.myArena = page;
		aThreadBlock.myArenaTopBlock = nullptr;
		aThreadBlock.myArenaTopPosition = 0;
		return true;
	}

	QC_ArenaHeader* PrivHeader(u8* aPayload)
	{
		return reinterpret_cast<QC_ArenaHeader*>(aPayload - sizeof(QC_ArenaHeader));
	}

	void PrivArenaRelease(QC_ThreadLocalBlock& aThreadBlock, u8* aPayload)
	{
		if (aPayload != aThreadBlock.myArenaTopBlock)
		{
			PrivHeader(aPayload)->mySize = ourFreedBlockSize;
			return;
		}
		// The top goes down past every block below that was already freed.
		u8* block = aPayload;
		do
		{
			block = PrivHeader(block)->myPreviousTopBlock;
			if (!block)
			{
				aThreadBlock.myArenaTopBlock = nullptr;
				aThreadBlock.myArenaTopPosition = 0;
				return;
			}
		} while (PrivHeader(block)->mySize == ourFreedBlockSize);
		aThreadBlock.myArenaTopBlock = block;
		u8* end = reinterpret_cast<u8*>(PrivHeader(block)) + PrivHeader(block)->mySize;
		aThreadBlock.myArenaTopPosition = static_cast<u32>(end - aThreadBlock.myArena);
	}

	std::uintptr_t PrivReadStackTop()
	{
		pthread_attr_t attributes;
		if (pthread_getattr_np(pthread_self(), &attributes) != 0)
			return 0;
		void* low = nullptr;
		std::size_t size = 0;
		int result = pthread_attr_getstack(&attributes, &low, &size);
		pthread_attr_destroy(&attributes);
		return result == 0 ? reinterpret_cast<std::uintptr_t>(low) + size : 0;
	}
}

s32 QC_GetSizeClass(std::size_t aSize, std::size_t* aRoundedSize)
{
	if (aSize > ourLargestClassSize)
	{
		if (aRoundedSize)
			*aRoundedSize = aSize;
		return -1;
	}
	s32 sizeClass = PrivClassOf(aSize);
	if (aRoundedSize)
		*aRoundedSize = sizeClass == 0 ? 4 : sizeClass == 1 ? 8 : ourClassTables.myStride[sizeClass];
	return sizeClass;
}

namespace
{
	void*& PrivNext(void* aBlock)
	{
		return *static_cast<void**>(aBlock);
	}

	void*& PrivNextBatch(void* aBatch)
	{
		return static_cast<void**>(aBatch)[1];
	}

	// Caller holds the allocator lock. The class's next block not handed
	// out yet, of a new page when the newest has none left; null when no
	// page can be committed.
	u8* PrivUncarvedLocked(s32 aSizeClass, std::size_t aStride)
	{
		u8* block = ourUncarved[aSizeClass];
		if (!block || block == ourUncarvedEnd[aSizeClass])
		{
			block = PrivCommitPage(static_cast<s8>(aSizeClass + 1));
			if (block)
				ourUncarvedEnd[aSizeClass] = block + (ourPageSize / aStride) * aStride;
		}
		return block;
	}

	// Caller holds the allocator lock and the mode is MODE_PAGES. Freed
	// blocks first (the last freed first; when they run out, a whole batch
	// becomes the list of freed blocks), then the newest page's blocks in
	// address order, then a new page. The remainder of a page, if any, stays
	// unused. Null when no page can be committed.
	void* PrivTakeBlockLocked(s32 aSizeClass)
	{
		void* head = ourFreeLists[aSizeClass];
		if (!head && ourFreeBatches[aSizeClass])
		{
			head = ourFreeBatches[aSizeClass];
			ourFreeBatches[aSizeClass] = PrivNextBatch(head);
		}
		if (head)
		{
			ourFreeLists[aSizeClass] = PrivNext(head);
			return head;
		}
		const std::size_t stride = ourClassTables.myStride[aSizeClass];
		u8* block = PrivUncarvedLocked(aSizeClass, stride);
		if (!block)
			return nullptr;
		ourUncarved[aSizeClass] = block + stride;
		return block;
	}

	// Caller holds the allocator lock.
	void PrivPushBatchLocked(s32 aSizeClass, void* aBatch)
	{
		PrivNextBatch(aBatch) = ourFreeBatches[aSizeClass];
		ourFreeBatches[aSizeClass] = aBatch;
	}

	// Caller holds the allocator lock, the mode is MODE_PAGES and the
	// class's shared list of freed blocks is empty. Gives the thread up to a
	// batch of the newest page's blocks not handed out yet (from a new page
	// when that has none), without touching them, and returns the first.
	// Null when no page can be committed.
	void* PrivTakeUncarvedLocked(QC_ThreadCache& aCache, s32 aSizeClass)
	{
		const std::size_t stride = ourClassTables.myStride[aSizeClass];
		u8* block = PrivUncarvedLocked(aSizeClass, stride);
		if (!block)
			return nullptr;
		std::size_t count = static_cast<std::size_t>(ourUncarvedEnd[aSizeClass] - block) / stride;
		if (count > ourClassTables.myBatch[aSizeClass])
			count = ourClassTables.myBatch[aSizeClass];
		ourUncarved[aSizeClass] = block + count * stride;
		aCache.myUncarved[aSizeClass] = block + stride;
		aCache.myUncarvedEnd[aSizeClass] = block + count * stride;
		return block;
	}

	// The key destructor of a thread whose cache is registered: its blocks go
	// back to the shared state, and its later calls take the lock.
	void PrivReturnThreadCache(void* aCache)
	{
		QC_ThreadCache& cache = *static_cast<QC_ThreadCache*>(aCache);
		QT_MutexLock lock(QC_GetAllocatorMutex());
		for (s32 sizeClass = 0; sizeClass < ourClassCount; ++sizeClass)
		{
			if (cache.mySpares[sizeClass])
				PrivPushBatchLocked(sizeClass, cache.mySpares[sizeClass]);
			u32 count = ourClassTables.myBatch[sizeClass] - cache.myRooms[sizeClass];
			if (count == ourClassTables.myBatch[sizeClass])
				PrivPushBatchLocked(sizeClass, cache.myHeads[sizeClass]);
			else if (count != 0)
			{
				void* last = cache.myHeads[sizeClass];
				while (PrivNext(last))
					last = PrivNext(last);
				PrivNext(last) = ourFreeLists[sizeClass];
				ourFreeLists[sizeClass] = cache.myHeads[sizeClass];
			}
			for (u8* block = cache.myUncarved[sizeClass]; block != cache.myUncarvedEnd[sizeClass];
				 block += ourClassTables.myStride[sizeClass])
			{
				PrivNext(block) = ourFreeLists[sizeClass];
				ourFreeLists[sizeClass] = block;
			}
			cache.myHeads[sizeClass] = nullptr;
			cache.mySpares[sizeClass] = nullptr;
			cache.myUncarved[sizeClass] = nullptr;
			cache.myUncarvedEnd[sizeClass] = nullptr;
			cache.myRooms[sizeClass] = 0;
		}
		cache.myState = CACHE_ENDED;
	}

	// Caller holds the allocator lock. A thread's first slow call opens its
	// cache, once its end can be caught.
	void PrivRegisterThreadCacheLocked(QC_ThreadCache& aCache)
	{
		if (aCache.myState != CACHE_UNREGISTERED)
			return;
		if (!ourCacheKeyFlag)
			ourCacheKeyFlag = pthread_key_create(&ourCacheKey, PrivReturnThreadCache) == 0;
		if (!ourCacheKeyFlag || pthread_setspecific(ourCacheKey, &aCache) != 0)
		{
			aCache.myState = CACHE_ENDED;
			return;
		}
		for (s32 sizeClass = 0; sizeClass < ourClassCount; ++sizeClass)
			aCache.myRooms[sizeClass] = ourClassTables.myBatch[sizeClass];
		aCache.myState = CACHE_LIVE;
	}

	// Any request under the lock: the C heap's, or a class block in MODE_HEAP
	// or before the mode is decided.
	[[gnu::noinline]] void* PrivMallocLocked(std::size_t aSize)
	{
		QT_MutexLock lock(QC_GetAllocatorMutex());
		void* block = QC_SmallBlockAlloc(aSize);
		if (!block)
			QC_OutOfMemory();
		return block;
	}

	[[gnu::noinline]] void PrivFreeLocked(void* aBlock)
	{
		QT_MutexLock lock(QC_GetAllocatorMutex());
		QC_SmallBlockFree(aBlock);
	}

	// A class block for a thread whose list of the class is empty: the batch
	// aside becomes the list, or else the thread's next uncarved block is
	// taken; without either, a batch or the shared freed blocks come from the
	// shared state under the lock, and without those new blocks of a page.
	// Ends the process when no page is left. Out of line, as the other slow
	// paths, so that the fast paths save no registers.
	[[gnu::noinline]] void* PrivRefillThreadCache(QC_ThreadCache& aCache, s32 aSizeClass)
	{
		void* list = aCache.mySpares[aSizeClass];
		if (list)
			aCache.mySpares[aSizeClass] = nullptr;
		else if (aCache.myUncarved[aSizeClass] != aCache.myUncarvedEnd[aSizeClass])
		{
			u8* block = aCache.myUncarved[aSizeClass];
			aCache.myUncarved[aSizeClass] = block + ourClassTables.myStride[aSizeClass];
			return block;
		}
		else
		{
			QT_MutexLock lock(QC_GetAllocatorMutex());
			PrivRegisterThreadCacheLocked(aCache);
			if (aCache.myState != CACHE_LIVE)
			{
				void* block = PrivTakeBlockLocked(aSizeClass);
				if (!block)
					QC_OutOfMemory();
				return block;
			}
			list = ourFreeBatches[aSizeClass];
			if (list)
				ourFreeBatches[aSizeClass] = PrivNextBatch(list);
			else if (ourFreeLists[aSizeClass])
			{
				// Blocks left by ended threads or freed under the lock: up
				// to a batch of them (a walk, but a rare one).
				list = ourFreeLists[aSizeClass];
				ourFreeLists[aSizeClass] = nullptr;
				u32 count = 1;
				void* last = list;
				while (count < ourClassTables.myBatch[aSizeClass] && PrivNext(last))
				{
					last = PrivNext(last);
					++count;
				}
				ourFreeLists[aSizeClass] = PrivNext(last);
				PrivNext(last) = nullptr;
				aCache.myHeads[aSizeClass] = PrivNext(list);
				aCache.myRooms[aSizeClass] = static_cast<u16>(ourClassTables.myBatch[aSizeClass] - (count - 1));
				return list;
			}
			else
			{
				void* block = PrivTakeUncarvedLocked(aCache, aSizeClass);
				if (!block)
					QC_OutOfMemory();
				return block;
			}
		}
		aCache.myHeads[aSizeClass] = PrivNext(list);
		aCache.myRooms[aSizeClass] = 1;
		return list;
	}

	// A class block for a thread whose list of the class is full, or not
	// open yet: the full list is put aside, the batch that was aside going to
	// the shared state under the lock (or the cache is opened under the
	// lock), and the block starts the new list. Where the thread has no
	// cache, the block is freed under the lock.
	[[gnu::noinline]] void PrivFreeToFullThreadCache(QC_ThreadCache& aCache, s32 aSizeClass, void* aBlock)
	{
		if (aCache.myState == CACHE_LIVE)
		{
			if (aCache.mySpares[aSizeClass])
			{
				QT_MutexLock lock(QC_GetAllocatorMutex());
				PrivPushBatchLocked(aSizeClass, aCache.mySpares[aSizeClass]);
			}
			aCache.mySpares[aSizeClass] = aCache.myHeads[aSizeClass];
			aCache.myHeads[aSizeClass] = nullptr;
			aCache.myRooms[aSizeClass] = ourClassTables.myBatch[aSizeClass];
		}
		else
		{
			QT_MutexLock lock(QC_GetAllocatorMutex());
			PrivRegisterThreadCacheLocked(aCache);
			if (aCache.myState != CACHE_LIVE)
			{
				PrivNext(aBlock) = ourFreeLists[aSizeClass];
				ourFreeLists[aSizeClass] = aBlock;
				return;
			}
		}
		PrivNext(aBlock) = aCache.myHeads[aSizeClass];
		aCache.myHeads[aSizeClass] = aBlock;
		--aCache.myRooms[aSizeClass];
	}
}

void* QC_SmallBlockAlloc(std::size_t aSize)
{
	if (PrivDecideModeLocked() == MODE_HEAP || aSize > ourLargestClassSize)
		return std::malloc(aSize ? aSize : 1);
	return PrivTakeBlockLocked(PrivClassOf(aSize));
}

void QC_SmallBlockFree(void* aBlock)
{
	if (PrivDecideModeLocked() == MODE_PAGES && PrivInRegion(aBlock))
	{
		s8 mark = ourPageMap[PrivPageIndex(aBlock)];
		if (mark <= 0)
			PrivStopOnForeignRelease(aBlock);
		s32 sizeClass = mark - 1;
		*static_cast<void**>(aBlock) = ourFreeLists[sizeClass];
		ourFreeLists[sizeClass] = aBlock;
		return;
	}
	std::free(aBlock);
}

QT_Mutex& QC_GetAllocatorMutex()
{
	// Built in static storage: creating it must not allocate, as the first
	// allocation of the program is what creates it.
	alignas(QT_Mutex) static unsigned char ourStorage[sizeof(QT_Mutex)];
	static QT_Mutex* ourMutex = new (ourStorage) QT_Mutex(0);
	return *ourMutex;
}

bool QC_IsHeapMode()
{
	return PrivMode() == MODE_HEAP;
}

void QC_SetOutOfMemoryHandler(QC_OutOfMemoryHandler aHandler)
{
	ourOutOfMemoryHandler.store(aHandler);
}

void QC_OutOfMemory()
{
	if (QC_OutOfMemoryHandler handler = ourOutOfMemoryHandler.load())
		handler();
	PrivWriteErrorOutput("There is not enough memory available to run this program. "
		"Quit one or more programs, and then try again.\n");
	_exit(EXIT_FAILURE);
}

void* QC_Malloc(std::size_t aSize)
{
	void* block = QC_MallocForOverwrite(aSize);
	std::memset(block, 0xCD, aSize);
	return block;
}

void* QC_MallocForOverwrite(std::size_t aSize)
{
	void* block;
	if (aSize <= ourLargestClassSize && ourMode.load(std::memory_order_relaxed) == MODE_PAGES)
	{
		s32 sizeClass = PrivClassOf(aSize);
		QC_ThreadCache& cache = locThreadCache;
		block = cache.myHeads[sizeClass];
		if (block)
		{
			cache.myHeads[sizeClass] = PrivNext(block);
			++cache.myRooms[sizeClass];
		}
		else
			block = PrivRefillThreadCache(cache, sizeClass);
	}
	else
		block = PrivMallocLocked(aSize);
	return block;
}

void QC_Free(void* aBlock)
{
	if (!aBlock)
		return;
	// The acquire pairs with the release of the mode's decision, which
	// follows the region's reservation.
	if (ourMode.load(std::memory_order_acquire) == MODE_PAGES && PrivInRegion(aBlock))
	{
		s8 mark = ourPageMap[PrivPageIndex(aBlock)];
		if (mark > 0)
		{
			s32 sizeClass = mark - 1;
			QC_ThreadCache& cache = locThreadCache;
			if (cache.myRooms[sizeClass] == 0)
			{
				PrivFreeToFullThreadCache(cache, sizeClass, aBlock);
				return;
			}
			PrivNext(aBlock) = cache.myHeads[sizeClass];
			cache.myHeads[sizeClass] = aBlock;
			--cache.myRooms[sizeClass];
			return;
		}
	}
	PrivFreeLocked(aBlock);
}

void* QC_TempAlloc(std::size_t aSize)
{
	if (!ourTempMemoryFlag.load(std::memory_order_relaxed) || aSize > ourPageSize || PrivMode() != MODE_PAGES)
		return QC_Malloc(aSize);
	QC_ThreadLocalBlock& threadBlock = QC_GetThreadLocalBlock();
	if (!threadBlock.myArena && !PrivAcquireArena(threadBlock))
		return QC_Malloc(aSize);
	std::size_t payload = ((aSize ? aSize : 1) + 15) & ~std::size_t(15);
	std::size_t need = sizeof(QC_ArenaHeader) + payload;
	if (need > ourPageSize - threadBlock.myArenaTopPosition)
		return QC_Malloc(aSize);
	QC_ArenaHeader* header = reinterpret_cast<QC_ArenaHeader*>(threadBlock.myArena + threadBlock.myArenaTopPosition);
	header->myMarker = ourArenaMarker;
	header->mySize = static_cast<u32>(need);
	header->myPreviousTopBlock = threadBlock.myArenaTopBlock;
	u8* block = reinterpret_cast<u8*>(header + 1);
	threadBlock.myArenaTopBlock = block;
	threadBlock.myArenaTopPosition += static_cast<u32>(need);
	return block;
}

void QC_TempFree(void* aBlock)
{
	if (!aBlock)
		return;
	QC_ThreadLocalBlock& threadBlock = QC_GetThreadLocalBlock();
	if (QC_IsInTempArena(aBlock))
		PrivArenaRelease(threadBlock, static_cast<u8*>(aBlock));
	else
		QC_Free(aBlock);
}

bool QC_IsTempMemory(const void* aAddress)
{
	if (!ourTempMemoryFlag.load(std::memory_order_relaxed))
		return false;
	QC_ThreadLocalBlock& threadBlock = QC_GetThreadLocalBlock();
	std::uintptr_t stackPosition = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
	if (!threadBlock.myStackTop)
		threadBlock.myStackTop = PrivReadStackTop();
	std::uintptr_t address = reinterpret_cast<std::uintptr_t>(aAddress);
	if (address && address >= stackPosition && address < threadBlock.myStackTop)
		return true;
	return QC_IsInTempArena(aAddress);
}

bool QC_IsInTempArena(const void* aAddress)
{
	const u8* arena = QC_GetThreadLocalBlock().myArena;
	const u8* address = static_cast<const u8*>(aAddress);
	return arena && address >= arena && address < arena + ourPageSize;
}

bool QC_IsTempMemoryEnabled()
{
	return ourTempMemoryFlag.load(std::memory_order_relaxed);
}

void QC_EnableTempMemory()
{
	ourTempMemoryFlag.store(true, std::memory_order_relaxed);
}

void* QC_AllocateForOwner(const void* aOwner, std::size_t aSize)
{
	if (QC_IsTempMemory(aOwner))
		return QC_TempAlloc(aSize);
	return QC_Malloc(aSize);
}

void* QC_AllocFor(const void* aOwner, std::size_t aSize, const char*, s32)
{
	return QC_AllocateForOwner(aOwner, aSize);
}

void QC_CopyCString(char** aString, const char* aSource)
{
	// The copy is made before the old string is freed, so that a string may
	// be copied onto itself.
	char* copy = nullptr;
	if (aSource)
	{
		std::size_t length = std::strlen(aSource) + 1;
		copy = static_cast<char*>(QC_Malloc(length));
		std::memcpy(copy, aSource, length);
	}
	QC_Free(*aString);
	*aString = copy;
}

void QC_DeleteCString(char** aString)
{
	QC_Free(*aString);
	*aString = nullptr;
}

void QC_FreeOwned(void** aBlock)
{
	QC_Free(*aBlock);
}

// The global allocation functions, every form. The nothrow forms never
// return null either: out of memory ends the process.
void* operator new(std::size_t aSize) { return QC_Malloc(aSize); }
void* operator new[](std::size_t aSize) { return QC_Malloc(aSize); }
void* operator new(std::size_t aSize, const std::nothrow_t&) noexcept { return QC_Malloc(aSize); }
void* operator new[](std::size_t aSize, const std::nothrow_t&) noexcept { return QC_Malloc(aSize); }
void* operator new(std::size_t aSize, std::align_val_t aAlignment) { return PrivAllocAligned(aSize, static_cast<std::size_t>(aAlignment)); }
void* operator new[](std::size_t aSize, std::align_val_t aAlignment) { return PrivAllocAligned(aSize, static_cast<std::size_t>(aAlignment)); }
void* operator new(std::size_t aSize, std::align_val_t aAlignment, const std::nothrow_t&) noexcept { return PrivAllocAligned(aSize, static_cast<std::size_t>(aAlignment)); }
void* operator new[](std::size_t aSize, std::align_val_t aAlignment, const std::nothrow_t&) noexcept { return PrivAllocAligned(aSize, static_cast<std::size_t>(aAlignment)); }

void operator delete(void* aBlock) noexcept { QC_Free(aBlock); }
void operator delete[](void* aBlock) noexcept { QC_Free(aBlock); }
void operator delete(void* aBlock, const std::nothrow_t&) noexcept { QC_Free(aBlock); }
void operator delete[](void* aBlock, const std::nothrow_t&) noexcept { QC_Free(aBlock); }
void operator delete(void* aBlock, std::size_t) noexcept { QC_Free(aBlock); }
void operator delete[](void* aBlock, std::size_t) noexcept { QC_Free(aBlock); }
void operator delete(void* aBlock, std::align_val_t) noexcept { QC_Free(aBlock); }
void operator delete[](void* aBlock, std::align_val_t) noexcept { QC_Free(aBlock); }
void operator delete(void* aBlock, std::size_t, std::align_val_t) noexcept { QC_Free(aBlock); }
void operator delete[](void* aBlock, std::size_t, std::align_val_t) noexcept { QC_Free(aBlock); }
void operator delete(void* aBlock, std::align_val_t, const std::nothrow_t&) noexcept { QC_Free(aBlock); }
void operator delete[](void* aBlock, std::align_val_t, const std::nothrow_t&) noexcept { QC_Free(aBlock); }
