// TVNP_PSL_TAEfficiency: the statistics line "TA Efficiency": score from
// tactical aids per tactical-aid point spent ("%.2f"; empty for a team that
// spent none, which counts as 0). It holds a reference on the shared "Score
// From TAs" line.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_ScoreFromTAs;

class TVNP_PSL_TAEfficiency : public TVNP_PSL_CachedStatsLine<TVNP_PSL_TAEfficiency, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_TAEfficiency, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_TAEfficiency();
	~TVNP_PSL_TAEfficiency() override;
	TVNP_PSL_ScoreFromTAs* myScoreLine = nullptr; // one reference
};
