// The engine's wide formatter: printf-style formatting of UTF-16 text.
//
// Conversions and their arguments (flags "-+ #0", width and precision, with
// '*', behave as in printf; numbers are written in the C locale):
//   %s  wide text (const char16_t*); %hs narrow text; %ls and %ws wide text
//   %S  narrow text (const char*);   %hS narrow;      %lS and %wS wide
//   %c  wide character (char16_t);   %C and %hc a narrow byte
//   %d %i %u %o %x %X  integers; %f %F %e %E %g %G %a %A  doubles (%L: long double)
//   %p  pointer (as the narrow formatter writes it); %%  a percent sign
// Integer sizes: none, "l", "I32" = 32 bits (as on the original platform,
// where long is 32 bits); "hh" 8; "h" 16; "ll", "I64", "j", "q" = 64;
// "z", "t", "I" = pointer size. A narrow byte becomes the UTF-16 unit of the
// same value. A null text prints "(null)". "%n" writes nothing (its pointer
// is consumed); an unknown conversion is copied as it stands. A number or
// pointer with a width or precision above 65535 fails the format.
//
// Any thread may call it; it keeps no state.
#pragma once

#include "QC_Types.h"

#include <cstdarg>

// Writes at most aSize - 1 units and a terminator (nothing when aSize is 0;
// aBuffer may then be null). Returns the length the whole output has, as
// vsnprintf does, so a result >= aSize means the output was cut; -1 when the
// output would exceed 2^31 - 1 units (the buffer then holds what fitted).
s32 QC_WideVFormat(char16_t* aBuffer, u32 aSize, const char16_t* aFormat, va_list aArgs);
s32 QC_WideFormat(char16_t* aBuffer, u32 aSize, const char16_t* aFormat, ...);
