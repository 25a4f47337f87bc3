/*
 * Implements the growable string, in which myText points just past the capacity word of its block
 * or at a shared empty text. Assignment and substrings go through PrivAssign and appending through
 * PrivAppend; both reuse the block when it is large enough and otherwise move to a new one. The
 * length is not stored but found by scanning for the terminator. The shared text must not be
 * written, so code that stores characters first checks ownership, capacity or length, or calls
 * Reserve. Two functions at the end allocate and free raw array blocks.
 */
#include "QC_Str.h"

#include "QC_Ascii.h"
#include "QC_Memory.h"
#include "QC_StrChars.h"
#include "QC_StringUtil.h"
#include "QC_WideFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
	// Block layout of an owned string:
	//   offset  size              field
	//   0       4                 capacity in characters, terminator included (u32)
	//   4       capacity x sizeof(T)  the text, terminated
	// The shared empty text has the same layout with capacity 0; it lives in
	// read-only memory, so a stray write to it stops at once.
	template <typename T>
	struct EmptyBlock
	{
		u32 myCapacity;
		T myText[2];
	};
	static_assert(offsetof(EmptyBlock<char>, myText) == 4 && offsetof(EmptyBlock<char16_t>, myText) == 4,
		"the text follows the capacity word");

	const EmptyBlock<char> ourEmptyNarrow = {0, {0, 0}};
	const EmptyBlock<char16_t> ourEmptyWide = {0, {0, 0}};

	// Lengths stay below 2^31 so that indices fit s32.
	const u64 ourMaxLength = 0x7FFFFFF0;

	u32 CheckLength(u64 aLength)
	{
		// The argument has 64 bits so that a sum of two lengths arrives here unwrapped. The limit
		// also leaves callers room to add 1 for the terminator.
		if (aLength > ourMaxLength)
		{
			QC_ERROR("A string of %llu characters does not fit the engine string", (unsigned long long)aLength);
			QC_OutOfMemory();
		}
		return u32(aLength);
	}

	template <typename T>
	bool Matches(const T* aText, const T* aSearch, u32 aLength)
	{
		return std::memcmp(aText, aSearch, aLength * sizeof(T)) == 0;
	}
}

template <typename T>
T* QC_Str<T, 0>::PrivEmptyText()
{
	if constexpr (std::is_same_v<T, char>)
		return const_cast<char*>(ourEmptyNarrow.myText);
	else
		return const_cast<char16_t*>(ourEmptyWide.myText);
}

template <typename T>
T* QC_Str<T, 0>::PrivAllocate(u32 aCapacity)
{
	// Five wide characters need capacity 6 and so 4 + 12 = 16 bytes. Only the capacity word is
	// filled in here; the caller must write and terminate the text. myText is not touched, so the
	// old text can still be read.
	u8* block = static_cast<u8*>(QC_AllocateForOwner(this, 4 + std::size_t(aCapacity) * sizeof(T)));
	std::memcpy(block, &aCapacity, 4);
	return reinterpret_cast<T*>(block + 4);
}

template <typename T>
void QC_Str<T, 0>::PrivFree(T* aText)
{
	if (aText && aText != PrivEmptyText())
		QC_TempFree(reinterpret_cast<u8*>(aText) - 4);
}

template <typename T>
bool QC_Str<T, 0>::PrivOwnsBlock() const
{
	return myText && myText != PrivEmptyText();
}

template <typename T>
bool QC_Str<T, 0>::PrivPointsIntoBlock(const T* aText) const
{
	if (!PrivOwnsBlock() || !aText)
		return false;
	// Compared as integers, since ordering pointers into unrelated arrays has no specified result.
	// The range is the whole capacity, not just the current text.
	std::uintptr_t start = reinterpret_cast<std::uintptr_t>(myText);
	std::uintptr_t at = reinterpret_cast<std::uintptr_t>(aText);
	return at >= start && at < start + std::uintptr_t(GetCapacity()) * sizeof(T);
}

template <typename T>
QC_Str<T, 0>::QC_Str()
	: myText(PrivEmptyText())
{
}

// The empty text has to be in place first, because PrivAssign compares, measures and may free
// whatever myText holds.
template <typename T>
QC_Str<T, 0>::QC_Str(const T* aText)
	: myText(PrivEmptyText())
{
	PrivAssign(aText, QC_StrCharsLength(aText));
}

template <typename T>
QC_Str<T, 0>::QC_Str(const QC_Str& aOther)
	: myText(PrivEmptyText())
{
	PrivAssign(aOther.myText, QC_StrCharsLength(aOther.myText));
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::operator=(const T* aText)
{
	PrivAssign(aText, QC_StrCharsLength(aText));
	return *this;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::operator=(const QC_Str& aOther)
{
	PrivAssign(aOther.myText, QC_StrCharsLength(aOther.myText));
	return *this;
}

template <typename T>
u32 QC_Str<T, 0>::GetCapacity() const
{
	// Answering 0 for the shared empty text makes every test of the form capacity >= length + 1
	// fail, which sends writers to a fresh block instead of read-only memory.
	if (!PrivOwnsBlock())
		return 0;
	u32 capacity;
	std::memcpy(&capacity, reinterpret_cast<const u8*>(myText) - 4, 4);
	return capacity;
}

template <typename T>
void QC_Str<T, 0>::Clear()
{
	PrivFree(myText);
	myText = PrivEmptyText();
}

// Discards the old text, unlike SetLength, and guarantees a block of the string's own even for
// length 0. The zero fill supplies the terminator, so callers copy just their characters.
template <typename T>
void QC_Str<T, 0>::Reserve(u32 aLength)
{
	CheckLength(aLength);
	if (GetCapacity() < aLength + 1)
	{
		Clear();
		myText = PrivAllocate(aLength + 1);
	}
	std::memset(myText, 0, (std::size_t(aLength) + 1) * sizeof(T));
}

template <typename T>
void QC_Str<T, 0>::SetLength(u32 aLength)
{
	CheckLength(aLength);
	// When this lengthens the text, the old terminator stays where it was, so GetLength reports
	// the old length until the caller fills the gap, as PrivAppend does.
	if (GetCapacity() >= aLength + 1)
	{
		myText[aLength] = 0;
		return;
	}
	// The new block has no spare room, so a string built by repeated appending is reallocated each
	// time it outgrows its capacity.
	T* text = PrivAllocate(aLength + 1);
	std::memset(text, 0, (std::size_t(aLength) + 1) * sizeof(T));
	u32 kept = QC_StrCharsLength(myText);
	if (kept > aLength)
		kept = aLength;
	if (kept)
		std::memcpy(text, myText, kept * sizeof(T));
	PrivFree(myText);
	myText = text;
}

template <typename T>
u32 QC_Str<T, 0>::GetLength() const
{
	return QC_StrCharsLength(myText);
}

// The source may lie in this string's own block: the old block is freed only
// after the copy, and an overlapping copy moves.
template <typename T>
void QC_Str<T, 0>::PrivAssign(const T* aText, u32 aLength)
{
	// Also true when both strings are on the shared empty text. aLength is ignored here, so a
	// string cannot be shortened by passing its own text with a smaller length.
	if (aText == myText)
		return;
	if (!aLength)
	{
		Clear();
		return;
	}
	CheckLength(aLength);
	if (GetCapacity() >= aLength + 1)
	{
		std::memmove(myText, aText, aLength * sizeof(T));
		myText[aLength] = 0;
		return;
	}
	T* text = PrivAllocate(aLength + 1);
	std::memcpy(text, aText, aLength * sizeof(T));
	text[aLength] = 0;
	PrivFree(myText);
	myText = text;
}

template <typename T>
void QC_Str<T, 0>::PrivAppend(const T* aText, u32 aLength)
{
	if (!aLength)
		return;
	// SetLength may free the block that aText points into, so the piece is copied first. The copy
	// lies in another block, so the inner call does not come back here.
	if (PrivPointsIntoBlock(aText))
	{
		QC_Str copy;
		copy.PrivAssign(aText, aLength);
		PrivAppend(copy.myText, aLength);
		return;
	}
	u32 oldLength = GetLength();
	u32 newLength = CheckLength(u64(oldLength) + aLength);
	SetLength(newLength);
	std::memcpy(myText + oldLength, aText, aLength * sizeof(T));
	myText[newLength] = 0;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::operator+=(const T* aText)
{
	PrivAppend(aText, QC_StrCharsLength(aText));
	return *this;
}

template <typename T>
QC_Str<T, 0> QC_Str<T, 0>::operator+(const T* aText) const
{
	QC_Str result(*this);
	result += aText;
	return result;
}

template <typename T>
void QC_Str<T, 0>::AppendCount(s32 aCount, const T* aText)
{
	if (aCount <= 0 || !aText)
		return;
	// Looks at no more than aCount characters, so aText needs no terminator when it has at least
	// that many.
	u32 length = 0;
	while (length < u32(aCount) && aText[length])
		++length;
	PrivAppend(aText, length);
}

template <typename T>
void QC_Str<T, 0>::AppendChar(T aChar)
{
	if (!aChar)
		return;
	const T text[2] = {aChar, 0};
	PrivAppend(text, 1);
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::FormatV(const T* aFormat, va_list aArgs)
{
	va_list measure;
	va_copy(measure, aArgs);
	s32 length = QC_StrCharsVFormat(nullptr, 0, aFormat, measure);
	va_end(measure);
	if (length < 0)
	{
		QC_ERROR("Formatting a text failed");
		Clear();
		return *this;
	}
	// The output is made apart from the old text, which may be an argument.
	T local[256];
	if (u32(length) < QC_ArraySize(local))
	{
		QC_StrCharsVFormat(local, QC_ArraySize(local), aFormat, aArgs);
		// Safe to clear the old text only now, as the arguments have been read into local. Results
		// of up to 255 characters take this path.
		Reserve(u32(length));
		std::memcpy(myText, local, std::size_t(length) * sizeof(T));
		return *this;
	}
	u32 capacity = CheckLength(u64(length)) + 1;
	T* text = PrivAllocate(capacity);
	// Formats into the new block while the old one still exists, because an argument may point
	// into the old text.
	QC_StrCharsVFormat(text, capacity, aFormat, aArgs);
	PrivFree(myText);
	myText = text;
	return *this;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::Format(const char* aFormat, ...) requires std::is_same_v<T, char>
{
	va_list args;
	va_start(args, aFormat);
	FormatV(aFormat, args);
	va_end(args);
	return *this;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::Format(const char16_t* aFormat, ...) requires std::is_same_v<T, char16_t>
{
	va_list args;
	va_start(args, aFormat);
	FormatV(aFormat, args);
	va_end(args);
	return *this;
}

template <typename T>
s32 QC_Str<T, 0>::Find(s32 aStart, T aChar) const
{
	if (!myText || !aChar)
		return -1;
	u32 length = GetLength();
	u32 start = aStart < 0 ? 0 : u32(aStart);
	for (u32 i = start; i < length; ++i)
	{
		if (myText[i] == aChar)
			return s32(i);
	}
	return -1;
}

template <typename T>
s32 QC_Str<T, 0>::ReverseFind(T aChar) const
{
	if (!aChar)
		return -1;
	// i is one past the position examined, so the unsigned counter can stop at 0.
	for (u32 i = GetLength(); i > 0; --i)
	{
		if (myText[i - 1] == aChar)
			return s32(i - 1);
	}
	return -1;
}

template <typename T>
QC_Str<T, 0> QC_Str<T, 0>::Left(s32 aCount) const
{
	QC_Str result;
	if (aCount > 0)
	{
		u32 length = GetLength();
		result.PrivAssign(myText, u32(aCount) < length ? u32(aCount) : length);
	}
	return result;
}

template <typename T>
QC_Str<T, 0> QC_Str<T, 0>::Right(s32 aCount) const
{
	QC_Str result;
	if (aCount > 0)
	{
		u32 length = GetLength();
		u32 count = u32(aCount) < length ? u32(aCount) : length;
		// For "engine", a count of 4 starts at 6 - 4 = 2 and gives "gine"; a count of 9 is cut to
		// 6 and gives the whole text.
		result.PrivAssign(myText + (length - count), count);
	}
	return result;
}

template <typename T>
QC_Str<T, 0> QC_Str<T, 0>::Mid(s32 aStart, s32 aCount) const
{
	QC_Str result;
	u32 length = GetLength();
	u32 start = aStart < 0 ? 0 : u32(aStart);
	if (aCount == 0 || start >= length)
		return result;
	u32 count = length - start;
	// A negative aCount means the rest of the text: Mid(2, -1) of "engine" is "gine".
	if (aCount > 0 && u32(aCount) < count)
		count = u32(aCount);
	result.PrivAssign(myText + start, count);
	return result;
}

template <typename T>
void QC_Str<T, 0>::Erase(s32 aCount, s32 aStart)
{
	u32 length = GetLength();
	if (aCount < 1 || aStart < 0 || u32(aStart) >= length)
		return;
	u32 count = length - u32(aStart);
	if (u32(aCount) < count)
		count = u32(aCount);
	// Erase(2, 1) on "abcdef" moves 6 - 1 - 2 + 1 = 4 characters, "def" and the terminator, to
	// index 1, leaving "adef".
	std::memmove(myText + aStart, myText + aStart + count, (length - aStart - count + 1) * sizeof(T));
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::TrimLeft()
{
	if (!PrivOwnsBlock() || !myText[0])
		return *this;
	u32 skipped = 0;
	// The test for the terminator ends the scan on a text of blanks only, which becomes empty but
	// keeps its block.
	while (myText[skipped] && QC_IsBlank(myText[skipped]))
		++skipped;
	if (skipped)
		std::memmove(myText, myText + skipped, (QC_StrCharsLength(myText + skipped) + 1) * sizeof(T));
	return *this;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::TrimRight()
{
	u32 length = GetLength();
	while (length > 0 && QC_IsBlank(myText[length - 1]))
		myText[--length] = 0;
	return *this;
}

template <typename T>
s32 QC_Str<T, 0>::Replace(const T* aSearch, const T* aReplacement)
{
	u32 searchLength = QC_StrCharsLength(aSearch);
	u32 length = GetLength();
	if (!searchLength || length < searchLength)
		return 0;
	s32 count = 0;
	// This scan must find the same matches as the rebuild below, since the new block is sized from
	// its count. Matches do not overlap: "aa" is found once in "aaa".
	for (u32 i = 0; i + searchLength <= length;)
	{
		if (Matches(myText + i, aSearch, searchLength))
		{
			++count;
			i += searchLength;
		}
		else
			++i;
	}
	if (!count)
		return 0;

	// Everything read while rebuilding is set aside first: the rebuild
	// overwrites (or frees) this block, and the arguments may lie in it.
	u32 replacementLength = QC_StrCharsLength(aReplacement);
	QC_Str original;
	original.PrivAssign(myText, length);
	QC_Str searchCopy;
	QC_Str replacementCopy;
	if (PrivPointsIntoBlock(aSearch))
	{
		searchCopy.PrivAssign(aSearch, searchLength);
		aSearch = searchCopy.myText;
	}
	if (PrivPointsIntoBlock(aReplacement))
	{
		replacementCopy.PrivAssign(aReplacement, replacementLength);
		aReplacement = replacementCopy.myText;
	}

	// Signed, because a shorter replacement makes the difference negative. Replacing "-" by "::"
	// in "a-b-c" gives 5 + (2 - 1) * 2 = 7.
	s64 newLength = s64(length) + (s64(replacementLength) - s64(searchLength)) * count;
	Reserve(CheckLength(u64(newLength)));
	const T* from = original.myText;
	T* to = myText;
	for (u32 i = 0; i < length;)
	{
		if (i + searchLength <= length && Matches(from + i, aSearch, searchLength))
		{
			if (replacementLength)
				std::memcpy(to, aReplacement, replacementLength * sizeof(T));
			to += replacementLength;
			i += searchLength;
		}
		else
			*to++ = from[i++];
	}
	*to = 0;
	return count;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::MakeLower() requires std::is_same_v<T, char>
{
	if (!PrivOwnsBlock())
		return *this;
	u32 capacity = GetCapacity();
	for (u32 i = 0; i < capacity && myText[i]; ++i)
	{
		if (myText[i] >= 'A' && myText[i] <= 'Z')
			myText[i] = char(myText[i] + ('a' - 'A'));
	}
	return *this;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::Wipe()
{
	// Volatile stores: the compiler must not drop a wipe of a dying string.
	volatile T* text = myText;
	// Measured before the loop, since the first store already makes the text read as empty. The
	// block itself is kept.
	u32 length = GetLength();
	for (u32 i = 0; i < length; ++i)
		text[i] = 0;
	return *this;
}

// One unit gives one byte, so the length is unchanged: 0x00E9 becomes byte 0xE9, while 0x20AC does
// not fit and becomes a question mark.
template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::AssignWide(const char16_t* aText) requires std::is_same_v<T, char>
{
	u32 length = QC_StrCharsLength(aText);
	if (!length)
	{
		Clear();
		return *this;
	}
	Reserve(length);
	for (u32 i = 0; i < length; ++i)
		myText[i] = aText[i] <= 0xFF ? char(u8(aText[i])) : '?';
	return *this;
}

template <typename T>
QC_Str<T, 0>& QC_Str<T, 0>::AssignNarrow(const char* aText) requires std::is_same_v<T, char16_t>
{
	u32 length = QC_StrCharsLength(aText);
	if (!length)
	{
		Clear();
		return *this;
	}
	Reserve(length);
	for (u32 i = 0; i < length; ++i)
		myText[i] = char16_t(u8(aText[i]));
	return *this;
}

template <typename T>
QC_Str<T, 0> QC_Str<T, 0>::FromSpan(const char* aText, s32 aLength) requires std::is_same_v<T, char>
{
	QC_Str result;
	if (aText && aLength > 0)
	{
		// The span needs no terminator, as Reserve has set one after it. A zero inside the span is
		// copied but ends the text for GetLength.
		result.Reserve(u32(aLength));
		std::memcpy(result.myText, aText, u32(aLength));
	}
	return result;
}

template <typename T>
bool QC_Str<T, 0>::operator==(const T* aText) const
{
	// Null compares equal to an empty text on either side.
	const T* mine = myText ? myText : PrivEmptyText();
	const T* other = aText ? aText : PrivEmptyText();
	while (*mine && *mine == *other)
	{
		++mine;
		++other;
	}
	return *mine == *other;
}

// The member definitions are in this file, so both character types are instantiated here.
// PrivEmptyText likewise knows just these two.
template class QC_Str<char, 0>;
template class QC_Str<char16_t, 0>;

void* QC_StrArrayAllocBlock(const void* aOwner, s32 aCount, u32 aElementSize)
{
	if (aCount <= 0)
		return nullptr;
	// Widened before multiplying, so the product is computed in std::size_t. The memory is raw: no
	// element is constructed here, nor destroyed in QC_StrArrayFreeBlock.
	return QC_AllocateForOwner(aOwner, std::size_t(aCount) * aElementSize);
}

void QC_StrArrayFreeBlock(void* aBlock)
{
	QC_TempFree(aBlock);
}
