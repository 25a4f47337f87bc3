// The Keelhost library's map: an interface (QKH_IMap) and a two-table cuckoo
// hash table (QKH_HashTable). It holds the statistics contexts and values and
// the console commands.
//
// The framework's QC_HashMap is not used: the library's tables probe exactly
// two slots per key and list their entries in slot order (table 1, then
// table 2), an order the console's statistics listing hands to peers.
//
// A key lives in its table-1 slot (hash 1 mod slots) or its table-2 slot
// (hash 2 mod slots); lookups look at exactly those two. Set places a new
// entry in table 1, moving the occupant to its table-2 slot, whose occupant
// in turn goes back to table 1, up to 100 passes; after that the capacity
// doubles and every entry is placed again. The hash functions, key equality
// and key copies come from HashHelper (QKH_StandardHashHelper.h); text keys
// are copied into the table. Values are stored as given and never deleted by
// the table (Dummy, the value disposer, does nothing).
//
// Not synchronised: the owner's lock guards it.
#pragma once

#include "QKH_StandardHashHelper.h"

#include "QC_Types.h"

#include <utility>
#include <vector>

template <typename K, typename V>
class QKH_IMap
{
public:
	virtual ~QKH_IMap() {}
	virtual void Set(const K& aKey, const V& aValue) = 0;
	virtual void Remove(const K& aKey) = 0;
	// False (aValueOut untouched) when the key is absent.
	virtual bool Get(const K& aKey, V& aValueOut) const = 0;
};

// Disposes of nothing: the table never deletes its values.
template <typename V>
struct QKH_StandardDummy
{
	static void Dispose(V&) {}
};

template <typename K, typename V, typename Dummy = QKH_StandardDummy<V>, typename HashHelper = QKH_StandardHashHelper>
class QKH_HashTable : public QKH_IMap<K, V>
{
	// One slot: the table's copy of the key, the value, both hashes.
	struct Slot
	{
		K myKey{};
		V myValue{};
		u32 myHash1 = 0;
		u32 myHash2 = 0;
		bool myEmptyFlag = true;
	};

public:
	static constexpr u32 DEFAULT_CAPACITY = 32;
	static constexpr u32 MAX_PASSES = 100;

	// Capacity 0 means 32. Slots per table are half the given capacity; the
	// capacity is then rounded up to a power of two.
	explicit QKH_HashTable(u32 aCapacity = DEFAULT_CAPACITY)
	{
		if (aCapacity == 0)
			aCapacity = DEFAULT_CAPACITY;
		mySlotsPerTable = aCapacity / 2 > 0 ? aCapacity / 2 : 1;
		myCapacity = PrivRoundUpToPowerOfTwo(aCapacity);
		myTable1.assign(mySlotsPerTable, Slot());
		myTable2.assign(mySlotsPerTable, Slot());
	}
	QKH_HashTable(const QKH_HashTable&) = delete;
	QKH_HashTable& operator=(const QKH_HashTable&) = delete;
	~QKH_HashTable() override
	{
		for (std::vector<Slot>* table : {&myTable1, &myTable2})
		{
			for (Slot& slot : *table)
			{
				if (!slot.myEmptyFlag)
					HashHelper::Free(slot.myKey);
			}
		}
	}

	void Set(const K& aKey, const V& aValue) override
	{
		if (Slot* slot = PrivFind(aKey))
		{
			slot->myValue = aValue;
			return;
		}
		Slot entry;
		entry.myKey = HashHelper::Copy(aKey);
		entry.myValue = aValue;
		entry.myHash1 = HashHelper::Hash1(aKey);
		entry.myHash2 = HashHelper::Hash2(aKey);
		entry.myEmptyFlag = false;
		while (!PrivPlace(entry))
			PrivGrow(entry);
		++myCount;
	}

	void Remove(const K& aKey) override
	{
		if (myTable1.empty())
			return;
		Slot& first = myTable1[HashHelper::Hash1(aKey) % mySlotsPerTable];
		if (!first.myEmptyFlag && HashHelper::Equal(first.myKey, aKey))
		{
			PrivEmpty(first);
			--myCount;
			--myCountInTable1;
		}
		Slot& second = myTable2[HashHelper::Hash2(aKey) % mySlotsPerTable];
		if (!second.myEmptyFlag && HashHelper::Equal(second.myKey, aKey))
		{
			PrivEmpty(second);
			--myCount;
			--myCountInTable2;
		}
	}

	bool Get(const K& aKey, V& aValueOut) const override
	{
		const Slot* slot = const_cast<QKH_HashTable*>(this)->PrivFind(aKey);
		if (!slot)
			return false;
		aValueOut = slot->myValue;
		return true;
	}

	bool HasKey(const K& aKey) const { return const_cast<QKH_HashTable*>(this)->PrivFind(aKey) != nullptr; }
	u32 Count() const { return myCount; }
	u32 GetCapacity() const { return myCapacity; }
	u32 GetSlotsPerTable() const { return mySlotsPerTable; }

	// Walks the occupied slots of table 1 in slot order, then those of table
	// 2. Good until the table next changes.
	class Iterator
	{
	public:
		explicit Iterator(const QKH_HashTable& aTable) : myTable(&aTable) {}
		// Steps to the next entry; false past the last.
		bool Next()
		{
			const u32 slots = myTable->mySlotsPerTable;
			while (++myPosition < 2 * slots)
			{
				if (!PrivSlot().myEmptyFlag)
					return true;
			}
			return false;
		}
		const K& GetKey() const { return PrivSlot().myKey; }
		const V& GetValue() const { return PrivSlot().myValue; }

	private:
		const Slot& PrivSlot() const
		{
			const u32 slots = myTable->mySlotsPerTable;
			return myPosition < slots ? myTable->myTable1[myPosition] : myTable->myTable2[myPosition - slots];
		}

		const QKH_HashTable* myTable;
		u32 myPosition = ~0u;
	};

private:
	static u32 PrivRoundUpToPowerOfTwo(u32 aValue)
	{
		if ((aValue & (aValue - 1)) == 0)
			return aValue;
		u32 highest = 1;
		while (aValue >>= 1)
			highest <<= 1;
		return highest << 1;
	}

	Slot* PrivFind(const K& aKey)
	{
		Slot& first = myTable1[HashHelper::Hash1(aKey) % mySlotsPerTable];
		if (!first.myEmptyFlag && HashHelper::Equal(first.myKey, aKey))
			return &first;
		Slot& second = myTable2[HashHelper::Hash2(aKey) % mySlotsPerTable];
		if (!second.myEmptyFlag && HashHelper::Equal(second.myKey, aKey))
			return &second;
		return nullptr;
	}

	void PrivEmpty(Slot& aSlot)
	{
		HashHelper::Free(aSlot.myKey);
		Dummy::Dispose(aSlot.myValue);
		aSlot = Slot();
	}

	// Up to MAX_PASSES of the cuckoo walk. True once every entry has a slot;
	// false with the entry still homeless carried in anEntry.
	bool PrivPlace(Slot& anEntry)
	{
		for (u32 pass = 0; pass < MAX_PASSES; ++pass)
		{
			Slot& first = myTable1[anEntry.myHash1 % mySlotsPerTable];
			std::swap(first, anEntry);
			if (anEntry.myEmptyFlag)
			{
				++myCountInTable1;
				return true;
			}
			Slot& second = myTable2[anEntry.myHash2 % mySlotsPerTable];
			std::swap(second, anEntry);
			if (anEntry.myEmptyFlag)
			{
				++myCountInTable2;
				return true;
			}
		}
		return false;
	}

	// Doubles the capacity and places every entry again (table 1, then table
	// 2, in slot order), doubling once more while one finds no slot.
	// anEntry, the entry carried out of the last walk, is placed by the
	// caller afterwards.
	void PrivGrow(Slot& anEntry)
	{
		std::vector<Slot> entries;
		for (std::vector<Slot>* table : {&myTable1, &myTable2})
		{
			for (Slot& slot : *table)
			{
				if (!slot.myEmptyFlag)
					entries.push_back(std::move(slot));
			}
		}
		bool placedFlag = false;
		while (!placedFlag)
		{
			myCapacity *= 2;
			mySlotsPerTable = myCapacity / 2;
			myTable1.assign(mySlotsPerTable, Slot());
			myTable2.assign(mySlotsPerTable, Slot());
			myCountInTable1 = 0;
			myCountInTable2 = 0;
			placedFlag = true;
			for (std::size_t i = 0; i < entries.size() && placedFlag; ++i)
			{
				Slot carried = entries[i];
				if (!PrivPlace(carried))
				{
					// Start over with the tables' entries, this one and the rest.
					std::vector<Slot> again;
					for (std::vector<Slot>* table : {&myTable1, &myTable2})
					{
						for (Slot& slot : *table)
						{
							if (!slot.myEmptyFlag)
								again.push_back(std::move(slot));
						}
					}
					again.push_back(std::move(carried));
					for (std::size_t j = i + 1; j < entries.size(); ++j)
						again.push_back(std::move(entries[j]));
					entries = std::move(again);
					placedFlag = false;
				}
			}
		}
		(void)anEntry;
	}

	std::vector<Slot> myTable1;
	std::vector<Slot> myTable2;
	u32 mySlotsPerTable = 0;
	u32 myCapacity = 0;
	u32 myCount = 0;
	u32 myCountInTable1 = 0;
	u32 myCountInTable2 = 0;
};
