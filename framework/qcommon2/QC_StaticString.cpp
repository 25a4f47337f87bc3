/*
 * Carries out the bounded text operations on a caller's array, with one template serving both
 * character types. The QC_FixedText overloads at the end forward to these templates, apart from
 * AssignNarrow, which has its own loop. No length is stored, so each operation measures its texts
 * before it writes. Formatting and replacing build their result in a Scratch and copy it back,
 * while assigning, appending and trimming work in place.
 */
#include "QC_StaticString.h"

#include "QC_Ascii.h"
#include "QC_Memory.h"
#include "QC_StrChars.h"
#include "QC_StringUtil.h"
#include "QC_WideFormat.h"

#include <cstring>

namespace
{
	// Length of the text in an array of aSize characters; an array that lost
	// its terminator gets one at aSize - 1.
	template <typename T>
	u32 BoundedLength(T* aBuffer, u32 aSize)
	{
		u32 length = 0;
		while (length < aSize && aBuffer[length])
			++length;
		// Reaching aSize means that no terminator was met. With aSize 4 and the characters abcd,
		// the d is overwritten and 3 is returned, so aSize - 1 - length in AppendText cannot wrap.
		if (length == aSize)
			aBuffer[--length] = 0;
		return length;
	}

	template <typename T>
	void AssignText(T* aBuffer, u32 aSize, const T* aSource)
	{
		if (aSource == aBuffer)
			return;
		u32 length = QC_StrCharsLength(aSource);
		if (length > aSize - 1)
			length = aSize - 1;
		if (length)
			std::memmove(aBuffer, aSource, length * sizeof(T));
		aBuffer[length] = 0;
	}

	template <typename T>
	void AppendText(T* aBuffer, u32 aSize, const T* aText)
	{
		// Must come before aText is measured: aText may point into this array, and its scan needs
		// the terminator set here. With aSize 8, appending "world" to "hello" leaves room for 2,
		// giving "hellowo".
		u32 length = BoundedLength(aBuffer, aSize);
		u32 added = QC_StrCharsLength(aText);
		if (added > aSize - 1 - length)
			added = aSize - 1 - length;
		if (added)
			std::memmove(aBuffer + length, aText, added * sizeof(T));
		aBuffer[length + added] = 0;
	}

	// Scratch room of aCount characters: on the stack when small, else from
	// the calling thread's temporary memory.
	template <typename T>
	class Scratch
	{
	public:
		explicit Scratch(u32 aCount)
			: myText(aCount <= QC_ArraySize(myLocal) ? myLocal : static_cast<T*>(QC_TempAlloc(aCount * sizeof(T))))
		{
		}
		~Scratch()
		{
			if (myText != myLocal)
				QC_TempFree(myText);
		}
		// Not copyable: myText may point at this object's own myLocal or at temporary memory that
		// the destructor frees, so a copy would dangle or free twice.
		Scratch(const Scratch&) = delete;
		Scratch& operator=(const Scratch&) = delete;

		T* Get() { return myText; }

	private:
		T myLocal[512];
		T* myText;
	};

	// The output is made apart from the buffer, which may be an argument.
	template <typename T>
	void FormatText(T* aBuffer, u32 aSize, const T* aFormat, va_list aArgs)
	{
		va_list measure;
		va_copy(measure, aArgs);
		s32 length = QC_StrCharsVFormat(nullptr, 0, aFormat, measure);
		va_end(measure);
		if (length < 0)
		{
			QC_ERROR("Formatting a text failed");
			aBuffer[0] = 0;
			return;
		}
		// The final length without the terminator. A result of 10 characters for aSize 8 keeps 7,
		// and the second pass gets room for 8.
		u32 kept = u32(length) < aSize ? u32(length) : aSize - 1;
		Scratch<T> scratch(kept + 1);
		QC_StrCharsVFormat(scratch.Get(), kept + 1, aFormat, aArgs);
		std::memcpy(aBuffer, scratch.Get(), (kept + 1) * sizeof(T));
	}

	template <typename T>
	void TrimLeftText(T* aBuffer)
	{
		u32 skipped = 0;
		while (QC_IsBlank(aBuffer[skipped]))
			++skipped;
		if (skipped)
			std::memmove(aBuffer, aBuffer + skipped, (QC_StrCharsLength(aBuffer + skipped) + 1) * sizeof(T));
	}

	template <typename T>
	s32 ReplaceText(T* aBuffer, u32 aSize, const T* aSearch, const T* aReplacement)
	{
		u32 searchLength = QC_StrCharsLength(aSearch);
		// An empty search text would match at every position without moving i forward, and the
		// loop below would not end.
		if (!searchLength)
			return 0;
		u32 length = BoundedLength(aBuffer, aSize);
		u32 replacementLength = QC_StrCharsLength(aReplacement);
		Scratch<T> scratch(aSize);
		T* to = scratch.Get();
		u32 written = 0;
		s32 count = 0;
		// Reads only the unchanged buffer and arguments; the result is cut at
		// aSize - 1 and copied back at the end.
		for (u32 i = 0; i < length;)
		{
			if (i + searchLength <= length && std::memcmp(aBuffer + i, aSearch, searchLength * sizeof(T)) == 0)
			{
				// Counting goes on after the output is full. With aSize 6, replacing "X" by "yyy"
				// in "aXbX" leaves "ayyyb" and returns 2, although the second replacement found no
				// room.
				++count;
				for (u32 k = 0; k < replacementLength && written < aSize - 1; ++k)
					to[written++] = aReplacement[k];
				i += searchLength;
			}
			else
			{
				if (written < aSize - 1)
					to[written++] = aBuffer[i];
				++i;
			}
		}
		if (!count)
			return 0;
		to[written] = 0;
		std::memcpy(aBuffer, to, (written + 1) * sizeof(T));
		return count;
	}
}

void QC_FixedText::Assign(char* aBuffer, u32 aSize, const char* aSource) { AssignText(aBuffer, aSize, aSource); }
void QC_FixedText::Assign(char16_t* aBuffer, u32 aSize, const char16_t* aSource) { AssignText(aBuffer, aSize, aSource); }

void QC_FixedText::AssignNarrow(char16_t* aBuffer, u32 aSize, const char* aSource)
{
	u32 length = QC_StrCharsLength(aSource);
	if (length > aSize - 1)
		length = aSize - 1;
	// The step through u8 prevents sign extension where char is signed: byte 0xE9 becomes 0x00E9,
	// not 0xFFE9.
	for (u32 i = 0; i < length; ++i)
		aBuffer[i] = char16_t(u8(aSource[i]));
	aBuffer[length] = 0;
}

void QC_FixedText::Append(char* aBuffer, u32 aSize, const char* aText) { AppendText(aBuffer, aSize, aText); }
void QC_FixedText::Append(char16_t* aBuffer, u32 aSize, const char16_t* aText) { AppendText(aBuffer, aSize, aText); }

void QC_FixedText::VFormat(char* aBuffer, u32 aSize, const char* aFormat, va_list aArgs)
{
	FormatText(aBuffer, aSize, aFormat, aArgs);
}

void QC_FixedText::VFormat(char16_t* aBuffer, u32 aSize, const char16_t* aFormat, va_list aArgs)
{
	FormatText(aBuffer, aSize, aFormat, aArgs);
}

void QC_FixedText::TrimLeft(char* aBuffer) { TrimLeftText(aBuffer); }
void QC_FixedText::TrimLeft(char16_t* aBuffer) { TrimLeftText(aBuffer); }

s32 QC_FixedText::Replace(char* aBuffer, u32 aSize, const char* aSearch, const char* aReplacement)
{
	return ReplaceText(aBuffer, aSize, aSearch, aReplacement);
}

s32 QC_FixedText::Replace(char16_t* aBuffer, u32 aSize, const char16_t* aSearch, const char16_t* aReplacement)
{
	return ReplaceText(aBuffer, aSize, aSearch, aReplacement);
}
