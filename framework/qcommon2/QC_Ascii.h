// The one set of character tests and case folding for narrow text, and the
// case-insensitive comparisons built on it. Narrow text is bytes: every test
// is ASCII only and takes bytes as unsigned, so a byte of 0x80 or above is
// never a blank and never changes case, whatever locale start-up set (the C
// library's tolower, isspace and strcasecmp follow the locale; these do not).
// Any thread may call these; they keep no state.
#pragma once

#include "QC_Types.h"

constexpr char QC_LowerAscii(char aChar)
{
	return aChar >= 'A' && aChar <= 'Z' ? char(aChar + ('a' - 'A')) : aChar;
}

constexpr char QC_UpperAscii(char aChar)
{
	return aChar >= 'a' && aChar <= 'z' ? char(aChar - ('a' - 'A')) : aChar;
}

// The blank tests. Formats differ in what separates their words, so each
// reader names the set its format uses:
// - QC_IsSpace: only the space character (32);
// - QC_IsSpaceOrTab: space and tab, the separators within a line;
// - QC_IsWhiteSpace: space, tab, carriage return and line feed;
// - QC_IsBlank: every code from 1 to 32 (control characters and space), what
//   trimming removes. The terminator is not blank.
constexpr bool QC_IsSpace(s32 aChar)
{
	return aChar == ' ';
}

constexpr bool QC_IsSpaceOrTab(char aChar)
{
	return aChar == ' ' || aChar == '\t';
}

constexpr bool QC_IsWhiteSpace(char aChar)
{
	return aChar == ' ' || aChar == '\t' || aChar == '\r' || aChar == '\n';
}

constexpr bool QC_IsBlank(char aChar)
{
	return aChar != 0 && u8(aChar) <= 32;
}

constexpr bool QC_IsBlank(char16_t aUnit)
{
	return aUnit != 0 && aUnit <= 32;
}

// strncasecmp without the locale: compares at most aCount bytes (stopping at
// a terminator) ignoring ASCII case; negative, 0 or positive as the first
// differing bytes, lowered, compare unsigned. Null texts count as empty.
constexpr s32 QC_CompareNoCaseN(const char* aFirst, const char* aSecond, u32 aCount)
{
	const char* first = aFirst ? aFirst : "";
	const char* second = aSecond ? aSecond : "";
	for (u32 i = 0; i < aCount; ++i)
	{
		u8 a = u8(QC_LowerAscii(first[i]));
		u8 b = u8(QC_LowerAscii(second[i]));
		if (a != b)
			return s32(a) - s32(b);
		if (!a)
			return 0;
	}
	return 0;
}

// strcasecmp without the locale.
constexpr s32 QC_CompareNoCase(const char* aFirst, const char* aSecond)
{
	return QC_CompareNoCaseN(aFirst, aSecond, ~0u);
}

constexpr bool QC_EqualsNoCase(const char* aFirst, const char* aSecond)
{
	return QC_CompareNoCase(aFirst, aSecond) == 0;
}
