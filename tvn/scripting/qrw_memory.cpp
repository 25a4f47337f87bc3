// The interpreter's memory on the engine allocator (see qrw_file.h for the
// block header and the totals).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "qrw_file.h"

#include "QC_Memory.h"
#include "QT_Mutex.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace
{
	constexpr u32 GUARD_WORD = 0xDEAFBABE;

	struct BlockHeader
	{
		u64 mySize;
		u32 myGuard;
		u32 myReserved;
	};
	static_assert(sizeof(BlockHeader) == 16, "the header keeps the engine's 16-byte alignment");

	std::atomic<u64> ourBytes{0};
	std::atomic<u64> ourBlocks{0};
	std::atomic<u64> ourEver{0};
	bool ourInstalledFlag = false;

	BlockHeader* HeaderOf(void* aBlock)
	{
		return static_cast<BlockHeader*>(aBlock) - 1;
	}

	void* DomainMalloc(void*, std::size_t aSize)
	{
		return qrw_malloc(aSize);
	}

	void* DomainCalloc(void*, std::size_t aCount, std::size_t anElementSize)
	{
		return qrw_calloc(aCount, anElementSize);
	}

	void* DomainRealloc(void*, void* aBlock, std::size_t aSize)
	{
		return qrw_realloc(aBlock, aSize);
	}

	void DomainFree(void*, void* aBlock)
	{
		qrw_free(aBlock);
	}
}

qrw_totals qrw_gettotals()
{
	qrw_totals totals;
	totals.myBytes = ourBytes.load(std::memory_order_relaxed);
	totals.myBlocks = ourBlocks.load(std::memory_order_relaxed);
	totals.myEver = ourEver.load(std::memory_order_relaxed);
	return totals;
}

void* qrw_malloc(std::size_t aSize)
{
	if (aSize > SIZE_MAX - sizeof(BlockHeader))
		return nullptr;
	// The engine allocator without its fatal out-of-memory path: a script
	// that asks for more than the system gives gets a MemoryError instead of
	// ending the program.
	BlockHeader* header;
	{
		QT_MutexLock lock(QC_GetAllocatorMutex());
		header = static_cast<BlockHeader*>(QC_SmallBlockAlloc(aSize + sizeof(BlockHeader)));
	}
	if (!header)
		return nullptr;
	header->mySize = aSize;
	header->myGuard = GUARD_WORD;
	header->myReserved = 0;
	ourBytes.fetch_add(aSize + sizeof(BlockHeader), std::memory_order_relaxed);
	ourBlocks.fetch_add(1, std::memory_order_relaxed);
	ourEver.fetch_add(1, std::memory_order_relaxed);
	return header + 1;
}

void* qrw_calloc(std::size_t aCount, std::size_t anElementSize)
{
	if (anElementSize != 0 && aCount > SIZE_MAX / anElementSize)
		return nullptr;
	std::size_t size = aCount * anElementSize;
	void* block = qrw_malloc(size);
	if (block)
		std::memset(block, 0, size);
	return block;
}

void* qrw_realloc(void* aBlock, std::size_t aSize)
{
	if (!aBlock)
		return qrw_malloc(aSize);
	u64 oldSize = HeaderOf(aBlock)->mySize;
	if (oldSize >= aSize)
		return aBlock;
	void* block = qrw_malloc(aSize);
	if (!block)
		return nullptr;
	if (oldSize != 0)
		std::memcpy(block, aBlock, oldSize);
	qrw_free(aBlock);
	return block;
}

void qrw_free(void* aBlock)
{
	if (!aBlock)
		return;
	BlockHeader* header = HeaderOf(aBlock);
	ourBytes.fetch_sub(header->mySize + sizeof(BlockHeader), std::memory_order_relaxed);
	ourBlocks.fetch_sub(1, std::memory_order_relaxed);
	QC_Free(header);
}

void qrw_installallocator()
{
	if (ourInstalledFlag)
		return;
	ourInstalledFlag = true;
	PyMemAllocatorEx allocator = {nullptr, DomainMalloc, DomainCalloc, DomainRealloc, DomainFree};
	PyMem_SetAllocator(PYMEM_DOMAIN_RAW, &allocator);
	PyMem_SetAllocator(PYMEM_DOMAIN_MEM, &allocator);
	PyMem_SetAllocator(PYMEM_DOMAIN_OBJ, &allocator);
}
