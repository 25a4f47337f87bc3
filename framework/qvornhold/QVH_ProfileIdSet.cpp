/*
 * Keeps the ids sorted by inserting at the index PrivLowerBound finds, which is also the one place
 * where Contains and Remove look.
 */
#include "QVH_ProfileIdSet.h"

QVH_ProfileIdSet::QVH_ProfileIdSet(s32 aCapacity, s32 aStep)
{
	(void)myIds.Init(aCapacity, aStep);
}

s32 QVH_ProfileIdSet::PrivLowerBound(u32 anId) const
{
	const u32* ids = myIds.GetData();
	s32 low = 0;
	s32 high = myIds.Count();
	while (low < high)
	{
		// For 7 in {3, 7, 9} the range goes from 0-3 to 0-1 to 1-1, so the result is 1.
		s32 middle = low + (high - low) / 2;
		if (ids[middle] < anId)
			low = middle + 1;
		else
			high = middle;
	}
	return low;
}

bool QVH_ProfileIdSet::Contains(u32 anId) const
{
	s32 index = PrivLowerBound(anId);
	return index < myIds.Count() && myIds.GetData()[index] == anId;
}

bool QVH_ProfileIdSet::Insert(u32 anId)
{
	s32 index = PrivLowerBound(anId);
	if (index < myIds.Count() && myIds.GetData()[index] == anId)
		return false;
	return myIds.InsertAt(index, anId);
}

bool QVH_ProfileIdSet::Remove(u32 anId)
{
	s32 index = PrivLowerBound(anId);
	if (index >= myIds.Count() || myIds.GetData()[index] != anId)
		return false;
	return myIds.RemoveAtIndex(index);
}

void QVH_ProfileIdSet::TakeAll(QVH_ProfileIdSet& aOther)
{
	for (s32 i = 0; i < aOther.Count(); ++i)
		(void)Insert(aOther[i]);
	aOther.RemoveAll();
}

void QVH_ProfileIdSet::RemoveLargest(s32 aCount)
{
	// The largest ids stand last, so dropping 2 of 5 keeps the first 3.
	s32 keep = myIds.Count() - aCount;
	(void)myIds.SetSize(keep > 0 ? keep : 0);
}
