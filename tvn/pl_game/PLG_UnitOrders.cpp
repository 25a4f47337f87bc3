// The unit's orders: moves, follow, patrol, attacks, bridges, transport,
// buildings, repair, blowing up and retiring.
#include "PLG_Unit.h"

#include "PLG_UnitParasite.h"

// Starts as null, so code that reaches buildings through this pointer has to test it before use.
PLG_OrderBuildingLookup* PLG_OrderBuildingLookup::ourInstance = nullptr;

bool PLG_Unit::MoveToPosition(const QC_Vector3f&, f32, f32, bool, s32, bool, const QC_Vector3f&) { return true; }
bool PLG_Unit::SimplifiedMoveToPosition(const QC_Vector3f&, f32, f32, bool) { return true; }
bool PLG_Unit::MoveToPositionByPath(s32, const QC_Vector3f&, const QC_Vector3f&, f32, f32, s32, s32) { return true; }
bool PLG_Unit::SetPatrolRoute(u32, const QC_Vector3f*, f32, f32, bool) { return true; }
bool PLG_Unit::MoverFollow(PLG_Unit*, f32) { return true; }
bool PLG_Unit::Stop() { return true; }
// Overwrites the stored flag on each call, while a plain Stop() leaves the value of the last
// StopWithFlag in place.
bool PLG_Unit::StopWithFlag(bool aFlag)
{
	// Stored before Stop runs, so the stop already sees the new flag, and the flag is kept
	// whatever Stop returns.
	myStopFlag = aFlag;
	return Stop();
}
bool PLG_Unit::AttackUnit(TVNO_GameObject*, bool) { return true; }
bool PLG_Unit::AttackUnits(const PLG_OrderTargets&, const QC_GrowingArray<u16>&, s32) { return true; }
bool PLG_Unit::AttackBuildingsAsSubGroup(const PLG_OrderTargets&, s32) { return true; }
bool PLG_Unit::AttackUnitsAsSubGroup(const PLG_OrderTargets&) { return true; }
bool PLG_Unit::AttackPosition(const QC_Vector3f&) { return true; }
bool PLG_Unit::DirectAttackAim(const QC_Vector3f&) { return true; }
bool PLG_Unit::DirectAttackAimUnit(TVNO_GameObject*) { return true; }
bool PLG_Unit::SetDirectFireMode(bool) { return true; }
bool PLG_Unit::LayBridge(const QC_Vector3f&, f32) { return true; }
bool PLG_Unit::RemoveBridge() { return true; }
bool PLG_Unit::ContainerUnload(PLG_Unit*) { return true; }
bool PLG_Unit::ContainerUnloadAll() { return true; }
bool PLG_Unit::ContainerLoadSquad(s32, s32) { return true; }
bool PLG_Unit::ResidentEnterBuilding(PLG_OrderBuilding*, s32) { return true; }
bool PLG_Unit::RepairerRepair(PLG_Unit*) { return true; }
bool PLG_Unit::Blow() { return true; }
bool PLG_Unit::RetireForRoleChange(bool) { return true; }
bool PLG_Unit::QueueMove(const QC_Vector3f&, f32, f32, bool, s32) { return true; }
bool PLG_Unit::QueueAttackPosition(const QC_Vector3f&) { return true; }
bool PLG_Unit::QueueAttackUnit(TVNO_GameObject*) { return true; }
bool PLG_Unit::QueueAttackUnits(const PLG_OrderTargets&) { return true; }
bool PLG_Unit::QueuePatrolRoute(u32, const QC_Vector3f*, f32, f32, bool) { return true; }
bool PLG_Unit::QueueLayBridge(const QC_Vector3f&, f32) { return true; }
bool PLG_Unit::QueueEnterBuilding(PLG_OrderBuilding*) { return true; }
bool PLG_Unit::QueueContainerLoad(s32) { return true; }
bool PLG_Unit::QueueBoardContainer(PLG_Unit*) { return true; }
bool PLG_Unit::QueueRepair(PLG_Unit*) { return true; }
bool PLG_Unit::QueueUnloadAll() { return true; }
bool PLG_Unit::ClearOrderQueue() { return true; }
bool PLG_Unit::ProcessOrderQueue() { return true; }
bool PLG_Unit::PrepareForMove(const QC_Vector3f&) { return true; }
void PLG_Unit::JoinOrderGroup(QC_GrowingArray<u16>*) {}
void PLG_Unit::DrawOrderQueue() const {}
void PLG_Unit::DrawUnitDebug() const {}
// Passes on the result of Add: false means the order did not get into the queue. The caller has to
// check it, because nothing here deletes anOrder in that case. The order is not tested with
// IsValid on the way in.
bool PLG_Unit::AppendQueuedOrder(QueuedOrder* anOrder) { return myOrderQueue.Add(anOrder); }
bool PLG_Unit::QueuedOrder::IsValid() const { return true; }
// The runtime cast gives null both when myMover is null and when the mover is of a class without
// the PLG_OrderMover interface. Callers therefore test the result, not the member. The pointer is
// borrowed from the unit and must not be deleted.
PLG_OrderMover* PLG_Unit::GetOrderMover() const { return dynamic_cast<PLG_OrderMover*>(myMover); }
// A set myShooter can still give null here, so null does not prove that the unit has no shooter,
// just that it has none that takes orders.
PLG_OrderShooter* PLG_Unit::GetOrderShooter() const { return dynamic_cast<PLG_OrderShooter*>(myShooter); }
// Nothing is cached: the cast runs again on each call, so the answer follows myContainer when that
// member changes. Code that needs the part several times in one step can keep the result in a
// local.
PLG_OrderContainer* PLG_Unit::GetOrderContainer() const { return dynamic_cast<PLG_OrderContainer*>(myContainer); }
PLG_OrderBridgeLayer* PLG_Unit::GetOrderBridgeLayer() const { return dynamic_cast<PLG_OrderBridgeLayer*>(myBridgeLayer); }
// The getter is const but hands out a part that can be changed, so a const unit does not protect
// its parts from the caller.
PLG_OrderResident* PLG_Unit::GetOrderResident() const { return dynamic_cast<PLG_OrderResident*>(myResident); }
PLG_OrderRepairer* PLG_Unit::GetOrderRepairer() const { return dynamic_cast<PLG_OrderRepairer*>(myRepairer); }
PLG_OrderBlower* PLG_Unit::GetOrderBlower() const { return dynamic_cast<PLG_OrderBlower*>(myBlower); }
// Reads mySpecialAbility, whose name differs from the interface asked for; the null rules are
// those of the other part getters.
PLG_OrderAbilities* PLG_Unit::GetOrderAbilities() const { return dynamic_cast<PLG_OrderAbilities*>(mySpecialAbility); }
