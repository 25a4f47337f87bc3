// Small services the platoon mission states share: the positioning key of
// a unit class (a key of the positioning-rule lookup), the band of
// distances a platoon keeps for an engagement kind and the refresh of an
// air escort's support position.
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

class PL_CAI_CommanderAI_Data;
class PL_CAI_GameUnit;
class PL_CAI_Platoon_State;

struct PL_CAI_PlatoonStateHelpers
{
	// Class 0 -> 3, 1 -> 4, 2 -> 2, 3 -> 6, 4 -> 7, any other -> 9.
	static s32 GetPositioningKey(s32 aClass);

	// The minimum and maximum distance for engagement kind aKind (0 to 3;
	// any other leaves both unchanged), from x, y and, for kind 2 of a
	// single-player AI, the reach R of the units: the largest over the
	// units of the main weapon's range, or the view range where the type
	// has no main weapon with a range in (0, view range]; -1 without units.
	// R of 100000 or more gives 0 and 0.
	static void GetRangeBand(s32 aKind, const PL_CAI_CommanderAI_Data& aData, const std::vector<PL_CAI_GameUnit*>& someUnits, f32 anX, f32 aY,
		f32& aMinimum, f32& aMaximum);

	// For a platoon on an air escort mission (type 7): the mission's support
	// position and report value from the position report a bot of the own
	// team posted for the mission's target, (-1, -1) and -1 without one.
	// Other missions are left alone.
	static void RefreshEscortSupport(PL_CAI_Platoon_State& aState);
};
