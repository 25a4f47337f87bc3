// A doubly linked list with an iterator, the abstract iterator and stack
// interfaces, and a stack built on the list.
//
// The list owns its nodes; items are stored by value in the nodes (usually a
// pointer or a small record) and pointed-to items are owned only by callers
// that use DeleteAll. Nodes come from QC_AllocateForOwner with the list object
// as owner and go back through QC_TempFree, so a list living on a thread's
// stack takes them from that thread's temporary arena and must be filled,
// emptied and destroyed by that thread. A move hands the nodes over; a node
// from the arena that the destination may not free (it does not live in
// temporary memory) is replaced by a heap node holding the moved item. The
// source is left empty and usable. Not synchronised: one thread at a time, or
// under the owner's lock.
#pragma once

#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QC_Types.h"

#include <new>
#include <type_traits>
#include <utility>

// Walks a sequence: position with First, read with Get while !IsDone, step
// with Next.
template <typename T>
class QC_Iterator
{
public:
	// Positions on the first element; true when there is one.
	virtual bool First() = 0;
	// True when there is no current element.
	virtual bool IsDone() const = 0;
	// The current element (a value-initialised one, with an error line, when
	// the iterator is done).
	virtual T Get() const = 0;
	// Advances; false when the iterator was already done.
	virtual bool Next() = 0;
	// Replaces the current element's value; iterators that cannot do nothing.
	virtual void Set(const T&) {}
	virtual ~QC_Iterator() {}
};

template <typename T>
struct QC_ListNode
{
	T myItem;
	QC_ListNode* myNext;
	QC_ListNode* myPrevious;
};

template <typename T>
class QC_ListIterator;

template <typename T>
class QC_List
{
public:
	typedef QC_ListNode<T> Node;

	// Forward walk for range loops; only the node under the iterator may be
	// changed while it walks.
	template <typename Item, typename ListNode>
	class RangeIterator
	{
	public:
		explicit RangeIterator(ListNode* aNode)
			: myNode(aNode)
		{
		}
		Item& operator*() const { return myNode->myItem; }
		Item* operator->() const { return &myNode->myItem; }
		RangeIterator& operator++()
		{
			myNode = myNode->myNext;
			return *this;
		}
		bool operator==(const RangeIterator& aOther) const { return myNode == aOther.myNode; }

	private:
		ListNode* myNode;
	};
	typedef RangeIterator<T, Node> Iterator;
	typedef RangeIterator<const T, const Node> ConstIterator;

	QC_List() = default;
	QC_List(const QC_List&) = delete;
	QC_List& operator=(const QC_List&) = delete;
	QC_List(QC_List&& aOther) noexcept { PrivTakeFrom(aOther); }
	QC_List& operator=(QC_List&& aOther) noexcept
	{
		if (this != &aOther)
		{
			RemoveAll();
			PrivTakeFrom(aOther);
		}
		return *this;
	}
	virtual ~QC_List() { RemoveAll(); }

	void Swap(QC_List& aOther) noexcept
	{
		if (this == &aOther)
			return;
		QC_List held(std::move(aOther));
		aOther = std::move(*this);
		*this = std::move(held);
	}

	Iterator begin() { return Iterator(myHead); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator begin() const { return ConstIterator(myHead); }
	ConstIterator end() const { return ConstIterator(nullptr); }

	s32 Count() const { return myCount; }
	bool IsEmpty() const { return myCount == 0; }
	// First and last nodes, null when the list is empty.
	Node* GetHead() const { return myHead; }
	Node* GetTail() const { return myTail; }

	void AddFirst(const T& anItem)
	{
		Node* node = PrivNewNode(anItem);
		node->myNext = myHead;
		if (myHead)
			myHead->myPrevious = node;
		else
			myTail = node;
		myHead = node;
		++myCount;
	}
	void AddLast(const T& anItem)
	{
		Node* node = PrivNewNode(anItem);
		node->myPrevious = myTail;
		if (myTail)
			myTail->myNext = node;
		else
			myHead = node;
		myTail = node;
		++myCount;
	}

	// Each false on an empty list.
	bool RemoveFirst() { return PrivRemove(myHead); }
	bool RemoveLast() { return PrivRemove(myTail); }
	// Removes the first node whose item equals anItem; false when none does.
	bool Remove(const T& anItem)
	{
		for (Node* node = myHead; node; node = node->myNext)
		{
			if (node->myItem == anItem)
				return PrivRemove(node);
		}
		return false;
	}

	// Frees every node; pointed-to items are left alone.
	void RemoveAll()
	{
		Node* node = myHead;
		while (node)
		{
			Node* next = node->myNext;
			PrivFreeNode(node);
			node = next;
		}
		myHead = nullptr;
		myTail = nullptr;
		myCount = 0;
	}

	// Deletes every item (through its virtual destructor), then frees the nodes.
	void DeleteAll()
		requires std::is_pointer_v<T>
	{
		for (Node* node = myHead; node; node = node->myNext)
		{
			delete node->myItem;
			node->myItem = nullptr;
		}
		RemoveAll();
	}

private:
	friend class QC_ListIterator<T>;

	Node* PrivNewNode(const T& anItem)
	{
		void* block = QC_AllocateForOwner(this, sizeof(Node));
		return ::new (block) Node{anItem, nullptr, nullptr};
	}

	// Into an empty list: takes aOther's nodes, replacing those this list may
	// not free; aOther is left empty.
	void PrivTakeFrom(QC_List& aOther)
	{
		myHead = aOther.myHead;
		myTail = aOther.myTail;
		myCount = aOther.myCount;
		aOther.myHead = nullptr;
		aOther.myTail = nullptr;
		aOther.myCount = 0;
		if (QC_IsTempMemory(this))
			return;
		for (Node* node = myHead; node; node = node->myNext)
		{
			if (!QC_IsInTempArena(node))
				continue;
			void* block = QC_AllocateForOwner(this, sizeof(Node));
			Node* moved = ::new (block) Node{std::move(node->myItem), node->myNext, node->myPrevious};
			(moved->myPrevious ? moved->myPrevious->myNext : myHead) = moved;
			(moved->myNext ? moved->myNext->myPrevious : myTail) = moved;
			PrivFreeNode(node);
			node = moved;
		}
	}

	static void PrivFreeNode(Node* aNode)
	{
		aNode->~Node();
		QC_TempFree(aNode);
	}

	bool PrivRemove(Node* aNode)
	{
		if (!aNode)
			return false;
		if (aNode->myPrevious)
			aNode->myPrevious->myNext = aNode->myNext;
		else
			myHead = aNode->myNext;
		if (aNode->myNext)
			aNode->myNext->myPrevious = aNode->myPrevious;
		else
			myTail = aNode->myPrevious;
		PrivFreeNode(aNode);
		--myCount;
		return true;
	}

	Node* myHead = nullptr;
	Node* myTail = nullptr;
	s32 myCount = 0;
};

// Walks a list from head to tail. Starts on the head. The list must outlive
// the iterator, and only RemoveCurrent may change the list while it walks.
template <typename T>
class QC_ListIterator : public QC_Iterator<T>
{
public:
	explicit QC_ListIterator(QC_List<T>& aList)
		: myList(aList)
		, myCurrent(aList.GetHead())
	{
	}

	bool First() override
	{
		myCurrent = myList.GetHead();
		return myCurrent != nullptr;
	}
	bool IsDone() const override { return myCurrent == nullptr; }
	T Get() const override
	{
		if (!myCurrent)
		{
			QC_ERROR("List iterator read past the end");
			return T();
		}
		return myCurrent->myItem;
	}
	// Steps to the following node, even when there is none (then the iterator
	// is done).
	bool Next() override
	{
		if (!myCurrent)
			return false;
		myCurrent = myCurrent->myNext;
		return true;
	}
	void Set(const T& anItem) override
	{
		if (myCurrent)
			myCurrent->myItem = anItem;
	}

	// Removes the current node. From the head the iterator starts again at the
	// new head; from the tail it is done; otherwise it moves to the following
	// node.
	void RemoveCurrent()
	{
		if (!myCurrent)
			return;
		if (myCurrent == myList.GetHead())
		{
			myList.RemoveFirst();
			First();
		}
		else if (myCurrent == myList.GetTail())
		{
			myList.RemoveLast();
			myCurrent = nullptr;
		}
		else
		{
			typename QC_List<T>::Node* next = myCurrent->myNext;
			myList.PrivRemove(myCurrent);
			myCurrent = next;
		}
	}

private:
	QC_List<T>& myList;
	typename QC_List<T>::Node* myCurrent;
};

template <typename T>
class QC_Stack
{
public:
	virtual void Clear() = 0;
	virtual bool IsEmpty() const = 0;
	virtual void Push(const T& anItem) = 0;
	// Removes and returns the top item; a value-initialised item when empty.
	virtual T Pop() = 0;
	// The top item without removing it; a value-initialised item when empty.
	virtual T Top() const = 0;
	virtual ~QC_Stack() {}
};

// A stack on a list: the head of the list is the top. Its nodes follow the
// list's rule, so a stack on a thread's stack uses that thread's arena.
template <typename T>
class QC_StackList : public QC_Stack<T>
{
public:
	void Clear() override { myList.RemoveAll(); }
	bool IsEmpty() const override { return myList.Count() == 0; }
	void Push(const T& anItem) override { myList.AddFirst(anItem); }
	T Pop() override
	{
		typename QC_List<T>::Node* head = myList.GetHead();
		if (!head)
			return T();
		T item = std::move(head->myItem);
		myList.RemoveFirst();
		return item;
	}
	T Top() const override
	{
		typename QC_List<T>::Node* head = myList.GetHead();
		return head ? head->myItem : T();
	}

private:
	QC_List<T> myList;
};
