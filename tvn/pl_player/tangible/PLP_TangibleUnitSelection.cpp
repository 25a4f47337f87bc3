/*
 * Adapts the wrapped selection to the interface that the pointer code works through, and keeps no
 * selection state of its own. Queries go straight to the wrapped object, so they reflect its state
 * at the time of the call. Squad changes first turn an id into a squad pointer, while orders pass
 * on ids, points or unit references with some arguments filled in here, such as the move kind and
 * speed. A group move takes two steps: PlanGroupMove receives the points, then MoveTo gives the
 * order without naming a destination.
 */
#include "PLP_TangibleUnitSelection.h"

#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_UnitSelection.h"

namespace
{
	// The group move's kind for the pointer's orders.
	constexpr s32 locPointerMoveKind = 3;
}

// Binds a reference and copies nothing, so the selection must outlive this object.
PLP_TangibleUnitSelection::PLP_TangibleUnitSelection(PLP_UnitSelection& aSelection) : mySelection(aSelection)
{
}

// Yields null when the context has no squad list. AddSquad and RemoveSquad both test for null
// before they touch the selection.
PLP_PredefinedSquad* PLP_TangibleUnitSelection::PrivSquad(s32 aSquadId) const
{
	const PLP_SquadContainer* squads = mySelection.GetContext().mySquads;
	return squads ? squads->GetSquad(aSquadId) : nullptr;
}

// Returns a copy of the ids, so a caller can add or remove squads while walking the result.
std::vector<s32> PLP_TangibleUnitSelection::GetSquads() const
{
	const QC_GrowingArray<s32>& squads = mySelection.GetCurrentSelection().mySquads;
	std::vector<s32> ids;
	ids.reserve(size_t(squads.Count()));
	for (s32 i = 0; i < squads.Count(); ++i)
		ids.push_back(squads[i]);
	return ids;
}

// Asks the current selection directly, without the lookup in PrivSquad, so the answer doesn't
// depend on the squad list.
bool PLP_TangibleUnitSelection::ContainsSquad(s32 aSquadId) const
{
	return mySelection.GetCurrentSelection().HasSquad(aSquadId);
}

bool PLP_TangibleUnitSelection::AddSquad(s32 aSquadId)
{
	PLP_PredefinedSquad* squad = PrivSquad(aSquadId);
	if (!squad)
		return false;
	mySelection.SelectSquad(squad, false, true);
	// Membership is read back after the call, so true means the squad is selected now, not that
	// this call added it.
	return mySelection.GetCurrentSelection().HasSquad(aSquadId);
}

void PLP_TangibleUnitSelection::RemoveSquad(s32 aSquadId)
{
	if (const PLP_PredefinedSquad* squad = PrivSquad(aSquadId))
		mySelection.RemoveSquad(squad);
}

void PLP_TangibleUnitSelection::Clear()
{
	mySelection.Clear();
}

// Call it once after a batch of changes: to swap squad 3 for 12, call RemoveSquad(3),
// AddSquad(12), then this.
bool PLP_TangibleUnitSelection::UpdateObservers()
{
	return mySelection.UpdateObservers();
}

bool PLP_TangibleUnitSelection::HoldsOtherPlayersUnits() const
{
	return mySelection.HasForeignUnits();
}

bool PLP_TangibleUnitSelection::IsCommandableForeignUnit() const
{
	return mySelection.IsCommandableForeignUnit();
}

s32 PLP_TangibleUnitSelection::GetAttackStatus(const PLP_Unit& aUnit) const
{
	return mySelection.GetAttackStatus(aUnit);
}

bool PLP_TangibleUnitSelection::IsPointReachable(const QC_Vector3f& aPoint) const
{
	return mySelection.IsPointReachable(aPoint);
}

s32 PLP_TangibleUnitSelection::GetAttackGroundStatus(const QC_Vector3f& aPoint) const
{
	// Only x and z are passed on, so (900, 5, 900) and (900, 40, 900) get the same answer.
	return mySelection.GetAttackGroundStatus(aPoint.x, aPoint.z);
}

bool PLP_TangibleUnitSelection::CanFireAtPosition(const QC_Vector3f& aPoint) const
{
	return mySelection.CanFireAtPosition(aPoint);
}

u32 PLP_TangibleUnitSelection::GetLongestOrderQueue() const
{
	return mySelection.GetLongestOrderQueue();
}

// The selection takes the spread before the two flags, while here it comes last. Bools and floats
// convert silently, so a swapped argument would still compile. The result is dropped, so the
// caller learns nothing about the plan from this call.
void PLP_TangibleUnitSelection::PlanGroupMove(const QC_Vector3f& aClick, const QC_Vector3f& aDragEnd, bool aFormationFlag,
	bool aCoverFlag, f32 aCoverRadius, f32 aSpread)
{
	(void)mySelection.PlanGroupMove(aClick, aDragEnd, locPointerMoveKind, aSpread, aFormationFlag, aCoverFlag, aCoverRadius);
}

bool PLP_TangibleUnitSelection::MoveTo(bool aQueuedFlag, bool aBackwardsFlag)
{
	// The slowest speed is read when the order is given, so squads changed since the plan are
	// taken into account.
	mySelection.MoveTo(aQueuedFlag, aBackwardsFlag, mySelection.GetSlowestSpeed());
	// Fixed result: it says the order was handed on, not that a unit accepted it. The attack,
	// patrol and repair orders answer the same way.
	return true;
}

bool PLP_TangibleUnitSelection::AttackUnits(const std::vector<u16>& someUnits, bool aQueuedFlag, bool aFromListFlag)
{
	mySelection.AttackUnits(someUnits, aQueuedFlag, aFromListFlag);
	return true;
}

bool PLP_TangibleUnitSelection::AttackPosition(const QC_Vector3f& aPoint, bool aQueuedFlag, f32 aRadius)
{
	mySelection.AttackPosition(aPoint, aQueuedFlag, aRadius);
	return true;
}

bool PLP_TangibleUnitSelection::SetPatrolRoute(const std::vector<std::vector<f32>>& someRoutes, bool aQueuedFlag, bool aBackwardsFlag)
{
	mySelection.SetPatrolRoute(someRoutes, aQueuedFlag, aBackwardsFlag, mySelection.GetSlowestSpeed());
	return true;
}

bool PLP_TangibleUnitSelection::AttackBuilding(s32 aBuildingKey, bool aQueuedFlag, bool aFromListFlag)
{
	// The cast keeps the bit pattern, so a negative key stays distinct: -1 becomes 0xFFFFFFFF.
	mySelection.AttackBuilding(u32(aBuildingKey), aQueuedFlag, aFromListFlag);
	return true;
}

bool PLP_TangibleUnitSelection::Repair(const std::vector<u16>& someUnits, bool aQueuedFlag)
{
	mySelection.Repair(someUnits, aQueuedFlag);
	return true;
}

// Unlike the move and attack orders, both load orders return the selection's own answer, so false
// can reach the caller.
bool PLP_TangibleUnitSelection::SquadLoadContainer(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool aQueuedFlag)
{
	return mySelection.SquadLoadContainer(&aUnit, &aTransport, aQueuedFlag);
}

bool PLP_TangibleUnitSelection::ContainerLoad(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool aQueuedFlag)
{
	return mySelection.ContainerLoad(&aUnit, &aTransport, aQueuedFlag);
}

bool PLP_TangibleUnitSelection::IsAllInfantry() const
{
	return mySelection.IsAllInfantry();
}

bool PLP_TangibleUnitSelection::AreMoveTargetsOnMarkedCells() const
{
	return mySelection.AreMoveTargetsOnMarkedCells();
}

void PLP_TangibleUnitSelection::ShowCoverPreview()
{
	mySelection.ShowCoverPreview();
}

void PLP_TangibleUnitSelection::ShowMoveTargetMarkers()
{
	mySelection.ShowMoveTargetMarkers();
}

void PLP_TangibleUnitSelection::ClearMoveMarkers()
{
	mySelection.ClearMoveMarkers();
}

void PLP_TangibleUnitSelection::DrawSelectionOutlines() const
{
	mySelection.DrawSelectionOutlines();
}

void PLP_TangibleUnitSelection::DrawSquadOutline(s32 aSquadId) const
{
	mySelection.DrawSquadOutline(aSquadId);
}

QC_Vector3f PLP_TangibleUnitSelection::GetCenter() const
{
	return mySelection.GetSelectionCenter();
}

f32 PLP_TangibleUnitSelection::GetMinWeaponRange() const
{
	return mySelection.GetMinWeaponRange();
}

bool PLP_TangibleUnitSelection::HasBallisticShooter() const
{
	return mySelection.HasBallisticShooter();
}

f32 PLP_TangibleUnitSelection::GetMaxWeaponRange() const
{
	return mySelection.GetMaxWeaponRange();
}

f32 PLP_TangibleUnitSelection::GetBallisticArcHeight(const QC_Vector3f& aPoint, f32 aDivisor) const
{
	return mySelection.GetBallisticArcHeight(aPoint, aDivisor);
}

PLP_Unit* PLP_TangibleUnitSelection::GetFirstBridgeLayer() const
{
	return mySelection.GetFirstBridgeLayer(mySelection.GetCurrentSelection());
}

void PLP_TangibleUnitSelection::Follow(const PLP_Unit& aTarget)
{
	mySelection.Follow(aTarget);
}

void PLP_TangibleUnitSelection::LayBridge(const QC_Vector3f& aPoint, f32 aHeading)
{
	// Height is passed here too, unlike in GetAttackGroundStatus, so aPoint.y must be meaningful.
	mySelection.LayBridge(aPoint.x, aPoint.y, aPoint.z, aHeading);
}

void PLP_TangibleUnitSelection::ShowDeniedMarker(const QC_Vector3f& aPoint)
{
	mySelection.ShowDeniedMarker(aPoint);
}

void PLP_TangibleUnitSelection::UseAbility(u32 aKey)
{
	mySelection.UseAbility(aKey, false);
}

void PLP_TangibleUnitSelection::UseAbilityOnUnit(u32 aKey, const PLP_Unit& aTarget)
{
	mySelection.UseAbilityOnUnit(aKey, aTarget, false);
}

void PLP_TangibleUnitSelection::UseAbilityAtPosition(u32 aKey, const QC_Vector3f& aPoint)
{
	// The interface carries only a point, so the third argument is a constant unit vector along
	// +z, whatever the point or target.
	mySelection.UseAbilityAtPosition(aKey, aPoint, QC_Vector3f(0.0f, 0.0f, 1.0f), false);
}

const PLCO_UnitType* PLP_TangibleUnitSelection::GetActiveUnitType() const
{
	return mySelection.GetActiveUnitType();
}
