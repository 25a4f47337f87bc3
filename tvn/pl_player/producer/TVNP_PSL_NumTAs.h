// TVNP_PSL_NumTAs: the statistics line "TAs Used": the tactical aids each
// team used. It holds a reference on the shared TVNP_PSL_TAStats.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_TAStats;

class TVNP_PSL_NumTAs : public TVNP_PSL_CachedStatsLine<TVNP_PSL_NumTAs, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_NumTAs, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_NumTAs();
	~TVNP_PSL_NumTAs() override;
	TVNP_PSL_TAStats* myStats = nullptr; // one reference
};
