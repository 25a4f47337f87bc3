// The settings and the coarse state of a match's game mode: which mode it is,
// how long the match lasts, whether the game logic and the game clock have
// started, the playable area and a few tuning values read from the mode's
// entry in the game data's mode list. The simulation's rules and the client's
// presentation derive from it; the client mirrors the simulation's copy
// through the game-mode data items (SetGameModeDataInt/Float).
//
// Game-mode data items: int 0 mode type, 2 game state, 6 hold flag; float
// 1 time left, 3 kill battle-honour factor, 4 maximum game length. Other
// indices are ignored.
//
// Times are game seconds of the frame clock (QI_Time::ourCurrentTime). The
// mode data's texts (the warning sound) point into the loaded game data and
// are not owned. Main thread only.
#pragma once

#include "QC_Types.h"

class Ice;
class PLCO_MissionInfo;

class TVNO_GameMode
{
public:
	enum ModeType : s32
	{
		MODE_DOMINATION = 0,
		MODE_ASSAULT = 1,
		MODE_TUG_OF_WAR = 2,
		MODE_TEAM_DEATHMATCH = 3,
		MODE_OTHER = 4,
	};

	enum : s32
	{
		STATE_BEFORE_LOGIC = 0,
		STATE_RUNNING = 1,
		// Values above 1 are set by the rules when the match is over.
	};

	// The game-mode data items (SetGameModeData_Int / _Float).
	enum : u8
	{
		DATA_MODE_TYPE = 0,
		DATA_TIME_LEFT = 1,
		DATA_GAME_STATE = 2,
		DATA_KILL_HONOR_FACTOR = 3,
		DATA_MAX_GAME_LENGTH = 4,
		DATA_HOLD = 6,
	};

	explicit TVNO_GameMode(s32 aModeType);
	TVNO_GameMode(const TVNO_GameMode&) = delete;
	TVNO_GameMode& operator=(const TVNO_GameMode&) = delete;

	/*  0 */ virtual ~TVNO_GameMode();
	/*  1 */ virtual bool IsGameOver() { return myGameState > STATE_RUNNING; }
	/*  2 */ virtual s32 GetGameState() { return myGameState; }
	/*  3 */ virtual bool IsGameRunning() { return myGameState == STATE_RUNNING; }
	/*  4 */ virtual bool HasPrisoners() { return false; }
	/*  5 */ virtual bool StartGameLogic();
	/*  6 */ virtual bool OnGameLogicStarted() { return true; }
	/*  7 */ virtual bool StartGameTime();
	/*  8 */ virtual void OnUnitKilled(u16 /*aUnitId*/, u16 /*aKillerUnitId*/, s32 /*anAttackingPlayer*/) {}
	/*  9 */ virtual void Unused9(s32 /*aValue0*/, s32 /*aValue1*/) {}
	/* 10 */ virtual void OnSetUnitPrisoner(u16 /*aUnitId*/) {}
	/* 11 */ virtual bool OnAddCommandPoint(void* /*aCommandPoint*/) { return true; }
	/* 12 */ virtual bool OnSetCommandPointOwner(s32 /*aValue0*/, s32 /*aValue1*/) { return true; }
	/* 13 */ virtual bool OnPlayerJoinsTeam(s32 /*aValue0*/, s32 /*aValue1*/) { return true; }

	// The mode type of a mode name as the data spells it: exact and
	// case-sensitive; any other name (or null) is MODE_OTHER.
	static s32 GetModeTypeForName(const char* aModeName);

	// Reads the mode aModeName from aModeList (the game data's "GameModes")
	// for aMission. False, nothing changed, when the list has no such entry.
	// aMultiplayerFlag chooses the multiplayer length (the mission's length
	// times the match settings' game-length factor) over the single-player
	// one. Values out of range are brought into it: the kill factor to
	// 0..1, the maximum game length to at least 60 seconds.
	[[nodiscard]] bool LoadFromMission(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
		bool aMultiplayerFlag);

	// The client's mirror of the simulation's data items; both return true.
	bool SetGameModeDataInt(u8 anIndex, s32 aValue);
	bool SetGameModeDataFloat(u8 anIndex, f32 aValue);

	// Seconds since StartGameTime (game time); 0 before it.
	f32 GetCurrentGameLength() const;

	f32 myTimeLeft;
	f32 myMaxGameLength;
	f32 myKillBattleHonorFactor;
	s32 myGameState;
	s32 myModeType;
	s32 myTeam1DeploymentDirection;
	f32 myMaxDeploymentZoneSize;
	f32 myPlayArea[4]; // minimum x, minimum z, maximum x, maximum z (world units)
	const char* myWarningSoundFile;
	bool myHoldFlag;
	s32 myMaxTeamImbalanceCount;
	bool myGameTimeStartedFlag;
	f32 myGameTimeStart;
	f32 myGameLength;
};
