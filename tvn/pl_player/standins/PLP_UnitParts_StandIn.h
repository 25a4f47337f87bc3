// The part of a client unit whose own subsystem is not built yet: the
// atmosphere's water trails.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <cmath>
#include <vector>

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
