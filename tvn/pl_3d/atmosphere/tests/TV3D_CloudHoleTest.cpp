// The cloud hole's phases and the cloud billboards' far-to-near order.
#include "TV3D_CloudHole.h"

#include <gtest/gtest.h>

namespace
{
	struct HoleStep
	{
		f32 myAge; // seconds after creation
		bool myAliveFlag;
		f32 myValues[3]; // radius, clearing, glow
	};
}

// Grow 4 s, hold 70 s, fade 10 s from (1, 0, 1) over (2000, 1, 0) to
// (200, 0, 0).
TEST(TV3D_CloudHoleTest, TheValuesFollowTheGrowHoldAndFadePhases)
{
	const HoleStep steps[] = {{2.0f, true, {1000.5f, 0.5f, 0.5f}}, {4.0f, true, {2000.0f, 1.0f, 0.0f}},
		{74.0f - 0.001f, true, {2000.0f, 1.0f, 0.0f}}, {79.0f, true, {1100.0f, 0.5f, 0.0f}},
		{84.0f, false, {200.0f, 0.0f, 0.0f}}, {90.0f, false, {200.0f, 0.0f, 0.0f}}};
	TV3D_CloudHole hole;
	hole.myGrowTime = 4.0f;
	hole.myHoldTime = 70.0f;
	hole.myFadeTime = 10.0f;
	const f32 start[3] = {1.0f, 0.0f, 1.0f};
	const f32 hold[3] = {2000.0f, 1.0f, 0.0f};
	const f32 end[3] = {200.0f, 0.0f, 0.0f};
	for (u32 i = 0; i < 3; ++i)
	{
		hole.myStartValues[i] = start[i];
		hole.myHoldValues[i] = hold[i];
		hole.myEndValues[i] = end[i];
	}
	hole.myVelocity[0] = 2.0f;
	for (const HoleStep& step : steps)
	{
		EXPECT_EQ(step.myAliveFlag, hole.Update(step.myAge - hole.myAge)) << step.myAge;
		EXPECT_NEAR(step.myValues[0], hole.myRadius, 0.05f) << step.myAge;
		EXPECT_NEAR(step.myValues[1], hole.myClearing, 1e-4f) << step.myAge;
		EXPECT_NEAR(step.myValues[2], hole.myGlow, 1e-4f) << step.myAge;
	}
	EXPECT_NEAR(180.0f, hole.myPosition[0], 1e-3f);
}

TEST(TV3D_CloudHoleTest, ARadiusThroughZeroStaysAboveIt)
{
	TV3D_CloudHole hole;
	hole.myGrowTime = 2.0f;
	hole.myStartValues[0] = -1.0f;
	hole.myHoldValues[0] = 1.0f;
	EXPECT_TRUE(hole.Update(1.0f));
	EXPECT_FLOAT_EQ(0.001f, hole.myRadius);
}

namespace
{
	struct OrderCase
	{
		f32 myFirst;
		f32 mySecond;
		f32 myFrontAfterSort; // distance of the billboard drawn first
	};
}

// After the sort a list holds its order unless a later billboard is more
// than 30 units farther than an earlier one: 100 before 120 or 130 stays,
// 100 before 131 puts 131 in front.
TEST(TV3D_CloudHoleTest, BillboardsSortFarToNearWithATolerance)
{
	const OrderCase cases[] = {{100.0f, 120.0f, 100.0f}, {100.0f, 130.0f, 100.0f}, {100.0f, 131.0f, 131.0f}, {130.0f, 100.0f, 130.0f},
		{120.0f, 100.0f, 120.0f}};
	for (const OrderCase& c : cases)
	{
		TV3D_CloudBillboard billboards[2];
		billboards[0].myDistance = c.myFirst;
		billboards[1].myDistance = c.mySecond;
		TV3D_SortCloudBillboards(billboards, 2);
		EXPECT_FLOAT_EQ(c.myFrontAfterSort, billboards[0].myDistance) << c.myFirst << " " << c.mySecond;
	}
}
