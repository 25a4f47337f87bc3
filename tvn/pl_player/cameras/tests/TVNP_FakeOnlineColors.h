// An online service for the view's name colours: the profiles it holds with
// their colours, and whether its master connection is connected. Made, it
// is the visual configuration's source; gone, the configuration has none.
#pragma once

#include "TVNP_OnlineColorSource.h"
#include "TVNP_VisualConfig.h"

#include <map>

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

	bool myConnectedFlag = true;
	// Profile id -> colour.
	std::map<u32, u32> myColors;
};
