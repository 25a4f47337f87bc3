/*
 * Accumulates clamped progress, limits how often the callback runs and reports cancellation
 * through Step's result.
 */
#include "TV3D_ProgressObject.h"

#include "QC_Debug.h"

void TV3D_ProgressObject::WaterProgressCallback()
{
	QC_LOG("    %d%% completed", s32(myProgress * 100.0f));
}

void TV3D_ProgressObject::Reset()
{
	myProgress = 0.0f;
	myCancelFlag = false;
	// Being below 0, this makes even a step of 0 report, as 0.1 exceeds 0.005.
	myLastReportedProgress = -0.1f;
}

bool TV3D_ProgressObject::Step(f32 aStep)
{
	myProgress = myProgress + aStep < 1.0f ? myProgress + aStep : 1.0f;
	if (myCancelFlag)
		return false;
	if (myProgress - myLastReportedProgress > 0.005f)
	{
		myLastReportedProgress = myProgress;
		WaterProgressCallback();
	}
	return !myCancelFlag;
}
