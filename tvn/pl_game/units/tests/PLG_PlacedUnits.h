// A unit of the harbor's types made where a test puts it, for the tests of
// sight and cover.
#pragma once

#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

// A unit of aType for the player of aSlot (0: no owner, team 0) standing
// exactly at (aX, 0, aZ); null when it cannot be made.
inline PLG_Unit* PLG_SpawnPlaced(PLG_Game& aGame, const PLCO_UnitTypeSet& someTypes, const char* aType, u32 aSlot, f32 aX, f32 aZ)
{
	PLG_Unit::CreateArgs args;
	args.myType = someTypes.GetUnitTypeByName(aType);
	args.myOwner = aSlot ? aGame.GetPlayers().GetSlot(aSlot) : nullptr;
	args.myPosition.Set(aX, 0.0f, aZ);
	// Any mode but the search places the unit where it is asked for.
	args.myPlacementMode = 7;
	args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
	return args.myType ? aGame.GetUnits().CreateUnit(args) : nullptr;
}
