#include "PL_StatsTrackingEvents.h"

#include "QC_CommandLine.h"
#include "QVH_StatsTracking.h"

void PL_StatsTrackingEvents::AddEvent(u32 aKind, s32 aValueA, s32 aValueB, s32 aValueC)
{
	QVH_StatsTracking::GetInstance()->ReportGameStatistic(aKind, aValueA, aValueB, aValueC);
}

void PL_StatsTrackingEvents::Install()
{
	static PL_StatsTrackingEvents ourEvents;
	if (!QC_CommandLine::IsPresent("nostatstracking"))
		PLG_IStatsTracking::ourInstance = &ourEvents;
}
