/*
 * Reads "startingunits.ice" from the fixture folder and checks the unit names filed under each
 * team, first from the set itself and then through a profile that loads it. The last test turns
 * the names into unit types, which needs more objects built in order: game settings, mission
 * information, global unit values and the unit type set. Names are kept as written when the file
 * is read; whether a type of that name exists matters only in GetStartingUnits.
 */
#include "PLCO_StartingUnitSet.h"

#include "PLCO_GlobalUnitValues.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_Profile.h"
#include "PLCO_UnitDataTestSupport.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	class PLCO_StartingUnitSetTest : public PLCO_UnitData::Fixture
	{
	protected:
		// Copies the names to a vector so that whole lists can be compared at once. Null gives an
		// empty vector too, so a test that must tell a missing list from an empty one has to look
		// at the pointer itself.
		std::vector<std::string> Names(const QC_GrowingArray<QC_Str<char>>* someNames)
		{
			std::vector<std::string> names;
			for (s32 i = 0; someNames && i < someNames->Count(); ++i)
				names.push_back((*someNames)[i].GetText());
			return names;
		}
	};
}

TEST_F(PLCO_StartingUnitSetTest, EntriesOfOneTeamAccumulateAndUnknownTeamsFileUnderNeutral)
{
	const PLCO_StartingUnitSet starting("startingunits.ice");
	typedef std::vector<std::string> Names_;
	EXPECT_EQ(Names(starting.GetNames(3)), (Names_{"ussrTank", "rifles", "tank"}));
	EXPECT_EQ(Names(starting.GetNames(1)), (Names_{"tank", "tank", "ghost", "rifles"}));
	// A misspelt team and an entry without one.
	EXPECT_EQ(Names(starting.GetNames(0)), (Names_{"statue", "limitedJeep"}));
	EXPECT_EQ(Names(starting.GetNames(2)), Names_{});
	EXPECT_EQ(starting.GetNames(9), nullptr);

	// A file that is not there still gives an object with an empty list for each team. The loop
	// uses the pointers without a test for null, which holds for indexes below NUM_TEAMS.
	const PLCO_StartingUnitSet none("absent.ice");
	for (s32 team = 0; team < PLCO_StartingUnitSet::NUM_TEAMS; ++team)
		EXPECT_EQ(none.GetNames(team)->Count(), 0);
}

TEST_F(PLCO_StartingUnitSetTest, AProfileReadsTheStartingUnitsOfTheWorkingFolderWhenItIsMade)
{
	const PLCO_Profile profile(nullptr);
	const PLCO_StartingUnitSet& starting = profile.GetStartingUnits();
	typedef std::vector<std::string> Names_;
	EXPECT_EQ(Names(starting.GetNames(3)), (Names_{"ussrTank", "rifles", "tank"}));
	EXPECT_EQ(Names(starting.GetNames(1)), (Names_{"tank", "tank", "ghost", "rifles"}));
	EXPECT_EQ(Names(starting.GetNames(0)), (Names_{"statue", "limitedJeep"}));
}

TEST_F(PLCO_StartingUnitSetTest, StartingUnitsAreTheSetsTypesInOrderWithUnknownNamesSkipped)
{
	TVNO_GameSetup settings;
	PLCO_MissionInfo mission(&settings);
	ASSERT_TRUE(mission.Init("mission_plain.ice", nullptr, nullptr, "")) << AllLines();
	std::unique_ptr<PLCO_GlobalUnitValues> globals(PLCO_GlobalUnitValues::Create("units.ice"));
	PLCO_UnitTypeSet* set = PLCO_UnitTypeSet::Create(&mission, nullptr, globals.get(), true);
	ASSERT_NE(set, nullptr) << AllLines();

	const PLCO_StartingUnitSet starting("startingunits.ice");
	QC_GrowingArray<PLCO_UnitType*> types;
	// Team 1 names "tank", "tank", "ghost" and "rifles". The repeated name gives the same type
	// twice, the unknown one is logged and leaves no gap, so three entries remain.
	starting.GetStartingUnits(1, types, *set);
	ASSERT_EQ(types.Count(), 3);
	EXPECT_EQ(types[0], set->GetUnitTypeByName("tank"));
	EXPECT_EQ(types[1], types[0]);
	EXPECT_EQ(types[2], set->GetUnitTypeByName("rifles"));
	EXPECT_EQ(CountLines("PLCO_StartingUnitSet::GetStartingUnits: Error! unit with name 'ghost' does not exist"), 1) << AllLines();

	QC_GrowingArray<PLCO_UnitType*> empty;
	starting.GetStartingUnits(2, empty, *set);
	EXPECT_EQ(empty.Count(), 0);
	starting.GetStartingUnits(12, empty, *set);
	EXPECT_EQ(empty.Count(), 0);
	EXPECT_EQ(CountLines("team index 12 has no starting units"), 1);
	// The set is released by hand while the mission and the global values it was created with
	// still live; those go at the end of the scope.
	PLCO_UnitTypeSet::Destroy(set);
}
