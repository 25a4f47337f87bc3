// The game's creation and teardown, its step and match flow, its command
// table and its information answers, on the demo harbor mission.
#include "PLG_GameTestSupport.h"

#include "PLG_PendingSupportReports.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "PLG_RecordingStatsTracking.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_GameObjectTable.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_RecordingScriptHost.h"
#include "TVNG_TimedGroundEffectList.h"
#include "TVNO_DestructionGrid.h"
#include "TVNO_PolygonSearch.h"

#include "PLCO_PersistentStateDump.h"

#include <algorithm>
#include <bit>

// The flag alternates, so single-player games are built in even rounds and hosted ones in odd
// rounds. Each round checks both ends: the pointers are set once the game stands and null again
// after it goes, so a pointer left behind by round 0 shows up in that round and not as a strange
// failure later.
TEST_F(PLG_GameTest, TenGamesBuiltAndTornDownLeaveNoProcessWidePointerSet)
{
	for (s32 i = 0; i < 10; ++i)
	{
		SCOPED_TRACE(i);
		ASSERT_NE(MakeGame(i % 2 == 0), nullptr) << myLog.Joined();
		EXPECT_EQ(PLG_MatchContext::Current(), myGame.get());
		EXPECT_EQ(PLG_Game::GetCurrent(), myGame.get());
		EXPECT_NE(TVNG_NavMeshManager::ourInstance, nullptr);
		EXPECT_NE(TVNG_GameObjectTable::ourInstance, nullptr);
		EXPECT_EQ(TVNG_AgentContainer::ourInstance, &myGame->GetAgents());
		EXPECT_NE(TVNG_TimedGroundEffectList::ourInstance, nullptr);
		EXPECT_NE(PLG_PendingSupportReports::ourInstance, nullptr);
		// The game is destroyed with a player in it and while paused, so teardown is tried from
		// that state too and not from an idle game.
		Join(0);
		EXPECT_TRUE(myGame->SetPauseState(myPlayers.back().get(), true));
		// The game goes before the players: it was handed them as plain pointers, while the
		// fixture's list owns them.
		myGame.reset();
		myPlayers.clear();
		EXPECT_EQ(PLG_MatchContext::Current(), nullptr);
		EXPECT_EQ(TVNG_NavMeshManager::ourInstance, nullptr);
		EXPECT_EQ(TVNG_GameObjectTable::ourInstance, nullptr);
		EXPECT_EQ(TVNG_AgentContainer::ourInstance, nullptr);
		EXPECT_EQ(TVNG_TimedGroundEffectList::ourInstance, nullptr);
		EXPECT_EQ(PLG_PendingSupportReports::ourInstance, nullptr);
		EXPECT_EQ(myMission.GetPlayerTable().myPlayers[0].myReadyFlag, 1); // the table is the play mode's
		// The mission outlives the rounds, so the ready flag that this round's player left in its
		// table is put back by hand. Otherwise the next game would begin with slot 0 already
		// marked ready.
		myMission.GetPlayerTable().myPlayers[0].myReadyFlag = 0;
	}
}

// A match is built on a loading thread and run and ended on the main one:
// the path store's search context goes with the match's services, so the
// thread that ends the match frees it and the loading thread keeps none.
TEST_F(PLG_GameTest, AGameTakesItsPathSearchWhenItIsLeftAndFreesItWhereItEnds)
{
	// The thread must start without a search context, or the later null checks would say nothing
	// about this game.
	ASSERT_EQ(TVNO_PolygonSearch::GetInstance(), nullptr);
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	TVNO_PolygonSearch* const search = TVNO_PolygonSearch::GetInstance();
	ASSERT_NE(search, nullptr);
	// Leaving the match takes the search context out of the thread without destroying it. The same
	// pointer coming back inside the scope below shows that the match kept it and did not build a
	// second one.
	PLG_MatchContext::LeaveCurrent();
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance(), nullptr);
	{
		PLG_MatchContext::Scope entered(*myGame);
		EXPECT_EQ(TVNO_PolygonSearch::GetInstance(), search);
	}
	// The scope object above is already gone when the game is reset, so the game ends here without
	// a caller having entered it around the reset.
	myGame.reset();
	myPlayers.clear();
	EXPECT_EQ(TVNO_PolygonSearch::GetInstance(), nullptr);
}

TEST_F(PLG_GameTest, CreateWithoutAMissionGivesNoGameAndPublishesNothing)
{
	// A default setup carries no mission. Create has to answer with null, and the two process-wide
	// pointers checked here must stay null, so a failed creation leaves nothing for the next game
	// to trip over.
	PLG_Game::Setup setup;
	EXPECT_EQ(PLG_Game::Create(setup), nullptr);
	EXPECT_EQ(PLG_MatchContext::Current(), nullptr);
	EXPECT_EQ(TVNG_NavMeshManager::ourInstance, nullptr);
}

TEST_F(PLG_GameTest, AGameTakesItsSettingsFromTheMatchAndTheGlobalData)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// The match settings give no count per role, so the global data's does.
	EXPECT_EQ(myGame->GetNumAllowedPlayersPerRole(), 4);
	EXPECT_TRUE(myGame->IsServer());
	EXPECT_FALSE(myGame->IsSinglePlayer());
	// Building the game leaves the ready flag down. The match flow raises it later, and the flow
	// tests use it to see when the start delay has run out.
	EXPECT_FALSE(mySettings.myMatchReadyToStartFlag);
	EXPECT_EQ(myGame->GetGameMode()->myModeType, TVNO_GameMode::MODE_DOMINATION);
	EXPECT_FLOAT_EQ(myGame->GetGameMode()->myMaxGameLength, 900.0f);

	// A count in the match settings takes precedence over the global data's: with 2 set here the
	// second game answers 2 and no longer 4.
	mySettings.myRoleSelectionValue = 2;
	ASSERT_NE(MakeGame(false), nullptr);
	EXPECT_EQ(myGame->GetNumAllowedPlayersPerRole(), 2);
}

TEST_F(PLG_GameTest, JoiningATeamPutsTheSlotsStatisticsRecordInUse)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// Being in the match is not enough for a statistics record: slot 3 has joined but still gets
	// null until it also joins a team.
	PLCO_RecordingPlayer& player = Join(3);
	EXPECT_EQ(myGame->GetStatsManager()->GetStatsForPlayer(3), nullptr);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 2, false, false));
	EXPECT_NE(myGame->GetStatsManager()->GetStatsForPlayer(3), nullptr);
}

// Walks a hosted match through its states in order: first update, waiting for players, start
// delay, ready, running, over. Each step is checked by its return code and by the calls that the
// recording players received, so moving a transition by even one step makes this fail.
TEST_F(PLG_GameTest, AHostedMatchWaitsForBothSidesThenRunsTheStartDelayRunsAndEnds)
{
	mySettings.myMinPlayersPerTeam = 1;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// The fixture keeps players behind unique pointers, so this reference stays valid when the
	// next Join makes the list grow.
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(1);

	// The first step only clears the first-update flag.
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	// The first step adds no time to the elapsed time. Tests that check exact times therefore
	// spend one step before they start to count.
	EXPECT_FLOAT_EQ(myGame->GetElapsedTime(), 0.0f);
	EXPECT_EQ(CountCalls(first, "StartGameLogic"), 0);

	// The game logic starts while the match waits for its players.
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(CountCalls(first, "StartGameLogic"), 1);
	EXPECT_TRUE(myGame->IsWaitingForMatchStart());
	// A start time of zero means that no countdown has been set. It becomes a point on the game
	// clock as soon as both sides are present.
	EXPECT_EQ(myGame->GetMatchStartTime(), 0.0f);

	// One side alone does not start it; two sides start the delay (10 s).
	EXPECT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(myGame->GetMatchStartTime(), 0.0f);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&second, 2, false, false));
	// A player who picked a role is asked for its starting units at the start.
	EXPECT_TRUE(myGame->PlayerSetRole(&second, QC_HashString("ROLE_INFANTRY"), 0));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	// The start time is absolute: the clock as it stands after this step plus the delay. A
	// countdown begun when the clock reads 1.5 gives 11.5.
	EXPECT_FLOAT_EQ(myGame->GetMatchStartTime(), QI_Time::ourCurrentTime + 10.0f);
	EXPECT_EQ(CountCalls(second, "MatchStarting"), 1);

	// The delay runs out, the match is ready, and starts on the next step.
	while (!mySettings.myMatchReadyToStartFlag)
		ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_TRUE(myGame->IsWaitingForMatchStart());
	// Ready and started are two separate steps. The step that raised the ready flag still left the
	// match waiting, and this one starts it.
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_FALSE(myGame->IsWaitingForMatchStart());
	EXPECT_TRUE(myGame->HasMatchModeStarted());
	EXPECT_EQ(CountCalls(first, "StartGameTime"), 1);
	EXPECT_EQ(CountCalls(second, "RequestStartingUnits"), 1);
	// The first player joined a team but picked no role, so it is not asked for starting units.
	EXPECT_EQ(CountCalls(first, "RequestStartingUnits"), 0);

	// Fifteen minutes of play and a minute of overtime end the match; the
	// result stays GAME_OVER.
	s32 result = PLG_Game::GAME_RUNNING;
	// The bound keeps a match that does not end from hanging the test. A default step is a quarter
	// second, so the 960 seconds needed take about 3840 steps and 5000 leave room to spare.
	for (s32 i = 0; i < 5000 && result == PLG_Game::GAME_RUNNING; ++i)
		result = Step();
	EXPECT_EQ(result, PLG_Game::GAME_OVER);
	EXPECT_TRUE(myGame->IsEnded());
	// Stepping a finished match repeats the result and sends the players no second start, as the
	// next check shows.
	EXPECT_EQ(Step(), PLG_Game::GAME_OVER);
	EXPECT_EQ(CountCalls(first, "StartGameTime"), 1);
}

// A late player gets MatchStarting with the seconds of the countdown already gone. The test joins
// one player during the delay and one after the start, and checks that each is told once and with
// the right number.
TEST_F(PLG_GameTest, APlayerWhoLoadsDuringTheStartDelayOrAfterTheStartLearnsHowFarTheCountdownHasGone)
{
	mySettings.myMinPlayersPerTeam = 1;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(1);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	EXPECT_TRUE(myGame->PlayerJoinTeam(&second, 2, false, false));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	const f32 startTime = myGame->GetMatchStartTime();
	ASSERT_FLOAT_EQ(startTime, QI_Time::ourCurrentTime + 10.0f);
	// Picks out a player's MatchStarting lines whole, because the argument matters here and not
	// just the number of calls. The lambda returns a copy, so the result does not change when the
	// player records more.
	auto starts = [](const PLG_RecordingPlayer& aPlayer) {
		std::vector<std::string> lines;
		for (const std::string& line : aPlayer.myLines)
			if (line.find("MatchStarting(") != std::string::npos)
				lines.push_back(line);
		return lines;
	};

	// Four seconds into the ten of the delay.
	for (s32 step = 0; step < 16; ++step)
		ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
	// Sixteen steps of a quarter second have passed since the countdown began, so the player must
	// be told 4. Its recorded text is compared, which also pins how the number is written.
	const PLG_RecordingPlayer& during = JoinWithLines(2);
	EXPECT_EQ(starts(during), (std::vector<std::string>{ "[slot 2] MatchStarting(4)" })) << myLog.Joined();
	// Told once: the rest of the delay and the start add nothing.
	while (myGame->IsWaitingForMatchStart())
		ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(starts(during).size(), 1u);
	EXPECT_EQ(CountCalls(first, "MatchStarting"), 1);

	// Two seconds later, the match running: the delay and the time since
	// the start time.
	for (s32 step = 0; step < 8; ++step)
		ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
	const PLG_RecordingPlayer& after = JoinWithLines(3);
	const std::vector<std::string> lines = starts(after);
	ASSERT_EQ(lines.size(), 1u) << myLog.Joined();
	f32 elapsed = 0.0f;
	// The slot and the command name are matched as literal text and the number is read out. A
	// result of 1 means the float was really parsed, so elapsed is not just its starting zero.
	ASSERT_EQ(std::sscanf(lines[0].c_str(), "[slot 3] MatchStarting(%f)", &elapsed), 1) << lines[0];
	// The number keeps growing after the start: the full delay of 10 plus the time since the start
	// time. Two seconds after the start that gives about 12, and the tolerance allows for the
	// rounding of the recorded text.
	EXPECT_NEAR(elapsed, 10.0f + (QI_Time::ourCurrentTime - startTime), 0.01f);
	// At least eight quarter-second steps have run since the start time was reached, so anything
	// below 12 would mean that the count stopped at the start.
	EXPECT_GE(elapsed, 12.0f);
}

// Checks the four ways to ask for a restart against the code the next step returns. Judged by the
// results, ReportMatchEnd and RestartMap restart the map, while SetMatchEndFlag and LoadGame ask
// for a restart with a load.
TEST_F(PLG_GameTest, SinglePlayerStartsAtOnceAndARestartRequestGivesRestartCodes)
{
	struct Case
	{
		const char* myName;
		// A pointer to a member function that takes no arguments, so that one loop can send each
		// of the four requests.
		void (PLG_Game::*myRequest)();
		s32 myResult;
	};
	const Case cases[] = {
		{ "restart", &PLG_Game::ReportMatchEnd, PLG_Game::GAME_RESTART },
		{ "restart and load", &PLG_Game::SetMatchEndFlag, PLG_Game::GAME_RESTART_AND_LOAD },
		{ "the in-game menu's restart", &PLG_Game::RestartMap, PLG_Game::GAME_RESTART },
		{ "the in-game load", &PLG_Game::LoadGame, PLG_Game::GAME_RESTART_AND_LOAD },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
		// The last round's players go only now, after the game that knew them was reset at the end
		// of that round.
		myPlayers.clear();
		Join(0);
		EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
		EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
		// There is no ten-second delay in single player: the first step clears the first-update
		// flag, the second makes the match ready and the third starts it.
		EXPECT_TRUE(mySettings.myMatchReadyToStartFlag);
		EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
		EXPECT_FALSE(myGame->IsWaitingForMatchStart());

		(myGame.get()->*c.myRequest)();
		// The request takes effect in the following step, not in the call itself. The raw pointer
		// is taken first because unique_ptr has no operator for calling through a member pointer.
		EXPECT_EQ(Step(), c.myResult);
		EXPECT_TRUE(myGame->IsEnded());
		myGame.reset();
		myMission.GetPlayerTable().myPlayers[0].myReadyFlag = 0;
	}
}

TEST_F(PLG_GameTest, WhileTheLocalPlayerLoadsOrTheGameIsPausedNothingMoves)
{
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	// Built and added by hand instead of through Join, because Join also reports the player as
	// loaded, and this test needs one that is still loading.
	myPlayers.push_back(std::make_unique<PLCO_RecordingPlayer>(myMission.GetPlayerTable(), 0, myTeams, -1.0f));
	PLCO_RecordingPlayer& local = *myPlayers.back();
	ASSERT_TRUE(myGame->AddPlayer(&local));
	Step();
	// Made while the player loads, the request is kept and not lost: the next step still reports a
	// running game, and the first step after loading has finished returns the restart.
	myGame->ReportMatchEnd();
	// Still loading: the restart request waits and time does not run.
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_FLOAT_EQ(myGame->GetElapsedTime(), 0.0f);
	EXPECT_EQ(CountCalls(local, "StartGameLogic"), 0);
	EXPECT_TRUE(myGame->PlayerHaveFinishedLoading(&local));
	EXPECT_EQ(Step(), PLG_Game::GAME_RESTART);

	// The same player object serves the second game, so the fixture's player list must not be
	// cleared between the two.
	ASSERT_NE(MakeGame(true), nullptr);
	ASSERT_TRUE(myGame->AddPlayer(&local));
	EXPECT_TRUE(myGame->PlayerHaveFinishedLoading(&local));
	// Uses up the first update, which adds no time, so that the pause alone explains the zero
	// checked below.
	Step();
	EXPECT_TRUE(myGame->SetPauseState(&local, true));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_FLOAT_EQ(myGame->GetElapsedTime(), 0.0f);
	EXPECT_TRUE(myGame->SetPauseState(&local, false));
	EXPECT_EQ(Step(0.5f), PLG_Game::GAME_RUNNING);
	// Exactly the 0.5 of this step: neither the first update nor the paused step may have added
	// its time, not even once the pause is lifted.
	EXPECT_FLOAT_EQ(myGame->GetElapsedTime(), 0.5f);
}

TEST_F(PLG_GameTest, AFailingScriptUpdateShutsTheGameDown)
{
	RecordingScriptHost script;
	// The script host is reached through a process-wide pointer. It is set before the game is
	// built so that the host also records the events raised as the player joins.
	TVNG_Python::ourInstance = &script;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	Join(0);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	// The player that loaded is announced connected, then ready, with its
	// slot and team.
	const std::string team = std::to_string(myMission.GetPlayerTable().myPlayers[0].myTeam);
	// The exact list fixes the order as well as the content. Two steps give a single OnUpdate,
	// since the first one stops at the first-update flag, and the game's start is announced after
	// that update.
	EXPECT_EQ(script.myEvents,
		(std::vector<std::string>{ "OnPlayerConnected 0 " + team, "OnPlayerReady 0 " + team, "OnUpdate", "OnGameStarted", "GameStarted" }));
	// From here on the host reports its calls as failed. The next step must turn that into a
	// shutdown code and a single log line instead of running on without its script.
	script.myStatus = TVNG_Python::CALL_FAILED;
	EXPECT_EQ(Step(), PLG_Game::GAME_SHUTDOWN);
	EXPECT_EQ(myLog.CountContaining("Python main update failed."), 1);
	// The host is a local of this test, so the process-wide pointer is cleared while the object
	// still exists.
	TVNG_Python::ourInstance = nullptr;
}

TEST_F(PLG_GameTest, AConnectedPlayerLeavingRaisesOnPlayerLeaveWithItsSlotAndTeam)
{
	RecordingScriptHost script;
	TVNG_Python::ourInstance = &script;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	Join(0);
	PLCO_RecordingPlayer& leaver = Join(3);
	PLCO_RecordingPlayer& dropped = Join(4);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&leaver, 2, false, false));
	// A player whose connection is gone leaves no script event.
	myGame->GetPlayers().GetSlot(4)->myDisconnectedFlag = true;
	EXPECT_TRUE(myGame->ExitGame(&leaver));
	myGame->GetPlayers().RemovePlayer(&dropped, false, "gone");
	Step();
	// The text is the event name, the slot and the team: slot 3 joined team 2, hence "3 2".
	EXPECT_EQ(std::count(script.myEvents.begin(), script.myEvents.end(), "OnPlayerLeave 3 2"), 1);
	// Counts the leave events by their beginning, whatever slot and team they carry. One in total
	// means that slot 4 raised none, which the exact match above could not show.
	EXPECT_EQ(std::count_if(script.myEvents.begin(), script.myEvents.end(),
				  [](const std::string& anEvent) { return anEvent.rfind("OnPlayerLeave", 0) == 0; }),
		1);
	TVNG_Python::ourInstance = nullptr;
}

// In match mode nobody here reports being ready, so the match is still waiting after two steps
// when the second side leaves. The next step must end it in favour of team 1 instead of waiting
// for a start.
TEST_F(PLG_GameTest, AnFPMMatchWhoseSecondSideLeavesBeforeTheStartGoesToTheFirst)
{
	mySettings.myFPMModeFlag = true;
	mySettings.myMatchModeFlag = true;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(1);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	EXPECT_TRUE(myGame->PlayerJoinTeam(&second, 2, false, false));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_TRUE(myGame->ExitGame(&second));
	EXPECT_EQ(Step(), PLG_Game::GAME_OVER);
	EXPECT_EQ(myGame->GetGameMode()->GetWinner(), 1);
	EXPECT_EQ(myGame->GetGameMode()->GetGameOverReason(), TVNG_GameMode::REASON_WALK_OVER);
}

// Calls each entry through the PLCO_IGame interface and compares its answer with the table. The
// count of the player's calls afterwards shows that none of these commands sent the player
// anything beyond what it got on joining.
TEST_F(PLG_GameTest, CommandTableSlotsWithoutTheirOwnCommandAnswerAsTheTableSays)
{
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(0);
	PLCO_IGame& commands = *myGame;
	struct Case
	{
		const char* mySlot;
		bool myResult;
		// The rows use lambdas without captures, which convert to a plain function pointer, so
		// entries with different arguments fit one table.
		bool (*myCall)(PLCO_IGame&, PLCO_IPlayer&);
	};
	const Case cases[] = {
		{ "2", false, [](PLCO_IGame& aGame, PLCO_IPlayer&) { return aGame.IsNetworkClient(); } },
		{ "13", true, [](PLCO_IGame& aGame, PLCO_IPlayer&) { return aGame.Reserved13(7); } },
		{ "14", true, [](PLCO_IGame& aGame, PLCO_IPlayer&) { return aGame.Reserved14(7); } },
		{ "16", true, [](PLCO_IGame& aGame, PLCO_IPlayer&) { return aGame.Reserved16(7); } },
		{ "17", true, [](PLCO_IGame& aGame, PLCO_IPlayer&) { return aGame.Reserved17(7); } },
		{ "26", true, [](PLCO_IGame& aGame, PLCO_IPlayer& aPlayer) { return aGame.MoveSquadToPosition(&aPlayer, 1, 0, 0, 0, 0, 0, 0); } },
		{ "36", true, [](PLCO_IGame& aGame, PLCO_IPlayer& aPlayer) { return aGame.AttackUnitWithSquad(&aPlayer, 1, 2); } },
		{ "95", true, [](PLCO_IGame& aGame, PLCO_IPlayer&) { return aGame.IsServer(); } },
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.myCall(commands, player), c.myResult) << "slot " << c.mySlot;
	EXPECT_TRUE(commands.IsSinglePlayer());
	EXPECT_EQ(commands.GetStatsManager(), myGame->GetStatsManager());
	// ClearMapCycle, its own entry, the game mode's start data and the
	// untouched destruction grid only.
	EXPECT_TRUE(player.myCalls.size() == 6u + TVNO_DestructionGrid::NUM_CELLS) << testing::PrintToString(player.myCalls);

	// Slot 1 ends a single-player match with team 1 as the winner (a
	// walk-over); in a hosted match it does nothing.
	commands.ForceGameOver();
	EXPECT_EQ(myGame->GetGameMode()->GetWinner(), 1);
	EXPECT_EQ(myGame->GetGameMode()->GetGameOverReason(), TVNG_GameMode::REASON_WALK_OVER);
	// The earlier game was ended by the call, so the hosted case needs a new one to show that the
	// same call has no effect there.
	ASSERT_NE(MakeGame(false), nullptr);
	myGame->ForceGameOver();
	EXPECT_FALSE(myGame->GetGameMode()->IsGameOver());
}

TEST_F(PLG_GameTest, GameInformationAnswersFromTheMatchSettingsAndPlayers)
{
	mySettings.myIsClanMatchFlag = true;
	mySettings.myMatchModeFlag = false;
	mySettings.myFPMModeFlag = true;
	mySettings.myMaxPlayers = 8;
	mySettings.myGameName[0] = u'H';
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& first = Join(0);
	Join(3);
	// The participant ids are written into the mission's table once the players are in. PickWinner
	// is asked about these ids, 77 in slot 0 and 88 in slot 3, and not about slot numbers.
	myMission.GetPlayerTable().myPlayers[0].myParticipantId = 77;
	myMission.GetPlayerTable().myPlayers[3].myParticipantId = 88;
	EXPECT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));

	// The questions go through the information interface, so the answers are those that a caller
	// without access to the game class gets.
	TVNO_IGameInfo& info = *myGame;
	EXPECT_TRUE(info.IsClanMatch());
	EXPECT_FALSE(info.IsMatchMode());
	EXPECT_TRUE(info.IsFPMMode());
	EXPECT_FALSE(info.HasFixedParticipants());
	TVNO_IGameInfo::GameInfo record;
	EXPECT_TRUE(info.GetGameInfo(record));
	EXPECT_EQ(record.myNumPlayers, 2);
	EXPECT_EQ(record.myMaxPlayers, 8);
	EXPECT_EQ(record.myServerName[0], u'H');
	EXPECT_EQ(record.myMapId.myLow, 0u);

	struct Case
	{
		s32 myFirst;
		s32 mySecond;
		s32 myWinner;
		s32 myResult;
	};
	// No team leads, so a loaded player of the second participant is never
	// on the winning team unless the mode names one.
	const Case cases[] = {
		{ 0, 77, 0, 0 },
		{ 88, 0, 0, 0 },
		{ 88, 77, 0, 88 },
		{ 88, 12345, 0, 88 },
	};
	// A zero on either side gives zero. Otherwise the first participant is picked in these rows:
	// 88 against 77, and also 88 against 12345, an id that no player in the table was given.
	for (const Case& c : cases)
		EXPECT_EQ(info.PickWinner(c.myFirst, c.mySecond), c.myResult) << c.myFirst << " " << c.mySecond;
}

TEST_F(PLG_GameTest, AJoinToATeamThatIsNotPlayingChangesNothing)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& hostile = Join(2);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	const s32 team = myMission.GetPlayerTable().myPlayers[2].myTeam;
	// The call returns true although the team is refused, so its return value does not tell
	// whether the join worked. The unchanged team in the table and the log line do.
	EXPECT_TRUE(myGame->PlayerJoinTeam(&hostile, 7, false, false));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(2));
	EXPECT_EQ(myMission.GetPlayerTable().myPlayers[2].myTeam, team);
	EXPECT_EQ(myLog.CountContaining("TRYING TO SET ILLEGAL TEAM (TeamNone). Allowed: 1, 2. Player id 2"), 1);
	// A sender that is not in the match changes nothing.
	PLCO_RecordingPlayer stranger(myMission.GetPlayerTable(), 5, myTeams, -1.0f);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&stranger, 1, false, false));
	EXPECT_EQ(myMission.GetPlayerTable().myPlayers[5].myTeam, 0);
}

TEST_F(PLG_GameTest, PresetTeamsPlaceWaitingSpectatorsAndRemoveThoseWithAnIllegalTeam)
{
	TVNO_PresetTeamInfo presets;
	// Four different cases: slot 0 gets a playable team, slot 1 a team that does not exist, slot 2
	// is left without an entry, and slot 3 gets a team other than the one its player will choose.
	presets.myEntries[0].myTeam = 2;
	presets.myEntries[1].myTeam = 7;
	presets.myEntries[3].myTeam = 1;
	ASSERT_NE(MakeGame(false, &presets), nullptr) << myLog.Joined();
	// Joining players wait as spectators without a team.
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	for (u32 i = 0; i < 4; ++i)
	{
		table.myPlayers[i].myTeam = 0;
		table.myPlayers[i].mySpectatorFlag = 1;
	}
	Join(0);
	Join(1);
	Join(2);
	PLCO_RecordingPlayer& placed = Join(3);
	// A player who already chose a team keeps it.
	EXPECT_TRUE(myGame->PlayerJoinTeam(&placed, 2, false, false));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);

	struct Case
	{
		u32 mySlot;
		bool myPresentFlag;
		s32 myTeam;
	};
	// Slot 0 is placed on its preset team, slot 1 is removed because 7 is not allowed, slot 2 has
	// no preset and waits on without a team, and slot 3 keeps its own choice of 2 over the preset
	// 1.
	const Case cases[] = {
		{ 0, true, 2 },
		{ 1, false, 0 },
		{ 2, true, 0 },
		{ 3, true, 2 },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(myGame->GetPlayers().IsPresent(c.mySlot), c.myPresentFlag) << c.mySlot;
		EXPECT_EQ(table.myPlayers[c.mySlot].myTeam, c.myTeam) << c.mySlot;
	}
	// Each message comes once although three steps were run, so the presets are not applied or
	// refused again on later steps.
	EXPECT_EQ(myLog.CountContaining("Stay on team forcing player to join team (2)"), 1);
	EXPECT_EQ(myLog.CountContaining("CODETEAM: ValidatePresetTeam failed. TeamNone. Retrieved team: 7"), 1);
	EXPECT_EQ(myLog.CountContaining("Illegal preset team."), 1);
}

TEST_F(PLG_GameTest, AGameBuiltWhileASaveLoadsTakesItsElapsedTimeAndMaximumActionPoints)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	mySettings.myMaxAp[0] = 2500;
	mySettings.myMaxAp[1] = 3500;
	// The first step adds nothing, whatever its length. The next two give 0.5 + 0.25 = 0.75,
	// values a float holds exactly.
	Step();
	Step(0.5f);
	Step(0.25f);
	ASSERT_FLOAT_EQ(myGame->GetElapsedTime(), 0.75f);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	myGame.reset();
	// The settings outlive the game. Zeroing them means that the 2500 and 3500 seen after the load
	// can only have come from the save.
	mySettings.myMaxAp[0] = 0;
	mySettings.myMaxAp[1] = 0;

	// The order matters: the load is opened first, the game built meanwhile reads its part of the
	// save, and FinishLoad then closes the load.
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_TRUE(myGame->IsLoadedFromSave());
	EXPECT_FLOAT_EQ(myGame->GetElapsedTime(), 0.75f);
	EXPECT_EQ(mySettings.myMaxAp[0], 2500);
	EXPECT_EQ(mySettings.myMaxAp[1], 3500);
}

// A save's units may move and shoot by the server script's classes: a game
// built while the save loads starts the script host before they come back,
// and fails when it does not start. A new match leaves the start to its
// caller, once.
TEST_F(PLG_GameTest, ALoadingGameStartsTheScriptHostBeforeItsUnitsComeBack)
{
	LoadUnitTypes();
	s32 starts = 0;
	s32 unitsAtStart = -1;
	bool startFlag = true;
	// The starter notes how many units the game held when it was called. It asks for the current
	// game, so the game must already be published when the script host starts. The captures are by
	// reference, which lets the test switch the answer later through startFlag.
	myScriptHostStarter = [&] {
		++starts;
		unitsAtStart = PLG_Game::GetCurrent()->GetUnits().GetNumUnits();
		return startFlag;
	};
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	EXPECT_EQ(starts, 0);
	EXPECT_TRUE(myGame->StartScriptHost());
	// A second request answers true without calling the starter again, as the count of 1 shows.
	EXPECT_TRUE(myGame->StartScriptHost());
	EXPECT_EQ(starts, 1);
	JoinInTeam(0, 1);
	ASSERT_NE(MakeUnitAt("duneRifles", 0, 300.0f), nullptr);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	myGame.reset();

	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// Here the starter ran inside MakeGame. It saw no units, while the finished game has one,
	// which proves the order: host first, units after.
	EXPECT_EQ(starts, 2);
	EXPECT_EQ(unitsAtStart, 0);
	EXPECT_EQ(myGame->GetUnits().GetNumUnits(), 1);
	// The host started by the load counts as started, so asking again leaves the count at 2.
	EXPECT_TRUE(myGame->StartScriptHost());
	EXPECT_EQ(starts, 2);
	(void)JoinWithLines(0);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	myGame.reset();

	// The captured flag now makes the starter answer false. The starter is called a third time,
	// and the creation must give no game and log the reason once.
	startFlag = false;
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	EXPECT_EQ(MakeGame(false), nullptr);
	EXPECT_EQ(starts, 3);
	EXPECT_EQ(myLog.CountContaining("the server script host did not start"), 1);
	(void)PLCO_PersistenceManager::FinishLoad();
}

TEST_F(PLG_GameTest, EveryMatchDrawsTheSameRandomNumbersAndALoadedMatchDrawsOnAsTheRunThatNeverStopped)
{
	// Draws from both generators the simulation uses.
	auto draw = [](s32 aCount) {
		// The two generators are drawn in turn. The floats are stored as their bit patterns, so
		// that the comparison is exact and both kinds fit one list.
		std::vector<u32> values;
		for (s32 i = 0; i < aCount; ++i)
		{
			values.push_back(u32(QC_Rand15()));
			values.push_back(std::bit_cast<u32>(QC_Random::GetFloat()));
		}
		return values;
	};
	const s32 drawCount = 8;

	// The generators are seeded with 11 here and with 22 before the second match. Equal draws are
	// then possible only if building a match sets the generators itself; without the different
	// seeds the test would pass on leftovers.
	QC_SeedRand(11);
	QC_Random::Seed(11);
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	const std::vector<u32> firstMatch = draw(drawCount);
	myGame.reset();
	QC_SeedRand(22);
	QC_Random::Seed(22);
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	EXPECT_EQ(draw(drawCount), firstMatch) << "a new match starts the generators from the same seed";

	// The save is taken before the further draws, so it holds the generators' state after the
	// first eight rounds. The draws that follow are what the loaded game has to repeat.
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const std::vector<u32> unstopped = draw(drawCount);
	myGame.reset();
	// Moves both generators away from where the old match left them, so the continuation must come
	// out of the save.
	QC_SeedRand(33);
	QC_Random::Seed(33);

	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(draw(drawCount), unstopped);
}

TEST_F(PLG_GameTest, TheSameMatchGivesTheSameEventsAgainAndAfterASaveAndLoadAtAnyPointOfItsFlow)
{
	// The save code gets the simulation clock through this function. It is set to null again at
	// the end, so later tests do not inherit it.
	PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
	mySettings.myMinPlayersPerTeam = 1;
	// Domination without command points: the ticks stay even, so the match
	// runs its fifteen minutes and a minute of overtime before the lot ends
	// it.
	const s32 lastStep = 3900;
	// Waiting, start delay (from step 7), ready (47), running (from 48).
	const s32 saveSteps[] = { 1, 5, 20, 47, 48, 200 };
	// What the play mode's table learnt of the players goes with the match.
	auto clearTable = [&]() {
		// Puts the first two slots back to spectators without a team and not ready, the state in
		// which each run has to begin and which a load has to overwrite.
		for (u32 i = 0; i < 2; ++i)
		{
			myMission.GetPlayerTable().myPlayers[i].myTeam = 0;
			myMission.GetPlayerTable().myPlayers[i].mySpectatorFlag = 1;
			myMission.GetPlayerTable().myPlayers[i].myReadyFlag = 0;
		}
	};
	// The step codes, then each player's lines.
	auto play = [&](s32 aSaveStep, std::vector<std::string>& aStream) {
		// Keeps what the players recorded before the save, since the objects are replaced on
		// loading. The lambda returns nothing, as the ASSERT macros require, and a failed ASSERT
		// leaves just this run, not the whole test.
		std::vector<std::string> playerLines[2];
		// Each run starts at the same clock time; otherwise recorded times would differ between
		// runs for no fault of the match.
		QI_Time::ourCurrentTime = 0.0f;
		clearTable();
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		myLinePlayers.clear();
		JoinWithLines(0);
		JoinWithLines(1);
		// The match runs from about step 48 and needs 960 seconds, or 3840 quarter-second steps.
		// It is over near step 3890, and the last few steps also compare how a finished match
		// behaves.
		for (s32 step = 1; step <= lastStep; ++step)
		{
			if (step == 3)
			{
				EXPECT_TRUE(myGame->PlayerJoinTeam(myLinePlayers[0].get(), 1, false, false));
			}
			// The second side joins just before step 7, so the delay begins in that step. Ten
			// seconds are 40 steps, which puts ready at step 47 and the start at 48, the points
			// the save steps are chosen around. The players are looked up by index each time
			// because a load at step 5 has replaced them by now.
			if (step == 7)
			{
				EXPECT_TRUE(myGame->PlayerJoinTeam(myLinePlayers[1].get(), 2, false, false));
			}
			aStream.push_back("step " + std::to_string(step) + ": " + std::to_string(Step()));
			// The steps count from 1, so a save step of -1 matches none of them and gives an
			// unbroken run.
			if (step != aSaveStep)
				continue;
			// The dump is taken before the save and compared with one taken after the load. It
			// names the differing state directly, while the event streams would show a lost value
			// only once it had an effect.
			const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
			const std::string path = SaveToFile();
			ASSERT_FALSE(path.empty()) << myLog.Joined();
			// Everything of the match goes: the game, the players and what
			// the play mode's table and settings learnt.
			myGame.reset();
			// The old players' lines must be copied before the next statement destroys the
			// players.
			for (u32 i = 0; i < 2; ++i)
				playerLines[i] = myLinePlayers[i]->myLines;
			myLinePlayers.clear();
			clearTable();
			mySettings.myMatchReadyToStartFlag = false;
			ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			// One bit for each slot the save expects back: bits 0 and 1 for the two players, which
			// is 0x3.
			EXPECT_EQ(myGame->GetPlayers().GetSlotsToRestore(), 0x3);
			// New player objects take the saved slots before the load is finished. They are added
			// but not reported as loaded, since that would send them the joining messages a second
			// time and the streams would differ.
			for (u8 slot = 0; slot < 2; ++slot)
			{
				myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
				EXPECT_TRUE(myGame->AddPlayer(myLinePlayers.back().get()));
			}
			ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
			const std::vector<std::string> loaded = PLCO_PersistentStateDump::Lines();
			EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, loaded), std::vector<std::string>()) << "saved at step " << step;
			EXPECT_EQ(PLCO_PersistentStateDump::Hash(saved), PLCO_PersistentStateDump::Hash(loaded));
		}
		for (u32 i = 0; i < 2; ++i)
		{
			// The lines from before the save, then those recorded since the load, make up one
			// player's whole history. In an unbroken run the first list is empty, so the streams
			// can be compared directly.
			aStream.insert(aStream.end(), playerLines[i].begin(), playerLines[i].end());
			aStream.insert(aStream.end(), myLinePlayers[i]->myLines.begin(), myLinePlayers[i]->myLines.end());
		}
		myGame.reset();
	};
	std::vector<std::string> unbroken;
	play(-1, unbroken);
	ASSERT_NE(std::find_if(unbroken.begin(), unbroken.end(), [](const std::string& aLine) { return aLine.ends_with(": 1"); }), unbroken.end());
	std::vector<std::string> again;
	// Repeating the unbroken run first separates the two causes: if this differs, the match itself
	// is not repeatable, and a difference after a load would prove nothing about saving.
	play(-1, again);
	EXPECT_EQ(again, unbroken);
	for (s32 saveStep : saveSteps)
	{
		std::vector<std::string> resumed;
		play(saveStep, resumed);
		EXPECT_EQ(resumed, unbroken) << "saved at step " << saveStep;
	}
	PLCO_PersistenceManager::SetGameTimeReader(nullptr);
}

TEST_F(PLG_GameTest, ThePlayersLearnTheMatchFlowInOrder)
{
	mySettings.myMinPlayersPerTeam = 1;
	for (u32 i = 0; i < 2; ++i)
	{
		myMission.GetPlayerTable().myPlayers[i].myTeam = 0;
		myMission.GetPlayerTable().myPlayers[i].mySpectatorFlag = 1;
	}
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLG_RecordingPlayer& first = JoinWithLines(0);
	PLG_RecordingPlayer& second = JoinWithLines(1);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	EXPECT_TRUE(myGame->PlayerJoinTeam(&second, 2, false, false));
	EXPECT_TRUE(myGame->PlayerSetRole(&second, QC_HashString("ROLE_INFANTRY"), 0));
	// First step, game logic and start delay, then the ten seconds of delay.
	for (s32 step = 0; step < 44; ++step)
		ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
	// The unit frames open every step, the visibility sets come every half
	// second and, while the game logic runs, every slot's score every
	// quarter second; the flow is read without them.
	std::vector<std::string> flow;
	std::vector<std::string> lines;
	std::vector<std::string> scores;
	for (const std::string& line : second.myLines)
	{
		// The scores are set aside before the filter below drops them, because they are checked
		// separately at the end.
		if (line.find("SetScore") != std::string::npos)
			scores.push_back(line);
		if (line.find("StartUnitFrames") != std::string::npos || line.find("UpdateLOS") != std::string::npos ||
			line.find("SetScore") != std::string::npos)
			continue;
		flow.push_back(line);
		// Two lists are kept: flow still holds the float game mode data, lines does not. The full
		// comparison uses lines, and flow serves to check one float line at its place.
		if (line.find("SetGameModeData_Float") == std::string::npos)
			lines.push_back(line);
	}
	const std::string role = std::to_string(s32(QC_HashString("ROLE_INFANTRY")));
	// The two percent marks are placeholders, one for the role's number and one for the whole
	// destruction grid, filled in below once their text is known.
	std::vector<std::string> expected = {
		"[slot 1] ClearMapCycle()",
		// Loaded, it learns of the players in the match, itself included.
		"[slot 1] PlayerEntersGame(0, <record>)",
		"[slot 1] PlayerEntersGame(1, <record>)",
		// The game mode's start data: game state, mode type, hold flag
		// (and the time left, left out here).
		"[slot 1] SetGameModeData_Int(2, 0)",
		"[slot 1] SetGameModeData_Int(0, 0)",
		"[slot 1] SetGameModeData_Int(6, 0)",
		// Ready, it learns the untouched destruction grid.
		"%CELLS%",
		"[slot 1] PlayerJoinedTeam(0, 1, -1)",
		"[slot 1] PlayerJoinedTeam(1, 2, -1)",
		// A player on a team learns where it drops.
		"[slot 1] SpawnerSetPosition(0, 0, 0, 1)",
		"[slot 1] PlayerSetRole(1, %ROLE%)",
		"[slot 1] StartGameLogic()",
		"[slot 1] SetGameModeData_Int(2, 1)",
		// The game mode gives each team its starting deployment area.
		"[slot 1] AddDeployementZone(\"maps\\harbor\\harbor_zone_team1.tga\")",
		"[slot 1] AddDeployementZoneToTeam(\"maps\\harbor\\harbor_zone_team1.tga\", 1)",
		"[slot 1] AddDeployementZone(\"maps\\harbor\\harbor_zone_team2.tga\")",
		"[slot 1] AddDeployementZoneToTeam(\"maps\\harbor\\harbor_zone_team2.tga\", 2)",
		// None of the countdown has gone yet: the player counts the whole
		// delay.
		"[slot 1] MatchStarting(0)",
		// Once the game logic runs, each player learns every second whether
		// its next drop is available.
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] StartGameTime()",
		"[slot 1] SpawnerAvailable(true)",
		"[slot 1] RequestStartingUnits()",
		// The tick balance's first tick.
		"[slot 1] UpdateBalanceFactor(0.5)",
		"[slot 1] UpdateTickSpeed(0)",
	};
	for (std::string& line : expected)
	{
		if (const std::size_t at = line.find("%ROLE%"); at != std::string::npos)
			line.replace(at, 6, role);
	}
	const auto cells = std::find(expected.begin(), expected.end(), "%CELLS%");
	std::vector<std::string> grid;
	for (s32 i = 0; i < TVNO_DestructionGrid::NUM_CELLS; ++i)
		grid.push_back("[slot 1] SetDestructionCell(" + std::to_string(i) + ", 0)");
	// Erasing the placeholder returns the position after it, and the cell lines go in there, so
	// they take its place. The iterator in cells is invalid from then on.
	expected.insert(expected.erase(cells), grid.begin(), grid.end());
	EXPECT_EQ(lines, expected);
	// The time left follows the game logic's start.
	const std::size_t started = 12 + TVNO_DestructionGrid::NUM_CELLS;
	// The 12 counts the flow lines besides the cells: ClearMapCycle, two entries, four pieces of
	// start data including the float, and the five lines from the first PlayerJoinedTeam to
	// StartGameLogic. The index therefore points at the line right after the game logic's start.
	ASSERT_GT(flow.size(), started);
	EXPECT_EQ(flow[started], "[slot 1] SetGameModeData_Float(1, 0)");
	// The scores: the two slots' in slot order, broadcast after the game
	// logic starts (step 2) on about every other step of a quarter second.
	ASSERT_GE(scores.size(), 2u);
	EXPECT_EQ(scores[0], "[slot 1] SetScore(0, 0)");
	EXPECT_EQ(scores[1], "[slot 1] SetScore(1, 0)");
	// About 42 steps follow the logic's start, so some 21 broadcasts to two slots are expected.
	// Fifteen is a floor with room for rounding in the quarter-second timer.
	EXPECT_GE(scores.size(), 2u * 15u);
}

TEST_F(PLG_GameTest, AMatchModeMatchStartsOnlyOnceEveryPlayerIsReady)
{
	mySettings.myMatchModeFlag = true;
	mySettings.myMinPlayersPerTeam = 2;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// Slots 0 to 2 and 4: slot 3 is the mission's computer ally.
	PLCO_RecordingPlayer* players[4];
	for (u8 i = 0; i < 4; ++i)
	{
		// Index 3 maps to slot 4. The first two players go to team 1 and the others to team 2, so
		// both sides reach the minimum of two and readiness is all that holds the start back.
		players[i] = &Join(i < 3 ? i : 4);
		EXPECT_TRUE(myGame->PlayerJoinTeam(players[i], i < 2 ? 1 : 2, false, false));
	}
	for (u8 i = 0; i < 3; ++i)
		EXPECT_TRUE(myGame->PlayerSetMatchReady(players[i]));
	// Three of four are ready, and eight steps do not start the countdown, although without match
	// mode full sides would be enough.
	for (s32 i = 0; i < 8; ++i)
		EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(myGame->GetMatchStartTime(), 0.0f);
	EXPECT_EQ(CountCalls(*players[0], "SetPlayerReady"), 3);

	EXPECT_TRUE(myGame->PlayerSetMatchReady(players[3]));
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	const f32 startTime = myGame->GetMatchStartTime();
	EXPECT_FLOAT_EQ(startTime, QI_Time::ourCurrentTime + 10.0f);
	while (QI_Time::ourCurrentTime < startTime)
		ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
	// The loop ends with the step that reached the start time, and the match still waits there. It
	// starts on the step after, as in a match without match mode.
	EXPECT_TRUE(myGame->IsWaitingForMatchStart());
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_FALSE(myGame->IsWaitingForMatchStart());
	EXPECT_EQ(CountCalls(*players[3], "StartGameTime"), 1);
}

TEST_F(PLG_GameTest, ASpectatorWithoutATeamWhereFreeSpectatingIsForbiddenIsMovedToTeamOne)
{
	mySettings.myAllowFreeSpectatingFlag = false;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// A reference into the mission's table, so the checks at the end see what the steps changed.
	// The fields are set before the player joins, so the game meets it as a spectator without a
	// team.
	PLCO_PlayerInfo& record = myMission.GetPlayerTable().myPlayers[4];
	record.myTeam = 0;
	record.mySpectatorFlag = 1;
	record.mySpectatorMode = 2;
	Join(4);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	// The first step stops at the first-update flag, so it takes the second to move the spectator.
	// The log line must appear once.
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(record.myTeam, 1);
	EXPECT_EQ(record.mySpectatorMode, 0);
	EXPECT_EQ(myLog.CountContaining("FORCING SPECTATOR 4 TO SPECLOS_NONE DURING RUNTIME"), 1);
}

TEST_F(PLG_GameTest, GameObjectIdsStartAboveTheUnitIds)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	ASSERT_NE(TVNG_GameObjectTable::ourInstance, nullptr);
	// Taking an id also moves the counter on: 512, then 513. A new match must not have used an
	// object id yet, or the first value would already be higher.
	EXPECT_EQ(TVNG_GameObjectTable::ourInstance->TakeNextId(), 512);
	EXPECT_EQ(TVNG_GameObjectTable::ourInstance->TakeNextId(), 513);
}

TEST_F(PLG_GameTest, TheGameModeComesFromTheMissionInAHostedGameAndFromTheSinglePlayerDataInSinglePlayer)
{
	// A variant of the harbor whose hosted mode is Assault.
	std::string text = TestTempFolder::Read("maps/harbor/harbor.zadiv");
	// The marker includes the opening brace, so the new line lands as the first entry inside the
	// mission statistics. If the file's layout changes, the search fails and the ASSERT says so.
	const std::string stats = "myMissionStats\n\t{\n";
	const std::size_t at = text.find(stats);
	ASSERT_NE(at, std::string::npos);
	text.insert(at + stats.size(), "\t\tmyGameMode Assault\n");
	TestTempFolder::Write("maps/harbor/harbor_assault.zadiv", text);
	// The fixture has already loaded the harbor, so the mission is emptied before it takes the
	// variant. The variant is asked for by its .ice name although the text was written as .zadiv.
	myMission.Clear();
	ASSERT_TRUE(myMission.InitFromData("maps/harbor/harbor_assault.ice")) << myLog.Joined();

	struct Case
	{
		bool mySinglePlayerFlag;
		s32 myModeType;
		f32 myMaxGameLength;
	};
	const Case cases[] = {
		{ false, TVNO_GameMode::MODE_ASSAULT, 1200.0f },
		// The single-player data names no mode of its own: Domination.
		{ true, TVNO_GameMode::MODE_DOMINATION, 900.0f },
	};
	// Both games use the same mission, so the difference in mode and length comes from the
	// single-player flag alone: Assault with 1200 seconds against Domination with 900.
	for (const Case& c : cases)
	{
		ASSERT_NE(MakeGame(c.mySinglePlayerFlag), nullptr) << myLog.Joined();
		EXPECT_EQ(myGame->GetGameMode()->myModeType, c.myModeType) << c.mySinglePlayerFlag;
		EXPECT_FLOAT_EQ(myGame->GetGameMode()->myMaxGameLength, c.myMaxGameLength) << c.mySinglePlayerFlag;
	}
}

TEST_F(PLG_GameTest, CommandsFromASenderOutsideTheMatchChangeNothing)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& member = Join(0);
	PLCO_RecordingPlayer stranger(myMission.GetPlayerTable(), 6, myTeams, -1.0f);
	struct Case
	{
		const char* myCommand;
		bool (*myCall)(PLG_Game&, PLCO_IPlayer*);
	};
	const Case cases[] = {
		{ "PlayerJoinTeam", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.PlayerJoinTeam(aSender, 2, false, false); } },
		{ "PlayerSetMatchReady", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.PlayerSetMatchReady(aSender); } },
		{ "PlayerHaveFinishedLoading", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.PlayerHaveFinishedLoading(aSender); } },
		{ "SetPauseState", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.SetPauseState(aSender, true); } },
		{ "ExitGame", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.ExitGame(aSender); } },
		{ "TeamRelay01", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.TeamRelay01(aSender, 4); } },
		{ "TeamRelay09", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.TeamRelay09(aSender, 4, 5, 6); } },
		{ "SendCameraStatistics", [](PLG_Game& aGame, PLCO_IPlayer* aSender) { return aGame.SendCameraStatistics(aSender, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14); } },
	};
	// Records the tracking events raised while it exists. It is created after the member joined
	// and before the commands, so an empty list at the end speaks for the commands alone.
	PLG_RecordingStatsTracking tracking;
	for (const Case& c : cases)
	{
		// Each command is tried with a player that was not added to the match and with a null
		// sender. The casts give both list elements the same type, which the loop needs. The
		// commands answer true in either case, so the checks after the loop look for side effects
		// instead.
		for (PLCO_IPlayer* sender : { static_cast<PLCO_IPlayer*>(&stranger), static_cast<PLCO_IPlayer*>(nullptr) })
			EXPECT_TRUE(c.myCall(*myGame, sender)) << c.myCommand;
	}
	EXPECT_FALSE(myGame->IsPaused());
	EXPECT_TRUE(myGame->GetPlayers().IsActive(0));
	EXPECT_FALSE(myGame->GetPlayers().IsPresent(6));
	EXPECT_FALSE(myGame->GetPlayers().GetSlot(0)->myMatchReadyFlag);
	EXPECT_EQ(myMission.GetPlayerTable().myPlayers[6].myTeam, 0);
	// The member has loaded: it learns of the players in the match (itself).
	std::vector<std::string> joined = { "ClearMapCycle", "PlayerEntersGame", "SetGameModeData_Float", "SetGameModeData_Int",
		"SetGameModeData_Int", "SetGameModeData_Int" };
	// One call for each grid cell follows the six joining calls. The lists must match exactly, so
	// a relay or pause message that reached the member through a stranger's command would show up.
	joined.insert(joined.end(), TVNO_DestructionGrid::NUM_CELLS, "SetDestructionCell");
	EXPECT_EQ(member.myCalls, joined);
	EXPECT_TRUE(tracking.myEvents.empty());
}

TEST_F(PLG_GameTest, ShuttingDownTellsThePlayersFromSlotZeroOnlyWhenHosted)
{
	for (bool hostedFlag : { false, true })
	{
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		myPlayers.clear();
		// Set on the game directly, after it was built, so both rounds use the same kind of game
		// and differ in this flag alone.
		myGame->myHostedFlag = hostedFlag;
		PLCO_RecordingPlayer& host = Join(0);
		PLCO_RecordingPlayer& guest = Join(1);
		myGame->ShutdownGame();
		EXPECT_TRUE(myGame->IsEnded());
		// Slot 0 is told about the shutdown only when the flag is set, while slot 1 is told in
		// both rounds.
		EXPECT_EQ(CountCalls(host, "Error"), hostedFlag ? 1 : 0) << hostedFlag;
		EXPECT_EQ(CountCalls(guest, "Error"), 1) << hostedFlag;
		myGame.reset();
	}
}

TEST_F(PLG_GameTest, TheDevelopersStateDumpWritesTheSelectedContainersOnlyUnderTheDevSwitch)
{
	// Returns the dump lines without whatever the log puts before them, so that they can be
	// compared from their first character.
	const auto dumpLines = [this]() {
		std::vector<std::string> lines;
		for (const std::string& line : myLog.Lines())
		{
			if (line.find("DumpGameState: ") != std::string::npos)
				lines.push_back(line.substr(line.find("DumpGameState: ")));
		}
		return lines;
	};
	LoadUnitTypes();
	for (const bool devFlag : { false, true })
	{
		SCOPED_TRACE(devFlag ? "dev" : "no dev");
		// The command line is process-wide. The old one is removed so that each round is judged by
		// its own switches.
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(devFlag ? "tvn -dev" : "tvn -windowed"));
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		PLG_Unit::CreateArgs args;
		args.myType = myTypes->GetUnitTypeByName("pierRifles");
		args.myPosition.Set(600.0f, 0.0f, 600.0f);
		const PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		// The log keeps the lines of earlier rounds and calls, so the new ones are found by
		// counting from here.
		const size_t before = dumpLines().size();
		myGame->DumpGameState(PLG_Game::DUMP_UNITS | PLG_Game::DUMP_COMMAND_POINTS);
		const std::vector<std::string> lines = dumpLines();
		if (!devFlag)
		{
			EXPECT_EQ(lines.size(), before);
			continue;
		}
		// A game without command points writes no line for them.
		const TVNG_CommandPointContainer* points = myGame->GetCommandPoints();
		// With command points there is one heading and one line for each point, so three points
		// would give 4; without a container there is nothing at all.
		const size_t pointLines = points ? 1 + size_t(points->GetCount()) : 0;
		// The 2 is the units' heading and the line of the one unit created above. Containers that
		// were not selected must add nothing to it.
		ASSERT_EQ(lines.size(), before + 2 + pointLines);
		EXPECT_EQ(lines[before], "DumpGameState: units (1)");
		EXPECT_EQ(lines[before + 1].rfind("DumpGameState: unit " + std::to_string(unit->GetUnitId()) + " type ", 0), 0u) << lines[before + 1];
		if (points)
		{
			EXPECT_EQ(lines[before + 2], "DumpGameState: command points (" + std::to_string(points->GetCount()) + ")");
		}
	}
	// Takes the -dev switch away again, so that tests run later in the same process do not see it.
	QC_CommandLine::Destroy();
}
