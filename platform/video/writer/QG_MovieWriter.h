// The movie writer of the build tools and the tests: pictures and a sound
// track computed from their frame and sample numbers, encoded with FFmpeg's
// own encoder and muxer (MPEG-4 part 2 video, 16-bit PCM mono sound, in
// Matroska). Not part of the program: the demo content's movies and the
// tests' clips are written with it.
#pragma once

#include "QC_Types.h"

#include <functional>
#include <string>

struct QG_MovieWriteSettings
{
	s32 myWidth = 64;
	s32 myHeight = 48;
	s32 myRate = 25;          // frames a second
	s32 myFrames = 24;
	s32 myKeyInterval = 8;    // frames from one key frame to the next
	s32 myBitRate = 2000000;
	s32 mySoundRate = 22050;  // samples a second, when there is a sound track
	// No random identifiers, dates, library versions or threads: two runs
	// write the same bytes.
	bool myBitExactFlag = false;
};

// The colour of a pixel of frame aFrame (0 the first).
typedef std::function<void(s32 aFrame, s32 anX, s32 aY, u8 aRgbOut[3])> QG_MoviePicture;
// Sample aSample (0 the first) of the sound track.
typedef std::function<s16(s32 aSample)> QG_MovieSound;

// Writes the movie; without a sound function it has no sound track, with one
// the track is as long as the pictures. False on any failure.
bool QG_WriteMovie(const std::string& aPath, const QG_MovieWriteSettings& aSettings,
	const QG_MoviePicture& aPicture, const QG_MovieSound& aSound = {});

// The small clip the movie layer's tests and the demo screen show: 64 x 48,
// 24 frames at 25 per second, a key frame every 8 frames.
inline constexpr s32 CLIP_WIDTH = 64;
inline constexpr s32 CLIP_HEIGHT = 48;
inline constexpr s32 CLIP_FRAMES = 24;
inline constexpr s32 CLIP_KEY_INTERVAL = 8;
inline constexpr s32 CLIP_SOUND_RATE = 22050;

// The picture of the clip's frame aFrame: a gradient moving right and a
// block moving down, so that neighbouring frames differ.
void QG_ClipPicture(s32 aFrame, s32 anX, s32 aY, u8 aRgbOut[3]);

// Writes the clip; with a tone frequency it has a sound track too: a sine
// tone of that frequency at half the full scale. False on any failure.
bool QG_WriteClip(const std::string& aPath, double aToneFrequency = 0.0);
