// The base of every simulation object of a match that occupies space in the
// world (static objects, agents, props, forests and their kin). It adds to
// the common game object the cell-range records that the object grids
// (QM_NonExclusivePGrid) keep inside every object they list, one record per
// grid slot, and the operations through which projectiles, shooters, movers
// and line-of-sight tests reach any world object: the world centre, the four
// segment tests, damage and the acting player.
//
// Main thread only. Nothing is locked.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_GridFrame.h"
#include "TVNO_GameObject.h"

class PLCO_IPlayer;

class TVNG_GameObject : public TVNO_GameObject
{
public:
	enum : s32
	{
		// The grid slot of the agent container's grid.
		GRID_SLOT_AGENTS = 0,
		// The match's object grid (PLG_ObjectGrid) and the prop container's.
		GRID_SLOT_OBJECTS = 1,
		GRID_SLOT_PROP_OBJECTS = 2,
		NUM_GRID_SLOTS = 4,
	};

	// Every grid record empty.
	TVNG_GameObject();
	~TVNG_GameObject() override = default;

	// The world centre of the object's shape.
	virtual QC_Vector3f GetWorldCentre() const = 0;
	// Segment tests in world space. aFlags and anAsker (the object asking,
	// may be null) are for derived classes to apply; the hit point and
	// normal are written only on a hit.
	virtual bool IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
		QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const = 0;
	virtual bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32 aFlags, const TVNO_GameObject* anAsker) const = 0;
	virtual bool TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
		const TVNO_GameObject* anAsker) const = 0;
	virtual bool TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const = 0;
	// A hit of a shooter's projectile. anAttackerId 512 and above: no unit;
	// aShooterIndex -1: no shooter; aTacticalAidId -1 for shots of shooters;
	// aDelay 0 for immediate damage; aNoWreckFlag: a kill that leaves no wreck.
	virtual bool TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount, f32 anExplosionForce,
		f32 anArmourPiercing, s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& anOrigin, u32 anUnused,
		s32 aTacticalAidId, bool anIgnoreForestReductionFlag, f32 aDelay, bool aNoWreckFlag) = 0;
	// Damage or healing without a shooter (area damage, support abilities):
	// anAttackerId 512 or 65535 without a unit, aShooterIndex -1; aVector is
	// a blast position or a direction, as the caller has it.
	virtual void TakeDirectDamage(s32 anAmount, u16 anAttackerId, s32 aShooterIndex, const QC_Vector3f& aVector,
		PLCO_IPlayer* anAttackingPlayer, bool aFlag) = 0;
	// The player that acts through the object.
	virtual PLCO_IPlayer* GetPlayer() const = 0;
	// Radians.
	virtual f32 GetHeading() const = 0;
	virtual bool IsDisabled() const { return false; }
	// While true the object grids' queries skip the object.
	virtual bool IsExcludedFromGrid() const { return false; }

	// The record of grid slot aSlot (0 to NUM_GRID_SLOTS - 1; the grids pass
	// their compile-time slot).
	QM_GridCellRange& GetGridCellRange(s32 aSlot) { return myGridCellRanges[aSlot]; }

private:
	QM_GridCellRange myGridCellRanges[NUM_GRID_SLOTS];
};
