// TVNP_PSL_AvailableCredits: the statistics line "Reinforcement Points": the
// reinforcement points the players of each team have. Only where a game
// simulation runs and no replay plays; else the line has no data.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_AvailableCredits : public TVNP_PSL_CachedStatsLine<TVNP_PSL_AvailableCredits, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_AvailableCredits, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_AvailableCredits();
};
