/*
 * Keeps records in one array whose order is restored only when GetProfile needs it.
 * AddOrUpdateProfile looks an id up before adding it, so an id is held once. mySortedFlag tells
 * both lookups whether LowerBound may be used on the array as it stands.
 */
#include "QVH_ProfileCache.h"

#include "QC_Sort.h"

#include <cstring>

namespace
{
constexpr s32 CACHE_ROOM = 1024;

u32 IdOf(const QVH_Profile& aProfile)
{
	return aProfile.myProfileId;
}
} // namespace

QVH_ProfileCache::QVH_ProfileCache()
	: mySortedFlag(true)
{
	(void)myProfiles.Init(CACHE_ROOM, CACHE_ROOM);
}

void QVH_ProfileCache::PrivSort()
{
	QC_StableSort(myProfiles.begin(), myProfiles.end(),
		[](const QVH_Profile& aFirst, const QVH_Profile& aSecond) { return aFirst.myProfileId < aSecond.myProfileId; });
	mySortedFlag = true;
}

s32 QVH_ProfileCache::PrivFind(u32 anId) const
{
	if (mySortedFlag)
		return myProfiles.LowerBound(anId, IdOf);
	// LowerBound needs ascending ids and a const method cannot sort, so an unsorted array is
	// scanned from the front.
	for (s32 i = 0; i < myProfiles.Count(); ++i)
	{
		if (myProfiles.GetData()[i].myProfileId == anId)
			return i;
	}
	return -1;
}

bool QVH_ProfileCache::GetProfile(u32 anId, QVH_Profile& aProfileOut)
{
	if (!mySortedFlag)
		PrivSort();
	s32 index = myProfiles.LowerBound(anId, IdOf);
	if (index < 0)
		return false;
	aProfileOut = myProfiles.GetData()[index];
	return true;
}

void QVH_ProfileCache::AddOrUpdateProfile(const QVH_Profile& aProfile)
{
	s32 index = PrivFind(aProfile.myProfileId);
	if (index < 0)
	{
		if (myProfiles.Add(aProfile))
			mySortedFlag = false;
		return;
	}
	// The id itself is not written, so the order of the records and mySortedFlag still hold.
	QVH_Profile& cached = myProfiles.GetData()[index];
	cached.myName = aProfile.myName;
	cached.myClanId = aProfile.myClanId;
	cached.myOnlineStatus = aProfile.myOnlineStatus;
	cached.myRank = aProfile.myRank;
	cached.myClanRank = aProfile.myClanRank;
}

void QVH_ProfileCache::Clear()
{
	myProfiles.Clear();
	mySortedFlag = true;
}
