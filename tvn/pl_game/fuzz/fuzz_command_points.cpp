// libFuzzer target: any bytes as a saved match holding command points with
// their perimeter and fortification points. Loads them, runs a few updates
// of the container without a game, saves what was loaded and loads that
// again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_FortificationPoint.h"
#include "TVNG_PerimeterPoint.h"

#include "FuzzPersistence.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<TVNG_CommandPointContainer>::Register();
		PLCO_PersistentInstanceManager<TVNG_CommandPoint>::Register();
		PLCO_PersistentInstanceManager<TVNG_PerimeterPoint>::Register();
		PLCO_PersistentInstanceManager<TVNG_FortificationPoint>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	TVNG_CommandPointContainer* points = new TVNG_CommandPointContainer();
	(void)PLCO_PersistenceManager::FinishLoad();
	for (s32 step = 0; step < 3; ++step)
	{
		QI_Time::ourCurrentTime += 1.0f;
		points->Update();
	}
	(void)points->CountOwnedBy(0);
	(void)points->CountActiveCapturable();

	const std::string saved = FuzzSave();
	delete points;
	FuzzCheckSaveLoads(saved);
	return 0;
}
