/*
 * Feeds the audio track's packets to the decoder and converts each decoded frame into one growing
 * vector. After the open, okFlag carries a failure past the remaining steps to one shared
 * clean-up. The result is all or nothing: a failed or empty decode leaves the caller a default
 * QG_MovieSound.
 */
#include "QG_MovieSound.h"

#include "QG_FFmpeg.h"

bool QG_DecodeMovieSound(const char* aFileName, QG_MovieSound& aSoundOut)
{
	aSoundOut = QG_MovieSound();
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	AVFormatContext* format = nullptr;
	if (!aFileName || !av || av->avformat_open_input(&format, aFileName, nullptr, nullptr) < 0)
		return false;
	const AVCodec* decoder = nullptr;
	const s32 index = av->avformat_find_stream_info(format, nullptr) < 0
		? -1
		: av->av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
	AVCodecContext* codec = index >= 0 && decoder ? av->avcodec_alloc_context3(decoder) : nullptr;
	bool okFlag = codec && av->avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
		av->avcodec_open2(codec, decoder, nullptr) >= 0 && codec->sample_rate > 0 && codec->ch_layout.nb_channels > 0;
	SwrContext* resampler = nullptr;
	AVChannelLayout layout;
	if (okFlag)
	{
		aSoundOut.myRate = codec->sample_rate;
		// Mono stays mono and anything wider is mixed down to stereo, so six channels become 2.
		// The rate is kept.
		aSoundOut.myChannels = codec->ch_layout.nb_channels > 1 ? 2 : 1;
		av->av_channel_layout_default(&layout, aSoundOut.myChannels);
		okFlag = av->swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout,
					 codec->sample_fmt, codec->sample_rate, 0, nullptr) >= 0 &&
			av->swr_init(resampler) >= 0;
	}
	AVFrame* frame = av->av_frame_alloc();
	AVPacket* packet = av->av_packet_alloc();
	okFlag = okFlag && frame && packet;
	auto receive = [&]() {
		while (okFlag && av->avcodec_receive_frame(codec, frame) >= 0)
		{
			const size_t start = aSoundOut.mySamples.size();
			// Makes room for the whole frame, then cuts to what swr_convert returned: 1024 stereo
			// samples add 2048 values, and a return of 1000 trims them to 2000.
			aSoundOut.mySamples.resize(start + size_t(frame->nb_samples) * size_t(aSoundOut.myChannels));
			u8* out[1] = {reinterpret_cast<u8*>(aSoundOut.mySamples.data() + start)};
			const s32 converted = av->swr_convert(resampler, out, frame->nb_samples,
				const_cast<const u8**>(frame->extended_data), frame->nb_samples);
			okFlag = converted >= 0;
			aSoundOut.mySamples.resize(start + size_t(converted < 0 ? 0 : converted) * size_t(aSoundOut.myChannels));
		}
	};
	while (okFlag && av->av_read_frame(format, packet) >= 0)
	{
		if (packet->stream_index == index)
			okFlag = av->avcodec_send_packet(codec, packet) >= 0;
		av->av_packet_unref(packet);
		receive();
	}
	// A null packet starts draining, so the last frames the decoder holds are not lost.
	if (okFlag)
	{
		(void)av->avcodec_send_packet(codec, nullptr);
		receive();
	}
	// The free functions accept null pointers, so a run that made only some of the objects ends
	// here too.
	av->swr_free(&resampler);
	av->av_packet_free(&packet);
	av->av_frame_free(&frame);
	av->avcodec_free_context(&codec);
	av->avformat_close_input(&format);
	if (!okFlag || aSoundOut.mySamples.empty())
	{
		aSoundOut = QG_MovieSound();
		return false;
	}
	return true;
}
