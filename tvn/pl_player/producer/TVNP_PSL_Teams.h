// TVNP_PSL_Teams: the heading line of the producer's statistics table, the
// two team names, which also make the match's title line. A side's name is,
// in this order: the producer's override ("Producer.LeftTeam",
// "Producer.RightTeam") when not empty; the one human player's name; the
// clan name of a team of two or more humans of one clan; the team's default
// name ("Neutral", "US", "NATO", "USSR").
//
// Clans and their names come from the online messaging service while it
// exists and "Producer.EnableVornholdComm" is on: a player record without
// a clan takes the clan of its cached online profile (an uncached profile
// is asked for, urgently, and counts without a clan meanwhile); a side's new
// clan is asked for in brief, and the line, one of the service's clan
// listeners from then on, takes the name of each clan information result
// (OnClanInfoResult), at most MAX_CLAN_NAME_LENGTH characters, kept while
// the side's clan stays the same.
//
// Main thread only.
#pragma once

#include "QVH_ClanListener.h"
#include "TVNP_PSL_CachedStatsLine.h"
#include "TVNP_ProducerHeadingStatsLine.h"

#include <string>

class TVNP_PSL_Teams : public TVNP_PSL_CachedStatsLine<TVNP_PSL_Teams, TVNP_ProducerHeadingStatsLine, 1000>,
					   public QVH_ClanListener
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

	// QVH_ClanListener: both clan information results name a clan; the
	// rest is not the line's.
	bool OnCreateClanResponse(u8 /*aStatus*/, u32 /*aClanId*/) override { return true; }
	void OnFullClanInfoResponse(const QVH_ClanInfo& anInfo) override;
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo& anInfo) override;
	void ReceiveClanInvite(const char16_t* /*anInviterName*/, const char16_t* /*aClanName*/, u32 /*aMessageId*/,
		u32 /*aClanId*/) override
	{
	}

	// The line joined the clan listeners of a messaging service.
	bool myListenerRegisteredFlag = false;
	s32 myClanIds[2] = {0, 0};
	std::u16string myClanNames[2];

private:
	friend class TVNP_PSL_CachedStatsLine<TVNP_PSL_Teams, TVNP_ProducerHeadingStatsLine, 1000>;
	TVNP_PSL_Teams() = default;
	// Leaves the clan listeners of the service there is.
	~TVNP_PSL_Teams() override;

	// Step 2's clan of one player record (see Compute).
	static s32 PrivPlayerClan(s32 aRecordClan, s32 aProfileId);
};
