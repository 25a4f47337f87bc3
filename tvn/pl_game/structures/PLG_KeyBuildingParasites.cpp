/*
 * Applies a key building's effects to the units inside it: timed healing, an armour factor, and
 * extra unit types for the holder's player. The healer and the unlocker poll in Update(), while
 * the protector acts only in the entry and exit calls, which must therefore come in pairs. The
 * healer gets its units through the building; the unlocker asks the relation table directly.
 */
#include "PLG_KeyBuildingParasites.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitRelations.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_Building.h"
#include "TVNO_DebugRenderer.h"

void PLG_KeyBuildingParasite::DebugDraw() const
{
	if (TVNO_DebugRenderer* drawer = TVNO_DebugRenderer::GetCurrent())
		drawer->DrawText(*myBuilding.GetPosition() + QC_Vector3f(0.0f, GetLabelHeight(), 0.0f), GetLabel());
}

void PLG_KeyBuildingParasite::CollectResidents(QC_GrowingArray<PLG_Unit*>& aUnits) const
{
	myBuilding.CollectResidents(aUnits);
}

// ---------------------------------------------------------------------------

PLG_Healer::PLG_Healer(const Ice* aBlock, TVNG_Building& aBuilding, PLG_BuildingRelation* aRelations, u32 anInstanceId)
	: PLG_KeyBuildingParasite(aBuilding, aRelations)
	, PLCO_Persistent<PLG_Healer>(anInstanceId)
	, myHealAmount(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myHealedAmountPerTimeInterval", aBlock))
	, myInterval(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeInterval", aBlock))
	, myTimeToNextHeal(QI_Time::ourCurrentTime + myInterval)
{
	// The default of one interval from now is already set and the member is registered before
	// LoadMembers(), so a load can replace the time while a new healer keeps the default.
	AddTimeMember("myTimeToNextHeal", &myTimeToNextHeal);
	(void)LoadMembers();
}

void PLG_Healer::Update()
{
	const f32 now = QI_Time::ourCurrentTime;
	if (now < myTimeToNextHeal)
		return;
	QC_GrowingArray<PLG_Unit*> residents;
	CollectResidents(residents);
	for (PLG_Unit* unit : residents)
	{
		// A unit without a type gets a maximum of 0, so nothing counts as missing and it is
		// skipped.
		const s32 maximum = unit->GetType() ? unit->GetType()->GetHealth() : 0;
		const s32 missing = maximum - unit->GetHealth();
		if (missing <= 0 || !unit->IsAlive())
			continue;
		// With a maximum of 100, health 95 and a heal amount of 10, the unit gets 5.
		const s32 amount = myHealAmount < missing ? myHealAmount : missing;
		if (amount > 0)
			unit->ChangeHealth(amount, myBuilding.GetOwnerPlayer(), nullptr, -1);
	}
	// Counted from now, not from the time that was due: with an interval of 5, a heal due at 10
	// but run at 10.3 is followed by one at 15.3.
	myTimeToNextHeal = now + myInterval;
}

// ---------------------------------------------------------------------------

PLG_Protector::PLG_Protector(const Ice* aBlock, TVNG_Building& aBuilding, PLG_BuildingRelation* aRelations)
	: PLG_KeyBuildingParasite(aBuilding, aRelations)
	, myMultiplier(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDefensiveBonusMultiplier", aBlock))
{
	// A block without a multiplier (or with 0, which no undo could take
	// back) protects nobody.
	if (!(myMultiplier > 0.0f))
		myMultiplier = 1.0f;
}

void PLG_Protector::OnResidentEntered(PLG_Unit& aUnit)
{
	aUnit.MultiplyArmorModifier(myMultiplier);
}

void PLG_Protector::OnResidentLeft(PLG_Unit& aUnit)
{
	// A factor of 0.5 is taken back by multiplying with 2. The constructor keeps myMultiplier
	// above 0, which this division needs.
	aUnit.MultiplyArmorModifier(1.0f / myMultiplier);
}

// ---------------------------------------------------------------------------

PLG_UnitUnlocker::PLG_UnitUnlocker(const Ice* aBlock, TVNG_Building& aBuilding, PLG_BuildingRelation* aRelations, PLG_PlayerContainer* aPlayers)
	: PLG_KeyBuildingParasite(aBuilding, aRelations)
	, myUnlockedFlag(false)
	, myPlayer(nullptr)
	, myPlayers(aPlayers)
{
	const Ice* units = Ice::GetMember(aBlock, "myAdditionalUnits", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(units, true);
	myKeys.Init(s32(count), 1);
	for (u32 i = 0; i < count; ++i)
	{
		const char* name = Ice::GetValue(Ice::GetMemberAtIndex(units, i));
		if (name && name[0])
			myKeys.Add(QC_HashString(name));
	}
}

void PLG_UnitUnlocker::Update()
{
	PLG_Unit* holder = nullptr;
	if (myRelations)
		holder = myRelations->GetUnitInBuilding(myBuilding.GetId());
	if (holder)
	{
		if (myUnlockedFlag)
			return;
		// The player is remembered because, once the building is empty, no resident is left to
		// tell whose unit types must be taken back.
		myPlayer = holder->GetPlayer();
		if (myPlayers)
		{
			for (u32 key : myKeys)
				myPlayers->AddAdditionalUnitType(myPlayer, key);
		}
		myUnlockedFlag = true;
		return;
	}
	if (!myUnlockedFlag)
		return;
	myUnlockedFlag = false;
	if (myPlayers)
	{
		for (u32 key : myKeys)
			myPlayers->RemoveAdditionalUnitType(myPlayer, key);
	}
	myPlayer = nullptr;
}
