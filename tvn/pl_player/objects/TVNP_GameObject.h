// The client's world objects: everything the player view shows that
// projectiles, cameras and the cursor can hit. Three levels sit on the shared
// game object (TVNO_GameObject, whose kind is GetObjectType and whose
// "round" test is IsSimpleObject):
//   TVNP_GameObject          the grid records: four exclusive-grid cells and
//                            four non-exclusive cell rectangles (the object
//                            container's grid uses rectangle 1), and the
//                            segment tests every grid query asks;
//   TVNP_GameObject_Static   a place in the world (a collision instance) and
//                            an object id (TVNP_GameObject_Static.h);
//   TVNP_GameObject_Meshed   a model (TVNP_GameObject_Meshed.h).
// Kinds: 0 plain, 2 building, 3 game-side unit, 4 prop, 5 bridge, 6 cloud.
//
// The grids do not own the objects; an object is taken out of every grid
// before it goes. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_GridFrame.h"
#include "TVNO_GameObject.h"

class PLCO_IPlayer;
class PLP_EffectContainer;
class PLP_ProjectileEffect;

// Where and how a projectile struck an object: its last two positions
// (previous, current), the hit point, the normalised flight direction, the
// surface normal and the material id the segment query reported.
struct TVNP_ProjectileImpact
{
	QC_Vector3f myPrevious;
	QC_Vector3f myCurrent;
	QC_Vector3f myHit;
	QC_Vector3f myDirection;
	QC_Vector3f myNormal;
	u32 myMaterial = 0;
};

class TVNP_GameObject : public TVNO_GameObject
{
public:
	enum : s32
	{
		NUM_GRID_SLOTS = 4,
		// The object container's grid (TVNP_GameObjectContainer).
		GRID_SLOT_OBJECTS = 1,
	};
	// A segment test's flags value that the ground ignores.
	static constexpr u32 ourIgnoreGroundFlags = 16;

	// Every exclusive cell (-1, -1), every rectangle empty (0, 0, -1, -1).
	TVNP_GameObject();
	~TVNP_GameObject() override = default;

	virtual const char* GetClassName() const = 0;
	// The name of the surface's material (null: none).
	virtual const char* GetMaterialName() const = 0;
	// World points; the hit point and normal are written only on a hit.
	virtual bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const = 0;
	// As IntersectSegment, also giving the material id of the surface hit
	// (left as it was when the shape reports none).
	virtual bool IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32& aMaterial, u32 aFlags) const = 0;
	virtual bool IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const = 0;
	// A projectile of anEffect struck the object; the effects it spawns go
	// to anOwner. Nothing here.
	virtual void OnProjectileImpact(const PLP_ProjectileEffect* /*anEffect*/, const TVNP_ProjectileImpact& /*anImpact*/,
		PLP_EffectContainer& /*anOwner*/)
	{
	}
	virtual void OnHit() {}
	// The player that owns the object; none for map objects.
	virtual PLCO_IPlayer* GetOwner() const = 0;
	// While true the grid queries skip the object.
	virtual bool IsExcludedFromGrid() const { return false; }
	// The grid's radius query (QM_NonExclusivePGrid::FindInRadius) skips
	// disabled objects; client objects never are.
	bool IsDisabled() const { return false; }
	// Set by SetIgnoreLineTests (TVNO_GameObject): the queries skip the
	// object while set.
	bool IsIgnored() const { return myIgnoreLineTestsFlag; }

	// The non-exclusive grids' rectangle of slot aSlot (0 to 3).
	QM_GridCellRange& GetGridCellRange(s32 aSlot) { return myGridCellRanges[aSlot]; }
	// The exclusive grids' cell of slot aSlot: x and z, -1 while unlisted.
	s32* GetExclusiveCell(s32 aSlot) { return myExclusiveCells[aSlot]; }

private:
	s32 myExclusiveCells[NUM_GRID_SLOTS][2];
	QM_GridCellRange myGridCellRanges[NUM_GRID_SLOTS];
};
