#include "PL_CAI_PositionSetup.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
	typedef std::vector<std::pair<s32, s32>> PositionPairs;

	struct LookupCase
	{
		const char* myName;
		s32 myStance;
		s32 myMode;
		s32 myKind;
		s32 mySituation;
		s32 myTarget;
		PositionPairs myPairs;
		s32 myFinal;
	};

	// Each row names the table row the lookup must find.
	const LookupCase locLookupCases[] = {
		// Stance 2, its last row (kind 1 against target kind 3): the holding
		// pairs depend on the mode.
		{ "stance 2 row 6 in TeamDeathmatch", 2, PL_CAI_PositionSetup::MODE_TEAM_DEATHMATCH, 1, 0, 3, { {1, 0}, {1, 2} }, 4 },
		{ "stance 2 row 6 in Domination", 2, PL_CAI_PositionSetup::MODE_DOMINATION, 1, 0, 3, { {1, 0}, {1, 2} }, 4 },
		{ "stance 2 row 6 in Assault", 2, PL_CAI_PositionSetup::MODE_ASSAULT, 1, 0, 3, { {1, 0}, {1, 0}, {1, 2} }, 4 },
		{ "stance 2 row 6 without a known mode", 2, PL_CAI_PositionSetup::MODE_NONE, 1, 0, 3, { {1, 0}, {1, 0}, {1, 2} }, 4 },
		// Stance 2, row 1 (kind 0 against target 1): one more pair in the
		// attacking modes.
		{ "stance 2 row 1 in TugOfWar", 2, PL_CAI_PositionSetup::MODE_TUG_OF_WAR, 0, 0, 1, { {1, 0}, {1, 0}, {1, 2} }, 4 },
		{ "stance 2 row 1 in Domination", 2, PL_CAI_PositionSetup::MODE_DOMINATION, 0, 0, 1, { {1, 0}, {1, 2} }, 4 },
		// Stance 1, situation 1, target 5: its own row 4 before the common
		// rows 4 and 5.
		{ "stance 1 row 4", 1, PL_CAI_PositionSetup::MODE_DOMINATION, 3, 1, 5, { {1, 0}, {1, 1} }, 4 },
		// Stance 0: kinds 1 and 2 have rows of their own, others fall to
		// the rows for every kind.
		{ "stance 0 row 3", 0, PL_CAI_PositionSetup::MODE_DOMINATION, 2, 0, 4, { {1, 2} }, 4 },
		{ "stance 0 row 6", 0, PL_CAI_PositionSetup::MODE_DOMINATION, 4, 1, 5, { {2, 0}, {1, 1} }, 4 },
		// Situation 2 always finds the first common row.
		{ "situation 2 in stance 0", 0, PL_CAI_PositionSetup::MODE_ASSAULT, 2, 2, 5, { {2, 3} }, 4 },
		{ "situation 2 in stance 2", 2, PL_CAI_PositionSetup::MODE_ASSAULT, 0, 2, 0, { {2, 3} }, 4 },
		// Situation 1, target 2: a row naming the target (common row 6)
		// wins over the earlier row for every target (common row 2).
		{ "stance 1, situation 1, target 2", 1, PL_CAI_PositionSetup::MODE_DOMINATION, 0, 1, 2, { {1, 0}, {1, 1}, {1, 0} }, 1 },
		// A stance of its own (5) has the common rows only: row 9 serves
		// every target in situation 0.
		{ "stance 5, situation 0, target 3", 5, PL_CAI_PositionSetup::MODE_DOMINATION, 0, 0, 3, { {1, 0}, {1, 2} }, 4 },
		// A situation no rule has: the last rule.
		{ "an unknown situation", 5, PL_CAI_PositionSetup::MODE_DOMINATION, 0, 7, 3, { {1, 0}, {1, 2} }, 4 },
	};
}

TEST(PL_CAI_PositionSetupTest, TheLookupFindsTheRowOfTheStanceModeAndSituation)
{
	for (const LookupCase& test : locLookupCases)
	{
		PL_CAI_PositionSetup table;
		table.Build(test.myStance, test.myMode);
		const PL_CAI_PositionSetup::Rule* rule = table.Lookup(test.myKind, test.mySituation, test.myTarget);
		ASSERT_NE(rule, nullptr) << test.myName;
		EXPECT_EQ(rule->myPairs, test.myPairs) << test.myName;
		EXPECT_EQ(rule->myFinalValue, test.myFinal) << test.myName;
	}
}

TEST(PL_CAI_PositionSetupTest, EachStanceHasItsRowsBeforeTheNineCommonOnes)
{
	const std::pair<s32, size_t> counts[] = { {0, 6 + 9}, {1, 4 + 9}, {2, 6 + 9}, {3, 9} };
	for (const std::pair<s32, size_t>& count : counts)
	{
		PL_CAI_PositionSetup table;
		table.Build(count.first, PL_CAI_PositionSetup::MODE_DOMINATION);
		ASSERT_EQ(table.GetRules().size(), count.second) << "stance " << count.first;
		// The common rows close with the rule for every target in
		// situation 0, final value 4; rows 5 to 8 end with 1.
		const std::vector<PL_CAI_PositionSetup::Rule>& rules = table.GetRules();
		EXPECT_EQ(rules.back().myTargets, std::vector<s32>{ PL_CAI_PositionSetup::ALL_TARGETS });
		for (size_t row = rules.size() - 5; row < rules.size() - 1; ++row)
			EXPECT_EQ(rules[row].myFinalValue, 1) << "stance " << count.first << " common row " << row;
	}
}
