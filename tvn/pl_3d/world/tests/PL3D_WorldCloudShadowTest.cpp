// The cloud shadow's frame that the world hands to the water (and its shadow
// passes): the axes across the sun, the centre under the camera at most 100
// high and snapped to the shadow texture's texels along both axes, and a
// vertical sun, which has no axis across it, leaving the frame as it was.
#include "PL3D_World.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PL3D_WorldCloudShadowTest, TheFrameLiesAcrossTheSunOnTheShadowTexels)
{
	struct Case
	{
		f32 myCamera[3];
		f32 mySun[3];
		f32 myCentre[3];
		f32 myAxis1[3];
		f32 myAxis2[3];
	};
	// Worked by hand: a = normalize(-sun z, 0, sun x), b = sun x a; the
	// camera's height limited to 100, then o -= a fmod(o.a, 3.90625) and
	// o -= b fmod(o.b, 3.90625) (fmod keeps the sign of o.b).
	const Case cases[] = {
		{{10.0f, 250.0f, 7.0f}, {1.0f, -1.0f, 0.0f}, {9.375f, 99.375f, 3.90625f}, {0.0f, 0.0f, 1.0f}, {-1.0f, -1.0f, 0.0f}},
		{{20.0f, 60.0f, 30.0f}, {0.0f, -1.0f, -1.0f}, {19.53125f, 57.34375f, 32.65625f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 1.0f}},
	};
	for (const Case& test : cases)
	{
		f32 centre[3];
		f32 axis1[3];
		f32 axis2[3];
		ASSERT_TRUE(PL3D_World::ComputeCloudShadowFrame(test.myCamera, test.mySun, centre, axis1, axis2));
		for (s32 k = 0; k < 3; ++k)
		{
			EXPECT_NEAR(centre[k], test.myCentre[k], 1e-4f) << k;
			EXPECT_NEAR(axis1[k], test.myAxis1[k], 1e-6f) << k;
			EXPECT_NEAR(axis2[k], test.myAxis2[k], 1e-6f) << k;
		}
	}

	// The sun straight down: no axis across it (a division by zero would
	// hand the water NaN); the frame keeps its values.
	f32 centre[3] = {1.0f, 2.0f, 3.0f};
	f32 axis1[3] = {1.0f, 0.0f, 0.0f};
	f32 axis2[3] = {0.0f, 1.0f, 0.0f};
	EXPECT_FALSE(PL3D_World::ComputeCloudShadowFrame({5.0f, 50.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, centre, axis1, axis2));
	EXPECT_EQ(centre[0], 1.0f);
	EXPECT_EQ(axis1[0], 1.0f);
	EXPECT_EQ(axis2[1], 1.0f);
}
