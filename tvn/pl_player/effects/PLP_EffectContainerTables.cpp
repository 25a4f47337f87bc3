// The tables the effect container builds once when the match loads: the
// projectile effects of every ammunition type of the unit types' shooters and
// of every support weapon, and the cloud models precached.
#include "PLP_EffectContainer.h"

#include "PLP_EffectWorld.h"
#include "PLP_ProjectileEffect.h"

#include "Ice.h"
#include "PLCO_CloudType.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"
#include "TVNO_SupportManager.h"

#include <cstring>

namespace
{
	// The list number that locForEachShooter passes on indexes this array and locShooterErrors
	// alike, so both must keep the same order. Number 3, a simple shooter, lies outside both.
	const char* const locShooterLists[] = {"myPrimaryShooter", "mySecondaryShooter", "mySpecialAbilityShooter"};
	const char* const locShooterErrors[] = {
		"Failed to create projectile effect for primary MultipleShooter of unit type %d",
		"Failed to create projectile effect for secondary MultipleShooter of unit type %d",
		"Failed to create projectile effect for special ability MultipleShooter of unit type %d",
	};

	bool locIsSimpleShooter(const Ice* aParasite)
	{
		for (const char* kind : {"StraightShooter", "BallisticShooter", "HomingShooter", "RandomShooter"})
		{
			if (Ice::IsType(aParasite, kind))
				return true;
		}
		return false;
	}

	u32 locAmmoCount(const Ice* aShooter)
	{
		// A shooter without this member counts as zero and so takes no slot in the table.
		const Ice* ammo = Ice::GetMember(aShooter, "myAmmoTypes", Ice::FAIL_SILENT);
		return ammo ? Ice::GetNumMembers(ammo, true) : 0;
	}

	// Calls aVisit(shooter node, list index 0..2 or 3 for a simple shooter)
	// for every shooter of the unit type's parasites, in table order.
	template <typename F>
	bool locForEachShooter(const PLCO_UnitType& aType, F aVisit)
	{
		// Counting and creating both go through this walk, so they meet the same shooters in the
		// same order. A false from aVisit ends it at once and becomes the result.
		const Ice* parasites = aType.GetParasites();
		const u32 count = parasites ? Ice::GetNumMembers(parasites, true) : 0;
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(parasites, i);
			if (Ice::IsType(parasite, "MultipleShooter"))
			{
				for (s32 list = 0; list < 3; ++list)
				{
					const Ice* shooters = Ice::GetMember(parasite, locShooterLists[list], Ice::FAIL_SILENT);
					const u32 shooterCount = shooters ? Ice::GetNumMembers(shooters, true) : 0;
					for (u32 k = 0; k < shooterCount; ++k)
					{
						if (!aVisit(Ice::GetMemberAtIndex(shooters, k), list))
							return false;
					}
				}
			}
			else if (locIsSimpleShooter(parasite) && !aVisit(parasite, 3))
			{
				return false;
			}
		}
		return true;
	}
}

u32 PLP_EffectContainer::CountShooterProjectileEffects(const PLCO_UnitType& aType)
{
	// One slot per ammunition type, not per shooter: a MultipleShooter with 2 types on a primary
	// shooter and 1 on a secondary one, beside a simple shooter with 3, gives 6.
	u32 count = 0;
	(void)locForEachShooter(aType, [&count](const Ice* aShooter, s32) {
		count += locAmmoCount(aShooter);
		return true;
	});
	return count;
}

u32 PLP_EffectContainer::CountSupportWeapons()
{
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	return manager ? u32(manager->GetCount()) : 0;
}

bool PLP_EffectContainer::AllocateProjectileEffects(const PLCO_UnitTypeSet* aUnitTypes)
{
	u32 total = CountSupportWeapons();
	for (s32 i = 0; aUnitTypes && i < aUnitTypes->GetCount(); ++i)
	{
		if (const PLCO_UnitType* type = aUnitTypes->GetUnitTypeByIndex(i))
			total += CountShooterProjectileEffects(*type);
	}
	// A total of zero leaves the previous table as it was, since the deletes come after this
	// check.
	if (total == 0)
		return false;
	for (u32 i = 0; i < myProjectileEffectCount; ++i)
		delete myProjectileEffects[i];
	delete[] myProjectileEffects;
	// The parentheses null each slot. Support weapons that are skipped leave theirs null, and the
	// next rebuild can delete every slot without knowing which were filled.
	myProjectileEffects = new PLP_ProjectileEffect*[total]();
	myProjectileEffectCount = total;
	return true;
}

// anIndex runs on across unit types: it enters as the first free slot and leaves just past the
// last one written.
bool PLP_EffectContainer::CreateShooterProjectileEffects(const PLCO_UnitType& aType, u32& anIndex, const Ice* aHitEffectsRoot)
{
	return locForEachShooter(aType, [&](const Ice* aShooter, s32 aList) {
		const Ice* ammoTypes = Ice::GetMember(aShooter, "myAmmoTypes", Ice::FAIL_SILENT);
		const u32 count = locAmmoCount(aShooter);
		for (u32 k = 0; k < count && anIndex < myProjectileEffectCount; ++k)
		{
			const Ice* ammo = Ice::GetMemberAtIndex(ammoTypes, k);
			PLP_ProjectileEffect* effect = new PLP_ProjectileEffect(Ice::GetMember(ammo, "myProjectile", Ice::FAIL_LOG));
			// Stored before Init, so an effect that fails already belongs to the table and is
			// deleted with its entries; deleting it here too would free it twice.
			myProjectileEffects[anIndex++] = effect;
			if (!effect->Init(aHitEffectsRoot, myContext.myWorld))
			{
				QC_ERROR(aList < 3 ? locShooterErrors[aList] : "Failed to create projectile effect for shooter of unit type %d",
					s32(aType.GetNameHash()));
				return false;
			}
		}
		return true;
	});
}

// Needs the table sized by AllocateProjectileEffects first; with a count of 0 no effect is made.
// Ammunition takes the first slots, support weapons the rest. A failing ammunition effect ends the
// build with false, while a failing weapon loses only its own effect.
bool PLP_EffectContainer::CreateProjectileEffects(const PLCO_UnitTypeSet* aUnitTypes, const Ice* aHitEffectsRoot)
{
	u32 index = 0;
	for (s32 i = 0; aUnitTypes && i < aUnitTypes->GetCount(); ++i)
	{
		const PLCO_UnitType* type = aUnitTypes->GetUnitTypeByIndex(i);
		if (type && !CreateShooterProjectileEffects(*type, index, aHitEffectsRoot))
			return false;
	}
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	// The index advances on continue too, so weapon i keeps its place: after 10 ammunition effects
	// weapon 3 is in slot 13, even when weapon 1 was skipped and slot 11 stays null.
	for (u32 i = 0; manager && i < CountSupportWeapons() && index < myProjectileEffectCount; ++i, ++index)
	{
		const PLCO_SupportThing* weapon = manager->GetSupportWeaponForIndex(i);
		const Ice* data = weapon ? weapon->GetProjectile() : nullptr;
		const char* model = Ice::GetMemberValue(data, "myModelFile", Ice::FAIL_SILENT);
		const s32 id = weapon ? s32(weapon->GetNameHash()) : 0;
		if (!model || !model[0])
		{
			QC_ERROR("ARTTEAM: myModelFile in projectile not set for support weapon %d (look up this number in supportweapons.hash)", id);
			continue;
		}
		PLP_ProjectileEffect* effect = new PLP_ProjectileEffect(data);
		if (!effect->Init(aHitEffectsRoot, myContext.myWorld))
		{
			// Not entered in the table yet, so it has to be deleted here.
			delete effect;
			QC_LOG("Failed to create projectile effect for support weapon %d (look up this number in supportweapons.hash)", id);
			continue;
		}
		myProjectileEffects[index] = effect;
	}
	return true;
}

bool PLP_EffectContainer::InitCloudEffects(const QC_GrowingArray<PLCO_CloudType*>* someCloudTypes)
{
	// Keeps the pointer, not a copy, so the list has to outlive its use by the container.
	myCloudTypes = someCloudTypes;
	// Without a list or a world nothing is precached and the result is still true.
	for (s32 i = 0; someCloudTypes && myContext.myWorld && i < someCloudTypes->Count(); ++i)
	{
		const PLCO_CloudType* type = (*someCloudTypes)[i];
		const char* file = type ? type->myModelFile.GetText() : nullptr;
		if (!file || !file[0])
			continue;
		if (!myContext.myWorld->PrecacheQRB(file))
		{
			QC_ERROR("Failed to precache cloud effect from file: %.512s", file);
			return false;
		}
	}
	return true;
}
