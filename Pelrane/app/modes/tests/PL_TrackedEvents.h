// The statistics tracker's events since it was last cleared, as (type,
// value), for the modes' tests.
#pragma once

#include "QVH_StatsTracking.h"

#include <utility>
#include <vector>

inline std::vector<std::pair<int, int>> PL_TrackedEvents()
{
	const QVH_StatsTracking* tracking = QVH_StatsTracking::GetInstance();
	std::vector<std::pair<int, int>> events;
	for (u32 i = 0; i < tracking->GetNumRecentEvents(); ++i)
		events.push_back({tracking->GetRecentEvent(i).myType, tracking->GetRecentEvent(i).myValue});
	return events;
}
