// TVNP_GameObjectContainer: the client's geometric questions about the
// world: which object a segment hits first (projectile impacts, picking)
// and whether anything blocks a segment (line of sight). A 48 x 48 object
// grid (QM_NonExclusivePGrid, rectangle slot 1 of each object) of client
// world objects, with the terrain and the water plane once the map is
// loaded (InitGroundAndWater).
//
// The player view owns two over -270 .. 1806 on x and z: the main one
// (props, buildings, units, deployables, the ground and the water) and the
// line-of-sight one (the virtual props, for the fog of war), which has no
// ground or water.
//
// Ownership: the container owns the ground and the water objects (which
// hold the height field and the water plane); the objects in the grid
// belong to their own containers, which add and remove them. Both queries
// reuse one result array: one thread at a time. The line-of-sight one is
// queried by the fog of war's worker while the main thread adds and removes
// buildings' doubles: those changes hold GetChangeLock exclusively, the
// worker's queries share it.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_NonExclusivePGrid.h"
#include "TVNP_GameObject_Static.h"

#include <mutex>
#include <shared_mutex>

class PLP_EffectContainer;
class PLP_Projectile;
class Ice;
class PLCO_Map;
class PLCO_MissionInfo;
class TVNO_CollisionObject_Heightfield;
class TVNO_CollisionObject_Plane;
class TVNP_GameObject_Ground;

// The water plane as a world object: material name "Water", no scorch
// marks.
class TVNP_GameObject_Water : public TVNP_GameObject_Static
{
public:
	explicit TVNP_GameObject_Water(TVNO_CollisionObject* aPlane)
		: TVNP_GameObject_Static(aPlane)
	{
	}
	const char* GetClassName() const override { return "TVNP_GameObject_Water"; }
	const char* GetMaterialName() const override { return "Water"; }
};

class TVNP_GameObjectContainer : public QM_NonExclusivePGrid<TVNP_GameObject*, TVNP_GameObject::GRID_SLOT_OBJECTS>
{
public:
	// The player view's rectangle.
	static constexpr f32 ourWorldMin = -270.0f;
	static constexpr f32 ourWorldMax = 1806.0f;
	// The squared distance the closest-hit search starts from.
	static constexpr f32 ourFarDistance2 = 100000000.0f;

	// The grid over the rectangle; no water, height field, ground or water
	// object.
	TVNP_GameObjectContainer(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ);
	virtual ~TVNP_GameObjectContainer();
	TVNP_GameObjectContainer(const TVNP_GameObjectContainer&) = delete;
	TVNP_GameObjectContainer& operator=(const TVNP_GameObjectContainer&) = delete;

	// Once the map is loaded: the water material (the hash of aMaterials'
	// "myWaterMaterial", "" without one), the water plane at the map's
	// water level, the height field over the map's height grid, the ground
	// (with the mission's colour, material and tint maps) and the water
	// object. A second call replaces them.
	void InitGroundAndWater(const Ice* aMaterials, const PLCO_Map& aMap, const PLCO_MissionInfo* aMission);

	// The object (or the water, or the ground) a segment hits first: among
	// the grid's candidates, the one nearest by its position whose ray test
	// hits; then the water and the ground when their hits lie nearer than
	// that position. anExcluded and ignored objects never count. The outputs
	// are written only on a hit; aMaterial keeps its value when the shape
	// reports none.
	virtual bool FindClosestHit(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		TVNP_GameObject*& anObject, u32& aMaterial, u32 aFlags, const TVNP_GameObject* anExcluded);
	// Whether a candidate (not excluded, not ignored), the water or the
	// ground blocks the segment.
	virtual bool IsSegmentObstructed(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNP_GameObject* anExcluded);

	// A projectile's flight from aFrom to aTo against the objects: the
	// first one hit, when it is neither the ground nor the water, takes the
	// projectile's impact (effects into anOwner) and its hit; the hit point
	// goes to aHitOut. False when no such object was hit first.
	bool StrikeObject(const PLP_Projectile& aProjectile, const QC_Vector3f& aFrom, const QC_Vector3f& aTo, PLP_EffectContainer& anOwner,
		QC_Vector3f& aHitOut);

	TVNP_GameObject_Ground* GetGround() const { return myGround; }
	TVNP_GameObject_Water* GetWater() const { return myWater; }
	u32 GetWaterMaterial() const { return myWaterMaterial; }
	const QC_GrowingArray<TVNP_GameObject*>& GetResults() const { return myResults; }
	std::shared_mutex& GetChangeLock() { return myChangeLock; }
	// Add and Remove under the change lock (the line-of-sight container's
	// owners).
	void AddLocked(TVNP_GameObject* anObject)
	{
		std::unique_lock<std::shared_mutex> lock(myChangeLock);
		Add(anObject);
	}
	void RemoveLocked(TVNP_GameObject* anObject)
	{
		std::unique_lock<std::shared_mutex> lock(myChangeLock);
		Remove(anObject);
	}

private:
	void PrivDeleteGroundAndWater();

	QC_GrowingArray<TVNP_GameObject*> myResults;
	TVNO_CollisionObject_Plane* myWaterPlane = nullptr;
	TVNO_CollisionObject_Heightfield* myHeightField = nullptr;
	TVNP_GameObject_Ground* myGround = nullptr;
	TVNP_GameObject_Water* myWater = nullptr;
	u32 myWaterMaterial = 0;
	std::shared_mutex myChangeLock;
};
