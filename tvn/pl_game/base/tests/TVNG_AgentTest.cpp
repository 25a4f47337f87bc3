// The world objects' base levels: map orientations against an independent
// numpy computation (tools/fixtures/orientation_reference.py), shared shapes
// released with the last object, the placed shape's answers, and the team
// rules of agents.

#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_Player.h"
#include "PLG_RecordingPlayer.h"
#include "TVNG_TestAgent.h"
#include "TVNO_CollisionObject_Sphere.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_RecordingDebugRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	struct OrientationCase
	{
		f32 myAngles[3];
		// Row by row: element i is row i / 3, column i % 3, so element 5 is row 1, column 2.
		f32 myElements[9];
	};
	const OrientationCase locOrientationCases[] = {
#include "orientation_cases.inc"
	};

	// A sphere that tells when it goes.
	class CountedSphere : public TVNO_CollisionObject_Sphere
	{
	public:
		CountedSphere(f32 aRadius, s32& aDeleted)
			: TVNO_CollisionObject_Sphere(QC_Vector3f(0.0f, 0.0f, 0.0f), aRadius, 0)
			, myDeleted(aDeleted)
		{
		}
		~CountedSphere() override { ++myDeleted; }

	private:
		// Refers to the test's own counter, which must outlive the sphere because the destructor
		// writes to it. The tests therefore declare the counter before the objects.
		s32& myDeleted;
	};
}

TEST(TVNG_GameObject_Static, OrientationFromMapDegreesMatchesTheReference)
{
	for (const OrientationCase& c : locOrientationCases)
	{
		const QC_Matrix33 m = TVNG_GameObject_Static::OrientationFromDegrees(QC_Vector3f(c.myAngles[0], c.myAngles[1], c.myAngles[2]));
		// The tolerance is tight enough to notice the choice of pi: at a heading of 90 degrees,
		// 3.14 gives a cosine of about 0.0008 where true pi gives 0, some 40 times the margin.
		for (s32 i = 0; i < 9; ++i)
			EXPECT_NEAR(m.m[i / 3][i % 3], c.myElements[i], 2e-5f)
				<< "hpb (" << c.myAngles[0] << ", " << c.myAngles[1] << ", " << c.myAngles[2] << ") element " << i;
	}
}

TEST(TVNG_GameObject_Static, ASharedShapeGoesWithTheLastObject)
{
	s32 deleted = 0;
	CountedSphere* shape = new CountedSphere(2.0f, deleted);
	auto first = std::make_unique<TVNG_GameObject_Static>(shape);
	auto second = std::make_unique<TVNG_GameObject_Static>(shape);
	// Only the two objects count; the raw pointer holds no reference and dangles after the second
	// reset.
	EXPECT_EQ(shape->GetReferenceCount(), 2);
	first.reset();
	EXPECT_EQ(deleted, 0);
	second.reset();
	EXPECT_EQ(deleted, 1);
}

TEST(TVNG_GameObject_Static, ThePlacedShapeAnswersInTheWorld)
{
	s32 deleted = 0;
	TVNG_GameObject_Static object(new CountedSphere(2.0f, deleted));
	object.SetPosition(QC_Vector3f(10.0f, 0.0f, 20.0f));
	// The sphere is centred on its own origin, so this turn must leave the world centre at the
	// position.
	object.SetOrientation(TVNG_GameObject_Static::OrientationFromDegrees(QC_Vector3f(90.0f, 0.0f, 0.0f)));
	EXPECT_FLOAT_EQ(object.GetRadius(), 2.0f);
	EXPECT_FLOAT_EQ(object.GetHeading(), 0.0f);
	EXPECT_EQ(object.GetObjectType(), 0);
	const QC_Vector3f centre = object.GetWorldCentre();
	EXPECT_FLOAT_EQ(centre.x, 10.0f);
	EXPECT_FLOAT_EQ(centre.z, 20.0f);

	QC_Vector3f hit;
	QC_Vector3f normal;
	// The segment runs along x through the centre at x 10. With radius 2 it enters at 10 - 2 = 8,
	// and the normal points back towards the start.
	ASSERT_TRUE(object.IntersectSegment(QC_Vector3f(0.0f, 0.0f, 20.0f), QC_Vector3f(20.0f, 0.0f, 20.0f), hit, normal, 0, nullptr));
	EXPECT_NEAR(hit.x, 8.0f, 1e-4f);
	EXPECT_NEAR(normal.x, -1.0f, 1e-4f);
	// Passes 10 units from the centre, far outside the radius of 2.
	EXPECT_FALSE(object.TouchesSegment(QC_Vector3f(0.0f, 0.0f, 30.0f), QC_Vector3f(20.0f, 0.0f, 30.0f), 0, nullptr));
	// Passes 3 units from the centre: beyond the radius of 2, but within 2 + 1.5 = 3.5, so only
	// the thickness makes it touch.
	EXPECT_TRUE(object.TouchesThickSegment(QC_Vector3f(0.0f, 0.0f, 23.0f), QC_Vector3f(20.0f, 0.0f, 23.0f), 1.5f, 0, nullptr));

	TVNG_GameObject_Static empty(nullptr);
	EXPECT_FLOAT_EQ(empty.GetRadius(), 0.0f);
	// The segment runs straight through the object's position, so only the missing shape can
	// explain the miss.
	EXPECT_FALSE(empty.IntersectSegment(QC_Vector3f(-1.0f, 0.0f, 0.0f), QC_Vector3f(1.0f, 0.0f, 0.0f), hit, normal, 0, nullptr));
	// The first object is still in scope and keeps its sphere alive.
	EXPECT_EQ(deleted, 0);
}

TEST(TVNG_Agent, TeamRules)
{
	PLCO_PlayerInfoTable table;
	table.GetPlayer(0)->myTeam = 1;
	table.GetPlayer(1)->myTeam = 2;
	PLCO_TeamPair teams;
	PLG_RecordingPlayer teamOne(table, 0, teams, -1.0f);
	PLG_RecordingPlayer teamTwo(table, 1, teams, -1.0f);
	PLG_Player teamOneRecord(&teamOne, 0, 0.0f);
	PLG_Player teamTwoRecord(&teamTwo, 0, 0.0f);
	PLG_Player goneRecord(&teamTwo, 0, 0.0f);
	// The record still points to a player of team 2, so a true answer for the agent of team 1 can
	// come only from this flag.
	goneRecord.myDisconnectedFlag = true;

	TVNG_TestAgent neutral(nullptr, QC_Vector3f(0.0f, 0.0f, 0.0f), 7, 0);
	for (s32 team = 0; team <= 2; ++team)
	{
		EXPECT_TRUE(neutral.IsFriendlyTeam(team)) << team;
		EXPECT_FALSE(neutral.IsEnemyTeam(team)) << team;
	}
	EXPECT_TRUE(neutral.IsFriendlyToPlayer(&teamOne));
	EXPECT_TRUE(neutral.IsFriendlyToPlayer(&teamTwo));
	EXPECT_TRUE(neutral.IsNeutral());
	// Ownership makes no exception for team 0, unlike IsFriendlyToPlayer: the player's team 2 is
	// compared with 0 and differs.
	EXPECT_FALSE(neutral.IsOwnedByTeamOf(&teamTwoRecord));

	TVNG_TestAgent one(nullptr, QC_Vector3f(0.0f, 0.0f, 0.0f), 8, 1);
	TVNG_TestAgent two(nullptr, QC_Vector3f(0.0f, 0.0f, 0.0f), 9, 2);
	EXPECT_TRUE(one.IsFriendlyTeam(0));
	EXPECT_FALSE(one.IsEnemyTeam(0));
	EXPECT_FALSE(one.IsFriendlyTeam(2));
	EXPECT_TRUE(one.IsEnemyTeam(2));
	EXPECT_FALSE(one.IsNeutral());
	EXPECT_TRUE(one.IsFriendlyToPlayer(nullptr));
	EXPECT_TRUE(one.IsFriendlyToPlayer(&teamOne));
	EXPECT_FALSE(one.IsFriendlyToPlayer(&teamTwo));
	EXPECT_TRUE(one.IsFriendlyTo(&neutral));
	EXPECT_FALSE(one.IsFriendlyTo(&two));
	EXPECT_TRUE(one.IsOwnedByTeamOf(&teamOneRecord));
	EXPECT_FALSE(one.IsOwnedByTeamOf(&teamTwoRecord));
	for (const TVNG_TestAgent* agent : {&neutral, &one, &two})
	{
		// Both cases return before any team is compared, so the agent's own team makes no
		// difference.
		EXPECT_TRUE(agent->IsOwnedByTeamOf(nullptr));
		EXPECT_TRUE(agent->IsOwnedByTeamOf(&goneRecord));
	}
}

TEST(TVNG_Agent, StartsUnnamedAndCountsItsLineOfSightSwitch)
{
	TVNG_TestAgent agent(nullptr, QC_Vector3f(3.0f, 4.0f, 5.0f), 1234, 1);
	EXPECT_EQ(agent.GetAgentId(), TVNG_Agent::NO_AGENT);
	// The object id is separate from the agent id, which is still unset here.
	EXPECT_EQ(agent.GetId(), 1234);
	EXPECT_FLOAT_EQ(agent.GetPosition()->z, 5.0f);
	EXPECT_FLOAT_EQ(agent.GetTargetPriority(), 10.0f);
	// An agent has no heading of its own; GetHeading passes on the facing.
	agent.SetFacing(1.25f);
	EXPECT_FLOAT_EQ(agent.GetHeading(), 1.25f);

	// The count goes 1, 2, 1, so the flag outlasts the first false and clears only when the second
	// brings the count to 0.
	agent.SetLosFlag(true);
	agent.SetLosFlag(true);
	agent.SetLosFlag(false);
	EXPECT_TRUE(agent.GetLosFlag());
	agent.SetLosFlag(false);
	EXPECT_FALSE(agent.GetLosFlag());
	EXPECT_EQ(agent.GetLosCounter(), 0);
}

TEST(TVNG_GameObject_Static, TheDebugSphereIsTranslucentRedAndOnlyDrawnWithARenderer)
{
	// Without a renderer nothing is drawn, and nothing fails.
	TVNG_GameObject_Static::DrawDebugSphere(QC_Vector3f(1.0f, 2.0f, 3.0f), 4.0f);

	TVNO_RecordingDebugRenderer renderer;
	TVNO_DebugRenderer::SetCurrent(&renderer);
	TVNG_GameObject_Static::DrawDebugSphere(QC_Vector3f(1.0f, 2.0f, 3.0f), 4.0f);
	// Cleared before the checks, since a failed ASSERT leaves the test at once and the global
	// pointer would then outlive the local renderer.
	TVNO_DebugRenderer::SetCurrent(nullptr);
	// Stops the test here if nothing was recorded, before element 0 is read.
	ASSERT_EQ(renderer.myDrawings.size(), 1u);
	const TVNO_RecordingDebugRenderer::Drawing& sphere = renderer.myDrawings[0];
	EXPECT_FALSE(sphere.myBoxFlag);
	EXPECT_EQ(sphere.myCentre, QC_Vector3f(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(sphere.myRadius, 4.0f);
	// The default colour 0x80FF0000 gives 0x80, or 128, between clear and opaque.
	const u32 alpha = sphere.myColour >> 24;
	EXPECT_GT(alpha, 0u);
	EXPECT_LT(alpha, 255u);
	EXPECT_EQ(sphere.myColour & 0x00FFFFFFu, 0x00FF0000u);
}
