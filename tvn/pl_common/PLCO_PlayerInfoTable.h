// The shared player table of a match: 16 player records (indexes 0 to 15),
// the observer record (index 255) and the match settings they play under.
// The mission information owns the table and fills it for each mission
// (LoadPlayers); joining network players overwrite their records
// (SetFromJoinRecord). The game, every player object and the screens refer
// to it and never own it.
//
// A record's role (myRoleId) is a role key: the name hash of the role, as
// TVNO_RoleManager looks roles up.
//
// Main thread only.
#pragma once

#include "PLCO_PlayerInfo.h"

class Ice;
class PLCO_IPlayer;
class TVNO_GameSetup;
class TVNO_RoleManager;
struct PLR_PlayerJoinRecord;

class PLCO_PlayerInfoTable
{
public:
	static constexpr u32 ourNumPlayers = 16;
	static constexpr u32 ourObserverIndex = 255;
	// What GetIndex answers for a record that is not in the table.
	static constexpr u32 ourNotFoundIndex = 16;

	// Player kinds, as a record's myPlayerType and the mission's "myType".
	enum : s32
	{
		PLAYER_HUMAN = 0,
		PLAYER_AI = 1,
		PLAYER_SCRIPT = 2,
	};

	// Record 0 to 15, the observer record for 255, null for any other index.
	PLCO_PlayerInfo* GetPlayer(u32 anIndex);
	const PLCO_PlayerInfo* GetPlayer(u32 anIndex) const;
	// 0 to 15, 255 for the observer record, 16 when the record is not here.
	u32 GetIndex(const PLCO_PlayerInfo* aRecord) const;
	// The first of the 16 records whose name equals aName, ignoring case;
	// null when none.
	PLCO_PlayerInfo* FindByName(const char16_t* aName);

	// Resets the observer (ready, no team, script kind) and the 16 records
	// (not ready, no team, human, no role); unless aSkipFlag is set, then
	// fills a record for each entry of aPlayers (the mission's "myPlayers",
	// at most 16) from "myAIConfigFile", "myType" ("HUMAN", "AI", "SCRIPT")
	// and "myTeam" ("TEAM_2": team 2, otherwise team 1; the match's teams,
	// whatever faction the mission gives each side: aMapData is not read
	// for it). An entry's role is the hash of
	// "myTrees.myTree.myChilds.UNITS.myManagedAgentType" of its computer
	// player file (a path inside the data folder), else 0. Never fails.
	bool LoadPlayers(const Ice* aPlayers, const Ice* aMapData, bool aSkipFlag);
	// Fills record anIndex from a joining player: name, team, text, human
	// kind, the four identity values and the administrator flag. A null
	// record changes nothing; an index that names no record is logged.
	// Always true.
	bool SetFromJoinRecord(const PLR_PlayerJoinRecord* aJoinRecord, u32 anIndex);
	// Gives each of the 16 records without a role the key of aRoles' first
	// role. False (logged, nothing changed) without a manager or roles.
	bool AssignDefaultRoles(const TVNO_RoleManager* aRoles);

	// Appends to, or takes every element equal to aValue out of, the list of
	// the record that aPlayer refers to; nothing when that record is not one
	// of the 16.
	void AddToPlayerList(const PLCO_IPlayer& aPlayer, u32 aValue);
	void RemoveFromPlayerList(const PLCO_IPlayer& aPlayer, u32 aValue);
	// Whether the local player may use the unit type with name hash
	// aUnitType: false when its record is not one of the 16; true when the
	// type is not among the hashed values of aDisallowedUnits (the mission's
	// "myDisallowedUnits"; null allows every type); otherwise true exactly
	// when the record's player list holds the type.
	bool IsUnitAllowed(const PLCO_IPlayer& aLocalPlayer, const Ice* aDisallowedUnits, u32 aUnitType) const;
	// The same for the local player's record (null or a record that is not
	// one of the 16: false), for callers that hold the record.
	bool IsUnitAllowed(const PLCO_PlayerInfo* aLocalRecord, const Ice* aDisallowedUnits, u32 aUnitType) const;

	PLCO_PlayerInfo myPlayers[ourNumPlayers];
	PLCO_PlayerInfo myObserver;
	TVNO_GameSetup* myGameSetup = nullptr; // not owned; null until the match has settings

private:
	// The record of aPlayer when it is one of the 16, else null.
	PLCO_PlayerInfo* PrivGetListRecord(const PLCO_IPlayer& aPlayer) const;
};
