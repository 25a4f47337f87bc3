// The teams that a clan or tournament match prescribes: for each of the 16
// player slots an online profile id and the team that player must take, and
// the two team ids of the match. The host fills it from the match's set-up
// and sends it to the players.
//
// A team id of -1 means none; a profile id of 0 means no player. Indexes above
// 15 are ignored or answered with -1. Main thread only.
#pragma once

#include "QC_Types.h"

class Ice;
class PLCO_IPlayer;

class TVNO_PresetTeamInfo
{
public:
	struct Entry
	{
		u32 myProfileId = 0;
		s32 myTeam = -1;
	};

	static constexpr u32 ourNumEntries = 16;

	TVNO_PresetTeamInfo();

	// Every entry to (0, -1), both team ids to -1.
	void Reset();
	void ClearEntries();
	void ClearEntry(u32 anIndex);
	// The team of an entry, -1 above 15; the player form uses its player index.
	s32 GetTeam(u32 anIndex) const;
	s32 GetTeam(const PLCO_IPlayer& aPlayer) const;
	// Entries whose team id is not negative.
	u32 CountAssigned() const;
	u32 GetNumPresets() const { return CountAssigned(); }
	bool HasAssigned() const;
	// Every entry on the first team goes to the second and every entry on the
	// second to the first; the match's two team ids stay.
	void SwapTeams();
	// Gives the match new team ids and moves the entries with them so that a
	// team that keeps its id keeps its players (see the .cpp).
	void SetTeamIds(s32 aFirstTeam, s32 aSecondTeam);
	// The team of the first entry with that online profile id; -1, logged,
	// when none (always for profile id 0). The player form takes the profile
	// id of the player's record (-1 without a record).
	s32 GetTeamForPlayer(u32 aProfileId) const;
	s32 GetTeamForPlayer(const PLCO_IPlayer& aPlayer) const;
	// Fills the table from a mission's preset team list (entries with
	// "mySlot" 0..15, "myProfileId" and "myTeam" 1 or 2) for the match's
	// teams 1 and 2; every other entry is cleared first. An entry with a
	// slot or team out of range is logged and skipped. False for a null
	// list (nothing changed).
	bool InitFromData(const Ice* aList);
	// Logs one line per entry: index, profile id, team.
	void ToDebug() const;

	Entry myEntries[ourNumEntries];
	s32 myFirstTeam;
	s32 mySecondTeam;
};
