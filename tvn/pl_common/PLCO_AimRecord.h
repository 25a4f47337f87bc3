// One weapon's aim in a unit frame: what the game's shooter aims at when the
// frame is made, for the player views to turn the turret and barrel to it.
// A unit frame carries one record per shooter of the unit, in the order of
// the unit's shooter array (primary, secondary, special-ability weapons).
//
//   offset  size  field
//   0       4     heading (float, radians, relative to the unit's body)
//   4       4     pitch (float, radians, positive points below the horizon)
//   8       1     has-target flag (0 or 1)
//   9       1     slot of the target's owner (16: no target or no owner)
//   10      2     padding, zero
//
// Plain values; any thread.
#pragma once

#include "QC_Types.h"

struct PLCO_AimRecord
{
	enum : u8
	{
		// The target-owner slot of a record without a target.
		NO_TARGET_SLOT = 16,
		// The most records a unit frame carries (the network frame counts
		// them in four bits); a unit's shooters past these are not aimed.
		MAX_PER_FRAME = 15,
	};
	f32 myHeading = 0.0f;
	f32 myPitch = 0.0f;
	u8 myHasTargetFlag = 0;
	u8 myTargetPlayerIndex = NO_TARGET_SLOT;
	u8 myPadding[2] = { 0, 0 };
};
static_assert(sizeof(PLCO_AimRecord) == 12, "an aim record is 12 bytes");
