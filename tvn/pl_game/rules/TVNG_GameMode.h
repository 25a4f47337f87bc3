// The server-side rules of the match's game mode, on the settings base
// TVNO_GameMode. The base form reads its settings from the mission, runs the
// match clock once the game time has started (myTimeLeft counts down from
// the maximum game length unless the hold flag is set) and ends the match
// with GameOver when the time has run out; the modes (domination, the
// scripted mode) replace Update and the winner with their own rules.
//
// GameOver ends the match once: state 2, the log line "Game over. Winner: %d"
// (the winner index), the win log line with "winlog" (TVNG_GameModeWinLog),
// the script event "OnGameWin"; unless a script handler took the end over,
// the players then get game state 2, the end-of-game scores and TeamWins,
// and the state becomes 3.
//
// The mode's state (game state, time left, the game clock's start, winner
// and reason, the teams' command point counts and the overtime flag) is
// persistent, one object per match (id 1): a mode made while a save game
// loads takes it back at the end of Init, after its settings. A mode adds
// its own members in its constructor.
//
// Teams: a team id is 1 or 2 for the playing teams, 0 none; a winner index
// is 0 (team 1), 1 (team 2) or 2 (no winner). Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "TVNO_GameMode.h"

class Ice;
class PLCO_IPlayer;
class PLCO_MissionInfo;
class PLG_TickBalance;
class TVNG_CommandPoint;

class TVNG_GameMode : public TVNO_GameMode, public PLCO_Persistent<TVNG_GameMode>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_GameMode";

	enum : s32
	{
		NO_WINNER = 0,
		// Winner indices of GameOver.
		WINNER_TEAM_1 = 0,
		WINNER_TEAM_2 = 1,
		WINNER_NONE = 2,
		// Game states above 1: the match is over.
		STATE_ENDING = 2,
		STATE_OVER = 3,
		// GameOver reasons (the TeamWins type).
		REASON_TIME_OUT = 0,
		REASON_WINNING_TEAM_SET = 1,
		REASON_WALK_OVER = 2,
		REASON_RULES = 2,
		// Game-mode data items of the modes.
		DATA_TOTAL_DOMINATION = 8,
		DATA_OVERTIME_STARTED = 11,
		// No command point (command point ids are name hashes, never 0).
		NO_POINT = 0,
		// SetObjective's kinds (the point is the objective, the attack
		// objective was achieved, the defended point was lost, the objective
		// is withdrawn) and states (attack, defend).
		OBJECTIVE_ACHIEVED = 0,
		OBJECTIVE_LOST = 2,
		OBJECTIVE_CURRENT = 3,
		OBJECTIVE_WITHDRAWN = 5,
		OBJECTIVE_ATTACK = 2,
		OBJECTIVE_DEFEND = 3,
	};

	// aSettings: the mode's entry in the game data's mode list (may be null).
	TVNG_GameMode(s32 aModeType, const Ice* aSettings);

	// Reads the mode's settings for aMission under aModeName from aModeList;
	// false when the list has no entry for it.
	[[nodiscard]] virtual bool Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
		bool aMultiplayerFlag);
	// Once per step while the match runs.
	virtual void Update();
	// The leading team (team id 1 or 2), or NO_WINNER.
	virtual s32 GetCurrentWinner() { return NO_WINNER; }
	// Switches the deployment zones on and gives each playing team the
	// starting deployment area the map names (TVNG_GameModeZones.cpp).
	virtual void InitDeploymentZones();
	virtual s32 GetTeam1Ticks() { return 0; }
	virtual s32 GetTeam2Ticks() { return 0; }
	virtual s32 GetDeltaTick() { return 0; }
	virtual void SetDomTotalDominationFactor(s32 /*aFactor*/) {}
	virtual void ExtendGameTime() {}
	virtual bool WasFlawlessVictory() { return false; }
	// The team id that owns every command point added to the match (the
	// defending side of a mode that has one); 0: each point keeps the owner
	// it is added with.
	virtual s32 GetDefaultCommandPointOwner() { return NO_WINNER; }
	// The command points at the start of the game logic, after the
	// deployment zones (the modes that hand out the points themselves).
	virtual bool InitCommandPoints() { return true; }
	// What a player who has loaded learns of the mode: the base sends
	// SendGameModeData; false fails the player's start.
	virtual bool SendPlayerStartData(PLCO_IPlayer& aPlayer) { return SendGameModeData(aPlayer); }
	// Tells aPlayer every deployment zone each playing team holds now (the
	// first team's, then the second's): a player who loads into a running
	// match missed their announcements. False when the player refuses one.
	bool SendTeamDeploymentZones(PLCO_IPlayer& aPlayer) const;
	// The player of aSlot, who played on another team, now plays on aTeam
	// (called before the players learn of the join).
	virtual bool OnPlayerChangedTeam(s32 /*aSlot*/, s32 /*aTeam*/) { return true; }

	// The state check of every step: a running match whose clock started
	// and that lost every player outside match mode is over (state 3,
	// without winner and without GameOver).
	bool IsGameOver() override;
	bool StartGameTime() override;
	// A unit of the match was made a prisoner (or freed) by a script; the
	// modes with prisoners keep their own count of them.
	void OnSetUnitPrisoner(u16 /*aUnitId*/) override {}

	// Ends the match for a winner index (see above) with a reason; a second
	// call once the match was ended changes nothing.
	void GameOver(s32 aWinnerIndex, s32 aReason);
	// The players' part of the end: game state 2, the end-of-game scores and
	// TeamWins(aTeam, aReason) to every player; then the mode is over
	// (state 3). GameOver ends with it unless a script took the end over; the
	// script then calls it itself.
	void EndMatch(s32 aTeam, s32 aReason);
	// Ends the match for a team id (1, 2; anything else: no winner) with
	// reason 1. Always true.
	bool SetWinningTeam(s32 aTeam);
	// Items 1, 2, 0 and 6 to one player, in this order. Always true.
	bool SendGameModeData(PLCO_IPlayer& aPlayer);
	// The command points each team holds, from the match's points.
	void UpdateTeamCommandPointCounts();
	// Sets the hold flag and tells every player (item 6).
	void SetPaused(bool aPausedFlag);
	// Gives the deployment zone aPoint names to the team of aTeamIndex (0,
	// 1), or takes it from that team (its players whose drop is under way
	// land without the zone test); every player is told. Nothing when no
	// zone of that name exists (TVNG_GameModeZones.cpp).
	void AddCommandPointZoneToTeam(s32 aTeamIndex, const TVNG_CommandPoint& aPoint);
	void RemoveCommandPointZoneFromTeam(const TVNG_CommandPoint& aPoint, s32 aTeamIndex);

	s32 GetWinner() const { return myWinner; }
	s32 GetGameOverReason() const { return myGameOverReason; }
	s32 GetTeamCommandPoints(s32 aTeamIndex) const { return aTeamIndex >= 0 && aTeamIndex < 2 ? myTeamCommandPoints[aTeamIndex] : 0; }

	// The team id of a winner index (0 for none) and the reverse (2 for none).
	static s32 TeamOfWinnerIndex(s32 aWinnerIndex);
	static s32 WinnerIndexOfTeam(s32 aTeam);
	// The match's command point of that id; null for NO_POINT or an id no
	// point has.
	static TVNG_CommandPoint* FindPoint(s32 anId);
	// SetObjective(aPoint, aKind, aState) to the players of team aTeam, or
	// to the player of aSlot alone (nothing for a slot without a player).
	static void TellObjectiveToTeam(s32 aTeam, const TVNG_CommandPoint& aPoint, s32 aKind, s32 aState);
	static void TellObjectiveToSlot(s32 aSlot, const TVNG_CommandPoint& aPoint, s32 aKind, s32 aState);

protected:
	// The team of a mode's rule check that holds every point, and the like,
	// go to every present player.
	void PrivSendToAll(u8 anItem, s32 aValue);
	void PrivSendToAll(u8 anItem, f32 aValue);
	// The tick balance of a mode that keeps one, over the match's command
	// points and players and the mission's ticks per team; the caller owns it.
	static PLG_TickBalance* MakeTickBalance(const PLCO_MissionInfo& aMission);

	const Ice* mySettings;
	s32 myWinner;
	s32 myGameOverReason;
	// Command points held by team 1 and team 2.
	s32 myTeamCommandPoints[2];
	// Overtime: its length (seconds), whether it started, whether the mode
	// has none.
	f32 myExtendGameTime;
	bool myOvertimeFlag;
	bool myNoOvertimeFlag;

private:
	// The winner's line in the user's win log ("winlog" on the command line).
	void PrivWriteWinLog() const;
};
