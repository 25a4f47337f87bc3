/*
 * Heals its unit in fixed portions, each update comparing the game clock with a stored time for
 * the next heal.
 */
#include "PLG_Regenerator.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLG_Unit.h"
#include "QI_Time.h"

PLG_UnitParasite* PLG_Regenerator::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	return new PLG_Regenerator(aUnit, anInstanceId, aBlock);
}

PLG_Regenerator::PLG_Regenerator(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_Regenerator>(anInstanceId)
	, myInterval(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myTimeIntervalInSeconds", aBlock))
	, myHealAmount(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myHealedDamagePerTimeInterval", aBlock))
	, myNextHealTime(0.0f)
{
	AddTimeMember("myNextHealTime", &myNextHealTime);
	(void)LoadMembers();
}

bool PLG_Regenerator::Update()
{
	const f32 now = QI_Time::ourCurrentTime;
	// The time starts at 0, so a new unit's first check comes as soon as the clock is past 0.
	if (now <= myNextHealTime)
		return true;
	const s32 maximum = myUnit->GetType() ? myUnit->GetType()->GetHealth() : 0;
	const s32 missing = maximum - myUnit->GetHealth();
	// With 5 health missing and a portion of 20, only 5 is healed.
	if (missing > 0)
		myUnit->Heal(myHealAmount < missing ? myHealAmount : missing);
	// Moves on even when nothing was missing.
	myNextHealTime = now + f32(myInterval);
	return true;
}
