/*
 * Both functions reach the circles through the descriptor's data pointer and do nothing when it is
 * null. They change the frame set and leave the lasting circles as they are.
 */
#include "PL_CAI_ForbiddenCircles.h"

#include "QC_Debug.h"

void ClearFrameCircles(const PL_CAI_InfluenceMapView& aView)
{
	PL_CAI_ForbiddenCircles* circles = PL_CAI_ForbiddenCircles::Of(aView);
	if (!circles)
		return;
	for (s32 c = 0; c < PL_CAI_ForbiddenCircles::ourNumClasses; ++c)
	{
		circles->myFrameCentres[c].clear();
		circles->myFrameRadii[c].clear();
	}
}

void AddFrameCircle(const PL_CAI_InfluenceMapView& aView, s32 aClass, const QC_Vector3f& aPosition, f32 aRadius)
{
	PL_CAI_ForbiddenCircles* circles = PL_CAI_ForbiddenCircles::Of(aView);
	if (!circles)
		return;
	if (aClass < 0 || aClass >= PL_CAI_ForbiddenCircles::ourNumClasses)
	{
		QC_ERROR("AddFrameCircle(): target class %d is none of 0 to 2", aClass);
		return;
	}
	// A circle's centre and radius share one index across the two arrays, so both must grow
	// together.
	circles->myFrameCentres[aClass].push_back(PL_CAI_ForbiddenCircles::Centre{aPosition.x, aPosition.z});
	circles->myFrameRadii[aClass].push_back(aRadius);
}
