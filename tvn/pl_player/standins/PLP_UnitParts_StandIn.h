// The parts of a client unit whose own subsystems are not built yet: the
// animation manager's infantry animation tables and the atmosphere's water
// trails.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <cmath>
#include <vector>

// The animation table of an infantry unit until the animation manager of the
// client game objects gives the real ones: for a stance (0 standing, 1
// crouched, others as 0) and a column (0 plain, 6 turning right, 7 turning
// left, 8 fast, 9 and 11 halting, 1 firing, 2 hit, 10 unloading) the
// animation played while moving and while standing.
struct PLP_AnimationTable_StandIn
{
	static const char* Get(s32 aStance, s32 aColumn, bool aMovingFlag)
	{
		const bool crouchedFlag = aStance == 1;
		switch (aColumn)
		{
		case 1: return "FIR1";
		case 2: return "HUR0";
		case 6: return "TRNR";
		case 7: return "TRNL";
		case 8: return aMovingFlag ? "RUN_" : "STND";
		case 9:
		case 11: return "HALT";
		case 10: return "UNLD";
		default: break;
		}
		if (crouchedFlag)
			return aMovingFlag ? "CRWL" : "CRCH";
		return aMovingFlag ? "WALK" : "STND";
	}
};

// A unit's wake on the water until the atmosphere's water trails
// (TV3D_WaterTrail) are built: it keeps what the unit hands it (emitter
// offsets, spread, sizes, position, velocity, direction, side, intensity)
// and counts its restarts; its trail points live while its intensity is
// above 0.
struct TV3D_WaterTrail_StandIn
{
	f32 myPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myPreviousPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myVelocity[3] = { 0.0f, 0.0f, 0.0f };
	f32 myDirection[3] = { 0.0f, 0.0f, 0.0f };
	f32 mySide[3] = { 0.0f, 0.0f, 0.0f };
	f32 myEmitterOffsets[3][3] = {};
	f32 mySpread = 0.0f;
	f32 mySizes[4] = {};
	f32 myIntensity = 0.0f;
	u32 myRestarts = 0;
	u32 myFeeds = 0;
	bool HasLivePoints() const { return myIntensity > 0.0f; }
	void Restart() { ++myRestarts; }
};
