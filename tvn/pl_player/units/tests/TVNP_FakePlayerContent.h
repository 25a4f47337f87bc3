// An online client for the players' pictures on their units: whether its
// picture cache is active, its options record (or none), its friends and the
// pictures its cache holds; it records the cache look-ups asked of it.
// Made, it is the view's source; gone, the view has none.
#pragma once

#include "TVNP_PlayerContentSource.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TVNP_FakePlayerContent : public TVNP_PlayerContentSource
{
public:
	TVNP_FakePlayerContent() { TVNP_PlayerContentSource::SetSource(this); }
	~TVNP_FakePlayerContent() { TVNP_PlayerContentSource::SetSource(nullptr); }
	TVNP_FakePlayerContent(const TVNP_FakePlayerContent&) = delete;
	TVNP_FakePlayerContent& operator=(const TVNP_FakePlayerContent&) = delete;

	bool IsContentCacheActive() const override { return myCacheActiveFlag; }
	bool GetContentSwitches(Switches& aSwitchesOut) const override
	{
		if (!myHasOptionsFlag)
			return false;
		aSwitchesOut = mySwitches;
		return true;
	}
	bool IsFriend(u32 aProfileId) const override { return myFriends.count(aProfileId) != 0; }
	const char* FindCachedContent(u32 aContentId, u8 aContentType) const override
	{
		myLookUps.emplace_back(aContentId, aContentType);
		const auto found = myPictures.find(aContentId);
		return found == myPictures.end() || aContentType != CONTENT_PROFILE ? nullptr : found->second.c_str();
	}

	bool myCacheActiveFlag = true;
	bool myHasOptionsFlag = true;
	Switches mySwitches;
	std::set<u32> myFriends;
	// Profile id -> the local file of his picture.
	std::map<u32, std::string> myPictures;
	// (content id, content type) of every look-up, in order.
	mutable std::vector<std::pair<u32, u8>> myLookUps;
};
