// An online service for the view's name colours and rank icons: the
// profiles it holds with their colours and rank icons, the profiles asked
// for, and whether its master connection is connected. Made, it
// is the visual configuration's source; gone, the configuration has none.
#pragma once

#include "TVNP_OnlineColorSource.h"
#include "TVNP_VisualConfig.h"

#include <map>
#include <string>
#include <vector>

class TVNP_FakeOnlineColors : public TVNP_OnlineColorSource
{
public:
	TVNP_FakeOnlineColors() { TVNP_VisualConfig::SetOnlineColorSource(this); }
	~TVNP_FakeOnlineColors() { TVNP_VisualConfig::SetOnlineColorSource(nullptr); }
	TVNP_FakeOnlineColors(const TVNP_FakeOnlineColors&) = delete;
	TVNP_FakeOnlineColors& operator=(const TVNP_FakeOnlineColors&) = delete;

	bool IsConnected() const override { return myConnectedFlag; }
	bool FindProfileColor(u32 aProfileId, u32& aColorOut) const override
	{
		const auto found = myColors.find(aProfileId);
		if (found == myColors.end())
			return false;
		aColorOut = found->second;
		return true;
	}

	const char* FindProfileRankIcon(u32 aProfileId) const override
	{
		const auto found = myRankIcons.find(aProfileId);
		return myColors.count(aProfileId) && found != myRankIcons.end() ? found->second.c_str() : nullptr;
	}
	void RequestProfile(u32 aProfileId) const override { myRequests.push_back(aProfileId); }

	bool myConnectedFlag = true;
	// Profile id -> colour: the profiles the cache holds.
	std::map<u32, u32> myColors;
	// Profile id -> the image file of its rank icon.
	std::map<u32, std::string> myRankIcons;
	// The profiles asked for, in order.
	mutable std::vector<u32> myRequests;
};
