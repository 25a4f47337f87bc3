// libFuzzer target: any bytes as a saved match holding squad definitions and
// the squad container's counter. Loads them, saves what was loaded and loads
// that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNG_SquadContainer.h"
#include "TVNG_SquadDefinition.h"
#include "TVNG_SquadDefinitionManager.h"

#include "FuzzPersistence.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<TVNG_SquadDefinitionManager>::Register();
		PLCO_PersistentInstanceManager<TVNG_SquadDefinition>::Register();
		PLCO_PersistentInstanceManager<TVNG_SquadContainer>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	TVNG_SquadDefinitionManager* definitions = new TVNG_SquadDefinitionManager();
	TVNG_SquadContainer* squads = new TVNG_SquadContainer();
	(void)PLCO_PersistenceManager::FinishLoad();
	for (s32 i = 0; i < definitions->GetCount(); ++i)
	{
		const TVNG_SquadDefinition* definition = definitions->GetDefinition(i);
		if (definitions->FindDefinition(definition->GetUnitTypeId()) != definition)
			std::abort();
	}
	(void)squads->TakeNextSquadId();

	const std::string saved = FuzzSave();
	delete squads;
	delete definitions;
	FuzzCheckSaveLoads(saved);
	return 0;
}
