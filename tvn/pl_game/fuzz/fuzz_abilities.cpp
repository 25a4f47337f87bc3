// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// and its special-ability part (instance 1) with one ability of each kind
// (support, mode, healing, cloud, shooter), made without data, beside the
// match's deployable container (instance 1, without deployable types, so
// that each deployable record must be refused). Loads the part's ability
// records (each kind refuses values out of range), steps the
// abilities a few times without a game, cancels and reports their states,
// saves what is left and loads that again. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "PLG_DeployableContainer.h"
#include "QI_Time.h"
#include "TVNG_AbstractAbility.h"
#include "TVNG_CloadAbility.h"
#include "TVNG_HealingAbility.h"
#include "TVNG_ModeAbility.h"
#include "TVNG_AbilityParasite.h"
#include "TVNG_AbilityShooter.h"
#include "TVNG_SupportAbility.h"

#include "FuzzUnit.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_UnitType* type = FuzzUnitType<TVNG_SpecialAbility, PLG_DeployableContainer>();

	if (!FuzzStartUnitLoad(aData, aSize))
		return 0;
	PLG_DeployableContainer* deployables = new PLG_DeployableContainer(nullptr, nullptr, nullptr);
	if (deployables->Count() != 0)
		std::abort();
	PLG_Unit* unit = FuzzCreateUnit(type);
	TVNG_SpecialAbility* part = nullptr;
	if (unit)
	{
		part = new TVNG_SpecialAbility(*unit, 1);
		(void)part->AdoptAbility(new TVNG_SupportAbility(*unit));
		(void)part->AdoptAbility(new TVNG_ModeAbility(*unit));
		(void)part->AdoptAbility(new TVNG_HealingAbility(*unit));
		(void)part->AdoptAbility(new TVNG_CloadAbility(*unit));
		(void)part->AdoptAbility(new TVNG_SpecialShooter(*unit));
		(void)part->LoadMembers();
	}
	(void)PLCO_PersistenceManager::FinishLoad();
	if (part)
	{
		for (const TVNG_AbstractAbility* ability : part->GetAbilities())
		{
			if (ability->GetState() < 0 || ability->GetState() >= TVNG_AbstractAbility::NUM_STATES)
				std::abort();
		}
		for (s32 step = 0; step < 4; ++step)
		{
			QI_Time::ourCurrentTime += QI_Time::ourElapsedTime;
			(void)part->Update();
		}
		part->SendStates();
		part->OnShooterFired(0, 0);
		part->CancelAllPending();
	}

	(void)deployables->Update();
	const std::string saved = FuzzSave();
	delete part;
	delete unit;
	delete deployables;
	FuzzCheckSaveLoads(saved);
	return 0;
}
