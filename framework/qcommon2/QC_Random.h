// Random numbers from two generators.
//
// QC_Random: each thread's own lagged-add generator with rotation, for the
// game simulation and effects. Its state lives in thread-local storage, so
// the calls need no lock and only ever touch the calling thread's state. A
// thread's generator seeds itself from the calendar time (seconds) on its
// first draw unless Seed came first; threads that first draw within the same
// second draw the same sequence.
//
// QC_Rand15 and the functions beside it: one process-wide linear congruential
// generator (multiplier 214013, increment 2531011, the C library's classic
// constants) for quick random floats and directions. Its seed starts at 0, so
// the sequence is the same in every run unless QC_SeedRand sets it. The seed
// is atomic: several threads may draw at once, and every call advances it by
// exactly one step.
//
// A saved game keeps both generators' state (QC_Random::GetState and
// SetState, QC_GetRandSeed and QC_SeedRand), so that a loaded game draws the
// sequence the run that never stopped draws.
#pragma once

#include "QC_Vector3.h"

class QC_Random
{
public:
	// The calling thread's generator state as plain words. myIndex is -1
	// while the thread has not seeded; otherwise myIndex and mySecondIndex
	// lie in 0 to 10.
	struct State
	{
		u32 myWords[11];
		s32 myIndex;
		s32 mySecondIndex;
	};
	static_assert(sizeof(State) == 13 * 4, "State is saved as its bytes");

	// Fills the calling thread's state from aSeed (0 counts as 0xFFFFFFFF)
	// and discards the first 9 values.
	static void Seed(u32 aSeed);
	// Uniform in [0, 1) with 23 random bits.
	[[nodiscard]] static float GetFloat();
	// GetFloat() * 32767 rounded toward zero: 0 to 32766.
	[[nodiscard]] static s32 GetInt15();
	[[nodiscard]] static State GetState();
	// Makes aState the calling thread's state. False (the state is kept)
	// when an index lies outside its range.
	[[nodiscard]] static bool SetState(const State& aState);
};

// One step of the process-wide generator's sequence: the seed after aSeed,
// and the 15 bits (0 to 32767) a draw of that seed gives.
constexpr u32 QC_Rand15NextSeed(u32 aSeed) { return aSeed * 214013u + 2531011u; }
constexpr s32 QC_Rand15Bits(u32 aSeed) { return s32((aSeed >> 16) & 0x7FFF); }

// A sequence of its own with the steps of the process-wide generator,
// for code that must not move the game's sequence (test layers on other
// threads). Not synchronised: one thread at a time.
class QC_Rand15Sequence
{
public:
	explicit QC_Rand15Sequence(u32 aSeed = 1) : mySeed(aSeed) {}
	// 0 to 32767, as QC_Rand15 draws from the same seed.
	[[nodiscard]] s32 Next()
	{
		mySeed = QC_Rand15NextSeed(mySeed);
		return QC_Rand15Bits(mySeed);
	}

private:
	u32 mySeed;
};

// Sets the process-wide seed (the engine's srand).
void QC_SeedRand(u32 aSeed);
// The process-wide seed as it stands: QC_SeedRand of it continues the
// sequence from here.
[[nodiscard]] u32 QC_GetRandSeed();
// 0 to 32767: bits 16 to 30 of the next seed (the engine's rand).
[[nodiscard]] s32 QC_Rand15();
// In [1, 2) with 15 random mantissa bits (those of QC_Rand15).
[[nodiscard]] float QC_RandFloat12();
// QC_RandFloat12() - 1: k / 32768 for k in 0 to 32767.
[[nodiscard]] float QC_RandFloat01();
// One step: bits 10-14, 5-9 and 0-4 of the 15 random bits give x, y and z,
// each k / 32 for its 5-bit value k.
[[nodiscard]] QC_Vector3f QC_RandVector01();
// One step: each component -1 + k / 16 for its 5-bit value k, then scaled to
// unit length; (1, 0, 0) when all three are 0. Never the zero vector.
[[nodiscard]] QC_Vector3f QC_RandUnitVector();
// The unit vector QC_RandUnitVector makes of 15 random bits, for callers
// that draw from a sequence of their own.
[[nodiscard]] QC_Vector3f QC_UnitVectorFromRandBits(u32 aBits);
