// TVNO_TypeHashTable<T>: a small open-addressing table of records keyed by a
// 32-bit name hash. It starts with INITIAL_SLOTS slots; a key's probe starts
// at QC_HashBytes of the key's four bytes modulo the slot count and steps to
// the next slot (wrapping) past used slots of other keys. Before a new key is
// stored into a table whose count is above half its slots, the table grows
// to twice its slots plus one and re-inserts what it holds.
//
// The table owns copies of its records. Not synchronised.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Hash.h"
#include "QC_Types.h"

template <typename T>
class TVNO_TypeHashTable
{
public:
	enum : s32
	{
		INITIAL_SLOTS = 7,
	};

	TVNO_TypeHashTable() { PrivMakeSlots(mySlots, INITIAL_SLOTS); }

	// The record of aKey, or null.
	T* Find(u32 aKey)
	{
		const s32 index = PrivFindSlot(mySlots, aKey);
		return index >= 0 && mySlots[index].myUsedFlag ? &mySlots[index].myRecord : nullptr;
	}
	const T* Find(u32 aKey) const { return const_cast<TVNO_TypeHashTable*>(this)->Find(aKey); }

	// Stores a copy of aRecord under aKey; false (nothing changed) when the
	// key is present or the table cannot grow.
	[[nodiscard]] bool Insert(u32 aKey, const T& aRecord)
	{
		if (Find(aKey))
			return false;
		if (myCount > mySlots.Count() / 2 && !PrivGrow())
			return false;
		const s32 index = PrivFindSlot(mySlots, aKey);
		if (index < 0)
			return false;
		Slot& slot = mySlots[index];
		slot.myRecord = aRecord;
		slot.myKey = aKey;
		slot.myUsedFlag = true;
		++myCount;
		return true;
	}

	s32 Count() const { return myCount; }
	s32 GetNumSlots() const { return mySlots.Count(); }

private:
	struct Slot
	{
		T myRecord{};
		u32 myKey = 0;
		bool myUsedFlag = false;
	};

	static bool PrivMakeSlots(QC_GrowingArray<Slot>& someSlots, s32 aCount)
	{
		someSlots.Clear();
		return someSlots.Init(aCount, 0) && someSlots.SetSize(aCount);
	}

	// The slot that holds aKey or the free slot where it would go; -1 when
	// every slot holds another key.
	static s32 PrivFindSlot(const QC_GrowingArray<Slot>& someSlots, u32 aKey)
	{
		const s32 count = someSlots.Count();
		if (!count)
			return -1;
		const s32 start = s32(QC_HashBytes(&aKey, sizeof(aKey)) % u32(count));
		s32 index = start;
		do
		{
			const Slot& slot = someSlots[index];
			if (!slot.myUsedFlag || slot.myKey == aKey)
				return index;
			index = (index + 1) % count;
		} while (index != start);
		return -1;
	}

	bool PrivGrow()
	{
		QC_GrowingArray<Slot> grown;
		if (!PrivMakeSlots(grown, mySlots.Count() * 2 + 1))
			return false;
		for (const Slot& slot : mySlots)
		{
			if (slot.myUsedFlag)
				grown[PrivFindSlot(grown, slot.myKey)] = slot;
		}
		mySlots.Swap(grown);
		return true;
	}

	QC_GrowingArray<Slot> mySlots;
	s32 myCount = 0;
};
