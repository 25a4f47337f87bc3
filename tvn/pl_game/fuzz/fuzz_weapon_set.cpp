// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with a weapon set without shooters (its ignored and ordered ids, order
// and scan state) and a shooter's unit-list target (instance 1, its saved
// entries). Loads them (the list refuses entries beyond 8 and records of
// other types), runs the weapon set's step and aim state without a game,
// saves what is left and loads that again. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "PLCO_UnitType.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Unit.h"
#include "QI_Time.h"
#include "TVNG_AgentShooterTarget.h"
#include "TVNG_MultiAgentShooterTarget.h"

#include "FuzzPersistence.h"

#include <cstdlib>
#include <string>

namespace
{
	f32 ReadClock() { return QI_Time::ourCurrentTime; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static PLCO_UnitType* ourType = [] {
		PLCO_PersistenceManager::SetGameTimeReader(&ReadClock);
		PLCO_PersistentInstanceManager<PLCO_UnitType>::Register();
		PLCO_PersistentInstanceManager<PLG_Unit>::Register();
		PLCO_PersistentInstanceManager<PLG_MultipleShooter>::Register();
		PLCO_PersistentInstanceManager<TVNG_MultiAgentShooterTarget>::Register();
		PLCO_PersistentInstanceManager<TVNG_AgentShooterTarget>::Register();
		// A type without data: the unit has no parts of its own.
		return new PLCO_UnitType(1, nullptr, nullptr, true);
	}();

	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = 0.5f;
	if (!FuzzStartLoad(aData, aSize))
		return 0;
	PLG_Unit::CreateArgs args;
	args.myUnitId = 7;
	args.myType = ourType;
	PLG_Unit* unit = PLG_Unit::Create(1, PLG_Unit::Services(), args);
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
