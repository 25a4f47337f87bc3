// QC_Str<T>: the engine's growable string of narrow (char, bytes) or wide
// (char16_t, UTF-16) characters.
//
// One pointer wide. The pointer is to the first character of a terminated
// text; when the string owns a block, the block's first 32-bit word is the
// capacity in characters (terminator included) and the text follows 4 bytes
// later. An empty string points at one shared, read-only empty text, costs no
// allocation and has capacity 0. A null pointer (a zero-filled record) is
// read as an empty text.
//
// Ownership: the string owns its block. Blocks come from
// QC_AllocateForOwner with the string object's own address as owner, so a
// string that lives on a thread's stack takes its block from that thread's
// temporary arena and must be destroyed by that thread; a string in a heap
// object uses the heap. Copies always allocate for their own owner, so a
// block never moves between a stack string and a heap string.
//
// Not synchronised: one thread at a time. Allocation failure ends the process
// (as every allocation does); no operation reports it. Text arguments are C
// strings of the same width, null taken as empty; they may point into the
// string's own text.
#pragma once

#include "QC_Debug.h"
#include "QC_StrFwd.h"

#include <cstdarg>
#include <new>
#include <type_traits>

template <typename T>
class QC_Str<T, 0>
{
	static_assert(std::is_same_v<T, char> || std::is_same_v<T, char16_t>, "QC_Str holds char or char16_t");

public:
	QC_Str();
	QC_Str(const T* aText);
	QC_Str(const QC_Str& aOther);
	~QC_Str() { Clear(); }

	QC_Str& operator=(const T* aText);
	QC_Str& operator=(const QC_Str& aOther);
	// Text of the other width: as AssignWide / AssignNarrow.
	QC_Str& operator=(const char16_t* aText) requires std::is_same_v<T, char> { return AssignWide(aText); }
	QC_Str& operator=(const char* aText) requires std::is_same_v<T, char16_t> { return AssignNarrow(aText); }

	// The text; never null for a live string. Valid until the next change.
	operator const T*() const { return myText; }
	const T* GetText() const { return myText; }
	// Writable text of GetCapacity() characters, for filling after Reserve or
	// SetLength. Never write through it while the capacity is 0.
	T* GetBuffer() { return myText; }
	// Characters the block holds, terminator included; 0 without a block.
	u32 GetCapacity() const;

	// Frees the block (if any); the string becomes the shared empty text.
	void Clear();
	// Makes room for aLength characters and clears the text (capacity never
	// shrinks; the first aLength + 1 characters become 0).
	void Reserve(u32 aLength);
	// Keeps the text, cut or extended to aLength characters, and terminates it
	// at aLength; a new block is zero-filled, an old one keeps its characters.
	void SetLength(u32 aLength);

	u32 GetLength() const;
	bool IsEmpty() const { return !myText || !myText[0]; }

	// printf-style (narrow: glibc's conversions; wide: QC_WideFormat.h), in
	// the C locale. On a formatting error the string is cleared and the error
	// logged.
	QC_PRINTF_FORMAT(2, 3) QC_Str& Format(const char* aFormat, ...) requires std::is_same_v<T, char>;
	QC_Str& Format(const char16_t* aFormat, ...) requires std::is_same_v<T, char16_t>;
	QC_Str& FormatV(const T* aFormat, va_list aArgs);

	QC_Str& operator+=(const T* aText);
	QC_Str operator+(const T* aText) const;
	// Appends the first aCount characters of aText (fewer when aText ends
	// sooner); nothing when aCount <= 0 or aText is null.
	void AppendCount(s32 aCount, const T* aText);
	// Appends one character; nothing for 0.
	void AppendChar(T aChar);

	// Index of the first aChar at or after aStart (a negative start counts as
	// 0), or -1.
	s32 Find(s32 aStart, T aChar) const;
	// Some callers are written with the arguments the other way round: a
	// character first does not compile.
	s32 Find(T aChar, s32 aStart) const = delete;
	// Index of the last aChar, or -1.
	s32 ReverseFind(T aChar) const;

	// New strings: the first / last min(aCount, length) characters (empty for
	// aCount <= 0); Mid: aCount characters from aStart, to the end when aCount
	// is negative or reaches past it, empty when aCount is 0 or aStart is at
	// or past the end; a negative aStart counts as 0.
	QC_Str Left(s32 aCount) const;
	QC_Str Right(s32 aCount) const;
	QC_Str Mid(s32 aStart, s32 aCount) const;

	// Removes aCount characters from aStart, closing the gap (aCount is cut to
	// what remains; nothing when aCount < 1 or aStart is outside the text).
	void Erase(s32 aCount, s32 aStart);

	// Remove characters of code 32 or below (never 0x80 and above) at the
	// start / end, in place; the block stays.
	QC_Str& TrimLeft();
	QC_Str& TrimRight();

	// Replaces every non-overlapping occurrence of aSearch, scanning from the
	// start. Returns the number of replacements (0 for an empty aSearch).
	s32 Replace(const T* aSearch, const T* aReplacement);

	// Lower-cases ASCII letters in place.
	QC_Str& MakeLower() requires std::is_same_v<T, char>;
	// Overwrites the text with zeros (for secrets); the block stays.
	QC_Str& Wipe();
	// Narrow from wide: units up to 0xFF keep their value, others become '?'.
	QC_Str& AssignWide(const char16_t* aText) requires std::is_same_v<T, char>;
	// Wide from narrow: each byte becomes the unit of the same value.
	QC_Str& AssignNarrow(const char* aText) requires std::is_same_v<T, char16_t>;
	// Exactly aLength bytes from aText (empty for null or aLength <= 0).
	static QC_Str FromSpan(const char* aText, s32 aLength) requires std::is_same_v<T, char>;

	bool operator==(const T* aText) const;
	bool operator==(const QC_Str& aOther) const { return *this == aOther.myText; }

private:
	static T* PrivEmptyText();
	T* PrivAllocate(u32 aCapacity);
	static void PrivFree(T* aText);
	bool PrivOwnsBlock() const;
	bool PrivPointsIntoBlock(const T* aText) const;
	void PrivAssign(const T* aText, u32 aLength);
	void PrivAppend(const T* aText, u32 aLength);

	T* myText;
};

static_assert(sizeof(QC_Str<char>) == sizeof(void*), "an engine string is one pointer");

extern template class QC_Str<char, 0>;
extern template class QC_Str<char16_t, 0>;

// Buffers of engine strings for the growing arrays: aCount elements of E
// (a QC_Str, or a record whose first member is one), each set to the empty
// text, from QC_AllocateForOwner with the array object as owner. Null when
// aCount <= 0. QC_StrArrayFree clears aCapacity elements and frees the buffer
// with QC_TempFree (null does nothing).
void* QC_StrArrayAllocBlock(const void* aOwner, s32 aCount, u32 aElementSize);

template <typename E = QC_Str<char>>
E* QC_StrArrayAlloc(const void* aOwner, s32 aCount)
{
	E* items = static_cast<E*>(QC_StrArrayAllocBlock(aOwner, aCount, sizeof(E)));
	for (s32 i = 0; items && i < aCount; ++i)
		new (&items[i]) E();
	return items;
}

void QC_StrArrayFreeBlock(void* aBlock);

template <typename E>
void QC_StrArrayFree(E* aItems, s32 aCapacity)
{
	if (!aItems)
		return;
	for (s32 i = 0; i < aCapacity; ++i)
		aItems[i].~E();
	QC_StrArrayFreeBlock(aItems);
}

// Frees three consecutive strings of a record (aFirst[0..2]); each becomes
// the empty text.
template <typename T>
void QC_ReleaseThreeStrings(QC_Str<T>* aFirst)
{
	for (int i = 0; i < 3; ++i)
		aFirst[i].Clear();
}
