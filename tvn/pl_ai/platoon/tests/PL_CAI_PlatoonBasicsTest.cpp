// The platoon's own numbers: ids, the danger-point merge, the kept ratio,
// the values read from the AI file and the Idle state it starts with.
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_State_Idle.h"

#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_PlatoonFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	// The platoons here get neither post lists nor a game wrapper, so the tests look at the
	// platoon's own values and static helpers, not at commands.
	class PL_CAI_PlatoonBasicsTest : public PL_CAI_PlatoonFixture
	{
	protected:
		void SetUp() override
		{
			// The values written here are the ones the Init test expects to find again in the
			// platoon; change both together.
			WriteMinimalBotFiles({ { "myPlatoonEngageSucessProbability", "0.75" }, { "myFitnessMaxValue", "3" }, { "myPlatoonDeviationWillingness", "0.5" } },
				{ { "NearConstants", { { "myAttackFitnessDistanceNormalisationValue", "250" }, { "myDefendFitnessDistanceNormalisationValue", "120" } } },
					{ "Advanced", { { "myRallyAreaWidth", "40" }, { "myReactionTimeToEnemyMovement", "7" } } } });
			// A failed ASSERT inside MakeCommander only leaves that function; this wrapper makes
			// SetUp stop as well.
			ASSERT_NO_FATAL_FAILURE(MakeCommander());
		}

		std::unique_ptr<PL_CAI_Platoon> Make()
		{
			return std::unique_ptr<PL_CAI_Platoon>(PL_CAI_Platoon::Create(myCommander->GetData(), myCommander->GetAIFile(), nullptr, nullptr));
		}
	};
}

TEST_F(PL_CAI_PlatoonBasicsTest, IdsCountFromTheResetAndSkip1000)
{
	// The counter is shared by all platoons of the process, so the test first clears what earlier
	// ones used.
	PL_CAI_Platoon::ResetIdCounter();
	// The platoon is a temporary, gone at the end of the statement, and the next one still gets 1:
	// ids of destroyed platoons are not handed out again.
	EXPECT_EQ(Make()->GetId(), 0);
	EXPECT_EQ(Make()->GetId(), 1);
	// A platoon whose Init fails (no commander data) takes its id too.
	EXPECT_EQ(PL_CAI_Platoon::Create(nullptr, myCommander->GetAIFile(), nullptr, nullptr), nullptr);
	// 0 and 1 went to the two platoons above and 2 to the failed one.
	EXPECT_EQ(PL_CAI_Platoon::GetNextId(), 3);
	// Each Make uses up one id, so the loop ends with 999 as the next.
	while (PL_CAI_Platoon::GetNextId() < 999)
		(void)Make();
	EXPECT_EQ(Make()->GetId(), 999);
	EXPECT_EQ(Make()->GetId(), 1001);
	EXPECT_EQ(Make()->GetId(), 1002);
	PL_CAI_Platoon::ResetIdCounter();
	EXPECT_EQ(Make()->GetId(), 0);
}

TEST_F(PL_CAI_PlatoonBasicsTest, InitReadsTheAIFileAndStartsIdleWithoutAMission)
{
	std::unique_ptr<PL_CAI_Platoon> platoon = Make();
	ASSERT_NE(platoon, nullptr);
	EXPECT_TRUE(platoon->IsActive());
	EXPECT_EQ(platoon->GetMissionId(), -1);
	// Differs from the mission id of -1 above, so the two do not match on a new platoon.
	EXPECT_EQ(platoon->myStateMissionId, -2);
	EXPECT_FLOAT_EQ(platoon->myPlatoonEngageSucessProbability, 0.75f);
	EXPECT_FLOAT_EQ(platoon->myFitnessMaxValue, 3.0f);
	EXPECT_FLOAT_EQ(platoon->myPlatoonDeviationWillingness, 0.5f);
	EXPECT_FLOAT_EQ(platoon->myAttackFitnessDistanceNormalisationValue, 250.0f);
	EXPECT_FLOAT_EQ(platoon->myDefendFitnessDistanceNormalisationValue, 120.0f);
	EXPECT_FLOAT_EQ(platoon->myRallyAreaWidth, 40.0f);
	EXPECT_FLOAT_EQ(platoon->myReactionTimeToEnemyMovement, 7.0f);
	// Both spacings and the influence resolution below are not among the values SetUp passes in.
	EXPECT_FLOAT_EQ(platoon->myFormationColumnSpacing, 10.0f);
	EXPECT_FLOAT_EQ(platoon->myFormationRowSpacing, 10.0f);
	EXPECT_EQ(platoon->myInfluenceResolution, 64);
	ASSERT_NE(platoon->GetWatchGrid(), nullptr);

	PL_CAI_Platoon_State* state = platoon->GetState();
	ASSERT_NE(dynamic_cast<PL_CAI_Platoon_State_Idle*>(state), nullptr);
	EXPECT_TRUE(state->myIdleMark);
	EXPECT_EQ(state->GetKind(), PL_CAI_Platoon_State::KIND_IDLE);
	EXPECT_EQ(state->UpdateState(), 0);
	EXPECT_TRUE(state->IsPositionInArea(12.0f, 900.0f));
	EXPECT_EQ(state->myZoneId, -1);
	EXPECT_EQ(state->myTargetUnitId, -1);
	EXPECT_EQ(state->myTargetSubAreaIndex, -1);
	EXPECT_FLOAT_EQ(state->myReferenceValue, -1.0f);
	EXPECT_FLOAT_EQ(state->myMissionPosition[0], -1000.0f);
}

TEST_F(PL_CAI_PlatoonBasicsTest, TheRatioIgnoresADropOfLessThanThreeHundredths)
{
	struct Case
	{
		f32 myPrevious;
		f32 myNew;
		f32 myKept;
	};
	// 0.48 is a drop of 0.02 and 1.975 one of 0.025, so the old ratio stays; 0.46 drops by 0.04
	// and is taken. A rise is taken at once.
	const Case cases[] = {
		{ 0.50f, 0.48f, 0.50f },
		{ 0.50f, 0.46f, 0.46f },
		{ 0.50f, 0.60f, 0.60f },
		{ 0.50f, 0.50f, 0.50f },
		{ 0.0f, 0.0f, 0.0f },
		{ 2.0f, 1.975f, 2.0f },
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(PL_CAI_Platoon::KeepRatio(c.myPrevious, c.myNew), c.myKept) << c.myPrevious << " -> " << c.myNew;
}

TEST_F(PL_CAI_PlatoonBasicsTest, DangerPointsOfTheSameClassesMergeWhenCloseEnough)
{
	// Two radius-10 points merge below 2 sqrt(200) - 20 = 8.2843.
	struct Case
	{
		f32 myDistance;
		u8 mySecondClasses;
		bool myMergedFlag;
	};
	// The limit lies where the joined radius squared reaches 10 * 10 + 10 * 10 = 200: at 8.27 it
	// is 14.135 squared, about 199.8, at 8.29 it is 14.145 squared, about 200.1. The last case is
	// close enough but has other classes.
	const Case cases[] = {
		{ 0.0f, 2, true },
		{ 5.0f, 2, true },
		{ 8.27f, 2, true },
		{ 8.29f, 2, false },
		{ 20.0f, 2, false },
		{ 5.0f, 3, false },
	};
	for (const Case& c : cases)
	{
		std::vector<PL_CAI_Platoon::DangerPoint> points(2);
		points[0] = { 100.0f, 50.0f, 10.0f, 2, true };
		points[1] = { 100.0f + c.myDistance, 50.0f, 10.0f, c.mySecondClasses, true };
		PL_CAI_Platoon::MergeDangerPoints(points);
		EXPECT_TRUE(points[0].myAliveFlag);
		// A merged point stays in the vector with its flag cleared, so readers have to test the
		// flag and not the size.
		EXPECT_EQ(!points[1].myAliveFlag, c.myMergedFlag) << c.myDistance;
		if (!c.myMergedFlag)
			continue;
		// At distance 5 the circles span x 90 to 110 and 95 to 115; the one around both spans 90
		// to 115, so its radius is 12.5 and its centre 102.5.
		EXPECT_FLOAT_EQ(points[0].myRadius, (20.0f + c.myDistance) * 0.5f) << c.myDistance;
		// The circle around both: its centre halfway.
		EXPECT_NEAR(points[0].myX, 100.0f + c.myDistance * 0.5f, 1e-4f) << c.myDistance;
		EXPECT_FLOAT_EQ(points[0].myZ, 50.0f);
	}
}

TEST_F(PL_CAI_PlatoonBasicsTest, ADangerPointInsideAnotherIsDroppedOrTakesTheBiggerCircle)
{
	// A small circle inside a big one: the big one stays, whichever comes
	// first; merges go on until a pass merges nothing.
	std::vector<PL_CAI_Platoon::DangerPoint> points(2);
	// The small circle reaches from -5 to 15, well within -40 to 40, so the big one needs no
	// growth.
	points[0] = { 0.0f, 0.0f, 40.0f, 1, true };
	points[1] = { 5.0f, 0.0f, 10.0f, 1, true };
	PL_CAI_Platoon::MergeDangerPoints(points);
	EXPECT_FALSE(points[1].myAliveFlag);
	EXPECT_FLOAT_EQ(points[0].myX, 0.0f);
	EXPECT_FLOAT_EQ(points[0].myRadius, 40.0f);

	// The same pair swapped: index 0 survives again, but now it has to take over the centre and
	// radius of the point it absorbs.
	points[0] = { 5.0f, 0.0f, 10.0f, 1, true };
	points[1] = { 0.0f, 0.0f, 40.0f, 1, true };
	PL_CAI_Platoon::MergeDangerPoints(points);
	EXPECT_FALSE(points[1].myAliveFlag);
	EXPECT_FLOAT_EQ(points[0].myX, 0.0f);
	EXPECT_FLOAT_EQ(points[0].myRadius, 40.0f);

	// A chain: the first merge makes a circle that reaches the third.
	std::vector<PL_CAI_Platoon::DangerPoint> chain(3);
	// The first two join to radius (20 + 8) / 2 = 14 around x 4. The third is then 10 away and the
	// joined radius would be 17, whose square 289 is below 196 + 100 = 296. From the first point
	// alone it is 14 away, too far to merge.
	chain[0] = { 0.0f, 0.0f, 10.0f, 4, true };
	chain[1] = { 8.0f, 0.0f, 10.0f, 4, true };
	chain[2] = { 14.0f, 0.0f, 10.0f, 4, true };
	PL_CAI_Platoon::MergeDangerPoints(chain);
	EXPECT_TRUE(chain[0].myAliveFlag);
	EXPECT_FALSE(chain[1].myAliveFlag);
	EXPECT_FALSE(chain[2].myAliveFlag);
}
