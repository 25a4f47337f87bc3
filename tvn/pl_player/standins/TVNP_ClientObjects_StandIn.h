// TVNP_ClientObjects_StandIn: the view's client deployment-zone manager
// until it exists. It offers only what the player view's built events call
// and does nothing: it accepts every team change, as one with no zones to
// rebuild. Main thread only.
#pragma once

#include "QC_Types.h"

class TVNP_ClientObjects_StandIn
{
public:
	bool OnPlayerJoinsTeam(u32 /*aSlot*/, s32 /*aTeam*/) { return true; }
};
