#include "QKH_Counters.h"

#include "QKH_Stats.h"
#include "QKH_StatsContext.h"

namespace
{
	// A name taken before is a reported caller error; its counter still
	// counts, unlisted, to the end of the process.
	QKH_SimpleCounterStat* AddCounter(QKH_StatsContext* aContext, const char* aName)
	{
		QKH_SimpleCounterStat* counter = new QKH_SimpleCounterStat();
		if (aContext)
			(void)aContext->AddValue(aName, counter);
		return counter;
	}

	QKH_Counters MakeCounters()
	{
		QKH_Stats& stats = QKH_Stats::GetInstance();
		QKH_StatsContext* context = stats.AddContext("Keelhost");
		QKH_Counters counters;
		counters.myNumActiveConnections = AddCounter(context, "NumActiveConnections");
		counters.myNumGracePeriodConnections = AddCounter(context, "NumGracePeriodConnections");
		counters.myNumActiveThreads = AddCounter(context, "NumActiveThreads");
		counters.myNumGracePeriodsExpired = AddCounter(context, "NumGracePeriodsExpired");
		counters.myNumRegisteredConnections = AddCounter(context, "NumRegisteredConnections");
		counters.myNumAllocatedBuffers = AddCounter(context, "NumAllocatedBuffers");
		counters.myNumFreeBuffers = AddCounter(context, "NumFreeBuffers");
		counters.myNumCheckedOutBuffers = AddCounter(context, "NumCheckedOutBuffers");
		return counters;
	}
}

const QKH_Counters& QKH_Counters::Get()
{
	static const QKH_Counters ourCounters = MakeCounters();
	return ourCounters;
}
