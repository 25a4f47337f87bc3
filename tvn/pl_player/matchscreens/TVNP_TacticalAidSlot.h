// TVNP_TacticalAidSlot: one tactical aid the local player may use, as the
// tactical-aid screen keeps it: the support thing's id and icon, the level
// chosen (placements still to make - 1; -1 none), the level selected when it
// was chosen, the price of its first placement for the player's role, its
// category tab, when it is ready again (game seconds) and whether a
// placement of the current choice was made. Plain data of the screen's.
#pragma once

#include "QC_Types.h"

struct TVNP_TacticalAidSlot
{
	u32 mySupportThingId = 0;
	const char* myIconPrefab = nullptr;
	s32 myLevel = 0;
	s32 mySelectedLevel = 0;
	f32 myBasePrice = 0.0f;
	s32 myCategory = 0;
	f32 myReadyTime = 0.0f;
	bool myReadyFlag = false;
	bool myPlacedFlag = false;
};
