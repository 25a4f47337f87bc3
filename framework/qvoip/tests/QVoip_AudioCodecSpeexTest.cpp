/*
 * Checks the Speex codec on its own: which quality settings it accepts, and that encoding and
 * decoding move in whole 320-sample frames, leaving incomplete input or output room untouched.
 */
#include "QVoip_AudioCodecSpeex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	std::vector<s16> QVoip_Sine(s32 aCount, f64 anAmplitude)
	{
		std::vector<s16> samples(size_t(aCount), 0);
		for (s32 i = 0; i < aCount; ++i)
			samples[size_t(i)] = s16(anAmplitude * std::sin(2.0 * M_PI * 440.0 * i / 16000.0));
		return samples;
	}

	TEST(QVoip_AudioCodecSpeex, QualitySettings)
	{
		for (s32 setting : {0, 1, 2})
		{
			QVoip_AudioCodecSpeex codec;
			EXPECT_TRUE(codec.Setup(setting)) << setting;
			EXPECT_EQ(320, codec.GetFrameSize());
		}
		QVoip_AudioCodecSpeex codec;
		EXPECT_FALSE(codec.Setup(3));
	}

	TEST(QVoip_AudioCodecSpeex, EncodesWholeFramesAndDecodesCompleteOnes)
	{
		QVoip_AudioCodecSpeex codec;
		ASSERT_TRUE(codec.Setup());
		std::vector<s16> input = QVoip_Sine(3 * 320, 9000.0);
		u8 encoded[128];
		QVoip_AudioCodec::EncodeRecord encode;
		encode.myInput = input.data();
		encode.myOutput = encoded;
		encode.myOutputCapacity = 128;
		// One byte short of a frame (320 samples of 2 bytes are 640), so the call succeeds but
		// consumes and produces nothing.
		encode.myInputBytes = 639;
		ASSERT_TRUE(codec.Encode(encode));
		EXPECT_EQ(0, encode.myInputBytesConsumed);
		EXPECT_EQ(0, encode.myOutputBytesProduced);

		encode.myInputBytes = 3 * 640;
		ASSERT_TRUE(codec.Encode(encode));
		// Frames stop once 59 bytes of room or less are left.
		EXPECT_GE(encode.myInputBytesConsumed, 640);
		EXPECT_EQ(0, encode.myInputBytesConsumed % 640);
		// Stopping early is allowed only when the output is nearly full: 70 bytes produced would
		// leave 58, which passes, while 60 produced would leave 68, which fails unless all three
		// frames were taken.
		EXPECT_TRUE(128 - encode.myOutputBytesProduced < 60 || encode.myInputBytesConsumed == 3 * 640);
		s32 peak = 0;
		// Only consumed samples count towards the peak; the division turns bytes into 16-bit
		// samples.
		for (s32 i = 0; i < encode.myInputBytesConsumed / 2; ++i)
			peak = std::max(peak, std::abs(s32(input[size_t(i)])));
		EXPECT_EQ(peak, encode.myPeak);

		// The first frame and a cut second one: only the first decodes.
		const s32 first = encoded[0] + 1;
		std::vector<s16> output(2048, 0);
		QVoip_AudioCodec::DecodeRecord decode;
		decode.myInput = encoded;
		// A frame is a length byte and that many bytes, so this input ends 5 bytes into the second
		// frame.
		decode.myInputBytes = first + 5;
		decode.myOutput = output.data();
		decode.myOutputCapacity = 4096;
		ASSERT_TRUE(codec.Decode(decode));
		EXPECT_EQ(first, decode.myInputBytesConsumed);
		EXPECT_EQ(640, decode.myOutputBytesProduced);

		// No room for a frame: nothing is consumed.
		decode.myOutputCapacity = 639;
		ASSERT_TRUE(codec.Decode(decode));
		EXPECT_EQ(0, decode.myInputBytesConsumed);
	}
}
