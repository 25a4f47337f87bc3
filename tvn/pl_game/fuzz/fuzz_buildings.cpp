// libFuzzer target: any bytes as a saved match holding the building
// container's door exit records. Loads them, asks for the record of every
// door it holds and of a new one, saves what is left and loads that again.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNG_BuildingContainer.h"

#include "FuzzPersistence.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<TVNG_BuildingContainer>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	TVNG_BuildingContainer* buildings = new TVNG_BuildingContainer(nullptr, nullptr);
	(void)PLCO_PersistenceManager::FinishLoad();
	// Every loaded distance is a number of 0 or more.
	for (u16 door = 0; door < 4; ++door)
	{
		const TVNG_BuildingContainer::ExitRecord& record = buildings->GetExitRecord(512, door);
		for (f32 distance : record.myDistances)
		{
			if (!std::isfinite(distance) || distance < 0.0f)
				std::abort();
		}
	}
	if (buildings->Count() != 0 || buildings->GetBuilding(1) || buildings->FindGameObject(512))
		std::abort();

	const std::string saved = FuzzSave();
	delete buildings;
	FuzzCheckSaveLoads(saved);
	return 0;
}
