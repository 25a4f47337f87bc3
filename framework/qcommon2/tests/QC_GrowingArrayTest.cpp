/*
 * Checks how QC_GrowingArray grows, inserts, removes, copies, moves and indexes, mostly by
 * comparing its contents with a std::vector. Table tests build a fresh array for each row, so rows
 * do not affect one another. Element lifetime is followed through static counters of live, copied
 * and deleted objects; these outlast a single test, so a test compares them with a starting value
 * or clears them first. The last test looks at where buffers lie when temporary memory is on.
 */
#include "QC_GrowingArray.h"

#include "QC_TrackedElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// An empty array has a null data pointer and count 0, which makes an empty range and so an
	// empty vector.
	template <typename T>
	std::vector<T> Contents(const QC_GrowingArray<T>& anArray)
	{
		return std::vector<T>(anArray.GetData(), anArray.GetData() + anArray.Count());
	}

	// The capacity equals the number of values, so the array comes back full and the next Add or
	// InsertAt has to grow it by aStep. The checks are EXPECT because gtest's ASSERT macros need a
	// function returning void.
	QC_GrowingArray<s32> MakeArray(std::initializer_list<s32> aValues, s32 aStep = 4)
	{
		QC_GrowingArray<s32> array;
		EXPECT_TRUE(array.Init(s32(aValues.size()), aStep));
		for (s32 value : aValues)
			EXPECT_TRUE(array.Add(value));
		return array;
	}

	// The tag tells records with equal keys apart, which makes their order visible.
	struct Record
	{
		u32 myKey;
		s32 myTag;
	};

	u32 KeyOf(const Record& aRecord) { return aRecord.myKey; }
}

// Capacity rises by the fixed step and only when an Add finds no room: from 4 with step 4, the
// fifth Add gives 8 and the ninth 12. Capacity 0 works too, the first Add giving one step.
TEST(QC_GrowingArray, GrowsByItsStepWhenFull)
{
	struct Case
	{
		s32 myCapacity;
		s32 myStep;
		std::vector<s32> myCapacityAfterEachAdd;
	};
	const Case cases[] = {
		{4, 4, {4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 16}},
		{16, 1, {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 17, 18}},
		{1, 1, {1, 2, 3, 4}},
		{0, 5, {5, 5, 5, 5, 5, 10}},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<s32> array;
		ASSERT_TRUE(array.Init(c.myCapacity, c.myStep));
		for (std::size_t i = 0; i < c.myCapacityAfterEachAdd.size(); ++i)
		{
			ASSERT_TRUE(array.Add(s32(i)));
			EXPECT_EQ(array.Capacity(), c.myCapacityAfterEachAdd[i]) << "start " << c.myCapacity << " step " << c.myStep << " add " << i + 1;
		}
		for (s32 i = 0; i < array.Count(); ++i)
			EXPECT_EQ(array[i], i);
	}
}

// Step 0 makes the capacity fixed. A refused Add or InsertAt must leave elements and capacity as
// they were, without shifting anything first.
TEST(QC_GrowingArray, WithoutStepCannotGrowAndKeepsItsContents)
{
	QC_GrowingArray<s32> array;
	ASSERT_TRUE(array.Init(2, 0));
	EXPECT_TRUE(array.Add(7));
	EXPECT_TRUE(array.Add(8));
	EXPECT_FALSE(array.Add(9));
	EXPECT_FALSE(array.InsertAt(0, 9));
	EXPECT_EQ(Contents(array), (std::vector<s32>{7, 8}));
	EXPECT_EQ(array.Capacity(), 2);

	// Without Init the step is 0 as well, so the first Add is refused and no buffer is allocated.
	QC_GrowingArray<s32> uninitialised;
	EXPECT_FALSE(uninitialised.Add(1));
	EXPECT_EQ(uninitialised.Count(), 0);
	EXPECT_EQ(uninitialised.GetData(), nullptr);
}

TEST(QC_GrowingArray, DefaultArrayIsEmptyWithTheElementWiseFlagSet)
{
	QC_GrowingArray<s32> array;
	EXPECT_EQ(array.Count(), 0);
	EXPECT_EQ(array.Capacity(), 0);
	EXPECT_EQ(array.GetGrowStep(), 0);
	EXPECT_TRUE(array.GetElementWiseFlag());
}

// Init does not empty the array. The requested capacity 2 is below the five elements held, so the
// capacity stays 5 while the step and flag are replaced.
TEST(QC_GrowingArray, InitKeepsElementsAlreadyHeld)
{
	QC_GrowingArray<s32> array = MakeArray({1, 2, 3, 4, 5});
	EXPECT_TRUE(array.Init(2, 3, false));
	EXPECT_EQ(array.Capacity(), 5);
	EXPECT_EQ(array.GetGrowStep(), 3);
	EXPECT_FALSE(array.GetElementWiseFlag());
	EXPECT_EQ(Contents(array), (std::vector<s32>{1, 2, 3, 4, 5}));
}

// A request below the count stops at the count, so 2 gives 5. Zero is the exception that drops the
// elements and frees the buffer, and a negative request changes nothing. The return value is the
// resulting capacity.
TEST(QC_GrowingArray, ResizeNeverDropsElementsAndZeroEmpties)
{
	struct Case
	{
		s32 myRequest;
		s32 myCapacity;
		s32 myCount;
	};
	const Case cases[] = {
		{2, 5, 5},
		{5, 5, 5},
		{20, 20, 5},
		{0, 0, 0},
		{-1, 8, 5},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<s32> array = MakeArray({1, 2, 3, 4, 5});
		// Spare room is needed here: with capacity 8 and five elements, shrinking to the count can
		// be told from doing nothing.
		array.Reserve(8);
		EXPECT_EQ(array.Resize(c.myRequest), c.myCapacity) << "request " << c.myRequest;
		EXPECT_EQ(array.Capacity(), c.myCapacity);
		ASSERT_EQ(array.Count(), c.myCount);
		for (s32 i = 0; i < array.Count(); ++i)
			EXPECT_EQ(array[i], i + 1);
		if (c.myRequest == 0)
		{
			EXPECT_EQ(array.GetData(), nullptr);
		}
	}
}

// Reserve takes the number as it is and does not round up to a step: 7, not 3 + 10.
TEST(QC_GrowingArray, ReserveGrowsExactlyAndNeverShrinks)
{
	QC_GrowingArray<s32> array = MakeArray({1, 2, 3}, 10);
	array.Reserve(7);
	EXPECT_EQ(array.Capacity(), 7);
	array.Reserve(4);
	EXPECT_EQ(array.Capacity(), 7);
	EXPECT_EQ(Contents(array), (std::vector<s32>{1, 2, 3}));
}

// The step survives Clear, so the next Add can allocate again, with a capacity of one step.
TEST(QC_GrowingArray, ClearFreesTheBufferAndTheStepStillGrowsIt)
{
	QC_GrowingArray<s32> array = MakeArray({1, 2, 3}, 2);
	array.Clear();
	EXPECT_EQ(array.Count(), 0);
	EXPECT_EQ(array.Capacity(), 0);
	EXPECT_EQ(array.GetData(), nullptr);
	EXPECT_TRUE(array.Add(4));
	EXPECT_EQ(array.Capacity(), 2);
	EXPECT_EQ(Contents(array), (std::vector<s32>{4}));
}

TEST(QC_GrowingArray, RemoveAtIndexKeepsOrderAndRefusesOutsideTheArray)
{
	struct Case
	{
		s32 myIndex;
		bool myResult;
		std::vector<s32> myContents;
	};
	const Case cases[] = {
		{0, true, {2, 3, 4}},
		{2, true, {1, 2, 4}},
		{3, true, {1, 2, 3}},
		{4, false, {1, 2, 3, 4}},
		{-1, false, {1, 2, 3, 4}},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<s32> array = MakeArray({1, 2, 3, 4});
		EXPECT_EQ(array.RemoveAtIndex(c.myIndex), c.myResult) << "index " << c.myIndex;
		EXPECT_EQ(Contents(array), c.myContents) << "index " << c.myIndex;
	}
}

// RemoveCyclic fills the gap with the last element, so {1, 2, 3, 2, 5} without its first 2 becomes
// {1, 5, 3, 2}. RemoveInOrder shifts the rest down instead. Both remove one match and leave later
// equal values.
TEST(QC_GrowingArray, RemovesByValue)
{
	struct Case
	{
		const char* myName;
		bool (QC_GrowingArray<s32>::*myRemove)(const s32&);
		s32 myValue;
		bool myResult;
		std::vector<s32> myContents;
	};
	const Case cases[] = {
		{"cyclic middle", &QC_GrowingArray<s32>::RemoveCyclic, 2, true, {1, 5, 3, 2}},
		{"cyclic last", &QC_GrowingArray<s32>::RemoveCyclic, 5, true, {1, 2, 3, 2}},
		{"cyclic absent", &QC_GrowingArray<s32>::RemoveCyclic, 9, false, {1, 2, 3, 2, 5}},
		{"in order first match", &QC_GrowingArray<s32>::RemoveInOrder, 2, true, {1, 3, 2, 5}},
		{"in order absent", &QC_GrowingArray<s32>::RemoveInOrder, 9, false, {1, 2, 3, 2, 5}},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<s32> array = MakeArray({1, 2, 3, 2, 5});
		EXPECT_EQ((array.*c.myRemove)(c.myValue), c.myResult) << c.myName;
		EXPECT_EQ(Contents(array), c.myContents) << c.myName;
	}
}

// Removing as many as the array holds empties it; asking for more is refused whole, not cut to the
// count.
TEST(QC_GrowingArray, RemoveFirstTakesTheLeadingElementsOrRefusesTooMany)
{
	struct Case
	{
		s32 myNumber;
		bool myResult;
		std::vector<std::string> myContents;
	};
	const Case cases[] = {
		{0, true, {"a", "b", "c", "d"}},
		{1, true, {"b", "c", "d"}},
		{3, true, {"d"}},
		{4, true, {}},
		{5, false, {"a", "b", "c", "d"}},
		{-1, false, {"a", "b", "c", "d"}},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<std::string> array;
		ASSERT_TRUE(array.Init(4));
		for (const char* text : {"a", "b", "c", "d"})
			ASSERT_TRUE(array.Add(text));
		EXPECT_EQ(array.RemoveFirst(c.myNumber), c.myResult) << "n " << c.myNumber;
		EXPECT_EQ(Contents(array), c.myContents) << "n " << c.myNumber;
	}
}

TEST(QC_GrowingArray, RemoveFirstInOrderShiftsDownAndIgnoresAnEmptyArray)
{
	QC_GrowingArray<s32> array = MakeArray({1, 2, 3});
	array.RemoveFirstInOrder();
	EXPECT_EQ(Contents(array), (std::vector<s32>{2, 3}));
	QC_GrowingArray<s32> empty;
	empty.RemoveFirstInOrder();
	EXPECT_EQ(empty.Count(), 0);
}

// An index equal to the count is allowed and appends. The array starts full with step 1, so a
// successful insert has to grow and shift in the same call.
TEST(QC_GrowingArray, InsertAtShiftsUpAndRefusesOutsideTheArray)
{
	struct Case
	{
		s32 myIndex;
		bool myResult;
		std::vector<s32> myContents;
	};
	const Case cases[] = {
		{0, true, {9, 1, 2, 3}},
		{1, true, {1, 9, 2, 3}},
		{3, true, {1, 2, 3, 9}},
		{4, false, {1, 2, 3}},
		{-1, false, {1, 2, 3}},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<s32> array = MakeArray({1, 2, 3}, 1);
		EXPECT_EQ(array.InsertAt(c.myIndex, 9), c.myResult) << "index " << c.myIndex;
		EXPECT_EQ(Contents(array), c.myContents) << "index " << c.myIndex;
	}
	QC_GrowingArray<s32> array = MakeArray({2});
	EXPECT_TRUE(array.InsertFirst(1));
	EXPECT_EQ(Contents(array), (std::vector<s32>{1, 2}));
}

// Add receives a reference into the array's own buffer. The array is full at that point, so
// growing replaces the buffer the reference points into, and the value must be taken before the
// old elements go. The long string makes a stale read more likely to show.
TEST(QC_GrowingArray, AddingItsOwnElementWhileGrowingCopiesTheRightValue)
{
	QC_GrowingArray<std::string> array;
	ASSERT_TRUE(array.Init(2, 2));
	ASSERT_TRUE(array.Add("first element, long enough to live on the heap"));
	ASSERT_TRUE(array.Add("second"));
	ASSERT_TRUE(array.Add(array[0]));
	ASSERT_TRUE(array.Add("fourth"));
	// The array is full again at four elements, so here the source element is affected by both the
	// growth and the shift.
	ASSERT_TRUE(array.InsertAt(0, array[3]));
	EXPECT_EQ(Contents(array), (std::vector<std::string>{"fourth", "first element, long enough to live on the heap", "second",
		"first element, long enough to live on the heap", "fourth"}));
}

// Comparison uses the element's own equality, so "Alpha" is new. The result -1 means absent and
// impossible to add, here because step 0 prevents growth.
TEST(QC_GrowingArray, AddUniqueReturnsTheIndexOfAnEqualElementAndChangesNothing)
{
	QC_GrowingArray<std::string> array;
	ASSERT_TRUE(array.Init(2, 2));
	EXPECT_EQ(array.AddUnique("alpha"), 0);
	EXPECT_EQ(array.AddUnique("beta"), 1);
	EXPECT_EQ(array.AddUnique("alpha"), 0);
	EXPECT_EQ(array.AddUnique("Alpha"), 2);
	EXPECT_EQ(array.Count(), 3);

	QC_GrowingArray<s32> full;
	ASSERT_TRUE(full.Init(1, 0));
	EXPECT_EQ(full.AddUnique(1), 0);
	EXPECT_EQ(full.AddUnique(2), -1);
}

TEST(QC_GrowingArray, AddIfRoomNeverGrows)
{
	QC_GrowingArray<s32> array;
	ASSERT_TRUE(array.Init(1, 8));
	EXPECT_TRUE(array.AddIfRoom(1));
	EXPECT_FALSE(array.AddIfRoom(2));
	EXPECT_EQ(array.Capacity(), 1);
	EXPECT_EQ(Contents(array), (std::vector<s32>{1}));
}

// Writing through a refused index must reach neither the array nor the next refused read: after
// storing 99 the same index still reads 0. A const array and one without a buffer answer 0 too.
TEST(QC_GrowingArray, IndexOutsideTheArrayIsRefusedWithoutTouchingIt)
{
	QC_GrowingArray<s32> array = MakeArray({1, 2});
	for (s32 index : {-1, 2, 1000})
	{
		array[index] = 99;
		EXPECT_EQ(array[index], 0) << "index " << index;
	}
	const QC_GrowingArray<s32>& constArray = array;
	EXPECT_EQ(constArray[2], 0);
	EXPECT_EQ(Contents(array), (std::vector<s32>{1, 2}));

	QC_GrowingArray<s32> empty;
	EXPECT_EQ(empty[0], 0);
}

TEST(QC_GrowingArray, CopyTakesTheSourcesStepAndFlagAndOwnsItsElements)
{
	QC_GrowingArray<std::string> source;
	ASSERT_TRUE(source.Init(4, 3, true));
	ASSERT_TRUE(source.Add("one"));
	ASSERT_TRUE(source.Add("two"));

	// The destination starts with a different capacity, step and flag, so the checks can tell that
	// the source's values replaced them and that capacity 10 was not kept.
	QC_GrowingArray<std::string> destination;
	ASSERT_TRUE(destination.Init(10, 1, false));
	ASSERT_TRUE(destination.Add("old"));
	destination = source;
	EXPECT_TRUE(destination.GetElementWiseFlag());
	EXPECT_EQ(destination.GetGrowStep(), 3);
	EXPECT_EQ(destination.Capacity(), 4);
	EXPECT_EQ(Contents(destination), (std::vector<std::string>{"one", "two"}));

	destination[0] = "changed";
	EXPECT_EQ(source[0], "one");

	QC_GrowingArray<std::string> constructed(source);
	EXPECT_EQ(Contents(constructed), (std::vector<std::string>{"one", "two"}));
	EXPECT_NE(constructed.GetData(), source.GetData());

	// Assigning through the alias is self-assignment, which must not free the elements before
	// copying them.
	QC_GrowingArray<std::string>& alias = destination;
	destination = alias;
	EXPECT_EQ(Contents(destination), (std::vector<std::string>{"changed", "two"}));

	QC_GrowingArray<s32> empty;
	QC_GrowingArray<s32> filled = MakeArray({1});
	filled = empty;
	EXPECT_EQ(filled.Count(), 0);
	EXPECT_EQ(filled.GetData(), nullptr);
}

// After the ten Adds and one insert there are eleven elements. RemoveAtIndex and RemoveCyclic take
// one each and RemoveFirst two, which leaves seven.
TEST(QC_GrowingArray, ElementsAreConstructedMovedAndDestroyedAsObjects)
{
	const s32 liveBefore = QC_TrackedElement::ourLiveCount;
	{
		QC_GrowingArray<QC_TrackedElement> array;
		ASSERT_TRUE(array.Init(2, 3));
		for (s32 i = 0; i < 10; ++i)
			ASSERT_TRUE(array.Add(QC_TrackedElement(i)));
		ASSERT_TRUE(array.InsertAt(4, QC_TrackedElement(100)));
		ASSERT_TRUE(array.RemoveAtIndex(0));
		ASSERT_TRUE(array.RemoveCyclic(QC_TrackedElement(5)));
		ASSERT_TRUE(array.RemoveFirst(2));
		array.Reserve(40);
		// Spare capacity must hold no constructed elements: 40 slots are reserved, but only as
		// many objects live as the count says.
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, array.Count());
		for (s32 i = 0; i < array.Count(); ++i)
			EXPECT_TRUE(array.GetData()[i].IsIntact()) << "element " << i;

		// Growing the size constructs default elements with value 0; shrinking it destroys the
		// surplus at once.
		ASSERT_TRUE(array.SetSize(12));
		EXPECT_EQ(array.GetData()[11].myValue, 0);
		ASSERT_TRUE(array.SetSize(3));
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 3);
		QC_GrowingArray<QC_TrackedElement> copy(array);
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 6);
		copy.Clear();
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 3);
	}
	EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);
}

// Growing goes exactly to the requested size, 5, and not to 4 plus the step. Shrinking keeps the
// capacity, even at size 0, where Resize would free the buffer.
TEST(QC_GrowingArray, SetSizeChangesTheCount)
{
	struct Case
	{
		s32 mySize;
		bool myResult;
		s32 myCapacity;
		std::vector<s32> myContents;
	};
	const Case cases[] = {
		{5, true, 5, {1, 2, 3, 0, 0}},
		{3, true, 4, {1, 2, 3}},
		{1, true, 4, {1}},
		{0, true, 4, {}},
		{-1, false, 4, {1, 2, 3}},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<s32> array = MakeArray({1, 2, 3});
		array.Reserve(4);
		EXPECT_EQ(array.SetSize(c.mySize), c.myResult) << "size " << c.mySize;
		EXPECT_EQ(array.Capacity(), c.myCapacity) << "size " << c.mySize;
		EXPECT_EQ(Contents(array), c.myContents) << "size " << c.mySize;
	}
}

// Inserting behind equal keys keeps them in order of arrival, so the three records with key 5 stay
// in tag order 0, 2, 5.
TEST(QC_GrowingArray, SortedInsertGoesAfterEqualKeysAndLowerBoundFindsTheFirst)
{
	QC_GrowingArray<Record> array;
	ASSERT_TRUE(array.Init(2, 2));
	const Record inserts[] = {{5, 0}, {1, 1}, {5, 2}, {3, 3}, {9, 4}, {5, 5}, {0, 6}};
	for (const Record& record : inserts)
		ASSERT_TRUE(array.InsertSorted(record, KeyOf));
	std::vector<std::pair<u32, s32>> order;
	for (s32 i = 0; i < array.Count(); ++i)
		order.push_back({array[i].myKey, array[i].myTag});
	EXPECT_EQ(order, (std::vector<std::pair<u32, s32>>{{0, 6}, {1, 1}, {3, 3}, {5, 0}, {5, 2}, {5, 5}, {9, 4}}));

	// Unlike std::lower_bound, a missing key gives -1 and not the place where it would go: 2 gives
	// -1 although it would fit between 1 and 3.
	const std::pair<u32, s32> lookups[] = {{0, 0}, {3, 2}, {5, 3}, {9, 6}, {2, -1}, {4, -1}, {10, -1}};
	for (const auto& [key, index] : lookups)
		EXPECT_EQ(array.LowerBound(key, KeyOf), index) << "key " << key;

	QC_GrowingArray<Record> empty;
	EXPECT_EQ(empty.LowerBound(1u, KeyOf), -1);
}

// The null entry is passed over and leaves no id. DeleteAll empties the array but keeps its
// buffer, whereas Clear frees it.
TEST(QC_GrowingArray, DeleteAllDeletesFromTheLastAndKeepsTheBuffer)
{
	QC_TrackedObject::ourDeletedIds.clear();
	QC_GrowingArray<QC_TrackedObjectBase*> array;
	ASSERT_TRUE(array.Init(4, 4));
	ASSERT_TRUE(array.Add(new QC_TrackedObject(1)));
	ASSERT_TRUE(array.Add(nullptr));
	ASSERT_TRUE(array.Add(new QC_TrackedObject(3)));
	array.DeleteAll();
	EXPECT_EQ(QC_TrackedObject::ourDeletedIds, (std::vector<s32>{3, 1}));
	EXPECT_EQ(array.Count(), 0);
	EXPECT_EQ(array.Capacity(), 4);
	EXPECT_NE(array.GetData(), nullptr);
}

TEST(QC_GrowingArray, GrowingAnArrayOfArraysMovesTheInnerArraysWithoutCopyingElements)
{
	typedef QC_GrowingArray<QC_TrackedElement> Inner;
	QC_GrowingArray<Inner> outer;
	// Starting at capacity 1 with step 1, the outer array must grow on every Add after the first,
	// moving the inner arrays again and again.
	ASSERT_TRUE(outer.Init(1, 1));
	std::vector<const QC_TrackedElement*> innerBuffers;
	// Taken before the inner arrays are filled, so adding a temporary element must also move it
	// and not copy it.
	const s32 copiesBefore = QC_TrackedElement::ourCopyCount;
	for (s32 i = 0; i < 6; ++i)
	{
		Inner inner;
		ASSERT_TRUE(inner.Init(3, 3));
		for (s32 value = 0; value < 3; ++value)
			ASSERT_TRUE(inner.Add(QC_TrackedElement(10 * i + value)));
		innerBuffers.push_back(inner.GetData());
		ASSERT_TRUE(outer.Add(std::move(inner)));
		EXPECT_EQ(inner.Count(), 0);
	}
	outer.Reserve(50);
	EXPECT_EQ(QC_TrackedElement::ourCopyCount, copiesBefore) << "inner elements were copied";
	for (s32 i = 0; i < outer.Count(); ++i)
	{
		EXPECT_EQ(outer[i].GetData(), innerBuffers[i]) << "inner array " << i << " got a new buffer";
		ASSERT_EQ(outer[i].Count(), 3);
		EXPECT_EQ(outer[i][2].myValue, 10 * i + 2);
		EXPECT_TRUE(outer[i][2].IsIntact());
	}
}

// An equal data pointer shows that the buffer itself changed hands. The source keeps its step of
// 5, without which the later Add on it would be refused.
TEST(QC_GrowingArray, MoveHandsTheBufferOverAndLeavesAnEmptyArrayThatStillGrows)
{
	QC_GrowingArray<std::string> source;
	ASSERT_TRUE(source.Init(2, 5, true));
	ASSERT_TRUE(source.Add("one"));
	ASSERT_TRUE(source.Add("two"));
	const std::string* buffer = source.GetData();

	QC_GrowingArray<std::string> constructed(std::move(source));
	EXPECT_EQ(constructed.GetData(), buffer);
	EXPECT_EQ(Contents(constructed), (std::vector<std::string>{"one", "two"}));
	EXPECT_EQ(constructed.GetGrowStep(), 5);

	EXPECT_EQ(source.Count(), 0);
	EXPECT_EQ(source.Capacity(), 0);
	EXPECT_EQ(source.GetGrowStep(), 5);
	ASSERT_TRUE(source.Add("again"));
	EXPECT_EQ(Contents(source), (std::vector<std::string>{"again"}));

	QC_GrowingArray<std::string> assigned;
	ASSERT_TRUE(assigned.Init(4, 1));
	ASSERT_TRUE(assigned.Add("old"));
	assigned = std::move(constructed);
	EXPECT_EQ(assigned.GetData(), buffer);
	EXPECT_EQ(Contents(assigned), (std::vector<std::string>{"one", "two"}));
	EXPECT_EQ(constructed.Count(), 0);
	ASSERT_TRUE(constructed.Add("three"));
	EXPECT_EQ(constructed.Count(), 1);
}

TEST(QC_GrowingArray, SwapExchangesContentsAndSteps)
{
	QC_GrowingArray<s32> first = MakeArray({1, 2, 3}, 2);
	QC_GrowingArray<s32> second = MakeArray({9}, 7);
	first.Swap(second);
	EXPECT_EQ(Contents(first), (std::vector<s32>{9}));
	EXPECT_EQ(first.GetGrowStep(), 7);
	EXPECT_EQ(Contents(second), (std::vector<s32>{1, 2, 3}));
	EXPECT_EQ(second.GetGrowStep(), 2);

	QC_GrowingArray<s32> empty;
	first.Swap(empty);
	EXPECT_EQ(first.Count(), 0);
	EXPECT_EQ(Contents(empty), (std::vector<s32>{9}));
}

TEST(QC_GrowingArray, MovingOrSwappingAnArrayWithItselfKeepsItsContents)
{
	QC_GrowingArray<std::string> array;
	ASSERT_TRUE(array.Init(2, 2));
	ASSERT_TRUE(array.Add("kept"));
	// The alias makes both operations act on one object. Releasing the old buffer before taking
	// the new one would lose the contents here.
	QC_GrowingArray<std::string>& alias = array;
	array = std::move(alias);
	EXPECT_EQ(Contents(array), (std::vector<std::string>{"kept"}));
	array.Swap(alias);
	EXPECT_EQ(Contents(array), (std::vector<std::string>{"kept"}));
}

TEST(QC_GrowingArray, RangeLoopsVisitEveryElementInOrder)
{
	QC_GrowingArray<s32> array = MakeArray({1, 2, 3});
	for (s32& value : array)
		value *= 10;
	const QC_GrowingArray<s32>& constArray = array;
	std::vector<s32> seen;
	for (s32 value : constArray)
		seen.push_back(value);
	EXPECT_EQ(seen, (std::vector<s32>{10, 20, 30}));

	QC_GrowingArray<s32> empty;
	for (s32 value : empty)
		ADD_FAILURE() << "an empty array visited " << value;
}

// With temporary memory on, an array on the stack takes its buffer from the
// thread's arena; an array that outlives the frame must never end up holding
// that buffer.
TEST(QC_GrowingArray, AnArenaBufferIsNeverHandedToAnArrayOutsideTemporaryMemory)
{
	QC_EnableTempMemory();
	if (QC_IsHeapMode())
		GTEST_SKIP() << "no arena in heap mode";
	QC_GrowingArray<QC_TrackedElement> local;
	ASSERT_TRUE(local.Init(4, 4));
	for (s32 i = 0; i < 3; ++i)
		ASSERT_TRUE(local.Add(QC_TrackedElement(i)));
	ASSERT_TRUE(QC_IsInTempArena(local.GetData()));

	// The new object is on the heap and may outlive the arena's memory, so this move cannot simply
	// pass the pointer on. The elements have to move into a buffer outside the arena, and the
	// source ends empty as after an ordinary move.
	auto* kept = new QC_GrowingArray<QC_TrackedElement>(std::move(local));
	EXPECT_FALSE(QC_IsInTempArena(kept->GetData()));
	ASSERT_EQ(kept->Count(), 3);
	EXPECT_EQ((*kept)[2].myValue, 2);
	EXPECT_TRUE((*kept)[2].IsIntact());
	EXPECT_EQ(local.Count(), 0);

	ASSERT_TRUE(local.Add(QC_TrackedElement(7)));
	ASSERT_TRUE(QC_IsInTempArena(local.GetData()));
	// Now one buffer is in the arena and the other is not, so exchanging pointers would give kept
	// an arena buffer. The contents must still change places: kept gets the single 7 and local the
	// three elements.
	kept->Swap(local);
	EXPECT_FALSE(QC_IsInTempArena(kept->GetData()));
	ASSERT_EQ(kept->Count(), 1);
	EXPECT_EQ((*kept)[0].myValue, 7);
	ASSERT_EQ(local.Count(), 3);
	EXPECT_EQ(local[0].myValue, 0);
	delete kept;
}
