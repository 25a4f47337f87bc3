/*
 * Checks the stable sort against std::stable_sort and the descending sort against a fixed result.
 * Records carry a key to sort by and a tag with their starting position; the comparison looks at
 * the key only, so a changed tag order reveals equal elements that swapped places. Different
 * record sizes and counts lead the sort through its different ways of merging.
 */
#include "QC_Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
	// A record whose tag shows where it started, padded to a chosen size so
	// that the merge buffer holds more or fewer of them.
	template <std::size_t PAD>
	struct PaddedRecord
	{
		// The only member the sort order looks at; the tag below merely records the starting
		// position.
		s32 myKey;
		s32 myTag;
		char myPad[PAD];
	};

	// The key range must be at least 1, as it is the divisor. A range smaller than the count
	// forces equal keys: 1000 records over 7 keys must repeat.
	template <std::size_t PAD>
	std::vector<PaddedRecord<PAD>> MakeRecords(s32 aCount, s32 aKeyRange, u32 aSeed)
	{
		std::mt19937 random(aSeed);
		std::vector<PaddedRecord<PAD>> records(aCount);
		for (s32 i = 0; i < aCount; ++i)
		{
			records[i].myKey = s32(random() % u32(aKeyRange));
			records[i].myTag = i;
		}
		return records;
	}

	template <std::size_t PAD>
	std::vector<std::pair<s32, s32>> KeysAndTags(const std::vector<PaddedRecord<PAD>>& aRecords)
	{
		std::vector<std::pair<s32, s32>> result;
		for (const PaddedRecord<PAD>& record : aRecords)
			result.push_back({record.myKey, record.myTag});
		return result;
	}

	template <std::size_t PAD>
	void ExpectSortsLikeAStableSort(s32 aCount, s32 aKeyRange, u32 aSeed)
	{
		auto byKey = [](const PaddedRecord<PAD>& a, const PaddedRecord<PAD>& b) { return a.myKey < b.myKey; };
		std::vector<PaddedRecord<PAD>> records = MakeRecords<PAD>(aCount, aKeyRange, aSeed);
		std::vector<PaddedRecord<PAD>> expected = records;
		std::stable_sort(expected.begin(), expected.end(), byKey);
		// Both sorts start from the same records, so keys and tags must agree at every position.
		// With a count of 0 this passes an empty range.
		QC_StableSort(records.data(), records.data() + records.size(), byKey);
		EXPECT_EQ(KeysAndTags(records), KeysAndTags(expected)) << aCount << " records of " << sizeof(PaddedRecord<PAD>) << " bytes, keys below " << aKeyRange;
	}
}

TEST(QC_StableSort, KeepsEqualElementsInTheirOrder)
{
	struct Case
	{
		s32 myCount;
		s32 myKeyRange;
	};
	const Case cases[] = {
		{0, 1}, {1, 1}, {2, 2}, {8, 3}, {9, 3}, {10, 4}, {17, 5}, {100, 10}, {1000, 7}, {1000, 100000}, {50000, 1000},
	};
	// Each case gets a seed of its own, fixed by its place in the table, so a failure can be
	// repeated.
	u32 seed = 1;
	for (const Case& c : cases)
		ExpectSortsLikeAStableSort<1>(c.myCount, c.myKeyRange, seed++);
}

TEST(QC_StableSort, MergesElementsTooLargeForTheBufferToHoldARun)
{
	// 8 KB records leave room for 16 in the buffer; records over 128 KB leave
	// none, so every merge cuts and rotates.
	ExpectSortsLikeAStableSort<8192>(300, 20, 5);
	ExpectSortsLikeAStableSort<140000>(40, 6, 6);
}

TEST(QC_StableSort, HandlesPresortedAndReversedRanges)
{
	auto less = [](s32 a, s32 b) { return a < b; };
	for (s32 count : {8, 9, 100, 5000})
	{
		std::vector<s32> ascending(count);
		for (s32 i = 0; i < count; ++i)
			ascending[i] = i;
		std::vector<s32> values = ascending;
		QC_StableSort(values.data(), values.data() + count, less);
		EXPECT_EQ(values, ascending) << count;
		// The range is now sorted, so reversing it gives strictly falling values, the opposite
		// extreme of the first call.
		std::reverse(values.begin(), values.end());
		QC_StableSort(values.data(), values.data() + count, less);
		EXPECT_EQ(values, ascending) << count;
	}
}

TEST(QC_StableSort, MovesElementsThatOwnMemory)
{
	std::vector<std::string> texts;
	for (s32 i = 0; i < 300; ++i)
		texts.push_back(std::string(20 + i % 7, char('a' + (i * 37) % 26)) + std::to_string(i));
	std::vector<std::string> expected = texts;
	auto byFirstLetter = [](const std::string& a, const std::string& b) { return a[0] < b[0]; };
	std::stable_sort(expected.begin(), expected.end(), byFirstLetter);
	QC_StableSort(texts.data(), texts.data() + texts.size(), byFirstLetter);
	EXPECT_EQ(texts, expected);
}

TEST(QC_SortDescending, PutsTheLastInOrderFirst)
{
	// The elements are pointers, so the comparison has to look at the values behind them;
	// comparing the pointers would order by address.
	auto less = [](const s32* a, const s32* b) { return *a < *b; };
	s32 values[] = {3, 9, 1, 7, 5};
	std::vector<const s32*> pointers;
	for (const s32& value : values)
		pointers.push_back(&value);
	QC_SortDescending(pointers.data(), pointers.data() + pointers.size(), less);
	std::vector<s32> order;
	for (const s32* pointer : pointers)
		order.push_back(*pointer);
	EXPECT_EQ(order, (std::vector<s32>{9, 7, 5, 3, 1}));

	// Empty ranges must be accepted, including a null one. The element type is spelled out in the
	// second call because it cannot be deduced from nullptr.
	QC_SortDescending(pointers.data(), pointers.data(), less);
	QC_SortDescending<const s32*>(nullptr, nullptr, less);
}
