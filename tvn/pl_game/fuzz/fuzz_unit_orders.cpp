// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with its queued orders, patrol way points and delayed hits. Loads the unit
// (its checks refuse what cannot be carried out), lets its order queue run
// for a few steps without parts or services, saves what is left and loads
// that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_UnitType.h"
#include "PLG_Unit.h"
#include "QI_Time.h"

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
		PLCO_PersistentInstanceManager<PLG_Unit::QueuedOrder>::Register();
		// A type without data: the unit has no parts.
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
