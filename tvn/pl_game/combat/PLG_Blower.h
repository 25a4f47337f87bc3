// The blowers: PLG_Blower is the "Blower" part of a charge that blows up
// when its owner orders it, when an enemy trigger comes near or when
// another blast reaches it; PLG_BlowerTrigger is the "BlowerTrigger" part
// of the units that set off enemy blowers around them.
//
// An armed blower goes off once the game time is past its time of death
// (armed + PLG_OrderBlower::ourArmDelay): it kills its own unit, and the
// death blasts "myDamage" at every unit within "myBlastRadius"
// (PLG_UnitContainer::Blast). A blast arms every blower it reaches, even an
// armed one, so charges go off in a chain, one delay apart. A blower that
// dies in any other way blasts too, once.
//
// PLG_Blower is persistent ("PLG_Blower", the unit's instance id) with its
// detonated flag ("myDetonatedFlag") and time of death ("myTimeOfDeath");
// a loaded time that is not finite is refused (logged) and the blower left
// unarmed. The trigger keeps nothing. Times are game seconds of QI_Time.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitParasite.h"

class Ice;

class PLG_Blower : public PLG_UnitParasite, public PLCO_Persistent<PLG_Blower>, public PLG_OrderBlower
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Blower";

	PLG_Blower(PLG_Unit& aUnit, u32 anInstanceId, s32 aDamage, f32 aBlastRadius);

	// The blast of a blower that dies.
	void OnUnitKilled() override;
	void ShiftTimes(f32 aDelta) override;
	// Kills the unit once an armed blower's time is past. Always true.
	[[nodiscard]] bool Update() override;

	// PLG_OrderBlower: armed, going off at aTime.
	void Arm(f32 aTime) override;

	bool IsArmed() const { return myDetonatedFlag; }
	f32 GetTimeOfDeath() const { return myTimeOfDeath; }
	s32 GetDamage() const { return myDamage; }
	f32 GetBlastRadius() const { return myBlastRadius; }

	// The part factory of the registry.
	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

private:
	s32 myDamage;
	f32 myBlastRadius;
	f32 myTimeOfDeath;
	bool myDetonatedFlag;
};

class PLG_BlowerTrigger : public PLG_UnitParasite
{
public:
	PLG_BlowerTrigger(PLG_Unit& aUnit, f32 aRadius);

	// Arms the blowers of the units of other teams within the radius that
	// are not armed yet (unless all units are disabled). Always true.
	[[nodiscard]] bool Update() override;

	f32 GetRadius() const { return myRadius; }

	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

private:
	f32 myRadius;
};
