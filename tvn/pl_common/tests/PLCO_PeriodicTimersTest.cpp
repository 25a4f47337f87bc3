/*
 * Drives a table of periodic timers from a game clock set by hand and checks when they fire. A
 * test starts a timer with a frequency in hertz and an offset, moves the clock and polls Update,
 * which reports at most one firing per call. Timers started with InitB are instead asked for their
 * next trigger inside a time window. The clock reader is shared by all tables, so the fixture
 * installs it before a test and takes it out afterwards.
 */
#include "PLCO_PeriodicTimers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	// Kept at namespace scope because the reader is a plain function pointer and can carry no
	// state of its own.
	f64 locGameTime = 0.0;
	f64 ReadGameTime() { return locGameTime; }

	// A table of its own on a game clock that the test moves by hand.
	class PLCO_PeriodicTimersClock : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			locGameTime = 0.0;
			PLCO_PeriodicTimers::SetGameTimeReader(&ReadGameTime);
			myTimers = std::make_unique<PLCO_PeriodicTimers>();
		}
		void TearDown() override { PLCO_PeriodicTimers::SetGameTimeReader(nullptr); }

		bool UpdateAt(f64 aTime, u32 anIndex)
		{
			// The clock has to move first, since Update takes the time from the reader.
			locGameTime = aTime;
			return myTimers->Update(anIndex);
		}

		std::unique_ptr<PLCO_PeriodicTimers> myTimers;
	};
}

// A computer player's timer: 0.2 Hz, phase 0.5 s, started at game time 100.
TEST_F(PLCO_PeriodicTimersClock, FiresFirstAfterIntervalPlusOffsetThenEachInterval)
{
	locGameTime = 100.0;
	ASSERT_TRUE(myTimers->Init(7, 0.2, 0.5));

	// 0.2 Hz is an interval of 5 s. At 105.75 the timer has gathered 5.75 - 0.5 = 5.25 s, which is
	// above 5, so it fires and keeps 0.25. Exactly 5 s is not enough; the interval must be
	// exceeded.
	const struct
	{
		f64 myTime;
		bool myFiresFlag;
		f64 myCountedTime;
	} cases[] = {
		{ 101.0, false, 0.0 },
		{ 105.5, false, 0.0 },  // 5.5 s gathered minus the phase: exactly one interval
		{ 105.75, true, 5.0 },
		{ 105.75, false, 5.0 },
		{ 110.5, false, 5.0 },  // 0.25 + 4.75 = exactly one interval again
		{ 110.75, true, 10.0 },
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(UpdateAt(c.myTime, 7), c.myFiresFlag) << "at " << c.myTime;
		EXPECT_EQ(myTimers->GetCountedTime(7), c.myCountedTime) << "at " << c.myTime;
	}
}

TEST_F(PLCO_PeriodicTimersClock, ACallerCatchesUpByPollingUntilFalse)
{
	ASSERT_TRUE(myTimers->Init(0, 1.0, 0.0));
	locGameTime = 3.5;
	u32 firings = 0;
	while (myTimers->Update(0))
		++firings;
	// With 3.5 s gathered, each firing takes 1 s away: 2.5, 1.5 and 0.5 remain, and 0.5 is not
	// enough for a fourth.
	EXPECT_EQ(firings, 3u);
	EXPECT_EQ(myTimers->GetCountedTime(0), 3.0);
}

TEST_F(PLCO_PeriodicTimersClock, ALongPauseFiresOnceAndDropsTheBacklog)
{
	ASSERT_TRUE(myTimers->Init(0, 1.0, 0.0));
	EXPECT_TRUE(UpdateAt(1000.5, 0));
	// The firing after a long pause does not add to the counted time.
	EXPECT_EQ(myTimers->GetCountedTime(0), 0.0);
	// At most one interval is left: nothing more is owed now or at one interval.
	EXPECT_FALSE(UpdateAt(1000.5, 0));
	EXPECT_FALSE(UpdateAt(1001.0, 0));
	// This fits 0.5 s being kept from the pause: at 1001.0 that makes 1.0, not above the interval,
	// and at 1001.25 it makes 1.25.
	EXPECT_TRUE(UpdateAt(1001.25, 0));
	EXPECT_EQ(myTimers->GetCountedTime(0), 1.0);
}

TEST_F(PLCO_PeriodicTimersClock, NextTriggerTimeFindsTheFirstTriggerInsideTheWindow)
{
	ASSERT_TRUE(myTimers->InitB(3, 0.5, 0.0)); // base 0, interval 2
	// Triggers fall at 0, 2, 4, 6 and so on. Both ends of the window are excluded: 4 to 10 skips
	// 4, and 5 to 6 does not find 6. Nothing triggers before the base, so -3 to 1 gives 0 and not
	// -2.
	const struct
	{
		f64 myFrom;
		f64 myTo;
		bool myFoundFlag;
		f64 myTime;
	} cases[] = {
		{ 5.0, 10.0, true, 6.0 },
		{ 5.0, 6.0, false, -1.0 },
		{ 4.0, 10.0, true, 6.0 },  // strictly after the start of the window
		{ -3.0, 1.0, true, 0.0 },  // a window that starts before the base
		{ 0.0, 0.0, false, -1.0 },
	};
	for (const auto& c : cases)
	{
		// A value no case expects as a trigger, so the check below also proves that the output is
		// left alone when nothing is found.
		f64 time = -1.0;
		EXPECT_EQ(myTimers->NextTriggerTime(c.myFrom, c.myTo, 3, time), c.myFoundFlag) << c.myFrom << ".." << c.myTo;
		EXPECT_EQ(time, c.myTime) << c.myFrom << ".." << c.myTo;
	}
}

TEST_F(PLCO_PeriodicTimersClock, IndexesOutsideTheirBankAreRefused)
{
	f64 time = -1.0;
	EXPECT_FALSE(myTimers->Init(100, 1.0, 0.0));
	EXPECT_FALSE(myTimers->InitB(100, 1.0, 0.0));
	EXPECT_FALSE(myTimers->Update(100));
	EXPECT_EQ(myTimers->GetCountedTime(100), 0.0);
	EXPECT_FALSE(myTimers->NextTriggerTime(0.0, 10.0, 100, time));
	EXPECT_EQ(time, -1.0);
	EXPECT_EQ(myTimers->GetTimer(100), nullptr);
	// 99 is the last valid index in either bank.
	EXPECT_TRUE(myTimers->Init(99, 1.0, 0.0));
	EXPECT_TRUE(myTimers->InitB(99, 1.0, 0.0));
}

TEST_F(PLCO_PeriodicTimersClock, AFrequencyThatIsNotAboveZeroIsRefused)
{
	// NaN compares false with everything, so a check for "zero or less" would let it through; the
	// frequency has to be tested for being above zero.
	for (f64 frequency : { 0.0, -0.2, std::nan("") })
		EXPECT_FALSE(myTimers->Init(1, frequency, 0.0)) << frequency;
	// A refused Init leaves the timer stopped, however far the clock moves.
	EXPECT_FALSE(UpdateAt(1000.0, 1));
}

TEST_F(PLCO_PeriodicTimersClock, ATimerThatWasNeverStartedDoesNotFire)
{
	EXPECT_FALSE(UpdateAt(50.0, 4));
	f64 time = -1.0;
	EXPECT_FALSE(myTimers->NextTriggerTime(5.0, 10.0, 4, time));
}

TEST_F(PLCO_PeriodicTimersClock, DisableAllClearsTheEnabledFlagsOfBankA)
{
	ASSERT_TRUE(myTimers->Init(0, 1.0, 0.0));
	// The first and last index together show that the whole bank is cleared.
	ASSERT_TRUE(myTimers->Init(99, 1.0, 0.0));
	PLCO_PeriodicTimers::Timer* first = myTimers->GetTimer(0);
	ASSERT_NE(first, nullptr);
	EXPECT_TRUE(PLCO_PeriodicTimers::IsEnabled(*first));
	// DisableAll returns the table itself, so calls can be chained.
	EXPECT_EQ(&myTimers->DisableAll(), myTimers.get());
	EXPECT_FALSE(PLCO_PeriodicTimers::IsEnabled(*first));
	EXPECT_FALSE(PLCO_PeriodicTimers::IsEnabled(*myTimers->GetTimer(99)));
}
