// The player container: whom each family of events reaches, how a failing
// player is marked and removed, the idle kick and the team balancing.

#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLG_PlayerContainer.h"
#include "PLG_RecordingBotContainer.h"
#include "PLG_RecordingPlayer.h"
#include "PL_AIPlayerContainer.h"
#include "QI_Time.h"
#include "TVNO_StatsManager.h"
#include "TVNO_Vote.h"
#include "TVNR_IClientFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// What one slot holds in a fixture.
	struct SlotSetup
	{
		s32 myTeam;
		s32 myPlayerType;
		bool mySpectatorFlag;
		s32 mySpectatorMode;
		// Build sets the slot's active flag only when this is true; otherwise the flag stays as
		// AddPlayer left it.
		bool myLoadedFlag;
	};

	constexpr s32 HUMAN = PLCO_PlayerInfoTable::PLAYER_HUMAN;
	constexpr s32 BOT = PLCO_PlayerInfoTable::PLAYER_AI;

	// Sixteen players: 0-5 team 1, 6-11 team 2, 12 a spectator who sees
	// everything, 13 a spectator who sees nothing, 14 a bot of team 1, 15 a
	// human of team 2 still loading.
	const SlotSetup locFullMatch[16] = {
		{ 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true },
		{ 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true },
		{ 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true },
		{ 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true },
		{ 0, HUMAN, true, 2, true }, { 0, HUMAN, true, 0, true }, { 1, BOT, false, 0, false },
		{ 2, HUMAN, false, 0, false },
	};

	// Makes a bit mask with bit n for slot n: slots 1 and 4 give 0x12. The cast is needed because
	// the shift and the or work in a wider type. Slots must lie in 0 to 15 to fit the mask.
	u16 Slots(std::initializer_list<u32> someSlots)
	{
		u16 mask = 0;
		for (u32 slot : someSlots)
			mask = static_cast<u16>(mask | (1u << slot));
		return mask;
	}

	const u16 locTeam1 = Slots({ 0, 1, 2, 3, 4, 5, 14 });
	const u16 locTeam2 = Slots({ 6, 7, 8, 9, 10, 11 });
	// Bits 0 to 14, so all of locFullMatch but the loading slot 15. The bot in slot 14 counts as
	// active although its setup says not loaded, so these expectations rest on AddPlayer
	// activating a bot.
	const u16 locActive = 0x7fff;

	// Finds the text anywhere in a line, not just at its start: recorded lines carry a tag such as
	// "[slot 15] " in front of the event. A pattern can therefore also pick out the end of an
	// event's arguments.
	bool HasLineStartingWith(const PLG_RecordingPlayer& aPlayer, const std::string& aPrefix)
	{
		for (const std::string& line : aPlayer.myLines)
		{
			if (line.find(aPrefix) != std::string::npos)
				return true;
		}
		return false;
	}

	// Counts lines, not occurrences: a line that holds the text twice adds one. Tests use it where
	// an event must arrive exactly once, which a receiver mask cannot show.
	u32 CountLines(const PLG_RecordingPlayer& aPlayer, const std::string& aPrefix)
	{
		u32 count = 0;
		for (const std::string& line : aPlayer.myLines)
			count += line.find(aPrefix) != std::string::npos ? 1 : 0;
		return count;
	}
}

// Joins a real player container to recording players that write down each event they get as a line
// of text. A test builds the slots, calls the container and compares who received which line.
class PLG_PlayerContainerTest : public testing::Test
{
protected:
	// Fills the first aCount table entries and slots. It may be called again in one test, but the
	// table itself is kept: fields not written here, such as profile ids, keep their values, and
	// so do the entries past aCount.
	void Build(const SlotSetup* someSlots, u32 aCount)
	{
		// The new container replaces the old one before the loop below replaces any player, so
		// during a second Build the old container is destroyed while the old players have not yet
		// been replaced.
		myContainer = std::make_unique<PLG_PlayerContainer>(myTable);
		for (u32 i = 0; i < aCount; ++i)
		{
			// The entry is filled before the player is made and added, so the team, type and
			// spectator values are in place when the container takes the player in.
			PLCO_PlayerInfo& info = myTable.myPlayers[i];
			info.myTeam = someSlots[i].myTeam;
			info.myPlayerType = someSlots[i].myPlayerType;
			info.mySpectatorFlag = someSlots[i].mySpectatorFlag ? 1 : 0;
			info.mySpectatorMode = someSlots[i].mySpectatorMode;
			// The same role id for everyone; it comes back as the second argument of the
			// SetScoreAtGameEnd lines.
			info.myRoleId = 7;
			myPlayers[i] = std::make_unique<PLG_RecordingPlayer>(myTable, static_cast<u8>(i), myTeams, -1.0f);
			// A failed assertion here leaves Build only. The test that called it goes on with the
			// slots filled so far.
			ASSERT_NE(myContainer->AddPlayer(myPlayers[i].get()), nullptr);
			if (someSlots[i].myLoadedFlag)
				myContainer->GetSlot(i)->myActiveFlag = true;
		}
		// Joining may itself record events; dropping them lets a test start from empty lines.
		ClearLines();
	}

	void ClearLines()
	{
		for (auto& player : myPlayers)
		{
			if (player)
				player->myLines.clear();
		}
	}

	// Slots whose player has a line containing aPrefix.
	u16 Receivers(const std::string& aPrefix) const
	{
		// Empty places in the array are skipped, so a match built with four players can only set
		// bits 0 to 3.
		u16 mask = 0;
		for (u32 i = 0; i < 16; ++i)
		{
			if (myPlayers[i] && HasLineStartingWith(*myPlayers[i], aPrefix))
				mask = static_cast<u16>(mask | (1u << i));
		}
		return mask;
	}

	// Members are destroyed from last to first: the container goes before the players it points
	// to, and both go before the table and the team pair that the players were made with.
	PLCO_PlayerInfoTable myTable;
	PLCO_TeamPair myTeams;
	std::unique_ptr<PLG_RecordingPlayer> myPlayers[16];
	std::unique_ptr<PLG_PlayerContainer> myContainer;
};

// Runs one call per case on a single container and compares the mask of slots that recorded the
// event. State carries over from case to case, so the order of the cases matters: the tick case
// that expects nobody must come before the one that starts the match.
TEST_F(PLG_PlayerContainerTest, EachFamilyOfEventsReachesItsRecipients)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	struct Case
	{
		const char* myName;
		// The call gets the container and the sixteen players as plain pointers, so a case can
		// name a sender by its slot.
		std::function<void(PLG_PlayerContainer&, PLG_RecordingPlayer**)> myCall;
		// Text that must occur in a line. Where it includes arguments, the case also checks the
		// values that were passed on.
		const char* myEvent;
		u16 myReceivers;
	};
	const Case cases[] = {
		// every active player
		{ "all", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.TeamWins(1, 0); }, "TeamWins(", locActive },
		{ "all, chat", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer** aP) { aC.PlayerReceiveChat(aP[7], u"hi", false); }, "PlayerReceiveChat(", locActive },
		{ "all, zones", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.AddDeploymentZone("north"); }, "AddDeployementZone(\"north\")", locActive },
		{ "all, command points", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SetCommandPointOwner(5, 2); }, "SetCommandPointOwner(5, 2)", locActive },
		{ "ticks wait for the match start", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.UpdateTick(1, 2); }, "UpdateTickSpeed(", 0 },
		{ "ticks by team", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.myMatch.myMatchStartedFlag = true; aC.UpdateTick(1, 2); }, "UpdateTickSpeed(2)", static_cast<u16>(locTeam2 | Slots({ 12, 13 })) },
		{ "connected, loading ones too", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SetPauseState(true); }, "SetPauseState(", 0xffff },
		{ "unit frame", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.UnitFrame(9, 1, 2, 3, 4, 5, 6, 7); }, "UnitFrame(9, 1, 2, 3, 4, 5, 6, 7)", locActive },
		{ "unit destroyed", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.UnitDestroy(9, 8, 3, 0, 1, 0, 2, 16, 1); }, "UnitDestroy(9, 8, 3,", locActive },
		{ "unit owner", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.UnitSetOwner(9, 3); }, "UnitSetOwner(9, 3)", locActive },
		{ "projectile", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ProjectileHomingTargetCreate(5, 0, 0, 0, 1, 0, 0, 9, 0.5f, 7, 8, 9, 10); }, "ProjectileHomingTargetCreate(5,", locActive },
		{ "support projectile", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ProjectileHomingSupportCreate_Unit(5, 2, 0, 0, 0, 1, 0, 0, 0.5f, 9, 3); }, "ProjectileHomingSupportCreate_Unit(5, 2,", locActive },
		{ "all projectiles cleared", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.DestroyAllProjectiles(); }, "DestroyAllProjectiles(", locActive },
		{ "cloud", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.CreateCloud(3, 1, 2, 3, 0, 12.5f, 2); }, "CreateCloud(3, 1, 2, 3, 0, 12.5, 2)", locActive },
		{ "spawners cancelled", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.CancelAllSpawners(); }, "RemoveAllSpawners(", locActive },
		{ "spawners flushed", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { EXPECT_TRUE(aC.FlushAllSpawners()); }, "RemoveAllSpawners(", Slots({ 0 }) },
		{ "spawner availability", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ResetSpawnerAvailability(); }, "SpawnerAvailable(true)", locActive },
		{ "blink", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.BlinkUnit(9); }, "BlinkUnit(9, true, 6, 0.5)", locActive },
		{ "generic model", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.CreateGenericModelFromScript("tank.qrb", 1, 2, 3, 4, 0, 0, 1); }, "CreateGenericModelFromScript(\"tank.qrb\", 1, 2, 3, 4, 0, 0, 1, \"\", \"\", 0)", locActive },
		{ "ballot", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer** aP) { aC.Vote(aP[3], true); }, "Vote(3, true)", locActive },
		{ "ballot of a stranger", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.Vote(nullptr, true); }, "Vote(", 0 },
		{ "vote ended", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.VoteEnded(14, 1, 2, 3, "map", true); }, "VoteEnded(14, 1, 2, 3, \"map\", true)", locActive },
		{ "scores", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.myMatch.myNow = 100; aC.DivizizarScores(); }, "SetScore(14, 0)", locActive },
		{ "command point added", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.AddCommandPoint(5, "cp", 1, 2, 3, 1, true); }, "AddCommandPoint(5, \"cp\", 1, 2, 3, 1, true)", locActive },
		{ "fortification owner", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.OffensiveFortificationSetOwner(2, 6); }, "OffensiveFortificationSetOwner(2, 6)", locActive },
		{ "building relation", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.DestroyBuildingRelations(1, 512, 0); }, "DestroyBuildingRelations(1, 512, 0)", locActive },
		{ "direct control switched", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SwitchedDirectControlUnit(4, 9); }, "DirectControlSwitched(4, 9)", locActive },
		{ "prop damaged", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.RepairablePropDamaged(3, 2, 50, 1, false); }, "RepairablePropDamaged(3, 2, 50, 1, false)", locActive },
		{ "bridge laid", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.BridgeLayerWillLayBridge(9, 1, 2, 3, 4); }, "BridgeLayerWillLayBridge(9, 1, 2, 3, 4)", locActive },
		{ "experience", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SetExperienceLevel(9, 3); }, "SetExperienceLevel(9, 3)", locActive },
		// a team
		{ "sender's team", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer** aP) { aC.MapSignal(aP[1], 1, 2, 3); }, "MapSignal(1,", locTeam1 },
		{ "given team", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ResupplyCanceled(2, 7, 9); }, "ResupplyCanceled(", locTeam2 },
		{ "team chat", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer** aP) { aC.PlayerReceiveChat(aP[7], u"hi", true); }, "PlayerReceiveChat(", locTeam2 },
		{ "spawn position", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SetSpawnPosition(7, 1, 2, 3); }, "SpawnerSetPosition(", locTeam2 },
		{ "spawn position of a spectator", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SetSpawnPosition(12, 1, 2, 3); }, "SpawnerSetPosition(", 0 },
		{ "TA gift", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ShowPlayerGiveTANotification(2, 3, 5); }, "ShowPlayerGiveTANotification(", locTeam1 },
		{ "TA gift of nothing", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ShowPlayerGiveTANotification(2, 3, 0); }, "ShowPlayerGiveTANotification(", 0 },
		{ "TA gift to a loading player", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ShowPlayerGiveTANotification(6, 15, 5); }, "ShowPlayerGiveTANotification(", 0 },
		{ "resupply begins", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ResupplyBegin(1, 2, 9, 1, 2, 3); }, "ResupplyBegin(2, 9, 1, 2, 3)", locTeam1 },
		{ "objective", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SetObjective(2, 77, 1, 2, 3, 1, 0); }, "SetObjective(77, 0, false, -1, 1, 2, 3, 1, 0)", locTeam2 },
		{ "mover's owner sees the destination", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.MoverIsMoving(4, 9, 1, 2, 3, 0.5f, true); }, "MoverIsMoving(9, 1, 2, 3, 0.5, true)", Slots({ 4 }) },
		{ "others see the mover only", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.MoverIsMoving(4, 9, 1, 2, 3, 0.5f, true); }, "MoverIsMoving(9, 0, 0, 0, 0.5, true)", static_cast<u16>(locActive & ~Slots({ 4 })) },
		// spectators who see everything
		{ "drop with spectators", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SetDropImminent(1, 0, 0, 0, 0, 0, 0, 1, 0, nullptr, 5); }, "SpawnerDeployed(", static_cast<u16>(locTeam1 | Slots({ 12 })) },
		{ "drop shown to all", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.myShowAllDropshipsFlag = true; aC.SetDropImminent(1, 0, 0, 0, 0, 0, 0, 1, 0, nullptr, 5); aC.myShowAllDropshipsFlag = false; }, "SpawnerDeployed(", locActive },
		// one slot
		{ "slot", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ResupplyFinished(3, 9); }, "ResupplyFinished(", Slots({ 3 }) },
		{ "resupply ready", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ResupplyReady(6, 9); }, "ResupplyReady(9)", Slots({ 6 }) },
		{ "support marker", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SupportThingMarker(6, 1, 2, 0, 0, 0, 1, 2, 0, 0, 1, 5); }, "SupportThingMarker(1, 2,", Slots({ 6 }) },
		{ "slot still loading", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.ResupplyFinished(15, 9); }, "ResupplyFinished(", 0 },
		{ "all but a slot", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SupportThingFeedback(3, 1, 1); }, "SupportThingFeedback(", static_cast<u16>(locActive & ~Slots({ 3 })) },
		// a support weapon's own side and the rest: each active player once
		{ "support weapon, own side", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SupportThingSpawnedDelayed(7, 0, 0, 0, 1, 0, 0, 1, 0, 1, true); }, "SupportThingSpawnedDelayed(7,", static_cast<u16>(locTeam1 | Slots({ 12 })) },
		{ "support weapon, the others", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.SupportThingSpawnedDelayed(7, 0, 0, 0, 1, 0, 0, 1, 0, 1, false); }, "SupportThingSpawnedDelayed(7,", static_cast<u16>(locActive & ~(locTeam1 | Slots({ 12 }))) },
		{ "entering player is not told of itself", [](PLG_PlayerContainer& aC, PLG_RecordingPlayer**) { aC.PlayerEntersGame(4); }, "PlayerEntersGame(4,", static_cast<u16>(locActive & ~Slots({ 4 })) },
	};
	PLG_RecordingPlayer* players[16];
	for (u32 i = 0; i < 16; ++i)
		players[i] = myPlayers[i].get();
	for (const Case& aCase : cases)
	{
		// Lines are cleared before each call, as several cases share an event name and would
		// otherwise see each other's receivers.
		ClearLines();
		aCase.myCall(c, players);
		EXPECT_EQ(Receivers(aCase.myEvent), aCase.myReceivers) << aCase.myName;
		// No case may mark a player as failing, or the cases after it would run with a player
		// about to leave.
		EXPECT_EQ(Receivers("PlayerError("), 0) << aCase.myName;
	}

	// The owner: the additional unit types reach the one player's list, a
	// loading player's too.
	ClearLines();
	// Slot 15 is still loading, so this shows that the list is changed through the table and does
	// not depend on the active flag.
	c.AddAdditionalUnitType(players[15], 42);
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(myTable.myPlayers[i].myPlayerList.size(), i == 15 ? 1u : 0u) << "slot " << i;
	// Adding a second type and removing the first must leave just 43, so the removal goes by value
	// and does not empty the list.
	c.AddAdditionalUnitType(players[15], 43);
	c.RemoveAdditionalUnitType(players[15], 42);
	ASSERT_EQ(myTable.myPlayers[15].myPlayerList.size(), 1u);
	EXPECT_EQ(myTable.myPlayers[15].myPlayerList[0], 43u);

	// The match start reaches each active player once, a late one later.
	ClearLines();
	// Called twice in a row: the second call must add no line, so the container has to remember
	// whom it has told. Slot 15 is not active and gets nothing yet.
	c.MatchStarting(0.0f);
	c.MatchStarting(0.0f);
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(CountLines(*players[i], "MatchStarting("), i < 15 ? 1u : 0u) << "slot " << i;
	// Once slot 15 is active, a third call tells it alone. The lines were not cleared in between,
	// so the mask now covers all sixteen slots.
	c.GetSlot(15)->myActiveFlag = true;
	c.MatchStarting(0.0f);
	EXPECT_EQ(Receivers("MatchStarting("), 0xffff);
	EXPECT_EQ(CountLines(*players[15], "MatchStarting("), 1u);
}

// Follows one failing player through both stages: an event that fails only marks the player, and
// the next CheckPlayerStatus takes it out of its slot. Between the two it still receives events.
TEST_F(PLG_PlayerContainerTest, AFailingPlayerIsToldEachFailureAndLeavesOnceAtTheNextStatusCheck)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	TVNO_StatsManager stats;
	// The statistics exist for slot 4 alone, so the archive count below can only come from that
	// player.
	stats.ConnectPlayer(4);
	c.myStats = &stats;
	// From here on the recording player answers its events with a failure.
	myPlayers[4]->myResult = false;
	c.TeamWins(1, 0);
	c.UnitHealth(3, 10, 0);
	// Still active: it received both events and the rest of each loop went on.
	EXPECT_EQ(Receivers("TeamWins("), locActive);
	EXPECT_EQ(Receivers("UnitHealth("), locActive);
	// Each failed event is reported to the failing player and to nobody else, under the name of
	// the event.
	EXPECT_EQ(Receivers("PlayerError("), Slots({ 4 }));
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[4], "PlayerError(\"TeamWins() failed\")"));
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[4], "PlayerError(\"UnitHealth() failed\")"));
	EXPECT_EQ(CountLines(*myPlayers[4], "PlayerError("), 2u);
	EXPECT_TRUE(c.IsActive(4));
	EXPECT_TRUE(c.IsLeavePending(4));
	// Its statistics are archived once.
	EXPECT_EQ(stats.GetStatsForPlayer(4), nullptr);
	// Two failures, yet one archive entry: the second must find the player already marked and not
	// archive it again.
	EXPECT_EQ(stats.GetArchivedStats().Count(), 1);

	// Set back before the removal, so the lines recorded below come from the leaving itself and
	// not from further failures.
	myPlayers[4]->myResult = true;
	ClearLines();
	EXPECT_TRUE(c.CheckPlayerStatus());
	EXPECT_FALSE(c.IsPresent(4));
	// Every connected player learns of it, the loading one and the leaving
	// one too.
	EXPECT_EQ(Receivers("PlayerLeavesGame(4,"), 0xffff);
	EXPECT_EQ(c.GetLeftPlayers().size(), 1u);
	ClearLines();
	// A second check finds nobody left to remove: no new line goes out, and the list of players
	// who left stays at one.
	EXPECT_TRUE(c.CheckPlayerStatus());
	EXPECT_EQ(Receivers("PlayerLeavesGame("), 0);
	c.TeamWins(2, 0);
	EXPECT_EQ(Receivers("TeamWins("), static_cast<u16>(locActive & ~Slots({ 4 })));
	EXPECT_EQ(c.GetLeftPlayers().size(), 1u);
}

// A kill is booked only when the attacker's slot exists, the unit has a team, that team differs
// from the attacker's and the game mode is not over. Each case breaks one of these conditions; the
// event itself goes out regardless.
TEST_F(PLG_PlayerContainerTest, ADestroyedUnitCountsAKillOnlyForAnAttackerOfAnotherTeam)
{
	Build(locFullMatch, 16);
	struct Case
	{
		const char* myName;
		u32 myAttacker;
		s32 myUnitTeam;
		bool myGameOverFlag;
		u32 myKills;
	};
	const Case cases[] = {
		{ "enemy attacker", 3, 2, false, 1 },
		{ "team-mate attacker", 3, 1, false, 0 },
		{ "teamless unit", 3, 0, false, 0 },
		{ "no attacker", PLG_PlayerContainer::NUM_SLOTS, 2, false, 0 },
		{ "attacker index out of range", 300, 2, false, 0 },
		{ "game mode over", 3, 2, true, 0 },
	};
	for (const Case& aCase : cases)
	{
		PLG_PlayerContainer& c = *myContainer;
		// All cases share one container, so the kill counts are set back to zero for each.
		for (u32 i = 0; i < 16; ++i)
			c.GetSlot(i)->myKills = 0;
		c.myMatch.myGameModeOverFlag = aCase.myGameOverFlag;
		ClearLines();
		// The last two arguments are the attacker's slot and the team of the destroyed unit.
		c.UnitDestroy(9, 8, 0, 0, 0, 0, 0, aCase.myAttacker, aCase.myUnitTeam);
		u32 kills = 0;
		// Summing over all slots also catches a kill booked to the wrong player, which a look at
		// the attacker alone would miss.
		for (u32 i = 0; i < 16; ++i)
			kills += c.GetSlot(i)->myKills;
		EXPECT_EQ(kills, aCase.myKills) << aCase.myName;
		// The attacker's slot is looked up only when a kill is expected, since other cases use 16
		// or 300, which name no slot.
		if (aCase.myKills)
		{
			EXPECT_EQ(c.GetSlot(aCase.myAttacker)->myKills, aCase.myKills) << aCase.myName;
		}
		EXPECT_EQ(Receivers("UnitDestroy(9,"), locActive) << aCase.myName;
	}
	// The script player and unknown players score no kill.
	myContainer->myMatch.myGameModeOverFlag = false;
	// The record must exist before the kill is added, so that the zero read at the end shows a
	// refusal and not a missing record.
	ASSERT_TRUE(myContainer->CreateScriptPlayerRecord());
	myContainer->AddKill(&myContainer->GetScriptPlayer());
	myContainer->AddKill(nullptr);
	EXPECT_EQ(myContainer->GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT)->myKills, 0u);
}

namespace
{
	// A vote in which only the players of team 2 (slots 6 to 11) may vote.
	class TeamTwoVote : public TVNO_Vote
	{
	public:
		// The 14 comes back as the second argument of the recorded MakeVote lines.
		explicit TeamTwoVote(const TVNO_VoteParams& aParams)
			: TVNO_Vote(aParams, 14, 7, 0.0f, nullptr)
		{
		}
		// The container is expected to ask this for each player before it sends the vote, so the
		// mask of receivers equals slots 6 to 11.
		bool CanVote(s32 aPlayerSlot) override { return aPlayerSlot >= 6 && aPlayerSlot <= 11; }
	};
}

// Shows which events leave a failing player in place: a long run of calls is made with slot 6
// failing, and only the straight projectile at the end may mark it. Score timing and the ids of
// generic models are checked on the same container.
TEST_F(PLG_PlayerContainerTest, VotesScoresAndOtherIgnoredResultsNeverRemoveAPlayer)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	TVNO_VoteParams params;
	params.myValueUInt = 1;
	params.myValueInt = -2;
	params.myValueFloat = 3.75f;
	params.myText = "dunes";
	TeamTwoVote vote(params);
	// Only the concerned players hear of the vote; the float travels as its
	// whole part and an unknown starter is the server.
	c.MakeVote(vote, myPlayers[7].get());
	// The recorded line shows 3 for the 3.75 given above, and starter 7 for the slot of the player
	// passed in.
	EXPECT_EQ(Receivers("MakeVote(7, 14, 1, -2, 3, \"dunes\")"), locTeam2);
	ClearLines();
	c.MakeServerVote(vote);
	// The server's vote carries 255 in place of a slot, and it reaches the same team.
	EXPECT_EQ(Receivers("MakeVote(255, 14,"), locTeam2);

	// A failing player is not removed by the events whose results are not
	// looked at.
	myPlayers[6]->myResult = false;
	ClearLines();
	c.MakeVote(vote, nullptr);
	c.VoteEnded(14, 1, 2, 3, "dunes", false);
	c.Vote(myPlayers[7].get(), false);
	c.BlinkUnit(3);
	c.DestroyAllProjectiles();
	c.ResetSpawnerAvailability();
	c.CreateGenericModelFromScript("a.qrb", 0, 0, 0, 1, 0, 0, 1);
	c.RepairablePropDamaged(3, 2, 50, 1, false);
	c.PropDamaged(3, 2, false);
	c.BuildingDamaged(3, 20, 1, false);
	c.BuildingSetSlotState(3, 1, true, 9);
	c.SetRoundInfo(0, nullptr, 0, nullptr);
	c.RemoveAllWarfilters();
	c.BridgeLayerWillLayBridge(9, 0, 1, 2, 3);
	c.BridgeLayerWillRemoveBridge(9);
	c.SetExperienceLevel(9, 2);
	// This sets the time of the last score report to 1.0, from which the quarter second checked
	// further down is counted.
	c.myMatch.myNow = 1.0f;
	c.DivizizarScores();
	EXPECT_EQ(Receivers("PlayerError("), 0);
	// Slot 6 failed every one of the calls above that reached it and is still not due to leave.
	EXPECT_FALSE(c.IsLeavePending(6));
	// A fan-out that looks at the results still marks it.
	c.ProjectileStraightCreate(1, 0, 0, 0, 1, 0, 0, 3, 4);
	EXPECT_EQ(Receivers("PlayerError(\"ProjectileStraightCreate() failed\")"), Slots({ 6 }));
	myPlayers[6]->myResult = true;

	// Scores go out at most every quarter second; each generic model has
	// its own id.
	c.GetSlot(2)->myTotalScore = 40;
	ClearLines();
	// At 1.2 only 0.2 s have passed since the report at 1.0, so nothing goes out; at 1.3 it is 0.3
	// s and the scores are sent.
	c.myMatch.myNow = 1.2f;
	c.DivizizarScores();
	EXPECT_EQ(Receivers("SetScore("), 0);
	c.myMatch.myNow = 1.3f;
	c.DivizizarScores();
	EXPECT_EQ(Receivers("SetScore(2, 40)"), locActive);
	// A report holds one line per active slot, here the fifteen slots 0 to 14, and each active
	// player gets all of them.
	EXPECT_EQ(CountLines(*myPlayers[0], "SetScore("), 15u);
	// The model made earlier in this test took id 0, so this one carries 1 as its last argument
	// and the next free id is 2.
	c.CreateGenericModelFromScript("b.qrb", 0, 0, 0, 1, 0, 0, 1);
	EXPECT_EQ(Receivers("\"\", \"\", 1)"), locActive);
	EXPECT_EQ(c.NextGenericModelId(), 2);
}

// Steps the clock past the idle limit and compares who is kicked each time. The container must see
// a hosted, running match that has started, so all of these flags are set first.
TEST_F(PLG_PlayerContainerTest, OnlyIdleHumansWithoutUnitsAreKickedAfterTheIdleLimit)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	c.myMatch.myHostedFlag = true;
	c.myMatch.myGameModeRunningFlag = true;
	c.myMatch.myMatchStartedFlag = true;
	c.myMatch.myMatchStartTime = 0.0f;
	c.myMatch.myIdleKickTime = 60.0f;
	// Slot 1 owns units, which keeps it in the game however long it is idle.
	c.myMatch.myUnitOwnerSlots = Slots({ 1 });
	// Makes sure the bot is active, so that it is spared for being a bot and not for still
	// loading.
	c.GetSlot(14)->myActiveFlag = true;
	// With a limit of 60, activity at 30 lets slot 2 stay until the time passes 90.
	c.GetSlot(2)->myLastActivityTime = 30.0f;
	// Leaves out slot 1 with its units, slot 2 with its later activity, the spectators 12 and 13,
	// the bot 14 and the loading slot 15.
	const u16 idleAt60 = Slots({ 0, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
	struct Step
	{
		f32 myNow;
		u16 myKicked;
	};
	const Step steps[] = {
		{ 60.0f, 0 },            // exactly at the limit: not yet
		{ 60.5f, idleAt60 },     // past it: every idle human without units
		{ 90.5f, Slots({ 2 }) }, // the later activity counts from its own time
		{ 500.0f, 0 },           // owners, bots, spectators and loading players stay
	};
	for (const Step& step : steps)
	{
		ClearLines();
		c.myMatch.myNow = step.myNow;
		c.RemoveIdlePlayers();
		EXPECT_EQ(Receivers("ShowSystemMessage(20, 0, true"), step.myKicked) << step.myNow;
		EXPECT_EQ(Receivers("PlayerError(\"PLG_PlayerContainer::RemoveIdlePlayers() kicked player\")"), step.myKicked) << step.myNow;
		// Carries out the removals, so that the next step no longer finds the players kicked in
		// this one.
		EXPECT_TRUE(c.CheckPlayerStatus());
	}
	// Slots 1, 12, 13, 14 and 15 remain.
	EXPECT_EQ(c.CountPresent(), 5u);

	// Nobody is kicked before the match has run a second.
	const PLG_PlayerContainer::MatchView match = c.myMatch;
	// Build puts a new container in place, so the match view had to be copied first, and the
	// reference c must not be used after this line.
	Build(locFullMatch, 16);
	myContainer->myMatch = match;
	// The copied view still has the time 500, so the match has run for half a second.
	myContainer->myMatch.myMatchStartTime = 499.5f;
	myContainer->RemoveIdlePlayers();
	EXPECT_EQ(Receivers("ShowSystemMessage(20"), 0);
}

// Drives the balancing with a clock that moves in quarter seconds and records both the messages
// and the moves asked for. Three against six must trigger it and three against five must not.
TEST_F(PLG_PlayerContainerTest, TheBalanceCountdownAnnouncesEachWholeSecondThenMovesTheLowestScorer)
{
	// Three humans of team 1 against six of team 2.
	const SlotSetup slots[9] = {
		{ 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true },
		{ 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true },
		{ 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true },
	};
	Build(slots, 9);
	PLG_PlayerContainer& c = *myContainer;
	// Slot 5 gets 10 points while the other players of team 2 get 23 to 28, so it is the clear
	// choice for the move.
	for (u32 i = 3; i < 9; ++i)
		c.GetSlot(i)->myTotalScore = i == 5 ? 10 : 20 + s32(i);
	struct Move
	{
		f32 myTime;
		u32 mySlot;
		s32 myTeam;
	};
	std::vector<Move> moves;
	const f32 start = 100.0f;
	// 104 steps of 0.25 s cover 26 s, enough for two countdowns and the wait between them.
	// Quarters are exact in floating point, so the steps fall exactly on whole seconds.
	for (s32 step = 0; step <= 4 * 26; ++step)
	{
		c.myMatch.myNow = start + 0.25f * f32(step);
		// The move is asked for but refused, so the teams stay uneven.
		c.BalanceTeams([&](PLCO_IPlayer& aPlayer, s32 aTeam) { moves.push_back({ c.myMatch.myNow, aPlayer.GetPlayerIndex(), aTeam }); });
	}
	std::vector<std::string> announced;
	for (const std::string& line : myPlayers[0]->myLines)
	{
		// Skips the bracket and "27, " to reach the first digit of the seconds. Only one character
		// is taken, so a 10 would show up as "1" and break the expected list.
		if (line.find("ShowSystemMessage(27, ") != std::string::npos)
			announced.push_back(line.substr(line.find('(') + 5, 1));
	}
	// Two countdowns, each from 9 to 1, never 0.
	const std::vector<std::string> once = { "9", "8", "7", "6", "5", "4", "3", "2", "1" };
	// Both countdowns must give the same nine numbers in the same order, so a second announced
	// twice or left out fails the comparison.
	std::vector<std::string> twice = once;
	twice.insert(twice.end(), once.begin(), once.end());
	EXPECT_EQ(announced, twice);
	// The first move after 10 s; the next check waits 5 s, then counts down 10.
	ASSERT_EQ(moves.size(), 2u);
	// The countdown starts at once at 100 and ends at 110. The check resumes at 115 and the second
	// countdown ends at 125.
	EXPECT_FLOAT_EQ(moves[0].myTime, start + 10.0f);
	EXPECT_FLOAT_EQ(moves[1].myTime, start + 25.0f);
	// The lowest scorer of the larger team goes to the smaller one, team 1.
	EXPECT_EQ(moves[0].mySlot, 5u);
	EXPECT_EQ(moves[0].myTeam, 1);
	// Slot 8 is told of the move of slot 5 once for each of the two moves.
	EXPECT_EQ(CountLines(*myPlayers[8], "ShowSystemMessage(28, 5,"), 2u);

	// Three against five never starts a countdown.
	const SlotSetup even[8] = {
		{ 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true }, { 1, HUMAN, false, 0, true },
		{ 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true },
		{ 2, HUMAN, false, 0, true }, { 2, HUMAN, false, 0, true },
	};
	for (auto& player : myPlayers)
		player.reset();
	Build(even, 8);
	moves.clear();
	// 30 s is three times the length of a countdown, so a wrongly started one would have ended in
	// a move by then.
	for (s32 step = 0; step <= 4 * 30; ++step)
	{
		myContainer->myMatch.myNow = start + 0.25f * f32(step);
		myContainer->BalanceTeams([&](PLCO_IPlayer&, s32) { moves.push_back({}); });
		// Looked at after every step, since a countdown that starts and is called off again would
		// leave no move behind.
		EXPECT_FALSE(myContainer->IsBalanceCountdownRunning());
	}
	EXPECT_TRUE(moves.empty());
	EXPECT_EQ(Receivers("ShowSystemMessage(27"), 0);
}

TEST_F(PLG_PlayerContainerTest, UpdateBalanceSharesTheTeamsTotalAndDoesNothingForATotalOfZero)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	// A total of zero would make the share a division by zero, so no line may go out at all.
	c.UpdateBalance(0.0f, 0.0f, 3);
	EXPECT_EQ(Receivers("UpdateBalanceFactor("), 0);
	c.UpdateBalance(1.0f, 3.0f, 3);
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[0], "UpdateBalanceFactor(0.25)"));
	// The tick speed keeps its sign for team 1 and is turned round for team 2.
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[0], "UpdateTickSpeed(3)"));
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[7], "UpdateBalanceFactor(0.75)"));
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[7], "UpdateTickSpeed(-3)"));
	// A teamless spectator takes the second team's pair.
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[12], "UpdateBalanceFactor(0.75)"));
}

// Checks what AddPlayer and GetPlayerRecord refuse: an index past the last slot, a slot already
// taken, and the script player's index before its record has been made.
TEST_F(PLG_PlayerContainerTest, SlotsRefuseBadIndexesAndTheScriptPlayerHasItsOwnRecord)
{
	Build(locFullMatch, 4);
	PLG_PlayerContainer& c = *myContainer;
	// Slots run from 0 to 15, so index 16 is the first one outside.
	PLG_RecordingPlayer outside(myTable, 16, myTeams, -1.0f);
	EXPECT_EQ(c.AddPlayer(&outside), nullptr);
	PLG_RecordingPlayer second(myTable, 2, myTeams, -1.0f);
	// The record is remembered so that the refused second player can be shown to have changed
	// nothing in slot 2.
	PLG_Player* occupant = c.GetSlot(2);
	EXPECT_EQ(c.AddPlayer(&second), nullptr);
	EXPECT_EQ(c.GetSlot(2), occupant);
	// 255 is the script player's index. It answers null here and only gets a record from the call
	// that follows.
	EXPECT_EQ(c.GetPlayerRecord(255), nullptr);
	EXPECT_TRUE(c.CreateScriptPlayerRecord());
	ASSERT_NE(c.GetPlayerRecord(255), nullptr);
	EXPECT_TRUE(c.GetPlayerRecord(255)->myActiveFlag);
	// The script player's object leads to the same record as its index does.
	EXPECT_EQ(c.FindPlayer(&c.GetScriptPlayer()), c.GetPlayerRecord(255));
	// The script player's record adds no slot: the numbers between the slots and 255 still have
	// none.
	EXPECT_EQ(c.GetPlayerRecord(16), nullptr);
	// The script player is never part of a fan-out.
	c.TeamWins(1, 0);
	EXPECT_EQ(Receivers("TeamWins("), Slots({ 0, 1, 2, 3 }));
}

// Builds a raw answer of fixed-size items by hand and passes it in as bytes. It holds an item for
// a loading player, one of type 1, one whose location fills the item to its end, and a partial
// item.
TEST_F(PLG_PlayerContainerTest, ContentItemsReachTheirOwnerAndEveryoneWithTheLocationCutWithinTheItem)
{
	Build(locFullMatch, 16);
	// 0x1234 is 4660, the number the recorded PropagatePCC line shows.
	myTable.myPlayers[3].myProfileId = 0x1234;
	myTable.myPlayers[15].myProfileId = 0x5555; // still loading: not a match
	std::vector<u8> bytes;
	// Appends one item: owner in bytes 0 to 3 and sequence in bytes 4 to 7, both with the lowest
	// byte first, the type in byte 8 and the location from byte 9.
	auto item = [&bytes](u32 anOwner, u32 aSequence, u8 aType, const std::string& aLocation) {
		const size_t start = bytes.size();
		// The new bytes are zero, so a location shorter than its field ends in a zero byte without
		// further work.
		bytes.resize(start + PLG_PlayerContainer::PCC_ITEM_SIZE, 0);
		for (u32 i = 0; i < 4; ++i)
		{
			bytes[start + i] = u8(anOwner >> (8 * i));
			bytes[start + 4 + i] = u8(aSequence >> (8 * i));
		}
		bytes[start + 8] = aType;
		// The location may have at most PCC_ITEM_SIZE - 9 characters; a longer one would be
		// written past the end of the vector.
		std::copy(aLocation.begin(), aLocation.end(), bytes.begin() + std::ptrdiff_t(start + 9));
	};
	item(0x5555, 1, 0, "loading");
	item(0x1234, 2, 1, "clan");
	// Fills the field completely and leaves no zero byte, so the reader has to stop at the end of
	// the item by itself. The expected 259 characters make the item 268 bytes long.
	item(0x1234, 3, 0, std::string(PLG_PlayerContainer::PCC_ITEM_SIZE - 9, 'x'));
	// One byte is too short for an item, so it has to be left unread.
	bytes.push_back(7); // a partial item
	myContainer->OnPCCAnswer(bytes.data(), u32(bytes.size()));
	EXPECT_EQ(myTable.myPlayers[3].myOwnContent.mySequence, 3u);
	EXPECT_EQ(myTable.myPlayers[3].myOwnContent.myLocation, std::string(259, 'x'));
	EXPECT_TRUE(myTable.myPlayers[15].myOwnContent.myLocation.empty());
	EXPECT_EQ(Receivers("PropagatePCC(4660, 3, 0, \"xxx"), locActive);
	EXPECT_EQ(Receivers("PropagatePCC("), locActive);
	// Of the three whole items only the type 0 item of the active player is passed on, once to
	// each receiver.
	EXPECT_EQ(CountLines(*myPlayers[0], "PropagatePCC("), 1u);
}

// A record's type decides which number it is compared with: type 0 with a player's profile id,
// type 1 with its participant id. The numbers are chosen so that a mix-up would show.
TEST_F(PLG_PlayerContainerTest, ServiceRecordsGoToTheProfileOrClanTheyNameAndJoinersGetWhatARecordHolds)
{
	Build(locFullMatch, 16);
	// A joined player's clan id is its record's participant id.
	myTable.myPlayers[2].myProfileId = 7002;
	myTable.myPlayers[2].myParticipantId = 4711;
	// Slot 5 has as its profile id the number slot 2 has as its clan, so a type 1 record compared
	// with profile ids would end up in the wrong entry.
	myTable.myPlayers[5].myProfileId = 4711; // a profile with the clan's number
	QC_GrowingArray<QVH_PCCProtocol::PCCInfo> records;
	ASSERT_TRUE(records.Init(4, 4));
	// Takes the id, the type, the sequence number and the address, in that order.
	auto add = [&records](u32 anId, u8 aType, u32 aSequence, const char* anAddress) {
		QVH_PCCProtocol::PCCInfo record;
		record.myContentId = anId;
		record.myContentType = aType;
		record.mySequenceNumber = aSequence;
		record.myAddress.Assign(anAddress);
		(void)records.Add(record);
	};
	add(4711, 1, 3, "http://127.0.0.1:9/clan.dds");
	add(7002, 0, 8, "http://127.0.0.1:9/olef.dds");
	// Nobody in the table has this id, so the record must change no entry and be sent to no one.
	add(9999, 1, 1, "http://127.0.0.1:9/nobody.dds");
	myContainer->ReceivePCCInfo(records);
	const PLCO_PlayerInfo& olef = myTable.myPlayers[2];
	// One player takes both records: the clan's goes to myClanContent and the profile's to
	// myOwnContent, neither overwriting the other.
	EXPECT_EQ(olef.myClanContent.myId, 4711u);
	EXPECT_EQ(olef.myClanContent.mySequence, 3u);
	EXPECT_EQ(olef.myClanContent.myLocation, "http://127.0.0.1:9/clan.dds");
	EXPECT_EQ(olef.myOwnContent.myLocation, "http://127.0.0.1:9/olef.dds");
	EXPECT_TRUE(myTable.myPlayers[5].myOwnContent.myLocation.empty()) << "a clan's record is no profile's";
	EXPECT_EQ(Receivers("PropagatePCC(4711, 3, 1, \"http://127.0.0.1:9/clan.dds\")"), locActive);
	EXPECT_EQ(Receivers("PropagatePCC(9999"), 0);

	// A player who finishes loading later is given both entries.
	ClearLines();
	// Sends to the one player given, even though slot 15 is not active yet.
	PLG_PlayerContainer::SendContentOf(olef, *myPlayers[15]);
	// The whole list is compared, so the order counts as well: the player's own entry first, then
	// the clan's.
	EXPECT_EQ(myPlayers[15]->myLines, (std::vector<std::string>{"[slot 15] PropagatePCC(7002, 8, 0, \"http://127.0.0.1:9/olef.dds\")",
										  "[slot 15] PropagatePCC(4711, 3, 1, \"http://127.0.0.1:9/clan.dds\")"}));
	ClearLines();
	PLG_PlayerContainer::SendContentOf(myTable.myPlayers[0], *myPlayers[15]);
	EXPECT_TRUE(myPlayers[15]->myLines.empty()) << "a record without pictures gives none";
}

// Plays timed chat lines from slot 1 through four settings. Each line states whether it is
// delivered and whether the mute is announced with it, so a muted player's further lines must
// vanish without a second notice.
TEST_F(PLG_PlayerContainerTest, ChatFloodControlMutesAndUnmutesTheSenderOnAHost)
{
	struct Line
	{
		f32 myTime;
		bool myDeliveredFlag;
		bool myMutedNowFlag;
	};
	struct Case
	{
		const char* myName;
		s32 myWindow;
		s32 myMaxLines;
		std::vector<Line> myLines;
	};
	// With a limit of 3 the fourth line, at 4 s, starts a 30 s mute; the line at 35 s is past its
	// end and goes through. With a limit of 0 the first line mutes already, and the one at 32 s
	// mutes anew. A window of 0 or a limit of -1 turns the control off.
	const Case cases[] = {
		{ "a limit of 3", 10, 3, { { 1, true, false }, { 2, true, false }, { 3, true, false }, { 4, false, true }, { 5, false, false }, { 35, true, false } } },
		{ "a limit of 0", 10, 0, { { 1, false, true }, { 2, false, false }, { 32, false, true } } },
		{ "a window of 0", 0, 1, { { 1, true, false }, { 1, true, false }, { 1, true, false } } },
		{ "no limit", 10, -1, { { 1, true, false }, { 1, true, false }, { 1, true, false } } },
	};
	for (const Case& c : cases)
	{
		// A new container for each case, so no line counts or mutes are left from the case before.
		Build(locFullMatch, 4);
		myContainer->myMatch.myHostedFlag = true;
		myContainer->myMatch.myChatFloodWindow = c.myWindow;
		myContainer->myMatch.myChatFloodMaxLines = c.myMaxLines;
		myContainer->myMatch.myChatFloodMuteTime = 30;
		for (const Line& line : c.myLines)
		{
			ClearLines();
			myContainer->myMatch.myNow = line.myTime;
			myContainer->PlayerReceiveChat(myPlayers[1].get(), u"hi", false);
			// A delivered line also returns to its sender, so slot 1 is in the mask.
			EXPECT_EQ(Receivers("PlayerReceiveChat("), line.myDeliveredFlag ? Slots({ 0, 1, 2, 3 }) : 0) << c.myName << " at " << line.myTime;
			// Only the sender is told of the mute, with its length of 30 s as the second argument.
			EXPECT_EQ(Receivers("ShowSystemMessage(25, 30, false"), line.myMutedNowFlag ? Slots({ 1 }) : 0) << c.myName << " at " << line.myTime;
		}
	}
}

// Each score adder must change four things together: the record's category, the whole-number
// total, the player's honors and the statistics. Every case states all of the expected values, so
// a side effect in the wrong place fails too.
TEST_F(PLG_PlayerContainerTest, ScoreAddersBookTheirCategoryTheHonorsAndTheTotal)
{
	using C = PLG_PlayerContainer;
	// Five entries share one score: the expected category and total stay 9 for the fortification
	// and 3 for the zone and are not multiplied by the number of units.
	const C::ScoredUnit units[5] = { { 3, 1, C::NO_SQUAD }, { 4, 2, C::NO_SQUAD }, { 3, 3, C::NO_SQUAD }, { 9, 4, C::NO_SQUAD }, { 3, 5, C::NO_SQUAD } };
	struct Case
	{
		const char* myName;
		std::function<void(C&, PLG_RecordingPlayer**)> myCall;
		// A pointer to member lets one table name a different category field for each case.
		f32 PLG_Player::*myCategory;
		f32 myCategoryValue;
		s32 myTotal;
		f32 myHonors;
		f32 myTAScore;
	};
	// Honors are the score times the last argument: 10 at 0.5 gives 5, and with a unit-score
	// factor of 3 gives 15. In the damage calls a third argument of -1 means a unit and 0 a
	// support weapon, which books tactical-aid score instead of honors. Totals are whole numbers:
	// 2.5 adds 2, and 3 followed by a penalty of 7.5 ends at -4.
	const Case cases[] = {
		{ "damage by a unit", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddDamageScore(aP[3], 10, -1, C::NO_UNIT, C::NO_SQUAD, 0.5f); }, &PLG_Player::myUnitDamageScore, 10, 10, 5, 0 },
		{ "damage by a support weapon", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddDamageScore(aP[3], 10, 0, C::NO_UNIT, C::NO_SQUAD, 0.5f); }, &PLG_Player::myUnitDamageScore, 10, 10, 0, 10 },
		{ "damage by a spectator", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddDamageScore(aP[3], 10, -1, C::NO_UNIT, C::NO_SQUAD, 0.5f); aC.AddDamageScore(aP[12], 10, -1, C::NO_UNIT, C::NO_SQUAD, 0.5f); }, &PLG_Player::myUnitDamageScore, 10, 10, 5, 0 },
		{ "healing", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddHealingScore(aP[3], 4, 7, C::NO_SQUAD, 0.5f); }, &PLG_Player::myRepairScore, 4, 4, 2, 0 },
		{ "transportation", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddTransportationScore(aP[3], 6, 7, C::NO_SQUAD, 1); }, &PLG_Player::myTransportationScore, 6, 6, 6, 0 },
		{ "bridge laying", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddBridgeLayingScore(aP[3], 2.5f, 7, C::NO_SQUAD, 2); }, &PLG_Player::myBridgeLayingScore, 2.5f, 2, 5, 0 },
		{ "fortification", [&units](C& aC, PLG_RecordingPlayer** aP) { aC.AddFortificationScore(aP[3], 9, 1, units, 5); }, &PLG_Player::myFortificationScore, 9, 9, 9, 0 },
		{ "zone", [&units](C& aC, PLG_RecordingPlayer** aP) { aC.AddZoneScore(aP[3], 3, 1, units, 5); }, &PLG_Player::myCapturingScore, 3, 3, 3, 0 },
		// The mission's unit-score factor multiplies the honors of every
		// unit score, not the score itself nor a support weapon's.
		{ "damage by a unit at a unit-score factor of 3", [](C& aC, PLG_RecordingPlayer** aP) { aC.myMatch.myUnitScoreToTAMultiplier = 3; aC.AddDamageScore(aP[3], 10, -1, C::NO_UNIT, C::NO_SQUAD, 0.5f); }, &PLG_Player::myUnitDamageScore, 10, 10, 15, 0 },
		{ "damage by a support weapon at a unit-score factor of 3", [](C& aC, PLG_RecordingPlayer** aP) { aC.myMatch.myUnitScoreToTAMultiplier = 3; aC.AddDamageScore(aP[3], 10, 0, C::NO_UNIT, C::NO_SQUAD, 0.5f); }, &PLG_Player::myUnitDamageScore, 10, 10, 0, 10 },
		{ "healing at a unit-score factor of 0", [](C& aC, PLG_RecordingPlayer** aP) { aC.myMatch.myUnitScoreToTAMultiplier = 0; aC.AddHealingScore(aP[3], 4, 7, C::NO_SQUAD, 0.5f); }, &PLG_Player::myRepairScore, 4, 4, 0, 0 },
		{ "zone at a unit-score factor of 2.5", [&units](C& aC, PLG_RecordingPlayer** aP) { aC.myMatch.myUnitScoreToTAMultiplier = 2.5f; aC.AddZoneScore(aP[3], 3, 1, units, 5); }, &PLG_Player::myCapturingScore, 3, 3, 7.5f, 0 },
		{ "friendly fire by a unit", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddZoneScore(aP[3], 3, 0, nullptr, 0); aC.AddFriendlyFireScore(aP[3], 7.5f, -1); }, &PLG_Player::myFriendlyFirePenalty, 7.5f, -4, 0, 0 },
		{ "friendly fire by a support weapon", [](C& aC, PLG_RecordingPlayer** aP) { aC.AddFriendlyFireScore(aP[3], 7.5f, 0); }, &PLG_Player::myFriendlyFirePenalty, 0, 0, 0, 0 },
		{ "game mode over", [](C& aC, PLG_RecordingPlayer** aP) { aC.myMatch.myGameModeOverFlag = true; aC.AddHealingScore(aP[3], 4, 7, C::NO_SQUAD, 1); aC.AddFriendlyFireScore(aP[3], 4, -1); }, &PLG_Player::myRepairScore, 0, 0, 0, 0 },
		{ "no player", [](C& aC, PLG_RecordingPlayer**) { aC.AddHealingScore(nullptr, 4, 7, C::NO_SQUAD, 1); aC.AddDamageScore(nullptr, 4, -1, 7, C::NO_SQUAD, 1); }, &PLG_Player::myRepairScore, 0, 0, 0, 0 },
	};
	for (const Case& aCase : cases)
	{
		// Some cases change the match view, such as the factor or the game-over flag, so each one
		// starts from a new container.
		Build(locFullMatch, 16);
		TVNO_StatsManager stats;
		stats.ConnectPlayer(3);
		myContainer->myStats = &stats;
		PLG_RecordingPlayer* players[16];
		for (u32 i = 0; i < 16; ++i)
			players[i] = myPlayers[i].get();
		aCase.myCall(*myContainer, players);
		const PLG_Player& record = *myContainer->GetSlot(3);
		EXPECT_FLOAT_EQ(record.*aCase.myCategory, aCase.myCategoryValue) << aCase.myName;
		EXPECT_EQ(record.myTotalScore, aCase.myTotal) << aCase.myName;
		EXPECT_FLOAT_EQ(myPlayers[3]->GetHonors(), aCase.myHonors) << aCase.myName;
		EXPECT_FLOAT_EQ(stats.GetStatsForPlayer(3)->GetTAScore(), aCase.myTAScore) << aCase.myName;
		// With no maximum set for these players, the points booked in the statistics equal the
		// honors gained.
		EXPECT_FLOAT_EQ(stats.GetStatsForPlayer(3)->GetTAPointsEarned(), aCase.myHonors) << aCase.myName;
		// Slot 12 is a spectator. One case tries to score for it, and its total must stay at zero.
		EXPECT_EQ(myContainer->GetSlot(12)->myTotalScore, 0) << aCase.myName;
	}

	// The script player scores nothing.
	Build(locFullMatch, 16);
	ASSERT_TRUE(myContainer->CreateScriptPlayerRecord());
	// The call is made with a running game mode and a valid amount, so only the player being the
	// script player can keep the score at zero.
	myContainer->AddHealingScore(&myContainer->GetScriptPlayer(), 4, 7, C::NO_SQUAD, 1);
	EXPECT_FLOAT_EQ(myContainer->GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT)->myRepairScore, 0.0f);
}

// Every case starts from 8 honors. With a maximum of 10 a gain of 5 ends at 10 and books 2;
// without a maximum it books all 5. A loss lowers the honors but books nothing, and after the game
// mode is over the honors still change without being booked.
TEST_F(PLG_PlayerContainerTest, HonorsGainedAreBookedOnlyUpToTheMaximum)
{
	struct Case
	{
		const char* myName;
		f32 myMaxHonors;
		f32 myAmount;
		bool myGameOverFlag;
		f32 myBooked;
		f32 myHonors;
	};
	const Case cases[] = {
		{ "room for part of it", 10, 5, false, 2, 10 },
		{ "no room left", 8, 5, false, 0, 8 },
		{ "no maximum", -1, 5, false, 5, 13 },
		{ "a loss", 10, -3, false, 0, 5 },
		{ "game mode over", 10, 1, true, 0, 9 },
	};
	for (const Case& aCase : cases)
	{
		// A container of its own for each case; the fixture's container is not used here.
		PLG_PlayerContainer container(myTable);
		container.myMatch.myGameModeOverFlag = aCase.myGameOverFlag;
		TVNO_StatsManager stats;
		stats.ConnectPlayer(0);
		container.myStats = &stats;
		myTable.myPlayers[0].myTeam = 1;
		// The last argument is the maximum, where -1 means none, the value Build gives to all its
		// players.
		PLG_RecordingPlayer player(myTable, 0, myTeams, aCase.myMaxHonors);
		(void)player.SetAP(0, 0, 8.0f);
		PLG_Player* record = container.AddPlayer(&player);
		ASSERT_NE(record, nullptr);
		// Succeeds even when nothing could be added, so a full account is not treated as a failure
		// of the player.
		EXPECT_TRUE(container.ChangeHonors(*record, aCase.myAmount)) << aCase.myName;
		EXPECT_FLOAT_EQ(stats.GetStatsForPlayer(0)->GetTAPointsEarned(), aCase.myBooked) << aCase.myName;
		EXPECT_FLOAT_EQ(player.GetHonors(), aCase.myHonors) << aCase.myName;
	}
}

// Covers the two ways to be kicked: a friendly-fire penalty above the limit on a host, and a ban
// vote, which needs no host. The player must get the message for its own case and be marked to
// leave without an error line.
TEST_F(PLG_PlayerContainerTest, FriendlyFireAndBanVotesKickThePlayerWithTheirMessage)
{
	struct Case
	{
		const char* myName;
		bool myHostedFlag;
		s32 myKickScore;
		u32 mySlot;
		std::function<void(PLG_PlayerContainer&, PLCO_IPlayer*)> myCall;
		// Null when the player is expected to stay.
		const char* myMessage;
	};
	// The penalties add up to 8, 13 and 18. A limit of 10 is passed by the second call, and the
	// third must not send the message again. A limit of 18 is only reached, which is not enough
	// for a kick.
	const auto friendlyFire = [](PLG_PlayerContainer& aC, PLCO_IPlayer* aP) {
		aC.AddFriendlyFireScore(aP, 8, -1);
		aC.AddFriendlyFireScore(aP, 5, -1);
		aC.AddFriendlyFireScore(aP, 5, -1);
	};
	const Case cases[] = {
		{ "past the kick score", true, 10, 3, friendlyFire, "ShowSystemMessage(21, 0, true" },
		{ "at the kick score", true, 18, 3, friendlyFire, nullptr },
		{ "no kick score", true, -1, 3, friendlyFire, nullptr },
		{ "not a host", false, 10, 3, friendlyFire, nullptr },
		{ "a bot", true, 10, 14, friendlyFire, nullptr },
		{ "support weapons", true, 0, 3, [](PLG_PlayerContainer& aC, PLCO_IPlayer* aP) { aC.AddFriendlyFireScore(aP, 8, 2); }, nullptr },
		{ "ban vote", false, -1, 3, [](PLG_PlayerContainer& aC, PLCO_IPlayer* aP) { aC.KickBanByVote(aP, 30, "camping"); }, "ShowSystemMessage(23, 30, true, \"camping\")" },
	};
	for (const Case& aCase : cases)
	{
		Build(locFullMatch, 16);
		PLG_PlayerContainer& c = *myContainer;
		// Makes the bot active so that its case shows it is spared for being a bot.
		c.GetSlot(14)->myActiveFlag = true;
		c.myMatch.myHostedFlag = aCase.myHostedFlag;
		c.myMatch.myFriendlyFireKickScore = aCase.myKickScore;
		aCase.myCall(c, myPlayers[aCase.mySlot].get());
		const u16 kicked = aCase.myMessage ? static_cast<u16>(1u << aCase.mySlot) : 0;
		// Any system message counts here, so a wrong message number or a wrong receiver fails too.
		EXPECT_EQ(Receivers("ShowSystemMessage("), kicked) << aCase.myName;
		if (aCase.myMessage)
		{
			// Exactly one message, although the friendly-fire calls continue after the limit has
			// been passed.
			EXPECT_EQ(CountLines(*myPlayers[aCase.mySlot], aCase.myMessage), 1u) << aCase.myName;
		}
		EXPECT_EQ(c.IsLeavePending(aCase.mySlot), aCase.myMessage != nullptr) << aCase.myName;
		// A kick is an orderly exit.
		EXPECT_EQ(Receivers("PlayerError("), 0) << aCase.myName;
	}
}

// Gives slot 3 scores in several cells and categories and compares the whole line sent at the end
// of the match. The rounding is done on each cell before the sum, which the chosen fractions make
// visible.
TEST_F(PLG_PlayerContainerTest, EndOfMatchScoresSumEachRolesCellsRoundedDown)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	TVNO_StatsManager stats;
	stats.ConnectPlayer(3);
	c.myStats = &stats;
	TVNO_StatsManager::Stats& s3 = *stats.GetStatsForPlayer(3);
	// Role 0 gets 2.7 and 1.6: rounded down one by one they make 3, while their sum of 4.3 would
	// give 4.
	s3.AddScore(0, 0, 0, 2.7f);
	s3.AddScore(0, 1, 5, 1.6f);
	s3.AddScore(2, 5, 199, 4.9f);
	s3.AddScore(3, 0, 7, -1.5f);
	s3.AddTAScore(4.0f);
	PLG_Player& record = *c.GetSlot(3);
	// The fractions are dropped in the report: 10.5 less the 4 of tactical aid is 6.5 and goes out
	// as 6, and the capturing score of 2.5 as 2.
	record.myUnitDamageScore = 10.5f;
	record.myCapturingScore = 2.5f;
	record.myRepairScore = 1.0f;

	// Role 0: 2 + 1; role 2: 4; role 3: -2 (reported as 0, but counted in the
	// total); total 5. Unit damage less the tactical-aid score.
	c.ReportPlayerStats(-1);
	// Slot 3, role id 7 and total 5 come first, then the categories with 2 for capturing and 1 for
	// repair, 6 for unit damage, 4 for tactical aid, and last the four roles as 3, 0, 4 and 0.
	EXPECT_EQ(Receivers("SetScoreAtGameEnd(3, 7, 5, 2, 0, 0, 1, 0, 6, 4, 3, 0, 4, 0)"), locActive);
	// A slot without statistics reports its record's categories only.
	EXPECT_EQ(Receivers("SetScoreAtGameEnd(4, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"), locActive);
	// One line per connected slot, the loading one's too.
	EXPECT_EQ(CountLines(*myPlayers[0], "SetScoreAtGameEnd("), 16u);

	ClearLines();
	// A slot number sends the report to that player alone, where -1 sends it to all active
	// players.
	c.ReportPlayerStats(5);
	EXPECT_EQ(Receivers("SetScoreAtGameEnd("), Slots({ 5 }));
	ClearLines();
	// Slot 15 is still loading and gets no report even when it is asked for by number.
	c.ReportPlayerStats(15);
	EXPECT_EQ(Receivers("SetScoreAtGameEnd("), 0);
}

// Sends every relay from slot 2 and checks two things: whether the sender is among the receivers,
// and how many of the three values are passed on.
TEST_F(PLG_PlayerContainerTest, TeamRelaysReachTheSendersTeamAndMostSkipTheSender)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	// The relays that come back to their sender, and those with a position.
	const u32 toSender = (1u << 1) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 10) | (1u << 13) | (1u << 16);
	// Three different values, so a relay that passes on the wrong one or changes their order is
	// noticed.
	const u32 values[3] = { 5, 6, 7 };
	for (u32 relay = 0; relay < PLG_PlayerContainer::NUM_TEAM_RELAYS; ++relay)
	{
		ClearLines();
		c.TeamRelay(myPlayers[2].get(), relay, values);
		char name[32];
		// Two digits for each relay keep the names equally long, and the bracket keeps one name
		// from matching another.
		std::snprintf(name, sizeof(name), "TeamRelay%02u(", relay);
		const bool senderFlag = (toSender >> relay) & 1u;
		EXPECT_EQ(Receivers(name), senderFlag ? locTeam1 : static_cast<u16>(locTeam1 & ~Slots({ 2 }))) << relay;
		// Relays 8 to 10 carry all three values, the others only the first.
		const std::string arguments = relay >= 8 && relay <= 10 ? "(5, 6, 7)" : "(5)";
		// Slot 0 is a team-mate of the sender, so it receives every relay. The first 11 characters
		// are the name without its bracket, for example "TeamRelay08".
		EXPECT_TRUE(HasLineStartingWith(*myPlayers[0], std::string(name).substr(0, 11) + arguments)) << relay;
	}

	// A sender of the other team reaches its own team; one without a slot
	// and a relay out of range reach nobody.
	ClearLines();
	c.TeamRelay(myPlayers[7].get(), 1, values);
	EXPECT_EQ(Receivers("TeamRelay01("), locTeam2);
	ClearLines();
	// Made with index 3 but never added, so the container has to go by the player object and not
	// by the index it reports.
	PLG_RecordingPlayer stranger(myTable, 3, myTeams, -1.0f);
	c.TeamRelay(&stranger, 1, values);
	c.TeamRelay(myPlayers[2].get(), PLG_PlayerContainer::NUM_TEAM_RELAYS, values);
	c.TeamRelay(nullptr, 1, values);
	EXPECT_EQ(Receivers("TeamRelay"), 0);
}

// The role event names the player by its slot and goes to the team in that player's table entry.
// The script player goes out as 255, and a player the container does not hold as 16.
TEST_F(PLG_PlayerContainerTest, ARoleReachesThePlayersTeamWithItsSlotIndex)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	ASSERT_TRUE(c.CreateScriptPlayerRecord());
	struct Case
	{
		const char* myName;
		PLCO_IPlayer* myPlayer;
		const char* myLine;
		u16 myReceivers;
	};
	// The script player is given team 2, so its event has receivers that differ from those of the
	// other two cases.
	myTable.GetPlayer(PLG_PlayerContainer::SCRIPT_SLOT)->myTeam = 2;
	// A player object of slot 3's record that the container does not hold.
	PLG_RecordingPlayer stranger(myTable, 3, myTeams, -1.0f);
	const Case cases[] = {
		{ "a slot", myPlayers[4].get(), "PlayerSetRole(4, 3)", locTeam1 },
		{ "the script player", &c.GetScriptPlayer(), "PlayerSetRole(255, 3)", locTeam2 },
		{ "no slot", &stranger, "PlayerSetRole(16, 3)", locTeam1 },
	};
	for (const Case& aCase : cases)
	{
		ClearLines();
		c.SetRole(aCase.myPlayer, 3);
		// For the stranger the line says 16, yet the receivers are team 1: the team still comes
		// from entry 3 of the table.
		EXPECT_EQ(Receivers(aCase.myLine), aCase.myReceivers) << aCase.myName;
	}

	// A teammate that fails the event is marked for removal.
	ClearLines();
	// The failure belongs to the receiving team-mate in slot 1, not to slot 4, whose role changed.
	myPlayers[1]->myResult = false;
	c.SetRole(myPlayers[4].get(), 3);
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[1], "PlayerError(\"SetRole() failed\")"));
	EXPECT_TRUE(c.IsLeavePending(1));
}

// Nobody has scored, so the values are all 0 and the choice rests on which teams have active
// players. With both present the tie goes to team 1, and with only spectators active the answer is
// team 0.
TEST_F(PLG_PlayerContainerTest, TheBestTeamIsThePlayingTeamWithActivePlayers)
{
	struct Case
	{
		const char* myName;
		u16 myActive;
		s32 myTeam;
	};
	const Case cases[] = {
		{ "both teams", locActive, 1 },
		{ "only the second team", static_cast<u16>(locActive & ~locTeam1), 2 },
		{ "nobody of either team", Slots({ 12, 13 }), 0 },
	};
	for (const Case& aCase : cases)
	{
		Build(locFullMatch, 16);
		// Overwrites the active flags Build has set, for all sixteen slots, so that only those in
		// the case's mask count.
		for (u32 i = 0; i < 16; ++i)
			myContainer->GetSlot(i)->myActiveFlag = (aCase.myActive >> i) & 1u;
		const PLG_PlayerContainer::TeamValue best = myContainer->GetBestTeam();
		EXPECT_EQ(best.myTeam, aCase.myTeam) << aCase.myName;
		EXPECT_EQ(best.myValue, 0) << aCase.myName;
	}
}

namespace
{
	// The host's client connections, recording each ban.
	class RecordingClientFactory : public TVNR_IClientFactory
	{
	public:
		// Registers itself as the one instance the container reaches, and the destructor clears it
		// again. A test therefore has host connections just as long as this object lives, and only
		// one may exist at a time.
		RecordingClientFactory() { ourInstance = this; }
		~RecordingClientFactory() override { ourInstance = nullptr; }
		// Writes the ban as one line, such as "30 3 Vex camping". Copying the name character by
		// character holds for plain ASCII names only.
		void BanPlayer(s32 aMinutes, u32 aSlot, const char16_t* aName, const char* aReason) override
		{
			myBans.push_back(std::to_string(aMinutes) + " " + std::to_string(aSlot) + " " +
				std::string(aName, aName + std::char_traits<char16_t>::length(aName)) + " " + aReason);
		}
		// Kept apart from the bans, so a test can compare the lines for the administrators alone.
		void SendToRemoteAdmins(u32 aSlot, const char16_t* aText) override
		{
			myAdminLines.push_back(std::to_string(aSlot) + " " + std::string(aText, aText + std::char_traits<char16_t>::length(aText)));
		}
		std::vector<std::string> myBans;
		std::vector<std::string> myAdminLines;
	};
}

// A ban needs both a host and a time above zero, while the kick follows in each case.
TEST_F(PLG_PlayerContainerTest, ABanVoteOnAHostBansTheAddressForSomeMinutes)
{
	struct Case
	{
		const char* myName;
		bool myHostedFlag;
		s32 myMinutes;
		bool myBanFlag;
	};
	const Case cases[] = {
		{ "host, 30 minutes", true, 30, true },
		{ "host, no minutes", true, 0, false },
		{ "not a host", false, 30, false },
	};
	for (const Case& aCase : cases)
	{
		RecordingClientFactory clients;
		Build(locFullMatch, 16);
		const char16_t name[] = u"Vex";
		// Four characters, so the closing zero is copied with the three letters of the name.
		std::copy(name, name + 4, myTable.myPlayers[3].myName);
		myContainer->myMatch.myHostedFlag = aCase.myHostedFlag;
		myContainer->KickBanByVote(myPlayers[3].get(), aCase.myMinutes, "camping");
		// An exact list, so the cases without a ban also show that no line was written.
		EXPECT_EQ(clients.myBans, aCase.myBanFlag ? std::vector<std::string>{ std::to_string(aCase.myMinutes) + " 3 Vex camping" } : std::vector<std::string>{}) << aCase.myName;
		EXPECT_TRUE(myContainer->IsLeavePending(3)) << aCase.myName;
	}
	// Without the host's connections the player is still kicked.
	Build(locFullMatch, 16);
	// The recording object of the last case is gone by now and has cleared the instance, so the
	// container has to do without one.
	myContainer->myMatch.myHostedFlag = true;
	myContainer->KickBanByVote(myPlayers[3].get(), 30, "camping");
	EXPECT_TRUE(myContainer->IsLeavePending(3));
}

// The end of the game needs both conditions, slot 0 and a game that is not hosted; the other two
// cases each lack one of them.
TEST_F(PLG_PlayerContainerTest, TheLocalPlayerOfAGameThatIsNotHostedEndsItByLeaving)
{
	struct Case
	{
		const char* myName;
		bool myHostedFlag;
		u32 mySlot;
		bool myEndFlag;
	};
	const Case cases[] = {
		{ "slot 0, not hosted", false, 0, true },
		{ "slot 0, hosted", true, 0, false },
		{ "slot 3, not hosted", false, 3, false },
	};
	for (const Case& aCase : cases)
	{
		Build(locFullMatch, 16);
		u32 ends = 0;
		// Counts the calls instead of noting a flag, so that ending the game twice would be
		// noticed.
		myContainer->myEndGame = [&ends] { ++ends; };
		myContainer->myMatch.myHostedFlag = aCase.myHostedFlag;
		myContainer->RemovePlayer(myPlayers[aCase.mySlot].get(), true, "Requested Exit");
		EXPECT_EQ(ends, aCase.myEndFlag ? 1u : 0u) << aCase.myName;
		EXPECT_EQ(myContainer->myMatch.myGameEndedFlag, aCase.myEndFlag) << aCase.myName;
	}
}

// Steps the time and checks on which steps the report goes out. Spectators are left out because
// they have no drops to wait for.
TEST_F(PLG_PlayerContainerTest, ThePlayersLearnOnceASecondWhetherTheirNextDropIsAvailable)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	// Slots 0 to 11 and the bot in slot 14; the loading slot 15 is missing from locActive already.
	const u16 nonSpectators = static_cast<u16>(locActive & ~Slots({ 12, 13 }));
	struct Step
	{
		f32 myNow;
		bool myRunningFlag;
		u16 myReceivers;
	};
	// The first report comes once the current time passes 1 s.
	const Step steps[] = {
		{ 0.5f, true, 0 }, { 1.5f, true, nonSpectators }, { 2.0f, true, 0 }, { 2.6f, false, 0 }, { 2.7f, true, nonSpectators },
	};
	// After the report at 1.5 the next is due past 2.5, so 2.0 is too early. At 2.6 it is due but
	// the game is not running, and 2.7 shows that the skipped step did not use the report up.
	for (const Step& step : steps)
	{
		ClearLines();
		c.myMatch.myNow = step.myNow;
		c.UpdateSpawners(step.myRunningFlag);
		EXPECT_EQ(Receivers("SpawnerAvailable("), step.myReceivers) << step.myNow;
	}
}

// One player of each team has a drop on its way, and slot 4 of team 1 asks for the pending ones.
TEST_F(PLG_PlayerContainerTest, APlayerLearnsThePendingDropsOfItsOwnTeam)
{
	Build(locFullMatch, 16);
	PLG_PlayerContainer& c = *myContainer;
	for (u32 slot : { 1u, 7u })
	{
		PLG_Spawner& spawner = c.GetSlot(slot)->GetSpawner();
		spawner.myIsSpawningFlag = 1;
		// Set against the global clock and not the match view's time, and 5 s ahead so that the
		// drop is still to come.
		spawner.mySpawnTime = QI_Time::ourCurrentTime + 5.0f;
	}
	c.ReportSpawners(myPlayers[4].get());
	// One line for slot 1 and none for slot 7, and the answer goes to the asking player alone.
	EXPECT_EQ(CountLines(*myPlayers[4], "SpawnerDeployed("), 1u);
	EXPECT_TRUE(HasLineStartingWith(*myPlayers[4], "SpawnerDeployed(1, "));
	EXPECT_EQ(Receivers("SpawnerDeployed("), Slots({ 4 }));
}

// Removes the bot in slot 14 and two units, once in a running match and once with the game mode
// over, and compares the full list of calls the bot container gets, in order.
TEST_F(PLG_PlayerContainerTest, TheBotContainerLearnsOfLeavingPlayersAndGoneUnits)
{
	for (bool overFlag : { false, true })
	{
		RecordingBotContainer bots;
		Build(locFullMatch, 16);
		PLG_PlayerContainer& c = *myContainer;
		c.myMatch.myGameModeOverFlag = overFlag;
		c.RemovePlayer(myPlayers[14].get(), false, "gone");
		// RemovePlayer leaves the slot filled; it is this check that empties it and leads to the
		// "freed" call.
		ASSERT_TRUE(c.CheckPlayerStatus());
		// NUM_SLOTS as the attacker stands for nobody, so no kill is involved.
		c.UnitDestroy(40, 512, 0, 0, 0, 0, 0, PLG_PlayerContainer::NUM_SLOTS, 0);
		c.UnitRemove(41, false);
		// Only a running match offers the freed slot to a bot.
		const std::vector<std::string> expected = overFlag
			? std::vector<std::string>{ "freed 14", "unit 40", "unit 41" }
			: std::vector<std::string>{ "vacating 14", "freed 14", "connect 14 " + std::to_string(BOT), "unit 40", "unit 41" };
		// In a running match the slot is announced as vacating before it is freed, and offered to
		// a bot afterwards with the kind of the player who left. With the game mode over only the
		// freeing remains.
		EXPECT_EQ(bots.myCalls, expected) << overFlag;
	}
}

// The same two messages are sent with and without a host; without one the administrators must get
// nothing.
TEST_F(PLG_PlayerContainerTest, OnAHostChatAndServerMessagesReachTheRemoteAdministrators)
{
	for (bool hostedFlag : { false, true })
	{
		RecordingClientFactory clients;
		Build(locFullMatch, 16);
		PLG_PlayerContainer& c = *myContainer;
		c.myMatch.myHostedFlag = hostedFlag;
		// A line meant for the team only, which the administrators see all the same, with the
		// sender's slot in front.
		c.PlayerReceiveChat(myPlayers[6].get(), u"gg", true);
		// A message from the server has no sender's slot and arrives under 255.
		c.ShowSystemMessage(u"restart soon");
		const std::vector<std::string> expected = hostedFlag ? std::vector<std::string>{ "6 gg", "255 restart soon" } : std::vector<std::string>{};
		EXPECT_EQ(clients.myAdminLines, expected) << hostedFlag;
	}
}

// A slot's team is an index of the team names (a slot the mission gives
// the raiders carries 3 before its player joins); anything else is refused.
TEST_F(PLG_PlayerContainerTest, ASavedSlotRecordOfATeamOutsideTheTeamNamesIsRefused)
{
	// No players are added: the saved records are read into a container whose slots are still
	// empty.
	myContainer = std::make_unique<PLG_PlayerContainer>(myTable);
	const struct
	{
		s32 myTeam;
		bool myTakenFlag;
	} cases[] = { { 0, true }, { 2, true }, { 3, true }, { PLCO_NUM_TEAM_NAMES - 1, true }, { PLCO_NUM_TEAM_NAMES, false }, { -1, false }, { 0x7FFFFFFF, false } };
	// Each case has a slot of its own, so an accepted record cannot hide what a later one does.
	u32 slot = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myTeam);
		// No case uses team 1, so finding it afterwards proves that a refused record left the
		// entry alone.
		myTable.myPlayers[slot].myTeam = 1;
		PLCO_PersistentDynamicMember record("PLG_PlayerSlot", slot);
		record.AddIntParameter("myTeam", c.myTeam);
		EXPECT_EQ(myContainer->CreateDynamicMember(record), c.myTakenFlag);
		EXPECT_EQ(myTable.myPlayers[slot].myTeam, c.myTakenFlag ? c.myTeam : 1);
		// Only an accepted record marks its slot as one to restore.
		EXPECT_EQ((myContainer->GetSlotsToRestore() >> slot) & 1u, c.myTakenFlag ? 1u : 0u);
		++slot;
	}
}
