// The ids of the two playing teams of a match, first and second. Held by the
// match (one pair per process for the mission being played) and referred to by
// every player object, which tells its team side by it.
#pragma once

#include "QC_Types.h"

struct PLCO_TeamPair
{
	s32 myFirstTeam = 1;
	s32 mySecondTeam = 2;
};
