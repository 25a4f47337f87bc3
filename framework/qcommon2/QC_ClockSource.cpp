/*
 * Derives both system clocks from one monotonic nanosecond reading, so setting the wall clock does
 * not move them.
 */
#include "QC_ClockSource.h"

#include "QT_Thread.h"

#include <ctime>

namespace
{
	u64 ReadMonotonicNanoseconds()
	{
		timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		return static_cast<u64>(now.tv_sec) * 1000000000ull + static_cast<u64>(now.tv_nsec);
	}

	class SystemClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return ReadMonotonicNanoseconds(); }
		u64 GetCounterFrequency() override { return 1000000000ull; }
		// Divides in 64 bits and keeps the low 32, so the value wraps after about 49.7 days.
		u32 ReadMilliseconds() override { return static_cast<u32>(ReadMonotonicNanoseconds() / 1000000ull); }
		void Sleep(u32 aMilliseconds) override { QT_Sleep(static_cast<s32>(aMilliseconds)); }
	};
}

QC_ClockSource& QC_ClockSource::GetSystemClock()
{
	// Never deleted, so the reference stays valid even while static objects are being destroyed at
	// exit.
	static SystemClock* clock = new SystemClock();
	return *clock;
}
