// QG_FFmpeg: the functions of FFmpeg's libraries (libavformat, libavcodec,
// libswscale, libswresample, libavutil, of the versions these headers
// declare) that the movie layer, the movie writer and the GL back end's JPEG
// screenshots call, loaded the first time one of them is needed. Linked into
// the program instead, the five libraries and the hundred others they load
// cost every process some 40 ms of start-up, before main, which a run that
// plays no movie and writes no screenshot never needed.
#pragma once

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every function with its library.
#define QG_FFMPEG_FUNCTIONS(F) \
	F(UTIL, av_channel_layout_default) \
	F(UTIL, av_frame_alloc) \
	F(UTIL, av_frame_free) \
	F(UTIL, av_frame_get_buffer) \
	F(UTIL, av_frame_make_writable) \
	F(UTIL, av_frame_unref) \
	F(UTIL, av_freep) \
	F(UTIL, av_image_alloc) \
	F(UTIL, av_strerror) \
	F(CODEC, av_packet_alloc) \
	F(CODEC, av_packet_free) \
	F(CODEC, av_packet_rescale_ts) \
	F(CODEC, av_packet_unref) \
	F(CODEC, avcodec_alloc_context3) \
	F(CODEC, avcodec_find_encoder) \
	F(CODEC, avcodec_flush_buffers) \
	F(CODEC, avcodec_free_context) \
	F(CODEC, avcodec_open2) \
	F(CODEC, avcodec_parameters_from_context) \
	F(CODEC, avcodec_parameters_to_context) \
	F(CODEC, avcodec_receive_frame) \
	F(CODEC, avcodec_receive_packet) \
	F(CODEC, avcodec_send_frame) \
	F(CODEC, avcodec_send_packet) \
	F(FORMAT, av_find_best_stream) \
	F(FORMAT, av_interleaved_write_frame) \
	F(FORMAT, av_read_frame) \
	F(FORMAT, av_seek_frame) \
	F(FORMAT, av_write_trailer) \
	F(FORMAT, avformat_alloc_output_context2) \
	F(FORMAT, avformat_close_input) \
	F(FORMAT, avformat_find_stream_info) \
	F(FORMAT, avformat_free_context) \
	F(FORMAT, avformat_new_stream) \
	F(FORMAT, avformat_open_input) \
	F(FORMAT, avformat_write_header) \
	F(FORMAT, avio_closep) \
	F(FORMAT, avio_open) \
	F(SCALE, sws_freeContext) \
	F(SCALE, sws_getCachedContext) \
	F(SCALE, sws_getContext) \
	F(SCALE, sws_scale) \
	F(RESAMPLE, swr_alloc_set_opts2) \
	F(RESAMPLE, swr_convert) \
	F(RESAMPLE, swr_free) \
	F(RESAMPLE, swr_init)

struct QG_FFmpeg
{
	// The functions, loaded on the first call (from any thread); null when a
	// library or a function of it cannot be loaded, which the first call
	// logs as an error. The libraries stay loaded until the process ends.
	static const QG_FFmpeg* Get();

	// Each function under its own name: av->avformat_open_input(...).
#define QG_FFMPEG_MEMBER(aLibrary, aName) decltype(&::aName) aName = nullptr;
	QG_FFMPEG_FUNCTIONS(QG_FFMPEG_MEMBER)
#undef QG_FFMPEG_MEMBER

private:
	bool PrivLoad();
};
