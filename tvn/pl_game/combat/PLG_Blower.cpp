/*
 * Makes charges explode after a delay and lets enemy units set them off by coming near. A
 * trigger's update arms the blowers it finds in its radius with a time in the future; the blower's
 * own update waits for that time and then kills its unit. The damage is dealt only in the death
 * handler, so every kind of death leads to the same blast.
 */
#include "PLG_Blower.h"

#include "Ice.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <cmath>

namespace
{
	bool locAllUnitsDisabled()
	{
		const PLG_Game* game = PLG_Game::GetCurrent();
		return game && game->AreAllUnitsDisabled();
	}
}

PLG_UnitParasite* PLG_Blower::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	return new PLG_Blower(aUnit, anInstanceId, Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myDamage", aBlock),
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlastRadius", aBlock));
}

PLG_Blower::PLG_Blower(PLG_Unit& aUnit, u32 anInstanceId, s32 aDamage, f32 aBlastRadius)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_Blower>(anInstanceId)
	, myDamage(aDamage)
	, myBlastRadius(aBlastRadius)
	, myTimeOfDeath(0.0f)
	, myDetonatedFlag(false)
{
	// Both members have to be registered before LoadMembers runs, since loading goes by these
	// names and addresses.
	AddMemoryMember("myTimeOfDeath", &myTimeOfDeath);
	AddMemoryMember("myDetonatedFlag", &myDetonatedFlag);
	if (!PLCO_PersistenceManager::IsLoading())
		return;
	(void)LoadMembers();
	// A NaN or positive infinity would never be passed by the game time and would leave an armed
	// charge that never goes off, so both members are reset together.
	if (!std::isfinite(myTimeOfDeath))
	{
		QC_ERROR("PLG_Blower::PLG_Blower(): unit %u: saved time of death is not a number, refused", u32(aUnit.GetUnitId()));
		PLCO_PersistenceManager::NoteLoadFailure();
		myTimeOfDeath = 0.0f;
		myDetonatedFlag = false;
	}
}

void PLG_Blower::Arm(f32 aTime)
{
	// Overwrites the time of a blower that is already armed. Callers that must not delay a running
	// charge check IsArmed first.
	myDetonatedFlag = true;
	myTimeOfDeath = aTime;
}

void PLG_Blower::ShiftTimes(f32 aDelta)
{
	// An unarmed blower has no time to shift; an armed one due at 50 and shifted by 8 goes off
	// after 58.
	if (myDetonatedFlag)
		myTimeOfDeath += aDelta;
}

bool PLG_Blower::Update()
{
	// The unit's death blasts (OnUnitKilled): one blast.
	if (myDetonatedFlag && QI_Time::ourCurrentTime > myTimeOfDeath)
		myUnit->KillUnattributed();
	return true;
}

void PLG_Blower::OnUnitKilled()
{
	if (PLG_UnitContainer* units = myUnit->myServices.myUnitContainer)
		units->Blast(*myUnit->GetPosition(), myBlastRadius, myDamage, myUnit->GetPlayer());
}

PLG_UnitParasite* PLG_BlowerTrigger::Create(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* aBlock)
{
	return new PLG_BlowerTrigger(aUnit, Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTrigRadius", aBlock));
}

PLG_BlowerTrigger::PLG_BlowerTrigger(PLG_Unit& aUnit, f32 aRadius)
	: PLG_UnitParasite(&aUnit)
	, myRadius(aRadius)
{
}

bool PLG_BlowerTrigger::Update()
{
	PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	if (!units || locAllUnitsDisabled())
		return true;
	const s32 team = myUnit->GetTeam();
	for (PLG_Unit* unit : units->GetUnitsInRadius(*myUnit->GetPosition(), myRadius))
	{
		// Team 0 is allied to everyone.
		if (team == 0 || unit->GetTeam() == 0 || unit->GetTeam() == team)
			continue;
		// An armed blower keeps its time: a trigger that stays near does
		// not hold the blast back.
		PLG_Blower* blower = dynamic_cast<PLG_Blower*>(unit->myBlower);
		// The cast gives null for a unit without a blower, so such units are passed over.
		if (blower && !blower->IsArmed())
			blower->Arm(QI_Time::ourCurrentTime + PLG_OrderBlower::ourArmDelay);
	}
	return true;
}
