/*
 * Runs fixed-rate timers against one shared game clock. PrivStart sets a timer's interval and
 * phase for both banks; after that Update advances a bank-A timer by the time passed since its
 * last poll, while NextTriggerTime computes bank-B times without changing anything. Both banks lie
 * in one array, bank B behind bank A, so each public index is checked against its own bank before
 * the offset is added.
 */
#include "PLCO_PeriodicTimers.h"

#include "QC_Debug.h"

#include <cmath>

PLCO_PeriodicTimers::GameTimeReader PLCO_PeriodicTimers::ourGameTimeReader = nullptr;

namespace
{
	// More gathered time than this many intervals is a backlog that is dropped.
	const f64 locBacklogIntervals = 200.0;
}

void PLCO_PeriodicTimers::SetGameTimeReader(GameTimeReader aReader)
{
	ourGameTimeReader = aReader;
}

f64 PLCO_PeriodicTimers::PrivNow()
{
	return ourGameTimeReader ? ourGameTimeReader() : 0.0;
}

PLCO_PeriodicTimers& PLCO_PeriodicTimers::GetInstance()
{
	if (ourInstance)
		return *ourInstance;
	static thread_local PLCO_PeriodicTimers locThreadTable;
	return locThreadTable;
}

bool PLCO_PeriodicTimers::IsValidTable(const Table& someTimers)
{
	for (const Timer& timer : someTimers)
	{
		// These are the values that the polling arithmetic relies on. An interval of 0 passes,
		// because a timer that was never started has it.
		if (!std::isfinite(timer.myAccumulated) || !std::isfinite(timer.myCountedTime) || !std::isfinite(timer.myLastTime) ||
			!std::isfinite(timer.myInterval) || timer.myInterval < 0.0 || timer.myEnabled > 1)
			return false;
	}
	return true;
}

PLCO_PeriodicTimers::PLCO_PeriodicTimers() = default;

PLCO_PeriodicTimers& PLCO_PeriodicTimers::DisableAll()
{
	for (u32 i = 0; i < ourNumTimersA; ++i)
		Disable(myTimers[i]);
	return *this;
}

void PLCO_PeriodicTimers::PrivStart(Timer& aTimer, f64 aFrequency, f64 anOffset)
{
	aTimer.myEnabled = 1;
	aTimer.myInterval = 1.0 / aFrequency;
	// Starting below zero delays the first firing. With frequency 4 and offset 0.5 the interval is
	// 0.25 and the sum starts at -0.5, so Update first fires once more than 0.75 seconds have
	// passed.
	aTimer.myAccumulated = -anOffset;
	aTimer.myCountedTime = 0.0;
	aTimer.myLastTime = PrivNow();
}

bool PLCO_PeriodicTimers::Init(u32 anIndex, f64 aFrequency, f64 anOffset)
{
	if (anIndex >= ourNumTimersA)
	{
		QC_ERROR("Timer index %u is outside bank A (0 to %u)", anIndex, ourNumTimersA - 1);
		return false;
	}
	// A frequency of 0 or less (or not a number) would give an interval that
	// never fires or never stops firing.
	if (!(aFrequency > 0.0))
	{
		QC_ERROR("Timer %u: frequency %f is not above 0", anIndex, aFrequency);
		return false;
	}
	PrivStart(myTimers[anIndex], aFrequency, anOffset);
	return true;
}

bool PLCO_PeriodicTimers::InitB(u32 anIndex, f64 aFrequency, f64 anOffset)
{
	if (anIndex >= ourNumTimersB)
	{
		QC_ERROR("Timer index %u is outside bank B (0 to %u)", anIndex, ourNumTimersB - 1);
		return false;
	}
	if (!(aFrequency > 0.0))
	{
		QC_ERROR("Timer %u of bank B: frequency %f is not above 0", anIndex, aFrequency);
		return false;
	}
	PrivStart(myTimers[ourNumTimersA + anIndex], aFrequency, anOffset);
	return true;
}

bool PLCO_PeriodicTimers::Update(u32 anIndex)
{
	if (anIndex >= ourNumTimersA)
	{
		QC_ERROR("Timer index %u is outside bank A (0 to %u)", anIndex, ourNumTimersA - 1);
		return false;
	}
	Timer& timer = myTimers[anIndex];
	// A timer that was never started has no interval to count in.
	if (!(timer.myInterval > 0.0))
		return false;

	const f64 now = PrivNow();
	timer.myAccumulated += now - timer.myLastTime;
	timer.myLastTime = now;
	// A sum exactly equal to the interval does not fire yet.
	if (!(timer.myAccumulated > timer.myInterval))
		return false;

	if (timer.myAccumulated > locBacklogIntervals * timer.myInterval)
	{
		// The backlog ends in a single firing that keeps the phase. With interval 0.5 and 110.25
		// gathered, the limit is 100; taking that off leaves 10.25, and the loop brings it down to
		// 0.25. The first subtraction shortens the loop by 200 rounds. The counted time does not
		// move here.
		timer.myAccumulated -= locBacklogIntervals * timer.myInterval;
		while (timer.myAccumulated > timer.myInterval)
			timer.myAccumulated -= timer.myInterval;
		return true;
	}
	timer.myAccumulated -= timer.myInterval;
	timer.myCountedTime += timer.myInterval;
	return true;
}

f64 PLCO_PeriodicTimers::GetCountedTime(u32 anIndex) const
{
	if (anIndex >= ourNumTimersA)
	{
		QC_ERROR("Timer index %u is outside bank A (0 to %u)", anIndex, ourNumTimersA - 1);
		return 0.0;
	}
	return myTimers[anIndex].myCountedTime;
}

bool PLCO_PeriodicTimers::NextTriggerTime(f64 aFrom, f64 aTo, u32 anIndex, f64& aTimeOut) const
{
	if (anIndex >= ourNumTimersB)
	{
		QC_ERROR("Timer index %u is outside bank B (0 to %u)", anIndex, ourNumTimersB - 1);
		return false;
	}
	const Timer& timer = myTimers[ourNumTimersA + anIndex];
	// The result lies strictly after aFrom once aFrom has passed the base. With base 0 and
	// interval 0.5, aFrom 1.2 gives trunc(2.4) + 1 = 3 intervals, so 1.5; aFrom 1.0 also gives
	// 1.5. Windows that join end to end therefore do not report the same trigger twice.
	f64 t = timer.myCountedTime;
	if (aFrom > t)
		t += timer.myInterval * (std::trunc((aFrom - t) / timer.myInterval) + 1.0);
	if (t < aTo)
	{
		aTimeOut = t;
		return true;
	}
	return false;
}

PLCO_PeriodicTimers::Timer* PLCO_PeriodicTimers::GetTimer(u32 anIndex)
{
	if (anIndex >= ourNumTimersA)
	{
		QC_ERROR("Timer index %u is outside bank A (0 to %u)", anIndex, ourNumTimersA - 1);
		return nullptr;
	}
	return &myTimers[anIndex];
}

void PLCO_PeriodicTimers::Disable(Timer& aTimer)
{
	// Only the flag changes; interval, phase and counted time stay as they are.
	aTimer.myEnabled = 0;
}

bool PLCO_PeriodicTimers::IsEnabled(const Timer& aTimer)
{
	return aTimer.myEnabled != 0;
}
