// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with one shooter (instance 25) and its position and unit-list targets.
// The shooter is made as the weapon set makes it (its members loaded, then
// its weapon data read from a small data file compiled once into the fuzz
// folder), runs its step and a shot without a game, saves what is left, and
// that save loads again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "Ice.h"
#include "PLG_PositionShooterTarget.h"
#include "PLG_Shooter.h"
#include "QI_Time.h"
#include "TVNG_AgentShooterTarget.h"
#include "TVNG_MultiAgentShooterTarget.h"
#include "ZadivToIce.h"

#include "FuzzFiles.h"
#include "FuzzUnit.h"

#include <cstdlib>
#include <string>

namespace
{
	class FuzzShooter : public PLG_Shooter
	{
	public:
		using PLG_Shooter::PLG_Shooter;
		bool AcceptsFireControl() const override { return true; }
		bool IsFireAllowed() const override { return myFireAllowedFlag; }
		bool FireProjectile() override { return true; }
		bool Aim() override { return true; }
	};

	const char* const locTypes = "CLASS FuzzParasite\n{\n\tNUMBER myDamage\n}\n"
								 "SCRIPTCLASS FuzzParasiteList\n{\n\tFuzzParasite\n}\n"
								 "CLASS FuzzAmmo\n{\n\tDECIMAL myMaxRange\n\tDECIMAL myFireRate\n\tNUMBER myMagazineCapacity\n"
								 "\tDECIMAL myReloadTime\n\tFuzzParasiteList myParasites\n}\n"
								 "SCRIPTCLASS FuzzAmmoList\n{\n\tFuzzAmmo\n}\n"
								 "CLASS FuzzOffset\n{\n\tDECIMAL myX\n}\n"
								 "SCRIPTCLASS FuzzOffsetList\n{\n\tFuzzOffset\n}\n"
								 "CLASS FuzzWeapon\n{\n\tFuzzAmmoList myAmmoTypes\n\tFuzzOffsetList myFireOffsets\n}\n";
	const char* const locWeapon = "INCLUDE fuzzshootertypes.zadiv\n"
								  "FuzzWeapon weapon\n{\n\tmyAmmoTypes\n\t{\n"
								  "\t\tFuzzAmmo a\n\t\t{\n\t\t\tmyMaxRange 50.0\n\t\t\tmyFireRate 0.5\n\t\t\tmyMagazineCapacity 4\n"
								  "\t\t\tmyReloadTime 2.0\n\t\t\tmyParasites\n\t\t\t{\n\t\t\t}\n\t\t}\n"
								  "\t\tFuzzAmmo b\n\t\t{\n\t\t\tmyMaxRange 80.0\n\t\t\tmyFireRate 1.0\n\t\t\tmyMagazineCapacity 2\n"
								  "\t\t\tmyParasites\n\t\t\t{\n\t\t\t}\n\t\t}\n\t}\n"
								  "\tmyFireOffsets\n\t{\n\t\tFuzzOffset\n\t\t{\n\t\t\tmyX 1.0\n\t\t}\n"
								  "\t\tFuzzOffset\n\t\t{\n\t\t\tmyX -1.0\n\t\t}\n\t}\n}\n";

	// The compiled weapon data, made once; null when it cannot be.
	const Ice* locWeaponData()
	{
		static IceOwner ourRoot;
		static const bool ourMadeFlag = []
		{
			FuzzWorkingFolder folder;
			const std::string types(locTypes);
			const std::string weapon(locWeapon);
			if (!folder.IsChanged() ||
				!FuzzWriteInput(FuzzFolder() + "/fuzzshootertypes.zadiv", reinterpret_cast<const uint8_t*>(types.data()), types.size()) ||
				!FuzzWriteInput(FuzzFolder() + "/fuzzshooter.zadiv", reinterpret_cast<const uint8_t*>(weapon.data()), weapon.size()) ||
				!ZadivToIce::ConvertZadivToIce("fuzzshooter.ice"))
				return false;
			ourRoot.Reset(Ice::Create("fuzzshooter.ice"));
			return ourRoot.Get() != nullptr;
		}();
		return ourMadeFlag ? Ice::GetMember(ourRoot, "weapon", Ice::FAIL_SILENT) : nullptr;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_UnitType* type = FuzzUnitType<PLG_Shooter, PLG_PositionShooterTarget, TVNG_MultiAgentShooterTarget, TVNG_AgentShooterTarget>();
	const Ice* weapon = locWeaponData();
	if (!weapon)
		std::abort();

	if (!FuzzStartUnitLoad(aData, aSize))
		return 0;
	PLG_Unit* unit = FuzzCreateUnit(type);
	PLG_Shooter* shooter =
		unit ? PLG_Shooter::Complete(new FuzzShooter(*unit, 25, nullptr, nullptr, 0, true), weapon) : nullptr;
	(void)PLCO_PersistenceManager::FinishLoad();
	if (shooter)
	{
		if (shooter->GetAmmoTypeIndex() < 0 || shooter->GetAmmoTypeIndex() >= shooter->GetAmmoTypes().Count() ||
			shooter->GetCurrentFireOffset() >= u32(shooter->GetFireOffsets().Count()))
			std::abort();
		QI_Time::ourCurrentTime += QI_Time::ourElapsedTime;
		(void)shooter->Update();
		(void)shooter->Fire();
	}

	const std::string saved = FuzzSave();
	delete shooter;
	delete unit;
	FuzzCheckSaveLoads(saved);
	return 0;
}
