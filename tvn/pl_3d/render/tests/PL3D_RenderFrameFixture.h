// The composed frame's fixture on the GL back end (headless, llvmpipe): the
// demo map (DemoMap), the renderer owner made at 640 x 480 with the console's
// font, and a GUI drawer on the demo skin; all taken down after each test.
// Shared by the renderer owner's frame tests and the cinematic camera's
// recording test.
#pragma once

#include "PL3D_HardwareInfo.h"
#include "PL3D_Render.h"

#include "PLCO_DemoMapFixture.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QC_Vector3.h"
#include "QC_CommandLine.h"
#include "QG_GuiDrawer.h"
#include "QR_Console.h"
#include "QR_RenderFactory.h"

#include <cstdlib>
#include <string>

class PL3D_RenderFrameTest : public DemoMap
{
protected:
	void SetUp() override
	{
		DemoMap::SetUp();
		PLCO_MissionInfo::SetCurrent(ourMission);
		setenv("XDG_CACHE_HOME", (myHome.Path() + "/cache").c_str(), 1);
		setenv("XDG_CONFIG_HOME", (myHome.Path() + "/config").c_str(), 1);
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse("tvn"));
		PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
		info.Reset();
		info.myDesktopRect[2] = 1920;
		info.myDesktopRect[3] = 1080;
		info.myPhysicalMemory = 8ull << 30;
		info.myVideoMemory = 2048;
		info.myPixelShaderVersion = 0x300;
		info.myVendorId = 0x10005;
		info.myMaxMultisample = 4;
		myOptions.myGraphicsCardId[1] = 0x10005;
		myOptions.myWidth = 640;
		myOptions.myHeight = 480;
		myOptions.myFSAA.myValue = 0;
		myOptions.myAnisotropicFiltering.myValue = 0;
		myOptions.myTextureQuality.myValue = 2;
		// The console's font: the fallback face with the printable ASCII
		// glyphs.
		std::string glyphs;
		for (char c = '!'; c <= '~'; ++c)
			glyphs += c;
		TestTempFolder::Write("console.txt", glyphs + "\n");
		ASSERT_TRUE(PL3D_Render::CreateEngine(nullptr, &myOptions, "console", "14", nullptr)) << myLog.Joined();
		myRender = PL3D_Render::GetInstance();
		ASSERT_NE(QR_Console::ourConsole, nullptr);
		QG_GuiDrawer::SetInstance(nullptr);
		myDrawer = QG_GuiDrawer::Create("gui/skins/demo.ice");
		ASSERT_NE(myDrawer, nullptr) << myLog.Joined();
	}
	void TearDown() override
	{
		QG_GuiDrawer::Destroy();
		PL3D_Render::DestroyInstance();
		for (s32 type = 0; type < QR_RenderFactory::TYPE_COUNT; ++type)
			QR_RenderFactory::ourConstructors[type] = nullptr;
		QR_RenderFactory::ourDirect3D10ActiveFlag = false;
		QC_CommandLine::Destroy();
		PL3D_HardwareInfo::ourInfo.Reset();
		PLCO_MissionInfo::SetCurrent(nullptr);
		DemoMap::TearDown();
	}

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

	static std::string GoldenFolder()
	{
		const char* folder = std::getenv("TVN_GOLDEN_FOLDER");
		return folder && folder[0] ? folder : std::string();
	}

	TestTempFolder myHome;
	PLCO_GameOptions myOptions;
	PL3D_Render* myRender = nullptr;
	QG_GuiDrawer* myDrawer = nullptr;
};
