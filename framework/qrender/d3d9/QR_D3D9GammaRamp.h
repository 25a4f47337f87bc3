// The gamma ramp of the type-1 renderer: 256 steps per channel from the
// display settings (brightness per channel, contrast, gamma), as 16-bit
// values.
#pragma once

#include "QC_Types.h"

struct QR_D3D9GammaRamp
{
	u16 myRed[256];
	u16 myGreen[256];
	u16 myBlue[256];

	// For n = 0..255: v = (n / 255) raised to 2^(-2 aGamma); m = (v - 0.5) x
	// tan((aContrast + 1) pi/4) + 0.5; each channel's u = its brightness + m
	// gives 0 at or below 0, 65535 at or above 1, else u x 65535 truncated.
	// All zero gives the identity within one step (n x 257 or one less).
	void Compute(f32 aRed, f32 aGreen, f32 aBlue, f32 aContrast, f32 aGamma);
};
