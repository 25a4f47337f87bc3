// QG_MovieStream: the video track of a movie file through FFmpeg. It opens
// the file, decodes its frames in order, copies the current frame as 32-bit
// RGBA rows into a caller's buffer, and seeks backwards to key frames (the
// quick seek: the frame shown after a seek is the key frame at or before
// the target). Frames are numbered from 1 in presentation order.
//
// A file FFmpeg cannot open, or one without a video track it can decode,
// fails to open with a log line naming the file. Main thread only.
#pragma once

#include "QC_Types.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class QG_MovieStream
{
public:
	// Null, logged, when the file cannot be opened as a movie.
	static QG_MovieStream* Open(const char* aFileName);
	~QG_MovieStream();
	QG_MovieStream(const QG_MovieStream&) = delete;
	QG_MovieStream& operator=(const QG_MovieStream&) = delete;

	s32 GetWidth() const { return myWidth; }
	s32 GetHeight() const { return myHeight; }
	// Frames of the video track (from its count, else its duration).
	u32 GetFrameCount() const { return myFrameCount; }
	// Frames per second.
	f64 GetFrameRate() const { return myFrameRate; }

	// The next frame; false at the end of the movie or on a decoding error.
	bool DecodeFrame();
	// The number of the current frame (1 the first); 0 before the first.
	u32 GetFrameNumber() const { return myFrameNumber; }
	bool IsKeyFrame() const;
	// The current frame as RGBA rows (4 bytes a pixel, aPitch bytes a row),
	// or BGRA rows with aBgraFlag (a texel 0xAARRGGBB in memory): at most
	// aWidth columns and aHeight rows; false without a frame.
	bool CopyFrame(u8* aPixels, s32 aPitch, s32 aWidth, s32 aHeight, bool aBgraFlag = false);
	// Moves to the key frame at or before aFrame (1 the first) and decodes
	// it; its number, or 0 when the seek fails.
	u32 SeekToKeyFrame(u32 aFrame);

private:
	QG_MovieStream() = default;
	bool PrivReceiveFrame();

	AVFormatContext* myFormat = nullptr;
	AVCodecContext* myCodec = nullptr;
	AVFrame* myFrame = nullptr;
	AVPacket* myPacket = nullptr;
	SwsContext* myScaler = nullptr;
	s32 myStream = -1;
	s32 myWidth = 0;
	s32 myHeight = 0;
	u32 myFrameCount = 0;
	f64 myFrameRate = 0.0;
	f64 myTimeBase = 0.0; // seconds per tick of the track
	u32 myFrameNumber = 0;
	bool myHasFrameFlag = false;
	bool myEndOfFileFlag = false;
};
