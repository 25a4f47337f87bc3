// PL_GraphicsOptionsState: what the graphics page and the confirmation
// screen share: the live options as they were before the last apply (the
// backup a revert restores; the defaults until the first apply) and the
// mark set whenever the live options were replaced (apply, revert,
// confirm), from which the graphics page reloads. Made once by the options
// room for the life of the screen set. Main thread only.
#pragma once

#include "PLCO_GameOptions.h"

struct PL_GraphicsOptionsState
{
	// The live options: the profile's, or myOwnLive without a profile.
	PLCO_GameOptions* myLive = &myOwnLive;
	PLCO_GameOptions myOwnLive;
	PLCO_GameOptions myBackup;
	bool myChangedFlag = false;
};
