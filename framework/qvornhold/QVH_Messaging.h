// The client of the online service's messaging protocol (message numbers
// 23-144 on the master connection): profiles and the profile cache, the
// communication options, client metrics and the notifications, the
// contacts, presence and instant messages. It owns no
// connection: requests are written into the master connection's outgoing
// message, answers come through the master connection's dispatch
// (HandleMessage) and reach screens only through listeners, which it calls
// in registration order and never owns.
//
// One process-wide instance, made by Create after a successful login and
// deleted by Destroy at logout or disconnect. Main thread only; no lock.
//
// Messages of this service (fields as QN_WriteMessage values, bare bytes;
// the contacts' and the instant messages' in QVH_MessagingContacts.cpp and
// QVH_MessagingInstantMessages.cpp):
//
//   number  dir  fields
//   24      out  u16 n (1..128), n x u32 profile id (descending)
//   25      in   profile record (QVH_Profile.h)
//   36      out  u32 communication-options word (QVH_OnlineOptions.h)
//   37      out  -
//   38      in   u32 communication-options word
//   39      out  - (at creation)
//   39      in   4 x u8 instant-message settings
//   41      out  - (at creation)
//   42      in   s32 pings per second (kept clamped to 1..100)
//   47      out  u32 clan id, u32 0
//   78      in   u8 clan operation status (1 = done, others notified)
//   79      in   profile record of a player who joined a clan (as 25)
//   89      out  u8 context (0)
//   89      in   u8 context, u32 n (<= 32), n x {key, value} (QVH_ClientMetric.h)
//   90      out  u8 context, u32 n (0..32), n x {key, value}
//   106     out  u32 0, u32 0
//   106     in   - (notification 27)
//   113     out  u32 reported profile id, wide string text, u8
//   113     in   - (notification 24)
//   126     out  - (at creation)
//   130     in   3 x u32, kept
//   138     out  - (at creation)
//   140     out  narrow string e-mail address (<= 62 characters)
//   141     in   u8 (1: notification 25, else 26)
//
// Clans, groups and clan matches, guestbooks, clan wars, banners, offered
// content, the server queue and map reports: their tables are beside their
// code (QVH_MessagingClans.cpp, QVH_MessagingGangs.cpp,
// QVH_MessagingGuestbooks.cpp, QVH_MessagingClanWars.cpp,
// QVH_MessagingTournaments.cpp).
//
// A message that cannot be read is logged and the rest of its packet
// dropped (its bytes would otherwise be read as message numbers); an
// unknown number is logged and the packet's next number read.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_HybridArray.h"
#include "QC_StaticString.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QVH_ClanMessageProtocol.h"
#include "QVH_ClientMetric.h"
#include "QVH_IMasterService.h"
#include "QVH_InstantMessageListener.h"
#include "QVH_ListenerList.h"
#include "QVH_NATNegotiationProtocol.h"
#include "QVH_ProfileCache.h"
#include "QVH_ProfileEditableVariablesProtocol.h"
#include "QVH_ProfileGuestbookProtocol.h"
#include "QVH_ProfileIdSet.h"
#include "QVH_TournamentInfo.h"
#include "QVH_TournamentMatch.h"
#include "QVH_TournamentParticipation.h"

class QN_ReadMessage;
class QN_WriteMessage;
class QVH_CanPlayClanMatchRequest;
class QVH_ClanColosseumSettings;
class QVH_IBannerMessagingListener;
class QVH_IClanColosseumListener;
class QVH_IOptionalContentsListener;
class QVH_IWaitForSlotListener;
class QVH_ClanInfo;
class QVH_ClanListener;
class QVH_ClanMatchChallenge;
class QVH_ICanPlayClanMatchListener;
class QVH_IClanGuestbookListener;
class QVH_IClanSearchResultsListener;
class QVH_IGangExclusiveJoinServerRights;
class QVH_IGangListener;
class QVH_INATNegotiationMessagingListener;
class QVH_IMatchChallengeListener;
class QVH_IServerInviteListener;
class QVH_ITournamentListener;
class QVH_MatchChallengeResponse;
class QVH_MatchInvite;
class QVH_MatchInviteResponse;
struct QVH_ClanPage;
struct QVH_GuestbookDeletion;
struct QVH_GuestbookPost;
struct QVH_GuestbookRequest;
class QVH_IProfileListener;
class QVH_IProfileSearchResultsListener;
class QVH_ISystemMessageListener;
class QVH_Profile;
class QVH_VornholdNotifications;

class QVH_Messaging : public QVH_IMasterService
{
public:
	// Ids of one request message, at most.
	static constexpr s32 MAX_PROFILE_BATCH = 128;
	// How long a request that is not urgent may wait for others, ms.
	static constexpr u32 PROFILE_WAIT_MS = 10000;
	// Metrics of one message 90 or 89, at most.
	static constexpr u32 MAX_METRICS_PER_MESSAGE = 32;
	static constexpr u32 METRIC_CONTEXTS = 256;
	static constexpr u32 MAX_EMAIL_LENGTH = 62;
	// Characters of a clan name's buffer, terminator included.
	static constexpr u32 CLAN_NAME_CAPACITY = 32;
	// A clan of this many members takes no more invitations.
	static constexpr s32 MAX_CLAN_MEMBERS_TO_INVITE = 500;

	// Makes the instance (a previous one is destroyed first), writes the
	// requests 39, 41, 138 and 126 into aOutgoing and, when aOutgoing is the
	// process-wide master connection's, registers with it. aOutgoing and
	// aOwnProfile (the session's, updated by the service) must outlive the
	// instance. Null when it cannot be made.
	static QVH_Messaging* Create(QN_WriteMessage& aOutgoing, QVH_Profile* aOwnProfile);
	// Deletes the instance, unregistering it from the master connection.
	// Listeners are not told.
	static void Destroy();
	static QVH_Messaging* GetInstance();

	// QVH_IMasterService: always true, a messaging problem never breaks the
	// connection.
	bool HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber) override;
	void UpdateService() override { Update(); }
	// Per frame: sends the profile requests that are due (at most 128 ids).
	void Update();

	const QVH_Profile* GetOwnProfile() const { return myOwnProfile; }
	// Presence: 0 none yet, 1 online, 2 playing.
	u32 GetStatus() const { return myStatus; }

	// Profiles.
	bool GetProfile(u32 aProfileId, QVH_Profile& aProfileOut);
	QVH_ProfileCache& GetProfileCache() { return myProfileCache; }
	// Stores without telling any listener.
	void AddProfileToCache(const QVH_Profile& aProfile);
	// Asks for a profile: an urgent one leaves with the next update (taking
	// every waiting id along), another within 10 s. Ids in flight or queued
	// are not asked again.
	void RequestProfileName(u32 aProfileId, bool anUrgentFlag);
	// Asks for the content record of one picture (message 107); the answer
	// goes to the content cache (QVH_PCCCache).
	void RequestPCC(u8 aContentType, u32 aContentId);
	// Stores a record, follows the own profile's clan changes and tells
	// every profile listener.
	void SetUpdatedProfileInfo(const QVH_Profile& aProfile);
	void AddProfileListener(QVH_IProfileListener* aListener) { myProfileListeners.Add(aListener); }
	void RemoveProfileListener(QVH_IProfileListener* aListener) { myProfileListeners.Remove(aListener); }
	// Ids of the own clan's members the service has told of, ascending.
	const QVH_ProfileIdSet& GetClanMembers() const { return myClanMembers; }
	const QVH_ProfileIdSet& GetProfilesInFlight() const { return myInFlight; }

	// Clans (QVH_MessagingClans.cpp).
	void AddClanListener(QVH_ClanListener* aListener) { myClanListeners.Add(aListener); }
	void RemoveClanListener(QVH_ClanListener* aListener) { myClanListeners.Remove(aListener); }
	// aPattern: how the tag shows beside a name (narrow).
	void CreateClan(const char16_t* aName, const char16_t* aTag, const char* aPattern);
	// Then asks for the own clan's full information.
	void UpdateClanPage(const QVH_ClanPage& aPage);
	// aRank 1..4; 0 removes the member (the own id: leaves the clan).
	void SetClanRank(u32 aProfileId, u32 aRank);
	void RequestFullClanInfo(u32 aClanId);
	void RequestBriefClanInfo(u32 aClanId);
	void InviteToClan(u32 aProfileId);
	// Acknowledges the invitation's instant message, then answers it.
	void AnswerClanInvite(bool anAcceptFlag, u32 aClanId, u32 aMessageId);
	// Nothing is sent for a text of white space only.
	void MessageAllClanMembers(const char16_t* aText);
	// aListener hears the results and the end (then it is forgotten).
	void FindClans(const char16_t* aText, u32 aLimit, QVH_IClanSearchResultsListener* aListener);
	// The search's listener is forgotten while it is aListener.
	void RemoveClanSearchListener(QVH_IClanSearchResultsListener* aListener);
	// A leader or an officer of a clan under 500 members may invite a cached
	// profile without a clan (not the own).
	bool CanInviteToClan(u32 aProfileId);
	bool GetClanName(u32 aClanId, QC_StaticLocString<CLAN_NAME_CAPACITY>& aNameOut) const;
	const char16_t* GetOwnClanName() const { return myOwnClanName.GetText(); }
	// Groups, server invitations and clan matches (QVH_MessagingGangs.cpp).
	void AddGangListener(QVH_IGangListener* aListener) { myGangListeners.Add(aListener); }
	void RemoveGangListener(QVH_IGangListener* aListener) { myGangListeners.Remove(aListener); }
	// NAT negotiation (QVH_MessagingNATNegotiation.cpp): 110 and 112 go to
	// these listeners; 109 and 111 are written by the requests below.
	void AddNATNegotiationListener(QVH_INATNegotiationMessagingListener* aListener) { myNATListeners.Add(aListener); }
	void RemoveNATNegotiationListener(QVH_INATNegotiationMessagingListener* aListener) { myNATListeners.Remove(aListener); }
	bool HasNATNegotiationListener(const QVH_INATNegotiationMessagingListener* aListener) const { return myNATListeners.Contains(aListener); }
	void SendNATConnectionRequest(u32 aRequestId, u32 aPeerId, const QVH_NATNegotiationProtocol::Endpoint& aPrivate,
		const QVH_NATNegotiationProtocol::Endpoint& aPublic, bool aRelayingFlag);
	void SendNATConnectionResponse(const QVH_NATNegotiationProtocol::MediatingToClientResponseConnect& aResponse);
	void AddMatchChallengeListener(QVH_IMatchChallengeListener* aListener) { myMatchChallengeListeners.Add(aListener); }
	void RemoveMatchChallengeListener(QVH_IMatchChallengeListener* aListener) { myMatchChallengeListeners.Remove(aListener); }
	void AddCanPlayClanMatchListener(QVH_ICanPlayClanMatchListener* aListener) { myCanPlayClanMatchListeners.Add(aListener); }
	void RemoveCanPlayClanMatchListener(QVH_ICanPlayClanMatchListener* aListener) { myCanPlayClanMatchListeners.Remove(aListener); }
	void AddServerInviteListener(QVH_IServerInviteListener* aListener) { myServerInviteListeners.Add(aListener); }
	void RemoveServerInviteListener(QVH_IServerInviteListener* aListener) { myServerInviteListeners.Remove(aListener); }
	// Nothing is sent while aProfileId has not answered an earlier one.
	void InviteToGang(u32 aProfileId, const char16_t* aRoomName);
	void AnswerGangInvite(u32 anInviterId, bool anAcceptFlag);
	// Empties the members and the pending invitations.
	void SetGangRoom(const char16_t* aRoomName);
	const char16_t* GetGangRoom() const { return myGangRoom.GetText(); }
	void AddGangMember(u32 aProfileId);
	void RemoveGangMember(u32 aProfileId);
	// Also set by SetStatusOnline and cleared by SetStatusPlaying.
	void SetAcceptGangInvites(bool anAcceptFlag) { myAcceptGroupInvitationsFlag = anAcceptFlag; }
	// The members' count, at least 1 (the local player).
	u32 GetGangSize() const;
	bool IsGangMember(u32 aProfileId) const { return myGangMembers.Contains(aProfileId); }
	bool HasGangMembers() const { return !myGangMembers.IsEmpty(); }
	bool HasPendingGangInvite(u32 aProfileId) const { return myPendingGangInvites.Contains(aProfileId); }
	// A member other than the local player is cached as playing.
	bool AnyGangMemberPlaying();
	void RequestExclusiveJoinRights(QVH_IGangExclusiveJoinServerRights* aListener);
	// Names the server SetStatusPlaying remembered.
	void InviteToServer(u32 aProfileId);
	void RequestClanMatchServer(u32 aCookie, u8 aByte, u32 anOpponentClanId, u32 aNamedMemberId);
	void MakeClanChallenge(const QVH_ClanMatchChallenge& aChallenge);
	void RespondClanChallenge(const QVH_MatchChallengeResponse& aResponse);
	void MakeMatchInvite(const QVH_MatchInvite& anInvite);
	void RespondMatchInvite(const QVH_MatchInviteResponse& aResponse);
	// aData: the lobby's team set-up, at most 65535 bytes.
	void SendClanMatchSetup(u32 aFirst, u32 aSecond, u32 aThird, const void* aData, u16 aLength);
	// Nothing is sent for more than 4084 ids.
	void RequestCanPlayClanMatch(const QVH_CanPlayClanMatchRequest& aRequest);

	// Guestbooks and profile texts (QVH_MessagingGuestbooks.cpp).
	void AddClanGuestbookListener(QVH_IClanGuestbookListener* aListener) { myClanGuestbookListeners.Add(aListener); }
	void RemoveClanGuestbookListener(QVH_IClanGuestbookListener* aListener) { myClanGuestbookListeners.Remove(aListener); }
	void AddProfileGuestbookListener(QVH_ProfileGuestbookProtocol::QVH_IProfileGuestbookListener* aListener) { myProfileGuestbookListeners.Add(aListener); }
	void RemoveProfileGuestbookListener(QVH_ProfileGuestbookProtocol::QVH_IProfileGuestbookListener* aListener) { myProfileGuestbookListeners.Remove(aListener); }
	void AddProfileEditablesListener(QVH_ProfileEditableVariablesProtocol::QVH_IProfileEditablesListener* aListener) { myProfileEditablesListeners.Add(aListener); }
	void RemoveProfileEditablesListener(QVH_ProfileEditableVariablesProtocol::QVH_IProfileEditablesListener* aListener) { myProfileEditablesListeners.Remove(aListener); }
	void PostClanGuestbookEntry(const QVH_GuestbookPost& aPost);
	void GetClanGuestbook(const QVH_GuestbookRequest& aRequest);
	void DeleteClanGuestbookEntry(const QVH_GuestbookDeletion& aDeletion);
	void PostProfileGuestbookEntry(const QVH_GuestbookPost& aPost);
	void GetProfileGuestbook(const QVH_GuestbookRequest& aRequest);
	void DeleteProfileGuestbookEntry(const QVH_GuestbookDeletion& aDeletion);
	void SetProfileEditables(const QVH_ProfileEditableVariablesProtocol::Editables& anEditables);
	void GetProfileEditables(u32 aProfileId);

	// Communication options, client metrics and notifications.
	// Sends aWord unless it is the last word sent (none before the first).
	void SetCommunicationsOptions(u32 aWord);
	// The answer (38) is written into the options record.
	void GetCommunicationOptions();
	// aCount metrics of context aContext, in messages of up to 32, the last
	// metric first; a count of 0 sends one empty message.
	void UpdateClientMetrics(u8 aContext, const QVH_ClientMetric* aMetrics, u32 aCount);
	// aListener becomes context 0's and the stored metrics are asked for.
	void GetClientMetrics(QVH_ClientMetric::Listener* aListener);
	void SendOnlineReady();
	void ReportAbuse(u32 aProfileId, const char16_t* aText, u8 aKind);
	void RecruitFriend(const char* anEmailAddress);
	void AddNotificationListener(QVH_VornholdNotifications* aListener) { myNotificationListeners.Add(aListener); }

	// What the service told at login: the instant-message settings (39) and
	// the three values of 130; false until they arrived.
	bool GetImSettings(u8 aSettingsOut[4]) const;
	bool GetKeptValues(u32 aValuesOut[3]) const;

	// Contacts, presence and the profile search (QVH_MessagingContacts.cpp).
	struct Acquaintance
	{
		u32 myProfileId;
		// Matches played together, shown after the name.
		u32 myCount;
	};
	static constexpr s32 MAX_FRIENDS = 99;
	// Empties friends, clan members and acquaintances and asks for them
	// again (26; the own clan's full information too when in one).
	void RequestContactsFromServer();
	// Nothing once 99 friends are listed.
	void AddFriend(u32 aProfileId);
	void RemoveFriend(u32 aProfileId);
	// IsFriend and IsClanMember are false for the own id.
	bool IsFriend(u32 aProfileId) const;
	bool IsClanMember(u32 aProfileId) const;
	bool IsAcquaintance(u32 aProfileId) const;
	bool IsIgnored(u32 aProfileId) const;
	const QVH_ProfileIdSet& GetFriends() const { return myFriends; }
	// By profile id; one entry a player.
	const QC_GrowingArray<Acquaintance>& GetAcquaintances() const { return myAcquaintances; }
	// aIdsOut emptied, then the ignored ids in list order.
	void GetIgnoredProfiles(QC_GrowingArray<u32>& aIdsOut) const;
	void RequestIgnoreList();
	void IgnoreProfile(u32 aProfileId, bool anIgnoreFlag);
	void SetStatusOnline();
	void SetStatusPlaying(u32 aServerId);
	u32 GetServerPlayedOn() const { return myServerPlayedOn; }
	// Cleared while playing: group invitations are then declined (see
	// SetAcceptGangInvites).
	bool GetAcceptGroupInvitations() const { return myAcceptGroupInvitationsFlag; }
	// One search at a time; a new one replaces the listener.
	void FindProfiles(const char16_t* aText, u32 aResultLimit, QVH_IProfileSearchResultsListener* aListener);
	void CancelProfileSearch();

	// Instant messages (QVH_MessagingInstantMessages.cpp).
	static constexpr u32 MAX_SENT_TEXT_LENGTH = 254;
	// Trimmed; nothing for a blank text; a leading "|" becomes "I".
	void SendInstantMessage(u32 aRecipientId, const char16_t* aText);
	void AcknowledgeInstantMessage(u32 aMessageId);
	// The service answers with every message it holds for the player.
	void CheckPendingInstantMessages();
	void AddInstantMessageListener(QVH_InstantMessageListener* aListener) { myInstantMessageListeners.Add(aListener); }
	void RemoveInstantMessageListener(QVH_InstantMessageListener* aListener) { myInstantMessageListeners.Remove(aListener); }
	void AddSystemMessageListener(QVH_ISystemMessageListener* aListener) { mySystemMessageListeners.Add(aListener); }
	void RemoveSystemMessageListener(QVH_ISystemMessageListener* aListener) { mySystemMessageListeners.Remove(aListener); }
	void AddClanMessageListener(QVH_ClanMessageProtocol::IClanMessageListener* aListener) { myClanMessageListeners.Add(aListener); }
	void RemoveClanMessageListener(QVH_ClanMessageProtocol::IClanMessageListener* aListener)
	{
		myClanMessageListeners.Remove(aListener);
	}

	// Clan wars, banners, offered content, the server queue and map reports
	// (QVH_MessagingClanWars.cpp).
	static constexpr u32 CLAN_WARS_WEIGHTS = 6;
	void AddClanColosseumListener(QVH_IClanColosseumListener* aListener) { myClanColosseumListeners.Add(aListener); }
	void RemoveClanColosseumListener(QVH_IClanColosseumListener* aListener) { myClanColosseumListeners.Remove(aListener); }
	void AddWaitForSlotListener(QVH_IWaitForSlotListener* aListener) { myWaitForSlotListeners.Add(aListener); }
	void RemoveWaitForSlotListener(QVH_IWaitForSlotListener* aListener) { myWaitForSlotListeners.Remove(aListener); }
	void AddBannerMessagingListener(QVH_IBannerMessagingListener* aListener) { myBannerListeners.Add(aListener); }
	void RemoveBannerMessagingListener(QVH_IBannerMessagingListener* aListener) { myBannerListeners.Remove(aListener); }
	void RequestBannerList(u32 aKey);
	void RequestBanner(u64 aBannerId);
	void NotifyBannerShown(u64 aBannerId, u8 aKind);
	// aListener becomes the one listener of offered content.
	void RequestOptionalContents(QVH_IOptionalContentsListener* aListener, const char* aLanguageCode);
	// A listener that goes hears nothing more.
	void RemoveOptionalContentsListener(QVH_IOptionalContentsListener* aListener)
	{
		if (myOptionalContentsListener == aListener)
			myOptionalContentsListener = nullptr;
	}
	void RequestOptionalContentsRetry(QVH_IOptionalContentsListener* aListener, const char* aLanguageCode, u64 aMapHash,
		const u32* aTriedMirrors, u32 aTriedCount);
	void RequestDSQueueSpot(u32 aServerId);
	void LeaveDSQueue(u32 aServerId);
	void RegisterClanColosseumEntry(const QVH_ClanColosseumSettings& aSettings);
	void UnregisterClanColosseumEntry();
	// A non-null aListener is added to the listing's listeners and stays.
	void GetClanColosseumListing(QVH_IClanColosseumListener* aListener, s32 aListingId);
	void BlacklistMap(u64 aMapHash);
	// The clan-wars page's weights: 1.0 each until the service sends its own.
	f32 GetClanWarsFilterWeight(u32 anIndex) const { return anIndex < CLAN_WARS_WEIGHTS ? myClanWarsWeights[anIndex] : 0.0f; }

	// Tournaments (QVH_MessagingTournaments.cpp). No screen listens yet.
	void AddTournamentListener(QVH_ITournamentListener* aListener) { myTournamentListeners.Add(aListener); }
	void RemoveTournamentListener(QVH_ITournamentListener* aListener) { myTournamentListeners.Remove(aListener); }
	// The tournament texts of instant message aMessageId, sent at
	// aMessageTime (seconds since 1970): "|iait|", "|irit|", "|itmr|",
	// "|itmw|" and "|itml|"; false for any other text.
	bool HandleTournamentText(const char16_t* aText, u32 aMessageId, u32 aMessageTime);
	const QC_HybridArray<QVH_TournamentParticipation, 4>& GetTournamentParticipations() const { return myTournamentParticipations; }
	const QC_HybridArray<QVH_TournamentMatch, 8>& GetTournamentMatches() const { return myTournamentMatches; }
	// Null before the first part of one arrived.
	const QVH_TournamentInfo* GetTournamentInfo() const { return myTournamentInfoFlag ? &myTournamentInfo : nullptr; }

	// An instance that is not the process-wide one (a second player's on a
	// master connection of its own, as the tests have): made without the
	// requests of Create, registered by its maker.
	QVH_Messaging(QN_WriteMessage& aOutgoing, QVH_Profile* aOwnProfile);
	~QVH_Messaging() override;

private:

	// Handlers; false when the message could not be read (logged).
	bool PrivHandleIncomingProfileName(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingPlayerJoinedClan(QN_ReadMessage& aMessage);
	bool PrivHandleGetImSettings(QN_ReadMessage& aMessage);
	bool PrivHandleCommunicationOptions(QN_ReadMessage& aMessage);
	bool PrivHandlePingsPerSecond(QN_ReadMessage& aMessage);
	bool PrivHandleClanOperationStatus(QN_ReadMessage& aMessage);
	bool PrivHandleGetIncomingClientMetrics(QN_ReadMessage& aMessage);
	bool PrivHandleKeptValues(QN_ReadMessage& aMessage);
	bool PrivHandleRecruitFriend(QN_ReadMessage& aMessage);
	bool PrivHandlePCCResponse(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingGetFriend(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingGetAcquaintance(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingFriendRemoved(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingProfileSearchResult(QN_ReadMessage& aMessage);
	void PrivHandleIncomingProfileSearchEnd();
	bool PrivHandleIncomingIgnoreList(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingRecieveInstantMessage(QN_ReadMessage& aMessage);
	void PrivHandleMessageCapReached();

	void PrivSendProfileRequests();
	void PrivUpdateOwnProfile(const QVH_Profile& aProfile);
	void PrivUpdateClanMember(const QVH_Profile& aProfile);
	void PrivNotify(u32 aCode);
	// A friend's, a vanished profile's or a search result's record.
	void PrivRedrawCachedProfile(u32 aProfileId);
	void PrivRemoveAcquaintance(u32 aProfileId);
	void PrivOfferSearchResult(const QVH_Profile& aProfile);
	void PrivEndProfileSearch();
	bool PrivIsPlayerMessageAccepted(u32 aSenderId) const;
	void PrivHandleControlText(const QVH_InstantMessageListener::InstantMessage& aMessage);
	void PrivHandleClanInviteText(const QVH_InstantMessageListener::InstantMessage& aMessage);

	// The handlers of clans, groups and guestbooks: true when aNumber is
	// theirs, aReadFlag then false when the message could not be read.
	bool PrivHandleClanMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag);
	bool PrivHandleGangMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag);
	bool PrivHandleGuestbookMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag);
	bool PrivHandleIncomingCreateClanResponse(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingFullClanInfoResponse(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingBreifClanInfoResponse(QN_ReadMessage& aMessage);
	bool PrivHandleIncommingClanNamesRsp(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingClanSearchResult(QN_ReadMessage& aMessage);
	void PrivHandleIncomingClanSearchEnd();
	bool PrivHandleIncomingGangInviteRequest(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingGangInviteResponse(QN_ReadMessage& aMessage);
	bool PrivHandleExclusiveJoinRights(QN_ReadMessage& aMessage);
	bool PrivHandleIncomingInviteToServerResponse(QN_ReadMessage& aMessage);
	bool PrivHandleGameServerReserved(QN_ReadMessage& aMessage);
	bool PrivHandleClanMatchChallenge(QN_ReadMessage& aMessage);
	bool PrivHandleClanMatchChallengeResponse(QN_ReadMessage& aMessage);
	bool PrivHandleMatchServerAck(QN_ReadMessage& aMessage);
	bool PrivHandleMatchInviteReq(QN_ReadMessage& aMessage);
	bool PrivHandleMatchInviteRsp(QN_ReadMessage& aMessage);
	bool PrivHandleCanPlayClanMatch(QN_ReadMessage& aMessage);
	bool PrivHandleClanGuestbook(QN_ReadMessage& aMessage);
	bool PrivHandleProfileGuestbook(QN_ReadMessage& aMessage);
	bool PrivHandleProfileEditables(QN_ReadMessage& aMessage);
	void PrivAddClanName(u32 aClanId, const char16_t* aName);
	void PrivWriteGuestbookPost(u16 aNumber, const QVH_GuestbookPost& aPost);
	bool PrivHandleClanWarsMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag);
	bool PrivHandleBannerList(QN_ReadMessage& aMessage);
	bool PrivHandleBanner(QN_ReadMessage& aMessage);
	bool PrivHandleBannerAnswer(QN_ReadMessage& aMessage);
	bool PrivHandleOptionalContentsResponse(QN_ReadMessage& aMessage);
	bool PrivHandleOptionalContentsRetryResponse(QN_ReadMessage& aMessage);
	bool PrivHandleDSQueueSpotRsp(QN_ReadMessage& aMessage);
	bool PrivHandleClanColosseumGetRsp(QN_ReadMessage& aMessage);
	bool PrivHandleClanWarsFilterWeightsRsp(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag);
	bool PrivHandleNATMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag);
	bool PrivHandleTournamentSummary(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentInfo(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentParticipationInfo(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentUpcomingMatch(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentApplyResponse(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentLeaveResponse(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentTable(QN_ReadMessage& aMessage);
	bool PrivHandleTournamentRecord(QN_ReadMessage& aMessage);
	void PrivHandleTournamentAnswerText(const char16_t* aText, u32 aMessageId, bool anAcceptedFlag);
	void PrivHandleTournamentMatchReadyText(const char16_t* aText, u32 aMessageId, u32 aMessageTime);
	void PrivHandleTournamentResultText(const char16_t* aText, u32 aMessageId, bool aWonFlag);
	// The upcoming match of these ids; null when none.
	QVH_TournamentMatch* PrivFindTournamentMatch(u32 aMatchId, u32 aTournamentId);
	// Drops what is left of the message's current packet.
	static void PrivDropRestOfPacket(QN_ReadMessage& aMessage);

	QN_WriteMessage* myOutgoing;
	QVH_Profile* myOwnProfile;

	QVH_ProfileCache myProfileCache;
	QVH_ProfileIdSet mySendQueue;
	QVH_ProfileIdSet myWaitingQueue;
	QVH_ProfileIdSet myInFlight;
	// Clock milliseconds; 0 = none.
	u32 myWaitingDeadline;
	QVH_ProfileIdSet myClanMembers;
	QC_Str<char16_t, 0> myOwnClanName;

	struct ClanName
	{
		u32 myClanId;
		QC_StaticLocString<CLAN_NAME_CAPACITY> myName;
	};
	// Added once per clan id, never changed afterwards.
	QC_HybridArray<ClanName, 64> myClanNames;
	QVH_IClanSearchResultsListener* myClanSearchListener;
	u32 myClanSearchCount;

	QC_Str<char16_t, 0> myGangRoom;
	QVH_ProfileIdSet myGangMembers;
	QVH_ProfileIdSet myPendingGangInvites;
	QVH_IGangExclusiveJoinServerRights* myExclusiveJoinListener;
	QVH_ListenerList<QVH_IGangListener> myGangListeners;
	QVH_ListenerList<QVH_INATNegotiationMessagingListener> myNATListeners;
	QVH_ListenerList<QVH_IMatchChallengeListener> myMatchChallengeListeners;
	QVH_ListenerList<QVH_ICanPlayClanMatchListener> myCanPlayClanMatchListeners;
	QVH_ListenerList<QVH_IServerInviteListener> myServerInviteListeners;

	QVH_ListenerList<QVH_IClanGuestbookListener> myClanGuestbookListeners;
	QVH_ListenerList<QVH_ProfileGuestbookProtocol::QVH_IProfileGuestbookListener> myProfileGuestbookListeners;
	QVH_ListenerList<QVH_ProfileEditableVariablesProtocol::QVH_IProfileEditablesListener> myProfileEditablesListeners;

	QVH_ListenerList<QVH_IClanColosseumListener> myClanColosseumListeners;
	QVH_ListenerList<QVH_IWaitForSlotListener> myWaitForSlotListeners;
	QVH_ListenerList<QVH_IBannerMessagingListener> myBannerListeners;
	QVH_IOptionalContentsListener* myOptionalContentsListener;
	f32 myClanWarsWeights[CLAN_WARS_WEIGHTS];

	QC_HybridArray<QVH_TournamentMatch, 8> myTournamentMatches;
	QC_HybridArray<QVH_TournamentParticipation, 4> myTournamentParticipations;
	QVH_ListenerList<QVH_ITournamentListener> myTournamentListeners;
	QVH_TournamentInfo myTournamentInfo;
	bool myTournamentInfoFlag;

	QVH_ListenerList<QVH_IProfileListener> myProfileListeners;
	QVH_ListenerList<QVH_ClanListener> myClanListeners;
	QVH_ListenerList<QVH_VornholdNotifications> myNotificationListeners;
	QVH_ClientMetric::Listener* myClientMetricListeners[METRIC_CONTEXTS];

	QVH_ProfileIdSet myFriends;
	QC_GrowingArray<Acquaintance> myAcquaintances;
	QC_HybridArray<u32, 64> myIgnoredProfiles;
	u32 myServerPlayedOn;
	bool myAcceptGroupInvitationsFlag;
	QVH_IProfileSearchResultsListener* myProfileSearchListener;
	QVH_ProfileIdSet mySearchWaiting;
	u32 mySearchResultCount;

	QVH_ListenerList<QVH_InstantMessageListener> myInstantMessageListeners;
	QVH_ListenerList<QVH_ISystemMessageListener> mySystemMessageListeners;
	QVH_ListenerList<QVH_ClanMessageProtocol::IClanMessageListener> myClanMessageListeners;

	u32 myStatus;
	u32 myLastCommunicationOptions;
	bool myCommunicationOptionsSentFlag;
	u8 myImSettings[4];
	bool myImSettingsFlag;
	u32 myKeptValues[3];
	bool myKeptValuesFlag;

	static QVH_Messaging* ourInstance;
};
