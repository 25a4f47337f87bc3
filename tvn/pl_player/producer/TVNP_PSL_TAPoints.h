// TVNP_PSL_TAPoints: the statistics line "TA Points": the tactical-aid
// points the players of each team have. Only where a game simulation runs
// and no replay plays; else the line has no data.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_TAPoints : public TVNP_PSL_CachedStatsLine<TVNP_PSL_TAPoints, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_TAPoints, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_TAPoints();
};
