// The persistence manager's bookkeeping as objects come and go: N live
// objects of one type (a bot's picture of 512 units across 15 bots is 7680),
// then
// - BM_PersistentChurn/N: one object destroyed (a different one each time,
//   spread over the list) and a new one made in its place, which takes the
//   next free id and goes to the end of the list;
// - BM_PersistentFindObject/N: a live object found by type name and id, as
//   a load resolves a saved reference.
#include "PLCO_Persistent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
	class Record : public PLCO_Persistent<Record>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "BenchRecord";

		Record() { AddMemoryMember("myValue", &myValue); }

		s32 myValue = 0;
	};

	// N live records, ended with the type when the benchmark is done.
	class Records
	{
	public:
		explicit Records(s64 aCount)
		{
			PLCO_PersistentInstanceManager<Record>::Register();
			for (s64 i = 0; i < aCount; ++i)
				myRecords.push_back(std::make_unique<Record>());
		}
		~Records()
		{
			myRecords.clear();
			PLCO_PersistenceManager::ShutdownTypes();
		}
		Records(const Records&) = delete;
		Records& operator=(const Records&) = delete;

		std::vector<std::unique_ptr<Record>> myRecords;
	};

	void BM_PersistentChurn(benchmark::State& aState)
	{
		Records records(aState.range(0));
		// A stride prime to every count here visits the whole list.
		const size_t count = records.myRecords.size();
		size_t at = 0;
		for (auto _ : aState)
		{
			records.myRecords[at].reset();
			records.myRecords[at] = std::make_unique<Record>();
			benchmark::DoNotOptimize(records.myRecords[at]->GetInstanceId());
			at = (at + 1021) % count;
		}
	}
	BENCHMARK(BM_PersistentChurn)->Arg(64)->Arg(512)->Arg(7680);

	void BM_PersistentFindObject(benchmark::State& aState)
	{
		Records records(aState.range(0));
		const u32 count = u32(records.myRecords.size());
		u32 id = 1;
		for (auto _ : aState)
		{
			benchmark::DoNotOptimize(PLCO_PersistenceManager::FindObject(Record::ourPersistentTypeName, id));
			id = id % count + 1;
		}
	}
	BENCHMARK(BM_PersistentFindObject)->Arg(64)->Arg(512)->Arg(7680);
}
