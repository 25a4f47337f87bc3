// The objective and end-of-match functions of tvn.game: objectives reach
// the player they name and refuse bad texts before anything is sent; the
// script's end of the game tells every player and ends the game mode; a
// named winner, a failed mission and the game mode's pause.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "QC_Hash.h"

namespace
{
	// Script expressions are evaluated to text and compared whole, and the tests then look at the
	// lines the players recorded or at the state of the game behind them. The script counts
	// players from 1 and the slots count from 0, so the script's player 2 is Player(1) here.
	// Recorded lines add up over a test until ClearLines, so the order of calls and checks
	// matters. StartGame has to come before the expressions that need a game, and a test that
	// calls it again must fetch the game's objects anew.
	class TVNG_QPycObjectivesTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		// Sums over all the players, so a call that went to the wrong one is noticed too.
		s32 Lines() const
		{
			s32 count = 0;
			for (const std::unique_ptr<TVNG_ScriptTestPlayer>& player : myScriptPlayers)
				count += static_cast<s32>(player->myLines.size());
			return count;
		}
	};

	TEST_F(TVNG_QPycObjectivesTest, AnObjectiveReachesItsPlayerAndBadTextsAreRefusedBeforeAnythingIsSent)
	{
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		const TVNG_ScriptCase refused[] = {
			{"SetObjective(9, 'bridge', 3, 0, -1, Vector3(), 'primary', 'new')", "Exception: Player 9 not valid"},
			{"SetObjective(1, 'bridge', 3, 0, -1, Vector3(), 'tertiary', 'new')", "Exception: Objective not valid."},
			{"SetObjective(1, 'bridge', 3, 0, -1, Vector3(), 'primary', 'done')", "Exception: State not valid."},
			{"UpdateObjective(1, 'bridge', 'pier', 2, 0, -1, Vector3(), 'main')", "Exception: tvng.UpdateObjective: Objective not valid."},
			{"RemoveSubObjectiveMarker(11, 'bridge', 0, 0)", "Exception: Player 11 not valid"},
		};
		ExpectCases(refused);
		// Has to stand before the accepted calls, which add lines of their own.
		EXPECT_EQ(Lines(), 0);

		// The players receive the names as hashes, so the expected lines carry the hash in
		// decimal.
		const std::string bridge = std::to_string(QC_HashString("bridge"));
		const std::string pier = std::to_string(QC_HashString("pier"));
		// The texts arrive as numbers with the state ahead of the kind: 'secondary', 'new' ends
		// the line with 3, 1 and 'primary', 'removed' with 5, 0. UpdateObjective passes no state
		// and ends with the 0 of 'primary'.
		const TVNG_ScriptCase sent[] = {
			{"SetObjective(2, 'bridge', 3, 0, 7, Vector3(1.0, 2.0, 3.0), 'secondary', 'new')", "True"},
			{"SetObjective(2, 'bridge', 3, 1, -1, Vector3(), 'primary', 'removed')", "True"},
			{"UpdateObjective(2, 'bridge', 'pier', 2, 0, -1, Vector3(4.0, 5.0, 6.0), 'primary')", "True"},
			{"AddSubObjectiveMarker(2, 'pier', 5, 1.0, 2.0, 3.0), RemoveSubObjectiveMarker(2, 'pier', 0, 1)", "(True, True)"},
		};
		ExpectCases(sent);
		// Four expressions leave five lines, because the last one makes two calls. The vectors are
		// compared in order, so the order of sending is checked as well.
		const std::vector<std::string> expected = {
			"[slot 1] SetObjective(" + bridge + ", 3, false, 7, 1, 2, 3, 3, 1)",
			"[slot 1] SetObjective(" + bridge + ", 3, true, -1, 0, 0, 0, 5, 0)",
			"[slot 1] UpdateObjective(" + bridge + ", " + pier + ", 2, false, -1, 4, 5, 6, 0)",
			"[slot 1] AddSubObjectiveMarker(" + pier + ", 5, 1, 2, 3)",
			"[slot 1] RemoveSubObjectiveMarker(" + pier + ", 0, true)",
		};
		EXPECT_EQ(Player(1).myLines, expected);
		EXPECT_EQ(Lines(), 5) << "only the named player hears of its objectives";

		// What the player answers is the result; a marker without room and a
		// refused removal raise.
		Player(1).myResult = false;
		EXPECT_EQ(Text("SetObjective(2, 'bridge', 3, 0, -1, Vector3(), 'primary', 'completed')"), "False");
		EXPECT_EQ(Text("AddSubObjectiveMarker(2, 'pier', 5, 1.0, 2.0, 3.0)"), "Exception: No room for more objctive markers in this objective.");
		EXPECT_EQ(Text("RemoveSubObjectiveMarker(2, 'pier', 4, 0)"), "Exception: Could not remove sub objective with index 4.");
		Player(1).myResult = true;
	}

	// Player 2's objective goes first, so the count of 0 shows that it was left out and the later
	// 1 can only come from player 1.
	TEST_F(TVNG_QPycObjectivesTest, InSinglePlayerOnlyPlayerOnesObjectivesEnterTheStatistics)
	{
		ASSERT_TRUE(StartGame(true)) << myLog.Joined();
		const PLG_StatisticsReporter& statistics = myGame->GetStatisticsReporter();
		ASSERT_EQ(Text("SetObjective(2, 'pier', 1, 1, -1, Vector3(), 'primary', 'new')"), "True");
		EXPECT_EQ(statistics.GetRunningObjectives().Count(), 0);
		ASSERT_EQ(Text("SetObjective(1, 'bridge', 1, 1, -1, Vector3(), 'primary', 'new')"), "True");
		ASSERT_EQ(statistics.GetRunningObjectives().Count(), 1);
		// Delivery does not depend on the statistics: both players got their own call.
		EXPECT_EQ(Player(0).Count("SetObjective("), 1);
		EXPECT_EQ(Player(1).Count("SetObjective("), 1);
	}

	TEST_F(TVNG_QPycObjectivesTest, EndGameTellsEveryPlayerAndEndsTheGameModeWithItsCurrentWinner)
	{
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		TVNG_GameMode& mode = *myGame->GetGameMode();
		ASSERT_EQ(Text("EndGame()"), "True");
		for (u32 slot = 0; slot < 3; ++slot)
		{
			TVNG_ScriptTestPlayer& player = Player(slot);
			EXPECT_EQ(player.Count("SetGameModeData_Int(2, 2)"), 1) << slot;
			// One end of the game gives three score lines for each player, so an end carried out
			// twice would show as six.
			EXPECT_EQ(player.Count("SetScoreAtGameEnd("), 3) << slot;
			// The base mode has no leader: no winner.
			EXPECT_EQ(player.Count("TeamWins(0, 2)"), 1) << slot;
			// TeamWins has to be the last line, after the state and the scores.
			EXPECT_EQ(player.myLines.back(), "[slot " + std::to_string(slot) + "] TeamWins(0, 2)");
		}
		EXPECT_EQ(mode.GetGameState(), 3);
		EXPECT_TRUE(mode.IsGameOver());

		// Once the match is over a second end keeps the winner the mode has.
		ClearLines();
		ASSERT_EQ(Text("EndGame(2)"), "True");
		EXPECT_EQ(Player(1).Count("TeamWins(2, 2)"), 1);
		// The players were just told that 2 won, yet the mode still holds 0, so the two can differ
		// after the first end.
		EXPECT_EQ(mode.GetWinner(), 0);
	}

	TEST_F(TVNG_QPycObjectivesTest, ANamedWinnerAFailedMissionAndThePauseReachTheGameMode)
	{
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		TVNG_GameMode& mode = *myGame->GetGameMode();
		ASSERT_EQ(Text("SetGameModePauseState(1)"), "True");
		// The pause is kept in the mode and also sent to the players, as the value 1 under the
		// number 6.
		EXPECT_TRUE(mode.myHoldFlag);
		EXPECT_EQ(Player(2).Count("SetGameModeData_Int(6, 1)"), 1);
		ASSERT_EQ(Text("SetGameModePauseState(0), SetDomTotalDominationFactor(3)"), "(True, True)");
		EXPECT_FALSE(mode.myHoldFlag);

		ASSERT_EQ(Text("MissionCompleted(2)"), "True");
		EXPECT_TRUE(mode.IsGameOver());
		// The match was still running, so the named winner is stored, unlike with a second end of
		// the game.
		EXPECT_EQ(mode.GetWinner(), 2);
		EXPECT_EQ(mode.GetGameOverReason(), 1);

		// A failed multiplayer mission has no winner.
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		ASSERT_EQ(Text("MissionFailed()"), "True");
		// The reference taken above belongs to the earlier game, so the mode is fetched again.
		EXPECT_TRUE(myGame->GetGameMode()->IsGameOver());
		EXPECT_EQ(myGame->GetGameMode()->GetWinner(), 0);

		// Without a game three of the functions raise, while MissionCompleted answers False and
		// leaves its reason in the log.
		myGame.reset();
		const TVNG_ScriptCase noGame[] = {
			{"CompleteMedal('harborHero')", "Exception: tvng.TVNG_CompleteMedal: No game loaded."},
			{"EndGame(1)", "Exception: tvng.TVNG_EndGame: No game loaded."},
			{"SetDomTotalDominationFactor(2)", "Exception: tvng.TVNG_SetDomTotalDominationFactor: No game loaded."},
			{"MissionCompleted(1)", "False"},
		};
		ExpectCases(noGame);
		EXPECT_TRUE(myLog.Contains("PyError(server): tvng.MissionCompleted() - SetWinningTeam failed."));
	}

	TEST_F(TVNG_QPycObjectivesTest, AMedalOfTheCampaignMissionIsMarkedEarnedByItsPlaceAndOthersAreRefused)
	{
		// The mission's campaign item lists two medals.
		PLCO_Campaign::Item item;
		item.myMedals.Init(3, 3);
		for (const char* name : {"harborSurvivor", "harborHero"})
		{
			TVNO_Medal medal;
			medal.myId = static_cast<s32>(QC_HashString(name));
			(void)item.myMedals.Add(medal);
		}
		// Set before StartGame so that the game starts with the item. The item is a local of this
		// test, and the pointer is cleared again before the second start.
		myCampaignItem = &item;
		ASSERT_TRUE(StartGame(true)) << myLog.Joined();
		const TVNO_StatsManager& stats = *myGame->GetStatsManager();
		EXPECT_EQ(Text("CompleteMedal('harborHero')"), "True");
		// The place in the list counts: harborHero was added second, so place 1 is earned and
		// place 0 stays open.
		EXPECT_FALSE(stats.IsSPMedalCompleted(0));
		EXPECT_TRUE(stats.IsSPMedalCompleted(1));
		EXPECT_EQ(Text("CompleteMedal('harborCoward')"), "Exception: tvng.TVNG_CompleteMedal: Invalid medal harborCoward");

		// A match that plays no campaign has no medal to give.
		myCampaignItem = nullptr;
		ASSERT_TRUE(StartGame(true)) << myLog.Joined();
		EXPECT_EQ(Text("CompleteMedal('harborHero')"), "Exception: tvng.TVNG_CompleteMedal: Invalid medal harborHero");
		// The medal earned in the first game does not carry over into the new one.
		EXPECT_FALSE(myGame->GetStatsManager()->IsSPMedalCompleted(1));
	}
}
