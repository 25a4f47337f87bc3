// TVNVORN_MatchLobbyScreenHandler: the match lobby (GUI
// "VornholdMatchLobby_WIP"), a hideable panel of the online main menu in
// which two clans' teams gather for a clan match. Both sides meet in the
// chat room "_clanmatchroom_<match id>"; the leaders invite clan mates, the
// rosters fill from the members' control lines in that room, and when both
// leaders pressed Ready the hosting side sends both teams to the reserved
// server (message 71) and, at the service's positive word, tells everyone
// to join it (JOIN_SERVER).
//
// Control lines are ordinary chat lines ("###LOBBY###  HELLO <clan>",
// "AFFIL <ms> : <ids>,0,<ids>,", "READY", "JOIN_SERVER") that any member
// can write, so each counts only from whom it may come: AFFIL and
// JOIN_SERVER from the hosting side's leader, READY once from each leader,
// HELLO only with the sender's own clan. Typed lines lose every marker
// before they are sent. At most 16 members reach the team block; the rest
// are logged. The match password never goes into the log.
//
// One instance, made by the session (GetInstance while it lives); it owns
// the clan match challenge screen. Main thread only.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ICanPlayClanMatchListener.h"
#include "QVH_IChatRoomListener.h"
#include "QVH_IProfileListener.h"
#include "QVH_IServerTrackerListener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_MissionMetaInfo;
class PLVORN_Client;
class QG_Button;
class QG_ContextMenu;
class QG_MultiColumnTextList;
class QG_Widget;
class QG_TextInput;
class QG_TextLabel;
class QG_TextList;
class QVH_Chat;
class QVH_MatchInvite;
class QVH_MatchInviteResponse;
class QVH_MatchServerAck;
class TVNO_MapList;
class TVNVORN_ClanMatchChallengeHandler;

class TVNVORN_MatchLobbyScreenHandler : public QG_Handler,
										public QG_IHideableScreen,
										public QVH_IChatRoomListener,
										public QVH_IProfileListener,
										public QVH_IServerTrackerListener,
										public QVH_ICanPlayClanMatchListener
{
public:
	static constexpr u8 NO_FACTION = 255;
	static constexpr u32 INVITATION_TIMEOUT_MS = 35000;
	static constexpr u32 LOBBY_TIME_MS = 600000;
	static constexpr u32 COUNTER_INTERVAL_MS = 500;
	// Entries of the team block sent to the server.
	static constexpr u32 TEAM_ENTRIES = 16;
	static constexpr u32 TEAM_BLOCK_BYTES = 136;
	static constexpr u32 CAN_PLAY_REQUEST = 3;
	static constexpr u32 CHAT_INPUT_LIMIT = 255;
	static constexpr u32 AFFILIATION_IDS = 17;

	enum MemberStatus : u32
	{
		STATUS_OFFLINE = 0,
		STATUS_AVAILABLE = 1,
		STATUS_INVITED = 2,
		STATUS_IN_LOBBY = 3,
		STATUS_BARRED_ONLINE = 4,
		STATUS_BARRED_OFFLINE = 5,
	};

	struct MatchSetup
	{
		u32 myMatchType = 0;
		u32 myMapHash[2] = {0, 0};
		u32 myMatchId = 0;
		u32 myServerId = 0;
		u32 myPassword = 0;
		u8 myPlayersPerTeam = 0;
		u8 myOpponentFaction = NO_FACTION;
		u32 myOpponentLeaderId = 0;
		u32 myOpponentClanId = 0;
		QC_StaticLocString<32> myOpponentClanName;
		u8 myFaction = NO_FACTION;
		u32 myProfileId = 0;
		u32 myClanId = 0;
		QC_StaticLocString<32> myClanName;
		bool myHostIsMyClan = false;
		u32 myAntiSmurfDays = 7;

		u64 GetMapHash() const { return u64(myMapHash[0]) | (u64(myMapHash[1]) << 32); }
		void SetMapHash(u64 aHash)
		{
			myMapHash[0] = u32(aHash);
			myMapHash[1] = u32(aHash >> 32);
		}
	};

	struct Member
	{
		u32 myStatus = STATUS_OFFLINE;
		u32 myProfileId = 0;
		u32 myFaction = u32(-1);
		u32 myClanId = 0;
		u32 myTimeoutMs = INVITATION_TIMEOUT_MS;
		u32 myStatusTime = 0;
	};

	TVNVORN_MatchLobbyScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_MatchLobbyScreenHandler() override;

	static TVNVORN_MatchLobbyScreenHandler* GetInstance() { return ourInstance; }
	// The session's join onto the match server (its PLVORN_Client::JoinServer
	// by default; tests replace it): the server, the password as text.
	using Joiner = std::function<bool(const ServerInfo& aServer, const char* aPassword)>;
	static void SetJoiner(Joiner aJoiner) { ourJoiner = std::move(aJoiner); }
	// The maps installed, by which a map hash is shown (the session's).
	static void SetLocalMaps(const TVNO_MapList* aMaps) { ourLocalMaps = aMaps; }
	static const TVNO_MapList* GetLocalMaps() { return ourLocalMaps; }
	static const PLCO_MissionMetaInfo* FindLocalMap(u64 aMapHash);

	bool IsPlayingClanTourMatch() const { return myPlayingFlag; }
	void StoppedPlayingClanTourMatch() { myPlayingFlag = false; }
	u32 GetMyTeamClanId() const;
	u32 GetOpTeamClanId() const;

	// A clan mate's invitation into an assembling team was accepted.
	void SetInfo(const QVH_MatchInvite& anInvite);
	// A challenge was accepted: on the challenger's side (hosting) with the
	// challenged leader as boss, on the challenged side with the challenger.
	void SetInfo(const MatchSetup& aSetup, u32 aBossId, bool aHostFlag);
	void JoinChatRoom(u32 aMatchId);
	void LeaveChatRoom();
	void RequestCanPlayInformationForClanMembers();

	bool CanInviteToClanMatch(u32 aProfileId);
	void InviteToMatch(u32 aProfileId);
	void HandleMatchInviteRsp(const QVH_MatchInviteResponse& anAnswer);
	void SetServerAck(const QVH_MatchServerAck& anAck);
	void CancelMatch();
	bool ReadLastClanMatch(u32& aServerIdOut, u32& aPasswordOut) const;
	void WriteLastClanMatch(const ServerInfo& aServer) const;

	// Builds the team block of the match set-up (message 71) from the
	// members in the lobby, in list order; false when more than
	// TEAM_ENTRIES are in it (the rest are left out, logged). Little-endian:
	//
	//   bytes      field            meaning
	//   0 .. 127   16 x {u32, s32}  profile id and team (its faction index);
	//                               unused entries (0, -1)
	//   128 .. 131 s32              the clan id of the lower faction's team
	//   132 .. 135 s32              the clan id of the other team
	bool BuildTeamBlock(u8 aBlockOut[TEAM_BLOCK_BYTES]) const;
	// aText without any "###LOBBY### ", however it is nested.
	static std::u16string RemoveMarkers(const std::u16string& aText);
	// The readers of another player's control lines: HELLO's clan id, and
	// AFFIL's milliseconds and at most AFFILIATION_IDS ids (0 separating the
	// hosting clan's from the other's). False when the line is not of that
	// form.
	static bool ReadHello(const std::u16string& aLine, u32& aClanIdOut);
	static bool ReadAffiliation(const std::u16string& aLine, u32& aTimeMsOut, std::vector<u32>& anIdsOut);

	TVNVORN_ClanMatchChallengeHandler* GetChallengeScreen() { return myChallenge.get(); }
	const MatchSetup& GetSetup() const { return mySetup; }
	const std::vector<Member>& GetMembers() const { return myMembers; }
	const Member* FindMember(u32 aProfileId) const;
	bool IsHost() const { return myHostFlag; }
	bool IsOpen() const { return myOpenFlag; }
	bool IsIdle() const { return myIdleFlag; }
	bool IsHidden() const { return myHiddenFlag; }
	bool IsIgnoringControlLines() const { return myIgnoreControlLinesFlag; }
	u32 GetReadyCount() const { return myReadyCount; }
	u32 GetSetupCookie() const { return mySetupCookie; }
	u32 GetBossId() const { return myBossId; }
	const char16_t* GetRoomName() const { return myRoomName.GetText(); }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	bool SetupContextMenu(QG_ContextMenu& aMenu) override;
	void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override;
	void Hide(bool aHideFlag) override;
	void SetHidden(bool aHiddenFlag);

	// QVH_IChatRoomListener
	void OnJoinRoom(const char16_t* aRoomName, u32 aCode) override;
	void OnLeaveRoom(const char16_t* aRoomName) override;
	void ReceiveChatMessage(const char16_t* aRoomName, const QVH_Profile& aSender, const char16_t* aText) override;
	void ReceiveChatUserLeave(const char16_t* aRoomName, const QVH_Profile& aProfile) override;
	void ReceiveChatUserInRoom(const char16_t* aRoomName, const QVH_Profile& aProfile) override;
	// QVH_IProfileListener
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override;
	// QVH_IServerTrackerListener
	bool ReceiveMatchingServer(const ServerInfo& aServer) override;
	// The tracker's answer to a server looked up by its id.
	bool ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes, u32 aByteCount) override;
	// QVH_ICanPlayClanMatchListener
	void ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse) override;

private:
	bool PrivInit();
	void PrivSetInfoStart();
	void PrivSetInfoEnd(bool aSetupFormFlag);
	void PrivAddProfile(u32 aProfileId, u32 aFaction, u32 aClanId, bool aCanPlayFlag);
	Member* PrivFindMember(u32 aProfileId);
	void PrivSetStatus(u32 aProfileId, u32 aStatus);
	bool PrivCatchCookieText(const QVH_Profile& aSender, const char16_t* aText);
	void PrivAddToRooster(const QVH_Profile& aSender, const std::u16string& aText);
	void PrivParseAfilliationMsg(const std::u16string& aText);
	void PrivSendAffiliation();
	void PrivSendToRoom(const char16_t* aText);
	void PrivPopulateTeamRoster(QG_MultiColumnTextList* aList, u32 aClanId);
	void PrivPopulateInviteList();
	void PrivDisplay();
	void PrivInviteToMatch();
	void PrivHandleReadyButton();
	void PrivStartMatch();
	void PrivJoinServer();
	void PrivSubmitText();
	void PrivAppendTextToChat(const std::u16string& aLine, u32 aProfileId);
	void PrivMinimizeWindow();
	void PrivMaximizeWindow();
	void PrivRefreshButtons();
	void PrivUpdateCounter();
	void PrivShowError(const char* aKey);
	void PrivResetState();
	void PrivLeaveMatchLobby() { PrivResetState(); }
	bool PrivIsLeader(u32 aProfileId) const;
	u32 PrivHostLeaderId() const;
	u32 PrivRemainingMs() const;
	std::u16string PrivText(const char* aKey) const;
	QVH_Chat* PrivChat() const;

	PLVORN_Client* mySession;
	const Ice* myTexts;
	std::unique_ptr<TVNVORN_ClanMatchChallengeHandler> myChallenge;
	MatchSetup mySetup;
	std::vector<Member> myMembers;
	QC_StaticLocString<40> myRoomName;
	bool myInitFlag = false;
	bool myHiddenFlag = true;
	bool myMinimizedFlag = false;
	bool myIdleFlag = true;
	bool myHostFlag = false;
	bool myOpenFlag = false;
	bool myMayPressReadyFlag = false;
	bool myBossPresentFlag = false;
	bool myRefreshFlag = false;
	bool myPlayingFlag = false;
	bool myIgnoreControlLinesFlag = false;
	u32 myReadyCount = 0;
	// The leaders whose READY counted.
	u32 myReadyFrom[2] = {0, 0};
	u32 myBossId = 0;
	u32 mySetupCookie = 0;
	u32 myTimerStart = 0;
	u32 myTimerDuration = 0;
	bool myTimerFlag = false;
	u32 myLastCounterTime = 0;

	QG_TextLabel* myHeading = nullptr;
	QG_MultiColumnTextList* myInviteList = nullptr;
	QG_Widget* myEnemyFlag = nullptr;
	QG_Widget* myOwnFlag = nullptr;
	QG_TextLabel* myEnemyName = nullptr;
	QG_TextLabel* myOwnName = nullptr;
	QG_Button* mySubmitButton = nullptr;
	QG_TextInput* myInput = nullptr;
	QG_TextList* myChat = nullptr;
	QG_MultiColumnTextList* myEnemyRoster = nullptr;
	QG_MultiColumnTextList* myOwnRoster = nullptr;
	QG_Button* myInviteButton = nullptr;
	QG_Widget* myMapPlate = nullptr;
	QG_TextLabel* myMapName = nullptr;
	QG_TextLabel* myMatchLength = nullptr;
	QG_TextLabel* myGameMode = nullptr;
	QG_TextLabel* myPlayersVsPlayers = nullptr;
	QG_Button* myMinimizeButton = nullptr;
	QG_Button* myReadyButton = nullptr;
	QG_Button* myLeaveButton = nullptr;
	QG_Button* myMaximizeButton = nullptr;
	QG_TextLabel* myCounter = nullptr;

	static TVNVORN_MatchLobbyScreenHandler* ourInstance;
	static Joiner ourJoiner;
	static const TVNO_MapList* ourLocalMaps;
};
