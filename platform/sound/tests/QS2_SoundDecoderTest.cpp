// The decoder over libsndfile: good files decode to the samples Python wrote,
// damaged ones are refused with a log line.
#include "LogCapture.h"
#include "QS2_AudioDevice.h"
#include "QS2_SoundDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	// A file that cannot be opened gives an empty vector rather than a failure, so a test has to
	// notice that itself.
	std::vector<char> ReadFixture(const char* aName)
	{
		std::ifstream in(std::string(TVN_SOUND_FIXTURES) + "/" + aName, std::ios::binary);
		return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
}

TEST(QS2_SoundDecoder, GoodFilesDecodeToTheirFramesRateAndChannels)
{
	struct Case
	{
		const char* myFile;
		const char* myRawFile; // the exact samples, when the format is lossless
		u32 myRate;
		u32 myChannels;
		u32 myMinFrames;
		u32 myMaxFrames;
	};
	// The uncompressed files must match their frame count exactly. The MP3 case takes a range,
	// because the codec's padding can add frames to the 44100 of the tone.
	const Case cases[] = {
		{"tone_a_44k.wav", "tone_a_44k.s16", 44100, 1, 44100, 44100},
		{"tone_22k.wav", "tone_22k.s16", 22050, 1, 22050, 22050},
		{"stereo_44k.wav", "stereo_44k.s16", 44100, 2, 22050, 22050},
		// 21 blocks of 505 samples.
		{"adpcm_22k.wav", nullptr, 22050, 1, 10605, 10605},
		{"tone_44k.mp3", nullptr, 44100, 1, 44100, 46000},
	};
	LogCapture log;
	for (const Case& c : cases)
	{
		const std::vector<char> bytes = ReadFixture(c.myFile);
		s16* frames = nullptr;
		u32 count = 0, rate = 0, channels = 0;
		ASSERT_TRUE(QS2_SoundDecoder::DecodeAll(bytes.data(), u32(bytes.size()), c.myFile, &frames, &count, &rate, &channels)) << c.myFile << log.Joined();
		EXPECT_EQ(rate, c.myRate) << c.myFile;
		EXPECT_EQ(channels, c.myChannels) << c.myFile;
		EXPECT_GE(count, c.myMinFrames) << c.myFile;
		EXPECT_LE(count, c.myMaxFrames) << c.myFile;
		if (c.myRawFile)
		{
			const std::vector<char> raw = ReadFixture(c.myRawFile);
			// Two bytes a sample: the stereo case needs 22050 x 2 x 2 = 88200 bytes. This is
			// asserted first, so that the comparison below stays inside both buffers.
			ASSERT_EQ(raw.size(), size_t(count) * channels * 2) << c.myFile;
			EXPECT_EQ(std::memcmp(raw.data(), frames, raw.size()), 0) << c.myFile;
		}
		else
		{
			// Lossy: the tone's peak stays near half of full scale.
			s32 peak = 0;
			for (u32 i = 0; i < count * channels; ++i)
				peak = std::max<s32>(peak, std::abs(frames[i]));
			// Half of 32768 is 16384, so a peak from 13884 to 18884 passes.
			EXPECT_NEAR(peak, 16384, 2500) << c.myFile;
		}
		// The decoded array belongs to the caller, who frees it with delete[].
		delete[] frames;
	}
}

TEST(QS2_SoundDecoder, DamagedFilesAreRefusedWithALogLine)
{
	const char* const files[] = {
		"damaged_truncated_header.wav",
		"damaged_not_riff.wav",
		"damaged_zero_channels.wav",
		"damaged_zero_rate.wav",
		"damaged_nine_channels.wav",
		"damaged_no_data.wav",
		"damaged_noise.mp3",
	};
	for (const char* file : files)
	{
		// A fresh capture for each file, so that a refusal logged for an earlier one cannot
		// satisfy this one's check.
		LogCapture log;
		const std::vector<char> bytes = ReadFixture(file);
		// Without this a missing fixture would be refused as empty input and the case would pass
		// without testing the damage.
		ASSERT_FALSE(bytes.empty()) << file;
		s16* frames = nullptr;
		u32 count = 0, rate = 0, channels = 0;
		EXPECT_FALSE(QS2_SoundDecoder::DecodeAll(bytes.data(), u32(bytes.size()), file, &frames, &count, &rate, &channels)) << file;
		EXPECT_EQ(frames, nullptr) << file;
		EXPECT_TRUE(log.Contains(std::string("Sound file '") + file + "' is refused")) << file << "\n" << log.Joined();
	}
}

TEST(QS2_SoundDecoder, ConvertToMonoAveragesChannelsAndResamples)
{
	// Three frames of left and right: (1000 + 3000) / 2 = 2000, (-2000 + 0) / 2 = -1000 and (400 +
	// 600) / 2 = 500. Equal rates keep the count at 3.
	const s16 stereo[] = {1000, 3000, -2000, 0, 400, 600};
	s16* mono = nullptr;
	u32 count = 0;
	ASSERT_TRUE(QS2_SoundDecoder::ConvertToMono(stereo, 3, 2, 44100, 44100, &mono, &count));
	ASSERT_EQ(count, 3u);
	EXPECT_EQ(mono[0], 2000);
	EXPECT_EQ(mono[1], -1000);
	EXPECT_EQ(mono[2], 500);
	delete[] mono;
	// One second at 22050 Hz. Doubling the rate should give about 44100 frames; the tolerance of
	// 200 leaves room for what the resampler adds or drops at the ends.
	std::vector<s16> tone(22050);
	for (size_t i = 0; i < tone.size(); ++i)
		tone[i] = s16(8000.0 * std::sin(2.0 * 3.14159265358979 * 300.0 * double(i) / 22050.0));
	ASSERT_TRUE(QS2_SoundDecoder::ConvertToMono(tone.data(), u32(tone.size()), 1, 22050, 44100, &mono, &count));
	EXPECT_NEAR(double(count), 44100.0, 200.0);
	delete[] mono;
}

TEST(QS2_AudioDevice, OpensWithSdlsDummyOutputWhenThereIsNoSoundCard)
{
	LogCapture log;
	// SDL reads the variable when its audio starts, so it is set before Open.
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	QS2_AudioDevice device;
	ASSERT_TRUE(device.Open(false, 0)) << log.Joined();
	EXPECT_TRUE(device.HasOutput()) << log.Joined();
	const s32 voice = device.AllocateVoice();
	EXPECT_GE(voice, 0);
	device.ReleaseVoice(voice);
	device.Close();
	EXPECT_FALSE(device.IsOpen());
	unsetenv("SDL_AUDIODRIVER");
}

TEST(QS2_AudioDevice, VoicesRunOutAtTheMixerChannelCount)
{
	LogCapture log;
	QS2_AudioDevice device;
	ASSERT_TRUE(device.Open(true, 0));
	std::vector<s32> voices;
	for (u32 i = 0; i < QS2_AudioDevice::MAX_VOICES; ++i)
		voices.push_back(device.AllocateVoice());
	EXPECT_GE(voices.back(), 0);
	EXPECT_EQ(device.AllocateVoice(), -1);
	// With every voice taken, the released one is the only one free, so the next call must return
	// it. Expecting 7 also checks that voices are numbered in the order they were handed out.
	device.ReleaseVoice(voices[7]);
	EXPECT_EQ(device.AllocateVoice(), 7);
}
