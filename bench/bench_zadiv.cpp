// Zadiv compile and conversion throughput on a generated data set of 12,000
// top-level instances (unit types with nested members, references, an
// enumeration, a localised text and a script class list each).
#include "QC_Debug.h"
#include "ZadivCompiler.h"
#include "ZadivNameSpace.h"
#include "ZadivToIce.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
	constexpr int INSTANCE_COUNT = 12000;

	// Writes the data set once into a temporary folder, which becomes the
	// working folder; the file's size in bytes.
	size_t PrepareDataSet()
	{
		static size_t ourSize = 0;
		if (ourSize)
			return ourSize;
		std::string folder = (std::filesystem::temp_directory_path() / "tvn_bench_zadivXXXXXX").string();
		if (!mkdtemp(folder.data()))
			std::abort();
		std::filesystem::current_path(folder);
		std::ofstream("types.zadiv") << "TYPE Side\n{\n\tRed\n\tBlue\n}\n"
										"CLASS Vec\n{\n\tDECIMAL myX\n\tDECIMAL myY\n\tDECIMAL myZ\n}\n"
										"CLASS Unit\n{\n\tLOCTEXT myName\n\tNUMBER myHealth 100\n\tDECIMAL mySpeed\n\tSide mySide\n"
										"\tVec myPos\n\tFILE myModel\n\tUnit* myLeader\n\tTEXT myNote\n}\n"
										"SCRIPTCLASS Orders\n{\n\tNUMBER\n\tUnit*\n}\n";
		std::ofstream data("data.zadiv");
		data << "INCLUDE types.zadiv\n";
		for (int i = 0; i < INSTANCE_COUNT; ++i)
		{
			if (i % 4 == 3)
			{
				data << "Orders orders" << i << "\n{\n\tNUMBER myWait " << i << "\n\tUnit* myWho unit" << i - 1 << "\n}\n";
				continue;
			}
			data << "Unit unit" << i << "\n{\n"
				 << "\tmyName \"Unit number " << i << "\"\n"
				 << "\tmyHealth " << 50 + i % 400 << "\n"
				 << "\tmySpeed " << (i % 13) * 0.5 << "\n"
				 << "\tmySide " << (i % 2 ? "Blue" : "Red") << "\n"
				 << "\tmyPos.myX " << i * 3 << ".0\n\tmyPos.myZ -" << i << ".5\n"
				 << "\tmyModel units\\set" << i % 7 << "\\model.lwo\n"
				 << "\tmyLeader " << (i > 0 ? "unit0" : "NULL") << "\n"
				 << "\tmyNote \"generated for the benchmark\"\n}\n";
		}
		data.close();
		ourSize = std::filesystem::file_size("data.zadiv");
		return ourSize;
	}

	void BM_ZadivCompile(benchmark::State& aState)
	{
		const size_t bytes = PrepareDataSet();
		for (auto _ : aState)
		{
			ZadivNameSpace space;
			if (!ZadivCompiler::Compile(space, "data.zadiv", nullptr))
				aState.SkipWithError("the data set did not compile");
			benchmark::DoNotOptimize(space.GetNumInstances());
		}
		aState.SetItemsProcessed(aState.iterations() * INSTANCE_COUNT);
		aState.SetBytesProcessed(aState.iterations() * s64(bytes));
	}
	BENCHMARK(BM_ZadivCompile)->Unit(benchmark::kMillisecond);

	void BM_ZadivToIce(benchmark::State& aState)
	{
		const size_t bytes = PrepareDataSet();
		for (auto _ : aState)
		{
			if (!ZadivToIce::Priv_ConvertZadivToIce("data.zadiv", "data.ice"))
				aState.SkipWithError("the data set did not convert");
		}
		aState.SetItemsProcessed(aState.iterations() * INSTANCE_COUNT);
		aState.SetBytesProcessed(aState.iterations() * s64(bytes));
	}
	BENCHMARK(BM_ZadivToIce)->Unit(benchmark::kMillisecond);
}
