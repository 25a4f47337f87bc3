// make_demo_movies: writes the demo content's intro movies with FFmpeg's own
// encoder and muxer: MPEG-4 part 2 video in Matroska, 160 x 90, 25 frames a
// second, a key frame every 25 frames, and a quiet tone as 16-bit PCM mono
// sound. Every picture and sample is computed from its frame number and the
// files are written bit-exact, so that two runs write the same bytes.
//
//   intro_dawn.bik  2 s: a sun rising over a harbor at dawn
//   intro_cove.bik  2 s: a lighthouse beam sweeping over a dark cove
//
// usage: make_demo_movies <folder>
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
	constexpr int locWidth = 160;
	constexpr int locHeight = 90;
	constexpr int locRate = 25;
	constexpr int locFrames = 50;
	constexpr int locSoundRate = 22050;
	constexpr double locPi = 3.14159265358979323846;

	typedef void (*PictureFunction)(int aFrame, int anX, int aY, std::uint8_t aRgbOut[3]);

	std::uint8_t locClamp(double aValue)
	{
		return std::uint8_t(aValue < 0.0 ? 0.0 : aValue > 255.0 ? 255.0 : aValue);
	}

	// The sky brightens from deep blue to orange while the sun rises behind
	// the sea; the waves' stripes drift to the left.
	void locDawn(int aFrame, int anX, int aY, std::uint8_t aRgbOut[3])
	{
		const double t = double(aFrame) / double(locFrames - 1);
		const int horizon = 58;
		if (aY < horizon)
		{
			const double sunX = 110.0;
			const double sunY = 62.0 - 34.0 * t;
			const double distance = std::hypot(double(anX) - sunX, double(aY) - sunY);
			if (distance < 11.0)
			{
				aRgbOut[0] = 255;
				aRgbOut[1] = locClamp(200.0 + 40.0 * t);
				aRgbOut[2] = 90;
				return;
			}
			const double height = double(aY) / double(horizon);
			aRgbOut[0] = locClamp(30.0 + (200.0 * t) * height + 25.0 * (1.0 - height));
			aRgbOut[1] = locClamp(30.0 + 90.0 * t * height);
			aRgbOut[2] = locClamp(90.0 + 40.0 * (1.0 - height) - 30.0 * t);
			return;
		}
		const bool stripeFlag = ((anX + aFrame * 2 + (aY - horizon) * 3) / 12) % 2 == 0;
		aRgbOut[0] = locClamp(20.0 + 60.0 * t);
		aRgbOut[1] = locClamp(50.0 + 40.0 * t + (stripeFlag ? 18.0 : 0.0));
		aRgbOut[2] = locClamp(90.0 + 30.0 * t + (stripeFlag ? 18.0 : 0.0));
	}

	// A dark cove under a night sky; the lighthouse on the left throws a
	// beam that sweeps from left to right.
	void locCove(int aFrame, int anX, int aY, std::uint8_t aRgbOut[3])
	{
		const double angle = -0.6 + 1.2 * double(aFrame) / double(locFrames - 1);
		const double originX = 24.0;
		const double originY = 30.0;
		const bool towerFlag = anX >= 20 && anX < 28 && aY >= 30 && aY < 66;
		if (towerFlag)
		{
			const bool bandFlag = (aY / 6) % 2 == 0;
			aRgbOut[0] = bandFlag ? 220 : 200;
			aRgbOut[1] = bandFlag ? 60 : 200;
			aRgbOut[2] = bandFlag ? 50 : 200;
			return;
		}
		const double dx = double(anX) - originX;
		const double dy = double(aY) - originY;
		const double off = std::fabs(std::atan2(dy, dx < 1.0 ? 1.0 : dx) - angle);
		const double beam = dx > 0.0 && off < 0.12 ? 1.0 - off / 0.12 : 0.0;
		const bool landFlag = aY >= 66 || (aY >= 56 && anX > 120 + (66 - aY) * 3);
		if (landFlag)
		{
			aRgbOut[0] = locClamp(35.0 + 60.0 * beam);
			aRgbOut[1] = locClamp(30.0 + 55.0 * beam);
			aRgbOut[2] = locClamp(25.0 + 30.0 * beam);
			return;
		}
		aRgbOut[0] = locClamp(10.0 + 200.0 * beam);
		aRgbOut[1] = locClamp(14.0 + 190.0 * beam);
		aRgbOut[2] = locClamp(40.0 + 120.0 * beam);
	}

	bool locWriteMovie(const std::string& aPath, PictureFunction aPicture, double aToneFrequency)
	{
		AVFormatContext* format = nullptr;
		if (avformat_alloc_output_context2(&format, nullptr, "matroska", aPath.c_str()) < 0)
			return false;
		// No random identifiers, dates or library versions in the file.
		format->flags |= AVFMT_FLAG_BITEXACT;
		const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
		const AVCodec* soundEncoder = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
		AVStream* stream = encoder ? avformat_new_stream(format, nullptr) : nullptr;
		AVCodecContext* codec = stream ? avcodec_alloc_context3(encoder) : nullptr;
		AVStream* soundStream = soundEncoder && codec ? avformat_new_stream(format, nullptr) : nullptr;
		AVCodecContext* soundCodec = soundStream ? avcodec_alloc_context3(soundEncoder) : nullptr;
		bool okFlag = codec && soundCodec;
		if (okFlag)
		{
			codec->width = locWidth;
			codec->height = locHeight;
			codec->pix_fmt = AV_PIX_FMT_YUV420P;
			codec->time_base = AVRational{1, locRate};
			codec->framerate = AVRational{locRate, 1};
			codec->gop_size = locRate;
			codec->max_b_frames = 0;
			codec->bit_rate = 400000;
			codec->thread_count = 1;
			codec->flags |= AV_CODEC_FLAG_BITEXACT;
			if (format->oformat->flags & AVFMT_GLOBALHEADER)
				codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
			okFlag = avcodec_open2(codec, encoder, nullptr) >= 0 &&
				avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
			stream->time_base = codec->time_base;
			stream->avg_frame_rate = codec->framerate;

			soundCodec->sample_fmt = AV_SAMPLE_FMT_S16;
			soundCodec->sample_rate = locSoundRate;
			soundCodec->time_base = AVRational{1, locSoundRate};
			soundCodec->flags |= AV_CODEC_FLAG_BITEXACT;
			av_channel_layout_default(&soundCodec->ch_layout, 1);
			okFlag = okFlag && avcodec_open2(soundCodec, soundEncoder, nullptr) >= 0 &&
				avcodec_parameters_from_context(soundStream->codecpar, soundCodec) >= 0;
			soundStream->time_base = soundCodec->time_base;
		}
		okFlag = okFlag && avio_open(&format->pb, aPath.c_str(), AVIO_FLAG_WRITE) >= 0 &&
			avformat_write_header(format, nullptr) >= 0;
		AVFrame* frame = av_frame_alloc();
		AVFrame* sound = av_frame_alloc();
		AVPacket* packet = av_packet_alloc();
		SwsContext* scaler = sws_getContext(locWidth, locHeight, AV_PIX_FMT_RGB24, locWidth, locHeight,
			AV_PIX_FMT_YUV420P, SWS_POINT | SWS_BITEXACT, nullptr, nullptr, nullptr);
		okFlag = okFlag && frame && sound && packet && scaler;
		auto drain = [&](AVCodecContext* aCodec, AVStream* aStream) {
			while (okFlag && avcodec_receive_packet(aCodec, packet) >= 0)
			{
				av_packet_rescale_ts(packet, aCodec->time_base, aStream->time_base);
				packet->stream_index = aStream->index;
				okFlag = av_interleaved_write_frame(format, packet) >= 0;
			}
		};
		if (okFlag)
		{
			frame->format = AV_PIX_FMT_YUV420P;
			frame->width = locWidth;
			frame->height = locHeight;
			okFlag = av_frame_get_buffer(frame, 0) >= 0;
		}
		std::vector<std::uint8_t> rgb(size_t(locWidth) * size_t(locHeight) * 3);
		const int samplesPerFrame = locSoundRate / locRate;
		for (int i = 0; okFlag && i < locFrames; ++i)
		{
			for (int y = 0; y < locHeight; ++y)
				for (int x = 0; x < locWidth; ++x)
					aPicture(i, x, y, &rgb[size_t((y * locWidth + x) * 3)]);
			okFlag = av_frame_make_writable(frame) >= 0;
			const std::uint8_t* source[1] = {rgb.data()};
			const int sourcePitch[1] = {locWidth * 3};
			sws_scale(scaler, source, sourcePitch, 0, locHeight, frame->data, frame->linesize);
			frame->pts = i;
			okFlag = okFlag && avcodec_send_frame(codec, frame) >= 0;
			drain(codec, stream);

			// One picture's length of the tone, faded in and out.
			av_frame_unref(sound);
			sound->format = AV_SAMPLE_FMT_S16;
			sound->sample_rate = locSoundRate;
			sound->nb_samples = samplesPerFrame;
			av_channel_layout_default(&sound->ch_layout, 1);
			okFlag = okFlag && av_frame_get_buffer(sound, 0) >= 0;
			const int total = locFrames * samplesPerFrame;
			for (int k = 0; okFlag && k < samplesPerFrame; ++k)
			{
				const int n = i * samplesPerFrame + k;
				const double fade = std::fmin(1.0, std::fmin(double(n), double(total - n)) / (0.25 * locSoundRate));
				reinterpret_cast<std::int16_t*>(sound->data[0])[k] = std::int16_t(
					std::lround(4000.0 * fade * std::sin(2.0 * locPi * aToneFrequency * double(n) / locSoundRate)));
			}
			sound->pts = i * samplesPerFrame;
			okFlag = okFlag && avcodec_send_frame(soundCodec, sound) >= 0;
			drain(soundCodec, soundStream);
		}
		if (okFlag)
		{
			(void)avcodec_send_frame(codec, nullptr);
			drain(codec, stream);
			(void)avcodec_send_frame(soundCodec, nullptr);
			drain(soundCodec, soundStream);
			okFlag = okFlag && av_write_trailer(format) >= 0;
		}
		sws_freeContext(scaler);
		av_packet_free(&packet);
		av_frame_free(&sound);
		av_frame_free(&frame);
		avcodec_free_context(&codec);
		avcodec_free_context(&soundCodec);
		if (format->pb)
			avio_closep(&format->pb);
		avformat_free_context(format);
		return okFlag;
	}
}

int main(int aCount, char** aValues)
{
	if (aCount != 2)
	{
		std::fprintf(stderr, "usage: make_demo_movies <folder>\n");
		return 1;
	}
	const std::string folder = aValues[1];
	if (!locWriteMovie(folder + "/intro_dawn.bik", &locDawn, 330.0) ||
		!locWriteMovie(folder + "/intro_cove.bik", &locCove, 220.0))
	{
		std::fprintf(stderr, "make_demo_movies: the movies could not be written into %s\n", folder.c_str());
		return 1;
	}
	return 0;
}
