// TVNP_OnlineColorSource: what the view asks the online service about the
// players' online profiles for their name colours and rank icons, and its
// request for a profile the service does not hold yet. The online session is
// one while it exists and hands itself to
// TVNP_VisualConfig::SetOnlineColorSource; without it the view has none and
// shows no online colour.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

class TVNP_OnlineColorSource
{
public:
	// Whether the master connection is in its connected state.
	virtual bool IsConnected() const = 0;
	// The colour the contact lists give profile aProfileId (self, friend,
	// clan mate, acquaintance or anyone, online or offline) when the profile
	// cache holds it; false, with aColorOut untouched, when it does not.
	virtual bool FindProfileColor(u32 aProfileId, u32& aColorOut) const = 0;
	// The image file of the rank icon of profile aProfileId's rank (the last
	// rank's for a rank beyond the service's rank table) when the profile
	// cache holds it, else null. The text lives as long as the service.
	virtual const char* FindProfileRankIcon(u32 aProfileId) const = 0;
	// Asks the service for profile aProfileId; once its answer arrives the
	// profile cache holds it. A profile already asked for is not asked again.
	virtual void RequestProfile(u32 aProfileId) const = 0;

protected:
	~TVNP_OnlineColorSource() = default;
};
