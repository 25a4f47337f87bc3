// The clans of the messaging service: creating one, its full and brief
// information, ranks, invitations, the message to all members, the clan
// search and the clan-name cache. The own clan's member list follows the
// profile records too (QVH_Messaging.cpp).
//
//   number  dir  fields
//   43      out  wide string name, wide string tag, narrow string display
//                pattern, u32 0
//   44      in   u8 status (1 success; else notified), u32 clan id
//   45      out  wide string motto, wide string message of the day, wide
//                string homepage, u32 player of the week
//   46      out  u32 profile id, u32 clan rank (0 removes; the own id leaves)
//   47      out  u32 clan id, u32 0
//   48      in   full clan information (QVH_ClanInfo.h)
//   49      out  u32 clan id, u32 0
//   50      in   brief clan information (QVH_ClanBriefInfo.h)
//   51      out  u32 profile id, u32 0
//   52      out  u32 clan id, u8 accept (1 yes, 0 no), u32 0
//   35      out  u32 instant-message id (the invitation's acknowledgement)
//   61      out  wide string text (trimmed, at most 255 characters)
//   62      in   u32 n, n x {u32 clan id, wide string name (count <= 32)}
//   86      out  u32 result limit, wide string search text, u32 0
//   87      in   u32 n, n x brief clan information
//   88      in   - (the search's end)
#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanBriefInfo.h"
#include "QVH_ClanInfo.h"
#include "QVH_ClanListener.h"
#include "QVH_ClanPage.h"
#include "QVH_IClanSearchResultsListener.h"
#include "QVH_LogEntry.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_VornholdNotifications.h"

namespace
{
enum : u16
{
	MSG_CREATE_CLAN = 43,
	MSG_CREATE_CLAN_RESPONSE = 44,
	MSG_UPDATE_CLAN_PAGE = 45,
	MSG_SET_CLAN_RANK = 46,
	MSG_FULL_CLAN_INFO = 48,
	MSG_REQUEST_BRIEF_CLAN_INFO = 49,
	MSG_BRIEF_CLAN_INFO = 50,
	MSG_INVITE_TO_CLAN = 51,
	MSG_ANSWER_CLAN_INVITE = 52,
	MSG_MESSAGE_ALL_CLAN_MEMBERS = 61,
	MSG_CLAN_NAMES = 62,
	MSG_FIND_CLANS = 86,
	MSG_CLAN_SEARCH_RESULTS = 87,
	MSG_CLAN_SEARCH_END = 88,
};

// Characters of the text to all members, at most.
constexpr s32 CLAN_MESSAGE_LENGTH = 255;

template <u32 N>
void WriteText(QN_WriteMessage& aMessage, const QC_StaticLocString<N>& aText)
{
	aMessage.WriteLocStringChars(aText.GetText(), u16(aText.GetLength()));
}
} // namespace

bool QVH_Messaging::PrivHandleClanMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag)
{
	switch (aNumber)
	{
	case MSG_CREATE_CLAN_RESPONSE:
		aReadFlag = PrivHandleIncomingCreateClanResponse(aMessage);
		return true;
	case MSG_FULL_CLAN_INFO:
		aReadFlag = PrivHandleIncomingFullClanInfoResponse(aMessage);
		return true;
	case MSG_BRIEF_CLAN_INFO:
		aReadFlag = PrivHandleIncomingBreifClanInfoResponse(aMessage);
		return true;
	case MSG_CLAN_NAMES:
		aReadFlag = PrivHandleIncommingClanNamesRsp(aMessage);
		return true;
	case MSG_CLAN_SEARCH_RESULTS:
		aReadFlag = PrivHandleIncomingClanSearchResult(aMessage);
		return true;
	case MSG_CLAN_SEARCH_END:
		PrivHandleIncomingClanSearchEnd();
		return true;
	default:
		return false;
	}
}

// ---------------------------------------------------------------------------
// Requests

void QVH_Messaging::CreateClan(const char16_t* aName, const char16_t* aTag, const char* aPattern)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_CREATE_CLAN);
	myOutgoing->WriteLocString(QC_Str<char16_t, 0>(aName));
	myOutgoing->WriteLocString(QC_Str<char16_t, 0>(aTag));
	myOutgoing->WriteString(aPattern ? aPattern : "");
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::UpdateClanPage(const QVH_ClanPage& aPage)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_UPDATE_CLAN_PAGE);
	WriteText(*myOutgoing, aPage.myMotto);
	WriteText(*myOutgoing, aPage.myMessageOfTheDay);
	WriteText(*myOutgoing, aPage.myHomepage);
	myOutgoing->WriteUInt(aPage.myPlayerOfTheWeek);
	if (myOwnProfile && myOwnProfile->myClanId != 0)
		RequestFullClanInfo(myOwnProfile->myClanId);
}

void QVH_Messaging::SetClanRank(u32 aProfileId, u32 aRank)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_SET_CLAN_RANK);
	myOutgoing->WriteUInt(aProfileId);
	myOutgoing->WriteUInt(aRank);
}

void QVH_Messaging::RequestBriefClanInfo(u32 aClanId)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_REQUEST_BRIEF_CLAN_INFO);
	myOutgoing->WriteUInt(aClanId);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::InviteToClan(u32 aProfileId)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_INVITE_TO_CLAN);
	myOutgoing->WriteUInt(aProfileId);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::AnswerClanInvite(bool anAcceptFlag, u32 aClanId, u32 aMessageId)
{
	QVH_LOG_ENTRY();
	AcknowledgeInstantMessage(aMessageId);
	myOutgoing->WriteDelimiter(MSG_ANSWER_CLAN_INVITE);
	myOutgoing->WriteUInt(aClanId);
	myOutgoing->WriteUChar(anAcceptFlag ? 1 : 0);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::MessageAllClanMembers(const char16_t* aText)
{
	QVH_LOG_ENTRY();
	QC_Str<char16_t, 0> text(aText);
	if (text.GetLength() > u32(CLAN_MESSAGE_LENGTH))
		text.SetLength(CLAN_MESSAGE_LENGTH);
	text.TrimLeft();
	text.TrimRight();
	if (text.IsEmpty())
		return;
	myOutgoing->WriteDelimiter(MSG_MESSAGE_ALL_CLAN_MEMBERS);
	myOutgoing->WriteLocString(text);
}

void QVH_Messaging::FindClans(const char16_t* aText, u32 aLimit, QVH_IClanSearchResultsListener* aListener)
{
	QVH_LOG_ENTRY();
	myClanSearchListener = aListener;
	myClanSearchCount = 0;
	myOutgoing->WriteDelimiter(MSG_FIND_CLANS);
	myOutgoing->WriteUInt(aLimit);
	myOutgoing->WriteLocString(QC_Str<char16_t, 0>(aText));
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::RemoveClanSearchListener(QVH_IClanSearchResultsListener* aListener)
{
	if (myClanSearchListener == aListener)
		myClanSearchListener = nullptr;
}

// ---------------------------------------------------------------------------
// Queries

bool QVH_Messaging::CanInviteToClan(u32 aProfileId)
{
	if (!myOwnProfile || aProfileId == myOwnProfile->myProfileId)
		return false;
	const u8 rank = myOwnProfile->myClanRank;
	if (rank != QVH_Profile::CLAN_RANK_LEADER && rank != QVH_Profile::CLAN_RANK_OFFICER)
		return false;
	if (myClanMembers.Count() >= MAX_CLAN_MEMBERS_TO_INVITE)
		return false;
	QVH_Profile profile;
	return myProfileCache.GetProfile(aProfileId, profile) && profile.myClanId == 0;
}

bool QVH_Messaging::GetClanName(u32 aClanId, QC_StaticLocString<CLAN_NAME_CAPACITY>& aNameOut) const
{
	for (s32 i = 0; i < myClanNames.Count(); ++i)
	{
		if (myClanNames[i].myClanId == aClanId)
		{
			aNameOut = myClanNames[i].myName;
			return true;
		}
	}
	return false;
}

void QVH_Messaging::PrivAddClanName(u32 aClanId, const char16_t* aName)
{
	QC_StaticLocString<CLAN_NAME_CAPACITY> known;
	if (GetClanName(aClanId, known))
		return;
	ClanName entry;
	entry.myClanId = aClanId;
	entry.myName.Assign(aName);
	(void)myClanNames.Add(entry);
}

// ---------------------------------------------------------------------------
// Answers

bool QVH_Messaging::PrivHandleIncomingCreateClanResponse(QN_ReadMessage& aMessage)
{
	u8 status = 0;
	u32 clanId = 0;
	if (!aMessage.ReadUChar(status) || !aMessage.ReadUInt(clanId))
	{
		QC_ERROR("protocol error");
		return false;
	}
	if (status != 1)
		PrivNotify(status);
	// Over the round's copy: a listener taken off is called once, and every
	// other listener still hears this answer.
	myClanListeners.ForEach([&](QVH_ClanListener& aListener) {
		if (!aListener.OnCreateClanResponse(status, clanId))
			myClanListeners.Remove(&aListener);
	});
	return true;
}

bool QVH_Messaging::PrivHandleIncomingFullClanInfoResponse(QN_ReadMessage& aMessage)
{
	QVH_ClanInfo info;
	if (!info.FromStream(aMessage))
		return false;
	PrivAddClanName(info.myClanId, info.myName.GetText());
	if (myOwnProfile && myOwnProfile->myClanId != 0 && info.myClanId == myOwnProfile->myClanId)
	{
		myClanMembers.RemoveAll();
		for (s32 i = 0; i < info.myMembers.Count(); ++i)
			(void)myClanMembers.Insert(info.myMembers[i]);
		myOwnClanName = info.myName.GetText();
	}
	for (s32 i = 0; i < info.myMembers.Count(); ++i)
	{
		QVH_Profile profile;
		if (!myProfileCache.GetProfile(info.myMembers[i], profile))
			RequestProfileName(info.myMembers[i], true);
	}
	myClanListeners.ForEach([&info](QVH_ClanListener& aListener) { aListener.OnFullClanInfoResponse(info); });
	return true;
}

bool QVH_Messaging::PrivHandleIncomingBreifClanInfoResponse(QN_ReadMessage& aMessage)
{
	QVH_LOG_ENTRY();
	QVH_ClanBriefInfo info;
	if (!info.FromStream(aMessage))
		return false;
	PrivAddClanName(info.myClanId, info.myName.GetText());
	myClanListeners.ForEach([&info](QVH_ClanListener& aListener) { aListener.OnBriefClanInfoResponse(info); });
	return true;
}

bool QVH_Messaging::PrivHandleIncommingClanNamesRsp(QN_ReadMessage& aMessage)
{
	// Read whole before anything is kept: a broken list keeps nothing.
	QC_HybridArray<ClanName, 64> names;
	u32 count = 0;
	bool readFlag = aMessage.ReadUInt(count);
	for (u32 i = 0; readFlag && i < count; ++i)
	{
		ClanName entry;
		readFlag = aMessage.ReadUInt(entry.myClanId)
			&& aMessage.ReadLocStringChars(entry.myName.GetBuffer(), CLAN_NAME_CAPACITY) && names.Add(entry);
	}
	if (!readFlag)
	{
		QC_ERROR("failed to parse QVH_ClanNamesProtocol::GetRsp from server");
		return false;
	}
	for (s32 i = 0; i < names.Count(); ++i)
		PrivAddClanName(names[i].myClanId, names[i].myName.GetText());
	return true;
}

bool QVH_Messaging::PrivHandleIncomingClanSearchResult(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
	{
		QC_ERROR("no searchresults.");
		return false;
	}
	myClanSearchCount += count;
	for (u32 i = 0; i < count; ++i)
	{
		QVH_ClanBriefInfo clan;
		if (!clan.FromStream(aMessage))
		{
			QC_ERROR("corrupt clan in result");
			return false;
		}
		if (myClanSearchListener)
			myClanSearchListener->ReceiveMatchingClan(clan);
	}
	return true;
}

void QVH_Messaging::PrivHandleIncomingClanSearchEnd()
{
	QVH_IClanSearchResultsListener* listener = myClanSearchListener;
	myClanSearchListener = nullptr;
	if (listener)
		listener->NoMoreMatchingClansFound(myClanSearchCount != 0);
}
