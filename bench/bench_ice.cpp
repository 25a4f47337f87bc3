// Loading compiled data: every subsystem loads its ".ice" files at start-up
// and on each map load, so the load rate bounds those waits. The data set is
// written by tools/fixtures/make_ice.py: 2,000 unit records of 9 instances
// each (18,000 instances with references and one localised text per unit).
#include "Ice.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
	const u32 INSTANCES = 2000 * 9;

	// Compiled data names are lower-cased, so the set is opened relative to
	// its folder.
	void EnterDataFolder()
	{
		std::filesystem::current_path(TVN_DATA_FIXTURES);
	}

	void BM_IceCreateWorld(benchmark::State& aState)
	{
		EnterDataFolder();
		const u64 bytes = std::filesystem::file_size("bench_world.ice") + std::filesystem::file_size("bench_world.loc");
		for (auto _ : aState)
		{
			Ice* root = Ice::Create("bench_world.ice");
			if (!root)
			{
				aState.SkipWithError("bench_world.ice did not load");
				break;
			}
			benchmark::DoNotOptimize(root);
			Ice::Delete(root);
		}
		aState.SetBytesProcessed(s64(aState.iterations() * bytes));
		aState.counters["instances"] = benchmark::Counter(f64(aState.iterations()) * INSTANCES, benchmark::Counter::kIsRate);
	}
	BENCHMARK(BM_IceCreateWorld)->Unit(benchmark::kMillisecond);

	void BM_IceGetMemberLastUnitPath(benchmark::State& aState)
	{
		EnterDataFolder();
		Ice* root = Ice::Create("bench_world.ice");
		if (!root)
		{
			aState.SkipWithError("bench_world.ice did not load");
			return;
		}
		for (auto _ : aState)
			benchmark::DoNotOptimize(Ice::GetMemberValueFloat(Ice::FAIL_LOG, "unit01999.myTarget.myPosition.myZ", root));
		Ice::Delete(root);
	}
	BENCHMARK(BM_IceGetMemberLastUnitPath);
}
