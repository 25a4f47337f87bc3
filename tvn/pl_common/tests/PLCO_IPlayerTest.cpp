/*
 * Checks the player interface's own bookkeeping (action points, honors, spectator state, teams and
 * the player list) against a small match built by the fixture. Players are made on demand over one
 * shared table, so a test can set a record directly and see it through the player, or the reverse.
 * Points are read back through the getters, while record changes are also read straight from the
 * table. The last two tests cover events: those the recorder implements must be logged, the others
 * must leave player, records and log as they were.
 */
#include "PLCO_IPlayer.h"

#include "PLCO_BitArray.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PresetTeamInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace
{
	const s32 locFirstTeam = 1;
	const s32 locSecondTeam = 2;
	const s32 locFirstTeamMax = 100;
	const s32 locSecondTeamMax = 200;

	// A match with teams 1 and 2 (maximum AP 100 and 200) and a player in slot 0
	// on the first team.
	class PLCO_IPlayerMatch : public ::testing::Test
	{
	protected:
		PLCO_IPlayerMatch()
			: myTable(std::make_unique<PLCO_PlayerInfoTable>())
			, mySetup(std::make_unique<TVNO_GameSetup>())
		{
			myTeams.myFirstTeam = locFirstTeam;
			myTeams.mySecondTeam = locSecondTeam;
			// The maximum is set by side, 0 or 1, and not by team number; myTeams links the two,
			// so team 1 has side 0 and team 2 side 1.
			mySetup->SetTeamMaxAP(0, locFirstTeamMax);
			mySetup->SetTeamMaxAP(1, locSecondTeamMax);
			// The table holds a plain pointer to the setup, which the fixture owns and must keep
			// alive while players use the table.
			myTable->myGameSetup = mySetup.get();
			myTable->myPlayers[0].myTeam = locFirstTeam;
		}

		// The default cap of -1 means no limit on honors.
		std::unique_ptr<PLCO_RecordingPlayer> MakePlayer(u8 anIndex = 0, f32 aMaxHonors = -1.0f)
		{
			return std::make_unique<PLCO_RecordingPlayer>(*myTable, anIndex, myTeams, aMaxHonors);
		}

		std::unique_ptr<PLCO_PlayerInfoTable> myTable;
		std::unique_ptr<TVNO_GameSetup> mySetup;
		PLCO_TeamPair myTeams;
	};
}

// Each case starts from a pool, a regrowth and a stored penalty, applies one
// operation and reads pool, regrowth, current points and penalty.
TEST_F(PLCO_IPlayerMatch, ActionPointOperationsKeepTheBookkeeping)
{
	const struct
	{
		const char* myName;
		s32 myPool;
		s32 myRegrowth;
		s32 myPenalty;
		// Each operation must also return true, including those that end with negative points.
		std::function<bool(PLCO_IPlayer&)> myOperation;
		s32 myExpectedPool;
		// Regrowth may go below zero. A penalty of 50 against 30 + 10 empties the pool and leaves
		// 40 - 50 = -10 in regrowth, so the part that could not be paid is not lost.
		s32 myExpectedRegrowth;
		// Current points are a value of their own and need not equal pool plus regrowth.
		// ChangeRegrowth(5) leaves them at 40 beside 30 and 15 because it does not recompute, and
		// ChangeAP(70) gives 100, the team maximum, where the sum would be 110.
		s32 myExpectedCurrent;
		s32 myExpectedPenalty;
	} cases[] = {
		{ "ChangeAP adds to the pool", 30, 10, 0, [](PLCO_IPlayer& p) { return p.ChangeAP(5); }, 35, 10, 45, 0 },
		{ "ChangeAP is capped by the team maximum", 30, 10, 0, [](PLCO_IPlayer& p) { return p.ChangeAP(70); }, 100, 10, 100, 0 },
		{ "ChangeRegrowth does not recompute", 30, 10, 0, [](PLCO_IPlayer& p) { return p.ChangeRegrowth(5); }, 30, 15, 40, 0 },
		{ "AddApRegrowth recomputes", 30, 10, 0, [](PLCO_IPlayer& p) { return p.AddApRegrowth(5); }, 30, 15, 45, 0 },
		{ "SetMaxAP sets current and regrowth", 30, 10, 0, [](PLCO_IPlayer& p) { return p.SetMaxAP(60); }, 30, 30, 60, 0 },
		{ "SetCurrentAP moves the rest to regrowth", 30, 10, 0, [](PLCO_IPlayer& p) { return p.SetCurrentAP(25); }, 25, 15, 40, 0 },
		// trunc(0.75 x 10) = 7 and trunc(0.25 x 10) = 2; the remaining point comes from the pool.
		{ "a raised penalty is taken in proportion", 30, 10, 0, [](PLCO_IPlayer& p) { return p.SetAPPenalty(10, true); }, 22, 8, 30, 10 },
		{ "a penalty not applied is only stored", 30, 10, 0, [](PLCO_IPlayer& p) { return p.SetAPPenalty(10, false); }, 30, 10, 40, 10 },
		{ "a lowered penalty is given back to regrowth", 30, 10, 10, [](PLCO_IPlayer& p) { return p.SetAPPenalty(4, true); }, 30, 16, 40, 4 },
		{ "a penalty beyond the pool's share empties it", 30, 10, 0, [](PLCO_IPlayer& p) { return p.SetAPPenalty(50, true); }, 0, -10, -10, 50 },
		{ "the rounding remainder goes to regrowth when the pool has no room", 1, 3, 0, [](PLCO_IPlayer& p) { return p.SetAPPenalty(3, true); }, 1, 0, 1, 3 },
		{ "with nothing held the penalty comes from regrowth", 0, 0, 0, [](PLCO_IPlayer& p) { return p.SetAPPenalty(5, true); }, 0, -5, -5, 5 },
		{ "SetAP takes the stored penalty", 30, 10, 10, [](PLCO_IPlayer& p) { return p.SetAP(30, 10, -1.0f); }, 22, 8, 30, 10 },
		{ "SetAP without points takes no penalty", 30, 10, 10, [](PLCO_IPlayer& p) { return p.SetAP(0, 0, -1.0f); }, 0, 0, 0, 10 },
		{ "SetAP with regrowth only takes the penalty", 0, 0, 10, [](PLCO_IPlayer& p) { return p.SetAP(0, 40, -1.0f); }, 0, 30, 30, 10 },
	};
	for (const auto& c : cases)
	{
		auto player = MakePlayer();
		// The points go in before the penalty is stored. In the other order SetAP would take the
		// penalty at once, and a case with 30, 10 and penalty 10 would start from 22 and 8.
		ASSERT_TRUE(player->SetAP(c.myPool, c.myRegrowth, -1.0f));
		// With false the penalty is stored without touching the points, so the operation under
		// test is the first to act on it.
		ASSERT_TRUE(player->SetAPPenalty(c.myPenalty, false));
		EXPECT_TRUE(c.myOperation(*player)) << c.myName;
		EXPECT_EQ(player->GetAP(), c.myExpectedPool) << c.myName;
		EXPECT_EQ(player->GetRegrowthAP(), c.myExpectedRegrowth) << c.myName;
		EXPECT_EQ(player->GetCurrentAP(), c.myExpectedCurrent) << c.myName;
		EXPECT_EQ(player->GetAPPenalty(), c.myExpectedPenalty) << c.myName;
	}
}

TEST_F(PLCO_IPlayerMatch, TheTeamMaximumFollowsThePlayersTeamSide)
{
	const struct
	{
		s32 myTeam;
		s32 myExpectedCurrent;
		s32 myExpectedRoom;
	} cases[] = {
		{ locFirstTeam, 50, locFirstTeamMax - 50 },
		{ locSecondTeam, 50, locSecondTeamMax - 50 },
		{ 7, 0, -50 },  // neither playing team: maximum 0
		{ 0, 0, -50 },
	};
	for (const auto& c : cases)
	{
		myTable->myPlayers[0].myTeam = c.myTeam;
		auto player = MakePlayer();
		// The 50 points are held even when the maximum is 0: current points are then cut to 0, but
		// the room is 0 - 50 = -50, so it is measured from the points held and not from the capped
		// value.
		ASSERT_TRUE(player->ChangeAP(50));
		EXPECT_EQ(player->GetCurrentAP(), c.myExpectedCurrent) << c.myTeam;
		EXPECT_EQ(player->GetAPRoom(), c.myExpectedRoom) << c.myTeam;
	}
}

TEST_F(PLCO_IPlayerMatch, HonorsAreCappedAndNeverNegative)
{
	const struct
	{
		f32 myStart;
		// A negative cap switches the limit off: 100 + 20 gives 120 with -1 but stays 100 with a
		// cap of 100. The lower bound holds either way, so 3 - 5 ends at 0.
		f32 myCap;
		f32 myDelta;
		f32 myExpected;
	} cases[] = {
		{ 3.0f, -1.0f, -5.0f, 0.0f },  // logs the negative-honors line
		{ 100.0f, 100.0f, 20.0f, 100.0f },
		{ 100.0f, -1.0f, 20.0f, 120.0f },
		{ 10.0f, 100.0f, 5.0f, 15.0f },
	};
	for (const auto& c : cases)
	{
		auto player = MakePlayer(0, c.myCap);
		// The third argument of SetAP sets the honors directly, which gives each case its start
		// value without any points.
		ASSERT_TRUE(player->SetAP(0, 0, c.myStart));
		EXPECT_TRUE(player->ChangeHonors(c.myDelta));
		EXPECT_EQ(player->GetHonors(), c.myExpected) << c.myStart << " + " << c.myDelta;
	}
}

TEST_F(PLCO_IPlayerMatch, SetAPKeepsTheHonorsWhenGivenANegativeValue)
{
	auto player = MakePlayer();
	ASSERT_TRUE(player->SetAP(0, 0, 7.5f));
	// A negative third argument means "leave the honors alone", which is why the action point
	// cases pass -1.
	ASSERT_TRUE(player->SetAP(10, 0, -1.0f));
	EXPECT_EQ(player->GetHonors(), 7.5f);
}

TEST(PLCO_IPlayer, SpectatorsSeeTeamsByTheirMode)
{
	const struct
	{
		bool mySpectatorFlag;
		s32 myMode;
		s32 myAskedTeam;
		bool myExpected;
	} cases[] = {
		{ false, 0, 1, true },   // a player sees its own team
		{ false, 2, 2, false },  // and only that, whatever the mode
		{ true, 2, 2, true },    // mode 2: all teams
		{ true, 1, 1, true },    // mode 1: the own team
		{ true, 1, 2, false },
		{ true, 0, 1, false },   // mode 0: nothing
	};
	PLCO_PlayerInfo record;
	// The record stays on team 1 throughout, so asking for team 1 means the own team and asking
	// for team 2 a foreign one.
	record.myTeam = 1;
	for (const auto& c : cases)
	{
		record.mySpectatorFlag = c.mySpectatorFlag ? 1 : 0;
		record.mySpectatorMode = c.myMode;
		EXPECT_EQ(PLCO_IPlayer::CanSeeTeam(record, c.myAskedTeam), c.myExpected)
			<< c.mySpectatorFlag << " mode " << c.myMode << " team " << c.myAskedTeam;
	}
}

TEST_F(PLCO_IPlayerMatch, SpectatorStateIsKeptInThePlayersRecord)
{
	auto player = MakePlayer(3);
	// The observer index leads to the table's separate myObserver record and not to an entry of
	// myPlayers.
	auto observer = MakePlayer(PLCO_PlayerInfoTable::ourObserverIndex);
	EXPECT_TRUE(player->IsSpectator()); // a new record is a spectator
	EXPECT_TRUE(player->SetSpectator(false));
	EXPECT_TRUE(player->SetSpectatorMode(2));
	// Reading the table directly shows that the setters write to the shared record and not to a
	// copy inside the player.
	EXPECT_FALSE(myTable->myPlayers[3].mySpectatorFlag);
	EXPECT_EQ(myTable->myPlayers[3].mySpectatorMode, 2);
	EXPECT_FALSE(player->IsSpectator());
	EXPECT_EQ(player->GetSpectatorMode(), 2);

	EXPECT_TRUE(observer->SetSpectatorMode(1));
	EXPECT_EQ(observer->GetPlayerInfo(), &myTable->myObserver);
	EXPECT_EQ(myTable->myObserver.mySpectatorMode, 1);
}

TEST_F(PLCO_IPlayerMatch, APlayerIndexWithoutARecordIsAnsweredSafely)
{
	// Index 200 has no record, so GetPlayerInfo gives null. Queries must then answer false or 0
	// and changes must report false; IsTeam(0) in particular must not take the missing record for
	// one with team 0.
	auto player = MakePlayer(200);
	EXPECT_EQ(player->GetPlayerInfo(), nullptr);
	EXPECT_FALSE(player->IsSpectator());
	EXPECT_FALSE(player->SetSpectator(true));
	EXPECT_EQ(player->GetSpectatorMode(), 0);
	EXPECT_FALSE(player->AddToPlayerList(5));
	EXPECT_FALSE(player->IsTeam(0));
	EXPECT_EQ(player->GetTeamMaxAP(), 0);
}

TEST_F(PLCO_IPlayerMatch, TeamQueriesCompareTheRecords)
{
	myTable->myPlayers[1].myTeam = locFirstTeam;
	myTable->myPlayers[2].myTeam = locSecondTeam;
	auto first = MakePlayer(0);
	auto mate = MakePlayer(1);
	auto enemy = MakePlayer(2);
	// A player object without a record, unlike a null pointer: the first is on nobody's team, the
	// second counts as the same team.
	auto nobody = MakePlayer(200);

	EXPECT_TRUE(first->IsTeam(locFirstTeam));
	EXPECT_FALSE(first->IsTeam(locSecondTeam));
	EXPECT_TRUE(first->IsOnSameTeam(mate.get()));
	EXPECT_FALSE(first->IsOnSameTeam(enemy.get()));
	EXPECT_TRUE(first->IsOnSameTeam(nullptr)); // no player at all counts as the same team
	EXPECT_FALSE(first->IsOnSameTeam(nobody.get()));
}

TEST_F(PLCO_IPlayerMatch, RemovingFromThePlayerListTakesOutEveryMatch)
{
	auto player = MakePlayer();
	for (u32 value : { 5u, 3u, 5u, 5u, 9u })
		ASSERT_TRUE(player->AddToPlayerList(value));
	EXPECT_EQ(myTable->myPlayers[0].myPlayerList, (std::vector<u32>{ 5, 3, 5, 5, 9 }));
	EXPECT_TRUE(player->RemoveFromPlayerList(5));
	// The order is not kept: 9, the last entry, ends up in front of 3. Three adjacent or scattered
	// 5s must all go, so an entry moved into a gap has to be checked as well.
	EXPECT_EQ(myTable->myPlayers[0].myPlayerList, (std::vector<u32>{ 9, 3 }));
	// Removing a value that is not in the list succeeds and changes nothing.
	EXPECT_TRUE(player->RemoveFromPlayerList(7));
	EXPECT_EQ(myTable->myPlayers[0].myPlayerList.size(), 2u);
}

// The game reaches every kind of player through the interface alone.
TEST_F(PLCO_IPlayerMatch, EventsReachTheImplementationAndItsRefusal)
{
	auto recording = MakePlayer();
	PLCO_IPlayer& player = *recording;
	PLCO_BitArray visible;
	EXPECT_TRUE(player.UpdateLOS(visible));
	EXPECT_TRUE(player.PlayerEntersGame(0, myTable->myPlayers[0]));
	// From here on the recorder refuses. UnitHealth passes the refusal on and is still logged;
	// TeamRelay08 gives no result to check.
	recording->myResult = false;
	EXPECT_FALSE(player.UnitHealth(12, 80, 3));
	player.TeamRelay08(1, 2, 3);
	EXPECT_EQ(recording->myCalls,
		(std::vector<std::string>{ "UpdateLOS", "PlayerEntersGame", "UnitHealth", "TeamRelay08" }));
}

// What a caller relies on when it sends an event that a kind of player does
// not handle: the player, its record and the rest of the table stay as they
// were, and the implementation hears nothing of it.
TEST_F(PLCO_IPlayerMatch, AnEventThePlayerDoesNotHandleChangesNothing)
{
	myTable->myPlayers[1].myTeam = locSecondTeam;
	auto recording = MakePlayer();
	PLCO_IPlayer& player = *recording;
	// The state is filled with distinct values first, so that an event which resets something to
	// its default would show up too.
	ASSERT_TRUE(player.SetAP(30, 10, 7.5f));
	ASSERT_TRUE(player.SetAPPenalty(4, false));
	ASSERT_TRUE(player.SetSpectator(false));
	ASSERT_TRUE(player.SetSpectatorMode(1));
	ASSERT_TRUE(player.AddToPlayerList(5));
	myTable->myPlayers[0].myRoleId = 77;
	myTable->myPlayers[0].myTeamChangesLeft = 2;

	// Everything of the match a player event could touch, as one text.
	auto snapshot = [&] {
		std::ostringstream text;
		// The getters come first and the raw records after them, so a change to values kept in the
		// player is caught as well as one in the table.
		text << player.GetAP() << ' ' << player.GetRegrowthAP() << ' ' << player.GetCurrentAP() << ' ' << player.GetAPPenalty()
			 << ' ' << player.GetHonors() << ' ' << player.IsSpectator() << ' ' << player.GetSpectatorMode();
		for (const PLCO_PlayerInfo* record : { &myTable->myPlayers[0], &myTable->myPlayers[1], &myTable->myObserver })
		{
			// The casts make the flags print as numbers whatever their width; a byte would be
			// written as a character.
			text << " |" << s32(record->myReadyFlag) << s32(record->myInGameFlag) << ' ' << record->myTeam << ' '
				 << s32(record->mySpectatorFlag) << ' ' << record->mySpectatorMode << ' ' << record->myRoleId << ' '
				 << record->myVoiceKey << ' ' << record->myTeamChangesLeft << ' ' << s32(record->myAdminFlag) << ' '
				 << record->myStateValue << ':';
			for (u32 value : record->myPlayerList)
				text << ' ' << value;
		}
		return text.str();
	};
	// Taken once, after all the setup, and compared after each event, so the first name reported
	// is the event that changed something.
	const std::string before = snapshot();

	// The SetPresetTeams entry captures this by reference, so it must live as long as the table
	// below.
	TVNO_PresetTeamInfo presetTeams;
	const struct
	{
		const char* myName;
		std::function<void()> myCall;
	} events[] = {
		{ "DisableSpecialAbilities", [&] { (void)player.DisableSpecialAbilities(1, true); } },
		{ "PlayerSetESLFreeRole", [&] { (void)player.PlayerSetESLFreeRole(0, true); } },
		{ "OnInitialPhaseEnd", [&] { (void)player.OnInitialPhaseEnd(1); } },
		{ "DeleteSupportMarkerByName", [&] { (void)player.DeleteSupportMarkerByName(1); } },
		{ "SupportThingReadyTime", [&] { (void)player.SupportThingReadyTime(1, 2.0f); } },
		{ "PlayerFlashWidget", [&] { (void)player.PlayerFlashWidget("w", 1.0f, 0); } },
		{ "PlayerSetWidgetStatus", [&] { (void)player.PlayerSetWidgetStatus("w", 1); } },
		{ "StatsReported", [&] { (void)player.StatsReported(); } },
		{ "Reserved197", [&] { (void)player.Reserved197(); } },
		{ "Reserved235", [&] { (void)player.Reserved235(); } },
		{ "AddScriptEvent", [&] { (void)player.AddScriptEvent(1, 2); } },
		{ "SetShooterNumRounds", [&] { (void)player.SetShooterNumRounds(1, 0, 4); } },
		{ "SetShooterAmmoType", [&] { (void)player.SetShooterAmmoType(1, 0, 4); } },
		{ "SaveClientStateForUnit", [&] { (void)player.SaveClientStateForUnit(1); } },
		{ "RestoreClientStateForUnit", [&] { (void)player.RestoreClientStateForUnit(1, 2); } },
		{ "BotModeChanged", [&] { (void)player.BotModeChanged(1); } },
		{ "SetServerAdmin", [&] { (void)player.SetServerAdmin(0, true); } },
		{ "Reserved262", [&] { (void)player.Reserved262(1, 2, 3); } },
		{ "ShutdownImminentWarning", [&] { player.ShutdownImminentWarning(10); } },
		{ "SetPresetTeams", [&] { player.SetPresetTeams(presetTeams); } },
		{ "OwnRoleChanged", [&] { player.OwnRoleChanged(); } },
	};
	for (const auto& e : events)
	{
		e.myCall();
		EXPECT_EQ(snapshot(), before) << e.myName;
		EXPECT_TRUE(recording->myCalls.empty()) << e.myName;
	}
}
