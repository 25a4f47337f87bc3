// Waits for another thread without a clock: yields until aDone answers true
// or a generous number of turns has passed; the last answer of aDone.
#pragma once

#include <thread>

template <typename Done>
bool TestYieldUntil(Done aDone)
{
	for (unsigned turn = 0; turn < 20000000u; ++turn)
	{
		if (aDone())
			return true;
		std::this_thread::yield();
	}
	return aDone();
}
