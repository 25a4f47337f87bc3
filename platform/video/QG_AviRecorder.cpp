/*
 * Records video frames and 16-bit sound into an AVI file through FFmpeg's encoders and muxer. Open
 * builds the whole chain (container, encoders, file, header) and publishes it in myRecording only
 * when every step succeeded. Each write wraps the caller's data in a frame, stamps it with a time,
 * sends it to its encoder and lets Drain move the finished packets into the file. Close flushes
 * both encoders, writes the trailer and frees everything, so a recording is complete only after
 * it.
 */
#include "QG_AviRecorder.h"

#include "QG_FFmpeg.h"

#include "QF_File.h"

#include <cstring>
#include <vector>

// Everything one recording owns. Members stay null until their step in Open succeeds, and FFmpeg's
// free functions accept null, so Free can clear up a half-built recording. The two streams are not
// freed by themselves: they belong to myFormat.
struct QG_AviRecording
{
	AVFormatContext* myFormat = nullptr;
	AVPacket* myPacket = nullptr;
	AVCodecContext* myVideoCodec = nullptr;
	AVStream* myVideoStream = nullptr;
	AVFrame* myVideoFrame = nullptr;
	SwsContext* myScaler = nullptr;
	AVCodecContext* mySoundCodec = nullptr;
	AVStream* mySoundStream = nullptr;
	AVFrame* mySoundFrame = nullptr;
	// Sound frames sent so far, which is the timestamp of the next block.
	s64 mySoundFrames = 0;
	s32 myWidth = 0;
	s32 myHeight = 0;
	s32 myChannels = 0;
	// Set once the header is written; Close writes a trailer only then.
	bool myHeaderFlag = false;

	// Writes every packet the encoder has ready.
	bool Drain(AVCodecContext* aCodec, AVStream* aStream)
	{
		const QG_FFmpeg* av = QG_FFmpeg::Get();
		// A negative result ends the loop; the encoder gives one when it needs more input or is
		// fully flushed. One frame sent may yield no packet or several.
		while (av->avcodec_receive_packet(aCodec, myPacket) >= 0)
		{
			// The muxer may choose its own stream time base when the header is written, so times
			// are converted: 10 ticks of 1/25 s would become 400 ticks of 1/1000 s.
			av->av_packet_rescale_ts(myPacket, aCodec->time_base, aStream->time_base);
			myPacket->stream_index = aStream->index;
			// The call takes over the packet's data and leaves myPacket blank, ready for the next
			// turn.
			if (av->av_interleaved_write_frame(myFormat, myPacket) < 0)
				return false;
		}
		return true;
	}

	void Free()
	{
		const QG_FFmpeg* av = QG_FFmpeg::Get();
		if (!av)
			return;
		av->sws_freeContext(myScaler);
		av->av_packet_free(&myPacket);
		av->av_frame_free(&myVideoFrame);
		av->av_frame_free(&mySoundFrame);
		av->avcodec_free_context(&myVideoCodec);
		av->avcodec_free_context(&mySoundCodec);
		// The file is closed before the context, which holds the only pointer to it.
		if (myFormat && myFormat->pb)
			av->avio_closep(&myFormat->pb);
		av->avformat_free_context(myFormat);
		myFormat = nullptr;
	}
};

namespace
{
	u32 locTag(const char* aHandler)
	{
		// The first character goes into the lowest byte, the order in which AVI stores it: "XVID"
		// becomes 0x44495658. Four characters must be there to read.
		return u32(u8(aHandler[0])) | u32(u8(aHandler[1])) << 8 | u32(u8(aHandler[2])) << 16 | u32(u8(aHandler[3])) << 24;
	}
}

QG_AviRecorder::QG_AviRecorder() : myRecording(nullptr)
{
}

QG_AviRecorder::~QG_AviRecorder()
{
	(void)Close();
}

bool QG_AviRecorder::Open(const QG_AviRecorderSettings& aSettings, std::string& anErrorOut)
{
	(void)Close();
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	if (!av)
	{
		anErrorOut = "FFmpeg is not available";
		return false;
	}
	AVCodecID codecId = AV_CODEC_ID_NONE;
	AVPixelFormat pixels = AV_PIX_FMT_NONE;
	// Each codec gets a pixel format its encoder takes. The blank in "DIB " is part of the name,
	// which has to have four characters for locTag.
	if (aSettings.myCodec == "XVID")
		codecId = AV_CODEC_ID_MPEG4, pixels = AV_PIX_FMT_YUV420P;
	else if (aSettings.myCodec == "FFV1")
		codecId = AV_CODEC_ID_FFV1, pixels = AV_PIX_FMT_BGR0;
	else if (aSettings.myCodec == "DIB ")
		codecId = AV_CODEC_ID_RAWVIDEO, pixels = AV_PIX_FMT_BGR24;
	// The name is checked only when video is wanted; a recording of sound alone may carry any.
	if (aSettings.myVideoFlag && codecId == AV_CODEC_ID_NONE)
	{
		anErrorOut = "unknown video codec '" + aSettings.myCodec + "'";
		return false;
	}
	if ((aSettings.myVideoFlag && (aSettings.myWidth <= 0 || aSettings.myHeight <= 0 || aSettings.myRateNumerator <= 0 || aSettings.myRateDenominator <= 0))
		|| (aSettings.mySoundFlag && (aSettings.mySampleRate <= 0 || aSettings.myChannels < 1 || aSettings.myChannels > 2))
		|| (!aSettings.myVideoFlag && !aSettings.mySoundFlag))
	{
		anErrorOut = "invalid size, rate or sound format";
		return false;
	}
	QG_AviRecording* r = new QG_AviRecording;
	r->myWidth = aSettings.myWidth;
	r->myHeight = aSettings.myHeight;
	r->myChannels = aSettings.myChannels;
	// From here okFlag chains the steps: each runs only if all before it succeeded, and one exit
	// below undoes whatever was built.
	bool okFlag = av->avformat_alloc_output_context2(&r->myFormat, nullptr, "avi", aSettings.myFileName.c_str()) >= 0;
	r->myPacket = okFlag ? av->av_packet_alloc() : nullptr;
	okFlag = okFlag && r->myPacket;
	if (okFlag && aSettings.myVideoFlag)
	{
		const AVCodec* encoder = av->avcodec_find_encoder(codecId);
		r->myVideoStream = encoder ? av->avformat_new_stream(r->myFormat, nullptr) : nullptr;
		r->myVideoCodec = r->myVideoStream ? av->avcodec_alloc_context3(encoder) : nullptr;
		okFlag = r->myVideoCodec != nullptr;
		if (okFlag)
		{
			AVCodecContext* codec = r->myVideoCodec;
			codec->width = aSettings.myWidth;
			codec->height = aSettings.myHeight;
			codec->pix_fmt = pixels;
			// The time base is the inverse of the rate, so one tick is one frame: 30000/1001
			// frames a second give ticks of 1001/30000 s, and a frame number serves as its
			// timestamp.
			codec->time_base = AVRational{aSettings.myRateDenominator, aSettings.myRateNumerator};
			codec->framerate = AVRational{aSettings.myRateNumerator, aSettings.myRateDenominator};
			// Without B-frames packets leave the encoder in display order, which suits AVI, as it
			// stores no presentation times.
			codec->max_b_frames = 0;
			codec->gop_size = 12;
			if (codecId == AV_CODEC_ID_MPEG4)
				codec->bit_rate = aSettings.myBitRate;
			// Has to be set before avcodec_open2, which is when the encoder decides where its
			// headers go.
			if (r->myFormat->oformat->flags & AVFMT_GLOBALHEADER)
				codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
			okFlag = av->avcodec_open2(codec, encoder, nullptr) >= 0 && av->avcodec_parameters_from_context(r->myVideoStream->codecpar, codec) >= 0;
			if (okFlag)
			{
				// Set after avcodec_parameters_from_context, which fills codecpar anew and would
				// overwrite the tag.
				r->myVideoStream->codecpar->codec_tag = locTag(aSettings.myCodec.c_str());
				r->myVideoStream->time_base = codec->time_base;
				r->myVideoStream->avg_frame_rate = codec->framerate;
				r->myVideoFrame = av->av_frame_alloc();
				okFlag = r->myVideoFrame != nullptr;
			}
			if (okFlag)
			{
				r->myVideoFrame->format = pixels;
				r->myVideoFrame->width = codec->width;
				r->myVideoFrame->height = codec->height;
				// The 0 lets FFmpeg pick the alignment, so a row in the frame may be longer than
				// its pixels; copies have to step by linesize.
				okFlag = av->av_frame_get_buffer(r->myVideoFrame, 0) >= 0;
			}
			// Callers deliver BGR24, so raw video needs no conversion. For the others the size
			// stays the same and only the pixel format changes, hence the simple point filter.
			if (okFlag && pixels != AV_PIX_FMT_BGR24)
			{
				r->myScaler = av->sws_getContext(codec->width, codec->height, AV_PIX_FMT_BGR24, codec->width, codec->height, pixels,
					SWS_POINT, nullptr, nullptr, nullptr);
				okFlag = r->myScaler != nullptr;
			}
		}
		if (!okFlag)
			anErrorOut = "the video encoder refused " + std::to_string(aSettings.myWidth) + " x " + std::to_string(aSettings.myHeight);
	}
	if (okFlag && aSettings.mySoundFlag)
	{
		const AVCodec* encoder = av->avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
		r->mySoundStream = encoder ? av->avformat_new_stream(r->myFormat, nullptr) : nullptr;
		r->mySoundCodec = r->mySoundStream ? av->avcodec_alloc_context3(encoder) : nullptr;
		okFlag = r->mySoundCodec != nullptr;
		if (okFlag)
		{
			AVCodecContext* codec = r->mySoundCodec;
			codec->sample_fmt = AV_SAMPLE_FMT_S16;
			codec->sample_rate = aSettings.mySampleRate;
			// One tick is one sample frame, matching the count in mySoundFrames.
			codec->time_base = AVRational{1, aSettings.mySampleRate};
			av->av_channel_layout_default(&codec->ch_layout, aSettings.myChannels);
			okFlag = av->avcodec_open2(codec, encoder, nullptr) >= 0 && av->avcodec_parameters_from_context(r->mySoundStream->codecpar, codec) >= 0;
			r->mySoundStream->time_base = codec->time_base;
			r->mySoundFrame = okFlag ? av->av_frame_alloc() : nullptr;
			okFlag = okFlag && r->mySoundFrame;
		}
		if (!okFlag)
			anErrorOut = "the sound encoder refused its format";
	}
	if (okFlag)
	{
		(void)QF_File::CreateFolderOf(aSettings.myFileName.c_str());
		// The file is created only after the encoders accepted their settings, so a refused format
		// leaves no file behind. A folder that could not be made shows up here as a failed open.
		okFlag = av->avio_open(&r->myFormat->pb, aSettings.myFileName.c_str(), AVIO_FLAG_WRITE) >= 0;
		if (!okFlag)
			anErrorOut = "cannot create " + aSettings.myFileName;
	}
	if (okFlag)
	{
		// Comes after both streams are complete, because the header describes them and no stream
		// can be added later.
		okFlag = av->avformat_write_header(r->myFormat, nullptr) >= 0;
		r->myHeaderFlag = okFlag;
		if (!okFlag)
			anErrorOut = "cannot write the header of " + aSettings.myFileName;
	}
	if (!okFlag)
	{
		r->Free();
		delete r;
		return false;
	}
	myRecording = r;
	return true;
}

bool QG_AviRecorder::WriteVideoFrame(const u8* aPixels, s64 aFrame)
{
	QG_AviRecording* r = myRecording;
	if (!r || !r->myVideoCodec || !aPixels)
		return false;
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	AVFrame* frame = r->myVideoFrame;
	// The encoder may still hold the buffer of the previous frame; this gives the frame a buffer
	// of its own before it is overwritten.
	if (av->av_frame_make_writable(frame) < 0)
		return false;
	// The rows bottom first: read from the last row up.
	const s32 pitch = r->myWidth * 3;
	// Source rows are packed without padding. With width 4 and height 3 the pitch is 12 and the
	// last row starts at byte 24; the rows are then read at 24, 12 and 0, which turns the picture
	// upright.
	const u8* lastRow = aPixels + size_t(r->myHeight - 1) * size_t(pitch);
	if (r->myScaler)
	{
		// The negative pitch makes the scaler walk upwards through the source, so no flipped copy
		// is needed.
		const u8* source[1] = {lastRow};
		const s32 sourcePitch[1] = {-pitch};
		av->sws_scale(r->myScaler, source, sourcePitch, 0, r->myHeight, frame->data, frame->linesize);
	}
	else
		for (s32 y = 0; y < r->myHeight; ++y)
			std::memcpy(frame->data[0] + size_t(y) * size_t(frame->linesize[0]), lastRow - size_t(y) * size_t(pitch), size_t(pitch));
	// Counted in ticks of one frame; the numbers have to rise from call to call.
	frame->pts = aFrame;
	return av->avcodec_send_frame(r->myVideoCodec, frame) >= 0 && r->Drain(r->myVideoCodec, r->myVideoStream);
}

bool QG_AviRecorder::WriteSound(const s16* aFrames, u32 aFrameCount)
{
	QG_AviRecording* r = myRecording;
	if (!r || !r->mySoundCodec || !aFrames)
		return false;
	// Answered early, since a frame of no samples cannot be given a buffer.
	if (aFrameCount == 0)
		return true;
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	AVFrame* sound = r->mySoundFrame;
	// Drops the last block's buffer and resets every field, so format, rate and layout are set
	// again below. Blocks may differ in length.
	av->av_frame_unref(sound);
	sound->format = AV_SAMPLE_FMT_S16;
	sound->sample_rate = r->mySoundCodec->sample_rate;
	sound->nb_samples = s32(aFrameCount);
	av->av_channel_layout_default(&sound->ch_layout, r->myChannels);
	if (av->av_frame_get_buffer(sound, 0) < 0)
		return false;
	// Samples are interleaved, so all of them go into the first plane: 480 stereo frames are 480 x
	// 2 x 2 = 1920 bytes.
	std::memcpy(sound->data[0], aFrames, size_t(aFrameCount) * size_t(r->myChannels) * 2);
	sound->pts = r->mySoundFrames;
	// Blocks follow each other without gaps: two of 480 frames get the timestamps 0 and 480.
	r->mySoundFrames += aFrameCount;
	return av->avcodec_send_frame(r->mySoundCodec, sound) >= 0 && r->Drain(r->mySoundCodec, r->mySoundStream);
}

bool QG_AviRecorder::Close()
{
	QG_AviRecording* r = myRecording;
	if (!r)
		return true;
	// Cleared first, so a second Close finds nothing to do and returns true, and later writes
	// return false.
	myRecording = nullptr;
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	bool okFlag = true;
	if (r->myVideoCodec)
	{
		(void)av->avcodec_send_frame(r->myVideoCodec, nullptr);
		// A null frame tells the encoder that its input has ended, and Drain then collects what it
		// still held. Drain stands left of && so that it runs even after an earlier failure.
		okFlag = r->Drain(r->myVideoCodec, r->myVideoStream) && okFlag;
	}
	if (r->mySoundCodec)
	{
		(void)av->avcodec_send_frame(r->mySoundCodec, nullptr);
		okFlag = r->Drain(r->mySoundCodec, r->mySoundStream) && okFlag;
	}
	// The trailer completes the AVI's index and sizes. It follows the last packets and comes
	// before Free, which closes the file.
	if (r->myHeaderFlag)
		okFlag = av->av_write_trailer(r->myFormat) >= 0 && okFlag;
	r->Free();
	delete r;
	return okFlag;
}
