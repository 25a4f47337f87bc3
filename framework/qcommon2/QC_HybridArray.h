// An array whose first N elements live inside the object itself. When it
// outgrows them it moves to a heap buffer (operator new, never the temporary
// arena) that doubles each time it fills; the inline room then stays idle
// until the array is destroyed.
//
// The array owns its elements. A move hands a heap buffer over and moves
// inline elements one by one; the source is left empty with its inline room.
// Growth moves the elements, never copies them. Not synchronised: one thread at a time, or
// under the owner's lock. An index outside [0, Count()) is refused with an
// error line and operator[] hands back a scratch element instead of touching
// the storage.
#pragma once

#include "QC_Debug.h"
#include "QC_Types.h"

#include <new>
#include <utility>

template <typename T, s32 N>
class QC_HybridArray
{
public:
	static_assert(N >= 0, "inline room cannot be negative");
	static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "heap buffers come from plain operator new");

	QC_HybridArray() = default;
	QC_HybridArray(const QC_HybridArray& aOther) { *this = aOther; }
	// A destination with less room than the source's count drops its heap
	// buffer for one of the source's capacity; then the elements are copied.
	QC_HybridArray& operator=(const QC_HybridArray& aOther)
	{
		if (this == &aOther)
			return *this;
		PrivDestroyAll();
		if (myCapacity < aOther.myCount)
		{
			PrivFreeHeap();
			myData = PrivAllocate(aOther.myCapacity);
			myCapacity = aOther.myCapacity;
		}
		for (; myCount < aOther.myCount; ++myCount)
			::new (static_cast<void*>(myData + myCount)) T(aOther.myData[myCount]);
		return *this;
	}
	QC_HybridArray(QC_HybridArray&& aOther) noexcept { PrivTakeFrom(aOther); }
	QC_HybridArray& operator=(QC_HybridArray&& aOther) noexcept
	{
		if (this != &aOther)
		{
			PrivDestroyAll();
			PrivFreeHeap();
			PrivTakeFrom(aOther);
		}
		return *this;
	}
	~QC_HybridArray()
	{
		PrivDestroyAll();
		PrivFreeHeap();
	}

	void Swap(QC_HybridArray& aOther) noexcept
	{
		if (this == &aOther)
			return;
		QC_HybridArray held(std::move(aOther));
		aOther = std::move(*this);
		*this = std::move(held);
	}

	s32 Count() const { return myCount; }
	s32 Capacity() const { return myCapacity; }
	T* GetData() { return myData; }
	const T* GetData() const { return myData; }

	// For range loops; the pointers are good until the array next changes size.
	T* begin() { return myData; }
	T* end() { return myData + myCount; }
	const T* begin() const { return myData; }
	const T* end() const { return myData + myCount; }

	T& operator[](s32 anIndex)
	{
		if (u32(anIndex) >= u32(myCount))
			return PrivRefusedIndex();
		return myData[anIndex];
	}
	const T& operator[](s32 anIndex) const
	{
		if (u32(anIndex) >= u32(myCount))
			return PrivRefusedIndex();
		return myData[anIndex];
	}

	// Appends; a full array first doubles its room (to 2 from none). False only
	// when the room cannot be counted any higher.
	bool Add(const T& aElement)
	{
		if (myCount < myCapacity)
		{
			::new (static_cast<void*>(myData + myCount)) T(aElement);
			++myCount;
			return true;
		}
		if (myCapacity > 0x3FFFFFFF)
		{
			QC_ERROR("Array of %d elements cannot grow further", myCount);
			return false;
		}
		// aElement may live in the storage that is about to move.
		T copy(aElement);
		s32 capacity = myCapacity > 0 ? myCapacity * 2 : 2;
		T* buffer = PrivAllocate(capacity);
		PrivRelocate(buffer, myData, myCount);
		PrivFreeHeap();
		myData = buffer;
		myCapacity = capacity;
		::new (static_cast<void*>(myData + myCount)) T(std::move(copy));
		++myCount;
		return true;
	}

	// Removes every element; the room is kept.
	void RemoveAll() { PrivDestroyAll(); }

	// Removes element 0, moving the rest down; nothing on an empty array.
	void RemoveFirstInOrder()
	{
		if (myCount <= 0)
			return;
		for (s32 i = 1; i < myCount; ++i)
			myData[i - 1] = std::move(myData[i]);
		--myCount;
		myData[myCount].~T();
	}

	// Keeps the first aCount elements (none for a negative count) and destroys
	// the rest; nothing when the array holds no more. The room stays.
	void Truncate(s32 aCount)
	{
		if (aCount < 0)
			aCount = 0;
		while (myCount > aCount)
		{
			--myCount;
			myData[myCount].~T();
		}
	}

private:
	static constexpr s32 INLINE_ROOM = N > 0 ? N : 1;

	T* PrivInline() { return reinterpret_cast<T*>(myInline); }

	static T* PrivAllocate(s32 aCapacity)
	{
		return static_cast<T*>(::operator new(std::size_t(aCapacity) * sizeof(T)));
	}

	// Moves aCount elements into raw storage, ending the sources' lives.
	static void PrivRelocate(T* aTo, T* aFrom, s32 aCount)
	{
		for (s32 i = 0; i < aCount; ++i)
		{
			::new (static_cast<void*>(aTo + i)) T(std::move(aFrom[i]));
			aFrom[i].~T();
		}
	}

	// Into an empty array with its inline room: a heap buffer is handed over,
	// inline elements are moved; aOther is left empty with its inline room.
	void PrivTakeFrom(QC_HybridArray& aOther)
	{
		if (aOther.myData != aOther.PrivInline())
		{
			myData = aOther.myData;
			myCapacity = aOther.myCapacity;
			aOther.myData = aOther.PrivInline();
			aOther.myCapacity = N;
		}
		else
		{
			PrivRelocate(myData, aOther.myData, aOther.myCount);
		}
		myCount = aOther.myCount;
		aOther.myCount = 0;
	}

	void PrivFreeHeap()
	{
		if (myData != PrivInline())
			::operator delete(myData);
		myData = PrivInline();
		myCapacity = N;
	}

	void PrivDestroyAll()
	{
		for (s32 i = 0; i < myCount; ++i)
			myData[i].~T();
		myCount = 0;
	}

	T& PrivRefusedIndex() const
	{
		QC_ERROR("Assert failed (%s)", "anIndex >= 0 && anIndex < myCount && \"QC_HybridArray BOUNDS ERROR!\"");
		static thread_local T ourScratch;
		ourScratch = T();
		return ourScratch;
	}

	s32 myCount = 0;
	s32 myCapacity = N;
	T* myData = PrivInline();
	alignas(T) unsigned char myInline[sizeof(T) * INLINE_ROOM];
};
