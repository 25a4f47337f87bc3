// A match on the demo harbor with its map and navigation mesh, for the tests
// of unit parts that move units or find spots on the ground: players of
// slots 1 and 2 (teams given to MakeMatch) and units placed where a test
// puts them.
#pragma once

#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLG_GameTestSupport.h"

#include <string>

class PLG_HarborMatchTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		QI_Time::ourCurrentTime = 100.0f;
		LoadUnitTypes();
		LoadHarborMap();
		ASSERT_TRUE(MakeMatch(false));
	}
	void TearDown() override
	{
		ReleaseHarborMap();
		PLG_GameTest::TearDown();
	}

	// A game with the players of slots 1 and 2 in the teams given; while a
	// load runs the game takes its saved state (the players join no team).
	bool MakeMatch(bool aLoadFlag, s32 aFirstTeam = 1, s32 aSecondTeam = 1)
	{
		myGame.reset();
		myLinePlayers.clear();
		if (!MakeGame(false))
			return false;
		const s32 teams[] = {aFirstTeam, aSecondTeam};
		for (u8 slot = 1; slot <= 2; ++slot)
		{
			myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
			PLG_RecordingPlayer* player = myLinePlayers.back().get();
			if (!myGame->AddPlayer(player))
				return false;
			if (!aLoadFlag &&
				!(myGame->PlayerHaveFinishedLoading(player) && myGame->PlayerJoinTeam(player, teams[slot - 1], true, false)))
				return false;
		}
		myLines = myLinePlayers[0].get();
		return true;
	}

	// Drops the game and starts loading the save at aPath into a new one
	// (end the load with FinishLoad); false when either fails.
	bool StartReload(const std::string& aPath)
	{
		myGame.reset();
		return StartLoadFromFile(aPath) && MakeMatch(true);
	}

	// A unit of the slot's player (0: no owner) at or, with aSearchFlag,
	// around the position.
	PLG_Unit* Spawn(const char* aTypeName, const QC_Vector3f& aPosition, u32 aSlot = 1, bool aSearchFlag = true)
	{
		PLG_Unit::CreateArgs args;
		args.myType = myTypes->GetUnitTypeByName(aTypeName);
		args.myOwner = aSlot ? myGame->GetPlayers().GetSlot(aSlot) : nullptr;
		args.myPosition = aPosition;
		args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
		if (!aSearchFlag)
			args.myPlacementMode = 7;
		return args.myType ? myGame->GetUnits().CreateUnit(args) : nullptr;
	}

	// The player lines of slot 1 that hold aText.
	s32 CountLinesWith(const std::string& aText) const
	{
		s32 count = 0;
		for (const std::string& line : myLines->myLines)
			count += line.find(aText) != std::string::npos ? 1 : 0;
		return count;
	}

	PLG_RecordingPlayer* myLines = nullptr;
};
