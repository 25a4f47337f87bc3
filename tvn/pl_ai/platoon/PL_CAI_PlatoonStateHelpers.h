// Small services the platoon mission states share: the positioning key of
// a unit class (a key of the positioning-rule lookup) and the refresh of
// an air escort's support position. (The band of distances a platoon keeps
// for an engagement kind is PL_CAI_PlatoonPositions::GetRangeBand.)
// Main thread only.
#pragma once

#include "QC_Types.h"

class PL_CAI_Platoon_State;

struct PL_CAI_PlatoonStateHelpers
{
	// Class 0 -> 3, 1 -> 4, 2 -> 2, 3 -> 6, 4 -> 7, any other -> 9.
	static s32 GetPositioningKey(s32 aClass);

	// For a platoon on an air escort mission (type 7): the mission's support
	// position and report value from the position report a bot of the own
	// team posted for the mission's target, (-1, -1) and -1 without one.
	// Other missions are left alone.
	static void RefreshEscortSupport(PL_CAI_Platoon_State& aState);
};
