/*
 * Turns a movie's packets into numbered frames and copies them out as 32-bit rows. Open returns a
 * complete movie or null, and its failures delete the half-built one. DecodeFrame leaves its
 * result in myFrame, where IsKeyFrame and CopyFrame read it until the next decode. SeekToKeyFrame
 * clears the position state and decodes once, so the frame it lands on is the current one.
 */
#include "QG_MovieStream.h"

#include "QC_Debug.h"
#include "QG_FFmpeg.h"

#include <cmath>
#include <new>

namespace
{
	// A negative anError is an FFmpeg code, whose text follows aWhat after a colon; with 0 the
	// line ends at aWhat. FFmpeg must be loaded by then.
	void locLogFailure(const char* aFileName, const char* aWhat, s32 anError)
	{
		char text[AV_ERROR_MAX_STRING_SIZE] = {};
		if (anError < 0)
			QG_FFmpeg::Get()->av_strerror(anError, text, sizeof(text));
		QC_LOG("QG_MovieStream: cannot open movie '%s': %s%s%s", aFileName, aWhat, anError < 0 ? ": " : "", text);
	}
}

QG_MovieStream* QG_MovieStream::Open(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
	{
		QC_LOG("QG_MovieStream: cannot open movie '': no file name");
		return nullptr;
	}
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	if (!av)
	{
		QC_LOG("QG_MovieStream: cannot open movie '%s': FFmpeg cannot be loaded", aFileName);
		return nullptr;
	}
	QG_MovieStream* movie = new (std::nothrow) QG_MovieStream;
	if (!movie)
		return nullptr;
	s32 error = av->avformat_open_input(&movie->myFormat, aFileName, nullptr, nullptr);
	if (error < 0)
	{
		locLogFailure(aFileName, "not a movie file", error);
		delete movie;
		return nullptr;
	}
	error = av->avformat_find_stream_info(movie->myFormat, nullptr);
	if (error < 0)
	{
		locLogFailure(aFileName, "no stream information", error);
		delete movie;
		return nullptr;
	}
	const AVCodec* decoder = nullptr;
	movie->myStream = av->av_find_best_stream(movie->myFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
	if (movie->myStream < 0 || !decoder)
	{
		locLogFailure(aFileName, "no video track that can be decoded", movie->myStream < 0 ? movie->myStream : 0);
		delete movie;
		return nullptr;
	}
	const AVStream* stream = movie->myFormat->streams[movie->myStream];
	movie->myCodec = av->avcodec_alloc_context3(decoder);
	movie->myFrame = av->av_frame_alloc();
	movie->myPacket = av->av_packet_alloc();
	if (!movie->myCodec || !movie->myFrame || !movie->myPacket)
	{
		locLogFailure(aFileName, "out of memory", 0);
		delete movie;
		return nullptr;
	}
	error = av->avcodec_parameters_to_context(movie->myCodec, stream->codecpar);
	if (error >= 0)
		error = av->avcodec_open2(movie->myCodec, decoder, nullptr);
	if (error < 0 || movie->myCodec->width <= 0 || movie->myCodec->height <= 0)
	{
		locLogFailure(aFileName, "the video track cannot be decoded", error);
		delete movie;
		return nullptr;
	}
	movie->myWidth = movie->myCodec->width;
	movie->myHeight = movie->myCodec->height;
	// r_frame_rate is used when the average has no positive numerator, and 25 when the chosen rate
	// is no positive fraction. The rate is thus above zero, which SeekToKeyFrame needs to divide
	// by it.
	const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
	movie->myFrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
	movie->myTimeBase = av_q2d(stream->time_base);
	// The track's own count comes first, then its duration in ticks, then the file's in
	// AV_TIME_BASE units: 2000 ticks of 1/1000 s at 25 frames a second make 50. With none of them
	// the count stays 0.
	if (stream->nb_frames > 0)
		movie->myFrameCount = u32(stream->nb_frames);
	else if (stream->duration > 0)
		movie->myFrameCount = u32(std::llround(f64(stream->duration) * movie->myTimeBase * movie->myFrameRate));
	else if (movie->myFormat->duration > 0)
		movie->myFrameCount =
			u32(std::llround(f64(movie->myFormat->duration) / f64(AV_TIME_BASE) * movie->myFrameRate));
	return movie;
}

QG_MovieStream::~QG_MovieStream()
{
	// A movie is made only once FFmpeg is loaded.
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	// Each of these calls accepts null, which lets Open delete a movie that has only some of its
	// parts.
	av->sws_freeContext(myScaler);
	av->av_packet_free(&myPacket);
	av->av_frame_free(&myFrame);
	av->avcodec_free_context(&myCodec);
	av->avformat_close_input(&myFormat);
}

bool QG_MovieStream::PrivReceiveFrame()
{
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	if (av->avcodec_receive_frame(myCodec, myFrame) < 0)
		return false;
	const s64 time = myFrame->best_effort_timestamp;
	// The number comes from the time, so it also holds after a seek. With ticks of 1/1000 s at 30
	// frames a second, time 33 gives 0.99, rounded to 1, so frame 2. A frame without a time counts
	// on from the last.
	if (time != AV_NOPTS_VALUE)
		myFrameNumber = u32(std::llround(f64(time) * myTimeBase * myFrameRate)) + 1;
	else
		++myFrameNumber;
	myHasFrameFlag = true;
	return true;
}

bool QG_MovieStream::DecodeFrame()
{
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	for (;;)
	{
		// Frames are taken before more is read, because one packet may give several frames or
		// none. False here means that the decoder has nothing ready.
		if (PrivReceiveFrame())
			return true;
		// Once drained, each further call ends here until a seek clears the flag.
		if (myEndOfFileFlag)
			return false;
		const s32 error = av->av_read_frame(myFormat, myPacket);
		if (error < 0)
		{
			// The end: drain the frames the decoder still holds.
			myEndOfFileFlag = true;
			(void)av->avcodec_send_packet(myCodec, nullptr);
			continue;
		}
		if (myPacket->stream_index == myStream && av->avcodec_send_packet(myCodec, myPacket) < 0)
		{
			av->av_packet_unref(myPacket);
			return false;
		}
		av->av_packet_unref(myPacket);
	}
}

bool QG_MovieStream::IsKeyFrame() const
{
	return myHasFrameFlag && myFrame->key_frame != 0;
}

bool QG_MovieStream::CopyFrame(u8* aPixels, s32 aPitch, s32 aWidth, s32 aHeight, bool aBgraFlag)
{
	if (!myHasFrameFlag || !aPixels || aWidth <= 0 || aHeight <= 0)
		return false;
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	const AVPixelFormat format = aBgraFlag ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA;
	// The context is reused while frame size and formats stay the same, and replaced when they
	// change, as when aBgraFlag differs from the last call. Source and target sizes are equal:
	// only the pixel format is converted.
	myScaler = av->sws_getCachedContext(myScaler, myFrame->width, myFrame->height, AVPixelFormat(myFrame->format),
		myFrame->width, myFrame->height, format, SWS_POINT, nullptr, nullptr, nullptr);
	if (!myScaler)
		return false;
	const s32 width = aWidth < myFrame->width ? aWidth : myFrame->width;
	const s32 height = aHeight < myFrame->height ? aHeight : myFrame->height;
	if (width == myFrame->width)
	{
		u8* planes[4] = {aPixels, nullptr, nullptr, nullptr};
		const s32 pitches[4] = {aPitch, 0, 0, 0};
		// Rows below aHeight: converted into a scratch frame instead.
		if (height == myFrame->height)
			return av->sws_scale(myScaler, myFrame->data, myFrame->linesize, 0, myFrame->height, planes, pitches) > 0;
	}
	// A narrower or shorter target: the whole frame once, then the part that fits.
	u8* scratch[4] = {};
	s32 scratchPitch[4] = {};
	if (av->av_image_alloc(scratch, scratchPitch, myFrame->width, myFrame->height, format, 16) < 0)
		return false;
	const bool resultFlag =
		av->sws_scale(myScaler, myFrame->data, myFrame->linesize, 0, myFrame->height, scratch, scratchPitch) > 0;
	// Each buffer steps by its own pitch, since the scratch rows may be padded for alignment.
	for (s32 row = 0; resultFlag && row < height; ++row)
		for (s32 byte = 0; byte < width * 4; ++byte)
			aPixels[row * aPitch + byte] = scratch[0][row * scratchPitch[0] + byte];
	av->av_freep(&scratch[0]);
	return resultFlag;
}

u32 QG_MovieStream::SeekToKeyFrame(u32 aFrame)
{
	const QG_FFmpeg* av = QG_FFmpeg::Get();
	const u32 target = aFrame < 1 ? 1 : aFrame;
	// Frame 26 at 25 frames a second starts at 25 / 25 = 1 s, or 1000 ticks of 1/1000 s. Rounding
	// down keeps the time from passing the target's start; AVSEEK_FLAG_BACKWARD then looks for a
	// key frame at or before it.
	const s64 time = s64(std::floor(f64(target - 1) / myFrameRate / myTimeBase));
	if (av->av_seek_frame(myFormat, myStream, time, AVSEEK_FLAG_BACKWARD) < 0)
		return 0;
	// Drops frames held from the old position and ends draining, so the decoder takes packets
	// again after the end was reached. A failed seek returns before this and leaves the current
	// frame in place.
	av->avcodec_flush_buffers(myCodec);
	myEndOfFileFlag = false;
	myHasFrameFlag = false;
	myFrameNumber = 0;
	return DecodeFrame() ? myFrameNumber : 0;
}
