// QVH_StatsTracking_StandIn: the online statistics tracker until the
// online-service client exists. Created on first use; it connects to
// nothing, and its periodic update has nothing to send.
//
// Threads: the main thread.
#pragma once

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

private:
	QVH_StatsTracking_StandIn() = default;
	unsigned myUpdateCount = 0;
};
