// The prop grid: which cell takes a prop, how a cell's rectangle grows with
// its props, and which props an area query finds.
#include "PLG_PropGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	// Distinct addresses stand for props; the grid never touches them.
	TVNO_GameObject* Prop(uintptr_t aNumber) { return reinterpret_cast<TVNO_GameObject*>(aNumber * 16); }

	struct InsertCase
	{
		const char* myName;
		f32 myX;
		f32 myZ;
		bool myListedFlag;
		s32 myCell;
	};
}

TEST(PLG_PropGrid, InsertFilesAPropInTheCellOfItsPositionAndRefusesPositionsOffTheGrid)
{
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	const InsertCase cases[] = {
		{"origin", 0.0f, 0.0f, true, 0},
		{"inside the first cell", 95.9f, 95.9f, true, 0},
		{"second column", 96.0f, 10.0f, true, 1},
		{"second row", 10.0f, 96.0f, true, 16},
		{"far x edge goes to the last column", 1536.0f, 10.0f, true, 15},
		{"far corner goes to the last cell", 1536.0f, 1536.0f, true, 255},
		{"past the far x edge", 1536.5f, 10.0f, false, -1},
		{"past the far z edge", 10.0f, 1536.5f, false, -1},
		{"before the origin", -0.5f, 10.0f, false, -1},
		{"not a number", nan, 10.0f, false, -1},
	};
	for (const InsertCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_PropGrid grid;
		EXPECT_EQ(grid.Insert(Prop(1), c.myX, 5.0f, c.myZ, 1.0f), c.myListedFlag);
		for (s32 i = 0; i < PLG_PropGrid::NUM_CELLS; ++i)
		{
			const PLG_PropGrid::Cell* cell = grid.GetCell(i);
			if (i == c.myCell)
			{
				ASSERT_NE(cell, nullptr);
				ASSERT_EQ(cell->myObjects.Count(), 1);
				EXPECT_EQ(cell->myObjects[0], Prop(1));
			}
			else
				EXPECT_EQ(cell, nullptr) << "cell " << i;
		}
	}
}

TEST(PLG_PropGrid, ACellGrowsToCoverItsPropsSoThatAQueryNearByFindsALargeProp)
{
	PLG_PropGrid grid;
	// A prop of radius 30 near the right edge of cell 0 reaches into cell 1.
	ASSERT_TRUE(grid.Insert(Prop(1), 90.0f, 0.0f, 50.0f, 30.0f));
	const PLG_PropGrid::Cell* cell = grid.GetCell(0);
	ASSERT_NE(cell, nullptr);
	EXPECT_FLOAT_EQ(cell->myX, 0.0f);
	EXPECT_FLOAT_EQ(cell->myZ, 0.0f);
	EXPECT_FLOAT_EQ(cell->myWidth, 120.0f);
	EXPECT_FLOAT_EQ(cell->myDepth, 96.0f);

	PLG_PropGrid::ObjectList found;
	(void)found.Init(4, 4);
	grid.Query(found, 118.0f, 50.0f, 1.0f);
	ASSERT_EQ(found.Count(), 1);
	EXPECT_EQ(found[0], Prop(1));
	// Touching counts: the square's left side lies on the cell's right side.
	grid.Query(found, 121.0f, 50.0f, 1.0f);
	EXPECT_EQ(found.Count(), 1);
	grid.Query(found, 121.5f, 50.0f, 1.0f);
	EXPECT_EQ(found.Count(), 0);
}

TEST(PLG_PropGrid, QueryEmptiesTheResultAndListsCellsInIndexOrderAndFindsNothingAroundACentreOffTheGrid)
{
	PLG_PropGrid grid;
	ASSERT_TRUE(grid.Insert(Prop(3), 100.0f, 0.0f, 100.0f, 1.0f));  // cell 17
	ASSERT_TRUE(grid.Insert(Prop(1), 10.0f, 0.0f, 10.0f, 1.0f));    // cell 0
	ASSERT_TRUE(grid.Insert(Prop(2), 20.0f, 0.0f, 10.0f, 1.0f));    // cell 0
	ASSERT_TRUE(grid.Insert(Prop(9), 1000.0f, 0.0f, 1000.0f, 1.0f)); // far away

	PLG_PropGrid::ObjectList found;
	(void)found.Init(4, 4);
	(void)found.Add(Prop(7));
	grid.Query(found, 96.0f, 96.0f, 10.0f);
	ASSERT_EQ(found.Count(), 3);
	EXPECT_EQ(found[0], Prop(1));
	EXPECT_EQ(found[1], Prop(2));
	EXPECT_EQ(found[2], Prop(3));

	// The square reaches well into the grid, but its centre lies outside.
	grid.Query(found, -0.5f, 10.0f, 50.0f);
	EXPECT_EQ(found.Count(), 0);

	grid.Clear();
	grid.Query(found, 96.0f, 96.0f, 2000.0f);
	EXPECT_EQ(found.Count(), 0);
	EXPECT_EQ(grid.GetCell(0), nullptr);
}
