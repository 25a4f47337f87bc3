/*
 * Implements a per-thread lagged-add generator and a process-wide atomic one, and shapes their
 * bits into floats and vectors. Random bits are placed straight into a float's mantissa under a
 * fixed exponent, and a subtraction then shifts the range. The per-thread draws go through
 * NextLaggedAdd, the process-wide ones through NextRandBits.
 */
#include "QC_Random.h"

#include <atomic>
#include <bit>
#include <ctime>

namespace
{
	const s32 ourWordCount = 11;
	// j starts 7 positions after i, so each new word is
	// rotate-left(x[n - 11] + x[n - 7], 13) of the word sequence.
	const s32 ourSecondIndexStart = 7;
	const s32 ourDiscardedAfterSeed = 9;

	struct LaggedAddState
	{
		u32 words[ourWordCount] = {};
		s32 i = -1; // -1: not seeded yet
		s32 j = 0;
	};

	thread_local LaggedAddState ourThreadState;

	u32 NextLaggedAdd(LaggedAddState& aState)
	{
		u32 value = std::rotl(aState.words[aState.j] + aState.words[aState.i], 13);
		// The sum replaces the older word, then both indices step down and wrap, staying 7 apart
		// modulo 11: from i = 0, j = 7 to i = 10, j = 6.
		aState.words[aState.i] = value;
		aState.i = aState.i == 0 ? ourWordCount - 1 : aState.i - 1;
		aState.j = aState.j == 0 ? ourWordCount - 1 : aState.j - 1;
		return value;
	}

	// The process-wide generator.
	std::atomic<u32> ourRandSeed{0};

	// Advances the seed by one step and returns the 15 bits 16 to 30 of the
	// new seed. The exchange loop makes concurrent draws take distinct steps.
	u32 NextRandBits()
	{
		// A failed exchange reloads seed with the current value, so next is worked out again from
		// it. Relaxed order is enough because the seed publishes no other data.
		u32 seed = ourRandSeed.load(std::memory_order_relaxed);
		u32 next;
		do
			next = QC_Rand15NextSeed(seed);
		while (!ourRandSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
		return u32(QC_Rand15Bits(next));
	}

	// The float with the exponent bits of aExponentBits and the 5-bit value k
	// in the top 5 mantissa bits.
	float FiveBitFloat(u32 aExponentBits, u32 aFiveBits)
	{
		// The five bits land in mantissa bits 18 to 22. With the exponent of 1.0 the result is 1 +
		// k / 32, with that of 2.0 it is 2 + k / 16.
		return std::bit_cast<float>(aExponentBits | (aFiveBits << 18));
	}
}

void QC_Random::Seed(u32 aSeed)
{
	LaggedAddState& state = ourThreadState;
	// The xorshift steps below map zero to zero, so a zero seed would fill every word with zeros
	// and the generator would stay there.
	u32 x = aSeed ? aSeed : 0xFFFFFFFFu;
	for (s32 k = 0; k < ourWordCount; ++k)
	{
		x ^= x << 13;
		x ^= x >> 17;
		x ^= x << 5;
		state.words[k] = x;
	}
	state.i = 0;
	state.j = ourSecondIndexStart;
	for (s32 k = 0; k < ourDiscardedAfterSeed; ++k)
		NextLaggedAdd(state);
}

float QC_Random::GetFloat()
{
	LaggedAddState& state = ourThreadState;
	if (state.i < 0)
		Seed(static_cast<u32>(std::time(nullptr)));
	u32 value = NextLaggedAdd(state);
	// The top 23 bits become the mantissa of a float in [1, 2). For 0x80000000 that is 1.5, so 0.5
	// is returned.
	return std::bit_cast<float>((value >> 9) | 0x3F800000u) - 1.0f;
}

s32 QC_Random::GetInt15()
{
	return static_cast<s32>(GetFloat() * 32767.0f);
}

static_assert(sizeof(QC_Random::State::myWords) == sizeof(LaggedAddState::words), "the saved state holds every word");

QC_Random::State QC_Random::GetState()
{
	// Reading does not seed: a thread that has not drawn yet reports index -1, and restoring that
	// makes the next GetFloat seed from the clock.
	const LaggedAddState& state = ourThreadState;
	State result;
	for (s32 k = 0; k < ourWordCount; ++k)
		result.myWords[k] = state.words[k];
	result.myIndex = state.i;
	result.mySecondIndex = state.j;
	return result;
}

bool QC_Random::SetState(const State& aState)
{
	const bool unseededFlag = aState.myIndex == -1;
	const bool indicesInRangeFlag = aState.myIndex >= 0 && aState.myIndex < ourWordCount && aState.mySecondIndex >= 0 && aState.mySecondIndex < ourWordCount;
	// Checked before anything is written, since the indices address words directly in
	// NextLaggedAdd.
	if (!unseededFlag && !indicesInRangeFlag)
		return false;
	LaggedAddState& state = ourThreadState;
	for (s32 k = 0; k < ourWordCount; ++k)
		state.words[k] = aState.myWords[k];
	state.i = aState.myIndex;
	state.j = unseededFlag ? 0 : aState.mySecondIndex;
	return true;
}

void QC_SeedRand(u32 aSeed)
{
	ourRandSeed.store(aSeed, std::memory_order_relaxed);
}

u32 QC_GetRandSeed()
{
	return ourRandSeed.load(std::memory_order_relaxed);
}

s32 QC_Rand15()
{
	return static_cast<s32>(NextRandBits());
}

float QC_RandFloat12()
{
	// After the shift the 15 bits fill mantissa bits 8 to 22 under the exponent of 1.0; 0x4000
	// gives 1.5.
	return std::bit_cast<float>((NextRandBits() | 0x3F8000u) << 8);
}

float QC_RandFloat01()
{
	return QC_RandFloat12() - 1.0f;
}

QC_Vector3f QC_RandVector01()
{
	const u32 bits = NextRandBits();
	const u32 one = 0x3F800000u;
	return QC_Vector3f(FiveBitFloat(one, (bits >> 10) & 31) - 1.0f, FiveBitFloat(one, (bits >> 5) & 31) - 1.0f, FiveBitFloat(one, bits & 31) - 1.0f);
}

QC_Vector3f QC_RandUnitVector()
{
	return QC_UnitVectorFromRandBits(NextRandBits());
}

QC_Vector3f QC_UnitVectorFromRandBits(u32 aBits)
{
	const u32 bits = aBits & 0x7FFFu;
	const u32 two = 0x40000000u;
	QC_Vector3f v(FiveBitFloat(two, (bits >> 10) & 31) - 3.0f, FiveBitFloat(two, (bits >> 5) & 31) - 3.0f, FiveBitFloat(two, bits & 31) - 3.0f);
	const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
	// Each component is zero at k = 16, so only the bits 0x4210 get here; dividing by their length
	// would not give a direction.
	if (lengthSquared == 0.0f)
		return QC_Vector3f(1.0f, 0.0f, 0.0f);
	v *= 1.0f / QC_Sqrt(lengthSquared);
	return v;
}
