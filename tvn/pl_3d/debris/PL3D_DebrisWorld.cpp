/*
 * Answers whether a moving piece hits something, first against the height grid and then, if asked,
 * against the physics world. The grid is read through a borrowed pointer without locking, while
 * the physics pointer and its cast share one reader/writer lock. That lock stays held between
 * calls, so a begin and its matching end must run on the same thread.
 */
#include "PL3D_DebrisWorld.h"

#include "PLCO_Map.h"
#include "QC_Vector3.h"

#include <mutex>
#include <shared_mutex>

namespace
{
	std::shared_mutex locPhysicsHold;
	void* locPhysicsWorld = nullptr; // under the hold
	PL3D_PhysicsReadHold::CastFunction locPhysicsCast = nullptr;
}

void PL3D_PhysicsReadHold::Install(void* aWorld, CastFunction aCast)
{
	std::unique_lock<std::shared_mutex> hold(locPhysicsHold);
	locPhysicsWorld = aWorld;
	locPhysicsCast = aCast;
}

bool PL3D_PhysicsReadHold::BeginRead()
{
	// Lock before looking: Install could otherwise swap the pair between check and cast.
	locPhysicsHold.lock_shared();
	if (locPhysicsWorld && locPhysicsCast)
		return true;
	locPhysicsHold.unlock_shared();
	return false;
}

void PL3D_PhysicsReadHold::EndRead()
{
	locPhysicsHold.unlock_shared();
}

bool PL3D_PhysicsReadHold::Cast(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3], f32 (&aNormalOut)[3])
{
	return locPhysicsCast && locPhysicsCast(locPhysicsWorld, aFrom, aTo, aHitOut, aNormalOut);
}

void PL3D_PhysicsReadHold::BeginStep()
{
	locPhysicsHold.lock();
}

void PL3D_PhysicsReadHold::EndStep()
{
	locPhysicsHold.unlock();
}

PL3D_DebrisWorld PL3D_DebrisWorld::FromMap(const PLCO_Map* aMap)
{
	PL3D_DebrisWorld world;
	if (aMap && aMap->GetDeformedHeightMap())
	{
		world.myGrid = aMap->GetDeformedHeightMap();
		world.myWidth = aMap->GetWidth();
		world.myHeight = aMap->GetHeight();
	}
	return world;
}

f32 PL3D_DebrisWorld::SampleGround(f32 aX, f32 aZ, f32 (&aNormalOut)[3]) const
{
	aNormalOut[0] = 0.0f;
	aNormalOut[1] = 1.0f;
	aNormalOut[2] = 0.0f;
	if (!myGrid || myWidth <= 0 || myHeight <= 0)
		return 0.0f;
	QC_Vector3f normal(0.0f, 1.0f, 0.0f);
	const f32 height = PLCO_Map::SampleHeightFieldAndNormal(myGrid, myWidth, myHeight, aX, aZ, normal);
	// Written negated so that a NaN height also gives flat ground at 0.
	if (!(height > 0.0f))
		return 0.0f;
	aNormalOut[0] = normal.x;
	aNormalOut[1] = normal.y;
	aNormalOut[2] = normal.z;
	return height;
}

bool PL3D_DebrisWorld::TestSegment(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3],
	f32 (&aNormalOut)[3], bool aPhysicsFlag, bool& aHoldFlag) const
{
	const f32 ground = SampleGround(aTo[0], aTo[2], aNormalOut);
	// Only the end point is compared: ground 2 and end height 1.5 give a hit at 2.002.
	if (ground > aTo[1])
	{
		aHitOut[0] = aTo[0];
		aHitOut[1] = ground + 0.002f;
		aHitOut[2] = aTo[2];
		return true;
	}
	if (!aPhysicsFlag)
		return false;
	// One hold serves many casts; locking again on the same thread would be undefined behaviour.
	if (!aHoldFlag)
	{
		if (!PL3D_PhysicsReadHold::BeginRead())
			return false;
		aHoldFlag = true;
	}
	f32 hit[3];
	if (!PL3D_PhysicsReadHold::Cast(aFrom, aTo, hit, aNormalOut))
		return false;
	// From 10 towards a hit at 0, the result is 1, short of the surface.
	for (s32 k = 0; k < 3; ++k)
		aHitOut[k] = aFrom[k] + (hit[k] - aFrom[k]) * 0.9f;
	return true;
}
