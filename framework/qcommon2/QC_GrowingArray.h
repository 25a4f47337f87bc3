// A growable array that grows by a fixed step, never by doubling.
//
// The array owns its buffer and the elements in [0, Count()); pointer
// elements are owned only by callers that use DeleteAll. The buffer comes from
// QC_AllocateForOwner with the array object as owner and goes back through
// QC_TempFree, so an array living on a thread's stack takes it from that
// thread's temporary arena and must be filled, emptied and destroyed by that
// thread. Not synchronised: one thread at a time, or under the owner's lock.
//
// A default array has no room and grow step 0: give it room and a step with
// Init before adding. A step of 0 means the array cannot grow. A growth that
// fails returns false and leaves the contents as they were. An index outside
// the array is refused with an error line: removals and insertions return
// false, and operator[] hands back a scratch element instead of touching the
// buffer.
//
// The element-wise flag (bit 31 of the step word) asks that elements move one
// by one rather than as bytes. Elements are real objects here: types that are
// not trivially copyable always move one by one, whatever the flag says, and
// growth moves them (an array of arrays hands its inner buffers over instead
// of copying them).
//
// A move hands the buffer over when the destination may own it: a heap buffer
// always, an arena buffer only to an array that itself lives in temporary
// memory. Otherwise the destination takes a buffer of its own and the elements
// are moved into it. The source is left empty, with its step and flag, ready
// to grow again. Swap exchanges the contents the same way.
#pragma once

#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QC_Types.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class QC_GrowingArray
{
public:
	static_assert(alignof(T) <= 16, "buffers are 16-byte aligned");

	// Flag given to Init when the caller does not choose: set for element
	// types that own memory.
	static constexpr bool ourDefaultElementWiseFlag = !std::is_trivially_copyable_v<T>;

	QC_GrowingArray() = default;
	// The copy takes the source's count, capacity and whole step word (step
	// and flag) and copies the elements one by one into a buffer of its own.
	QC_GrowingArray(const QC_GrowingArray& aOther) { PrivCopyFrom(aOther); }
	QC_GrowingArray& operator=(const QC_GrowingArray& aOther)
	{
		if (this != &aOther)
		{
			PrivFree();
			PrivCopyFrom(aOther);
		}
		return *this;
	}
	QC_GrowingArray(QC_GrowingArray&& aOther) noexcept { PrivTakeFrom(aOther); }
	QC_GrowingArray& operator=(QC_GrowingArray&& aOther) noexcept
	{
		if (this != &aOther)
		{
			PrivFree();
			PrivTakeFrom(aOther);
		}
		return *this;
	}
	~QC_GrowingArray() { PrivFree(); }

	void Swap(QC_GrowingArray& aOther) noexcept
	{
		if (this == &aOther)
			return;
		if (PrivMayOwn(aOther.myData) && aOther.PrivMayOwn(myData))
		{
			std::swap(myCount, aOther.myCount);
			std::swap(myCapacity, aOther.myCapacity);
			std::swap(myStepWord, aOther.myStepWord);
			std::swap(myData, aOther.myData);
			return;
		}
		QC_GrowingArray held(std::move(aOther));
		aOther = std::move(*this);
		*this = std::move(held);
	}

	// Sets the grow step and flag and makes room for aCapacity elements (never
	// fewer than the count: elements already held are kept). True when the room
	// is there; a capacity of 0 or less only sets the step.
	bool Init(s32 aCapacity, s32 aStep, bool aElementWiseFlag = ourDefaultElementWiseFlag)
	{
		if (aStep < 0)
		{
			QC_ERROR("Negative grow step %d taken as 0", aStep);
			aStep = 0;
		}
		myStepWord = u32(aStep) | (aElementWiseFlag ? ELEMENT_WISE_BIT : 0u);
		if (aCapacity <= 0)
			return true;
		return PrivReallocate(aCapacity > myCount ? aCapacity : myCount);
	}
	// Room and grow step both aCapacity.
	bool Init(s32 aCapacity) { return Init(aCapacity, aCapacity); }

	s32 Count() const { return myCount; }
	s32 Capacity() const { return myCapacity; }
	s32 GetGrowStep() const { return s32(myStepWord & STEP_MASK); }
	bool GetElementWiseFlag() const { return (myStepWord & ELEMENT_WISE_BIT) != 0; }
	// The elements, for reading and sorting in place; null without a buffer.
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
			return PrivRefusedIndex(anIndex);
		return myData[anIndex];
	}
	const T& operator[](s32 anIndex) const
	{
		if (u32(anIndex) >= u32(myCount))
			return PrivRefusedIndex(anIndex);
		return myData[anIndex];
	}

	// Appends, growing by the step when full. False when the array cannot grow.
	bool Add(const T& aElement)
	{
		if (myCount < myCapacity)
		{
			::new (static_cast<void*>(myData + myCount)) T(aElement);
			++myCount;
			return true;
		}
		// aElement may live in the buffer that is about to move.
		T copy(aElement);
		if (!PrivGrow())
			return false;
		::new (static_cast<void*>(myData + myCount)) T(std::move(copy));
		++myCount;
		return true;
	}

	// Appends by moving aElement in (an inner array hands its buffer over).
	bool Add(T&& aElement)
	{
		// aElement may live in the buffer that is about to move.
		T moved(std::move(aElement));
		if (myCount == myCapacity && !PrivGrow())
			return false;
		::new (static_cast<void*>(myData + myCount)) T(std::move(moved));
		++myCount;
		return true;
	}

	// Appends only when there is room; never grows.
	[[nodiscard]] bool AddIfRoom(const T& aElement)
	{
		if (myCount >= myCapacity)
			return false;
		::new (static_cast<void*>(myData + myCount)) T(aElement);
		++myCount;
		return true;
	}

	// The index of an element equal to aElement (operator ==), appending it
	// first when none is there. -1 when it was absent and the array could not
	// grow.
	[[nodiscard]] s32 AddUnique(const T& aElement)
	{
		s32 index = PrivFind(aElement);
		if (index >= 0)
			return index;
		return Add(aElement) ? myCount - 1 : -1;
	}

	// Stores aElement at anIndex (0 to Count()), moving the later elements up.
	[[nodiscard]] bool InsertAt(s32 anIndex, const T& aElement)
	{
		if (anIndex < 0 || anIndex > myCount)
		{
			QC_ERROR("Insert index %d outside [0, %d]", anIndex, myCount);
			return false;
		}
		T copy(aElement);
		if (myCount == myCapacity && !PrivGrow())
			return false;
		if (anIndex == myCount)
		{
			::new (static_cast<void*>(myData + myCount)) T(std::move(copy));
		}
		else
		{
			::new (static_cast<void*>(myData + myCount)) T(std::move(myData[myCount - 1]));
			for (s32 i = myCount - 1; i > anIndex; --i)
				myData[i] = std::move(myData[i - 1]);
			myData[anIndex] = std::move(copy);
		}
		++myCount;
		return true;
	}
	[[nodiscard]] bool InsertFirst(const T& aElement) { return InsertAt(0, aElement); }

	// Removes one element, moving the later ones down (order kept).
	bool RemoveAtIndex(s32 anIndex)
	{
		if (u32(anIndex) >= u32(myCount))
		{
			QC_ERROR("Remove index %d outside [0, %d)", anIndex, myCount);
			return false;
		}
		for (s32 i = anIndex + 1; i < myCount; ++i)
			myData[i - 1] = std::move(myData[i]);
		--myCount;
		myData[myCount].~T();
		return true;
	}
	void RemoveFirstInOrder()
	{
		if (myCount > 0)
			RemoveAtIndex(0);
	}
	// Removes the first aNumber elements, moving the rest down.
	bool RemoveFirst(s32 aNumber)
	{
		if (aNumber < 0 || aNumber > myCount)
		{
			QC_ERROR("Cannot remove the first %d of %d elements", aNumber, myCount);
			return false;
		}
		if (aNumber == 0)
			return true;
		for (s32 i = aNumber; i < myCount; ++i)
			myData[i - aNumber] = std::move(myData[i]);
		PrivDestroy(myCount - aNumber, myCount);
		myCount -= aNumber;
		return true;
	}
	// Removes the first element equal to aElement keeping the order; false when
	// none is equal.
	bool RemoveInOrder(const T& aElement)
	{
		s32 index = PrivFind(aElement);
		return index >= 0 && RemoveAtIndex(index);
	}
	// Removes the first element equal to aElement by moving the last element
	// into its place (order not kept); false when none is equal.
	bool RemoveCyclic(const T& aElement)
	{
		s32 index = PrivFind(aElement);
		if (index < 0)
			return false;
		--myCount;
		if (index != myCount)
			myData[index] = std::move(myData[myCount]);
		myData[myCount].~T();
		return true;
	}

	// Makes the capacity max(aCapacity, count); 0 empties the array and frees
	// the buffer. Returns the capacity afterwards (unchanged when it failed).
	s32 Resize(s32 aCapacity)
	{
		if (aCapacity == 0)
		{
			PrivFree();
			return 0;
		}
		if (aCapacity < 0)
		{
			QC_ERROR("Negative array capacity %d", aCapacity);
			return myCapacity;
		}
		PrivReallocate(aCapacity > myCount ? aCapacity : myCount);
		return myCapacity;
	}
	// Grows the buffer to exactly aCapacity when it is smaller; never shrinks.
	void Reserve(s32 aCapacity)
	{
		if (myCapacity < aCapacity)
			PrivReallocate(aCapacity);
	}
	// Makes the count aCount: new elements are value-initialised, elements past
	// aCount are destroyed. The capacity grows to exactly aCount when smaller.
	bool SetSize(s32 aCount)
	{
		if (aCount < 0)
		{
			QC_ERROR("Negative array size %d", aCount);
			return false;
		}
		if (aCount > myCapacity && !PrivReallocate(aCount))
			return false;
		if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>)
		{
			// Value-initialised scalars are all-zero bytes; one memset beats a
			// byte loop the compiler cannot widen (a char store may alias the
			// array's own members).
			if (aCount > myCount)
				std::memset(static_cast<void*>(myData + myCount), 0, std::size_t(aCount - myCount) * sizeof(T));
		}
		else
		{
			for (s32 i = myCount; i < aCount; ++i)
				::new (static_cast<void*>(myData + i)) T();
		}
		PrivDestroy(aCount, myCount);
		myCount = aCount;
		return true;
	}

	// Count 0 and the buffer freed; the step stays, so the array can grow again.
	void Clear() { PrivFree(); }

	// Deletes every non-null element from the last to the first, then count 0;
	// the buffer stays.
	void DeleteAll()
		requires std::is_pointer_v<T>
	{
		for (s32 i = myCount - 1; i >= 0; --i)
			delete myData[i];
		myCount = 0;
	}

	// For arrays kept sorted by a key: aKeyOf(element) gives the key, compared
	// with <. InsertSorted puts the element after those of an equal key.
	template <typename KeyOf>
	[[nodiscard]] bool InsertSorted(const T& aElement, KeyOf aKeyOf)
	{
		const auto key = aKeyOf(aElement);
		s32 low = 0;
		s32 high = myCount;
		while (low < high)
		{
			s32 middle = low + (high - low) / 2;
			if (key < aKeyOf(myData[middle]))
				high = middle;
			else
				low = middle + 1;
		}
		return InsertAt(low, aElement);
	}
	// The first index whose key equals aKey, or -1.
	template <typename Key, typename KeyOf>
	s32 LowerBound(const Key& aKey, KeyOf aKeyOf) const
	{
		s32 low = 0;
		s32 high = myCount;
		while (low < high)
		{
			s32 middle = low + (high - low) / 2;
			if (aKeyOf(myData[middle]) < aKey)
				low = middle + 1;
			else
				high = middle;
		}
		if (low < myCount && !(aKey < aKeyOf(myData[low])))
			return low;
		return -1;
	}

private:
	static constexpr u32 ELEMENT_WISE_BIT = 0x80000000u;
	static constexpr u32 STEP_MASK = 0x7FFFFFFFu;

	s32 PrivFind(const T& aElement) const
	{
		for (s32 i = 0; i < myCount; ++i)
		{
			if (myData[i] == aElement)
				return i;
		}
		return -1;
	}

	bool PrivGrow()
	{
		s64 step = GetGrowStep();
		if (step == 0)
		{
			QC_ERROR("Array of %d elements is full and has no grow step", myCount);
			return false;
		}
		s64 wanted = s64(myCapacity) + step;
		if (wanted > s64(STEP_MASK))
		{
			QC_ERROR("Array of %d elements cannot grow further", myCount);
			return false;
		}
		return PrivReallocate(s32(wanted));
	}

	// A buffer of exactly aCapacity (>= count) elements with the elements moved
	// into it.
	bool PrivReallocate(s32 aCapacity)
	{
		if (aCapacity == myCapacity)
			return true;
		T* buffer = static_cast<T*>(QC_AllocateForOwner(this, std::size_t(aCapacity) * sizeof(T)));
		if (!buffer)
		{
			QC_ERROR("No memory for %d array elements", aCapacity);
			return false;
		}
		if (myData)
		{
			PrivRelocate(buffer, myData, myCount);
			QC_TempFree(myData);
		}
		myData = buffer;
		myCapacity = aCapacity;
		return true;
	}

	// Moves aCount elements into raw storage, ending the sources' lives.
	static void PrivRelocate(T* aTo, T* aFrom, s32 aCount)
	{
		if constexpr (std::is_trivially_copyable_v<T>)
		{
			if (aCount > 0)
				std::memcpy(static_cast<void*>(aTo), static_cast<const void*>(aFrom), std::size_t(aCount) * sizeof(T));
		}
		else
		{
			for (s32 i = 0; i < aCount; ++i)
			{
				::new (static_cast<void*>(aTo + i)) T(std::move(aFrom[i]));
				aFrom[i].~T();
			}
		}
	}

	void PrivDestroy(s32 aFrom, s32 anEnd)
	{
		if constexpr (!std::is_trivially_destructible_v<T>)
		{
			for (s32 i = aFrom; i < anEnd; ++i)
				myData[i].~T();
		}
	}

	void PrivFree()
	{
		PrivDestroy(0, myCount);
		if (myData)
			QC_TempFree(myData);
		myData = nullptr;
		myCount = 0;
		myCapacity = 0;
	}

	void PrivCopyFrom(const QC_GrowingArray& aOther)
	{
		myStepWord = aOther.myStepWord;
		if (!aOther.myData)
			return;
		myData = static_cast<T*>(QC_AllocateForOwner(this, std::size_t(aOther.myCapacity) * sizeof(T)));
		if (!myData)
		{
			QC_ERROR("No memory for %d array elements", aOther.myCapacity);
			return;
		}
		myCapacity = aOther.myCapacity;
		for (; myCount < aOther.myCount; ++myCount)
			::new (static_cast<void*>(myData + myCount)) T(aOther.myData[myCount]);
	}

	// True when this array may free aBuffer: a heap block, or an arena block
	// of this thread while this array lives in temporary memory.
	bool PrivMayOwn(const T* aBuffer) const
	{
		return !aBuffer || !QC_IsInTempArena(aBuffer) || QC_IsTempMemory(this);
	}

	// Takes aOther's elements and step word; aOther is left empty with its step.
	void PrivTakeFrom(QC_GrowingArray& aOther)
	{
		myStepWord = aOther.myStepWord;
		if (!aOther.myData)
			return;
		if (PrivMayOwn(aOther.myData))
		{
			myData = aOther.myData;
			myCount = aOther.myCount;
			myCapacity = aOther.myCapacity;
			aOther.myData = nullptr;
			aOther.myCount = 0;
			aOther.myCapacity = 0;
			return;
		}
		// Without room of its own the destination stays empty and the source
		// keeps its elements, so that nothing is lost.
		if (!PrivReallocate(aOther.myCapacity))
			return;
		PrivRelocate(myData, aOther.myData, aOther.myCount);
		myCount = aOther.myCount;
		aOther.myCount = 0;
		aOther.PrivFree();
	}

	T& PrivRefusedIndex(s32 anIndex) const
	{
		QC_ERROR("Array index %d outside [0, %d)", anIndex, myCount);
		static thread_local T ourScratch;
		ourScratch = T();
		return ourScratch;
	}

	s32 myCount = 0;
	s32 myCapacity = 0;
	u32 myStepWord = ELEMENT_WISE_BIT;
	T* myData = nullptr;
};
