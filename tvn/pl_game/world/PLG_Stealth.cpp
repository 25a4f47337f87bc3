/*
 * Computes how hard a unit is to see, as a base value adjusted by terrain and recent firing. The
 * tuning numbers are read once from the unit type's block at construction, so the one thing that
 * changes later is the end time of the firing penalty. OnFired sets that time, Update clears it
 * once it has passed, and GetStealth compares it with the game clock on each query.
 */
#include "PLG_Stealth.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLG_Unit.h"
#include "QI_Time.h"

PLG_UnitParasite* PLG_Stealth::Create(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* aBlock)
{
	if (!aBlock)
		return nullptr;
	return new PLG_Stealth(aUnit, aBlock);
}

PLG_Stealth* PLG_Stealth::Of(const PLG_Unit& aUnit)
{
	return static_cast<PLG_Stealth*>(aUnit.myStealth);
}

PLG_Stealth::PLG_Stealth(PLG_Unit& aUnit, const Ice* aBlock)
	: PLG_UnitParasite(&aUnit)
	, myBaseStealth(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRange", aBlock))
	, myForestBonus(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myForestIncrease", aBlock))
	, myBuildingBonus(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBuildingIncrease", aBlock))
	, myFiringPenalty(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFireingDecrease", aBlock))
	, myFiringFallOffTime(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFireingDecreaseFallOffTime", aBlock))
	, myFiredUntil(0.0f)
{
}

bool PLG_Stealth::Update()
{
	if (QI_Time::ourCurrentTime >= myFiredUntil)
		myFiredUntil = 0.0f;
	return true;
}

void PLG_Stealth::ShiftTimes(f32 aDelta)
{
	myFiredUntil += aDelta;
}

void PLG_Stealth::OnFired(f32 aTime)
{
	// Each shot restarts the period instead of adding to it: with a fall-off of 5, shots at 100
	// and 102 end the penalty at 107.
	myFiredUntil = aTime + myFiringFallOffTime;
}

f32 PLG_Stealth::GetStealth() const
{
	f32 stealth = myBaseStealth;
	const PLCO_UnitType* type = myUnit->GetType();
	// A unit without a type keeps its base stealth and can still take the firing penalty.
	if (type && type->GetUnitCategory() == CATEGORY_INFANTRY)
	{
		if (myUnit->IsInForest())
			stealth += myForestBonus;
		if (myUnit->IsInsideBuilding())
			stealth += myBuildingBonus;
	}
	if (QI_Time::ourCurrentTime < myFiredUntil)
		stealth -= myFiringPenalty;
	// The result is not clamped: base 10 with a penalty of 30 gives -20.
	return stealth;
}
