// TVNP_ClanMatchSource: what the view asks the online service about a clan
// match: the clans of the two teams, which the clan match lobby knows. The
// online session is one while it exists and hands itself to
// PLP_DominationBar::SetClanMatchSource; without it the view knows no clan
// match and the domination bar shows no clan emblem.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

class TVNP_ClanMatchSource
{
public:
	// While the clan match lobby exists: the clan ids of the local team and
	// of the opposing team (0 for a side without one, as outside a clan
	// match). False, with both untouched, without a lobby.
	virtual bool FindClanMatchClans(u32& aLocalClanOut, u32& anOpposingClanOut) const = 0;

protected:
	~TVNP_ClanMatchSource() = default;
};
