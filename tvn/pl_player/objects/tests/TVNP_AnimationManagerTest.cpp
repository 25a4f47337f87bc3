// The infantry animation tables of the demo data, the action table and the
// posture transitions.
#include "TVNP_AnimationManager.h"

#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Runs in order on one array: the lookup while it is empty, a load that fills it, a check of the
// entries by posture and index, then two loads that must fail without adding to it.
TEST(TVNP_AnimationManager, TheDemoTableGivesEachPostureItsEntriesAndUnknownActions12)
{
	LogCapture log;
	PLCO_DemoHarborMission harbor;
	ASSERT_TRUE(harbor.Load()) << log.Joined();
	QC_GrowingArray<TVNP_AnimationSet*> sets;
	(void)sets.Init(1, 1);
	// With no set loaded the lookup gives null, so this has to come before the first Init.
	EXPECT_EQ(TVNP_AnimationManager::FindAnimationTable(sets), nullptr);
	ASSERT_TRUE(TVNP_AnimationManager::Init(sets, "playstate/animationtables.ice")) << log.Joined();
	const TVNP_AnimationSet* set = TVNP_AnimationManager::FindAnimationTable(sets);
	ASSERT_NE(set, nullptr);
	struct Row
	{
		s32 myPosture;
		s32 myIndex;
		s32 myAction;
		const char* myMoving;
		const char* myStanding;
	};
	// An entry without an action is the empty one (11); "fire" in lower case
	// is no action: names compare by their hashes.
	const Row rows[] = { { 0, 0, 0, "WALK", "STND" }, { 0, 1, 8, "WALK", "STND" }, { 0, 2, 9, "STND", "STND" }, { 0, 3, 11, "WALK", "STND" },
		{ 1, 0, 0, "WALK", "CRCH" }, { 1, 1, 9, "CRCH", "CRCH" }, { 2, 0, 0, "WALK", "PRON" }, { 2, 1, 12, "WALK", "PRON" } };
	// One count for each posture. 4 + 2 + 2 is the eight rows above, so no expected entry goes
	// unchecked; the last posture has none. A further posture needs a count here, or the loop
	// reads past the end.
	const s32 counts[] = { 4, 2, 2, 0 };
	for (s32 posture = 0; posture < TVNP_AnimationSet::NUM_POSTURES; ++posture)
		EXPECT_EQ(set->myEntries[size_t(posture)].Count(), counts[posture]) << posture;
	for (const Row& row : rows)
	{
		const TVNP_AnimationEntry& entry = set->myEntries[size_t(row.myPosture)][row.myIndex];
		EXPECT_EQ(entry.myAction, row.myAction) << row.myMoving;
		EXPECT_EQ(entry.myMovingAnimation, row.myMoving);
		EXPECT_EQ(entry.myNotMovingAnimation, row.myStanding);
	}
	// A file that does not load, and one without the member.
	EXPECT_FALSE(TVNP_AnimationManager::Init(sets, "playstate/none.ice"));
	EXPECT_TRUE(log.Contains("Could not load animation table playstate/none.ice")) << log.Joined();
	EXPECT_FALSE(TVNP_AnimationManager::Init(sets, "playstate/teams.ice"));
	EXPECT_TRUE(log.Contains("Could not find member AnimationTable in animation table file playstate/teams.ice")) << log.Joined();
	// Neither failed load added a set: the one from the first Init is still alone.
	EXPECT_EQ(sets.Count(), 1);
	sets.DeleteAll();
}

TEST(TVNP_AnimationManager, PostureChangesHaveTheirNamesAndEveryOtherPairStands)
{
	// Rows are the current posture, columns the target: from 0 to 2 is STTP, back from 2 to 0 is
	// PRTS. From 1 to 0 gives STND, the same as no change.
	const char* const expected[3][3] = {
		{ "STND", "STTC", "STTP" },
		{ "STND", "STND", "CRTP" },
		{ "PRTS", "PRTC", "STND" },
	};
	for (s32 current = 0; current < 3; ++current)
	{
		for (s32 target = 0; target < 3; ++target)
			EXPECT_STREQ(TVNP_AnimationManager::GetPostureTransitionName(current, target), expected[current][target]) << current << target;
	}
	// The longer name has its own index although it begins with the other one.
	EXPECT_EQ(TVNP_AnimationManager::GetActionIndex("NO_ACTION_SMOOTH"), 10);
	EXPECT_EQ(TVNP_AnimationManager::GetActionIndex("NO_ACTION"), 0);
}
