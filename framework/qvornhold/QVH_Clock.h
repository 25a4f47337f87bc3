// The one clock of the online client: monotonic milliseconds (wrapping after
// 2^32, compared with IsEarlier so the wrap does no harm) for every deadline
// and refresh time, and seconds since 1970 for what is written to files (the
// lease's time) and the master connection's last send time.
//
// The process-wide clock is the system's unless a test installs a scripted
// one (Set) before the online objects are made; the caller keeps ownership.
// Main thread only.
#pragma once

#include "QC_Types.h"

class QVH_Clock
{
public:
	virtual ~QVH_Clock() {}

	virtual u32 GetMilliseconds() = 0;
	virtual s64 GetSeconds() = 0;

	// aFirst lies before aSecond on the wrapping millisecond clock (within
	// 2^31 ms of each other).
	static bool IsEarlier(u32 aFirst, u32 aSecond) { return s32(aFirst - aSecond) < 0; }

	static QVH_Clock& Get();
	// Null restores the system clock.
	static void Set(QVH_Clock* aClock);
};
