// QC_StaticString<N> (narrow, N bytes) and QC_StaticLocString<N> (wide, N
// UTF-16 units): fixed-capacity strings embedded in their owner, for file
// names, log buffers, interface texts and wire records. Both are
// QC_Str<T, N> with N > 0: exactly an array of N characters, no length or
// capacity stored, trivially copyable.
//
// Every write cuts the text at N - 1 characters and keeps it terminated;
// nothing is reported. A new one is all zeros. A source may be null (empty)
// and may point into the string itself. Not synchronised.
#pragma once

#include "QC_Debug.h"
#include "QC_StrFwd.h"

#include <cstdarg>
#include <type_traits>

// The operations behind the fixed strings, on a caller's array of aSize
// characters (aSize >= 1). Same rules as the class.
namespace QC_FixedText
{
	void Assign(char* aBuffer, u32 aSize, const char* aSource);
	void Assign(char16_t* aBuffer, u32 aSize, const char16_t* aSource);
	// Each byte becomes the unit of the same value.
	void AssignNarrow(char16_t* aBuffer, u32 aSize, const char* aSource);
	void Append(char* aBuffer, u32 aSize, const char* aText);
	void Append(char16_t* aBuffer, u32 aSize, const char16_t* aText);
	void VFormat(char* aBuffer, u32 aSize, const char* aFormat, va_list aArgs);
	void VFormat(char16_t* aBuffer, u32 aSize, const char16_t* aFormat, va_list aArgs);
	// Removes leading characters of code 32 or below.
	void TrimLeft(char* aBuffer);
	void TrimLeft(char16_t* aBuffer);
	// Replaces every non-overlapping occurrence; returns how many there were.
	s32 Replace(char* aBuffer, u32 aSize, const char* aSearch, const char* aReplacement);
	s32 Replace(char16_t* aBuffer, u32 aSize, const char16_t* aSearch, const char16_t* aReplacement);
}

template <typename T, u32 N>
class QC_Str
{
	static_assert(N > 0, "QC_Str<T, 0> is the growable string of QC_Str.h");
	static_assert(std::is_same_v<T, char> || std::is_same_v<T, char16_t>, "QC_Str holds char or char16_t");

public:
	QC_Str()
	{
		for (u32 i = 0; i < N; ++i)
			myText[i] = 0;
	}

	operator const T*() const { return myText; }
	const T* GetText() const { return myText; }
	// Writable array of N characters; the caller keeps it terminated.
	T* GetBuffer() { return myText; }
	static constexpr u32 GetCapacity() { return N; }
	u32 GetLength() const
	{
		u32 length = 0;
		while (length < N && myText[length])
			++length;
		return length;
	}
	bool IsEmpty() const { return !myText[0]; }

	void Assign(const T* aSource) { QC_FixedText::Assign(myText, N, aSource); }
	void AssignNarrow(const char* aSource) requires std::is_same_v<T, char16_t>
	{
		QC_FixedText::AssignNarrow(myText, N, aSource);
	}
	void Append(const T* aText) { QC_FixedText::Append(myText, N, aText); }
	// printf-style, as QC_Str::Format; the result is cut at N - 1.
	QC_PRINTF_FORMAT(2, 3) void Format(const char* aFormat, ...) requires std::is_same_v<T, char>
	{
		va_list args;
		va_start(args, aFormat);
		QC_FixedText::VFormat(myText, N, aFormat, args);
		va_end(args);
	}
	void Format(const char16_t* aFormat, ...) requires std::is_same_v<T, char16_t>
	{
		va_list args;
		va_start(args, aFormat);
		QC_FixedText::VFormat(myText, N, aFormat, args);
		va_end(args);
	}
	void FormatV(const T* aFormat, va_list aArgs) { QC_FixedText::VFormat(myText, N, aFormat, aArgs); }
	void Clear() { myText[0] = 0; }
	void TrimLeft() { QC_FixedText::TrimLeft(myText); }
	s32 Replace(const T* aSearch, const T* aReplacement)
	{
		return QC_FixedText::Replace(myText, N, aSearch, aReplacement);
	}

private:
	T myText[N];
};

static_assert(sizeof(QC_StaticString<260>) == 260 && sizeof(QC_StaticLocString<25>) == 50,
	"fixed strings are their array");
static_assert(std::is_trivially_copyable_v<QC_StaticLocString<64>>, "fixed strings copy as bytes");
