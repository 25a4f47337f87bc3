// Name hashing and random draws: both sit on hot paths (names are hashed on
// every data lookup by name; effects draw many random numbers per frame).
#include "QC_Hash.h"
#include "QC_Random.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
	void BM_HashStringShortName(benchmark::State& aState)
	{
		const char* name = "PLG_Support::myDataArray01";
		for (auto _ : aState)
			benchmark::DoNotOptimize(QC_HashString(name));
	}
	BENCHMARK(BM_HashStringShortName);

	void BM_HashBytes(benchmark::State& aState)
	{
		const std::string bytes(static_cast<std::size_t>(aState.range(0)), 'k');
		for (auto _ : aState)
			benchmark::DoNotOptimize(QC_HashBytes(bytes.data(), static_cast<s32>(bytes.size())));
		aState.SetBytesProcessed(aState.iterations() * aState.range(0));
	}
	BENCHMARK(BM_HashBytes)->Arg(16)->Arg(4096);

	void BM_RandomGetFloat(benchmark::State& aState)
	{
		QC_Random::Seed(1);
		for (auto _ : aState)
			benchmark::DoNotOptimize(QC_Random::GetFloat());
	}
	BENCHMARK(BM_RandomGetFloat);

	void BM_RandFloat01(benchmark::State& aState)
	{
		for (auto _ : aState)
			benchmark::DoNotOptimize(QC_RandFloat01());
	}
	BENCHMARK(BM_RandFloat01);
}
