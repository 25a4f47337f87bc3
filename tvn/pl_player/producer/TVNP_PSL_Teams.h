// TVNP_PSL_Teams: the heading line of the producer's statistics table, the
// two team names, which also make the match's title line. A side's name is,
// in this order: the producer's override ("Producer.LeftTeam",
// "Producer.RightTeam") when not empty; the one human player's name; the
// clan name of a team of two or more humans of one clan; the team's default
// name ("Neutral", "US", "NATO", "USSR").
//
// Clan names come from the online service's clan information results
// (OnClanInfoResult), at most MAX_CLAN_NAME_LENGTH characters each, kept
// while the side's clan stays the same. This build has no online service
// client: the player records carry no clan, so the clan step leaves every
// side on its human's name or its default name.
//
// Main thread only.
#pragma once

#include "TVNP_PSL_CachedStatsLine.h"
#include "TVNP_ProducerHeadingStatsLine.h"

#include <string>

class TVNP_PSL_Teams : public TVNP_PSL_CachedStatsLine<TVNP_PSL_Teams, TVNP_ProducerHeadingStatsLine, 1000>
{
public:
	static constexpr size_t MAX_CLAN_NAME_LENGTH = 31;

	// The default name of a team id: 0 "Neutral", 1 "US", 2 "NATO",
	// 3 "USSR"; empty for others.
	static const char16_t* GetDefaultTeamName(s32 aTeam);

	void Compute();
	// A clan information result (full or brief): each side of that clan
	// takes the name (cut to MAX_CLAN_NAME_LENGTH). True.
	bool OnClanInfoResult(s32 aClanId, const char16_t* aClanName);

	s32 myClanIds[2] = {0, 0};
	std::u16string myClanNames[2];

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_Teams, TVNP_ProducerHeadingStatsLine, 1000>;
	TVNP_PSL_Teams() = default;
};
