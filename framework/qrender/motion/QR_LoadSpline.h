// The reader of LightWave 6 motion and envelope blocks in scene text: one
// envelope per channel, each with its own key times, merged into keyframe
// records on common times (re-sampled linearly where a channel has no key of
// its own) and turned into a QR_SplinePath with times normalised to 0..1.
//
// Block grammar, one line each (read with QF_File::ReadLine: blanks, empty
// lines and "//" comments dropped; keywords compared without case):
//
//   NumChannels D                    only when the caller gives no count
//   Channel C                        per channel, only without a count; C is
//                                    0, 1, ... in order
//   { Envelope
//   K                                the key count
//   Key V T S P1 P2 P3 P4 P5         K lines: value, time (seconds), span
//                                    shape 0..5 (QR_SplineShape), parameters
//   Behaviors PRE POST               POST 2 repeats the motion
//   }
//
// Failure: the error is logged and the result is -1; the path may be partly
// filled and the caller discards it (FreeKeys). One thread at a time per
// file and path.
#pragma once

#include "QC_Types.h"

class QF_File;
class QR_SplinePath;
struct QR_SplineKeyframe;

// Reads one block at the file's position into aPath (whose key data must be
// free). aChannelCount below 0 expects the NumChannels and Channel lines;
// 1 to 9 gives the count and the block has neither. The motion's length in
// seconds (its last key's time), or -1 after an error.
f32 LoadMovieLW6Motion(QR_SplinePath* aPath, QF_File& aFile, s32 aChannelCount);

// Normalises the record times by the last one (when above 0), drops the
// scale channels of a nine-channel motion whose scale stays 1, builds the
// path and sets its time scale from aLength. False when the path refuses the
// records.
[[nodiscard]] bool NormaliseMotionKeys(u32 aCount, QR_SplineKeyframe* aRecords, QR_SplinePath* aPath, u32 aChannelCount,
	f32 aLength);
