// TVNP_PSL_NumKills: the statistics line "Kills": units of each team
// destroyed by the other team, from the process-wide counts that the player
// view's unit-destroyed event feeds (CountKill) and its construction resets
// (TVNP_PSL_ResetCounters).
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class TVNP_PSL_NumKills : public TVNP_PSL_CachedStatsLine<TVNP_PSL_NumKills, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

	// A unit of aVictimTeam destroyed by one of aKillerTeam: counted for
	// the victim's side unless the killer team is 0 or the victim's own.
	static void CountKill(s32 aVictimTeam, s32 aKillerTeam);

	static inline s32 ourKills[2] = {0, 0}; // units of each side destroyed by another team

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_NumKills, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_NumKills();
};
