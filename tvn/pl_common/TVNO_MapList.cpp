/*
 * Keeps two arrays of record pointers: the full list, and the pool of maps still to be drawn.
 * Additions go to the list first and then to the pool; PickRandomMap takes entries out of the pool
 * alone and copies the list into it once it runs dry. References are taken only in FindOrAddMap
 * and given back there on failure or in ReleaseMaps.
 */
#include "TVNO_MapList.h"

#include "PLCO_MissionMetaInfo.h"
#include "QC_Random.h"

#include <cstring>

namespace
{
	bool locEqualWide(const char16_t* aFirst, const char16_t* aSecond)
	{
		// A null name equals only another null.
		if (!aFirst || !aSecond)
			return aFirst == aSecond;
		while (*aFirst && *aFirst == *aSecond)
		{
			++aFirst;
			++aSecond;
		}
		return *aFirst == *aSecond;
	}

	s32 locDrawIndex(s32 aCount)
	{
		// A float of 0.5 gives 16383, and with 5 maps the index is 16383 % 5 = 3. aCount must not
		// be zero.
		const s64 drawn = s64(QC_Random::GetFloat() * 32767.0);
		return s32(u32(drawn) % u32(aCount));
	}
}

TVNO_MapList::TVNO_MapList()
	: myLastPick(nullptr)
{
	Init();
}

TVNO_MapList::~TVNO_MapList()
{
	ReleaseMaps();
	myRandomPool.Clear();
	myMaps.Clear();
}

void TVNO_MapList::Init()
{
	myMaps.SetSize(0);
	myRandomPool.SetSize(0);
	myMaps.Init(INITIAL_CAPACITY, GROW_STEP);
	myRandomPool.Init(INITIAL_CAPACITY, GROW_STEP);
	myLastPick = nullptr;
}

PLCO_MissionMetaInfo* TVNO_MapList::FindMapByName(const char* aPath) const
{
	if (!aPath)
		return nullptr;
	for (PLCO_MissionMetaInfo* map : myMaps)
	{
		const char* path = map->GetMapFile();
		if (path && std::strcmp(path, aPath) == 0)
			return map;
	}
	return nullptr;
}

PLCO_MissionMetaInfo* TVNO_MapList::FindMapByHash(u32 aLowWord, u32 aHighWord) const
{
	// Widening before the shift keeps the high word: high 1 and low 2 give 0x100000002.
	const u64 hash = u64(aHighWord) << 32 | aLowWord;
	for (PLCO_MissionMetaInfo* map : myMaps)
	{
		if (map->GetContentId() == hash)
			return map;
	}
	return nullptr;
}

PLCO_MissionMetaInfo* TVNO_MapList::FindMapByDisplayName(const char16_t* aName) const
{
	for (PLCO_MissionMetaInfo* map : myMaps)
	{
		if (locEqualWide(map->GetName(), aName))
			return map;
	}
	return nullptr;
}

PLCO_MissionMetaInfo* TVNO_MapList::FindOrAddMap(const char* aPath)
{
	if (PLCO_MissionMetaInfo* listed = FindMapByName(aPath))
		return listed;
	PLCO_MissionMetaInfo* map = PLCO_MissionMetaInfo::Get(aPath);
	if (!map)
		return nullptr;
	if (!myMaps.Add(map))
	{
		PLCO_MissionMetaInfo::Release(map);
		return nullptr;
	}
	// When the pool cannot take the map, the entry just appended is removed again and its
	// reference given back, so the list stays as it was.
	if (!myRandomPool.Add(map))
	{
		myMaps.RemoveAtIndex(myMaps.Count() - 1);
		PLCO_MissionMetaInfo::Release(map);
		return nullptr;
	}
	return map;
}

void TVNO_MapList::AppendMaps(const TVNO_MapList& anOther)
{
	for (PLCO_MissionMetaInfo* map : anOther.myMaps)
	{
		if (myMaps.Add(map))
			myRandomPool.Add(map);
	}
}

void TVNO_MapList::AppendMap(PLCO_MissionMetaInfo* aMap)
{
	if (aMap && myMaps.Add(aMap))
		myRandomPool.Add(aMap);
}

PLCO_MissionMetaInfo* TVNO_MapList::PickRandomMap()
{
	if (myMaps.Count() == 0)
		return nullptr;
	if (myRandomPool.Count() == 0)
		myRandomPool = myMaps;
	s32 index = locDrawIndex(myRandomPool.Count());
	for (s32 draw = 1; draw < MAX_DRAWS && myMaps.Count() > 1 && myRandomPool[index] == myLastPick; ++draw)
		index = locDrawIndex(myRandomPool.Count());
	PLCO_MissionMetaInfo* pick = myRandomPool[index];
	// The last entry fills the gap: drawing index 1 of 4 moves entry 3 there and leaves three
	// entries.
	myRandomPool[index] = myRandomPool[myRandomPool.Count() - 1];
	myRandomPool.SetSize(myRandomPool.Count() - 1);
	myLastPick = pick;
	return pick;
}

void TVNO_MapList::ReleaseMaps()
{
	for (PLCO_MissionMetaInfo* map : myMaps)
		PLCO_MissionMetaInfo::Release(map);
	EmptyWithoutRelease();
	myLastPick = nullptr;
}

void TVNO_MapList::EmptyWithoutRelease()
{
	myMaps.SetSize(0);
	myRandomPool.SetSize(0);
}
