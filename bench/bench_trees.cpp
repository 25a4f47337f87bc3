// The forest visibility walk over 10,000 trees (a pine and its instances on a
// 100 x 100 grid of 5-unit steps, the camera among them looking across the
// forest), with and without "SpeedTreeThreading": on the calling thread, or
// as one job of a two-worker pool while the calling thread does a fixed
// stretch of other frame work (0 or 2 ms). The real time per frame is the
// frame's cost: without threading the walk plus the work, with threading the
// larger of the two plus the hand-over. The counter "blocked_ms" is the time
// the calling thread waits for the job after its own work.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeVisibilityJob.h"
#include "TV3D_PineGrid.h"

#include "PL3D_Render.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_View.h"
#include "QT_Supervisor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace
{
	constexpr s32 theSide = 100;

	void locWork(s64 aMicroseconds)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(aMicroseconds);
		while (std::chrono::steady_clock::now() < end)
			benchmark::ClobberMemory();
	}

	void BM_ForestVisibility(benchmark::State& aState)
	{
		const bool threadedFlag = aState.range(0) != 0;
		const s64 work = aState.range(1);
		(void)QC_Debug::Init(nullptr);
		if (!TV3D_SpeedTree::Create())
		{
			aState.SkipWithError("no tree manager");
			return;
		}
		TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
		(void)manager->myForests.Add(TV3D_PineGrid(theSide * theSide, theSide, 5.0f));
		if (manager->GetTreeCount() != theSide * theSide)
		{
			aState.SkipWithError("the forest did not load (TVN_TREE_MODELS)");
			TV3D_SpeedTree::Destroy();
			return;
		}
		QR_View view(nullptr);
		PL3D_Render::PlaceCamera(view.myCamera, {1250.0f, 62.0f, 380.0f}, 0.0f, 0.05f);
		view.BeginFrame(false, 0);
		const QC_Matrix44& m = view.myCamera.myWorldMatrix;
		const f32 position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
		const f32 direction[3] = {m.m[2][0], m.m[2][1], m.m[2][2]};
		manager->SetCamera(position, direction);
		manager->myCameraStaticFlag = false;
		std::unique_ptr<QT_Supervisor> pool(threadedFlag ? new QT_Supervisor("SpeedTreeThreading bench", 2, 0) : nullptr);
		std::atomic<s32> pending{0};
		f64 blocked = 0.0;
		for (auto _ : aState)
		{
			QI_Time::ourFrameCounter.fetch_add(1);
			(void)TV3D_SpeedTreeVisibilityJob::Start(*manager, &view, pool.get(), pending);
			locWork(work);
			const auto before = std::chrono::steady_clock::now();
			TV3D_SpeedTreeVisibilityJob::Wait(*manager, pending);
			blocked += std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now() - before).count();
		}
		aState.counters["trees"] = f64(manager->GetTreeCount());
		aState.counters["blocked_ms"] = blocked / f64(aState.iterations());
		if (pool)
			pool->Stop();
		TV3D_SpeedTree::Destroy();
	}
}

BENCHMARK(BM_ForestVisibility)
	->ArgNames({"threaded", "work_us"})
	->Args({0, 0})
	->Args({1, 0})
	->Args({0, 2000})
	->Args({1, 2000})
	->Unit(benchmark::kMillisecond)
	->UseRealTime();
