// Joining the match on the demo harbor: teams and their rules, the free
// role, roles, the starting units and LAN names, each with senders that
// break the rules.
#include "PLG_GameTestSupport.h"

#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_APPenaltyTable.h"
#include "PLCO_UnitType.h"
#include "QC_Hash.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNO_RoleManager.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace
{
	// Counts by the player's address, in the units of the game passed in, so a test that makes a
	// second game has to pass the current one.
	s32 CountUnitsOf(PLG_Game& aGame, const PLCO_IPlayer& aPlayer)
	{
		return aGame.GetUnits().CountUnitsOfPlayer(&aPlayer);
	}
}

// A team of -1 leaves the choice to the game. The first three joins give team 1 two players and
// team 2 one, so the fourth player has only one right answer, and its join evens the sides for the
// tie that follows.
TEST_F(PLG_GameTest, APlayerAskingTheGameToChooseJoinsTheTeamWithFewerPlayers)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	// Indexed by slot: slots 0 and 1 go to team 1, slot 2 to team 2, which gives 2 : 1 after the
	// loop.
	const s32 teams[] = { 1, 1, 2 };
	for (u8 slot = 0; slot < 3; ++slot)
		ASSERT_TRUE(myGame->PlayerJoinTeam(&Join(slot), teams[slot], false, false));
	PLCO_RecordingPlayer& late = Join(3);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&late, -1, false, false));
	EXPECT_EQ(table.myPlayers[3].myTeam, 2);
	// Being put on a team also has to end spectating, so the flag is checked beside the team
	// number.
	EXPECT_EQ(table.myPlayers[3].mySpectatorFlag, 0);
	// Now 2 : 2; a tie is decided at random, but always for a playing team.
	PLCO_RecordingPlayer& tied = Join(4);
	EXPECT_TRUE(myGame->PlayerJoinTeam(&tied, -1, false, false));
	// Either team is accepted because the tie is random; what the check excludes is the
	// spectators' team 0 or an untouched -1.
	EXPECT_TRUE(table.myPlayers[4].myTeam == 1 || table.myPlayers[4].myTeam == 2);
}

// Two kinds of refusal are told apart by the return value: locked teams and a used-up change
// allowance return false, while a full match returns true and leaves the player among the
// spectators. The table and the log show that nothing moved in either case.
TEST_F(PLG_GameTest, TeamJoinsAgainstTheRulesChangeNothing)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	table.myPlayers[2].myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
	table.myPlayers[3].myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
	PLCO_RecordingPlayer& player = Join(2);
	// The join to team 1 has to succeed first, since the refusals below are measured by the player
	// still being there.
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));

	// Locked teams and a player without team changes left are refused.
	mySettings.myTeamsAreLockedFlag = true;
	EXPECT_FALSE(myGame->PlayerJoinTeam(&player, 2, false, false));
	// The lock is lifted before the allowance is set to 0, so each refusal has a single cause; the
	// two log counts of exactly 1 below depend on that.
	mySettings.myTeamsAreLockedFlag = false;
	table.myPlayers[2].myTeamChangesLeft = 0;
	EXPECT_FALSE(myGame->PlayerJoinTeam(&player, 2, false, false));
	EXPECT_EQ(table.myPlayers[2].myTeam, 1);
	EXPECT_EQ(myLog.CountContaining("TEAMS ARE LOCKED!!! Player id 2"), 1);
	EXPECT_EQ(myLog.CountContaining("NOT ALLOWED TO CHANGE TEAM!!! Player id 2"), 1);
	// A full match takes no further player from the spectators.
	mySettings.myMaxPlayers = 1;
	// (Slot 3 is the mission's computer ally, with its team preset.)
	PLCO_RecordingPlayer& spectator = Join(4);
	// The result is true although the join fails. With a maximum of one player and slot 2 already
	// on team 1, slot 4 keeps team 0, and only the log line tells of the refusal.
	EXPECT_TRUE(myGame->PlayerJoinTeam(&spectator, 2, false, false));
	EXPECT_EQ(table.myPlayers[4].myTeam, 0);
	EXPECT_EQ(myLog.CountContaining("GAME IS FULL!!! Max allowed players: 1. Player id 4"), 1);
	// The step gives the game the chance to remove players. Both senders are still present after
	// it, so neither kind of refused join costs a player its place.
	Step();
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(2));
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(4));
}

// The player first joins team 2 and then asks to spectate with team 0. As free spectating is off,
// the game forces mode 0 and writes team 1 into the record, which is neither the team it left nor
// the one it asked for.
TEST_F(PLG_GameTest, ASpectatorWhereFreeSpectatingIsForbiddenWatchesNothing)
{
	mySettings.myAllowFreeSpectatingFlag = false;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(1);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 2, false, false));
	EXPECT_TRUE(myGame->SpectatorJoinTeam(&player, 0));
	EXPECT_TRUE(player.IsSpectator());
	EXPECT_EQ(player.GetSpectatorMode(), 0);
	EXPECT_EQ(myMission.GetPlayerTable().myPlayers[1].myTeam, 1);
	EXPECT_EQ(myLog.CountContaining("FORCING SPECTATOR 1 TO SPECLOS_NONE"), 1);
	// The player that changes over is told as well, and exactly once.
	EXPECT_EQ(CountCalls(player, "SpectatorJoinedTeam"), 1);
	// A team that does not play is no team to watch.
	EXPECT_TRUE(myGame->SpectatorJoinTeam(&player, 9));
	// Asking for team 9 succeeds as a command, but 9 never reaches the record.
	EXPECT_EQ(myMission.GetPlayerTable().myPlayers[1].myTeam, 1);
}

// The holder is stored per side with an index that starts at 0, so team 1 is side 0. The stored
// value is the holder's slot, and -1 means nobody. First and second share team 1 in order to
// compete for the same side.
TEST_F(PLG_GameTest, EachSideHasOneFreeRoleHolderAndSyncErrorsChangeNothing)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(1);
	PLCO_RecordingPlayer& watcher = Join(2);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&second, 1, false, false));

	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&first, true));
	EXPECT_EQ(myGame->GetFreeRoleHolder(0), 0);
	// A claim on a taken role returns true and only logs; slot 0 remains the holder.
	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&second, true));
	// Giving up a role one does not hold is treated the same way. If it cleared the entry, the
	// first player would lose the role through another player's command.
	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&second, false));
	EXPECT_EQ(myGame->GetFreeRoleHolder(0), 0);
	EXPECT_EQ(myLog.CountContaining("Player 1 trying to set ESL Free Role, is already set to player 0, probably a sync error."), 1);
	EXPECT_EQ(myLog.CountContaining("Player 1 trying to unset ESL Free Role, but didn't have it, probably a sync error."), 1);
	// A spectator holds no side.
	EXPECT_FALSE(myGame->PlayerSetESLFreeRole(&watcher, true));
	// The watcher joined the match but no team, so its claim returns false, and side 1 still reads
	// -1.
	EXPECT_EQ(myGame->GetFreeRoleHolder(1), -1);
	// Only now does the real holder let go, which brings side 0 back to -1.
	EXPECT_TRUE(myGame->PlayerSetESLFreeRole(&first, false));
	EXPECT_EQ(myGame->GetFreeRoleHolder(0), -1);
}

// An unknown role and a capped one end differently: the first returns false, the second returns
// true and leaves the record as it was. The cap is counted within a team, so both players are put
// on team 1.
TEST_F(PLG_GameTest, ARoleMustExistAndItsHoldersPerTeamAreCapped)
{
	mySettings.myRoleSelectionValue = 1;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(1);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&first, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&second, 1, false, false));
	// Roles are identified by the hash of their name, in the records as well as in the command.
	const u32 armor = QC_HashString("ROLE_ARMOR");
	// Every record starts with the first role, armor.
	table.myPlayers[1].myRoleId = QC_HashString("ROLE_INFANTRY");

	// The second player's record was moved to infantry just before. Left on the default, it would
	// make that player an armor holder too, and the first player's request for armor below would
	// not meet a free role.
	EXPECT_FALSE(myGame->PlayerSetRole(&first, QC_HashString("ROLE_NONE_SUCH"), 0));
	EXPECT_EQ(myLog.CountContaining("Failed to validate player role"), 1);
	EXPECT_TRUE(myGame->PlayerSetRole(&first, armor, 0));
	EXPECT_EQ(table.myPlayers[0].myRoleId, armor);
	// The record alone cannot show a choice, since it names armor from the start. The slot's own
	// flag tells a chosen role from the default one.
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(0)->myRoleChosenFlag);
	// A count of 1 shows that the accepted role was passed on to the team mate and that the
	// unknown one was not.
	EXPECT_EQ(CountCalls(second, "PlayerSetRole"), 1);
	// One player per role and team: the second armor player is refused.
	const u32 before = table.myPlayers[1].myRoleId;
	EXPECT_TRUE(myGame->PlayerSetRole(&second, armor, 0));
	// The refused player keeps infantry, the role it had before asking.
	EXPECT_EQ(table.myPlayers[1].myRoleId, before);
	EXPECT_EQ(myLog.CountContaining("Trying to select role which is capped"), 1);
	Step();
	// The first player had a command return false, yet it is still in the match after the next
	// step.
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(0));
}

// Deployment is tied to the game's own request: a list sent too early is dropped, the first one
// after the request is carried out, and a repeat is dropped again. All three calls return true, so
// the unit count, the action points and the log have to tell them apart.
TEST_F(PLG_GameTest, StartingUnitsAreDeployedOnceAndOnlyAfterTheGameAskedForThem)
{
	LoadUnitTypes();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(0);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
	// The role is set before the units because their price depends on it; the cost below is looked
	// up for the same role.
	ASSERT_TRUE(myGame->PlayerSetRole(&player, QC_HashString("ROLE_INFANTRY"), 0));
	const PLCO_UnitType* type = myTypes->GetUnitTypeByIndex(0);
	ASSERT_NE(type, nullptr);
	// The unknown id stands between two good ones, so a deployment that stopped at it would make
	// one unit instead of two.
	const u32 ids[] = { type->GetNameHash(), 12345u, type->GetNameHash() };

	// Before the game asked: nothing is made.
	EXPECT_TRUE(myGame->DeployStartingUnits(&player, 3, ids));
	EXPECT_EQ(CountUnitsOf(*myGame, player), 0);
	// The match starts and asks for them.
	mySettings.myMatchReadyToStartFlag = true;
	// These steps let the match start and the request go out; the count below also shows that the
	// second step does not ask again.
	Step();
	Step();
	ASSERT_EQ(CountCalls(player, "RequestStartingUnits"), 1);
	// Read before the deployment, which lowers it; the checks below need the earlier amount.
	const s32 ap = player.GetCurrentAP();
	const s32 cost = type->GetCostForRole(QC_HashString("ROLE_INFANTRY"));
	EXPECT_TRUE(myGame->DeployStartingUnits(&player, 3, ids));
	const s32 made = CountUnitsOf(*myGame, player);
	// The expected number follows from what the player can pay. At a cost of 300, 700 points buy
	// two units and leave 100, 500 points buy one and leave 200, and 200 points buy none. The test
	// therefore holds whatever the loaded type costs.
	EXPECT_EQ(made, ap >= 2 * cost ? 2 : (ap >= cost ? 1 : 0));
	EXPECT_EQ(player.GetCurrentAP(), ap - made * cost);
	EXPECT_EQ(myLog.CountContaining("unknown unit type 12345 skipped"), 1);
	// A second deployment is refused.
	EXPECT_TRUE(myGame->DeployStartingUnits(&player, 3, ids));
	EXPECT_EQ(CountUnitsOf(*myGame, player), made);
	// The two lines come from the call before the request and from the repeat; the valid
	// deployment between them logs none.
	EXPECT_EQ(myLog.CountContaining("PLG_Game::DeployStartingUnits(): illegal client request (player 0)"), 2);
}

TEST_F(PLG_GameTest, LANNamesLoseTheirControlCharactersAndAreRefusedInSinglePlayer)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& player = Join(1);
	PLCO_RecordingPlayer& other = Join(2);
	// Tab (9), 0x1b, 0x7f and 0x85 cover the control characters below the space, the delete
	// character and the range above it. The final 0 ends the string.
	const char16_t name[] = { u'A', u'\t', u'b', 0x7f, u'c', 0x85, 0x1b, u'd', 0 };
	EXPECT_TRUE(myGame->SetPlayerLANName(&player, name));
	EXPECT_EQ(std::u16string(myMission.GetPlayerTable().myPlayers[1].myName), u"Abcd");
	// The other player in the match is told of the new name, once.
	EXPECT_EQ(CountCalls(other, "SetPlayerLANName"), 1);

	// A single-player game replaces the first one. The recording players of the old game are
	// dropped only after that, and slot 0 is then joined anew as the local player.
	ASSERT_NE(MakeGame(true), nullptr);
	myPlayers.clear();
	PLCO_RecordingPlayer& local = Join(0);
	EXPECT_FALSE(myGame->SetPlayerLANName(&local, u"Local"));
	// The refusal is logged once, by the removal that names it.
	EXPECT_EQ(myLog.CountContaining("SetPlayerLANName() called in Vornhold or single-player game"), 1);
}

// The record is marked as a computer player before it joins. From there the game does what a human
// would do by commands: it sets the team, gives a role and asks for the starting units.
TEST_F(PLG_GameTest, TheGamePutsAComputerPlayerOnATeamAndAsksForItsStartingUnits)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	table.myPlayers[4].myPlayerType = PLCO_PlayerInfoTable::PLAYER_AI;
	PLCO_RecordingPlayer& bot = Join(4);
	// An empty slot, a slot past the table and a team that does not play
	// change nothing; a refusal is logged.
	EXPECT_FALSE(myGame->MovePlayerToTeam(9, 1));
	EXPECT_FALSE(myGame->MovePlayerToTeam(59, -2));
	EXPECT_EQ(myLog.CountContaining("MovePlayerToTeam(): player 9 is not in the match"), 1);
	EXPECT_EQ(myLog.CountContaining("MovePlayerToTeam(): player 59 is not in the match"), 1);
	// Team 5 does not play. The call still returns true, since the slot is present, but the
	// computer player stays a spectator until the move to team 2 below clears the flag.
	EXPECT_TRUE(myGame->MovePlayerToTeam(4, 5));
	EXPECT_EQ(table.myPlayers[4].mySpectatorFlag, 1);
	EXPECT_TRUE(myGame->MovePlayerToTeam(4, 2));
	EXPECT_EQ(table.myPlayers[4].myTeam, 2);
	EXPECT_EQ(table.myPlayers[4].mySpectatorFlag, 0);
	// Nobody chose a role for it, so it gets the first one the role manager knows.
	EXPECT_EQ(table.myPlayers[4].myRoleId, TVNO_RoleManager::GetInstance()->GetFirstRole()->myKey);
	// One request over both moves: being left a spectator asks for no units.
	EXPECT_EQ(CountCalls(bot, "RequestStartingUnits"), 1);
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(4)->myStartingUnitsRequestedFlag);
}

// The same match, four players against one, is run with balancing off and then on. With it on, one
// player moves and the sides become 3 : 2, a difference that no further move could improve.
TEST_F(PLG_GameTest, TheBalancingMovesAPlayerOnlyWhenSwitchedOnAndAfterItsDelay)
{
	for (bool balanceFlag : { false, true })
	{
		SCOPED_TRACE(balanceFlag);
		mySettings.myTeamBalanceFlag = balanceFlag;
		mySettings.myTeamBalanceDelay = 5.0f;
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		myPlayers.clear();
		// The clock is static and still holds the time of the first pass. Without the reset the
		// second pass would start beyond the delay of 5 seconds.
		QI_Time::ourCurrentTime = 0.0f;
		myGame->myHostedFlag = true;
		PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
		const s32 teams[] = { 1, 1, 1, 1, 2 };
		for (u8 slot = 0; slot < 5; ++slot)
		{
			table.myPlayers[slot].myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
			ASSERT_TRUE(myGame->PlayerJoinTeam(&Join(slot), teams[slot], false, false));
		}
		mySettings.myMatchReadyToStartFlag = true;
		// Counts from the table records, so it reads the teams as they are at the time of the
		// call.
		auto onTeam2 = [&table] {
			s32 count = 0;
			for (u32 slot = 0; slot < 5; ++slot)
				count += table.myPlayers[slot].myTeam == 2 ? 1 : 0;
			return count;
		};
		// Before the delay has passed nothing is counted down.
		while (QI_Time::ourCurrentTime < 4.5f)
			ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
		// The match already runs at this point, so it is the delay and not a waiting match that
		// holds the countdown back.
		EXPECT_TRUE(myGame->HasMatchModeStarted());
		EXPECT_FALSE(myGame->GetPlayers().IsBalanceCountdownRunning());
		// Enough steps to pass the delay and the countdown behind it. Each must leave the game
		// running, with balancing on or off.
		for (s32 i = 0; i < 80; ++i)
			ASSERT_EQ(Step(), PLG_Game::GAME_RUNNING);
		EXPECT_EQ(onTeam2(), balanceFlag ? 2 : 1);
		// Slot 4, the lone player of team 2, receives system messages only in the pass with
		// balancing on.
		EXPECT_EQ(CountCalls(*myPlayers[4], "ShowSystemMessage") > 0, balanceFlag);
		myGame.reset();
	}
}

namespace
{
	// Ranks 0, 9 and 18; the penalty grows from nothing at an equal
	// strength to the whole maximum at a difference of 18, in steps of 100.
	const char* locRankBalance = "[MinimumPenaltyPercent]\n0.0\n[MaximumPenaltyPercent]\n1.0\n[PenaltyStep]\n100\n"
								 "[RankDiffMinThreshold]\n0.0\n[RankDiffMaxThreshold]\n18.0\n[Rank0]\n0\n[Rank1]\n9\n[Rank2]\n18\n";
}

// A side's strength is the sum of its players' rank values, and the charge is the gap divided by
// 18, times the maximum of 1000, capped there. A gap of 9 costs 500, and gaps of 18 and 27 cost
// 1000. Each join changes the sums the next one is judged by, so the order of the joins matters.
TEST_F(PLG_GameTest, TheHandicapChargesAPlayerJoiningTheStrongerSideAndLowersItsTeamWhenTheOtherCatchesUp)
{
	// The stream is a temporary that closes at the end of this statement, so the file is complete
	// when the next line loads it.
	std::ofstream("handicap_ranks.ini", std::ios::binary) << locRankBalance;
	ASSERT_TRUE(myMission.GetRankBalance().LoadRankBalance("handicap_ranks.ini")) << myLog.Joined();
	mySettings.myHandicapFlag = true;
	mySettings.myMaxAp[0] = 1000;
	mySettings.myMaxAp[1] = 1000;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	// These are indices into the rank table, not strengths: slot 1 counts 9, the others 18 each.
	const s32 ranks[] = { 2, 1, 2, 2, 2 };
	std::vector<PLCO_RecordingPlayer*> players;
	for (u8 slot = 0; slot < 5; ++slot)
	{
		// Written before any team join, because the join works out the penalty from the rank.
		table.myPlayers[slot].myRankIndex = ranks[slot];
		players.push_back(&Join(slot));
	}
	auto penalty = [&](u32 aSlot) { return players[aSlot]->GetAPPenalty(); };
	auto balanced = [&](u32 aSlot) { return myGame->GetPlayers().GetSlot(aSlot)->myRankBalanceFlag; };

	ASSERT_TRUE(myGame->PlayerJoinTeam(players[0], 1, false, true));
	EXPECT_EQ(penalty(0), 1000) << "alone, the first player makes its side 18 stronger";
	// Slot 1 (9) asks the game to choose: on team 1 the gap would grow to
	// 27, on team 2 it shrinks to 9.
	ASSERT_TRUE(myGame->PlayerJoinTeam(players[1], -1, false, true));
	EXPECT_EQ(table.myPlayers[1].myTeam, 2);
	EXPECT_EQ(penalty(1), 0);
	// The flag marks a player that went through the balancing, even when its penalty came out as
	// 0.
	EXPECT_TRUE(balanced(1));
	EXPECT_EQ(penalty(0), 500) << "team 1 is offered the lower penalty of a gap of 9";
	// Slot 2 (18) joins team 1: 36 against 9, the whole maximum.
	ASSERT_TRUE(myGame->PlayerJoinTeam(players[2], 1, false, true));
	// The gap is 27, above the threshold of 18, so the share stays at 100 percent instead of
	// growing to 150.
	EXPECT_EQ(penalty(2), 1000);
	EXPECT_EQ(penalty(0), 500) << "an offer never raises a penalty";
	// Slot 3 (18) joins team 2: 36 against 27, team 1 lowered to 500.
	ASSERT_TRUE(myGame->PlayerJoinTeam(players[3], 2, false, true));
	EXPECT_EQ(penalty(3), 0);
	// Slot 2 drops from 1000 to 500 without a command of its own, because the other side's join
	// narrowed the gap to 9.
	EXPECT_EQ(penalty(2), 500);
	// Slot 2 leaves for spectating: 18 against 27, team 1 owes nothing and
	// slot 2 pays nothing any more.
	ASSERT_TRUE(myGame->SpectatorJoinTeam(players[2], 0));
	EXPECT_EQ(penalty(2), 0);
	EXPECT_EQ(penalty(0), 0);
	// A player the match puts on a team pays nothing, whatever the gap.
	ASSERT_TRUE(myGame->PlayerJoinTeam(players[4], 2, true, true));
	// By the gap alone it would owe the full 1000, as team 2 rises to 45 against 18. The third
	// argument, true only in this join, exempts it and also keeps its balance flag unset.
	EXPECT_EQ(penalty(4), 0);
	EXPECT_FALSE(balanced(4));
	// Without the rebalance flag nothing is charged.
	mySettings.myHandicapFlag = false;
	ASSERT_TRUE(myGame->PlayerJoinTeam(players[2], 1, false, true));
	EXPECT_EQ(penalty(2), 0);
}

// The table is handed over while both players are present but without a team. The flags are set at
// that moment, the points only with the team join.
TEST_F(PLG_GameTest, ACarriedOverPenaltyIsChargedWhenTheMarkedPlayerJoinsAndOnlyWithTheHandicap)
{
	mySettings.myHandicapFlag = true;
	mySettings.myMaxAp[0] = 1000;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& marked = Join(5);
	PLCO_RecordingPlayer& other = Join(6);
	PLG_APPenaltyTable penalties;
	penalties.Set(5, 300, true);
	penalties.Set(6, 200, false);
	penalties.Set(40, 100, true); // no such slot: ignored
	myGame->SetPlayerPenalties(&penalties);
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(5)->myRankBalanceFlag);
	EXPECT_FALSE(myGame->GetPlayers().GetSlot(6)->myRankBalanceFlag);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&marked, 1, false, false));
	// Taken over as it stands in the table, without any rank values being set here.
	EXPECT_EQ(marked.GetAPPenalty(), 300);
	EXPECT_EQ(myLog.CountContaining("SendPlayerDataCommon(), player 5: penalty: 300"), 1);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&other, 1, false, false));
	// The unmarked player is charged too: the mark decides the balance flag and is not needed for
	// the penalty.
	EXPECT_EQ(other.GetAPPenalty(), 200);
	myGame->SetPlayerPenalties(nullptr);
	ASSERT_TRUE(myGame->SpectatorJoinTeam(&other, 0));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&other, 1, false, false));
	// The single line dates from the first join. Joining again after the table was withdrawn adds
	// none.
	EXPECT_EQ(myLog.CountContaining("SendPlayerDataCommon(), player 6"), 1) << "no table, no penalty";
}

// Teams come from matching profile ids against the preset entries, whatever the slot. Slot 0
// (7002) and slot 3 (7001) belong to team 1, slot 1 (7003) to team 2, and slot 2 (9999) matches no
// entry.
TEST_F(PLG_GameTest, AnOrganisedMatchPlacesEachPlayerByItsProfileAndRemovesAnUnknownOne)
{
	mySettings.myMatchModeFlag = true;
	mySettings.myIsTournamentMatchFlag = true;
	mySettings.myESLFreeRoleFlag = true;
	TVNO_PresetTeamInfo presets;
	presets.myEntries[0] = { 7001, 1 };
	presets.myEntries[1] = { 7002, 1 };
	presets.myEntries[2] = { 7003, 2 };
	ASSERT_NE(MakeGame(false, &presets), nullptr) << myLog.Joined();
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	// The profiles sit in other slots than their entries.
	const s32 profiles[] = { 7002, 7003, 9999, 7001 };
	for (u8 slot = 0; slot < 4; ++slot)
	{
		// Clears a team the mission may have preset, so that the teams checked below can come only
		// from the profiles.
		table.myPlayers[slot].myTeam = 0;
		table.myPlayers[slot].myProfileId = profiles[slot];
	}
	PLG_RecordingPlayer& first = JoinWithLines(0);
	// The first player has to be placed on its team before it can claim the free role, since a
	// player without a side is refused. The others join only afterwards, so they must learn the
	// holder on arrival.
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	ASSERT_TRUE(myGame->PlayerSetESLFreeRole(&first, true)) << myLog.Joined();
	for (u8 slot = 1; slot < 4; ++slot)
		(void)JoinWithLines(slot);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);
	EXPECT_EQ(Step(), PLG_Game::GAME_RUNNING);

	EXPECT_EQ(table.myPlayers[0].myTeam, 1);
	EXPECT_EQ(table.myPlayers[1].myTeam, 2);
	EXPECT_EQ(table.myPlayers[3].myTeam, 1);
	EXPECT_FALSE(myGame->GetPlayers().IsPresent(2)) << "a profile the table does not know";
	EXPECT_EQ(myLog.CountContaining("PRESET TEAMS - FORCING PLAYER ID 1, VORNHOLD ID/CLAN 7003/0, TO TEAM 2"), 1);
	EXPECT_EQ(myLog.CountContaining("Illegal preset team."), 1);
	// Team 1's later player learns who holds its side's free role; team 2
	// has no holder to tell of.
	for (u8 slot : { u8(1), u8(3) })
	{
		u32 told = 0;
		// Searching from the closing bracket on skips the slot prefix, so the same text fits each
		// receiver; the 0 is the holder's slot.
		for (const std::string& line : myLinePlayers[slot]->myLines)
			told += line.find("] PlayerSetESLFreeRole(0, true)") != std::string::npos ? 1u : 0u;
		EXPECT_EQ(told, slot == 3 ? 1u : 0u) << u32(slot);
	}
}
