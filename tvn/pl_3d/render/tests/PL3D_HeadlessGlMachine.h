// The machine the GL tests and bench_world draw on: this machine's llvmpipe
// as the hardware tests find it (8 GB, 2048 MB of video memory, a 1920 x 1080
// desktop), game options made for that card at the given size without
// antialiasing, and the console's font (the fallback face with the printable
// ASCII glyphs) in the working folder.
#pragma once

#include "PL3D_HardwareInfo.h"

#include "PLCO_GameOptions.h"

#include <fstream>
#include <string>

inline void SetHeadlessGlMachine(PLCO_GameOptions& anOptions, s32 aWidth, s32 aHeight)
{
	PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	info.Reset();
	info.myDesktopRect[2] = 1920;
	info.myDesktopRect[3] = 1080;
	info.myPhysicalMemory = 8ull << 30;
	info.myVideoMemory = 2048;
	info.myPixelShaderVersion = 0x300;
	info.myVendorId = 0x10005;
	info.myMaxMultisample = 4;
	anOptions.myGraphicsCardId[1] = 0x10005;
	anOptions.myWidth = aWidth;
	anOptions.myHeight = aHeight;
	anOptions.myFSAA.myValue = 0;
	anOptions.myAnisotropicFiltering.myValue = 0;
	anOptions.myTextureQuality.myValue = 2;
	std::string glyphs;
	for (char c = '!'; c <= '~'; ++c)
		glyphs += c;
	std::ofstream("console.txt") << glyphs << "\n";
}
