// 512 units' paths across the harbor's lake in the match's path store: each
// path is searched from the destination back to the unit by the unit's path
// handler, then consumed waypoint by waypoint as the movement handler does on
// arrival at each waypoint. Items are whole paths (request and walk).
#include "PLG_PathHandler.h"
#include "PLG_PathStoreQueries.h"
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNG_PathManager.h"
#include "TVNO_NavMeshManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
	constexpr s32 locUnits = 512;

	// Free points west and east of the lake, the same on every run.
	struct Pair
	{
		QC_Vector3f myFrom, myTo;
	};
	std::vector<Pair> MakePairs(const TVNO_NavMeshManager& aMesh)
	{
		u32 state = 12345u;
		auto next = [&state](f32 aLow, f32 aHigh) {
			state = state * 1664525u + 1013904223u;
			return aLow + (aHigh - aLow) * f32(state >> 8) / f32(1u << 24);
		};
		std::vector<Pair> pairs;
		while (s32(pairs.size()) < locUnits)
		{
			const QC_Vector3f from(next(60.0f, 220.0f), 0.0f, next(1000.0f, 1400.0f));
			const QC_Vector3f to(next(520.0f, 700.0f), 0.0f, next(1000.0f, 1400.0f));
			if (aMesh.IsPositionFree(from, 0) && aMesh.IsPositionFree(to, 0))
				pairs.push_back({from, to});
		}
		return pairs;
	}
}

static void BM_RequestAndFollow512Paths(benchmark::State& aState)
{
	(void)QC_ImageFactory::Create();
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::Create(TVN_DEMO_MAP_FOLDER "/");
	if (!mesh || !TVNG_PathManager::Create())
	{
		aState.SkipWithError("the harbor's navigation files or the path store did not load");
		TVNO_NavMeshManager::Destroy();
		QC_ImageFactory::Destroy();
		return;
	}
	const std::vector<Pair> pairs = MakePairs(*mesh);
	std::vector<std::unique_ptr<PLG_PathHandler>> handlers;
	for (s32 i = 0; i < locUnits; ++i)
		handlers.push_back(std::make_unique<PLG_PathHandler>(0, nullptr, 0));
	s64 waypoints = 0;
	for (auto _ : aState)
	{
		for (s32 i = 0; i < locUnits; ++i)
		{
			PLG_PathHandler& handler = *handlers[size_t(i)];
			const Pair& pair = pairs[size_t(i)];
			if (!handler.RequestPath(pair.myFrom, pair.myTo, -1, -1))
				continue;
			QC_Vector3f waypoint = handler.NextWaypoint(pair.myFrom, pair.myTo, true);
			while (handler.GetPath()->GetWaypointCount() > 0)
			{
				waypoint = handler.NextWaypoint(waypoint, pair.myTo, true);
				++waypoints;
			}
			benchmark::DoNotOptimize(waypoint);
			handler.ClearPath();
		}
	}
	aState.SetItemsProcessed(aState.iterations() * locUnits);
	aState.counters["waypoints"] = benchmark::Counter(double(waypoints) / double(aState.iterations() * locUnits));
	handlers.clear();
	PLG_PathStore::DestroyPathStore();
	TVNO_NavMeshManager::Destroy();
	QC_ImageFactory::Destroy();
}
BENCHMARK(BM_RequestAndFollow512Paths)->Unit(benchmark::kMillisecond);
