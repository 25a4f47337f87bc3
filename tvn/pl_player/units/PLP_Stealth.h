// PLP_Stealth: the stealth part of a client unit.
#pragma once

#include "PLP_UnitParasite.h"

// The stealth part: its five values from the data (0 when missing) and a
// time stamp that resuming a frozen unit moves forward.
class PLP_Stealth : public PLP_UnitParasite
{
public:
	PLP_Stealth(PLP_Unit& aUnit, f32 aRange, f32 aForestIncrease, f32 aBuildingIncrease, f32 aFiringDecrease,
		f32 aFiringDecreaseFallOffTime)
		: PLP_UnitParasite(aUnit)
		, myRange(aRange)
		, myForestIncrease(aForestIncrease)
		, myBuildingIncrease(aBuildingIncrease)
		, myFiringDecrease(aFiringDecrease)
		, myFiringDecreaseFallOffTime(aFiringDecreaseFallOffTime)
	{
	}
	void ShiftTimes(f32 aDuration) override { myTimeStamp += aDuration; }

	f32 myRange;
	f32 myForestIncrease;
	f32 myBuildingIncrease;
	f32 myFiringDecrease;
	f32 myFiringDecreaseFallOffTime;
	f32 myTimeStamp = 0.0f;
};
