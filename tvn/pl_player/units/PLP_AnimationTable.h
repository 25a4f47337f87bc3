// PLP_AnimationTable: an infantry unit's animation table as the client units
// read it. The client game objects load the tables (TVNP_AnimationManager);
// the view hands one to the unit table, which gives it to every infantry
// unit it makes. For a stance (the unit's animation state: 0 standing,
// 1 crouched, 2 prone) and an action of the action table (0 none, 1 fire,
// 2 cower, 3 wave, 4 secondary fire, 5 special ability fire, 6 turning
// right, 7 turning left, 8 accelerating, 9 decelerating, 10 the smooth
// none, 11 the entry without an action) it names the animation played while
// moving and while standing, and it names the animation of a change from
// one stance to another.
//
// The table belongs to the view and outlives its units. Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_AnimationTable
{
public:
	// The animation of the stance's entry for the action, moving or
	// standing; null when the stance has no entry for the action (or names
	// no animation there): the unit then plays nothing new.
	virtual const char* FindAnimation(s32 aStance, s32 anAction, bool aMovingFlag) const = 0;
	// The animation of the change from aCurrent to aTarget.
	virtual const char* GetPostureTransition(s32 aCurrent, s32 aTarget) const = 0;

protected:
	~PLP_AnimationTable() = default;
};
