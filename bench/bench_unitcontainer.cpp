// The unit container with 512 units of the demo harbor's types spread over
// the map: one frame of the container's update (every unit's own step and
// its grid upkeep) and the area queries over the unit grid, on the plane and
// in three dimensions, with radii a unit's blast or view would use.
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "bench_HarborMatch.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
	const s32 locUnitCount = 512;
	const s32 locQueryCount = 1024;
	const f32 locMapSide = 1536.0f;
	const char* const locTypes[] = {"pierRifles", "breakwaterTank", "gullCopter", "duneRifles", "sandCrawler"};

	// The harbor mission, its unit types and states, a game and its units,
	// for as long as the object lives.
	class Match
	{
	public:
		Match()
			: myHarbor(0.05f, false)
		{
			PLG_Game* game = myHarbor.GetGame();
			if (!game)
				return;
			std::mt19937 random(512);
			std::uniform_real_distribution<f32> place(20.0f, locMapSide - 20.0f);
			for (s32 i = 0; i < locUnitCount; ++i)
			{
				PLG_Unit::CreateArgs args;
				args.myType = myHarbor.GetUnitType(locTypes[i % 5]);
				args.myPosition.Set(place(random), 0.0f, place(random));
				// Placed where asked: the spread stays uniform.
				args.myPlacementMode = 7;
				if (!args.myType || !game->GetUnits().CreateUnit(args))
					return;
			}
			for (s32 i = 0; i < locQueryCount; ++i)
				myCentres.emplace_back(place(random), 0.0f, place(random));
			myReadyFlag = true;
		}
		Match(const Match&) = delete;
		Match& operator=(const Match&) = delete;

		bool IsReady() const { return myReadyFlag; }
		PLG_UnitContainer& GetUnits() { return myHarbor.GetGame()->GetUnits(); }
		const std::vector<QC_Vector3f>& GetCentres() const { return myCentres; }

	private:
		BenchHarborMatch myHarbor;
		std::vector<QC_Vector3f> myCentres;
		bool myReadyFlag = false;
	};

	Match& GetMatch()
	{
		static Match* ourMatch = new Match();
		return *ourMatch;
	}

	void BM_UnitContainerUpdate(benchmark::State& aState)
	{
		Match& match = GetMatch();
		if (!match.IsReady())
		{
			aState.SkipWithError("the demo match could not be set up");
			return;
		}
		for (auto _ : aState)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + QI_Time::ourElapsedTime;
			benchmark::DoNotOptimize(match.GetUnits().Update());
		}
		aState.counters["units"] = match.GetUnits().GetNumUnits();
	}
	BENCHMARK(BM_UnitContainerUpdate);

	void BM_UnitsInRadius(benchmark::State& aState)
	{
		Match& match = GetMatch();
		if (!match.IsReady())
		{
			aState.SkipWithError("the demo match could not be set up");
			return;
		}
		const f32 radius = f32(aState.range(0));
		const bool sphereFlag = aState.range(1) != 0;
		std::size_t next = 0;
		s64 found = 0;
		for (auto _ : aState)
		{
			const QC_Vector3f& centre = match.GetCentres()[next];
			next = (next + 1) % match.GetCentres().size();
			const QC_GrowingArray<PLG_Unit*>& result =
				sphereFlag ? match.GetUnits().GetUnitsInSphere(centre, radius) : match.GetUnits().GetUnitsInRadius(centre, radius);
			found += result.Count();
			benchmark::DoNotOptimize(result.GetData());
		}
		aState.counters["found"] = benchmark::Counter(f64(found), benchmark::Counter::kAvgIterations);
	}
	BENCHMARK(BM_UnitsInRadius)->ArgNames({"radius", "sphere"})->Args({20, 0})->Args({60, 0})->Args({200, 0})->Args({60, 1});
}
