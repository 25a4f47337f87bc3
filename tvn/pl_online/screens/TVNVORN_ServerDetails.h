// TVNVORN_ServerDetails: the values of a listed server's details rows that
// need more than a number: the game time in the localised format
// ("__MINUTES__" whole minutes as "%d", "__SECONDS__" the whole seconds
// modulo 60 as "%02d"; a game time that is not a finite number of seconds
// at least 0 shows as 0) and the players without the spectators (0 when
// there are more spectators than players).
#pragma once

#include "QC_Types.h"

#include <string>

class TVNVORN_ServerDetails
{
public:
	static std::u16string GameTimeText(const char16_t* aFormat, f32 aSeconds);
	static u32 PlayersWithoutSpectators(u32 aPlayers, u32 aSpectators)
	{
		return aPlayers > aSpectators ? aPlayers - aSpectators : 0;
	}
};
