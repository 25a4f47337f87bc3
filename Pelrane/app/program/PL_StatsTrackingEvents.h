// The match's statistics events (PLG_StatisticsReporter) on their way to the
// online statistics tracking: each event becomes one game statistic of
// QVH_StatsTracking. The application installs the one instance on its main
// thread at its first update, unless "nostatstracking" is given. Beside it,
// a hosted match's end-of-match reports go to the hosting registration
// (QVH_TrackableServer) while the match is registered.
#pragma once

#include "PLG_StatisticsReporter.h"

class PL_StatsTrackingEvents : public PLG_IStatsTracking
{
public:
	void AddEvent(u32 aKind, s32 aValueA, s32 aValueB, s32 aValueC) override;

	// Makes the instance the calling thread's tracking of matches, and the
	// hosting registration the matches' server reports.
	static void Install();
};

class PL_HostingReports : public PLG_IServerReports
{
public:
	bool IsRegistered() const override;
	void Send(u8 aKind, const char* const* someKeys, const char* const* someValues, u32 aCount) override;
};
