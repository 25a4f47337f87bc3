// The online client's clock under a test's hand: milliseconds and seconds
// move only when the test sets them.
#pragma once

#include "QVH_Clock.h"

class QVH_TestClock : public QVH_Clock
{
public:
	u32 GetMilliseconds() override { return myMilliseconds; }
	s64 GetSeconds() override { return mySeconds; }

	// Both clocks forward by aSeconds.
	void Advance(u32 aSeconds)
	{
		myMilliseconds += aSeconds * 1000;
		mySeconds += aSeconds;
	}

	u32 myMilliseconds = 5000;
	s64 mySeconds = 1700000000;
};
