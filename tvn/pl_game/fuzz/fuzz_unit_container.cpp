// libFuzzer target: any bytes as a saved match holding the unit container's
// own state (the next squad id, the unit ids' cursor and their reuse times,
// the units' records). Loads it without unit types, so that every unit
// record is refused and only the container's members are taken, asks it for
// free ids, which walks the id table from the loaded cursor, saves what was
// loaded and loads that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLG_UnitContainer.h"
#include "PLG_UnitIds.h"

#include "FuzzPersistence.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<PLG_UnitContainer>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	PLG_UnitContainer* units = new PLG_UnitContainer();
	(void)units->LoadMembers();
	(void)PLCO_PersistenceManager::FinishLoad();
	if (units->GetNextFreeId() >= PLG_UnitIds::NUM_IDS || units->GetNumUnits() != 0)
		std::abort();
	(void)units->HasFreeUnitIds();

	const std::string saved = FuzzSave();
	delete units;
	FuzzCheckSaveLoads(saved);
	return 0;
}
