// TVNVORN_ClanMatchChallengeHandler: both sides of a challenge between two
// clans (GUI "VornholdClanChallenge_WIP", a page of the match lobby).
//
// The challenging side (state CHALLENGING) checks that the players may play
// clan matches, fetches the opponent clan, has the service reserve a game
// server (message 57), lets the player pick map, team size and factions
// from the maps the server offers and sends the challenge (59) to one
// online member of the opponent clan (PickOpponentMember); while it waits,
// the challenged profile is that member. The challenged side keeps at most
// MAX_PENDING received challenges as notifications (answering busy beyond
// them), shows one on request (state ANSWERING) and answers (60). A
// challenge naming a faction or team size this game does not know is
// answered broken data (5). Acceptance on either side sets up the match
// lobby that owns this screen.
//
// Made and owned by the match lobby. Main thread only.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ClanColosseumSettings.h"
#include "QVH_ClanListener.h"
#include "QVH_ClanMatchChallenge.h"
#include "QVH_ICanPlayClanMatchListener.h"
#include "QVH_IClanColosseumListener.h"
#include "QVH_IClanLadderListener.h"
#include "QVH_IMatchChallengeListener.h"
#include "QVH_IProfileListener.h"
#include "TVNVORN_MatchLobbyScreenHandler.h"
#include "TVNVORN_Notification.h"

#include <memory>
#include <vector>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_CheckBox;
class QG_ComboBox;
class QG_MultiColumnTextList;
class QG_TextLabel;
class QG_Widget;
class QVH_ClanColosseumEntry;
class TVNVORN_MatchLobbyScreenHandler;

class TVNVORN_ClanMatchChallengeHandler : public QG_Handler,
										  public QVH_IMatchChallengeListener,
										  public QG_IHideableScreen,
										  public TVNVORN_Notification::Callback,
										  public QVH_ClanListener,
										  public QVH_IProfileListener,
										  public QVH_IClanLadderListener,
										  public QVH_IClanColosseumListener,
										  public QVH_ICanPlayClanMatchListener
{
public:
	enum State : u32
	{
		STATE_IDLE = 0,
		STATE_ANSWERING = 1,
		STATE_CHALLENGING = 2,
	};
	enum CanPlayKind : u32
	{
		KIND_PLAYERS = 1,
		KIND_OPPONENT_CLAN = 2,
	};
	static constexpr u32 RESERVATION_TIMEOUT_MS = 300000;
	static constexpr u32 MAX_PENDING = 16;
	// The notification kind of a received challenge.
	static constexpr u32 NOTIFICATION_TAG = 0x43484c47; // "CHLG"

	struct ReceivedChallenge
	{
		QVH_ClanMatchChallenge myChallenge;
		u32 myClanId = 0;
		bool myCancelledFlag = false;
		bool myMayPassOnFlag = false;
		// Its notification's data: never the same for two records.
		u32 myNotificationId = 0;
	};
	struct OpponentMember
	{
		u32 myProfileId = 0;
		bool myCanPlayFlag = false;
	};

	TVNVORN_ClanMatchChallengeHandler(
		QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts, TVNVORN_MatchLobbyScreenHandler* aLobby);
	~TVNVORN_ClanMatchChallengeHandler() override;

	// Starts a challenge of clan aClanId (aNamedMemberId first, 0 none);
	// ignored unless idle.
	void ChallengeClan(u32 aClanId, u32 aNamedMemberId, bool aClanWarsFlag);
	// The opponent's clan-wars sign-up: its team size and wanted maps.
	void SetClanWarsSettings(const QVH_ClanColosseumEntry& anEntry);
	void SendChallenge();
	void AcceptChallenge();
	// The next online opponent member that may play (removed from the list):
	// the named member, else the first leader, else the officer with the
	// lowest id; u32(-1) for none.
	u32 PickOpponentMember();
	void ShowChallenge(ReceivedChallenge* aChallenge);
	// Answers the challenge being answered (or the own one) with aCode.
	void RespondToChallenge(u8 aCode);

	// The faction name of an index (1 "US", 2 "NATO", 3 "USSR"); "unknown"
	// for any other.
	static const char16_t* GetFactionName(u32 aFaction);
	static bool IsKnownFaction(u32 aFaction);
	static bool IsTeamSize(u32 aSize);

	State GetState() const { return myState; }
	bool IsHidden() const { return myHiddenFlag; }
	u32 GetCookie() const { return myCookie; }
	u32 GetServerId() const { return myServerId; }
	u32 GetChallengedId() const { return myChallengedId; }
	u32 GetOpponentClanId() const { return myOpponentClanId; }
	u64 GetMapHash() const { return myMapHash; }
	u8 GetFactionOne() const { return myFactionOne; }
	u8 GetFactionTwo() const { return myFactionTwo; }
	u8 GetTeamSize() const;
	const QVH_ClanColosseumSettings& GetClanWarsSettings() const { return myClanWarsSettings; }
	bool HasClanWarsSettings() const { return myClanWarsSettingsFlag; }
	u32 GetPendingCount() const { return u32(myPending.size()); }
	ReceivedChallenge* GetPending(u32 anIndex) { return anIndex < myPending.size() ? myPending[anIndex].get() : nullptr; }
	std::vector<OpponentMember>& GetOpponentMembers() { return myOpponentMembers; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void Hide(bool aHideFlag) override;

	// QVH_IMatchChallengeListener
	void GameServerReserved(const QVH_GameServerReservation& aReservation) override;
	void ClanChallengeReqReceived(const QVH_ClanMatchChallenge& aChallenge) override;
	void ClanChallengeRspReceived(const QVH_MatchChallengeResponse& aResponse) override;
	void MatchInviteReqReceived(const QVH_MatchInvite&) override {}
	// Handed to the lobby, whose invitation it answers.
	void MatchInviteRspReceived(const QVH_MatchInviteResponse& aResponse) override;
	void ReceiveMatchServerAck(const QVH_MatchServerAck& anAck) override;
	// TVNVORN_Notification::Callback
	void OnNotification(uintptr_t aUserData, s32 anAction) override;
	// QVH_ClanListener
	bool OnCreateClanResponse(u8, u32) override { return true; }
	void OnFullClanInfoResponse(const QVH_ClanInfo& anInfo) override;
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
	void ReceiveClanInvite(const char16_t*, const char16_t*, u32, u32) override {}
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;
	// QVH_IClanLadderListener
	void ReceiveClanLadderEntry(u32 aPlace, u32 aTotal, u32 aScore, const LadderEntry& anEntry) override;
	void ReceiveClanLadderEnd() override {}
	void ReceiveWinningStreaks(const std::vector<WinningStreak>&) override {}
	// QVH_IClanColosseumListener
	void ReceiveClanColosseumListing(const QVH_ClanColosseumListing& aListing) override;
	// QVH_ICanPlayClanMatchListener
	void ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse) override;

private:
	bool PrivInit();
	void PrivReset();
	void PrivFillTeamSizes(u8 anOnlySize);
	void PrivFillMapList();
	void PrivListMap(u64 aHash);
	void PrivRefreshMapInfo();
	void PrivTakeMapFactions();
	// The lobby's set-up of the match this screen concluded.
	TVNVORN_MatchLobbyScreenHandler::MatchSetup PrivMakeSetup(
		u32 aMatchId, u32 aPassword, u8 aTeamSize, u32 anOpponentLeaderId, bool aHostFlag) const;
	void PrivRefreshMemberCount();
	void PrivShowError(const char* aKey, const char16_t* aNumber = nullptr);
	void PrivDecline(const QVH_ClanMatchChallenge& aChallenge, u8 aCode, const char* aLogLine);
	void PrivRespond(u32 aCookie, u32 aProfileId, u32 aServerId, u8 aCode, u32 aPassword = 0);
	// A fresh server password for a match this side accepts.
	static u32 PrivDrawPassword();
	void PrivDeletePending(ReceivedChallenge* aChallenge);
	void PrivDeleteAllPending();
	void PrivStopListening();
	void PrivLobbyLeavesRoom();
	void PrivSetSendEnabled(bool anEnabledFlag);
	void PrivSetWidgetsState(u32 aState);
	std::u16string PrivText(const char* aKey) const;

	PLVORN_Client* mySession;
	const Ice* myTexts;
	TVNVORN_MatchLobbyScreenHandler* myLobby;
	State myState = STATE_IDLE;
	u32 myProfileId = 0;
	u32 myClanId = 0;
	u32 myOpponentClanId = 0;
	QC_StaticLocString<32> myOpponentClanName;
	u32 myOpponentPlace = 0;
	u32 myNamedMemberId = 0;
	bool myClanWarsFlag = false;
	QVH_ClanColosseumSettings myClanWarsSettings;
	bool myClanWarsSettingsFlag = false;
	u32 myCookie = 0;
	u32 myServerId = 0;
	u64 myMapHash = 0;
	u32 myChallengedId = 0;
	u8 myFactionOne = 1;
	u8 myFactionTwo = 3;
	std::vector<OpponentMember> myOpponentMembers;
	std::vector<std::unique_ptr<ReceivedChallenge>> myPending;
	ReceivedChallenge* myAnswering = nullptr;
	u32 myLastNotificationId = 0;
	std::vector<u64> myListedMaps;
	bool myTimerFlag = false;
	u32 myTimerStart = 0;
	bool myHiddenFlag = true;
	bool myInitFlag = false;

	QG_Button* mySendButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	QG_Button* mySwitchButton = nullptr;
	QG_Button* myPassOnButton = nullptr;
	QG_Widget* myPreview = nullptr;
	QG_MultiColumnTextList* myMapList = nullptr;
	QG_TextLabel* myMapName = nullptr;
	QG_TextLabel* myMatchLength = nullptr;
	QG_TextLabel* myGameMode = nullptr;
	QG_TextLabel* myFactionOneLabel = nullptr;
	QG_TextLabel* myFactionTwoLabel = nullptr;
	QG_TextLabel* myStatus = nullptr;
	QG_TextLabel* myMembersOnline = nullptr;
	QG_TextLabel* myLeaderboardPos = nullptr;
	QG_ComboBox* myTeamSizes = nullptr;
	QG_CheckBox* myEslCheck = nullptr;
	QG_TextLabel* myEslLabel = nullptr;
	QG_TextLabel* myEslRules = nullptr;
	QG_TextLabel* myEslRules2 = nullptr;
};
