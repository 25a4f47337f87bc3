// TVNP_PSL_ScoreFromTAs: the statistics line "Score From TAs": the score the
// tactical aids of each team earned (the statistics manager's records). Only
// where a game simulation with a statistics manager runs and no replay
// plays.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_ScoreFromTAs : public TVNP_PSL_CachedStatsLine<TVNP_PSL_ScoreFromTAs, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

	f32 myScores[2] = {0.0f, 0.0f};

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_ScoreFromTAs, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_ScoreFromTAs();
};
