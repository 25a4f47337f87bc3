// The tests' movie clip, written with FFmpeg's own encoder and muxer (MPEG-4
// part 2 in Matroska, 64 x 48, 24 frames at 25 per second, a key frame every
// 8 frames), and FFmpeg's own decoding of a movie file as RGBA frames: the
// reference the movie layer and the GUI's movies are compared with.
#pragma once

#include "QC_Types.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <string>
#include <vector>

inline constexpr s32 CLIP_WIDTH = 64;
inline constexpr s32 CLIP_HEIGHT = 48;
inline constexpr s32 CLIP_FRAMES = 24;
inline constexpr s32 CLIP_KEY_INTERVAL = 8;

// The picture of frame i (0 the first): a gradient moving right and a
// block moving down, so that neighbouring frames differ.
inline void QG_ClipPicture(s32 aFrame, s32 anX, s32 aY, u8 aRgbOut[3])
{
	aRgbOut[0] = u8((anX * 4 + aFrame * 8) & 0xFF);
	aRgbOut[1] = u8(aY * 5);
	const bool blockFlag = anX >= 16 && anX < 32 && aY >= aFrame && aY < aFrame + 12;
	aRgbOut[2] = blockFlag ? 230 : 40;
}

inline constexpr s32 CLIP_SOUND_RATE = 22050;

// Writes the clip with FFmpeg's encoder and muxer; with a tone frequency it
// has a sound track too: a sine tone of that frequency (16-bit PCM, mono,
// half the full scale) as long as the pictures. False on any failure.
inline bool QG_WriteClip(const std::string& aPath, double aToneFrequency = 0.0)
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
	AVStream* soundStream = nullptr;
	AVCodecContext* soundCodec = nullptr;
	const AVCodec* soundEncoder = aToneFrequency > 0.0 ? avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE) : nullptr;
	if (okFlag && aToneFrequency > 0.0)
	{
		soundStream = soundEncoder ? avformat_new_stream(format, nullptr) : nullptr;
		soundCodec = soundStream ? avcodec_alloc_context3(soundEncoder) : nullptr;
		okFlag = soundCodec != nullptr;
		if (okFlag)
		{
			soundCodec->sample_fmt = AV_SAMPLE_FMT_S16;
			soundCodec->sample_rate = CLIP_SOUND_RATE;
			soundCodec->time_base = AVRational{1, CLIP_SOUND_RATE};
			av_channel_layout_default(&soundCodec->ch_layout, 1);
			okFlag = avcodec_open2(soundCodec, soundEncoder, nullptr) >= 0 &&
				avcodec_parameters_from_context(soundStream->codecpar, soundCodec) >= 0;
			soundStream->time_base = soundCodec->time_base;
		}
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
		if (soundCodec && okFlag)
		{
			// One picture's length of the tone.
			AVFrame* sound = av_frame_alloc();
			const s32 count = CLIP_SOUND_RATE / 25;
			sound->format = AV_SAMPLE_FMT_S16;
			sound->sample_rate = CLIP_SOUND_RATE;
			sound->nb_samples = count;
			av_channel_layout_default(&sound->ch_layout, 1);
			okFlag = av_frame_get_buffer(sound, 0) >= 0;
			for (s32 k = 0; okFlag && k < count; ++k)
				reinterpret_cast<s16*>(sound->data[0])[k] = s16(16384.0 *
					std::sin(2.0 * 3.14159265358979 * aToneFrequency * double(i * count + k) / CLIP_SOUND_RATE));
			sound->pts = i * count;
			okFlag = okFlag && avcodec_send_frame(soundCodec, sound) >= 0;
			av_frame_free(&sound);
			while (okFlag && avcodec_receive_packet(soundCodec, packet) >= 0)
			{
				av_packet_rescale_ts(packet, soundCodec->time_base, soundStream->time_base);
				packet->stream_index = soundStream->index;
				okFlag = av_interleaved_write_frame(format, packet) >= 0;
			}
		}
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
	avcodec_free_context(&soundCodec);
	if (format->pb)
		avio_closep(&format->pb);
	avformat_free_context(format);
	return okFlag;
}

// FFmpeg's own decoding of every frame of the file as RGBA, in order.
inline std::vector<std::vector<u8>> QG_ReferenceFrames(const std::string& aPath)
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
