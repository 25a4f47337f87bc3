// TV3D_SpeedTreeOverrides: a map's tree lighting overrides, read from its
// environment node (TV3D_SpeedTree::SetOverridesFromZadivOrIce) and copied
// as one block; all zero when not given. Colours are 0 to 1 (the data's 0
// to 255 divided by 255).
#pragma once

#include "QC_Types.h"

struct TV3D_SpeedTreeOverrides
{
	bool myOverrideLightingFlag = false;
	f32 myDirectionalColor[3] = {};
	f32 myAmbientColor[3] = {};
	f32 myOverbrightFactor = 0.0f;
	bool myOverrideShadowsFlag = false;
	f32 myShadowColor[3] = {};
	f32 myShadowFactor = 0.0f;
	bool myOverrideStemDarkeningFlag = false;
	f32 myStemUpperMaxDarkness = 0.0f;
	f32 myStemRootMaxDarkness = 0.0f;
	f32 myStemRootHeightInMeters = 0.0f;
	bool myOverrideGlobalShadowingFlag = false;
	f32 myGlobalShadowingMinValueAtBottom = 0.0f;
	f32 myGlobalShadowingMinValueAtTop = 0.0f;
	bool myOverrideBacklightFlag = false;
	f32 myBackLightColor[3] = {};
	f32 myBackLightStrength = 0.0f;
};
