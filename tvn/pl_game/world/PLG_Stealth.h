// PLG_Stealth: the part that makes its unit harder to see. An enemy seer
// sees the unit only within its view range less the unit's stealth (at
// least 1 world unit; PLG_Seer).
//
// From the "Stealth" block of the unit type's part list (absent numbers 0),
// world units but the last:
//   "myRange"                       base stealth
//   "myForestIncrease"              added for infantry in forest
//   "myBuildingIncrease"            added for infantry inside a building
//   "myFireingDecrease"             taken off after a shot ...
//   "myFireingDecreaseFallOffTime"  ... for this many game seconds
//
// The unit's shooter calls OnFired on every shot. Owned by its unit; not
// persistent: the unit's state record keeps the time a shot still counts
// (PLG_Unit). Main thread only.
#pragma once

#include "PLG_UnitParasite.h"
#include "QC_Types.h"

class Ice;

class PLG_Stealth : public PLG_UnitParasite
{
public:
	// The registry's factory: null when the block gives no stealth.
	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The unit's stealth, null when it has none.
	static PLG_Stealth* Of(const PLG_Unit& aUnit);

	PLG_Stealth(PLG_Unit& aUnit, const Ice* aBlock);
	~PLG_Stealth() override = default;

	// Forgets the shot once its penalty has run out; true.
	[[nodiscard]] bool Update() override;
	void ShiftTimes(f32 aDelta) override;

	// The stealth now, world units: the base, plus the forest and building
	// bonuses for infantry, less the firing penalty until the fall-off time
	// after the last shot has passed.
	f32 GetStealth() const;
	// The unit fired at game time aTime (the shot's time).
	void OnFired(f32 aTime);
	// The game time until which the last shot counts; 0: none.
	f32 GetFiredUntil() const { return myFiredUntil; }
	// A loaded unit's: the last shot counts until aTime.
	void SetFiredUntil(f32 aTime) { myFiredUntil = aTime; }

private:
	f32 myBaseStealth;
	f32 myForestBonus;
	f32 myBuildingBonus;
	f32 myFiringPenalty;
	f32 myFiringFallOffTime;
	f32 myFiredUntil;
};
