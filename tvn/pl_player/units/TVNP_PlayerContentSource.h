// TVNP_PlayerContentSource: what the view asks the online client about the
// players' own pictures (player-created content) for their units' models:
// whether the picture cache is there and active, the online options'
// display switches, the local friends list, and the cache's local file of a
// picture. The online session is one while it exists and installs itself
// (SetSource); without it the view shows no player's picture.
//
// FindUnitContent is the one place that decides, from these answers, which
// picture a player's units wear.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

class TVNP_PlayerContentSource
{
public:
	// The content type of a profile's picture.
	static constexpr u8 CONTENT_PROFILE = 0;

	// The online options' switches of the pictures shown.
	struct Switches
	{
		// The master switch ("show player-created content").
		bool myShowContentFlag = true;
		bool myShowFriendsContentFlag = true;
		bool myShowOthersContentFlag = true;
	};

	// Whether the picture cache exists and is not disabled.
	virtual bool IsContentCacheActive() const = 0;
	// The options record's switches; false, with aSwitchesOut untouched,
	// when there is no options record.
	virtual bool GetContentSwitches(Switches& aSwitchesOut) const = 0;
	// Whether the online messaging exists and aProfileId is on the local
	// player's friends list.
	virtual bool IsFriend(u32 aProfileId) const = 0;
	// The cache's local file of the picture of that id and content type
	// when it is on the disk, else null. Asked only of an active cache.
	virtual const char* FindCachedContent(u32 aContentId, u8 aContentType) const = 0;

	static void SetSource(const TVNP_PlayerContentSource* aSource) { ourSource = aSource; }
	static const TVNP_PlayerContentSource* GetSource() { return ourSource; }

	// The picture file the units of the player with profile aProfileId
	// wear, or null: none without a source or an active cache; without an
	// options record the picture is looked up; the master switch off shows
	// none; a friend's picture follows the friends switch, anybody else's
	// the switch of everybody else's.
	static const char* FindUnitContent(u32 aProfileId);

protected:
	~TVNP_PlayerContentSource() = default;

private:
	static inline const TVNP_PlayerContentSource* ourSource = nullptr;
};
