// The producer's video recorder over a renderer whose picture is a pattern
// with the frame's number drawn in: its checks of the description, and files
// probed with ffprobe and decoded back through the movie layer (lossless
// FFV1 and raw "DIB " within 2 per channel, MPEG-4 "XVID" at 30 dB or more),
// the picture following the sound clock (15 rendered frames a second
// recorded at 30: each written twice).
#include "TV3D_VideoRecorder.h"

#include "QG_MovieSound.h"
#include "QG_MovieStream.h"
#include "QR_RecordingRender.h"
#include "QS2_MilesEngine.h"
#include "QS2_PostmixProcess.h"

#include "QI_Time.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace
{
	// A 320 x 240 picture: smooth colour ramps, and a bright block whose
	// column shows the frame's number.
	class RecPatternRender : public QR_RecordingRender
	{
	public:
		RecPatternRender()
		{
			mySettings.myWidth = 320;
			mySettings.myHeight = 240;
		}
		bool CaptureFrame(u8* aDestination) override
		{
			const s32 width = mySettings.myWidth;
			const s32 height = mySettings.myHeight;
			const s32 block = (myFrames * 20) % (width - 40);
			for (s32 y = 0; y < height; ++y)
				for (s32 x = 0; x < width; ++x)
				{
					u8* pixel = aDestination + (size_t(y) * size_t(width) + size_t(x)) * 3;
					const bool blockFlag = x >= block && x < block + 40 && y >= 80 && y < 160;
					pixel[0] = blockFlag ? 240 : u8(x * 200 / width + 20);
					pixel[1] = blockFlag ? 240 : u8(y * 200 / height + 20);
					pixel[2] = blockFlag ? 240 : u8((x + y) * 100 / (width + height) + 60);
				}
			++myFrames;
			return true;
		}
		s32 myFrames = 0;
	};

	std::string locRun(const std::string& aCommand)
	{
		std::string out;
		FILE* pipe = popen(aCommand.c_str(), "r");
		if (!pipe)
			return out;
		for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
			out += char(c);
		pclose(pipe);
		return out;
	}

	// ffprobe's value of aKey (as "streams.stream.0.codec_name") in its
	// flat output.
	std::string locProbeValue(const std::string& aProbe, const std::string& aKey)
	{
		const size_t at = aProbe.find("\n" + aKey + "=");
		if (at == std::string::npos)
			return "";
		const size_t start = at + aKey.size() + 2;
		std::string value = aProbe.substr(start, aProbe.find('\n', start) - start);
		if (value.size() >= 2 && value.front() == '"')
			value = value.substr(1, value.size() - 2);
		return value;
	}

	class TV3D_VideoRecorderTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_Render::ourRenderer = &myRender;
			TV3D_VideoRecorder::ourMessageHandler = [](const char* aText) { ourMessages.push_back(aText); };
			ourMessages.clear();
		}
		void TearDown() override
		{
			TV3D_VideoRecorder::ourMessageHandler = nullptr;
			QR_Render::ourRenderer = nullptr;
			QI_Time::ourRealCurrentTime = 0.0;
			if (myEngineFlag)
				QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
		}

		// A sound engine that mixes only when asked: the recorders' taps
		// are installed on it, and the tests hand them their sound.
		void MakeEngine()
		{
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
			myEngineFlag = true;
		}

		TV3D_VideoRecorder::Settings Describe(const char* aName, s32 aWidth, s32 aHeight, f32 aRate, const char* aCodec)
		{
			TV3D_VideoRecorder::Settings settings;
			settings.myFileName = myFolder.File(aName);
			settings.myWidth = aWidth;
			settings.myHeight = aHeight;
			settings.myFrameRate = aRate;
			settings.myCodec = aCodec;
			return settings;
		}

		// aFrames rendered frames at 15 a second, each with its 1/15 s of
		// sound (a 1 kHz tone); the pictures the recorder handed on.
		std::vector<std::vector<u8>> Record(TV3D_AVIRecorder2& aRecorder, s32 aFrames)
		{
			std::vector<std::vector<u8>> pictures;
			std::vector<s16> sound(2940 * 2);
			for (s32 frame = 0; frame < aFrames; ++frame)
			{
				for (size_t i = 0; i < 2940; ++i)
				{
					const s64 n = s64(frame) * 2940 + s64(i);
					sound[i * 2] = sound[i * 2 + 1] = s16(8000.0 * std::sin(2.0 * 3.14159265358979 * 1000.0 * f64(n) / 44100.0));
				}
				aRecorder.AppendSound(sound.data(), 2940);
				QI_Time::ourRealCurrentTime = f64(frame) / 15.0;
				aRecorder.CaptureFrame();
				pictures.push_back(aRecorder.GetLastPicture());
			}
			aRecorder.Stop();
			return pictures;
		}

		// Decodes aFile through the movie layer: the largest difference of a
		// channel and the PSNR of each frame against the picture it shows.
		void Compare(const std::string& aFile, const std::vector<std::vector<u8>>& aPictures, s32 aWidth, s32 aHeight,
			u32 aFrames, s32 aMaxDifference, f64 aMinPsnr)
		{
			QG_MovieStream* movie = QG_MovieStream::Open(aFile.c_str());
			ASSERT_NE(movie, nullptr) << aFile;
			EXPECT_EQ(movie->GetWidth(), aWidth);
			EXPECT_EQ(movie->GetHeight(), aHeight);
			std::vector<u8> rgba(size_t(aWidth) * size_t(aHeight) * 4);
			u32 decoded = 0;
			while (movie->DecodeFrame())
			{
				ASSERT_TRUE(movie->CopyFrame(rgba.data(), aWidth * 4, aWidth, aHeight));
				// Recorded frame j shows rendered picture j / 2.
				const std::vector<u8>& picture = aPictures[decoded / 2];
				s32 worst = 0;
				f64 squares = 0.0;
				for (s32 y = 0; y < aHeight; ++y)
					for (s32 x = 0; x < aWidth; ++x)
						for (s32 c = 0; c < 3; ++c)
						{
							const s32 got = rgba[(size_t(y) * size_t(aWidth) + size_t(x)) * 4 + size_t(c)];
							const s32 want = picture[(size_t(aHeight - 1 - y) * size_t(aWidth) + size_t(x)) * 3 + size_t(2 - c)];
							worst = std::max(worst, std::abs(got - want));
							squares += f64(got - want) * f64(got - want);
						}
				const f64 mse = squares / (f64(aWidth) * f64(aHeight) * 3.0);
				const f64 psnr = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;
				if (aMaxDifference >= 0)
				{
					EXPECT_LE(worst, aMaxDifference) << "frame " << decoded;
				}
				EXPECT_GE(psnr, aMinPsnr) << "frame " << decoded;
				++decoded;
			}
			EXPECT_EQ(decoded, aFrames);
			delete movie;
		}

		RecPatternRender myRender;
		TestTempFolder myFolder;
		bool myEngineFlag = false;
		static inline std::vector<std::string> ourMessages;
	};
}

TEST_F(TV3D_VideoRecorderTest, TheDescriptionIsCheckedAndFittedToTheBackBuffer)
{
	struct Case
	{
		s32 myWidth;
		s32 myHeight;
		f32 myRate;
		bool myStartFlag;
		s32 myUsedWidth;
		s32 myUsedHeight;
	};
	const f32 infinity = std::numeric_limits<f32>::infinity();
	const Case cases[] = {
		{300, 200, 15.0f, true, 288, 192},
		// Larger than the back buffer: limited to it, multiples of 16.
		{1000, 1000, 15.0f, true, 320, 240},
		{63, 100, 15.0f, false, 0, 0},
		{100, 63, 15.0f, false, 0, 0},
		{100, 100, 0.0f, false, 0, 0},
		{100, 100, 0.5f, false, 0, 0},
		{100, 100, 121.0f, false, 0, 0},
		{100, 100, infinity, false, 0, 0},
		{100, 100, std::numeric_limits<f32>::quiet_NaN(), false, 0, 0},
	};
	TV3D_AVIRecorder2 recorder;
	for (const Case& c : cases)
	{
		ourMessages.clear();
		EXPECT_EQ(recorder.Start(Describe("size.avi", c.myWidth, c.myHeight, c.myRate, "DIB ")), c.myStartFlag) << c.myWidth << " " << c.myRate;
		if (c.myStartFlag)
		{
			EXPECT_EQ(recorder.GetSettings().myWidth, c.myUsedWidth);
			EXPECT_EQ(recorder.GetSettings().myHeight, c.myUsedHeight);
			EXPECT_EQ(recorder.GetSettings().mySampleRate, 44100);
			EXPECT_EQ(recorder.GetSettings().myChannels, 2);
			EXPECT_EQ(recorder.GetSettings().myBitsPerSample, 16);
			recorder.Stop();
			EXPECT_EQ(ourMessages.back(), "Finished recording video");
		}
		else
			EXPECT_EQ(ourMessages.back(), "Invalid resolution or frame rate");
		EXPECT_FALSE(recorder.IsRecording());
	}
	// The sound format is never the caller's.
	TV3D_VideoRecorder::Settings settings = Describe("sound.avi", 128, 96, 15.0f, "DIB ");
	settings.mySampleRate = 22050;
	EXPECT_FALSE(recorder.Start(settings));
	EXPECT_EQ(ourMessages.back(), "Audio parameters may not be set by the user");
	// The latency is kept within 1 to 9.
	for (const auto& [given, used] : {std::pair{0, 1}, std::pair{12, 9}, std::pair{3, 3}})
	{
		settings = Describe("latency.avi", 128, 96, 15.0f, "DIB ");
		settings.myLatencyFrames = given;
		ASSERT_TRUE(recorder.Start(settings));
		EXPECT_EQ(recorder.GetSettings().myLatencyFrames, used);
	}
	// 29.97 frames a second is the rational 30000 / 1001, whole rates over 1.
	ASSERT_TRUE(recorder.Start(Describe("ntsc.avi", 128, 96, 29.97f, "DIB ")));
	EXPECT_EQ(recorder.GetRateNumerator(), 30000);
	EXPECT_EQ(recorder.GetRateDenominator(), 1001);
	ASSERT_TRUE(recorder.Start(Describe("whole.avi", 128, 96, 25.0f, "DIB ")));
	EXPECT_EQ(recorder.GetRateNumerator(), 25);
	EXPECT_EQ(recorder.GetRateDenominator(), 1);
	// A start while recording finishes the first recording.
	ourMessages.clear();
	ASSERT_TRUE(recorder.Start(Describe("again.avi", 128, 96, 25.0f, "DIB ")));
	ASSERT_EQ(ourMessages.size(), 2u);
	EXPECT_EQ(ourMessages[0], "Finished recording video");
	EXPECT_EQ(ourMessages[1], "Recording video");
	recorder.Stop();
	// A back buffer too small for any recording.
	myRender.mySettings.myWidth = 60;
	EXPECT_FALSE(recorder.Start(Describe("small.avi", 320, 240, 15.0f, "DIB ")));
	EXPECT_EQ(ourMessages.back(), "Invalid resolution or frame rate");
	// An unknown codec and a file that cannot be made.
	myRender.mySettings.myWidth = 320;
	EXPECT_FALSE(recorder.Start(Describe("codec.avi", 128, 96, 15.0f, "ABCD")));
	TestTempFolder::Write(myFolder.File("plain"), "x");
	EXPECT_FALSE(recorder.Start(Describe("plain/file.avi", 128, 96, 15.0f, "DIB ")));
	EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(TV3D_VideoRecorderTest, RecordingsProbeAndDecodeAsTheyWereCaptured)
{
	struct Case
	{
		const char* myCodec;
		const char* myCodecName;
		s32 myMaxDifference; // -1: not compared
		f64 myMinPsnr;
	};
	MakeEngine();
	const Case cases[] = {{"FFV1", "ffv1", 2, 40.0}, {"DIB ", "rawvideo", 2, 40.0}, {"XVID", "mpeg4", -1, 30.0}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myCodec);
		myRender.myFrames = 0;
		TV3D_AVIRecorder2 recorder;
		const std::string name = std::string("take_") + (c.myCodec[0] == 'D' ? "dib" : c.myCodec) + ".avi";
		ASSERT_TRUE(recorder.Start(Describe(name.c_str(), 160, 128, 30.0f, c.myCodec)));
		const std::vector<std::vector<u8>> pictures = Record(recorder, 16);
		EXPECT_EQ(recorder.GetFramesWritten(), 32);
		const std::string file = myFolder.File(name.c_str());
		const std::string probe = locRun("ffprobe -v error -show_streams -show_format -of flat '" + file + "' 2>&1");
		ASSERT_NE(probe.find("streams.stream.0"), std::string::npos) << probe;
		EXPECT_EQ(locProbeValue(probe, "streams.stream.0.codec_name"), c.myCodecName);
		if (c.myCodec[0] == 'X')
		{
			EXPECT_EQ(locProbeValue(probe, "streams.stream.0.codec_tag_string"), "XVID");
		}
		EXPECT_EQ(locProbeValue(probe, "streams.stream.0.width"), "160");
		EXPECT_EQ(locProbeValue(probe, "streams.stream.0.height"), "128");
		EXPECT_EQ(locProbeValue(probe, "streams.stream.0.r_frame_rate"), "30/1");
		EXPECT_EQ(locProbeValue(probe, "streams.stream.1.codec_name"), "pcm_s16le");
		EXPECT_EQ(locProbeValue(probe, "streams.stream.1.sample_rate"), "44100");
		EXPECT_EQ(locProbeValue(probe, "streams.stream.1.channels"), "2");
		// The tracks end within a frame of each other.
		const f64 video = std::atof(locProbeValue(probe, "streams.stream.0.duration").c_str());
		// (The AVI's sound track counts its sample frames.)
		const f64 sound = std::atof(locProbeValue(probe, "streams.stream.1.nb_frames").c_str()) / 44100.0;
		EXPECT_NEAR(sound, 16.0 / 15.0, 1e-3);
		EXPECT_NEAR(video, 32.0 / 30.0, 1e-3) << probe;
		EXPECT_LT(std::fabs(video - sound), 1.0 / 30.0) << probe;
		Compare(file, pictures, 160, 128, 32, c.myMaxDifference, c.myMinPsnr);
	}
}

TEST_F(TV3D_VideoRecorderTest, EachRecorderTapsTheMixForItself)
{
	// Two recorders (the producer's, and one beside it) each get every
	// sound block they are handed, into their own buffer.
	MakeEngine();
	TV3D_AVIRecorder2 first;
	TV3D_AVIRecorder2 second;
	ASSERT_TRUE(first.Start(Describe("first.avi", 128, 96, 15.0f, "DIB ")));
	ASSERT_TRUE(second.Start(Describe("second.avi", 128, 96, 15.0f, "DIB ")));
	std::vector<s16> block(2940 * 2, 100);
	first.AppendSound(block.data(), 2940);
	second.AppendSound(block.data(), 2940);
	first.CaptureFrame();
	second.CaptureFrame();
	first.Stop();
	// The second goes on after the first stopped and freed its tap.
	second.AppendSound(block.data(), 2940);
	second.CaptureFrame();
	second.Stop();
	const std::string probe = locRun("ffprobe -v error -show_streams -of flat '" + myFolder.File("second.avi") + "' 2>&1");
	EXPECT_EQ(locProbeValue(probe, "streams.stream.1.nb_frames"), "5880") << probe;
}

TEST_F(TV3D_VideoRecorderTest, AFrameLongerThanASecondKeepsEverySampleOfTheMix)
{
	// Three seconds of the mix handed to the tap before the next frame (a
	// stall), then a frame: the file's sound track holds all of it, in order.
	MakeEngine();
	TV3D_AVIRecorder2 recorder;
	ASSERT_TRUE(recorder.Start(Describe("stall.avi", 128, 96, 15.0f, "DIB ")));
	const u32 blockFrames = 1024;
	const u32 blocks = 3 * 44100 / blockFrames + 1;
	std::vector<s16> block(blockFrames * 2);
	for (u32 b = 0; b < blocks; ++b)
	{
		for (u32 i = 0; i < blockFrames; ++i)
			block[i * 2] = block[i * 2 + 1] = s16((b * blockFrames + i) % 30011);
		recorder.AppendSound(block.data(), blockFrames);
	}
	recorder.CaptureFrame();
	recorder.Stop();
	QG_MovieSound sound;
	ASSERT_TRUE(QG_DecodeMovieSound(myFolder.File("stall.avi").c_str(), sound));
	ASSERT_EQ(sound.myChannels, 2);
	ASSERT_EQ(sound.mySamples.size(), size_t(blocks) * blockFrames * 2);
	size_t wrong = 0;
	for (size_t n = 0; n < sound.mySamples.size() / 2; ++n)
		wrong += sound.mySamples[n * 2] != s16(n % 30011) || sound.mySamples[n * 2 + 1] != s16(n % 30011);
	EXPECT_EQ(wrong, 0u);
}

TEST_F(TV3D_VideoRecorderTest, WithoutASoundEngineTheSoundTrackIsSilenceAlongTheFrameClock)
{
	TV3D_AVIRecorder2 recorder;
	ASSERT_TRUE(recorder.Start(Describe("silent.avi", 128, 96, 15.0f, "DIB ")));
	// Ten frames over two seconds of the frame clock.
	for (s32 frame = 0; frame <= 10; ++frame)
	{
		QI_Time::ourRealCurrentTime = f64(frame) * 0.2;
		recorder.CaptureFrame();
	}
	recorder.Stop();
	// Three frames for each picture after the first, the sound two seconds.
	EXPECT_EQ(recorder.GetFramesWritten(), 30);
	const std::string probe = locRun("ffprobe -v error -show_streams -of flat '" + myFolder.File("silent.avi") + "' 2>&1");
	EXPECT_EQ(locProbeValue(probe, "streams.stream.1.nb_frames"), "88200") << probe;
	EXPECT_EQ(locProbeValue(probe, "streams.stream.0.nb_frames"), "30") << probe;
}

TEST(TV3D_VideoRecorderChain, EachPassAtMostHalvesASideDownToTheRecordingSize)
{
	using Size = TV3D_VideoRecorder::Size;
	const struct
	{
		Size myBackBuffer;
		Size myRecording;
		std::vector<Size> myChain;
	} cases[] = {
		{{1280, 1024}, {320, 240}, {{640, 960}, {320, 480}, {320, 240}}},
		{{320, 256}, {80, 64}, {{160, 128}, {80, 64}}},
		// At the back buffer's own size: one level, the picture copied as it is.
		{{320, 240}, {320, 240}, {{320, 240}}},
		{{1920, 1080}, {640, 480}, {{1280, 960}, {640, 480}}},
		{{1000, 700}, {64, 64}, {{512, 512}, {256, 256}, {128, 128}, {64, 64}}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(TV3D_VideoRecorder::ScaleChain(c.myBackBuffer, c.myRecording), c.myChain)
			<< c.myBackBuffer.myWidth << " x " << c.myBackBuffer.myHeight;
}
