// Path searches per second on the harbor map's navigation mesh (layer 0,
// water and piers blocked), before and after 100 building hulls are cut into
// it, and the cost of the 100 cuts themselves.
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNO_Hull.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PolygonSearch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
	// A fixed pseudo-random sequence, so every run searches the same pairs.
	class Sequence
	{
	public:
		// Returns aLow plus a fraction of the range; the fraction is in [0, 1). From the seed
		// 12345 the first state is 87628868, whose top 24 bits are 342300, so Next(40, 1480) gives
		// about 69.4.
		float Next(float aLow, float aHigh)
		{
			// Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
			myState = myState * 1664525u + 1013904223u;
			// Dropping the low 8 bits leaves 24, which a float holds exactly.
			return aLow + (aHigh - aLow) * float(myState >> 8) / float(1u << 24);
		}

	private:
		u32 myState = 12345u;
	};

	struct Pair
	{
		QC_Vector3f myFrom, myTo;
	};

	// Pairs of free points on opposite sides of the lake and across the map.
	std::vector<Pair> MakePairs(const TVNO_NavMeshManager& aManager, s32 aCount)
	{
		Sequence sequence;
		std::vector<Pair> pairs;
		while (s32(pairs.size()) < aCount)
		{
			// Parity follows the accepted pairs, so a rejected pair is drawn again as the same
			// kind; 256 pairs hold 128 of each.
			bool acrossLakeFlag = pairs.size() % 2 == 0;
			QC_Vector3f from(acrossLakeFlag ? sequence.Next(60, 220) : sequence.Next(30, 1500), 0, acrossLakeFlag ? sequence.Next(1000, 1400) : sequence.Next(30, 1500));
			QC_Vector3f to(acrossLakeFlag ? sequence.Next(520, 700) : sequence.Next(30, 1500), 0, acrossLakeFlag ? sequence.Next(1000, 1400) : sequence.Next(30, 1500));
			if (aManager.IsPositionFree(from, 0) && aManager.IsPositionFree(to, 0))
				pairs.push_back({from, to});
		}
		return pairs;
	}

	// The sequence restarts on each call, so both benchmarks that cut get the same rectangles,
	// each side 4 to 20 long.
	void CutBuildings(TVNO_NavMeshManager& aManager, s32 aCount)
	{
		Sequence sequence;
		for (s32 i = 0; i < aCount; ++i)
		{
			float x = sequence.Next(40, 1480), z = sequence.Next(40, 1480);
			float w = sequence.Next(4, 20), d = sequence.Next(4, 20);
			TVNO_Hull hull;
			hull.AddPoint(QC_Vector2f(x, z));
			hull.AddPoint(QC_Vector2f(x + w, z));
			hull.AddPoint(QC_Vector2f(x + w, z + d));
			hull.AddPoint(QC_Vector2f(x, z + d));
			aManager.Cut(hull, 0);
		}
	}

	// Owns the process-wide instances the searches need, so only one may live at a time. myManager
	// is null when loading fails; callers test it.
	class Harbor
	{
	public:
		Harbor()
		{
			(void)QC_ImageFactory::Create();
			(void)TVNO_PolygonSearch::Create();
			myManager = TVNO_NavMeshManager::Create(TVN_DEMO_MAP_FOLDER "/");
		}
		~Harbor()
		{
			// Teardown runs in reverse order of creation.
			TVNO_NavMeshManager::Destroy();
			TVNO_PolygonSearch::GetInstance()->Release();
			QC_ImageFactory::Destroy();
		}
		TVNO_NavMeshManager* myManager;
	};

	void Search(benchmark::State& aState, TVNO_NavMeshManager& aManager)
	{
		// Endpoints are tested against the mesh as it is now, so after cuts the accepted pairs can
		// differ from those of the uncut mesh.
		const std::vector<Pair> pairs = MakePairs(aManager, 256);
		size_t next = 0;
		s64 found = 0;
		for (auto _ : aState)
		{
			const Pair& pair = pairs[next++ % pairs.size()];
			// The caller owns the path, so freeing it is part of the timed work.
			std::unique_ptr<TVNAI_Path> path(aManager.FindPath(pair.myFrom, pair.myTo, 0));
			found += path ? 1 : 0;
			benchmark::DoNotOptimize(path.get());
		}
		aState.SetItemsProcessed(aState.iterations());
		// The share of searches that returned a path, from 0 to 1.
		aState.counters["found"] = benchmark::Counter(double(found) / double(aState.iterations()));
	}
}

static void BM_PathSearchAcrossHarbor(benchmark::State& aState)
{
	Harbor harbor;
	if (!harbor.myManager)
	{
		aState.SkipWithError("the harbor's navigation files did not load");
		return;
	}
	Search(aState, *harbor.myManager);
}
BENCHMARK(BM_PathSearchAcrossHarbor);

static void BM_PathSearchAfter100HullCuts(benchmark::State& aState)
{
	Harbor harbor;
	if (!harbor.myManager)
	{
		aState.SkipWithError("the harbor's navigation files did not load");
		return;
	}
	// Runs before the timed loop in Search, so the cuts don't count.
	CutBuildings(*harbor.myManager, 100);
	Search(aState, *harbor.myManager);
}
BENCHMARK(BM_PathSearchAfter100HullCuts);

static void BM_100HullCuts(benchmark::State& aState)
{
	for (auto _ : aState)
	{
		aState.PauseTiming();
		// Cuts change the mesh, so each iteration loads a fresh one, untimed.
		auto harbor = std::make_unique<Harbor>();
		aState.ResumeTiming();
		if (harbor->myManager)
			CutBuildings(*harbor->myManager, 100);
		aState.PauseTiming();
		harbor.reset();
		aState.ResumeTiming();
	}
}
// The fixed count limits the slow untimed loads to three; otherwise the library would pick it from
// the timed part alone.
BENCHMARK(BM_100HullCuts)->Unit(benchmark::kMillisecond)->Iterations(3);
