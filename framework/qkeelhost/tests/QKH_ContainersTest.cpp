#include "QKH_HashTable.h"
#include "QKH_HybridArray.h"
#include "QKH_StandardHashHelper.h"

#include "LogCapture.h"
#include "PythonReference.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
	template <s32 N>
	std::vector<s32> Items(QKH_HybridArray<s32, N>& anArray)
	{
		return std::vector<s32>(anArray.GetBuffer(), anArray.GetBuffer() + anArray.Count());
	}

	QKH_HybridArray<s32, 4> MakeArray(std::initializer_list<s32> aItems)
	{
		QKH_HybridArray<s32, 4> array;
		for (s32 item : aItems)
			array.Add(item);
		return array;
	}

	std::vector<u8> HexBytes(const std::string& aHex)
	{
		std::vector<u8> bytes;
		if (aHex == "-")
			return bytes;
		for (std::size_t i = 0; i + 1 < aHex.size(); i += 2)
			bytes.push_back(u8(std::stoul(aHex.substr(i, 2), nullptr, 16)));
		return bytes;
	}
}

TEST(QKH_HybridArray, RemovalsKeepOrderOrFillFromTheEndAsAsked)
{
	struct Case
	{
		const char* myName;
		void (*myOperation)(QKH_IArray<s32>&);
		std::vector<s32> myExpected;
	};
	const Case cases[] = {
		{"RemoveAtIndex keeps order", [](QKH_IArray<s32>& a) { a.RemoveAtIndex(1); }, {1, 3, 4, 5}},
		{"Remove of the first equal item", [](QKH_IArray<s32>& a) { a.Remove(3); }, {1, 2, 4, 5}},
		{"Remove of a missing item", [](QKH_IArray<s32>& a) { a.Remove(9); }, {1, 2, 3, 4, 5}},
		{"RemoveCyclicAtIndex takes the last", [](QKH_IArray<s32>& a) { a.RemoveCyclicAtIndex(1); }, {1, 5, 3, 4}},
		{"RemoveCyclic of the last item", [](QKH_IArray<s32>& a) { a.RemoveCyclic(5); }, {1, 2, 3, 4}},
		{"RemoveFirst two", [](QKH_IArray<s32>& a) { a.RemoveFirst(2); }, {3, 4, 5}},
		{"RemoveFirst more than held empties", [](QKH_IArray<s32>& a) { a.RemoveFirst(7); }, {}},
		{"Truncate to three", [](QKH_IArray<s32>& a) { a.Truncate(3); }, {1, 2, 3}},
		{"Truncate past the count", [](QKH_IArray<s32>& a) { a.Truncate(9); }, {1, 2, 3, 4, 5}},
		{"RemoveAll", [](QKH_IArray<s32>& a) { a.RemoveAll(); }, {}},
		{"Pop", [](QKH_IArray<s32>& a) { EXPECT_EQ(a.Pop(), 5); }, {1, 2, 3, 4}},
	};
	for (const Case& c : cases)
	{
		QKH_HybridArray<s32, 4> array = MakeArray({1, 2, 3, 4, 5});
		c.myOperation(array);
		EXPECT_EQ(Items(array), c.myExpected) << c.myName;
	}
}

TEST(QKH_HybridArray, GrowsToTwiceItsRoomInOrderAndAddsUniqueItemsOnce)
{
	QKH_HybridArray<s32, 4> array = MakeArray({10, 11, 12, 13});
	EXPECT_EQ(array.Capacity(), 4);
	EXPECT_EQ(array.Add(14), 4);
	EXPECT_EQ(array.Capacity(), 8);
	EXPECT_EQ(Items(array), (std::vector<s32>{10, 11, 12, 13, 14}));
	EXPECT_EQ(array.AddUnique(12), -1);
	EXPECT_EQ(array.AddUnique(15), 5);
	EXPECT_EQ(array.Find(15), 5);
	EXPECT_EQ(array.Find(99), -1);
}

TEST(QKH_HybridArray, OutOfBoundsRemovalsAndPopOnEmptyAreReportedAndChangeNothing)
{
	LogCapture log;
	QKH_HybridArray<s32, 4> array = MakeArray({1, 2});
	array.RemoveAtIndex(2);
	array.RemoveCyclicAtIndex(-1);
	EXPECT_EQ(Items(array), (std::vector<s32>{1, 2}));
	EXPECT_EQ(log.CountContaining("Assert failed (array out of bounds, index > myCount)"), 2);
	array.RemoveAll();
	EXPECT_EQ(array.Pop(), 0);
	EXPECT_EQ(log.CountContaining("Assert failed (no elements in array)"), 1);
}

TEST(QKH_StandardHashHelper, TextHashesOfAAreTheDocumentedOnes)
{
	EXPECT_EQ(QKH_StandardHashHelper::Hash1("a"), 177604u);
	EXPECT_EQ(QKH_StandardHashHelper::Hash2("a"), 97u);
}

TEST(QKH_StandardHashHelper, HashesMatchTheIndependentScript)
{
	PythonResult result = RunPythonReference("keelhost_reference.py", {"hashes"});
	ASSERT_EQ(result.myExitCode, 0) << result.myOutput;
	std::istringstream lines(result.myOutput);
	std::string kind;
	s32 checked = 0;
	while (lines >> kind)
	{
		std::string key;
		u32 hash1 = 0;
		u32 hash2 = 0;
		lines >> key >> hash1 >> hash2;
		if (kind == "text")
		{
			std::vector<u8> bytes = HexBytes(key);
			std::string text(bytes.begin(), bytes.end());
			EXPECT_EQ(QKH_StandardHashHelper::Hash1(text.c_str()), hash1) << "text " << key;
			EXPECT_EQ(QKH_StandardHashHelper::Hash2(text.c_str()), hash2) << "text " << key;
		}
		else
		{
			u32 value = u32(std::stoul(key));
			EXPECT_EQ(QKH_StandardHashHelper::Hash1(value), hash1) << "int " << key;
			EXPECT_EQ(QKH_StandardHashHelper::Hash2(value), hash2) << "int " << key;
		}
		++checked;
	}
	EXPECT_GE(checked, 20) << result.myOutput;
}

TEST(QKH_HashTable, HundredKeysGrowTheTableAndAreEachFoundOnce)
{
	QKH_HashTable<const char*, s32> table(32);
	EXPECT_EQ(table.GetSlotsPerTable(), 16u);
	for (s32 i = 0; i < 100; ++i)
	{
		std::string key = "key" + std::to_string(i);
		table.Set(key.c_str(), i);
	}
	EXPECT_EQ(table.Count(), 100u);
	EXPECT_GT(table.GetCapacity(), 32u);
	for (s32 i = 0; i < 100; ++i)
	{
		std::string key = "key" + std::to_string(i);
		s32 value = -1;
		EXPECT_TRUE(table.Get(key.c_str(), value)) << key;
		EXPECT_EQ(value, i) << key;
	}
	std::vector<s32> seen(100, 0);
	QKH_HashTable<const char*, s32>::Iterator it(table);
	while (it.Next())
		++seen[it.GetValue()];
	EXPECT_EQ(seen, std::vector<s32>(100, 1));
}

TEST(QKH_HashTable, SetOverwritesRemoveDropsAndAMissingKeyChangesNothing)
{
	QKH_HashTable<u16, s32> table(0);
	EXPECT_EQ(table.GetCapacity(), 32u);
	table.Set(3, 30);
	table.Set(9, 90);
	table.Set(3, 33);
	EXPECT_EQ(table.Count(), 2u);
	table.Remove(7);
	EXPECT_EQ(table.Count(), 2u);
	table.Remove(9);
	EXPECT_EQ(table.Count(), 1u);
	EXPECT_FALSE(table.HasKey(9));
	s32 value = 0;
	EXPECT_TRUE(table.Get(3, value));
	EXPECT_EQ(value, 33);
}

TEST(QKH_HashTable, KeepsItsOwnCopyOfTextKeysAndListsTableOneBeforeTableTwo)
{
	QKH_HashTable<const char*, s32> table(32);
	char name[] = "alpha";
	table.Set(name, 1);
	name[0] = 'A';
	EXPECT_TRUE(table.HasKey("alpha"));
	EXPECT_FALSE(table.HasKey("Alpha"));

	// Two keys with the same table-1 slot: the second pushes the first into
	// table 2, so the listing names the second first.
	QKH_HashTable<u16, s32> numbers(32);
	const u32 slots = numbers.GetSlotsPerTable();
	u16 first = 1;
	u16 second = 2;
	while (QKH_StandardHashHelper::Hash1(second) % slots != QKH_StandardHashHelper::Hash1(first) % slots)
		++second;
	numbers.Set(first, 1);
	numbers.Set(second, 2);
	std::vector<u16> order;
	QKH_HashTable<u16, s32>::Iterator it(numbers);
	while (it.Next())
		order.push_back(it.GetKey());
	EXPECT_EQ(order, (std::vector<u16>{second, first}));
}
