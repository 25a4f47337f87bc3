// PLCO_StartingUnitSet: per team (team index 0..8 of PLCO_GetTeamIndex), the
// names of the unit types a player starts a match with, read from
// "startingunits.ice" ("myStartingUnits.myUnitLists": entries of "myTeam"
// and a "myUnits" list of names) and turned into the unit types of the
// current unit type set on request.
//
// The player profile holds one, read when the profile is constructed. The
// names are copies; the types handed out belong to the set. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class PLCO_UnitType;
class PLCO_UnitTypeSet;

class PLCO_StartingUnitSet
{
public:
	enum : s32
	{
		NUM_TEAMS = 9,
		LIST_CAPACITY = 10,
		LIST_GROW_STEP = 1,
	};

	static constexpr const char* ourFileName = "startingunits.ice";

	// Reads aFileName; a file that does not load leaves every list empty.
	// Entries naming no team (or an unknown one) file their units under
	// team 0; entries of one team accumulate in file order, duplicates kept.
	explicit PLCO_StartingUnitSet(const char* aFileName = ourFileName);
	PLCO_StartingUnitSet(const PLCO_StartingUnitSet&) = delete;
	PLCO_StartingUnitSet& operator=(const PLCO_StartingUnitSet&) = delete;

	// Appends to aTypesOut (expected empty) the type of each name of team
	// aTeam that aSet holds, in order; a name the set lacks is logged and
	// skipped. A team outside 0..8 is logged and gives nothing.
	void GetStartingUnits(s32 aTeam, QC_GrowingArray<PLCO_UnitType*>& aTypesOut, const PLCO_UnitTypeSet& aSet) const;

	// The names of team aTeam; null outside 0..8.
	const QC_GrowingArray<QC_Str<char>>* GetNames(s32 aTeam) const;

private:
	QC_GrowingArray<QC_Str<char>> myNames[NUM_TEAMS];
};
