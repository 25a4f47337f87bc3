/*
 * Loads the starting unit names once, in the constructor, into one list per team, and resolves
 * them against a unit type set at each request. Since only names are kept, one object can serve
 * whichever set the caller passes.
 */
#include "PLCO_StartingUnitSet.h"

#include "Ice.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"

// A team index selects an entry of myNames, so the array must grow together with the team names.
static_assert(s32(PLCO_StartingUnitSet::NUM_TEAMS) == s32(PLCO_NUM_TEAM_NAMES), "one list per team name");

PLCO_StartingUnitSet::PLCO_StartingUnitSet(const char* aFileName)
{
	for (QC_GrowingArray<QC_Str<char>>& names : myNames)
		names.Init(LIST_CAPACITY, LIST_GROW_STEP);
	// The file is local to the constructor, which is why the names are stored as copies and not as
	// pointers into it.
	IceOwner file(aFileName ? Ice::Create(aFileName) : nullptr);
	const Ice* lists = Ice::GetMember(file, "myStartingUnits.myUnitLists", Ice::FAIL_LOG);
	const u32 count = Ice::GetNumMembers(lists, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(lists, i);
		QC_GrowingArray<QC_Str<char>>& names = myNames[PLCO_GetTeamIndex(Ice::GetMemberValue(entry, "myTeam", Ice::FAIL_LOG))];
		const Ice* units = Ice::GetMember(entry, "myUnits", Ice::FAIL_LOG);
		const u32 unitCount = Ice::GetNumMembers(units, true);
		for (u32 j = 0; j < unitCount; ++j)
		{
			const char* name = Ice::GetValue(Ice::GetMemberAtIndex(units, j));
			names.Add(QC_Str<char>(name));
		}
	}
}

const QC_GrowingArray<QC_Str<char>>* PLCO_StartingUnitSet::GetNames(s32 aTeam) const
{
	// The unsigned cast makes one comparison cover both ends: -1 becomes 4294967295 and fails it.
	return u32(aTeam) < u32(NUM_TEAMS) ? &myNames[aTeam] : nullptr;
}

void PLCO_StartingUnitSet::GetStartingUnits(s32 aTeam, QC_GrowingArray<PLCO_UnitType*>& aTypesOut, const PLCO_UnitTypeSet& aSet) const
{
	const QC_GrowingArray<QC_Str<char>>* names = GetNames(aTeam);
	if (!names)
	{
		QC_ERROR("PLCO_StartingUnitSet::GetStartingUnits: Error! team index %d has no starting units", aTeam);
		return;
	}
	aTypesOut.Init(aTypesOut.Count() + names->Count(), 1);
	for (s32 i = 0; i < names->Count(); ++i)
	{
		const char* name = (*names)[i];
		// A name the set lacks leaves no gap, so positions in aTypesOut can differ from those in
		// the name list.
		if (PLCO_UnitType* type = aSet.GetUnitTypeByName(name))
			aTypesOut.Add(type);
		else
			QC_ERROR("PLCO_StartingUnitSet::GetStartingUnits: Error! unit with name '%s' does not exist", name);
	}
}
