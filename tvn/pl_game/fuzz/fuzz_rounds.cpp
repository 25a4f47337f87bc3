// libFuzzer target: any bytes as a saved match holding an assault in progress
// (the game mode with its rounds' capture times) and squad resupply orders.
// Loads them, checks what was taken, saves it and loads that again. Built
// only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNG_ModeAssault.h"
#include "TVNG_ResupplySquadsManager.h"

#include "FuzzPersistence.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<TVNG_GameMode>::Register();
		PLCO_PersistentInstanceManager<TVNG_ResupplySquadsManager>::Register();
		PLCO_PersistentInstanceManager<TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	TVNG_ModeAssault* mode = new TVNG_ModeAssault(nullptr);
	(void)mode->LoadMembers();
	TVNG_ResupplySquadsManager* resupply = new TVNG_ResupplySquadsManager();
	(void)PLCO_PersistenceManager::FinishLoad();
	for (s32 round = 1; round <= 2; ++round)
	{
		for (f32 time : mode->GetRoundTimes(round))
		{
			if (!std::isfinite(time) || time < 0.0f)
				std::abort();
		}
	}
	if (mode->IsSavedStateValid() && mode->GetRoundState() >= TVNG_ModeAssault::ROUND_PAUSE && mode->GetRoundTimes(1).Count() == 0)
		std::abort();
	for (s32 i = 0; i < resupply->GetTaskCount(); ++i)
	{
		const TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask& task = *resupply->GetTask(i);
		if (task.mySquadId < 1 || task.myPlayerId >= 16 || task.myCost < 0)
			std::abort();
	}

	const std::string saved = FuzzSave();
	delete resupply;
	delete mode;
	FuzzCheckSaveLoads(saved);
	return 0;
}
