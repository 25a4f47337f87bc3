// An open-addressing hash map with linear probing.
//
// A slot's home is the key's byte hash modulo the slot count. The table starts
// with 7 slots (or the owner's count, at least 3), grows to 2n + 1 slots when
// an insertion finds it more than half full, and shrinks to (n + 1) / 2 - 1
// slots (never below 3) when a removal leaves fewer than a fifth of the slots
// used. A removal repairs the probe chain in place, without tombstones.
//
// Keys are plain values compared with == and hashed over their bytes
// (integers, pointers, small records without padding), or C texts given as
// const char*: the map then keeps its own heap copy of each key, compares them
// case-sensitively and frees them when the entry goes. A null text key is
// taken as the empty text.
//
// The map owns its table (operator new) and the key copies; values are stored
// in the slots. Insertion and removal can move every entry: slot indices and
// value references are good only until the next GetOrAdd, RemoveAt, RemoveKey,
// RemoveValue, Clear or Rehash. Not synchronised: one thread at a time, or
// under the owner's lock.
#pragma once

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Types.h"

#include <type_traits>
#include <utility>

// How a key type is hashed, compared, stored and released.
template <typename K>
struct QC_HashMapKey
{
	static_assert(std::has_unique_object_representations_v<K>,
		"keys are hashed over their bytes: use integers, pointers or records without padding");

	static u32 Hash(const K& aKey) { return QC_HashBytes(&aKey, s32(sizeof(K))); }
	static bool Equal(const K& aStored, const K& aKey) { return aStored == aKey; }
	static K Store(const K& aKey) { return aKey; }
	static void Release(K&) {}
};

template <>
struct QC_HashMapKey<const char*>
{
	static u32 Hash(const char* aKey);
	static bool Equal(const char* aStored, const char* aKey);
	// A heap copy owned by the map (QC_CopyCString).
	static const char* Store(const char* aKey);
	static void Release(const char*& aStored);
};

template <typename K, typename V>
class QC_HashMap
{
public:
	static_assert(!std::is_same_v<K, char*>, "text keys are const char*");

	static constexpr u32 START_SIZE = 7;
	static constexpr u32 MIN_SIZE = 3;

	explicit QC_HashMap(u32 aSlotCount = START_SIZE)
	{
		if (aSlotCount < MIN_SIZE)
		{
			QC_ERROR("Hash map of %u slots raised to %u", aSlotCount, MIN_SIZE);
			aSlotCount = MIN_SIZE;
		}
		myTable = new Slot[aSlotCount];
		mySize = aSlotCount;
	}
	QC_HashMap(const QC_HashMap&) = delete;
	QC_HashMap& operator=(const QC_HashMap&) = delete;
	// A move hands the table and key copies over; the source is left empty
	// with a table of 3 slots.
	QC_HashMap(QC_HashMap&& aOther) noexcept
		: QC_HashMap(MIN_SIZE)
	{
		Swap(aOther);
	}
	QC_HashMap& operator=(QC_HashMap&& aOther) noexcept
	{
		if (this != &aOther)
		{
			Clear();
			Swap(aOther);
		}
		return *this;
	}
	~QC_HashMap()
	{
		PrivReleaseKeys();
		delete[] myTable;
	}

	void Swap(QC_HashMap& aOther) noexcept
	{
		std::swap(myTable, aOther.myTable);
		std::swap(mySize, aOther.mySize);
		std::swap(myCount, aOther.myCount);
	}

	// Used slots.
	u32 Count() const { return myCount; }
	// Slots in the table.
	u32 GetSize() const { return mySize; }

	// True with the key's slot when present; otherwise false with the free slot
	// where the key would go.
	[[nodiscard]] bool FindSlot(const K& aKey, u32& aSlotOut) const
	{
		const u32 start = Traits::Hash(aKey) % mySize;
		u32 index = start;
		while (myTable[index].myUsedFlag)
		{
			if (Traits::Equal(myTable[index].myKey, aKey))
			{
				aSlotOut = index;
				return true;
			}
			index = (index + 1) % mySize;
			if (index == start)
				break;
		}
		aSlotOut = index;
		return false;
	}

	[[nodiscard]] bool Find(const K& aKey, V& aValueOut) const
	{
		u32 slot;
		if (!FindSlot(aKey, slot))
			return false;
		aValueOut = myTable[slot].myValue;
		return true;
	}

	// The value of aKey, inserting the key (with a value-initialised value)
	// when absent.
	V& GetOrAdd(const K& aKey)
	{
		u32 slot;
		if (FindSlot(aKey, slot))
			return myTable[slot].myValue;
		if (myCount > mySize / 2)
		{
			PrivRehash(2 * mySize + 1);
			(void)FindSlot(aKey, slot);
		}
		Slot& entry = myTable[slot];
		entry.myUsedFlag = true;
		entry.myKey = Traits::Store(aKey);
		++myCount;
		return entry.myValue;
	}
	V& operator[](const K& aKey) { return GetOrAdd(aKey); }

	// Frees the used slot aSlot (as found by FindSlot); a free or unknown slot
	// is refused with an error line.
	void RemoveAt(u32 aSlot)
	{
		if (aSlot >= mySize || !myTable[aSlot].myUsedFlag)
		{
			QC_ERROR("No entry in hash slot %u of %u", aSlot, mySize);
			return;
		}
		--myCount;
		PrivFreeSlot(myTable[aSlot]);
		if (myCount < mySize / 5)
		{
			u32 size = (mySize + 1) / 2 - 1;
			PrivRehash(size > MIN_SIZE ? size : MIN_SIZE);
			return;
		}
		PrivRepairChain(aSlot);
	}
	// False when the key is absent.
	bool RemoveKey(const K& aKey)
	{
		u32 slot;
		if (!FindSlot(aKey, slot))
			return false;
		RemoveAt(slot);
		return true;
	}
	// Removes every entry whose value equals aValue; returns how many.
	u32 RemoveValue(const V& aValue)
	{
		u32 removed = 0;
		u32 index = 0;
		while (index < mySize)
		{
			if (myTable[index].myUsedFlag && myTable[index].myValue == aValue)
			{
				// The removal may move entries anywhere: look again from the start.
				RemoveAt(index);
				++removed;
				index = 0;
			}
			else
			{
				++index;
			}
		}
		return removed;
	}

	// Every slot free; a table of 7 or more slots is replaced by one of 3.
	void Clear()
	{
		PrivReleaseKeys();
		if (mySize >= START_SIZE)
		{
			delete[] myTable;
			myTable = new Slot[MIN_SIZE];
			mySize = MIN_SIZE;
		}
		else
		{
			for (u32 i = 0; i < mySize; ++i)
				PrivFreeSlot(myTable[i]);
		}
		myCount = 0;
	}

	// Moves every entry into a new table of aSlotCount slots. Refused (false)
	// below 3 slots or without room for every entry and a free slot.
	[[nodiscard]] bool Rehash(u32 aSlotCount)
	{
		if (aSlotCount < MIN_SIZE || aSlotCount <= myCount)
		{
			QC_ERROR("Hash map of %u entries cannot take %u slots", myCount, aSlotCount);
			return false;
		}
		PrivRehash(aSlotCount);
		return true;
	}

	// Slot-by-slot access, for walking the entries: for each slot below
	// GetSize() that IsUsed, read GetKey and GetValue. A slot index out of
	// range is refused with an error line and a scratch value.
	bool IsUsed(u32 aSlot) const { return aSlot < mySize && myTable[aSlot].myUsedFlag; }
	const K& GetKey(u32 aSlot) const
	{
		if (aSlot >= mySize)
			return PrivRefusedSlot(aSlot).myKey;
		return myTable[aSlot].myKey;
	}
	V& GetValue(u32 aSlot)
	{
		if (aSlot >= mySize)
			return PrivRefusedSlot(aSlot).myValue;
		return myTable[aSlot].myValue;
	}
	const V& GetValue(u32 aSlot) const
	{
		if (aSlot >= mySize)
			return PrivRefusedSlot(aSlot).myValue;
		return myTable[aSlot].myValue;
	}

private:
	typedef QC_HashMapKey<K> Traits;

	struct Slot
	{
		V myValue{};
		K myKey{};
		bool myUsedFlag = false;
	};

	static void PrivFreeSlot(Slot& aSlot)
	{
		if (aSlot.myUsedFlag)
			Traits::Release(aSlot.myKey);
		aSlot.myKey = K{};
		aSlot.myValue = V{};
		aSlot.myUsedFlag = false;
	}

	// Growth and shrinking always leave room for every entry and a free slot.
	void PrivRehash(u32 aSlotCount)
	{
		Slot* table = new Slot[aSlotCount];
		for (u32 i = 0; i < mySize; ++i)
		{
			Slot& from = myTable[i];
			if (!from.myUsedFlag)
				continue;
			u32 index = Traits::Hash(from.myKey) % aSlotCount;
			while (table[index].myUsedFlag)
				index = (index + 1) % aSlotCount;
			PrivMoveSlot(table[index], from);
		}
		delete[] myTable;
		myTable = table;
		mySize = aSlotCount;
	}

	// Takes over aFrom's key (and the copy it owns) and value; aFrom is left
	// free without releasing anything.
	static void PrivMoveSlot(Slot& aTo, Slot& aFrom)
	{
		aTo.myValue = std::move(aFrom.myValue);
		aTo.myKey = aFrom.myKey;
		aTo.myUsedFlag = true;
		aFrom.myKey = K{};
		aFrom.myValue = V{};
		aFrom.myUsedFlag = false;
	}

	// After aFreed was emptied: each entry of the chain that follows it moves
	// to the first free slot between its home and where it stands, so that a
	// probe from its home still reaches it.
	void PrivRepairChain(u32 aFreed)
	{
		for (u32 j = (aFreed + 1) % mySize; j != aFreed && myTable[j].myUsedFlag; j = (j + 1) % mySize)
		{
			for (u32 h = Traits::Hash(myTable[j].myKey) % mySize; h != j; h = (h + 1) % mySize)
			{
				if (!myTable[h].myUsedFlag)
				{
					PrivMoveSlot(myTable[h], myTable[j]);
					break;
				}
			}
		}
	}

	void PrivReleaseKeys()
	{
		for (u32 i = 0; i < mySize; ++i)
		{
			if (myTable[i].myUsedFlag)
				Traits::Release(myTable[i].myKey);
			myTable[i].myKey = K{};
			myTable[i].myUsedFlag = false;
		}
	}

	Slot& PrivRefusedSlot(u32 aSlot) const
	{
		QC_ERROR("Hash slot %u outside the table of %u", aSlot, mySize);
		static thread_local Slot ourScratch;
		ourScratch = Slot();
		return ourScratch;
	}

	Slot* myTable = nullptr;
	u32 mySize = 0;
	u32 myCount = 0;
};
