// The accuracy model of a unit under direct fire control (a player aiming
// and firing the unit's weapon by hand): each shot fired in forced fire mode
// adds "myPenaltyRate" to a penalty (an angle in degrees, at most
// "myMaxPenalty"), which the straight shooter kind turns into the spread of
// its shots; the penalty cools down by "myMaxPenalty" / "myPenaltyCooldownRate"
// a second, never below "myMinPenalty". The four values come from the part's
// "myAccuracyModel" block; a member missing from the block reads 0.
//
// Made by the unit's infestation for the "DirectFireMode_Parasite" block and
// kept in the unit's direct-fire-mode pointer. Persistent type
// "TVNG_DirectFireMode_Parasite" (the unit's instance id) with the member
// "myCurrentPenalty", so that a loaded match spreads the next shots as the
// one that never stopped. Times are game seconds. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitParasite.h"
#include "QC_Types.h"

class Ice;
class PLG_Unit;

class TVNG_DirectFireMode_Parasite : public PLG_UnitParasite, public PLCO_Persistent<TVNG_DirectFireMode_Parasite>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_DirectFireMode_Parasite";

	// The part with the block's accuracy model; never null for a unit.
	[[nodiscard]] static TVNG_DirectFireMode_Parasite* Create(PLG_Unit& aUnit, const Ice* aData, u32 anInstanceId = 0);
	// The part factory of the registry.
	[[nodiscard]] static PLG_UnitParasite* CreatePart(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The unit's part, or null when it has none.
	static TVNG_DirectFireMode_Parasite* Of(const PLG_Unit& aUnit);

	// A saved penalty of the instance id is loaded.
	explicit TVNG_DirectFireMode_Parasite(PLG_Unit& aUnit, u32 anInstanceId = 0);

	// The cooldown; always true.
	[[nodiscard]] bool Update() override;
	// One shot in forced fire mode: the penalty grows by the rate, up to the
	// maximum.
	void AddShotPenalty();

	f32 GetMinPenalty() const { return myMinPenalty; }
	f32 GetMaxPenalty() const { return myMaxPenalty; }
	f32 GetPenaltyRate() const { return myPenaltyRate; }
	f32 GetPenaltyCooldownRate() const { return myPenaltyCooldownRate; }
	// Degrees.
	f32 GetCurrentPenalty() const { return myCurrentPenalty; }
	void SetCurrentPenalty(f32 aPenalty) { myCurrentPenalty = aPenalty; }

private:
	f32 myMinPenalty;
	f32 myMaxPenalty;
	f32 myPenaltyRate;
	f32 myPenaltyCooldownRate;
	f32 myCurrentPenalty;
};
