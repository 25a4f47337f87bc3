// libFuzzer target: any bytes as a saved match holding clouds (their type
// index, position, times and owner reference), a player record and the
// line-of-sight areas. Loads them into a cloud container of three cloud
// types with no data (every value 0) and the player container's area list,
// runs a few updates, tells a player of the clouds left, saves what is left
// and loads that again. A saved owner that names anything but a player
// record must be ignored; every loaded area must be whole, its id below the
// next id and unique. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_CloudType.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_Cloud.h"
#include "PLG_CloudContainer.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QI_Time.h"
#include "TVNG_LOSAreaList.h"

#include "FuzzPersistence.h"
#include "PLG_RecordingPlayer.h"

#include <cmath>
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
		PLCO_PersistentInstanceManager<TVNG_LOSAreaList>::Register();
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
	TVNG_LOSAreaList& areas = players->GetLOSAreas();
	(void)areas.Load();
	(void)PLCO_PersistenceManager::FinishLoad();
	const QC_GrowingArray<TVNG_LOSAreaList::Area>& loaded = areas.GetAreas();
	s32 highest = -1;
	for (s32 i = 0; i < loaded.Count(); ++i)
	{
		const TVNG_LOSAreaList::Area& area = loaded[i];
		if (!std::isfinite(area.myX) || !std::isfinite(area.myZ) || !std::isfinite(area.GetReach()) || !std::isfinite(area.myTimeToDie))
			std::abort();
		for (s32 j = 0; j < i; ++j)
		{
			if (loaded[j].myId == area.myId)
				std::abort();
		}
		highest = area.myId > highest ? area.myId : highest;
	}
	// A new area never takes a loaded one's id.
	if (areas.AddLOSCircle(QC_Vector3f(10.0f, 0.0f, 10.0f), 1.0f, 0) <= highest)
		std::abort();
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
		areas.RemoveExpired(QI_Time::ourCurrentTime);
	}
	(void)clouds->SendCloudsToPlayer(player);

	const std::string saved = FuzzSave();
	clouds.reset();
	players.reset();
	FuzzCheckSaveLoads(saved);
	return 0;
}
