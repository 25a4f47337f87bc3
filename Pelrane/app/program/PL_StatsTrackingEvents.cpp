/*
 * Connects the match code to the online services: two small adapters forward statistics and server
 * reports, and Install publishes them through the interfaces' static pointers.
 */
#include "PL_StatsTrackingEvents.h"

#include "QC_CommandLine.h"
#include "QVH_StatsTracking.h"
#include "QVH_TrackableServer.h"

void PL_StatsTrackingEvents::AddEvent(u32 aKind, s32 aValueA, s32 aValueB, s32 aValueC)
{
	QVH_StatsTracking::GetInstance()->ReportGameStatistic(aKind, aValueA, aValueB, aValueC);
}

void PL_StatsTrackingEvents::Install()
{
	// Function statics outlive this call, so the published pointers stay valid. The switch below
	// holds back the statistics alone; hosting reports are installed either way.
	static PL_StatsTrackingEvents ourEvents;
	static PL_HostingReports ourHostingReports;
	if (!QC_CommandLine::IsPresent("nostatstracking"))
		PLG_IStatsTracking::ourInstance = &ourEvents;
	PLG_IServerReports::ourInstance = &ourHostingReports;
}

bool PL_HostingReports::IsRegistered() const
{
	const QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
	return registration && registration->IsRegistered();
}

void PL_HostingReports::Send(u8 aKind, const char* const* someKeys, const char* const* someValues, u32 aCount)
{
	if (QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance())
		registration->UpdateClientMetrics(aKind, someKeys, someValues, aCount);
}
