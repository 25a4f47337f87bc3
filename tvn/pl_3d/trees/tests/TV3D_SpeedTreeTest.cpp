// The tree manager: one at a time, its fallback grid around the map, the
// overrides of old maps, the backlight and the wind constants of its frame
// update, and the forests' names.
#include "TV3D_SpeedTree.h"

#include "LogCapture.h"
#include "PL3D_Environment.h"
#include "PL3D_World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// Each test gets a new manager through the static ourInstance, so overrides or wind values set
	// by one test don't reach the next. The log capture lives as long as the fixture and also
	// takes what Create logs.
	class TV3D_SpeedTreeTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(TV3D_SpeedTree::Create()); }
		void TearDown() override { TV3D_SpeedTree::Destroy(); }

		LogCapture myLog;
	};
}

TEST_F(TV3D_SpeedTreeTest, OneManagerAtATimeUntilItIsDestroyed)
{
	TV3D_SpeedTree* first = TV3D_SpeedTree::ourInstance;
	ASSERT_NE(first, nullptr);
	// A second Create has to fail and leave the pointer alone; replacing it would strand everyone
	// who holds the first manager.
	EXPECT_FALSE(TV3D_SpeedTree::Create());
	EXPECT_EQ(TV3D_SpeedTree::ourInstance, first);
	TV3D_SpeedTree::Destroy();
	EXPECT_EQ(TV3D_SpeedTree::ourInstance, nullptr);
	// Proves that Destroy frees the slot, and leaves a live manager for TearDown to destroy.
	EXPECT_TRUE(TV3D_SpeedTree::Create());
}

TEST_F(TV3D_SpeedTreeTest, TheFallbackGridSurroundsTheMap)
{
	const TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	const f32 s = trees.GetMapSize(0);
	EXPECT_FLOAT_EQ(s, 1536.0f); // no map loaded
	struct Case
	{
		f32 myCoordinate;
		s32 myColumn;
	};
	// With s = 1536 the map's own column is 1, from 0 up to s. The -0.5 case needs rounding down:
	// cutting -0.5 / 1536 towards zero would put it in the map's column. 1e30 is too large for an
	// s32, so it must be limited before the conversion, and NaN must still give a valid column.
	const Case cases[] = {{-100.0f, 0}, {-2.0f * s, 0}, {0.0f, 1}, {1.5f * s, 2}, {5.0f * s, 2}, {-0.5f, 0}, {1e30f, 2},
		{std::nanf(""), 0}};
	for (const Case& c : cases)
		EXPECT_EQ(trees.GetFallbackColumn(c.myCoordinate, 0), c.myColumn) << c.myCoordinate;
	// The middle cell is the map; the others its neighbours.
	const PL3D_WorldCell* middle = trees.GetFallbackCell(700.0f, 700.0f);
	ASSERT_NE(middle, nullptr);
	EXPECT_FLOAT_EQ(middle->myCenter[0], 0.5f * s);
	EXPECT_FLOAT_EQ(middle->myRects[0][2], s);
	// Half the diagonal of the square cell: 1536 x 0.7071 is about 1086.1.
	EXPECT_NEAR(middle->myRadius, s * std::sqrt(0.5f), 1e-2f);
	// x = -10 falls in column 0, centred at -768; z = 3072 is limited to column 2, centred at
	// 2304.
	const PL3D_WorldCell* corner = trees.GetFallbackCell(-10.0f, 2.0f * s);
	EXPECT_FLOAT_EQ(corner->myCenter[0], -0.5f * s);
	EXPECT_FLOAT_EQ(corner->myCenter[2], 1.5f * s);
}

TEST_F(TV3D_SpeedTreeTest, AnOldMapKeepsNeutralOverridesAndTheDefaultBacklight)
{
	TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	// Set beforehand so that the check below sees the call clear it, not merely a default.
	trees.myOverrides.myOverrideBacklightFlag = true;
	TV3D_SpeedTree::SetOverridesFromZadivOrIce(nullptr, trees);
	EXPECT_TRUE(myLog.Contains("Set speedtree override values failed, OLD MAP FORMAT! Should work with new map format"))
		<< myLog.Joined();
	EXPECT_FALSE(trees.myOverrides.myOverrideBacklightFlag);
	f32 backlight[3];
	trees.GetBacklight(backlight);
	EXPECT_FLOAT_EQ(backlight[0], 0.5f);
	EXPECT_FLOAT_EQ(backlight[1], 0.5f);
	EXPECT_FLOAT_EQ(backlight[2], 0.0f);
	trees.myOverrides.myOverrideBacklightFlag = true;
	trees.myOverrides.myBackLightColor[0] = 1.0f;
	// The strength scales the colour: red 1.0 x 0.25 gives 0.25, and green stays 0 instead of the
	// default 0.5.
	trees.myOverrides.myBackLightStrength = 0.25f;
	trees.GetBacklight(backlight);
	EXPECT_FLOAT_EQ(backlight[0], 0.25f);
	EXPECT_FLOAT_EQ(backlight[1], 0.0f);
}

TEST_F(TV3D_SpeedTreeTest, TheFrameUpdateLimitsTheWind)
{
	TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	PL3D_Environment environment;
	// The environment is a global pointer to a local object here, so the old pointer goes back
	// before the test returns.
	PL3D_Environment* saved = PL3D_Environment::ourEnvironment;
	PL3D_Environment::ourEnvironment = &environment;
	struct Case
	{
		f32 myX, myZ, myStrength, myOverride;
		f32 myExpectedStrength, myExpectedX, myExpectedZ;
	};
	// A negative override means none. Row one limits 25 to 10; row two has no length to divide by
	// and falls back to the diagonal; row three takes 0.5 over the environment's 3 and scales (0,
	// -2) to unit length.
	const Case cases[] = {
		{1.0f, 0.0f, 25.0f, -1.0f, 10.0f, 1.0f, 0.0f},
		{0.0f, 0.0f, 3.0f, -1.0f, 3.0f, 0.70710677f, 0.70710677f}, // no direction
		{0.0f, -2.0f, 3.0f, 0.5f, 0.5f, 0.0f, -1.0f},
	};
	// One manager serves all rows, so each Update must work from its inputs and not from the
	// previous result.
	for (const Case& c : cases)
	{
		environment.myWindDirectionX = c.myX;
		environment.myWindDirectionZ = c.myZ;
		environment.myWindStrength = c.myStrength;
		trees.myWindStrengthOverride = c.myOverride;
		trees.Update();
		EXPECT_FLOAT_EQ(trees.myWindStrength, c.myExpectedStrength) << c.myStrength;
		EXPECT_NEAR(trees.myWindDirection[0], c.myExpectedX, 1e-5f) << c.myStrength;
		EXPECT_NEAR(trees.myWindDirection[2], c.myExpectedZ, 1e-5f) << c.myStrength;
	}
	// Without a world light the frame stays the identity.
	EXPECT_FLOAT_EQ(trees.myLightFrame.m[0][0], 1.0f);
	PL3D_Environment::ourEnvironment = saved;
}

TEST_F(TV3D_SpeedTreeTest, TheFrameUpdateTakesTheOverriddenAmbientAndShadowColours)
{
	TV3D_SpeedTree& trees = *TV3D_SpeedTree::ourInstance;
	PL3D_Environment environment;
	environment.myCurrent.myShadowFactor = 1.7f;
	PL3D_Environment* saved = PL3D_Environment::ourEnvironment;
	PL3D_Environment::ourEnvironment = &environment;
	// No world view and no override: black ambient, the environment's
	// shadow strength clamped, the shadow constant 1 - ambient.
	trees.Update();
	EXPECT_EQ(trees.myAmbientColorWord, 0xFF000000u);
	EXPECT_FLOAT_EQ(trees.myShadowStrength, 1.0f);
	EXPECT_FLOAT_EQ(trees.myShadowColorConstant[0], 1.0f);
	EXPECT_FLOAT_EQ(trees.myShadowColorConstant[3], 0.0f);
	// Overridden: the map's tree colours.
	trees.myOverrides.myOverrideLightingFlag = true;
	trees.myOverrides.myAmbientColor[0] = 1.0f;
	trees.myOverrides.myAmbientColor[2] = 2.0f; // clamped
	trees.myOverrides.myOverrideShadowsFlag = true;
	trees.myOverrides.myShadowFactor = 0.3f;
	trees.myOverrides.myShadowColor[1] = 0.25f;
	trees.Update();
	// Opaque, red 255, green 0, blue 255: unclamped, a blue of 2.0 would give 510, too much for
	// its byte.
	EXPECT_EQ(trees.myAmbientColorWord, 0xFFFF00FFu);
	EXPECT_FLOAT_EQ(trees.myShadowStrength, 0.3f);
	// With shadows overridden the constant is 1 - shadow colour: red 1 - 0 = 1, where 1 - ambient
	// would give 0, and green 1 - 0.25 = 0.75.
	EXPECT_FLOAT_EQ(trees.myShadowColorConstant[0], 1.0f);
	EXPECT_FLOAT_EQ(trees.myShadowColorConstant[1], 0.75f);
	PL3D_Environment::ourEnvironment = saved;
}
