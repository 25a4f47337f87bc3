// The Keelhost library's array: an interface (QKH_IArray) and its one
// implementation with room for N items in place (QKH_HybridArray). It holds
// the resolver queue, the I/O core's grace and UDP check lists and the name
// lists of the statistics.
//
// Storage is the framework's QC_HybridArray (N items in place, then a heap
// buffer that doubles, 2 from none); this layer adds the library's
// operations: unique adds, ordered and cyclic removals, removal from the
// front, pop and truncation, with equality by the item's operator==.
//
// Items are copied in by value. A removal index at or past the count is
// reported with the assertion "array out of bounds, index > myCount" and
// changes nothing; Pop on an empty array reports "no elements in array" and
// returns a default item. Not synchronised: the owner's lock guards it.
#pragma once

#include "QC_Assert.h"
#include "QC_HybridArray.h"
#include "QC_Types.h"

#include <utility>

template <typename T>
class QKH_IArray
{
public:
	virtual ~QKH_IArray() {}

	// The index of the new item.
	virtual s32 Add(const T& anItem) = 0;
	// -1 when an equal item is present, else as Add.
	virtual s32 AddUnique(const T& anItem) = 0;
	// Keeps the order: later items move down.
	virtual void RemoveAtIndex(s32 anIndex) = 0;
	// RemoveAtIndex of the first equal item, if any.
	virtual void Remove(const T& anItem) = 0;
	// RemoveCyclicAtIndex of the first equal item, if any.
	virtual void RemoveCyclic(const T& anItem) = 0;
	// The last item takes the removed one's place.
	virtual void RemoveCyclicAtIndex(s32 anIndex) = 0;
	// Drops aCount items from the front; all of them when fewer are held.
	virtual void RemoveFirst(s32 aCount) = 0;
	// Removes and returns the last item.
	virtual T Pop() = 0;
	virtual void RemoveAll() = 0;
	virtual s32 Count() const = 0;
	// The first equal item's index, or -1.
	virtual s32 Find(const T& anItem) const = 0;
	virtual const T& operator[](s32 anIndex) const = 0;
	virtual T& operator[](s32 anIndex) = 0;
	// The items, Count() of them; good until the array next changes size.
	virtual T* GetBuffer() = 0;
	// Count = aCount when at least that many are held.
	virtual void Truncate(s32 aCount) = 0;
};

template <typename T, s32 N>
class QKH_HybridArray : public QKH_IArray<T>
{
public:
	s32 Add(const T& anItem) override
	{
		if (!myItems.Add(anItem))
			return -1;
		return myItems.Count() - 1;
	}
	s32 AddUnique(const T& anItem) override
	{
		if (Find(anItem) >= 0)
			return -1;
		return Add(anItem);
	}
	void RemoveAtIndex(s32 anIndex) override
	{
		if (!PrivCheckIndex(anIndex))
			return;
		T* items = myItems.GetData();
		for (s32 i = anIndex + 1; i < myItems.Count(); ++i)
			items[i - 1] = std::move(items[i]);
		myItems.Truncate(myItems.Count() - 1);
	}
	void Remove(const T& anItem) override
	{
		s32 index = Find(anItem);
		if (index >= 0)
			RemoveAtIndex(index);
	}
	void RemoveCyclic(const T& anItem) override
	{
		s32 index = Find(anItem);
		if (index >= 0)
			RemoveCyclicAtIndex(index);
	}
	void RemoveCyclicAtIndex(s32 anIndex) override
	{
		if (!PrivCheckIndex(anIndex))
			return;
		T* items = myItems.GetData();
		s32 last = myItems.Count() - 1;
		if (anIndex != last)
			items[anIndex] = std::move(items[last]);
		myItems.Truncate(last);
	}
	void RemoveFirst(s32 aCount) override
	{
		if (aCount <= 0)
			return;
		s32 count = myItems.Count();
		if (aCount >= count)
		{
			myItems.Truncate(0);
			return;
		}
		T* items = myItems.GetData();
		for (s32 i = aCount; i < count; ++i)
			items[i - aCount] = std::move(items[i]);
		myItems.Truncate(count - aCount);
	}
	T Pop() override
	{
		s32 count = myItems.Count();
		if (count == 0)
		{
			QC_Assert(__FILE__, __LINE__, "no elements in array");
			return T();
		}
		T item(std::move(myItems.GetData()[count - 1]));
		myItems.Truncate(count - 1);
		return item;
	}
	void RemoveAll() override { myItems.Truncate(0); }
	s32 Count() const override { return myItems.Count(); }
	s32 Find(const T& anItem) const override
	{
		const T* items = myItems.GetData();
		for (s32 i = 0; i < myItems.Count(); ++i)
		{
			if (items[i] == anItem)
				return i;
		}
		return -1;
	}
	const T& operator[](s32 anIndex) const override { return myItems[anIndex]; }
	T& operator[](s32 anIndex) override { return myItems[anIndex]; }
	T* GetBuffer() override { return myItems.GetData(); }
	void Truncate(s32 aCount) override
	{
		if (aCount >= 0)
			myItems.Truncate(aCount);
	}

	// Items the array holds before it next grows.
	s32 Capacity() const { return myItems.Capacity(); }

private:
	bool PrivCheckIndex(s32 anIndex) const
	{
		if (anIndex >= 0 && anIndex < myItems.Count())
			return true;
		QC_Assert(__FILE__, __LINE__, "array out of bounds, index > myCount");
		return false;
	}

	QC_HybridArray<T, N> myItems;
};
