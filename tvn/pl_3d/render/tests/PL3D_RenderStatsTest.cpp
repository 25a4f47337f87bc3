// The renderer owner's statistics and tuning commands over the harbor drawn on
// GL (headless, llvmpipe): the frame's counters, the memory estimate, the
// environment's shadow factor and ambient colour, and the bloom switch,
// through the real console.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Environment.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_StatCommands.h"
#include "PL3D_World.h"
#include "TV3D_BloomManager.h"
#include "TV3D_Water.h"

#include "PLCO_Map.h"
#include "QR_Console.h"
#include "QR_Light.h"
#include "QR_View.h"
#include "QR_RenderD3D10.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
	// Runs a command through the console's table; its reply (the buffer).
	std::string RunCommand(const char* aCommand, const char* anArguments, bool* aResultOut = nullptr)
	{
		std::vector<const QR_ConsoleCommand*> commands;
		if (QR_Console::ourConsole->FindCommands(aCommand, commands) != 1)
			return std::string("no command ") + aCommand;
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", anArguments);
		const QR_ConsoleCommand& command = *commands[0];
		const bool resultFlag = command.myHasUserValueFlag ? command.myDataHandler(text, command.myUserValue)
														   : command.myHandler(text);
		if (aResultOut)
			*aResultOut = resultFlag;
		return text;
	}
}

TEST_F(PL3D_RenderFrameTest, StatisticsCommandsReportTheLastFrame)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, 75.0f, 290.0f}, 0.0f, 0.75f);
	auto* device = dynamic_cast<QR_RenderD3D10*>(QR_Render::ourRenderer);
	ASSERT_NE(device, nullptr);
	myRender->UpdateCamera(false);
	const u32 before = device->myDrawCallCount;
	myRender->Render(true, false);
	const u32 frameDraws = device->myDrawCallCount - before;
	ASSERT_GT(frameDraws, 0u);

	// The frame's draws (the whole frame's, as the console runs before the
	// next one starts), the GL back end's memory totals.
	const std::string stats = RunCommand("3dstats", "");
	char expected[64];
	std::snprintf(expected, sizeof(expected), "DrawCall: %u  TrFrm: 0k (0k) Tri: 0k  Tex: ", frameDraws);
	EXPECT_EQ(stats.rfind(expected, 0), 0u) << stats;
	EXPECT_EQ(stats.find("  Tex: 0.0mb"), std::string::npos) << "the harbor's textures count: " << stats;
	EXPECT_EQ(RunCommand("3dstats2", ""), "Particles: 0 Objs: [0/0] UpdateLod: 0\n");
	EXPECT_EQ(RunCommand("QR_NumConstUploads", ""), "NumConst upload: VS: 0 PS: 0\n");
	EXPECT_EQ(RunCommand("QR_BatchingStats", ""), "BatchDrawCalls: 0  Objects: 0");

	// The memory estimate against a card of 2048 MB and of 1 MB: the free
	// amount, then the excess with its sign.
	const PL3D_VideoMemoryEstimate roomy = PL3D_Render::EstimateVideoMemory();
	EXPECT_FALSE(roomy.myOverFlag);
	EXPECT_EQ(roomy.myFrameBuffer, 640 * 480 * 8);
	EXPECT_EQ(roomy.myTotal, s64(2048) << 20);
	EXPECT_EQ(roomy.myFreeOrExcess, roomy.myTotal - roomy.myMesh - roomy.myTexture - roomy.myFrameBuffer);
	EXPECT_EQ(RunCommand("QR_VRAMStats", "").rfind("VRAM: total: 2048mb, free:  ", 0), 0u);
	PL3D_HardwareInfo::ourInfo.myVideoMemory = 1;
	const PL3D_VideoMemoryEstimate tight = PL3D_Render::EstimateVideoMemory();
	EXPECT_TRUE(tight.myOverFlag);
	EXPECT_EQ(tight.myFreeOrExcess, tight.myMesh + tight.myTexture + tight.myFrameBuffer - (s64(1) << 20));
	EXPECT_EQ(RunCommand("QR_VRAMStats", "").rfind("VRAM: total: 1mb, free: -", 0), 0u);
	// The water's share: what its set-up allocated (here its camera disc and
	// textures, the map's water data not given), in megabytes.
	TV3D_Water* water = TV3D_Water::GetInstance();
	ASSERT_NE(water, nullptr);
	EXPECT_GT(water->myMemoryUsed, 1 << 20);
	water->myMemoryUsed = 5 << 19;
	EXPECT_EQ(RunCommand("MiscFXMemoryStats", "").rfind("MiscFXMemoryStats: SoftShadows(0.0mb) Bloom(0.0mb) Water(2.5mb)", 0), 0u);
}

TEST_F(PL3D_RenderFrameTest, TuningCommandsChangeTheEnvironmentAndTheBloom)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	ASSERT_NE(environment, nullptr);

	// The shadow factor: set and printed; without a number only printed.
	EXPECT_EQ(RunCommand("SetShadowFactor", "0.25"), "Shadow factor = 0.250000");
	EXPECT_FLOAT_EQ(environment->myCurrent.myShadowFactor, 0.25f);
	EXPECT_EQ(RunCommand("SetShadowFactor", ""), "Shadow factor = 0.250000");

	// The ambient colour takes the low byte of each value, alpha 255.
	EXPECT_EQ(RunCommand("SetSunAMB", "10 300 128"), "");
	EXPECT_EQ(environment->myAmbientColor, 0xFF0A2C80u);
	EXPECT_FLOAT_EQ(environment->myCurrent.myAmbient[2], 128.0f / 255.0f);
	EXPECT_EQ(RunCommand("SetSunAMB", "10 20"), "");
	EXPECT_EQ(environment->myAmbientColor, 0xFF0A2C80u) << "two numbers change nothing";

	// The transparency antialiasing mode cycles from its default 1.
	EXPECT_EQ(RunCommand("PL3DCycleTransparencyAA", ""), "Current mode: 2");
	EXPECT_EQ(RunCommand("PL3DCycleTransparencyAA", ""), "Current mode: 0");
	EXPECT_EQ(RunCommand("PL3DCycleTransparencyAA", ""), "Current mode: 1");
	// DX10Features off keeps the cloud shadows' density aside; without a
	// number it switches z-feathering back on and restores it.
	environment->myCloudShadowDensity = 0.35f;
	EXPECT_EQ(RunCommand("DX10Features", "0"), "");
	EXPECT_FALSE(QR_Render::ourRenderer->mySettings.myZFeather);
	EXPECT_EQ(myRender->myTransparencyAAMode, 0);
	EXPECT_FLOAT_EQ(environment->myCloudShadowDensity, 0.0f);
	EXPECT_EQ(RunCommand("DX10Features", ""), "");
	EXPECT_TRUE(QR_Render::ourRenderer->mySettings.myZFeather);
	EXPECT_EQ(myRender->myTransparencyAAMode, 1);
	EXPECT_FLOAT_EQ(environment->myCloudShadowDensity, 0.35f);

	// Bloom: only the exact text "0" or no text switches it off.
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	ASSERT_NE(bloom, nullptr);
	const struct
	{
		const char* myText;
		bool myEnabledFlag;
	} cases[] = {{"", false}, {"1", true}, {"0", false}, {"00", true}, {"off", true}};
	for (const auto& c : cases)
	{
		bool resultFlag = false;
		(void)RunCommand("Bloom.Enable", c.myText, &resultFlag);
		EXPECT_TRUE(resultFlag);
		EXPECT_EQ(bloom->myEnabledFlag, c.myEnabledFlag) << "\"" << c.myText << "\"";
	}
}

TEST_F(PL3D_RenderFrameTest, SunCommandsChangeTheMapsSunAndTheFramesLight)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	const QR_Light* sunLight = world->GetSunLight();
	ASSERT_TRUE(environment && sunLight);
	const PLCO_Map::DirectionalLight& sun = myMap->GetDirectionalLight();

	// The direction: without three numbers the usage line with the map's
	// direction; with them normalised into the map and the sun light. The
	// landscape's light follows it: the ground seen from above changes.
	char usage[128];
	std::snprintf(usage, sizeof(usage), "usage: SetSunDir 0.5 -0.5 0.0 (current sundir: (%.1f,%.1f,%.1f))",
		f64(sun.myDirection.x), f64(sun.myDirection.y), f64(sun.myDirection.z));
	EXPECT_EQ(RunCommand("SetSunDir", ""), usage);
	EXPECT_EQ(RunCommand("SetSunDir", "0 -2"), usage);
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, 75.0f, 290.0f}, 0.0f, 0.75f);
	const std::vector<u32> before = DrawFrame();
	EXPECT_EQ(RunCommand("SetSunDir", "0 -2 0"), "");
	EXPECT_FLOAT_EQ(sun.myDirection.x, 0.0f);
	EXPECT_FLOAT_EQ(sun.myDirection.y, -1.0f);
	EXPECT_FLOAT_EQ(sunLight->myPosition[1], -1.0f);
	const std::vector<u32> overhead = DrawFrame();
	s32 changed = 0;
	for (size_t i = before.size() / 2; i < before.size(); ++i)
		changed += before[i] != overhead[i] ? 1 : 0;
	EXPECT_GT(changed, s32(before.size() / 4)) << "most of the ground's pixels";

	// The colour: each value clamped to 1..255; the next frame's sun light
	// (whose colour the objects' light sets take) has it.
	EXPECT_EQ(RunCommand("SetSunRGB", "0 300 128"), "");
	EXPECT_FLOAT_EQ(sun.myRed, 1.0f / 255.0f);
	EXPECT_FLOAT_EQ(sun.myGreen, 1.0f);
	EXPECT_FLOAT_EQ(sun.myBlue, 128.0f / 255.0f);
	EXPECT_EQ(RunCommand("SetSunRGB", "1 1"), "");
	EXPECT_FLOAT_EQ(sun.myGreen, 1.0f) << "two numbers change nothing";
	(void)DrawFrame();
	EXPECT_FLOAT_EQ(sunLight->myColor[0], 1.0f / 255.0f);
	EXPECT_FLOAT_EQ(sunLight->myColor[1], 1.0f);
	EXPECT_FLOAT_EQ(sunLight->myColor[2], 128.0f / 255.0f);

	// The overbright factor; without a number nothing happens.
	EXPECT_EQ(RunCommand("SetSunOverbright", "1.5"), "");
	EXPECT_FLOAT_EQ(sun.myOverbrightFactor, 1.5f);
	EXPECT_EQ(RunCommand("SetSunOverbright", ""), "");
	EXPECT_FLOAT_EQ(sun.myOverbrightFactor, 1.5f);

	// Plain colours: a white sun, an even grey ambient and no overbright.
	EXPECT_EQ(RunCommand("SetSunPlainColors", ""), "");
	EXPECT_FLOAT_EQ(sun.myRed, 1.0f);
	EXPECT_FLOAT_EQ(sun.myBlue, 1.0f);
	EXPECT_EQ(environment->myAmbientColor, 0x64646464u);
	EXPECT_FLOAT_EQ(sun.myOverbrightFactor, 0.0f);
	(void)DrawFrame();
	EXPECT_FLOAT_EQ(sunLight->myColor[0], 1.0f);
	EXPECT_EQ(world->GetView()->myAmbientColor, 0x64646464u);
}
