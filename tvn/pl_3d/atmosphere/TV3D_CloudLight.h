// TV3D_CloudLight: a short light under the clouds (a flash, a burning
// blast): it moves at a constant velocity and fades in, holds and fades out,
// its radius, strength and alpha factor going from their start values to
// their peak while it fades in and from the peak to their end values while
// it fades out. The radius never falls below 0.001. Expired after its
// fade-out.
#pragma once

#include "QC_Types.h"

struct TV3D_CloudLight
{
	// Moves by the velocity and ages by aSeconds; false once expired.
	bool Update(f32 aSeconds);
	bool IsExpired() const { return myAge >= myFadeIn + myHold + myFadeOut; }

	f32 myPosition[3] = {};
	f32 myVelocity[3] = {};
	f32 myFadeIn = 0.0f;
	f32 myHold = 0.0f;
	f32 myFadeOut = 0.0f;
	f32 myStart[3] = {}; // radius, strength, alpha factor
	f32 myPeak[3] = {};
	f32 myEnd[3] = {};
	f32 myAge = 0.0f;
	// This age's radius, strength and alpha factor.
	f32 myRadius = 0.001f;
	f32 myStrength = 0.0f;
	f32 myAlphaFactor = 0.0f;
};
