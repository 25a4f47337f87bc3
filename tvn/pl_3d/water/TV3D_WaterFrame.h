// TV3D_WaterFrame: what the 3D world hands to the water's draw each frame:
// the cloud shadow (its texture, centre and two axes) and the environment's
// shadow colour, factor and cloud-shadow density. Without a world and an
// environment myValidFlag stays false and the water leaves those constants
// and its cloud-shadow slot as they were.
#pragma once

#include "QC_Types.h"

class QR_Texture;

struct TV3D_WaterFrame
{
	bool myValidFlag = false;
	QR_Texture* myCloudShadowTexture = nullptr; // not owned; may be null
	f32 myCloudShadowCenter[3] = {0.0f, 0.0f, 0.0f};
	f32 myCloudShadowAxis1[3] = {1.0f, 0.0f, 0.0f};
	f32 myCloudShadowAxis2[3] = {0.0f, 1.0f, 0.0f};
	s32 myShadowColor[3] = {0, 0, 0}; // 0..255
	f32 myShadowFactor = 0.0f;
	f32 myCloudShadowDensity = 0.0f;
};
