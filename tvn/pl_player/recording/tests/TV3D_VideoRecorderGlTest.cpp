// The producer's video recorder on the GL back end (headless, llvmpipe): the
// picture goes down the graphics card's halving chain, waits in the staging
// textures and is read back frames later, each picture still written as
// often as the sound taken with it asks. Every recorded picture equals the
// area average of the same frame read back whole (the headless path) within
// 2 per channel; the file, lossless, decodes to them, and the pictures still
// on their way when the recording stops are written too.
#include "TV3D_VideoRecorder.h"

#include "QR_D3D10TestDrawing.h"

#include "QG_MovieStream.h"
#include "QI_Time.h"
#include "QS2_MilesEngine.h"
#include "QS2_PostmixProcess.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
	constexpr s32 theBackWidth = 320;
	constexpr s32 theBackHeight = 256;
	constexpr s32 theWidth = 80;
	constexpr s32 theHeight = 64;

	// The largest difference of a channel between two pictures.
	s32 locWorst(const std::vector<u8>& aPicture, const std::vector<u8>& anOther)
	{
		if (aPicture.size() != anOther.size())
			return 256;
		s32 worst = 0;
		for (size_t i = 0; i < aPicture.size(); ++i)
			worst = std::max(worst, std::abs(s32(aPicture[i]) - s32(anOther[i])));
		return worst;
	}

	class TV3D_VideoRecorderGlTest : public QR_GlTestFactoryFixture
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(StartFactoryRender(theBackWidth, theBackHeight));
			QS2_MilesEngine::ourRenderOnDemandFlag = true;
			ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
		}
		void TearDown() override
		{
			QS2_Engine::Shutdown();
			QS2_MilesEngine::ourRenderOnDemandFlag = false;
			QI_Time::ourRealCurrentTime = 0.0;
			StopFactoryRender();
		}

		// Frame aFrame's picture: ramps of grey bands, a block that moves
		// by 7 pixels a frame (its edges off the reduction's 4-pixel grid)
		// and a red band along the top, so that the rows' order shows.
		void Draw(s32 aFrame)
		{
			myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff204060u, 1.0f, 0);
			for (s32 band = 0; band < 8; ++band)
			{
				const s32 rect[4] = {band * 40, 60, band * 40 + 40, 200};
				const u32 grey = u32(band * 30 + 10);
				myRender->Clear(rect, QR_CLEAR_COLOR, 0xff000000u | (grey << 16) | (grey << 8) | (255 - grey), 1.0f, 0);
			}
			const s32 block[4] = {13 + 7 * aFrame, 97, 13 + 7 * aFrame + 45, 163};
			myRender->Clear(block, QR_CLEAR_COLOR, 0xfff0e0d0u, 1.0f, 0);
			const s32 top[4] = {0, 0, theBackWidth, 22};
			myRender->Clear(top, QR_CLEAR_COLOR, 0xffff0000u, 1.0f, 0);
		}

		TestTempFolder myFolder;
	};
}

TEST_F(TV3D_VideoRecorderGlTest, ThePictureIsHalvedOnTheCardAndReadBackFramesLater)
{
	TV3D_AVIRecorder2 recorder;
	TV3D_VideoRecorder::Settings settings;
	settings.myFileName = myFolder.File("card.avi");
	settings.myWidth = theWidth;
	settings.myHeight = theHeight;
	settings.myFrameRate = 30.0f;
	settings.myCodec = "FFV1";
	ASSERT_TRUE(recorder.Start(settings));
	ASSERT_TRUE(recorder.IsScalingOnTheCard());
	const std::vector<TV3D_VideoRecorder::Size> chain = {{160, 128}, {80, 64}};
	EXPECT_EQ(recorder.GetScaleSizes(), chain);

	// 16 frames at 15 a second, each with its 1/15 s of sound.
	constexpr s32 frames = 16;
	const s32 delay = settings.myLatencyFrames + 1;
	std::vector<std::vector<u8>> references;
	std::vector<u8> whole(size_t(theBackWidth) * theBackHeight * 3);
	std::vector<s16> sound(2940 * 2, 0);
	for (s32 frame = 0; frame < frames; ++frame)
	{
		ASSERT_TRUE(myRender->BeginScene());
		Draw(frame);
		// The headless path's picture of the same frame.
		ASSERT_TRUE(myRender->CaptureFrame(whole.data()));
		references.emplace_back(size_t(theWidth) * theHeight * 3);
		TV3D_VideoRecorder::ReduceByAreaAverage(whole.data(), theBackWidth, theBackHeight, references.back().data(),
			theWidth, theHeight);
		recorder.AppendSound(sound.data(), 2940);
		QI_Time::ourRealCurrentTime = f64(frame) / 15.0;
		recorder.CaptureFrame();
		myRender->EndScene();
		ASSERT_TRUE(recorder.IsRecording()) << frame;
		// The picture of three frames ago came back from the card.
		if (frame >= delay)
			EXPECT_LE(locWorst(recorder.GetLastPicture(), references[size_t(frame - delay)]), 2) << frame;
	}
	// The bottom row is the picture's bottom (blue-grey), the top band red.
	const std::vector<u8>& last = references.back();
	EXPECT_EQ(last[0], 0x60);
	EXPECT_EQ(last[2], 0x20);
	const u8* top = last.data() + size_t(theHeight - 1) * theWidth * 3;
	EXPECT_EQ(top[0], 0);
	EXPECT_EQ(top[2], 0xff);
	recorder.Stop();
	// The pictures on their way were written: the last ones close the file
	// (below), and the picture ends with the sound.
	EXPECT_EQ(recorder.GetFramesWritten(), 2 * frames);

	QG_MovieStream* movie = QG_MovieStream::Open(settings.myFileName.c_str());
	ASSERT_NE(movie, nullptr);
	std::vector<u8> rgba(size_t(theWidth) * theHeight * 4);
	s32 decoded = 0;
	while (movie->DecodeFrame())
	{
		ASSERT_TRUE(movie->CopyFrame(rgba.data(), theWidth * 4, theWidth, theHeight));
		// Recorded frame j shows rendered picture j / 2; the movie's rows
		// run from the top, red, green, blue.
		const std::vector<u8>& picture = references[size_t(decoded / 2)];
		s32 worst = 0;
		for (s32 y = 0; y < theHeight; ++y)
			for (s32 x = 0; x < theWidth; ++x)
				for (s32 c = 0; c < 3; ++c)
				{
					const s32 got = rgba[(size_t(y) * theWidth + size_t(x)) * 4 + size_t(c)];
					const s32 want = picture[(size_t(theHeight - 1 - y) * theWidth + size_t(x)) * 3 + size_t(2 - c)];
					worst = std::max(worst, std::abs(got - want));
				}
		EXPECT_LE(worst, 2) << "frame " << decoded;
		++decoded;
	}
	EXPECT_EQ(decoded, 2 * frames);
	delete movie;
}
