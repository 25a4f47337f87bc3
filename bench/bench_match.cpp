// The match as a whole, in simulated seconds per wall-clock second
// ("sim_s_per_wall_s"):
// - BM_DemoMatch: the four players' harbor match (harbor_match.txt), run by
//   matchsim (its own figure: the steps only, without loading the data and
//   the scripts).
// - BM_BotMatch/N: the bot match that make run plays, N bots a side (1, 2,
//   4 and 8: 2 to 15 bots, as slot 0 stays the host's), over its whole
//   length, run by matchsim; besides the rate, the bots' share of the
//   steps' wall-clock time ("ai_share_pct") and the game's and the bots'
//   milliseconds per step.
// - BM_BotMatch512/A/U: the same with A bots a side who get U units each
//   at 5 s besides those they buy: 8 a side (15 bots) with 32 each (480
//   and more, up to the container's 512), and 4 a side (8 bots) with 64
//   each (512); it runs first, so that the peak resident size of the
//   children ("child_peak_rss_kib") is the first one's.
// - BM_ScaledMatch/N: sixteen players on the harbor, eight a side, each
//   with N / 16 units: a quarter tanks, which stand and fire at what comes
//   in range, the rest marksmen ordered, through the game's command
//   interface, across the map to the other side's lines; they walk with
//   their real movers, see, and shoot with their real weapons. One
//   iteration is one game step of 0.05 s, measured from the fifth simulated
//   second on. Counted: the units left, the shots in flight, the unit
//   frames the players received a step ("frames_per_step") and a checksum
//   of every frame the first player received ("frames_hash": a faster build
//   sends the same frames), and the peak resident size of the process
//   ("peak_rss_kib", from getrusage; the 512-unit match runs first, so the
//   figure is that match's).
// The unit container holds at most 512 units (its unit ids), so the series
// of step costs ends there.
#include "PLG_ProjectileContainer.h"
#include "PLG_ShooterKinds.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_RecordingPlayer.h"
#include "PLP_DemoStream.h"
#include "QI_Time.h"
#include "QC_Hash.h"
#include "bench_HarborMatch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const f32 locStep = 0.05f;
	const u8 locPlayers = 16;

	// A player of the scaled match: the unit frames, a few thousand a step,
	// are counted (and, by the player that checks them, folded into a
	// checksum of their fields) instead of recorded as text; every other
	// event is recorded as the recording player does.
	class ScaledMatchPlayer : public PLCO_RecordingPlayer
	{
	public:
		ScaledMatchPlayer(PLCO_PlayerInfoTable& aTable, u8 aSlot, const PLCO_TeamPair& aTeams, bool aCheckFlag)
			: PLCO_RecordingPlayer(aTable, aSlot, aTeams, -1.0f)
			, myCheckFlag(aCheckFlag)
		{
		}

		bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
			f32 /*aLookHeading*/, f32 /*aLookPitch*/, f32 /*aRoll*/, u8 /*aShooterCount*/, const PLCO_AimRecord* /*someAimRecords*/) override
		{
			++myFrames;
			if (myCheckFlag)
			{
				const f32 position[3] = {aX, aY, aZ};
				const u8 packed[3] = {aPackedHeading, aPackedSpeed, aStateFlags};
				myHash = QC_HashBytesLCG(myHash, &aUnit, s32(sizeof(aUnit)));
				myHash = QC_HashBytesLCG(myHash, position, s32(sizeof(position)));
				myHash = QC_HashBytesLCG(myHash, packed, s32(sizeof(packed)));
				myHash = QC_HashBytesLCG(myHash, &aTargetUnit, s32(sizeof(aTargetUnit)));
			}
			return myResult;
		}

		u64 GetFrames() const { return myFrames; }
		u32 GetHash() const { return myHash; }

	private:
		bool myCheckFlag;
		u64 myFrames = 0;
		u32 myHash = 0;
	};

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
				myPlayers.push_back(std::make_unique<ScaledMatchPlayer>(myHarbor.GetMission().GetPlayerTable(), slot, myTeams, slot == 0));
				PLCO_RecordingPlayer& player = *myPlayers.back();
				if (!game->AddPlayer(&player) || !game->PlayerHaveFinishedLoading(&player) || !game->PlayerJoinTeam(&player, TeamOf(slot), true, false))
					return;
			}
			if (!BenchPlaceCrossingUnits(myHarbor, myPlayers, aUnitsPerPlayer))
				return;
			myReadyFlag = game->GetUnits().GetNumUnits() == aUnitsPerPlayer * locPlayers;
		}
		ScaledMatch(const ScaledMatch&) = delete;
		ScaledMatch& operator=(const ScaledMatch&) = delete;

		static s32 TeamOf(u8 aSlot) { return aSlot % 2 == 0 ? 1 : 2; }
		PLCO_RecordingPlayer& PlayerOf(u8 aSlot) { return *myPlayers[aSlot]; }
		bool IsReady() const { return myReadyFlag; }
		PLG_Game& GetGame() { return *myHarbor.GetGame(); }

		void Step() { myHarbor.Step(myPlayers); }

		// The unit frames every player received so far, and the first
		// player's checksum of them.
		u64 CountFrames() const
		{
			u64 frames = 0;
			for (const std::unique_ptr<PLCO_RecordingPlayer>& player : myPlayers)
				frames += static_cast<const ScaledMatchPlayer&>(*player).GetFrames();
			return frames;
		}
		u32 GetFramesHash() const { return myPlayers.empty() ? 0 : static_cast<const ScaledMatchPlayer&>(*myPlayers[0]).GetHash(); }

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
		const s32 warmUpSteps = 100;
		BenchRunMatchSteps(aState, match, locStep, warmUpSteps, "sim_s_per_wall_s");
		const f64 steps = f64(warmUpSteps) + f64(aState.iterations());
		aState.counters["frames_per_step"] = f64(match.CountFrames()) / steps;
		aState.counters["frames_hash"] = f64(match.GetFramesHash());
		aState.counters["peak_rss_kib"] = PeakResidentKiB();
	}
	// Thirty simulated seconds after the first five.
	BENCHMARK(BM_ScaledMatch)->Arg(512)->Arg(64)->Arg(128)->Arg(256)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

	// The summary of one matchsim run: its "time:" and "steps:" lines.
	struct MatchSummary
	{
		f64 mySimulated = 0.0;
		f64 myWall = 0.0;
		f64 mySteps = 0.0;
		f64 myGameWall = 0.0;
		f64 myBotsWall = 0.0;
		bool myTimeFlag = false;
	};

	// Runs matchsim in the data folder with anArguments (every event to
	// /dev/null, the log dropped); false when it failed or printed no time.
	bool RunMatchsim(const std::string& anArguments, MatchSummary& aSummary)
	{
		const std::string command = std::string("cd '") + TVN_SOURCE_DIR + "/data' && '" + TVN_MATCHSIM + "' --events /dev/null " + anArguments +
			" 2>/dev/null";
		FILE* pipe = popen(command.c_str(), "r");
		if (!pipe)
			return false;
		char line[512];
		while (std::fgets(line, sizeof(line), pipe))
		{
			double simulated = 0.0;
			double wall = 0.0;
			long long steps = 0;
			double step = 0.0;
			double game = 0.0;
			double bots = 0.0;
			if (std::sscanf(line, "time: %lf s simulated in %lld steps of %lf s, %lf s wall-clock", &simulated, &steps, &step, &wall) == 4)
			{
				aSummary.mySimulated += simulated;
				aSummary.myWall += wall;
				aSummary.mySteps += f64(steps);
				aSummary.myTimeFlag = true;
			}
			else if (std::sscanf(line, "steps: %lf s wall-clock in the game's updates, %lf s in the bots'", &game, &bots) == 2)
			{
				aSummary.myGameWall += game;
				aSummary.myBotsWall += bots;
			}
		}
		return pclose(pipe) == 0 && aSummary.myTimeFlag;
	}

	// The largest resident size of a child process so far.
	f64 ChildPeakResidentKiB()
	{
		rusage usage{};
		return getrusage(RUSAGE_CHILDREN, &usage) == 0 ? f64(usage.ru_maxrss) : 0.0;
	}

	// The bot match as make run plays it, without the watching spectator;
	// aBotsASide bots a side; aUnitsPerBot units given to each bot at 5 s.
	void RunBotMatch(benchmark::State& aState, s32 aBotsASide, s32 aUnitsPerBot)
	{
		const std::string script = std::string(TVN_BINARY_DIR) + "/bench_bot_match_" + std::to_string(aBotsASide) + "_" + std::to_string(aUnitsPerBot) + ".txt";
		{
			std::ofstream file(script);
			file << "# The bench's bot match: no one watches.\n";
			// The bots hold slots 1 on, odd slots the first team: each gets its
			// units on its side, a tank for every three marksmen.
			for (s32 slot = 1; slot <= 2 * aBotsASide && slot < 16; ++slot)
			{
				const bool firstFlag = slot % 2 == 1;
				for (s32 i = 0; i < aUnitsPerBot; ++i)
				{
					const char* type = firstFlag ? (i % 4 == 0 ? "quayTank" : "pierMarksmen") : (i % 4 == 0 ? "duneTank" : "duneMarksmen");
					const s32 x = (firstFlag ? 60 : 330) + 20 * (i % 8);
					const s32 z = 20 + 35 * (slot / 2) + 8 * (i / 8);
					file << "20 " << slot << " spawn " << type << " " << x << " " << z << "\n";
				}
			}
			if (!file)
			{
				aState.SkipWithError("the bench's script could not be written");
				return;
			}
		}
		const std::string arguments = "--bots auto " + std::to_string(aBotsASide) + " --server-script --no-initial-delay --seed 1 --seconds 1800 . "
			"maps/harbor/harbor.ice '" + script + "'";
		MatchSummary summary;
		for (auto _ : aState)
		{
			if (!RunMatchsim(arguments, summary))
			{
				aState.SkipWithError("matchsim did not play the bot match");
				return;
			}
		}
		aState.counters["sim_s_per_wall_s"] = summary.myWall > 0.0 ? summary.mySimulated / summary.myWall : 0.0;
		aState.counters["simulated_s"] = summary.mySimulated / f64(aState.iterations());
		const f64 stepsWall = summary.myGameWall + summary.myBotsWall;
		aState.counters["ai_share_pct"] = stepsWall > 0.0 ? 100.0 * summary.myBotsWall / stepsWall : 0.0;
		aState.counters["game_ms_per_step"] = summary.mySteps > 0.0 ? 1000.0 * summary.myGameWall / summary.mySteps : 0.0;
		aState.counters["ai_ms_per_step"] = summary.mySteps > 0.0 ? 1000.0 * summary.myBotsWall / summary.mySteps : 0.0;
		aState.counters["child_peak_rss_kib"] = ChildPeakResidentKiB();
	}

	// Bots a side and units given to each: 15 bots with 32 (480), and the
	// goal's 8 bots with 64 (512).
	void BM_BotMatch512(benchmark::State& aState) { RunBotMatch(aState, s32(aState.range(0)), s32(aState.range(1))); }
	BENCHMARK(BM_BotMatch512)->Args({8, 32})->Args({4, 64})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

	void BM_BotMatch(benchmark::State& aState) { RunBotMatch(aState, s32(aState.range(0)), 0); }
	BENCHMARK(BM_BotMatch)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

	// The replay recorder's cost: the 8 bots' match (4 a side) played with
	// no view, with a watching view in slot 0 that does not record, and
	// with the view recording (matchsim --view, --record-replay); each
	// variant played five times, the fastest steps (the game's and the
	// bots' updates) compared. Counters: the steps' milliseconds of each
	// variant, the recording's share over the view alone and over no view,
	// and the replay's bytes per simulated minute.
	void BM_RecorderCost(benchmark::State& aState)
	{
		const std::string script = std::string(TVN_BINARY_DIR) + "/bench_recorder_cost.txt";
		std::ofstream(script) << "# The recorder's bench: the bots play alone.\n";
		const std::string replay = std::string(TVN_BINARY_DIR) + "/bench_recorder_cost.tvndemo";
		const char* variants[3] = { "", "--view ", nullptr };
		const std::string recording = "--record-replay '" + replay + "' ";
		f64 fastest[3] = { 1.0e30, 1.0e30, 1.0e30 };
		f64 simulated = 0.0;
		for (auto _ : aState)
		{
			for (s32 run = 0; run < 5; ++run)
			{
				for (s32 variant = 0; variant < 3; ++variant)
				{
					MatchSummary summary;
					const std::string arguments = std::string(variants[variant] ? variants[variant] : recording.c_str()) +
						"--bots auto 4 --server-script --no-initial-delay --seed 1 --seconds 1800 . maps/harbor/harbor.ice '" + script + "'";
					if (!RunMatchsim(arguments, summary))
					{
						aState.SkipWithError("matchsim did not play the bot match");
						return;
					}
					fastest[variant] = std::min(fastest[variant], summary.myGameWall + summary.myBotsWall);
					simulated = summary.mySimulated;
				}
			}
		}
		std::error_code ignored;
		const f64 bytes = f64(std::filesystem::file_size(replay, ignored));
		aState.counters["steps_ms_no_view"] = 1000.0 * fastest[0];
		aState.counters["steps_ms_view"] = 1000.0 * fastest[1];
		aState.counters["steps_ms_recording"] = 1000.0 * fastest[2];
		aState.counters["recording_over_view_pct"] = 100.0 * (fastest[2] / fastest[1] - 1.0);
		aState.counters["recording_over_no_view_pct"] = 100.0 * (fastest[2] / fastest[0] - 1.0);
		aState.counters["replay_bytes_per_sim_minute"] = simulated > 0.0 ? bytes / (simulated / 60.0) : 0.0;
	}
	BENCHMARK(BM_RecorderCost)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

	// The playback of a 30-minute replay's camera stream at 60 frames a
	// second: each frame delivers the due events and looks ahead for both
	// camera events, as the replay player does. The look-ahead goes on where
	// it stopped, so the whole playback stays linear in the replay's length.
	void BM_ReplayLookAhead(benchmark::State& aState)
	{
		QI_Time::ourCurrentTime = 0.0f;
		PLP_DemoStream writer(1);
		if (!writer.InitForWriting(1, "lookahead.tvndemo"))
		{
			aState.SkipWithError("the stream could not be written");
			return;
		}
		for (s32 sample = 0; sample < 2 * 60 * 30; ++sample)
		{
			QI_Time::ourCurrentTime = 0.5f * f32(sample);
			writer.BeginEvent("CameraPosition");
			writer.WriteVector3("aPosition", 1.0f, 2.0f, 3.0f);
			writer.EndEvent();
			writer.BeginEvent("CameraOrientation");
			writer.WriteVector2("anOrientation", 0.5f, 1.0f);
			writer.EndEvent();
		}
		u64 found = 0;
		for (auto _ : aState)
		{
			PLP_DemoStream reader(1);
			QI_Time::ourCurrentTime = 0.0f;
			if (!reader.InitForReading(*writer.GetStreamFile()))
			{
				aState.SkipWithError("the stream could not be read");
				return;
			}
			PLCO_BinTagFile scratch;
			for (s32 frame = 0; frame < 60 * 60 * 30; ++frame)
			{
				const f32 now = f32(frame) / 60.0f;
				while (reader.NextEvent(now))
					reader.ReleaseEvent();
				found += reader.HasUpcomingEvent("CameraPosition", now, scratch) ? 1 : 0;
				found += reader.HasUpcomingEvent("CameraOrientation", now, scratch) ? 1 : 0;
			}
		}
		benchmark::DoNotOptimize(found);
		aState.counters["frames"] = 60.0 * 60.0 * 30.0;
	}
	BENCHMARK(BM_ReplayLookAhead)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

	// Runs matchsim on the four players' match and reads its summary's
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
