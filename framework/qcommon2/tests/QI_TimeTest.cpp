/*
 * Drives the frame clock from a scripted time source, so frame lengths are exact and a sleep costs
 * no real time. The script goes in through the creation settings; a frame is then an advance of
 * the script followed by Update, and the tests read the results from static members of QI_Time.
 * The clock instance and the filter hook are global, so a test that creates the clock again inside
 * a loop destroys it first. The script's counter and its millisecond timer share one time base,
 * and the tests set them against each other by shifting or stalling the counter alone.
 */
#include "QC_ClockSource.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// One microsecond. The extra tick that a counter read adds is a nanosecond at 1 GHz, so such
	// ticks vanish in the tolerance.
	const double TOLERANCE = 1e-6;

	// A clock whose time moves only when the test says so (or when the frame
	// clock sleeps). The counter runs at 1 GHz and, like a real one, moves on
	// by a tick at every read; it can be made to stall, jump or run backwards.
	class ScriptedClock : public QC_ClockSource
	{
	public:
		// CounterNow moves 1000 ticks per microsecond whatever aFrequency says, so counter times
		// come out right with the default of 1 GHz. The other value used here is 0, for a source
		// without a counter.
		explicit ScriptedClock(u64 aFrequency = 1000000000ull, u32 aMillisecondBase = 5000)
			: myFrequency(aFrequency), myMillisecondBase(aMillisecondBase) {}

		u64 ReadCounter() override
		{
			if (myStalledFlag)
				return myStallValue;
			return CounterNow() + ++myReadTicks;
		}
		u64 GetCounterFrequency() override { return myFrequency; }
		// The sum wraps like a 32-bit timer: with a base of 0xFFFFFFF0 it reads 0 after 16 ms.
		u32 ReadMilliseconds() override { return myMillisecondBase + static_cast<u32>(myMicroseconds / 1000); }
		// Sleeping moves the script instead of the thread. Sleep(0) has to move it too, here by
		// 100 microseconds, or a loop that yields until a moment comes would hardly get there.
		// Slot 0 of mySleeps counts these yields and slot 1 the longer sleeps.
		void Sleep(u32 aMilliseconds) override
		{
			++mySleeps[aMilliseconds ? 1 : 0];
			Advance(aMilliseconds ? aMilliseconds * 1000ull : 100);
		}

		void Advance(u64 aMicroseconds) { myMicroseconds += aMicroseconds; }
		// Moves the counter but not the millisecond timer, so the two disagree by aTicks
		// nanoseconds from here on.
		void ShiftCounter(s64 aTicks) { myShift += aTicks; }
		// Freezes the counter at its last reading, provided no time was added since that read: the
		// value includes the read ticks so far but not a new one. Time added later does not show
		// until the stall ends.
		void Stall(bool aStalledFlag)
		{
			myStallValue = CounterNow() + myReadTicks;
			myStalledFlag = aStalledFlag;
		}

		u64 myMicroseconds = 0;
		u32 mySleeps[2] = {};

	private:
		// Unsigned addition wraps, so a negative shift subtracts; a reading shifted below zero
		// comes out near 2^64.
		u64 CounterNow() const { return 1000000ull + myMicroseconds * 1000ull + static_cast<u64>(myShift); }

		u64 myFrequency;
		u32 myMillisecondBase;
		s64 myShift = 0;
		u64 myReadTicks = 0;
		bool myStalledFlag = false;
		u64 myStallValue = 0;
	};

	class FrameClock : public ::testing::Test
	{
	protected:
		// Runs after tests that have already destroyed the clock as well, so Destroy has to accept
		// being called twice. It comes before the fixture's members go, while myClock still
		// exists.
		void TearDown() override
		{
			QI_Time::Destroy();
			QI_FrameTimeHook = nullptr;
		}

		void Create(bool aTimeGetTimeFlag = false)
		{
			QI_TimeSettings settings;
			settings.myTimeGetTimeFlag = aTimeGetTimeFlag;
			settings.myClockSource = &myClock;
			ASSERT_TRUE(QI_Time::Create(settings));
			ASSERT_NE(Time(), nullptr);
		}

		QI_Time* Time() { return QI_Time::GetInstance(); }

		// Time has to advance before Update, which measures the frame that has just ended.
		void Frame(u32 aMilliseconds)
		{
			myClock.Advance(aMilliseconds * 1000ull);
			Time()->Update();
		}

		void Frames(u32 aCount, u32 aMilliseconds)
		{
			for (u32 i = 0; i < aCount; ++i)
				Frame(aMilliseconds);
		}

		ScriptedClock myClock;
	};

	// Doubling shows the order of the steps: 16 ms capped at 10 and then doubled is 20 ms, while
	// doubling first and capping afterwards would give 10.
	double DoubleIt(double aSeconds) { return aSeconds * 2.0; }
}

TEST_F(FrameClock, RealFrameTimeIsTheMeanOfTheLastThreeFramesStartingFromOneMillisecond)
{
	Create();
	EXPECT_EQ(QI_Time::GetClockSource(), QI_Time::SOURCE_QPC);
	// The history starts with 1 ms entries, so the first mean is (1 + 1 + 16) / 3 = 6 ms, the
	// second 11 ms, and from the third frame on it is 16 ms.
	const double expected[] = {(0.001 + 0.001 + 0.016) / 3, (0.001 + 0.016 + 0.016) / 3, 0.016, 0.016};
	double total = 0.0;
	for (double e : expected)
	{
		Frame(16);
		// The running time adds up the averaged lengths, not the scripted ones: 6 + 11 + 16 + 16 =
		// 49 ms after 64 ms of script.
		total += e;
		EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), e, TOLERANCE);
		EXPECT_NEAR(QI_Time::ourElapsedTime.load(), e, TOLERANCE);
	}
	EXPECT_NEAR(QI_Time::ourRealCurrentTime.load(), total, TOLERANCE);
	EXPECT_NEAR(QI_Time::ourCurrentTime.load(), total, TOLERANCE);
	EXPECT_EQ(QI_Time::ourFrameCounter.load(), 4u);
	// The stamp comes from the millisecond timer even while the counter is the clock source.
	EXPECT_EQ(QI_Time::ourLastUpdateStamp.load(), myClock.ReadMilliseconds());
	EXPECT_FALSE(QI_Time::HasTimerProblem());
}

TEST_F(FrameClock, GameTimeIsClampedThenFilteredThenScaledOrStoppedByThePause)
{
	struct Case
	{
		const char* myName;
		float myMaximum;
		float myScale;
		bool myPausedFlag;
		QI_FrameTimeFilter myFilter;
		float myElapsed;
		float myAdvance;
	};
	// A maximum of -1 means no cap. Elapsed time and advance differ just in the paused rows, where
	// the elapsed time stays a little above zero while the game time stands still.
	const Case cases[] = {
		{"plain", -1.0f, 1.0f, false, nullptr, 0.016f, 0.016f},
		{"maximum", 0.010f, 1.0f, false, nullptr, 0.010f, 0.010f},
		{"scale", -1.0f, 0.5f, false, nullptr, 0.008f, 0.008f},
		{"paused", -1.0f, 1.0f, true, nullptr, 0.00001f, 0.0f},
		{"filter", -1.0f, 1.0f, false, &DoubleIt, 0.032f, 0.032f},
		{"filter after maximum", 0.010f, 1.0f, false, &DoubleIt, 0.020f, 0.020f},
		{"scale after filter", -1.0f, 0.25f, false, &DoubleIt, 0.008f, 0.008f},
		{"pause after filter", -1.0f, 1.0f, true, &DoubleIt, 0.00001f, 0.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		Create();
		// Three frames push the 1 ms starting entries out of the mean, so the frame under test
		// measures exactly 16 ms.
		Frames(3, 16);
		Time()->myMaxFrameTime = c.myMaximum;
		Time()->myTimeScale = c.myScale;
		Time()->myPausedFlag = c.myPausedFlag;
		QI_FrameTimeHook = c.myFilter;
		float before = QI_Time::ourCurrentTime.load();
		double realBefore = QI_Time::ourRealCurrentTime.load();
		Frame(16);
		EXPECT_NEAR(QI_Time::ourElapsedTime.load(), c.myElapsed, TOLERANCE);
		EXPECT_NEAR(QI_Time::ourCurrentTime.load() - before, c.myAdvance, TOLERANCE);
		// Cap, filter, scale and pause act on the game time; the real time has to show the plain
		// 16 ms in each case.
		EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), 0.016, TOLERANCE);
		EXPECT_NEAR(QI_Time::ourRealCurrentTime.load() - realBefore, 0.016, TOLERANCE);
		QI_Time::Destroy();
		QI_FrameTimeHook = nullptr;
	}
}

TEST_F(FrameClock, MinimumFrameTimeHoldsEveryFrameToAtLeastThatLong)
{
	Create();
	const float minimum = 1.0f / 30.0f;
	Time()->myMinFrameTime = minimum;
	u64 previousEnd = myClock.myMicroseconds;
	for (int i = 0; i < 6; ++i)
	{
		Frame(5);
		EXPECT_GE(myClock.myMicroseconds - previousEnd, 33333u) << "frame " << i;
		// This holds from the first frame on, although a plain mean with two starting entries of 1
		// ms would give about 12 ms. The small allowance is for float rounding.
		EXPECT_GE(QI_Time::ourElapsedTime.load(), minimum - 1e-7f) << "frame " << i;
		previousEnd = myClock.myMicroseconds;
	}
	// The wait has to use both kinds of sleep, whole milliseconds and yields.
	EXPECT_GT(myClock.mySleeps[1], 0u);
	EXPECT_GT(myClock.mySleeps[0], 0u);
}

TEST_F(FrameClock, CounterReadingsThatStallJumpOrRunBackwardsAreRejected)
{
	struct Case
	{
		const char* myName;
		u32 myMilliseconds;
		s64 myShiftTicks;
		bool myStallFlag;
		bool myAcceptedFlag;
		double myAdvanceSeconds;
	};
	// A reading is judged by how far the counter gets ahead of the millisecond timer. With 49 ms
	// of shift it shows 65 ms against 16, which is inside the slack; with 51 ms it is outside.
	const Case cases[] = {
		{"steady", 16, 0, false, true, 0.016},
		{"ahead within the 50 ms slack", 16, 49000000, false, true, 0.065},
		{"just past the slack", 16, 51000000, false, false, 0.0},
		{"jump by seconds", 16, 10000000000ll, false, false, 0.0},
		{"backwards", 16, -1000000000ll, false, false, 0.0},
		{"stalled", 16, 0, true, false, 0.0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ScriptedClock clock;
		QI_TimeSettings settings;
		settings.myClockSource = &clock;
		ASSERT_TRUE(QI_Time::Create(settings));
		clock.Advance(1000);
		bool acceptedFlag = false;
		u64 before = QI_Time::ReadPerformanceCounter(&acceptedFlag);
		ASSERT_TRUE(acceptedFlag);

		// The stall has to come before the advance, or the frozen value would already contain the
		// 16 ms.
		clock.Stall(c.myStallFlag);
		clock.Advance(c.myMilliseconds * 1000ull);
		clock.ShiftCounter(c.myShiftTicks);
		u64 after = QI_Time::ReadPerformanceCounter(&acceptedFlag);
		EXPECT_EQ(acceptedFlag, c.myAcceptedFlag);
		// A rejected reading gives the previous result plus one tick, so the returned counter
		// still increases.
		if (c.myAcceptedFlag)
			EXPECT_NEAR(QI_Time::TicksToSeconds(after - before), c.myAdvanceSeconds, TOLERANCE);
		else
			EXPECT_EQ(after, before + 1);
		QI_Time::Destroy();
	}
}

TEST_F(FrameClock, RejectedJumpReusesThePreviousFrameTime)
{
	Create();
	Frames(3, 16);
	myClock.ShiftCounter(10000000000ll);
	Frame(16);
	EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), 0.016, TOLERANCE);
	myClock.ShiftCounter(-5000000000ll);
	Frame(16);
	EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), 0.016, TOLERANCE);
	Frame(16);
	EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), 0.016, TOLERANCE);
	// The sum is 6 + 11 + 4 * 16 = 81 ms: three frames before the jump and three after it, with
	// nothing of the shifted seconds in it.
	EXPECT_NEAR(QI_Time::ourRealCurrentTime.load(), (0.001 + 0.001 + 0.016) / 3 + (0.001 + 0.016 + 0.016) / 3 + 4 * 0.016,
		TOLERANCE);
	EXPECT_EQ(QI_Time::GetClockSource(), QI_Time::SOURCE_QPC);
}

TEST_F(FrameClock, MoreThanTwoPercentRejectedAfterFiveHundredFramesSwitchesToTheMillisecondTimer)
{
	struct Case
	{
		u32 myRejections;
		bool mySwitchFlag;
	};
	// Two percent of 500 frames is 10, which is not yet more than the limit; 11 is.
	const Case cases[] = {{10, false}, {11, true}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myRejections);
		Create();
		for (u32 i = 0; i < c.myRejections; ++i)
		{
			// The shift is repeated for each frame because one shift makes one jump, after which
			// the counter runs steadily again.
			myClock.ShiftCounter(10000000000ll);
			Frame(16);
		}
		Frames(500 - c.myRejections, 16);
		EXPECT_EQ(QI_Time::GetClockSource(), QI_Time::SOURCE_QPC) << "never at frame 500";
		Frame(16);
		EXPECT_EQ(QI_Time::GetClockSource(), c.mySwitchFlag ? QI_Time::SOURCE_TIMEGETTIME : QI_Time::SOURCE_QPC);
		EXPECT_EQ(QI_Time::HasTimerProblem(), c.mySwitchFlag);

		// Once switched the counter no longer matters.
		myClock.ShiftCounter(c.mySwitchFlag ? 10000000000ll : 0);
		// Three frames of 20 ms replace the 16 ms entries in the mean.
		Frames(3, 20);
		EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), 0.020, TOLERANCE);
		QI_Time::Destroy();
	}
}

TEST(QI_Time, WithoutACounterTheMillisecondTimerServesFromTheStartAcrossItsWrap)
{
	struct Case
	{
		const char* myName;
		u32 myMillisecondBase;
	};
	// The second base makes the timer pass from 0xFFFFFFF0 to 0 in the first frame, so the frame
	// length comes out as 16 ms just when the difference is taken in 32-bit unsigned arithmetic.
	const Case cases[] = {{"plain", 5000}, {"timer wraps", 0xFFFFFFF0u}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ScriptedClock clock(0, c.myMillisecondBase);
		QI_TimeSettings settings;
		settings.myClockSource = &clock;
		ASSERT_TRUE(QI_Time::Create(settings));
		EXPECT_EQ(QI_Time::GetClockSource(), QI_Time::SOURCE_TIMEGETTIME);
		EXPECT_TRUE(QI_Time::HasTimerProblem());
		const double expected[] = {(0.001 + 0.001 + 0.016) / 3, (0.001 + 0.016 + 0.016) / 3, 0.016, 0.016};
		double total = 0.0;
		for (double e : expected)
		{
			clock.Advance(16000);
			QI_Time::GetInstance()->Update();
			total += e;
			EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), e, TOLERANCE);
		}
		EXPECT_NEAR(QI_Time::ourRealCurrentTime.load(), total, TOLERANCE);
		// ReadClock counts from Create and is not averaged: four frames of 16 ms give 64, with
		// either base.
		EXPECT_EQ(QI_Time::ReadClock(), 64u);
		QI_Time::Destroy();
	}
}

TEST_F(FrameClock, SmoothedFrameTimeAveragesTheFramesOfTheLast150To300Milliseconds)
{
	struct Case
	{
		const char* myName;
		std::vector<u32> myFrames;
		double myElapsed;
	};
	std::vector<u32> steady(30, 10);
	std::vector<u32> steadyThenLong = steady;
	// The 90 ms frame and the seven 10 ms frames before it make 160 ms, and 160 / 8 = 20 ms. A
	// mean of three frames would give about 37 ms.
	steadyThenLong.push_back(90);
	const Case cases[] = {
		{"first frame spans the whole time since start", {2500}, 2.5},
		{"steady 10 ms frames", steady, 0.010},
		{"a long frame after steady ones: 160 ms over 8 frames", steadyThenLong, 0.020},
		{"a frame before a 300 ms gap is not counted", {400, 10}, 0.010},
		{"frames of 100 ms: two frames", {100, 100, 100}, 0.100},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		Create(true);
		EXPECT_EQ(QI_Time::GetClockSource(), QI_Time::SOURCE_TIMEGETTIME);
		// Asking for the millisecond timer is no timer problem, unlike falling back to it.
		EXPECT_FALSE(QI_Time::HasTimerProblem());
		for (u32 milliseconds : c.myFrames)
			Frame(milliseconds);
		EXPECT_NEAR(QI_Time::ourRealElapsedTime.load(), c.myElapsed, TOLERANCE);
		QI_Time::Destroy();
	}
}

TEST_F(FrameClock, ResettingTheGameTimeLeavesTheRealTimeRunning)
{
	Create();
	Frames(10, 16);
	double real = QI_Time::ourRealCurrentTime.load();
	Time()->ResetGameTime();
	EXPECT_EQ(QI_Time::ourCurrentTime.load(), 0.0f);
	Frame(16);
	EXPECT_NEAR(QI_Time::ourCurrentTime.load(), 0.016, TOLERANCE);
	EXPECT_NEAR(QI_Time::ourRealCurrentTime.load(), real + 0.016, TOLERANCE);
}
