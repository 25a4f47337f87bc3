// The circles the platoons' units keep out of, per target class (0 air, 1
// ground, 2 infantry), in two sets: the first set is filled anew in every
// platoon's update (emptied at its start), the second holds the lasting
// ones. Centres are (x, z) world positions, radii world units. Held by the
// commander data and reached through its influence-map descriptor
// (PL_CAI_InfluenceMapView::myData points here). Main thread only.
#pragma once

#include "QC_Types.h"
#include "PL_CAI_InfluenceMapView.h"
#include "QC_Vector3.h"

#include <vector>



struct PL_CAI_ForbiddenCircles
{
	static constexpr s32 ourNumClasses = 3;

	struct Centre
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
	};

	std::vector<Centre> myFrameCentres[ourNumClasses];
	std::vector<f32> myFrameRadii[ourNumClasses];
	std::vector<Centre> myLastingCentres[ourNumClasses];
	std::vector<f32> myLastingRadii[ourNumClasses];

	// The circles a descriptor describes; null when it describes none.
	static PL_CAI_ForbiddenCircles* Of(const PL_CAI_InfluenceMapView& aView) { return static_cast<PL_CAI_ForbiddenCircles*>(aView.myData); }
};

// Empties the first set of the circles the descriptor describes.
void ClearFrameCircles(const PL_CAI_InfluenceMapView& aView);
// Appends a circle to the first set of target class aClass (0 to 2; any
// other class is refused, logged).
void AddFrameCircle(const PL_CAI_InfluenceMapView& aView, s32 aClass, const QC_Vector3f& aPosition, f32 aRadius);
