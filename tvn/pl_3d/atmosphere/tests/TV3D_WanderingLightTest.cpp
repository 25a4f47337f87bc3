// The wandering light's point: along x = z up to just past 1000 and back to
// just below 0, again and again; still while the frame step is 0.
#include "TV3D_WanderingLight.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(TV3D_WanderingLight, GoesBackAndForthAlongTheDiagonalAndStandsStillWhilePaused)
{
	TV3D_WanderingLightPosition[0] = TV3D_WanderingLightPosition[1] = TV3D_WanderingLightPosition[2] = 0.0f;
	TV3D_WanderingLightDirection = 1.0f;
	const f32 step = 0.25f;
	f32 now = 0.0f;
	f32 highest = 0.0f;
	f32 lowest = 0.0f;
	s32 turns = 0;
	f32 previousDirection = 1.0f;
	// At 0.5 to 1.5 units a second three crossings of 1000 units take at
	// most 6000 s, 24000 frames.
	for (s32 frame = 0; frame < 40000 && turns < 3; ++frame)
	{
		now += step;
		TV3D_UpdateWanderingLight(now, step);
		ASSERT_EQ(TV3D_WanderingLightPosition[0], TV3D_WanderingLightPosition[2]) << frame;
		ASSERT_EQ(TV3D_WanderingLightPosition[1], 0.0f);
		highest = std::max(highest, TV3D_WanderingLightPosition[0]);
		lowest = std::min(lowest, TV3D_WanderingLightPosition[0]);
		if (TV3D_WanderingLightDirection != previousDirection)
			++turns;
		previousDirection = TV3D_WanderingLightDirection;
	}
	EXPECT_EQ(turns, 3) << "down at 1000, up at 0, down again";
	EXPECT_GT(highest, 1000.0f);
	EXPECT_LT(highest, 1000.0f + 1.5f * step);
	EXPECT_LT(lowest, 0.0f);
	EXPECT_GT(lowest, -1.5f * step);

	const f32 x = TV3D_WanderingLightPosition[0];
	TV3D_UpdateWanderingLight(now + 1.0f, 0.0f);
	EXPECT_EQ(TV3D_WanderingLightPosition[0], x);
	TV3D_WanderingLightPosition[0] = TV3D_WanderingLightPosition[2] = 0.0f;
	TV3D_WanderingLightDirection = 1.0f;
}
