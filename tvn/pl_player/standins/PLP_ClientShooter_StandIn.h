// PLP_ClientShooter_StandIn: the client unit's multiple shooter as the unit
// projectile events ask it, until the client shooters exist: the shooter of a
// number (counted over the type's "MultipleShooter" lists "myPrimaryShooter",
// "mySecondaryShooter", "mySpecialAbilityShooter" in order) and its current
// ammunition, which is the first of its "myAmmoTypes" (no shooter here
// switches ammunition), with the largest "myBlastRadius" and
// "myExplosionForce" of the ammunition's parasites. It plays no shot and
// turns no barrel. Read-only over the type's data; any thread.
#pragma once

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "QC_Types.h"

#include <algorithm>

class PLP_ClientShooter_StandIn
{
public:
	struct Ammo
	{
		const Ice* myAmmo = nullptr;
		f32 myBlastRadius = 0.0f;
		f32 myExplosionForce = 0.0f;
	};

	// False when the type has no multiple shooter or no shooter aShooter,
	// or the shooter has no ammunition.
	static bool FindAmmo(const PLCO_UnitType& aType, u32 aShooter, Ammo& anOut)
	{
		const Ice* parasites = aType.GetParasites();
		const u32 count = parasites ? Ice::GetNumMembers(parasites, true) : 0;
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(parasites, i);
			if (!Ice::IsType(parasite, "MultipleShooter"))
				continue;
			u32 number = 0;
			for (const char* list : {"myPrimaryShooter", "mySecondaryShooter", "mySpecialAbilityShooter"})
			{
				const Ice* shooters = Ice::GetMember(parasite, list, Ice::FAIL_SILENT);
				const u32 shooterCount = shooters ? Ice::GetNumMembers(shooters, true) : 0;
				for (u32 k = 0; k < shooterCount; ++k, ++number)
				{
					if (number == aShooter)
						return PrivAmmoOf(Ice::GetMemberAtIndex(shooters, k), anOut);
				}
			}
			return false;
		}
		return false;
	}

private:
	static bool PrivAmmoOf(const Ice* aShooter, Ammo& anOut)
	{
		const Ice* ammoTypes = Ice::GetMember(aShooter, "myAmmoTypes", Ice::FAIL_SILENT);
		anOut.myAmmo = ammoTypes && Ice::GetNumMembers(ammoTypes, true) > 0 ? Ice::GetMemberAtIndex(ammoTypes, 0) : nullptr;
		if (!anOut.myAmmo)
			return false;
		const Ice* parasites = Ice::GetMember(anOut.myAmmo, "myParasites", Ice::FAIL_SILENT);
		const u32 count = parasites ? Ice::GetNumMembers(parasites, true) : 0;
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(parasites, i);
			anOut.myBlastRadius = std::max(anOut.myBlastRadius, Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlastRadius", entry));
			anOut.myExplosionForce = std::max(anOut.myExplosionForce, Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myExplosionForce", entry));
		}
		return true;
	}
};
