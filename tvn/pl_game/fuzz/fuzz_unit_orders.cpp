// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with its queued orders, patrol way points and delayed hits. Loads the unit
// (its checks refuse what cannot be carried out), lets its order queue run
// for a few steps without parts or services, saves what is left and loads
// that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QI_Time.h"

#include "FuzzUnit.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_UnitType* type = FuzzUnitType<PLG_Unit::QueuedOrder>();

	if (!FuzzStartUnitLoad(aData, aSize))
		return 0;
	PLG_Unit* unit = FuzzCreateUnit(type);
	(void)PLCO_PersistenceManager::FinishLoad();
	if (!unit)
		return 0;
	if (unit->GetOrderQueue().Count() > PLG_Unit::MAX_QUEUED_ORDERS || unit->GetPatrolRoute().Count() > PLG_Unit::MAX_PATROL_WAY_POINTS)
		std::abort();
	for (s32 step = 0; step < 4; ++step)
	{
		QI_Time::ourCurrentTime += QI_Time::ourElapsedTime;
		(void)unit->ProcessOrderQueue();
		unit->DrawUnitDebug();
	}

	const std::string saved = FuzzSave();
	delete unit;
	FuzzCheckSaveLoads(saved);
	return 0;
}
