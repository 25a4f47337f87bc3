// Domination on a game of the harbor mission (the demo data's mode: fifteen
// minutes, one minute of overtime, a total-domination factor of 1; 240 ticks
// a team): total domination, the win by ticks and the tie at time-out.
#include "TVNG_ModeDomination.h"

#include "PLG_GameTestSupport.h"
#include "PLG_TickBalance.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"

#include <algorithm>

namespace
{
	// Steps the mode by hand on a clock the test moves itself, and judges it by its state and by
	// the lines slot 0's player recorded. SetUp builds the game and puts that player on team 1,
	// then each test starts the game logic and the game time, in that order, before Play runs any
	// update. Command points change hands through SetOwner alone, so no units are needed.
	class TVNG_ModeDominationTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			// Persistence reads its game time from the same clock that Play advances.
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			QI_Time::ourCurrentTime = 10.0f;
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myPlayer = &JoinWithLines(0);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myPlayer, 1, false, false));
			myMode = dynamic_cast<TVNG_ModeDomination*>(myGame->GetGameMode());
			ASSERT_NE(myMode, nullptr);
		}
		// Runs the mode's update for aSeconds of 0.25 s frames, or until the
		// match is over.
		void Play(f32 aSeconds)
		{
			// 0.25 has an exact binary form, so the sum does not drift: Play(2.0f) is exactly
			// eight updates.
			for (f32 t = 0.0f; t < aSeconds && !myMode->IsGameOver(); t += 0.25f)
			{
				QI_Time::ourElapsedTime = 0.25f;
				QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
				myMode->Update();
			}
		}
		s32 Count(const std::string& aLine) const
		{
			return static_cast<s32>(std::count(myPlayer->myLines.begin(), myPlayer->myLines.end(), "[slot 0] " + aLine));
		}

		PLG_RecordingPlayer* myPlayer = nullptr;
		TVNG_ModeDomination* myMode = nullptr;
	};

	TEST_F(TVNG_ModeDominationTest, ATeamThatTakesEveryPointIsToldOnceAndWinsWhenItHoldsEveryTick)
	{
		TVNG_CommandPointContainer* points = myGame->GetCommandPoints();
		ASSERT_NE(points, nullptr);
		for (const char* name : { "cpWarehouse", "cpBreakwater" })
			ASSERT_TRUE(points->AddCommandPoint(static_cast<s32>(QC_HashString(name)), name, QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0, "")) << myLog.Joined();
		ASSERT_TRUE(myMode->StartGameLogic());
		ASSERT_TRUE(myMode->StartGameTime());
		Play(2.0f);
		EXPECT_EQ(Count("SetGameModeData_Int(8, 2)"), 0);
		// One point of two is not total domination, so the message must still be missing after
		// this.
		points->GetCommandPoint(0)->SetOwner(2);
		Play(2.0f);
		EXPECT_EQ(Count("SetGameModeData_Int(8, 2)"), 0);
		EXPECT_FALSE(myMode->WasFlawlessVictory());
		points->GetCommandPoint(1)->SetOwner(2);
		// Only the log is cleared; the player's lines stay, so the counts below cover the whole
		// match.
		myLog.Clear();
		// Both points at the total-domination weight: four ticks a second.
		Play(90.0f);
		EXPECT_EQ(Count("SetGameModeData_Int(8, 2)"), 1);
		// The argument counts from zero: 1 asks for team 2.
		EXPECT_EQ(myMode->GetTeamCommandPoints(1), 2);
		EXPECT_TRUE(myMode->WasFlawlessVictory());
		EXPECT_EQ(myMode->GetTeam2Ticks(), myMode->GetTickBalance()->GetTotalTicks());
		EXPECT_EQ(myMode->GetWinner(), 2);
		EXPECT_EQ(myMode->GetGameState(), TVNG_GameMode::STATE_OVER);
		EXPECT_EQ(Count("TeamWins(2, 2)"), 1);
		EXPECT_EQ(myLog.CountContaining("Game over. Winner: 1"), 1) << myLog.Joined();
	}

	TEST_F(TVNG_ModeDominationTest, ATieAtTimeOutGoesIntoOvertimeOnceAndATieAfterItToTheLot)
	{
		ASSERT_TRUE(myMode->StartGameLogic());
		ASSERT_TRUE(myMode->StartGameTime());
		// Without command points neither side gains an advantage. 899 s stops just short of the
		// 900 s limit, the next 2 s cross it, and 55 more reach 956 s, still inside the overtime
		// that ends at 960.
		Play(899.0f);
		EXPECT_FALSE(myMode->IsGameOver());
		EXPECT_EQ(Count("SetGameModeData_Int(11, 0)"), 0);
		Play(2.0f);
		EXPECT_FALSE(myMode->IsGameOver());
		EXPECT_EQ(Count("SetGameModeData_Int(11, 0)"), 1);
		EXPECT_GT(myMode->GetRemainingTime(), 55.0f);
		Play(55.0f);
		EXPECT_FALSE(myMode->IsGameOver());
		Play(10.0f);
		EXPECT_TRUE(myMode->IsGameOver());
		EXPECT_EQ(Count("SetGameModeData_Int(11, 0)"), 1);
		// The lot may fall on either team, so both winners are accepted.
		EXPECT_TRUE(myMode->GetWinner() == 1 || myMode->GetWinner() == 2) << myMode->GetWinner();
		EXPECT_EQ(Count("SetGameModeData_Int(8, 1)") + Count("SetGameModeData_Int(8, 2)"), 0);
	}
}
