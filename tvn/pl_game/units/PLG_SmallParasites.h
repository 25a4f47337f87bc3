// Three small unit parts, each made when the unit type's part list names
// its block: "Landable" (a marker with no behaviour of its own: the parts
// that test for it decide what it enables), "SelfDestruct" (the unit dies
// "myTimeToLive" game seconds after it was made) and "NonShooter" (the unit
// carries no weapon: its weapon heading stays on its body heading). None is
// saved: a loaded unit makes them again from its type.
//
// Times are game seconds of QI_Time::ourCurrentTime. Main thread only.
#pragma once

#include "PLG_UnitParasite.h"

class Ice;

class PLG_Landable : public PLG_UnitParasite
{
public:
	using PLG_UnitParasite::PLG_UnitParasite;

	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
};

class PLG_SelfDestruct : public PLG_UnitParasite
{
public:
	// The unit dies aTimeToLive seconds after now.
	PLG_SelfDestruct(PLG_Unit* aUnit, f32 aTimeToLive);

	// A circle above the unit that shrinks as its time runs out.
	void DebugDraw() override;
	// Kills the unit (no killer) once its time is up.
	[[nodiscard]] bool Update() override;

	f32 GetTimeOfDeath() const { return myTimeOfDeath; }

	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

private:
	f32 myTimeOfDeath;
	f32 myTimeToLive;
};

class PLG_NonShooter : public PLG_UnitParasite
{
public:
	using PLG_UnitParasite::PLG_UnitParasite;

	// The weapon heading follows the body heading, the weapon pitch is 0.
	[[nodiscard]] bool Update() override;

	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
};
