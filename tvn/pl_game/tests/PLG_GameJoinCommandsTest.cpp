// Joining the match on the demo harbor: teams and their rules, the free
// role, roles, the starting units and LAN names, each with senders that
// break the rules.
#include "PLG_GameTestSupport.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "QC_Hash.h"
#include "TVNO_RoleManager.h"

#include <algorithm>

namespace
{
	s32 CountUnitsOf(PLG_Game& aGame, const PLCO_IPlayer& aPlayer)
	{
		return aGame.GetUnits().CountUnitsOfPlayer(&aPlayer);
	}
}

TEST_F(PLG_GameTest, APlayerAskingTheGameToChooseJoinsTheTeamWithFewerPlayers)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	// Leaves the teams at 2 : 1, so the game's choice for the next player has only one right
	// answer, team 2.
	const s32 teams[] = { 1, 1, 2 };
	for (u8 slot = 0; slot < 3; ++slot)
		ASSERT_TRUE(myGame->PlayerJoinTeam(&Join(slot), teams[slot], false, false));
	PLCO_RecordingPlayer& late = Join(3);
	// Team -1 asks the game to choose.
	EXPECT_TRUE(myGame->PlayerJoinTeam(&late, -1, false, false));
	EXPECT_EQ(table.myPlayers[3].myTeam, 2);
	EXPECT_EQ(table.myPlayers[3].mySpectatorFlag, 0);
	// Now 2 : 2; a tie is decided at random, but always for a playing team.
	PLCO_RecordingPlayer& tied = Join(4);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&tied, -1, false, false));
	// Either team is accepted, since fixing one would make the test fail on some runs.
	EXPECT_TRUE(table.myPlayers[4].myTeam == 1 || table.myPlayers[4].myTeam == 2);
}

TEST_F(PLG_GameTest, TeamJoinsAgainstTheRulesChangeNothing)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	table.myPlayers[2].myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
	table.myPlayers[3].myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
	PLCO_RecordingPlayer& player = Join(2);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));

	// Locked teams and a player without team changes left are refused.
	mySettings.myTeamsAreLockedFlag = true;
	EXPECT_FALSE(myGame->PlayerJoinTeam(&player, 2, false, false));
	// Unlocked again, so that the next refusal can come only from the used-up team changes.
	mySettings.myTeamsAreLockedFlag = false;
	table.myPlayers[2].myTeamChangesLeft = 0;
	EXPECT_FALSE(myGame->PlayerJoinTeam(&player, 2, false, false));
	// Both refused requests asked for team 2; the record still shows the team of the first join.
	EXPECT_EQ(table.myPlayers[2].myTeam, 1);
	EXPECT_EQ(myLog.CountContaining("TEAMS ARE LOCKED!!! Player id 2"), 1);
	EXPECT_EQ(myLog.CountContaining("NOT ALLOWED TO CHANGE TEAM!!! Player id 2"), 1);
	// A full match takes no further player from the spectators.
	mySettings.myMaxPlayers = 1;
	PLCO_RecordingPlayer& spectator = Join(3);
	// Unlike the two refusals above, a full match answers true. Only the log and the unchanged
	// team 0 show that the join did not happen.
	EXPECT_TRUE(myGame->PlayerJoinTeam(&spectator, 2, false, false));
	EXPECT_EQ(table.myPlayers[3].myTeam, 0);
	EXPECT_EQ(myLog.CountContaining("GAME IS FULL!!! Max allowed players: 1. Player id 3"), 1);
	Step();
	// A step later both players are still in the match, so none of these refusals costs a player
	// its place.
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(2));
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(3));
}

TEST_F(PLG_GameTest, ASpectatorWhereFreeSpectatingIsForbiddenWatchesNothing)
{
	// Set before the game is made, so the rule holds from its start.
	mySettings.myAllowFreeSpectatingFlag = false;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(1);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 2, false, false));
	EXPECT_TRUE(myGame->SpectatorJoinTeam(&player, 0));
	EXPECT_TRUE(player.IsSpectator());
	EXPECT_EQ(player.GetSpectatorMode(), 0);
	// The player came from team 2 and asked for team 0, yet its record ends on team 1. The check
	// further down relies on this value to show that the request for team 9 changed nothing.
	EXPECT_EQ(myMission.GetPlayerTable().myPlayers[1].myTeam, 1);
	EXPECT_EQ(myLog.CountContaining("FORCING SPECTATOR 1 TO SPECLOS_NONE"), 1);
	EXPECT_EQ(CountCalls(player, "SpectatorJoinedTeam"), 1);
	// A team that does not play is no team to watch.
	EXPECT_TRUE(myGame->SpectatorJoinTeam(&player, 9));
	EXPECT_EQ(myMission.GetPlayerTable().myPlayers[1].myTeam, 1);
}

TEST_F(PLG_GameTest, EachSideHasOneFreeRoleHolderAndSyncErrorsChangeNothing)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(1);
	PLCO_RecordingPlayer& watcher = Join(2);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&second, 1, false, false));

	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&first, true));
	// The holder is kept by side, counted from 0: team 1 is side 0 and team 2 is side 1. The value
	// is the holder's slot, or -1 when nobody holds the role, so the 0 expected here means slot 0.
	EXPECT_EQ(myGame->GetFreeRoleHolder(0), 0);
	// Taking a role that is held and giving up one that is not held both answer true. They are
	// logged as sync errors and leave the first player as holder.
	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&second, true));
	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&second, false));
	EXPECT_EQ(myGame->GetFreeRoleHolder(0), 0);
	EXPECT_EQ(myLog.CountContaining("Player 1 trying to set ESL Free Role, is already set to player 0, probably a sync error."), 1);
	EXPECT_EQ(myLog.CountContaining("Player 1 trying to unset ESL Free Role, but didn't have it, probably a sync error."), 1);
	// A spectator holds no side.
	EXPECT_FALSE(myGame->PlayerSetESLFreeRole(&watcher, true));
	EXPECT_EQ(myGame->GetFreeRoleHolder(1), -1);
	// The release works this time because it comes from the holder itself.
	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&first, false));
	EXPECT_EQ(myGame->GetFreeRoleHolder(0), -1);
}

TEST_F(PLG_GameTest, ARoleMustExistAndItsHoldersPerTeamAreCapped)
{
	// The cap on holders of one role within a team.
	mySettings.myRoleSelectionValue = 1;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(1);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&second, 1, false, false));
	const u32 armor = QC_HashString("ROLE_ARMOR");
	// Every record starts with the first role, armor.
	table.myPlayers[1].myRoleId = QC_HashString("ROLE_INFANTRY");

	// An unknown role answers false, while a known role that is capped answers true further down
	// and is merely logged.
	EXPECT_FALSE(myGame->PlayerSetRole(&first, QC_HashString("ROLE_NONE_SUCH"), 0));
	EXPECT_EQ(myLog.CountContaining("Failed to validate player role"), 1);
	EXPECT_TRUE(myGame->PlayerSetRole(&first, armor, 0));
	EXPECT_EQ(table.myPlayers[0].myRoleId, armor);
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(0)->myRoleChosenFlag);
	// The other player on the team is told of the choice, once. The failed attempt before it sent
	// nothing.
	EXPECT_EQ(CountCalls(second, "PlayerSetRole"), 1);
	// One player per role and team: the second armor player is refused.
	const u32 before = table.myPlayers[1].myRoleId;
	EXPECT_TRUE(myGame->PlayerSetRole(&second, armor, 0));
	EXPECT_EQ(table.myPlayers[1].myRoleId, before);
	EXPECT_EQ(myLog.CountContaining("Trying to select role which is capped"), 1);
	Step();
	// The player that named an unknown role is still in the match a step later.
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(0));
}

TEST_F(PLG_GameTest, StartingUnitsAreDeployedOnceAndOnlyAfterTheGameAskedForThem)
{
	LoadUnitTypes();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(0);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
	ASSERT_TRUE(myGame->PlayerSetRole(&player, QC_HashString("ROLE_INFANTRY"), 0));
	const PLCO_UnitType* type = myTypes->GetUnitTypeByIndex(0);
	ASSERT_NE(type, nullptr);
	// An unknown id between two known ones shows that it is skipped and that the list is still
	// worked through to its end.
	const u32 ids[] = { type->GetNameHash(), 12345u, type->GetNameHash() };

	// Before the game asked: nothing is made.
	EXPECT_TRUE(myGame->DeployStartingUnits(&player, 3, ids));
	EXPECT_EQ(CountUnitsOf(*myGame, player), 0);
	// The match starts and asks for them.
	mySettings.myMatchReadyToStartFlag = true;
	Step();
	Step();
	// Exactly one request after two steps: the game does not repeat it while it waits for the
	// answer.
	ASSERT_EQ(CountCalls(player, "RequestStartingUnits"), 1);
	// Read directly before the deployment with no step between, so the difference afterwards is
	// the price of the units alone.
	const s32 ap = player.GetCurrentAP();
	const s32 cost = type->GetCostForRole(QC_HashString("ROLE_INFANTRY"));
	EXPECT_TRUE(myGame->DeployStartingUnits(&player, 3, ids));
	const s32 made = CountUnitsOf(*myGame, player);
	// The units are bought in turn while the points last. At a cost of 100, for example, 250
	// points make two units, 150 make one and 50 make none.
	EXPECT_EQ(made, ap >= 2 * cost ? 2 : (ap >= cost ? 1 : 0));
	EXPECT_EQ(player.GetCurrentAP(), ap - made * cost);
	EXPECT_EQ(myLog.CountContaining("unknown unit type 12345 skipped"), 1);
	// A second deployment is refused.
	EXPECT_TRUE(myGame->DeployStartingUnits(&player, 3, ids));
	EXPECT_EQ(CountUnitsOf(*myGame, player), made);
	// One line from the request made too early and one from the second deployment.
	EXPECT_EQ(myLog.CountContaining("PLG_Game::DeployStartingUnits(): illegal client request (player 0)"), 2);
}

TEST_F(PLG_GameTest, LANNamesLoseTheirControlCharactersAndAreRefusedInSinglePlayer)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(1);
	PLCO_RecordingPlayer& other = Join(2);
	// Tab and 0x1b lie below the space, 0x7f is the delete character and 0x85 belongs to the upper
	// control range. Dropping these four of the eight characters leaves "Abcd".
	const char16_t name[] = { u'A', u'\t', u'b', 0x7f, u'c', 0x85, 0x1b, u'd', 0 };
	EXPECT_TRUE(myGame->SetPlayerLANName(&player, name));
	EXPECT_EQ(std::u16string(myMission.GetPlayerTable().myPlayers[1].myName), u"Abcd");
	EXPECT_EQ(CountCalls(other, "SetPlayerLANName"), 1);

	ASSERT_NE(MakeGame(true), nullptr);
	// Cleared only after MakeGame has replaced the old game, which these players had been added
	// to. The references player and other dangle from here on.
	myPlayers.clear();
	PLCO_RecordingPlayer& local = Join(0);
	EXPECT_FALSE(myGame->SetPlayerLANName(&local, u"Local"));
	// The refusal is logged once, by the removal that names it.
	EXPECT_EQ(myLog.CountContaining("SetPlayerLANName() called in Vornhold or single-player game"), 1);
}

TEST_F(PLG_GameTest, TheGamePutsAComputerPlayerOnATeamAndAsksForItsStartingUnits)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	table.myPlayers[4].myPlayerType = PLCO_PlayerInfoTable::PLAYER_AI;
	PLCO_RecordingPlayer& bot = Join(4);
	// An empty slot and a team that does not play change nothing.
	EXPECT_FALSE(myGame->MovePlayerToTeam(9, 1));
	EXPECT_TRUE(myGame->MovePlayerToTeam(4, 5));
	EXPECT_EQ(table.myPlayers[4].mySpectatorFlag, 1);
	EXPECT_TRUE(myGame->MovePlayerToTeam(4, 2));
	EXPECT_EQ(table.myPlayers[4].myTeam, 2);
	EXPECT_EQ(table.myPlayers[4].mySpectatorFlag, 0);
	// Nobody chose a role for the computer player, so the move to a team gives it the first one.
	EXPECT_EQ(table.myPlayers[4].myRoleId, TVNO_RoleManager::GetInstance()->GetFirstRole()->myKey);
	EXPECT_EQ(CountCalls(bot, "RequestStartingUnits"), 1);
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(4)->myStartingUnitsRequestedFlag);
}

TEST_F(PLG_GameTest, TheBalancingMovesAPlayerOnlyWhenSwitchedOnAndAfterItsDelay)
{
	for (bool balanceFlag : { false, true })
	{
		SCOPED_TRACE(balanceFlag);
		mySettings.myTeamBalanceFlag = balanceFlag;
		mySettings.myTeamBalanceDelay = 5.0f;
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		myPlayers.clear();
		// The first pass leaves the clock far past the delay, so it starts again from zero for
		// each pass.
		QI_Time::ourCurrentTime = 0.0f;
		myGame->myHostedFlag = true;
		PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
		// Four against one: moving a single player gives three against two, which needs no further
		// move.
		const s32 teams[] = { 1, 1, 1, 1, 2 };
		for (u8 slot = 0; slot < 5; ++slot)
		{
			table.myPlayers[slot].myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
			ASSERT_TRUE(myGame->PlayerJoinTeam(&Join(slot), teams[slot], false, false));
		}
		mySettings.myMatchReadyToStartFlag = true;
		auto onTeam2 = [&table] {
			s32 count = 0;
			for (u32 slot = 0; slot < 5; ++slot)
				count += table.myPlayers[slot].myTeam == 2 ? 1 : 0;
			return count;
		};
		// Before the delay has passed nothing is counted down.
		while (QI_Time::ourCurrentTime < 4.5f)
			ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
		// The match is already running at 4.5 seconds, so the missing countdown is due to the 5
		// second delay and not to a match that has not begun.
		EXPECT_TRUE(myGame->HasMatchModeStarted());
		EXPECT_FALSE(myGame->GetPlayers().IsBalanceCountdownRunning());
		// 80 steps of 0.25 seconds add 20 seconds, well past the delay.
		for (s32 i = 0; i < 80; ++i)
			ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
		// With balancing on, one player moves and team 2 grows from one to two; with it off, the
		// teams stay as joined.
		EXPECT_EQ(onTeam2(), balanceFlag ? 2 : 1);
		EXPECT_EQ(CountCalls(*myPlayers[4], "ShowSystemMessage") > 0, balanceFlag);
		// The game goes before the next pass changes the settings and makes its own, so two games
		// never exist side by side.
		myGame.reset();
	}
}
