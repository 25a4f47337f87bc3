// Text that SDL hands over (UTF-8) as the engine's wide text (UTF-16).
#pragma once

#include "QC_Types.h"

#include <string>

// Decodes UTF-8; every malformed or truncated sequence becomes one U+FFFD.
std::u16string QI_SdlUtf8ToUtf16(const char* aText);
// The number of UTF-16 units that the first aCodePoints characters of
// aText take (all of them when it has fewer).
s32 QI_SdlUtf16Units(const std::u16string& aText, s32 aCodePoints);
