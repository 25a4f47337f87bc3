// The server tracker's ladders, statistics, decorations and clan-match
// histories (the message table is beside the requests in
// QVH_ServerTracker.h).
#include "QVH_ServerTracker.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanMatchHistoryProtocol.h"
#include "QVH_IClanLadderListener.h"
#include "QVH_IClanMatchHistoryListener.h"
#include "QVH_IDecorationListener.h"
#include "QVH_IFriendsLadderListener.h"
#include "QVH_IPlayerLadderListener.h"
#include "QVH_IStatsListerner.h"
#include "QVH_Profile.h"

#include <cstring>

struct QVH_ServerTracker::PlayerLadderPage : QVH_IPlayerLadderListener::Page
{
};

namespace
{
enum : u16
{
	MSG_GET_PLAYER_LADDER = 183,
	MSG_PLAYER_LADDER = 184,
	MSG_GET_CLAN_LADDER = 187,
	MSG_CLAN_LADDER_START = 188,
	MSG_CLAN_LADDER_ENTRY = 189,
	MSG_CLAN_LADDER_END = 190,
	MSG_GET_WINNING_STREAKS = 191,
	MSG_WINNING_STREAKS = 192,
	MSG_GET_PLAYER_STATS = 195,
	MSG_PLAYER_STATS = 196,
	MSG_GET_PLAYER_MEDALS = 197,
	MSG_PLAYER_MEDALS = 198,
	MSG_GET_PLAYER_BADGES = 199,
	MSG_PLAYER_BADGES = 200,
	MSG_GET_CLAN_STATS = 201,
	MSG_CLAN_STATS = 202,
	MSG_GET_CLAN_MEDALS = 203,
	MSG_CLAN_MEDALS = 204,
	MSG_GET_CLAN_MATCH_LISTING = 207,
	MSG_CLAN_MATCH_LISTING = 208,
	MSG_GET_CLAN_MATCH_DETAILS = 209,
	MSG_CLAN_MATCH_DETAILS = 210,
};

enum : u8
{
	PAGE_PLACES = 1,
	PAGE_PROFILES = 2,
	PAGE_DONE = 3,
};

// Kept between 188 and the 189s that follow it, for the whole program.
u32 ourClanLadderNextPlace = 0;
u32 ourClanLadderTotal = 0;
u32 ourPlayerLadderRequestId = 0;

// Player statistics on the wire: 0-28, 31-36, 29, 30, 37-45.
constexpr u8 ourPlayerStatsWireOrder[QVH_IStatsListerner::PlayerStats::COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
	14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 29, 30, 37, 38, 39, 40, 41, 42, 43, 44, 45};
} // namespace

// ---------------------------------------------------------------------------
// Records

bool QVH_IStatsListerner::PlayerStats::FromStream(QN_ReadMessage& aMessage)
{
	for (u8 index : ourPlayerStatsWireOrder)
	{
		if (!aMessage.ReadUInt(myValues[index]))
			return false;
	}
	return true;
}

bool QVH_IStatsListerner::ClanStats::FromStream(QN_ReadMessage& aMessage)
{
	for (u32& value : myValues)
	{
		if (!aMessage.ReadUInt(value))
			return false;
	}
	return true;
}

bool QVH_IDecorationListener::DecorationList::FromStream(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	u8 block[BLOCK_BYTES] = {};
	if (!aMessage.ReadUInt(myId) || !aMessage.ReadUInt(count) || !aMessage.ReadRawData(block, s32(BLOCK_BYTES)))
		return false;
	// The block's 8192 bits hold 2048 entries: a longer list is cut there.
	if (count > MAX_ENTRIES)
	{
		QC_LOG("decoration list of %u entries cut to %u", count, MAX_ENTRIES);
		count = MAX_ENTRIES;
	}
	myEntries.assign(count, Entry());
	for (u32 i = 0; i < count; ++i)
	{
		// Four bits an entry, the low two its level: a nibble of the block.
		const u8 bits = u8(block[i / 2] >> ((i % 2) * 4)) & 0xF;
		myEntries[i].myLevel = bits & 0x3;
		myEntries[i].myStars = u8(bits >> 2);
	}
	return true;
}

bool QVH_ClanMatchHistoryProtocol::GetListingRsp::FromStream(QN_ReadMessage& aMessage)
{
	s32 count = 0;
	if (!aMessage.ReadUInt(myRequestId) || !aMessage.ReadInt(count) || count < 0)
		return false;
	myEntries.clear();
	for (s32 i = 0; i < count; ++i)
	{
		ListingEntry entry;
		if (!aMessage.ReadUInt(entry.myMatchId) || !aMessage.ReadUInt(entry.myWinnerClanId) || !aMessage.ReadUInt(entry.myLoserClanId)
			|| !aMessage.ReadUInt(entry.myDatePlayed) || !aMessage.ReadLocStringChars(entry.myMapName.GetBuffer(), MAP_CAPACITY))
			return false;
		myEntries.push_back(entry);
	}
	return true;
}

namespace
{
bool ReadPlayers(QN_ReadMessage& aMessage, std::vector<QVH_ClanMatchHistoryProtocol::Player>& aPlayersOut)
{
	u8 count = 0;
	if (!aMessage.ReadUChar(count))
		return false;
	aPlayersOut.clear();
	for (u32 i = 0; i < count; ++i)
	{
		QVH_ClanMatchHistoryProtocol::Player player;
		if (!aMessage.ReadUInt(player.myProfileId) || !aMessage.ReadUShort(player.myScore) || !aMessage.ReadUChar(player.myRole))
			return false;
		aPlayersOut.push_back(player);
	}
	return true;
}
} // namespace

bool QVH_ClanMatchHistoryProtocol::GetDetailedRsp::FromStream(QN_ReadMessage& aMessage)
{
	if (!aMessage.ReadUInt(myMatchId) || !aMessage.ReadUInt(myDatePlayed)
		|| !aMessage.ReadLocStringChars(myMapName.GetBuffer(), MAP_CAPACITY) || !aMessage.ReadUInt(myWinnerClanId)
		|| !aMessage.ReadUInt(myLoserClanId) || !aMessage.ReadUShort(myWinnerScore) || !aMessage.ReadUShort(myLoserScore)
		|| !aMessage.ReadUChar(myFurther[0]) || !aMessage.ReadUChar(myFurther[1]) || !aMessage.ReadUShort(myWinnerCriticalHits)
		|| !aMessage.ReadUShort(myLoserCriticalHits) || !aMessage.ReadUChar(myGameMode))
		return false;
	bool readFlag = true;
	switch (myGameMode)
	{
	case MODE_DOMINATION:
		readFlag = aMessage.ReadUShort(myWinnerDomination) && aMessage.ReadUShort(myLoserDomination);
		break;
	case MODE_ASSAULT:
		readFlag = aMessage.ReadUChar(myWinnerCommandPoints) && aMessage.ReadUInt(myWinnerTime)
			&& aMessage.ReadUChar(myLoserCommandPoints) && aMessage.ReadUInt(myLoserTime);
		break;
	case MODE_TUG_OF_WAR:
		readFlag = aMessage.ReadUChar(myWinnerLines) && aMessage.ReadUChar(myWinnerPerimeterPoints)
			&& aMessage.ReadUChar(myLoserLines) && aMessage.ReadUChar(myLoserPerimeterPoints);
		break;
	default:
		break;
	}
	return readFlag && aMessage.ReadUShort(myGameTime) && ReadPlayers(aMessage, myWinners) && ReadPlayers(aMessage, myLosers);
}

// ---------------------------------------------------------------------------
// Requests

void QVH_ServerTracker::GetClanLadder(u32 aFirstPlace, u32 aClanId, QVH_IClanLadderListener* aListener)
{
	myClanLadderListener = aListener;
	myOutgoing->WriteDelimiter(MSG_GET_WINNING_STREAKS);
	myOutgoing->WriteDelimiter(MSG_GET_CLAN_LADDER);
	myOutgoing->WriteUInt(aFirstPlace);
	myOutgoing->WriteUInt(aClanId);
}

void QVH_ServerTracker::ClearClanLadderListener(const QVH_IClanLadderListener* aListener)
{
	if (myClanLadderListener == aListener)
		myClanLadderListener = nullptr;
}

void QVH_ServerTracker::GetPlayerLadder(QVH_IPlayerLadderListener* aListener, u32 aFirstPlace, u32 aRequestId, u32 aProfileId,
	u32 aPlaceCount)
{
	myPlayerLadderListeners.Add(aListener);
	myOutgoing->WriteDelimiter(MSG_GET_PLAYER_LADDER);
	myOutgoing->WriteUInt(aFirstPlace);
	myOutgoing->WriteUInt(aProfileId);
	myOutgoing->WriteUInt(aPlaceCount);
	myOutgoing->WriteUInt(aRequestId);
}

void QVH_ServerTracker::RemovePlayerLadderListener(QVH_IPlayerLadderListener* aListener)
{
	myPlayerLadderListeners.Remove(aListener);
}

u32 QVH_ServerTracker::NextPlayerLadderRequestId()
{
	return ++ourPlayerLadderRequestId;
}

namespace
{
void WriteIdRequest(QN_WriteMessage& anOutgoing, u16 aNumber, u32 anId)
{
	anOutgoing.WriteDelimiter(aNumber);
	anOutgoing.WriteUInt(anId);
}
} // namespace

void QVH_ServerTracker::GetPlayerStats(u32 aProfileId, QVH_IStatsListerner* aListener)
{
	myStatsListener = aListener;
	WriteIdRequest(*myOutgoing, MSG_GET_PLAYER_STATS, aProfileId);
}

void QVH_ServerTracker::GetPlayerMedals(u32 aProfileId, QVH_IDecorationListener* aListener)
{
	myDecorationListener = aListener;
	WriteIdRequest(*myOutgoing, MSG_GET_PLAYER_MEDALS, aProfileId);
}

void QVH_ServerTracker::GetPlayerBadges(u32 aProfileId, QVH_IDecorationListener* aListener)
{
	myDecorationListener = aListener;
	WriteIdRequest(*myOutgoing, MSG_GET_PLAYER_BADGES, aProfileId);
}

void QVH_ServerTracker::GetClanStats(u32 aClanId, QVH_IStatsListerner* aListener)
{
	myStatsListener = aListener;
	WriteIdRequest(*myOutgoing, MSG_GET_CLAN_STATS, aClanId);
}

void QVH_ServerTracker::GetClanMedals(u32 aClanId, QVH_IDecorationListener* aListener)
{
	myDecorationListener = aListener;
	WriteIdRequest(*myOutgoing, MSG_GET_CLAN_MEDALS, aClanId);
}

void QVH_ServerTracker::ClearDecorationListener(const QVH_IDecorationListener* aListener)
{
	if (myDecorationListener == aListener)
		myDecorationListener = nullptr;
}

void QVH_ServerTracker::ClearStatsListener(const QVH_IStatsListerner* aListener)
{
	if (myStatsListener == aListener)
		myStatsListener = nullptr;
}

void QVH_ServerTracker::GetClanMatchListing(u32 aClanId, u32 aRequestId, QVH_IClanMatchHistoryListener* aListener)
{
	myClanMatchHistoryListeners.Add(aListener);
	myOutgoing->WriteDelimiter(MSG_GET_CLAN_MATCH_LISTING);
	myOutgoing->WriteUInt(aClanId);
	myOutgoing->WriteUInt(aRequestId);
}

void QVH_ServerTracker::GetClanMatchDetails(u32 aMatchId, QVH_IClanMatchHistoryListener* aListener)
{
	myClanMatchHistoryListeners.Add(aListener);
	WriteIdRequest(*myOutgoing, MSG_GET_CLAN_MATCH_DETAILS, aMatchId);
}

void QVH_ServerTracker::RemoveClanMatchHistoryListener(QVH_IClanMatchHistoryListener* aListener)
{
	myClanMatchHistoryListeners.Remove(aListener);
}

void QVH_ServerTracker::GetFriendsLadder(const QVH_FriendsLadderProtocol::FriendsLadderReq& aRequest,
	QVH_IFriendsLadderListener* aListener)
{
	myFriendsLadderListener = aListener;
	aRequest.ToStream(*myOutgoing);
}

void QVH_ServerTracker::PrivForgetLadders()
{
	delete myPlayerLadderPage;
	myPlayerLadderPage = nullptr;
}

// ---------------------------------------------------------------------------
// Answers

bool QVH_ServerTracker::PrivHandleLadderMessage(QN_ReadMessage& aMessage, u16 aMessageNumber, bool& aResultOut)
{
	switch (aMessageNumber)
	{
	case MSG_PLAYER_LADDER:
		aResultOut = PrivHandlePlayerLadder(aMessage);
		return true;
	case QVH_FriendsLadderProtocol::ANSWER_NUMBER:
		aResultOut = PrivHandleFriendsLadder(aMessage);
		return true;
	case MSG_CLAN_LADDER_START:
		aResultOut = aMessage.ReadUInt(ourClanLadderNextPlace) && aMessage.ReadUInt(ourClanLadderTotal);
		return true;
	case MSG_CLAN_LADDER_ENTRY:
		aResultOut = PrivHandleClanLadderEntry(aMessage);
		return true;
	case MSG_CLAN_LADDER_END:
		if (QVH_IClanLadderListener* listener = myClanLadderListener)
		{
			myClanLadderListener = nullptr;
			listener->ReceiveClanLadderEnd();
		}
		aResultOut = true;
		return true;
	case MSG_WINNING_STREAKS:
		aResultOut = PrivHandleWinningStreaks(aMessage);
		return true;
	case MSG_PLAYER_STATS:
	{
		QVH_IStatsListerner::PlayerStats stats;
		aResultOut = stats.FromStream(aMessage);
		if (!aResultOut)
			QC_ERROR("Failed to parse player stats from server");
		else if (!myStatsListener)
			QC_LOG("no stats listener, bailing");
		else
			myStatsListener->ReceivePlayerStats(stats);
		return true;
	}
	case MSG_CLAN_STATS:
	{
		QVH_IStatsListerner::ClanStats stats;
		aResultOut = stats.FromStream(aMessage);
		if (!aResultOut)
			QC_ERROR("Failed to parse clan stats from server");
		else if (!myStatsListener)
			QC_LOG("no stats listener, bailing");
		else
			myStatsListener->ReceiveClanStats(stats);
		return true;
	}
	case MSG_PLAYER_MEDALS:
	case MSG_PLAYER_BADGES:
	case MSG_CLAN_MEDALS:
		aResultOut = PrivHandleDecorations(aMessage, aMessageNumber);
		return true;
	case MSG_CLAN_MATCH_LISTING:
	{
		QVH_ClanMatchHistoryProtocol::GetListingRsp listing;
		aResultOut = listing.FromStream(aMessage);
		if (!aResultOut)
			QC_ERROR("failed to parse QVH_ClanMatchHistoryProtocol::GetListingRsp from server");
		else
			myClanMatchHistoryListeners.ForEach([&](QVH_IClanMatchHistoryListener& aListener) { aListener.ReceiveClanMatchListing(listing); });
		return true;
	}
	case MSG_CLAN_MATCH_DETAILS:
	{
		QVH_ClanMatchHistoryProtocol::GetDetailedRsp details;
		aResultOut = details.FromStream(aMessage);
		if (!aResultOut)
			QC_ERROR("failed to parse QVH_ClanMatchHistoryProtocol::GetDetailedRsp from server");
		else
			myClanMatchHistoryListeners.ForEach([&](QVH_IClanMatchHistoryListener& aListener) { aListener.ReceiveClanMatchDetails(details); });
		return true;
	}
	default:
		return false;
	}
}

bool QVH_ServerTracker::PrivHandlePlayerLadder(QN_ReadMessage& aMessage)
{
	u8 kind = 0;
	if (!aMessage.ReadUChar(kind))
		return false;
	if (!myPlayerLadderPage)
		myPlayerLadderPage = new PlayerLadderPage;
	PlayerLadderPage& page = *myPlayerLadderPage;
	if (kind == PAGE_PLACES)
	{
		u32 count = 0;
		page.myEntries.clear();
		page.myDoneFlag = false;
		if (!aMessage.ReadUInt(page.myFirstPlace) || !aMessage.ReadUInt(page.myRequestId) || !aMessage.ReadUInt(page.myTotal)
			|| !aMessage.ReadUInt(count))
			return false;
		// One entry a score read: a count the message cannot hold fails at
		// its end, with no room taken for it.
		for (u32 i = 0; i < count; ++i)
		{
			QVH_IPlayerLadderListener::Page::Entry entry;
			entry.myProfile.myProfileId = QVH_IPlayerLadderListener::Page::NO_PROFILE;
			if (!aMessage.ReadUInt(entry.myScore))
				return false;
			page.myEntries.push_back(entry);
		}
		return true;
	}
	if (kind == PAGE_PROFILES)
	{
		u32 count = 0;
		if (!aMessage.ReadUInt(count))
			return false;
		size_t next = 0;
		for (u32 i = 0; i < count; ++i)
		{
			QVH_Profile profile;
			if (!profile.FromStream(aMessage))
				return false;
			while (next < page.myEntries.size() && page.myEntries[next].myProfile.myProfileId != QVH_IPlayerLadderListener::Page::NO_PROFILE)
				++next;
			if (next < page.myEntries.size())
				page.myEntries[next].myProfile = profile;
		}
		return true;
	}
	if (kind == PAGE_DONE)
	{
		page.myDoneFlag = true;
		myPlayerLadderListeners.ForEach([&](QVH_IPlayerLadderListener& aListener) { aListener.ReceivePlayerLadder(page); });
	}
	return true;
}

bool QVH_ServerTracker::PrivHandleFriendsLadder(QN_ReadMessage& aMessage)
{
	QVH_FriendsLadderProtocol::FriendsLadderRsp answer;
	if (!answer.FromStream(aMessage))
	{
		QC_ERROR("Failed to parse the friends ladder from server");
		return false;
	}
	// A listener that is done answers false and is cleared; the connection
	// goes on.
	if (QVH_IFriendsLadderListener* listener = myFriendsLadderListener)
	{
		if (!listener->ReceiveFriendsLadder(answer) && myFriendsLadderListener == listener)
			myFriendsLadderListener = nullptr;
	}
	return true;
}

bool QVH_ServerTracker::PrivHandleClanLadderEntry(QN_ReadMessage& aMessage)
{
	u32 score = 0;
	QVH_IClanLadderListener::LadderEntry entry;
	if (!aMessage.ReadUInt(score) || !aMessage.ReadLocStringChars(entry.myName.GetBuffer(), 33)
		|| !aMessage.ReadLocStringChars(entry.myTag.GetBuffer(), 12) || !aMessage.ReadUInt(entry.myClanId))
	{
		QC_ERROR("Corrupt ladder entry.");
		return false;
	}
	if (myClanLadderListener)
		myClanLadderListener->ReceiveClanLadderEntry(ourClanLadderNextPlace++, ourClanLadderTotal, score, entry);
	return true;
}

bool QVH_ServerTracker::PrivHandleWinningStreaks(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
		return false;
	std::vector<QVH_IClanLadderListener::WinningStreak> streaks;
	for (u32 i = 0; i < count; ++i)
	{
		QVH_IClanLadderListener::WinningStreak streak;
		if (!aMessage.ReadUInt(streak.myClanId) || !aMessage.ReadUInt(streak.myStreak)
			|| !aMessage.ReadLocStringChars(streak.myName.GetBuffer(), 33))
			return false;
		streaks.push_back(streak);
	}
	if (myClanLadderListener)
		myClanLadderListener->ReceiveWinningStreaks(streaks);
	return true;
}

bool QVH_ServerTracker::PrivHandleDecorations(QN_ReadMessage& aMessage, u16 aMessageNumber)
{
	QVH_IDecorationListener::DecorationList list;
	if (!list.FromStream(aMessage))
	{
		QC_ERROR("%s", aMessageNumber == MSG_PLAYER_MEDALS ? "Failed to parse player medals from server"
				: aMessageNumber == MSG_PLAYER_BADGES  ? "Failed to parse player badges from server"
													   : "Failed to parse clan medals from server");
		return false;
	}
	if (!myDecorationListener)
	{
		QC_LOG("no decoration listener, bailing");
		return true;
	}
	if (aMessageNumber == MSG_PLAYER_MEDALS)
		myDecorationListener->ReceivePlayerMedals(list);
	else if (aMessageNumber == MSG_PLAYER_BADGES)
		myDecorationListener->ReceivePlayerBadges(list);
	else
		myDecorationListener->ReceiveClanMedals(list);
	return true;
}
