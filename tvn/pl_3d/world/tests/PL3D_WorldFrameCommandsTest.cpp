// The world's colour, light and statistics commands through the real
// console on the loaded harbor.
#include "PL3D_WorldTestSupport.h"

#include "PL3D_Environment.h"
#include "PL3D_RoadPiece.h"
#include "PL3D_WorldConsole.h"

#include "QR_Light.h"
#include "QR_MainObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
	// Gives the commands an environment to write to and turns what they print into a string. The
	// environment and the tuning are reached through statics, so both are put back after each
	// test.
	class PL3D_WorldFrameCommandsTest : public PL3D_WorldTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldTest::SetUp();
			PL3D_Environment::ourEnvironment = &myEnvironment;
		}
		void TearDown() override
		{
			PL3D_WorldTest::TearDown();
			// Cleared only after the base has torn down, so the environment stays reachable until
			// then. The tuning returns to its defaults because commands such as
			// Autolod.myUnitScale change it for the whole process.
			PL3D_Environment::ourEnvironment = nullptr;
			PL3D_RenderTuning::ourTuning = PL3D_RenderTuning();
		}

		// Runs a command line and answers what the console printed for it.
		std::string Run(const char* aLine)
		{
			// Output from earlier commands stays in the console, so only lines from this count on
			// belong to this command. They are joined without a separator.
			const s32 first = myConsole.GetOutputLineCount();
			myConsole.ExecCommand(aLine, false);
			std::string text;
			for (s32 i = first; i < myConsole.GetOutputLineCount(); ++i)
				text += myConsole.GetOutputLine(i);
			return text;
		}

		PL3D_Environment myEnvironment;
	};
}

TEST_F(PL3D_WorldFrameCommandsTest, TheShadowColourIsClampedAndAlwaysAnswered)
{
	(void)LoadWorld();
	EXPECT_NE(Run("SetShadowRGB 300 -5 20").find("ShadowRGB = (255,0,20)"), std::string::npos);
	// With too few arguments the colour stays as the line before left it, 300 clamped to 255 and
	// -5 to 0, and is printed all the same.
	EXPECT_NE(Run("SetShadowRGB 1 2").find("ShadowRGB = (255,0,20)"), std::string::npos);
	EXPECT_EQ(myEnvironment.myShadowColor[0], 255);
	EXPECT_EQ(myEnvironment.myShadowColor[2], 20);
}

TEST_F(PL3D_WorldFrameCommandsTest, BrightnessContrastAndGammaAreStoredForTheNextFrame)
{
	PL3D_World& world = LoadWorld();
	struct Case
	{
		const char* myLine;
		f32 myExpected[5];
	};
	// The three brightness values are divided by 255 and clamped to -1 .. 1: 127.5 gives 0.5, and
	// -510 gives -2, stored as -1. Contrast and gamma are clamped but not scaled, so -3 becomes -1
	// and 0.5 stays.
	const Case cases[] = {{"SetBrightnessContrastGamma 0 0 0 0 0", {0, 0, 0, 0, 0}},
		{"SetBrightnessContrastGamma 255 255 255 1 1", {1, 1, 1, 1, 1}},
		{"SetBrightnessContrastGamma -510 127.5 0 -3 0.5", {-1, 0.5f, 0, -1, 0.5f}}};
	for (const Case& test : cases)
	{
		// A command with all its arguments prints nothing; the usage line appears only when some
		// are missing.
		EXPECT_EQ(Run(test.myLine), "") << test.myLine;
		const f32 stored[5] = {world.myBrightnessRed, world.myBrightnessGreen, world.myBrightnessBlue, world.myContrast,
			world.myGamma};
		for (s32 i = 0; i < 5; ++i)
			EXPECT_NEAR(stored[i], test.myExpected[i], 1e-5) << test.myLine << " value " << i;
	}
	EXPECT_NE(Run("SetBrightnessContrastGamma 1 2").find("usage: brightR brightG brightB contrast gamma"),
		std::string::npos);
}

TEST_F(PL3D_WorldFrameCommandsTest, TheFillLightTurnsFromTheSunsHorizontalDirection)
{
	PL3D_World& world = LoadWorld();
	struct Case
	{
		f32 mySun[3];
		const char* myLine;
		f32 myDirection[3];
	};
	// A sun straight overhead has no horizontal direction, so +z is the starting point; a sun at
	// (2, -1, 0) starts from (1, 0, 0) once the height is dropped and the length made 1. A turn of
	// 90 degrees takes +z to +x and +x to -z.
	const Case cases[] = {{{0.0f, -1.0f, 0.0f}, "SetFillLight 0 30 30 30", {0.0f, 0.0f, 1.0f}},
		{{0.0f, -1.0f, 0.0f}, "SetFillLight 90 30 30 30", {1.0f, 0.0f, 0.0f}},
		{{2.0f, -1.0f, 0.0f}, "SetFillLight 0 30 30 30", {1.0f, 0.0f, 0.0f}},
		{{2.0f, -1.0f, 0.0f}, "SetFillLight 90 300 0 60", {0.0f, 0.0f, -1.0f}}};
	QR_Light& sun = *world.GetSunLight();
	for (const Case& test : cases)
	{
		std::copy(test.mySun, test.mySun + 3, sun.myPosition);
		EXPECT_EQ(Run(test.myLine), "") << test.myLine;
		const QR_Light& fill = *world.GetFillLight();
		for (s32 i = 0; i < 3; ++i)
			EXPECT_NEAR(fill.myDirection[i], test.myDirection[i], 1e-5) << test.myLine << " axis " << i;
	}
	// These values come from the last case, so its place in the table matters: red 300 is clamped
	// to 255 in the world's colour, while the light holds blue as 60 / 255.
	EXPECT_EQ(world.myFillLightColor[0], 255);
	EXPECT_NEAR(world.GetFillLight()->myColor[2], 60.0f / 255.0f, 1e-6);
	EXPECT_NE(Run("SetFillLight 10").find("usage: SetFillLight dirDegrees r g b"), std::string::npos);
}

TEST_F(PL3D_WorldFrameCommandsTest, PostEffectsNeedTheCopyOfTheView)
{
	PL3D_World& world = LoadWorld();
	ASSERT_EQ(world.Get3DViewTexture(), nullptr);
	world.myPostFXFlag = false;
	(void)Run("PostFX 1");
	// Without a texture holding the view the request is turned down, and the soft shadows stay off
	// too.
	EXPECT_FALSE(world.myPostFXFlag);
	EXPECT_FALSE(PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag);
}

TEST_F(PL3D_WorldFrameCommandsTest, TheStatisticsCommandsPrintTheirCounters)
{
	PL3D_World& world = LoadWorld();
	world.myHeatHazeMode = 1;
	world.myHeatHazePixelCount = 10001;
	world.myHeatHazeRectCount = 3;
	// The root of 10001 is about 100.005 and is printed as a whole number.
	EXPECT_EQ(Run("PL3DHeatHazeStats"), "mode: 1  sqrt(pixelCount): 100  rectCount: 3");

	PL3D_World::ourReflectionCullCounts[PL3D_World::REFLECTION_CULL_PROPS] = 4;
	PL3D_World::ourReflectionCullCounts[PL3D_World::REFLECTION_CULL_DEATH_EFFECTS] = 2;
	EXPECT_EQ(Run("PL3DExtraReflectionCullStats"), "Extracull:  Props: 4  Units: 0  Projectiles: 0  DeathEffects: 2");
	// The counters are static and would carry over into later tests.
	for (s32& count : PL3D_World::ourReflectionCullCounts)
		count = 0;

	PL3D_RoadPiece* shown = new PL3D_RoadPiece();
	shown->myEnabledFlag = true;
	ASSERT_TRUE(world.GetRoadPieces().Add(shown));
	// A piece is not enabled by default, so this one counts towards the total but not towards the
	// visible ones.
	ASSERT_TRUE(world.GetRoadPieces().Add(new PL3D_RoadPiece()));
	EXPECT_EQ(Run("RoadStats"), "Roads: num=(vis: 1 total: 2) totalTris=0");

	PL3D_World::ourDebugPosition[0] = 30.0f;
	PL3D_World::ourDebugPosition[2] = 40.0f;
	// Finding the text at position 0 means the answer starts with it. The distance itself is not
	// checked, only the x and z it was measured at.
	EXPECT_EQ(Run("TestDistanceToWater").rfind("Distance to water: ", 0), 0u);
	EXPECT_NE(Run("TestDistanceToWater").find("(at 30.00, 40.00)"), std::string::npos);
	PL3D_World::ourDebugPosition[0] = PL3D_World::ourDebugPosition[2] = 0.0f;
}

TEST_F(PL3D_WorldFrameCommandsTest, TheAutomaticLevelOfDetailIsSavedAsADataBlock)
{
	(void)LoadWorld();
	// One value is moved off its default, so the file must show the current tuning.
	myConsole.ExecCommand("Autolod.myUnitScale 2.5", false);
	EXPECT_NE(Run("Autolod.Save").find("Dumping autolod data to autolod_data.txt"), std::string::npos);
	FILE* file = std::fopen("autolod_data.txt", "r");
	ASSERT_NE(file, nullptr);
	std::string text;
	// A line longer than the buffer arrives in pieces, which are appended in order, so the text is
	// still whole.
	char line[256];
	while (std::fgets(line, sizeof(line), file))
		text += line;
	std::fclose(file);
	// Removed before the checks, so a failed one leaves no file behind.
	std::remove("autolod_data.txt");
	EXPECT_EQ(text.rfind("\tmyAutolodData\n\t{\n\t\tmyOverrideAutolodSettings 1.0000\n\t\tmyPropsLargeDetailScale ", 0), 0u)
		<< text;
	EXPECT_NE(text.find("\t\tmyUnitScale 2.5000\n"), std::string::npos) << text;
	EXPECT_EQ(text.substr(text.size() - 3), "\t}\n");
	// One line per value, the block's two and the override.
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 47 + 4);
}
