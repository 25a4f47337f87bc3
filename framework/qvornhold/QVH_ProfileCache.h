// Every profile seen since the messaging service was made, by profile id.
// Owned by the messaging service and freed with it; it never evicts.
//
// Records are appended unsorted and sorted (stably, by id) only when a
// lookup follows an append, so that a burst of answers costs one sort.
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QVH_Profile.h"

class QVH_ProfileCache
{
public:
	QVH_ProfileCache();

	// True with the record copied into aProfileOut when anId is cached;
	// false with aProfileOut untouched otherwise (callers clear it first).
	bool GetProfile(u32 anId, QVH_Profile& aProfileOut);
	// A cached id has its name, clan, status and ranks overwritten in place;
	// a new one is appended.
	void AddOrUpdateProfile(const QVH_Profile& aProfile);
	// Empties the cache and frees its storage.
	void Clear();

	s32 Count() const { return myProfiles.Count(); }
	bool IsSorted() const { return mySortedFlag; }

private:
	// The index of anId's record, or -1.
	s32 PrivFind(u32 anId) const;
	void PrivSort();

	QC_GrowingArray<QVH_Profile> myProfiles;
	// The records are in ascending order of id.
	bool mySortedFlag;
};
