// The clocks under the frame clock: a high-resolution counter (the
// performance counter), a coarse millisecond timer and a sleep. They sit
// behind one interface so that a test can replay a counter that stalls, runs
// backwards or jumps, and advance time on sleeps instead of sleeping.
//
// GetSystemClock is process-wide, lives for the whole run and may be read
// from any thread; both of its clocks read CLOCK_MONOTONIC.
#pragma once

#include "QC_Types.h"

class QC_ClockSource
{
public:
	virtual ~QC_ClockSource() {}

	// Counter ticks; ticks per second, 0 when there is no counter.
	virtual u64 ReadCounter() = 0;
	virtual u64 GetCounterFrequency() = 0;
	// Milliseconds; wraps after 2^32.
	virtual u32 ReadMilliseconds() = 0;
	// Sleeps; 0 gives up the rest of the time slice.
	virtual void Sleep(u32 aMilliseconds) = 0;

	// The system's monotonic clock: nanoseconds and milliseconds.
	static QC_ClockSource& GetSystemClock();
};
