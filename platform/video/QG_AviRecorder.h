// QG_AviRecorder: an AVI file of a video track and a 16-bit PCM sound track,
// through libavformat's AVI muxer and libavcodec's encoders: the producer's
// recordings. The video's codec is named by its AVI handler: "XVID" (MPEG-4
// part 2, the default), "FFV1" (lossless) or "DIB " (the frames kept raw,
// 24-bit). Frame rates are rational. Pictures come as 24-bit rows, blue,
// green, red, the bottom row first (the recorders' picture format); sound as
// interleaved 16-bit frames. Either track may be left out. Main thread.
#pragma once

#include "QC_Types.h"

#include <string>

struct QG_AviRecorderSettings
{
	std::string myFileName;
	// The handler of the video codec: "XVID", "FFV1" or "DIB ".
	std::string myCodec = "XVID";
	s32 myWidth = 0;
	s32 myHeight = 0;
	// Frames a second as myRateNumerator / myRateDenominator.
	s32 myRateNumerator = 15;
	s32 myRateDenominator = 1;
	// Bits a second of a compressed video track.
	s32 myBitRate = 4000000;
	bool myVideoFlag = true;
	bool mySoundFlag = true;
	s32 mySampleRate = 44100;
	s32 myChannels = 2;
};

struct QG_AviRecording;

class QG_AviRecorder
{
public:
	QG_AviRecorder();
	// Closes an open file.
	~QG_AviRecorder();
	QG_AviRecorder(const QG_AviRecorder&) = delete;
	QG_AviRecorder& operator=(const QG_AviRecorder&) = delete;

	// Creates the file (and its folders) with its tracks; false with the
	// reason in anErrorOut (an unknown codec, a size or rate the codec
	// refuses, a file that cannot be created, no FFmpeg).
	bool Open(const QG_AviRecorderSettings& aSettings, std::string& anErrorOut);
	// Frame number aFrame of the video track (frames the file skips show the
	// one before). False when the encoder or the disk refuses it.
	bool WriteVideoFrame(const u8* aPixels, s64 aFrame);
	// aFrameCount sound frames, following those written before.
	bool WriteSound(const s16* aFrames, u32 aFrameCount);
	// Finishes and closes the file; true without one. False when the
	// encoder or the disk refused the end.
	bool Close();
	bool IsOpen() const { return myRecording != nullptr; }

private:
	QG_AviRecording* myRecording;
};
