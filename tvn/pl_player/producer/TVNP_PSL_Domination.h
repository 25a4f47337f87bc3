// TVNP_PSL_Domination: the statistics line "Domination": the two teams'
// domination shares in percent (the local team's balance, turned to the left
// team), the larger highlighted, never in an Assault match.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_Domination : public TVNP_PSL_CachedStatsLine<TVNP_PSL_Domination, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_Domination, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_Domination();
};
