// Plain C-string helpers: lengths, narrow formatting, trimming, suffix tests,
// wildcard match, case-insensitive search and compare, tokenising and
// splitting in place, and the wide comparison and case mapping.
//
// Narrow text is bytes. Blank tests and case folding of narrow text are ASCII
// only: a byte of 0x80 or above is never blank and never changes case. A null
// text counts as empty unless a function says otherwise. Results that point
// into a text stay valid while that text lives. Any thread may call these;
// they keep no state.
#pragma once

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Str.h"

#include <cstdarg>

u32 QC_StrLen(const char* aText);
u32 QC_WideStrLen(const char16_t* aText);

// vsnprintf with glibc's conversions, always in the C locale (a locale set at
// start-up never changes how numbers are written). Returns the full output
// length, or -1 on a formatting error; aBuffer may be null when aSize is 0.
s32 QC_VFormat(char* aBuffer, u32 aSize, const char* aFormat, va_list aArgs);
s32 QC_Format(char* aBuffer, u32 aSize, const char* aFormat, ...) QC_PRINTF_FORMAT(3, 4);
// Formats into the caller's 1024-byte buffer, cut at 1023 bytes; returns it.
char* QC_FormatToBuffer(char (&aBuffer)[1024], const char* aFormat, ...) QC_PRINTF_FORMAT(2, 3);

// The number at the start of aText as strtod and strtof read it, always in
// the C locale (a decimal point, whatever locale start-up set): leading white
// space, a sign, digits, a point, an exponent. 0 when there is none or aText
// is null. anEnd (may be null) gets the first character after the number
// (aText itself when there is none). What QC_Format writes with "%.9g" reads
// back as the same float.
f64 QC_ParseDouble(const char* aText, const char** anEnd = nullptr);
f32 QC_ParseFloat(const char* aText, const char** anEnd = nullptr);

// Removes leading characters of code 32 or below, in place. Returns aText.
char* QC_TrimLeft(char* aText);
// Overwrites trailing units of code 32 or below with terminators. Returns aText.
char16_t* QC_TrimRightW(char16_t* aText);

// True when aText ends with aSuffix (an empty suffix ends every text).
bool QC_StrEndsWith(const char* aText, const char* aSuffix);
// As QC_StrEndsWith ignoring ASCII case; false when either text is null or empty.
bool QC_StrEndsWithNoCase(const char* aText, const char* aSuffix);

// '*' matches any run of characters (also none), '?' any one character;
// other characters compare ignoring ASCII case. Runs in time proportional to
// length(text) x length(pattern) at most, whatever the pattern.
bool QC_WildcardMatch(const char* aText, const char* aPattern);

// Same length and the same characters ignoring ASCII case, '/' equal to '\'.
bool QC_PathEqualsNoCase(const char* aFirst, const char* aSecond);

// First position of aSearch in aText ignoring ASCII case, or null. Returns
// aText itself when either is null or aSearch is empty.
const char* QC_StrStrI(const char* aText, const char* aSearch);
char* QC_StrStrI(char* aText, const char* aSearch);

// Skips spaces at *aCursor, returns the following run of non-space characters
// and leaves *aCursor on the character after it. Empty when no token is left.
QC_Str<char> QC_NextToken(const char** aCursor);

// Cuts aText in place: every character found in aSeparators becomes 0, and
// aAddPart receives the first character of each part (runs of separators give
// no empty parts). A part for which aAddPart returns false is left out.
void QC_SplitStringInPlace(char* aText, const char* aSeparators, bool (*aAddPart)(void* aContext, char* aPart), void* aContext);

// Splits aText in place into aParts, an array of char* with SetCount(s32)
// and Add(char*) -> bool (QC_GrowingArray<char*>): the count is reset to 0
// first; the parts point into aText. Always returns true.
template <typename PartArray>
bool QC_SplitString(char* aText, PartArray& aParts, const char* aSeparators)
{
	aParts.SetCount(0);
	QC_SplitStringInPlace(aText, aSeparators,
		[](void* aContext, char* aPart) -> bool { return static_cast<PartArray*>(aContext)->Add(aPart); },
		&aParts);
	return true;
}

// Ordinal comparison of UTF-16 units: negative, 0 or positive.
s32 QC_WideStrCmp(const char16_t* aFirst, const char16_t* aSecond);

// Maps aLength units in place with Unicode's simple case mapping, unit by
// unit (surrogates unchanged).
void QC_WideLowerCase(char16_t* aText, u32 aLength);
void QC_WideUpperCase(char16_t* aText, u32 aLength);
// A letter by Unicode's classification (the same locale object, whatever
// the user's locale); a surrogate is none, and without that locale only the
// ASCII letters are.
bool QC_WideIsAlpha(char16_t aCharacter);
