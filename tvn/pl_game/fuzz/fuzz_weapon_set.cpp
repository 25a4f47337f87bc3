// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with a weapon set without shooters (its ignored and ordered ids, order
// and scan state) and a shooter's unit-list target (instance 1, its saved
// entries). Loads them (the list refuses entries beyond 8 and records of
// other types), runs the weapon set's step and aim state without a game,
// saves what is left and loads that again. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "PLG_MultipleShooter.h"
#include "QI_Time.h"
#include "TVNG_AgentShooterTarget.h"
#include "TVNG_MultiAgentShooterTarget.h"

#include "FuzzUnit.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_UnitType* type = FuzzUnitType<PLG_MultipleShooter, TVNG_MultiAgentShooterTarget, TVNG_AgentShooterTarget>();

	if (!FuzzStartUnitLoad(aData, aSize))
		return 0;
	PLG_Unit* unit = FuzzCreateUnit(type);
	PLG_MultipleShooter* weapons = unit ? PLG_MultipleShooter::Create(*unit, 1, PLG_ShooterCreationValues(), nullptr) : nullptr;
	// The entries are only kept and saved here: no shooter asks them.
	TVNG_MultiAgentShooterTarget* list = new TVNG_MultiAgentShooterTarget(nullptr, nullptr, 1, true);
	(void)PLCO_PersistenceManager::FinishLoad();
	if (list->GetCount() > TVNG_MultiAgentShooterTarget::MAX_ENTRIES)
		std::abort();
	if (weapons)
	{
		QI_Time::ourCurrentTime += QI_Time::ourElapsedTime;
		(void)weapons->Update();
		if (weapons->BuildAimState() != nullptr)
			std::abort();
	}

	const std::string saved = FuzzSave();
	delete list;
	delete weapons;
	delete unit;
	FuzzCheckSaveLoads(saved);
	return 0;
}
