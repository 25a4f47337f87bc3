// TVNP_PSL_FavoriteTA: the statistics line "Favorite TA": each team's most
// used tactical aid, "count: name", with a "+" before the name when another
// was used as often (the lower index shows). An index outside the support
// manager's list is logged there and shows empty. Holds a reference on the
// shared TVNP_PSL_TAStats.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_TAStats;

class TVNP_PSL_FavoriteTA : public TVNP_PSL_CachedStatsLine<TVNP_PSL_FavoriteTA, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_FavoriteTA, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_FavoriteTA();
	~TVNP_PSL_FavoriteTA() override;
	TVNP_PSL_TAStats* myStats = nullptr; // one reference
};
