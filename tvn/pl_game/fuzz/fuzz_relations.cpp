// libFuzzer target: any bytes as a saved match holding the unit and building
// relation stores and their records. Loads them, asks the stores about every
// kind, removes a unit's relations, saves what is left and loads that again.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLG_UnitRelations.h"

#include "FuzzPersistence.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<PLG_UnitRelation>::Register();
		PLCO_PersistentInstanceManager<PLG_UnitRelation::Relation>::Register();
		PLCO_PersistentInstanceManager<PLG_BuildingRelation>::Register();
		PLCO_PersistentInstanceManager<PLG_BuildingRelation::Relation>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	PLG_UnitRelation* units = new PLG_UnitRelation(nullptr);
	PLG_BuildingRelation* buildings = new PLG_BuildingRelation(nullptr, nullptr);
	(void)PLCO_PersistenceManager::FinishLoad();
	for (u32 kind = 0; kind < PLG_UnitRelation::NUM_KINDS; ++kind)
	{
		if (units->CountRelations(kind, nullptr, nullptr) != units->GetRelations(kind).Count())
			std::abort();
		// No unit container: nothing is ever found.
		if (units->GetRelatedUnit(kind, nullptr, nullptr))
			std::abort();
	}
	for (u32 kind = 0; kind < PLG_BuildingRelation::NUM_KINDS; ++kind)
	{
		if (buildings->HasRelation(kind, nullptr, PLG_BuildingRelation::NO_BUILDING) != (buildings->GetRelations(kind).Count() > 0))
			std::abort();
	}
	if (units->GetRelations(0).Count() > 0)
	{
		const u16 unit = units->GetRelations(0)[0]->myFirstUnit;
		(void)units->RemoveAllRelationsOfUnit(unit);
		(void)buildings->RemoveAllRelationsOfUnit(unit);
	}

	const std::string saved = FuzzSave();
	delete units;
	delete buildings;
	FuzzCheckSaveLoads(saved);
	return 0;
}
