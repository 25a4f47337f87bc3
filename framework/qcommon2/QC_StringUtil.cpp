/*
 * Implements the C-string helpers on top of the C library, with the locale fixed so that results
 * do not depend on the one the process runs in. Formatting switches the calling thread to the C
 * locale for the length of a call, number parsing passes a locale object directly, and wide case
 * mapping and letter tests use a Unicode one. Both objects are created on first use and shared by
 * later calls. The trimming and splitting functions edit the caller's buffer, while the search and
 * compare functions only read.
 */
#include "QC_StringUtil.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <locale.h>

namespace
{
	const char* NotNull(const char* aText)
	{
		return aText ? aText : "";
	}

	// Locale objects made once: "C" for numbers, "C.UTF-8" for Unicode case
	// mapping. Both are only read after creation, from any thread.
	locale_t GetCLocale()
	{
		static locale_t ourLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
		return ourLocale;
	}

	locale_t GetUnicodeLocale()
	{
		// The initialiser of a function-local static runs once, even when threads race to it, so a
		// missing locale is logged a single time and the null result is kept.
		static locale_t ourLocale = []
		{
			locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
			if (!made)
				QC_ERROR("No C.UTF-8 locale: wide case mapping covers ASCII only");
			return made;
		}();
		return ourLocale;
	}

	// Runs the calling thread in the C locale for the scope.
	class CLocaleScope
	{
	public:
		// uselocale affects only the calling thread and returns the locale it replaces. A null
		// myOld means that nothing was switched, so the destructor has nothing to restore.
		CLocaleScope() : myOld(GetCLocale() ? uselocale(GetCLocale()) : locale_t(0)) {}
		~CLocaleScope()
		{
			if (myOld)
				uselocale(myOld);
		}
		// A copy would restore the old locale a second time, perhaps after the thread had moved on
		// to another one.
		CLocaleScope(const CLocaleScope&) = delete;
		CLocaleScope& operator=(const CLocaleScope&) = delete;

	private:
		locale_t myOld;
	};

	// A strtod-like reader run in the C locale (the process's locale when no
	// C locale object could be made).
	template <typename T>
	T ParseNumber(const char* aText, const char** anEnd, T (*aParseInLocale)(const char*, char**, locale_t), T (*aParse)(const char*, char**))
	{
		// Set before the null test, so a null text also leaves a defined end pointer (null) for
		// the caller.
		if (anEnd)
			*anEnd = aText;
		if (!aText)
			return T(0);
		char* end = nullptr;
		T value = GetCLocale() ? aParseInLocale(aText, &end, GetCLocale()) : aParse(aText, &end);
		if (anEnd)
			*anEnd = end;
		return value;
	}

	template <bool UpperFlag>
	void MapWideCase(char16_t* aText, u32 aLength)
	{
		if (!aText)
			return;
		locale_t locale = GetUnicodeLocale();
		for (u32 i = 0; i < aLength; ++i)
		{
			char16_t unit = aText[i];
			// Half of a surrogate pair is not a character by itself, so characters outside the
			// basic plane pass through unmapped.
			if (unit >= 0xD800 && unit <= 0xDFFF)
				continue;
			if (!locale)
			{
				if (unit < 0x80)
					aText[i] = char16_t(UpperFlag ? QC_UpperAscii(char(unit)) : QC_LowerAscii(char(unit)));
				continue;
			}
			wint_t mapped = UpperFlag ? towupper_l(wint_t(unit), locale) : towlower_l(wint_t(unit), locale);
			// A mapping that leaves the basic plane would need a pair: keep the unit.
			if (mapped <= 0xFFFF && !(mapped >= 0xD800 && mapped <= 0xDFFF))
				aText[i] = char16_t(mapped);
		}
	}
}

u32 QC_StrLen(const char* aText)
{
	return aText ? u32(std::strlen(aText)) : 0;
}

u32 QC_WideStrLen(const char16_t* aText)
{
	u32 length = 0;
	while (aText && aText[length])
		++length;
	return length;
}

s32 QC_VFormat(char* aBuffer, u32 aSize, const char* aFormat, va_list aArgs)
{
	// With size 0 vsnprintf only measures and never touches the buffer.
	if (!aBuffer)
		aSize = 0;
	if (!aFormat)
	{
		if (aSize)
			aBuffer[0] = 0;
		return 0;
	}
	// Must stay alive until vsnprintf has returned; its destructor then puts the thread's locale
	// back.
	CLocaleScope cLocale;
	return std::vsnprintf(aBuffer, aSize, aFormat, aArgs);
}

s32 QC_Format(char* aBuffer, u32 aSize, const char* aFormat, ...)
{
	va_list args;
	va_start(args, aFormat);
	s32 length = QC_VFormat(aBuffer, aSize, aFormat, args);
	va_end(args);
	return length;
}

char* QC_FormatToBuffer(char (&aBuffer)[1024], const char* aFormat, ...)
{
	va_list args;
	va_start(args, aFormat);
	// Only a formatting error empties the buffer; output that is too long stays as its first 1023
	// bytes.
	if (QC_VFormat(aBuffer, sizeof(aBuffer), aFormat, args) < 0)
		aBuffer[0] = 0;
	va_end(args);
	return aBuffer;
}

f64 QC_ParseDouble(const char* aText, const char** anEnd)
{
	return ParseNumber<f64>(aText, anEnd, strtod_l, std::strtod);
}

f32 QC_ParseFloat(const char* aText, const char** anEnd)
{
	return ParseNumber<f32>(aText, anEnd, strtof_l, std::strtof);
}

char* QC_TrimLeft(char* aText)
{
	if (!aText || !aText[0])
		return aText;
	std::size_t skipped = 0;
	while (QC_IsBlank(aText[skipped]))
		++skipped;
	// The source and target overlap, hence memmove. The extra 1 carries the terminator along: two
	// blanks before "ab" move 3 bytes.
	if (skipped)
		std::memmove(aText, aText + skipped, std::strlen(aText + skipped) + 1);
	return aText;
}

char16_t* QC_TrimRightW(char16_t* aText)
{
	if (!aText)
		return aText;
	u32 length = QC_WideStrLen(aText);
	while (length > 0 && QC_IsBlank(aText[length - 1]))
		aText[--length] = 0;
	return aText;
}

bool QC_StrEndsWith(const char* aText, const char* aSuffix)
{
	aText = NotNull(aText);
	aSuffix = NotNull(aSuffix);
	std::size_t textLength = std::strlen(aText);
	std::size_t suffixLength = std::strlen(aSuffix);
	// The length test must come first, as the unsigned subtraction would wrap for a suffix longer
	// than the text.
	return textLength >= suffixLength && std::memcmp(aText + textLength - suffixLength, aSuffix, suffixLength) == 0;
}

bool QC_StrEndsWithNoCase(const char* aText, const char* aSuffix)
{
	if (!aText || !aSuffix || !aText[0] || !aSuffix[0])
		return false;
	std::size_t textLength = std::strlen(aText);
	std::size_t suffixLength = std::strlen(aSuffix);
	if (textLength < suffixLength)
		return false;
	const char* tail = aText + textLength - suffixLength;
	for (std::size_t i = 0; i < suffixLength; ++i)
	{
		if (QC_LowerAscii(tail[i]) != QC_LowerAscii(aSuffix[i]))
			return false;
	}
	return true;
}

// Greedy match with one resume point: on a mismatch after a '*', the star
// takes one more character and the rest of the pattern is tried again. A run
// of stars acts as one star.
bool QC_WildcardMatch(const char* aText, const char* aPattern)
{
	const char* text = NotNull(aText);
	const char* pattern = NotNull(aPattern);
	const char* resumePattern = nullptr;
	const char* resumeText = nullptr;
	while (*text)
	{
		if (*pattern == '*')
		{
			while (*pattern == '*')
				++pattern;
			if (!*pattern)
				return true;
			// A later star replaces the resume point of an earlier one. That loses no match, since
			// the earlier part already matched at its leftmost place and left the most text for
			// the rest.
			resumePattern = pattern;
			resumeText = text;
		}
		else if (*pattern && (*pattern == '?' || QC_LowerAscii(*pattern) == QC_LowerAscii(*text)))
		{
			++pattern;
			++text;
		}
		else if (resumePattern)
		{
			// For "abcbd" against "a*bd", 'c' fails against 'd', so the star takes 'b', then 'c',
			// and the second "bd" matches.
			pattern = resumePattern;
			text = ++resumeText;
		}
		else
			return false;
	}
	// The text is used up, so what remains of the pattern may only be stars, which match nothing.
	while (*pattern == '*')
		++pattern;
	return !*pattern;
}

bool QC_PathEqualsNoCase(const char* aFirst, const char* aSecond)
{
	const char* first = NotNull(aFirst);
	const char* second = NotNull(aSecond);
	for (;; ++first, ++second)
	{
		// Separators are folded one by one and runs are not collapsed, so "a//b" differs from
		// "a/b". A shorter path fails here too, its terminator meeting a character.
		char a = *first == '\\' ? '/' : QC_UpperAscii(*first);
		char b = *second == '\\' ? '/' : QC_UpperAscii(*second);
		if (a != b)
			return false;
		if (!a)
			return true;
	}
}

const char* QC_StrStrI(const char* aText, const char* aSearch)
{
	if (!aText || !aSearch || !aSearch[0])
		return aText;
	std::size_t textLength = std::strlen(aText);
	std::size_t searchLength = std::strlen(aSearch);
	// Adding on the left avoids an unsigned wrap, so a search text longer than aText runs no pass
	// at all.
	for (std::size_t at = 0; at + searchLength <= textLength; ++at)
	{
		std::size_t i = 0;
		while (i < searchLength && QC_LowerAscii(aText[at + i]) == QC_LowerAscii(aSearch[i]))
			++i;
		if (i == searchLength)
			return aText + at;
	}
	return nullptr;
}

char* QC_StrStrI(char* aText, const char* aSearch)
{
	// The static_cast selects the const overload; without it this function would call itself.
	return const_cast<char*>(QC_StrStrI(static_cast<const char*>(aText), aSearch));
}

QC_Str<char> QC_NextToken(const char** aCursor)
{
	QC_Str<char> token;
	if (!aCursor || !*aCursor)
		return token;
	const char* cursor = *aCursor;
	while (QC_IsSpace(*cursor))
		++cursor;
	const char* start = cursor;
	while (*cursor && !QC_IsSpace(*cursor))
		++cursor;
	*aCursor = cursor;
	// The token is built from the span and aText is left unchanged. For "a  bc" the first call
	// returns "a" and stops at index 1, the second skips to index 3 and returns "bc".
	token = QC_Str<char>::FromSpan(start, s32(cursor - start));
	return token;
}

void QC_SplitStringInPlace(char* aText, const char* aSeparators, bool (*aAddPart)(void* aContext, char* aPart), void* aContext)
{
	if (!aText)
		return;
	aSeparators = NotNull(aSeparators);
	// Starts true so that a text without a leading separator still reports its first part.
	bool afterSeparatorFlag = true;
	for (char* at = aText; *at; ++at)
	{
		if (std::strchr(aSeparators, *at))
		{
			*at = 0;
			afterSeparatorFlag = true;
		}
		else if (afterSeparatorFlag)
		{
			afterSeparatorFlag = false;
			// The separator that ends this part has not been overwritten yet, so during the
			// callback aPart still runs on into the rest of the text. It reads as a single part
			// only once the scan has passed its end. The callback's result does not stop the scan.
			aAddPart(aContext, at);
		}
	}
}

s32 QC_WideStrCmp(const char16_t* aFirst, const char16_t* aSecond)
{
	static const char16_t ourEmpty[1] = {0};
	const char16_t* first = aFirst ? aFirst : ourEmpty;
	const char16_t* second = aSecond ? aSecond : ourEmpty;
	while (*first && *first == *second)
	{
		++first;
		++second;
	}
	// Both units are widened to 32 bits first, so the difference cannot overflow. When one text is
	// a prefix of the other, the terminator counts as 0 and the shorter sorts first.
	return s32(*first) - s32(*second);
}

void QC_WideLowerCase(char16_t* aText, u32 aLength)
{
	MapWideCase<false>(aText, aLength);
}

void QC_WideUpperCase(char16_t* aText, u32 aLength)
{
	MapWideCase<true>(aText, aLength);
}

bool QC_WideIsAlpha(char16_t aCharacter)
{
	if (aCharacter >= 0xD800 && aCharacter <= 0xDFFF)
		return false;
	if (locale_t locale = GetUnicodeLocale())
		return iswalpha_l(wint_t(aCharacter), locale) != 0;
	return (aCharacter >= u'a' && aCharacter <= u'z') || (aCharacter >= u'A' && aCharacter <= u'Z');
}
