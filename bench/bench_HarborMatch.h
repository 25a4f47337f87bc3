// The demo harbor mission as a benchmark's match: its unit types and a game,
// and on request the map and the navigation mesh, for as long as the object
// lives. Units are the benchmark's own.
#pragma once

#include "PLCO_GlobalUnitValues.h"
#include "PLCO_Map.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "TVNO_NavMeshManager.h"

#include "PLCO_DemoHarborMission.h"
#include "PLCO_RecordingPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

class BenchHarborMatch
{
public:
	// aStep is the game's time step; aMapFlag loads the map and the
	// navigation mesh as well (the movers need them).
	BenchHarborMatch(f32 aStep, bool aMapFlag)
		: myStep(aStep)
	{
		QI_Time::ourCurrentTime = 10.0f;
		QI_Time::ourElapsedTime = aStep;
		if (!myHarbor.Load())
			return;
		if (aMapFlag)
		{
			if (!QC_ImageFactory::Create() || !PLCO_Map::Create(myHarbor.myMission))
				return;
			myMapFlag = true;
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			if (!TVNO_NavMeshManager::Create(harbor.c_str()))
				return;
		}
		myGlobals.reset(PLCO_GlobalUnitValues::Create(myHarbor.myMission.GetAgentTypesFile()));
		myTypes = myGlobals ? PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, myGlobals.get(), true) : nullptr;
		// The game makes the unit states of the mission.
		if (!myTypes)
			return;
		PLG_Game::Setup setup;
		setup.myMission = &myHarbor.myMission;
		setup.myUnitTypes = myTypes;
		myGame.reset(PLG_Game::Create(setup));
	}
	~BenchHarborMatch()
	{
		myGame.reset();
		PLCO_UnitTypeSet::Destroy(myTypes);
		if (myMapFlag)
		{
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
		}
	}
	BenchHarborMatch(const BenchHarborMatch&) = delete;
	BenchHarborMatch& operator=(const BenchHarborMatch&) = delete;

	// Players of slots 1 and 2, loaded, on teams 1 and 2, kept in
	// somePlayers (which must outlive the game's use of them, as aTeams
	// theirs); false when there is no game or it refuses one.
	bool JoinTwoPlayers(PLCO_TeamPair& aTeams, std::vector<std::unique_ptr<PLCO_RecordingPlayer>>& somePlayers)
	{
		if (!myGame)
			return false;
		for (u8 slot = 1; slot <= 2; ++slot)
		{
			somePlayers.push_back(std::make_unique<PLCO_RecordingPlayer>(myHarbor.myMission.GetPlayerTable(), slot, aTeams, -1.0f));
			PLCO_RecordingPlayer& player = *somePlayers.back();
			if (!myGame->AddPlayer(&player) || !myGame->PlayerHaveFinishedLoading(&player) || !myGame->PlayerJoinTeam(&player, slot, true, false))
				return false;
		}
		return true;
	}

	// One game step of the time step given; the players' recorded calls are
	// dropped.
	void Step(std::vector<std::unique_ptr<PLCO_RecordingPlayer>>& somePlayers)
	{
		QI_Time::ourElapsedTime = myStep;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + myStep;
		(void)myGame->Update();
		for (std::unique_ptr<PLCO_RecordingPlayer>& player : somePlayers)
			player->myCalls.clear();
	}

	// Null when the match could not be made.
	PLG_Game* GetGame() const { return myGame.get(); }
	PLCO_MissionInfo& GetMission() { return myHarbor.myMission; }
	PLCO_UnitType* GetUnitType(const char* aName) const { return myTypes ? myTypes->GetUnitTypeByName(aName) : nullptr; }

private:
	f32 myStep;
	PLCO_DemoHarborMission myHarbor;
	std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
	PLCO_UnitTypeSet* myTypes = nullptr;
	std::unique_ptr<PLG_Game> myGame;
	bool myMapFlag = false;
};

// The scaled harbor match's units: aUnitsPerPlayer for each player of
// slots 0 to the count of somePlayers - 1, team 1 (even slots) behind the
// southern line at z = 320, team 2 behind the northern one at z = 520, each
// within 120 m; a quarter tanks that stand and fire at what comes in range,
// the rest marksmen ordered through the game's command interface across to
// the other side's line at their own speed. The same seed places the same
// match. False when a unit cannot be made or ordered.
inline bool BenchPlaceCrossingUnits(BenchHarborMatch& aMatch, const std::vector<std::unique_ptr<PLCO_RecordingPlayer>>& somePlayers, s32 aUnitsPerPlayer)
{
	const f32 southLine = 320.0f;
	const f32 northLine = 520.0f;
	PLG_Game& game = *aMatch.GetGame();
	std::mt19937 random(16);
	std::uniform_real_distribution<f32> across(150.0f, 1050.0f);
	std::uniform_real_distribution<f32> depth(0.0f, 120.0f);
	for (size_t slot = 0; slot < somePlayers.size(); ++slot)
	{
		const bool southFlag = slot % 2 == 0;
		for (s32 i = 0; i < aUnitsPerPlayer; ++i)
		{
			const bool tankFlag = i % 4 == 0;
			PLG_Unit::CreateArgs args;
			args.myType = aMatch.GetUnitType(southFlag ? (tankFlag ? "quayTank" : "pierMarksmen") : (tankFlag ? "duneTank" : "duneMarksmen"));
			args.myOwner = game.GetPlayers().GetSlot(u32(slot));
			args.myPosition.Set(across(random), 0.0f, southFlag ? southLine - depth(random) : northLine + depth(random));
			args.myPlacementMode = 7;
			PLG_Unit* unit = args.myType ? game.GetUnits().CreateUnit(args) : nullptr;
			if (!unit)
				return false;
			if (tankFlag)
				continue;
			// Across to the other side's lines, at the unit's own speed.
			const f32 z = southFlag ? northLine + depth(random) : southLine - depth(random);
			if (!game.MoveToPosition(somePlayers[slot].get(), unit->GetUnitId(), across(random), 0.0f, z, 100.0f, 0.0f, false, 0))
				return false;
		}
	}
	return true;
}

// Steps aMatch aWarmUpSteps times, then once per benchmark iteration, and
// reports the simulated seconds per wall-clock second (as aRateName), the
// shots in flight on average, the units left and the hash of the whole
// persistent state after the last step ("state_hash", read it from the JSON
// output): a faster build must play the same match, and the hash shows it.
// The match has Step() and GetGame().
template <class Match>
void BenchRunMatchSteps(benchmark::State& aState, Match& aMatch, f32 aStep, s32 aWarmUpSteps, const char* aRateName)
{
	for (s32 i = 0; i < aWarmUpSteps; ++i)
		aMatch.Step();
	f64 inFlight = 0.0;
	for (auto _ : aState)
	{
		aMatch.Step();
		inFlight += f64(aMatch.GetGame().GetProjectiles().CountProjectiles());
	}
	const f64 steps = f64(aState.iterations());
	aState.counters[aRateName] = benchmark::Counter(steps * f64(aStep), benchmark::Counter::kIsRate);
	aState.counters["in_flight"] = steps > 0.0 ? inFlight / steps : 0.0;
	aState.counters["units_left"] = f64(aMatch.GetGame().GetUnits().GetNumUnits());
	aState.counters["state_hash"] = f64(PLCO_PersistentStateDump::Hash(PLCO_PersistentStateDump::Lines()));
}
