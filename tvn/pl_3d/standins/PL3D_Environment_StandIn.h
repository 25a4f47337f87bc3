// PL3D_Environment_StandIn: the environment of the world renderer set-up
// (subsystem 19, PL3D_Environment) until it is built: the fog values the
// world's overview, fog blending and console commands read and write. The set-up owns it and
// points ourInstance at it; null while no environment exists, and the world
// then leaves the fog alone. PL3D_Environment replaces it.
#pragma once

#include "QC_Types.h"

#include <string>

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
	// What the frame reads: the packed ambient colour (0xRRGGBB, the top
	// byte kept), the sky model's bounding radius (0: no sky model), the
	// shadow strength and colour (0..255 per channel).
	u32 myAmbientColor = 0x00404040;
	f32 mySkyRadius = 0.0f;
	f32 myShadowFactor = 0.5f;
	s32 myShadowColor[3] = {0, 0, 0};
	// The camera-effect object (a model that follows the camera, snow or
	// rain): the mission's default and the last change asked for, with its
	// cross-fade time.
	std::string myDefaultCameraEffectObject;
	std::string myCameraEffectObject;
	f32 myCameraEffectFadeTime = 0.0f;
	s32 myCameraEffectChangeCount = 0;
	void ChangeCameraEffect(const std::string& aFile, f32 aFadeTime)
	{
		myCameraEffectObject = aFile;
		myCameraEffectFadeTime = aFadeTime;
		++myCameraEffectChangeCount;
	}
};
