// Conversions between the engine's text encodings: UTF-8 <-> UTF-16 (the
// one UTF-8 conversion of the engine) and Windows-1252 ("ANSI") <-> UTF-16.
//
// UTF-8 decoding is strict: each ill-formed sequence (stray continuation
// byte, cut sequence, overlong form, encoded surrogate, value above
// U+10FFFF) becomes one U+FFFD per maximal ill-formed part, as Unicode
// recommends. UTF-16 encoding turns each unpaired surrogate into U+FFFD. No
// byte-order mark is added or removed. Nothing fails.
//
// Windows-1252: bytes 0x00-0x7F and 0xA0-0xFF are the code points of the same
// value; 0x80-0x9F go through the code page table (its five unassigned bytes
// keep their value). The reverse writes '?' for a unit the code page lacks.
//
// Any thread may call these. Outputs are the caller's.
#pragma once

#include "QC_StrFwd.h"

// Converts aLength bytes of aText (aLength < 0: up to the terminator) into at
// most aSize units of aBuffer (which may be null when aSize is 0); writes no
// terminator. Returns the number of units the whole conversion has.
u32 QC_Utf8ToWide(char16_t* aBuffer, u32 aSize, const char* aText, s32 aLength = -1);
// Converts aLength units of aText (aLength < 0: up to the terminator) into at
// most aSize bytes; writes no terminator and never a part of a character.
// Returns the number of bytes the whole conversion has.
u32 QC_WideToUtf8(char* aBuffer, u32 aSize, const char16_t* aText, s32 aLength = -1);

// The same into engine strings (a null text gives an empty string).
void QC_Utf8ToWide(QC_Str<char16_t>& aOut, const char* aText, s32 aLength = -1);
void QC_WideToUtf8(QC_Str<char>& aOut, const char16_t* aText, s32 aLength = -1);

char16_t QC_AnsiToWideChar(char aByte);
void QC_AnsiToWide(QC_Str<char16_t>& aOut, const char* aText);
void QC_WideToAnsi(QC_Str<char>& aOut, const char16_t* aText);
