// PLP_TangibleSelection: what the in-world interface (PLP_TangibleUI) asks
// of the local player's unit selection: its squads, adding and removing
// squads, its observers, the questions a pointer order needs (attack status,
// reachability, the longest order queue), the orders it gives (group-move
// planning and the move, the unit and the ground attack, repair and
// boarding) and the outlines it
// draws. The UI handler hands the interface PLP_TangibleUnitSelection over
// its PLP_UnitSelection; tests hand it a recording one. Squad ids are the player's squad list's; unit
// ids index the client unit table. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PLCO_UnitType;
class PLP_Unit;

class PLP_TangibleSelection
{
public:
	virtual ~PLP_TangibleSelection() = default;

	// The selected squads in selection order.
	virtual std::vector<s32> GetSquads() const = 0;
	virtual bool ContainsSquad(s32 aSquadId) const = 0;
	// Appends the squad (false when the selection is full or the squad is
	// gone); RemoveSquad takes it out.
	virtual bool AddSquad(s32 aSquadId) = 0;
	virtual void RemoveSquad(s32 aSquadId) = 0;
	virtual void Clear() = 0;
	// Tells the observers of a change; false when one of them failed.
	virtual bool UpdateObservers() = 0;
	// Some selected unit belongs to another player.
	virtual bool HoldsOtherPlayersUnits() const = 0;
	// The selection is a single unit of a script player's that the game
	// handed to the local player (PLP_UnitSelection::IsCommandableForeignUnit).
	virtual bool IsCommandableForeignUnit() const = 0;

	// 0 to 3; 1 and 2: the unit can be attacked, 3: it cannot.
	virtual s32 GetAttackStatus(const PLP_Unit& aUnit) const = 0;
	// No selected unit's path layer has an obstacle at the point.
	virtual bool IsPointReachable(const QC_Vector3f& aPoint) const = 0;
	// 1: some selected weapon reaches the point and may fire at the ground;
	// 3: one reaches it but none may; 0: none reaches it.
	virtual s32 GetAttackGroundStatus(const QC_Vector3f& aPoint) const = 0;
	// Some selected squad's first weapon accepts the point.
	virtual bool CanFireAtPosition(const QC_Vector3f& aPoint) const = 0;
	// Every selected squad is infantry; every planned move target lies on
	// a forest cell.
	virtual bool IsAllInfantry() const = 0;
	virtual bool AreMoveTargetsOnMarkedCells() const = 0;
	// The most queued orders any selected unit holds.
	virtual u32 GetLongestOrderQueue() const = 0;

	// The group move's layout: from aClick (formation along the drag to
	// aDragEnd when aFormationFlag), the members' spacing aSpread.
	virtual void PlanGroupMove(const QC_Vector3f& aClick, const QC_Vector3f& aDragEnd, bool aFormationFlag, bool aCoverFlag,
		f32 aCoverRadius, f32 aSpread) = 0;
	// Sends the planned move.
	virtual bool MoveTo(bool aQueuedFlag, bool aBackwardsFlag) = 0;
	virtual bool AttackUnits(const std::vector<u16>& someUnits, bool aQueuedFlag, bool aFromListFlag) = 0;
	virtual bool AttackPosition(const QC_Vector3f& aPoint, bool aQueuedFlag, f32 aRadius) = 0;
	// The context orders over a unit: the selection's repairers repair the
	// units; aUnit boards aTransport (SquadLoadContainer: a selected squad's
	// unit boards the hovered carrier; ContainerLoad: the hovered unit
	// boards a selected carrier).
	// A patrol over the points (x, y, z each), one list per member of the
	// largest selected squad.
	virtual bool SetPatrolRoute(const std::vector<std::vector<f32>>& someRoutes, bool aQueuedFlag, bool aBackwardsFlag) = 0;
	virtual bool AttackBuilding(s32 aBuildingKey, bool aQueuedFlag, bool aFromListFlag) = 0;
	virtual bool Repair(const std::vector<u16>& someUnits, bool aQueuedFlag) = 0;
	virtual bool SquadLoadContainer(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool aQueuedFlag) = 0;
	virtual bool ContainerLoad(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool aQueuedFlag) = 0;
	// The move-target markers of the planned move, and their removal.
	virtual void ShowMoveTargetMarkers() = 0;
	// The planned cover positions' preview.
	virtual void ShowCoverPreview() = 0;
	virtual void ClearMoveMarkers() = 0;
	// Every frame's drawing: the outlines of the selected infantry squads,
	// and of one squad (the one under the pointer).
	virtual void DrawSelectionOutlines() const = 0;
	virtual void DrawSquadOutline(s32 aSquadId) const = 0;

	// The pointer order modes' questions and orders (a selection that
	// answers none of them has nothing to give: the defaults).
	// The selection's centre; some selected weapon fires ballistic shots;
	// the largest weapon range; the height of the selection's mean arc to
	// the point (per unit of aDivisor, at least 1; 0 without a weapon).
	virtual QC_Vector3f GetCenter() const { return QC_Vector3f(0.0f, 0.0f, 0.0f); }
	virtual bool HasBallisticShooter() const { return false; }
	virtual f32 GetMaxWeaponRange() const { return 0.0f; }
	// The range rings' inner radius: the smallest minimum range of the
	// selected squads' current weapons.
	virtual f32 GetMinWeaponRange() const { return 0.0f; }
	virtual f32 GetBallisticArcHeight(const QC_Vector3f& /*aPoint*/, f32 /*aDivisor*/) const { return 0.0f; }
	// The selection's first bridge layer (null: none).
	virtual PLP_Unit* GetFirstBridgeLayer() const { return nullptr; }
	// The selection follows the unit; its bridge layer lays its bridge at
	// the point, heading aHeading (radians); the denied marker at a point.
	virtual void Follow(const PLP_Unit& /*aTarget*/) {}
	virtual void LayBridge(const QC_Vector3f& /*aPoint*/, f32 /*aHeading*/) {}
	virtual void ShowDeniedMarker(const QC_Vector3f& /*aPoint*/) {}
	// The special abilities of key aKey of the active unit type's squads:
	// without a target, at a unit, at a point.
	virtual void UseAbility(u32 /*aKey*/) {}
	virtual void UseAbilityOnUnit(u32 /*aKey*/, const PLP_Unit& /*aTarget*/) {}
	virtual void UseAbilityAtPosition(u32 /*aKey*/, const QC_Vector3f& /*aPoint*/) {}
	// The selection's active unit type (null: none).
	virtual const PLCO_UnitType* GetActiveUnitType() const { return nullptr; }
};
