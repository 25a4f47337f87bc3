// The sun's visibility factor from its two pixel counts and the clouds'
// cover, and a flare's level, strength and shimmer.
#include "TV3D_Sun.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TV3D_SunTest, TheVisibilityFactorFromThePixelCountsAndTheCloudsCover)
{
	struct Case
	{
		s32 myFull;
		s32 myOccluded;
		f32 myPrevious;
		f32 myExtra;
		f32 mySeconds;
		f32 myFactor;
		f32 myExtraAfter;
	};
	const Case cases[] = {
		{1000, 800, 0.0f, 0.25f, 0.01f, 0.6f, 0.25f},
		{1000, 1000, 0.0f, 0.0f, 0.01f, 1.0f, 0.0f},
		// No reference pixels: the factor falls by the frame's length.
		{0, 0, 0.5f, 0.0f, 0.1f, 0.4f, 0.0f},
		{0, 0, 0.05f, 0.0f, 0.1f, 0.0f, 0.0f},
		// The cover is clamped to 0..1 and kept so.
		{1000, 500, 0.0f, 1.5f, 0.01f, 0.0f, 1.0f},
		{1000, 500, 0.0f, -0.5f, 0.01f, 0.5f, 0.0f},
	};
	for (const Case& c : cases)
	{
		f32 extra = c.myExtra;
		EXPECT_NEAR(TV3D_Sun::ComputeVisibility(c.myFull, c.myOccluded, c.myPrevious, extra, c.mySeconds), c.myFactor,
			1e-6f)
			<< c.myFull << " " << c.myOccluded << " " << c.myPrevious;
		EXPECT_EQ(extra, c.myExtraAfter);
	}
	// A pending count reads 0 without asking the renderer.
	EXPECT_EQ(TV3D_Sun::ReadCount(3, -1), 0);
}

// Low limit 0.2, high 1.0, visibility 0.6: target 0.5; grow speed 30 moves
// 30 % of the way in 10 ms and the whole way in 40 ms.
TEST(TV3D_SunTest, AFlaresLevelMovesTowardsItsTargetAndShimmers)
{
	TV3D_Sun::SunObject flare(nullptr);
	EXPECT_GE(flare.myShimmerSpeed, 12.0f);
	EXPECT_LE(flare.myShimmerSpeed, 13.5f);
	EXPECT_GE(flare.myShimmerPhase, 0.0f);
	EXPECT_LE(flare.myShimmerPhase, 40.96f);
	flare.myShimmerMagnitude = 0.0f;
	flare.myExponent = 2.0f;
	flare.myDazzleFactor = 0.5f;
	f32 strength = flare.Step(0.6f, 0.0f, 0.01f);
	EXPECT_NEAR(flare.myLevel, 0.15f, 1e-6f);
	EXPECT_NEAR(strength, 0.15f * 0.15f, 1e-6f);
	strength = flare.Step(0.6f, 0.8f, 0.04f);
	EXPECT_NEAR(flare.myLevel, 0.5f, 1e-6f);
	EXPECT_NEAR(strength, 0.25f * (0.5f * 0.8f + 1.0f), 1e-6f);
	// Decaying with its own speed; below the low limit the target is 0.
	flare.myDecaySpeed = 10.0f;
	(void)flare.Step(0.1f, 0.0f, 0.05f);
	EXPECT_NEAR(flare.myLevel, 0.25f, 1e-6f);
	// With a shimmer the strength stays within its magnitude.
	flare.myShimmerMagnitude = 0.4f;
	flare.myLevel = 1.0f;
	flare.myExponent = 1.0f;
	for (s32 i = 0; i < 50; ++i)
	{
		strength = flare.Step(1.0f, 0.0f, 0.016f);
		EXPECT_GE(strength, 1.0f - 0.4f);
		EXPECT_LE(strength, 1.0f + 0.4f);
		EXPECT_LT(flare.myShimmerPhase, 6.2831854820251465f);
	}
}
