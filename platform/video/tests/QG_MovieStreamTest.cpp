// The movie layer on a clip the test writes with FFmpeg (MPEG-4 part 2 in
// Matroska, a key frame every 8 frames): every frame copied out equals
// FFmpeg's own decoding of it and lies near the picture written; seeks land
// on the key frame at or before the target; damaged files fail to open with
// a log line.
#include "LogCapture.h"
#include "QG_MovieStream.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 CLIP_WIDTH = 64;
	constexpr s32 CLIP_HEIGHT = 48;
	constexpr s32 CLIP_FRAMES = 24;
	constexpr s32 CLIP_KEY_INTERVAL = 8;

	// The picture of frame i (0 the first): a gradient moving right and a
	// block moving down, so that neighbouring frames differ.
	void QG_ClipPicture(s32 aFrame, s32 anX, s32 aY, u8 aRgbOut[3])
	{
		aRgbOut[0] = u8((anX * 4 + aFrame * 8) & 0xFF);
		aRgbOut[1] = u8(aY * 5);
		const bool blockFlag = anX >= 16 && anX < 32 && aY >= aFrame && aY < aFrame + 12;
		aRgbOut[2] = blockFlag ? 230 : 40;
	}

	// Writes the clip with FFmpeg's encoder and muxer; false on any failure.
	bool QG_WriteClip(const std::string& aPath)
	{
		AVFormatContext* format = nullptr;
		if (avformat_alloc_output_context2(&format, nullptr, "matroska", aPath.c_str()) < 0)
			return false;
		const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
		AVStream* stream = encoder ? avformat_new_stream(format, nullptr) : nullptr;
		AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
		bool okFlag = stream && codec;
		if (okFlag)
		{
			codec->width = CLIP_WIDTH;
			codec->height = CLIP_HEIGHT;
			codec->pix_fmt = AV_PIX_FMT_YUV420P;
			codec->time_base = AVRational{1, 25};
			codec->framerate = AVRational{25, 1};
			codec->gop_size = CLIP_KEY_INTERVAL;
			codec->max_b_frames = 0;
			codec->bit_rate = 2000000;
			if (format->oformat->flags & AVFMT_GLOBALHEADER)
				codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
			okFlag = avcodec_open2(codec, encoder, nullptr) >= 0 &&
				avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
			stream->time_base = codec->time_base;
			stream->avg_frame_rate = codec->framerate;
		}
		okFlag = okFlag && avio_open(&format->pb, aPath.c_str(), AVIO_FLAG_WRITE) >= 0 &&
			avformat_write_header(format, nullptr) >= 0;
		AVFrame* frame = av_frame_alloc();
		AVPacket* packet = av_packet_alloc();
		SwsContext* scaler = sws_getContext(CLIP_WIDTH, CLIP_HEIGHT, AV_PIX_FMT_RGB24, CLIP_WIDTH, CLIP_HEIGHT,
			AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
		std::vector<u8> rgb(CLIP_WIDTH * CLIP_HEIGHT * 3);
		auto drain = [&]() {
			while (avcodec_receive_packet(codec, packet) >= 0)
			{
				av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
				packet->stream_index = stream->index;
				okFlag = okFlag && av_interleaved_write_frame(format, packet) >= 0;
			}
		};
		if (okFlag)
		{
			frame->format = AV_PIX_FMT_YUV420P;
			frame->width = CLIP_WIDTH;
			frame->height = CLIP_HEIGHT;
			okFlag = av_frame_get_buffer(frame, 0) >= 0;
		}
		for (s32 i = 0; okFlag && i < CLIP_FRAMES; ++i)
		{
			for (s32 y = 0; y < CLIP_HEIGHT; ++y)
				for (s32 x = 0; x < CLIP_WIDTH; ++x)
					QG_ClipPicture(i, x, y, &rgb[size_t((y * CLIP_WIDTH + x) * 3)]);
			okFlag = av_frame_make_writable(frame) >= 0;
			const u8* source[1] = {rgb.data()};
			const s32 sourcePitch[1] = {CLIP_WIDTH * 3};
			sws_scale(scaler, source, sourcePitch, 0, CLIP_HEIGHT, frame->data, frame->linesize);
			frame->pts = i;
			okFlag = okFlag && avcodec_send_frame(codec, frame) >= 0;
			drain();
		}
		if (okFlag)
		{
			(void)avcodec_send_frame(codec, nullptr);
			drain();
			okFlag = av_write_trailer(format) >= 0;
		}
		sws_freeContext(scaler);
		av_packet_free(&packet);
		av_frame_free(&frame);
		avcodec_free_context(&codec);
		if (format->pb)
			avio_closep(&format->pb);
		avformat_free_context(format);
		return okFlag;
	}

	// FFmpeg's own decoding of every frame of the file as RGBA, in order.
	std::vector<std::vector<u8>> QG_ReferenceFrames(const std::string& aPath)
	{
		std::vector<std::vector<u8>> frames;
		AVFormatContext* format = nullptr;
		if (avformat_open_input(&format, aPath.c_str(), nullptr, nullptr) < 0)
			return frames;
		(void)avformat_find_stream_info(format, nullptr);
		const AVCodec* decoder = nullptr;
		const s32 index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
		AVCodecContext* codec = avcodec_alloc_context3(decoder);
		(void)avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
		(void)avcodec_open2(codec, decoder, nullptr);
		AVFrame* frame = av_frame_alloc();
		AVPacket* packet = av_packet_alloc();
		SwsContext* scaler = nullptr;
		auto receive = [&]() {
			while (avcodec_receive_frame(codec, frame) >= 0)
			{
				scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
					frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
				std::vector<u8> rgba(size_t(frame->width * frame->height * 4));
				u8* planes[1] = {rgba.data()};
				const s32 pitches[1] = {frame->width * 4};
				sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
				frames.push_back(std::move(rgba));
			}
		};
		while (av_read_frame(format, packet) >= 0)
		{
			if (packet->stream_index == index)
				(void)avcodec_send_packet(codec, packet);
			av_packet_unref(packet);
			receive();
		}
		(void)avcodec_send_packet(codec, nullptr);
		receive();
		sws_freeContext(scaler);
		av_packet_free(&packet);
		av_frame_free(&frame);
		avcodec_free_context(&codec);
		avformat_close_input(&format);
		return frames;
	}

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
