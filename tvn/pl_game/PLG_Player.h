// The simulation's record of one player in a slot: what the match flow reads
// and sets about the player (role chosen, started, placed on its preset team,
// spawner switched on). The smallest form the game step needs; the player's
// spawner, support and action points join it with the Parts that own them.
// Owned by the player container. Main thread only.
#pragma once

#include "QC_Types.h"

class PLG_Player
{
public:
	bool myRoleChosenFlag = false;
	bool myStartedFlag = false;
	bool myForcedFlag = false;
	bool mySpawnerEnabledFlag = false;
};
