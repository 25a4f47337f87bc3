// PLP_UnitParasite: the base of every part of a client unit (movers, the
// stealth part and the parts of later subsystems). A unit makes its parts
// from its type's "myParasites" data, calls Init(true) once after all are
// made, Update every frame in creation order, ShiftTimes with the frozen time
// when a frozen unit resumes, and deletes them newest first.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_Unit;

class PLP_UnitParasite
{
public:
	explicit PLP_UnitParasite(PLP_Unit& aUnit) : myUnit(aUnit) {}
	virtual ~PLP_UnitParasite() = default;
	PLP_UnitParasite(const PLP_UnitParasite&) = delete;
	PLP_UnitParasite& operator=(const PLP_UnitParasite&) = delete;

	virtual void Update() {}
	virtual void Init(bool /*aFlag*/) {}
	// Moves the part's time stamps forward by aDuration seconds.
	virtual void ShiftTimes(f32 /*aDuration*/) {}

	PLP_Unit& GetUnit() const { return myUnit; }

protected:
	PLP_Unit& myUnit;
};
