// The microphone: a machine without a capture device fails to open one,
// unless the process asked for a silent one, which then records silence at
// the rate asked, no faster than its clock.
#include "QS2_VoiceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
	struct CaptureSink
	{
		std::mutex myMutex;
		std::condition_variable myArrived;
		u64 mySamples = 0;
		u64 myLoudSamples = 0;
		u64 myOddCalls = 0;

		static void OnCapture(void* aUser, const s16* someSamples, u32 aByteCount)
		{
			auto* sink = static_cast<CaptureSink*>(aUser);
			std::lock_guard<std::mutex> lock(sink->myMutex);
			if (aByteCount % 2 != 0)
				++sink->myOddCalls;
			for (u32 i = 0; i < aByteCount / 2; ++i)
				sink->myLoudSamples += someSamples[i] != 0 ? 1 : 0;
			sink->mySamples += aByteCount / 2;
			sink->myArrived.notify_all();
		}
	};

	// True when this machine has a microphone: the silent one is then never
	// used and the cases below do not apply.
	bool locHasCaptureDevice()
	{
		CaptureSink sink;
		QS2_VoiceCapture probe;
		return probe.Open(16000, &CaptureSink::OnCapture, &sink);
	}

	struct SilentWhenMissing
	{
		SilentWhenMissing() { QS2_VoiceCapture::SetSilentWhenMissing(true); }
		~SilentWhenMissing() { QS2_VoiceCapture::SetSilentWhenMissing(false); }
	};
}

TEST(QS2_VoiceCapture, WithoutADeviceOpenFailsUnlessASilentMicrophoneWasAskedFor)
{
	if (locHasCaptureDevice())
		GTEST_SKIP() << "this machine has a microphone";
	CaptureSink sink;
	QS2_VoiceCapture capture;
	EXPECT_FALSE(capture.Open(16000, &CaptureSink::OnCapture, &sink));
	EXPECT_FALSE(capture.IsOpen());
	EXPECT_FALSE(capture.SetCapturing(true));

	SilentWhenMissing silent;
	ASSERT_TRUE(capture.Open(16000, &CaptureSink::OnCapture, &sink));
	EXPECT_TRUE(capture.IsOpen());
	EXPECT_TRUE(capture.IsSilent());
	capture.Close();
	EXPECT_FALSE(capture.IsOpen());
	EXPECT_FALSE(capture.IsSilent());
}

TEST(QS2_VoiceCapture, TheSilentMicrophoneRecordsSilenceNoFasterThanItsRate)
{
	if (locHasCaptureDevice())
		GTEST_SKIP() << "this machine has a microphone";
	SilentWhenMissing silent;
	CaptureSink sink;
	QS2_VoiceCapture capture;
	ASSERT_TRUE(capture.Open(16000, &CaptureSink::OnCapture, &sink));
	const auto start = std::chrono::steady_clock::now();
	ASSERT_TRUE(capture.SetCapturing(true));
	{
		// A tenth of a second of recording; the bound only ends a run that
		// never records.
		std::unique_lock<std::mutex> lock(sink.myMutex);
		ASSERT_TRUE(sink.myArrived.wait_for(lock, std::chrono::seconds(30), [&] { return sink.mySamples >= 1600; }));
	}
	ASSERT_TRUE(capture.SetCapturing(false));
	// Closed, the thread has handed over all it will.
	capture.Close();
	const f64 elapsed = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
	std::lock_guard<std::mutex> lock(sink.myMutex);
	EXPECT_EQ(sink.myLoudSamples, 0u);
	EXPECT_EQ(sink.myOddCalls, 0u);
	EXPECT_LE(f64(sink.mySamples), 16000.0 * elapsed + 1.0);
}
