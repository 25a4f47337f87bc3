// The tests' movie clip (written by the movie writer) and FFmpeg's own
// decoding of a movie file as RGBA frames: the reference the movie layer and
// the GUI's movies are compared with.
#pragma once

#include "QC_Types.h"
#include "QG_FFmpeg.h"
#include "QG_MovieWriter.h"

#include <string>
#include <vector>

// FFmpeg's own decoding of every frame of the file as RGBA, in order.
inline std::vector<std::vector<u8>> QG_ReferenceFrames(const std::string& aPath)
{
	std::vector<std::vector<u8>> frames;
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	AVFormatContext* format = nullptr;
	if (!av || av->avformat_open_input(&format, aPath.c_str(), nullptr, nullptr) < 0)
		return frames;
	(void)av->avformat_find_stream_info(format, nullptr);
	const AVCodec* decoder = nullptr;
	const s32 index = av->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
	AVCodecContext* codec = av->avcodec_alloc_context3(decoder);
	(void)av->avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
	(void)av->avcodec_open2(codec, decoder, nullptr);
	AVFrame* frame = av->av_frame_alloc();
	AVPacket* packet = av->av_packet_alloc();
	SwsContext* scaler = nullptr;
	auto receive = [&]() {
		while (av->avcodec_receive_frame(codec, frame) >= 0)
		{
			scaler = av->sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
				frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
			std::vector<u8> rgba(size_t(frame->width * frame->height * 4));
			u8* planes[1] = {rgba.data()};
			const s32 pitches[1] = {frame->width * 4};
			av->sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
			frames.push_back(std::move(rgba));
		}
	};
	while (av->av_read_frame(format, packet) >= 0)
	{
		if (packet->stream_index == index)
			(void)av->avcodec_send_packet(codec, packet);
		av->av_packet_unref(packet);
		receive();
	}
	(void)av->avcodec_send_packet(codec, nullptr);
	receive();
	av->sws_freeContext(scaler);
	av->av_packet_free(&packet);
	av->av_frame_free(&frame);
	av->avcodec_free_context(&codec);
	av->avformat_close_input(&format);
	return frames;
}
