// TVNP_ClientObjects_StandIn: the client-side game objects until they exist:
// the deployment-zone manager of the view and the command points with their
// perimeter points. It offers only what the player view's built events call
// and does nothing; the deployment-zone manager accepts every team change,
// as one with no zones to rebuild. Main thread only.
#pragma once

#include "QC_Types.h"

class TVNP_ClientObjects_StandIn
{
public:
	bool OnPlayerJoinsTeam(u32 /*aSlot*/, s32 /*aTeam*/) { return true; }
	void RefreshPerimeterPoints() {}
};
