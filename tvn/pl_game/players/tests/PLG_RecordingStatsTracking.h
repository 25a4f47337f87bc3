// A statistics tracking double for the simulation's tests: keeps every event
// it is given, in order, and makes itself the process-wide instance for its
// lifetime.
#pragma once

#include "PLG_StatisticsReporter.h"

#include <vector>

class PLG_RecordingStatsTracking : public PLG_IStatsTracking
{
public:
	struct Event
	{
		u32 myKind;
		s32 myA;
		s32 myB;
		s32 myC;
		bool operator==(const Event&) const = default;
	};

	PLG_RecordingStatsTracking() { ourInstance = this; }
	~PLG_RecordingStatsTracking() { ourInstance = nullptr; }
	PLG_RecordingStatsTracking(const PLG_RecordingStatsTracking&) = delete;
	PLG_RecordingStatsTracking& operator=(const PLG_RecordingStatsTracking&) = delete;

	void AddEvent(u32 aKind, s32 aValueA, s32 aValueB, s32 aValueC) override { myEvents.push_back({ aKind, aValueA, aValueB, aValueC }); }

	std::vector<Event> myEvents;
};
