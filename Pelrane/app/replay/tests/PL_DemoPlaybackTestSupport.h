// The played-back view of the replay tests, as the replay mode makes it: a
// player table of its own, the harbor mission with its unit types (and
// cloud types) and the object states, a view in replay mode of the header's
// slot, no game, and the mission (the command points are found in it). With
// the map flag the mission's map is made too and the view gets the cloud
// types, as its effects need. Release
// undoes what Load made (the map is the caller's to release).
#pragma once

#include "PLCO_BinTagFile.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_Player.h"
#include "PL_DemoReplayMode.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_StateManager.h"

#include <gtest/gtest.h>

#include <memory>

struct PL_DemoPlayback
{
	// Fails the test (gtest assertions) when a part cannot be made.
	void Load(bool aMapFlag)
	{
		myTable = std::make_unique<PLCO_PlayerInfoTable>();
		ASSERT_TRUE(myTable->LoadPlayers(nullptr, nullptr, true));
		myMission = std::make_unique<TVNG_MatchBuilder>();
		ASSERT_TRUE(myMission->LoadMission("maps/harbor/harbor.ice"));
		if (aMapFlag)
		{
			ASSERT_TRUE(PLCO_Map::Create(myMission->GetMission()));
		}
		ASSERT_TRUE(PL_DemoReplayMode::CreateUnitTypes(myMission->GetMission(), myUnitTypes));
		if (!TVNO_StateManager::GetInstance())
		{
			ASSERT_TRUE(TVNO_StateManager::Create(myMission->GetMission().GetUnitStatesFile()));
			myStatesFlag = true;
		}
		myMapFlag = aMapFlag;
	}

	// The view's set-up for aFile's replay.
	PLP_Player::Setup MakeSetup(PLCO_BinTagFile& aFile)
	{
		PLP_Player::Setup setup;
		setup.myPlayerTable = myTable.get();
		setup.myPlayingTeams = &myTeams;
		setup.myUnitTypes = myUnitTypes.myTypes;
		setup.myMission = &myMission->GetMission();
		if (myMapFlag)
			setup.myCloudTypes = &myUnitTypes.myCloudTypes;
		setup.mySlot = u8(aFile.ReadIntFromStart("RecordingPlayerSlot"));
		setup.myMultiplayerFlag = true;
		setup.myReplayFlag = true;
		return setup;
	}

	// After the view is gone.
	void Release()
	{
		PL_DemoReplayMode::DestroyUnitTypes(myUnitTypes);
		if (myStatesFlag)
			TVNO_StateManager::Destroy();
		myStatesFlag = false;
		myMission.reset();
		myTable.reset();
	}

	std::unique_ptr<PLCO_PlayerInfoTable> myTable;
	PLCO_TeamPair myTeams{};
	std::unique_ptr<TVNG_MatchBuilder> myMission;
	PL_DemoReplayMode::UnitTypes myUnitTypes;
	bool myStatesFlag = false;
	bool myMapFlag = false;
};
