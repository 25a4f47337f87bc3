// What a unit's orders ask of its parts and of the building an order names.
// The part classes of the unit behaviour (mover, multiple shooter, container,
// bridge layer, resident, repairer, blower, special abilities) derive from
// PLG_UnitParasite and from the interface of their kind here; the unit finds
// the interface on its direct part pointer (PLG_Unit::GetOrderMover ...). A
// part without the interface counts as absent for the orders: the order is
// refused as for a unit without that part.
//
// Targets are world objects (units and buildings alike); units are borrowed
// from the unit container, buildings from the building container. Positions
// are world units, headings radians, times game seconds. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

struct PLCO_AimRecord;
class PLCO_PersistentBase;
class PLG_OrderBuilding;
class PLG_Player;
class PLG_Unit;
class TVNG_Agent;
class TVNO_GameObject;

typedef QC_GrowingArray<TVNO_GameObject*> PLG_OrderTargets;

// The mover part.
class PLG_OrderMover
{
public:
	// Starts a move; false when the mover refuses it. aPathType -1: the
	// mover's own path type.
	virtual bool MoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType) = 0;
	// Starts a move along a shared group path (aPathIndex -1: none); the two
	// values are handed on unchanged from the command.
	virtual bool MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, const QC_Vector3f& aFacing, f32 aHeading,
		f32 aSpeed, s32 aValue, s32 anOtherValue) = 0;
	// Follows aTarget at aDistance; false when the mover refuses.
	virtual bool Follow(PLG_Unit* aTarget, f32 aDistance, f32 aValue, s32 aPathType) = 0;
	// Moves towards a building that the unit cannot enter (to attack it).
	virtual void SetBuildingTarget(PLG_OrderBuilding* aBuilding) = 0;
	// Stops the movement handler.
	virtual void StopMovement() = 0;
	virtual void ResetPredictions() = 0;
	// The current movement's target point; false when the mover is idle or
	// its movement has no target.
	virtual bool GetMoveTarget(QC_Vector3f& aTarget) const = 0;
	// The movement handler reports movement.
	virtual bool IsMoving() const = 0;
	// A target is waiting to be taken up.
	virtual bool HasPendingTarget() const = 0;
	// The path length estimate between two points (world units).
	virtual f32 EstimatePathLength(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const = 0;
	// The mover's own path type (PLG_Mover::IsOverridePathTypeValid).
	virtual s32 GetPathType() const = 0;

protected:
	~PLG_OrderMover() = default;
};

// The multiple shooter part (the unit's weapon set).
class PLG_OrderShooter
{
public:
	// The part holds at least one shooter and its current shooter exists.
	virtual bool HasCurrentShooter() const = 0;
	virtual bool IsCurrentShooterBusyFiring() const = 0;
	// The current shooter's ammunition requires the unit to stand still.
	virtual bool MustStandStillToFire() const = 0;
	virtual bool CurrentShooterSupportsDirectFire() const = 0;
	virtual void SetDirectFireMode(bool aFlag) = 0;
	// The current shooter under direct fire control fires while aFlag
	// holds (its fire-allowed state).
	virtual void SetCurrentShooterFiring(bool aFlag) = 0;
	// Every shooter drops its aim.
	virtual void DropAims() = 0;
	// Drops every shooter's target, aim and burst state.
	virtual void ClearTargets() = 0;
	// Each answers whether the part took the target(s).
	virtual bool SetTarget(TVNO_GameObject* aTarget, bool aNeutralBuildingFlag, bool anAcquireFlag) = 0;
	virtual bool SetTargets(const PLG_OrderTargets& someTargets, s32 aMode) = 0;
	virtual bool SetTargetPosition(const QC_Vector3f& aPosition) = 0;
	// The current shooter aims without firing.
	virtual void AimAt(const QC_Vector3f& aPosition) = 0;
	virtual void AimAtObject(TVNO_GameObject* aTarget) = 0;
	virtual bool HasTarget() const = 0;
	// Whether an attack order at aTarget would be taken: the tests of the
	// order and of its target entry, leaving out the line of fire (true
	// when the part tests nothing of it).
	virtual bool CanTakeTarget(TVNG_Agent& aTarget) = 0;
	// The unit (an id below 512) the current shooter aims at; 0xFFFF when it
	// aims at no unit. Read for the unit's frame.
	virtual u16 GetCurrentTargetUnit() const = 0;
	// The number of shooters of the part (the unit's creation tells it).
	virtual s32 GetShooterCount() const = 0;
	// The shooters' aim for the unit's frame: writes one record per
	// shooter, at most aRoom, and returns how many (0 without shooters).
	virtual u8 WriteFrameAims(PLCO_AimRecord* someRecords, u8 aRoom) = 0;
	// The unit took a move order: the ordered attack is over (the weapons
	// keep picking targets of their own).
	virtual void OnMoveOrder() = 0;

protected:
	~PLG_OrderShooter() = default;
};

// The container part (transport or garrison).
class PLG_OrderContainer
{
public:
	// An attack order given to a passenger or to the transport itself; true
	// when the container takes it (the unit then does nothing more).
	virtual bool TakeAttackOrder(const PLG_OrderTargets* someTargets, const QC_Vector3f* aPosition) = 0;
	virtual bool Unload(PLG_Unit* aPassenger) = 0;
	// True when at least one passenger left.
	virtual bool UnloadAll() = 0;
	virtual bool LoadSquad(s32 aSquadId, s32 aValue) = 0;
	virtual bool HidesPassengers() const = 0;
	virtual bool MovesWithPassengers() const = 0;
	// A fixed container (a garrison) cannot be retired with its owner.
	virtual bool IsFixed() const = 0;
	// A container that cannot move and holds a passenger (a manned
	// emplacement): every team sees it.
	virtual bool IsHeldInPlace() const = 0;
	virtual bool IsWaitingForBoarders() const = 0;
	virtual void CancelWaitingForBoarders() = 0;
	virtual void StopLoading() = 0;

protected:
	~PLG_OrderContainer() = default;
};

// The bridge layer part.
class PLG_OrderBridgeLayer
{
public:
	enum : s32
	{
		IDLE = 0,
		LAYING = 1,
		BRIDGE = 2,
	};
	// IDLE, LAYING, BRIDGE, or a state of the part's own above them.
	virtual s32 GetState() const = 0;
	virtual bool LayBridge(const QC_Vector3f& aPosition, f32 aHeading) = 0;
	virtual bool RemoveBridge() = 0;

protected:
	~PLG_OrderBridgeLayer() = default;
};

// A building as an order sees it.
class PLG_OrderBuilding
{
public:
	enum : s32
	{
		DESTROYED_STATE = 3,
	};
	virtual s32 GetBuildingId() const = 0;
	virtual s32 GetBuildingTeam() const = 0;
	virtual PLG_Player* GetBuildingOwner() const = 0;
	virtual s32 GetBuildingState() const = 0;
	// The access point nearest to aPosition.
	virtual QC_Vector3f GetAccessPoint(const QC_Vector3f& aPosition) const = 0;
	// The building's persistent object (kept by a queued order).
	virtual PLCO_PersistentBase* GetPersistentBuilding() = 0;
	// The building as a target of the shooters and the mover.
	virtual TVNO_GameObject* GetBuildingObject() = 0;

protected:
	~PLG_OrderBuilding() = default;
};

// The resident part (infantry that garrisons buildings).
class PLG_OrderResident
{
public:
	virtual bool IsInsideBuilding() const = 0;
	virtual bool EnterBuilding(PLG_OrderBuilding* aBuilding, s32 aValue) = 0;
	// Leaves the building it lives in towards aPosition; false on failure.
	virtual bool LeaveBuilding(const QC_Vector3f& aPosition) = 0;

protected:
	~PLG_OrderResident() = default;
};

// The repair part.
class PLG_OrderRepairer
{
public:
	virtual bool Repair(PLG_Unit* aTarget) = 0;
	virtual void StopRepair() = 0;

protected:
	~PLG_OrderRepairer() = default;
};

// The blower part.
class PLG_OrderBlower
{
public:
	// Seconds from arming to the blast.
	static constexpr f32 ourArmDelay = 0.7f;
	// Arms the part to go off at the game time aTime.
	virtual void Arm(f32 aTime) = 0;

protected:
	~PLG_OrderBlower() = default;
};

// The special ability part.
class PLG_OrderAbilities
{
public:
	// Cancels every ability (each ability's cancel operation).
	virtual void CancelAbilities() = 0;
	// Every ability tells the unit's (new) owner its state.
	virtual void SendAbilityStates() = 0;

protected:
	~PLG_OrderAbilities() = default;
};

// Finds buildings by id for queued orders and commands; installed by the
// building container while it lives (null: no buildings).
class PLG_OrderBuildingLookup
{
public:
	virtual PLG_OrderBuilding* FindOrderBuilding(s32 aBuildingId) const = 0;
	// The world object of a game-object id of 512 or more; null when none.
	virtual TVNO_GameObject* FindGameObject(u16 anObjectId) const = 0;

	static inline thread_local PLG_OrderBuildingLookup* ourInstance = nullptr;

protected:
	~PLG_OrderBuildingLookup() = default;
};
