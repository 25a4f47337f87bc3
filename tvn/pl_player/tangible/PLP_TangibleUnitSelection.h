// PLP_TangibleUnitSelection: the in-world interface's view of the local
// player's PLP_UnitSelection. Squad changes go to the current selection
// without telling its observers (the interface notifies once its whole
// change is made, UpdateObservers); orders go through the selection's order
// operations at the selection's slowest speed; markers and outlines are the
// selection's. Squad ids are looked up in the selection's squad list; an id
// it does not hold is refused. Made and owned by the UI handler beside the
// interface; main thread only.
#pragma once

#include "PLP_TangibleSelection.h"

class PLP_PredefinedSquad;
class PLP_UnitSelection;

class PLP_TangibleUnitSelection : public PLP_TangibleSelection
{
public:
	explicit PLP_TangibleUnitSelection(PLP_UnitSelection& aSelection);

	std::vector<s32> GetSquads() const override;
	bool ContainsSquad(s32 aSquadId) const override;
	bool AddSquad(s32 aSquadId) override;
	void RemoveSquad(s32 aSquadId) override;
	void Clear() override;
	bool UpdateObservers() override;
	bool HoldsOtherPlayersUnits() const override;
	bool IsCommandableForeignUnit() const override;

	s32 GetAttackStatus(const PLP_Unit& aUnit) const override;
	bool IsPointReachable(const QC_Vector3f& aPoint) const override;
	s32 GetAttackGroundStatus(const QC_Vector3f& aPoint) const override;
	bool CanFireAtPosition(const QC_Vector3f& aPoint) const override;
	u32 GetLongestOrderQueue() const override;
	bool IsAllInfantry() const override;
	bool AreMoveTargetsOnMarkedCells() const override;

	// A group move of kind 3 (the pointer's) with the members' spacing.
	void PlanGroupMove(const QC_Vector3f& aClick, const QC_Vector3f& aDragEnd, bool aFormationFlag, bool aCoverFlag,
		f32 aCoverRadius, f32 aSpread) override;
	bool MoveTo(bool aQueuedFlag, bool aBackwardsFlag) override;
	bool AttackUnits(const std::vector<u16>& someUnits, bool aQueuedFlag, bool aFromListFlag) override;
	bool AttackPosition(const QC_Vector3f& aPoint, bool aQueuedFlag, f32 aRadius) override;
	bool SetPatrolRoute(const std::vector<std::vector<f32>>& someRoutes, bool aQueuedFlag, bool aBackwardsFlag) override;
	bool AttackBuilding(s32 aBuildingKey, bool aQueuedFlag, bool aFromListFlag) override;
	bool Repair(const std::vector<u16>& someUnits, bool aQueuedFlag) override;
	bool SquadLoadContainer(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool aQueuedFlag) override;
	bool ContainerLoad(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool aQueuedFlag) override;
	void ShowMoveTargetMarkers() override;
	void ShowCoverPreview() override;
	void ClearMoveMarkers() override;
	void DrawSelectionOutlines() const override;
	void DrawSquadOutline(s32 aSquadId) const override;
	QC_Vector3f GetCenter() const override;
	f32 GetMinWeaponRange() const override;
	bool HasBallisticShooter() const override;
	f32 GetMaxWeaponRange() const override;
	f32 GetBallisticArcHeight(const QC_Vector3f& aPoint, f32 aDivisor) const override;
	PLP_Unit* GetFirstBridgeLayer() const override;
	void Follow(const PLP_Unit& aTarget) override;
	void LayBridge(const QC_Vector3f& aPoint, f32 aHeading) override;
	void ShowDeniedMarker(const QC_Vector3f& aPoint) override;
	void UseAbility(u32 aKey) override;
	void UseAbilityOnUnit(u32 aKey, const PLP_Unit& aTarget) override;
	void UseAbilityAtPosition(u32 aKey, const QC_Vector3f& aPoint) override;
	const PLCO_UnitType* GetActiveUnitType() const override;

private:
	PLP_PredefinedSquad* PrivSquad(s32 aSquadId) const;

	PLP_UnitSelection& mySelection;
};
