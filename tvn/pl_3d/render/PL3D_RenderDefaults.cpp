// PL3D_Render: the machine defaults of the graphics options, the default
// graphics table and the start resolution.
#include "PL3D_Render.h"

#include "PL3D_DefaultGfxTable.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_HardwareTests.h"

#include "PLCO_GameOptions.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QR_Render.h"
#include "QR_RenderDummy.h"
#include "QR_RenderFactory.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
	const u64 locLowMemory = 734003200ull; // 700 MB
	// Wide enough for sizes that only come near a ratio: 1366 x 768 is 1.7786 and still counts as
	// 16/9. The ratios compared below lie much further apart than this, so at most one of them
	// matches.
	const f32 locAspectTolerance = 0.01f;

	bool locSameAspect(f32 a, f32 b)
	{
		return std::fabs(a - b) <= locAspectTolerance;
	}

	// Lowers anOption to its preset of aLevel (never raises it).
	template <typename T>
	void locCapToPreset(PLCO_GraphicsOption<T>& anOption, s32 aLevel)
	{
		// aLevel indexes the presets unchecked; SetDefaultOptions leaves class 5 out before it
		// calls this.
		if (anOption.myValue > anOption.myPresets[aLevel])
			anOption.myValue = anOption.myPresets[aLevel];
	}

	template <typename T>
	bool locAbovePreset(const PLCO_GraphicsOption<T>& anOption, s32 aLevel)
	{
		return anOption.myValue > anOption.myPresets[aLevel];
	}

	// The class that caps the options: 0 with little memory, else the
	// hardware class.
	s32 locCapClass()
	{
		// Little memory outweighs the hardware tests: the class is then 0 whatever
		// GetHardwareClass would say.
		if (PL3D_HardwareInfo::ourInfo.myPhysicalMemory < locLowMemory)
			return 0;
		return PL3D_HardwareTests::GetHardwareClass();
	}

	// The whole table file through the file layer; false when it cannot be
	// opened.
	bool locReadTable(const char* aName, std::vector<char>& aTextOut)
	{
		QF_File file;
		if (!file.Open(aName, QF_File::MODE_READ))
			return false;
		u32 size = file.GetSize();
		aTextOut.resize(size);
		// A failed read leaves an empty text but still returns true, because false is kept for a
		// file that cannot be opened. An empty file skips the read.
		if (size != 0 && !file.ReadAvailable(aTextOut.data(), size))
			size = 0;
		aTextOut.resize(size);
		file.Close();
		return true;
	}
}

// The order of the steps matters: the quality level fills in the presets, the table then adjusts
// them for the card, and the cap comes last so that it also holds for what the table has set.
void PL3D_Render::SetDefaultOptions(PLCO_GameOptions& anOptions) const
{
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	anOptions.myGraphicsCardId[0] = info.myDeviceId;
	anOptions.myGraphicsCardId[1] = info.myVendorId;
	anOptions.myUseVertexShaderVersion = 0;
	anOptions.myUsePixelShaderVersion = info.myPixelShaderVersion >= 0x200 ? 1 : 0;
	// This size stands when the table cannot be opened or lacks the vendor, and it is the fallback
	// when the table leads to a size of 0.
	anOptions.myWidth = 1024;
	anOptions.myHeight = 768;
	anOptions.myFullscreenFlag = true;
	anOptions.myRefreshRate = 60;
	anOptions.myVSyncFlag = false;
	anOptions.myForcePipelineSync = 0;
	anOptions.myBrightnessValue = 0;
	anOptions.myGammaValue = 0;
	s32 level = PLCO_GameOptions::QUALITY_VERY_LOW;
	// Both conditions must hold, otherwise the level stays at very low. The minimum keeps a higher
	// hardware class within the quality levels.
	if (info.myPixelShaderVersion >= 0x200 && info.myPhysicalMemory >= locLowMemory)
		level = std::min(PL3D_HardwareTests::GetHardwareClass(), s32(PLCO_GameOptions::QUALITY_VERY_HIGH));
	(void)anOptions.SetQualityLevel(level);
	if (info.myVideoMemory >= 512)
		anOptions.myUITextureQuality.myValue = 1;
	(void)UpdateDefaultOptionsFromFile(anOptions, info.myVendorId, info.myDeviceId);
	const s32 cap = locCapClass();
	// Class 5 is not capped. For the other classes these are the same six options that
	// AreOptionsTooHigh checks against the same presets, so the defaults made here pass that
	// check.
	if (cap != 5)
	{
		locCapToPreset(anOptions.myFSAA, cap);
		locCapToPreset(anOptions.myWaterReflectionSize, cap);
		locCapToPreset(anOptions.myUseHighestLod, cap);
		locCapToPreset(anOptions.myTextureQuality, cap);
		locCapToPreset(anOptions.myTerrainTextureQuality, cap);
		locCapToPreset(anOptions.myTransparencyAAFlag, cap);
	}
}

// Chooses the start size in stages: a target from the display's aspect, then a listed mode of that
// size or aspect, then the nearest width, then whatever mode is tall enough. The first stage that
// finds a mode ends the search.
bool PL3D_Render::UpdateDefaultOptionsFromFile(PLCO_GameOptions& anOptions, u32 aVendorId, u32 aDeviceId) const
{
	std::vector<char> text;
	if (!locReadTable(ourDefaultGfxFile, text))
		return false;
	// Kept now because the target overwrites both fields before it is known to be usable.
	const u32 oldWidth = anOptions.myWidth;
	const u32 oldHeight = anOptions.myHeight;
	// The text has no closing zero, so its size must go along.
	const PL3D_DefaultGfxResult table = PL3D_ApplyDefaultGfxTable(text.data(), text.size(), aVendorId, aDeviceId,
		anOptions);
	if (!table.myVendorFoundFlag)
		return true;
	// The start resolution by the display's aspect.
	const f32 aspect = QR_Render::GetAspectRatio();
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	// The table's 4/3 size also serves an aspect that no branch below matches, such as 2.37 on a
	// 2560 x 1080 display.
	s32 target[2] = {table.myResolution4x3[0], table.myResolution4x3[1]};
	const char* format = "Detected aspect ratio 4/3, will look for (%dx%d)";
	if (aspect >= 3.0f)
	{
		target[0] = 3840;
		target[1] = 1024;
		format = "Detected aspect ratio 3/1 or higher (using multiple monitors), will look for (%dx%d)";
	}
	else if (locSameAspect(aspect, 1.7777778f))
	{
		// The rectangle holds edges, not a size: a desktop from x 1920 to 3840 is 1920 wide. The
		// subtraction matters when the left or top edge is not 0.
		target[0] = info.myDesktopRect[2] - info.myDesktopRect[0];
		target[1] = info.myDesktopRect[3] - info.myDesktopRect[1];
		format = "Detected aspect ratio 16/9, will look for (%dx%d)";
	}
	else if (locSameAspect(aspect, 1.6f))
	{
		target[0] = 1440;
		target[1] = 900;
		format = "Detected aspect ratio 16/10, will look for (%dx%d)";
	}
	else if (locSameAspect(aspect, 1.25f))
	{
		target[0] = 1280;
		target[1] = 1024;
		format = "Detected aspect ratio 5/4, will look for (%dx%d)";
	}
	// One call serves every branch, so each format must take exactly two integers.
	QC_LOG(format, target[0], target[1]);
	anOptions.myWidth = u32(target[0]);
	anOptions.myHeight = u32(target[1]);
	// One side of 0 is enough to drop the whole target, so width and height always come from the
	// same source.
	if (anOptions.myWidth == 0 || anOptions.myHeight == 0)
	{
		const bool oldFlag = oldWidth != 0 && oldHeight != 0;
		anOptions.myWidth = oldFlag ? oldWidth : 1024;
		anOptions.myHeight = oldFlag ? oldHeight : 768;
	}
	const std::vector<QR_DisplayMode> modes = GetDisplayModes(s32(info.myAdapter));
	// Without a list there is nothing to check against, and the target stays as it is.
	if (modes.empty())
		return true;
	// A mode of the target's size, else the largest of the display's aspect
	// in 800..1599 x 600 and up.
	s32 found = -1;
	// An exact match ends the loop and replaces an earlier candidate of the same aspect. A
	// candidate gives way only to a mode larger in both directions: with 1920 x 1080 wanted but
	// not listed, 1366 x 768 replaces 1280 x 720, while 1600 x 900 is too wide to count.
	for (size_t i = 0; i < modes.size(); ++i)
	{
		const QR_DisplayMode& mode = modes[i];
		if (u32(mode.myWidth) == anOptions.myWidth && u32(mode.myHeight) == anOptions.myHeight)
		{
			found = s32(i);
			break;
		}
		if (mode.myWidth >= 800 && mode.myWidth < 1600 && mode.myHeight >= 600 && mode.myHeight > 0
			&& locSameAspect(f32(mode.myWidth) / f32(mode.myHeight), aspect)
			&& (found < 0
				|| (mode.myWidth > modes[size_t(found)].myWidth && mode.myHeight > modes[size_t(found)].myHeight)))
			found = s32(i);
	}
	if (found >= 0)
	{
		anOptions.myWidth = u32(modes[size_t(found)].myWidth);
		anOptions.myHeight = u32(modes[size_t(found)].myHeight);
		QC_LOG("Found matching aspect ratio (%dx%d)", s32(anOptions.myWidth), s32(anOptions.myHeight));
		return true;
	}
	// No mode of that aspect: the mode whose width is nearest to the wanted
	// one. (Comparing with the current width, which is the wanted one itself,
	// would never choose a mode and keep a size the display lacks.)
	const s64 reference = anOptions.myWidth >= 800 ? s64(anOptions.myWidth) : 1024;
	s64 bestDistance = -1;
	for (const QR_DisplayMode& mode : modes)
	{
		if (mode.myWidth < 800 || mode.myHeight < 600)
			continue;
		// Signed 64-bit values keep the difference from wrapping when the mode is narrower. For a
		// reference of 1440, the widths 1024, 1280 and 1680 give 416, 160 and 240, so 1280 wins.
		// Height plays no part, and of equal distances the first listed stays.
		const s64 distance = std::llabs(s64(mode.myWidth) - reference);
		if (bestDistance < 0 || distance < bestDistance)
		{
			bestDistance = distance;
			anOptions.myWidth = u32(mode.myWidth);
			anOptions.myHeight = u32(mode.myHeight);
			QC_LOG("Found no matching aspect ratio, trying (%dx%d)", mode.myWidth, mode.myHeight);
		}
	}
	// No mode reaches 800 x 600, so one that is tall enough here must be narrower than 800, such
	// as 768 x 1024. The first of these is taken.
	if (bestDistance < 0)
	{
		for (const QR_DisplayMode& mode : modes)
		{
			if (mode.myHeight >= 600)
			{
				anOptions.myWidth = u32(mode.myWidth);
				anOptions.myHeight = u32(mode.myHeight);
				QC_LOG("Trying resolution (%dx%d)", mode.myWidth, mode.myHeight);
				return true;
			}
		}
		anOptions.myWidth = 1024;
		anOptions.myHeight = 768;
		QC_LOG("Last resort, trying resolution (%dx%d)", 1024, 768);
	}
	return true;
}

std::vector<QR_DisplayMode> PL3D_Render::GetDisplayModes(s32 anAdapter)
{
	std::vector<QR_DisplayMode> modes;
	bool temporaryFlag = false;
	// An existing renderer is only read; the one made here is destroyed again before returning.
	if (!QR_Render::ourRenderer)
	{
		// A renderer without a device lists what the machine offers.
		QR_RenderDummy::Register();
		QR_AdapterRequest request;
		if (!QR_RenderFactory::CreateRenderer(&request, QR_RENDERER_NO_DEVICE))
		{
			QR_Render::DestroyRenderer();
			// The list is empty here, unlike the single mode given when there are no adapters.
			return modes;
		}
		temporaryFlag = true;
	}
	const QR_Render* render = QR_Render::ourRenderer;
	const std::vector<QR_DisplayAdapter*>& adapters = render->myDisplayAdapters;
	if (adapters.empty())
		modes.push_back({1024, 768, 32});
	else
	{
		// The first adapter stands in when anAdapter matches no index, for example -1.
		const QR_DisplayAdapter* adapter = adapters[0];
		// The test comes before the decrement, so the unsigned index runs from the last adapter
		// down to 0 without wrapping.
		for (size_t i = adapters.size(); i-- > 0;)
		{
			if (s32(i) == anAdapter)
			{
				adapter = adapters[i];
				break;
			}
		}
		// All lists are joined in their order without removing duplicates. The modes are copied,
		// so they outlast a temporary renderer.
		for (const QR_DisplayModeList* list : adapter->myModeLists)
			modes.insert(modes.end(), list->myModes.begin(), list->myModes.end());
	}
	if (temporaryFlag)
		QR_Render::DestroyRenderer();
	return modes;
}

bool PL3D_Render::AreOptionsTooHigh(const PLCO_GameOptions& anOptions) const
{
	const s32 level = locCapClass();
	// Below class 5 a single option above its preset is enough.
	if (level != 5)
	{
		return locAbovePreset(anOptions.myTextureQuality, level) || locAbovePreset(anOptions.myTerrainTextureQuality, level)
			|| locAbovePreset(anOptions.myWaterReflectionSize, level) || locAbovePreset(anOptions.myFSAA, level)
			|| locAbovePreset(anOptions.myTransparencyAAFlag, level) || locAbovePreset(anOptions.myUseHighestLod, level);
	}
	// Class 5 has no caps, so the total score is compared with freshly built defaults; an equal
	// score is not too high. Each such call reads the table again and may list the display modes.
	PLCO_GameOptions defaults;
	SetDefaultOptions(defaults);
	return anOptions.GetScoreGrade() > defaults.GetScoreGrade();
}
