// The hardware tests: this machine passes them; a probe answering low
// limits fails them with the right codes; the hardware classes; the early
// tests' desktop.
#include "PL3D_HardwareTests.h"

#include "PL3D_RenderTestSupport.h"

#include "ZadivToIce.h"

#include <functional>

namespace
{
	// A machine whose answers the test sets: by default a good one.
	class ForcedProbe : public PL3D_MachineProbe
	{
	public:
		// The good machine has one adapter and one display, so a case needs to change only the
		// value it is about. The driver version stays unset here; the driver cases set it together
		// with the vendor id.
		ForcedProbe()
		{
			PL3D_AdapterFacts adapter;
			adapter.myDescription = "Forced";
			adapter.myDriver = "4.5 (Core Profile) Mesa 24.0.0";
			adapter.myVendorId = 0x10005;
			adapter.myApiMajor = 4;
			adapter.myApiMinor = 5;
			adapter.myStencilOpsFlag = true;
			adapter.myCompressedTexturesFlag = true;
			adapter.myAccelerationFlag = true;
			adapter.myMaxSamples = 4;
			adapter.myTextureUnits = 16;
			adapter.myShaderVersion = 0x300;
			adapter.myVideoMemory = 512;
			myAdapters.push_back(adapter);
			myDisplays.push_back(PL3D_DisplayFacts{"DP-1", {0, 0, 1920, 1080}, 32});
		}
		// An empty system name stands for a system that cannot be read: the outputs are still
		// written, but the result is false.
		bool GetSystem(std::string& aNameOut, std::string& aReleaseOut) override
		{
			aNameOut = mySystem;
			aReleaseOut = myRelease;
			return !mySystem.empty();
		}
		// Both amounts are in bytes. The defaults are 4 GB physical and 1 GB of free swap, so 5 GB
		// count as available.
		bool GetMemory(u64& aPhysicalOut, u64& aSwapFreeOut) override
		{
			aPhysicalOut = myPhysical;
			aSwapFreeOut = mySwap;
			return true;
		}
		// The path is ignored: every folder gets the same size and free space.
		bool GetDisk(const char*, u64& aSizeOut, u64& aFreeOut) override
		{
			aSizeOut = 100000;
			aFreeOut = 50000;
			return true;
		}
		// The lists are returned by value, so a change to the members shows only in the next call.
		std::vector<PL3D_AdapterFacts> GetAdapters() override { return myAdapters; }
		std::vector<PL3D_DisplayFacts> GetDisplays() override { return myDisplays; }

		std::string mySystem = "Linux";
		std::string myRelease = "6.1.0";
		u64 myPhysical = 4ull << 30;
		u64 mySwap = 1ull << 30;
		std::vector<PL3D_AdapterFacts> myAdapters;
		std::vector<PL3D_DisplayFacts> myDisplays;
	};

	// One row of the limits table: how to spoil the good probe, which test should notice, and the
	// status and code it should record.
	struct ForcedCase
	{
		const char* myName;
		std::function<void(ForcedProbe&)> myForce;
		s32 myTest;
		s32 myStatus;
		// 0 when the test is expected to pass; such a row has no message to look up.
		s32 myCode;
	};
}

// The error texts are compiled from their sources when they are loaded.
class PL3D_HardwareTestsTest : public PL3D_RenderTestBase
{
protected:
	void SetUp() override
	{
		PL3D_RenderTestBase::SetUp();
		ZadivToIce::Install();
	}
	void TearDown() override
	{
		ZadivToIce::Uninstall();
		// The probes are locals of the test bodies and are gone by now, so the static pointer must
		// not outlive the test.
		PL3D_HardwareTests::ourProbe = nullptr;
		PL3D_RenderTestBase::TearDown();
	}
};

// The tests on this machine: everything passes (llvmpipe, Mesa's vendor id,
// GL 4.5, S3TC), and the texts of the codes come from "errors.ice".
TEST_F(PL3D_HardwareTestsTest, ThisMachinePassesWithItsFactsRecorded)
{
	PL3D_HardwareTests tests;
	ASSERT_TRUE(tests.RunTests()) << myLog.Joined();
	// The loop stops before the last test, whose status is not checked here.
	for (s32 test = 0; test < PL3D_HardwareTests::TEST_COUNT - 1; ++test)
		EXPECT_EQ(PL3D_HardwareTests::STATUS_PASSED, tests.GetResult(test).myStatus) << test << myLog.Joined();
	EXPECT_EQ(0u, tests.GetErrorBits());
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	EXPECT_GT(info.myPhysicalMemory, 0u);
	// Available memory is physical memory plus free swap, so it cannot be less than the physical
	// part.
	EXPECT_GE(info.myAvailableMemory, info.myPhysicalMemory);
	EXPECT_GT(info.myDiskSize, 0u);
	// On this back end the DirectX field carries the GL major version, 4 for GL 4.5.
	EXPECT_EQ(4u, info.myDirectXMajor);
	EXPECT_GE(info.myTextureUnits, 8);
	EXPECT_GE(info.myPixelShaderVersion, 0x200);
	EXPECT_NE(0u, info.myVideoMemory);
	std::string header;
	std::string body;
	// The header text is there even when nothing failed; a passed test's own message is empty.
	tests.GetErrorTexts(header, body);
	EXPECT_EQ("System check failed", header);
	EXPECT_EQ("", tests.GetMessageText(PL3D_HardwareTests::TEST_OS));
}

// A device answering low limits fails the tests with the codes of each
// limit; the entry's text is the code's text of "errors.ice".
TEST_F(PL3D_HardwareTestsTest, LowLimitsFailWithTheirCodes)
{
	using T = PL3D_HardwareTests;
	// Neighbouring rows pin the limits: 127 MB of memory still warns while 128 MB passes. For
	// available memory the two parts add up, 150 + 50 = 200 MB being an error and 250 + 50 = 300
	// MB a warning. One 16-bit display is enough to fail, even when the first one is good.
	const ForcedCase cases[] = {
		{"another system", [](ForcedProbe& p) { p.mySystem = "FreeBSD"; }, T::TEST_OS, T::STATUS_ERROR, T::CODE_UNSUPPORTED_OS},
		{"old kernel", [](ForcedProbe& p) { p.myRelease = "2.6.32"; }, T::TEST_OS, T::STATUS_ERROR, T::CODE_UNSUPPORTED_OS},
		{"64 MB", [](ForcedProbe& p) { p.myPhysical = 64ull << 20; }, T::TEST_MEMORY, T::STATUS_ERROR,
			T::CODE_MORE_RAM_REQUIRED},
		{"127 MB", [](ForcedProbe& p) { p.myPhysical = 127ull << 20; }, T::TEST_MEMORY, T::STATUS_WARNING,
			T::CODE_MORE_RAM_DESIRED},
		{"128 MB", [](ForcedProbe& p) { p.myPhysical = 128ull << 20; }, T::TEST_MEMORY, T::STATUS_PASSED, 0},
		{"200 MB available", [](ForcedProbe& p) { p.myPhysical = 150ull << 20; p.mySwap = 50ull << 20; },
			T::TEST_AVAILABLE_MEMORY, T::STATUS_ERROR, T::CODE_NOT_ENOUGH_MEMORY},
		{"300 MB available", [](ForcedProbe& p) { p.myPhysical = 250ull << 20; p.mySwap = 50ull << 20; },
			T::TEST_AVAILABLE_MEMORY, T::STATUS_WARNING, T::CODE_LOW_ON_MEMORY},
		{"GL 3.3", [](ForcedProbe& p) { p.myAdapters[0].myApiMajor = 3; p.myAdapters[0].myApiMinor = 3; },
			T::TEST_GRAPHICS, T::STATUS_ERROR, T::CODE_DX9B_REQUIRED},
		{"debug driver", [](ForcedProbe& p) { p.myAdapters[0].myDebugRuntimeFlag = true; }, T::TEST_GRAPHICS,
			T::STATUS_WARNING, T::CODE_DEBUG_DX_USED},
		{"no S3TC", [](ForcedProbe& p) { p.myAdapters[0].myCompressedTexturesFlag = false; }, T::TEST_GRAPHICS,
			T::STATUS_ERROR, T::CODE_NO_3D_CARD},
		{"no device", [](ForcedProbe& p) { p.myAdapters.clear(); }, T::TEST_GRAPHICS, T::STATUS_ERROR, T::CODE_NO_3D_CARD},
		{"16-bit second display", [](ForcedProbe& p) { p.myDisplays.push_back({"DP-2", {1920, 0, 3200, 1024}, 16}); },
			T::TEST_GRAPHICS, T::STATUS_ERROR, T::CODE_WRONG_DESKTOP_BPP},
		{"16 MB of video memory", [](ForcedProbe& p) { p.myAdapters[0].myVideoMemory = 16; }, T::TEST_VIDEO_MEMORY,
			T::STATUS_ERROR, T::CODE_NOT_ENOUGH_GFX_MEMORY},
		{"old NVIDIA driver",
			[](ForcedProbe& p) {
				p.myAdapters[0].myVendorId = 0x10de;
				// The version is packed as four 16-bit parts, highest first: 6.14.10.4000.
				p.myAdapters[0].myDriverVersion = (6ull << 48) | (14ull << 32) | (10ull << 16) | 4000;
			},
			T::TEST_DRIVER, T::STATUS_ERROR, T::CODE_MUST_UPDATE_DRIVER},
		{"NVIDIA driver 6.14.10.5000",
			[](ForcedProbe& p) {
				p.myAdapters[0].myVendorId = 0x10de;
				p.myAdapters[0].myDriverVersion = (6ull << 48) | (14ull << 32) | (10ull << 16) | 5000;
			},
			T::TEST_DRIVER, T::STATUS_WARNING, T::CODE_SHOULD_UPDATE_DRIVER},
	};
	for (const ForcedCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// A fresh probe for each row keeps one row's forced values out of the next.
		ForcedProbe probe;
		c.myForce(probe);
		// The probe is only borrowed and must be set before RunTests; the next row replaces the
		// pointer and TearDown clears it.
		PL3D_HardwareTests::ourProbe = &probe;
		PL3D_HardwareTests tests;
		// True even for the rows that end in an error: the outcome is read from the results, not
		// from this return value.
		ASSERT_TRUE(tests.RunTests());
		EXPECT_EQ(c.myStatus, tests.GetResult(c.myTest).myStatus);
		EXPECT_EQ(c.myCode, tests.GetResult(c.myTest).myCode);
		if (c.myCode != 0)
		{
			// Bit n of the error bits belongs to test n and is set for an error only; a warning
			// leaves it clear.
			EXPECT_EQ(c.myStatus == T::STATUS_ERROR, (tests.GetErrorBits() & (1u << c.myTest)) != 0);
			EXPECT_FALSE(tests.GetMessageText(c.myTest).empty());
		}
	}
}

// The preferred adapter is tried first, then the others in order.
TEST_F(PL3D_HardwareTestsTest, ThePreferredAdapterIsTriedFirst)
{
	ForcedProbe probe;
	// Four copies of the good adapter, told apart by device ids 100 to 103.
	probe.myAdapters.resize(4, probe.myAdapters[0]);
	for (size_t i = 0; i < 4; ++i)
		probe.myAdapters[i].myDeviceId = u32(100 + i);
	probe.myAdapters[2].myCompressedTexturesFlag = false; // the preferred one cannot run the game
	PL3D_HardwareTests::ourProbe = &probe;
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -3d_device 2"));
	PL3D_HardwareTests tests;
	ASSERT_TRUE(tests.RunTests());
	// Adapter 2 is tried first and fails for its missing compressed textures, so the search goes
	// on from the start and takes adapter 0, with device id 100.
	EXPECT_EQ(0u, PL3D_HardwareInfo::ourInfo.myAdapter);
	EXPECT_EQ(100u, PL3D_HardwareInfo::ourInfo.myDeviceId);
	EXPECT_TRUE(myLog.Contains("Preferred device: 2"));
}

namespace
{
	struct ClassCase
	{
		u32 myVideoMemory;
		u64 myPhysicalMemory;
		s32 myClass;
	};
}

TEST_F(PL3D_HardwareTestsTest, TheHardwareClassFollowsVideoAndPhysicalMemory)
{
	const u64 MB = 1ull << 20;
	// Video memory is in MB, physical memory in bytes. The rows sit on both sides of the steps:
	// 160 MB of video memory gives class 0 even with 4096 MB of physical memory, and at 544 MB
	// going from 1599 to 1600 MB of physical memory lifts the class from 3 to 5.
	const ClassCase cases[] = {{160, 4096 * MB, 0}, {161, 899 * MB, 1}, {161, 900 * MB, 2}, {400, 2048 * MB, 2},
		{543, 2048 * MB, 3}, {544, 1599 * MB, 3}, {544, 1600 * MB, 5}};
	for (const ClassCase& c : cases)
	{
		// GetHardwareClass is static and works from the shared info, so no probe or test run is
		// needed.
		PL3D_HardwareInfo::ourInfo.myVideoMemory = c.myVideoMemory;
		PL3D_HardwareInfo::ourInfo.myPhysicalMemory = c.myPhysicalMemory;
		EXPECT_EQ(c.myClass, PL3D_HardwareTests::GetHardwareClass()) << c.myVideoMemory << " " << c.myPhysicalMemory;
	}
	PL3D_HardwareInfo::ourInfo.myDriverVersion = (6ull << 48) | (14ull << 32) | (10ull << 16) | 5303;
	EXPECT_EQ("6.14.10.5303", PL3D_HardwareTests::FormatDriverVersion());
	// The version is taken from after "Mesa", not from the leading GL 4.5: 24.2.8 becomes 24, 2, 8
	// and a zero last part.
	EXPECT_EQ((24ull << 48) | (2ull << 32) | (8ull << 16), PL3D_LinuxProbe::ParseDriverVersion("4.5 (Core Profile) Mesa 24.2.8"));
}

// Headless there is no desktop: its size is the setting, else 1920 x 1080;
// with displays, the first one's.
TEST_F(PL3D_HardwareTestsTest, TheDesktopComesFromTheDisplaysOrTheSetting)
{
	ForcedProbe probe;
	PL3D_HardwareTests::ourProbe = &probe;
	PL3D_HardwareInfo::ourInfo.Reset();
	EXPECT_TRUE(PL3D_HardwareTests::DoEarlyTests());
	// Index 2 is the right edge, which equals the width because the display starts at 0.
	EXPECT_EQ(1920, PL3D_HardwareInfo::ourInfo.myDesktopRect[2]);

	probe.myDisplays.clear();
	std::filesystem::create_directories(myHome.Path() + "/config/Torvane");
	TestTempFolder::Write(myHome.Path() + "/config/Torvane/registry.txt",
		"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quarrow\\Torvane]\nDesktopResolution=2560x1440\n");
	// The reset drops the 1920 found in the first pass, so the size below has to come from the
	// setting.
	PL3D_HardwareInfo::ourInfo.Reset();
	EXPECT_TRUE(PL3D_HardwareTests::DoEarlyTests());
	EXPECT_EQ(2560, PL3D_HardwareInfo::ourInfo.myDesktopRect[2]);
	EXPECT_EQ(1440, PL3D_HardwareInfo::ourInfo.myDesktopRect[3]);
	EXPECT_TRUE(myLog.Contains("Desktop resolution: 2560x1440")) << myLog.Joined();
}
