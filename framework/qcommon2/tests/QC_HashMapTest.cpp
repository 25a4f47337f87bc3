/*
 * Exercises an open-addressed hash map through its public calls: table sizes as keys come and go,
 * repair of probe chains after a removal, integer and text keys, and handing entries from one map
 * to another. The helpers pick keys that collide on purpose and read the table slot by slot, so
 * tests can check the layout as well as the lookups. A seeded random run compares the map with
 * std::unordered_map at every step. Each test builds its own maps, so expected sizes count from a
 * fresh table of 7 slots unless another size is passed.
 */
#include "QC_HashMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	// The slot a key goes to in an empty table of aSize slots.
	u32 HomeSlot(u32 aKey, u32 aSize)
	{
		// FindSlot returns false for an absent key but still stores the slot where the key would
		// go. Nothing can displace it in an empty table, so that slot is its home.
		QC_HashMap<u32, s32> empty(aSize);
		u32 slot = ~0u;
		EXPECT_FALSE(empty.FindSlot(aKey, slot));
		return slot;
	}

	// aCount keys, each different from those in anExcluded, whose home in a
	// table of aSize slots is aHome.
	std::vector<u32> KeysWithHome(u32 aHome, u32 aSize, s32 aCount, std::set<u32>& aTaken)
	{
		std::vector<u32> keys;
		// The search has no upper bound, so aHome must be a slot that some key really maps to in a
		// table of aSize.
		for (u32 key = 1; s32(keys.size()) < aCount; ++key)
		{
			if (!aTaken.count(key) && HomeSlot(key, aSize) == aHome)
			{
				keys.push_back(key);
				aTaken.insert(key);
			}
		}
		return keys;
	}

	template <typename K, typename V>
	std::multiset<K> UsedKeys(const QC_HashMap<K, V>& aMap)
	{
		// A multiset keeps repeats, so a key held by two slots shows up in a comparison.
		std::multiset<K> keys;
		for (u32 slot = 0; slot < aMap.GetSize(); ++slot)
		{
			if (aMap.IsUsed(slot))
				keys.insert(aMap.GetKey(slot));
		}
		return keys;
	}
}

TEST(QC_HashMap, StartsWithSevenSlotsOrTheOwnersCount)
{
	// Pairs of requested and resulting size. Requests below 3 are raised to 3, so even 0 gives a
	// usable table.
	const std::pair<u32, u32> cases[] = {{7, 7}, {31, 31}, {3, 3}, {2, 3}, {0, 3}};
	for (const auto& [requested, size] : cases)
	{
		QC_HashMap<u32, s32> map(requested);
		EXPECT_EQ(map.GetSize(), size) << "requested " << requested;
		EXPECT_EQ(map.Count(), 0u);
	}
	QC_HashMap<u32, s32> map;
	EXPECT_EQ(map.GetSize(), 7u);
}

TEST(QC_HashMap, GrowsToTwiceItsSizePlusOneWhenMoreThanHalfFull)
{
	// Pairs of key count and table size. The load is judged before a new key goes in: 4 keys in 7
	// slots are over half, yet the size stays 7 until the fifth key raises it to 2 * 7 + 1 = 15.
	// The ninth and seventeenth keys do the same at 15 and 31 slots.
	const std::pair<u32, u32> cases[] = {{4, 7}, {5, 15}, {8, 15}, {9, 31}, {17, 63}};
	for (const auto& [keys, size] : cases)
	{
		QC_HashMap<u32, u32> map;
		for (u32 key = 1; key <= keys; ++key)
			map[key] = key * 100;
		EXPECT_EQ(map.GetSize(), size) << keys << " keys";
		EXPECT_EQ(map.Count(), keys);
		for (u32 key = 1; key <= keys; ++key)
		{
			u32 value = 0;
			EXPECT_TRUE(map.Find(key, value)) << "key " << key;
			EXPECT_EQ(value, key * 100);
		}
	}
}

TEST(QC_HashMap, ShrinksWhenFewerThanAFifthOfTheSlotsAreUsed)
{
	QC_HashMap<u32, u32> map;
	for (u32 key = 1; key <= 5; ++key)
		map[key] = key;
	ASSERT_EQ(map.GetSize(), 15u);
	// The figures fit a limit of size / 5 in whole numbers. 15 / 5 = 3, so 3 entries stay and 2
	// shrink the table to 7; 7 / 5 = 1, so 1 entry stays and 0 shrinks it to 3.
	const u32 sizeAfterEachRemoval[] = {15, 15, 7, 7, 3};
	for (u32 key = 1; key <= 5; ++key)
	{
		ASSERT_TRUE(map.RemoveKey(key));
		EXPECT_EQ(map.GetSize(), sizeAfterEachRemoval[key - 1]) << "after removing key " << key;
		for (u32 other = key + 1; other <= 5; ++other)
		{
			u32 value = 0;
			EXPECT_TRUE(map.Find(other, value)) << "key " << other;
			EXPECT_EQ(value, other);
		}
	}
	EXPECT_EQ(map.Count(), 0u);
}

TEST(QC_HashMap, GetOrAddReturnsTheExistingEntry)
{
	QC_HashMap<u32, s32> map;
	map[4] = 40;
	map.GetOrAdd(4) += 2;
	EXPECT_EQ(map.Count(), 1u);
	s32 value = 0;
	ASSERT_TRUE(map.Find(4, value));
	EXPECT_EQ(value, 42);
	// An absent key is added with a zero value, whereas the failed Find below leaves the caller's
	// variable as it was.
	EXPECT_EQ(map.GetOrAdd(5), 0);
	EXPECT_FALSE(map.Find(6, value));
	EXPECT_EQ(value, 42);
}

TEST(QC_HashMap, RemovalRepairsTheProbeChainAcrossTheTableEnd)
{
	// Slots 29, 30, 0, 1 and 2 of a 31-slot table hold one chain: three keys
	// whose home is 29, one of home 30 and one of home 0, added in the order
	// a1 b a2 c a3 so that each is displaced by the ones before it.
	const u32 size = 31;
	std::set<u32> taken;
	const std::vector<u32> homeA = KeysWithHome(29, size, 3, taken);
	const u32 b = KeysWithHome(30, size, 1, taken)[0];
	const u32 c = KeysWithHome(0, size, 1, taken)[0];
	// Probing slot by slot, a1 stays at 29 and b at 30, a2 wraps round to 0, c is pushed from 0 to
	// 1, and a3 passes four used slots to reach 2.
	const std::vector<u32> chain = {homeA[0], b, homeA[1], c, homeA[2]};
	// These keys also stop the table from shrinking. One removal leaves 7 of 8 entries, not below
	// 31 / 5 = 6; the chain alone would drop to 4, and the rehash would hide the repair.
	const std::vector<u32> others = {KeysWithHome(10, size, 1, taken)[0], KeysWithHome(11, size, 1, taken)[0],
		KeysWithHome(15, size, 1, taken)[0]};

	for (std::size_t removed = 0; removed < chain.size(); ++removed)
	{
		QC_HashMap<u32, u32> map(size);
		for (u32 key : chain)
			map[key] = key + 1;
		for (u32 key : others)
			map[key] = key + 1;
		u32 slot = 0;
		ASSERT_TRUE(map.FindSlot(chain[4], slot));
		ASSERT_EQ(slot, 2u);

		ASSERT_TRUE(map.RemoveKey(chain[removed]));
		ASSERT_EQ(map.GetSize(), size);
		std::multiset<u32> expected(others.begin(), others.end());
		for (u32 key : chain)
		{
			u32 value = 0;
			bool presentFlag = key != chain[removed];
			EXPECT_EQ(map.Find(key, value), presentFlag) << "removed chain entry " << removed << ", key " << key;
			if (presentFlag)
			{
				EXPECT_EQ(value, key + 1);
				expected.insert(key);
			}
		}
		EXPECT_EQ(UsedKeys(map), expected) << "removed chain entry " << removed;
		EXPECT_EQ(map.Count(), u32(expected.size()));
	}
}

TEST(QC_HashMap, StaysConsistentThroughRandomInsertionsAndRemovals)
{
	// The fixed seed, with % applied to the raw engine output, gives the same sequence under every
	// standard library.
	std::mt19937 random(1234);
	QC_HashMap<u32, u32> map;
	std::unordered_map<u32, u32> reference;
	for (s32 step = 0; step < 20000; ++step)
	{
		u32 key = random() % 300;
		if (random() % 5 < 3)
		{
			map[key] = u32(step);
			reference[key] = u32(step);
		}
		else
		{
			EXPECT_EQ(map.RemoveKey(key), reference.erase(key) == 1) << "step " << step;
		}
		ASSERT_EQ(map.Count(), u32(reference.size())) << "step " << step;
		ASSERT_GT(map.GetSize(), map.Count());
		ASSERT_GE(map.GetSize(), 3u);
		// Every 250th step looks up all 300 possible keys, absent ones included; the cheaper size
		// checks above run at each step.
		if (step % 250 == 0)
		{
			for (u32 probe = 0; probe < 300; ++probe)
			{
				u32 value = 0;
				auto found = reference.find(probe);
				ASSERT_EQ(map.Find(probe, value), found != reference.end()) << "step " << step << ", key " << probe;
				if (found != reference.end())
				{
					ASSERT_EQ(value, found->second);
				}
			}
		}
	}
}

TEST(QC_HashMap, ClearLeavesThreeSlots)
{
	// Before Clear these counts give tables of 7, 7, 15 and 31 slots, so each case has to come
	// down to 3.
	const u32 keyCounts[] = {0, 2, 5, 9};
	for (u32 keys : keyCounts)
	{
		QC_HashMap<u32, u32> map;
		for (u32 key = 1; key <= keys; ++key)
			map[key] = key;
		map.Clear();
		EXPECT_EQ(map.GetSize(), 3u) << keys << " keys";
		EXPECT_EQ(map.Count(), 0u);
		u32 value;
		EXPECT_FALSE(map.Find(1, value));
		map.Clear();
		EXPECT_EQ(map.GetSize(), 3u);
		map[1] = 10;
		ASSERT_TRUE(map.Find(1, value));
		EXPECT_EQ(value, 10u);
	}
}

TEST(QC_HashMap, KeepsItsOwnCopiesOfTextKeys)
{
	QC_HashMap<const char*, s32> map;
	char text[16];
	std::strcpy(text, "alpha");
	map[text] = 1;
	// Reusing the buffer changes what the caller's pointer reads, so a map that had stored the
	// pointer would now hold "omega".
	std::strcpy(text, "omega");
	s32 value = 0;
	EXPECT_TRUE(map.Find("alpha", value));
	EXPECT_EQ(value, 1);
	EXPECT_FALSE(map.Find("omega", value));
	u32 slot = 0;
	ASSERT_TRUE(map.FindSlot("alpha", slot));
	// EXPECT_NE compares addresses here, while the EXPECT_STREQ after it compares characters.
	EXPECT_NE(map.GetKey(slot), text);
	EXPECT_STREQ(map.GetKey(slot), "alpha");
}

TEST(QC_HashMap, TextKeysCompareCaseSensitivelyAndNullIsEmpty)
{
	QC_HashMap<const char*, s32> map;
	map["Abc"] = 1;
	map["abc"] = 2;
	// A null key and "" share one entry, which is why the lookup of "" below finds 3.
	map[nullptr] = 3;
	EXPECT_EQ(map.Count(), 3u);
	s32 value = 0;
	ASSERT_TRUE(map.Find("", value));
	EXPECT_EQ(value, 3);
	ASSERT_TRUE(map.Find("Abc", value));
	EXPECT_EQ(value, 1);
	EXPECT_TRUE(map.RemoveKey("abc"));
	EXPECT_FALSE(map.Find("abc", value));
	EXPECT_TRUE(map.Find("Abc", value));
}

TEST(QC_HashMap, TextKeysSurviveGrowthShrinkingAndClear)
{
	QC_HashMap<const char*, std::string> map;
	// Each temporary string dies at the end of its statement, so the map needs its own copy of the
	// key. Forty keys take the table through 15, 31 and 63 to 127 slots, and the removals below
	// bring it down again.
	for (s32 i = 0; i < 40; ++i)
		map[std::to_string(i).c_str()] = "value " + std::to_string(i);
	for (s32 i = 0; i < 35; ++i)
		ASSERT_TRUE(map.RemoveKey(std::to_string(i).c_str()));
	EXPECT_LT(map.GetSize(), 63u);
	for (s32 i = 35; i < 40; ++i)
	{
		std::string value;
		ASSERT_TRUE(map.Find(std::to_string(i).c_str(), value));
		EXPECT_EQ(value, "value " + std::to_string(i));
	}
	map.Clear();
	std::string value;
	EXPECT_FALSE(map.Find("36", value));
	map["36"] = "again";
	ASSERT_TRUE(map.Find("36", value));
	EXPECT_EQ(value, "again");
}

TEST(QC_HashMap, TellsSixtyFourBitKeysApartByTheirHighHalf)
{
	QC_HashMap<u64, s32> map;
	// The first and third keys have the same low half, so cutting keys to 32 bits would merge them
	// and leave a count of 3.
	const u64 keys[] = {1, u64(1) << 32, (u64(1) << 32) | 1, ~u64(0)};
	for (s32 i = 0; i < 4; ++i)
		map[keys[i]] = i;
	EXPECT_EQ(map.Count(), 4u);
	for (s32 i = 0; i < 4; ++i)
	{
		s32 value = -1;
		ASSERT_TRUE(map.Find(keys[i], value));
		EXPECT_EQ(value, i);
	}
}

TEST(QC_HashMap, RemoveValueRemovesEveryEntryOfThatValue)
{
	s32 first = 0;
	s32 second = 0;
	QC_HashMap<const char*, s32*> map;
	const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
	// Both pointers lead to a zero, so only their addresses tell them apart: b, e and h get
	// &second, the other six &first.
	for (s32 i = 0; i < 9; ++i)
		map[names[i]] = i % 3 == 1 ? &second : &first;
	EXPECT_EQ(map.RemoveValue(&first), 6u);
	// Removing an entry can move another into the freed slot; a second call that returns 0 shows
	// that the first one skipped none.
	EXPECT_EQ(map.RemoveValue(&first), 0u);
	EXPECT_EQ(map.Count(), 3u);
	for (s32 i = 0; i < 9; ++i)
	{
		s32* value = nullptr;
		EXPECT_EQ(map.Find(names[i], value), i % 3 == 1) << names[i];
	}
}

TEST(QC_HashMap, WalkingTheSlotsVisitsEveryEntryOnce)
{
	QC_HashMap<u32, u32> map;
	std::multiset<u32> added;
	for (u32 key = 10; key < 30; key += 2)
	{
		map[key] = key * 2;
		added.insert(key);
	}
	EXPECT_EQ(UsedKeys(map), added);
	for (u32 slot = 0; slot < map.GetSize(); ++slot)
	{
		if (map.IsUsed(slot))
		{
			EXPECT_EQ(map.GetValue(slot), map.GetKey(slot) * 2);
		}
	}
	EXPECT_FALSE(map.IsUsed(map.GetSize()));
}

TEST(QC_HashMap, RefusesSlotsWithoutAnEntry)
{
	QC_HashMap<u32, u32> map;
	map[1] = 1;
	map[2] = 2;
	u32 freeSlot = 0;
	ASSERT_FALSE(map.FindSlot(3, freeSlot));
	map.RemoveAt(freeSlot);
	map.RemoveAt(map.GetSize());
	map.RemoveAt(~0u);
	EXPECT_EQ(map.Count(), 2u);
	EXPECT_EQ(map.GetValue(1000), 0u);
	// A write through an invalid slot must not stick: the next read gives 0 again.
	map.GetValue(1000) = 5;
	EXPECT_EQ(map.GetValue(1000), 0u);
	EXPECT_EQ(map.GetKey(1000), 0u);
	EXPECT_FALSE(map.RemoveKey(3));
	EXPECT_EQ(map.Count(), 2u);
}

TEST(QC_HashMap, RehashKeepsEveryEntryAndRefusesTooFewSlots)
{
	QC_HashMap<u32, std::string> map;
	for (u32 key = 1; key <= 4; ++key)
		map[key] = std::to_string(key);
	// Four entries need at least five slots, so 4 and 2 are refused and change nothing. An
	// accepted size is used exactly, even 5, which leaves the table more than half full. The last
	// case moves the entries from 101 slots down to 7.
	const std::pair<u32, bool> cases[] = {{4, false}, {2, false}, {5, true}, {101, true}, {7, true}};
	for (const auto& [size, result] : cases)
	{
		u32 before = map.GetSize();
		EXPECT_EQ(map.Rehash(size), result) << size << " slots";
		EXPECT_EQ(map.GetSize(), result ? size : before);
		EXPECT_EQ(map.Count(), 4u);
		for (u32 key = 1; key <= 4; ++key)
		{
			std::string value;
			ASSERT_TRUE(map.Find(key, value)) << size << " slots, key " << key;
			EXPECT_EQ(value, std::to_string(key));
		}
	}
}

TEST(QC_HashMap, MoveAndSwapHandTheEntriesOverAndLeaveAUsableMap)
{
	QC_HashMap<const char*, s32> source;
	source.GetOrAdd("alpha") = 1;
	source.GetOrAdd("beta") = 2;
	QC_HashMap<const char*, s32> taken(std::move(source));
	u32 slot = 0;
	ASSERT_TRUE(taken.FindSlot("beta", slot));
	EXPECT_EQ(taken.GetValue(slot), 2);
	EXPECT_EQ(source.Count(), 0u);
	EXPECT_FALSE(source.FindSlot("alpha", slot));
	source.GetOrAdd("gamma") = 3;

	QC_HashMap<const char*, s32> assigned;
	assigned.GetOrAdd("old") = 9;
	assigned = std::move(taken);
	EXPECT_EQ(assigned.Count(), 2u);
	EXPECT_FALSE(assigned.FindSlot("old", slot));

	// Here assigned holds alpha and beta, and source holds only the gamma added after it was moved
	// from.
	assigned.Swap(source);
	ASSERT_TRUE(assigned.FindSlot("gamma", slot));
	EXPECT_EQ(assigned.GetValue(slot), 3);
	ASSERT_TRUE(source.FindSlot("alpha", slot));
	EXPECT_EQ(source.GetValue(slot), 1);

	// Moving a map onto itself must keep its entries.
	QC_HashMap<const char*, s32>& alias = source;
	source = std::move(alias);
	EXPECT_EQ(source.Count(), 2u);
}
