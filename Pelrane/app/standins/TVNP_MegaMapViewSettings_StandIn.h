// TVNP_MegaMapViewSettings_StandIn: the strategic-map view settings of a
// match until the in-game HUD exists. The play state creates them and
// deletes them with itself; they hold nothing.
//
// Threads: the main thread.
#pragma once

class TVNP_MegaMapViewSettings_StandIn
{
public:
	// Never null but when allocation fails; ourRefuseFlag makes it fail
	// (tests).
	static TVNP_MegaMapViewSettings_StandIn* Create()
	{
		return ourRefuseFlag ? nullptr : new TVNP_MegaMapViewSettings_StandIn();
	}

	static inline bool ourRefuseFlag = false;
};
