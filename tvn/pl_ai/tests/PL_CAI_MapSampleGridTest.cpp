/*
 * Builds grids of 513 by 513 samples over maps of several extents, sorts the samples into
 * influence cells and checks that the cells share them out without a gap or an overlap. A second
 * test hands both factories sizes they refuse and counts the messages in the log.
 */
#include "PL_CAI_MapSampleGrid.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(PL_CAI_MapSampleGridTest, TheIndexListsEverySampleOnceAndTheFarEdgeFallsIntoTheLastCell)
{
	// A square map, and one twice as deep as wide: its cells are rectangles.
	const struct
	{
		f32 myExtentX;
		f32 myExtentZ;
		s32 myResolution;
	} cases[] = { {1539.0f, 1539.0f, 16}, {1000.0f, 2000.0f, 7}, {1539.0f, 1539.0f, 1} };
	// 513 is no multiple of 16 or 7, so the influence cells hold unequal numbers of samples: at
	// 1539 / 16 = 96.1875 a cell border falls between the sample centres 94.5 and 97.5. Resolution
	// 1 puts the whole map in a single cell.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myResolution);
		std::unique_ptr<PL_CAI_MapSampleGrid> grid = PL_CAI_MapSampleGrid::Create(c.myExtentX, c.myExtentZ);
		ASSERT_NE(grid, nullptr);
		ASSERT_EQ(grid->GetCount(), 263169);
		EXPECT_FLOAT_EQ(grid->GetCellWidth(), c.myExtentX / 513.0f);
		EXPECT_FLOAT_EQ(grid->GetCellDepth(), c.myExtentZ / 513.0f);
		// Sample i: row i / 513, column i mod 513, at the cell's centre.
		const s32 sample = 3 * 513 + 5;
		EXPECT_FLOAT_EQ(grid->GetPosition(sample).myX, 5.5f * grid->GetCellWidth());
		EXPECT_FLOAT_EQ(grid->GetPosition(sample).myZ, 3.5f * grid->GetCellDepth());

		std::unique_ptr<PL_CAI_InfluenceCellIndex> index = PL_CAI_InfluenceCellIndex::Create(c.myResolution, *grid);
		ASSERT_NE(index, nullptr);
		EXPECT_FLOAT_EQ(index->GetCellWidth(), c.myExtentX / f32(c.myResolution));
		EXPECT_FLOAT_EQ(index->GetCellDepth(), c.myExtentZ / f32(c.myResolution));
		std::vector<s32> seen(size_t(grid->GetCount()), 0);
		s64 total = 0;
		for (s32 row = 0; row < c.myResolution; ++row)
		{
			for (s32 column = 0; column < c.myResolution; ++column)
			{
				for (s32 i : index->GetCell(row, column))
				{
					ASSERT_GE(i, 0);
					ASSERT_LT(i, grid->GetCount());
					++seen[size_t(i)];
					// The sample lies inside the cell that lists it.
					EXPECT_EQ(s32(grid->GetPosition(i).myX / index->GetCellWidth()), column) << i;
					EXPECT_EQ(s32(grid->GetPosition(i).myZ / index->GetCellDepth()), row) << i;
				}
				total += s64(index->GetCell(row, column).size());
			}
		}
		EXPECT_EQ(total, 263169);
		// The total alone would also fit one sample listed twice and another left out; counting
		// the entries that are exactly 1 excludes that.
		EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 263169);
		const std::vector<s32>& last = index->GetCell(c.myResolution - 1, c.myResolution - 1);
		ASSERT_FALSE(last.empty());
		// The far corner is row 512, column 512: 512 * 513 + 512 = 263168.
		EXPECT_EQ(last.back(), 263168);
	}
}

TEST(PL_CAI_MapSampleGridTest, ANonPositiveExtentOrResolutionBuildsNothing)
{
	LogCapture log;
	EXPECT_EQ(PL_CAI_MapSampleGrid::Create(0.0f, 100.0f), nullptr);
	EXPECT_EQ(PL_CAI_MapSampleGrid::Create(100.0f, -1.0f), nullptr);
	std::unique_ptr<PL_CAI_MapSampleGrid> grid = PL_CAI_MapSampleGrid::Create(100.0f, 100.0f);
	ASSERT_NE(grid, nullptr);
	// The grid is a good one here, so the null can come from the resolution alone.
	EXPECT_EQ(PL_CAI_InfluenceCellIndex::Create(0, *grid), nullptr);
	EXPECT_EQ(log.CountContaining("is not positive"), 2);
	EXPECT_EQ(log.CountContaining("is below 1"), 1);
}
