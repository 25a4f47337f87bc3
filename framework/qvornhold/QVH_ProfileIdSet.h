// A set of profile ids kept in ascending order (unsigned), without
// duplicates: the profile request queues and the clan member list. Lookups
// and insertions search by halving. One thread at a time.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class QVH_ProfileIdSet
{
public:
	// Room for aCapacity ids at first, growing by aStep.
	QVH_ProfileIdSet(s32 aCapacity, s32 aStep);

	s32 Count() const { return myIds.Count(); }
	bool IsEmpty() const { return myIds.Count() == 0; }
	bool Contains(u32 anId) const;
	// False when the id was there already, or the set could not grow.
	bool Insert(u32 anId);
	// False when the id was not there.
	bool Remove(u32 anId);
	// Every id of aOther inserted; aOther emptied.
	void TakeAll(QVH_ProfileIdSet& aOther);
	// Ascending; the pointer is good until the set next changes.
	const u32* GetIds() const { return myIds.GetData(); }
	u32 operator[](s32 anIndex) const { return myIds.GetData()[anIndex]; }
	// Drops the aCount largest ids (all of them when aCount is larger).
	void RemoveLargest(s32 aCount);
	// Empties the set; its room stays.
	void RemoveAll() { (void)myIds.SetSize(0); }

private:
	// The index of the first id not below anId (Count() when none).
	s32 PrivLowerBound(u32 anId) const;

	QC_GrowingArray<u32> myIds;
};
