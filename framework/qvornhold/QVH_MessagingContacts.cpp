// The messaging service's contacts: friends, acquaintances, the ignore list,
// presence and the profile search.
//
//   number  dir  fields
//   26      out  -
//   27      in   u32 n, n x u32 friend id
//   28      in   u32 n, n x {u32 profile id, u32 count}
//   29      out  u32 profile id (add a friend)
//   30      out  u32 profile id (remove a friend)
//   31      in   u32 profile id (a friend removed on the service)
//   80      out  u32 0 (online)
//   81      out  u32 server id, u32 0 (playing)
//   83      out  u32 result limit, wide string search text, u32 0
//   84      in   u32 n, n x u32 profile id (search results)
//   85      in   - (end of the search results)
//   125     out  u32 profile id, u8 1 ignore / 0 stop ignoring
//   126     out  -
//   127     in   u32 n, n x u32 profile id (the ignore list)
//
// A list's count is not trusted: the ids are read one by one and a list
// that ends early keeps (27, 28, 84) or drops (127) what it held.
#include "QVH_Messaging.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_IProfileSearchResultsListener.h"
#include "QVH_LogEntry.h"
#include "QVH_Profile.h"

namespace
{
enum : u16
{
	MSG_GET_CONTACTS = 26,
	MSG_ADD_FRIEND = 29,
	MSG_REMOVE_FRIEND = 30,
	MSG_STATUS_ONLINE = 80,
	MSG_STATUS_PLAYING = 81,
	MSG_FIND_PROFILES = 83,
	MSG_IGNORE_PROFILE = 125,
	MSG_GET_IGNORE_LIST = 126,
};

// The largest ignore list read (more than any service keeps).
constexpr u32 MAX_IGNORE_LIST = 4096;
} // namespace

void QVH_Messaging::RequestContactsFromServer()
{
	QVH_LOG_ENTRY();
	myFriends.RemoveAll();
	myClanMembers.RemoveAll();
	(void)myAcquaintances.SetSize(0);
	myOutgoing->WriteDelimiter(MSG_GET_CONTACTS);
	if (myOwnProfile && myOwnProfile->myClanId != 0)
		RequestFullClanInfo(myOwnProfile->myClanId);
}

void QVH_Messaging::AddFriend(u32 aProfileId)
{
	QVH_LOG_ENTRY();
	if (myFriends.Count() >= MAX_FRIENDS)
		return;
	myOutgoing->WriteDelimiter(MSG_ADD_FRIEND);
	myOutgoing->WriteUInt(aProfileId);
	(void)myFriends.Insert(aProfileId);
	PrivRedrawCachedProfile(aProfileId);
}

void QVH_Messaging::RemoveFriend(u32 aProfileId)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_REMOVE_FRIEND);
	myOutgoing->WriteUInt(aProfileId);
	(void)myFriends.Remove(aProfileId);
	PrivRedrawCachedProfile(aProfileId);
}

void QVH_Messaging::PrivRedrawCachedProfile(u32 aProfileId)
{
	QVH_Profile profile;
	if (myProfileCache.GetProfile(aProfileId, profile))
		SetUpdatedProfileInfo(profile);
}

bool QVH_Messaging::IsFriend(u32 aProfileId) const
{
	if (myOwnProfile && aProfileId == myOwnProfile->myProfileId)
		return false;
	return myFriends.Contains(aProfileId);
}

bool QVH_Messaging::IsClanMember(u32 aProfileId) const
{
	if (myOwnProfile && aProfileId == myOwnProfile->myProfileId)
		return false;
	return myClanMembers.Contains(aProfileId);
}

bool QVH_Messaging::IsAcquaintance(u32 aProfileId) const
{
	for (const Acquaintance& acquaintance : myAcquaintances)
	{
		if (acquaintance.myProfileId == aProfileId)
			return true;
	}
	return false;
}

bool QVH_Messaging::IsIgnored(u32 aProfileId) const
{
	for (s32 i = 0; i < myIgnoredProfiles.Count(); ++i)
	{
		if (myIgnoredProfiles[i] == aProfileId)
			return true;
	}
	return false;
}

void QVH_Messaging::GetIgnoredProfiles(QC_GrowingArray<u32>& aIdsOut) const
{
	(void)aIdsOut.SetSize(0);
	for (s32 i = 0; i < myIgnoredProfiles.Count(); ++i)
		(void)aIdsOut.Add(myIgnoredProfiles[i]);
}

void QVH_Messaging::RequestIgnoreList()
{
	myIgnoredProfiles.RemoveAll();
	myOutgoing->WriteDelimiter(MSG_GET_IGNORE_LIST);
}

void QVH_Messaging::IgnoreProfile(u32 aProfileId, bool anIgnoreFlag)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_IGNORE_PROFILE);
	myOutgoing->WriteUInt(aProfileId);
	myOutgoing->WriteUChar(anIgnoreFlag ? 1 : 0);
	if (anIgnoreFlag)
	{
		if (!IsIgnored(aProfileId))
			(void)myIgnoredProfiles.Add(aProfileId);
	}
	else
	{
		// Out of the list, the others keep their order.
		const s32 count = myIgnoredProfiles.Count();
		for (s32 i = 0; i < count; ++i)
		{
			if (myIgnoredProfiles[i] != aProfileId)
				continue;
			for (s32 later = i + 1; later < count; ++later)
				myIgnoredProfiles[later - 1] = myIgnoredProfiles[later];
			myIgnoredProfiles.Truncate(count - 1);
			break;
		}
	}
}

void QVH_Messaging::SetStatusOnline()
{
	QVH_LOG_ENTRY();
	myAcceptGroupInvitationsFlag = true;
	myStatus = 1;
	myOutgoing->WriteDelimiter(MSG_STATUS_ONLINE);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::SetStatusPlaying(u32 aServerId)
{
	QVH_LOG_ENTRY();
	myAcceptGroupInvitationsFlag = false;
	myStatus = 2;
	myServerPlayedOn = aServerId;
	myOutgoing->WriteDelimiter(MSG_STATUS_PLAYING);
	myOutgoing->WriteUInt(aServerId);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::FindProfiles(const char16_t* aText, u32 aResultLimit, QVH_IProfileSearchResultsListener* aListener)
{
	QVH_LOG_ENTRY();
	myProfileSearchListener = aListener;
	mySearchWaiting.RemoveAll();
	mySearchResultCount = 0;
	myOutgoing->WriteDelimiter(MSG_FIND_PROFILES);
	myOutgoing->WriteUInt(aResultLimit);
	myOutgoing->WriteLocString(QC_Str<char16_t, 0>(aText ? aText : u""));
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::CancelProfileSearch()
{
	myProfileSearchListener = nullptr;
	mySearchWaiting.RemoveAll();
}

// ---------------------------------------------------------------------------
// What the service sends

bool QVH_Messaging::PrivHandleIncomingGetFriend(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
	{
		QC_ERROR("corrupt data");
		return false;
	}
	for (u32 i = 0; i < count; ++i)
	{
		u32 id = 0;
		if (!aMessage.ReadUInt(id))
		{
			QC_ERROR("corrupt data");
			return false;
		}
		if (myFriends.Contains(id))
			continue;
		RequestProfileName(id, true);
		(void)myFriends.Insert(id);
	}
	return true;
}

bool QVH_Messaging::PrivHandleIncomingGetAcquaintance(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
	{
		QC_ERROR("corrupt data 1 ");
		return false;
	}
	for (u32 i = 0; i < count; ++i)
	{
		Acquaintance pair = {0, 0};
		if (!aMessage.ReadUInt(pair.myProfileId) || !aMessage.ReadUInt(pair.myCount))
		{
			QC_ERROR("corrupt data 1 ");
			return false;
		}
		// One entry a player: a new count replaces the old one.
		s32 at = 0;
		while (at < myAcquaintances.Count() && myAcquaintances[at].myProfileId < pair.myProfileId)
			++at;
		if (at < myAcquaintances.Count() && myAcquaintances[at].myProfileId == pair.myProfileId)
		{
			myAcquaintances[at].myCount = pair.myCount;
			continue;
		}
		RequestProfileName(pair.myProfileId, true);
		(void)myAcquaintances.InsertAt(at, pair);
	}
	return true;
}

void QVH_Messaging::PrivRemoveAcquaintance(u32 aProfileId)
{
	for (s32 i = 0; i < myAcquaintances.Count(); ++i)
	{
		if (myAcquaintances[i].myProfileId == aProfileId)
		{
			(void)myAcquaintances.RemoveAtIndex(i);
			return;
		}
	}
}

bool QVH_Messaging::PrivHandleIncomingFriendRemoved(QN_ReadMessage& aMessage)
{
	u32 id = 0;
	if (!aMessage.ReadUInt(id))
	{
		QC_ERROR("corrupt data");
		return false;
	}
	(void)myFriends.Remove(id);
	PrivRedrawCachedProfile(id);
	return true;
}

bool QVH_Messaging::PrivHandleIncomingProfileSearchResult(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
	{
		QC_ERROR("corrupt profile.");
		return false;
	}
	mySearchResultCount += count;
	for (u32 i = 0; i < count; ++i)
	{
		u32 id = 0;
		if (!aMessage.ReadUInt(id))
		{
			QC_ERROR("Corrupt searchresults.");
			return false;
		}
		if (!myProfileSearchListener)
			continue;
		QVH_Profile profile;
		if (myProfileCache.GetProfile(id, profile))
		{
			myProfileSearchListener->ReceiveMatchingProfile(profile);
			continue;
		}
		(void)mySearchWaiting.Insert(id);
		RequestProfileName(id, true);
	}
	return true;
}

void QVH_Messaging::PrivHandleIncomingProfileSearchEnd()
{
	if (myProfileSearchListener && mySearchWaiting.IsEmpty())
		PrivEndProfileSearch();
}

void QVH_Messaging::PrivOfferSearchResult(const QVH_Profile& aProfile)
{
	QVH_IProfileSearchResultsListener* listener = myProfileSearchListener;
	if (!listener || !mySearchWaiting.Remove(aProfile.myProfileId))
		return;
	listener->ReceiveMatchingProfile(aProfile);
	// Unless the listener cancelled or began another search meanwhile.
	if (myProfileSearchListener == listener && mySearchWaiting.IsEmpty())
		PrivEndProfileSearch();
}

void QVH_Messaging::PrivEndProfileSearch()
{
	QVH_IProfileSearchResultsListener* listener = myProfileSearchListener;
	myProfileSearchListener = nullptr;
	listener->NoMoreMatchingProfilesFound(mySearchResultCount != 0);
}

bool QVH_Messaging::PrivHandleIncomingIgnoreList(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count) || count > MAX_IGNORE_LIST)
	{
		QC_ERROR("corrupt data");
		return false;
	}
	QC_GrowingArray<u32> ids;
	(void)ids.Init(s32(count));
	for (u32 i = 0; i < count; ++i)
	{
		u32 id = 0;
		if (!aMessage.ReadUInt(id))
		{
			QC_ERROR("corrupt data");
			return false;
		}
		(void)ids.Add(id);
	}
	for (u32 id : ids)
	{
		if (!IsIgnored(id))
			(void)myIgnoredProfiles.Add(id);
	}
	return true;
}
