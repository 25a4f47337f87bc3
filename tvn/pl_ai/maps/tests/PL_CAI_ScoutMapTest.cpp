// The scout map's totals, what a reveal resets and what an average reads.
#include "PL_CAI_ScoutMap.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

namespace
{
	// Four by four cells of 10 x 10 over a 40 x 40 map, full value 10.
	PL_CAI_ScoutMap locScoutMap()
	{
		PL_CAI_ScoutMap map;
		EXPECT_TRUE(map.Init(4, 10.0f, 40.0f, 40.0f));
		return map;
	}

	f32 locScoutSum(const PL_CAI_ScoutMap& aMap)
	{
		f32 sum = 0.0f;
		for (s32 i = 0; i < aMap.GetResolution() * aMap.GetResolution(); ++i)
			sum += aMap.GetCell(i);
		return sum;
	}

	// The flat indices of the cells at the full value.
	std::set<s32> locScoutFull(const PL_CAI_ScoutMap& aMap)
	{
		std::set<s32> full;
		for (s32 i = 0; i < aMap.GetResolution() * aMap.GetResolution(); ++i)
			if (aMap.GetCell(i) == aMap.GetFullValue())
				full.insert(i);
		return full;
	}
}

TEST(PL_CAI_ScoutMapTest, TheTotalFollowsEveryDecayAndReveal)
{
	PL_CAI_ScoutMap map = locScoutMap();
	EXPECT_EQ(map.GetTotal(), 160.0f);
	EXPECT_EQ(map.GetCellWidth(), 10.0f);
	map.Decay();
	EXPECT_EQ(map.GetTotal(), 144.0f);
	EXPECT_EQ(map.GetTotalAfterDecay(), 144.0f);
	EXPECT_EQ(map.GetCell(5), 9.0f);
	map.Decay();
	map.Reveal(15.0f, 15.0f, 1.0f);
	EXPECT_EQ(map.GetTotal(), locScoutSum(map));
	EXPECT_EQ(map.GetTotal(), 128.0f + 4 * 2.0f);
}

TEST(PL_CAI_ScoutMapTest, ARevealResetsTheBlockAroundItsCellAndNeverWrapsIntoTheNextRow)
{
	struct Case
	{
		const char* myName;
		f32 myX;
		f32 myZ;
		f32 myRadius;
		std::set<s32> myFull;
	};
	const Case cases[] = {
		// Offsets -1 and 0 on both axes.
		{"small radius", 15.0f, 15.0f, 5.0f, {0, 1, 4, 5}},
		{"two cells of radius", 15.0f, 15.0f, 20.0f, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
		// Column 3 of row 1: column 4 would be row 2's first cell.
		{"right edge", 35.0f, 15.0f, 20.0f, {1, 2, 3, 5, 6, 7, 9, 10, 11}},
		// Column -1 of row 1 would be row 0's last cell.
		{"left edge", 5.0f, 15.0f, 5.0f, {0, 4}},
		{"off the map", 45.0f, 15.0f, 20.0f, {}},
		{"far off the map", -1.0e30f, 15.0f, 1.0e30f, {}},
	};
	for (const Case& c : cases)
	{
		PL_CAI_ScoutMap map = locScoutMap();
		map.Decay();
		map.Reveal(c.myX, c.myZ, c.myRadius);
		EXPECT_EQ(locScoutFull(map), c.myFull) << c.myName;
		EXPECT_EQ(map.GetTotal(), locScoutSum(map)) << c.myName;
	}
}

TEST(PL_CAI_ScoutMapTest, AnAverageCountsTheCellsWhoseCentresAreInReach)
{
	PL_CAI_ScoutMap map = locScoutMap();
	map.Decay();
	map.Decay();
	map.Reveal(5.0f, 5.0f, 1.0f);
	struct Case
	{
		const char* myName;
		f32 myX;
		f32 myZ;
		f32 myRadius;
		f32 myAverage;
	};
	const Case cases[] = {
		{"one revealed cell", 5.0f, 5.0f, 1.0f, 10.0f},
		{"its four neighbours' centres", 10.0f, 10.0f, 7.1f, 8.5f},
		{"an old cell", 35.0f, 35.0f, 1.0f, 8.0f},
		{"no centre in reach", 10.0f, 10.0f, 1.0f, 0.0f},
		{"off the map", -15.0f, 5.0f, 30.0f, 0.0f},
		{"past the right edge", 45.0f, 5.0f, 30.0f, 0.0f},
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(map.GetAverage(c.myX, c.myZ, c.myRadius), c.myAverage) << c.myName;
}

TEST(PL_CAI_ScoutMapTest, AMapOfNoCellsOrTooManyIsRefused)
{
	const s32 resolutions[] = {0, -3, 32768};
	for (const s32 n : resolutions)
	{
		LogCapture log;
		PL_CAI_ScoutMap map;
		EXPECT_FALSE(map.Init(n, 1.0f, 100.0f, 100.0f)) << n;
		EXPECT_TRUE(log.Contains("no scout map")) << n;
		EXPECT_EQ(map.GetAverage(1.0f, 1.0f, 5.0f), 0.0f);
		map.Reveal(1.0f, 1.0f, 5.0f);
		EXPECT_EQ(map.GetTotal(), 0.0f);
	}
	// Without a match's map there is nothing to lay the cells over.
	LogCapture log;
	EXPECT_EQ(PL_CAI_ScoutMap::Create(4, 1.0f, nullptr), nullptr);
}

TEST(PL_CAI_ScoutMapTest, AnAverageAskedBeforeTheCellsChangeIsWorkedOutAnewAfter)
{
	struct Case
	{
		const char* myName;
		void (*myChange)(PL_CAI_ScoutMap&);
	};
	const Case cases[] = {
		{"decay", [](PL_CAI_ScoutMap& aMap) { aMap.Decay(); }},
		{"reveal", [](PL_CAI_ScoutMap& aMap) { aMap.Reveal(15.0f, 15.0f, 1.0f); }},
		{"restore", [](PL_CAI_ScoutMap& aMap) { EXPECT_TRUE(aMap.Restore(std::vector<f32>(16, 2.0f), 32.0f, 0, 32.0f)); }},
		{"init", [](PL_CAI_ScoutMap& aMap) { EXPECT_TRUE(aMap.Init(4, 3.0f, 40.0f, 40.0f)); }},
	};
	for (const Case& c : cases)
	{
		// Both maps have decayed once and differ only in the question asked
		// before the change.
		PL_CAI_ScoutMap asked = locScoutMap();
		PL_CAI_ScoutMap fresh = locScoutMap();
		asked.Decay();
		fresh.Decay();
		EXPECT_FLOAT_EQ(asked.GetAverage(10.0f, 10.0f, 7.1f), 9.0f) << c.myName;
		c.myChange(asked);
		c.myChange(fresh);
		EXPECT_EQ(asked.GetAverage(10.0f, 10.0f, 7.1f), fresh.GetAverage(10.0f, 10.0f, 7.1f)) << c.myName;
		EXPECT_NE(asked.GetAverage(10.0f, 10.0f, 7.1f), 9.0f) << c.myName;
	}
}
