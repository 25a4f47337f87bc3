#include "QVoip_AudioDeviceMiles.h"

#include "QS2_AudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	struct QVoip_PlaybackTap
	{
		static void Hook(void* aUser, s16* someFrames, u32 aFrameCount)
		{
			QVoip_PlaybackTap& tap = *static_cast<QVoip_PlaybackTap*>(aUser);
			for (u32 i = 0; i < aFrameCount * 2; ++i)
				tap.myPeak = std::max(tap.myPeak, std::abs(s32(someFrames[i])));
		}
		s32 myPeak = 0;
	};

	std::vector<s16> QVoip_Tone(s32 aCount)
	{
		std::vector<s16> samples(size_t(aCount), 0);
		for (s32 i = 0; i < aCount; ++i)
			samples[size_t(i)] = s16(10000.0 * std::sin(2.0 * M_PI * 500.0 * i / 16000.0));
		return samples;
	}

	TEST(QVoip_AudioDeviceMiles, PlaybackReachesTheMixAndFollowsTheQueueBetween16000And17600Hz)
	{
		QS2_AudioDevice output;
		ASSERT_TRUE(output.Open(true, 0));
		QVoip_PlaybackTap tap;
		output.SetPostmixHook(&QVoip_PlaybackTap::Hook, &tap);
		QVoip_AudioDeviceMiles device;
		ASSERT_TRUE(device.SetupPlayback(&output));

		// Each update hands one full buffer to a free half of the voice; more
		// than 3276 bytes still waiting speed playback up.
		std::vector<s16> tone = QVoip_Tone(4 * 1024);
		QVoip_AudioDevice::PlaybackRecord record;
		record.mySamples = tone.data();
		record.myByteCount = 4 * 2048;
		ASSERT_TRUE(device.WritePlayback(&record));
		EXPECT_EQ(4 * 2048, record.myBytesWritten);
		EXPECT_EQ(3 * 2048, device.GetQueuedBytes());
		EXPECT_EQ(17600, device.GetPlaybackRate());

		// Drained below 614 bytes it returns to 16000 Hz.
		for (s32 i = 0; i < 16 && device.GetQueuedBytes() > 0; ++i)
		{
			output.RenderBlock(2048);
			ASSERT_TRUE(device.Update());
			EXPECT_EQ(device.GetQueuedBytes() < 614 ? 16000 : 17600, device.GetPlaybackRate());
		}
		EXPECT_EQ(0, device.GetQueuedBytes());
		EXPECT_GT(tap.myPeak, 2000);

		// A partly filled buffer waits for more, or for the end of the talk.
		record.myByteCount = 1000;
		ASSERT_TRUE(device.WritePlayback(&record));
		output.RenderBlock(2048);
		ASSERT_TRUE(device.Update());
		EXPECT_EQ(1000, device.GetQueuedBytes());
		ASSERT_TRUE(device.WritePlayback(nullptr));
		output.RenderBlock(2048);
		ASSERT_TRUE(device.Update());
		EXPECT_EQ(0, device.GetQueuedBytes());
		// Writing goes on in order after it.
		ASSERT_TRUE(device.WritePlayback(&record));
		EXPECT_EQ(1000, device.GetQueuedBytes());
	}

	TEST(QVoip_AudioDeviceMiles, CaptureRingKeepsWhatFitsInOrderAcrossItsEnd)
	{
		QVoip_AudioDeviceMiles device;
		std::vector<s16> burst(20000);
		for (size_t i = 0; i < burst.size(); ++i)
			burst[i] = s16(i);
		// 40000 bytes into a ring of 32768: the first 32768 stay.
		QVoip_AudioDeviceMiles::OnCapture(&device, burst.data(), 40000);
		EXPECT_NEAR(16383.0f / 32768.0f, device.GetInputLevel(), 1e-6f);
		std::vector<s16> out(20000, -1);
		QVoip_AudioDevice::CaptureRecord record;
		record.myDestination = out.data();
		record.myCapacity = 30000;
		ASSERT_TRUE(device.FetchRecordedData(record));
		EXPECT_EQ(30000, record.myBytesFetched);
		EXPECT_EQ(0, out[0]);
		EXPECT_EQ(14999, out[14999]);
		// The next burst wraps round the ring's end.
		QVoip_AudioDeviceMiles::OnCapture(&device, burst.data() + 100, 4000);
		record.myCapacity = 40000;
		ASSERT_TRUE(device.FetchRecordedData(record));
		EXPECT_EQ(2768 + 4000, record.myBytesFetched);
		EXPECT_EQ(15000, out[0]);
		EXPECT_EQ(16383, out[1383]);
		EXPECT_EQ(100, out[1384]);
		EXPECT_EQ(2099, out[3383]);
		ASSERT_TRUE(device.FetchRecordedData(record));
		EXPECT_EQ(0, record.myBytesFetched);
		// The level falls by 1000 with each quieter burst.
		EXPECT_NEAR(15383.0f / 32768.0f, device.GetInputLevel(), 1e-6f);
		const s16 quiet[2] = {10, -10};
		QVoip_AudioDeviceMiles::OnCapture(&device, quiet, 4);
		EXPECT_NEAR(14383.0f / 32768.0f, device.GetInputLevel(), 1e-6f);
	}
}
