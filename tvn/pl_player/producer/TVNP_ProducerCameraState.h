// TVNP_ProducerCameraState: the view of one producer camera as a camera
// widget gives it: where the camera stands, where it looks and how wide, and
// whether the picture shows the strategic map's 3D view instead of the
// normal one. Positions in world units, angles in radians in the order
// PLP_TvnCamera::SetPitchAndHeading takes them, the field of view in degrees.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

struct TVNP_ProducerCameraState
{
	QC_Vector3f myPosition = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myPitch = 0.0f;
	f32 myHeading = 0.0f;
	f32 myFov = 90.0f;
	u8 myMegamapFlag = 0;
};
