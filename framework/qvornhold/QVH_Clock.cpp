/*
 * Hands out the process-wide clock: the one last given to Set, or the system's while that pointer
 * is null.
 */
#include "QVH_Clock.h"

#include "QC_ClockSource.h"

#include <ctime>

namespace
{
	class SystemClock : public QVH_Clock
	{
	public:
		u32 GetMilliseconds() override { return QC_ClockSource::GetSystemClock().ReadMilliseconds(); }
		s64 GetSeconds() override { return s64(std::time(nullptr)); }
	};

	SystemClock ourSystemClock;
	QVH_Clock* ourClock = nullptr;
}

QVH_Clock& QVH_Clock::Get()
{
	return ourClock ? *ourClock : ourSystemClock;
}

void QVH_Clock::Set(QVH_Clock* aClock)
{
	ourClock = aClock;
}
