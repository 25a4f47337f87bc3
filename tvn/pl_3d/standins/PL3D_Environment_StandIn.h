// PL3D_Environment_StandIn: the environment of the world renderer set-up
// (subsystem 19, PL3D_Environment) until it is built: the fog values the
// world's overview, fog blending and console commands read and write. The set-up owns it and
// points ourInstance at it; null while no environment exists, and the world
// then leaves the fog alone. PL3D_Environment replaces it.
#pragma once

#include "QC_Types.h"

class PL3D_Environment_StandIn
{
public:
	static inline PL3D_Environment_StandIn* ourInstance = nullptr;

	// Fog colours, blue, green, red in that storage order.
	u8 myFogColor[3] = {0, 0, 0};
	u8 myFogColor2Sun[3] = {0, 0, 0};
	f32 myFogStart = 100.0f;
	f32 myFogEnd = 1000.0f;
	f32 myFogThreshold = 0.0f;
	f32 myFogExponent = 2.0f;
	// The sky box follows the camera scaled by this.
	f32 mySkyboxMoveFactor = 0.0f;
	f32 myGlobalSpecModifier = 0.0f;
};
