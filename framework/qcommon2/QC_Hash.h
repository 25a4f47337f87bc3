// Name hashes and byte hashes. Pure functions; any thread.
//
// QC_HashString is the 32-bit key of every name in the system (data members
// and types of compiled data, persistent types, event names): its values are
// stored in data files and compared across the whole system, so it is fixed
// bit for bit (see QC_Hash.cpp). QC_HashBytes keys hash-map slots.
#pragma once

#include "QC_Types.h"

// Adler-32 of the text's bytes (taken as unsigned, terminator excluded), with
// the two sums kept unreduced in 32 bits and reduced modulo 65521 only at the
// end. Case-sensitive; the empty text hashes to 1.
[[nodiscard]] u32 QC_HashString(const char* aText);

// The same sums over the UTF-16 text's bytes, taken this way: the first
// character is skipped, then each following character up to and including
// the terminating NUL gives its low byte and then its high byte. The empty
// text hashes to 1, every one-character text to 0x00020001. Stored lists of
// hashed names depend on this exact byte sequence.
[[nodiscard]] u32 QC_HashWideString(const char16_t* aText);

// SuperFastHash (Paul Hsieh) with the running hash starting at 0 instead of
// the length. 0 for a null pointer or a length <= 0.
[[nodiscard]] u32 QC_HashBytes(const void* aBytes, s32 aLength);
// QC_HashBytes over the text's characters, terminator excluded.
[[nodiscard]] u32 QC_HashCString(const char* aText);

// Checksum with the linear congruential step: for each byte b, sign-extended,
// x = (x ^ b) * 214013 + 2531011 (mod 2^32), starting from aStart.
[[nodiscard]] u32 QC_HashBytesLCG(u32 aStart, const void* aBytes, s32 aLength);
// One step of QC_HashBytesLCG.
[[nodiscard]] u32 QC_HashStepLCG(u32 aValue, u8 aByte);
// Two-lane form: bytes 0, 2, 4, ... step lane 0 and bytes 1, 3, 5, ... lane 1.
// Both lanes come in holding their start values and go out holding the result.
void QC_HashBytesLCG2(const void* aBytes, s32 aLength, u32& aLane0, u32& aLane1);
