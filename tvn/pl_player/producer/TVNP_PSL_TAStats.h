// TVNP_PSL_TAStats: the shared tactical-aid counts behind "TAs Used" and
// "Favorite TA" (never drawn): uses per side and per support-thing index,
// fed by the player view's delayed support-spawn event
// (CountSupportThingUse), and each side's favourite, recomputed by Compute.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_PSL_CachedStatsLine.h"

class PLCO_SupportThing;

class TVNP_PSL_TAStats : public TVNP_PSL_CachedStatsLine<TVNP_PSL_TAStats, TVNP_ProducerDefaultStatsLine, 0>
{
public:
	void Compute();

	// Support-thing indices counted per side; a use of a higher index is
	// not counted.
	static constexpr s32 NUM_TA_INDICES = 230;

	// A use by aTeam of the support thing: counted for the left or right
	// team's side when the thing has a description; its index is its
	// position in the support manager's list.
	static void CountSupportThingUse(s32 aTeam, const PLCO_SupportThing* aThing);
	// The same by index (0 to NUM_TA_INDICES - 1; others are not counted).
	static void CountSupportThingUse(s32 aTeam, s32 anIndex);

	static inline s32 ourTAUses[2] = {0, 0};
	static inline s32 ourTAUseTable[2][NUM_TA_INDICES] = {};
	static inline s32 ourFavoriteIndex[2] = {-1, -1}; // -1 none
	static inline s32 ourFavoriteCount[2] = {0, 0};
	static inline bool ourFavoriteUniqueFlag[2] = {true, true};

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_TAStats, TVNP_ProducerDefaultStatsLine, 0>;
	TVNP_PSL_TAStats();
};
