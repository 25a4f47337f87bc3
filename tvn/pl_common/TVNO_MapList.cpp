#include "TVNO_MapList.h"

#include "PLCO_MissionMetaInfo.h"

#include <cstring>

TVNO_MapList::TVNO_MapList()
{
	myMaps.Init(16, 16);
	myRandomPool.Init(16, 16);
}

TVNO_MapList::~TVNO_MapList()
{
	PrivReleaseMaps();
}

PLCO_MissionMetaInfo* TVNO_MapList::FindMapByName(const char* aMapFile) const
{
	for (s32 i = 0; aMapFile && i < myMaps.Count(); ++i)
	{
		if (myMaps[i] && std::strcmp(myMaps[i]->GetMapFile(), aMapFile) == 0)
			return myMaps[i];
	}
	return nullptr;
}

PLCO_MissionMetaInfo* TVNO_MapList::FindMapByHash(u32 aLowWord, u32 aHighWord) const
{
	const u64 hash = (static_cast<u64>(aHighWord) << 32) | aLowWord;
	for (s32 i = 0; i < myMaps.Count(); ++i)
	{
		if (myMaps[i] && myMaps[i]->GetContentId() == hash)
			return myMaps[i];
	}
	return nullptr;
}

PLCO_MissionMetaInfo* TVNO_MapList::FindOrAddMap(const char* aMapFile)
{
	if (PLCO_MissionMetaInfo* listed = FindMapByName(aMapFile))
		return listed;
	PLCO_MissionMetaInfo* map = aMapFile ? PLCO_MissionMetaInfo::Get(aMapFile) : nullptr;
	if (!map)
		return nullptr;
	myMaps.Add(map);
	myRandomPool.Add(map);
	return map;
}

void TVNO_MapList::PrivReleaseMaps()
{
	for (s32 i = 0; i < myMaps.Count(); ++i)
		PLCO_MissionMetaInfo::Release(myMaps[i]);
}
