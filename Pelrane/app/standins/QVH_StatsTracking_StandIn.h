// QVH_StatsTracking_StandIn: the online statistics tracker until the
// online-service client exists. Created on first use; it connects to
// nothing, and its periodic update has nothing to send.
//
// Threads: the main thread.
#pragma once

#include <utility>
#include <vector>

class QVH_StatsTracking_StandIn
{
public:
	// The tracker, created on the first call.
	static QVH_StatsTracking_StandIn* GetInstance()
	{
		static QVH_StatsTracking_StandIn tracker;
		return &tracker;
	}
	// Once per frame.
	void Update() { ++myUpdateCount; }
	unsigned GetUpdateCount() const { return myUpdateCount; }
	// A message of aKind with aValue (kind 3: a campaign mission's number);
	// kept, nothing is sent.
	void Report(int aKind, int aValue) { myReports.push_back({aKind, aValue}); }
	const std::vector<std::pair<int, int>>& GetReports() const { return myReports; }
	void ClearReports() { myReports.clear(); }

private:
	QVH_StatsTracking_StandIn() = default;
	unsigned myUpdateCount = 0;
	std::vector<std::pair<int, int>> myReports;
};
