// The allocator against the C heap: small blocks through the size classes
// (QC_Malloc, which also fills with 0xCD) and through malloc, with and
// without the same fill; and the temporary arena against both for blocks
// taken and released in stack order. Each runs on 1 and 4 threads.
#include "QC_Memory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace
{
	constexpr int ourBatch = 64;
	constexpr int ourNesting = 16;

	const char* ModeLabel()
	{
		return QC_IsHeapMode() ? "C heap mode" : "size-class mode";
	}

	void* FilledMalloc(std::size_t aSize)
	{
		void* block = std::malloc(aSize);
		std::memset(block, 0xCD, aSize);
		return block;
	}

	// A batch of blocks of one size, released in the order taken.
	template <void* (*Alloc)(std::size_t), void (*Free)(void*)>
	void SmallBlocks(benchmark::State& aState)
	{
		const std::size_t size = static_cast<std::size_t>(aState.range(0));
		void* blocks[ourBatch];
		for (auto _ : aState)
		{
			for (int i = 0; i < ourBatch; ++i)
				blocks[i] = Alloc(size);
			benchmark::DoNotOptimize(blocks);
			for (int i = 0; i < ourBatch; ++i)
				Free(blocks[i]);
		}
		aState.SetItemsProcessed(aState.iterations() * ourBatch);
		aState.SetLabel(ModeLabel());
	}

	// Nested blocks of growing sizes, released innermost first, as stack
	// containers take and release them.
	template <void* (*Alloc)(std::size_t), void (*Free)(void*)>
	void StackOrder(benchmark::State& aState)
	{
		QC_EnableTempMemory();
		const std::size_t size = static_cast<std::size_t>(aState.range(0));
		void* blocks[ourNesting];
		for (auto _ : aState)
		{
			for (int i = 0; i < ourNesting; ++i)
				blocks[i] = Alloc(size + static_cast<std::size_t>(i) * 8);
			benchmark::DoNotOptimize(blocks);
			for (int i = ourNesting - 1; i >= 0; --i)
				Free(blocks[i]);
		}
		aState.SetItemsProcessed(aState.iterations() * ourNesting);
		aState.SetLabel(ModeLabel());
	}

	void* TempAlloc(std::size_t aSize) { return QC_TempAlloc(aSize); }
}

BENCHMARK(SmallBlocks<QC_Malloc, QC_Free>)->Name("SizeClass")->RangeMultiplier(4)->Range(16, 4096)->Threads(1)->Threads(4);
BENCHMARK(SmallBlocks<std::malloc, std::free>)->Name("CHeap")->RangeMultiplier(4)->Range(16, 4096)->Threads(1)->Threads(4);
BENCHMARK(SmallBlocks<FilledMalloc, std::free>)->Name("CHeapFilled")->RangeMultiplier(4)->Range(16, 4096)->Threads(1)->Threads(4);

BENCHMARK(StackOrder<TempAlloc, QC_TempFree>)->Name("ArenaStack")->Arg(16)->Arg(256)->Threads(1)->Threads(4);
BENCHMARK(StackOrder<QC_Malloc, QC_Free>)->Name("SizeClassStack")->Arg(16)->Arg(256)->Threads(1)->Threads(4);
BENCHMARK(StackOrder<std::malloc, std::free>)->Name("CHeapStack")->Arg(16)->Arg(256)->Threads(1)->Threads(4);
