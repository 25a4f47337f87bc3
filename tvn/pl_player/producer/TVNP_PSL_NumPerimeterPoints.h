// TVNP_PSL_NumPerimeterPoints: the statistics line "Perimeter Points": the
// perimeter points of the active command points each team owns. The producer
// screen's domination bar draws its marks from myCounts.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_NumPerimeterPoints : public TVNP_PSL_CachedStatsLine<TVNP_PSL_NumPerimeterPoints, TVNP_ProducerDefaultStatsLine, 100>
{
public:
	void Compute();

	s32 myCounts[2] = {0, 0}; // left, right

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_NumPerimeterPoints, TVNP_ProducerDefaultStatsLine, 100>;
	TVNP_PSL_NumPerimeterPoints();
};
