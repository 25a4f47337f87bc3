/*
 * Checks the life of a PLCO_GameOptions block: its defaults, the quality levels, and the text file
 * it is saved to and loaded from. The constructor takes its defaults from the test hooks and from
 * any default settings loaded earlier, so a test prepares those before it creates the block.
 * SetQualityLevel copies presets into the graphics records, and GetQualityLevel compares them
 * back, giving 5 for a mix that fits no level. Load applies the file's lines, then forced values
 * and command line switches, so a loaded block can differ from its file.
 */
#include "PLCO_OptionsTestSupport.h"

#include <cstring>
#include <regex>

namespace
{
	class PLCO_GameOptionsTest : public PLCO_OptionsTest
	{
	protected:
		// Loads aText as the options file over anOptions.
		bool LoadText(PLCO_GameOptions& anOptions, const std::string& aText)
		{
			// Keys missing from the text keep the value they had in anOptions, apart from what
			// Load itself forces, so a test can write just the lines it is about.
			WriteFile(OptionsFile(), aText);
			return anOptions.Load(OptionsFile().c_str());
		}
	};

	// Every graphics record compared by the classification, read through a
	// level-3 copy: the current value equals the preset of aLevel.
	template <typename T>
	bool AtPreset(const PLCO_GraphicsOption<T>& aRecord, s32 aLevel)
	{
		// The level is used as an index without a check, so pass 0 to 4. The 5 that
		// GetQualityLevel returns means custom settings and is not a preset.
		return aRecord.myValue == aRecord.myPresets[aLevel];
	}
}

TEST_F(PLCO_GameOptionsTest, DefaultsWithoutDirect3D10AreLevelThreeWithTheSwitchOff)
{
	// The hook is read while the block is constructed, so it has to be set first. The switch then
	// starts off although its level 3 preset is on, and the block still classifies as level 3
	// because a switch that cannot be used is left out of the comparison.
	PLCO_TestHooks::D3D10Available() = false;
	PLCO_GameOptions options;
	EXPECT_FALSE(options.myDX10Flag.myValue);
	EXPECT_TRUE(options.myDX10Flag.myPresets[3]);
	EXPECT_EQ(options.GetQualityLevel(), 3);
	EXPECT_EQ(options.myFSAA.myValue, 2u);
	EXPECT_EQ(options.myWaterReflectionSize.myValue, 512u);
	EXPECT_FLOAT_EQ(options.mySpeedTreeLodFactor.myValue, 1.0f);
	EXPECT_TRUE(AtPreset(options.myPostFXFlag, 3));
	EXPECT_FALSE(options.myCloudShadowsFlag.myValue);
	EXPECT_EQ(options.myMaxFPS.myValue, 0);
	EXPECT_FALSE(options.myHighResVideoRecording.myValue);
	EXPECT_TRUE(options.myHighResVideoRecording.myPresets[4]);

	PLCO_TestHooks::D3D10Available() = true;
	PLCO_GameOptions withD3D10;
	EXPECT_TRUE(withD3D10.myDX10Flag.myValue);
	EXPECT_EQ(withD3D10.GetQualityLevel(), 3);
}

TEST_F(PLCO_GameOptionsTest, FixedDefaultsHoldWithoutADefaultSettingsFile)
{
	// No default settings are loaded here, so these are the built-in values. The next test
	// replaces several of them, for example the sound effects volume goes from 5 to 3.
	PLCO_GameOptions options;
	EXPECT_EQ(options.myRefreshRate, 60u);
	EXPECT_EQ(options.mySoundEffectsVolume, 5u);
	EXPECT_EQ(options.myVoipInVolume, 10u);
	EXPECT_FLOAT_EQ(options.myVoipThreshold, 0.076f);
	EXPECT_EQ(options.myShowCutsceneSubtitles, 0);
	EXPECT_TRUE(options.myHighlightOnVOIPFlag);
	EXPECT_TRUE(options.myAlwaysShowObjectiveTextFlag);
	EXPECT_TRUE(options.myUseMoodChangesFlag);
	EXPECT_FALSE(options.myFullscreenFlag);
	EXPECT_TRUE(options.myQualityScreenShotsFlag);
	EXPECT_EQ(options.myCameraMaxHeight, 60u);
	EXPECT_EQ(options.myUsePixelShaderVersion, 1);
}

TEST_F(PLCO_GameOptionsTest, DefaultsComeFromTheDefaultSettingsFileWhenOneIsLoaded)
{
	// The settings have to be loaded before the block is constructed. From then on a missing key
	// does not fall back to the built-in default: the objective text flag is true without a
	// settings file but false with one that lacks it. As an example of the volume rounding, a
	// fraction of 0.25 would give 2.5 and then 3.
	LoadDefaultSettings();
	PLCO_GameOptions options;
	// Fractions of 1 times 10, rounded half up.
	EXPECT_EQ(options.mySoundEffectsVolume, 3u);
	EXPECT_EQ(options.myMusicVolume, 7u);
	EXPECT_EQ(options.myMovieVolume, 10u);
	EXPECT_EQ(options.myVoiceVolume, 0u);
	EXPECT_EQ(options.myVoipInVolume, 5u);
	EXPECT_EQ(options.myVoipOutVolume, 9u);
	EXPECT_FLOAT_EQ(options.myVoipThreshold, 0.125f);
	EXPECT_EQ(options.myShowCutsceneSubtitles, 2);
	EXPECT_TRUE(options.myAutoActivateVoipFlag);
	EXPECT_FALSE(options.myHighlightOnVOIPFlag);
	EXPECT_TRUE(options.myShowAllHealthbarsFlag);
	EXPECT_TRUE(options.myRotatingMinimapFlag);
	// Missing, read silently: false and 0.
	EXPECT_FALSE(options.myAlwaysShowObjectiveTextFlag);
	EXPECT_FALSE(options.myDualScreenFlag);
	EXPECT_EQ(options.myDualScreenWidth, 2560u);
	EXPECT_FLOAT_EQ(options.myUnitWorldIconScale, 1.5f);
	EXPECT_FALSE(options.myUseMoodChangesFlag);
}

TEST_F(PLCO_GameOptionsTest, ASubtitleModeIsReadByItsExactName)
{
	// A name that does not match exactly, an empty one and null all give mode 1, the same as
	// "INGAME_ONLY", so a caller cannot tell an unknown name from that mode.
	const struct
	{
		const char* myName;
		s32 myMode;
	} cases[] = {{"NONE", 0}, {"INGAME_ONLY", 1}, {"ALL", 2}, {"all", 1}, {"", 1}, {nullptr, 1}};
	for (const auto& c : cases)
		EXPECT_EQ(PLCO_GameOptions::GetSubtitleMode(c.myName), c.myMode) << (c.myName ? c.myName : "null");

	// This settings file has no subtitle mode and the result is 1, whereas without any settings
	// file the built-in default is 0.
	LoadDefaultSettings("NUMBER myMusicVolume 1\n");
	PLCO_GameOptions options;
	EXPECT_EQ(options.myShowCutsceneSubtitles, 1) << "a missing mode reads as in-game only";
}

TEST_F(PLCO_GameOptionsTest, ResettingAGroupLeavesTheOthersAlone)
{
	PLCO_GameOptions options;
	options.myCameraMaxHeight = 90;
	options.myRotatingMinimapFlag = true;
	options.myMusicVolume = 1;
	options.myDisableFirstTimeTipFlags[0] = true;
	options.myFSAA.myValue = 0;

	// Each argument switches one group on. The second covers the minimap flag; the camera height
	// and the music volume come back only in the later call, which sets the first and the third.
	options.ResetToDefaults(false, true, false);
	EXPECT_EQ(options.myCameraMaxHeight, 90u);
	EXPECT_FALSE(options.myRotatingMinimapFlag);
	EXPECT_EQ(options.myMusicVolume, 1u);
	EXPECT_TRUE(options.myDisableFirstTimeTipFlags[0]) << "not part of the game group";

	options.ResetToDefaults(true, false, true);
	EXPECT_EQ(options.myCameraMaxHeight, 60u);
	EXPECT_EQ(options.myMusicVolume, 5u);
	// Between them the two calls have switched on all three groups, yet the changed value stays.
	// Graphics records go back to a preset through SetQualityLevel.
	EXPECT_EQ(options.myFSAA.myValue, 0u) << "graphics are never reset by a group";
}

TEST_F(PLCO_GameOptionsTest, BatteryAndWirelessFlagsFollowTheSystem)
{
	// The battery hook is read in the constructor, so each state needs a new block. It drives two
	// flags together, the battery display and myACOfflineMode.
	PLCO_TestHooks::BatteryFlag() = 128;
	PLCO_GameOptions noBattery;
	EXPECT_FALSE(noBattery.myShowBatteryLevelsFlag);
	EXPECT_FALSE(noBattery.myACOfflineMode);
	EXPECT_FALSE(noBattery.myShowWirelessFlag);

	PLCO_TestHooks::BatteryFlag() = 1;
	// The wireless result is given to the class and not to a block, so it has to be set before the
	// block that should show it is constructed.
	PLCO_GameOptions::SetWirelessServiceFound(true);
	PLCO_GameOptions laptop;
	EXPECT_TRUE(laptop.myShowBatteryLevelsFlag);
	EXPECT_TRUE(laptop.myACOfflineMode);
	EXPECT_TRUE(laptop.myShowWirelessFlag);
}

TEST_F(PLCO_GameOptionsTest, TheLevelAndTheHardwareGradeSetThePixelShaderVersion)
{
	struct Case
	{
		s32 myLevel;
		u8 myGrade;
		s32 myBefore;
		s32 myAfter;
	};
	// Levels below 2, negative ones included, turn the pixel shader off whatever the grade. Level
	// 2 keeps the value from before, which is why it appears with both 0 and 1. From level 3 on
	// the grade decides: grade 1 gives 0 and grade 2 gives 1, and the out-of-range level 9 behaves
	// in the same way.
	const Case cases[] = {
		{0, 3, 1, 0}, {1, 0, 1, 0}, {-1, 2, 1, 0},
		{2, 0, 0, 0}, {2, 0, 1, 1}, {3, 1, 1, 0}, {4, 2, 0, 1}, {9, 2, 0, 1},
	};
	for (const Case& c : cases)
	{
		PLCO_GameOptions options;
		options.myUsePixelShaderVersion = c.myBefore;
		PLCO_TestHooks::PixelShaderGrade() = c.myGrade;
		options.SetQualityLevel(c.myLevel);
		EXPECT_EQ(options.myUsePixelShaderVersion, c.myAfter) << "level " << c.myLevel << " grade " << int(c.myGrade);
	}
}

TEST_F(PLCO_GameOptionsTest, APixelShaderAtALowLevelMakesTheSettingsCustom)
{
	PLCO_GameOptions options;
	options.SetQualityLevel(1);
	EXPECT_EQ(options.myUsePixelShaderVersion, 0);
	EXPECT_EQ(options.GetQualityLevel(), 1);
	// The graphics records still hold the level 1 presets at this point; the shader version alone
	// moves the result from 1 to 5.
	options.myUsePixelShaderVersion = 1;
	EXPECT_EQ(options.GetQualityLevel(), 5);
}

TEST_F(PLCO_GameOptionsTest, EveryLevelClassifiesBackAndOneChangedValueMakesItCustom)
{
	for (s32 level = 0; level < 5; ++level)
	{
		// A new block for each level keeps the changed value of the previous round out of the
		// comparison.
		PLCO_GameOptions options;
		options.SetQualityLevel(level);
		EXPECT_EQ(options.GetQualityLevel(), level);
		// A step of 0.01 has to be noticed, so a tolerance in the float comparison would have to
		// stay well below that.
		options.mySpeedTreeLodFactor.myValue += 0.01f;
		EXPECT_EQ(options.GetQualityLevel(), 5) << level;
	}

	// Levels copy neither the frame limit nor the video switch, nor compare
	// them.
	PLCO_GameOptions options;
	options.myMaxFPS.myValue = 30;
	options.myHighResVideoRecording.myValue = true;
	options.SetQualityLevel(4);
	EXPECT_EQ(options.myMaxFPS.myValue, 30);
	EXPECT_EQ(options.GetQualityLevel(), 4);
}

TEST_F(PLCO_GameOptionsTest, TheDirect3D10SwitchCountsOnlyWhereItCanBeHonoured)
{
	PLCO_GameOptions options;
	EXPECT_TRUE(options.SetQualityLevel(4));
	EXPECT_TRUE(options.myDX10Flag.myValue);
	EXPECT_TRUE(options.myCloudShadowsFlag.myValue);
	// Cloud shadows are compared only while the DX10 switch is on.
	options.myCloudShadowsFlag.myValue = false;
	EXPECT_EQ(options.GetQualityLevel(), 5);
	// Switching DX10 off takes the cloud shadows out of the comparison, but the switch itself now
	// differs from its level 4 preset, so the result stays 5.
	options.myDX10Flag.myValue = false;
	EXPECT_EQ(options.GetQualityLevel(), 5) << "the DX10 switch is compared while it can be used";

	// Once Direct3D 10 is unavailable the switch is no longer compared either. Both differences
	// drop out and the same values classify as level 4.
	PLCO_TestHooks::D3D10Available() = false;
	EXPECT_EQ(options.GetQualityLevel(), 4);
	options.myDX10Flag.myValue = true;
	// A false return has two causes. Here the switch is on but cannot be used, so the call clears
	// it; in the next call the switch is off and nothing is checked. Callers cannot read false as
	// a failure to set the level.
	EXPECT_FALSE(options.SetQualityLevel(4));
	EXPECT_FALSE(options.myDX10Flag.myValue);
	EXPECT_FALSE(options.SetQualityLevel(0)) << "the check does not run while the switch is off";
}

TEST_F(PLCO_GameOptionsTest, TheScoreGradeFollowsTheGraphicsLoad)
{
	// The index is the level: levels 0 to 2 share the lowest grade, and level 3 jumps to 2. Grade
	// 1 is therefore reached only by the mixed settings further down.
	const s32 grades[5] = {0, 0, 0, 2, 3};
	for (s32 level = 0; level < 5; ++level)
	{
		PLCO_GameOptions options;
		options.SetQualityLevel(level);
		EXPECT_EQ(options.GetScoreGrade(), grades[level]) << level;
	}
	// Level 3 scores 41; the DX10 switch does not count.
	PLCO_GameOptions options;
	options.myDX10Flag.myValue = false;
	EXPECT_EQ(options.GetScoreGrade(), 2);
	// From 41, taking FSAA from 2 to 0 costs 2 points and dropping the anisotropic filtering costs
	// another 2, which gives 37. Each FSAA step then adds one point, so 1 gives 38 and 2 gives 39.
	// Grade 2 needs more than 38.
	options.myFSAA.myValue = 0;
	options.myAnisotropicFiltering.myValue = 0;
	EXPECT_EQ(options.GetScoreGrade(), 1) << "37";
	options.myFSAA.myValue = 1;
	EXPECT_EQ(options.GetScoreGrade(), 1) << "38 is not above 38";
	options.myFSAA.myValue = 2;
	EXPECT_EQ(options.GetScoreGrade(), 2) << "39";
}

TEST_F(PLCO_GameOptionsTest, ColoursReadAsOpaqueColoursOrNone)
{
	struct Case
	{
		const char* myText;
		u32 myColor;
	};
	// The three numbers become the red, green and blue bytes below an alpha of 0xFF, so 1:2:3
	// gives 0xFF010203. A number outside 0 to 255 or fewer than three numbers gives 0, which means
	// no colour, and so does 0:0:0. A fourth number is ignored: 12:34:56 is 0x0C, 0x22, 0x38.
	const Case cases[] = {
		{"255:0:0", 0xFFFF0000u}, {"1:2:3", 0xFF010203u}, {"0:0:0", 0}, {"300:0:0", 0},
		{"-1:0:0", 0}, {"255:0", 0}, {"red", 0}, {"12:34:56:78", 0xFF0C2238u},
	};
	for (const Case& c : cases)
	{
		PLCO_GameOptions options;
		// The slot starts with a colour, so a result of 0 shows that bad text clears the slot and
		// does not leave the old colour in place.
		options.myCustomColors[2] = 0xFF123456u;
		ASSERT_TRUE(LoadText(options, std::string("myCustomColors[2] ") + c.myText + "\r\n"));
		EXPECT_EQ(options.myCustomColors[2], c.myColor) << c.myText;
	}

	PLCO_GameOptions options;
	options.myCustomColors[2] = 0xFFFF0000u;
	options.myCustomColors[5] = 0xFF0A0B0Cu;
	ASSERT_TRUE(options.Save(OptionsFile().c_str()));
	std::string text = ReadFile(OptionsFile());
	// Slot 1 holds no colour and is written as 0:0:0, which reads back as no colour again.
	EXPECT_NE(text.find("myCustomColors[1] 0:0:0\r\nmyCustomColors[2] 255:0:0\r\n"), std::string::npos);
	EXPECT_NE(text.find("myCustomColors[5] 10:11:12\r\n"), std::string::npos);
}

TEST_F(PLCO_GameOptionsTest, LinesNeedAKeyAndAValueAndUseOnlyTheSecondToken)
{
	PLCO_GameOptions options;
	// Numbers are read up to the first character that does not fit, so 480abc gives 480, while
	// junk gives 0 and does not keep the default of 60. A key without a value is skipped, which
	// leaves the music volume at 5. For a flag any number other than 0 counts as on, as the 7
	// shows.
	ASSERT_TRUE(LoadText(options,
		"myMusicVolume\r\n"
		"myMovieVolume 8 9\r\n"
		"mywidth 640\r\n"
		"myHeight 480abc\r\n"
		"myVoipThreshold 0.5\r\n"
		"myGraphicsCardId 4318:5053\r\n"
		"myXPos -20\r\n"
		"myRefreshRate junk\r\n"
		"myVSyncFlag 7\r\n"));
	EXPECT_EQ(options.myMusicVolume, 5u);
	EXPECT_EQ(options.myMovieVolume, 8u);
	EXPECT_EQ(options.myWidth, 0u) << "keys compare exactly";
	EXPECT_EQ(options.myHeight, 480u);
	EXPECT_FLOAT_EQ(options.myVoipThreshold, 0.5f);
	EXPECT_EQ(options.myGraphicsCardId[0], 4318u);
	EXPECT_EQ(options.myGraphicsCardId[1], 5053u);
	EXPECT_EQ(options.myXPos, -20);
	EXPECT_EQ(options.myRefreshRate, 0u);
	EXPECT_TRUE(options.myVSyncFlag);

	// The same block is loaded a second time, so the pair from the first text is what has to
	// survive.
	ASSERT_TRUE(LoadText(options, "myGraphicsCardId 12\r\n"));
	EXPECT_EQ(options.myGraphicsCardId[0], 4318u) << "a card id that is not a pair changes nothing";
}

TEST_F(PLCO_GameOptionsTest, LoadingForcesTheDirect3D10SwitchOnAndCapsThePixelShader)
{
	PLCO_TestHooks::D3D10Available() = false;
	PLCO_GameOptions options;
	// The file asks for the switch to be off and Direct3D 10 is unavailable, yet Load leaves the
	// switch on. Code that needs it off has to clear it after loading, or call SetQualityLevel,
	// which clears a switch that cannot be used.
	ASSERT_TRUE(LoadText(options, "myDX10Flag 0\r\nmyUsePixelShaderVersion 3\r\n"));
	EXPECT_TRUE(options.myDX10Flag.myValue);
	EXPECT_EQ(options.myUsePixelShaderVersion, 1);
}

TEST_F(PLCO_GameOptionsTest, TheCommandLineOverridesTheSizeAndStabilityAfterLoading)
{
	struct Case
	{
		const char* myCommandLine;
		u32 myWidth;
		u32 myHeight;
		s32 myStability;
	};
	// A width given alone also chooses the height: 1280 brings 1024 and 1600 brings 1200. An
	// explicit height wins over that, and a height given alone leaves the width from the file. The
	// stability factor is capped at 100, so 150 becomes 100 while 40 passes unchanged.
	const Case cases[] = {
		{"tvn -width 1280", 1280, 1024, 7},
		{"tvn -width 1600", 1600, 1200, 7},
		{"tvn -width 1600 -height 900", 1600, 900, 7},
		{"tvn -height 700", 800, 700, 7},
		{"tvn -stabilityfactor 150", 800, 600, 100},
		{"tvn -stabilityfactor 40", 800, 600, 40},
	};
	for (const Case& c : cases)
	{
		SetCommandLine(c.myCommandLine);
		PLCO_GameOptions options;
		// The file sets all three values, so the switches have to be applied after its lines; in
		// the other order 800 would overwrite 1280.
		ASSERT_TRUE(LoadText(options, "myWidth 800\r\nmyHeight 600\r\nmyStabilityFactor 7\r\n"));
		EXPECT_EQ(options.myWidth, c.myWidth) << c.myCommandLine;
		EXPECT_EQ(options.myHeight, c.myHeight) << c.myCommandLine;
		EXPECT_EQ(options.myStabilityFactor, c.myStability) << c.myCommandLine;
	}
}

TEST_F(PLCO_GameOptionsTest, AMissingFileLeavesTheBlockAsItWas)
{
	PLCO_GameOptions options;
	options.myMusicVolume = 2;
	// Load forces this switch on when it succeeds. That it stays off here shows that a missing
	// file ends the call before that step.
	options.myDX10Flag.myValue = false;
	EXPECT_FALSE(options.Load(OptionsFile().c_str()));
	EXPECT_EQ(options.myMusicVolume, 2u);
	EXPECT_FALSE(options.myDX10Flag.myValue);
}

TEST_F(PLCO_GameOptionsTest, SavedValuesReadBackUnchanged)
{
	PLCO_GameOptions saved;
	// The values test the limits of the text form: the largest u32 must not pass through a signed
	// number, the brightness is negative, and 0.333333 uses all six decimals that are written.
	saved.myGraphicsCardId[0] = 0xFFFFFFFFu;
	saved.myGraphicsCardId[1] = 7;
	saved.myBrightnessValue = -12;
	saved.myWidth = 1920;
	saved.myVoipThreshold = 0.333333f;
	saved.myUnitBarIconScale = 2.25f;
	saved.myDisableFirstTimeTipFlags[3] = true;
	saved.myStabilityFactor = 55;
	saved.myCustomColors[7] = 0xFF808080u;
	saved.SetQualityLevel(1);
	saved.myUsePixelShaderVersion = 1;
	saved.myMaxFPS.myValue = 144;
	saved.myHighResVideoRecording.myValue = true;
	ASSERT_TRUE(saved.Save(OptionsFile().c_str()));

	PLCO_GameOptions loaded;
	ASSERT_TRUE(loaded.Load(OptionsFile().c_str()));
	EXPECT_EQ(loaded.myGraphicsCardId[0], 0xFFFFFFFFu);
	EXPECT_EQ(loaded.myGraphicsCardId[1], 7u);
	EXPECT_EQ(loaded.myBrightnessValue, -12);
	EXPECT_EQ(loaded.myWidth, 1920u);
	EXPECT_FLOAT_EQ(loaded.myVoipThreshold, 0.333333f);
	EXPECT_FLOAT_EQ(loaded.myUnitBarIconScale, 2.25f);
	EXPECT_TRUE(loaded.myDisableFirstTimeTipFlags[3]);
	EXPECT_EQ(loaded.myStabilityFactor, 55);
	EXPECT_EQ(loaded.myCustomColors[7], 0xFF808080u);
	EXPECT_EQ(loaded.myUsePixelShaderVersion, 1);
	EXPECT_EQ(loaded.myMaxFPS.myValue, 144);
	EXPECT_TRUE(loaded.myHighResVideoRecording.myValue);
	// The factor 0.6 comes from the level 1 preset set before saving, so the graphics values come
	// from the file and not from the level 3 defaults.
	EXPECT_FLOAT_EQ(loaded.mySpeedTreeLodFactor.myValue, 0.6f);
	EXPECT_EQ(loaded.GetQualityLevel(), 5) << "level 1 with a pixel shader and the forced DX10 switch";
	// Two things separate the loaded block from level 1: the pixel shader saved as 1 and the
	// switch that Load turned on. Undoing both brings the level back, so every other compared
	// value survived the trip.
	loaded.myUsePixelShaderVersion = 0;
	loaded.myDX10Flag.myValue = false;
	EXPECT_EQ(loaded.GetQualityLevel(), 1);
}

TEST_F(PLCO_GameOptionsTest, TheOptionsSwitchNamesAnotherFileInTheUserFolder)
{
	QC_Str<char> path;
	EXPECT_EQ(std::string(PLCO_GameOptions::GetFilePath(path)), OptionsFile());
	// The switch is looked up at each GetFilePath call, so the path changes without a new block.
	SetCommandLine("tvn -options other.txt");
	EXPECT_EQ(std::string(PLCO_GameOptions::GetFilePath(path)), UserFolder() + "/other.txt");
	PLCO_GameOptions options;
	// Save and Load without a path use the file named by the switch, and the default file is not
	// created beside it.
	ASSERT_TRUE(options.Save());
	EXPECT_TRUE(fs::exists(UserFolder() + "/other.txt"));
	EXPECT_FALSE(fs::exists(OptionsFile()));
	EXPECT_TRUE(options.Load());
}

TEST_F(PLCO_GameOptionsTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
	WriteFile(OptionsFile(), "myMusicVolume 9\r\n");
	// A folder cannot be opened as a file for writing, so Save fails here whatever permissions the
	// test runs with.
	fs::create_directories(OptionsFile() + ".blocked");
	PLCO_GameOptions options;
	EXPECT_FALSE(options.Save((OptionsFile() + ".blocked").c_str())) << "a folder stands where the file would go";
	EXPECT_EQ(ReadFile(OptionsFile()), "myMusicVolume 9\r\n");
}

// The lines of the options file, in the file's order and in their forms:
// s a text ("%d:%d:%d" for a custom colour, "%u:%u" for the card id), d a
// signed integer (flags 0 or 1), u an unsigned integer, f "%f"; each ended
// by CR LF.
TEST_F(PLCO_GameOptionsTest, EveryLineHasItsKeyAndFormInTheFileOrder)
{
	struct Line
	{
		const char* myKey;
		char myForm;
	};
	// The rows stand in the order of the file, so a line added to Save needs its row at the same
	// position and a new count below. The form belongs to the written text and not to the type of
	// the field: myStabilityFactor can be negative but is written unsigned.
	const Line lines[] = {
		{"myCustomColors[0]", 's'}, {"myCustomColors[1]", 's'}, {"myCustomColors[2]", 's'},
		{"myCustomColors[3]", 's'}, {"myCustomColors[4]", 's'}, {"myCustomColors[5]", 's'},
		{"myCustomColors[6]", 's'}, {"myCustomColors[7]", 's'}, {"myShowBatteryLevelsFlag", 'd'},
		{"myShowWirelessFlag", 'd'}, {"myGraphicsCardId", 's'}, {"myAdapterId", 'd'}, {"myBrightnessValue", 'd'},
		{"myGammaValue", 'd'}, {"myXPos", 'd'}, {"myYPos", 'd'}, {"myWidth", 'u'}, {"myHeight", 'u'},
		{"myRefreshRate", 'u'}, {"mySoundEffectsVolume", 'u'}, {"myMusicVolume", 'u'}, {"myMovieVolume", 'u'},
		{"myVoiceVolume", 'u'}, {"myVoipInVolume", 'u'}, {"myVoipOutVolume", 'u'}, {"myVoipThreshold", 'f'},
		{"mySoundTroubleShootingValue", 'u'}, {"myCameraRotateSpeedModifier", 'u'},
		{"myCameraMoveSpeedModifier", 'u'}, {"myCameraMaxHeight", 'u'}, {"myForcePipelineSync", 'd'},
		{"myUseVertexShaderVersion", 'd'}, {"myUsePixelShaderVersion", 'd'}, {"myShowCutsceneSubtitles", 'd'},
		{"myFullscreenFlag", 'd'}, {"myAlternativeColorProfileFlag", 'd'}, {"myVSyncFlag", 'd'},
		{"myQualityScreenShotsFlag", 'd'}, {"myAutoActivateVoipFlag", 'd'}, {"myMuteVOIPFlag", 'd'},
		{"myHighlightOnVOIPFlag", 'd'}, {"myFSAA", 'u'}, {"myPhysicsDetail", 'u'}, {"myAnisotropicFiltering", 'u'},
		{"myObjectLODLevelDistance", 'u'}, {"myObjectLODLevelMeshLOD", 'u'}, {"myParticleEmissionLevel", 'u'},
		{"myWaterReflectionSize", 'u'}, {"myWiresQuality", 'u'}, {"mySpeedTreeLodFactor", 'f'},
		{"myShadowQuality", 'd'}, {"myWaterQuality", 'd'}, {"myTextureQuality", 'd'},
		{"myTerrainTextureQuality", 'd'}, {"myUITextureQuality", 'd'}, {"myUseHighestLod", 'd'},
		{"myDisplayWindowsMesh", 'd'}, {"myDisplayDetailMesh", 'd'}, {"myWreckFxFlag", 'd'},
		{"myUnitTracksFlag", 'd'}, {"myUnitTracksLength", 'd'}, {"myDecalsFlag", 'd'}, {"myAutopropsFlag", 'd'},
		{"myGrassFlag", 'd'}, {"myCratersFlag", 'd'}, {"myHighQualityTerrainFlag", 'd'},
		{"myWaterReflectClouds", 'd'}, {"myWaterReflectUnits", 'd'}, {"myWaterReflectProps", 'd'},
		{"myWaterReflectEffects", 'd'}, {"myWaterCrestsFlag", 'd'}, {"myWaterTrailsFlag", 'd'}, {"myRoadsFlag", 'd'},
		{"myCloudsFlag", 'd'}, {"myCameraWarpEffectFlag", 'd'}, {"myZFeatherFlag", 'd'},
		{"myParticlePhysicsFlag", 'd'}, {"myPostFXFlag", 'd'}, {"myPostFXSoftShadowsFlag", 'd'},
		{"myPostFXBloomFlag", 'd'}, {"myPostFXHeatHazeFlag", 'd'}, {"mySpeedTreeShadowsFlag", 'd'},
		{"mySpeedtreeHQShadersFlag", 'd'}, {"myTransparencyAAFlag", 'd'}, {"myVeryLowQualityFlag", 'd'},
		{"myMaxFPS", 'd'}, {"mySurfaceQuality", 'd'}, {"myDualScreenFlag", 'd'}, {"myDualScreenWidth", 'u'},
		{"myDualScreenHeight", 'u'}, {"myDX10Flag", 'd'}, {"myCloudShadowsFlag", 'd'},
		{"myShowAllHealthbarsFlag", 'd'}, {"myDisableHelpTipsFlag", 'd'}, {"mySkipTutorialFlag", 'd'},
		{"myDisableFirstTimeTipFlags[0]", 'd'}, {"myDisableFirstTimeTipFlags[1]", 'd'},
		{"myDisableFirstTimeTipFlags[2]", 'd'}, {"myDisableFirstTimeTipFlags[3]", 'd'},
		{"myRotatingMinimapFlag", 'd'}, {"myAlwaysShowObjectiveTextFlag", 'd'}, {"myUnitWorldIconScale", 'f'},
		{"myUnitBarIconScale", 'f'}, {"myUseMoodChangesFlag", 'd'}, {"myStabilityFactor", 'u'},
		{"myACOfflineMode", 'd'}, {"myQuadCoreLineOfSight", 'd'}, {"myExplosionDebris", 'd'},
		{"myHighResVideoRecording", 'd'},
	};
	ASSERT_EQ(109u, sizeof(lines) / sizeof(lines[0]));
	PLCO_GameOptions options;
	// The bytes 0x0A, 0x14 and 0xFF are 10, 20 and 255, which is the text looked for at the end.
	options.myCustomColors[2] = 0xFF0A14FFu;
	options.myGraphicsCardId[0] = 4318;
	options.myGraphicsCardId[1] = 7;
	// A negative value tells the signed form from the unsigned one.
	options.myBrightnessValue = -12;
	// Written as an unsigned number, -1 becomes 4294967295, which is 2 to the power of 32 minus 1.
	options.myStabilityFactor = -1;
	options.myVoipThreshold = 0.25f;
	ASSERT_TRUE(options.Save(OptionsFile().c_str()));
	const std::string text = ReadFile(OptionsFile());

	// The start of the current line. The loop cuts the text at the next CR LF and moves two
	// characters past it, so one missing or swapped line puts every later row out of step; the
	// ASSERT checks stop at the first such line.
	size_t at = 0;
	for (const Line& line : lines)
	{
		SCOPED_TRACE(line.myKey);
		const size_t end = text.find("\r\n", at);
		ASSERT_NE(std::string::npos, end);
		const std::string written = text.substr(at, end - at);
		at = end + 2;
		// The space makes the whole key count, so a longer key that merely begins with this one
		// does not match.
		const std::string key = std::string(line.myKey) + " ";
		ASSERT_EQ(0u, written.rfind(key, 0)) << written;
		const std::string value = written.substr(key.size());
		// The 15 characters are "myCustomColors[" with its bracket, so all eight slots take the
		// three-part pattern; the card id, the other row of form s, takes the two-part one.
		const bool colourFlag = std::strncmp(line.myKey, "myCustomColors[", 15) == 0;
		const char* pattern = nullptr;
		switch (line.myForm)
		{
		case 's':
			pattern = colourFlag ? "^[0-9]+:[0-9]+:[0-9]+$" : "^[0-9]+:[0-9]+$";
			break;
		case 'd':
			pattern = "^-?[0-9]+$";
			break;
		case 'u':
			pattern = "^[0-9]+$";
			break;
		default:
			// Form f ends up here: %f writes exactly six decimals, so 0.25 has to appear as
			// 0.250000.
			pattern = "^-?[0-9]+\\.[0-9]{6}$";
			break;
		}
		EXPECT_TRUE(std::regex_match(value, std::regex(pattern))) << written;
	}
	// The position now lies just behind the CR LF of the last row, so equality also shows that the
	// last line is properly ended.
	EXPECT_EQ(text.size(), at) << "no line after the last one";
	EXPECT_NE(std::string::npos, text.find("myCustomColors[2] 10:20:255\r\n"));
	EXPECT_NE(std::string::npos, text.find("myGraphicsCardId 4318:7\r\n"));
	EXPECT_NE(std::string::npos, text.find("myBrightnessValue -12\r\n"));
	EXPECT_NE(std::string::npos, text.find("myStabilityFactor 4294967295\r\n"));
	EXPECT_NE(std::string::npos, text.find("myVoipThreshold 0.250000\r\n"));
}
