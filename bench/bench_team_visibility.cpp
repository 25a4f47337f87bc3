// The half-second team-visibility rebuild with 512 units of the demo
// harbor's types on its map, owned by two players of opposite teams: both
// sets cleared, the always-visible units, two line-of-sight areas, every
// seer's look (grid query, stealth, terrain line tests) and the UpdateLOS
// fan-out. Once with the units spread over the whole map, once packed into
// a 400 x 400 square where every seer has many units in view.
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "TVNG_LOSAreaList.h"

#include "PLCO_RecordingPlayer.h"
#include "bench_HarborMatch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
	const s32 locUnitCount = 512;
	// Both teams' infantry and vehicles, every one with a seer; the pier
	// squad also hides.
	const char* const locTypes[] = {"pierRifles", "duneRifles", "pierSquad", "sandCrawler", "breakwaterTank"};

	class Match
	{
	public:
		Match(f32 aFrom, f32 aTo)
			: myHarbor(0.05f, true)
		{
			PLG_Game* game = myHarbor.GetGame();
			if (!myHarbor.JoinTwoPlayers(myTeams, myPlayers))
				return;
			std::mt19937 random(512);
			std::uniform_real_distribution<f32> place(aFrom, aTo);
			PLG_UnitContainer& units = game->GetUnits();
			for (s32 i = 0; units.GetNumUnits() < locUnitCount && i < 4 * locUnitCount; ++i)
			{
				PLG_Unit::CreateArgs args;
				args.myType = myHarbor.GetUnitType(locTypes[i % 5]);
				args.myOwner = game->GetPlayers().GetSlot(1 + u32(i % 2));
				args.myPosition.Set(place(random), 0.0f, place(random));
				args.myPlacementMode = 7;
				if (!args.myType)
					return;
				(void)units.CreateUnit(args);
			}
			TVNG_LOSAreaList& areas = game->GetPlayers().GetLOSAreas();
			(void)areas.AddLOSCircle(QC_Vector3f(700.0f, 0.0f, 700.0f), 120.0f, 0);
			(void)areas.AddLOSRectangle(QC_Vector3f(300.0f, 0.0f, 300.0f), 80.0f, 400.0f, 0.7f, 1);
			myReadyFlag = units.GetNumUnits() == locUnitCount;
		}
		Match(const Match&) = delete;
		Match& operator=(const Match&) = delete;

		bool IsReady() const { return myReadyFlag; }
		PLG_Game& GetGame() { return *myHarbor.GetGame(); }
		void ForgetEvents()
		{
			for (std::unique_ptr<PLCO_RecordingPlayer>& player : myPlayers)
				player->myCalls.clear();
		}

	private:
		// The game goes before its players, and they before their teams.
		PLCO_TeamPair myTeams;
		std::vector<std::unique_ptr<PLCO_RecordingPlayer>> myPlayers;
		BenchHarborMatch myHarbor;
		bool myReadyFlag = false;
	};

	void locRebuild(benchmark::State& aState, f32 aFrom, f32 aTo)
	{
		Match match(aFrom, aTo);
		if (!match.IsReady())
		{
			aState.SkipWithError("the harbor match could not be built");
			return;
		}
		PLG_Game& game = match.GetGame();
		TVNG_LOSAreaList& areas = game.GetPlayers().GetLOSAreas();
		s64 seen = 0;
		for (auto _ : aState)
		{
			areas.RebuildTeamVisibility(game.GetUnits(), QI_Time::ourCurrentTime);
			benchmark::DoNotOptimize(areas.GetTeamSet(0)->GetData());
			aState.PauseTiming();
			match.ForgetEvents();
			aState.ResumeTiming();
		}
		for (s32 side = 0; side < TVNG_LOSAreaList::NUM_TEAM_SETS; ++side)
		{
			for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
				seen += areas.GetTeamSet(side)->IsBitSet(id) ? 1 : 0;
		}
		aState.counters["units"] = locUnitCount;
		aState.counters["seen_bits"] = static_cast<f64>(seen);
	}

	void BM_TeamVisibilityRebuild_Spread(benchmark::State& aState)
	{
		locRebuild(aState, 20.0f, 1516.0f);
	}
	void BM_TeamVisibilityRebuild_Packed(benchmark::State& aState)
	{
		locRebuild(aState, 568.0f, 968.0f);
	}
}

BENCHMARK(BM_TeamVisibilityRebuild_Spread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeamVisibilityRebuild_Packed)->Unit(benchmark::kMicrosecond);
