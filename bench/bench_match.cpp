// The match as a whole, in simulated seconds per wall-clock second
// ("sim_s_per_wall_s"):
// - BM_DemoMatch: the demo match that make run plays, run by matchsim (its
//   own figure: the steps only, without loading the data and the scripts).
// - BM_ScaledMatch/N: sixteen players on the harbor, eight a side, each
//   with N / 16 units: a quarter tanks, which stand and fire at what comes
//   in range, the rest marksmen ordered, through the game's command
//   interface, across the map to the other side's lines; they walk with
//   their real movers, see, and shoot with their real weapons. One
//   iteration is one game step of 0.05 s, measured from the fifth simulated
//   second on. Counted: the units left, the shots in flight, and the peak
//   resident size of the process ("peak_rss_kib", from getrusage; the
//   512-unit match runs first, so the figure is that match's).
// The unit container holds at most 512 units (its unit ids), so the series
// of step costs ends there.
#include "PLG_ProjectileContainer.h"
#include "PLG_ShooterKinds.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLCO_RecordingPlayer.h"
#include "bench_HarborMatch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
	const f32 locStep = 0.05f;
	const u8 locPlayers = 16;
	// The lines: team 1 south of z = 320, team 2 north of z = 520.
	const f32 locSouthLine = 320.0f;
	const f32 locNorthLine = 520.0f;
	const f32 locDepth = 120.0f;

	class ScaledMatch
	{
	public:
		explicit ScaledMatch(s32 aUnitsPerPlayer)
			: myHarbor(locStep, true)
		{
			PLG_RegisterShooterKinds();
			PLG_Game* game = myHarbor.GetGame();
			if (!game)
				return;
			for (u8 slot = 0; slot < locPlayers; ++slot)
			{
				myPlayers.push_back(std::make_unique<PLCO_RecordingPlayer>(myHarbor.GetMission().GetPlayerTable(), slot, myTeams, -1.0f));
				PLCO_RecordingPlayer& player = *myPlayers.back();
				if (!game->AddPlayer(&player) || !game->PlayerHaveFinishedLoading(&player) || !game->PlayerJoinTeam(&player, TeamOf(slot), true, false))
					return;
			}
			std::mt19937 random(16);
			std::uniform_real_distribution<f32> across(150.0f, 1050.0f);
			std::uniform_real_distribution<f32> depth(0.0f, locDepth);
			for (u8 slot = 0; slot < locPlayers; ++slot)
			{
				const bool southFlag = TeamOf(slot) == 1;
				for (s32 i = 0; i < aUnitsPerPlayer; ++i)
				{
					const bool tankFlag = i % 4 == 0;
					PLG_Unit::CreateArgs args;
					args.myType = myHarbor.GetUnitType(southFlag ? (tankFlag ? "quayTank" : "pierMarksmen") : (tankFlag ? "duneTank" : "duneMarksmen"));
					args.myOwner = game->GetPlayers().GetSlot(slot);
					args.myPosition.Set(across(random), 0.0f, southFlag ? locSouthLine - depth(random) : locNorthLine + depth(random));
					args.myPlacementMode = 7;
					PLG_Unit* unit = args.myType ? game->GetUnits().CreateUnit(args) : nullptr;
					if (!unit)
						return;
					if (tankFlag)
						continue;
					// Across to the other side's lines, at the unit's own speed.
					const f32 z = southFlag ? locNorthLine + depth(random) : locSouthLine - depth(random);
					if (!game->MoveToPosition(&PlayerOf(slot), unit->GetUnitId(), across(random), 0.0f, z, 100.0f, 0.0f, false, 0))
						return;
				}
			}
			myReadyFlag = game->GetUnits().GetNumUnits() == aUnitsPerPlayer * locPlayers;
		}
		ScaledMatch(const ScaledMatch&) = delete;
		ScaledMatch& operator=(const ScaledMatch&) = delete;

		static s32 TeamOf(u8 aSlot) { return aSlot % 2 == 0 ? 1 : 2; }
		PLCO_RecordingPlayer& PlayerOf(u8 aSlot) { return *myPlayers[aSlot]; }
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

	f64 PeakResidentKiB()
	{
		rusage usage{};
		return getrusage(RUSAGE_SELF, &usage) == 0 ? f64(usage.ru_maxrss) : 0.0;
	}

	void BM_ScaledMatch(benchmark::State& aState)
	{
		const s32 units = s32(aState.range(0));
		ScaledMatch match(units / locPlayers);
		if (!match.IsReady())
		{
			aState.SkipWithError("the scaled harbor match could not be set up");
			return;
		}
		// Five seconds in: the scans have found their first targets.
		BenchRunMatchSteps(aState, match, locStep, 100, "sim_s_per_wall_s");
		aState.counters["peak_rss_kib"] = PeakResidentKiB();
	}
	// Thirty simulated seconds after the first five.
	BENCHMARK(BM_ScaledMatch)->Arg(512)->Arg(64)->Arg(128)->Arg(256)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

	// Runs matchsim on the demo match as make run does and reads its summary's
	// "time:" line ("<simulated> s simulated in <steps> steps of <step> s,
	// <wall> s wall-clock").
	void BM_DemoMatch(benchmark::State& aState)
	{
		const std::string command = std::string("cd '") + TVN_SOURCE_DIR + "/data' && '" + TVN_MATCHSIM +
			"' --events /dev/null --seconds 300 --min-players 1 --server-script . maps/harbor/harbor.ice "
			"../tools/matchsim/scripts/harbor_match.txt 2>/dev/null";
		f64 simulated = 0.0;
		f64 wall = 0.0;
		for (auto _ : aState)
		{
			FILE* pipe = popen(command.c_str(), "r");
			if (!pipe)
			{
				aState.SkipWithError("matchsim could not be started");
				return;
			}
			char line[512];
			bool foundFlag = false;
			while (std::fgets(line, sizeof(line), pipe))
			{
				double runSimulated = 0.0;
				double runWall = 0.0;
				long long steps = 0;
				double step = 0.0;
				if (std::sscanf(line, "time: %lf s simulated in %lld steps of %lf s, %lf s wall-clock", &runSimulated, &steps, &step, &runWall) == 4)
				{
					simulated += runSimulated;
					wall += runWall;
					foundFlag = true;
				}
			}
			if (pclose(pipe) != 0 || !foundFlag)
			{
				aState.SkipWithError("matchsim did not play the demo match");
				return;
			}
		}
		aState.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
		aState.counters["simulated_s"] = simulated / f64(aState.iterations());
	}
	BENCHMARK(BM_DemoMatch)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
}
