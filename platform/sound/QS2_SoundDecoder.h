// QS2_SoundDecoder: sound files (WAV, ADPCM WAV, MP3) decoded by libsndfile
// into signed 16-bit interleaved frames, read from memory or through a
// table of file callbacks (the sound engine's own file access, so packed
// archives are read like loose files).
//
// Every refusal (a damaged or unknown file, a file of more than two
// channels, a rate outside 1000..192000 Hz, no frames) is logged with the
// file's name and returned as false.
//
// Threads: one decoder belongs to one thread at a time; the callbacks must be
// safe to call from the thread that decodes.
#pragma once

#include "QC_Types.h"

// Open (name, out handle) → 1 on success; close (handle); seek (handle,
// offset, origin 0 start, 1 current, 2 end) → the new position; read
// (handle, buffer, count) → the bytes read.
struct QS2_FileCallbacks
{
	u32 (*myOpen)(const char* aName, u32* aHandleOut);
	void (*myClose)(u32 aHandle);
	s32 (*mySeek)(u32 aHandle, s32 anOffset, u32 anOrigin);
	u32 (*myRead)(u32 aHandle, void* aBuffer, u32 aCount);
};

struct QS2_DecoderSource;

class QS2_SoundDecoder
{
public:
	QS2_SoundDecoder();
	~QS2_SoundDecoder();
	QS2_SoundDecoder(const QS2_SoundDecoder&) = delete;
	QS2_SoundDecoder& operator=(const QS2_SoundDecoder&) = delete;

	// aName names the file in log lines. The bytes must outlive the decoder.
	[[nodiscard]] bool OpenMemory(const void* aData, u32 aSize, const char* aName);
	// Opens aName through the callbacks (kept by pointer).
	[[nodiscard]] bool OpenFile(const QS2_FileCallbacks* aCallbacks, const char* aName);
	void Close();

	u32 GetRate() const { return myRate; }
	u32 GetChannels() const { return myChannels; }
	u64 GetFrameCount() const { return myFrameCount; }

	// Up to aFrames frames into aOut (aFrames × channels values); the frames
	// read, 0 at the end or on a read failure.
	u32 Read(s16* aOut, u32 aFrames);
	bool SeekFrame(u64 aFrame);

	// A whole file in memory decoded at once: the frames (owned by the
	// caller, free with delete[]), their count, rate and channels.
	[[nodiscard]] static bool DecodeAll(const void* aData, u32 aSize, const char* aName, s16** aFramesOut, u32* aFrameCountOut, u32* aRateOut, u32* aChannelsOut);

	// Mono 16-bit samples at aRate from interleaved frames of aChannels
	// channels at aSourceRate (channels averaged, then resampled by speexdsp
	// at quality 5). The samples are owned by the caller (delete[]).
	[[nodiscard]] static bool ConvertToMono(const s16* aFrames, u32 aFrameCount, u32 aChannels, u32 aSourceRate, u32 aRate, s16** aSamplesOut, u32* aSampleCountOut);

private:
	bool PrivOpen(const char* aName);

	QS2_DecoderSource* mySource;
	void* myFile;
	u32 myRate;
	u32 myChannels;
	u64 myFrameCount;
};
