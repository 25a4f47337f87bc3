// Team deathmatch on a game of the harbor mission (the demo data's mode: one
// minute): the command points go off at the first update and stay off, and
// at the end time the leading team wins.
#include "TVNG_ModeTDM.h"

#include "PLG_GameTestSupport.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"

#include <algorithm>

namespace
{
	class TVNG_ModeTDMTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			MakeMatch();
		}
		// A new match whose first team's player is in slot 0.
		void MakeMatch()
		{
			QI_Time::ourCurrentTime = 10.0f;
			myGame.reset();
			PLG_Game::Setup setup;
			setup.myMission = &myMission;
			setup.myGameModeMaker = [this](const Ice* aModeList) {
				myMode = new TVNG_ModeTDM(Ice::GetMember(aModeList, "TeamDeathmatch", Ice::FAIL_SILENT));
				return myMode;
			};
			myGame.reset(PLG_Game::Create(setup));
			ASSERT_NE(myGame, nullptr);
			ASSERT_TRUE(myGame->CreateGameMode()) << myLog.Joined();
			myFirst = &JoinWithLines(0);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myFirst, 1, false, false));
		}
		void Play(f32 aSeconds)
		{
			for (f32 t = 0.0f; t < aSeconds && !myMode->IsGameOver(); t += 0.25f)
			{
				QI_Time::ourElapsedTime = 0.25f;
				QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
				myMode->Update();
			}
		}
		static s32 Count(const PLG_RecordingPlayer& aPlayer, const std::string& aLine)
		{
			return static_cast<s32>(std::count(aPlayer.myLines.begin(), aPlayer.myLines.end(), aLine));
		}

		PLG_RecordingPlayer* myFirst = nullptr;
		TVNG_ModeTDM* myMode = nullptr;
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
			MakeMatch();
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
