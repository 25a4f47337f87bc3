// The base of every part of a unit (mover, weapon set, seer, container,
// death, ...): the unit makes its parts from the "myParasites" entries of its
// type (through PLG_UnitParasiteRegistry), keeps them in data order and
// drives all of them through the operations below. Every operation has a
// harmless default, so a part overrides only what it reacts to.
//
// When the unit calls what, always over its parts in list order:
// - OnUnitInit(true): once, right after the unit has made all its parts;
// - Update: once per simulation step while the unit is enabled, alive and
//   not disabled, tested again before each part (a part that kills or
//   disables its unit keeps the parts behind it from running that step);
//   false is an error of the whole step;
// - OnUnitKilled: once, right after the unit's life state left "alive"
//   because it was destroyed;
// - OnUnitRestored: each time healing brings the unit to full health (the
//   unit has just set itself alive);
// - ShiftTimes(aDelta): when a disabled unit is enabled again; aDelta is the
//   game time in seconds it was disabled, to be added to every game time the
//   part keeps so that its timers stand still meanwhile;
// - DebugDraw: from the debug drawing of units, after the unit's own shapes;
// - the destructor: when the unit is deleted, last part first.
// The unit never calls Reload. Reload is for parts that read
// their own block of the type's data again (false: a block is missing or a
// member invalid; the values read so far stay).
//
// Ownership: the unit owns its parts; a part only borrows its unit, which
// outlives it. A part reaches another part of its unit only through the
// unit's direct pointers or its list, and a part of another unit only by
// that unit's id. Main thread only; nothing here takes a lock.
#pragma once

#include "QC_Types.h"

class PLG_Unit;

class PLG_UnitParasite
{
public:
	explicit PLG_UnitParasite(PLG_Unit* aUnit)
		: myUnit(aUnit)
	{
	}
	virtual ~PLG_UnitParasite() = default;
	PLG_UnitParasite(const PLG_UnitParasite&) = delete;
	PLG_UnitParasite& operator=(const PLG_UnitParasite&) = delete;

	virtual void DebugDraw() {}
	virtual void OnUnitKilled() {}
	virtual void OnUnitRestored() {}
	virtual void OnUnitInit(bool /*anInitFlag*/) {}
	[[nodiscard]] virtual bool Reload() { return true; }
	virtual void ShiftTimes(f32 /*aDelta*/) {}
	[[nodiscard]] virtual bool Update() { return true; }

	PLG_Unit* GetUnit() const { return myUnit; }

protected:
	PLG_Unit* const myUnit;
};
