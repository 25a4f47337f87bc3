// PLP_CameraManager_StandIn: the camera manager's main camera until the
// cameras exist: it only keeps where the view placed it (position, pitch and
// heading) and the last point it was told to look at. Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_CameraManager_StandIn
{
public:
	void SetPosition(const f32 (&aPosition)[3])
	{
		for (u32 i = 0; i < 3; ++i)
			myPosition[i] = aPosition[i];
		++myPlacements;
	}
	void LookAt(const f32 (&aPoint)[3])
	{
		for (u32 i = 0; i < 3; ++i)
			myLookAt[i] = aPoint[i];
	}
	void SetPitchHeading(f32 aPitch, f32 aHeading)
	{
		myPitch = aPitch;
		myHeading = aHeading;
	}

	f32 myPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myLookAt[3] = { 0.0f, 0.0f, 0.0f };
	f32 myPitch = 0.0f;
	f32 myHeading = 0.0f;
	u32 myPlacements = 0;
};
