// Where a move order goes and when it is done. The movement handler owns
// exactly one target per active order and asks it, every sub-step, for its
// position, whether it is still valid, whether it moves, whether the unit has
// reached it, and for its heading and arrival radius.
//
// - PLG_PositionUnitMoverTarget: a fixed point with an optional final heading
//   (move orders, and the hold-position a stop leaves behind).
// - PLG_UnitUnitMoverTarget: another game object by its agent id, with a
//   range (follow orders).
//
// Both are persistent so that an order survives a save and a replay: the
// movement handler stores its target as a dynamic member and creates it again
// by type name and instance id. Instance ids come from the mover's own id n
// (ChooseInstanceId): 2n, or 2n + 1 when the target being replaced holds 2n.
//
// Distances and radii are world units; all tests are planar (x and z only)
// and strict: a point exactly on a radius is outside. Headings are radians;
// 95 or more means no final heading. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_Unit;
class TVNO_GameObject;

class PLG_UnitMoverTarget
{
public:
	virtual ~PLG_UnitMoverTarget() = default;

	// Callers call IsValid first in every sub-step: only it refreshes what a
	// dynamic target points at.
	virtual bool IsValid() = 0;
	virtual QC_Vector3f GetPosition() const = 0;
	virtual f32 GetHeading() const = 0;
	virtual bool IsWithin(const QC_Vector3f& aPoint) const = 0;
	virtual bool IsReachedBy(const PLG_Unit& aUnit) const = 0;
	virtual f32 DistanceTo(const QC_Vector3f& aPoint) const = 0;
	virtual f32 DistanceToOwnPosition() const = 0;
	// True for a target that moves (re-planned every 2 s).
	virtual bool IsDynamic() const = 0;
	virtual const char* GetTypeName() const = 0;
	virtual u32 GetInstanceId() const = 0;
	virtual f32 GetArrivalRadius() const { return 0.0f; }

	// The instance id of a new target of the mover with instance id
	// aMoverId, while aCurrent (may be null) is the handler's target: 2n,
	// unless aCurrent already holds 2n, then 2n + 1.
	static u32 ChooseInstanceId(u32 aMoverId, const PLG_UnitMoverTarget* aCurrent);

	// Square of the planar distance between two points.
	static f32 PlanarDistanceSquared(const QC_Vector3f& aA, const QC_Vector3f& aB);

protected:
	PLG_UnitMoverTarget() = default;
	PLG_UnitMoverTarget(const PLG_UnitMoverTarget&) = delete;
	PLG_UnitMoverTarget& operator=(const PLG_UnitMoverTarget&) = delete;
};

// Stored members, in registration order:
//   "myPosition"  3 floats  12 bytes  the point
//   "myHeading"   float      4 bytes  final heading; 95 or more means none
// The arrival radius squared is not stored: its creator sets it (the square
// of the unit type's "myRadius").
class PLG_PositionUnitMoverTarget : public PLG_UnitMoverTarget, public PLCO_Persistent<PLG_PositionUnitMoverTarget>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_PositionUnitMoverTarget";
	static constexpr f32 ourNoHeading = 95.0f;

	// Everything 0; while a load runs the stored members are taken back.
	explicit PLG_PositionUnitMoverTarget(u32 anId);
	PLG_PositionUnitMoverTarget(u32 anId, const QC_Vector3f& aPosition, f32 aHeading, f32 anArrivalRadiusSquared);
	~PLG_PositionUnitMoverTarget() override = default;

	bool IsValid() override { return true; }
	QC_Vector3f GetPosition() const override { return myPosition; }
	f32 GetHeading() const override { return myHeading; }
	// 0.3 x the arrival radius squared is above the squared planar distance.
	bool IsWithin(const QC_Vector3f& aPoint) const override;
	// The unit type's radius squared plus the arrival radius squared is above
	// the squared planar distance from the unit.
	bool IsReachedBy(const PLG_Unit& aUnit) const override;
	f32 DistanceTo(const QC_Vector3f& aPoint) const override;
	f32 DistanceToOwnPosition() const override { return DistanceTo(myPosition); }
	bool IsDynamic() const override { return false; }
	const char* GetTypeName() const override { return PLCO_Persistent<PLG_PositionUnitMoverTarget>::GetTypeName(); }
	u32 GetInstanceId() const override { return PLCO_PersistentBase::GetInstanceId(); }

	void SetArrivalRadiusSquared(f32 aValue) { myArrivalRadiusSquared = aValue; }
	f32 GetArrivalRadiusSquared() const { return myArrivalRadiusSquared; }

private:
	QC_Vector3f myPosition;
	f32 myHeading;
	f32 myArrivalRadiusSquared;
};

// Stored members, in registration order:
//   "myAgentId"  u16    2 bytes  the object followed: a unit id below 512,
//                                another game object 512 to 65534, 65535 none
//   "myRange"    float  4 bytes  within it the follower counts as there
// The object itself is resolved again by IsValid (after a load too).
class PLG_UnitUnitMoverTarget : public PLG_UnitMoverTarget, public PLCO_Persistent<PLG_UnitUnitMoverTarget>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_UnitUnitMoverTarget";
	static constexpr u16 ourNoAgent = 65535;

	// No object (65535), range 0; while a load runs the stored members are
	// taken back.
	explicit PLG_UnitUnitMoverTarget(u32 anId);
	PLG_UnitUnitMoverTarget(u32 anId, u16 anAgentId, f32 aRange);
	~PLG_UnitUnitMoverTarget() override = default;

	// Resolves the id (units through the unit container, other objects
	// through the agent container) and keeps the result; true when there is
	// an object and it stands inside the map's playable bounds (on a bound
	// counts as inside; without a map every position does).
	bool IsValid() override;
	// The operations below read the object IsValid found; without one the
	// position is the origin, the heading 0 and nothing is reached.
	QC_Vector3f GetPosition() const override;
	// The object's body heading.
	f32 GetHeading() const override;
	bool IsWithin(const QC_Vector3f& aPoint) const override;
	bool IsReachedBy(const PLG_Unit& aUnit) const override;
	// The planar distance less the range, never below 0.
	f32 DistanceTo(const QC_Vector3f& aPoint) const override;
	f32 DistanceToOwnPosition() const override { return DistanceTo(GetPosition()); }
	bool IsDynamic() const override { return true; }
	const char* GetTypeName() const override { return PLCO_Persistent<PLG_UnitUnitMoverTarget>::GetTypeName(); }
	u32 GetInstanceId() const override { return PLCO_PersistentBase::GetInstanceId(); }
	f32 GetArrivalRadius() const override { return myRange; }

	u16 GetAgentId() const { return myAgentId; }
	const TVNO_GameObject* GetObject() const { return myObject; }

private:
	u16 myAgentId;
	TVNO_GameObject* myObject;
	f32 myRange;
};
