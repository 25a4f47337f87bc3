// libFuzzer target: any bytes as a saved match holding the navigation mesh
// changes (burnt circles and rectangles, hull changes with their points),
// the weather, the formation keepers and the craters. Loads them, as a game
// being built does, without a navigation mesh (every change is kept and
// logged as not applied), without units (the keepers skip their units) and
// without a map (a crater that reads whole is logged as not stamped and
// dropped), replays the changes to a joining player, runs the keepers for a
// few steps, saves what is left and loads that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLG_FormationKeeper.h"
#include "PLG_Weather.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_NukeGroundEffectManager.h"

#include "FuzzPersistence.h"
#include "PLCO_TeamPair.h"
#include "PLG_RecordingPlayer.h"
#include "PLCO_PlayerInfoTable.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<TVNG_NavMeshManager>::Register();
		PLCO_PersistentInstanceManager<TVNG_NavMeshManager::PathHull>::Register();
		PLCO_PersistentInstanceManager<PLG_Weather>::Register();
		PLCO_PersistentInstanceManager<PLG_FormationKeeperContainer>::Register();
		PLCO_PersistentInstanceManager<PLG_FormationKeeper>::Register();
		PLCO_PersistentInstanceManager<TVNG_NukeGroundEffectManager>::Register();
		return true;
	}();
	(void)ourReadyFlag;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	TVNG_NavMeshManager* changes = new TVNG_NavMeshManager(nullptr);
	PLG_Weather* weather = new PLG_Weather();
	PLG_FormationKeeperContainer* keepers = new PLG_FormationKeeperContainer();
	TVNG_NukeGroundEffectManager* craters = new TVNG_NukeGroundEffectManager();
	(void)craters->LoadMembers();
	(void)PLCO_PersistenceManager::FinishLoad();
	// Without a map no crater can be stamped, so none is kept.
	if (craters->GetEffects().Count() != 0)
		std::abort();
	for (s32 i = 0; i < 3; ++i)
		keepers->Update();

	static PLCO_PlayerInfoTable ourTable;
	static PLCO_TeamPair ourTeams;
	PLG_RecordingPlayer player(ourTable, 1, ourTeams, -1.0f);
	(void)changes->SendToPlayer(player);
	if (player.myLines.size() != size_t(changes->GetBurnCircles().Count() + changes->GetPathHulls().Count()))
		std::abort();

	const std::string saved = FuzzSave();
	delete craters;
	delete keepers;
	delete weather;
	delete changes;
	FuzzCheckSaveLoads(saved);
	return 0;
}
