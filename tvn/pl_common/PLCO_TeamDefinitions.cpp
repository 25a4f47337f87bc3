/*
 * Turns team names found in data into team indices, and keeps a list of team records built from a
 * configuration node. Create fills that list in node order, so a record's myIndex is also its
 * position for GetTeam. GetSide does not look at the list; it compares against the two ids set by
 * the constructor. ReadAllowedTeams needs no object: it sends a mission's team names through the
 * name table and puts default teams in place of index 0.
 */
#include "PLCO_TeamDefinitions.h"

#include "Ice.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"

#include <cstring>

namespace
{
	const char* const locTeamNames[PLCO_NUM_TEAM_NAMES] = {
		"Neutral", "US", "NATO", "USSR", "TEAM4", "TEAM5", "TEAM6", "TEAM7", "TEAM8",
	};

	// The team index named by a member; 0 when the member is missing.
	s32 locReadTeam(const Ice* aMission, const char* aMember)
	{
		return PLCO_GetTeamIndex(Ice::GetMemberValue(aMission, aMember, Ice::FAIL_SILENT));
	}
}

s32 PLCO_GetTeamIndex(const char* aTeamName)
{
	if (!aTeamName)
		return 0;
	for (s32 i = 0; i < PLCO_NUM_TEAM_NAMES; ++i)
	{
		if (std::strcmp(aTeamName, locTeamNames[i]) == 0)
			return i;
	}
	return 0;
}

const Ice* PLCO_GetSideTeamEntry(const Ice* aTeams, s32 aSide)
{
	if (aSide < 0 || aSide > 1)
		return nullptr;
	// Entry 0 is skipped as the neutral one, so side 0 reads entry 1 and side 1 reads entry 2.
	// Side 1 therefore needs a list of at least three members.
	const u32 index = u32(aSide) + 1;
	return aTeams && Ice::GetNumMembers(aTeams, true) > index ? Ice::GetMemberAtIndex(aTeams, index) : nullptr;
}

PLCO_TeamDefinitions::PLCO_TeamDefinitions()
	: myTeam1Id(1)
	, myTeam2Id(2)
{
}

PLCO_TeamDefinitions::~PLCO_TeamDefinitions()
{
	myTeams.DeleteAll();
}

PLCO_TeamDefinitions* PLCO_TeamDefinitions::Create(const Ice* aTeams)
{
	PLCO_TeamDefinitions* definitions = new PLCO_TeamDefinitions();
	const u32 count = Ice::GetNumMembers(aTeams, true);
	if (!definitions->myTeams.Init(s32(count), 1))
	{
		delete definitions;
		return nullptr;
	}
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aTeams, i);
		Team* team = new Team();
		team->myTeamName = Ice::GetMemberValueLocString(entry, "myTeamName", Ice::FAIL_LOG);
		team->myOrderIcons = Ice::GetMember(entry, "myOrderIcons", Ice::FAIL_LOG);
		team->myZoneBigFlagAnimationState = Ice::GetMemberValue(entry, "myZoneBigFlagAnimationState", Ice::FAIL_LOG);
		team->myZoneSmallFlagAnimationState = Ice::GetMemberValue(entry, "myZoneSmallFlagAnimationState", Ice::FAIL_LOG);
		team->myIconPrefab = Ice::GetMemberValue(entry, "myIconPrefab", Ice::FAIL_LOG);
		team->myIconFlagPrefab = Ice::GetMemberValue(entry, "myIconFlagPrefab", Ice::FAIL_LOG);
		team->myWinScreenBackground = Ice::GetMemberValue(entry, "myWinScreenBackground", Ice::FAIL_LOG);
		team->myIndex = s32(i);
		team->myDefinition = entry;
		if (!definitions->myTeams.Add(team))
		{
			// The failed record is not in myTeams yet, so the destructor would miss it; the
			// records added before it go with the definitions.
			delete team;
			delete definitions;
			return nullptr;
		}
	}
	return definitions;
}

s32 PLCO_TeamDefinitions::GetSide(s32 aTeamId) const
{
	if (aTeamId == myTeam1Id)
		return 0;
	if (aTeamId == myTeam2Id)
		return 1;
	return 2;
}

void PLCO_TeamDefinitions::ClearTables()
{
	for (s32 i = 0; i < myTeams.Count(); ++i)
		std::memset(myTeams[i]->myTable, 0, sizeof(myTeams[i]->myTable));
}

bool PLCO_TeamDefinitions::ReadAllowedTeams(PLCO_TeamPair& aTeamsOut, const Ice* aMission, bool aMultiplayerFlag)
{
	s32 first = locReadTeam(aMission, aMultiplayerFlag ? "myAllowedTeam1" : "myAllowedTeam1SinglePlayer");
	s32 second = locReadTeam(aMission, aMultiplayerFlag ? "myAllowedTeam2" : "myAllowedTeam2SinglePlayer");
	// The two defaults apply independently. A mission naming "NATO" first and nothing second gives
	// 2 and 2.
	aTeamsOut.myFirstTeam = first ? first : 1;
	aTeamsOut.mySecondTeam = second ? second : 2;
	return true;
}

const PLCO_TeamDefinitions::Team* PLCO_TeamDefinitions::GetTeam(s32 anIndex) const
{
	// The unsigned casts let one comparison reject negative indices too: -1 becomes 4294967295,
	// which is beyond the count.
	return u32(anIndex) < u32(myTeams.Count()) ? myTeams[anIndex] : nullptr;
}

PLCO_TeamDefinitions::Team* PLCO_TeamDefinitions::GetTeam(s32 anIndex)
{
	return u32(anIndex) < u32(myTeams.Count()) ? myTeams[anIndex] : nullptr;
}
