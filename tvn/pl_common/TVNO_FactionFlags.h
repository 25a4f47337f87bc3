// The flag picture of each faction (PLCO_FactionNames), a file of the data
// ("gui/online/flag_<name>.tga", written by
// tools/fixtures/make_faction_flags.py). No state; any thread.
#pragma once

#include "QC_Types.h"

namespace TVNO_FactionFlags
{
	// The data file of aFaction's flag; null for an unknown faction.
	const char* GetPicture(u32 aFaction);
} // namespace TVNO_FactionFlags
