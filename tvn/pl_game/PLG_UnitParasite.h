// The base of every part of a unit (mover, shooters, seer, container, ...):
// the unit creates its parts from its type's data, steps them once per frame
// in data order and deletes them with itself. This is the interface the unit
// drives; the parts themselves join with the unit behaviour.
//
// Ownership: the unit owns its parts; a part only borrows its unit.
// Main thread only.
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

	// The unit was killed / is alive again.
	virtual void OnUnitDied() {}
	virtual void OnUnitRestored() {}
	// Called with true once the unit has all its parts (only movers react).
	virtual void Activate(bool /*anActiveFlag*/) {}
	// Moves every stored game time forward by aSeconds after a freeze.
	virtual void ShiftTimes(f32 /*aSeconds*/) {}
	// One simulation step; false is a failure that fails the unit's update.
	[[nodiscard]] virtual bool Update() = 0;

	PLG_Unit* GetUnit() const { return myUnit; }

protected:
	PLG_Unit* myUnit;
};
