/*
 * Checks an array that keeps its first N elements inside the object and moves to a heap buffer
 * when they no longer fit. The tests follow the capacity and the address of the data to tell which
 * storage is in use, and run the array through adding, truncating, copying, moving and swapping in
 * both states. Where ownership matters they use QC_TrackedElement, whose static live and copy
 * counters are shared between tests; such tests therefore record the counters first and compare
 * differences.
 */
#include "QC_HybridArray.h"

#include "QC_TrackedElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	template <typename T, s32 N>
	std::vector<T> Contents(const QC_HybridArray<T, N>& anArray)
	{
		return std::vector<T>(anArray.GetData(), anArray.GetData() + anArray.Count());
	}

	template <typename T, s32 N>
	bool IsInline(const QC_HybridArray<T, N>& anArray)
	{
		// Data within the object's own bytes is inline, anything else is on the heap. Casting to
		// char pointers lets the range be measured in bytes.
		const char* data = reinterpret_cast<const char*>(anArray.GetData());
		const char* object = reinterpret_cast<const char*>(&anArray);
		return data >= object && data < object + sizeof(anArray);
	}
}

TEST(QC_HybridArray, KeepsNElementsInlineThenDoublesOnTheHeap)
{
	QC_HybridArray<s32, 4> array;
	// The fifth add leaves the inline room and doubles 4 to 8, and the ninth doubles 8 to 16.
	const s32 capacityAfterEachAdd[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
	for (s32 i = 0; i < 9; ++i)
	{
		ASSERT_TRUE(array.Add(i));
		EXPECT_EQ(array.Capacity(), capacityAfterEachAdd[i]) << "add " << i + 1;
		EXPECT_EQ(IsInline(array), i < 4) << "add " << i + 1;
	}
	EXPECT_EQ(Contents(array), (std::vector<s32>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(QC_HybridArray, WithoutInlineRoomStartsTheHeapAtTwo)
{
	// Doubling a capacity of 0 would stay at 0, so the first heap buffer needs a size of its own.
	QC_HybridArray<char, 0> array;
	EXPECT_EQ(array.Capacity(), 0);
	ASSERT_TRUE(array.Add('a'));
	EXPECT_EQ(array.Capacity(), 2);
	ASSERT_TRUE(array.Add('b'));
	ASSERT_TRUE(array.Add('c'));
	EXPECT_EQ(array.Capacity(), 4);
	EXPECT_EQ(Contents(array), (std::vector<char>{'a', 'b', 'c'}));
}

TEST(QC_HybridArray, IndexOutsideTheArrayIsRefusedWithoutTouchingIt)
{
	QC_HybridArray<s32, 2> array;
	ASSERT_TRUE(array.Add(5));
	// Index 1 lies within the inline room of 2 but past the single element, so the bound is
	// Count() and not Capacity(). The write of 99 is dropped, and reading the same index gives 0.
	for (s32 index : {-1, 1, 2})
	{
		array[index] = 99;
		EXPECT_EQ(array[index], 0) << "index " << index;
	}
	EXPECT_EQ(Contents(array), (std::vector<s32>{5}));
	EXPECT_EQ(array[0], 5);
}

TEST(QC_HybridArray, AddingItsOwnElementWhileSpillingCopiesTheRightValue)
{
	QC_HybridArray<std::string, 1> array;
	ASSERT_TRUE(array.Add("an element long enough to own heap memory"));
	// The argument refers into the storage that this add replaces, since the room grows from 1 to
	// 2 here and from 2 to 4 on the next line. The new element must be built before the old ones
	// are moved or destroyed.
	ASSERT_TRUE(array.Add(array[0]));
	ASSERT_TRUE(array.Add(array[1]));
	EXPECT_EQ(Contents(array), (std::vector<std::string>(3, "an element long enough to own heap memory")));
}

TEST(QC_HybridArray, RemoveFirstInOrderShiftsDownAndIgnoresAnEmptyArray)
{
	QC_HybridArray<s32, 2> array;
	array.RemoveFirstInOrder();
	EXPECT_EQ(array.Count(), 0);
	for (s32 value : {1, 2, 3})
		ASSERT_TRUE(array.Add(value));
	array.RemoveFirstInOrder();
	EXPECT_EQ(Contents(array), (std::vector<s32>{2, 3}));
}

TEST(QC_HybridArray, TruncateDestroysTheTailAndKeepsTheRoom)
{
	const s32 liveBefore = QC_TrackedElement::ourLiveCount;
	{
		// The inner block ends the array's life before the last check, so that check also covers
		// the destructor.
		QC_HybridArray<QC_TrackedElement, 2> array;
		for (s32 value : {1, 2, 3})
			ASSERT_TRUE(array.Add(QC_TrackedElement(value)));
		// A count above the current one changes nothing, and the negative one further down acts as
		// 0. The capacity stays at the 4 reached by the third add.
		array.Truncate(5);
		EXPECT_EQ(array.Count(), 3);
		array.Truncate(1);
		EXPECT_EQ(array.Count(), 1);
		EXPECT_EQ(array[0].myValue, 1);
		EXPECT_EQ(array.Capacity(), 4);
		EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore + 1);
		array.Truncate(-1);
		EXPECT_EQ(array.Count(), 0);
		EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);
	}
	EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);
}

TEST(QC_HybridArray, AssignmentTakesTheSourcesRoomOnlyWhenItLacksRoom)
{
	struct Case
	{
		s32 myDestinationCount;
		s32 mySourceCount;
		s32 myCapacity;
	};
	// Destination count, source count and resulting capacity. With 1 <- 5 the room of 4 is too
	// small, so the source's 8 is taken; with 9 <- 5 the destination already has 16 and keeps it,
	// as it does for an empty source.
	const Case cases[] = {
		{0, 3, 4},
		{1, 5, 8},
		{9, 5, 16},
		{5, 9, 16},
		{9, 0, 16},
	};
	for (const Case& c : cases)
	{
		QC_HybridArray<std::string, 4> destination;
		QC_HybridArray<std::string, 4> source;
		for (s32 i = 0; i < c.myDestinationCount; ++i)
			ASSERT_TRUE(destination.Add("old"));
		for (s32 i = 0; i < c.mySourceCount; ++i)
			ASSERT_TRUE(source.Add(std::to_string(i)));
		destination = source;
		EXPECT_EQ(destination.Capacity(), c.myCapacity) << c.myDestinationCount << " <- " << c.mySourceCount;
		EXPECT_EQ(Contents(destination), Contents(source)) << c.myDestinationCount << " <- " << c.mySourceCount;
	}
}

TEST(QC_HybridArray, CopiesOwnTheirElements)
{
	const s32 liveBefore = QC_TrackedElement::ourLiveCount;
	{
		QC_HybridArray<QC_TrackedElement, 2> source;
		for (s32 i = 0; i < 5; ++i)
			ASSERT_TRUE(source.Add(QC_TrackedElement(i)));
		QC_HybridArray<QC_TrackedElement, 2> copy(source);
		copy[0] = QC_TrackedElement(50);
		EXPECT_EQ(source[0].myValue, 0);
		EXPECT_NE(copy.GetData(), source.GetData());
		// Self-assignment must not destroy the elements before copying them; five in each array
		// make the ten live ones expected below.
		copy = copy;
		EXPECT_EQ(copy.Count(), 5);
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 10);
		for (s32 i = 0; i < copy.Count(); ++i)
			EXPECT_TRUE(copy.GetData()[i].IsIntact()) << "element " << i;
	}
	EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);
}

TEST(QC_HybridArray, MoveHandsAHeapBufferOverAndMovesInlineElements)
{
	const s32 liveBefore = QC_TrackedElement::ourLiveCount;
	const s32 copiesBefore = QC_TrackedElement::ourCopyCount;
	{
		QC_HybridArray<QC_TrackedElement, 2> spilled;
		for (s32 i = 0; i < 5; ++i)
			ASSERT_TRUE(spilled.Add(QC_TrackedElement(i)));
		const QC_TrackedElement* buffer = spilled.GetData();
		QC_HybridArray<QC_TrackedElement, 2> taken(std::move(spilled));
		// The same address shows that the heap buffer changed owner without any element being
		// moved.
		EXPECT_EQ(taken.GetData(), buffer);
		EXPECT_EQ(taken.Count(), 5);
		EXPECT_EQ(spilled.Count(), 0);
		EXPECT_EQ(spilled.Capacity(), 2);

		QC_HybridArray<QC_TrackedElement, 2> small;
		ASSERT_TRUE(small.Add(QC_TrackedElement(40)));
		// Inline elements cannot change owner by pointer, so this one is moved across. The target
		// gives up its heap buffer and returns to the inline capacity of 2.
		taken = std::move(small);
		ASSERT_EQ(taken.Count(), 1);
		EXPECT_EQ(taken[0].myValue, 40);
		EXPECT_TRUE(taken[0].IsIntact());
		EXPECT_EQ(taken.Capacity(), 2);

		for (s32 i = 0; i < 3; ++i)
			ASSERT_TRUE(spilled.Add(QC_TrackedElement(i)));
		EXPECT_EQ(spilled.Count(), 3);
		// One element in taken and three in spilled; the one moved out of small no longer counts
		// as live.
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 4);
	}
	EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);
	// The adds number 5 + 1 + 3 = 9. Growing the buffer and moving arrays must therefore not copy,
	// or the difference would be larger.
	EXPECT_EQ(QC_TrackedElement::ourCopyCount - copiesBefore, 9) << "only the Add calls copy";
}

TEST(QC_HybridArray, SwapAndRangeLoopsWorkAcrossInlineAndHeapStorage)
{
	QC_HybridArray<s32, 2> inlineArray;
	ASSERT_TRUE(inlineArray.Add(1));
	QC_HybridArray<s32, 2> heapArray;
	for (s32 i = 10; i < 14; ++i)
		ASSERT_TRUE(heapArray.Add(i));
	inlineArray.Swap(heapArray);
	std::vector<s32> seen;
	for (s32 value : inlineArray)
		seen.push_back(value);
	EXPECT_EQ(seen, (std::vector<s32>{10, 11, 12, 13}));
	EXPECT_EQ(Contents(heapArray), (std::vector<s32>{1}));

	// Swapping or moving an array onto itself must leave its element in place.
	QC_HybridArray<s32, 2>& alias = heapArray;
	heapArray.Swap(alias);
	heapArray = std::move(alias);
	EXPECT_EQ(Contents(heapArray), (std::vector<s32>{1}));
}
