// The game mode base on a game of the harbor mission: how the match ends
// for a team id, and a running match that every player left.
#include "TVNG_GameMode.h"

#include "PLG_GameTestSupport.h"

#include <algorithm>

namespace
{
	class TVNG_GameModeTest : public PLG_GameTest
	{
	protected:
		// aLine among the events of the player of slot 0.
		bool HasLine(const PLG_RecordingPlayer& aPlayer, const std::string& aLine) const
		{
			// The whole line has to match, with the mark of slot 0 in front, so a player of
			// another slot is never found.
			return std::find(aPlayer.myLines.begin(), aPlayer.myLines.end(), "[slot 0] " + aLine) != aPlayer.myLines.end();
		}
	};

	TEST_F(TVNG_GameModeTest, ASetWinningTeamEndsTheMatchOnceForItsTeamOrForNone)
	{
		// The log counts teams from 0 and writes 2 for nobody, while GetWinner() and TeamWins
		// count from 1 with 0 for nobody. Team 2 therefore logs "Winner: 1", and the ids 0, -3 and
		// 5, which name no team, log "Winner: 2".
		const struct
		{
			s32 myTeam;
			const char* myLogLine;
			s32 myWinner;
			const char* myTeamWins;
		} cases[] = {
			{ 0, "Game over. Winner: 2", 0, "TeamWins(0, 1)" },
			{ -3, "Game over. Winner: 2", 0, "TeamWins(0, 1)" },
			{ 1, "Game over. Winner: 0", 1, "TeamWins(1, 1)" },
			{ 2, "Game over. Winner: 1", 2, "TeamWins(2, 1)" },
			{ 5, "Game over. Winner: 2", 0, "TeamWins(0, 1)" },
		};
		for (const auto& c : cases)
		{
			// A mode ends only once, so each case needs a game of its own.
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			PLG_RecordingPlayer& player = JoinWithLines(0);
			ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
			myLog.Clear();
			TVNG_GameMode& mode = *myGame->GetGameMode();
			EXPECT_TRUE(mode.SetWinningTeam(c.myTeam));
			// A second call for a different team still returns true but changes nothing: the
			// checks below find one log line, one TeamWins and the first winner.
			EXPECT_TRUE(mode.SetWinningTeam(c.myTeam == 1 ? 2 : 1));
			EXPECT_EQ(myLog.CountContaining("Game over. Winner: "), 1) << c.myTeam;
			EXPECT_TRUE(myLog.Contains(c.myLogLine)) << c.myTeam;
			EXPECT_EQ(mode.GetWinner(), c.myWinner) << c.myTeam;
			EXPECT_EQ(mode.GetGameState(), TVNG_GameMode::STATE_OVER) << c.myTeam;
			// Counts by prefix, so a second TeamWins with other arguments would show up too.
			EXPECT_EQ(std::count_if(player.myLines.begin(), player.myLines.end(), [](const std::string& aLine) { return aLine.rfind("[slot 0] TeamWins(", 0) == 0; }), 1) << c.myTeam;
			EXPECT_TRUE(HasLine(player, c.myTeamWins)) << c.myTeam;
			EXPECT_TRUE(HasLine(player, "SetGameModeData_Int(2, 2)")) << c.myTeam;
			myGame.reset();
			myLinePlayers.clear();
		}
	}

	TEST_F(TVNG_GameModeTest, ARunningMatchThatEveryPlayerLeftIsOverWithoutWinner)
	{
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		PLG_RecordingPlayer& player = JoinWithLines(0);
		TVNG_GameMode& mode = *myGame->GetGameMode();
		ASSERT_TRUE(mode.StartGameLogic());
		EXPECT_FALSE(mode.IsGameOver());
		// Without a started clock the empty match goes on.
		ASSERT_TRUE(myGame->ExitGame(&player));
		EXPECT_FALSE(mode.IsGameOver());
		ASSERT_TRUE(mode.StartGameTime());
		// No update runs after StartGameTime(), so the end does not depend on one.
		EXPECT_TRUE(mode.IsGameOver());
		EXPECT_EQ(mode.GetGameState(), TVNG_GameMode::STATE_OVER);
		EXPECT_EQ(mode.GetWinner(), 0);
		// This end skips the log line that SetWinningTeam() writes.
		EXPECT_FALSE(myLog.Contains("Game over.")) << myLog.Joined();
	}
}
