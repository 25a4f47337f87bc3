/*
 * Finds lists by comparing keys one after another, and the posting, clearing and report lookups go
 * through that search. A list has to be made with GetOrCreateList before Post can deliver to its
 * key. Reports and status posts are handed out as pointers into a list's array, so they hold only
 * until that list next grows or is cleared.
 */
#include "PL_CAI_PostLists.h"

PL_CAI_PostList::PL_CAI_PostList(s32 aKey)
	: myKey(aKey)
{
	myPosts.reserve(20);
}

PL_CAI_PostLists::PL_CAI_PostLists()
{
	myLists.reserve(10);
}

PL_CAI_PostList* PL_CAI_PostLists::FindList(s32 aKey)
{
	for (const std::unique_ptr<PL_CAI_PostList>& list : myLists)
	{
		if (list->myKey == aKey)
			return list.get();
	}
	return nullptr;
}

const PL_CAI_PostList* PL_CAI_PostLists::FindList(s32 aKey) const
{
	// The cast is sound because the search it reuses changes nothing.
	return const_cast<PL_CAI_PostLists*>(this)->FindList(aKey);
}

const PL_CAI_PositionReport* PL_CAI_PostLists::FindPositionReport(s32 aTeam, s32 aKind, s32 aTargetId) const
{
	const PL_CAI_PostList* list = FindList(MissionPost::KEY_POSITION_REPORT);
	// Testing the list inside the condition makes a missing list behave like an empty one.
	for (size_t i = 0; list && i < list->myPosts.size(); ++i)
	{
		const PL_CAI_PositionReport& report = list->myPosts[i].myReport;
		if (report.myTeam == aTeam && report.myReportKind == aKind && report.myTargetId == aTargetId)
			return &report;
	}
	return nullptr;
}

const PL_CAI_StatusPost* PL_CAI_PostLists::FindZoneStatusPost(s32 aTeam, s32 aZoneId) const
{
	const PL_CAI_PostList* list = FindList(MissionPost::KEY_STATUS);
	for (size_t i = 0; list && i < list->myPosts.size(); ++i)
	{
		const PL_CAI_StatusPost& post = list->myPosts[i].myStatus;
		if (post.myTeam == aTeam && post.myTargetType == 0 && post.myTargetId == aZoneId)
			return &post;
	}
	return nullptr;
}

PL_CAI_PostList& PL_CAI_PostLists::GetOrCreateList(s32 aKey)
{
	if (PL_CAI_PostList* list = FindList(aKey))
		return *list;
	// Each list has its own heap block, so its address survives growth of myLists.
	myLists.push_back(std::make_unique<PL_CAI_PostList>(aKey));
	return *myLists.back();
}

bool PL_CAI_PostLists::Post(const MissionPost& aPost)
{
	PL_CAI_PostList* list = FindList(aPost.myKey);
	if (!list)
		return false;
	list->myPosts.push_back(aPost);
	return true;
}

void PL_CAI_PostLists::Clear(s32 aKey)
{
	if (PL_CAI_PostList* list = FindList(aKey))
		list->myPosts.clear();
}
