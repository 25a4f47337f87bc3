// libFuzzer target: any bytes as a saved match holding the path store with
// its paths, a path handler and the two kinds of mover target. Loads them,
// consumes the handler's path, asks the targets about themselves, saves what
// is left and loads that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLG_PathHandler.h"
#include "PLG_PathStoreQueries.h"
#include "PLG_UnitMoverTarget.h"
#include "TVNAI_Path.h"
#include "TVNG_PathManager.h"

#include "FuzzPersistence.h"

#include <cstdlib>
#include <string>

namespace
{
	f32 ourClock = 10.0f;
	f32 ReadClock() { return ourClock; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		PLCO_PersistenceManager::SetGameTimeReader(&ReadClock);
		PLCO_PersistentInstanceManager<TVNAI_Path>::Register();
		PLCO_PersistentInstanceManager<TVNG_PathManager>::Register();
		PLCO_PersistentInstanceManager<PLG_PathHandler>::Register();
		PLCO_PersistentInstanceManager<PLG_PositionUnitMoverTarget>::Register();
		PLCO_PersistentInstanceManager<PLG_UnitUnitMoverTarget>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	TVNG_PathManager* store = TVNG_PathManager::Create();
	PLG_PathHandler* handler = new PLG_PathHandler(1, nullptr, 0);
	PLG_PositionUnitMoverTarget* point = new PLG_PositionUnitMoverTarget(2);
	PLG_UnitUnitMoverTarget* follow = new PLG_UnitUnitMoverTarget(3);
	(void)PLCO_PersistenceManager::FinishLoad();
	if (!store)
		std::abort();

	// Without a navigation mesh every line is clear; without a unit nothing
	// is followed.
	const QC_Vector3f to(5.0f, 0.0f, 7.0f);
	for (s32 i = 0; i < 8; ++i)
		(void)handler->NextWaypoint(to, to, true);
	(void)handler->IsDetourActive();
	(void)handler->PathContainsPoint(QC_Vector2f(1.0f, 2.0f));
	(void)handler->IsStraightLineFree(to, QC_Vector3f(0.0f, 0.0f, 0.0f));
	(void)handler->PathLength(to, QC_Vector3f(0.0f, 0.0f, 0.0f));
	(void)point->DistanceTo(to);
	if (follow->IsValid() || follow->GetObject())
		std::abort();
	const s32 next = store->CreatePath(QC_Vector2f(0.0f, 0.0f), QC_Vector2f(1.0f, 1.0f), 0);
	if (next != -1)
		std::abort();

	const std::string saved = FuzzSave();
	delete handler;
	delete point;
	delete follow;
	PLG_PathStore::DestroyPathStore();
	FuzzCheckSaveLoads(saved);
	return 0;
}
