// An ordered key tree: an unbalanced binary search tree used as a sorted map
// (or, with the duplicates flag, a multimap), and its in-order iterator.
//
// The tree owns its nodes (from operator new); items are stored by value in
// the nodes, and pointed-to items are owned only by callers that use
// DeleteAll. Keys compare with <. There is no rebalancing: keys added in
// sorted order make one long chain, so nothing here walks the tree by
// recursion. A floating-point key that is NaN is refused. Not synchronised:
// one thread at a time, or under the owner's lock.
#pragma once

#include "QC_Debug.h"
#include "QC_List.h"
#include "QC_Types.h"

#include <type_traits>
#include <utility>

template <typename T, typename K>
class QC_KeyTree;

template <typename T, typename K>
struct QC_KeyTreeNode
{
	T myItem;
	K myKey;
	QC_KeyTreeNode* myLeft;
	QC_KeyTreeNode* myRight;

	// Deletes aNode and every node below it. Items are destroyed as the node's
	// members; pointed-to items are left alone.
	static void DeleteSubtree(QC_KeyTreeNode* aNode)
	{
		PrivDeleteSubtree(aNode, false);
	}

private:
	friend class QC_KeyTree<T, K>;

	// Turns each left child into a parent (a right rotation) until the node
	// on top has none, then frees it and goes on with its right child: every
	// node is freed once, with no stack beyond a few pointers.
	static void PrivDeleteSubtree(QC_KeyTreeNode* aNode, bool aDeleteItemsFlag)
	{
		while (aNode)
		{
			if (QC_KeyTreeNode* left = aNode->myLeft)
			{
				aNode->myLeft = left->myRight;
				left->myRight = aNode;
				aNode = left;
				continue;
			}
			QC_KeyTreeNode* right = aNode->myRight;
			if constexpr (std::is_pointer_v<T>)
			{
				if (aDeleteItemsFlag)
					delete aNode->myItem;
			}
			delete aNode;
			aNode = right;
		}
	}
};

template <typename T, typename K>
class QC_KeyTree
{
public:
	typedef QC_KeyTreeNode<T, K> Node;

	// With aDuplicatesFlag set, equal keys are kept (and walked in the order
	// they were added); otherwise a second item of the same key is refused.
	explicit QC_KeyTree(bool aDuplicatesFlag = false)
		: myDuplicatesFlag(aDuplicatesFlag)
	{
	}
	QC_KeyTree(const QC_KeyTree&) = delete;
	QC_KeyTree& operator=(const QC_KeyTree&) = delete;
	// A move hands the nodes and the duplicates rule over; the source is left
	// empty, keeping its rule.
	QC_KeyTree(QC_KeyTree&& aOther) noexcept
		: myDuplicatesFlag(aOther.myDuplicatesFlag)
	{
		Swap(aOther);
	}
	QC_KeyTree& operator=(QC_KeyTree&& aOther) noexcept
	{
		if (this != &aOther)
		{
			RemoveAll();
			myDuplicatesFlag = aOther.myDuplicatesFlag;
			Swap(aOther);
		}
		return *this;
	}
	~QC_KeyTree() { RemoveAll(); }

	void Swap(QC_KeyTree& aOther) noexcept
	{
		std::swap(myRoot, aOther.myRoot);
		std::swap(myCount, aOther.myCount);
		std::swap(myDuplicatesFlag, aOther.myDuplicatesFlag);
	}

	s32 Count() const { return myCount; }
	Node* GetRoot() const { return myRoot; }

	// False (nothing added) for a key already present in a tree without
	// duplicates, and for a NaN key.
	[[nodiscard]] bool Add(const T& anItem, const K& aKey)
	{
		if (PrivIsUnordered(aKey))
		{
			QC_ERROR("Key tree refuses a NaN key");
			return false;
		}
		Node** link = &myRoot;
		while (Node* node = *link)
		{
			if (aKey < node->myKey)
				link = &node->myLeft;
			else if (node->myKey < aKey || myDuplicatesFlag)
				link = &node->myRight;
			else
				return false;
		}
		*link = new Node{anItem, aKey, nullptr, nullptr};
		++myCount;
		return true;
	}

	// The item of aKey (the first added, with duplicates); false when absent.
	[[nodiscard]] bool Find(const K& aKey, T& anItemOut) const
	{
		if (PrivIsUnordered(aKey))
			return false;
		Node* node = *const_cast<QC_KeyTree*>(this)->PrivFindLink(aKey);
		if (!node)
			return false;
		anItemOut = node->myItem;
		return true;
	}

	// Takes out the node of aKey (the first added, with duplicates), handing
	// its item to aRemovedItemOut when given; false when absent.
	bool Remove(const K& aKey, T* aRemovedItemOut = nullptr)
	{
		if (PrivIsUnordered(aKey))
			return false;
		Node** link = PrivFindLink(aKey);
		Node* node = *link;
		if (!node)
			return false;
		if (!node->myLeft)
		{
			*link = node->myRight;
		}
		else if (!node->myRight)
		{
			*link = node->myLeft;
		}
		else
		{
			// The in-order successor takes the node's place, so the walk order
			// (and the order of equal keys) is kept.
			Node** successorLink = &node->myRight;
			while ((*successorLink)->myLeft)
				successorLink = &(*successorLink)->myLeft;
			Node* successor = *successorLink;
			*successorLink = successor->myRight;
			successor->myLeft = node->myLeft;
			successor->myRight = node->myRight;
			*link = successor;
		}
		if (aRemovedItemOut)
			*aRemovedItemOut = std::move(node->myItem);
		delete node;
		--myCount;
		return true;
	}

	// Frees every node; pointed-to items are left alone.
	void RemoveAll()
	{
		Node::PrivDeleteSubtree(myRoot, false);
		myRoot = nullptr;
		myCount = 0;
	}
	// Deletes every item (through its virtual destructor) and frees the nodes.
	void DeleteAll()
		requires std::is_pointer_v<T>
	{
		Node::PrivDeleteSubtree(myRoot, true);
		myRoot = nullptr;
		myCount = 0;
	}

protected:
	Node* myRoot = nullptr;
	s32 myCount = 0;
	bool myDuplicatesFlag;

private:
	static bool PrivIsUnordered(const K& aKey)
	{
		if constexpr (std::is_floating_point_v<K>)
			return aKey != aKey;
		else
			return false;
	}

	// The link that holds the first node of aKey, or the null link where the
	// search ended. Left subtrees hold only smaller keys, so the first equal
	// node met on the way down is the first of its key in walk order.
	Node** PrivFindLink(const K& aKey)
	{
		Node** link = &myRoot;
		while (Node* node = *link)
		{
			if (aKey < node->myKey)
				link = &node->myLeft;
			else if (node->myKey < aKey)
				link = &node->myRight;
			else
				break;
		}
		return link;
	}
};

// Walks a key tree in ascending key order; equal keys come out in the order
// they were added. Starts on the first item. The tree must outlive the
// iterator and must not change while it walks. The path still to visit is
// kept on a list stack, so an iterator on a thread's stack uses that thread's
// arena for it.
template <typename T, typename K>
class QC_KeyTreeInorderIterator : public QC_Iterator<T>
{
public:
	typedef QC_KeyTreeNode<T, K> Node;

	explicit QC_KeyTreeInorderIterator(const QC_KeyTree<T, K>& aTree)
		: myTree(aTree)
	{
		PrivFirst();
	}

	bool First() override { return PrivFirst(); }
	bool IsDone() const override { return myStack.IsEmpty(); }
	T Get() const override
	{
		if (myStack.IsEmpty())
		{
			QC_ERROR("Key tree iterator read past the end");
			return T();
		}
		return myStack.Top()->myItem;
	}
	bool Next() override
	{
		if (myStack.IsEmpty())
			return false;
		Node* node = myStack.Pop();
		PushLeftPath(node->myRight);
		return !myStack.IsEmpty();
	}

	// Pushes aNode, then its left child, and so on down to a node without one.
	void PushLeftPath(Node* aNode)
	{
		for (; aNode; aNode = aNode->myLeft)
			myStack.Push(aNode);
	}

private:
	bool PrivFirst()
	{
		myStack.Clear();
		PushLeftPath(myTree.GetRoot());
		return !myStack.IsEmpty();
	}

	const QC_KeyTree<T, K>& myTree;
	QC_StackList<Node*> myStack;
};
