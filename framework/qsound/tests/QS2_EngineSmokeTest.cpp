/*
 * Plays one 2D WAV through the engine, renders 4096 frames and requires the tap to hold exactly
 * that many, with a peak sample above 5000.
 */
#include "QS2_SoundTestSupport.h"

TEST_F(SoundEngineTest, SmokeTwoDimensionalWavReachesTheTap)
{
	CapturingTap tap;
	tap.Start();
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_NE(instance, nullptr) << myLog.Joined();
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	Frame(0.02f);
	Render(4096);
	ASSERT_EQ(tap.FrameCount(), 4096u);
	s32 peak = 0;
	for (s16 v : tap.myFrames)
		peak = std::max<s32>(peak, std::abs(v));
	printf("peak %d\n", peak);
	EXPECT_GT(peak, 5000);
	instance->Destroy();
	tap.Stop();
}
