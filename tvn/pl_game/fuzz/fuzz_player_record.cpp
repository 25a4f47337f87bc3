// libFuzzer target: any bytes as a saved match holding one player's record
// (slot 3): its flags, counters, scores, the chat and request times of the
// flood control and its script spawners. Loads it, counts a chat line and a
// request against the loaded times, saves what was loaded and loads that
// again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_Player.h"
#include "PLG_Spawner.h"

#include "FuzzPersistence.h"
#include "PLCO_RecordingPlayer.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<PLG_Player>::Register();
		PLCO_PersistentInstanceManager<PLG_Spawner>::Register();
		return true;
	}();
	(void)ourReadyFlag;
	static PLCO_PlayerInfoTable ourTable;
	static PLCO_TeamPair ourTeams;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	PLCO_RecordingPlayer player(ourTable, 3, ourTeams, -1.0f);
	PLG_Player* record = new PLG_Player(&player, 0, 10.0f);
	(void)PLCO_PersistenceManager::FinishLoad();
	const u32 chats = record->CountChat(5.0f, 10.0f);
	const u32 requests = record->CountRequest(5.0f, 10.0f);
	if (chats < 1 || requests < 1)
		std::abort();

	const std::string saved = FuzzSave();
	delete record;
	FuzzCheckSaveLoads(saved);
	return 0;
}
