// TVNP_PSL_FortificationPercentage: the statistics line "Fortification": the
// built share of the fortification slots each team owns ("%.0f%%"; empty for
// a team that owns none); equal shares go to the team that built more
// neutral slots.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_FortificationPercentage : public TVNP_PSL_CachedStatsLine<TVNP_PSL_FortificationPercentage, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

	s32 myBuiltSlots[2] = {0, 0};
	s32 myOwnedSlots[2] = {0, 0};
	s32 myNeutralBuilt[2] = {0, 0}; // built slots no team owns, by the builder's side

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_FortificationPercentage, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_FortificationPercentage();
};
