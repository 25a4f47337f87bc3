// Forward declarations of the engine string types, for headers that only
// pass them by pointer or reference.
//
//   QC_Str<T>                 growable string (QC_Str.h), T = char or char16_t
//   QC_StaticString<N>        fixed narrow string of N bytes (QC_StaticString.h)
//   QC_StaticLocString<N>     fixed wide string of N UTF-16 units (QC_StaticString.h)
#pragma once

#include "QC_Types.h"

// N = 0: the growable string; N > 0: a fixed array of N characters.
template <typename T, u32 N = 0>
class QC_Str;

template <u32 N>
using QC_StaticString = QC_Str<char, N>;
template <u32 N>
using QC_StaticLocString = QC_Str<char16_t, N>;
