// The game's factions as the online screens name them: index 1 "US",
// 2 "NATO", 3 "USSR". Faction indexes come from the network as bytes, so
// every other value is no faction (255 is the wire's "none"); GetName gives
// null for it. No state; any thread.
#pragma once

#include "QC_Types.h"

namespace PLCO_FactionNames
{
	static constexpr u32 FIRST = 1;
	static constexpr u32 LAST = 3;
	static constexpr u8 NONE = 255;

	inline bool IsKnown(u32 aFaction) { return aFaction >= FIRST && aFaction <= LAST; }
	// Null for an unknown faction.
	const char16_t* GetName(u32 aFaction);
} // namespace PLCO_FactionNames
