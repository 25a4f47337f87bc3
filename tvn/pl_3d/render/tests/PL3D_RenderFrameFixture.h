// The composed frame's fixture on the GL back end (headless, llvmpipe): the
// demo map (DemoMap), the renderer owner made at 640 x 480 with the console's
// font, and a GUI drawer on the demo skin; all taken down after each test.
// Shared by the renderer owner's frame tests and the cinematic camera's
// recording test.
#pragma once

#include "PL3D_Environment.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_HeadlessGlMachine.h"
#include "PL3D_Render.h"

#include "PLCO_DemoMapFixture.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QC_Vector3.h"
#include "QC_CommandLine.h"
#include "QG_GuiDrawer.h"
#include "QR_Console.h"
#include "QC_Image.h"
#include "QR_Render.h"
#include "QR_RenderFactory.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The renderer owner made on GL at 640 x 480 for llvmpipe with the console's
// font in the working folder, its caches in aHome and the command line
// aCommandLine (PL3D_RenderFrameTest's and other GL fixtures' set-up; call
// it in ASSERT_NO_FATAL_FAILURE); DestroyGlEngine takes it down again. The
// worlds of these fixtures leave out the sky's sun and clouds ("-noclouds
// -nosun"), so that their pictures show what they test; the sky's own test
// parses the command line again without them before it makes its world.
inline void CreateGlEngine(PLCO_GameOptions& anOptions, const TestTempFolder& aHome, const char* aCommandLine = "tvn")
{
	setenv("XDG_CACHE_HOME", (aHome.Path() + "/cache").c_str(), 1);
	setenv("XDG_CONFIG_HOME", (aHome.Path() + "/config").c_str(), 1);
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse((std::string(aCommandLine) + " -noclouds -nosun").c_str()));
	SetHeadlessGlMachine(anOptions, 640, 480);
	ASSERT_TRUE(PL3D_Render::CreateEngine(nullptr, &anOptions, "console", "14", nullptr));
}

// The renderer owner on GL (CreateGlEngine) with the current map's world
// and aMission's environment, as the view's loading makes them, and with
// aGuiFlag a GUI drawer on the demo skin: the match tests' GL world. Returns
// what could not be made, or null.
inline const char* CreateGlWorld(PLCO_GameOptions& anOptions, const TestTempFolder& aHome,
	const PLCO_MissionInfo& aMission, const char* aCommandLine, bool aGuiFlag)
{
	CreateGlEngine(anOptions, aHome, aCommandLine);
	if (::testing::Test::HasFatalFailure())
		return "the engine";
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (!render || !render->CreateWorld(PLCO_Map::GetInstance(), nullptr, nullptr, nullptr, nullptr, nullptr)
		|| !PL3D_Environment::Create()->Init(aMission.GetEnvironment(), aMission.GetWeathers()))
		return "the world";
	if (aGuiFlag)
	{
		QG_GuiDrawer::SetInstance(nullptr);
		if (!QG_GuiDrawer::Create("gui/skins/demo.ice"))
			return "the GUI drawer";
	}
	return nullptr;
}

inline void DestroyGlEngine()
{
	PL3D_Render::DestroyInstance();
	for (s32 type = 0; type < QR_RenderFactory::TYPE_COUNT; ++type)
		QR_RenderFactory::ourConstructors[type] = nullptr;
	QR_RenderFactory::ourDirect3D10ActiveFlag = false;
	QC_CommandLine::Destroy();
	PL3D_HardwareInfo::ourInfo.Reset();
}

class PL3D_RenderFrameTest : public DemoMap
{
protected:
	void SetUp() override
	{
		DemoMap::SetUp();
		PLCO_MissionInfo::SetCurrent(ourMission);
		ASSERT_NO_FATAL_FAILURE(CreateGlEngine(myOptions, myHome)) << myLog.Joined();
		myRender = PL3D_Render::GetInstance();
		ASSERT_NE(QR_Console::ourConsole, nullptr);
		QG_GuiDrawer::SetInstance(nullptr);
		myDrawer = QG_GuiDrawer::Create("gui/skins/demo.ice");
		ASSERT_NE(myDrawer, nullptr) << myLog.Joined();
	}
	void TearDown() override
	{
		QG_GuiDrawer::Destroy();
		DestroyGlEngine();
		PLCO_MissionInfo::SetCurrent(nullptr);
		DemoMap::TearDown();
	}

	// One frame of the renderer owner (its camera updated, then drawn), read
	// back (0xAARRGGBB, top row first); with aGoldenName also saved for the
	// golden check.
	std::vector<u32> DrawFrame(const char* aGoldenName = nullptr) { return DrawFrameOf(*myRender, aGoldenName, myLog); }

	// Where the main camera's viewing axis meets the ground (false when it
	// does not within 2000 units).
	bool GroundAtViewCentre(QC_Vector3f& aGroundOut)
	{
		const QC_Matrix44& camera = myRender->GetCamera().myWorldMatrix;
		const QC_Vector3f eye(camera.m[3][0], camera.m[3][1], camera.m[3][2]);
		const QC_Vector3f far(eye.x + camera.m[2][0] * 2000.0f, eye.y + camera.m[2][1] * 2000.0f,
			eye.z + camera.m[2][2] * 2000.0f);
		return myMap->IntersectSegment(eye, far, aGroundOut, false);
	}

public:
	// DrawFrame for any fixture with the renderer owner on GL at 640 x 480.
	static std::vector<u32> DrawFrameOf(PL3D_Render& aRender, const char* aGoldenName, const LogCapture& aLog)
	{
		aRender.UpdateCamera(false);
		aRender.Render(true, false);
		std::vector<u32> pixels(640 * 480);
		EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(pixels.data(), false));
		if (aGoldenName)
		{
			EXPECT_TRUE(SaveFrameForGolden(aGoldenName)) << aLog.Joined();
		}
		return pixels;
	}

	// The harbor's environment made and initialised from the mission, as the
	// player view makes it once the world exists; the world deletes it.
	static bool InitEnvironment()
	{
		PL3D_Environment* environment = PL3D_Environment::Create();
		return environment && environment->Init(ourMission->GetEnvironment(), ourMission->GetWeathers());
	}

	// A 24-bit image (R, G, B, top row first) as a BMP file.
	static bool WriteBmp(const std::string& aPath, const QC_Image& anImage)
	{
		const size_t row = (size_t(anImage.myWidth) * 3 + 3) & ~size_t(3);
		const u32 size = u32(54 + row * size_t(anImage.myHeight));
		std::vector<u8> bytes(size, 0);
		auto word = [&bytes](size_t anOffset, u32 aValue) {
			for (u32 i = 0; i < 4; ++i)
				bytes[anOffset + i] = u8(aValue >> (8 * i));
		};
		bytes[0] = 'B';
		bytes[1] = 'M';
		word(2, size);
		word(10, 54);
		word(14, 40);
		word(18, u32(anImage.myWidth));
		word(22, u32(anImage.myHeight));
		bytes[26] = 1;
		bytes[28] = 24;
		for (s32 y = 0; y < anImage.myHeight; ++y)
			for (s32 x = 0; x < anImage.myWidth; ++x)
			{
				const u8* from = anImage.myData + (size_t(y) * size_t(anImage.myWidth) + size_t(x)) * 3;
				u8* to = bytes.data() + 54 + row * size_t(anImage.myHeight - 1 - y) + size_t(x) * 3;
				to[0] = from[2];
				to[1] = from[1];
				to[2] = from[0];
			}
		std::ofstream out(aPath, std::ios::binary);
		out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
		return bool(out);
	}

	// The back buffer (640 x 480) as <name>.bmp in the golden folder when
	// TVN_GOLDEN_FOLDER names one; true without one.
	static bool SaveFrameForGolden(const char* aName)
	{
		const std::string golden = GoldenFolder();
		if (golden.empty())
			return true;
		std::vector<u32> frame(640 * 480);
		if (!QR_Render::ourRenderer || !QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false))
			return false;
		QC_Image* image = QC_Image::Create(24, 640, 480);
		if (!image)
			return false;
		for (size_t i = 0; i < frame.size(); ++i)
		{
			image->myData[i * 3] = u8(frame[i] >> 16);
			image->myData[i * 3 + 1] = u8(frame[i] >> 8);
			image->myData[i * 3 + 2] = u8(frame[i]);
		}
		const bool okFlag = WriteBmp(golden + "/" + aName + ".bmp", *image);
		QC_Image::Delete(image);
		return okFlag;
	}

	static std::string GoldenFolder()
	{
		const char* folder = std::getenv("TVN_GOLDEN_FOLDER");
		return folder && folder[0] ? folder : std::string();
	}

protected:
	TestTempFolder myHome;
	PLCO_GameOptions myOptions;
	PL3D_Render* myRender = nullptr;
	QG_GuiDrawer* myDrawer = nullptr;
};
