// The lighting effects of Dell computers (keyboard and case lights): the
// views set one colour on all lights when the situation changes.
//
// The vendor's lighting library exists for Windows only, so on this platform
// the device is never loaded: Init logs so and fails, and the device answers
// as an unloaded one (SetColor and Release do nothing). Main thread only.
//
// Tests of the views' lighting install a recorder: while one is installed
// the device answers as loaded and each colour it would send is appended
// to the recorder (changes only, black at installation). Nothing in the
// program installs one.
#pragma once

#include "QC_Types.h"

#include <vector>

namespace QC_DellLightFX
{
	// The colour the views send when an effect ends: lights off.
	constexpr u32 NO_COLOR = 0xFF000000u;

	// Loads and initialises the lighting library. False (logged) when it is
	// not there or has no usable device.
	[[nodiscard]] bool Init();
	// Sets every light to aColor (0xAARRGGBB) when the library is loaded and
	// the colour differs from the one last sent.
	void SetColor(u32 aColor);
	// Releases the library when it is loaded; run at exit.
	void Release();
	// True while the library is loaded.
	bool IsLoaded();

	// Tests only: the colours sent go to someSentColors (null: the recorder
	// is removed and the device is unloaded again).
	void InstallTestRecorder(std::vector<u32>* someSentColors);
}
