/*
 * Raises a unit's shot penalty in AddShotPenalty and wears it down in Update by the elapsed game
 * time. Create builds the part first and fills its tuning values from the block afterwards,
 * whereas a saved penalty is already taken back in the constructor, which registers the member
 * before calling LoadMembers.
 */
#include "TVNG_DirectFireMode_Parasite.h"

#include "Ice.h"
#include "PLG_Unit.h"
#include "QI_Time.h"

namespace
{
	// The cooldown rate is never taken below this (seconds).
	constexpr f32 locMinCooldownRate = 0.0001f;
}

TVNG_DirectFireMode_Parasite::TVNG_DirectFireMode_Parasite(PLG_Unit& aUnit, u32 anInstanceId)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<TVNG_DirectFireMode_Parasite>(anInstanceId)
	, myMinPenalty(0.0f)
	, myMaxPenalty(15.0f)
	, myPenaltyRate(5.0f)
	, myPenaltyCooldownRate(10.0f)
	, myCurrentPenalty(0.0f)
{
	(void)AddMemoryMember("myCurrentPenalty", &myCurrentPenalty);
	(void)LoadMembers();
}

TVNG_DirectFireMode_Parasite* TVNG_DirectFireMode_Parasite::Create(PLG_Unit& aUnit, const Ice* aData, u32 anInstanceId)
{
	TVNG_DirectFireMode_Parasite* part = new TVNG_DirectFireMode_Parasite(aUnit, anInstanceId);
	const Ice* model = Ice::GetMember(aData, "myAccuracyModel", Ice::FAIL_SILENT);
	// These four reads replace the constructor's defaults, even where the block lacks the member.
	part->myMinPenalty = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMinPenalty", model);
	part->myMaxPenalty = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMaxPenalty", model);
	part->myPenaltyRate = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPenaltyRate", model);
	part->myPenaltyCooldownRate = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPenaltyCooldownRate", model);
	return part;
}

PLG_UnitParasite* TVNG_DirectFireMode_Parasite::CreatePart(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	return Create(aUnit, aBlock, anInstanceId);
}

TVNG_DirectFireMode_Parasite* TVNG_DirectFireMode_Parasite::Of(const PLG_Unit& aUnit)
{
	return dynamic_cast<TVNG_DirectFireMode_Parasite*>(aUnit.myDirectFireModeParasite);
}

bool TVNG_DirectFireMode_Parasite::Update()
{
	if (myMinPenalty < myCurrentPenalty)
	{
		// Without the floor a rate of 0 would divide by zero.
		const f32 rate = myPenaltyCooldownRate < locMinCooldownRate ? locMinCooldownRate : myPenaltyCooldownRate;
		// With a maximum of 15 and a rate of 10, this takes off 1.5 a second.
		myCurrentPenalty -= (myMaxPenalty / rate) * QI_Time::ourElapsedTime;
		if (myCurrentPenalty < myMinPenalty)
			myCurrentPenalty = myMinPenalty;
	}
	return true;
}

void TVNG_DirectFireMode_Parasite::AddShotPenalty()
{
	// From 0, with rate 5 and maximum 15, shots give 5, 10, 15, then 15 again.
	const f32 raised = myCurrentPenalty + myPenaltyRate;
	myCurrentPenalty = raised < myMaxPenalty ? raised : myMaxPenalty;
}
