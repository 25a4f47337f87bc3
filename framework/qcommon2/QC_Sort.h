// Sorting of element ranges in place.
//
// Both sorts take the range as [aFirst, anEnd) and an order: a callable
// aGoesBefore(a, b) that is true when a must come before b (a strict weak
// order, like <). Any thread may sort a range it alone is using.
#pragma once

#include "QC_Memory.h"
#include "QC_Types.h"

#include <algorithm>
#include <new>
#include <utility>

// Sorts the range by the order, then reverses it: the element that would
// sort last comes first. Not stable. Nothing for an empty range.
template <typename T, typename GoesBefore>
void QC_SortDescending(T* aFirst, T* anEnd, GoesBefore aGoesBefore)
{
	if (!aFirst || anEnd - aFirst < 2)
		return;
	std::sort(aFirst, anEnd, aGoesBefore);
	std::reverse(aFirst, anEnd);
}

namespace QC_SortPriv
{
	// Ranges shorter than this are bubble sorted.
	constexpr std::ptrdiff_t SMALL_RANGE = 9;
	// Most bytes the merge buffer may hold.
	constexpr std::size_t MAX_BUFFER_BYTES = 131072;

	// Forward and backward bubble passes in turn, swapping neighbours only when
	// the later one goes before the earlier, until a pass swaps nothing.
	template <typename T, typename GoesBefore>
	void BubbleSort(T* aFirst, std::ptrdiff_t aCount, GoesBefore& aGoesBefore)
	{
		std::ptrdiff_t low = 0;
		std::ptrdiff_t high = aCount - 1;
		while (low < high)
		{
			bool swappedFlag = false;
			for (std::ptrdiff_t i = low; i < high; ++i)
			{
				if (aGoesBefore(aFirst[i + 1], aFirst[i]))
				{
					std::swap(aFirst[i], aFirst[i + 1]);
					swappedFlag = true;
				}
			}
			--high;
			if (!swappedFlag)
				return;
			swappedFlag = false;
			for (std::ptrdiff_t i = high; i > low; --i)
			{
				if (aGoesBefore(aFirst[i], aFirst[i - 1]))
				{
					std::swap(aFirst[i - 1], aFirst[i]);
					swappedFlag = true;
				}
			}
			++low;
			if (!swappedFlag)
				return;
		}
	}

	// Merges the sorted runs [aFirst, aMiddle) and [aMiddle, aLast) of aCount1
	// and aCount2 elements. The shorter run goes through the raw buffer when it
	// fits; otherwise the runs are cut and rotated so that smaller merges fit.
	// Elements of the first run stay ahead of equal ones of the second.
	template <typename T, typename GoesBefore>
	void Merge(T* aFirst, T* aMiddle, T* aLast, std::ptrdiff_t aCount1, std::ptrdiff_t aCount2,
		T* aBuffer, std::ptrdiff_t aBufferCount, GoesBefore& aGoesBefore)
	{
		if (aCount1 == 0 || aCount2 == 0)
			return;
		if (aCount1 <= aCount2 && aCount1 <= aBufferCount)
		{
			for (std::ptrdiff_t i = 0; i < aCount1; ++i)
				::new (static_cast<void*>(aBuffer + i)) T(std::move(aFirst[i]));
			T* from1 = aBuffer;
			T* end1 = aBuffer + aCount1;
			T* from2 = aMiddle;
			T* to = aFirst;
			while (from1 != end1 && from2 != aLast)
			{
				if (aGoesBefore(*from2, *from1))
					*to++ = std::move(*from2++);
				else
					*to++ = std::move(*from1++);
			}
			while (from1 != end1)
				*to++ = std::move(*from1++);
			for (std::ptrdiff_t i = 0; i < aCount1; ++i)
				aBuffer[i].~T();
			return;
		}
		if (aCount2 <= aBufferCount)
		{
			for (std::ptrdiff_t i = 0; i < aCount2; ++i)
				::new (static_cast<void*>(aBuffer + i)) T(std::move(aMiddle[i]));
			T* end1 = aMiddle;
			T* end2 = aBuffer + aCount2;
			T* to = aLast;
			while (end1 != aFirst && end2 != aBuffer)
			{
				if (aGoesBefore(*(end2 - 1), *(end1 - 1)))
					*--to = std::move(*--end1);
				else
					*--to = std::move(*--end2);
			}
			while (end2 != aBuffer)
				*--to = std::move(*--end2);
			for (std::ptrdiff_t i = 0; i < aCount2; ++i)
				aBuffer[i].~T();
			return;
		}
		if (aCount1 + aCount2 == 2)
		{
			if (aGoesBefore(*aMiddle, *aFirst))
				std::swap(*aFirst, *aMiddle);
			return;
		}
		T* cut1;
		T* cut2;
		if (aCount1 > aCount2)
		{
			cut1 = aFirst + aCount1 / 2;
			cut2 = std::lower_bound(aMiddle, aLast, *cut1, aGoesBefore);
		}
		else
		{
			cut2 = aMiddle + aCount2 / 2;
			cut1 = std::upper_bound(aFirst, aMiddle, *cut2, aGoesBefore);
		}
		T* newMiddle = std::rotate(cut1, aMiddle, cut2);
		std::ptrdiff_t count11 = cut1 - aFirst;
		std::ptrdiff_t count22 = cut2 - aMiddle;
		Merge(aFirst, cut1, newMiddle, count11, count22, aBuffer, aBufferCount, aGoesBefore);
		Merge(newMiddle, cut2, aLast, aCount1 - count11, aCount2 - count22, aBuffer, aBufferCount, aGoesBefore);
	}

	template <typename T, typename GoesBefore>
	void MergeSort(T* aFirst, std::ptrdiff_t aCount, T* aBuffer, std::ptrdiff_t aBufferCount, GoesBefore& aGoesBefore)
	{
		if (aCount < SMALL_RANGE)
		{
			BubbleSort(aFirst, aCount, aGoesBefore);
			return;
		}
		std::ptrdiff_t count1 = (aCount - 1) / 2;
		T* middle = aFirst + count1;
		MergeSort(aFirst, count1, aBuffer, aBufferCount, aGoesBefore);
		MergeSort(middle, aCount - count1, aBuffer, aBufferCount, aGoesBefore);
		if (aGoesBefore(middle[-1], middle[0]))
			return;
		Merge(aFirst, middle, aFirst + aCount, count1, aCount - count1, aBuffer, aBufferCount, aGoesBefore);
	}
}

// Stable merge sort: elements that the order does not tell apart keep their
// relative positions. Short ranges (under 9 elements) are bubble sorted; the
// merges use a scratch buffer of at most half the range and 128 KB, taken
// from the calling thread's temporary memory.
template <typename T, typename GoesBefore>
void QC_StableSort(T* aFirst, T* anEnd, GoesBefore aGoesBefore)
{
	static_assert(alignof(T) <= 16, "the scratch buffer is 16-byte aligned");
	if (!aFirst || anEnd - aFirst < 2)
		return;
	std::ptrdiff_t count = anEnd - aFirst;
	if (count < QC_SortPriv::SMALL_RANGE)
	{
		QC_SortPriv::BubbleSort(aFirst, count, aGoesBefore);
		return;
	}
	std::ptrdiff_t bufferCount = std::ptrdiff_t(QC_SortPriv::MAX_BUFFER_BYTES / sizeof(T));
	if (bufferCount > count / 2)
		bufferCount = count / 2;
	T* buffer = bufferCount > 0 ? static_cast<T*>(QC_TempAlloc(std::size_t(bufferCount) * sizeof(T))) : nullptr;
	QC_SortPriv::MergeSort(aFirst, count, buffer, buffer ? bufferCount : 0, aGoesBefore);
	QC_TempFree(buffer);
}
