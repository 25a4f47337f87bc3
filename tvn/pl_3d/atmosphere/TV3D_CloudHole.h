// TV3D_CloudHole: one timed disturbance of the cloud layers (an explosion
// that blows the clouds open and lights them up: the clouds manager's cloud
// lights), and the far-to-near order of a cloud layer's billboards. The
// clouds manager owns the holes and the layers; it calls Update once per
// rendered frame for each hole (from the last to the first, removing a hole
// whose Update answers false); a layer that sorts calls
// TV3D_SortCloudBillboards.
//
// Main thread (the clouds' drawing).
#pragma once

#include "TV3D_CloudBillboard.h"

#include "QC_Types.h"

struct TV3D_CloudHole
{
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f}; // world units, moved by the velocity
	f32 myRadius = 0.1f; // never below 0.001 after an update
	f32 myClearing = 0.0f; // share of the opacity removed at the centre (0..1)
	f32 myGlow = 0.0f; // brightness added at the centre (0..1)
	f32 myVelocity[3] = {0.0f, 0.0f, 0.0f}; // world units per second
	f32 myAge = 0.0f; // seconds since the hole was made
	f32 myGrowTime = 0.1f; // seconds of the three phases
	f32 myHoldTime = 0.1f;
	f32 myFadeTime = 0.1f;
	// Radius, clearing and glow at age 0, during the hold and at the end.
	f32 myStartValues[3] = {0.1f, 0.0f, 0.0f};
	f32 myHoldValues[3] = {0.1f, 0.0f, 0.0f};
	f32 myEndValues[3] = {0.1f, 0.0f, 0.0f};

	// Ages the hole by aTime seconds: the grow phase blends the start values
	// into the hold values, the hold phase keeps them, the fade phase blends
	// them into the end values. False once the hole has expired (the end
	// values stay).
	bool Update(f32 aTime);
};

// Sorts aCount billboards from far to near: a billboard moves in front of
// one that came before it only when it is more than 30 world units farther
// away, so nearly equal distances keep their order from frame to frame.
// Writes each billboard's index first; fewer than two are left alone. An
// insertion sort from the previous order: the tolerance is no strict weak
// ordering, which the library sorts need.
void TV3D_SortCloudBillboards(TV3D_CloudBillboard* aBillboards, s32 aCount);
