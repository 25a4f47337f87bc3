/*
 * Checks how a set of ground darkening marks scores and sorts its marks, fades them over time and
 * thins itself out when crowded. Helpers place marks on the grid and hand them to a set; a test
 * then calls the ranking or the fading with an explicit time and reads the results off the marks.
 * Ranking reorders the set, so an index taken before it may name another mark afterwards, and
 * tests keep a pointer or recognise a mark by its size where that matters.
 */
#include "PL3D_DarkeningMarks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// A mark of the given size covering a 4 x 4 block at (x, z) of the
	// darkening grid, born at aBirth.
	GroundDarkeningMark* locMark(f32 aSize, s32 anX, s32 aZ, f32 aBirth, bool aBigFlag = false)
	{
		// The active flag, fade and fade start keep their constructed values, which the tests take
		// as active, whole and not fading.
		GroundDarkeningMark* mark = new GroundDarkeningMark();
		mark->mySize = aSize;
		mark->myRect[0] = anX;
		mark->myRect[1] = aZ;
		mark->myRect[2] = 4;
		mark->myRect[3] = 4;
		mark->myBirthTime = aBirth;
		mark->myBigFlag = aBigFlag ? 1 : 0;
		return mark;
	}

	// aCount active marks spread apart, with sizes that rank them: mark i has
	// size 30 - i, so later marks score higher.
	void locFill(GroundDarkeningMarkSet& aSet, s32 aCount)
	{
		// Eight marks to a row, 8 cells apart, so the 4 x 4 blocks never overlap and density is
		// the same for each. Size falls by 0.5 per mark: mark 39 has 10.5.
		for (s32 i = 0; i < aCount; ++i)
			aSet.myMarks.Add(locMark(30.0f - f32(i) * 0.5f, (i % 8) * 8, (i / 8) * 8, 0.0f));
	}

	s32 locCountActive(const GroundDarkeningMarkSet& aSet)
	{
		s32 count = 0;
		for (const GroundDarkeningMark* mark : aSet.myMarks)
			count += mark->myActiveFlag;
		return count;
	}
}

TEST(PL3D_DarkeningMarks, AFadeOutTakesTwoSecondsFromItsStart)
{
	GroundDarkeningMarkSet set;
	set.myMarks.Add(locMark(9.0f, 0, 0, 0.0f));
	set.myMarks[0]->myFadeStartTime = 10.0f;
	// Set by hand because this test never ranks, and ranking is what counts the active marks.
	set.myActiveCount = 1;
	// One of the two seconds has passed, so half the fade is left; at 12 the mark reaches zero,
	// turns inactive and leaves the count.
	set.FadeDarkeningMarks(11.0f);
	EXPECT_FLOAT_EQ(set.myMarks[0]->myFade, 0.5f);
	EXPECT_EQ(set.myMarks[0]->myActiveFlag, 1);
	set.FadeDarkeningMarks(12.0f);
	EXPECT_EQ(set.myMarks[0]->myActiveFlag, 0);
	EXPECT_FLOAT_EQ(set.myMarks[0]->myFade, 0.0f);
	EXPECT_EQ(set.myActiveCount, 0);
}

TEST(PL3D_DarkeningMarks, MarksWithoutAFadeStartStayWhole)
{
	GroundDarkeningMarkSet set;
	set.myMarks.Add(locMark(9.0f, 0, 0, 0.0f));
	set.FadeDarkeningMarks(100.0f);
	EXPECT_FLOAT_EQ(set.myMarks[0]->myFade, 1.0f);
	EXPECT_EQ(set.myMarks[0]->myActiveFlag, 1);
}

TEST(PL3D_DarkeningMarks, ScoresFollowDensityAgeSizeBigAndFade)
{
	struct Case
	{
		const char* myName;
		f32 mySize;
		bool myBigFlag;
		bool myActiveFlag;
		f32 myFade;
		f32 myBirth;
		f32 myScore;
	};
	// One mark alone: each covered cell counts 1, so density = 2.
	const Case cases[] = {
		{"big, aged 100 s, size 9", 9.0f, true, true, 1.0f, 0.0f, 0.0f + 10.0f - 9.0f - 10.0f},
		{"small, aged 8 s, size 3", 3.0f, false, true, 1.0f, 92.0f, 2.0f + 2.0f - 3.0f},
		{"half faded", 3.0f, false, true, 0.5f, 92.0f, (2.0f + 2.0f - 3.0f) * 1.5f},
	};
	for (const Case& c : cases)
	{
		GroundDarkeningMarkSet set;
		GroundDarkeningMark* mark = locMark(c.mySize, 0, 0, c.myBirth, c.myBigFlag);
		mark->myActiveFlag = c.myActiveFlag ? 1 : 0;
		mark->myFade = c.myFade;
		set.myMarks.Add(mark);
		set.RankDarkeningMarks(100.0f);
		EXPECT_FLOAT_EQ(mark->myScore, c.myScore) << c.myName;
	}
}

TEST(PL3D_DarkeningMarks, AnInactiveMarkScoresAThousandHigherAndCountsNoCells)
{
	GroundDarkeningMarkSet set;
	set.myMarks.Add(locMark(3.0f, 0, 0, 100.0f));
	set.myMarks.Add(locMark(3.0f, 0, 0, 100.0f));
	set.myMarks[1]->myActiveFlag = 0;
	set.RankDarkeningMarks(100.0f);
	// The active mark is alone on its cells; the inactive one reads them.
	EXPECT_FLOAT_EQ(set.myMarks[0]->myDensity, 2.0f);
	// The active mark scores 2 - 3 = -1 and this one 999, so sorting leaves both at their old
	// indices.
	EXPECT_FLOAT_EQ(set.myMarks[1]->myScore, 2.0f - 3.0f + 1000.0f);
	EXPECT_EQ(set.myActiveCount, 1);
}

TEST(PL3D_DarkeningMarks, ANarrowMarkHasDensityZero)
{
	for (s32 width : {0, 1})
	{
		GroundDarkeningMarkSet set;
		GroundDarkeningMark* mark = locMark(3.0f, 0, 0, 100.0f);
		mark->myRect[2] = width;
		set.myMarks.Add(mark);
		// A second mark of normal width covers the same cells, so the zero density comes from the
		// width and not from empty ground.
		set.myMarks.Add(locMark(3.0f, 0, 0, 100.0f));
		set.RankDarkeningMarks(100.0f);
		EXPECT_EQ(mark->myDensity, 0.0f) << width;
		EXPECT_FALSE(std::isnan(mark->myScore)) << width;
	}
}

TEST(PL3D_DarkeningMarks, RankingSortsByScoreAscending)
{
	GroundDarkeningMarkSet set;
	locFill(set, 10);
	set.RankDarkeningMarks(0.0f);
	for (s32 i = 1; i < set.myMarks.Count(); ++i)
		EXPECT_LE(set.myMarks[i - 1]->myScore, set.myMarks[i]->myScore);
}

TEST(PL3D_DarkeningMarks, CrowdedSetsFadeOneAndSwitchOffTheSurplus)
{
	struct Case
	{
		s32 myActive;
		bool myInactiveAtEnd;
		s32 myActiveAfter;
		s32 myFadesStarted;
	};
	// With 25 active marks the last-ranked one is switched off, unless an inactive mark already
	// holds the end of the ranking. At 40 one is switched off and another starts to fade; at 45
	// five go at once, leaving 40, and still only one fade starts.
	const Case cases[] = {
		{19, false, 19, 0},
		{25, true, 25, 0},
		{25, false, 24, 0},
		{40, false, 39, 1},
		{45, false, 40, 1},
	};
	for (const Case& c : cases)
	{
		GroundDarkeningMarkSet set;
		locFill(set, c.myActive);
		if (c.myInactiveAtEnd)
		{
			GroundDarkeningMark* mark = locMark(3.0f, 200, 200, 0.0f);
			mark->myActiveFlag = 0;
			set.myMarks.Add(mark);
		}
		set.RankDarkeningMarks(50.0f);
		EXPECT_EQ(set.myActiveCount, c.myActiveAfter) << c.myActive;
		EXPECT_EQ(locCountActive(set), c.myActiveAfter) << c.myActive;
		s32 fades = 0;
		// A fade start of zero or more means a fade was begun; marks that are not fading hold a
		// negative time.
		for (const GroundDarkeningMark* mark : set.myMarks)
			fades += mark->myFadeStartTime >= 0.0f;
		EXPECT_EQ(fades, c.myFadesStarted) << c.myActive;
	}
}

TEST(PL3D_DarkeningMarks, FortyActiveMarksFadeTheHighestScoringOneNotYetFading)
{
	GroundDarkeningMarkSet set;
	locFill(set, 40);
	// The smallest mark scores highest; it already fades.
	set.myMarks[39]->myFadeStartTime = 49.0f;
	set.myMarks[39]->myFade = 0.9f;
	set.RankDarkeningMarks(50.0f);
	s32 started = 0;
	for (const GroundDarkeningMark* mark : set.myMarks)
	{
		// The fade starts at the time given to the ranking, which tells the new fade from the one
		// begun at 49. Mark 39 is passed over, so mark 38 of size 11 is expected.
		if (mark->myFadeStartTime == 50.0f)
		{
			++started;
			EXPECT_FLOAT_EQ(mark->mySize, 30.0f - 38 * 0.5f);
		}
	}
	EXPECT_EQ(started, 1);
}

TEST(PL3D_DarkeningMarks, ASmallActiveMarkSetsTheSmallMarkByte)
{
	const struct
	{
		f32 mySize;
		bool myActiveFlag;
		// The limit is strict: size 10 no longer counts as small, and an inactive mark of size 9
		// does not set the byte.
		u8 myExpected;
	} cases[] = {{9.0f, true, 1}, {10.0f, true, 0}, {12.0f, true, 0}, {9.0f, false, 0}};
	for (const auto& c : cases)
	{
		GroundDarkeningMarkSet set;
		set.myMarks.Add(locMark(c.mySize, 0, 0, 0.0f));
		set.myMarks[0]->myActiveFlag = c.myActiveFlag ? 1 : 0;
		set.RankDarkeningMarks(0.0f);
		EXPECT_EQ(set.mySmallMarkFlag, c.myExpected) << c.mySize;
	}
}

TEST(PL3D_DarkeningMarks, CraterSizesRoundDownToMultiplesOfThree)
{
	// Rounding down alone would give 0 for radius 1, so 3 is also the smallest size.
	EXPECT_FLOAT_EQ(GroundDarkeningMark::SizeForRadius(1.0f), 3.0f);
	EXPECT_FLOAT_EQ(GroundDarkeningMark::SizeForRadius(8.9f), 6.0f);
	EXPECT_FLOAT_EQ(GroundDarkeningMark::SizeForRadius(9.0f), 9.0f);
}
