/*
 * Runs the lobby in which two teams gather before a match and are then sent to a reserved game
 * server together. A SetInfo call fills mySetup, from a concluded challenge for a team leader or
 * from an invitation for a team mate, and after that the players share one chat room. Lines there
 * that begin with locMarker are commands: HELLO adds a player, the host's AFFIL line spreads the
 * player list and the time left, READY from both leaders makes the host set up the server, and
 * JOIN_SERVER sends the players to it. The player list myMembers feeds the two rosters, the
 * invitation list and the team block for the server. Much of the redrawing is put off through
 * myRefreshFlag until the next Update, while CancelMatch, reached by button, time-out or a leaving
 * leader, returns everything to idle.
 */
#include "TVNVORN_MatchLobbyScreenHandler.h"

#include "PLCO_FactionNames.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLVORN_Client.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QVH_CanPlayClanMatchRequest.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_Chat.h"
#include "QVH_Clock.h"
#include "QVH_MatchChallengeResponse.h"
#include "QVH_MatchInvite.h"
#include "QVH_MatchInviteResponse.h"
#include "QVH_MatchServerAck.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TrackableServerFullInfo.h"
#include "TVNO_FactionFlags.h"
#include "TVNO_MapList.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNVORN_ClanMatchChallengeHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_LastClanMatch.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_TvNChatScreenHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TVNVORN_MatchLobbyScreenHandler* TVNVORN_MatchLobbyScreenHandler::ourInstance = nullptr;
// When set, ReceiveMatchingServer hands the found server and the password text to this function in
// place of the session's JoinServer.
TVNVORN_MatchLobbyScreenHandler::Joiner TVNVORN_MatchLobbyScreenHandler::ourJoiner;
const TVNO_MapList* TVNVORN_MatchLobbyScreenHandler::ourLocalMaps = nullptr;

namespace
{
	// The command lines below all begin with this text, its closing space included, because they
	// have two spaces after the hashes. One test against it therefore tells commands from chat.
	// HELLO and AFFIL are followed by values and are matched as prefixes, while READY and
	// JOIN_SERVER have to match as whole lines.
	const char16_t locMarker[] = u"###LOBBY### ";
	const char16_t locHello[] = u"###LOBBY###  HELLO";
	const char16_t locAffiliation[] = u"###LOBBY###  AFFIL";
	const char16_t locReady[] = u"###LOBBY###  READY";
	const char16_t locJoinServer[] = u"###LOBBY###  JOIN_SERVER";

	// The presence icons of the invitation list (the contacts list's).
	const char16_t* const locPresenceIcons[] = {
		u"gui/online/contacts_offline.tga", u"gui/online/contacts_online.tga", u"gui/online/contacts_playing.tga"};

	// The label templates as the GUI file first gave them.
	enum Template : u32
	{
		TEMPLATE_COUNTER,
		TEMPLATE_MAP_NAME,
		TEMPLATE_MATCH_LENGTH,
		TEMPLATE_GAME_MODE,
		TEMPLATE_PLAYERS,
		TEMPLATE_OWN_TEAM,
		TEMPLATE_ENEMY_TEAM,
		TEMPLATE_HEADING,
		TEMPLATE_COUNT,
	};
	// Filled once by PrivInit and shared by later lobby objects. The labels lose their
	// placeholders as soon as a text is put in, so PrivDisplay and PrivUpdateCounter start from
	// these copies and not from what a label shows.
	std::u16string locTemplates[TEMPLATE_COUNT];
	bool locTemplatesFlag = false;

	// A text shorter than the prefix compares as unequal, so short or empty lines need no check of
	// their own.
	bool locStartsWith(const std::u16string& aText, const char16_t* aPrefix)
	{
		return aText.compare(0, std::char_traits<char16_t>::length(aPrefix), aPrefix) == 0;
	}

	std::u16string locWide(const char* aText)
	{
		QC_Str<char16_t> text;
		QC_AnsiToWide(text, aText);
		return text.GetText() ? text.GetText() : u"";
	}

	// The buffer is large enough for any u32 in decimal: at most ten digits and the closing zero.
	// A longer aFormat would be cut off by snprintf.
	std::u16string locNumber(u32 aValue, const char* aFormat = "%u")
	{
		char text[16];
		std::snprintf(text, sizeof(text), aFormat, unsigned(aValue));
		return locWide(text);
	}

	// Reads "%u" at aText[anAt]; false when no digit stands there.
	bool locReadNumber(const std::u16string& aText, size_t& anAt, u32& aValueOut)
	{
		// Leading spaces are passed over even when no number follows, so anAt may have moved
		// although the result is false.
		while (anAt < aText.size() && aText[anAt] == u' ')
			++anAt;
		if (anAt >= aText.size() || aText[anAt] < u'0' || aText[anAt] > u'9')
			return false;
		u64 value = 0;
		while (anAt < aText.size() && aText[anAt] >= u'0' && aText[anAt] <= u'9')
		{
			value = value * 10 + u32(aText[anAt] - u'0');
			// Too large a number is held at the u32 maximum instead of wrapping round:
			// "4294967300" reads as 4294967295. Clamping after each digit also keeps the u64 from
			// overflowing, however many digits follow, and the loop still consumes them all so
			// that anAt ends behind the number.
			if (value > 0xFFFFFFFFull)
				value = 0xFFFFFFFFull;
			++anAt;
		}
		aValueOut = u32(value);
		return true;
	}

	// Steps over spaces and then over the one expected character. For " : 12" and a colon, anAt
	// ends right behind the colon. With another character there the result is false and anAt
	// stands on that character.
	bool locSkip(const std::u16string& aText, size_t& anAt, char16_t aCharacter)
	{
		while (anAt < aText.size() && aText[anAt] == u' ')
			++anAt;
		if (anAt >= aText.size() || aText[anAt] != aCharacter)
			return false;
		++anAt;
		return true;
	}

	QVH_Messaging* locMessaging() { return QVH_Messaging::GetInstance(); }

	// False without the messaging service, for id 0 and for a player whose profile it can't give.
	// Callers must not use aProfileOut in those cases.
	bool locProfile(u32 aProfileId, QVH_Profile& aProfileOut)
	{
		QVH_Messaging* messaging = locMessaging();
		return messaging && aProfileId != 0 && messaging->GetProfile(aProfileId, aProfileOut);
	}

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

} // namespace

TVNVORN_MatchLobbyScreenHandler::TVNVORN_MatchLobbyScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdMatchLobby_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
{
	myLastCounterTime = QVH_Clock::Get().GetMilliseconds();
	myChallenge = std::make_unique<TVNVORN_ClanMatchChallengeHandler>(aManager, aSession, aTexts, this);
	ourInstance = this;
	mySetup = MatchSetup();
}

// Takes the lobby off the services that call it back, so that none of them reaches a destroyed
// object, and leaves the chat room if one is joined. The challenge screen holds a plain pointer to
// this lobby, which is why it is destroyed here, while the lobby's own members still exist.
TVNVORN_MatchLobbyScreenHandler::~TVNVORN_MatchLobbyScreenHandler()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::~TVNVORN_MatchLobbyScreenHandler");
	if (QVH_Messaging* messaging = locMessaging())
	{
		messaging->RemoveProfileListener(this);
		messaging->RemoveCanPlayClanMatchListener(this);
	}
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveListener(this);
	if (QVH_Chat* chat = PrivChat(); chat && !myRoomName.IsEmpty())
		chat->LeaveRoom(myRoomName.GetText());
	// A newer lobby may have taken over ourInstance already; its pointer must not be cleared by
	// the old one.
	if (ourInstance == this)
		ourInstance = nullptr;
	myChallenge.reset();
}

QVH_Chat* TVNVORN_MatchLobbyScreenHandler::PrivChat() const
{
	// The session's chat: a process may hold other chats (a test's peers).
	return mySession ? mySession->GetChat() : QVH_Chat::GetInstance();
}

std::u16string TVNVORN_MatchLobbyScreenHandler::PrivText(const char* aKey) const
{
	const char16_t* text = mySession ? mySession->GetText(aKey) : nullptr;
	return text ? text : u"";
}

void TVNVORN_MatchLobbyScreenHandler::PrivShowError(const char* aKey)
{
	if (mySession)
		mySession->ShowMessage(aKey, PLVORN_Client::MESSAGE_INFORMATION);
}

u32 TVNVORN_MatchLobbyScreenHandler::GetMyTeamClanId() const
{
	QVH_Messaging* messaging = locMessaging();
	if (mySetup.myMatchType != 1 || !messaging || !messaging->GetOwnProfile())
		return 0;
	return messaging->GetOwnProfile()->myClanId;
}

// Both team clan ids are 0 unless the match type is 1, the type that PrivDisplay heads as a clan
// match, even if mySetup holds a clan.
u32 TVNVORN_MatchLobbyScreenHandler::GetOpTeamClanId() const
{
	return mySetup.myMatchType == 1 ? mySetup.myOpponentClanId : 0;
}

const TVNVORN_MatchLobbyScreenHandler::Member* TVNVORN_MatchLobbyScreenHandler::FindMember(u32 aProfileId) const
{
	for (const Member& member : myMembers)
		if (member.myProfileId == aProfileId)
			return &member;
	return nullptr;
}

// The result points into the vector myMembers. Adding or erasing a member can move the entries, so
// look the member up again after PrivAddProfile, as ReceiveCanPlayClanMatchRsp does.
TVNVORN_MatchLobbyScreenHandler::Member* TVNVORN_MatchLobbyScreenHandler::PrivFindMember(u32 aProfileId)
{
	return const_cast<Member*>(FindMember(aProfileId));
}

const PLCO_MissionMetaInfo* TVNVORN_MatchLobbyScreenHandler::FindLocalMap(u64 aMapHash)
{
	// The map list takes the hash as two halves, low half first: 0x0000000200000001 is looked up
	// as 1 and 2. The result is null while no map list is set.
	return ourLocalMaps ? ourLocalMaps->FindMapByHash(u32(aMapHash), u32(aMapHash >> 32)) : nullptr;
}

// --- set-up -----------------------------------------------------------------

void TVNVORN_MatchLobbyScreenHandler::PrivSetInfoStart()
{
	// Common start of both SetInfo forms. The player leaves his gang and takes no gang invitations
	// while the match is prepared; CancelMatch allows them again. myIgnoreControlLinesFlag may
	// still be set from an earlier match that went as far as joining its server, and with it set
	// the new room's lines would all be swallowed.
	myPlayingFlag = true;
	myIgnoreControlLinesFlag = false;
	if (QVH_Messaging* messaging = locMessaging())
	{
		if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
			chat->LeaveGang();
		messaging->SetGangRoom(u"");
		messaging->SetAcceptGangInvites(false);
	}
}

// Set-up of a team mate who took up an invitation. The inviter becomes the boss, whose leaving
// ends the lobby. With myOpenFlag false this player can neither invite nor press Ready. No
// countdown starts here: the time left comes with the host's first AFFIL line.
void TVNVORN_MatchLobbyScreenHandler::SetInfo(const QVH_MatchInvite& anInvite)
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::SetInfo (invitation)");
	PrivSetInfoStart();
	mySetup.SetMapHash(anInvite.myMapHash);
	mySetup.myMatchId = anInvite.myMatchId;
	mySetup.myServerId = anInvite.myServerId;
	mySetup.myPassword = anInvite.myPassword;
	mySetup.myPlayersPerTeam = anInvite.myTeamSize;
	// Inviter and invited play on the same side, so the inviter's faction is taken over as the own
	// one without swapping.
	mySetup.myFaction = anInvite.myInviterFaction;
	mySetup.myOpponentFaction = anInvite.myOpposingFaction;
	mySetup.myOpponentLeaderId = anInvite.myOpposingLeaderId;
	mySetup.myOpponentClanId = anInvite.myOpposingClanId;
	mySetup.myOpponentClanName.Assign(anInvite.myOpposingClanName.GetText());
	mySetup.myMatchType = anInvite.myMatchType == 1 ? 1 : 0;
	mySetup.myHostIsMyClan = anInvite.myHostFlag;
	if (QVH_Messaging* messaging = locMessaging(); messaging && messaging->GetOwnProfile())
	{
		mySetup.myProfileId = messaging->GetOwnProfile()->myProfileId;
		mySetup.myClanId = messaging->GetOwnProfile()->myClanId;
		mySetup.myClanName.Assign(messaging->GetOwnClanName() ? messaging->GetOwnClanName() : u"");
	}
	myBossId = anInvite.myInviterId;
	myHostFlag = false;
	myOpenFlag = false;
	myIdleFlag = false;
	// Needs the own id and clan filled in above, since PrivAddProfile ignores id 0. The own player
	// counts as present at once, without waiting for his HELLO.
	PrivAddProfile(mySetup.myProfileId, mySetup.myFaction, mySetup.myClanId, true);
	PrivSetStatus(mySetup.myProfileId, STATUS_IN_LOBBY);
	JoinChatRoom(mySetup.myMatchId);
	PrivSetInfoEnd(false);
}

// Set-up of a team leader, hosting or not. myOpenFlag gives him the invitation list and the Ready
// button. Unlike the invitation form it joins no room itself.
void TVNVORN_MatchLobbyScreenHandler::SetInfo(const MatchSetup& aSetup, u32 aBossId, bool aHostFlag)
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::SetInfo (set-up)");
	PrivSetInfoStart();
	mySetup = aSetup;
	myIdleFlag = false;
	myBossId = aBossId;
	myHostFlag = aHostFlag;
	myOpenFlag = true;
	// Readiness starts from nothing, so that a READY counted for an earlier match can't help to
	// start this one.
	myMayPressReadyFlag = true;
	myReadyCount = 0;
	myReadyFrom[0] = myReadyFrom[1] = 0;
	// The host is his own source of time and starts the full countdown here; the others take
	// theirs from his AFFIL lines. He is also marked as present from the start, because
	// PrivCatchCookieText would otherwise take his own HELLO as proof that the boss is missing.
	if (aHostFlag)
	{
		myBossPresentFlag = true;
		myTimerStart = QVH_Clock::Get().GetMilliseconds();
		myTimerDuration = LOBBY_TIME_MS;
		myTimerFlag = true;
	}
	myMembers.clear();
	PrivAddProfile(mySetup.myProfileId, mySetup.myFaction, mySetup.myClanId, true);
	PrivSetStatus(mySetup.myProfileId, STATUS_IN_LOBBY);
	// The opposing leader is listed as present before his HELLO arrives. That HELLO then changes
	// nothing in the list, since a known player isn't added twice.
	PrivAddProfile(mySetup.myOpponentLeaderId, mySetup.myOpponentFaction, mySetup.myOpponentClanId, true);
	PrivSetStatus(mySetup.myOpponentLeaderId, STATUS_IN_LOBBY);
	PrivSetInfoEnd(true);
}

void TVNVORN_MatchLobbyScreenHandler::PrivSetInfoEnd(bool aSetupFormFlag)
{
	// Has to run after mySetup is filled: the answer writes myAntiSmurfDays into mySetup, which a
	// later assignment would overwrite, and new entries take faction and clan from there.
	RequestCanPlayInformationForClanMembers();
	if (aSetupFormFlag)
		PrivPopulateInviteList();
	PrivPopulateTeamRoster(myOwnRoster, mySetup.myClanId);
	PrivPopulateTeamRoster(myEnemyRoster, mySetup.myOpponentClanId);
	PrivDisplay();
	if (aSetupFormFlag)
		myRefreshFlag = true;
}

void TVNVORN_MatchLobbyScreenHandler::JoinChatRoom(u32 aMatchId)
{
	if (mySession)
		mySession->ShowConnecting("myClanStrings.ChallengePreparing");
	char16_t room[QVH_Chat::ROOM_NAME_CAPACITY];
	// The room name is derived from the match id, so all who hold the same id meet in the same
	// room: match 42 gives "_clanmatchroom_42". The copy leaves the last place of the buffer for
	// the closing zero that copy() doesn't write.
	const std::u16string name = u"_clanmatchroom_" + locNumber(aMatchId);
	std::u16string(name).copy(room, QVH_Chat::ROOM_NAME_CAPACITY - 1);
	room[std::min<size_t>(name.size(), QVH_Chat::ROOM_NAME_CAPACITY - 1)] = 0;
	if (QVH_Chat* chat = PrivChat())
		chat->JoinRoom(room, nullptr, this);
}

// Clearing the name matters as much as leaving: with it empty, PrivSendToRoom sends nothing and
// ReceiveChatMessage drops late lines.
void TVNVORN_MatchLobbyScreenHandler::LeaveChatRoom()
{
	if (QVH_Chat* chat = PrivChat(); chat && !myRoomName.IsEmpty())
		chat->LeaveRoom(myRoomName.GetText());
	myRoomName.Assign(u"");
}

void TVNVORN_MatchLobbyScreenHandler::RequestCanPlayInformationForClanMembers()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::RequestCanPlayInformationForClanMembers");
	QVH_Messaging* messaging = locMessaging();
	if (!messaging)
		return;
	QVH_CanPlayClanMatchRequest request;
	request.myKind = CAN_PLAY_REQUEST;
	const QVH_ProfileIdSet& members = messaging->GetClanMembers();
	// Members beyond MAX_IDS aren't asked about, so they get no entry from the answer.
	for (s32 index = 0; index < members.Count() && u32(index) < QVH_CanPlayClanMatchRequest::MAX_IDS; ++index)
		request.myProfileIds.Add(members.GetIds()[index]);
	// Removing first keeps the lobby registered once, however often a request is made.
	messaging->RemoveCanPlayClanMatchListener(this);
	messaging->AddCanPlayClanMatchListener(this);
	messaging->RequestCanPlayClanMatch(request);
}

// --- the member list --------------------------------------------------------

void TVNVORN_MatchLobbyScreenHandler::PrivAddProfile(u32 aProfileId, u32 aFaction, u32 aClanId, bool aCanPlayFlag)
{
	// Does nothing for id 0, for a player already listed or for one without a profile, so callers
	// can pass any id they have read from a line. The starting status joins two facts, whether he
	// may play and whether he is online. Callers who know that he is in the room raise it
	// afterwards with PrivSetStatus.
	QVH_Profile profile;
	if (aProfileId == 0 || FindMember(aProfileId) || !locProfile(aProfileId, profile))
		return;
	Member member;
	member.myProfileId = aProfileId;
	member.myFaction = aFaction;
	member.myClanId = aClanId;
	const bool onlineFlag = profile.myOnlineStatus != 0;
	member.myStatus = aCanPlayFlag ? (onlineFlag ? STATUS_AVAILABLE : STATUS_OFFLINE)
								   : (onlineFlag ? STATUS_BARRED_ONLINE : STATUS_BARRED_OFFLINE);
	member.myStatusTime = QVH_Clock::Get().GetMilliseconds();
	myMembers.push_back(member);
}

// Unknown players are ignored, and an unchanged status keeps its old time. The test for an equal
// status has to come before the one for a full lobby: a player already counted as present must not
// be refused by his own place. The limit counts both teams together.
void TVNVORN_MatchLobbyScreenHandler::PrivSetStatus(u32 aProfileId, u32 aStatus)
{
	Member* member = PrivFindMember(aProfileId);
	if (!member || member->myStatus == aStatus)
		return;
	if (aStatus == STATUS_IN_LOBBY)
	{
		// The team block takes 16 players: those beyond stay out of the
		// rosters.
		const auto inLobby = std::count_if(
			myMembers.begin(), myMembers.end(), [](const Member& aMember) { return aMember.myStatus == STATUS_IN_LOBBY; });
		if (u32(inLobby) >= TEAM_ENTRIES)
		{
			QC_LOG("match lobby full, %u not added to a team", unsigned(aProfileId));
			return;
		}
	}
	member->myStatus = aStatus;
	member->myStatusTime = QVH_Clock::Get().GetMilliseconds();
}

void TVNVORN_MatchLobbyScreenHandler::ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse)
{
	// Other requests of this kind are made too, such as the challenge screen's, and this listener
	// can be handed their answers. myKind tells them apart.
	if (aResponse.myKind != CAN_PLAY_REQUEST)
		return;
	mySetup.myAntiSmurfDays = aResponse.myNumber;
	for (const QVH_CanPlayClanMatchResponse::Entry& entry : aResponse.myEntries)
	{
		// The own entry is left alone, which keeps the own player at the status SetInfo gave him.
		if (entry.myProfileId == mySetup.myProfileId)
			continue;
		PrivAddProfile(entry.myProfileId, mySetup.myFaction, mySetup.myClanId, entry.myMayPlayFlag);
		Member* member = PrivFindMember(entry.myProfileId);
		QVH_Profile profile;
		if (!member || !locProfile(entry.myProfileId, profile))
			continue;
		const bool onlineFlag = profile.myOnlineStatus != 0;
		member->myStatus = entry.myMayPlayFlag ? (onlineFlag ? STATUS_AVAILABLE : STATUS_OFFLINE)
											   : (onlineFlag ? STATUS_BARRED_ONLINE : STATUS_BARRED_OFFLINE);
	}
	if (myOpenFlag)
		myRefreshFlag = true;
}

// Follows clan changes while the lobby is open on screen. A player who now belongs to neither clan
// is dropped from the list, and if it is the own player the whole match is cancelled. For a team
// mate who still belongs, the question whether he may play is asked again, as his presence or
// standing may have changed.
bool TVNVORN_MatchLobbyScreenHandler::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	if (myHiddenFlag || myIdleFlag)
		return true;
	if (aProfile.myClanId != mySetup.myClanId && aProfile.myClanId != mySetup.myOpponentClanId)
	{
		if (aProfile.myProfileId == mySetup.myProfileId)
			CancelMatch();
		else if (PrivFindMember(aProfile.myProfileId))
		{
			myMembers.erase(std::remove_if(myMembers.begin(), myMembers.end(),
								[&](const Member& aMember) { return aMember.myProfileId == aProfile.myProfileId; }),
				myMembers.end());
			if (myOpenFlag)
				myRefreshFlag = true;
		}
		return true;
	}
	if (aProfile.myClanId == mySetup.myClanId && aProfile.myProfileId != mySetup.myProfileId)
		if (QVH_Messaging* messaging = locMessaging())
		{
			QVH_CanPlayClanMatchRequest request;
			request.myKind = CAN_PLAY_REQUEST;
			request.myProfileIds.Add(aProfile.myProfileId);
			messaging->RemoveCanPlayClanMatchListener(this);
			messaging->AddCanPlayClanMatchListener(this);
			messaging->RequestCanPlayClanMatch(request);
		}
	if (myOpenFlag)
		myRefreshFlag = true;
	return true;
}

// --- control lines ----------------------------------------------------------

std::u16string TVNVORN_MatchLobbyScreenHandler::RemoveMarkers(const std::u16string& aText)
{
	// Takes out the text that would make a typed chat line look like a command to
	// PrivCatchCookieText on the receiving side.
	return TVNVORN_PlayerText::WithoutMarker(aText, locMarker);
}

// "###LOBBY###  HELLO 17" gives clan 17. Without a number after the word the line is refused.
bool TVNVORN_MatchLobbyScreenHandler::ReadHello(const std::u16string& aLine, u32& aClanIdOut)
{
	size_t at = std::char_traits<char16_t>::length(locHello);
	return locStartsWith(aLine, locHello) && locReadNumber(aLine, at, aClanIdOut);
}

// Expects the time in milliseconds, a colon and ids that are each closed by a comma. "###LOBBY###
// AFFIL 90000 : 12,34,0,56," gives 90000 and the ids 12, 34, 0, 56. An id without its comma ends
// the list and is left out, but the line still counts as read. The 0 stays in the result, since it
// parts the two teams.
bool TVNVORN_MatchLobbyScreenHandler::ReadAffiliation(const std::u16string& aLine, u32& aTimeMsOut, std::vector<u32>& anIdsOut)
{
	anIdsOut.clear();
	size_t at = std::char_traits<char16_t>::length(locAffiliation);
	if (!locStartsWith(aLine, locAffiliation) || !locReadNumber(aLine, at, aTimeMsOut) || !locSkip(aLine, at, u':'))
		return false;
	u32 id = 0;
	while (anIdsOut.size() < AFFILIATION_IDS && locReadNumber(aLine, at, id) && locSkip(aLine, at, u','))
		anIdsOut.push_back(id);
	return true;
}

// The one player whose AFFIL and JOIN_SERVER lines are obeyed. For the host that is himself, and
// for the other leader his boss. An invited player takes his inviter if the own clan hosts, else
// the opposing leader.
u32 TVNVORN_MatchLobbyScreenHandler::PrivHostLeaderId() const
{
	if (myHostFlag)
		return mySetup.myProfileId;
	if (myOpenFlag)
		return myBossId;
	return mySetup.myHostIsMyClan ? myBossId : mySetup.myOpponentLeaderId;
}

// Exactly two players can pass: the leader of the own side and that of the other. A leader finds
// the first in his own id, an invited player in his inviter's. Id 0 is refused first because an
// unset leader id is 0 as well.
bool TVNVORN_MatchLobbyScreenHandler::PrivIsLeader(u32 aProfileId) const
{
	if (aProfileId == 0)
		return false;
	const u32 ownLeader = myOpenFlag ? mySetup.myProfileId : myBossId;
	return aProfileId == ownLeader || aProfileId == mySetup.myOpponentLeaderId;
}

u32 TVNVORN_MatchLobbyScreenHandler::PrivRemainingMs() const
{
	if (!myTimerFlag)
		return 0;
	// The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
	// 0x00000100 gives 512. Once the time is used up the result stays at 0 instead of running
	// below it.
	const u32 passed = QVH_Clock::Get().GetMilliseconds() - myTimerStart;
	return passed >= myTimerDuration ? 0 : myTimerDuration - passed;
}

// Returns true when the line was dealt with and must not be shown as chat. That also holds for a
// line with the marker but no known command. Own lines come through here as well, and the code
// relies on it: the own READY is counted and the host joins the server when these lines come back
// from the room.
bool TVNVORN_MatchLobbyScreenHandler::PrivCatchCookieText(const QVH_Profile& aSender, const char16_t* aText)
{
	// After JOIN_SERVER nothing in the room matters any more, so everything is swallowed, plain
	// chat included.
	if (myIgnoreControlLinesFlag)
		return true;
	const std::u16string text = aText ? aText : u"";
	if (!locStartsWith(text, locMarker))
		return false;
	const u32 sender = aSender.myProfileId;
	if (locStartsWith(text, locHello))
	{
		// The own HELLO coming back serves as a checkpoint: if ReceiveChatUserInRoom hasn't
		// reported the boss by then, he is taken to have left. This depends on the room's user
		// list arriving before the HELLO does.
		if (!myBossPresentFlag && sender == mySetup.myProfileId && mySetup.myMatchType == 1)
		{
			PrivShowError("MatchLobby.bossLeft");
			CancelMatch();
			return true;
		}
		PrivAddToRooster(aSender, text);
	}
	else if (locStartsWith(text, locAffiliation))
	{
		if (sender != PrivHostLeaderId())
			QC_LOG("match lobby: affiliation from %u, who does not host, ignored", unsigned(sender));
		else
			PrivParseAfilliationMsg(text);
	}
	else if (text == locReady)
	{
		if (!PrivIsLeader(sender) || myReadyFrom[0] == sender || myReadyFrom[1] == sender)
		{
			QC_LOG("match lobby: READY from %u ignored", unsigned(sender));
			return true;
		}
		myReadyFrom[myReadyCount < 2 ? myReadyCount : 1] = sender;
		++myReadyCount;
		QC_LOG("num ready: %d", int(myReadyCount));
		if (myReadyCount == 2)
			PrivStartMatch();
	}
	else if (text == locJoinServer)
	{
		if (sender != PrivHostLeaderId())
			QC_LOG("match lobby: JOIN_SERVER from %u, who does not host, ignored", unsigned(sender));
		else
			PrivJoinServer();
	}
	return true;
}

void TVNVORN_MatchLobbyScreenHandler::PrivAddToRooster(const QVH_Profile& aSender, const std::u16string& aText)
{
	u32 clanId = 0;
	if (!ReadHello(aText, clanId))
	{
		QC_LOG("invalid control code from %u", unsigned(aSender.myProfileId));
		return;
	}
	// The clan in the line must agree with the sender's profile and be one of the two in this
	// match. With clans 7 and 9, a player of clan 9 who names 7 is ignored, and so is a player of
	// clan 5 who names 5.
	if (clanId != aSender.myClanId || (clanId != mySetup.myClanId && clanId != mySetup.myOpponentClanId))
	{
		QC_LOG("match lobby: HELLO from %u names clan %u, not his own (%u)", unsigned(aSender.myProfileId),
			unsigned(clanId), unsigned(aSender.myClanId));
		return;
	}
	const u32 faction = clanId == mySetup.myClanId ? mySetup.myFaction : mySetup.myOpponentFaction;
	PrivAddProfile(aSender.myProfileId, faction, clanId, true);
	PrivSetStatus(aSender.myProfileId, STATUS_IN_LOBBY);
	// The newcomer knows neither the others nor the time left, so the host sends his list again
	// after an arrival. This comes after PrivSetStatus, so that the list already holds the
	// newcomer.
	if (myHostFlag)
		PrivSendAffiliation();
	PrivPopulateTeamRoster(myOwnRoster, mySetup.myClanId);
	PrivPopulateTeamRoster(myEnemyRoster, mySetup.myOpponentClanId);
	if (myOpenFlag)
		myRefreshFlag = true;
}

void TVNVORN_MatchLobbyScreenHandler::PrivParseAfilliationMsg(const std::u16string& aText)
{
	u32 timeMs = 0;
	std::vector<u32> ids;
	if (!ReadAffiliation(aText, timeMs, ids))
	{
		QC_LOG("match lobby: unreadable affiliation line");
		return;
	}
	// The host hears his own line too. He must keep his own clock, or each line would restart his
	// countdown with the slightly smaller value it carries.
	if (!myHostFlag)
	{
		myTimerStart = QVH_Clock::Get().GetMilliseconds();
		myTimerDuration = timeMs;
		myTimerFlag = true;
	}
	// Ids before the 0 belong to the host's clan, those after it to the other.
	bool secondGroupFlag = false;
	for (const u32 id : ids)
	{
		if (id == 0)
		{
			secondGroupFlag = true;
			continue;
		}
		const bool hostClanFlag = !secondGroupFlag;
		// Turns "the host's clan" into "my clan" for this receiver. If the own clan doesn't host,
		// the first group gives true == false, hence the opponent, and the second false == false,
		// hence the own side. This only adds players; those who left are handled in
		// ReceiveChatUserLeave.
		const bool ownClanFlag = hostClanFlag == mySetup.myHostIsMyClan;
		PrivAddProfile(id, ownClanFlag ? mySetup.myFaction : mySetup.myOpponentFaction,
			ownClanFlag ? mySetup.myClanId : mySetup.myOpponentClanId, true);
		PrivSetStatus(id, STATUS_IN_LOBBY);
	}
	PrivPopulateTeamRoster(myOwnRoster, mySetup.myClanId);
	PrivPopulateTeamRoster(myEnemyRoster, mySetup.myOpponentClanId);
	myRefreshFlag = true;
}

void TVNVORN_MatchLobbyScreenHandler::PrivSendAffiliation()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::PrivSendAffiliation");
	if (!myHostFlag)
		return;
	// Writes what ReadAffiliation reads, so both have to change together. The own clan comes first
	// and is closed by a 0: players 12 and 34 against 56 with 90 seconds left give "AFFIL 90000 :
	// 12,34,0,56," behind the marker. The 0 is written even if a group is empty, so that the other
	// ids keep their side.
	std::u16string line = std::u16string(locAffiliation) + u" " + locNumber(PrivRemainingMs()) + u" : ";
	for (const u32 clanId : {mySetup.myClanId, mySetup.myOpponentClanId})
	{
		for (const Member& member : myMembers)
			if (member.myStatus == STATUS_IN_LOBBY && member.myClanId == clanId)
				line += locNumber(member.myProfileId) + u",";
		if (clanId == mySetup.myClanId)
			line += u"0,";
	}
	PrivSendToRoom(line.c_str());
}

void TVNVORN_MatchLobbyScreenHandler::PrivSendToRoom(const char16_t* aText)
{
	if (QVH_Chat* chat = PrivChat(); chat && !myRoomName.IsEmpty())
		chat->SendMessageToRoom(aText, myRoomName.GetText());
}

// --- chat room --------------------------------------------------------------

void TVNVORN_MatchLobbyScreenHandler::OnJoinRoom(const char16_t* aRoomName, u32 aCode)
{
	// A refused room ends the waiting message but leaves myRoomName as it was, so no HELLO goes
	// out.
	if (aCode != JOINED)
	{
		QC_LOG("match lobby: the room was refused (%u)", unsigned(aCode));
		if (mySession)
			mySession->HideConnecting();
		return;
	}
	// Has to be set before the HELLO below, because PrivSendToRoom sends nothing without a room
	// name.
	myRoomName.Assign(aRoomName ? aRoomName : u"");
	if (mySession)
		mySession->HideConnecting();
	// The boss is 0 once the lobby has been reset. If that happened while the room was still being
	// joined, the player doesn't announce himself.
	if (myBossId != 0 && locMessaging())
		PrivSendToRoom((std::u16string(locHello) + u" " + locNumber(mySetup.myClanId)).c_str());
}

void TVNVORN_MatchLobbyScreenHandler::OnLeaveRoom(const char16_t*)
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::OnLeaveRoom");
}

void TVNVORN_MatchLobbyScreenHandler::ReceiveChatMessage(
	const char16_t* aRoomName, const QVH_Profile& aSender, const char16_t* aText)
{
	if (myRoomName.IsEmpty() || !aRoomName || std::u16string(aRoomName) != myRoomName.GetText())
		return;
	// Commands are handled before own and ignored players are sorted out: the own commands are
	// needed, and a leader on the ignore list can still run the match.
	if (PrivCatchCookieText(aSender, aText))
		return;
	QVH_Messaging* messaging = locMessaging();
	// Own chat was already shown by PrivSubmitText and would appear twice.
	if (aSender.myProfileId == mySetup.myProfileId || (messaging && messaging->IsIgnored(aSender.myProfileId)))
		return;
	PrivAppendTextToChat(TVNVORN_TvNChatScreenHandler::FormatChatLine(aSender, aText), aSender.myProfileId);
}

void TVNVORN_MatchLobbyScreenHandler::ReceiveChatUserInRoom(const char16_t*, const QVH_Profile& aProfile)
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::ReceiveChatUserInRoom");
	if (aProfile.myProfileId == myBossId && myBossId != 0)
		myBossPresentFlag = true;
}

void TVNVORN_MatchLobbyScreenHandler::ReceiveChatUserLeave(const char16_t*, const QVH_Profile& aProfile)
{
	// Once the server is being joined the players leave the room one after another. Without this
	// check the boss's leaving would cancel the match that is just starting.
	if (myIgnoreControlLinesFlag)
		return;
	if (aProfile.myProfileId == myBossId && myBossId != 0)
	{
		PrivShowError("MatchLobby.bossLeft");
		CancelMatch();
		// CancelMatch has cleared the members and the set-up, so there is nothing left to update.
		return;
	}
	const std::u16string name = TVNVORN_PlayerText::Plain(aProfile.myName.GetText());
	PrivAppendTextToChat(
		TVNVORN_FillTemplate(PrivText("MatchLobby.playerLeftRoom").c_str(), {{u"__PLAYERNAME__", name.c_str()}}),
		aProfile.myProfileId);
	if (Member* member = PrivFindMember(aProfile.myProfileId))
	{
		// Any status other than STATUS_IN_LOBBY takes him out of the roster and the team block. He
		// stays in the list, so an own team mate can be invited again.
		member->myStatus = aProfile.myOnlineStatus != 0 ? STATUS_AVAILABLE : STATUS_OFFLINE;
		member->myStatusTime = QVH_Clock::Get().GetMilliseconds();
	}
	if (myHostFlag)
		PrivSendAffiliation();
	PrivPopulateTeamRoster(myOwnRoster, mySetup.myClanId);
	PrivPopulateTeamRoster(myEnemyRoster, mySetup.myOpponentClanId);
	myRefreshFlag = true;
}

void TVNVORN_MatchLobbyScreenHandler::PrivAppendTextToChat(const std::u16string& aLine, u32 aProfileId)
{
	if (!myChat)
		return;
	// Asked before the line is added, since the new line itself would put the end out of view. A
	// player who has scrolled up to read keeps his place.
	const bool bottomFlag = myChat->GetItemCount() == 0 || myChat->IsScrolledToBottom();
	(void)myChat->AddItem(0xFFFFFFFF, intptr_t(aProfileId), aLine.c_str());
	if (bottomFlag)
		myChat->ScrollToBottom();
}

void TVNVORN_MatchLobbyScreenHandler::PrivSubmitText()
{
	if (!myInput || !myInput->GetText() || !*myInput->GetText())
		return;
	QVH_Messaging* messaging = locMessaging();
	const std::u16string typed = myInput->GetText();
	if (messaging && messaging->GetOwnProfile())
		PrivAppendTextToChat(
			TVNVORN_TvNChatScreenHandler::FormatChatLine(*messaging->GetOwnProfile(), typed.c_str()), mySetup.myProfileId);
	// The player sees his line as typed, while the room gets it without markers. If nothing is
	// left after that, nothing is sent.
	const std::u16string clean = RemoveMarkers(typed);
	if (!clean.empty())
		PrivSendToRoom(clean.c_str());
	myInput->Clear();
	(void)myManager->SetFocusWidget(myInput);
}

// --- rosters and the invitation list ----------------------------------------

void TVNVORN_MatchLobbyScreenHandler::PrivPopulateTeamRoster(QG_MultiColumnTextList* aList, u32 aClanId)
{
	if (!aList)
		return;
	aList->Clear();
	for (const Member& member : myMembers)
	{
		// Rows are chosen by the clan in the current profile and not by the one stored with the
		// member. The player's id goes along as item data, from which SetupContextMenu knows whom
		// a row means.
		if (member.myStatus != STATUS_IN_LOBBY)
			continue;
		QVH_Profile profile;
		if (!locProfile(member.myProfileId, profile))
		{
			QC_LOG("Couldn't find profile for clan member, serious error ... ");
			continue;
		}
		if (profile.myClanId != aClanId)
			continue;
		const char* icon = mySession ? mySession->GetRankIcon(profile.myRank) : nullptr;
		const std::u16string row =
			locWide(icon) + u"\\" + TVNVORN_PlayerText::Cell(profile.myName.GetText()) + u"\\ ";
		(void)aList->AddItem(TVNVORN_ContactsScreenHandler::GetProfileRecordColor(profile), intptr_t(member.myProfileId),
			row.c_str());
	}
}

void TVNVORN_MatchLobbyScreenHandler::PrivPopulateInviteList()
{
	if (!myInviteList)
		return;
	const s32 selected = myInviteList->GetSelectedIndex();
	myInviteList->Clear();
	for (const Member& member : myMembers)
	{
		// The list offers those who could still be invited: the own player and those already in
		// the room are left out, while invited ones stay with a note behind the name.
		if (member.myProfileId == mySetup.myProfileId || member.myStatus == STATUS_IN_LOBBY)
			continue;
		QVH_Profile profile;
		if (!locProfile(member.myProfileId, profile))
		{
			QC_LOG("Couldn't find profile for clan member, serious error ... ");
			continue;
		}
		if (profile.myClanId != mySetup.myClanId)
			continue;
		// Any presence above 2 uses the last icon, which keeps an unexpected value inside the
		// table.
		const char16_t* presence = locPresenceIcons[std::min<u32>(profile.myOnlineStatus, 2)];
		const char* rank = mySession ? mySession->GetRankIcon(profile.myClanRank) : nullptr;
		std::u16string row = std::u16string(presence) + u"\\" + locWide(rank) + u"\\"
			+ TVNVORN_PlayerText::Cell(profile.myName.GetText());
		if (member.myStatus == STATUS_INVITED)
			row += u" " + PrivText("MatchLobby.invitePending");
		const u32 colour = member.myStatus == STATUS_BARRED_ONLINE	  ? TVNVORN_ContactsScreenHandler::GetClanSmurfOnlineColor()
			: member.myStatus == STATUS_BARRED_OFFLINE ? TVNVORN_ContactsScreenHandler::GetClanSmurfOfflineColor()
													   : TVNVORN_ContactsScreenHandler::GetProfileRecordColor(profile);
		(void)myInviteList->AddItem(colour, intptr_t(member.myProfileId), row.c_str());
	}
	// The rebuild loses the selection, so it is put back by row number, moved up if the list got
	// shorter: row 4 of a list that now has 3 rows becomes row 2.
	const s32 count = myInviteList->GetItemCount();
	if (selected >= 0 && count > 0)
		(void)myInviteList->SetSelectedIndex(std::min(selected, count - 1));
}

// --- display ----------------------------------------------------------------

void TVNVORN_MatchLobbyScreenHandler::PrivDisplay()
{
	if (!myInitFlag)
		return;
	const PLCO_MissionMetaInfo* map = FindLocalMap(mySetup.GetMapHash());
	// If this game doesn't have the map, its name, mode, length and picture are left as they
	// stand; the rest below is filled in either case.
	if (map)
	{
		const std::u16string name = TVNVORN_PlayerText::Plain(map->GetName());
		myMapName->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_MAP_NAME].c_str(), {{u"__MAPNAME__", name.c_str()}}).c_str());
		const std::u16string mode = locWide(map->GetGameMode());
		myGameMode->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_GAME_MODE].c_str(), {{u"__GAMEMODE__", mode.c_str()}}).c_str());
		myMatchLength->SetText(
			TVNVORN_FillTemplate(locTemplates[TEMPLATE_MATCH_LENGTH].c_str(), {{u"__MATCHTIME__", u"20"}}).c_str());
		if (map->GetOverviewMapFile())
			(void)myMapPlate->SetImage(map->GetOverviewMapFile());
	}
	const std::u16string clanType = PrivText("MatchLobby.clanType");
	myHeading->SetText(mySetup.myMatchType == 1
			? TVNVORN_FillTemplate(locTemplates[TEMPLATE_HEADING].c_str(), {{u"__MATCHTYPE__", clanType.c_str()}}).c_str()
			: locTemplates[TEMPLATE_HEADING].c_str());
	const std::u16string players = locNumber(mySetup.myPlayersPerTeam);
	myPlayersVsPlayers->SetText(TVNVORN_FillTemplate(PrivText("MatchLobby.maxPlayers").c_str(),
		{{u"__NUM__", players.c_str()}}).c_str());
	myOwnName->SetText(TVNVORN_PlayerText::Plain(mySetup.myClanName.GetText()).c_str());
	myEnemyName->SetText(TVNVORN_PlayerText::Plain(mySetup.myOpponentClanName.GetText()).c_str());
	// Faction bytes come from the network: an unknown one shows no flag.
	const char* ownFlag = TVNO_FactionFlags::GetPicture(mySetup.myFaction);
	const char* enemyFlag = TVNO_FactionFlags::GetPicture(mySetup.myOpponentFaction);
	(void)myOwnFlag->SetImage(ownFlag);
	(void)myEnemyFlag->SetImage(enemyFlag);
}

// --- invitations ------------------------------------------------------------

bool TVNVORN_MatchLobbyScreenHandler::CanInviteToClanMatch(u32 aProfileId)
{
	// An invitation needs an own clan rank other than 0, an online player of the same clan and a
	// lobby that is open for inviting. It doesn't look at whether he has been invited already;
	// PrivRefreshButtons tests that.
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::CanInviteToClanMatch");
	if (aProfileId == 0)
		return false;
	QVH_Profile profile;
	if (!locProfile(aProfileId, profile))
	{
		QC_LOG("Couldn't fetch information about player %d", int(aProfileId));
		return false;
	}
	QVH_Messaging* messaging = locMessaging();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	if (!own || aProfileId == own->myProfileId || own->myClanRank == 0 || profile.myClanId != own->myClanId
		|| profile.myOnlineStatus == 0 || !myOpenFlag)
		return false;
	// Pending invitations take a place as much as players in the room, and the own player counts
	// too. With 3 per team, he and one invited player make 2, so one more may be asked; after that
	// it is full until an invitation lapses or is declined.
	const auto taken = std::count_if(myMembers.begin(), myMembers.end(), [&](const Member& aMember) {
		return aMember.myClanId == mySetup.myClanId
			&& (aMember.myStatus == STATUS_INVITED || aMember.myStatus == STATUS_IN_LOBBY);
	});
	return u32(taken) < mySetup.myPlayersPerTeam;
}

void TVNVORN_MatchLobbyScreenHandler::PrivInviteToMatch()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::PrivInviteToMatch");
	if (!myInviteList || myInviteList->GetSelectedIndex() < 0)
		return;
	const u32 id = u32(myInviteList->GetItemData(myInviteList->GetSelectedIndex()));
	const Member* member = FindMember(id);
	// A team mate who is barred for now gets an explanation with the number of days from the last
	// answer, where CanInviteToClanMatch would merely refuse without a word.
	if (member && member->myStatus == STATUS_BARRED_ONLINE)
	{
		const std::u16string days = locNumber(mySetup.myAntiSmurfDays, "%d");
		const std::u16string text = TVNVORN_FillTemplate(
			PrivText("myClanStrings.AntiSmurfPlayerCantPlay").c_str(), {{u"__REPLACE__", days.c_str()}});
		if (mySession)
			mySession->ShowMessageText(text.c_str(), PLVORN_Client::MESSAGE_INFORMATION);
		return;
	}
	if (CanInviteToClanMatch(id))
	{
		InviteToMatch(id);
		myRefreshFlag = true;
	}
}

// Sends what the other side's SetInfo needs, all seen from the own team: server, password, match
// id, factions and the opponent. The INVITED status and its time are set before the message goes
// out; Update measures the time-out from there.
void TVNVORN_MatchLobbyScreenHandler::InviteToMatch(u32 aProfileId)
{
	if (myHiddenFlag)
		return;
	// The password stays out of the log.
	QC_LOG("Inviting %u to my clan match", unsigned(aProfileId));
	QVH_MatchInvite invite;
	invite.myMapHash = mySetup.GetMapHash();
	invite.myMatchType = mySetup.myMatchType == 1 ? 1 : 0;
	invite.myInviterId = mySetup.myProfileId;
	invite.myOpposingLeaderId = mySetup.myOpponentLeaderId;
	invite.myInvitedId = aProfileId;
	invite.myMatchId = mySetup.myMatchId;
	invite.myServerId = mySetup.myServerId;
	invite.myPassword = mySetup.myPassword;
	invite.myOpposingClanId = mySetup.myOpponentClanId;
	invite.myInviterFaction = mySetup.myFaction;
	invite.myOpposingFaction = mySetup.myOpponentFaction;
	invite.myTeamSize = mySetup.myPlayersPerTeam;
	invite.myHostFlag = mySetup.myHostIsMyClan;
	invite.myOpposingClanName.Assign(mySetup.myOpponentClanName.GetText());
	if (Member* member = PrivFindMember(aProfileId))
	{
		member->myStatus = STATUS_INVITED;
		member->myStatusTime = QVH_Clock::Get().GetMilliseconds();
	}
	myRefreshFlag = true;
	if (QVH_Messaging* messaging = locMessaging())
		messaging->MakeMatchInvite(invite);
}

void TVNVORN_MatchLobbyScreenHandler::HandleMatchInviteRsp(const QVH_MatchInviteResponse& anAnswer)
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::HandleMatchInviteRsp");
	// An accepted invitation needs nothing here, since the player turns up through his HELLO. A
	// declined one frees his place, and with it the Ready button once no other invitation is
	// pending.
	if (!myInitFlag || myHiddenFlag || anAnswer.myAcceptedFlag)
		return;
	if (Member* member = PrivFindMember(anAnswer.myProfileId))
	{
		member->myStatus = STATUS_AVAILABLE;
		member->myStatusTime = QVH_Clock::Get().GetMilliseconds();
	}
	myRefreshFlag = true;
	QVH_Profile profile;
	if (!locProfile(anAnswer.myProfileId, profile))
		return;
	const char* key = anAnswer.myDeclineReason == 0 ? "MatchLobby.declinedPlayerNotAvailable"
		: anAnswer.myDeclineReason == 2				? "MatchLobby.declinedMissingMap"
													: "MatchLobby.declinedMatchInvitation";
	const std::u16string name = TVNVORN_PlayerText::Plain(profile.myName.GetText());
	PrivAppendTextToChat(TVNVORN_FillTemplate(PrivText(key).c_str(), {{u"__PLAYERNAME__", name.c_str()}}), anAnswer.myProfileId);
}

// --- readiness and the start ------------------------------------------------

void TVNVORN_MatchLobbyScreenHandler::PrivHandleReadyButton()
{
	QC_LOG("num ready: %d", int(myReadyCount));
	// myMayPressReadyFlag lets a leader press once per set-up. The count isn't raised here but
	// when the READY line comes back from the room, so both sides count from the same lines.
	if (!myOpenFlag || !myMayPressReadyFlag)
		return;
	if (myReadyButton)
		myReadyButton->SetState(QG_Widget::STATE_DISABLED);
	if (myInviteButton)
		myInviteButton->SetState(QG_Widget::STATE_DISABLED);
	PrivSendToRoom(locReady);
	myMayPressReadyFlag = false;
	myRefreshFlag = true;
}

// Lists the players present with their faction as team and writes it all in the server's byte
// order, little-endian. Unused entries are written too, so the length is the same for any number
// of players. The result is false if someone found no place.
bool TVNVORN_MatchLobbyScreenHandler::BuildTeamBlock(u8 aBlockOut[TEAM_BLOCK_BYTES]) const
{
	TVNO_PresetTeamInfo teams;
	teams.Reset();
	u32 filled = 0;
	bool allFlag = true;
	for (const Member& member : myMembers)
	{
		if (member.myStatus != STATUS_IN_LOBBY)
			continue;
		if (filled >= TVNO_PresetTeamInfo::ourNumEntries)
		{
			QC_LOG("clan match presets full, player %u left out", unsigned(member.myProfileId));
			allFlag = false;
			continue;
		}
		QC_LOG("clan match presets, adding player: %u to team: %d", unsigned(member.myProfileId), int(member.myFaction));
		teams.myEntries[filled].myProfileId = member.myProfileId;
		teams.myEntries[filled].myTeam = s32(member.myFaction);
		++filled;
	}
	// The clan with the lower faction number goes first, so the order doesn't depend on which side
	// hosts. With the own faction 3 against 1, the opposing clan is first.
	const bool ownFirstFlag = mySetup.myFaction < mySetup.myOpponentFaction;
	teams.myFirstTeam = s32(ownFirstFlag ? mySetup.myClanId : mySetup.myOpponentClanId);
	teams.mySecondTeam = s32(ownFirstFlag ? mySetup.myOpponentClanId : mySetup.myClanId);
	teams.ToDebug();
	QC_ByteWriter writer(aBlockOut, TEAM_BLOCK_BYTES);
	for (const TVNO_PresetTeamInfo::Entry& entry : teams.myEntries)
		(void)(writer.WriteU32LE(entry.myProfileId) && writer.WriteS32LE(entry.myTeam));
	(void)(writer.WriteS32LE(teams.myFirstTeam) && writer.WriteS32LE(teams.mySecondTeam));
	return allFlag;
}

void TVNVORN_MatchLobbyScreenHandler::PrivStartMatch()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::PrivStartMatch");
	PrivAppendTextToChat(PrivText("MatchLobby.startingServer"), 0);
	// Both sides show the line, but the server must get one set-up, from the host. The others wait
	// for his JOIN_SERVER.
	if (!myHostFlag)
		return;
	// Built from two 15-bit halves, as std::rand is sure to deliver no more than 15 bits a call: 1
	// and 2 give 0x00010002.
	mySetupCookie = (u32(std::rand() & 0x7FFF) << 16) | u32(std::rand() & 0x7FFF);
	// The password stays out of the log.
	QC_LOG("match setup: receiver: %u, cookie: %u", unsigned(mySetup.myServerId), unsigned(mySetupCookie));
	u8 block[TEAM_BLOCK_BYTES];
	(void)BuildTeamBlock(block);
	if (QVH_Messaging* messaging = locMessaging())
		messaging->SendClanMatchSetup(mySetup.myServerId, mySetup.myPassword, mySetupCookie, block, u16(sizeof(block)));
}

// The cookie ties the answer to the last set-up sent, so a late answer to an earlier one doesn't
// start anything. On a positive answer the host just writes JOIN_SERVER to the room and joins with
// the others when that line reaches him.
void TVNVORN_MatchLobbyScreenHandler::SetServerAck(const QVH_MatchServerAck& anAck)
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::SetServerAck");
	QC_LOG("num ready: %d", int(myReadyCount));
	if (anAck.myCookie != mySetupCookie || mySetupCookie == 0)
	{
		QC_LOG("Received match ack cookie from server which do not match my assumptions, %u != %u",
			unsigned(mySetupCookie), unsigned(anAck.myCookie));
		return;
	}
	if (anAck.myPositiveFlag)
		PrivSendToRoom(locJoinServer);
	else
		QC_LOG("Couldn't get positive ACK already allocated server");
}

void TVNVORN_MatchLobbyScreenHandler::PrivJoinServer()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::PrivJoinServer");
	// Set before the tracker is asked, because ReceiveMatchingServer takes an answer only while
	// this flag is set.
	myIgnoreControlLinesFlag = true;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
	{
		tracker->RemoveListener(this);
		tracker->AddListener(this);
		tracker->GetServerIdentifiedBy(mySetup.myServerId);
	}
}

// Both kinds of tracker answer end here, as ReceiveExtendedGameInfo converts its record and passes
// it on. Servers other than the reserved one are passed over. The lobby stops listening before it
// joins, so that a second answer doesn't lead to a second join.
bool TVNVORN_MatchLobbyScreenHandler::ReceiveMatchingServer(const ServerInfo& aServer)
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::ReceiveMatchingServer");
	if (aServer.myServerId != mySetup.myServerId || !myIgnoreControlLinesFlag)
		return true;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveListener(this);
	char password[16];
	std::snprintf(password, sizeof(password), "%u", unsigned(mySetup.myPassword));
	if (ourJoiner)
		(void)ourJoiner(aServer, password);
	else if (mySession)
	{
		// The tracker's whole record: its id is the server the session
		// reports playing on and the host is told of, its cycle what the
		// map check reads.
		const std::u16string wide = locWide(password);
		(void)mySession->JoinServer(aServer, 0, false, wide.c_str(), false);
	}
	// Clears the password text from this buffer once the join has been handed over.
	std::memset(password, 0, sizeof(password));
	// Reads password, profile and clan from mySetup, so it has to run while the set-up is still
	// filled.
	WriteLastClanMatch(aServer);
	PrivLeaveMatchLobby();
	return false;
}

bool TVNVORN_MatchLobbyScreenHandler::ReceiveExtendedGameInfo(
	const QVH_TrackableServerFullInfo& anInfo, const u8*, u32)
{
	if (anInfo.myServerId != mySetup.myServerId || !myIgnoreControlLinesFlag)
		return true;
	ServerInfo server;
	server.SetFromFullInfo(anInfo);
	return ReceiveMatchingServer(server);
}

void TVNVORN_MatchLobbyScreenHandler::WriteLastClanMatch(const ServerInfo& aServer) const
{
	QC_Str<char> path;
	if (!TVNVORN_LastClanMatch::GetPath(path))
		return;
	TVNVORN_LastClanMatch match;
	match.myServerId = aServer.myServerId;
	match.myPassword = mySetup.myPassword;
	match.myProfileId = mySetup.myProfileId;
	match.myClanId = mySetup.myClanId;
	// In seconds, the unit that ReadLastClanMatch uses for the present time when it reads the
	// record back.
	match.myTime = u64(QVH_Clock::Get().GetSeconds());
	(void)match.Save(path.GetText());
}

bool TVNVORN_MatchLobbyScreenHandler::ReadLastClanMatch(u32& aServerIdOut, u32& aPasswordOut) const
{
	QVH_Messaging* messaging = locMessaging();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	return own
		&& TVNVORN_LastClanMatch::ReadFor(
			own->myProfileId, own->myClanId, u64(QVH_Clock::Get().GetSeconds()), aServerIdOut, aPasswordOut);
}

// --- cancel and reset -------------------------------------------------------

void TVNVORN_MatchLobbyScreenHandler::CancelMatch()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::CancelMatch");
	myPlayingFlag = false;
	QVH_Messaging* messaging = locMessaging();
	if (messaging)
		messaging->SetAcceptGangInvites(true);
	// The host tells the opposing leader that the match is off. This must come before
	// PrivResetState, which clears both myHostFlag and the ids that the answer is made of.
	if (myHostFlag && messaging)
	{
		QVH_MatchChallengeResponse answer;
		answer.myCookie = mySetup.myMatchId;
		answer.myServerId = mySetup.myServerId;
		answer.myChallengerId = mySetup.myOpponentLeaderId;
		answer.myCode = QVH_MatchChallengeResponse::CANCELLED;
		messaging->RespondClanChallenge(answer);
		messaging->RemoveCanPlayClanMatchListener(this);
	}
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::PrivLeaveMatchLobby");
	PrivResetState();
}

// Back to idle, also used by Deactivate. A boss id of 0 and an empty room name make the chat
// callbacks pass over what still arrives from the old room. The widgets are cleared only while
// myInitFlag says that their pointers are good.
void TVNVORN_MatchLobbyScreenHandler::PrivResetState()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::PrivResetState");
	SetHidden(true);
	LeaveChatRoom();
	myRefreshFlag = false;
	myIdleFlag = true;
	myHostFlag = false;
	myOpenFlag = false;
	myMayPressReadyFlag = false;
	myBossPresentFlag = false;
	myReadyCount = 0;
	myReadyFrom[0] = myReadyFrom[1] = 0;
	myBossId = 0;
	myTimerFlag = false;
	myTimerStart = 0;
	myTimerDuration = 0;
	myMembers.clear();
	mySetup = MatchSetup();
	if (myInitFlag)
	{
		myChat->Clear();
		myOwnName->SetText(u"");
		myEnemyName->SetText(u"");
		myInviteList->Clear();
		myOwnRoster->Clear();
		myEnemyRoster->Clear();
		myInput->Clear();
	}
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->RemoveListener(this);
}

// --- the screen -------------------------------------------------------------

bool TVNVORN_MatchLobbyScreenHandler::PrivInit()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::Init");
	if (myInitFlag)
		return true;
	if (!myGui)
		return false;
	struct Slot
	{
		const char* myName;
		QG_Widget** myWidget;
	};
	QG_Widget* widgets[22] = {};
	const char* const names[22] = {"myText_LobbyHeading", "myMultiColumn_PlayerInviteList", "myPlate_EnemyTeamFlag",
		"myPlate_PlayerTeamFlag", "myText_EnemyTeamName", "myText_PlayerTeamName", "myButton_SubmitText",
		"myTextInput_UserTextInput", "myTextList_ChatText", "myMultiColumn_EnemyTeamRoster",
		"myMultiColumn_PlayerTeamRoster", "myButton_InviteToMatch", "myPlate_Map", "myText_MapName", "myText_MatchLength",
		"myText_GameMode", "myText_PlayersVsPlayers", "myButton_MinimizeWindow", "myButton_Ready", "myButton_LeaveMatch",
		"myButton_Maximize", "myText_MatchStartCounter"};
	// The numbers used below are places in this table, so a name added or moved has to be followed
	// there. One missing widget makes the whole set-up fail, and Activate with it.
	for (u32 index = 0; index < 22; ++index)
	{
		widgets[index] = myGui->GetBaseWidget(names[index], true);
		if (!widgets[index])
		{
			QC_LOG("Failed to find widget '%s'", names[index]);
			return false;
		}
	}
	myHeading = dynamic_cast<QG_TextLabel*>(widgets[0]);
	myInviteList = dynamic_cast<QG_MultiColumnTextList*>(widgets[1]);
	myEnemyFlag = widgets[2];
	myOwnFlag = widgets[3];
	myEnemyName = dynamic_cast<QG_TextLabel*>(widgets[4]);
	myOwnName = dynamic_cast<QG_TextLabel*>(widgets[5]);
	mySubmitButton = dynamic_cast<QG_Button*>(widgets[6]);
	myInput = dynamic_cast<QG_TextInput*>(widgets[7]);
	myChat = dynamic_cast<QG_TextList*>(widgets[8]);
	myEnemyRoster = dynamic_cast<QG_MultiColumnTextList*>(widgets[9]);
	myOwnRoster = dynamic_cast<QG_MultiColumnTextList*>(widgets[10]);
	myInviteButton = dynamic_cast<QG_Button*>(widgets[11]);
	myMapPlate = widgets[12];
	myMapName = dynamic_cast<QG_TextLabel*>(widgets[13]);
	myMatchLength = dynamic_cast<QG_TextLabel*>(widgets[14]);
	myGameMode = dynamic_cast<QG_TextLabel*>(widgets[15]);
	myPlayersVsPlayers = dynamic_cast<QG_TextLabel*>(widgets[16]);
	myMinimizeButton = dynamic_cast<QG_Button*>(widgets[17]);
	myReadyButton = dynamic_cast<QG_Button*>(widgets[18]);
	myLeaveButton = dynamic_cast<QG_Button*>(widgets[19]);
	myMaximizeButton = dynamic_cast<QG_Button*>(widgets[20]);
	myCounter = dynamic_cast<QG_TextLabel*>(widgets[21]);
	// A cast to the wrong kind gives null and is caught here, so the rest of the class uses these
	// pointers unchecked once myInitFlag is set. The two flags and the map picture stay plain
	// widgets and were found above.
	if (!myHeading || !myInviteList || !myEnemyName || !myOwnName || !mySubmitButton || !myInput || !myChat
		|| !myEnemyRoster || !myOwnRoster || !myInviteButton || !myMapName || !myMatchLength || !myGameMode
		|| !myPlayersVsPlayers || !myMinimizeButton || !myReadyButton || !myLeaveButton || !myMaximizeButton || !myCounter)
	{
		QC_LOG("TVNVORN_MatchLobbyScreenHandler: a widget has the wrong kind");
		return false;
	}
	if (!locTemplatesFlag)
	{
		// Must stand in the order of the enum Template, as the index is all that links a label to
		// its text.
		const QG_TextLabel* labels[TEMPLATE_COUNT] = {
			myCounter, myMapName, myMatchLength, myGameMode, myPlayersVsPlayers, myOwnName, myEnemyName, myHeading};
		for (u32 index = 0; index < TEMPLATE_COUNT; ++index)
			locTemplates[index] = labels[index]->GetText() ? labels[index]->GetText() : u"";
		locTemplatesFlag = true;
	}
	for (QG_MultiColumnTextList* list : {myInviteList})
	{
		list->SetColumnType(0, 2, 2);
		list->SetColumnType(1, 2, 4);
	}
	for (QG_MultiColumnTextList* list : {myOwnRoster, myEnemyRoster})
		list->SetColumnType(0, 2, 2);
	myInput->SetMaxLength(s32(CHAT_INPUT_LIMIT));
	if (QVH_Messaging* messaging = locMessaging())
	{
		// Challenge messages, invitation answers and server acknowledgements are registered for
		// the challenge screen, not for the lobby.
		messaging->RemoveMatchChallengeListener(myChallenge.get());
		messaging->AddMatchChallengeListener(myChallenge.get());
	}
	myRefreshFlag = true;
	myInitFlag = true;
	return true;
}

bool TVNVORN_MatchLobbyScreenHandler::Activate()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::Activate");
	if (QVH_Messaging* messaging = locMessaging())
	{
		messaging->RemoveProfileListener(this);
		messaging->AddProfileListener(this);
	}
	// Forces PrivInit to fetch the widgets again instead of using pointers from an earlier
	// activation. SetHidden below needs them, so it has to come after.
	myInitFlag = false;
	if (!PrivInit())
		return false;
	const s32 challengeGui = myChallenge->GetGuiId();
	if (!myManager->FindActiveGui(challengeGui))
		(void)myManager->ActivateGui(challengeGui, QG_Event::NoGuiId());
	SetHidden(true);
	return true;
}

bool TVNVORN_MatchLobbyScreenHandler::Deactivate()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::Deactivate");
	// Comes first, while myInitFlag is still set; afterwards the widgets would be neither hidden
	// nor cleared.
	PrivResetState();
	const s32 challengeGui = myChallenge->GetGuiId();
	if (myManager->FindActiveGui(challengeGui))
		(void)myManager->DeactivateGui(challengeGui);
	if (QVH_Messaging* messaging = locMessaging())
		messaging->RemoveProfileListener(this);
	myInitFlag = false;
	return true;
}

void TVNVORN_MatchLobbyScreenHandler::Hide(bool aHideFlag)
{
	// Activation ends with the screen hidden, so the wanted state is set after it.
	if (!aHideFlag && myManager && !myManager->FindActiveGui(myGuiId))
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	SetHidden(aHideFlag);
}

// Showing goes through PrivMaximizeWindow, so a lobby that was minimised comes back at full size.
void TVNVORN_MatchLobbyScreenHandler::SetHidden(bool aHiddenFlag)
{
	if (myInitFlag && myGui)
	{
		if (aHiddenFlag)
			for (s32 index = 0; index < myGui->GetWidgetCount(); ++index)
				myGui->GetWidgetAt(index)->SetState(QG_Widget::STATE_HIDDEN);
		else
			PrivMaximizeWindow();
	}
	myHiddenFlag = aHiddenFlag;
}

void TVNVORN_MatchLobbyScreenHandler::PrivMinimizeWindow()
{
	QC_LOG("TVNVORN_MatchLobbyScreenHandler::PrivMinimizeWindow");
	// Minimised isn't hidden: myHiddenFlag stays false, so profile updates and invitation answers
	// are still handled, while Update stops after its check of the countdown.
	myMinimizedFlag = true;
	for (s32 index = 0; index < myGui->GetWidgetCount(); ++index)
		myGui->GetWidgetAt(index)->SetState(QG_Widget::STATE_HIDDEN);
	myMaximizeButton->SetText(PrivText("MatchLobby.MaximizeText").c_str());
	myMaximizeButton->SetState(QG_Widget::STATE_NORMAL);
}

void TVNVORN_MatchLobbyScreenHandler::PrivMaximizeWindow()
{
	myMinimizedFlag = false;
	for (s32 index = 0; index < myGui->GetWidgetCount(); ++index)
		myGui->GetWidgetAt(index)->SetState(QG_Widget::STATE_NORMAL);
	(void)myManager->SetFocusWidget(myInput);
	// The loop has turned on all widgets, so the exceptions have to follow it. The remaining
	// button states are put right at the next Update through myRefreshFlag.
	myMaximizeButton->SetState(QG_Widget::STATE_HIDDEN);
	if (!myMayPressReadyFlag)
		myReadyButton->SetState(QG_Widget::STATE_DISABLED);
	myRefreshFlag = true;
}

// Ready waits until no invitation is pending, so an invited player isn't left behind by an early
// start. Invite is switched off first and on again only for a selected player who may be asked and
// hasn't been. The flag is cleared last, when lists and buttons agree with myMembers.
void TVNVORN_MatchLobbyScreenHandler::PrivRefreshButtons()
{
	if (myOpenFlag)
		PrivPopulateInviteList();
	const bool pendingFlag = std::any_of(
		myMembers.begin(), myMembers.end(), [](const Member& aMember) { return aMember.myStatus == STATUS_INVITED; });
	myReadyButton->SetState(
		!pendingFlag && myOpenFlag && myMayPressReadyFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	myInviteButton->SetState(QG_Widget::STATE_DISABLED);
	if (myMayPressReadyFlag && myInviteList->GetSelectedIndex() >= 0)
	{
		const u32 id = u32(myInviteList->GetItemData(myInviteList->GetSelectedIndex()));
		const Member* member = FindMember(id);
		if (CanInviteToClanMatch(id) && member && member->myStatus != STATUS_INVITED)
			myInviteButton->SetState(QG_Widget::STATE_NORMAL);
	}
	myRefreshFlag = false;
}

void TVNVORN_MatchLobbyScreenHandler::PrivUpdateCounter()
{
	std::u16string minutes = u"--";
	std::u16string seconds = u"--";
	if (myTimerFlag)
	{
		// 125000 ms become 125 seconds and show as "02" and "05". Dashes stand there until a
		// countdown is known, which for those who don't host means the first AFFIL line.
		const u32 left = PrivRemainingMs() / 1000;
		minutes = locNumber(left / 60, "%.02u");
		seconds = locNumber(left % 60, "%.02u");
	}
	myCounter->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_COUNTER].c_str(),
		{{u"__MINUTES__", minutes.c_str()}, {u"__SECONDS__", seconds.c_str()}}).c_str());
}

bool TVNVORN_MatchLobbyScreenHandler::Update()
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// Stands before the check for a hidden or minimised window, so the lobby also runs out when
	// nobody looks at it.
	if (myTimerFlag && now - myTimerStart >= myTimerDuration)
	{
		myTimerStart = now;
		CancelMatch();
	}
	if (!myInitFlag || myHiddenFlag || myMinimizedFlag)
		return true;
	// An invitation without an answer lapses after its own time-out, which frees the place and
	// unblocks Ready. Nothing lapses while the window is minimised; what is overdue by then goes
	// at the first Update after it is restored.
	for (Member& member : myMembers)
		if (member.myStatus == STATUS_INVITED && now - member.myStatusTime >= member.myTimeoutMs)
		{
			member.myStatus = STATUS_AVAILABLE;
			member.myStatusTime = now;
			myRefreshFlag = true;
		}
	if (myRefreshFlag)
		PrivRefreshButtons();
	const bool emptyFlag = !myInput->GetText() || !*myInput->GetText();
	mySubmitButton->SetState(emptyFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	if (now - myLastCounterTime >= COUNTER_INTERVAL_MS)
	{
		myLastCounterTime = now;
		PrivUpdateCounter();
	}
	return true;
}

bool TVNVORN_MatchLobbyScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myInitFlag)
		return true;
	// An event may have changed the selection in the invitation list, on which the Invite button
	// depends, so the buttons are worked out again after it.
	myRefreshFlag = true;
	if (locPressed(anEvent, myInviteButton))
		PrivInviteToMatch();
	else if (locPressed(anEvent, myLeaveButton))
		CancelMatch();
	else if (locPressed(anEvent, myMinimizeButton))
		PrivMinimizeWindow();
	else if (locPressed(anEvent, myMaximizeButton))
		PrivMaximizeWindow();
	else if (locPressed(anEvent, myReadyButton))
		PrivHandleReadyButton();
	else if (locPressed(anEvent, mySubmitButton)
		|| ((anEvent.myFlags & QG_Event::FLAG_ENTER) && myManager->IsFocusWidget(myInput)))
		PrivSubmitText();
	else if ((anEvent.myFlags & QG_Event::FLAG_ESCAPE) && myManager->IsFocusWidget(myInput))
	{
		// Escape empties the line but keeps the focus, so the player can go on typing.
		myInput->Clear();
		(void)myManager->SetFocusWidget(myInput);
	}
	return true;
}

bool TVNVORN_MatchLobbyScreenHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	for (QG_MultiColumnTextList* list : {myInviteList, myOwnRoster, myEnemyRoster})
	{
		if (!list || !contacts || aMenu.myOwner != list)
			continue;
		// The row under the mouse comes before the selected one. With neither, the id is 0 and the
		// menu gets no entries from here.
		const s32 row = list->myHoverIndex >= 0 ? list->myHoverIndex : list->GetSelectedIndex();
		const u32 id = row >= 0 ? u32(list->GetItemData(row)) : 0;
		if (id != 0)
			contacts->FillProfileContextMenu(aMenu, id, true);
	}
	return true;
}

void TVNVORN_MatchLobbyScreenHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		contacts->HandleContextMenuSelection(aMenu, anEntry);
}
