// Expected values come from tools/fixtures/hash_reference.py, written from the
// generators' rules independently of this code.
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <ctime>
#include <thread>
#include <vector>

namespace
{
	// Float results are stored as bit patterns so that the comparison is exact to the last bit;
	// 0x3F4B0C88 is about 0.79316.
	const u32 ourSeed12345Floats[] = {
		0x3F4B0C88u, 0x3EE02794u, 0x3EA791C0u, 0x3E6D3B18u, 0x3F7DBC1Cu, 0x3F21631Au, 0x3EC5156Cu,
		0x3EE79C08u, 0x3F3E1C56u, 0x3F0E9F86u, 0x3F323C2Au, 0x3DA680C0u, 0x3F5CDBE2u, 0x3EE5BD6Cu,
	};
	const u32 ourSeedAllOnesFloats[] = {0x3EC600C8u, 0x3D473940u, 0x3F3C4CACu, 0x3E992194u, 0x3F1E4AAAu, 0x3F2B4D46u};

	u32 DrawBits(float aValue) { return std::bit_cast<u32>(aValue); }
}

TEST(QC_Random, SeededSequenceMatchesTheReference)
{
	QC_Random::Seed(12345);
	for (std::size_t i = 0; i < QC_ArraySize(ourSeed12345Floats); ++i)
		EXPECT_EQ(DrawBits(QC_Random::GetFloat()), ourSeed12345Floats[i]) << "draw " << i;

	// These are the same draws as the floats above, scaled by 32767 and cut to whole numbers:
	// 0.79316 * 32767 is about 25989.5, giving 25989. Both calls must therefore advance the
	// sequence alike.
	const s32 int15[] = {25989, 14345, 10724, 7591, 32477, 20656, 12612, 14822};
	QC_Random::Seed(12345);
	for (std::size_t i = 0; i < QC_ArraySize(int15); ++i)
		EXPECT_EQ(QC_Random::GetInt15(), int15[i]) << "draw " << i;
}

TEST(QC_Random, SeedZeroActsAsAllOnes)
{
	for (u32 seed : {0u, 0xFFFFFFFFu})
	{
		QC_Random::Seed(seed);
		for (std::size_t i = 0; i < QC_ArraySize(ourSeedAllOnesFloats); ++i)
			EXPECT_EQ(DrawBits(QC_Random::GetFloat()), ourSeedAllOnesFloats[i]) << "seed " << seed << ", draw " << i;
	}
}

// The seed is not reported, so the test records the time on both sides of the draws and tries
// every second in between. A new thread is needed because the main thread may already have been
// seeded.
TEST(QC_Random, FirstDrawOnAThreadSeedsFromTheCalendarTime)
{
	std::time_t before = 0;
	std::time_t after = 0;
	u32 firstDraws[3] = {};
	std::thread worker([&] {
		before = std::time(nullptr);
		for (u32& draw : firstDraws)
			draw = DrawBits(QC_Random::GetFloat());
		after = std::time(nullptr);
	});
	worker.join();

	bool matchedFlag = false;
	for (std::time_t second = before; second <= after && !matchedFlag; ++second)
	{
		QC_Random::Seed(static_cast<u32>(second));
		// All three draws must match for a second to count. The sequence is seeded anew for each
		// candidate, so stopping at the first mismatch does no harm.
		matchedFlag = true;
		for (u32 draw : firstDraws)
			matchedFlag = matchedFlag && DrawBits(QC_Random::GetFloat()) == draw;
	}
	EXPECT_TRUE(matchedFlag);
}

TEST(QC_Random, EachThreadKeepsItsOwnSequence)
{
	QC_Random::Seed(12345);
	for (s32 i = 0; i < 3; ++i)
		(void)QC_Random::GetFloat();
	// The other thread takes 50 draws from the same seed. If the state were shared, the next draw
	// here would not be the fourth of the sequence, at index 3.
	std::thread other([] {
		QC_Random::Seed(12345);
		for (s32 i = 0; i < 50; ++i)
			(void)QC_Random::GetFloat();
	});
	other.join();
	EXPECT_EQ(DrawBits(QC_Random::GetFloat()), ourSeed12345Floats[3]);
}

TEST(QC_Random, SetStateContinuesFromTheSavedStateAndRefusesBadIndices)
{
	QC_Random::Seed(12345);
	(void)QC_Random::GetFloat();
	// Saved after one draw, which is why the comparison below starts at index 1. Seeding with 99
	// in between proves that the values come from the restored state.
	const QC_Random::State saved = QC_Random::GetState();
	QC_Random::Seed(99);
	ASSERT_TRUE(QC_Random::SetState(saved));
	for (std::size_t i = 1; i < QC_ArraySize(ourSeed12345Floats); ++i)
		EXPECT_EQ(DrawBits(QC_Random::GetFloat()), ourSeed12345Floats[i]) << "draw " << i;

	// Each index is tried both too large, at 11, and negative, while the other one stays in range,
	// so both have to be checked.
	const s32 badIndices[][2] = {{11, 7}, {0, 11}, {-2, 0}, {3, -1}};
	for (const auto& indices : badIndices)
	{
		QC_Random::State bad = saved;
		bad.myIndex = indices[0];
		bad.mySecondIndex = indices[1];
		// The fresh seed differs from the saved state by one draw, so a refused state that was
		// partly copied would change the first value.
		QC_Random::Seed(12345);
		EXPECT_FALSE(QC_Random::SetState(bad)) << indices[0] << ", " << indices[1];
		EXPECT_EQ(DrawBits(QC_Random::GetFloat()), ourSeed12345Floats[0]) << "the state is kept";
	}
}

TEST(QC_Rand15, GetRandSeedContinuesTheSequence)
{
	QC_SeedRand(1);
	(void)QC_Rand15();
	const u32 seed = QC_GetRandSeed();
	const s32 next = QC_Rand15();
	// Another seed goes in first, so the match below can only come from the seed that was read
	// back.
	QC_SeedRand(5);
	QC_SeedRand(seed);
	EXPECT_EQ(QC_Rand15(), next);
}

TEST(QC_Rand15, FollowsTheClassicSequencesFromSeedsZeroAndOne)
{
	const struct
	{
		u32 seed;
		s32 values[8];
	} cases[] = {
		{0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}},
		{1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}},
	};
	for (const auto& c : cases)
	{
		QC_SeedRand(c.seed);
		for (s32 value : c.values)
			EXPECT_EQ(QC_Rand15(), value) << "seed " << c.seed;
		// A sequence of its own draws the same numbers, leaving the
		// process-wide seed alone.
		QC_SeedRand(c.seed);
		QC_Rand15Sequence sequence(c.seed);
		for (s32 value : c.values)
			EXPECT_EQ(sequence.Next(), value) << "seed " << c.seed;
		EXPECT_EQ(QC_GetRandSeed(), c.seed);
	}
}

TEST(QC_Rand15, EveryDrawingFunctionAdvancesTheSeedOnce)
{
	// From seed 1 the steps give 41, 18467, 6334, 26500, 19169, 15724.
	QC_SeedRand(1);
	// Each result uses one step: the floats take 41 and 18467, the two vectors 6334 and 26500, so
	// the final draw must be 19169. A vector that drew once per component would move it further
	// on.
	EXPECT_EQ(QC_RandFloat01(), 41.0f / 32768.0f);
	EXPECT_EQ(QC_RandFloat12(), 1.0f + 18467.0f / 32768.0f);
	(void)QC_RandVector01();
	(void)QC_RandUnitVector();
	EXPECT_EQ(QC_Rand15(), 19169);
}

TEST(QC_RandVectors, SplitTheFifteenBitsIntoThreeFiveBitComponents)
{
	// Each seed is chosen so that its next step gives the bits r.
	const struct
	{
		u32 r;
		u32 seed;
		s32 kx, ky, kz;
		u32 unitX, unitY, unitZ;
	} cases[] = {
		{0x4210, 0xA0C0F641u, 16, 16, 16, 0x3F800000u, 0x00000000u, 0x00000000u}, // zero before scaling
		{0x0000, 0xA170F641u, 0, 0, 0, 0xBF13CD3Au, 0xBF13CD3Au, 0xBF13CD3Au},
		{0x7FFF, 0xF01BF641u, 31, 31, 31, 0x3F13CD3Au, 0x3F13CD3Au, 0x3F13CD3Au},
		{0x0C43, 0x86AFF641u, 3, 2, 3, 0xBF100443u, 0xBF1B1848u, 0xBF100443u},
		{0x5A5A, 0xDB52F641u, 22, 18, 26, 0x3F01D0D1u, 0x3E2D166Cu, 0x3F585C07u},
	};
	for (const auto& c : cases)
	{
		QC_SeedRand(c.seed);
		EXPECT_EQ(QC_Rand15(), static_cast<s32>(c.r)) << std::hex << c.r;

		QC_SeedRand(c.seed);
		const QC_Vector3f v = QC_RandVector01();
		// Dividing by 32 keeps each component below 1, with 31 / 32 as the largest.
		EXPECT_EQ(v, QC_Vector3f(c.kx / 32.0f, c.ky / 32.0f, c.kz / 32.0f)) << std::hex << c.r;

		QC_SeedRand(c.seed);
		const QC_Vector3f u = QC_RandUnitVector();
		EXPECT_EQ(DrawBits(u.x), c.unitX) << std::hex << c.r;
		EXPECT_EQ(DrawBits(u.y), c.unitY) << std::hex << c.r;
		EXPECT_EQ(DrawBits(u.z), c.unitZ) << std::hex << c.r;
	}
}

TEST(QC_Rand15, ConcurrentDrawsEachTakeTheirOwnStep)
{
	const s32 threadCount = 4;
	// The lambda below uses this without capturing it, which works only while it is a constant
	// initialised with a constant.
	const s32 drawsPerThread = 50000;
	QC_SeedRand(777);
	std::vector<std::thread> threads;
	for (s32 t = 0; t < threadCount; ++t)
		threads.emplace_back([] {
			for (s32 i = 0; i < drawsPerThread; ++i)
				(void)QC_Rand15();
		});
	for (std::thread& thread : threads)
		thread.join();
	// This seed is shared by all threads, unlike the state of QC_Random. After 200000 concurrent
	// draws the next four values must equal those after 200000 draws in a row; two threads taking
	// the same step would leave the seed behind.
	s32 afterConcurrent[4];
	for (s32& value : afterConcurrent)
		value = QC_Rand15();

	QC_SeedRand(777);
	for (s32 i = 0; i < threadCount * drawsPerThread; ++i)
		(void)QC_Rand15();
	for (s32 value : afterConcurrent)
		EXPECT_EQ(value, QC_Rand15());
}
