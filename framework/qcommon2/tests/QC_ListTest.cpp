/*
 * Exercises a doubly linked list, its iterator and a stack built in the same style. Fill appends
 * items, an operation follows, and Contents reads the list back while checking the links in both
 * directions. The iterator cases fix when a walk counts as ended, which matters to loops that
 * remove items as they go. Lifetime cases compare static counters of the tracked helper classes,
 * and the last ones follow the nodes through moves, swaps and temporary memory.
 */
#include "QC_List.h"

#include "QC_TrackedElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// The items from head to tail, checking every backward link on the way.
	template <typename T>
	std::vector<T> Contents(const QC_List<T>& aList)
	{
		// Each node's backward link must name the node just visited, and the head's must be null.
		// After the loop previous is the last node, or null for an empty list, and so must equal
		// the tail.
		std::vector<T> items;
		const QC_ListNode<T>* previous = nullptr;
		for (const QC_ListNode<T>* node = aList.GetHead(); node; node = node->myNext)
		{
			EXPECT_EQ(node->myPrevious, previous);
			items.push_back(node->myItem);
			previous = node;
		}
		EXPECT_EQ(aList.GetTail(), previous);
		EXPECT_EQ(aList.Count(), s32(items.size()));
		return items;
	}

	// Appends without clearing, so a list that already holds items keeps them in front.
	void Fill(QC_List<s32>& aList, std::initializer_list<s32> anItems)
	{
		for (s32 item : anItems)
			aList.AddLast(item);
	}
}

TEST(QC_List, AddsAtEitherEnd)
{
	QC_List<s32> list;
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.GetHead(), nullptr);
	EXPECT_EQ(list.GetTail(), nullptr);
	list.AddFirst(2);
	list.AddFirst(1);
	list.AddLast(3);
	EXPECT_EQ(Contents(list), (std::vector<s32>{1, 2, 3}));

	QC_List<s32> tailFirst;
	// The first node added through AddLast must become the head as well as the tail.
	tailFirst.AddLast(1);
	EXPECT_EQ(tailFirst.GetHead(), tailFirst.GetTail());
	EXPECT_EQ(Contents(tailFirst), (std::vector<s32>{1}));
}

TEST(QC_List, RemovesNodesAndKeepsBothEndsLinked)
{
	struct Case
	{
		const char* myName;
		std::vector<s32> myItems;
		// The lambdas capture nothing, so they convert to plain function pointers and one table
		// can hold different removal calls.
		bool (*myRemove)(QC_List<s32>&);
		bool myResult;
		std::vector<s32> myContents;
	};
	const Case cases[] = {
		{"first", {1, 2, 3}, [](QC_List<s32>& l) { return l.RemoveFirst(); }, true, {2, 3}},
		{"last", {1, 2, 3}, [](QC_List<s32>& l) { return l.RemoveLast(); }, true, {1, 2}},
		{"first of one", {1}, [](QC_List<s32>& l) { return l.RemoveFirst(); }, true, {}},
		{"last of one", {1}, [](QC_List<s32>& l) { return l.RemoveLast(); }, true, {}},
		{"first of none", {}, [](QC_List<s32>& l) { return l.RemoveFirst(); }, false, {}},
		{"last of none", {}, [](QC_List<s32>& l) { return l.RemoveLast(); }, false, {}},
		{"value in the middle", {1, 2, 3, 2}, [](QC_List<s32>& l) { return l.Remove(2); }, true, {1, 3, 2}},
		{"value at the head", {1, 2, 3}, [](QC_List<s32>& l) { return l.Remove(1); }, true, {2, 3}},
		{"value at the tail", {1, 2, 3}, [](QC_List<s32>& l) { return l.Remove(3); }, true, {1, 2}},
		{"absent value", {1, 2, 3}, [](QC_List<s32>& l) { return l.Remove(4); }, false, {1, 2, 3}},
	};
	// Remove takes out only the first match: {1, 2, 3, 2} without 2 becomes {1, 3, 2}. Removing
	// the sole node has to reset both ends, which Contents verifies.
	for (const Case& c : cases)
	{
		QC_List<s32> list;
		for (s32 item : c.myItems)
			list.AddLast(item);
		EXPECT_EQ(c.myRemove(list), c.myResult) << c.myName;
		EXPECT_EQ(Contents(list), c.myContents) << c.myName;
	}
}

TEST(QC_List, RemoveAllDestroysNodeItemsButNotPointedToObjects)
{
	// The counter is static and may not start at zero, so the checks use the difference from this
	// baseline.
	const s32 liveBefore = QC_TrackedElement::ourLiveCount;
	{
		QC_List<QC_TrackedElement> list;
		for (s32 i = 0; i < 3; ++i)
			list.AddLast(QC_TrackedElement(i));
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 3);
		// One node is freed here; the two left over are freed by the list's destructor at the end
		// of the scope.
		list.RemoveFirst();
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 2);
	}
	EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);

	QC_TrackedObject::ourDeletedIds.clear();
	QC_TrackedObject kept(7);
	QC_List<QC_TrackedObjectBase*> pointers;
	pointers.AddLast(&kept);
	// The item is a pointer to a stack object, so RemoveAll may free the node but not what it
	// points to.
	pointers.RemoveAll();
	EXPECT_TRUE(pointers.IsEmpty());
	EXPECT_EQ(pointers.GetHead(), nullptr);
	EXPECT_EQ(pointers.GetTail(), nullptr);
	EXPECT_TRUE(QC_TrackedObject::ourDeletedIds.empty());
}

TEST(QC_List, DeleteAllDeletesEveryItemThroughItsVirtualDestructor)
{
	QC_TrackedObject::ourDeletedIds.clear();
	QC_List<QC_TrackedObjectBase*> list;
	for (s32 id = 1; id <= 3; ++id)
		list.AddLast(new QC_TrackedObject(id));
	list.DeleteAll();
	// The ids are compared unsorted, so DeleteAll has to work from head to tail.
	EXPECT_EQ(QC_TrackedObject::ourDeletedIds, (std::vector<s32>{1, 2, 3}));
	EXPECT_EQ(list.Count(), 0);
}

TEST(QC_ListIterator, WalksFromHeadToTail)
{
	QC_List<s32> list;
	QC_ListIterator<s32> emptyWalk(list);
	EXPECT_FALSE(emptyWalk.First());
	EXPECT_TRUE(emptyWalk.IsDone());
	EXPECT_FALSE(emptyWalk.Next());
	// With no current item, Get answers 0 for this integer list.
	EXPECT_EQ(emptyWalk.Get(), 0);

	Fill(list, {1, 2, 3});
	QC_ListIterator<s32> it(list);
	std::vector<s32> seen;
	// Both conditions are needed. Next answers true even when it steps off the tail, so testing
	// moreFlag alone would run the body once more after item 3 with no current item.
	for (bool moreFlag = it.First(); moreFlag && !it.IsDone(); moreFlag = it.Next())
		seen.push_back(it.Get());
	EXPECT_EQ(seen, (std::vector<s32>{1, 2, 3}));
	EXPECT_TRUE(it.IsDone());
	// Once the walk is over, a further Next answers false, unlike the step that ended it.
	EXPECT_FALSE(it.Next());
}

TEST(QC_ListIterator, NextFromTheTailAnswersTrueAndEndsTheWalk)
{
	QC_List<s32> list;
	Fill(list, {1});
	QC_ListIterator<s32> it(list);
	ASSERT_TRUE(it.First());
	// Next reports whether there was a current item to leave, not whether another one follows. The
	// key tree's iterator differs: its Next answers false on reaching the end.
	EXPECT_TRUE(it.Next());
	EXPECT_TRUE(it.IsDone());
}

TEST(QC_ListIterator, SetReplacesTheCurrentItem)
{
	QC_List<s32> list;
	Fill(list, {1, 2, 3});
	QC_ListIterator<s32> it(list);
	it.First();
	it.Next();
	// Set writes into the node of the list itself, so the change shows without adding or unlinking
	// anything.
	it.Set(20);
	EXPECT_EQ(Contents(list), (std::vector<s32>{1, 20, 3}));
}

TEST(QC_ListIterator, RemoveCurrentUnlinksAndMovesOn)
{
	struct Case
	{
		std::vector<s32> myItems;
		s32 myPosition;
		std::vector<s32> myContents;
		bool myDoneFlag;
		// Read only when myDoneFlag is false; the 0 in the finished cases is a filler.
		s32 myCurrent;
	};
	const Case cases[] = {
		{{1, 2, 3, 4}, 0, {2, 3, 4}, false, 2},
		{{1, 2, 3, 4}, 1, {1, 3, 4}, false, 3},
		{{1, 2, 3, 4}, 2, {1, 2, 4}, false, 4},
		{{1, 2, 3, 4}, 3, {1, 2, 3}, true, 0},
		{{1}, 0, {}, true, 0},
	};
	for (const Case& c : cases)
	{
		QC_List<s32> list;
		for (s32 item : c.myItems)
			list.AddLast(item);
		QC_ListIterator<s32> it(list);
		it.First();
		for (s32 i = 0; i < c.myPosition; ++i)
			it.Next();
		// The iterator must end up on the following item. Removing position 1 of {1, 2, 3, 4}
		// leaves it on 3, and removing the tail ends the walk.
		it.RemoveCurrent();
		EXPECT_EQ(Contents(list), c.myContents) << "position " << c.myPosition;
		EXPECT_EQ(it.IsDone(), c.myDoneFlag) << "position " << c.myPosition;
		if (!c.myDoneFlag)
		{
			EXPECT_EQ(it.Get(), c.myCurrent) << "position " << c.myPosition;
		}
	}
}

TEST(QC_ListIterator, RemovingEveryItemDuringAWalkEmptiesTheList)
{
	QC_List<s32> list;
	Fill(list, {1, 2, 3, 4, 5});
	QC_ListIterator<s32> it(list);
	std::vector<s32> removed;
	// There is no Next in this loop because RemoveCurrent already moves on. Calling both would
	// skip every second item and remove only 1, 3 and 5.
	for (it.First(); !it.IsDone();)
	{
		removed.push_back(it.Get());
		it.RemoveCurrent();
	}
	EXPECT_EQ(removed, (std::vector<s32>{1, 2, 3, 4, 5}));
	EXPECT_EQ(Contents(list), (std::vector<s32>{}));
}

TEST(QC_StackList, PopsInReverseOrderOfPushes)
{
	QC_StackList<std::string> stack;
	EXPECT_TRUE(stack.IsEmpty());
	// Pop and Top are called before anything is pushed, and the stack must still work normally
	// afterwards.
	EXPECT_EQ(stack.Pop(), "");
	EXPECT_EQ(stack.Top(), "");
	stack.Push("a");
	stack.Push("b");
	stack.Push("c");
	EXPECT_EQ(stack.Top(), "c");
	EXPECT_EQ(stack.Pop(), "c");
	EXPECT_EQ(stack.Pop(), "b");
	// Pushing between pops: a is still at the bottom, so d comes out first and then a.
	stack.Push("d");
	EXPECT_EQ(stack.Pop(), "d");
	EXPECT_EQ(stack.Pop(), "a");
	EXPECT_TRUE(stack.IsEmpty());
	stack.Push("e");
	stack.Clear();
	EXPECT_TRUE(stack.IsEmpty());
}

TEST(QC_List, MoveAndSwapHandTheNodesOverAndLeaveAUsableList)
{
	QC_List<s32> source;
	Fill(source, {1, 2, 3});
	// Kept to show that the move hands over the very same nodes instead of copying the items.
	const QC_ListNode<s32>* head = source.GetHead();
	QC_List<s32> taken(std::move(source));
	EXPECT_EQ(taken.GetHead(), head);
	EXPECT_EQ(Contents(taken), (std::vector<s32>{1, 2, 3}));
	EXPECT_EQ(Contents(source), (std::vector<s32>{}));
	// Filling the list that was moved from proves that its head, tail and count were reset
	// together.
	Fill(source, {4});

	QC_List<s32> assigned;
	// The target starts with items of its own, so the assignment has to replace them, not append
	// to them.
	Fill(assigned, {9, 9});
	assigned = std::move(taken);
	EXPECT_EQ(Contents(assigned), (std::vector<s32>{1, 2, 3}));

	assigned.Swap(source);
	EXPECT_EQ(Contents(assigned), (std::vector<s32>{4}));
	EXPECT_EQ(Contents(source), (std::vector<s32>{1, 2, 3}));

	// Through the reference, list and argument are the same object; a move that cleared its target
	// first would lose the items.
	QC_List<s32>& alias = source;
	source.Swap(alias);
	source = std::move(alias);
	EXPECT_EQ(Contents(source), (std::vector<s32>{1, 2, 3}));
}

TEST(QC_List, RangeLoopsWalkFromHeadToTail)
{
	QC_List<s32> list;
	Fill(list, {1, 2, 3});
	// Iterating by reference changes the stored items, which the second loop reads back through
	// the const list.
	for (s32& item : list)
		item += 1;
	const QC_List<s32>& constList = list;
	std::vector<s32> seen;
	for (s32 item : constList)
		seen.push_back(item);
	EXPECT_EQ(seen, (std::vector<s32>{2, 3, 4}));
}

TEST(QC_List, ArenaNodesAreReplacedWhenMovedToAListOutsideTemporaryMemory)
{
	QC_EnableTempMemory();
	// The skip returns from the test, so the arena checks below run only when an arena is in use.
	if (QC_IsHeapMode())
		GTEST_SKIP() << "no arena in heap mode";
	const s32 liveBefore = QC_TrackedElement::ourLiveCount;
	{
		QC_List<QC_TrackedElement> local;
		for (s32 i = 0; i < 3; ++i)
			local.AddLast(QC_TrackedElement(i));
		ASSERT_TRUE(QC_IsInTempArena(local.GetHead()));
		// The new list object is made by make_unique and may outlive the arena's contents, so it
		// cannot keep the arena nodes. The items have to move into nodes allocated elsewhere.
		auto kept = std::make_unique<QC_List<QC_TrackedElement>>(std::move(local));
		std::vector<s32> values;
		for (const QC_ListNode<QC_TrackedElement>* node = kept->GetHead(); node; node = node->myNext)
		{
			EXPECT_FALSE(QC_IsInTempArena(node));
			EXPECT_TRUE(node->myItem.IsIntact());
			// The replaced nodes need correct backward links too; for the last node the tail
			// pointer is compared instead.
			EXPECT_EQ(node->myNext ? node->myNext->myPrevious : kept->GetTail(), node);
			values.push_back(node->myItem.myValue);
		}
		EXPECT_EQ(values, (std::vector<s32>{0, 1, 2}));
		EXPECT_EQ(local.Count(), 0);
		// Still three live elements: the items in the abandoned arena nodes were destroyed, not
		// just left behind.
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 3);
	}
	EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);
}
