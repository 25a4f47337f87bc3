// A collection of post lists: the lists through which a bot's military
// brain, its platoons and its commander talk (keys 0 to 6, the commander's
// collection), and the lists all bots of a match share (keys 7 to 9, the
// bot container's). Each list has an integer key and a growing array of
// posts (MissionPost, copied by value); the collection holds at most one
// list per key, found by a linear search for the first list with the key.
//
// The collection owns its lists; a list pointer stays valid until the
// collection is destroyed. Main thread only.
#pragma once

#include "PL_CAI_MissionPost.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

struct PL_CAI_PostList
{
	explicit PL_CAI_PostList(s32 aKey);

	s32 myKey;
	std::vector<MissionPost> myPosts;
};

class PL_CAI_PostLists
{
public:
	PL_CAI_PostLists();
	PL_CAI_PostLists(const PL_CAI_PostLists&) = delete;
	PL_CAI_PostLists& operator=(const PL_CAI_PostLists&) = delete;

	// The first list with aKey, or null.
	PL_CAI_PostList* FindList(s32 aKey);
	const PL_CAI_PostList* FindList(s32 aKey) const;
	// The first position report (list 7) a bot of aTeam posted of aKind
	// for aTargetId, or null.
	const PL_CAI_PositionReport* FindPositionReport(s32 aTeam, s32 aKind, s32 aTargetId) const;
	// The first status post (list 8) a bot of aTeam posted for a mission
	// on the victory location aZoneId (target type 0), or null.
	const PL_CAI_StatusPost* FindZoneStatusPost(s32 aTeam, s32 aZoneId) const;
	// The list with aKey, made empty (capacity 20) when there is none.
	PL_CAI_PostList& GetOrCreateList(s32 aKey);
	// Appends a copy of aPost to the list of its own key; false, nothing
	// posted, when there is no such list.
	bool Post(const MissionPost& aPost);
	// Empties the list of aKey (when there is one); its storage stays.
	void Clear(s32 aKey);

	s32 GetListCount() const { return s32(myLists.size()); }
	PL_CAI_PostList& GetListAt(s32 anIndex) { return *myLists[size_t(anIndex)]; }
	const PL_CAI_PostList& GetListAt(s32 anIndex) const { return *myLists[size_t(anIndex)]; }

private:
	std::vector<std::unique_ptr<PL_CAI_PostList>> myLists;
};
