// Spline path evaluation: units, effects and cameras evaluate their paths
// every frame, so one evaluation must stay cheap and allocate nothing. The
// motion is the nine-channel fixture (seven keys, every interpolation type).
#include "TVNO_SplinePath.h"

#include <benchmark/benchmark.h>

namespace
{
	void BM_SplinePathEvaluateNineChannels(benchmark::State& aState)
	{
		TVNO_SplinePath* path = TVNO_SplinePath::Load(TVN_MOTION_FIXTURES "/full.mot");
		if (!path)
		{
			aState.SkipWithError("the motion fixture does not load");
			return;
		}
		f32 values[TVNO_SplinePath::MAX_CHANNELS];
		f32 time = 0.0f;
		for (auto _ : aState)
		{
			path->Evaluate(time, values);
			benchmark::DoNotOptimize(values);
			time += 0.0137f;
			if (time > 6.0f)
				time = 0.0f;
		}
		path->Release();
	}
	BENCHMARK(BM_SplinePathEvaluateNineChannels);

	void BM_SplinePathGetPosition(benchmark::State& aState)
	{
		TVNO_SplinePath* path = TVNO_SplinePath::Load(TVN_MOTION_FIXTURES "/hermite.mot");
		if (!path)
		{
			aState.SkipWithError("the motion fixture does not load");
			return;
		}
		f32 time = 0.0f;
		for (auto _ : aState)
		{
			benchmark::DoNotOptimize(path->GetPosition(time));
			time += 0.0137f;
			if (time > 2.0f)
				time = 0.0f;
		}
		path->Release();
	}
	BENCHMARK(BM_SplinePathGetPosition);
}
