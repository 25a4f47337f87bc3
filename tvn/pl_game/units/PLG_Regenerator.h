// The unit part that heals its unit over time (a "Regenerator" entry of the
// type's part list): every "myTimeIntervalInSeconds" seconds (0: every
// step) a unit below its type's health regains
// "myHealedDamagePerTimeInterval", never above the maximum; reaching the
// maximum restores the unit, and the players hear UnitHealth. Nobody is
// credited with the healing. Time spent disabled counts toward the next
// heal. A dead unit is not updated and does not regenerate.
//
// Persistent type "PLG_Regenerator" (the unit's instance id) with the time
// member "myNextHealTime" (stored relative to the match clock). Owned by
// its unit. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitParasite.h"
#include "QC_Types.h"

class Ice;

class PLG_Regenerator : public PLG_UnitParasite, public PLCO_Persistent<PLG_Regenerator>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Regenerator";

	// The registry's factory; never null for a unit.
	[[nodiscard]] static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

	PLG_Regenerator(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

	[[nodiscard]] bool Update() override;

	s32 GetInterval() const { return myInterval; }
	s32 GetHealAmount() const { return myHealAmount; }
	f32 GetNextHealTime() const { return myNextHealTime; }

private:
	s32 myInterval;
	s32 myHealAmount;
	f32 myNextHealTime;
};
