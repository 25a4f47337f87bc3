// The program's frame clock over the game clock: how many updates a frame
// runs and the game time each sees, by the fixed step and the time scale.
#include "PL_FrameClock.h"

#include "QI_Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	class PL_FrameClockTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myOwnClockFlag = QI_Time::GetInstance() == nullptr;
			ASSERT_TRUE(QI_Time::Create());
			myTime = QI_Time::GetInstance();
			myTime->myMinFrameTime = -1.0f;
			myTime->myMaxFrameTime = -1.0f;
			myTime->myTimeScale = 1.0f;
			myTime->myPausedFlag = false;
		}
		void TearDown() override
		{
			myTime->myMinFrameTime = -1.0f;
			myTime->myMaxFrameTime = -1.0f;
			myTime->myTimeScale = 1.0f;
			myTime->myPausedFlag = false;
			if (myOwnClockFlag)
				QI_Time::Destroy();
		}

		// Runs the frames; the updates of each and the game times (elapsed,
		// current) every update saw.
		std::vector<u32> RunFrames(u32 aCount, std::vector<std::pair<f32, f32>>* someTimesOut = nullptr)
		{
			std::vector<u32> updates;
			for (u32 frame = 0; frame < aCount; ++frame)
			{
				const u32 count = myClock.BeginFrame();
				for (u32 i = 0; i < count; ++i)
				{
					QI_Time::ourElapsedTime = -1.0f;
					QI_Time::ourCurrentTime = -1.0f;
					myClock.BeginUpdate();
					if (someTimesOut)
						someTimesOut->emplace_back(QI_Time::ourElapsedTime.load(), QI_Time::ourCurrentTime.load());
				}
				updates.push_back(count);
			}
			return updates;
		}

		bool myOwnClockFlag = false;
		QI_Time* myTime = nullptr;
		PL_FrameClock myClock;
	};
}

// With the fixed step on and a match running, each frame runs the whole
// steps the scale owes (fractions carry over); fewer than one step owed, or
// a pause, runs one update that advances nothing.
TEST_F(PL_FrameClockTest, AFrameRunsTheWholeStepsTheTimeScaleOwes)
{
	const struct
	{
		f32 myScale;
		bool myPausedFlag;
		std::vector<u32> myUpdates;
		u64 mySteps;
	} cases[] = {
		{ 1.0f, false, { 1, 1, 1, 1 }, 4 },
		{ 2.5f, false, { 2, 3, 2, 3 }, 10 },
		{ 0.5f, false, { 1, 1, 1, 1 }, 2 },
		{ 0.0f, false, { 1, 1, 1, 1 }, 0 },
		{ -3.0f, false, { 1, 1, 1, 1 }, 0 },
		{ 4.0f, true, { 1, 1, 1, 1 }, 0 },
		{ 1.0e9f, false, { PL_FrameClock::ourMaxUpdatesPerFrame, PL_FrameClock::ourMaxUpdatesPerFrame, PL_FrameClock::ourMaxUpdatesPerFrame,
							  PL_FrameClock::ourMaxUpdatesPerFrame },
			4 * u64(PL_FrameClock::ourMaxUpdatesPerFrame) },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myScale);
		myTime->myMinFrameTime = 0.25f;
		myTime->myMaxFrameTime = 0.25f;
		myTime->myTimeScale = entry.myScale;
		myTime->myPausedFlag = entry.myPausedFlag;
		myClock.StartMatch();
		EXPECT_EQ(RunFrames(4), entry.myUpdates);
		EXPECT_EQ(myClock.GetMatchSteps(), entry.mySteps);
	}
}

// Each update of a running match sees one step of game time and the match's
// time as its steps times the step, from 0 at the match's start, whatever the
// scale; an update that advances nothing sees the paused frame's time.
TEST_F(PL_FrameClockTest, EveryUpdateSeesOneStepAndTheMatchTimeFromItsStart)
{
	myTime->myMinFrameTime = 0.1f;
	myTime->myMaxFrameTime = 0.1f;
	myTime->myTimeScale = 3.0f;
	myClock.StartMatch();
	std::vector<std::pair<f32, f32>> times;
	(void)RunFrames(2, &times);
	ASSERT_EQ(times.size(), 6u);
	for (size_t i = 0; i < times.size(); ++i)
	{
		EXPECT_EQ(times[i].first, 0.1f) << i;
		EXPECT_EQ(times[i].second, f32(f64(i + 1) * f64(0.1f))) << i;
	}
	// A new match starts its time again.
	myClock.StartMatch();
	myTime->myPausedFlag = true;
	times.clear();
	(void)RunFrames(1, &times);
	ASSERT_EQ(times.size(), 1u);
	EXPECT_GT(times[0].first, 0.0f);
	EXPECT_LT(times[0].first, 0.001f);
	EXPECT_EQ(times[0].second, 0.0f);
}

// Without a fixed step (off, or the two steps unequal) or without a running
// match, a frame runs one update with the game clock's own time.
TEST_F(PL_FrameClockTest, WithoutAFixedStepOrAMatchAFrameUpdatesOnceWithTheGameClocksTime)
{
	const struct
	{
		const char* myCase;
		f32 myMinimum;
		f32 myMaximum;
		bool myMatchFlag;
	} cases[] = {
		{ "no fixed step", -1.0f, -1.0f, true },
		{ "unequal steps", 0.1f, 0.2f, true },
		{ "a zero step", 0.0f, 0.0f, true },
		{ "no match", 0.25f, 0.25f, false },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		myTime->myMinFrameTime = entry.myMinimum;
		myTime->myMaxFrameTime = entry.myMaximum;
		myTime->myTimeScale = 5.0f;
		if (entry.myMatchFlag)
			myClock.StartMatch();
		else
			myClock.StopMatch();
		std::vector<std::pair<f32, f32>> times;
		EXPECT_EQ(RunFrames(3, &times), (std::vector<u32>{ 1, 1, 1 }));
		for (const auto& seen : times)
		{
			EXPECT_EQ(seen.first, -1.0f);
			EXPECT_EQ(seen.second, -1.0f);
		}
	}
}

// While a match loads, the game time stands at 0 whatever the frames take;
// once loaded (or failed) it runs again.
TEST_F(PL_FrameClockTest, AMatchsTimeStandsAtZeroWhileItLoads)
{
	for (const bool loadedFlag : { true, false })
	{
		SCOPED_TRACE(loadedFlag ? "loaded" : "failed");
		myTime->Update();
		myTime->Update();
		myClock.BeginLoading();
		for (s32 frame = 0; frame < 3; ++frame)
		{
			myTime->Update();
			EXPECT_EQ(QI_Time::ourCurrentTime.load(), 0.0f) << frame;
			EXPECT_EQ(RunFrames(1), std::vector<u32>{ 1 });
		}
		if (loadedFlag)
			myClock.StartMatch();
		else
			myClock.StopMatch();
		EXPECT_FALSE(myTime->myPausedFlag.load());
		EXPECT_EQ(myClock.IsMatchRunning(), loadedFlag);
	}
}

// A frame's input goes with its first update alone, however many steps the
// time scale makes it run: a key pressed in a frame of four steps acts once
// (an Escape handled by each step opened the in-game menu and closed it
// again). Without the input (the console fully open) no update has it; an
// update's event other than the plain one ends the frame's updates.
TEST_F(PL_FrameClockTest, AFramesInputGoesWithItsFirstUpdateAlone)
{
	myTime->myMinFrameTime = 0.1f;
	myTime->myMaxFrameTime = 0.1f;
	constexpr s32 plain = 0;
	constexpr s32 other = 7;
	const struct
	{
		f32 myScale;
		bool myInputFlag;
		s32 myEventAt;
		std::vector<bool> myInputs;
		s32 myEvent;
	} cases[] = {
		{ 4.0f, true, -1, { true, false, false, false }, plain },
		{ 1.0f, true, -1, { true }, plain },
		{ 0.5f, true, -1, { true }, plain },
		{ 4.0f, false, -1, { false, false, false, false }, plain },
		{ 4.0f, true, 1, { true, false }, other },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myScale);
		myTime->myTimeScale = entry.myScale;
		myClock.StartMatch();
		std::vector<bool> inputs;
		const s32 event = myClock.RunFrame(entry.myInputFlag, plain, [&](bool anInputFlag) {
			inputs.push_back(anInputFlag);
			return s32(inputs.size()) - 1 == entry.myEventAt ? other : plain;
		});
		EXPECT_EQ(inputs, entry.myInputs);
		EXPECT_EQ(event, entry.myEvent);
		// The next frame's first update has the next frame's input.
		inputs.clear();
		if (entry.myEvent == plain)
		{
			(void)myClock.RunFrame(entry.myInputFlag, plain, [&](bool anInputFlag) {
				inputs.push_back(anInputFlag);
				return plain;
			});
			ASSERT_FALSE(inputs.empty());
			EXPECT_EQ(inputs.front(), entry.myInputFlag);
		}
	}
}
