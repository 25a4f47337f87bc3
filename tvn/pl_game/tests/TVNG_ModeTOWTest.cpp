// Tug-of-war on a game of the harbor mission with a line of command points
// made by the test (orders from the first team's end to the second's):
// the front's moves, the balance, breakthrough and the end-time rule.
#include "TVNG_ModeTOW.h"

#include "TVNG_ModeTestSupport.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "PLG_Player.h"
#include "PLG_Spawner.h"

#include <cmath>

namespace
{
	class TVNG_ModeTOWTest : public TVNG_ModeTest<TVNG_ModeTOW>
	{
	protected:
		void SetUp() override
		{
			TVNG_ModeTest::SetUp();
			MakeMatch("TugOfWar");
			mySecond = &JoinWithLines(2);
			ASSERT_TRUE(myGame->PlayerJoinTeam(mySecond, 2, false, false));
		}
		// The points of the harbor's tug-of-war line named, in order from
		// the first team's end; each takes the order its definition gives.
		void MakeLine(std::initializer_list<const char*> someNames)
		{
			TVNG_CommandPointContainer* points = myGame->GetCommandPoints();
			for (const char* name : someNames)
				ASSERT_TRUE(points->AddCommandPoint(Id(name), name, QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0, "")) << myLog.Joined();
			ASSERT_TRUE(myMode->StartGameLogic());
			myMode->InitDeploymentZones();
			ASSERT_TRUE(myMode->StartGameTime());
		}
		static s32 Id(const char* aName) { return static_cast<s32>(QC_HashString(aName)); }
		TVNG_CommandPoint* Point(const char* aName) const { return myGame->GetCommandPoints()->FindCommandPoint(Id(aName)); }
		s32 Count(const std::string& aLine) const { return TVNG_ModeTest::Count(*myFirst, "[slot 0] " + aLine); }

		PLG_RecordingPlayer* mySecond = nullptr;
	};

	TEST_F(TVNG_ModeTOWTest, TakingTheCentreOfFiveMovesTheFrontAndShowsTwoToThree)
	{
		MakeLine({ "cpTowWest2", "cpTowWest1", "cpTowCentre", "cpTowEast1", "cpTowEast2" });
		ASSERT_EQ(myMode->GetFront(), Point("cpTowCentre"));
		EXPECT_FALSE(Point("cpTowWest1")->IsActive());
		Point("cpTowCentre")->SetOwner(2);
		Play(0.25f);
		EXPECT_EQ(myMode->GetFront(), Point("cpTowWest1"));
		EXPECT_EQ(myMode->GetSecondPoint(), Point("cpTowCentre"));
		EXPECT_EQ(Point("cpTowWest1")->GetTeam(), 1);
		EXPECT_TRUE(Point("cpTowWest1")->IsActive() && Point("cpTowWest1")->IsCapturable());
		EXPECT_EQ(Count("UpdateBalanceFactor(0.4)"), 1);
		EXPECT_EQ(myMode->GetCurrentWinner(), 2);
		// The first team neutralises the centre: the pair collapses onto
		// the first team's point.
		Point("cpTowCentre")->SetOwner(0);
		Play(0.25f);
		EXPECT_EQ(myMode->GetFront(), Point("cpTowCentre"));
		EXPECT_EQ(myMode->GetSecondPoint(), nullptr);
		EXPECT_FALSE(myMode->IsGameOver());
	}

	// Breakthrough ends the match at once for the team that left the line;
	// it is flawless when the other team never pushed.
	TEST_F(TVNG_ModeTOWTest, ATeamThatTakesTheEnemysLastPointWinsByBreakthrough)
	{
		MakeLine({ "cpTowWest2", "cpTowWest1", "cpTowCentre", "cpTowEast1", "cpTowEast2" });
		// Each of the first team's points is first neutralised, then taken.
		Point("cpTowCentre")->SetOwner(2);
		Play(0.25f);
		for (const char* name : { "cpTowWest1", "cpTowWest2" })
		{
			ASSERT_EQ(myMode->GetFront(), Point(name));
			for (s32 team : { 0, 2 })
			{
				ASSERT_FALSE(myMode->IsGameOver()) << name;
				Point(name)->SetOwner(team);
				Play(0.25f);
			}
		}
		EXPECT_TRUE(myMode->IsGameOver());
		EXPECT_TRUE(myMode->IsBreakthrough());
		EXPECT_EQ(myMode->GetWinner(), 2);
		EXPECT_EQ(myMode->GetEndOrder(), 2);
		EXPECT_TRUE(myMode->WasFlawlessVictory());
		EXPECT_EQ(Count("TeamWins(2, 2)"), 1);
	}

	TEST_F(TVNG_ModeTOWTest, AtTheEndTimeTheFrontsSideDecidesAndOnTheCentreTheMatchRunsOnWhileEven)
	{
		MakeLine({ "cpTowWest1", "cpTowCentre", "cpTowEast1" });
		Play(myMode->myMaxGameLength + 5.0f);
		EXPECT_FALSE(myMode->IsGameOver());
		EXPECT_EQ(myMode->GetEndOrder(), 0);
		Point("cpTowCentre")->SetOwner(1);
		Play(0.5f);
		EXPECT_TRUE(myMode->IsGameOver());
		EXPECT_EQ(myMode->GetWinner(), 1);
		EXPECT_FALSE(myMode->WasFlawlessVictory());
	}
}

TEST_F(TVNG_ModeTOWTest, DroppedUnitsFaceTheFirstActiveCommandPoint)
{
	PLG_Spawner& spawner = myGame->GetPlayers().GetSlot(0)->GetSpawner();
	(void)spawner.SetSpawnPosition(500.0f, 0.0f, 600.0f);
	// Before the line exists the drops face the map middle.
	EXPECT_NEAR(spawner.GetDropHeading(), std::atan2(268.0f, 168.0f), 1e-5f);
	// The test's line lies on the origin.
	MakeLine({ "cpTowWest1", "cpTowCentre", "cpTowEast1" });
	EXPECT_NEAR(spawner.GetDropHeading(), std::atan2(-500.0f, -600.0f), 1e-5f);
}
