// PLG_Repair: the "Repairer" part of a unit. It repairs allied units within
// its repair radius, by order (the unit's repair order: its squad follows
// the target until it is in reach) or on its own when "myAutoAcquireTarget
// Flag" is set. The repair is carried by two unit relations: RepairOrdered
// (repairer, target) while it has a target and Repairing (repairer, target)
// while the target is in reach; the relation table saves them. Each
// "myTimeIntervalInSeconds" (times the repair-interval factor of the
// repairer's experience level) the target gains
// "myRepairedDamagePerTimeInterval" health, scored for the repairer's owner;
// at full health the repair ends.
//
// Persistent type "PLG_Repair" (the unit's instance id) with the time
// member "myNextRepairTime" (stored relative to the match clock) and
// "myOrderedFlag" (1 byte): a repair under way at a save goes on at the
// same pace after the load. Times are game seconds of QI_Time. Main thread
// only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitParasite.h"

class Ice;

class PLG_Repair : public PLG_UnitParasite, public PLG_OrderRepairer, public PLCO_Persistent<PLG_Repair>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Repair";

	// The settings of the type's "Repairer" block (absent members read 0).
	PLG_Repair(PLG_Unit* aUnit, u32 anInstanceId, const Ice* aBlock);

	// Takes up a target of its own when it may, then repairs the target.
	[[nodiscard]] bool Update() override;

	// Offers aTarget; false when the part refuses it (itself, not allied,
	// a category it cannot repair, full health, or a follower refused).
	bool SetTarget(PLG_Unit* aTarget, bool anOrderedFlag);
	// The first unit in reach that SetTarget accepts; false when none.
	bool Acquire();
	// Ends the repair: relations gone, an ordered repair's squad stopped.
	void EndRepair();

	// PLG_OrderRepairer.
	bool Repair(PLG_Unit* aTarget) override { return SetTarget(aTarget, true); }
	void StopRepair() override { EndRepair(); }

	f32 GetNextRepairTime() const { return myNextRepairTime; }
	bool IsOrdered() const { return myOrderedFlag; }

	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

private:
	void PrivRepairStep(PLG_Unit& aTarget);
	// The squad of the repairer (itself included) that has movers.
	void PrivSquad(QC_GrowingArray<PLG_Unit*>& aSquad) const;

	f32 myRepairRadius;
	s32 myInterval;
	s32 myRepairAmount;
	f32 myNextRepairTime;
	bool myCanRepairInfantryFlag;
	bool myCanRepairVehiclesFlag;
	bool myCanRepairAirFlag;
	bool myOrderedFlag;
	bool myRepairWhileMovingFlag;
	bool myAutoAcquireFlag;
	f32 myScriptedDistance;
};
