// An online service's clan match for the domination bar: whether its lobby
// exists and the two clans it names, and how often it was asked. Made, it
// is the bar's clan match source; gone, the bar has none.
#pragma once

#include "PLP_DominationBar.h"
#include "TVNP_ClanMatchSource.h"

class TVNP_FakeClanMatch : public TVNP_ClanMatchSource
{
public:
	TVNP_FakeClanMatch() { PLP_DominationBar::SetClanMatchSource(this); }
	~TVNP_FakeClanMatch() { PLP_DominationBar::SetClanMatchSource(nullptr); }
	TVNP_FakeClanMatch(const TVNP_FakeClanMatch&) = delete;
	TVNP_FakeClanMatch& operator=(const TVNP_FakeClanMatch&) = delete;

	bool FindClanMatchClans(u32& aLocalClanOut, u32& anOpposingClanOut) const override
	{
		++myQuestionCount;
		if (!myLobbyFlag)
			return false;
		aLocalClanOut = myLocalClan;
		anOpposingClanOut = myOpposingClan;
		return true;
	}

	bool myLobbyFlag = true;
	u32 myLocalClan = 0;
	u32 myOpposingClan = 0;
	// The questions the bars asked.
	mutable s32 myQuestionCount = 0;
};
