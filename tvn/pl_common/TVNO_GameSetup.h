// The match settings record: how many players a match takes, its name, its
// spectating and team rules, its mode flags (match mode, clan, tournament,
// ranked, FPM), its ticket and action-point values and the limits by which the
// host kicks or mutes players.
//
// The application, every play mode and the joining client's connection each
// embed one; the game keeps a pointer to its play mode's record for the whole
// match and every game-side reader reaches the settings through the game (and
// through the shared player table). Records are not copied: AssignSettings
// copies the fields marked "A" below, which is how one record takes another's
// settings. Fields marked "S" form the settings subset that a mission's
// initialisation and the host's settings message carry.
//
// Plain data without a lock: the main thread writes and reads it.
#pragma once

#include "QC_Types.h"

#include <string>

class TVNO_GameSetup
{
public:
	// The join block, written by the server browsing and creation screens and
	// copied as a whole by AssignSettings.
	struct JoinInfo
	{
		s32 myValues[3] = { 0, 0, 0 };
		u8 myBytes[3] = { 0, 0, 0 };
		char myText[16] = {};
		u16 myShortValue = 0;
		s32 myCode = -3;
		s32 myFurtherValues[2] = { 0, 0 };
		s32 myLastValue = 0;
	};

	// What the application starts next (myPlayType).
	enum : s32
	{
		PLAY_TYPE_NONE = 0,
		PLAY_TYPE_SINGLE_PLAYER = 1,
		PLAY_TYPE_SINGLE_PLAYER_REPLAY = 2,
		PLAY_TYPE_SINGLE_PLAYER_CUSTOM = 3,
		PLAY_TYPE_SINGLE_PLAYER_BENCHMARK = 4,
		PLAY_TYPE_MULTI_PLAYER_HOST = 5,
		PLAY_TYPE_MULTI_PLAYER_HOST_ONLINE = 6,
		PLAY_TYPE_MULTI_PLAYER_JOIN = 7,
	};

	// The fields a hosted match starts from; a hosted start from the
	// command line resets them to these values. The host mode and the
	// server creation screen give them their meaning.
	struct HostSettings
	{
		s32 myFirstValue = 16;
		s32 mySecondValue = -1;
		bool myFlag = true;
		u16 myGamePort = 48000;
		u16 myCommunicationPort = 22993;
		bool myFlags[11] = {};
		s32 myCounters[7] = {};
	};

	TVNO_GameSetup();
	TVNO_GameSetup(const TVNO_GameSetup&) = delete;
	TVNO_GameSetup& operator=(const TVNO_GameSetup&) = delete;

	// Empties every text (the dynamic ones release their buffers); numbers and
	// flags keep their values. Holders call it when they are torn down.
	void Clear();
	// Copies the fields marked "A" from aSource; nothing when aSource is this
	// record. Returns this record.
	TVNO_GameSetup& AssignSettings(const TVNO_GameSetup& aSource);

	// Team index 0 or 1: that team's entry; team 2 (no team) and any other
	// index: 0.
	s32 GetTeamInitialAP(s32 aTeamIndex) const;
	s32 GetTeamMaxAP(s32 aTeamIndex) const;
	// Stores the maximum of team 0 or 1; other indexes are ignored.
	void SetTeamMaxAP(s32 aTeamIndex, s32 aValue);

	//                                                  default  marks  meaning
	s32 myMaxPlayers;                                // 16      S A    maximum number of players
	f32 myGameLengthFactor;                          // 1.0       A    factor on the mission's game length in multiplayer
	s32 myCarriedInteger;                            // 10000     A
	s32 myScriptPlayerPercent;                       // 100       A    read by the mission script's player as value x 0.01
	s32 myInitialTickets;                            // 1500      A
	s32 myPlayerSlotValue;                           // -1             copied into each player slot when a player is added
	s32 myRoleSelectionValue;                        // -1      S A    read by the game's construction and the role selection
	s32 myRequestCode;                               // 0              the front-end request the application acts on next
	s32 myDifficultyLevel;                           // 0              written by the front end
	bool myRankedFlag;                               // false   S A
	bool myCarriedFlag;                              // true      A
	s32 myAPRegrowthRate;                            // 1         A
	char myJoinAddress[16];                          // empty          address of the server to join
	char16_t myJoinPassword[16];                     // empty          password for joining
	char16_t myShortText[16];                        // empty
	std::u16string myWideText;                       // empty     A    read by the role and team selection screens
	char myLongText[512];                            // empty     A    carried by the settings message
	u16 myHostPort;                                  // 48000          port of a hosted match (also the voice-chat server's)
	u16 myJoinPort;                                  // 48000          port of the server to join
	u32 myPeerId;                                    // 0              the host's profile id: a NAT-negotiated join (0: by address)
	// The online join's own values, which the joining client's request
	// carries (the online session fills them, the join mode reads them).
	struct OnlineJoin
	{
		u32 mySlotCookie = 0;  // the slot reservation joined with (0: none); the request's gang id
		u32 myProfileId = 0;   // the logged-in profile (0: not logged in)
		u32 myRank = 0;
		u32 myClanId = 0;
		u8 myClanRank = 0;
		u8 mySlotCount = 1;    // slots asked for: 0 with a cookie, else the group's size
		u32 myServerId = 0;
		u32 myModId = 0;
		u32 myThirdServerWord = 0;
		bool myServerTypeTwoFlag = false;
	};
	OnlineJoin myOnlineJoin;                         //                cleared by Clear, not copied
	f32 myScriptedAPFactor;                          // 1.0       A
	f32 myZoneTickAPFactor;                          // 1.0       A
	f32 myUnitKilledAPFactor;                        // 1.0       A
	f32 myUnitLostAPFactor;                          // 1.0       A
	char16_t myGameName[128];                        // empty     A    carried by the settings message
	std::string myMapName;                           // empty     A    looked up in the map list
	u8 myMapFlag;                                    // 0              passed along with the map name
	s32 myInitialAp[2];                              // 0, 0      A    starting AP of each playing team
	s32 myMaxAp[2];                                  // 0, 0      A    maximum AP of each playing team
	f32 myUnusedFactor;                              // 1.0
	bool mySpectatorVoteFlag;                        // false   S A    spectators may vote
	bool myAllowSpectatingFlag;                      // true    S A
	bool myTeamsAreLockedFlag;                       // false     A    carried by the settings message
	bool myLockedSpectatorTeams[2];                  // false     A    spectators may not watch that team
	bool mySpectatorChatFlag;                        // false          private chat of spectators that are not administrators is dropped
	bool myAllowFreeSpectatingFlag;                  // true    S
	bool myMapCycleFlag;                             // false          set by the map cycle, cleared when the game initialises
	bool myIsClanMatchFlag;                          // false   S A
	bool myPresetTeamFlag;                           // false   S A    read when a player has finished loading in a match with preset teams
	bool myIsTournamentMatchFlag;                    // false   S A
	bool myTimedFlag;                                // false   S A    enables a check once the match has run longer than myTimedCheckTime
	f32 myTimedCheckTime;                            // 120.0     A    seconds
	s32 myBotMode;                                   // 0       S A
	bool myUnitFlag;                                 // false          read by one unit routine of the game
	bool myMatchModeFlag;                            // false   S A
	bool myFPMModeFlag;                              // false   S A
	bool myMatchReadyToStartFlag;                    // false          set by the game update once the match may start
	bool myKeepTeamsFlag;                            // false   S A    with the clan and tournament flags: players keep earlier teams
	bool myAssignTeamOnJoinFlag;                     // false   S A    a player without a kept team is given one on joining
	f32 myIdleKickTime;                              // 0.0            seconds of inactivity before a kick; 0 = off
	s32 myChatFloodWindow;                           // 0              seconds
	s32 myChatFloodMaxLines;                         // -1             negative = no limit
	s32 myChatFloodMuteTime;                         // -1             seconds
	s32 myRequestFloodWindow;                        // 0              seconds
	s32 myRequestFloodMaxRequests;                   // -1             negative = no limit
	s32 myRequestFloodBlockTime;                     // -1             seconds
	s32 myFriendlyFireKickScore;                     // -1             negative = off
	bool myAdminTagFlag;                             // true    S      administrators' names are shown with the admin tag
	s32 myMinPlayersPerTeam;                         // 0       S A
	s32 myModId;                                     // 0       S A    0 = no mod
	u32 myRandomSeed;                                // 0       S A    the seed the match's random generators start from
	// The host's settings, which the record did not carry yet.
	char16_t myAdminPassword[16];                    // empty          server administrator password (up to 15 characters); empty = no administrator
	u32 myMaxAdminPasswordFailures;                  // 3              wrong administrator passwords a slot may give before the game stops checking its tries
	bool myTeamBalanceFlag;                          // false     A    the automatic team balancing runs
	f32 myTeamBalanceDelay;                          // 0.0       A    seconds after the match start before it first runs
	bool myHandicapFlag;                             // false     A    unbalanced teams cost the stronger side action points (rank balance)
	bool myESLFreeRoleFlag;                          // false     A    each side may have one player holding the free role
	JoinInfo myJoinInfo;                             //           A    copied whole
	// The application's start. The server name of a hosted match is
	// myGameName, its password myJoinPassword, the map file myMapName and
	// the difficulty in use myDifficultyLevel.
	s32 myPlayType = PLAY_TYPE_NONE;
	HostSettings myHostSettings;
};
