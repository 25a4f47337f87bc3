// The effects' random numbers: a sequence of their own with the steps of the
// process-wide generator, so that what the player view shows never moves the
// game's sequence (host and single player run the game in this process).
// Main thread only.
#pragma once

#include "QC_Random.h"
#include "QC_Types.h"

class PLP_EffectRandom
{
public:
	// 0 to 32767.
	static s32 Next() { return ourSequence.Next(); }
	// An index below aCount (0 for a count of 0 or less).
	static s32 Pick(s32 aCount) { return aCount > 0 ? Next() % aCount : 0; }
	// r() of the impact orientations: random / 32767 - 0.5, in [-0.5, 0.5].
	static f32 Centered() { return f32(Next()) / 32767.0f - 0.5f; }
	// Restarts the sequence (tests).
	static void Seed(u32 aSeed) { ourSequence = QC_Rand15Sequence(aSeed); }

private:
	static inline QC_Rand15Sequence ourSequence{1};
};
