// The harbor match of the libFuzzer targets that play a whole match: built
// as the game builds one, by the match builder that matchsim uses too
// (TVNG_MatchBuilder: every unit part real, the mission with its unit,
// building, prop, deployable and cloud types, the game with its game mode
// and the mission's server script host), with the weapons' makers and the
// map and its navigation mesh, on a compiled copy of the demo data that the
// build writes (TVN_FUZZ_MATCH_DATA), which is the working folder while a
// match lives (FuzzWorkingFolder around each input). Built while a load
// runs, the match takes its state from the save, as the play mode's load
// does.
//
// The map costs a good part of a build, so it is made once and kept for the
// next match while no match changed it (a crater, a ground object): before
// each build its state is compared with the state it had when made, and a
// map that differs is made again. The navigation mesh is made anew for each
// match: building a game cuts the obstacles of the map's objects into it.
// Built only with -DTVN_FUZZ=ON.
#pragma once

#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "PLG_ShooterKinds.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycAIControl.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_NavMeshTemplate.h"
#include "TVNO_PythonC.h"
#include "TVNO_RoleManager.h"
#include "TVNO_SupportManager.h"
#include "ZadivToIce.h"

#include "FuzzFiles.h"
#include "PLG_RecordingPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

// The interpreter keeps its modules' state in its own arenas, where the leak
// check does not look: what it allocates is left out of the leak reports.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libpython3\n";
}

// The address check's quarantine of freed blocks: 64 MB instead of 256. A
// match frees far more than either for every input, and recycling blocks
// that went cold in a large quarantine took about a fifth of an input's
// time; a use of a block freed within the last 64 MB is still caught.
// ASAN_OPTIONS overrides it.
extern "C" const char* __asan_default_options()
{
	return "quarantine_size_mb=64";
}

// Counts the engine's log and error lines; a target reads the count before
// and after a call.
class FuzzLogCounter : public QC_DebugListener
{
public:
	void DebugMessage(const char*) override { ++myLines; }
	void Close() override {}
	void Flush() override {}
	u64 myLines = 0;
};

// The map of the harbor, kept from match to match while it is as it was
// made, and for each match a new navigation mesh copied from the one the
// process loaded first (a copy equals a fresh load and costs no parsing).
class FuzzHarborWorld
{
public:
	// The map and a new mesh for a match of aMission: the kept map when no
	// match changed it, else one made again. False when they cannot be made.
	static bool Take(const PLCO_MissionInfo& aMission)
	{
		static FuzzHarborWorld ourWorld;
		TVNO_NavMeshManager::Destroy();
		if (!ourWorld.myMadeFlag || !ourWorld.PrivIsAsMade())
		{
			if (ourWorld.myMadeFlag)
				PLCO_Map::Release();
			ourWorld.myMadeFlag = QC_ImageFactory::Create() && PLCO_Map::Create(aMission);
			if (!ourWorld.myMadeFlag)
				return false;
			ourWorld.PrivKeepAsMade();
		}
		static const std::unique_ptr<TVNO_NavMeshTemplate> ourMesh = TVNO_NavMeshTemplate::Load("maps/harbor/");
		return ourMesh && ourMesh->CreateManager() != nullptr;
	}

private:
	// What a match may change in the map, as the map was made.
	struct Fingerprint
	{
		std::vector<u16> myHeights;
		std::vector<s8> myOffsets;
		s32 myActiveOverlays = 0;
		s32 myGroundObjects = 0;
	};

	void PrivKeepAsMade()
	{
		myMade = Fingerprint();
		if (const PLCO_Map* map = PLCO_Map::GetInstance())
		{
			const size_t cells = size_t(map->GetWidth()) * size_t(map->GetHeight());
			if (const u16* heights = map->GetDeformedHeightMap())
				myMade.myHeights.assign(heights, heights + cells);
			myMade.myOffsets.reserve(cells);
			for (s32 z = 0; z < map->GetHeight(); ++z)
			{
				for (s32 x = 0; x < map->GetWidth(); ++x)
					myMade.myOffsets.push_back(map->GetOffset(x, z));
			}
			myMade.myActiveOverlays = map->GetActiveOverlayCount();
			myMade.myGroundObjects = map->GetGroundObjectCount();
		}
	}

	// The map is as it was made. Read in place: a copy of the map's grids
	// for every match would cost more than the comparison.
	bool PrivIsAsMade() const
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map)
			return false;
		const size_t cells = size_t(map->GetWidth()) * size_t(map->GetHeight());
		const u16* heights = map->GetDeformedHeightMap();
		if (map->GetActiveOverlayCount() != myMade.myActiveOverlays || map->GetGroundObjectCount() != myMade.myGroundObjects ||
			myMade.myOffsets.size() != cells || (heights ? myMade.myHeights.size() != cells : !myMade.myHeights.empty()) ||
			(heights && std::memcmp(heights, myMade.myHeights.data(), cells * sizeof(u16)) != 0))
			return false;
		const s8* made = myMade.myOffsets.data();
		for (s32 z = 0; z < map->GetHeight(); ++z)
		{
			for (s32 x = 0; x < map->GetWidth(); ++x)
			{
				if (map->GetOffset(x, z) != *made++)
					return false;
			}
		}
		return true;
	}

	Fingerprint myMade;
	bool myMadeFlag = false;
};

class FuzzHarborMatch
{
public:
	static constexpr const char* ourMission = "maps/harbor/harbor.ice";
	// The frame step of the stepping, seconds.
	static constexpr f32 ourStep = 0.1f;
	// libFuzzer's leak check after every input, for the targets' own
	// defaults (FuzzDefaultOptions): off. A match keeps process-wide caches
	// (the kept map, the mesh pools, the interpreter's modules), so nearly
	// every input allocates more than it frees, and libFuzzer then runs it
	// a second time and scans the whole heap: two thirds of the time of an
	// input. The leak check at the end of the run stays, and a leak of
	// every input grows there.
	static constexpr const char* ourLeakOption = "-detect_leaks=0";

	// Once a process: the data folder, the player roles, the support
	// weapons, the team definitions, the weapons' makers and the script
	// interpreter; the log is counted, not printed. Aborts when the data
	// the build wrote is missing: no input could be tried.
	static FuzzLogCounter& StartProcess()
	{
		static FuzzLogCounter ourLog;
		static bool ourStartedFlag = [] {
			FuzzWorkingFolder data(TVN_FUZZ_MATCH_DATA);
			if (!data.IsChanged())
			{
				std::fprintf(stderr, "the fuzz data folder %s is missing\n", TVN_FUZZ_MATCH_DATA);
				std::abort();
			}
			(void)QC_Debug::AddDebugListener(&ourLog);
			(void)QC_Debug::AddErrorListener(&ourLog);
			ZadivToIce::Install();
			PLCO_PersistenceManager::SetGameTimeReader([] { return f32(QI_Time::ourCurrentTime); });
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			if (!directory || !TVNO_RoleManager::Create(directory->GetDataRoot()) || !TVNO_SupportManager::Create(directory->GetDataRoot()) ||
				!PLG_GameStatics::GetInstance() || !TVNG_QPycAIControl::Register() || !TVNG_PythonC::RegisterModules() ||
				!TVNO_PythonC::InitInterpreter(nullptr, nullptr, "./"))
			{
				std::fprintf(stderr, "the fuzz match's data, roles, support weapons or interpreter did not start\n");
				std::abort();
			}
			PLG_RegisterShooterKinds();
			// A match built once registers the persistent types of a match,
			// as the game's first match does before any save is loaded. It
			// is no input's: its state is not recorded.
			FuzzHarborMatch first;
			first.myRecordedFlag = true;
			if (!first.Build())
			{
				std::fprintf(stderr, "the fuzz match could not be built\n");
				std::abort();
			}
			return true;
		}();
		(void)ourStartedFlag;
		return ourLog;
	}

	FuzzHarborMatch() = default;
	~FuzzHarborMatch()
	{
		RecordState();
		myBuilder.DestroyGame();
		if (myAfterGame)
			myAfterGame();
		myPlayers.clear();
	}
	FuzzHarborMatch(const FuzzHarborMatch&) = delete;
	FuzzHarborMatch& operator=(const FuzzHarborMatch&) = delete;

	// Builds the hosted match at the frame clock's current time; while a
	// load runs, the saved slots get a player each (FinishLoad is the
	// caller's). False when the game could not be built.
	bool Build()
	{
		// Every build draws the same: the engine's generator as at start-up.
		QC_SeedRand(0);
		if (!myBuilder.LoadMission(ourMission) || !FuzzHarborWorld::Take(myBuilder.GetMission()))
			return false;
		TVNG_MatchBuilder::Options options;
		options.myServerScriptFlag = true;
		if (myBuilder.BuildGame(options) != TVNG_MatchBuilder::BUILT)
			return false;
		if (myBeforePlayers && !myBeforePlayers(*this))
			return false;
		if (PLCO_PersistenceManager::IsLoading())
		{
			const u16 slots = Game().GetPlayers().GetSlotsToRestore();
			for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
			{
				if ((slots & (1u << slot)) && !Game().AddPlayer(&MakePlayer(slot)))
					return false;
			}
		}
		return true;
	}

	// After a load: the units find their owners' player objects again.
	void RestoreOwners()
	{
		for (PLG_Unit* unit : Game().GetUnits().GetUnitSlots())
		{
			if (unit)
				unit->RestoreOwnerInterface();
		}
	}

	// A player object for slot aSlot, kept by the match (not added to it).
	PLG_RecordingPlayer& MakePlayer(u32 aSlot)
	{
		myPlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myBuilder.GetMission().GetPlayerTable(), static_cast<u8>(aSlot), myBuilder.GetTeams(), -1.0f));
		return *myPlayers.back();
	}

	// One step of the game; its step code.
	s32 Step()
	{
		QI_Time::ourElapsedTime = ourStep;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + ourStep;
		const s32 code = Game().Update();
		// The players' event lines are not kept; for the replay check,
		// their digest is.
		for (const std::unique_ptr<PLG_RecordingPlayer>& player : myPlayers)
		{
			if (ourStateLog())
			{
				for (const std::string& line : player->myLines)
					myEventDigest = QC_HashBytesLCG(myEventDigest, line.data(), static_cast<s32>(line.size()));
			}
			player->myLines.clear();
		}
		return code;
	}

	// The replay check: with TVN_FUZZ_STATE_LOG naming a file, every match
	// of an input appends one line there as it ends (or earlier, when the
	// target calls this first; once a match): the hash of the whole
	// persistent state and the digest of the events its players got. An
	// input must give the same line in a process that ran other inputs
	// before it as in one of its own (tools/fuzz/check_fuzz_replay.py runs
	// the seeds both ways and compares).
	void RecordState()
	{
		if (myRecordedFlag || !ourStateLog())
			return;
		myRecordedFlag = true;
		const u32 state = myBuilder.GetGame() ? PLCO_PersistentStateDump::Hash(PLCO_PersistentStateDump::Lines()) : 0u;
		std::fprintf(ourStateLog(), "state %08x events %08x\n", state, myEventDigest);
		std::fflush(ourStateLog());
	}

	// The match's settings, read by Build.
	TVNO_GameSetup& Settings() { return myBuilder.GetSettings(); }
	PLCO_MissionInfo& Mission() { return myBuilder.GetMission(); }
	PLCO_TeamPair& Teams() { return myBuilder.GetTeams(); }
	// Called by Build once the game is built, before the saved slots get
	// their players (a load's bots take theirs first); false fails Build.
	std::function<bool(FuzzHarborMatch& aMatch)> myBeforePlayers;
	// Called when the match goes, once its game is gone and before its
	// mission, teams and players go: the bots go there, as the players
	// of the game they are, over the records they name.
	std::function<void()> myAfterGame;
	PLG_Game& Game() { return *myBuilder.GetGame(); }
	PLCO_UnitTypeSet& UnitTypes() { return *myBuilder.GetUnitTypes(); }

private:
	// The replay check's file (TVN_FUZZ_STATE_LOG); null without it.
	static FILE* ourStateLog()
	{
		static FILE* ourFile = [] {
			const char* path = std::getenv("TVN_FUZZ_STATE_LOG");
			return path && path[0] ? std::fopen(path, "a") : nullptr;
		}();
		return ourFile;
	}

	TVNG_MatchBuilder myBuilder;
	std::vector<std::unique_ptr<PLG_RecordingPlayer>> myPlayers;
	u32 myEventDigest = 0;
	bool myRecordedFlag = false;
};
