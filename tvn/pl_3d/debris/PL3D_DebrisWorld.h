// PL3D_DebrisWorld: what the debris collides with, as the debris thread and
// the worker jobs may read it: the map's height grid (taken on the main
// thread at the hand-over, never changed during a cycle) and the client
// physics world, reached only under its read hold.
//
// PL3D_PhysicsReadHold: the physics world's readers and its stepper take
// turns. A job's first cast takes a shared hold (TestSegment sets its hold
// flag) and the job gives it back at its end (EndRead); the step waits until
// no reader holds the world and keeps readers out while it runs. Install
// names the world and its ray cast (the world's owner, main thread, while no
// step runs); Install(nullptr, nullptr) before the world goes away.
#pragma once

#include "QC_Types.h"

class PLCO_Map;

class PL3D_PhysicsReadHold
{
public:
	// The closest hit of the segment on the physics geometry of aWorld.
	using CastFunction = bool (*)(void* aWorld, const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3],
		f32 (&aNormalOut)[3]);
	// Waits for the readers to leave, then sets the world.
	static void Install(void* aWorld, CastFunction aCast);
	// A shared hold; false (no hold taken) without a world.
	static bool BeginRead();
	static void EndRead();
	// The cast of the installed world; only under a hold.
	static bool Cast(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3], f32 (&aNormalOut)[3]);
	// The step's exclusive hold.
	static void BeginStep();
	static void EndStep();
};

struct PL3D_DebrisWorld
{
	const u16* myGrid = nullptr; // the map's height samples, or null
	s32 myWidth = 0;
	s32 myHeight = 0;

	// The map's current grid (null map: no ground).
	static PL3D_DebrisWorld FromMap(const PLCO_Map* aMap);

	// Ground height and normal under (aX, aZ): 0 and (0, 1, 0) without a grid
	// or where the sample is not positive.
	f32 SampleGround(f32 aX, f32 aZ, f32 (&aNormalOut)[3]) const;

	// The world's segment test: a segment whose end lies under the ground
	// hits the ground at the end's x and z, 0.002 above it (the ground's
	// normal); otherwise, with aPhysicsFlag and a physics world, the closest
	// physics hit pulled back to 90 % of the way. The first physics cast
	// takes the read hold and sets aHoldFlag; the caller gives it back.
	bool TestSegment(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3], f32 (&aNormalOut)[3],
		bool aPhysicsFlag, bool& aHoldFlag) const;
};
