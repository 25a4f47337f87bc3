/*
 * Hands out equal-sized memory items from large aligned chunks and takes them back through a
 * linked free list kept inside the unused items. Take pops the head and adds a chunk when the list
 * is empty; Give checks the address against the sorted chunk list and pushes the item back, so the
 * last one returned is the next one handed out. The in-use count decides whether the destructor
 * may free the blocks and, in debug builds, when another thread may become the owner.
 */
#include "TVNO_GeometryPool.h"

#include "QC_Assert.h"
#include "QC_Debug.h"
#include "QT_Thread.h"
#include "TVNO_Edge.h"
#include "TVNO_EdgePolygon.h"
#include "TVNO_EdgeTriangle.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro and Clang through __has_feature, which needs an
// #if of its own because other compilers cannot parse the call.
#define TVNO_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVNO_POOL_POISONS 1
#endif
#endif

#ifdef TVNO_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace
{
	const std::size_t locChunkAlignment = 64;

	// A free item keeps its link word readable; the rest is poisoned.
	void PoisonFreeItem(void* anItem, std::size_t anItemSize)
	{
#ifdef TVNO_POOL_POISONS
		ASAN_POISON_MEMORY_REGION(static_cast<u8*>(anItem) + sizeof(void*), anItemSize - sizeof(void*));
#else
		(void)anItem;
		(void)anItemSize;
#endif
	}

	void UnpoisonItem(void* anItem, std::size_t anItemSize)
	{
#ifdef TVNO_POOL_POISONS
		ASAN_UNPOISON_MEMORY_REGION(anItem, anItemSize);
#else
		(void)anItem;
		(void)anItemSize;
#endif
	}
}

// Item sizes are rounded up to a multiple of 16, so 100 bytes become (100 + 15) & ~15 = 112. As
// chunks start on 64 bytes, every item is then aligned to 16.
TVNO_GeometryPool::TVNO_GeometryPool(const char* aName, std::size_t anItemSize, s32 anItemsPerChunk)
	: myName(aName)
	, myItemSize((anItemSize < sizeof(FreeItem) ? sizeof(FreeItem) : anItemSize + 15) & ~std::size_t(15))
	, myItemsPerChunk(anItemsPerChunk > 0 ? anItemsPerChunk : 1)
{
	(void)myChunks.Init(16, 16);
	(void)myBlocks.Init(16, 16);
}

TVNO_GeometryPool::~TVNO_GeometryPool()
{
	if (myInUseCount != 0)
	{
		// Owners still hold pointers into the chunks, so leaking them is preferred to freeing
		// memory in use.
		QC_ERROR("The %s pool is destroyed with %d items in use; its chunks are kept", myName, myInUseCount);
		return;
	}
	for (s32 i = 0; i < myBlocks.Count(); ++i)
	{
		// Covers the same byte count that PrivAddChunk requested. The block is what must be
		// deleted, since its chunk may start up to 63 bytes further in.
		UnpoisonItem(myBlocks.GetData()[i], myItemSize * std::size_t(myItemsPerChunk) + locChunkAlignment - 1);
		::operator delete(myBlocks.GetData()[i]);
	}
}

TVNO_GeometryPool& TVNO_GeometryPool::GetEdgePool()
{
	// Never destroyed: chunks live as long as the process.
	static TVNO_GeometryPool* ourPool = new TVNO_GeometryPool("edge", sizeof(TVNO_Edge), 40000);
	return *ourPool;
}

TVNO_GeometryPool& TVNO_GeometryPool::GetTrianglePool()
{
	static TVNO_GeometryPool* ourPool = new TVNO_GeometryPool("cell", sizeof(TVNO_EdgeTriangle), 10000);
	return *ourPool;
}

TVNO_GeometryPool& TVNO_GeometryPool::GetPolygonPool()
{
	static TVNO_GeometryPool* ourPool = new TVNO_GeometryPool("polygon", sizeof(TVNO_EdgePolygon), 10000);
	return *ourPool;
}

// Returns raw memory for a constructor to fill. It is null when the request is too large or when
// no further chunk could be allocated.
void* TVNO_GeometryPool::Take(std::size_t aSize)
{
	if (aSize > myItemSize)
	{
		QC_ERROR("The %s pool's items hold %zu bytes, not %zu", myName, myItemSize, aSize);
		return nullptr;
	}
	PrivCheckOwner("take");
	if (!myFreeList && !PrivAddChunk())
		return nullptr;
	FreeItem* item = myFreeList;
	myFreeList = item->myNext;
	// The whole item must be opened before the caller constructs in it; until now only its link
	// word was accessible.
	UnpoisonItem(item, myItemSize);
	++myInUseCount;
	return item;
}

// The object must already be destroyed, because its first word is overwritten by the link. IsItem
// looks at the address alone, so each taken item is to be given back once.
void TVNO_GeometryPool::Give(void* anItem)
{
	if (!anItem)
		return;
	if (!IsItem(anItem))
	{
		QC_ERROR("The %s pool was given %p, which is none of its items", myName, anItem);
		return;
	}
	PrivCheckOwner("give");
	FreeItem* item = static_cast<FreeItem*>(anItem);
	item->myNext = myFreeList;
	myFreeList = item;
	PoisonFreeItem(item, myItemSize);
	--myInUseCount;
#ifndef NDEBUG
	// With nothing in use, the next thread to take an item becomes the owner.
	if (myInUseCount == 0)
		myOwnerThread = 0;
#endif
}

bool TVNO_GeometryPool::IsItem(const void* anAddress) const
{
	const u8* address = static_cast<const u8*>(anAddress);
	// The last chunk starting at or below the address.
	s32 low = 0;
	s32 high = myChunks.Count();
	// On exit, low is the number of chunks that start at or below the address.
	while (low < high)
	{
		const s32 middle = low + (high - low) / 2;
		if (myChunks.GetData()[middle] <= address)
			low = middle + 1;
		else
			high = middle;
	}
	if (low == 0)
		return false;
	const u8* chunk = myChunks.GetData()[low - 1];
	const std::size_t offset = std::size_t(address - chunk);
	// With items of 112 bytes, offset 224 is the start of item 2, while 230 leaves a remainder of
	// 6 and is refused. The first test rejects addresses in the gap behind a chunk.
	return offset < myItemSize * std::size_t(myItemsPerChunk) && offset % myItemSize == 0;
}

bool TVNO_GeometryPool::PrivAddChunk()
{
	const std::size_t bytes = myItemSize * std::size_t(myItemsPerChunk);
	u8* block = static_cast<u8*>(::operator new(bytes + locChunkAlignment - 1, std::nothrow));
	if (!block)
	{
		QC_ERROR("No memory for a chunk of %d %s items", myItemsPerChunk, myName);
		return false;
	}
	(void)myBlocks.Add(block);
	// Rounds up to the next multiple of 64: a block at 0x1010 gives 0x104F & ~63 = 0x1040. The 63
	// extra bytes make room for that shift.
	u8* chunk = reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(block) + locChunkAlignment - 1) & ~std::uintptr_t(locChunkAlignment - 1));
	// Items from the second on make the free list, in address order; the
	// first is handed out by the caller.
	FreeItem* next = nullptr;
	for (s32 i = myItemsPerChunk - 1; i >= 1; --i)
	{
		FreeItem* item = reinterpret_cast<FreeItem*>(chunk + std::size_t(i) * myItemSize);
		item->myNext = next;
		next = item;
		PoisonFreeItem(item, myItemSize);
	}
	FreeItem* first = reinterpret_cast<FreeItem*>(chunk);
	first->myNext = next;
	// The old head is overwritten, so this may run only while the free list is empty, as Take
	// ensures.
	myFreeList = first;
	if (!myChunks.InsertSorted(chunk, [](const u8* aChunk) { return aChunk; }))
		QC_ERROR("The %s pool cannot list its chunk %p", myName, static_cast<void*>(chunk));
	return true;
}

void TVNO_GeometryPool::PrivCheckOwner(const char* anOperation)
{
#ifndef NDEBUG
	const u32 thread = QT_GetCurrentThreadId();
	if (myOwnerThread == 0)
		myOwnerThread = thread;
	else if (myOwnerThread != thread)
	{
		QC_ERROR("The %s pool is used by thread %u while thread %u owns it (%s)", myName, thread, myOwnerThread, anOperation);
		QC_Assert(__FILE__, __LINE__, "one thread owns the geometry pools");
	}
#else
	(void)anOperation;
#endif
}
