// The post-mix tap's filter entries and its installation on the driver.
#include "QS2_SoundTestSupport.h"

#include <cstring>

namespace
{
	class SoundPostmixTest : public SoundEngineTest
	{
	};
}

TEST_F(SoundPostmixTest, TheFilterAnswersItsPropertiesAndCountsItsStartUps)
{
	CapturingTap tap;
	// Constructing the tap is enough to register it here; Start has not been called.
	EXPECT_EQ(QS2_PostmixProcess::ourTap, &tap);
	EXPECT_EQ(tap.GetChannels(), 2u);
	EXPECT_EQ(tap.GetBitsPerSample(), 16u);
	EXPECT_EQ(tap.GetSampleRate(), 44100u);
	struct Case
	{
		s32 myId;
		s32 myResult;
	};
	// A result of 1 means the id was answered, 0 that it was not; 5 is the unanswered one.
	const Case cases[] = {{-100, 1}, {-101, 1}, {0, 1}, {5, 0}};
	for (const Case& c : cases)
	{
		const void* value = nullptr;
		EXPECT_EQ(QS2_PostmixProcess::PropertyQuery(c.myId, &value), c.myResult) << c.myId;
	}
	const void* value = nullptr;
	ASSERT_EQ(QS2_PostmixProcess::PropertyQuery(-100, &value), 1);
	EXPECT_STREQ(static_cast<const char*>(value), "QS2_PostmixProcess");
	ASSERT_EQ(QS2_PostmixProcess::PropertyQuery(-101, &value), 1);
	EXPECT_EQ(*static_cast<const u32*>(value), 272u);
	ASSERT_EQ(QS2_PostmixProcess::PropertyQuery(0, &value), 1);
	EXPECT_EQ(*static_cast<const u32*>(value), 2u);
	// Id 0 was answered just above, so the 0 here comes from the null output pointer alone.
	EXPECT_EQ(QS2_PostmixProcess::PropertyQuery(0, nullptr), 0);

	EXPECT_EQ(QS2_PostmixProcess::FilterError(), nullptr);
	EXPECT_EQ(QS2_PostmixProcess::FilterStartup(), 0);
	// The refused second start returns 2 and adds nothing to undo: one shutdown succeeds, and the
	// next already returns 8.
	EXPECT_EQ(QS2_PostmixProcess::FilterStartup(), 2);
	EXPECT_STREQ(QS2_PostmixProcess::FilterError(), "Already started");
	EXPECT_EQ(QS2_PostmixProcess::FilterShutdown(), 0);
	EXPECT_EQ(QS2_PostmixProcess::FilterShutdown(), 8);
	EXPECT_STREQ(QS2_PostmixProcess::FilterError(), "Not initialized");

	EXPECT_STREQ(QS2_PostmixProcess::ourInterface[0].myName, "PROVIDER_property");
	EXPECT_STREQ(QS2_PostmixProcess::ourInterface[10].myName, "FLT_postmix_process");
	EXPECT_EQ(QS2_PostmixProcess::ourInterface[1].mySubtype, 0x80000007u);
}

TEST_F(SoundPostmixTest, OnlyAStartedTapReceivesBlocksAndTheLastOneMadeIsTheGlobalTap)
{
	CapturingTap tap;
	Render(1024);
	// The tap is already ourTap at this point, yet it gets no block until Start.
	EXPECT_EQ(tap.myBlockCount, 0u);
	tap.Start();
	EXPECT_TRUE(tap.IsInstalled());
	Render(1024);
	Render(512);
	EXPECT_EQ(tap.myBlockCount, 2u);
	// Longer renders come in blocks of 1024 frames.
	Render(2500);
	// 2500 frames split into 1024 + 1024 + 452, so three blocks join the first two; the frames
	// total 1024 + 512 + 2500 = 4036.
	EXPECT_EQ(tap.myBlockCount, 5u);
	EXPECT_EQ(tap.FrameCount(), 4036u);
	tap.Stop();
	Render(1024);
	EXPECT_EQ(tap.myBlockCount, 5u);
	{
		CapturingTap other;
		EXPECT_EQ(QS2_PostmixProcess::ourTap, &other);
	}
	// Destroying the last tap made clears the pointer; it does not go back to the earlier tap,
	// which is still alive.
	EXPECT_EQ(QS2_PostmixProcess::ourTap, nullptr);
}

TEST_F(SoundPostmixTest, EveryStartedTapGetsEachBlockWhateverTapWasMadeLast)
{
	CapturingTap first;
	first.Start();
	CapturingTap second;
	second.Start();
	// A tap made after both but never started takes nothing from them.
	CapturingTap idle;
	Render(1024);
	EXPECT_EQ(first.myBlockCount, 1u);
	EXPECT_EQ(second.myBlockCount, 1u);
	EXPECT_EQ(idle.myBlockCount, 0u);
	EXPECT_EQ(first.myFrames, second.myFrames);
	// Stopping one leaves the other on the mix.
	first.Stop();
	Render(1024);
	EXPECT_EQ(first.myBlockCount, 1u);
	EXPECT_EQ(second.myBlockCount, 2u);
	second.Stop();
	first.Start();
	Render(512);
	// Start after Stop resumes delivery and keeps the earlier count, so first goes from 1 to 2
	// while the stopped second stays at 2.
	EXPECT_EQ(first.myBlockCount, 2u);
	EXPECT_EQ(second.myBlockCount, 2u);
}
