// The playing teams: the fixed table of team names by which data names a
// team (PLCO_GetTeamIndex), and PLCO_TeamDefinitions, the records of the
// teams listed in the data directory's team configuration ("myTeams").
//
// A team record's texts and nodes point into the team configuration file,
// which the data directory keeps loaded for the whole run; the definitions
// own only their records. Create hands the caller a new object (delete it);
// it is null, with nothing left allocated, when the list cannot be built.
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;
struct PLCO_TeamPair;

enum : s32
{
	PLCO_NUM_TEAM_NAMES = 9,
};

// 0 "Neutral", 1 "US", 2 "NATO", 3 "USSR", 4 .. 8 "TEAM4" .. "TEAM8";
// compared exactly (case-sensitive). Null or an unlisted name gives 0.
s32 PLCO_GetTeamIndex(const char* aTeamName);

// The team list's entry of a side (0 the first team, 1 the second), null
// when the list has none: the list holds the teams by team index (0 the
// neutral side), and the two playing teams have the ids 1 and 2.
const Ice* PLCO_GetSideTeamEntry(const Ice* aTeams, s32 aSide);

class PLCO_TeamDefinitions
{
public:
	enum : u32
	{
		TABLE_SIZE = 512,
	};

	struct Team
	{
		const char16_t* myTeamName = nullptr;              // "myTeamName", localised
		const Ice* myOrderIcons = nullptr;                 // "myOrderIcons"
		const char* myZoneBigFlagAnimationState = nullptr;
		const char* myZoneSmallFlagAnimationState = nullptr;
		const char* myIconPrefab = nullptr;
		const char* myIconFlagPrefab = nullptr;
		const char* myWinScreenBackground = nullptr;
		s32 myCounters[2] = {0, 0};
		u8 myTable[TABLE_SIZE] = {}; // filled by the subsystems that use it
		s32 myIndex = 0;                                   // position in the list of teams
		const Ice* myDefinition = nullptr;                 // this team's entry in the list
		s32 mySpare = -1;
	};

	// Builds the definitions (team ids 1 and 2) with one record per entry of
	// aTeams, the data directory's "myTeams" node, in order; missing members
	// leave null texts. Null teams give an empty list.
	[[nodiscard]] static PLCO_TeamDefinitions* Create(const Ice* aTeams);
	~PLCO_TeamDefinitions();
	PLCO_TeamDefinitions(const PLCO_TeamDefinitions&) = delete;
	PLCO_TeamDefinitions& operator=(const PLCO_TeamDefinitions&) = delete;

	// 0 for the first team's id, 1 for the second's, 2 for any other id.
	s32 GetSide(s32 aTeamId) const;
	// Sets every team's table to zero.
	void ClearTables();

	// The two allowed team indices of a mission: "myAllowedTeam1" and
	// "myAllowedTeam2" of aMission in multiplayer, else
	// "myAllowedTeam1SinglePlayer" and "myAllowedTeam2SinglePlayer", each
	// through PLCO_GetTeamIndex; a missing member or index 0 gives 1 for the
	// first and 2 for the second. Always true.
	static bool ReadAllowedTeams(PLCO_TeamPair& aTeamsOut, const Ice* aMission, bool aMultiplayerFlag);

	s32 GetTeam1Id() const { return myTeam1Id; }
	s32 GetTeam2Id() const { return myTeam2Id; }
	s32 GetNumTeams() const { return myTeams.Count(); }
	// Null when anIndex is outside the list.
	const Team* GetTeam(s32 anIndex) const;
	Team* GetTeam(s32 anIndex);

private:
	PLCO_TeamDefinitions();

	s32 myTeam1Id;
	s32 myTeam2Id;
	QC_GrowingArray<Team*> myTeams;
};
