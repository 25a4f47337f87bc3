/*
 * Checks that removal by corners takes out all equal rectangles, ignoring the owner's value and
 * the order of the corners.
 */
#include "PL3D_RectList.h"

#include <gtest/gtest.h>

TEST(PL3D_RectList, RemovesEveryEqualRectangleGivenWithCornersInAnyOrder)
{
	PL3D_RectList list;
	list.myRects.Add({1.0f, 2.0f, 5.0f, 6.0f, 7});
	list.myRects.Add({0.0f, 0.0f, 1.0f, 1.0f, 8});
	list.myRects.Add({1.0f, 2.0f, 5.0f, 6.0f, 9}); // equal but for the owner's value
	list.myRects.Add({1.0f, 2.0f, 5.0f, 6.5f, 10});
	const f32 swapped[4] = {5.0f, 6.0f, 1.0f, 2.0f};
	PL3D_RectList::RemoveMatching(swapped, list);
	ASSERT_EQ(list.myRects.Count(), 2);
	// Removal fills a gap with the last rectangle, so order is not kept: 7, 8, 9, 10 becomes 10,
	// 8.
	EXPECT_EQ(list.myRects[0].myOwnerValue, 10);
	EXPECT_EQ(list.myRects[1].myOwnerValue, 8);
	const f32 mixed[4] = {1.0f, 6.5f, 5.0f, 2.0f};
	PL3D_RectList::RemoveMatching(mixed, list);
	ASSERT_EQ(list.myRects.Count(), 1);
	EXPECT_EQ(list.myRects[0].myOwnerValue, 8);
	const f32 absent[4] = {9.0f, 9.0f, 10.0f, 10.0f};
	PL3D_RectList::RemoveMatching(absent, list);
	EXPECT_EQ(list.myRects.Count(), 1);
}
