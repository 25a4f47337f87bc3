// libFuzzer target: any bytes as a saved match holding clouds (their type
// index, position, times and owner reference) and a player record. Loads
// them into a cloud container of three cloud types with no data (every
// value 0), runs a few updates, tells a player of the clouds left, saves
// what is left and loads that again. A saved owner that names anything but
// a player record must be ignored. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "PLCO_CloudType.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_Cloud.h"
#include "PLG_CloudContainer.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QI_Time.h"

#include "FuzzPersistence.h"
#include "PLG_RecordingPlayer.h"

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QC_GrowingArray<PLCO_CloudType*>* ourTypes = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<PLG_Player>::Register();
		PLCO_PersistentInstanceManager<PLG_CloudContainer>::Register();
		PLCO_PersistentInstanceManager<PLG_Cloud>::Register();
		auto* types = new QC_GrowingArray<PLCO_CloudType*>();
		(void)types->Init(3, 3);
		for (u32 i = 0; i < 3; ++i)
			(void)types->Add(new PLCO_CloudType(i, nullptr));
		return types;
	}();
	static PLCO_PlayerInfoTable ourTable;
	static PLCO_TeamPair ourTeams;

	if (!FuzzStartLoad(aData, aSize))
		return 0;
	PLG_RecordingPlayer player(ourTable, 3, ourTeams, -1.0f);
	auto players = std::make_unique<PLG_PlayerContainer>(ourTable);
	(void)players->AddPlayer(&player);
	auto clouds = std::make_unique<PLG_CloudContainer>(ourTypes, *players, nullptr, 1536.0f, 1536.0f);
	(void)PLCO_PersistenceManager::FinishLoad();
	for (s32 i = 0; i < clouds->GetCount(); ++i)
	{
		const PLG_Player* owner = clouds->GetCloud(i)->GetOwner();
		if (owner && owner != players->FindPlayer(&player))
			std::abort();
	}
	for (s32 step = 0; step < 3; ++step)
	{
		QI_Time::ourCurrentTime += 1.0f;
		clouds->Update();
	}
	(void)clouds->SendCloudsToPlayer(player);

	const std::string saved = FuzzSave();
	clouds.reset();
	players.reset();
	FuzzCheckSaveLoads(saved);
	return 0;
}
