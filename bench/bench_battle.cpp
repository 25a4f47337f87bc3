// A battle of 512 units on the demo harbor's map: the coast guard's tanks
// face the raiders' tanks and howitzers across open ground, each with its
// real weapon set, finding targets, aiming and firing straight shots and
// ballistic shells that fly, hit and explode, all in the game's step of
// 0.05 s. The figure is simulated seconds per wall-clock second
// ("sim_seconds_per_second"); "in_flight" is the mean number of shots in the
// air over the steps measured.
#include "PLG_ProjectileContainer.h"
#include "PLG_ShooterKinds.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLCO_RecordingPlayer.h"
#include "bench_HarborMatch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
	const s32 locUnitCount = 512;
	const f32 locStep = 0.05f;
	// The front: the coast guard south of z = 420, the raiders north of it.
	const char* const locCoastTypes[] = {"quayTank"};
	const char* const locRaiderTypes[] = {"duneTank", "duneHowitzer"};

	class Battle
	{
	public:
		Battle()
			: myHarbor(locStep, true)
		{
			PLG_RegisterShooterKinds();
			PLG_Game* game = myHarbor.GetGame();
			if (!myHarbor.JoinTwoPlayers(myTeams, myPlayers))
				return;
			std::mt19937 random(512);
			std::uniform_real_distribution<f32> across(150.0f, 1050.0f);
			std::uniform_real_distribution<f32> depth(0.0f, 120.0f);
			PLG_UnitContainer& units = game->GetUnits();
			for (s32 i = 0; units.GetNumUnits() < locUnitCount && i < 4 * locUnitCount; ++i)
			{
				const bool coastFlag = i % 2 == 0;
				PLG_Unit::CreateArgs args;
				args.myType = myHarbor.GetUnitType(coastFlag ? locCoastTypes[0] : locRaiderTypes[(i / 2) % 2]);
				args.myOwner = game->GetPlayers().GetSlot(coastFlag ? 1u : 2u);
				args.myPosition.Set(across(random), 0.0f, coastFlag ? 360.0f - depth(random) : 480.0f + depth(random));
				args.myPlacementMode = 7;
				if (!args.myType)
					return;
				(void)units.CreateUnit(args);
			}
			myReadyFlag = units.GetNumUnits() == locUnitCount;
		}
		Battle(const Battle&) = delete;
		Battle& operator=(const Battle&) = delete;

		bool IsReady() const { return myReadyFlag; }
		PLG_Game& GetGame() { return *myHarbor.GetGame(); }
		void Step() { myHarbor.Step(myPlayers); }

	private:
		// The game goes before its players, and they before their teams.
		PLCO_TeamPair myTeams;
		std::vector<std::unique_ptr<PLCO_RecordingPlayer>> myPlayers;
		BenchHarborMatch myHarbor;
		bool myReadyFlag = false;
	};

	void BM_Battle512Units(benchmark::State& aState)
	{
		Battle battle;
		if (!battle.IsReady())
		{
			aState.SkipWithError("the harbor battle could not be set up");
			return;
		}
		// Ten seconds in: the scans have found their targets and the first
		// volleys are in the air.
		BenchRunMatchSteps(aState, battle, locStep, 200, "sim_seconds_per_second");
	}
	// Twenty simulated seconds of battle after the first ten.
	BENCHMARK(BM_Battle512Units)->Iterations(400)->UseRealTime()->Unit(benchmark::kMillisecond);
}
