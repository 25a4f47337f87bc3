// One computer player's commander step (the commander data's analysis, the
// platoons' turns and the military brain) on the demo harbor with eight
// bots, four a side, as matchsim's bots scenario makes them ("--bots auto
// 4"). The match first plays 12 game seconds, so every bot has stepped and
// filled its per-step lists; each iteration then steps the next bot's
// commander in slot order. The figure is the time of one commander step.
#include "PLCO_Map.h"
#include "PLCO_TeamPair.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "TVNO_BotOptions.h"

#include "PLCO_RecordingPlayer.h"
#include "bench_HarborMatch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locStep = 0.0625f;
	constexpr s32 locBotsPerSide = 4;
	constexpr f32 locWarmUpSeconds = 12.0f;

	class BotsMatch
	{
	public:
		BotsMatch()
			: myHarbor(locStep, true)
		{
			if (!myHarbor.GetGame())
				return;
			// The bots' terrain data: the harbor's analysis file built beside
			// the map sources, the cache in the working folder (the
			// benchmark's copy of the demo data).
			const std::filesystem::path map = std::filesystem::current_path() / "maps/harbor";
			std::error_code error;
			std::filesystem::copy_file(std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/analysis.nnn", map / "analysis.nnn",
				std::filesystem::copy_options::overwrite_existing, error);
			setenv("XDG_CACHE_HOME", (std::filesystem::current_path() / "cache").c_str(), 1);

			myOptions.myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
			myOptions.myAutoEvenTeamOptions.myPlayersPerTeam = locBotsPerSide;
			PL_CAI_BotContainer::Setup setup;
			setup.myGame = myHarbor.GetGame();
			setup.myMission = &myHarbor.GetMission();
			setup.myTeams = &myTeams;
			setup.mySkillLevel = 1;
			setup.myBotOptions = &myOptions;
			myBots.reset(PL_CAI_BotContainer::Create(setup));
			if (!myBots)
				return;
			for (f32 time = 0.0f; time < locWarmUpSeconds; time += locStep)
			{
				myHarbor.Step(myPlayers);
				(void)myBots->Update();
			}
			for (const std::unique_ptr<PL_AIPlayer>& bot : myBots->GetBots())
			{
				if (bot->GetAI() && bot->GetAI()->GetCommander())
					myCommanders.push_back(bot->GetAI()->GetCommander());
			}
		}
		~BotsMatch()
		{
			// The bots are players of the game: they go after it.
			myBots.reset();
		}

		std::vector<PL_CAI_CommanderAI*> myCommanders;

	private:
		BenchHarborMatch myHarbor;
		PLCO_TeamPair myTeams;
		std::vector<std::unique_ptr<PLCO_RecordingPlayer>> myPlayers;
		TVNO_BotOptions myOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
	};
}

static void BM_CommanderStepHarborEightBots(benchmark::State& aState)
{
	BotsMatch match;
	if (match.myCommanders.size() != size_t(2 * locBotsPerSide))
	{
		aState.SkipWithError("the harbor match with eight bots could not be made");
		return;
	}
	size_t next = 0;
	for (auto _ : aState)
	{
		benchmark::DoNotOptimize(match.myCommanders[next]->Update());
		next = (next + 1) % match.myCommanders.size();
	}
	aState.counters["bots"] = f64(match.myCommanders.size());
}
BENCHMARK(BM_CommanderStepHarborEightBots)->Unit(benchmark::kMicrosecond);
