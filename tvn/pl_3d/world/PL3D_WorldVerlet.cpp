// The world's side of the verlet wires: the integrator's height hooks over
// the map, and the explosions that push the wires.
#include "PL3D_World.h"

#include "PLCO_Map.h"
#include "TV3D_VerletIntegrator.h"

#include <algorithm>

namespace
{
	const u16* locTerrain(const PLCO_Map& aMap)
	{
		return aMap.GetDeformedHeightMap() ? aMap.GetDeformedHeightMap() : aMap.GetHeightMap();
	}

	// The highest of the terrain, the ground objects' tops and the water.
	f32 locCollisionHeight(f32 anX, f32 aZ)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return map ? map->GetY(locTerrain(*map), anX, aZ, true, true) + 0.01f : 0.0f;
	}

	f32 locGroundHeight(f32 anX, f32 aZ)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return map ? std::max(map->GetY(locTerrain(*map), anX, aZ, false, false), 0.0f) : 0.0f;
	}
}

void PL3D_World::PrivSetVerletHeightHooks()
{
	myVerletIntegrator->SetCollisionHeightHook(&locCollisionHeight);
	myVerletIntegrator->SetGroundHeightHook(&locGroundHeight);
}

void PL3D_World::AddExplosion(const f32 (&aCentre)[3], f32 aRadius, f32 aStrength)
{
	if (!myVerletIntegrator || !(aRadius > 0.5f))
		return;
	TV3D_VerletPush push;
	push.myCentre = QC_Vector3f(aCentre[0], aCentre[1], aCentre[2]);
	push.myRadius = aRadius;
	push.myFalloff = 1.0f / aRadius;
	push.myStrength = aStrength;
	myVerletIntegrator->AddPush(push);
}
