// The tuning data of the world: built-in automatic level-of-detail values,
// the map's levels-of-detail file and the global tweak parameters applied in
// that order, the zero fill-ins, and the shadow settings' reload.
#include "PL3D_WorldLod.h"

#include "PLCO_GameOptions.h"

#include "PL3D_WorldTestSupport.h"

namespace
{
	struct IceFile
	{
		explicit IceFile(const char* aName) : myRoot(aName ? Ice::Create(aName) : nullptr) {}
		~IceFile() { Ice::Delete(myRoot); }
		Ice* myRoot;
	};
}

TEST_F(PL3D_WorldTest, AutolodSettingsComeFromTheMapThenTheGlobalTweaksThenTheDefaults)
{
	const IceFile map("maps/harbor/harbor_lods.ice");
	const IceFile tweaks("maps/harbor/harbor_tweaks.ice");
	ASSERT_NE(map.myRoot, nullptr) << myLog.Joined();
	ASSERT_NE(tweaks.myRoot, nullptr) << myLog.Joined();
	const PL3D_AutolodSettings& s = PL3D_AutolodSettings::ourSettings;
	const struct
	{
		const char* myCase;
		bool myMissionFlag;
		const Ice* myMap;
		const Ice* myGlobal;
		f32 myPropsLargeScale;
		f32 myUnitScale;
		f32 myInfantryScale;
		f32 myInfantryDetailScale;
		f32 myPropsWiresScale;
		f32 mySlotRepScale;
		f32 myLandscapeScale;
		bool myUseVolume;
	} cases[] = {
		// Built-in values.
		{"no mission", false, map.myRoot, tweaks.myRoot, 70, 140, 140, 15, 350, 100, 1, true},
		{"no data", true, nullptr, nullptr, 70, 140, 140, 15, 350, 100, 1, true},
		// The map's node (used) wins over the global one; infantry missing
		// takes the unit values; a missing wire scale stays 350; the slot
		// scale missing takes the wreck effects'.
		{"map and global", true, map.myRoot, tweaks.myRoot, 75, 150, 150, 16, 350, 26, 1.25f, false},
		{"map only", true, map.myRoot, nullptr, 75, 150, 150, 16, 350, 26, 1.25f, false},
		// The global node: what it leaves out reads 0 and is filled in; a
		// wire scale below 5 becomes 350.
		{"global only", true, nullptr, tweaks.myRoot, 90, 200, 180, 0, 350, 0, 1, true},
	};
	for (const auto& c : cases)
	{
		f32 wires = 0.0f;
		PL3D_LoadAutolodSettings(c.myMissionFlag, c.myMap, c.myGlobal, nullptr, wires);
		EXPECT_EQ(s.myPropsLargeScale, c.myPropsLargeScale) << c.myCase;
		EXPECT_EQ(s.myUnitScale, c.myUnitScale) << c.myCase;
		EXPECT_EQ(s.myInfantryScale, c.myInfantryScale) << c.myCase;
		EXPECT_EQ(s.myInfantryDetailScale, c.myInfantryDetailScale) << c.myCase;
		EXPECT_EQ(s.myPropsWiresScale, c.myPropsWiresScale) << c.myCase;
		if (c.myMissionFlag)
		{
			EXPECT_EQ(wires, c.myPropsWiresScale) << c.myCase;
		}
		EXPECT_EQ(s.mySlotRepScale, c.mySlotRepScale) << c.myCase;
		EXPECT_EQ(s.myLandscapeScale, c.myLandscapeScale) << c.myCase;
		EXPECT_EQ(s.myUseVolume, c.myUseVolume) << c.myCase;
	}
	// The map's node: infantry takes every unit value; the zero fill-ins.
	f32 wires = 0.0f;
	PL3D_LoadAutolodSettings(true, map.myRoot, nullptr, nullptr, wires);
	EXPECT_EQ(s.myInfantryWindowScale, s.myUnitWindowScale);
	EXPECT_EQ(s.myInfantryLod2Percent, s.myUnitLod2Percent);
	EXPECT_EQ(s.myInfantryLod4Percent, s.myUnitLod4Percent);
	EXPECT_EQ(s.mySlotRepParticleScale, s.myWreckFxParticleScale);
	// The global node leaves explosions, add-ons and the distance out.
	PL3D_LoadAutolodSettings(true, nullptr, tweaks.myRoot, nullptr, wires);
	EXPECT_EQ(s.myExplosionScale, 10.0f);
	EXPECT_EQ(s.myExplosionParticleScale, 40.0f);
	EXPECT_EQ(s.myPropsMaxLod4Distance, 600.0f);
	EXPECT_EQ(s.myAddonPropScale, 4.0f);
	EXPECT_EQ(s.mySpeedTreeDistanceScale, 1.0f);
	PL3D_AutolodSettings::ourSettings = PL3D_AutolodSettings();
}

TEST_F(PL3D_WorldTest, TheObjectDistanceFactorAndTheVeryLowQualityPercentsFollowTheOptions)
{
	PLCO_GameOptions options;
	const PL3D_AutolodSettings& s = PL3D_AutolodSettings::ourSettings;
	const struct
	{
		u32 myLevel;
		f32 myFactor;
	} cases[] = {{0, 0.25f}, {1, 0.25f}, {2, 0.5f}, {3, 1.0f}, {4, 1.0f}, {9, 1.0f}};
	for (const auto& c : cases)
	{
		options.myObjectLODLevelDistance.myValue = c.myLevel;
		f32 wires = 0.0f;
		PL3D_LoadAutolodSettings(true, nullptr, nullptr, &options, wires);
		EXPECT_EQ(s.myObjectLodDistanceFactor, c.myFactor) << c.myLevel;
	}
	options.myVeryLowQualityFlag.myValue = true;
	f32 wires = 0.0f;
	PL3D_LoadAutolodSettings(true, nullptr, nullptr, &options, wires);
	EXPECT_EQ(s.myPropsLargeLod2Percent, 0.07f);
	EXPECT_EQ(s.myPropsSmallLod3Percent, 0.15f);
	EXPECT_EQ(s.myPropsLargeLod4Percent, 0.3f);
	EXPECT_EQ(s.myUnitLod3Percent, 0.25f) << "units keep theirs";
	PL3D_AutolodSettings::ourSettings = PL3D_AutolodSettings();
}

TEST_F(PL3D_WorldTest, ShadowSettingsReloadOnlyOnAResetRequest)
{
	const IceFile map("maps/harbor/harbor_lods.ice");
	const IceFile tweaks("maps/harbor/harbor_tweaks.ice");
	PL3D_ShadowLodSettings& s = PL3D_ShadowLodSettings::ourSettings;
	// The map's shadow node is not used (switch 0): the global one applies.
	bool reset = true;
	PL3D_ReloadShadowLodSettings(reset, map.myRoot, tweaks.myRoot);
	EXPECT_FALSE(reset);
	EXPECT_EQ(s.mySmallObjectSoftPercent, 0.3f);
	EXPECT_EQ(s.myLargeObjectThreshold, 16.0f);
	EXPECT_TRUE(s.myUseShadowOffset);
	EXPECT_TRUE(s.myShadowUseHeight);
	EXPECT_FALSE(s.myShadowUseVolume);
	// A console change survives a recalculation without reset.
	s.mySmallObjectSoftPercent = 0.42f;
	PL3D_ReloadShadowLodSettings(reset, map.myRoot, tweaks.myRoot);
	EXPECT_EQ(s.mySmallObjectSoftPercent, 0.42f);
	// A reset without data: the defaults.
	reset = true;
	PL3D_ReloadShadowLodSettings(reset, nullptr, nullptr);
	EXPECT_EQ(s.mySmallObjectSoftPercent, 0.2f);
	EXPECT_FALSE(s.myUseShadowOffset);
}

TEST_F(PL3D_WorldTest, TheShadowDirectionFlattensALowSun)
{
	f32 out[3];
	PL3D_ShadowDirection({0.0f, -1.0f, 0.0f}, true, out);
	EXPECT_EQ(out[0], 0.0f);
	EXPECT_EQ(out[1], -1.0f);
	EXPECT_EQ(out[2], 0.0f);
	PL3D_ShadowDirection({0.8f, -0.2f, 0.0f}, true, out);
	EXPECT_FLOAT_EQ(out[0], 0.8f);
	EXPECT_FLOAT_EQ(out[1], -0.6f);
	PL3D_ShadowDirection({0.8f, -0.2f, 0.0f}, false, out);
	EXPECT_EQ(out[1], -0.2f);
}

TEST_F(PL3D_WorldTest, InitLoadsTheMapsAutolodSettingsAndRaisesTheShadowResetRequest)
{
	PL3D_World::ourGlobals.myShadowResetRequestFlag = false;
	PL3D_World& world = LoadWorld();
	EXPECT_TRUE(PL3D_World::ourGlobals.myShadowResetRequestFlag);
	// The harbor names no levels-of-detail file: the defaults.
	EXPECT_EQ(PL3D_AutolodSettings::ourSettings.myPropsLargeScale, 70.0f);
	EXPECT_EQ(world.GetMapRenderer()->myLodDistanceScale, 1.0f);
}
