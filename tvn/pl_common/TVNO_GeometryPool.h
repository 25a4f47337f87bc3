// Fixed-size item pools of the navigation mesh: edges (TVNO_Edge), cells
// (TVNO_EdgeTriangle) and polygons (TVNO_EdgePolygon) are created and
// destroyed in large numbers during a cut, so each comes from a pool of its
// own instead of the heap. A pool is a singly linked free list (the first
// word of a free item points to the next one), a count of items in use and
// the list of its chunks in ascending address order. A chunk is one heap
// block, over-allocated by 63 bytes and aligned up to 64 bytes; chunks are
// never freed, their memory is reused.
//
// The classes take their memory here through their own operator new and
// give it back through operator delete, so constructors and destructors run
// on pooled memory. Taking never fails: running out of memory is the
// allocator's fatal handling.
//
// Threads: the pools are process-wide and take no lock; one thread at a
// time builds and cuts meshes. A build without NDEBUG checks it: the thread
// that takes the first item owns the pool until the in-use count is back at
// 0, and a take or give from any other thread is reported as a failed
// assertion. Under AddressSanitizer a free item is poisoned (all but its
// link word), so a use after release is caught although the memory stays
// in the pool.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <cstddef>

class TVNO_GeometryPool
{
public:
	// Items of at least anItemSize bytes (rounded up to 16), anItemsPerChunk to
	// a chunk.
	TVNO_GeometryPool(const char* aName, std::size_t anItemSize, s32 anItemsPerChunk);
	// Frees the chunks (the process-wide pools are never destroyed). A pool
	// destroyed with items in use keeps its chunks and logs an error.
	~TVNO_GeometryPool();
	TVNO_GeometryPool(const TVNO_GeometryPool&) = delete;
	TVNO_GeometryPool& operator=(const TVNO_GeometryPool&) = delete;

	// The process-wide pools: 40000 edges, 10000 cells or 10000 polygons to a
	// chunk. Created on first use and never destroyed.
	static TVNO_GeometryPool& GetEdgePool();
	static TVNO_GeometryPool& GetTrianglePool();
	static TVNO_GeometryPool& GetPolygonPool();

	// An item of at least aSize bytes (an error line and null when aSize is
	// larger than the pool's items).
	[[nodiscard]] void* Take(std::size_t aSize);
	// Gives an item back. Null is ignored; an address that is not an item of
	// this pool is refused with an error line.
	void Give(void* anItem);

	s32 GetInUseCount() const { return myInUseCount; }
	s32 GetChunkCount() const { return myChunks.Count(); }
	std::size_t GetItemSize() const { return myItemSize; }
	// The address is the start of an item of one of this pool's chunks.
	bool IsItem(const void* anAddress) const;

private:
	struct FreeItem
	{
		FreeItem* myNext;
	};

	bool PrivAddChunk();
	void PrivCheckOwner(const char* anOperation);

	const char* myName;
	std::size_t myItemSize;
	s32 myItemsPerChunk;
	FreeItem* myFreeList = nullptr;
	s32 myInUseCount = 0;
	// Aligned chunk starts, ascending.
	QC_GrowingArray<u8*> myChunks;
	// The heap blocks behind the chunks, in allocation order.
	QC_GrowingArray<void*> myBlocks;
	// Thread that owns the pool while items are in use (0: none); checked only
	// without NDEBUG.
	u32 myOwnerThread = 0;
};
