// PLP_Pose: one pose of a unit's model or of a spring vehicle's body:
// position, heading, pitch and bank (radians).
#pragma once

#include "QC_Types.h"

struct PLP_Pose
{
	f32 myPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myHeading = 0.0f;
	f32 myPitch = 0.0f;
	f32 myBank = 0.0f;
};
