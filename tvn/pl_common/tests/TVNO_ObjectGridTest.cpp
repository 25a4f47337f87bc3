// The map's grid of ground-height objects: which cells list an object, the
// cell of a point, the cells along a segment and removal.
#include "TVNO_ObjectGrid.h"

#include "QC_Matrix44.h"
#include "TVNO_GetYObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// 48 cells of 10 units a side from (0, 0).
	const float locSide = 470.0f;

	// The 20 x 8 deck (see tools/fixtures/ground_reference.py) at a position.
	TVNO_GetYObject* PlaceDeck(float anX, float aZ)
	{
		QC_Matrix44 transform;
		transform.m[3][0] = anX;
		transform.m[3][2] = aZ;
		return TVNO_GetYObject::CreateInstance(transform, (std::string(TVN_GROUND_FIXTURES) + "/deck.lwo").c_str());
	}

	bool Lists(const TVNO_ObjectGrid::ObjectList* aList, const TVNO_GetYObject* anObject)
	{
		for (s32 i = 0; aList && i < aList->Count(); ++i)
		{
			if (aList->GetData()[i] == anObject)
				return true;
		}
		return false;
	}
}

TEST(TVNO_ObjectGrid, AnObjectIsListedInEveryCellItsBoundsOverlap)
{
	TVNO_ObjectGrid grid;
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, locSide, locSide));
	TVNO_GetYObject* deck = PlaceDeck(100.0f, 200.0f); // x 90 to 110, z 196 to 204
	ASSERT_NE(deck, nullptr);
	grid.Add(deck);
	EXPECT_EQ(deck->GetCellRange(), (QM_GridCellRange{9, 19, 11, 20}));

	const struct
	{
		float myX;
		float myZ;
		bool myListedFlag;
	} cases[] = {
		{91.0f, 197.0f, true},
		{115.0f, 205.0f, true},  // the bounds reach into these cells
		{100.0f, 215.0f, false}, // a cell further on
		{85.0f, 200.0f, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Lists(grid.GetCellObjects(c.myX, c.myZ), deck), c.myListedFlag) << c.myX << ", " << c.myZ;

	grid.Remove(deck);
	EXPECT_EQ(deck->GetCellRange(), QM_GridFrame::ourEmptyRange);
	EXPECT_FALSE(Lists(grid.GetCellObjects(100.0f, 200.0f), deck));
	TVNO_GetYObject::DeleteInstance(deck);
}

TEST(TVNO_ObjectGrid, PointsOutsideTheGridHaveNoCell)
{
	TVNO_ObjectGrid grid;
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, locSide, locSide));
	const struct
	{
		float myX;
		float myZ;
		bool myCellFlag;
	} cases[] = {
		{0.0f, 0.0f, true},
		{479.9f, 479.9f, true}, // the last cell starts at the maximum
		{-0.5f, 10.0f, false},  // less than a cell before the origin
		{10.0f, -0.5f, false},
		{480.0f, 10.0f, false},
		{10.0f, 1e30f, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(grid.GetCellObjects(c.myX, c.myZ) != nullptr, c.myCellFlag) << c.myX << ", " << c.myZ;

	TVNO_ObjectGrid unset;
	EXPECT_EQ(unset.GetCellObjects(10.0f, 10.0f), nullptr);
}

TEST(TVNO_ObjectGrid, ASegmentCollectsTheObjectsOfTheCellsItCrossesOnce)
{
	TVNO_ObjectGrid grid;
	ASSERT_TRUE(grid.Init(0.0f, 0.0f, locSide, locSide));
	TVNO_GetYObject* near = PlaceDeck(100.0f, 200.0f);
	TVNO_GetYObject* far = PlaceDeck(400.0f, 50.0f);
	TVNO_GetYObject* outside = PlaceDeck(-500.0f, -500.0f);
	ASSERT_TRUE(near && far && outside);
	grid.Add(near);
	grid.Add(far);
	grid.Add(outside);
	EXPECT_EQ(outside->GetCellRange(), QM_GridFrame::ourEmptyRange);

	const struct
	{
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		bool myNearFlag;
		bool myFarFlag;
	} cases[] = {
		{{50.0f, 0.0f, 200.0f}, {150.0f, 0.0f, 200.0f}, true, false},       // across the near deck's cells
		{{100.0f, 0.0f, 100.0f}, {100.0f, 0.0f, 300.0f}, true, false},      // along z
		{{-200.0f, 0.0f, 200.0f}, {600.0f, 0.0f, 200.0f}, true, false},     // ends outside the grid
		{{80.0f, 0.0f, 220.0f}, {420.0f, 0.0f, 40.0f}, true, true},         // from one to the other
		{{0.0f, 0.0f, 400.0f}, {400.0f, 0.0f, 400.0f}, false, false},
	};
	for (const auto& c : cases)
	{
		TVNO_ObjectGrid::ObjectList found;
		ASSERT_TRUE(found.Init(4, 4));
		grid.CollectAlongSegment(c.myStart, c.myEnd, found);
		EXPECT_EQ(Lists(&found, near), c.myNearFlag) << c.myStart.x << ", " << c.myStart.z;
		EXPECT_EQ(Lists(&found, far), c.myFarFlag) << c.myStart.x << ", " << c.myStart.z;
		EXPECT_FALSE(Lists(&found, outside));
		for (s32 i = 0; i < found.Count(); ++i)
		{
			for (s32 j = i + 1; j < found.Count(); ++j)
				EXPECT_NE(found.GetData()[i], found.GetData()[j]);
		}
	}
	grid.Remove(near);
	grid.Remove(far);
	grid.Remove(outside);
	TVNO_GetYObject::DeleteInstance(near);
	TVNO_GetYObject::DeleteInstance(far);
	TVNO_GetYObject::DeleteInstance(outside);
}
