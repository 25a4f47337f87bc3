// TVNO_MapList: the maps a player can choose or a hosted server cycles
// through, each a shared map information record (PLCO_MissionMetaInfo), and
// a random pool from which PickRandomMap draws every map once before any
// map comes again, never the same map twice in a row while the list holds
// more than one.
//
// Ownership: a list filled by FindOrAddMap holds one reference on each
// record and gives it back when it goes. A list filled by AppendMaps borrows
// the records of the other lists; its owner empties it (EmptyWithoutRelease)
// before it goes. Main thread only, like the record cache.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_MissionMetaInfo;

class TVNO_MapList
{
public:
	enum : s32
	{
		INITIAL_CAPACITY = 16,
		GROW_STEP = 16,
		// Draws PickRandomMap makes to avoid repeating the last pick before
		// it lets the repeat stand (a pool left holding only that map).
		MAX_DRAWS = 16,
	};

	TVNO_MapList();
	// ReleaseMaps, then the storage.
	~TVNO_MapList();
	TVNO_MapList(const TVNO_MapList&) = delete;
	TVNO_MapList& operator=(const TVNO_MapList&) = delete;

	// Both arrays empty with their initial room; no last pick.
	void Init();

	// The first map whose data file path is aPath (exact bytes), or null.
	PLCO_MissionMetaInfo* FindMapByName(const char* aPath) const;
	// The first map whose 64-bit hash has these words, or null.
	PLCO_MissionMetaInfo* FindMapByHash(u32 aLowWord, u32 aHighWord) const;
	// The first map whose name is exactly aName, or null.
	PLCO_MissionMetaInfo* FindMapByDisplayName(const char16_t* aName) const;
	// The listed map of aPath, or the record of the cache (one reference
	// taken) appended to the list and the pool; null, with the list
	// unchanged, when the map cannot be read.
	PLCO_MissionMetaInfo* FindOrAddMap(const char* aPath);
	// Appends the other list's maps, in order, to the list and the pool,
	// borrowed (no reference), not deduplicated.
	void AppendMaps(const TVNO_MapList& anOther);
	// Appends one map, borrowed, to the list and the pool.
	void AppendMap(PLCO_MissionMetaInfo* aMap);
	// A map drawn from the pool (refilled from the list when empty); null for
	// an empty list.
	PLCO_MissionMetaInfo* PickRandomMap();
	// Gives back one reference per map and empties both arrays, with no last
	// pick: the released records may be gone, so nothing of them stays to be
	// drawn, found or given back a second time by the destructor.
	void ReleaseMaps();
	// Both arrays emptied without giving references back (a borrowing
	// list); the last pick stays.
	void EmptyWithoutRelease();

	s32 GetCount() const { return myMaps.Count(); }
	PLCO_MissionMetaInfo* GetMap(s32 anIndex) const { return anIndex >= 0 && anIndex < myMaps.Count() ? myMaps[anIndex] : nullptr; }
	s32 GetPoolCount() const { return myRandomPool.Count(); }

private:
	QC_GrowingArray<PLCO_MissionMetaInfo*> myMaps;
	QC_GrowingArray<PLCO_MissionMetaInfo*> myRandomPool;
	PLCO_MissionMetaInfo* myLastPick;
};
