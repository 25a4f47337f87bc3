// Team deathmatch on a game of the harbor mission (the demo data's mode: one
// minute): the command points go off at the first update and stay off, and
// at the end time the leading team wins.
#include "TVNG_ModeTDM.h"

#include "TVNG_ModeTestSupport.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"

namespace
{
	class TVNG_ModeTDMTest : public TVNG_ModeTest<TVNG_ModeTDM>
	{
	protected:
		void SetUp() override
		{
			TVNG_ModeTest::SetUp();
			MakeMatch("TeamDeathmatch");
		}
	};

	TEST_F(TVNG_ModeTDMTest, TheCommandPointsGoOffAtTheFirstUpdateAndStayOff)
	{
		TVNG_CommandPointContainer* points = myGame->GetCommandPoints();
		ASSERT_NE(points, nullptr);
		const s32 id = static_cast<s32>(QC_HashString("cpWarehouse"));
		ASSERT_TRUE(points->AddCommandPoint(id, "cpWarehouse", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0, "")) << myLog.Joined();
		ASSERT_TRUE(points->GetCommandPoint(0)->IsActive());
		ASSERT_TRUE(myMode->StartGameLogic());
		Play(5.0f);
		const std::string off = "[slot 0] SetCommandPointActive(" + std::to_string(id) + ", false)";
		EXPECT_EQ(Count(*myFirst, off), 2);
		EXPECT_EQ(Count(*myFirst, "[slot 0] SetCommandPointCapturable(" + std::to_string(id) + ", false)"), 1);
		EXPECT_FALSE(points->GetCommandPoint(0)->IsActive());
		EXPECT_FALSE(points->GetCommandPoint(0)->IsCapturable());
		EXPECT_FALSE(myMode->IsGameOver());
	}

	// At the end time the leading team wins: the first on equal scores, the
	// second when the first has no player left. The time left then runs
	// below zero by the time past the end.
	TEST_F(TVNG_ModeTDMTest, AtTheEndTimeTheLeadingTeamWins)
	{
		struct Case
		{
			const char* myName;
			bool myFirstTeamLeavesFlag;
			s32 myWinner;
		};
		const Case cases[] = {
			{ "equal scores", false, 1 },
			{ "first team empty", true, 2 },
		};
		for (const Case& c : cases)
		{
			SCOPED_TRACE(c.myName);
			MakeMatch("TeamDeathmatch");
			PLG_RecordingPlayer& second = JoinWithLines(2);
			ASSERT_TRUE(myGame->PlayerJoinTeam(&second, 2, false, false));
			ASSERT_TRUE(myMode->StartGameLogic());
			EXPECT_FLOAT_EQ(myMode->GetEndTime(), QI_Time::ourCurrentTime + 60.0f);
			if (c.myFirstTeamLeavesFlag)
			{
				myGame->GetPlayers().RemovePlayer(myFirst, false, "Requested Exit");
				(void)myGame->GetPlayers().CheckPlayerStatus();
			}
			Play(59.5f);
			EXPECT_FALSE(myMode->IsGameOver());
			Play(1.0f);
			EXPECT_TRUE(myMode->IsGameOver());
			EXPECT_EQ(myMode->GetWinner(), c.myWinner);
			EXPECT_EQ(Count(second, "[slot 2] TeamWins(" + std::to_string(c.myWinner) + ", 2)"), 1);
			EXPECT_LT(myMode->myTimeLeft, 0.0f);
		}
	}
}
