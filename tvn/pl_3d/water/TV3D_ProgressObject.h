// TV3D_ProgressObject: the progress of a long water computation (the mesh
// builds and their lighting) and the way to stop it. Each step adds to
// myProgress (at most 1); the callback runs when the progress moved more than
// 0.005 since it last ran, and a set myCancelFlag stops the computation at
// its next step. The default callback logs "    %d%% completed"; a tool
// window may put its own object in the water module's place and set the
// cancel flag.
//
// The thread of the computation.
#pragma once

#include "QC_Types.h"

class TV3D_ProgressObject
{
public:
	virtual ~TV3D_ProgressObject() = default;

	virtual void WaterProgressCallback();

	// Progress 0, not cancelled, and the next step reports.
	void Reset();
	// Adds aStep (progress at most 1) and reports when due. False when the
	// computation must stop: the cancel flag was set before the step or by
	// the callback.
	bool Step(f32 aStep);

	f32 myLastReportedProgress = -0.1f;
	f32 myProgress = 0.0f;
	bool myCancelFlag = false;
};
