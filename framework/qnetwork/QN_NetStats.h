// QN_NetStats: the game's traffic statistics, second by second over the
// last two minutes, and the per-minute bandwidth log of "shownetusage".
//
// The statistics: eight rings of 120 counters (TCP bytes sent, TCP bytes
// received, TCP sends, TCP receives, UDP bytes sent, UDP bytes received, UDP
// datagrams sent, UDP datagrams received), one slot per second; the slot of
// a moment is floor(t) mod 120, t in seconds of the statistics clock. Every
// add and every history read first clears the slots entered since the last
// update (all of them after a pause of more than 120 seconds). One record
// exists between Create and Destroy (Winsock start-up and shutdown); the
// adds and reads do nothing (reads answer false) outside that time.
//
// The bandwidth log: with the log switched on, every socket call adds its
// bytes to the current minute's total of its direction (minutes of the wall
// clock); the first call of a new minute logs the previous total. Its
// totals live for the whole process.
//
// Threads: adds and log calls come from every thread that sends or receives;
// the counters are atomics and the slot change takes a lock, so any thread
// may call at any time between Create and Destroy. Create, Destroy and the
// clock settings belong to start-up and shutdown (or to a test), when no
// other network thread runs.
#pragma once

#include "QC_Types.h"

class QC_ClockSource;

class QN_NetStats
{
public:
	static constexpr u32 SLOT_COUNT = 120;

	// The clocks of the statistics and the bandwidth log; tests replace them.
	// Seconds since 1970 for the minutes.
	typedef s64 (*WallClock)();
	struct Clocks
	{
		// The ring's seconds: its counter divided by its frequency. Null:
		// the system's monotonic clock. Not owned.
		QC_ClockSource* mySecondClock = nullptr;
		// Null: the system's calendar time.
		WallClock myWallClock = nullptr;
	};
	static void SetClocks(const Clocks& aClocks);

	// Creates and resets the record when there is none; true.
	static bool Create();
	// Every counter 0, the current slot 0, the last update at time 0.
	static void Reset();
	static void Destroy();
	static bool Exists();

	// One operation and its bytes in the present second's slot.
	static void AddTcpSent(u32 aBytes);
	static void AddTcpReceived(u32 aBytes);
	static void AddUdpSent(u32 aBytes);
	static void AddUdpReceived(u32 aBytes);

	// TCP + UDP bytes per second, oldest first: aOut[119] is the present
	// (unfinished) second, aOut[0] the second 119 seconds before it. False,
	// with aOut untouched, when there is no record.
	static bool GetReceivedHistory(u32 (&aOut)[SLOT_COUNT]);
	static bool GetSentHistory(u32 (&aOut)[SLOT_COUNT]);

	// What the console's "netstat_sent" and "netstat_received" show of a
	// history: the last whole second (aHistory[118]) and the byte averages
	// over the last 10, 60 and 120 seconds (unsigned sums, integer division).
	struct Averages
	{
		u32 myLastSecond = 0;
		u32 myLast10 = 0;
		u32 myLast60 = 0;
		u32 myLast120 = 0;
	};
	static Averages GetAverages(const u32 (&aHistory)[SLOT_COUNT]);

	// The bandwidth log ("shownetusage"); off at start.
	static void SetBandwidthLog(bool aOnFlag);
	static bool IsBandwidthLogOn();
};

// Called by the socket-call layer and the sockets on every receive and send
// with the bytes of the call; nothing unless the bandwidth log is on and the
// bytes are above 0.
void LogIncomingBandwidth(s32 aBytes);
void LogOutgoingBandwidth(s32 aBytes);
