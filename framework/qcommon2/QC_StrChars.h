// What the engine's two string classes (QC_Str, QC_StaticString) share for
// code written once for narrow and wide text: the length of a text and the
// formatter of its character type.
#pragma once

#include "QC_StringUtil.h"
#include "QC_Types.h"
#include "QC_WideFormat.h"

#include <cstdarg>

// Units before the terminator; 0 for a null text.
inline u32 QC_StrCharsLength(const char* aText)
{
	return QC_StrLen(aText);
}

inline u32 QC_StrCharsLength(const char16_t* aText)
{
	return QC_WideStrLen(aText);
}

inline s32 QC_StrCharsVFormat(char* aBuffer, u32 aSize, const char* aFormat, va_list aArgs)
{
	return QC_VFormat(aBuffer, aSize, aFormat, aArgs);
}

inline s32 QC_StrCharsVFormat(char16_t* aBuffer, u32 aSize, const char16_t* aFormat, va_list aArgs)
{
	return QC_WideVFormat(aBuffer, aSize, aFormat, aArgs);
}
