// TV3D_SpeedTree_StandIn: the tree manager of the vegetation (subsystem 28)
// until it is built: global, created on demand; it takes the forests added
// and keeps none of their trees. TV3D_SpeedTree replaces it.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;

class TV3D_SpeedTree_StandIn
{
public:
	static inline TV3D_SpeedTree_StandIn* ourInstance = nullptr;

	void SetVeryLowQuality(bool aFlag) { myVeryLowQualityFlag = aFlag; }
	void ResetStatistics() { myForestCount = 0; }
	void ApplyEnvironmentOverrides(const Ice* /*anEnvironment*/) {}
	void AddForest(const char* /*aCompositeMap*/, const char* /*aCompositeShadowMap*/) { ++myForestCount; }
	bool IsFinalized() const { return myFinalizedFlag; }
	void Finalize() { myFinalizedFlag = true; }
	// The trees of every forest, walked by the props mask commands: none.
	s32 GetTreeCount() const { return 0; }
	// A tree's position (the map-area export places markers there): none.
	bool GetTreePosition(s32 /*anIndex*/, QC_Vector3f& /*aPositionOut*/) const { return false; }

	bool myVeryLowQualityFlag = false;
	bool myFinalizedFlag = false;
	s32 myForestCount = 0;
	// The forest's two megamap flags: set while the world shows the 3D
	// overview.
	bool myMegamapFlags[2] = {false, false};
};
