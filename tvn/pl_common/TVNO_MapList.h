// TVNO_MapList: the maps a player can choose or a hosted server cycles
// through, each a shared map information record (PLCO_MissionMetaInfo).
//
// A list filled by FindOrAddMap holds one reference to each of its records
// and gives them back when it is destroyed. The match reads its map list for
// the server's map cycle and for the key of its statistics events. This
// form keeps the list of maps; the random pick of the map cycle is not part
// of it yet. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_MissionMetaInfo;

class TVNO_MapList
{
public:
	TVNO_MapList();
	~TVNO_MapList();
	TVNO_MapList(const TVNO_MapList&) = delete;
	TVNO_MapList& operator=(const TVNO_MapList&) = delete;

	// The first map whose data file path equals aMapFile byte for byte; null
	// when none does.
	PLCO_MissionMetaInfo* FindMapByName(const char* aMapFile) const;
	// The first map whose 64-bit map hash has both words equal; null when
	// none does.
	PLCO_MissionMetaInfo* FindMapByHash(u32 aLowWord, u32 aHighWord) const;
	// The listed map of aMapFile, or the map read (or shared) through the
	// map information cache and appended; null, with the list unchanged,
	// when its data file does not load.
	PLCO_MissionMetaInfo* FindOrAddMap(const char* aMapFile);
	s32 Count() const { return myMaps.Count(); }
	PLCO_MissionMetaInfo* GetMap(s32 anIndex) const { return anIndex >= 0 && anIndex < myMaps.Count() ? myMaps[anIndex] : nullptr; }

private:
	// Gives every map's reference back.
	void PrivReleaseMaps();

	QC_GrowingArray<PLCO_MissionMetaInfo*> myMaps;
	QC_GrowingArray<PLCO_MissionMetaInfo*> myRandomPool;
};
