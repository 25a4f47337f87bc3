// The renderer owner's creation and set-up: the three renderer types, the
// options clamped to what llvmpipe offers, the anti-aliasing settings, the
// frame-rate cap, a new machine's defaults and the start resolution.
#include "PL3D_RenderTestSupport.h"
#include "PL3D_WorldConsole.h"

#include "QI_Time.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderDummy.h"
#include "QR_ShaderCache.h"

#include <filesystem>
#include <fstream>

using PL3D_RenderSetupTest = PL3D_RenderTestBase;

namespace
{
	struct TypeCase
	{
		const char* mySwitches;
		s32 myType;
	};
}

// Each renderer type starts from the options, sets up, logs the report and
// draws a frame; a second creation fails and changes nothing.
TEST_F(PL3D_RenderSetupTest, EachRendererTypeStartsSetsUpReportsAndDraws)
{
	const TypeCase cases[] = {{"", QR_RENDERER_D3D10}, {"-dx9", QR_RENDERER_D3D9}, {"-3d_nodevice", QR_RENDERER_NO_DEVICE}};
	for (const TypeCase& c : cases)
	{
		SCOPED_TRACE(c.mySwitches);
		MakeOptionsOfThisCard();
		myLog.Clear();
		ASSERT_TRUE(Create(c.mySwitches)) << myLog.Joined();
		PL3D_Render* render = PL3D_Render::GetInstance();
		ASSERT_NE(render, nullptr);
		EXPECT_EQ(c.myType, QR_Render::ourRendererType);
		EXPECT_EQ(640u, render->GetWidth());
		EXPECT_EQ(480u, render->GetHeight());
		EXPECT_TRUE(myLog.Contains("--------------------- Graphics Setup ----------------------")) << myLog.Joined();
		EXPECT_TRUE(myLog.Contains("myWidth:                  640")) << myLog.Joined();
		EXPECT_TRUE(myLog.Contains("Renderer Created - D3D version: "));
		render->Render(true, false);
		render->Render(false, false);

		EXPECT_FALSE(PL3D_Render::CreateEngine(nullptr, &myOptions, nullptr, nullptr, nullptr));
		EXPECT_EQ(render, PL3D_Render::GetInstance());
		PL3D_Render::DestroyInstance();
		EXPECT_EQ(nullptr, QR_Render::ourRenderer);
	}
}

namespace
{
	struct ShaderCacheCase
	{
		const char* mySwitches;
		bool myOnFlag;
	};

	bool locHasCompiledProgram(const std::filesystem::path& aFolder)
	{
		std::error_code error;
		for (std::filesystem::recursive_directory_iterator it(aFolder, error), end; !error && it != end; it.increment(error))
		{
			if (it->path().extension() == ".bin")
				return true;
		}
		return false;
	}
}

// The first set-up turns the shader cache on unless "shadercache" is 0; while
// it is on, the GL renderer's compiled programs are kept in the user's cache
// folder.
TEST_F(PL3D_RenderSetupTest, TheShaderCacheIsOnUnlessTheSwitchIsZero)
{
	const std::filesystem::path cache = myHome.Path() + "/cache/Torvane";
	const ShaderCacheCase cases[] = {{"", true}, {"-shadercache 0", false}, {"-shadercache 1", true}};
	for (const ShaderCacheCase& c : cases)
	{
		SCOPED_TRACE(c.mySwitches);
		std::filesystem::remove_all(cache);
		QR_ShaderCache::ourEnabledFlag = !c.myOnFlag;
		MakeOptionsOfThisCard();
		ASSERT_TRUE(Create(c.mySwitches)) << myLog.Joined();
		EXPECT_EQ(c.myOnFlag, QR_ShaderCache::ourEnabledFlag.load());
		PL3D_Render::GetInstance()->Render(true, false);
		EXPECT_EQ(c.myOnFlag, locHasCompiledProgram(cache));
		PL3D_Render::DestroyInstance();
	}
	QR_ShaderCache::ourEnabledFlag = false;
}

namespace
{
	// Requested options against what the set-up leaves of them on llvmpipe
	// (a 1920 x 1080 desktop, 2048 MB, four samples) or a smaller machine.
	struct ClampCase
	{
		const char* myName;
		u32 myWidth;
		u32 myHeight;
		bool myFullscreenFlag;
		u32 myFsaa;
		u32 myVideoMemory; // MB of the machine
		u32 myExpectedWidth;
		u32 myExpectedHeight;
		u32 myExpectedFsaa;
	};
}

TEST_F(PL3D_RenderSetupTest, RequestedOptionsAreClampedToTheMachine)
{
	const ClampCase cases[] = {
		{"fits", 1280, 720, false, 2, 2048, 1280, 720, 2},
		{"window wider than the desktop", 2560, 1440, false, 0, 2048, 1920, 1080, 0},
		{"full screen keeps its size", 2560, 1440, true, 0, 2048, 2560, 1440, 0},
		{"more samples than the device", 1024, 768, false, 8, 2048, 1024, 768, 4},
		{"no size", 0, 0, false, 0, 2048, 1024, 768, 0},
		// 64 MB: 64 MB - 10 MB - 8 x 1920 x 1080 - 15 MB leaves room for 1.
		{"samples the memory allows", 1920, 1080, false, 4, 64, 1920, 1080, 1},
		// 32 MB: the budget is below zero, so no anti-aliasing (an unsigned
		// budget would wrap and allow every sample count).
		{"budget below zero", 1920, 1080, false, 4, 32, 1920, 1080, 0},
	};
	for (const ClampCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PL3D_HardwareInfo::ourInfo.myVideoMemory = c.myVideoMemory;
		PL3D_Render render;
		PLCO_GameOptions options;
		options.myWidth = c.myWidth;
		options.myHeight = c.myHeight;
		options.myFullscreenFlag = c.myFullscreenFlag;
		options.myFSAA.myValue = c.myFsaa;
		options.myTextureQuality.myValue = 1;
		render.VerifyOptions(options);
		EXPECT_EQ(c.myExpectedWidth, options.myWidth);
		EXPECT_EQ(c.myExpectedHeight, options.myHeight);
		EXPECT_EQ(c.myExpectedFsaa, options.myFSAA.myValue);
	}
}

// Without pixel shaders 2.0 every post effect goes; with little memory the
// texture qualities drop to their presets.
TEST_F(PL3D_RenderSetupTest, WeakMachinesLoseTheirPostEffectsAndTextureQuality)
{
	PLCO_GameOptions options;
	(void)options.SetQualityLevel(PLCO_GameOptions::QUALITY_VERY_HIGH);
	options.myUsePixelShaderVersion = 0;
	PL3D_HardwareInfo::ourInfo.myPhysicalMemory = 600ull << 20;
	PL3D_Render render;
	render.VerifyOptions(options);
	EXPECT_FALSE(options.myPostFXFlag.myValue);
	EXPECT_FALSE(options.myPostFXBloomFlag.myValue);
	EXPECT_FALSE(options.myZFeatherFlag.myValue);
	EXPECT_FALSE(options.myCratersFlag.myValue);
	EXPECT_EQ(options.myTextureQuality.myPresets[PLCO_GameOptions::QUALITY_LOW], options.myTextureQuality.myValue);
	EXPECT_EQ(options.myTerrainTextureQuality.myPresets[PLCO_GameOptions::QUALITY_LOW],
		options.myTerrainTextureQuality.myValue);
}

namespace
{
	struct AntialiasCase
	{
		u32 myOption;
		s32 myFsaa;
		s32 myCoverage;
	};
}

// 9 and 17 are four samples with coverage 8 and 16; other odd values none.
// The first set-up is windowed whatever the options say.
TEST_F(PL3D_RenderSetupTest, TheAntialiasingOptionBecomesSamplesAndCoverage)
{
	PL3D_HardwareInfo::ourInfo.myMaxMultisample = 17;
	const AntialiasCase cases[] = {{0, 0, 0}, {2, 2, 0}, {4, 4, 0}, {9, 4, 8}, {17, 4, 16}, {3, 0, 0}};
	for (const AntialiasCase& c : cases)
	{
		SCOPED_TRACE(c.myOption);
		MakeOptionsOfThisCard();
		myOptions.myFSAA.myValue = c.myOption;
		myOptions.myFullscreenFlag = true;
		ASSERT_TRUE(Create("-3d_nodevice")) << myLog.Joined();
		const QR_RenderSettings& settings = QR_Render::ourRenderer->mySettings;
		EXPECT_EQ(c.myFsaa, settings.myFSAA);
		EXPECT_EQ(c.myCoverage, settings.myCSAALevel);
		EXPECT_FALSE(PL3D_Render::GetInstance()->IsFullscreen());
		PL3D_Render::DestroyInstance();
	}
}

namespace
{
	struct TextureQualityCase
	{
		s32 myOption;
		s32 mySkippedLevels;
		s32 myFilterMethod;
	};
}

// The options' texture quality (the advanced page's Low, Medium, High) is
// the renderer's mip levels dropped the other way round: High keeps every
// level and filters best, Low drops three.
TEST_F(PL3D_RenderSetupTest, HighTextureQualityKeepsEveryMipLevel)
{
	const TextureQualityCase cases[] = {{0, 3, 3}, {1, 1, 3}, {2, 0, 5}};
	for (const TextureQualityCase& c : cases)
	{
		SCOPED_TRACE(c.myOption);
		EXPECT_EQ(c.mySkippedLevels, PL3D_Render::TextureLevelsToSkip(c.myOption));
		MakeOptionsOfThisCard();
		myOptions.myTextureQuality.myValue = c.myOption;
		myOptions.myAnisotropicFiltering.myValue = 0;
		ASSERT_TRUE(Create("-3d_nodevice")) << myLog.Joined();
		const QR_RenderSettings& settings = QR_Render::ourRenderer->mySettings;
		EXPECT_EQ(c.mySkippedLevels, settings.myTextureQuality);
		EXPECT_EQ(c.myFilterMethod, settings.myTextureFilterMethod);
		PL3D_Render::DestroyInstance();
	}
	EXPECT_EQ(0, PL3D_Render::TextureLevelsToSkip(7));
}

// "safemode" and the switches of the command line win over the options.
TEST_F(PL3D_RenderSetupTest, SwitchesOverrideTheOptions)
{
	MakeOptionsOfThisCard();
	myOptions.myWidth = 1280;
	myOptions.myHeight = 1024;
	myOptions.myFSAA.myValue = 4;
	ASSERT_TRUE(Create("-3d_nodevice -safemode -3d_vsync_on -3d_vsync_off -3d_af 3")) << myLog.Joined();
	const QR_RenderSettings& settings = QR_Render::ourRenderer->mySettings;
	EXPECT_EQ(800, settings.myWidth);
	EXPECT_EQ(600, settings.myHeight);
	EXPECT_TRUE(settings.myVSync);
	EXPECT_EQ(0, settings.myFSAA);
	EXPECT_EQ(3, settings.myTextureFilterMethod);
	EXPECT_EQ(60, settings.myRefreshRate);
}

// "notexpooling" turns the GL renderer's texture pool off: a texture given
// back is deleted instead of kept for the next request of its description.
TEST_F(PL3D_RenderSetupTest, TheNoTexPoolingSwitchTurnsTheTexturePoolOff)
{
	const struct
	{
		const char* mySwitches;
		u32 myFreeAfterGiveBack;
	} cases[] = {{"", 1}, {"-notexpooling", 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mySwitches);
		MakeOptionsOfThisCard();
		ASSERT_TRUE(Create(c.mySwitches)) << myLog.Joined();
		QR_RenderD3D10* device = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
		ASSERT_NE(device, nullptr);
		QR_D3D10TextureDesc desc;
		desc.myWidth = 32;
		desc.myHeight = 32;
		desc.myFormat = 28; // R8G8B8A8
		desc.myBindFlags = 8; // shader resource
		QR_Render::EnterDeviceLock();
		const u32 texture = device->myTexturePool.GetTexture(desc);
		EXPECT_NE(texture, 0u);
		device->myTexturePool.ReleaseTexture(texture);
		EXPECT_EQ(device->myTexturePool.GetFreeCount(desc), c.myFreeAfterGiveBack);
		device->myTexturePool.Clean();
		QR_Render::LeaveDeviceLock();
		PL3D_Render::DestroyInstance();
	}
}

namespace
{
	struct MaxFpsCase
	{
		s32 myOption;
		f32 myMaxFps;
		f32 myMinFrameTime;
	};
}

TEST_F(PL3D_RenderSetupTest, TheFrameRateCapFollowsItsTable)
{
	ASSERT_TRUE(QI_Time::Create());
	const MaxFpsCase cases[] = {
		{0, 0.0f, -1.0f}, {1, 15.0f, 1.0f / 15.0f}, {2, 20.0f, 0.05f}, {3, 30.0f, 1.0f / 30.0f}, {7, 0.0f, -1.0f}};
	MakeOptionsOfThisCard();
	ASSERT_TRUE(Create("-3d_nodevice"));
	PL3D_Render* owner = PL3D_Render::GetInstance();
	for (const MaxFpsCase& c : cases)
	{
		myLog.Clear();
		myOptions.myMaxFPS.myValue = c.myOption;
		owner->UpdateMaxFPS();
		EXPECT_FLOAT_EQ(c.myMaxFps, owner->GetMaxFPS()) << c.myOption;
		EXPECT_FLOAT_EQ(c.myMinFrameTime, QI_Time::GetInstance()->myMinFrameTime.load()) << c.myOption;
		EXPECT_EQ(c.myOption == 7 ? 1 : 0, myLog.CountContaining("Ignoring unexpected maxFPS in game options: 7"));
	}
	QI_Time::GetInstance()->myMinFrameTime = -1.0f;
}

// Options without a card (a new machine) get the machine's defaults: the
// llvmpipe row of the shipped table, at the table's 1024 x 768.
TEST_F(PL3D_RenderSetupTest, ANewMachineGetsTheLlvmpipeRowsDefaults)
{
	ASSERT_TRUE(Create("")) << myLog.Joined();
	EXPECT_EQ(0u, myOptions.myGraphicsCardId[0]);
	EXPECT_EQ(0x10005u, myOptions.myGraphicsCardId[1]);
	EXPECT_EQ(1024u, myOptions.myWidth);
	EXPECT_EQ(768u, myOptions.myHeight);
	EXPECT_EQ(myOptions.myWiresQuality.myPresets[PLCO_GameOptions::QUALITY_LOW], myOptions.myWiresQuality.myValue);
	EXPECT_FALSE(myOptions.myPostFXFlag.myValue);
	EXPECT_EQ(1, myOptions.myTextureQuality.myValue);
	EXPECT_EQ(1024u, PL3D_Render::GetInstance()->GetWidth());
	EXPECT_TRUE(myLog.Contains("Detected aspect ratio 4/3, will look for (1024x768)")) << myLog.Joined();
}

namespace
{
	struct ModeCase
	{
		const char* myName;
		std::vector<QR_DisplayMode> myModes;
		u32 myWidth;
		u32 myHeight;
	};
}

// The start resolution: the wanted size when the display has it, else the
// largest mode of the display's aspect, else the mode nearest in width to
// the wanted one (never a size the display lacks).
TEST_F(PL3D_RenderSetupTest, TheStartResolutionIsADisplayMode)
{
	const std::string table = myHome.File("gfx.txt");
	TestTempFolder::Write(table, "Vendor: 0x10005\nQuality: Low\n");
	PL3D_Render::ourDefaultGfxFile = table.c_str();
	const ModeCase cases[] = {
		{"exact", {{800, 600, 32}, {1024, 768, 32}, {1280, 1024, 32}}, 1024, 768},
		{"largest of the aspect", {{800, 600, 32}, {1152, 864, 32}, {1600, 1200, 32}}, 1152, 864},
		{"nearest width", {{1920, 1080, 32}, {1280, 720, 32}, {640, 480, 32}}, 1280, 720},
	};
	MakeOptionsOfThisCard();
	ASSERT_TRUE(Create("-3d_nodevice"));
	QR_DisplayModeList* list = QR_Render::ourRenderer->myDisplayAdapters.at(0)->myModeLists.at(0);
	for (const ModeCase& c : cases)
	{
		list->myModes = c.myModes;
		PLCO_GameOptions options;
		ASSERT_TRUE(PL3D_Render::GetInstance()->UpdateDefaultOptionsFromFile(options, 0x10005, 0));
		EXPECT_EQ(c.myWidth, options.myWidth) << c.myName;
		EXPECT_EQ(c.myHeight, options.myHeight) << c.myName;
	}
	// A vendor the table does not list keeps the resolution; a missing
	// table is reported.
	PLCO_GameOptions options;
	options.myWidth = 333;
	EXPECT_TRUE(PL3D_Render::GetInstance()->UpdateDefaultOptionsFromFile(options, 0x1234, 0));
	EXPECT_EQ(333u, options.myWidth);
	PL3D_Render::ourDefaultGfxFile = "no_such_table.txt";
	EXPECT_FALSE(PL3D_Render::GetInstance()->UpdateDefaultOptionsFromFile(options, 0x10005, 0));
}

namespace
{
	struct SoftShadowCase
	{
		bool myPostFXFlag;
		bool mySoftFlag;
		bool mySwitchFlag;
	};
}

// The soft-shadow switch ("Shadows.SoftEnabled", which the world's frame
// reads) follows the soft-shadow option at every set-up, the first and one
// after the options changed (the options screen's Apply); the post effects
// off clear the option and the switch with it.
TEST_F(PL3D_RenderSetupTest, TheSoftShadowSwitchFollowsTheOptionAtEachSetUp)
{
	const SoftShadowCase cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
	PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	const bool savedFlag = tuning.myShadowsSoftEnabledFlag;
	for (const SoftShadowCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myPostFXFlag << c.mySoftFlag);
		MakeOptionsOfThisCard();
		myOptions.myShadowQuality.myValue = 1;
		myOptions.myPostFXFlag.myValue = c.myPostFXFlag;
		myOptions.myPostFXSoftShadowsFlag.myValue = c.mySoftFlag;
		tuning.myShadowsSoftEnabledFlag = !c.mySwitchFlag;
		ASSERT_TRUE(Create("")) << myLog.Joined();
		PL3D_Render* render = PL3D_Render::GetInstance();
		ASSERT_NE(render, nullptr);
		EXPECT_EQ(c.mySwitchFlag, tuning.myShadowsSoftEnabledFlag);
		// Changed and applied: the switch turns with the option.
		myOptions.myPostFXSoftShadowsFlag.myValue = !c.mySoftFlag;
		ASSERT_TRUE(render->ChangeSettings()) << myLog.Joined();
		EXPECT_EQ(c.myPostFXFlag && !c.mySoftFlag, tuning.myShadowsSoftEnabledFlag);
		PL3D_Render::DestroyInstance();
	}
	tuning.myShadowsSoftEnabledFlag = savedFlag;
}
