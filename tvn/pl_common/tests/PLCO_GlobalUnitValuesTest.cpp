/*
 * Loads global unit values from a data file through the Create factory and checks the members it
 * gives, the zeros of those the data lacks, and the null result for a file name that is absent or
 * null.
 */
#include "PLCO_GlobalUnitValues.h"

#include "PLCO_UnitDataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class PLCO_GlobalUnitValuesTest : public PLCO_UnitData::Fixture
	{
	};
}

TEST_F(PLCO_GlobalUnitValuesTest, TheMembersAreReadAndTheMissingOnesAreZero)
{
	std::unique_ptr<PLCO_GlobalUnitValues> values(PLCO_GlobalUnitValues::Create("units.ice"));
	ASSERT_NE(values, nullptr);
	EXPECT_FLOAT_EQ(values->myHealthMultiplier, 1.0f);
	EXPECT_FLOAT_EQ(values->myFormationRadiusVariation, 0.5f);
	EXPECT_EQ(values->myUnloadingMaxDistance, 75);
	EXPECT_FLOAT_EQ(values->myRepairOwnStandardUnitMultiplier, 0.125f);
	EXPECT_EQ(values->myScoreMultiplier, 0.0f);
	EXPECT_EQ(values->myUnloadingTime, 0);
	// A count of one also rules out a repeated report.
	EXPECT_EQ(CountLines("Missing in units.ice: GLOBAL_UnitScoreMultiplier"), 1) << AllLines();
	EXPECT_EQ(PLCO_GlobalUnitValues::Create("absent.ice"), nullptr);
	EXPECT_EQ(PLCO_GlobalUnitValues::Create(nullptr), nullptr);
}
