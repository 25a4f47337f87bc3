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
#include <cstdio>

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
			AddPoints(someNames);
			ASSERT_TRUE(myMode->StartGameLogic());
			myMode->InitDeploymentZones();
			ASSERT_TRUE(myMode->StartGameTime());
		}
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

// The game tells the mode of a team change and of a player who has loaded:
// the player who leaves a team has its objectives withdrawn and learns
// those of its new team; a loaded player learns the time left twice in the
// mode's start data and once more with the start of the running game logic.
TEST_F(TVNG_ModeTOWTest, ATeamChangeWithdrawsTheOldTeamsObjectivesAndALoadedPlayerLearnsTheTimeLeft)
{
	MakeLine({ "cpTowWest1", "cpTowCentre", "cpTowEast1" });
	Point("cpTowCentre")->SetOwner(2);
	Play(0.25f);
	// Team 2 attacks the point of order 1, which team 1 defends.
	const std::string west = std::to_string(u32(Id("cpTowWest1")));
	const std::string centre = std::to_string(u32(Id("cpTowCentre")));
	mySecond->myLines.clear();
	ASSERT_TRUE(myGame->PlayerJoinTeam(mySecond, 1, false, false));
	auto lines = [this](const std::string& aPoint, const char* aTail) {
		return TVNG_ModeTest::Count(*mySecond, "[slot 2] SetObjective(" + aPoint + ", 0, false, -1, 0, 0, 0, " + aTail + ")");
	};
	EXPECT_EQ(lines(west, "5, 2"), 1);
	EXPECT_EQ(lines(centre, "5, 3"), 1);
	EXPECT_EQ(lines(west, "3, 3"), 1);

	EXPECT_EQ(lines(centre, "3, 2"), 1);

	PLG_RecordingPlayer& late = JoinWithLines(4);
	char timeLeft[32];
	std::snprintf(timeLeft, sizeof(timeLeft), "%g", static_cast<double>(myMode->myTimeLeft));
	EXPECT_EQ(TVNG_ModeTest::Count(late, std::string("[slot 4] SetGameModeData_Float(1, ") + timeLeft + ")"), 3);
	EXPECT_EQ(TVNG_ModeTest::Count(late, "[slot 4] StartGameLogic()"), 1);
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
