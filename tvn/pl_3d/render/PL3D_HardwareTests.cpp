/*
 * Collects the machine's facts through a replaceable probe, judges them, and keeps the facts in
 * the shared PL3D_HardwareInfo::ourInfo and one status and code per test in myResults. RunTests
 * loads the message texts and then runs the system, hardware and graphics tests in that order,
 * because the later two read the OS family the first one stores. A failing test does not hold back
 * the next. DoEarlyTests works apart from them on the desktop's size and uses the display name
 * TestGraphics stores, once there is one. The text getters turn a stored code into a message,
 * while GetHardwareClass and FormatDriverVersion read the shared record and so depend on the tests
 * having filled it.
 */
#include "PL3D_HardwareTests.h"

#include "PL3D_HardwareInfo.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QC_Registry.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QR_GlDeviceFacts.h"
#include "QR_Error.h"
#include "QR_RenderCaps.h"
#include "QSYS_System.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

PL3D_HardwareInfo PL3D_HardwareInfo::ourInfo;

namespace
{
	// The names of the result codes: "myErrors." + name in "errors.ice".
	const char* const locCodeNames[] = {nullptr, "UnsupportedWinVersion", "MoreRamRequired", "MoreRamDesired",
		"TooMuchMemoryOnWin95", "NotEnoughMemory", "LowOnMemory", "DX9BRequired", "DebugDXUsed", "MustUpdateDriver",
		"ShouldUpdateDriver", "No3DCardThatCanRunTvn", "AGPDisabled", "NotEnoughGFXMemory", "CPUTooSlow",
		"FailedToAccessProfiles", "WrongDesktopBpp"};

	const char* const locProductKey = "SOFTWARE\\Quarrow\\Torvane";

	// A value of the product's settings key, or null.
	const char* locSetting(QC_Registry& aRegistry, const char* aName)
	{
		if (!aRegistry.SetKey(locProductKey, false) || aRegistry.GetValueType(aName) != QC_Registry::TYPE_STRING)
			return nullptr;
		return aRegistry.GetString(aName, nullptr);
	}

	u64 locVersion(u32 a, u32 b, u32 c, u32 d)
	{
		return u64(a & 0xFFFF) << 48 | u64(b & 0xFFFF) << 32 | u64(c & 0xFFFF) << 16 | u64(d & 0xFFFF);
	}

	// A driver older than aLimit (0: no comparison).
	bool locOlder(u64 aVersion, u64 aLimit)
	{
		// A version of 0, which is what an unreadable driver text gives, never counts as old.
		return aLimit != 0 && aVersion != 0 && aVersion < aLimit;
	}
}

// ---- the probe of this system

bool PL3D_LinuxProbe::GetSystem(std::string& aNameOut, std::string& aReleaseOut)
{
	utsname name;
	if (uname(&name) != 0)
		return false;
	aNameOut = name.sysname;
	aReleaseOut = name.release;
	return true;
}

bool PL3D_LinuxProbe::GetMemory(u64& aPhysicalOut, u64& aSwapFreeOut)
{
	struct sysinfo info;
	if (sysinfo(&info) != 0)
		return false;
	// sysinfo counts in units of mem_unit bytes; widening to 64 bits first keeps the product from
	// overflowing.
	aPhysicalOut = u64(info.totalram) * info.mem_unit;
	aSwapFreeOut = u64(info.freeswap) * info.mem_unit;
	// /proc/meminfo's total, when it can be read, is the kernel's own count.
	std::ifstream meminfo("/proc/meminfo");
	std::string key;
	u64 value = 0;
	std::string unit;
	while (meminfo >> key >> value >> unit)
	{
		// The kernel gives these figures in kB, hence the factor 1024. If the file cannot be
		// opened the loop does not run and the sysinfo figures stand.
		if (key == "MemTotal:")
			aPhysicalOut = value * 1024;
		else if (key == "SwapFree:")
			aSwapFreeOut = value * 1024;
	}
	return true;
}

bool PL3D_LinuxProbe::GetDisk(const char* aFolder, u64& aSizeOut, u64& aFreeOut)
{
	struct statvfs disk;
	if (!aFolder || statvfs(aFolder, &disk) != 0)
		return false;
	// Works in KB per block and thousands of blocks to arrive at MB: with 4096-byte blocks,
	// 26214400 blocks give 25600 * 4 = 102400 MB.
	const u64 clusterKB = u64(disk.f_frsize) / 1024;
	aSizeOut = (u64(disk.f_blocks) / 1024) * clusterKB;
	// f_bavail counts the blocks an ordinary user may fill, without those reserved for the
	// superuser.
	aFreeOut = (u64(disk.f_bavail) / 1024) * clusterKB;
	return true;
}

u64 PL3D_LinuxProbe::ParseDriverVersion(const char* aVersion)
{
	if (!aVersion)
		return 0;
	const char* numbers = std::strstr(aVersion, "Mesa ");
	numbers = numbers ? numbers + 5 : aVersion;
	u32 parts[4] = {0, 0, 0, 0};
	(void)std::sscanf(numbers, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
	return locVersion(parts[0], parts[1], parts[2], parts[3]);
}

// Reports at most one adapter, the one behind the GL device facts. When those cannot be had the
// list is empty, which TestGraphics turns into CODE_NO_3D_CARD.
std::vector<PL3D_AdapterFacts> PL3D_LinuxProbe::GetAdapters()
{
	std::vector<PL3D_AdapterFacts> adapters;
	QR_GlDeviceFacts facts;
	if (!QR_GlQueryDeviceFacts(facts))
		return adapters;
	PL3D_AdapterFacts adapter;
	adapter.myDescription = facts.myRenderer;
	adapter.myDriver = facts.myVersion;
	adapter.myApiMajor = facts.myMajorVersion;
	adapter.myApiMinor = facts.myMinorVersion;
	adapter.myDebugRuntimeFlag = facts.myDebugContextFlag;
	adapter.myStencilOpsFlag = facts.myStencilBits >= 8;
	adapter.myCompressedTexturesFlag = facts.myS3tcFlag;
	adapter.myAccelerationFlag = true;
	adapter.myMaxSamples = facts.myMaxSamples;
	adapter.myTextureUnits = facts.myTextureUnits;
	adapter.myShaderVersion = facts.myMajorVersion >= 3 ? 0x300 : 0x200;
	adapter.myDriverVersion = ParseDriverVersion(facts.myVersion.c_str());
	// Mesa's software renderers are known by name and get a fixed vendor id, since the PCI ids of
	// a card in the machine would not describe them.
	const bool softwareFlag = facts.myRenderer.find("llvmpipe") != std::string::npos
		|| facts.myRenderer.find("softpipe") != std::string::npos;
	if (softwareFlag)
		adapter.myVendorId = MESA_VENDOR_ID;
	else
	{
		// The PCI ids of the first DRM card.
		for (const char* file : {"/sys/class/drm/card0/device/vendor", "/sys/class/drm/card0/device/device"})
		{
			// The files hold text such as "0x10de", which base 0 reads as hexadecimal. A file that
			// cannot be read leaves its id as it was.
			std::ifstream in(file);
			std::string text;
			if (in >> text)
				(std::strstr(file, "vendor") ? adapter.myVendorId : adapter.myDeviceId) =
					u32(std::strtoul(text.c_str(), nullptr, 0));
		}
	}
	// Video memory: the setting, else a quarter of the physical memory.
	QC_Registry registry;
	const char* setting = locSetting(registry, "VideoMemoryMB");
	if (setting)
		adapter.myVideoMemory = u32(std::strtoul(setting, nullptr, 10));
	else
	{
		u64 physical = 0;
		u64 swap = 0;
		// Bytes become MB and the quarter is capped at 2048: 4 GB of memory gives 1024, and 8 GB
		// or more gives 2048.
		if (GetMemory(physical, swap))
			adapter.myVideoMemory = u32(std::min<u64>(physical / 4 / 1048576, 2048));
	}
	adapters.push_back(adapter);
	return adapters;
}

std::vector<PL3D_DisplayFacts> PL3D_LinuxProbe::GetDisplays()
{
	std::vector<PL3D_DisplayFacts> displays;
	for (const QSYS_Display& display : QSYS_GetDisplays())
	{
		PL3D_DisplayFacts facts;
		facts.myName = display.myName;
		for (u32 i = 0; i < 4; ++i)
			facts.myRect[i] = display.myRect[i];
		facts.myBitsPerPixel = display.myBitsPerPixel;
		displays.push_back(facts);
	}
	return displays;
}

// ---- the tests

PL3D_HardwareTests::PL3D_HardwareTests()
{
	// The record is shared by the process, so creating another object also wipes what an earlier
	// one found.
	PL3D_HardwareInfo::ourInfo.Reset();
}

PL3D_HardwareTests::~PL3D_HardwareTests()
{
	Ice::DeleteOwned(&myTexts);
}

// An installed ourProbe takes the place of the real system for the tests, so they can run on
// made-up facts.
PL3D_MachineProbe& PL3D_HardwareTests::PrivProbe()
{
	return ourProbe ? *ourProbe : mySystemProbe;
}

// A later call for the same test replaces the earlier result. aTest indexes the array unchecked
// and must be below TEST_COUNT.
void PL3D_HardwareTests::PrivSet(s32 aTest, s32 aStatus, s32 aCode)
{
	myResults[aTest].myStatus = aStatus;
	myResults[aTest].myCode = aCode;
}

// Finds the desktop rectangle and its aspect ratio. It touches no member of the object, only the
// shared record and ourProbe, and brings its own system probe for that reason.
bool PL3D_HardwareTests::DoEarlyTests()
{
	PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	PL3D_LinuxProbe systemProbe;
	PL3D_MachineProbe& probe = ourProbe ? *ourProbe : systemProbe;
	const std::vector<PL3D_DisplayFacts> displays = probe.GetDisplays();
	s32 virtualRect[4] = {0, 0, 0, 0};
	if (displays.empty())
	{
		// Headless: no desktop; its size is a setting.
		s32 width = 1920;
		s32 height = 1080;
		QC_Registry registry;
		if (const char* setting = locSetting(registry, "DesktopResolution"))
		{
			s32 w = 0;
			s32 h = 0;
			// Both sizes must be read and be positive, otherwise the pair 1920 by 1080 stays
			// whole; "1280x0" is ignored.
			if (std::sscanf(setting, "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
			{
				width = w;
				height = h;
			}
		}
		virtualRect[2] = width;
		virtualRect[3] = height;
		for (u32 i = 0; i < 4; ++i)
			info.myDesktopRect[i] = virtualRect[i];
	}
	else
	{
		const PL3D_DisplayFacts& primary = displays[0];
		info.myDesktopRect[0] = 0;
		info.myDesktopRect[1] = 0;
		// The primary display is moved to the origin, so only its size counts here. A display at
		// 1920..3840 by 0..1080 gives 0, 0, 1920, 1080.
		info.myDesktopRect[2] = primary.myRect[2] - primary.myRect[0];
		info.myDesktopRect[3] = primary.myRect[3] - primary.myRect[1];
		for (const PL3D_DisplayFacts& display : displays)
		{
			// Grows the union of all displays. It starts as an empty rectangle at the origin, so
			// the origin is part of it. Displays at 0..1920 and -1280..0 give a width of 3200.
			virtualRect[0] = std::min(virtualRect[0], display.myRect[0]);
			virtualRect[1] = std::min(virtualRect[1], display.myRect[1]);
			virtualRect[2] = std::max(virtualRect[2], display.myRect[2]);
			virtualRect[3] = std::max(virtualRect[3], display.myRect[3]);
			// The name is empty until TestGraphics has stored one, and the primary display's
			// rectangle stands until then. A match takes the display's own coordinates, offset
			// included.
			if (info.myDisplayDeviceName[0] && display.myName == info.myDisplayDeviceName)
			{
				for (u32 i = 0; i < 4; ++i)
					info.myDesktopRect[i] = display.myRect[i];
				QC_LOG("Monitor: %s", display.myName.c_str());
			}
		}
	}
	const s32 width = virtualRect[2] - virtualRect[0];
	const s32 height = virtualRect[3] - virtualRect[1];
	QC_LOG("Desktop resolution: %dx%d", width, height);
	const s32 desktopWidth = info.myDesktopRect[2] - info.myDesktopRect[0];
	const s32 desktopHeight = info.myDesktopRect[3] - info.myDesktopRect[1];
	// Guards the division; with no height the ratio already in the record is kept.
	if (desktopHeight > 0)
		info.myDesktopAspectRatio = f32(desktopWidth) / f32(desktopHeight);
	return true;
}

// True means that the tests ran, not that they passed: the verdicts are in myResults. Without
// "errors.ice" no test runs and the earlier results stay.
bool PL3D_HardwareTests::RunTests()
{
	++ourRunCount;
	Ice::DeleteOwned(&myTexts);
	myTexts = Ice::Create("errors.ice");
	if (!myTexts)
		return false;
	(void)TestOS();
	(void)TestHardware();
	(void)TestGraphics();
	return true;
}

bool PL3D_HardwareTests::TestOS()
{
	PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	std::string name;
	std::string release;
	if (!PrivProbe().GetSystem(name, release))
	{
		PrivSet(TEST_OS, STATUS_ERROR, CODE_UNSUPPORTED_OS);
		return false;
	}
	info.myOsFamily = PL3D_HardwareInfo::OS_FAMILY_OTHER;
	info.myOsKind = PL3D_HardwareInfo::OS_KIND_NEWER;
	// The kernels this build runs on: Linux 3.2 or newer (the calls of the
	// platform layers need it).
	u32 major = 0;
	u32 minor = 0;
	(void)std::sscanf(release.c_str(), "%u.%u", &major, &minor);
	// A release such as "5.15.0-91-generic" gives 5 and 15. A text without leading numbers leaves
	// 0.0 and is refused like an old kernel.
	if (name != "Linux" || major < 3 || (major == 3 && minor < 2))
	{
		PrivSet(TEST_OS, STATUS_ERROR, CODE_UNSUPPORTED_OS);
		return false;
	}
	PrivSet(TEST_OS, STATUS_PASSED, 0);
	return true;
}

// Judges physical memory first, then physical memory plus free swap. An error in either ends the
// test at once, so a later result keeps its former value and the log lines are not written. The
// disk sizes are only recorded and judge nothing.
bool PL3D_HardwareTests::TestHardware()
{
	PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	PL3D_MachineProbe& probe = PrivProbe();
	QC_Str<char> folder;
	if (PLCO_Directory::GetDocumentsPath(folder, nullptr))
	{
		u64 size = 0;
		u64 free = 0;
		if (probe.GetDisk(folder.GetText(), size, free))
		{
			info.myDiskSize = size;
			info.myDiskFree = free;
		}
	}
	// The zeros matter when the probe fails: no memory found falls under the first limit and is
	// reported as CODE_MORE_RAM_REQUIRED.
	u64 physical = 0;
	u64 swapFree = 0;
	(void)probe.GetMemory(physical, swapFree);
	info.myPhysicalMemory = physical;
	info.myAvailableMemory = swapFree + physical;
	// The limits are 64 MB for the error and 127 MB for the warning, both inclusive, so a machine
	// reporting exactly 127 MB is still warned.
	if (physical <= 67108864ull)
	{
		PrivSet(TEST_MEMORY, STATUS_ERROR, CODE_MORE_RAM_REQUIRED);
		return false;
	}
	if (physical <= 133169152ull)
		PrivSet(TEST_MEMORY, STATUS_WARNING, CODE_MORE_RAM_DESIRED);
	else if (physical >= 1048576000ull && info.myOsFamily == PL3D_HardwareInfo::OS_FAMILY_9X)
		PrivSet(TEST_MEMORY, STATUS_WARNING, CODE_TOO_MUCH_MEMORY_ON_WIN95);
	else
		PrivSet(TEST_MEMORY, STATUS_PASSED, 0);
	const u64 available = info.myAvailableMemory;
	// Up to 200 MB is an error and up to 300 MB a warning. A machine with 256 MB and no swap
	// passes the first test but is warned here.
	if (available <= 209715200ull)
	{
		PrivSet(TEST_AVAILABLE_MEMORY, STATUS_ERROR, CODE_NOT_ENOUGH_MEMORY);
		return false;
	}
	PrivSet(TEST_AVAILABLE_MEMORY, available <= 314572800ull ? STATUS_WARNING : STATUS_PASSED,
		available <= 314572800ull ? CODE_LOW_ON_MEMORY : 0);
	QC_LOG("Physical memory: %u MB", u32(info.myPhysicalMemory >> 20));
	QC_LOG("Available memory: %u MB", u32(info.myAvailableMemory >> 20));
	QC_LOG("Harddrive size: %u MB", u32(info.myDiskSize));
	QC_LOG("Available size: %u MB", u32(info.myDiskFree));
	return true;
}

// Tests one adapter and returns true when it can be used. The description, vendor kind and driver
// version are stored before the last checks, so a refused adapter may leave them behind, whereas
// the ids, index and video memory are stored only on acceptance.
bool PL3D_HardwareTests::PrivTryAdapter(const PL3D_AdapterFacts& anAdapter, u32 anIndex)
{
	PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	QC_LOG("Adapter %d: %s (%s) Rev. %u, Driver %s v.%u.%u, VendorId: %u", s32(anIndex), anAdapter.myDescription.c_str(),
		anAdapter.myDescription.c_str(), 0u, anAdapter.myDriver.c_str(), u32(anAdapter.myDriverVersion >> 32),
		u32(anAdapter.myDriverVersion), anAdapter.myVendorId);
	if (!anAdapter.myStencilOpsFlag || !anAdapter.myCompressedTexturesFlag)
		return false;
	// The renderer's capability table may refuse the card.
	QR_DeviceCaps caps;
	// The caps start from the adapter's own shader version, and the record takes them only after
	// the overrides file had its chance to change them.
	caps.myMaxPixelShaderVersion = anAdapter.myShaderVersion;
	caps.myMaxVertexShaderVersion = anAdapter.myShaderVersion;
	// Only a halt error refuses the adapter; without the file, or when the reading fails for
	// another reason, the caps are used as they stand.
	if (QC_FileExists("qrendercaps.txt")
		&& !QR_ReadCapsOverrides(anAdapter.myVendorId, caps, anAdapter.myDeviceId, u32(anAdapter.myDriverVersion),
			u32(anAdapter.myDriverVersion >> 32))
		&& QR_Error::GetLastError() == QR_CAPS_ERROR_HALT)
		return false;
	info.myPixelShaderVersion = caps.myMaxPixelShaderVersion;
	info.myVertexShaderVersion = caps.myMaxVertexShaderVersion;
	// Rounds down to 4, 2 or 0 samples; the NVIDIA branch below can raise a 4. There 8 samples
	// give 9, 16 give 17, and exactly 4 stays 4.
	info.myMaxMultisample = anAdapter.myMaxSamples >= 4 ? 4 : (anAdapter.myMaxSamples >= 2 ? 2 : 0);
	std::snprintf(info.myDescription, sizeof(info.myDescription), "%s", anAdapter.myDescription.c_str());
	u64 required = 0;
	u64 recommended = 0;
	if (anAdapter.myVendorId == 0x10de)
	{
		info.myVendorKind = PL3D_HardwareInfo::VENDOR_NVIDIA;
		const bool ntFlag = info.myOsFamily != PL3D_HardwareInfo::OS_FAMILY_9X;
		required = ntFlag ? locVersion(6, 14, 10, 4523) : locVersion(4, 14, 10, 4523);
		recommended = ntFlag ? locVersion(6, 14, 10, 5303) : locVersion(4, 14, 10, 5303);
		if (info.myMaxMultisample == 4 && anAdapter.myMaxSamples > 8)
			info.myMaxMultisample = 17;
		else if (info.myMaxMultisample == 4 && anAdapter.myMaxSamples > 4)
			info.myMaxMultisample = 9;
	}
	else if (anAdapter.myVendorId == 0x1002)
	{
		info.myVendorKind = PL3D_HardwareInfo::VENDOR_ATI;
		recommended = info.myOsFamily != PL3D_HardwareInfo::OS_FAMILY_9X ? locVersion(6, 14, 10, 6414)
																		  : locVersion(4, 14, 1, 9133);
	}
	else
	{
		info.myVendorKind = PL3D_HardwareInfo::VENDOR_OTHER;
		PrivSet(TEST_DRIVER, STATUS_PASSED, 0);
	}
	info.myDriverVersion = anAdapter.myDriverVersion;
	if (!anAdapter.myAccelerationFlag)
		return false;
	if (locOlder(info.myDriverVersion, required))
	{
		PrivSet(TEST_DRIVER, STATUS_ERROR, CODE_MUST_UPDATE_DRIVER);
		return false;
	}
	// The other vendors already got their pass above, as no driver limits exist for them.
	if (info.myVendorKind != PL3D_HardwareInfo::VENDOR_OTHER)
		PrivSet(TEST_DRIVER, locOlder(info.myDriverVersion, recommended) ? STATUS_WARNING : STATUS_PASSED,
			locOlder(info.myDriverVersion, recommended) ? CODE_SHOULD_UPDATE_DRIVER : 0);
	// No AGP on these machines: the bus is PCI Express.
	info.myAgpMode = PL3D_HardwareInfo::AGP_NONE;
	PrivSet(TEST_AGP, STATUS_PASSED, 0);
	if (anAdapter.myVideoMemory != 0)
	{
		// Too little video memory is recorded as an error but does not refuse the adapter, so the
		// search ends with this card. A size of 0 skips the judgement and leaves the result
		// untouched.
		const bool lowFlag = anAdapter.myVideoMemory < 31;
		PrivSet(TEST_VIDEO_MEMORY, lowFlag ? STATUS_ERROR : STATUS_PASSED, lowFlag ? CODE_NOT_ENOUGH_GFX_MEMORY : 0);
	}
	info.myDdi9Flag = true;
	info.myDeviceId = anAdapter.myDeviceId;
	info.myVendorId = anAdapter.myVendorId;
	info.myAdapter = anIndex;
	info.myTextureUnits = anAdapter.myTextureUnits;
	info.myVideoMemory = anAdapter.myVideoMemory;
	QC_LOG("\tMemory Size: %u, TMUs: %d", info.myVideoMemory, info.myTextureUnits);
	return true;
}

// Checks the API version of the first adapter, picks a usable adapter and then checks the
// displays. The result starts as passed and each problem overwrites it, so an error found later
// replaces the debug warning.
bool PL3D_HardwareTests::TestGraphics()
{
	PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	PL3D_MachineProbe& probe = PrivProbe();
	PrivSet(TEST_GRAPHICS, STATUS_PASSED, 0);
	const std::vector<PL3D_AdapterFacts> adapters = probe.GetAdapters();
	if (!adapters.empty())
	{
		// The graphics API version: GL 4.5 core is what the back end needs.
		const PL3D_AdapterFacts& first = adapters[0];
		// The minor number counts only when the major is 4: 4.4 fails, while 4.5 and 5.0 pass.
		if (first.myApiMajor < 4 || (first.myApiMajor == 4 && first.myApiMinor < 5))
		{
			PrivSet(TEST_GRAPHICS, STATUS_ERROR, CODE_DX9B_REQUIRED);
			return false;
		}
		info.myDirectXMajor = u64(first.myApiMajor);
		info.myDirectXMinor = u64(first.myApiMinor);
		if (first.myDebugRuntimeFlag)
			PrivSet(TEST_GRAPHICS, STATUS_WARNING, CODE_DEBUG_DX_USED);
		QC_LOG("DirectX Version: %d.%d%c", first.myApiMajor, first.myApiMinor, ' ');
	}
	s32 preferred = ourPreferredAdapter;
	s32 device = 0;
	// The command line wins over ourPreferredAdapter. A number outside the list, negative ones
	// included, falls back to adapter 0 below.
	if (QC_CommandLine::GetIntValue("3d_device", device))
		preferred = device;
	info.myAdapterCount = u32(adapters.size());
	QC_LOG("Preferred device: %d", preferred);
	QC_LOG("Adapter count: %u", info.myAdapterCount);
	if (preferred < 0 || u32(preferred) >= adapters.size())
		preferred = 0;
	bool chosenFlag = false;
	// Pass -1 tries the preferred adapter and the following passes the rest in order: with three
	// adapters and 1 preferred, the order is 1, 0, 2. The size is cast to s32 because an unsigned
	// comparison would turn -1 into a huge number and the loop would not start.
	for (s32 attempt = -1; !chosenFlag && attempt < s32(adapters.size()); ++attempt)
	{
		const s32 index = attempt < 0 ? preferred : attempt;
		if (attempt >= 0 && index == preferred)
			continue;
		// Reached with an empty list, where the preferred index 0 has no adapter; the search then
		// ends with nothing chosen.
		if (u32(index) >= adapters.size())
			break;
		chosenFlag = PrivTryAdapter(adapters[size_t(index)], u32(index));
		// A driver that is too old ends the search, so that the user is told to update it and no
		// other card is tried.
		if (myResults[TEST_DRIVER].myStatus == STATUS_ERROR)
			return false;
	}
	if (!chosenFlag)
	{
		PrivSet(TEST_GRAPHICS, STATUS_ERROR, CODE_NO_3D_CARD);
		return false;
	}
	const std::vector<PL3D_DisplayFacts> displays = probe.GetDisplays();
	// The chosen adapter drives the first display: its name finds the
	// adapter's monitor in the early tests.
	if (!displays.empty())
		std::snprintf(info.myDisplayDeviceName, sizeof(info.myDisplayDeviceName), "%s", displays[0].myName.c_str());
	// Every display must have 32 bits per pixel, not just the first. Without displays there is
	// nothing to check and the test passes.
	for (const PL3D_DisplayFacts& display : displays)
	{
		if (display.myBitsPerPixel != 32)
		{
			PrivSet(TEST_GRAPHICS, STATUS_ERROR, CODE_WRONG_DESKTOP_BPP);
			return false;
		}
	}
	return true;
}

// A missing file, key or text gives an empty string, so callers need no check before using the
// result. The texts are there only after RunTests has loaded them.
std::string PL3D_HardwareTests::PrivText(const char* aKey) const
{
	if (!myTexts || !aKey)
		return std::string();
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	if (!text)
		return std::string();
	QC_Str<char> utf8;
	QC_WideToUtf8(utf8, text);
	return std::string(utf8.GetText());
}

// The code is the index into locCodeNames, so the two must stay in step: 5 gives
// "myErrors.NotEnoughMemory". Code 0 and codes beyond the table give null.
const char* PL3D_HardwareTests::GetCodeKey(s32 aCode)
{
	static char keys[sizeof(locCodeNames) / sizeof(locCodeNames[0])][48];
	if (aCode <= 0 || aCode >= s32(sizeof(locCodeNames) / sizeof(locCodeNames[0])))
		return nullptr;
	// Each key is written at its first use into a static buffer, so the returned pointer stays
	// valid and callers must not free it.
	if (!keys[aCode][0])
		std::snprintf(keys[aCode], sizeof(keys[aCode]), "myErrors.%s", locCodeNames[aCode]);
	return keys[aCode];
}

std::string PL3D_HardwareTests::GetMessageText(s32 aTest) const
{
	// A test without a problem has code 0 and therefore no message; the index is checked before it
	// is used.
	if (aTest < 0 || aTest >= TEST_COUNT || myResults[aTest].myCode == 0)
		return std::string();
	return PrivText(GetCodeKey(myResults[aTest].myCode));
}

void PL3D_HardwareTests::GetErrorTexts(std::string& aHeaderOut, std::string& aBodyOut) const
{
	aHeaderOut = PrivText("myErrors.ErrorHeader");
	aBodyOut = PrivText("myErrors.ErrorBody");
}

void PL3D_HardwareTests::GetWarningTexts(std::string& aHeaderOut, std::string& aBodyOut) const
{
	aHeaderOut = PrivText("myErrors.WarningHeader");
	aBodyOut = PrivText("myErrors.WarningBody");
}

// Grades the machine by video memory in MB and physical memory in bytes; the checks build on each
// other, so their order matters. The memory limits are 900, 1100 and 1600 MB. With 2 GB of memory,
// 128 MB of video gives 0, 256 gives 2, 512 gives 3 and 1024 gives 5. The value 4 is not returned.
s32 PL3D_HardwareTests::GetHardwareClass()
{
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	const u32 video = info.myVideoMemory;
	const u64 memory = info.myPhysicalMemory;
	if (video <= 160)
		return 0;
	if (memory < 943718400ull)
		return 1;
	if (memory < 1153433600ull)
		return 2;
	if (video <= 400)
		return 2;
	if (video < 544)
		return 3;
	if (memory < 1677721600ull)
		return 3;
	return 5;
}

std::string PL3D_HardwareTests::FormatDriverVersion()
{
	const u64 version = PL3D_HardwareInfo::ourInfo.myDriverVersion;
	char text[64];
	std::snprintf(text, sizeof(text), "%d.%d.%d.%d", s32((version >> 48) & 0xFFFF), s32((version >> 32) & 0xFFFF),
		s32((version >> 16) & 0xFFFF), s32(version & 0xFFFF));
	return text;
}

// Bit i stands for test i: when only tests 0 and 3 have the status, the result is 1 + 8 = 9. The
// mask has room for 32 tests.
u32 PL3D_HardwareTests::PrivStatusBits(s32 aStatus) const
{
	u32 bits = 0;
	for (s32 i = 0; i < TEST_COUNT; ++i)
		if (myResults[i].myStatus == aStatus)
			bits |= 1u << i;
	return bits;
}
