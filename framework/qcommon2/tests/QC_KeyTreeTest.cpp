/*
 * Exercises a binary search tree, its in-order iterator and the freeing of its nodes. Several
 * cases build a tree with MakeTree, change it and compare what Walk collects with a sorted list,
 * so the tree and the iterator are tested together. Chains a million levels deep are linked by
 * hand and must be walked and freed without using stack for each level. The ownership cases read
 * static records kept by the tracked helper classes, so they clear the record or take a baseline
 * first.
 */
#include "QC_KeyTree.h"

#include "QC_TrackedElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
	// Gathers the items through the iterator instead of following node links. An empty tree gives
	// an empty vector, and the iterator must report that it is done once First or Next has
	// answered false.
	template <typename T, typename K>
	std::vector<T> Walk(const QC_KeyTree<T, K>& aTree)
	{
		std::vector<T> items;
		QC_KeyTreeInorderIterator<T, K> it(aTree);
		for (bool moreFlag = it.First(); moreFlag; moreFlag = it.Next())
			items.push_back(it.Get());
		EXPECT_TRUE(it.IsDone());
		return items;
	}

	// The caller owns the tree. Keys must be distinct, because a tree made without the duplicates
	// flag refuses a second item of the same key. Key 5 carries item 50, so sorting items also
	// sorts by key.
	QC_KeyTree<s32, s32>* MakeTree(const std::vector<s32>& aKeys)
	{
		auto* tree = new QC_KeyTree<s32, s32>();
		for (s32 key : aKeys)
			EXPECT_TRUE(tree->Add(key * 10, key));
		return tree;
	}

	// A tree handed a chain of sorted keys directly, as adding them one by one
	// would make it, without the quadratic time that takes.
	class ChainTree : public QC_KeyTree<s32, s32>
	{
	public:
		// Call it on an empty tree only, since myRoot is overwritten without freeing what it held.
		// With length 3, ascending links 0, 1, 2 through right children and descending links 2, 1,
		// 0 through left children; both walk as 0, 1, 2.
		void AdoptChain(s32 aLength, bool anAscendingFlag)
		{
			// Holding the address of the link to fill next lets the root and the later nodes be
			// attached alike, without searching from the top.
			Node** link = &myRoot;
			for (s32 i = 0; i < aLength; ++i)
			{
				s32 key = anAscendingFlag ? i : aLength - 1 - i;
				*link = new Node{key, key, nullptr, nullptr};
				link = anAscendingFlag ? &(*link)->myRight : &(*link)->myLeft;
			}
			// The nodes bypass Add, so the count must be set here.
			myCount = aLength;
		}
	};

	constexpr s32 CHAIN_LENGTH = 1000000;
}

TEST(QC_KeyTree, WalksItemsInAscendingKeyOrder)
{
	// Covers no item, a single item, a branching tree, a chain to either side, and negative keys.
	const std::vector<std::vector<s32>> inputs = {
		{},
		{5},
		{5, 3, 8, 1, 4, 7, 9, 2, 6},
		{1, 2, 3, 4, 5},
		{5, 4, 3, 2, 1},
		{-3, 100, 0, -50, 7},
	};
	for (const std::vector<s32>& keys : inputs)
	{
		std::unique_ptr<QC_KeyTree<s32, s32>> tree(MakeTree(keys));
		std::vector<s32> expected;
		for (s32 key : keys)
			expected.push_back(key * 10);
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(Walk(*tree), expected);
		EXPECT_EQ(tree->Count(), s32(keys.size()));
	}
}

TEST(QC_KeyTree, WithoutDuplicatesRefusesASecondItemOfTheSameKey)
{
	QC_KeyTree<s32, u32> tree;
	EXPECT_TRUE(tree.Add(1, 7));
	EXPECT_FALSE(tree.Add(2, 7));
	EXPECT_EQ(tree.Count(), 1);
	EXPECT_EQ(Walk(tree), (std::vector<s32>{1}));
}

TEST(QC_KeyTree, WithDuplicatesWalksEqualKeysInInsertionOrder)
{
	QC_KeyTree<s32, s32> tree(true);
	const std::pair<s32, s32> adds[] = {{100, 5}, {200, 3}, {101, 5}, {300, 8}, {102, 5}, {201, 3}, {103, 5}};
	for (const auto& [item, key] : adds)
		ASSERT_TRUE(tree.Add(item, key));
	EXPECT_EQ(Walk(tree), (std::vector<s32>{200, 201, 100, 101, 102, 103, 300}));

	s32 item = 0;
	ASSERT_TRUE(tree.Find(5, item));
	EXPECT_EQ(item, 100);
	// Find and Remove both pick the oldest of the equal keys: 100 goes first, and then 101 is
	// found.
	ASSERT_TRUE(tree.Remove(5, &item));
	EXPECT_EQ(item, 100);
	ASSERT_TRUE(tree.Find(5, item));
	EXPECT_EQ(item, 101);
	// A later insertion still lands behind the equal keys that remain, so 104 follows 103.
	ASSERT_TRUE(tree.Add(104, 5));
	EXPECT_EQ(Walk(tree), (std::vector<s32>{200, 201, 101, 102, 103, 104, 300}));
}

TEST(QC_KeyTree, FindsItemsByKey)
{
	std::unique_ptr<QC_KeyTree<s32, s32>> tree(MakeTree({50, 30, 70, 20, 40, 60, 80}));
	const std::pair<s32, bool> lookups[] = {{50, true}, {20, true}, {80, true}, {40, true}, {10, false}, {55, false}, {90, false}};
	for (const auto& [key, foundFlag] : lookups)
	{
		// The -1 shows whether a failed Find leaves the output argument untouched.
		s32 item = -1;
		EXPECT_EQ(tree->Find(key, item), foundFlag) << "key " << key;
		EXPECT_EQ(item, foundFlag ? key * 10 : -1) << "key " << key;
	}
}

TEST(QC_KeyTree, RemoveKeepsTheOthersInOrder)
{
	//          50
	//      30       70
	//    20  40   60  80
	//           55      90
	const std::vector<s32> keys = {50, 30, 70, 20, 40, 60, 80, 55, 90};
	struct Case
	{
		const char* myName;
		s32 myKey;
		bool myResult;
	};
	// The successor of 50 is 55, a leaf two levels below its right child. The successor of 70 is
	// 80, whose own right child 90 must stay linked when 80 takes over.
	const Case cases[] = {
		{"leaf", 20, true},
		{"node with a right child only", 80, true},
		{"node with a left child only", 60, true},
		{"node with two children", 30, true},
		{"root", 50, true},
		{"node whose successor has a right child", 70, true},
		{"absent key", 65, false},
	};
	for (const Case& c : cases)
	{
		// A new tree for each case, so that every removal starts from the shape drawn above.
		std::unique_ptr<QC_KeyTree<s32, s32>> tree(MakeTree(keys));
		s32 removed = -1;
		EXPECT_EQ(tree->Remove(c.myKey, &removed), c.myResult) << c.myName;
		EXPECT_EQ(removed, c.myResult ? c.myKey * 10 : -1) << c.myName;
		std::vector<s32> expected;
		for (s32 key : keys)
		{
			if (key != c.myKey)
				expected.push_back(key * 10);
		}
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(Walk(*tree), expected) << c.myName;
		EXPECT_EQ(tree->Count(), s32(expected.size())) << c.myName;
		// A key misplaced by the relinking could be missed by a search, so each key is also looked
		// up and not only walked.
		for (s32 key : keys)
		{
			s32 item;
			EXPECT_EQ(tree->Find(key, item), key != c.myKey) << c.myName << ", key " << key;
		}
	}
}

TEST(QC_KeyTree, TakesFloatKeysAndRefusesNaN)
{
	QC_KeyTree<s32, float> tree;
	EXPECT_TRUE(tree.Add(1, 2.5f));
	EXPECT_TRUE(tree.Add(2, -1.0f));
	EXPECT_TRUE(tree.Add(3, 0.25f));
	EXPECT_FALSE(tree.Add(4, 2.5f));
	// NaN compares false with every key, itself included, so it has no place in the order; Add,
	// Find and Remove all have to refuse it.
	EXPECT_FALSE(tree.Add(5, std::nanf("")));
	EXPECT_EQ(Walk(tree), (std::vector<s32>{2, 3, 1}));
	s32 item = 0;
	EXPECT_FALSE(tree.Find(std::nanf(""), item));
	EXPECT_FALSE(tree.Remove(std::nanf("")));
	EXPECT_TRUE(tree.Find(0.25f, item));
	EXPECT_EQ(item, 3);
}

TEST(QC_KeyTree, RemoveAllFreesNodesAndDeleteAllAlsoDeletesItems)
{
	QC_TrackedObject::ourDeletedIds.clear();
	QC_TrackedObject kept(9);
	{
		QC_KeyTree<QC_TrackedObjectBase*, s32> tree;
		ASSERT_TRUE(tree.Add(&kept, 1));
		tree.RemoveAll();
		EXPECT_EQ(tree.Count(), 0);
		EXPECT_EQ(tree.GetRoot(), nullptr);
		// The tree goes out of scope while still holding the pointer, which shows that its
		// destructor leaves the object alone. Deleting kept would be an error, as it lives on the
		// stack.
		ASSERT_TRUE(tree.Add(&kept, 2));
	}
	EXPECT_TRUE(QC_TrackedObject::ourDeletedIds.empty());

	QC_KeyTree<QC_TrackedObjectBase*, s32> owning;
	for (s32 key : {2, 1, 3})
		ASSERT_TRUE(owning.Add(new QC_TrackedObject(key), key));
	owning.DeleteAll();
	std::vector<s32> deleted = QC_TrackedObject::ourDeletedIds;
	// Sorted first because the order in which DeleteAll visits the nodes is not part of the check.
	std::sort(deleted.begin(), deleted.end());
	EXPECT_EQ(deleted, (std::vector<s32>{1, 2, 3}));
	EXPECT_EQ(owning.Count(), 0);
}

TEST(QC_KeyTree, NodeItemsAreDestroyedWithTheirNodes)
{
	const s32 liveBefore = QC_TrackedElement::ourLiveCount;
	{
		QC_KeyTree<QC_TrackedElement, s32> tree;
		for (s32 key : {4, 2, 6, 1, 3})
			ASSERT_TRUE(tree.Add(QC_TrackedElement(key), key));
		// Key 2 has the children 1 and 3, so an inner node is removed. Five items less one leaves
		// four alive; the temporaries passed to Add are already gone.
		ASSERT_TRUE(tree.Remove(2));
		EXPECT_EQ(QC_TrackedElement::ourLiveCount - liveBefore, 4);
	}
	EXPECT_EQ(QC_TrackedElement::ourLiveCount, liveBefore);
}

TEST(QC_KeyTree, FreesAChainOfAMillionSortedKeysWithoutRecursion)
{
	for (bool ascendingFlag : {true, false})
	{
		ChainTree tree;
		tree.AdoptChain(CHAIN_LENGTH, ascendingFlag);
		tree.RemoveAll();
		EXPECT_EQ(tree.GetRoot(), nullptr);
		EXPECT_EQ(tree.Count(), 0);
		// The second chain is left in place so that the destructor has to free it too.
		tree.AdoptChain(CHAIN_LENGTH, ascendingFlag);
	}
}

TEST(QC_KeyTree, WalksAChainOfAMillionSortedKeys)
{
	for (bool ascendingFlag : {true, false})
	{
		ChainTree tree;
		tree.AdoptChain(CHAIN_LENGTH, ascendingFlag);
		QC_KeyTreeInorderIterator<s32, s32> it(tree);
		s32 expected = 0;
		for (bool moreFlag = it.First(); moreFlag; moreFlag = it.Next())
		{
			// Stopping at the first wrong item leaves expected below CHAIN_LENGTH, so one check
			// after the loop catches both a wrong order and a walk that ends early.
			if (it.Get() != expected)
				break;
			++expected;
		}
		EXPECT_EQ(expected, CHAIN_LENGTH) << (ascendingFlag ? "ascending" : "descending");
	}
}

TEST(QC_KeyTreeNode, DeleteSubtreeFreesADeepZigZagChain)
{
	typedef QC_KeyTreeNode<s32, s32> Node;
	Node* root = nullptr;
	Node** link = &root;
	for (s32 i = 0; i < CHAIN_LENGTH; ++i)
	{
		*link = new Node{i, i, nullptr, nullptr};
		// Even steps go right and odd steps go left, so a routine that loops along one side and
		// recurses into the other would still nest deeply. The keys break the search order, which
		// does not matter for freeing.
		link = i % 2 ? &(*link)->myLeft : &(*link)->myRight;
	}
	Node::DeleteSubtree(root);
	Node::DeleteSubtree(nullptr);
}

TEST(QC_KeyTreeInorderIterator, OnAnEmptyTreeIsDoneAtOnce)
{
	QC_KeyTree<s32, s32> tree;
	QC_KeyTreeInorderIterator<s32, s32> it(tree);
	EXPECT_FALSE(it.First());
	EXPECT_TRUE(it.IsDone());
	EXPECT_FALSE(it.Next());
	EXPECT_EQ(it.Get(), 0);
}

TEST(QC_KeyTreeInorderIterator, FirstStartsTheWalkAgain)
{
	std::unique_ptr<QC_KeyTree<s32, s32>> tree(MakeTree({2, 1, 3}));
	QC_KeyTreeInorderIterator<s32, s32> it(*tree);
	ASSERT_TRUE(it.First());
	ASSERT_TRUE(it.Next());
	EXPECT_EQ(it.Get(), 20);
	// First is called in the middle of a walk and must drop the old position: the next item is 10
	// again, not 30.
	ASSERT_TRUE(it.First());
	EXPECT_EQ(it.Get(), 10);
	EXPECT_TRUE(it.Next());
	EXPECT_TRUE(it.Next());
	EXPECT_EQ(it.Get(), 30);
	EXPECT_FALSE(it.Next());
	EXPECT_TRUE(it.IsDone());
}

TEST(QC_KeyTree, MoveAndSwapHandTheNodesAndTheDuplicatesRuleOver)
{
	QC_KeyTree<s32, s32> duplicates(true);
	ASSERT_TRUE(duplicates.Add(1, 5));
	ASSERT_TRUE(duplicates.Add(2, 5));
	QC_KeyTree<s32, s32> taken(std::move(duplicates));
	EXPECT_EQ(Walk(taken), (std::vector<s32>{1, 2}));
	EXPECT_TRUE(taken.Add(3, 5)) << "the duplicates rule moved with the nodes";
	EXPECT_EQ(duplicates.Count(), 0);
	EXPECT_EQ(duplicates.GetRoot(), nullptr);
	// A tree that was moved from is empty but must still accept items.
	EXPECT_TRUE(duplicates.Add(7, 1));

	QC_KeyTree<s32, s32> unique;
	ASSERT_TRUE(unique.Add(40, 4));
	unique.Swap(taken);
	EXPECT_EQ(Walk(unique), (std::vector<s32>{1, 2, 3}));
	EXPECT_EQ(Walk(taken), (std::vector<s32>{40}));
	// Swap exchanged the rules as well: taken now refuses a second key 4, while unique holds three
	// items under key 5.
	EXPECT_FALSE(taken.Add(41, 4));

	// The reference names the same tree, so the next two lines are a self-move and a self-swap;
	// neither may lose the nodes.
	QC_KeyTree<s32, s32>& alias = unique;
	unique = std::move(alias);
	unique.Swap(alias);
	EXPECT_EQ(Walk(unique), (std::vector<s32>{1, 2, 3}));
}
