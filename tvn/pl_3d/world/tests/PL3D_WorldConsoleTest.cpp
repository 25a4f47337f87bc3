// The world's console variables: each registered with its default, the
// options and switches that change defaults, the shared header byte, and
// the removal of the world's entries when it goes.
#include "PL3D_WorldTestSupport.h"

#include "PL3D_WorldLod.h"

#include "PLCO_GameOptions.h"

#include <string>
#include <vector>

namespace
{
	// The value of a registered variable, read through its console type.
	double locRead(QR_Console& aConsole, const char* aName, bool& aFoundOut)
	{
		// The name is looked up on each call, so the result reflects what is registered now, not
		// what was there when the world was made.
		const QR_ConsoleVariable* variable = aConsole.FindVariable(aName);
		aFoundOut = variable != nullptr;
		// An unknown name gives a number that no expected value in these tests uses, so a
		// comparison fails even where the caller does not look at aFoundOut.
		if (!variable)
			return -12345.0;
		// myAddress carries no type of its own, so the cast has to follow the registered type.
		// Reading a bool through an s32 pointer would take in the bytes next to it.
		switch (variable->myType)
		{
		case QR_CONSOLE_VAR_INT:
			return *static_cast<const s32*>(variable->myAddress);
		case QR_CONSOLE_VAR_FLOAT:
			// Widening an f32 to double is exact, so callers may compare with EXPECT_EQ as long as
			// their expected value went through f32 too.
			return *static_cast<const f32*>(variable->myAddress);
		case QR_CONSOLE_VAR_BOOL:
			return *static_cast<const bool*>(variable->myAddress) ? 1.0 : 0.0;
		default:
			// A type without a case gives a different number from a missing variable, and
			// aFoundOut is then true, so the two failures can be told apart.
			return -54321.0;
		}
	}

	// One expected registration. The value is a double for all three types, with a bool written as
	// 0 or 1.
	struct Default
	{
		const char* myName;
		QR_ConsoleVarType myType;
		// A fraction that f32 cannot hold exactly needs the f suffix in the table: 0.8f widened to
		// double is not equal to 0.8. Values such as 1.5 or 0.25 are exact in both and do without
		// it.
		double myValue;
	};

	// With the options record's defaults (a fresh PLCO_GameOptions) and an
	// empty command line.
	const Default locDefaults[] = {
		{"PL3DRenderSkybox", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderLandscape", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderWater", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderSun", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderUnits", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderProps", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderParticles", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderProjectiles", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderDeathEffects", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderExplosions", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DRenderSurrMeshes", QR_CONSOLE_VAR_BOOL, 1},
		{"RoadsDisableAll", QR_CONSOLE_VAR_BOOL, 0},
		{"RoadsRenderBaseLayers", QR_CONSOLE_VAR_BOOL, 1},
		{"RoadsRenderOverlays", QR_CONSOLE_VAR_BOOL, 1},
		{"RoadsRender2Layered", QR_CONSOLE_VAR_BOOL, 1},
		{"RoadsRenderZWrites", QR_CONSOLE_VAR_BOOL, 1},
		{"RoadsRenderNoZWrites", QR_CONSOLE_VAR_BOOL, 1},
		{"RoadsZPlaneZBias", QR_CONSOLE_VAR_FLOAT, 0.000666667f},
		{"RoadsZPlaneZBiasOverlays", QR_CONSOLE_VAR_FLOAT, 0.001f},
		{"Shadows.CinEnable", QR_CONSOLE_VAR_BOOL, 0},
		{"PL3DExtraReflectionCulling", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DExtraReflectionCullingScale", QR_CONSOLE_VAR_FLOAT, 0.8f},
		{"PL3DWorldDebugVar", QR_CONSOLE_VAR_INT, 0},
		{"RenderUnitPropsPass", QR_CONSOLE_VAR_INT, 0},
		{"PL3DHeatHazeMode", QR_CONSOLE_VAR_INT, 3},
		{"PL3DHeatHazeDebugDraw", QR_CONSOLE_VAR_BOOL, 0},
		{"FarPlane", QR_CONSOLE_VAR_FLOAT, 2500},
		{"NearPlane", QR_CONSOLE_VAR_FLOAT, 1.5},
		{"UpdateLODBase", QR_CONSOLE_VAR_FLOAT, 40},
		{"UpdateLODScale", QR_CONSOLE_VAR_FLOAT, 16},
		{"Fog.ApplyInFirstPass", QR_CONSOLE_VAR_BOOL, 1},
		{"PL3DDebugDisplayReflection", QR_CONSOLE_VAR_BOOL, 0},
		{"PL3DDebugDisplayDepthTexture", QR_CONSOLE_VAR_BOOL, 0},
		{"PostFxBlurOffsetScale", QR_CONSOLE_VAR_FLOAT, 1.5},
		{"QRMeshNum1BoneVertSkinnedMeshes", QR_CONSOLE_VAR_INT, 0},
		{"Env.Brightness.R", QR_CONSOLE_VAR_FLOAT, 0},
		{"Env.Brightness.G", QR_CONSOLE_VAR_FLOAT, 0},
		{"Env.Brightness.B", QR_CONSOLE_VAR_FLOAT, 0},
		{"Env.Contrast", QR_CONSOLE_VAR_FLOAT, 0},
		{"Env.Gamma", QR_CONSOLE_VAR_FLOAT, 0},
		{"MaxCreateDeathEffectPerFrame", QR_CONSOLE_VAR_INT, 5},
		{"OverrideDeathEffectLifeTime", QR_CONSOLE_VAR_FLOAT, 0},
		{"ClearRTsAtBeginningOfFrame", QR_CONSOLE_VAR_BOOL, 0},
		{"TracksGroundOffset", QR_CONSOLE_VAR_FLOAT, 0.25},
		{"OptimizeRenderingOfFarObjects", QR_CONSOLE_VAR_BOOL, 1},
		{"QR_MeshSavedRamFromOptimizedMesh", QR_CONSOLE_VAR_INT, 0},
		{"NonAAPostFx", QR_CONSOLE_VAR_BOOL, 1},
		{"Shadows.DebugBlurOnlyFadeRegion", QR_CONSOLE_VAR_BOOL, 1},
		{"Shadows.SoftNumBlurs", QR_CONSOLE_VAR_INT, 2},
		{"Shadows.BlurPixelOffset", QR_CONSOLE_VAR_FLOAT, 0.5},
		{"Shadows.DebugVar", QR_CONSOLE_VAR_INT, 0},
		{"Shadows.PenumbraLengthFactor", QR_CONSOLE_VAR_FLOAT, 3},
		{"Shadows.ScreenFadeStart", QR_CONSOLE_VAR_FLOAT, 1},
		{"Shadows.ScreenFadeStop", QR_CONSOLE_VAR_FLOAT, 0.677f},
		{"Shadows.ScreenFadeEnable", QR_CONSOLE_VAR_BOOL, 1},
		{"Shadows.CullOptimize2", QR_CONSOLE_VAR_BOOL, 1},
		{"Shadows.RecalculateShadows", QR_CONSOLE_VAR_BOOL, 0},
		{"Shadows.SmallObjectSoftPercent", QR_CONSOLE_VAR_FLOAT, 0.2f},
		{"Shadows.SmallObjectLod1Percent", QR_CONSOLE_VAR_FLOAT, 0.5f},
		{"Shadows.SmallRemoveDistanceScale", QR_CONSOLE_VAR_FLOAT, 17},
		{"Shadows.SmallForceCapRendering", QR_CONSOLE_VAR_BOOL, 0},
		{"Shadows.LargeObjectSoftPercent", QR_CONSOLE_VAR_FLOAT, 0.12f},
		{"Shadows.LargeObjectLod1Percent", QR_CONSOLE_VAR_FLOAT, 0.25f},
		{"Shadows.LargeRemoveDistanceScale", QR_CONSOLE_VAR_FLOAT, 14},
		{"Shadows.LargeObjectThreshold", QR_CONSOLE_VAR_FLOAT, 14},
		{"Shadows.UseShadowOffset", QR_CONSOLE_VAR_BOOL, 0},
		{"Shadows.UseDistanceFromShadowEdge", QR_CONSOLE_VAR_BOOL, 0},
		{"Shadows.UseVolume (no=radius classifies small/large object)", QR_CONSOLE_VAR_BOOL, 0},
		{"Shadows.UseHeight (no=use radius for shadow lod calculation)", QR_CONSOLE_VAR_BOOL, 0},
		{"Shadows.DrawFadeQuad", QR_CONSOLE_VAR_BOOL, 0},
		{"Shadows.ScissorEnable", QR_CONSOLE_VAR_BOOL, 1},
		{"Shadows.ScissorStats", QR_CONSOLE_VAR_BOOL, 0},
		{"DebugShadowBounds", QR_CONSOLE_VAR_BOOL, 0},
		{"DebugShadowOverdraw", QR_CONSOLE_VAR_BOOL, 0},
		{"DebugShadowOverdrawAlpha", QR_CONSOLE_VAR_FLOAT, 0.5},
		{"DebugShadowOverdrawMaxLayers", QR_CONSOLE_VAR_INT, 4},
		{"DebugShadowGeometry", QR_CONSOLE_VAR_INT, 0},
		{"CullShadowsAgainstTerrain", QR_CONSOLE_VAR_BOOL, 1},
		{"DecalGridCellCullDist", QR_CONSOLE_VAR_FLOAT, 300},
		{"DecalZPlaneZBias", QR_CONSOLE_VAR_FLOAT, 0.000666667f},
		{"DecalCullDisplay", QR_CONSOLE_VAR_BOOL, 0},
		{"DecalShootFromCamera", QR_CONSOLE_VAR_BOOL, 0},
		{"DecalTotalCount", QR_CONSOLE_VAR_INT, 0},
		{"DecalLifeTimeMeshed", QR_CONSOLE_VAR_FLOAT, 30},
		{"DecalLifeTimeGround", QR_CONSOLE_VAR_FLOAT, 60},
		{"DecalVertexCount", QR_CONSOLE_VAR_INT, 0},
		{"DecalTriangleCount", QR_CONSOLE_VAR_INT, 0},
		{"DecalVertexReuseMaxTraverse", QR_CONSOLE_VAR_INT, 30},
		{"DecalFadeDistBase", QR_CONSOLE_VAR_FLOAT, 50},
		{"DecalFadeDistScale", QR_CONSOLE_VAR_FLOAT, 40},
		{"Ground.UpdateAllDynVerts", QR_CONSOLE_VAR_BOOL, 0},
		{"Ground.DepthBias", QR_CONSOLE_VAR_FLOAT, 0},
		{"Ground.DepthBiasSlopeScale", QR_CONSOLE_VAR_FLOAT, 0},
		{"Ground.ZPlaneZBias", QR_CONSOLE_VAR_FLOAT, -0.000666667f},
		{"Ground.DebugLodLevel", QR_CONSOLE_VAR_INT, -1},
		{"Ground.DebugNoLightColorUploads", QR_CONSOLE_VAR_BOOL, 0},
		{"Ground.DebugHouseWreckGetYFactor", QR_CONSOLE_VAR_FLOAT, 1},
		{"Ground.DebugExplosionFillOptimize", QR_CONSOLE_VAR_FLOAT, 10},
		{"Ground.DebugChangedGroundTiles", QR_CONSOLE_VAR_INT, 0},
		{"Ground.DebugMap01Texgen", QR_CONSOLE_VAR_BOOL, 1},
		{"GrassDebugView", QR_CONSOLE_VAR_INT, -1},
		{"GrassUseGPUBuffers", QR_CONSOLE_VAR_BOOL, 1},
		{"GrassOnlyLayer", QR_CONSOLE_VAR_INT, -1},
		{"GrassDebugVar", QR_CONSOLE_VAR_INT, 0},
		{"Autolod.RecalculateLod", QR_CONSOLE_VAR_BOOL, 0},
		{"Autolod.myPropsLargeDetailScale", QR_CONSOLE_VAR_FLOAT, 7},
		{"Autolod.myPropsLargeWindowScale", QR_CONSOLE_VAR_FLOAT, 10},
		{"Autolod.myPropsLargeScale", QR_CONSOLE_VAR_FLOAT, 70},
		{"Autolod.myPropsLargeLod2Percent", QR_CONSOLE_VAR_FLOAT, 0.07f},
		{"Autolod.myPropsLargeLod3Percent", QR_CONSOLE_VAR_FLOAT, 0.25f},
		{"Autolod.myPropsLargeLod4Percent", QR_CONSOLE_VAR_FLOAT, 0.56f},
		{"Autolod.myPropsLargeThreshhold", QR_CONSOLE_VAR_FLOAT, 14},
		{"Autolod.myAddonPropScale", QR_CONSOLE_VAR_FLOAT, 4},
		{"Autolod.myPropsMaxLod4Distance", QR_CONSOLE_VAR_FLOAT, 600},
		{"Autolod.myPropsSmallDetailScale", QR_CONSOLE_VAR_FLOAT, 7},
		{"Autolod.myPropsSmallWindowScale", QR_CONSOLE_VAR_FLOAT, 10},
		{"Autolod.myPropsSmallScale", QR_CONSOLE_VAR_FLOAT, 60},
		{"Autolod.myPropsSmallLod2Percent", QR_CONSOLE_VAR_FLOAT, 0.07f},
		{"Autolod.myPropsSmallLod3Percent", QR_CONSOLE_VAR_FLOAT, 0.25f},
		{"Autolod.myPropsSmallLod4Percent", QR_CONSOLE_VAR_FLOAT, 0.56f},
		{"Autolod.myPropsParticleScale", QR_CONSOLE_VAR_FLOAT, 30},
		{"Autolod.myPropsWiresScale", QR_CONSOLE_VAR_FLOAT, 350},
		{"Autolod.myWreckFxScale", QR_CONSOLE_VAR_FLOAT, 25},
		{"Autolod.myWreckFxParticleScale", QR_CONSOLE_VAR_FLOAT, 30},
		{"Autolod.mySlotRepScale", QR_CONSOLE_VAR_FLOAT, 100},
		{"Autolod.mySlotRepParticleScale", QR_CONSOLE_VAR_FLOAT, 50},
		{"Autolod.myProjectileScale", QR_CONSOLE_VAR_FLOAT, 80},
		{"Autolod.myProjectileParticleScale", QR_CONSOLE_VAR_FLOAT, 90},
		{"Autolod.myExplosionScale", QR_CONSOLE_VAR_FLOAT, 10},
		{"Autolod.myExplosionParticleScale", QR_CONSOLE_VAR_FLOAT, 40},
		{"Autolod.myUnitDetailScale", QR_CONSOLE_VAR_FLOAT, 15},
		{"Autolod.myUnitWindowScale", QR_CONSOLE_VAR_FLOAT, 20},
		{"Autolod.myUnitScale", QR_CONSOLE_VAR_FLOAT, 140},
		{"Autolod.myUnitLod2Percent", QR_CONSOLE_VAR_FLOAT, 0.07f},
		{"Autolod.myUnitLod3Percent", QR_CONSOLE_VAR_FLOAT, 0.25f},
		{"Autolod.myUnitLod4Percent", QR_CONSOLE_VAR_FLOAT, 0.56f},
		{"Autolod.myUnitParticleScale", QR_CONSOLE_VAR_FLOAT, 30},
		{"Autolod.myInfantryDetailScale", QR_CONSOLE_VAR_FLOAT, 15},
		{"Autolod.myInfantryWindowScale", QR_CONSOLE_VAR_FLOAT, 20},
		{"Autolod.myInfantryScale", QR_CONSOLE_VAR_FLOAT, 140},
		{"Autolod.myInfantryLod2Percent", QR_CONSOLE_VAR_FLOAT, 0.07f},
		{"Autolod.myInfantryLod3Percent", QR_CONSOLE_VAR_FLOAT, 0.25f},
		{"Autolod.myInfantryLod4Percent", QR_CONSOLE_VAR_FLOAT, 0.56f},
		{"Autolod.myDeathLargeScale", QR_CONSOLE_VAR_FLOAT, 30},
		{"Autolod.myDeathSmallScale", QR_CONSOLE_VAR_FLOAT, 50},
		{"Autolod.myDeathLargeThreshold", QR_CONSOLE_VAR_FLOAT, 10},
		{"Autolod.myDeathParticleScale", QR_CONSOLE_VAR_FLOAT, 30},
		{"Autolod.myOtherLod2Percent", QR_CONSOLE_VAR_FLOAT, 0.07f},
		{"Autolod.myOtherLod3Percent", QR_CONSOLE_VAR_FLOAT, 0.25f},
		{"Autolod.myOtherLod4Percent", QR_CONSOLE_VAR_FLOAT, 0.56f},
		{"Autolod.mySpeedTreeDistanceScale", QR_CONSOLE_VAR_FLOAT, 1},
		{"Autolod.myLandscapeScale", QR_CONSOLE_VAR_FLOAT, 1},
		{"Autolod.myUseVolume", QR_CONSOLE_VAR_BOOL, 1},
	};

	// Entries whose names act as headings between the autolod variables. They hold no setting, so
	// they are left out of locDefaults and are checked by the test of the shared byte.
	const char* const locHeaders[] = {"Autolod.---Large props---", "Autolod.---Small props---",
		"Autolod.---WreckFx---", "Autolod.---SlotReps---", "Autolod.---Projectiles---", "Autolod.---Explosions---",
		"Autolod.---Units---", "Autolod.---Infantry---", "Autolod.---Death effects---",
		"Autolod.---WreckFx, Particle and Death effect---", "Autolod.---Speedtrees---", "Autolod.---Landscape---",
		"Autolod.---Control variables---"};
}

// Checks the whole table above against one fresh world. A new variable, or a changed default, has
// to be entered there as well.
TEST_F(PL3D_WorldTest, EveryConsoleVariableIsRegisteredWithItsTypeAndDefault)
{
	// Both records are statics that keep what an earlier test wrote through the console. They are
	// set back before the world is made, so that the values read are the defaults and not
	// leftovers.
	PL3D_AutolodSettings::ourSettings = PL3D_AutolodSettings();
	PL3D_ShadowLodSettings::ourSettings = PL3D_ShadowLodSettings();
	MakeWorld();
	for (const Default& d : locDefaults)
	{
		const QR_ConsoleVariable* variable = myConsole.FindVariable(d.myName);
		// Stops at the first missing name, since the next line reads through the pointer.
		ASSERT_NE(variable, nullptr) << d.myName;
		EXPECT_EQ(variable->myType, d.myType) << d.myName;
		bool found = false;
		// An exact comparison, floats included. The table's values went through f32 wherever that
		// changes them, so no tolerance is needed.
		EXPECT_EQ(locRead(myConsole, d.myName, found), d.myValue) << d.myName;
	}
}

// Fills an options record by hand, builds a world from it and reads the resulting switches back
// through the console, which covers both the option's effect and the variable's address.
TEST_F(PL3D_WorldTest, SwitchesFollowTheGraphicsOptions)
{
	PLCO_GameOptions options;
	options.myWaterQuality.myValue = 1;
	options.myAutopropsFlag.myValue = true;
	options.myGrassFlag.myValue = true;
	options.myCloudsFlag.myValue = false;
	options.myUnitTracksFlag.myValue = true;
	options.myVeryLowQualityFlag.myValue = true;
	options.myDecalsFlag.myValue = true;
	options.myShadowQuality.myValue = 0;
	options.myUnitTracksLength.myValue = 3;
	// The world finds the options through this static pointer, so it has to be set before
	// MakeWorld.
	PL3D_World::ourGraphicsOptions = &options;
	MakeWorld();
	// The record is a local of this test. The pointer is cleared once the world exists, so that
	// nothing made later reads a record that is gone.
	PL3D_World::ourGraphicsOptions = nullptr;
	// Mostly the option's value passes straight through. The very low quality option works the
	// other way round and turns PL3DRenderVerlet off, a shadow quality of 0 disables the shadows,
	// and a track length of 3 gives a fade distance of 200 + 50 * 3 = 350.
	const struct
	{
		const char* myName;
		double myValue;
	} cases[] = {{"PL3DRenderReflection", 1}, {"PL3DRenderAutoprops", 1}, {"PL3DRenderGrass", 1},
		{"PL3DRenderClouds", 0}, {"PL3DRenderTracks", 1}, {"PL3DRenderVerlet", 0}, {"PL3DRenderDecals", 1},
		{"Shadows.Enable", 0}, {"UnitTracksFadeDistance", 350}};
	for (const auto& c : cases)
	{
		bool found = false;
		EXPECT_EQ(locRead(myConsole, c.myName, found), c.myValue) << c.myName;
		// Separates a variable that is not registered from one that has the wrong value.
		EXPECT_TRUE(found) << c.myName;
	}
}

TEST_F(PL3D_WorldTest, TheTrackLengthFromTheOptionsFileIsClampedToItsRange)
{
	// A negative length sized the tracks' rings at 0 or less.
	const struct
	{
		s32 myOption;
		s32 myExpected;
	} cases[] = {{-5, 0}, {2, 2}, {9, 4}};
	for (const auto& c : cases)
	{
		PLCO_GameOptions options;
		options.myUnitTracksLength.myValue = c.myOption;
		PL3D_World::ourGraphicsOptions = &options;
		// Each pass makes a new world, because the option is taken up while the world is being
		// built.
		MakeWorld();
		PL3D_World::ourGraphicsOptions = nullptr;
		EXPECT_EQ(myWorld->myUnitTracksLength, c.myExpected) << c.myOption;
		bool found = false;
		// The fade distance follows the clamped length, not the option: -5 gives 200, 2 gives 300
		// and 9 gives 400. Using the raw -5 would give a negative distance of -50.
		EXPECT_EQ(locRead(myConsole, "UnitTracksFadeDistance", found), 200.0 + 50.0 * c.myExpected) << c.myOption;
	}
}

// Runs one command line per case and reads the one variable it should affect.
TEST_F(PL3D_WorldTest, CommandLineOptionsChangeTheRendererWideDefaults)
{
	const struct
	{
		const char* myOptions;
		const char* myName;
		double myValue;
	} cases[] = {
		{"tvn -lowperf", "FarPlane", 8000},
		{"tvn -window", "FarPlane", 2500},
		{"tvn -decaldist 120", "DecalGridCellCullDist", 120},
		{"tvn -noparticlethreading", "ParticleThreading", 0},
		{"tvn -nospeedtreethreading", "SpeedTreeThreading", 0},
		{"tvn -noshadowthreading", "Shadows.ThreadedUpdate", 0},
	};
	for (const auto& c : cases)
	{
		// A fatal assertion inside ParseOptions would only leave that function. The wrapper ends
		// this test too, so that no world is built from a command line that was not parsed.
		ASSERT_NO_FATAL_FAILURE(ParseOptions(c.myOptions));
		// The world is made after the parsing, because these defaults are settled by the options
		// in force when it is built.
		MakeWorld();
		bool found = false;
		// The found flag is not checked on its own here: a missing variable reads as -12345, which
		// matches none of the cases.
		EXPECT_EQ(locRead(myConsole, c.myName, found), c.myValue) << c.myOptions << " " << c.myName;
		// The world goes before the next command line is parsed, so no world lives through a
		// change of options.
		myWorld.reset();
	}
}

// The switch is a member of the world, so a console write lasts as long as that world and does not
// reach the next one.
TEST_F(PL3D_WorldTest, TheConsoleWritesTheWorldsSwitchAndANewWorldStartsFromItsDefault)
{
	MakeWorld();
	// The console writes through the registered address, so the member itself changes without any
	// call into the world.
	myConsole.ExecLine("PL3DRenderWater 0", false);
	EXPECT_FALSE(myWorld->myRenderWaterFlag);
	// Replaces the first world. The new one has to register its own member and start at true, not
	// take over the 0 typed before.
	MakeWorld();
	EXPECT_TRUE(myWorld->myRenderWaterFlag);
}

// The headings need an address to be registered at all, and one byte serves for all of them.
// Writing to a heading must therefore do no more than change that byte.
TEST_F(PL3D_WorldTest, TheHeaderEntriesShareOneByte)
{
	MakeWorld();
	// One heading is taken as the yardstick; the loop compares the address of each of the others
	// with it.
	const QR_ConsoleVariable* units = myConsole.FindVariable("Autolod.---Units---");
	ASSERT_NE(units, nullptr);
	for (const char* header : locHeaders)
	{
		const QR_ConsoleVariable* variable = myConsole.FindVariable(header);
		ASSERT_NE(variable, nullptr) << header;
		EXPECT_EQ(variable->myAddress, units->myAddress) << header;
	}
	// Kept from before the write, to show that a write to the units' heading does not spill into
	// the units' settings.
	const f32 unitScale = PL3D_AutolodSettings::ourSettings.myUnitScale;
	myConsole.ExecLine("Autolod.---Units--- 1", false);
	EXPECT_TRUE(PL3D_AutolodSettings::ourHeaderByte);
	EXPECT_EQ(PL3D_AutolodSettings::ourSettings.myUnitScale, unitScale);
	// The byte is static, so it is put back for the tests that follow.
	PL3D_AutolodSettings::ourHeaderByte = false;
}

TEST_F(PL3D_WorldTest, WithoutAConsoleNothingIsRegistered)
{
	// Cleared before the world is made, because registration goes through this pointer. The
	// fixture's own console still exists and can be searched directly.
	QR_Console::ourConsole = nullptr;
	// Looked up beforehand to show that the name was not there already; otherwise the check after
	// MakeWorld would say nothing about the world.
	const QR_ConsoleVariable* before = myConsole.FindVariable("PL3DRenderWater");
	MakeWorld();
	EXPECT_EQ(before, nullptr);
	EXPECT_EQ(myConsole.FindVariable("PL3DRenderWater"), nullptr);
	// The member has its default even so, which shows that it does not depend on being registered.
	EXPECT_TRUE(myWorld->myRenderWaterFlag);
	// Destroyed while the pointer is still null, so the destructor has to manage without a console
	// as well.
	myWorld.reset();
}

// A variable left behind would let the console read or write freed memory, so the test looks for
// any address inside the former world and then for some names.
TEST_F(PL3D_WorldTest, ADestroyedWorldLeavesNoVariableThatNamesItsMembers)
{
	MakeWorld();
	// The range is noted while the world is alive. Afterwards it serves for comparing addresses
	// and is never read through.
	const char* const begin = reinterpret_cast<const char*>(myWorld.get());
	const char* const end = begin + sizeof(PL3D_World);
	myWorld.reset();
	std::vector<const QR_ConsoleVariable*> variables;
	// The pattern matches all names, so the search does not depend on a list kept up to date by
	// hand.
	myConsole.FindVariables("*", variables);
	for (const QR_ConsoleVariable* variable : variables)
	{
		const char* address = static_cast<const char*>(variable->myAddress);
		// The range is half open: an address at begin belongs to the world, one at end is already
		// outside.
		EXPECT_FALSE(address >= begin && address < end) << static_cast<const char*>(variable->myName);
	}
	// The range covers just the bytes of the world object itself. Looking up names also catches an
	// entry that points to something the world held elsewhere.
	EXPECT_EQ(myConsole.FindVariable("PL3DRenderWater"), nullptr);
	EXPECT_EQ(myConsole.FindVariable("PL3DRenderParticles"), nullptr);
	EXPECT_EQ(myConsole.FindVariable("GrassDebugView"), nullptr);
	// The opposite check: removing the world's entries must not clear the whole console, as
	// variables on static storage are still valid.
	EXPECT_NE(myConsole.FindVariable("Shadows.SoftNumBlurs"), nullptr) << "other globals stay registered";
	std::vector<const QR_ConsoleCommand*> commands;
	// Commands are kept apart from variables and need their own check. One left registered could
	// still be called after the world it was made for is gone.
	EXPECT_EQ(myConsole.FindCommands("GeneratePropsMask*", commands), 0);
	EXPECT_EQ(myConsole.FindCommands("GrassLoad", commands), 0);
}
