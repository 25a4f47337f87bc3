// PLCO_TruncateS32: a single-precision value truncated toward zero and kept
// within the 32-bit signed range; NaN gives 0. Any thread.
#pragma once

#include "QC_Types.h"

inline s32 PLCO_TruncateS32(f32 aValue)
{
	if (!(aValue == aValue))
		return 0;
	if (aValue >= 2147483647.0f)
		return 2147483647;
	if (aValue <= -2147483648.0f)
		return s32(-2147483647 - 1);
	return s32(aValue);
}
