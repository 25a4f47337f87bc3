// The movie layer on a clip the test writes with FFmpeg (MPEG-4 part 2 in
// Matroska, a key frame every 8 frames): every frame copied out equals
// FFmpeg's own decoding of it and lies near the picture written; seeks land
// on the key frame at or before the target; damaged files fail to open with
// a log line.
#include "LogCapture.h"
#include "QG_MovieStream.h"
#include "TestTempFolder.h"

#include "QG_MovieTestClip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	class QG_MovieStreamTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			myClip = myFolder.File("clip.mkv");
			ASSERT_TRUE(QG_WriteClip(myClip));
		}

		TestTempFolder myFolder;
		std::string myClip;
	};
}

TEST_F(QG_MovieStreamTest, FramesCopiedOutEqualFfmpegsDecoding)
{
	std::unique_ptr<QG_MovieStream> movie(QG_MovieStream::Open(myClip.c_str()));
	ASSERT_NE(movie, nullptr);
	EXPECT_EQ(movie->GetWidth(), CLIP_WIDTH);
	EXPECT_EQ(movie->GetHeight(), CLIP_HEIGHT);
	EXPECT_EQ(movie->GetFrameCount(), u32(CLIP_FRAMES));
	EXPECT_DOUBLE_EQ(movie->GetFrameRate(), 25.0);
	const std::vector<std::vector<u8>> reference = QG_ReferenceFrames(myClip);
	ASSERT_EQ(reference.size(), size_t(CLIP_FRAMES));
	// A texture row longer than the frame: the pitch is kept.
	const s32 pitch = 80 * 4;
	std::vector<u8> texture(size_t(pitch * CLIP_HEIGHT), 0xEE);
	for (s32 i = 0; i < CLIP_FRAMES; ++i)
	{
		SCOPED_TRACE(i);
		ASSERT_TRUE(movie->DecodeFrame());
		EXPECT_EQ(movie->GetFrameNumber(), u32(i + 1));
		EXPECT_EQ(movie->IsKeyFrame(), i % CLIP_KEY_INTERVAL == 0);
		ASSERT_TRUE(movie->CopyFrame(texture.data(), pitch, 80, 64));
		s64 error = 0;
		bool sameFlag = true;
		for (s32 y = 0; y < CLIP_HEIGHT; ++y)
			for (s32 x = 0; x < CLIP_WIDTH; ++x)
			{
				const u8* pixel = &texture[size_t(y * pitch + x * 4)];
				const u8* expected = &reference[size_t(i)][size_t((y * CLIP_WIDTH + x) * 4)];
				sameFlag = sameFlag && std::equal(pixel, pixel + 4, expected);
				u8 picture[3];
				QG_ClipPicture(i, x, y, picture);
				for (s32 c = 0; c < 3; ++c)
					error += std::abs(s32(pixel[c]) - s32(picture[c]));
			}
		EXPECT_TRUE(sameFlag);
		// The same pixels in texel order (B, G, R, A).
		std::vector<u8> texels(size_t(CLIP_WIDTH * CLIP_HEIGHT * 4));
		ASSERT_TRUE(movie->CopyFrame(texels.data(), CLIP_WIDTH * 4, CLIP_WIDTH, CLIP_HEIGHT, true));
		for (size_t p = 0; p < texels.size(); p += 4)
			std::swap(texels[p], texels[p + 2]);
		EXPECT_EQ(texels, reference[size_t(i)]);
		// Lossy, but the picture written: on average within 12 per channel.
		EXPECT_LT(error / (CLIP_WIDTH * CLIP_HEIGHT * 3), 12);
		EXPECT_EQ(texture[size_t(CLIP_WIDTH * 4)], 0xEE) << "the pitch's spare bytes stay";
	}
	EXPECT_FALSE(movie->DecodeFrame()) << "the end of the movie";

	// A texture narrower and shorter than the movie gets the part that fits.
	ASSERT_NE(movie->SeekToKeyFrame(1), 0u);
	std::vector<u8> small(size_t(16 * 4 * 8), 0);
	ASSERT_TRUE(movie->CopyFrame(small.data(), 16 * 4, 16, 8));
	for (s32 y = 0; y < 8; ++y)
		EXPECT_TRUE(std::equal(&small[size_t(y * 64)], &small[size_t(y * 64 + 64)],
			&reference[0][size_t(y * CLIP_WIDTH * 4)]))
			<< y;
}

TEST_F(QG_MovieStreamTest, SeeksLandOnKeyFrames)
{
	std::unique_ptr<QG_MovieStream> movie(QG_MovieStream::Open(myClip.c_str()));
	ASSERT_NE(movie, nullptr);
	const std::vector<std::vector<u8>> reference = QG_ReferenceFrames(myClip);
	struct Case
	{
		u32 myTarget;
		u32 myLanding;
	};
	// Key frames: 1, 9 and 17.
	const Case cases[] = {{0, 1}, {1, 1}, {8, 1}, {9, 9}, {16, 9}, {17, 17}, {24, 17}, {3, 1}};
	std::vector<u8> texture(size_t(CLIP_WIDTH * CLIP_HEIGHT * 4));
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTarget);
		EXPECT_EQ(movie->SeekToKeyFrame(test.myTarget), test.myLanding);
		EXPECT_TRUE(movie->IsKeyFrame());
		ASSERT_TRUE(movie->CopyFrame(texture.data(), CLIP_WIDTH * 4, CLIP_WIDTH, CLIP_HEIGHT));
		EXPECT_EQ(texture, reference[test.myLanding - 1]);
		// Playing on from the key frame.
		ASSERT_TRUE(movie->DecodeFrame());
		EXPECT_EQ(movie->GetFrameNumber(), test.myLanding + 1);
	}
}

TEST_F(QG_MovieStreamTest, DamagedFilesFailToOpenWithALogLine)
{
	std::ifstream in(myClip, std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GT(bytes.size(), 200u);
	struct Case
	{
		const char* myTitle;
		std::string myBytes;
	};
	const Case cases[] = {
		{"empty", ""},
		{"text", "not a movie at all"},
		{"the header cut short", bytes.substr(0, 40)},
		{"cut inside the track description", bytes.substr(0, 120)},
		{"the header followed by noise", bytes.substr(0, 40) + std::string(4000, char(0x55))},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		const std::string path = myFolder.File("damaged.mkv");
		TestTempFolder::Write(path, test.myBytes);
		LogCapture log;
		std::unique_ptr<QG_MovieStream> movie(QG_MovieStream::Open(path.c_str()));
		EXPECT_EQ(movie, nullptr);
		EXPECT_TRUE(log.Contains("QG_MovieStream: cannot open movie '" + path + "'"))
			<< testing::PrintToString(log.Lines());
	}
	LogCapture log;
	EXPECT_EQ(QG_MovieStream::Open(myFolder.File("missing.mkv").c_str()), nullptr);
	EXPECT_TRUE(log.Contains("missing.mkv"));
}
