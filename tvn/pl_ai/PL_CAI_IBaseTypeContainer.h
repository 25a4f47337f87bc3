// The AI unit types of a match as the bot players ask them: which AI type
// the AI made from one of the game's unit types. The AI unit types
// themselves (their condensed values, built from the match's unit types)
// implement it; until the bot container holds them its pointer is null and
// a bot takes every unit without an AI type. Main thread only.
#pragma once

#include "QC_Types.h"

class PL_CAI_IBaseTypeContainer
{
public:
	virtual ~PL_CAI_IBaseTypeContainer() = default;
	// The index of the AI type of the game's unit type aGameTypeId (the
	// type's index in the match's unit type set); -1 when the AI has none.
	virtual s32 FindTypeIndex(s32 aGameTypeId) const = 0;
};
