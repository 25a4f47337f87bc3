// PL3D_HardwareTests: checks at start-up whether the machine can run the
// game and fills PL3D_HardwareInfo. Each of the eight entries gets a status
// (0 not tested, 1 passed, 2 warning, 3 error) and a code naming a text
// "myErrors.<name>" of "errors.ice" (the table in the source).
//
// The machine's facts come from a probe (PL3D_MachineProbe): the system's
// by default (PL3D_LinuxProbe), a test's double with forced answers. How the
// Direct3D questions of the tests are answered here is listed line by line
// in tvn/pl_3d/README.md.
//
// A local object of its caller (the start-up, the graphics set-up); the
// loaded texts are released by the destructor. Main thread.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class Ice;

// The status and code of one test.
struct PL3D_TestResult
{
	s32 myStatus = 0;
	s32 myCode = 0;
};

// One graphics adapter as the probe sees it.
struct PL3D_AdapterFacts
{
	std::string myDescription; // the GL renderer string
	std::string myDriver; // the GL version string
	u32 myVendorId = 0;
	u32 myDeviceId = 0;
	u64 myDriverVersion = 0; // four 16-bit parts, the highest first
	s32 myApiMajor = 0; // the GL version
	s32 myApiMinor = 0;
	bool myDebugRuntimeFlag = false;
	bool myStencilOpsFlag = false; // an 8-bit stencil with every operation
	bool myCompressedTexturesFlag = false; // DXT1, DXT3, DXT5 (S3TC)
	bool myAccelerationFlag = false; // drawing on a working device
	s32 myMaxSamples = 0;
	s32 myTextureUnits = 0;
	s32 myShaderVersion = 0; // 0x0300: every shader model the game has
	u32 myVideoMemory = 0; // MB, 0 when unknown
};

// One display of the desktop.
struct PL3D_DisplayFacts
{
	std::string myName;
	s32 myRect[4] = {0, 0, 0, 0};
	s32 myBitsPerPixel = 32;
};

class PL3D_MachineProbe
{
public:
	virtual ~PL3D_MachineProbe() = default;
	// The system's name and release (uname); false when unknown.
	virtual bool GetSystem(std::string& aNameOut, std::string& aReleaseOut) = 0;
	// Physical memory and free swap in bytes; false when unknown.
	virtual bool GetMemory(u64& aPhysicalOut, u64& aSwapFreeOut) = 0;
	// Size and free space (MB) of the file system of aFolder.
	virtual bool GetDisk(const char* aFolder, u64& aSizeOut, u64& aFreeOut) = 0;
	// The graphics adapters; empty when none can draw.
	virtual std::vector<PL3D_AdapterFacts> GetAdapters() = 0;
	virtual std::vector<PL3D_DisplayFacts> GetDisplays() = 0;
};

// The probe of this system: uname, sysinfo and /proc/meminfo, statvfs, the
// GL implementation (a headless context of its own), SDL's displays; the
// video memory the setting "VideoMemoryMB" of the product's settings key
// gives, else a quarter of the physical memory (at most 2048 MB): a software
// renderer keeps its textures there.
class PL3D_LinuxProbe : public PL3D_MachineProbe
{
public:
	bool GetSystem(std::string& aNameOut, std::string& aReleaseOut) override;
	bool GetMemory(u64& aPhysicalOut, u64& aSwapFreeOut) override;
	bool GetDisk(const char* aFolder, u64& aSizeOut, u64& aFreeOut) override;
	std::vector<PL3D_AdapterFacts> GetAdapters() override;
	std::vector<PL3D_DisplayFacts> GetDisplays() override;
	// Mesa's vendor id (the Khronos vendor id of Mesa's software devices)
	// for llvmpipe and softpipe, which have no PCI ids.
	static constexpr u32 MESA_VENDOR_ID = 0x10005;
	// The driver version of a GL version string: the four numbers after
	// "Mesa " (or the first numbers after the GL version), 16 bits each.
	static u64 ParseDriverVersion(const char* aVersion);
};

class PL3D_HardwareTests
{
public:
	enum : s32
	{
		TEST_COUNT = 8,
		TEST_OS = 0,
		TEST_MEMORY = 1,
		TEST_AVAILABLE_MEMORY = 2,
		TEST_GRAPHICS = 3,
		TEST_DRIVER = 4,
		TEST_AGP = 5,
		TEST_VIDEO_MEMORY = 6,

		STATUS_NOT_TESTED = 0,
		STATUS_PASSED = 1,
		STATUS_WARNING = 2,
		STATUS_ERROR = 3,

		CODE_UNSUPPORTED_OS = 1,
		CODE_MORE_RAM_REQUIRED = 2,
		CODE_MORE_RAM_DESIRED = 3,
		CODE_TOO_MUCH_MEMORY_ON_WIN95 = 4,
		CODE_NOT_ENOUGH_MEMORY = 5,
		CODE_LOW_ON_MEMORY = 6,
		CODE_DX9B_REQUIRED = 7,
		CODE_DEBUG_DX_USED = 8,
		CODE_MUST_UPDATE_DRIVER = 9,
		CODE_SHOULD_UPDATE_DRIVER = 10,
		CODE_NO_3D_CARD = 11,
		CODE_AGP_DISABLED = 12,
		CODE_NOT_ENOUGH_GFX_MEMORY = 13,
		CODE_CPU_TOO_SLOW = 14,
		CODE_FAILED_TO_ACCESS_PROFILES = 15,
		CODE_WRONG_DESKTOP_BPP = 16,
	};

	// The probe the tests ask (null: the system's); not owned.
	static inline PL3D_MachineProbe* ourProbe = nullptr;
	// The adapter the options prefer ("3d_device" else this), read by the
	// graphics test.
	static inline s32 ourPreferredAdapter = 0;
	// Runs of RunTests in this process.
	static inline u32 ourRunCount = 0;

	// Entries {0, 0}; PL3D_HardwareInfo back to its defaults.
	PL3D_HardwareTests();
	~PL3D_HardwareTests();
	PL3D_HardwareTests(const PL3D_HardwareTests&) = delete;
	PL3D_HardwareTests& operator=(const PL3D_HardwareTests&) = delete;

	// The desktop rectangle and aspect ratio from the displays; headless, the
	// setting "DesktopResolution" ("<w>x<h>") of the product's settings key,
	// else 1920 x 1080. Always true.
	static bool DoEarlyTests();
	// False when "errors.ice" cannot be loaded (start-up code 1); true
	// otherwise, whatever the tests found.
	[[nodiscard]] bool RunTests();
	bool TestOS();
	bool TestHardware();
	bool TestGraphics();

	const PL3D_TestResult& GetResult(s32 aTest) const { return myResults[aTest]; }
	// The "errors.ice" text of the entry's code; empty for code 0 or without
	// the texts.
	std::string GetMessageText(s32 aTest) const;
	void GetErrorTexts(std::string& aHeaderOut, std::string& aBodyOut) const;
	void GetWarningTexts(std::string& aHeaderOut, std::string& aBodyOut) const;
	// "myErrors.<name>" of a code; null for an unknown one.
	static const char* GetCodeKey(s32 aCode);
	static s32 GetHardwareClass();
	static std::string FormatDriverVersion();

	// The error and warning bits of the results (bit i: entry i).
	u32 GetErrorBits() const { return PrivStatusBits(STATUS_ERROR); }
	u32 GetWarningBits() const { return PrivStatusBits(STATUS_WARNING); }

private:
	PL3D_MachineProbe& PrivProbe();
	u32 PrivStatusBits(s32 aStatus) const;
	void PrivSet(s32 aTest, s32 aStatus, s32 aCode);
	std::string PrivText(const char* aKey) const;
	bool PrivTryAdapter(const PL3D_AdapterFacts& anAdapter, u32 anIndex);

	PL3D_TestResult myResults[TEST_COUNT];
	Ice* myTexts = nullptr; // owned
	PL3D_LinuxProbe mySystemProbe;
};
