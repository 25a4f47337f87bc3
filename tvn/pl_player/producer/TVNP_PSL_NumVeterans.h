// TVNP_PSL_NumVeterans: the statistics line "Veterans": each team's client
// units past two thirds of their type's experience levels (3 L > 2 M).
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_NumVeterans : public TVNP_PSL_CachedStatsLine<TVNP_PSL_NumVeterans, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

	s32 myCounts[2] = {0, 0};

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_NumVeterans, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_NumVeterans();
};
