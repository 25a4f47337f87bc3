// The server-side rules of the match's game mode, on the settings base
// TVNO_GameMode. This is the smallest form the game step needs: it reads its
// settings from the mission, runs the match clock once the game time has
// started (myTimeLeft counts down from the maximum game length unless the
// hold flag is set) and ends the match with GameOver when the time has run
// out. Scores, tickets and the modes' own winning rules replace this form
// with the rules themselves; until then no side leads, so a match that runs
// out of time has no winner.
//
// The mode's state (game state, time left, the game clock's start, winner
// and reason) is persistent, one object per match (id 1): a mode made while a
// save game loads takes it back at the end of Init, after its settings.
//
// Teams are team ids: 1 and 2 the playing teams, 0 none. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "TVNO_GameMode.h"

class Ice;
class PLCO_MissionInfo;

class TVNG_GameMode : public TVNO_GameMode, public PLCO_Persistent<TVNG_GameMode>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_GameMode";

	enum : s32
	{
		NO_WINNER = 0,
		// Game states above 1: the match is over.
		STATE_OVER = 2,
		// GameOver reasons.
		REASON_TIME_OUT = 0,
		REASON_WALK_OVER = 2,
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
	// Ends the match: the winning team id (NO_WINNER for none) and the
	// reason are kept; a match that is already over stays as it ended.
	virtual void GameOver(s32 aWinner, s32 aReason);

	bool StartGameTime() override;
	// A unit of the match was made a prisoner (or freed) by a script; the
	// modes with prisoners keep their own count of them.
	virtual void OnSetUnitPrisoner(u16 /*aUnitId*/) {}
	// The team id that owns every command point added to the match (the
	// defending side of a mode that has one); 0: each point keeps the owner
	// it is added with.
	virtual s32 GetDefaultCommandPointOwner() { return 0; }

	s32 GetWinner() const { return myWinner; }
	s32 GetGameOverReason() const { return myGameOverReason; }

protected:
	const Ice* mySettings;
	s32 myWinner;
	s32 myGameOverReason;
};
