/*
 * Turns two callbacks, one for pixels and one for sound samples, into an encoded Matroska file.
 * QG_WriteMovie sets up the muxer, then the encoders, then the file and its header; for each
 * picture it fills a frame, sends it to the encoder and lets QG_Encoding::Drain move finished
 * packets to the muxer. Both share one success flag, so a failed write in Drain ends the picture
 * loop and the common release at the end still runs. QG_WriteClip drives this with QG_ClipPicture
 * and an optional sine tone.
 */
#include "QG_MovieWriter.h"

#include "QG_FFmpeg.h"

#include <cmath>
#include <vector>

namespace
{
	struct QG_Encoding
	{
		AVFormatContext* myFormat = nullptr;
		AVPacket* myPacket = nullptr;
		bool myOkFlag = true;

		// Writes every packet the encoder has ready.
		void Drain(AVCodecContext* aCodec, AVStream* aStream)
		{
			const QG_FFmpeg* av = QG_FFmpeg::Get();
			// Receiving ends with a negative code when the encoder wants more input or has been
			// flushed, which is the normal way out of this loop and leaves myOkFlag alone.
			while (myOkFlag && av->avcodec_receive_packet(aCodec, myPacket) >= 0)
			{
				// Writing the header may replace a stream's time base; Matroska counts
				// milliseconds, so picture 3 at 25 a second goes from 3 to 120.
				av->av_packet_rescale_ts(myPacket, aCodec->time_base, aStream->time_base);
				myPacket->stream_index = aStream->index;
				// The muxer takes over the packet's data and leaves the packet blank, so the same
				// one serves the next receive.
				myOkFlag = av->av_interleaved_write_frame(myFormat, myPacket) >= 0;
			}
		}
	};
}

bool QG_WriteMovie(const std::string& aPath, const QG_MovieWriteSettings& aSettings,
	const QG_MoviePicture& aPicture, const QG_MovieSound& aSound)
{
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	QG_Encoding encoding;
	if (!av || av->avformat_alloc_output_context2(&encoding.myFormat, nullptr, "matroska", aPath.c_str()) < 0)
		return false;
	AVFormatContext* format = encoding.myFormat;
	const s32 codecFlags = aSettings.myBitExactFlag ? AV_CODEC_FLAG_BITEXACT : 0;
	if (aSettings.myBitExactFlag)
		format->flags |= AVFMT_FLAG_BITEXACT;
	const s32 width = aSettings.myWidth;
	const s32 height = aSettings.myHeight;
	const AVCodec* encoder = av->avcodec_find_encoder(AV_CODEC_ID_MPEG4);
	const AVCodec* soundEncoder = aSound ? av->avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE) : nullptr;
	AVStream* stream = encoder ? av->avformat_new_stream(format, nullptr) : nullptr;
	AVCodecContext* codec = stream ? av->avcodec_alloc_context3(encoder) : nullptr;
	AVStream* soundStream = soundEncoder && codec ? av->avformat_new_stream(format, nullptr) : nullptr;
	AVCodecContext* soundCodec = soundStream ? av->avcodec_alloc_context3(soundEncoder) : nullptr;
	bool& okFlag = encoding.myOkFlag;
	okFlag = codec && (!aSound || soundCodec);
	if (okFlag)
	{
		codec->width = width;
		codec->height = height;
		codec->pix_fmt = AV_PIX_FMT_YUV420P;
		codec->time_base = AVRational{1, aSettings.myRate};
		codec->framerate = AVRational{aSettings.myRate, 1};
		codec->gop_size = aSettings.myKeyInterval;
		codec->max_b_frames = 0;
		codec->bit_rate = aSettings.myBitRate;
		if (aSettings.myBitExactFlag)
			codec->thread_count = 1;
		codec->flags |= codecFlags;
		// Matroska keeps codec headers apart from the packets; the flag must be set before
		// avcodec_open2, which then puts them in the extradata that is copied into codecpar.
		if (format->oformat->flags & AVFMT_GLOBALHEADER)
			codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
		okFlag = av->avcodec_open2(codec, encoder, nullptr) >= 0 &&
			av->avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
		stream->time_base = codec->time_base;
		stream->avg_frame_rate = codec->framerate;
	}
	if (okFlag && soundCodec)
	{
		soundCodec->sample_fmt = AV_SAMPLE_FMT_S16;
		soundCodec->sample_rate = aSettings.mySoundRate;
		soundCodec->time_base = AVRational{1, aSettings.mySoundRate};
		soundCodec->flags |= codecFlags;
		av->av_channel_layout_default(&soundCodec->ch_layout, 1);
		okFlag = av->avcodec_open2(soundCodec, soundEncoder, nullptr) >= 0 &&
			av->avcodec_parameters_from_context(soundStream->codecpar, soundCodec) >= 0;
		soundStream->time_base = soundCodec->time_base;
	}
	okFlag = okFlag && av->avio_open(&format->pb, aPath.c_str(), AVIO_FLAG_WRITE) >= 0 &&
		av->avformat_write_header(format, nullptr) >= 0;
	AVFrame* frame = av->av_frame_alloc();
	AVFrame* sound = av->av_frame_alloc();
	encoding.myPacket = av->av_packet_alloc();
	SwsContext* scaler = av->sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
		SWS_POINT | (aSettings.myBitExactFlag ? SWS_BITEXACT : 0), nullptr, nullptr, nullptr);
	okFlag = okFlag && frame && sound && encoding.myPacket && scaler;
	if (okFlag)
	{
		frame->format = AV_PIX_FMT_YUV420P;
		frame->width = width;
		frame->height = height;
		okFlag = av->av_frame_get_buffer(frame, 0) >= 0;
	}
	std::vector<u8> rgb(size_t(width) * size_t(height) * 3);
	// Whole samples only: 22050 / 25 gives 882. myRate must not be 0.
	const s32 samplesPerFrame = aSettings.mySoundRate / aSettings.myRate;
	for (s32 i = 0; okFlag && i < aSettings.myFrames; ++i)
	{
		for (s32 y = 0; y < height; ++y)
			for (s32 x = 0; x < width; ++x)
				aPicture(i, x, y, &rgb[size_t((y * width + x) * 3)]);
		// The encoder may still hold a reference to the previous picture's buffer; this gives the
		// frame one of its own before it is overwritten.
		okFlag = av->av_frame_make_writable(frame) >= 0;
		const u8* source[1] = {rgb.data()};
		const s32 sourcePitch[1] = {width * 3};
		av->sws_scale(scaler, source, sourcePitch, 0, height, frame->data, frame->linesize);
		frame->pts = i;
		okFlag = okFlag && av->avcodec_send_frame(codec, frame) >= 0;
		encoding.Drain(codec, stream);
		if (!soundCodec)
			continue;
		// One picture's length of the sound.
		av->av_frame_unref(sound);
		sound->format = AV_SAMPLE_FMT_S16;
		sound->sample_rate = aSettings.mySoundRate;
		sound->nb_samples = samplesPerFrame;
		av->av_channel_layout_default(&sound->ch_layout, 1);
		okFlag = okFlag && av->av_frame_get_buffer(sound, 0) >= 0;
		for (s32 k = 0; okFlag && k < samplesPerFrame; ++k)
			reinterpret_cast<s16*>(sound->data[0])[k] = aSound(i * samplesPerFrame + k);
		// Counted in samples, the unit of soundCodec's time base: picture 2 starts at 1764.
		sound->pts = i * samplesPerFrame;
		okFlag = okFlag && av->avcodec_send_frame(soundCodec, sound) >= 0;
		encoding.Drain(soundCodec, soundStream);
	}
	if (okFlag)
	{
		(void)av->avcodec_send_frame(codec, nullptr);
		// The null frame ends the input; this collects the packets the encoder held back.
		encoding.Drain(codec, stream);
		if (soundCodec)
		{
			(void)av->avcodec_send_frame(soundCodec, nullptr);
			encoding.Drain(soundCodec, soundStream);
		}
		okFlag = okFlag && av->av_write_trailer(format) >= 0;
	}
	// The release calls accept null, so this part also serves a setup that stopped halfway. The
	// streams belong to format and go with it.
	av->sws_freeContext(scaler);
	av->av_packet_free(&encoding.myPacket);
	av->av_frame_free(&sound);
	av->av_frame_free(&frame);
	av->avcodec_free_context(&codec);
	av->avcodec_free_context(&soundCodec);
	if (format->pb)
		av->avio_closep(&format->pb);
	av->avformat_free_context(format);
	return okFlag;
}

void QG_ClipPicture(s32 aFrame, s32 anX, s32 aY, u8 aRgbOut[3])
{
	aRgbOut[0] = u8((anX * 4 + aFrame * 8) & 0xFF);
	aRgbOut[1] = u8(aY * 5);
	// 16 columns by 12 rows, its top edge at the frame number; in the clip's last frame, 23, it
	// covers rows 23 to 34 of 48.
	const bool blockFlag = anX >= 16 && anX < 32 && aY >= aFrame && aY < aFrame + 12;
	aRgbOut[2] = blockFlag ? 230 : 40;
}

bool QG_WriteClip(const std::string& aPath, double aToneFrequency)
{
	QG_MovieWriteSettings settings;
	settings.myWidth = CLIP_WIDTH;
	settings.myHeight = CLIP_HEIGHT;
	settings.myFrames = CLIP_FRAMES;
	settings.myKeyInterval = CLIP_KEY_INTERVAL;
	settings.mySoundRate = CLIP_SOUND_RATE;
	QG_MovieSound tone;
	if (aToneFrequency > 0.0)
		tone = [aToneFrequency](s32 aSample) {
			// At 441 Hz one cycle takes 22050 / 441 = 50 samples.
			return s16(16384.0 * std::sin(2.0 * 3.14159265358979 * aToneFrequency * double(aSample) / CLIP_SOUND_RATE));
		};
	return QG_WriteMovie(aPath, settings, &QG_ClipPicture, tone);
}
