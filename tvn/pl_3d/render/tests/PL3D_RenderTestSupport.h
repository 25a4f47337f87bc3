// The renderer owner's fixture: a temporary home (the settings file, the
// documents and the shader cache), the demo data folder as the working
// folder, the machine facts of this machine's llvmpipe, and the renderer
// owner and the device renderer taken down after each test.
#pragma once

#include "PL3D_HardwareInfo.h"
#include "PL3D_Render.h"

#include "LogCapture.h"
#include "PLCO_GameOptions.h"
#include "QC_CommandLine.h"
#include "QR_GlContext.h"
#include "QR_Render.h"
#include "QR_RenderFactory.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class PL3D_RenderTestBase : public ::testing::Test
{
protected:
	void SetUp() override
	{
		for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
		{
			const char* value = std::getenv(name);
			mySavedEnvironment.push_back({name, value ? value : "", value != nullptr});
		}
		setenv("HOME", myHome.Path().c_str(), 1);
		setenv("XDG_CONFIG_HOME", (myHome.Path() + "/config").c_str(), 1);
		setenv("XDG_DOCUMENTS_DIR", (myHome.Path() + "/Documents").c_str(), 1);
		setenv("XDG_CACHE_HOME", (myHome.Path() + "/cache").c_str(), 1);
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(TVN_SOURCE_DIR "/data");
		QC_CommandLine::Destroy();
		SetLlvmpipeMachine();
		mySavedGfxFile = PL3D_Render::ourDefaultGfxFile;
	}
	void TearDown() override
	{
		PL3D_Render::DestroyInstance();
		QR_Render::DestroyRenderer();
		for (s32 type = 0; type < QR_RenderFactory::TYPE_COUNT; ++type)
			QR_RenderFactory::ourConstructors[type] = nullptr;
		QR_RenderFactory::ourNoDeviceOpen = nullptr;
		QR_RenderFactory::ourDirect3D10ActiveFlag = false;
		QR_GlContext::ourDebugMessageHook = nullptr;
		PL3D_Render::ourFullscreenSwitchedFlag = false;
		PL3D_Render::ourDefaultGfxFile = mySavedGfxFile;
		QC_CommandLine::Destroy();
		PL3D_HardwareInfo::ourInfo.Reset();
		std::filesystem::current_path(myOldFolder);
		for (const Saved& saved : mySavedEnvironment)
		{
			if (saved.mySetFlag)
				setenv(saved.myName, saved.myValue.c_str(), 1);
			else
				unsetenv(saved.myName);
		}
	}

	// The facts the hardware tests find on this machine (Mesa's llvmpipe,
	// 8 GB, 2048 MB of video memory, a 1920 x 1080 desktop).
	static void SetLlvmpipeMachine()
	{
		PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
		info.Reset();
		info.myDesktopRect[2] = 1920;
		info.myDesktopRect[3] = 1080;
		info.myPhysicalMemory = 8ull << 30;
		info.myAvailableMemory = 8ull << 30;
		info.myVideoMemory = 2048;
		info.myPixelShaderVersion = 0x300;
		info.myVertexShaderVersion = 0x300;
		info.myVendorId = 0x10005;
		info.myDeviceId = 0;
		info.myMaxMultisample = 4;
		info.myTextureUnits = 32;
	}

	// Options made for this machine's card.
	void MakeOptionsOfThisCard()
	{
		myOptions.myGraphicsCardId[0] = PL3D_HardwareInfo::ourInfo.myDeviceId;
		myOptions.myGraphicsCardId[1] = PL3D_HardwareInfo::ourInfo.myVendorId;
		myOptions.myWidth = 640;
		myOptions.myHeight = 480;
	}

	// The engine with the switches aSwitches (a command line).
	bool Create(const char* aSwitches)
	{
		QC_CommandLine::Destroy();
		if (!QC_CommandLine::Parse((std::string("tvn ") + (aSwitches ? aSwitches : "")).c_str()))
			return false;
		return PL3D_Render::CreateEngine(nullptr, &myOptions, nullptr, nullptr, nullptr);
	}

	struct Saved
	{
		const char* myName;
		std::string myValue;
		bool mySetFlag;
	};
	TestTempFolder myHome;
	std::vector<Saved> mySavedEnvironment;
	std::filesystem::path myOldFolder;
	const char* mySavedGfxFile = nullptr;
	PLCO_GameOptions myOptions;
	LogCapture myLog;
};
