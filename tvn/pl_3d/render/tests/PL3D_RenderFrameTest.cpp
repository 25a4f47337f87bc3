// The composed frame on the GL back end (headless, llvmpipe): the harbor's
// world made by the renderer owner, the GUI drawer's queue, an application
// bitmap and the console; the deferred screenshot of that frame read back
// equal to the frame; the harbor's overview picture. With TVN_GOLDEN_FOLDER
// set the frame and the overview go there for check_golden_images.py.
#include "PL3D_HardwareInfo.h"
#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "TV3D_BloomManager.h"

#include "PL3D_RenderFrameFixture.h"
#include "PLCO_DemoMapFixture.h"

#include "PLCO_GameOptions.h"
#include "QC_CommandLine.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QG_GuiDrawer.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QR_RenderFactory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace
{
	// A 24-bit BMP as 0x00RRGGBB pixels, top row first; empty when it is not
	// one.
	std::vector<u32> ReadBmp(const std::string& aPath, s32& aWidthOut, s32& aHeightOut)
	{
		std::ifstream in(aPath, std::ios::binary);
		std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		std::vector<u32> pixels;
		if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
			return pixels;
		auto word = [&bytes](size_t anOffset) {
			return u32(bytes[anOffset]) | u32(bytes[anOffset + 1]) << 8 | u32(bytes[anOffset + 2]) << 16
				| u32(bytes[anOffset + 3]) << 24;
		};
		const u32 offset = word(10);
		aWidthOut = s32(word(18));
		aHeightOut = s32(word(22));
		const size_t row = (size_t(aWidthOut) * 3 + 3) & ~size_t(3);
		if (bytes[28] != 24 || offset + row * size_t(aHeightOut) > bytes.size())
			return pixels;
		pixels.resize(size_t(aWidthOut) * size_t(aHeightOut));
		for (s32 y = 0; y < aHeightOut; ++y)
		{
			const u8* line = bytes.data() + offset + row * size_t(aHeightOut - 1 - y);
			for (s32 x = 0; x < aWidthOut; ++x)
				pixels[size_t(y) * size_t(aWidthOut) + size_t(x)] =
					u32(line[x * 3 + 2]) << 16 | u32(line[x * 3 + 1]) << 8 | u32(line[x * 3]);
		}
		return pixels;
	}
}


// World, GUI, an application bitmap and the console in one frame; its
// deferred screenshot is the frame itself.
TEST_F(PL3D_RenderFrameTest, AComposedFrameShowsTheWorldTheGuiAnOverlayAndTheConsole)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	// A second creation gives the same world.
	EXPECT_EQ(myRender->GetWorld(), myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr));
	// Over the harbor's south edge, looking north and down.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 260.0f, 250.0f}, 0.0f, 0.45f);
	myRender->UpdateCamera(false);

	const f32 plate[4] = {0.05f, 0.70f, 0.45f, 0.95f};
	myDrawer->DrawRect(plate, 2.0f, 0xFFFFFFFFu, 0xC0203040u);
	const f32 textRect[4] = {0.07f, 0.74f, 0.43f, 0.80f};
	myDrawer->PrintTextA(0, textRect, "Torvane", 0xFFFFFFFFu, false);
	std::vector<u32> bitmap(32 * 32);
	for (s32 y = 0; y < 32; ++y)
		for (s32 x = 0; x < 32; ++x)
			bitmap[size_t(y * 32 + x)] = ((x / 8 + y / 8) % 2) ? 0xFFFFD020u : 0xFFC02020u;
	const f32 bitmapRect[4] = {0.75f, 0.72f, 0.95f, 0.95f};
	myRender->AddAppBitmap(bitmap.data(), 32, 32, bitmapRect);
	EXPECT_EQ(1u, myRender->GetAppBitmapCount());
	// The set-up registered its variables on the console it made.
	for (const char* name : {"ExtraViewPort", "ShowFPS", "RenderType", "LockCulling", "PerMeshCullingRadius"})
		EXPECT_NE(nullptr, QR_Console::ourConsole->FindVariable(name)) << name;
	QR_Console::ourConsole->AddLine("Torvane console");
	QR_Console::ourConsole->SetDisplayMode(QR_CONSOLE_SMALL);

	const std::string golden = GoldenFolder();
	const std::string shot = (golden.empty() ? myHome.Path() : golden) + "/composed_frame.bmp";
	ASSERT_TRUE(myRender->TakeScreenshot(shot.c_str(), false, true));
	myRender->Render(true, false);
	EXPECT_EQ(0u, myRender->GetAppBitmapCount());

	std::vector<u32> frame(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
	s32 width = 0;
	s32 height = 0;
	const std::vector<u32> saved = ReadBmp(shot, width, height);
	ASSERT_EQ(640, width);
	ASSERT_EQ(480, height);
	ASSERT_EQ(frame.size(), saved.size());
	s32 different = 0;
	for (size_t i = 0; i < frame.size(); ++i)
		different += (frame[i] & 0xFFFFFFu) != saved[i];
	EXPECT_EQ(0, different);
	// The bitmap's first red square is where the bitmap was placed.
	EXPECT_EQ(0xC02020u, saved[360 * 640 + 500]) << std::hex << saved[360 * 640 + 500];
}

// An extra view draws the world from another camera with the costly passes
// off and gives every switch and the main camera back.
TEST_F(PL3D_RenderFrameTest, AnExtraViewRestoresTheWorldsSwitchesAndCamera)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	world->myRenderReflectionFlag = true;
	world->myShadowsEnableFlag = true;
	const f32 lod = QR_Render::ourRenderer->mySettings.myGlobalLodFudgeValue;
	QR_Camera camera = myRender->GetCamera();
	camera.myWorldMatrix.m[3][1] = 900.0f;
	ASSERT_TRUE(QR_Render::ourRenderer->BeginDraw(true));
	myRender->RenderExtraView(camera, 0.5f);
	QR_Render::ourRenderer->EndDraw(true);
	EXPECT_TRUE(world->myRenderReflectionFlag);
	EXPECT_TRUE(world->myShadowsEnableFlag);
	EXPECT_FALSE(myRender->IsRenderingExtraView());
	EXPECT_FLOAT_EQ(lod, QR_Render::ourRenderer->mySettings.myGlobalLodFudgeValue);
}

// The world's frame runs the renderer owner's bloom step, which draws the
// bloom only while the post effects and the bloom are on and it is enabled.
TEST_F(PL3D_RenderFrameTest, TheWorldsFrameRunsTheBloomStep)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	ASSERT_NE(bloom, nullptr);
	myOptions.myPostFXFlag.myValue = true;
	myOptions.myPostFXBloomFlag.myValue = true;
	struct
	{
		bool myEnabledFlag;
		s32 myRenders;
	} cases[] = {{true, 1}, {false, 0}};
	for (const auto& c : cases)
	{
		bloom->myEnabledFlag = c.myEnabledFlag;
		const s32 before = bloom->myFrameNumber;
		(void)DrawFrame();
		EXPECT_EQ(bloom->myFrameNumber - before, c.myRenders) << c.myEnabledFlag;
	}
}

// "PL3DRenderMinimap" writes the harbor's overview picture into the map's
// folder; without a world nothing is written.
TEST_F(PL3D_RenderFrameTest, TheOverviewMapCommandWritesTheHarborsPicture)
{
	QR_Console::ourConsole->ExecCommand("PL3DRenderMinimap", false);
	EXPECT_FALSE(std::filesystem::exists("OverviewExtendedMap.tga"));

	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	myRender->SetOverviewMapName("Harbor");
	QR_Console::ourConsole->ExecCommand("PL3DRenderMinimap", false);
	QC_Image* picture = QC_ImageFactory::LoadImage("maps/Harbor/OverviewExtendedMap.tga", 24, -1, -1);
	ASSERT_NE(picture, nullptr);
	EXPECT_EQ(256, picture->myWidth);
	EXPECT_EQ(256, picture->myHeight);
	const std::string golden = GoldenFolder();
	if (!golden.empty())
	{
		EXPECT_TRUE(WriteBmp(golden + "/harbor_overview.bmp", *picture));
	}
	QC_Image::Delete(picture);
}
