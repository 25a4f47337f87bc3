// Assault on a game of the harbor mission with three command points made by
// the test (capture orders 0, 1 and 2): the two rounds played case by case,
// the reset and the pause between them, and the saved state.
#include "TVNG_ModeAssault.h"

#include "TVNG_ModeTestSupport.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
	// The points in their capture order.
	const char* const locAssaultPoints[] = { "cpTowCentre", "cpWarehouse", "cpBreakwater" };

	class TVNG_ModeAssaultTest : public TVNG_ModeTest<TVNG_ModeAssault>
	{
	protected:
		void SetUp() override
		{
			TVNG_ModeTest::SetUp();
			StartMatch();
		}
		void StartMatch()
		{
			MakeMatch("Assault");
			mySecond = &JoinWithLines(2);
			ASSERT_TRUE(myGame->PlayerJoinTeam(mySecond, 2, false, false));
			AddPoints({ locAssaultPoints[0], locAssaultPoints[1], locAssaultPoints[2] });
			ASSERT_TRUE(myMode->StartGameLogic());
			myMode->InitDeploymentZones();
			ASSERT_TRUE(myMode->InitCommandPoints());
			ASSERT_TRUE(myMode->StartGameTime());
		}
		TVNG_CommandPoint* Point(s32 anIndex) const { return myGame->GetCommandPoints()->FindCommandPoint(Id(locAssaultPoints[anIndex])); }
		// The lines of aPlayer that announce point anIndex as aKind / aState.
		static s32 Objectives(const PLG_RecordingPlayer& aPlayer, s32 anIndex, s32 aKind, s32 aState)
		{
			const std::string start = "SetObjective(" + std::to_string(u32(Id(locAssaultPoints[anIndex]))) + ",";
			const std::string end = ", " + std::to_string(aKind) + ", " + std::to_string(aState) + ")";
			s32 count = 0;
			for (const std::string& line : aPlayer.myLines)
			{
				const bool startFlag = line.find(start) != std::string::npos;
				const bool endFlag = line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
				count += startFlag && endFlag ? 1 : 0;
			}
			return count;
		}
		s32 TargetIndex() const
		{
			for (s32 i = 0; i < 3; ++i)
			{
				if (myMode->GetTarget() == Point(i))
					return i;
			}
			return -1;
		}
		// The attacker takes the target aRoundTime seconds after aRoundStart;
		// the capture is checked: the next point opens, the taken one closes,
		// and both teams hear of the new target one update later.
		void Capture(f32 aRoundStart, f32 aRoundTime, s32 anAttacker, PLG_RecordingPlayer& anAttackingPlayer)
		{
			Play(aRoundStart + aRoundTime - 0.25f - QI_Time::ourCurrentTime);
			const s32 taken = TargetIndex();
			ASSERT_GE(taken, 0);
			const s32 round = myMode->GetRoundState() == TVNG_ModeAssault::ROUND_FIRST ? 1 : 2;
			const s32 before = myMode->GetRoundTimes(round).Count();
			Point(taken)->SetOwner(anAttacker);
			Play(0.25f);
			EXPECT_EQ(Point(taken)->GetTeam(), anAttacker);
			if (myMode->IsGameOver() || myMode->GetRoundState() != (round == 1 ? TVNG_ModeAssault::ROUND_FIRST : TVNG_ModeAssault::ROUND_SECOND))
				return;
			EXPECT_EQ(myMode->GetRoundTimes(round).Count(), before + 1);
			const s32 next = TargetIndex();
			if (next <= taken)
				return;
			EXPECT_FALSE(Point(taken)->IsActive() || Point(taken)->IsCapturable());
			EXPECT_TRUE(Point(next)->IsActive() && Point(next)->IsCapturable());
			const s32 announced = Objectives(anAttackingPlayer, next, TVNG_ModeAssault::OBJECTIVE_CURRENT, TVNG_ModeAssault::OBJECTIVE_ATTACK);
			Play(0.25f);
			EXPECT_EQ(Objectives(anAttackingPlayer, next, TVNG_ModeAssault::OBJECTIVE_CURRENT, TVNG_ModeAssault::OBJECTIVE_ATTACK), announced + 1);
		}

		PLG_RecordingPlayer* mySecond = nullptr;
	};

	// Each case plays a whole match: the second team's captures in the first
	// round and the first team's in the second, at seconds after each round's
	// first update.
	struct AssaultCase
	{
		const char* myName;
		// Seconds the mode is paused right after its clock starts.
		f32 myHoldAtStart;
		std::vector<f32> myRound1;
		std::vector<f32> myRound2;
		// A third player joins the second team during the pause.
		bool myJoinDuringPauseFlag;
		s32 myWinner;
		// The first team's captures counted in the end.
		s32 myRound2Captures;
		bool myFlawlessFlag;
	};

	TEST_F(TVNG_ModeAssaultTest, TwoRoundsPlayCaseByCase)
	{
		const AssaultCase cases[] = {
			{ "the first team takes as many points sooner and wins at once", 0.0f, { 5.0f, 10.0f, 15.0f }, { 4.0f, 8.0f, 12.0f }, false, 1, 3, false },
			{ "nobody takes a point: the second team wins at the time-out", 0.0f, {}, {}, true, 2, 0, false },
			{ "the first team's only capture wins a flawless victory", 0.0f, {}, { 3.0f }, false, 1, 1, true },
			{ "fewer points: the second team wins when the second round runs out", 0.0f, { 5.0f, 10.0f }, { 5.0f }, false, 2, 1, false },
			// The first round's clock ran 10 s before its first update, so the
			// second round leaves time to take all three later than the second
			// team did: no win, the first point is the target again and counts
			// once more.
			{ "holding every point without a win makes the first point count again", 10.0f, { 5.0f, 10.0f, 15.0f }, { 5.0f, 10.0f, 20.0f }, false, 1, 4, false },
		};
		for (const AssaultCase& row : cases)
		{
			SCOPED_TRACE(row.myName);
			if (&row != &cases[0])
				StartMatch();
			// First round: the first team holds every point, only the first
			// one is open.
			ASSERT_EQ(myMode->GetRoundState(), TVNG_ModeAssault::ROUND_FIRST);
			const f32 clockStart = QI_Time::ourCurrentTime;
			if (row.myHoldAtStart > 0.0f)
			{
				myMode->SetPaused(true);
				Play(row.myHoldAtStart);
				myMode->SetPaused(false);
			}
			Play(0.25f);
			const f32 round1Start = QI_Time::ourCurrentTime;
			for (s32 i = 0; i < 3; ++i)
			{
				EXPECT_EQ(Point(i)->GetTeam(), 1) << i;
				EXPECT_EQ(Point(i)->IsActive(), i == 0) << i;
			}
			for (f32 at : row.myRound1)
				Capture(round1Start, at, 2, *mySecond);
			if (row.myRound1.size() < 3)
				Play(clockStart + myMode->myMaxGameLength + 0.25f - QI_Time::ourCurrentTime);

			// The round is over in the update of its end; the reset hands every
			// point to the second team, the lowest one open, spawners off.
			ASSERT_EQ(myMode->GetRoundState(), TVNG_ModeAssault::ROUND_PAUSE);
			const f32 round1End = QI_Time::ourCurrentTime;
			const QC_GrowingArray<f32>& round1 = myMode->GetRoundTimes(1);
			ASSERT_EQ(round1.Count(), s32(row.myRound1.size()) + 1);
			EXPECT_FLOAT_EQ(round1[0], round1End - clockStart);
			EXPECT_FLOAT_EQ(myMode->GetFirstRoundDuration(), round1End - clockStart);
			for (s32 i = 0; i < s32(row.myRound1.size()); ++i)
				EXPECT_NEAR(round1[i + 1], row.myRound1[size_t(i)], 0.01f);
			for (s32 i = 0; i < 3; ++i)
			{
				EXPECT_EQ(Point(i)->GetTeam(), 2) << i;
				EXPECT_EQ(Point(i)->IsActive() && Point(i)->IsCapturable(), i == 0) << i;
			}
			EXPECT_TRUE(myGame->AreSpawnersDisabled());
			EXPECT_EQ(myMode->GetTarget(), nullptr);
			EXPECT_GE(Count(*myFirst, "[slot 0] SetGameModeData_Int(10, 2)"), 1);

			// The pause: 20 s, then the second round as long as the first.
			PLG_RecordingPlayer* late = nullptr;
			if (row.myJoinDuringPauseFlag)
			{
				late = &JoinWithLines(4);
				EXPECT_TRUE(myGame->PlayerJoinTeam(late, 2, false, false));
				EXPECT_EQ(Count(*late, "[slot 4] SetGameModeData_Int(10, 2)"), 1);
			}
			Play(TVNG_ModeAssault::ourPauseLength);
			EXPECT_EQ(myMode->GetRoundState(), TVNG_ModeAssault::ROUND_PAUSE);
			Play(0.25f);
			ASSERT_EQ(myMode->GetRoundState(), TVNG_ModeAssault::ROUND_SECOND);
			EXPECT_FLOAT_EQ(myMode->GetRoundEndTime() - QI_Time::ourCurrentTime, myMode->GetFirstRoundDuration());
			Play(0.25f);
			EXPECT_FALSE(myGame->AreSpawnersDisabled());
			const f32 round2Start = QI_Time::ourCurrentTime;
			for (f32 at : row.myRound2)
				Capture(round2Start, at, 1, *myFirst);
			Play(myMode->GetRoundEndTime() + 0.25f - QI_Time::ourCurrentTime);

			ASSERT_TRUE(myMode->IsGameOver());
			EXPECT_EQ(myMode->GetRoundState(), TVNG_ModeAssault::ROUND_OVER);
			EXPECT_EQ(myMode->GetWinner(), row.myWinner);
			EXPECT_EQ(myMode->GetRoundTimes(2).Count(), row.myRound2Captures + 1);
			EXPECT_EQ(myMode->WasFlawlessVictory(), row.myFlawlessFlag);
			if (row.myWinner == 2)
			{
				EXPECT_NEAR(myMode->GetRoundTimes(2)[0], myMode->GetFirstRoundDuration(), 0.3f);
			}
			EXPECT_EQ(Count(*myFirst, "[slot 0] TeamWins(" + std::to_string(row.myWinner) + ", 2)"), 1);
			if (late)
			{
				// Joined in the pause: no objective then.
				EXPECT_EQ(Objectives(*late, 0, TVNG_ModeAssault::OBJECTIVE_CURRENT, TVNG_ModeAssault::OBJECTIVE_ATTACK), 0);
			}
		}
	}

	// A match saved in its second round goes on after the load with the
	// rounds' results and its target.
	TEST_F(TVNG_ModeAssaultTest, ASavedSecondRoundGoesOnAfterTheLoad)
	{
		Play(0.25f);
		const f32 start = QI_Time::ourCurrentTime;
		for (f32 at : { 5.0f, 10.0f, 15.0f })
			Capture(start, at, 2, *mySecond);
		Play(TVNG_ModeAssault::ourPauseLength + 1.0f);
		Point(0)->SetOwner(1);
		Play(0.5f);
		ASSERT_EQ(myMode->GetRoundTimes(2).Count(), 1);
		const std::vector<f32> round1(myMode->GetRoundTimes(1).begin(), myMode->GetRoundTimes(1).end());
		const f32 endTime = myMode->GetRoundEndTime();
		const std::string path = SaveToFile();
		ASSERT_FALSE(path.empty()) << myLog.Joined();

		myGame.reset();
		ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
		PLG_Game::Setup setup;
		setup.myMission = &myMission;
		setup.myGameModeMaker = [this](const Ice* aModeList) {
			myMode = new TVNG_ModeAssault(Ice::GetMember(aModeList, "Assault", Ice::FAIL_SILENT));
			return myMode;
		};
		myGame.reset(PLG_Game::Create(setup));
		ASSERT_NE(myGame, nullptr);
		ASSERT_TRUE(myGame->CreateGameMode()) << myLog.Joined();
		ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
		EXPECT_EQ(myMode->GetRoundState(), TVNG_ModeAssault::ROUND_SECOND);
		EXPECT_EQ(myMode->GetRoundTimes(2).Count(), 1);
		EXPECT_EQ(std::vector<f32>(myMode->GetRoundTimes(1).begin(), myMode->GetRoundTimes(1).end()), round1);
		EXPECT_FLOAT_EQ(myMode->GetRoundEndTime(), endTime);
		EXPECT_EQ(myMode->GetTarget(), Point(1));
	}

	// Saved round times that no match can hold are refused with a log line.
	TEST_F(TVNG_ModeAssaultTest, SavedRoundTimesOutsideAMatchAreRefused)
	{
		struct Row
		{
			const char* myType;
			s32 myRound;
			f32 myTime;
			bool myTakenFlag;
		};
		const Row rows[] = {
			{ "TVNG_ModeAssault::myRoundTimes", 1, 12.5f, true },
			{ "TVNG_ModeAssault::myRoundTimes", 2, 0.0f, true },
			{ "TVNG_ModeAssault::myRoundTimes", 3, 12.5f, false },
			{ "TVNG_ModeAssault::myRoundTimes", 1, -1.0f, false },
			{ "TVNG_ModeAssault::myRoundTimes", 2, std::numeric_limits<f32>::quiet_NaN(), false },
			{ "TVNG_ModeAssault::myOther", 1, 1.0f, false },
		};
		for (const Row& row : rows)
		{
			PLCO_PersistentDynamicMember member(row.myType, 1);
			member.AddIntParameter("round", row.myRound);
			member.AddFloatParameter("time", row.myTime);
			myLog.Clear();
			EXPECT_EQ(myMode->CreateDynamicMember(member), row.myTakenFlag) << row.myRound << " " << row.myTime;
			EXPECT_EQ(myLog.Contains("TVNG_ModeAssault::CreateDynamicMember()"), !row.myTakenFlag) << row.myRound;
		}
		EXPECT_EQ(myMode->GetRoundTimes(1).Count(), 1);
		EXPECT_EQ(myMode->GetRoundTimes(2).Count(), 1);
	}
}
