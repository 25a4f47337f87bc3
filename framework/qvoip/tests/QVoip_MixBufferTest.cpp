#include "QVoip_MixBufffer.h"

#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace QN_Test;

namespace
{
	TEST(QVoip_MixBufffer, GainTable)
	{
		struct Case
		{
			s32 myLevel;
			f32 myVolume;
			s32 myGain;
		};
		const Case cases[] = {
			{7000, 1.0f, 256},
			{0, 1.0f, 1024},
			{34000, 1.0f, 64},
			{100000, 1.0f, 64},
			{0, 8.0f, 2047},
			{7000, 0.5f, 128},
			{7000, -1.0f, 0},
		};
		for (const Case& one : cases)
		{
			SCOPED_TRACE(one.myLevel);
			EXPECT_EQ(one.myGain, QVoip_MixBufffer::GetGain(one.myLevel, one.myVolume));
		}
	}

	class QVoip_MixBuffer : public ::testing::Test
	{
	protected:
		static constexpr s32 RING_CHUNK = QVoip_MixBufffer::RING_SAMPLES;

		void SetUp() override { ASSERT_TRUE(myMix.Init()); }

		ThreadedLogCapture myLog;
		ScriptedNetClock myClock;
		QVoip_MixBufffer myMix;
	};

	TEST_F(QVoip_MixBuffer, SpeakersAddUpAndTheSumSaturates)
	{
		// Two speakers at level 7000 (unity) on top of each other: 40000 and
		// -40000 sums read as the 16-bit limits.
		const s16 high[2] = {20000, -20000};
		myMix.AddSamples(0, high, 2);
		myMix.AddSamples(1, high, 2);
		EXPECT_EQ((7000 * 63 + 20000) >> 6, myMix.GetLevel(0));
		myClock.Advance(1);
		myMix.Tick();
		ASSERT_EQ(16, myMix.GetAvailableSamples());
		s16 out[16] = {};
		ASSERT_EQ(16, myMix.ReadSamples(16, out));
		const s32 gain = QVoip_MixBufffer::GetGain(myMix.GetLevel(0), 1.0f);
		EXPECT_EQ(std::min(32767, 2 * ((gain * 20000) >> 8)), out[0]);
		EXPECT_EQ(std::max(-32768, 2 * ((gain * -20000) >> 8)), out[1]);
		EXPECT_EQ(0, out[2]);
		// Read slots are cleared.
		myClock.Advance(1);
		myMix.Tick();
		ASSERT_EQ(16, myMix.ReadSamples(16, out));
		EXPECT_EQ(0, out[0]);
	}

	TEST_F(QVoip_MixBuffer, ThreeSecondsUnreadFlushAndPositionsFollowTheReader)
	{
		myClock.Advance(3000);
		myMix.Tick();
		EXPECT_EQ(1, myLog.CountContaining("Buffer full of unread data. Flushing. Losing 48000 samples."));
		EXPECT_EQ(0, myMix.GetAvailableSamples());

		// A speaker behind the reader continues from the read position.
		std::vector<s16> ones(100, 1000);
		myClock.Advance(10);
		myMix.Tick();
		std::vector<s16> out(32000);
		ASSERT_EQ(160, myMix.ReadSamples(160, out.data()));
		myMix.AddSamples(2, ones.data(), 100);
		myClock.Advance(10);
		myMix.Tick();
		ASSERT_EQ(160, myMix.ReadSamples(160, out.data()));
		EXPECT_NE(0, out[0]);
		EXPECT_NE(0, out[99]);
		EXPECT_EQ(0, out[100]);

		// One far ahead keeps only what fits before the reader.
		std::vector<s16> many(31900, 1000);
		myMix.AddSamples(3, many.data(), 31900);
		myMix.AddSamples(3, many.data(), 200);
		EXPECT_EQ(1, myLog.CountContaining("Mix buffer full, 101 samples lost."));
	}

	TEST_F(QVoip_MixBuffer, AStallOfMoreThan268SecondsFlushesAndCountsEverySampleLost)
	{
		// 268436 ms make 4294976000 thousandths of a sample: more than 32
		// bits hold.
		myClock.Advance(268436);
		myMix.Tick();
		EXPECT_EQ(1, myLog.CountContaining("Buffer full of unread data. Flushing. Losing 4294976 samples.")) << myLog.Joined();
		EXPECT_EQ(0, myMix.GetAvailableSamples());
	}

	TEST_F(QVoip_MixBuffer, ASpeakerAheadOfTheReaderAcross2To32SamplesIsHeardInItsTime)
	{
		// The reader drains the ring to 2^32 - 23296 samples (a ring index
		// of 0), about 74 hours of voice.
		const u64 start = (u64(1) << 32) - 23296;
		std::vector<s16> out(RING_CHUNK);
		for (u64 read = 0; read < start;)
		{
			myClock.Advance(1999);
			myMix.Tick();
			const s32 count = s32(std::min<u64>(u64(myMix.GetAvailableSamples()), start - read));
			ASSERT_EQ(count, myMix.ReadSamples(count, out.data()));
			read += u64(count);
		}
		// A speaker sends 23296 samples of silence, then a tone, which starts
		// at sample 2^32.
		std::vector<s16> silence(23296, 0);
		std::vector<s16> tone(100, 1000);
		myMix.AddSamples(0, silence.data(), s32(silence.size()));
		myMix.AddSamples(0, tone.data(), s32(tone.size()));
		s32 heardAt = -1;
		for (s32 read = 0; read < 23396 && heardAt < 0;)
		{
			myClock.Advance(10);
			myMix.Tick();
			const s32 count = myMix.ReadSamples(myMix.GetAvailableSamples(), out.data());
			for (s32 i = 0; i < count && heardAt < 0; ++i)
				heardAt = out[i] != 0 ? read + i : -1;
			read += count;
		}
		EXPECT_EQ(23296, heardAt);
	}
}
