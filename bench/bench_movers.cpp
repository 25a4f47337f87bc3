// 512 infantry units walking across the demo harbor: each starts on the
// southern half of the map with an order to a point on the northern shore
// (those in line with the harbor basin walk round it), and walks back when
// it arrives. One benchmark iteration is one game step of 1/30 s (the units'
// movers, their path following and the game's own step); the counter
// "sim_s_per_wall_s" gives simulated seconds per wall-clock second.
#include "PLG_Mover.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "bench_HarborMatch.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
	const s32 locUnitCount = 512;
	const f32 locStep = 1.0f / 30.0f;

	class Match
	{
	public:
		Match()
			: myHarbor(locStep, true)
		{
			PLG_Game* game = myHarbor.GetGame();
			if (!game)
				return;
			std::mt19937 random(512);
			std::uniform_real_distribution<f32> across(100.0f, 1400.0f);
			std::uniform_real_distribution<f32> south(100.0f, 600.0f);
			std::uniform_real_distribution<f32> north(1380.0f, 1460.0f);
			for (s32 i = 0; i < locUnitCount; ++i)
			{
				PLG_Unit::CreateArgs args;
				args.myType = myHarbor.GetUnitType("pierRifles");
				args.myPosition.Set(across(random), 0.0f, south(random));
				// Placed where asked.
				args.myPlacementMode = 7;
				PLG_Unit* unit = args.myType ? game->GetUnits().CreateUnit(args) : nullptr;
				PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
				if (!mover)
					return;
				Walker walker{unit->GetUnitId(), *unit->GetPosition(), QC_Vector3f(across(random), 0.0f, north(random)), false};
				if (!mover->MoveToPosition(walker.myFar, 100.0f, 0.0f, false, -1))
					return;
				myWalkers.push_back(walker);
			}
			myReadyFlag = true;
		}
		Match(const Match&) = delete;
		Match& operator=(const Match&) = delete;

		bool IsReady() const { return myReadyFlag; }
		// The units under way now, and the walks ended so far.
		s32 CountMoving() const
		{
			s32 count = 0;
			for (const Walker& walker : myWalkers)
			{
				const PLG_Unit* unit = myHarbor.GetGame()->GetUnits().GetUnit(walker.myId);
				const PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
				count += mover && mover->IsMoving() ? 1 : 0;
			}
			return count;
		}
		s64 GetArrivals() const { return myArrivals; }

		// One game step; the units that arrived turn back.
		bool Step()
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + locStep;
			if (myHarbor.GetGame()->Update() != 0)
				return false;
			for (Walker& walker : myWalkers)
			{
				PLG_Unit* unit = myHarbor.GetGame()->GetUnits().GetUnit(walker.myId);
				PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
				if (!mover || mover->IsMoving())
					continue;
				++myArrivals;
				walker.myBackFlag = !walker.myBackFlag;
				(void)mover->MoveToPosition(walker.myBackFlag ? walker.myHome : walker.myFar, 100.0f, 0.0f, false, -1);
			}
			return true;
		}

	private:
		struct Walker
		{
			u16 myId;
			QC_Vector3f myHome;
			QC_Vector3f myFar;
			bool myBackFlag;
		};

		BenchHarborMatch myHarbor;
		std::vector<Walker> myWalkers;
		s64 myArrivals = 0;
		bool myReadyFlag = false;
	};

	void BM_WalkAcrossTheHarbor(benchmark::State& aState)
	{
		Match match;
		if (!match.IsReady())
		{
			aState.SkipWithError("the harbor match with its walkers could not be made");
			return;
		}
		s64 steps = 0;
		for (auto _ : aState)
		{
			if (!match.Step())
			{
				aState.SkipWithError("the game step failed");
				return;
			}
			++steps;
		}
		aState.counters["sim_s_per_wall_s"] = benchmark::Counter(f64(steps) * f64(locStep), benchmark::Counter::kIsRate);
		// That the units do walk: how many are under way, and how many walks
		// ended.
		aState.counters["walking"] = f64(match.CountMoving());
		aState.counters["arrivals"] = f64(match.GetArrivals());
	}
}

BENCHMARK(BM_WalkAcrossTheHarbor)->Unit(benchmark::kMillisecond)->MinTime(10.0);
