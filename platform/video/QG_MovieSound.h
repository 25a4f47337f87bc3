// QG_MovieSound: the sound track of a movie file through FFmpeg, decoded
// whole into 16-bit interleaved samples (libswresample), for the sound
// engine to play as one buffer sound. Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

struct QG_MovieSound
{
	std::vector<s16> mySamples; // interleaved
	s32 myRate = 0;
	s32 myChannels = 0; // 1 or 2
};

// The file's best audio track; false when it has none FFmpeg can decode
// (no log line: a movie without sound is no error).
bool QG_DecodeMovieSound(const char* aFileName, QG_MovieSound& aSoundOut);
