// The players' drops: a due drop deploys (giving back what cannot be made),
// cancelling gives the cost back, script spawners deliver once and their ids
// never take a player's own; payloads, the drop pattern, drops that make
// units on the harbor mission, pending drops across a save, and the spawner
// and long-move commands of hostile senders.
#include "PLG_GameTestSupport.h"

#include "PLG_RecordingOrderParts.h"

#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Spawner.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Hash.h"
#include "QC_Random.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
	// Takes a player's spawner through its whole course: a payload is set and paid, a start begins
	// the wait, and game steps bring the units down once the spawn time has come. Results are read
	// from the event lines that recording players keep, from the shared log, and from the spawner
	// and player records. This first fixture makes the game in SetUp() and its tests write spawner
	// fields by hand; PLG_SpawnerDropTest below leaves the game to each test, which can then
	// choose its mode, clock and players first. Players join after the game is made, and the
	// stepped drops start in a running match.
	class PLG_SpawnerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			myRifles = myTypes->GetUnitTypeByName("pierRifles");
			ASSERT_NE(myRifles, nullptr);
			ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
		}

		// Matches whole lines: a line with more text around aLine does not count. Lines() in the
		// second fixture looks for a part of a line instead.
		u32 Count(const PLG_RecordingPlayer& aPlayer, const std::string& aLine) const
		{
			return static_cast<u32>(std::count(aPlayer.myLines.begin(), aPlayer.myLines.end(), aLine));
		}

		PLCO_UnitType* myRifles = nullptr;
	};
}

TEST_F(PLG_SpawnerTest, ADueDropDeploysOnceAndMakesItsUnits)
{
	PLG_RecordingPlayer& player = JoinWithLines(0);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&player, 1, false, false));
	Step();
	Step();
	ASSERT_TRUE(myGame->GetGameMode()->IsGameRunning());
	PLG_Spawner& spawner = myGame->GetPlayers().GetSlot(0)->GetSpawner();
	// Adding to the payload directly goes past SetPayload(), so nothing is paid here and the role,
	// team and price checks do not run. The type is added twice to ask for two units.
	spawner.myPayload.Add(myRifles);
	spawner.myPayload.Add(myRifles);
	spawner.myIsSpawningFlag = 1;
	// The test leans on the step length: two steps must stay below 0.6 s and four must reach it. A
	// longer or shorter step may need another offset here.
	spawner.mySpawnTime = QI_Time::ourCurrentTime + 0.6f;
	const s32 regrowth = player.GetRegrowthAP();
	player.myLines.clear();

	Step();
	Step();
	EXPECT_EQ(Count(player, "[slot 0] SpawnerSpawning()"), 0u);
	Step();
	Step();
	EXPECT_EQ(Count(player, "[slot 0] SpawnerSpawning()"), 1u);
	EXPECT_EQ(myLog.CountContaining("PLG_Spawner::Spawn(): failed to spawn unit of type"), 0) << myLog.Joined();
	// A unit that cannot be made sends its cost to the regrowth, so an unchanged value agrees with
	// the empty failure log: nothing had to be given back.
	EXPECT_EQ(player.GetRegrowthAP(), regrowth);
	EXPECT_FALSE(spawner.IsSpawning());
	EXPECT_EQ(spawner.myPayload.Count(), 0);
	// After the drop the spawn time is back at -1, not left at the time that has passed.
	EXPECT_FLOAT_EQ(spawner.mySpawnTime, -1.0f);
}

TEST_F(PLG_SpawnerTest, CancellingAPendingDropGivesItsCostBackUnlessTheDropIsFree)
{
	PLCO_RecordingPlayer& player = Join(0);
	PLG_Player& record = *myGame->GetPlayers().GetSlot(0);
	PLG_Spawner* free = record.AddSpawner(3, false);
	ASSERT_NE(free, nullptr);
	for (PLG_Spawner* spawner : { &record.GetSpawner(), free })
	{
		// Both spawners hold a cost of 30 and a pending drop. Refunds from both would raise the
		// action points by 60, so the check for 30 shows that one of them stops without paying
		// back.
		spawner->myLastCost = 30;
		spawner->myIsSpawningFlag = 1;
	}
	const s32 ap = player.GetAP();
	myGame->GetPlayers().CancelAllSpawners();
	EXPECT_EQ(player.GetAP(), ap + 30);
	EXPECT_FALSE(record.GetSpawner().IsSpawning());
	EXPECT_FALSE(free->IsSpawning());
	// The refunded cost is cleared as well; if it stayed at 30, a later cancel could find it and
	// give it back again.
	EXPECT_EQ(record.GetSpawner().myLastCost, 0);
}

// Follows three calls of UpdateSpawnerQueue(). The first comes before the spawn time and keeps the
// spawner, the second comes 2 s later and delivers the drop that was due after 1 s, and the third
// takes the finished spawner off the list. Delivery and removal are separate calls, so one entry
// is still listed after the second.
TEST_F(PLG_SpawnerTest, AScriptSpawnerDeliversItsDropOnceAndIsThenDeleted)
{
	Join(0);
	PLG_Player& record = *myGame->GetPlayers().GetSlot(0);
	PLG_Spawner* spawner = record.AddSpawner(9, true);
	ASSERT_NE(spawner, nullptr);
	EXPECT_TRUE(spawner->IsCostDisabled());
	spawner->myPayload.Add(myRifles);
	spawner->myIsSpawningFlag = 1;
	spawner->mySpawnTime = QI_Time::ourCurrentTime + 1.0f;
	EXPECT_TRUE(record.UpdateSpawnerQueue());
	EXPECT_EQ(record.GetScriptSpawners().Count(), 1);
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 2.0f;
	EXPECT_TRUE(record.UpdateSpawnerQueue());
	EXPECT_EQ(myLog.CountContaining("PLG_Spawner::Spawn(): failed to spawn unit of type"), 0) << myLog.Joined();
	// This has to be fatal, because the next check reads element 0 and an empty list has none.
	ASSERT_EQ(record.GetScriptSpawners().Count(), 1);
	EXPECT_FALSE(record.GetScriptSpawners()[0]->IsSpawning());
	// The spawner leaves the list in this call, so the pointer kept from AddSpawner() must not be
	// used from here on.
	EXPECT_TRUE(record.UpdateSpawnerQueue());
	EXPECT_EQ(record.GetScriptSpawners().Count(), 0);
}

TEST_F(PLG_SpawnerTest, AScriptSpawnerMadeBeforeAPlayerJoinsLeavesThePlayersSpawnerItsId)
{
	PLG_Player* script = myGame->GetPlayers().GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT);
	ASSERT_NE(script, nullptr);
	// The script record's own spawner takes id 1, which is why the players who join later start at
	// 2.
	EXPECT_EQ(script->GetSpawner().GetInstanceId(), 1u);
	const PLG_Spawner* first = script->AddSpawner(1, false);
	const PLG_Spawner* second = script->AddSpawner(2, false);
	ASSERT_TRUE(first && second);
	// Added spawners number from a range of their own. Drawn from the players' sequence they would
	// take 2 and 3 here, the ids that the slots 0 and 1 get below.
	EXPECT_GE(first->GetInstanceId(), u32(PLG_Player::FIRST_SCRIPT_SPAWNER_ID));
	EXPECT_NE(first->GetInstanceId(), second->GetInstanceId());
	Join(0);
	Join(1);
	EXPECT_EQ(myGame->GetPlayers().GetSlot(0)->GetSpawner().GetInstanceId(), 2u);
	EXPECT_EQ(myGame->GetPlayers().GetSlot(1)->GetSpawner().GetInstanceId(), 3u);
	EXPECT_EQ(myLog.CountContaining("is already taken"), 0);
}

namespace
{
	// Drops that make units: the harbor mission's unit types (the game makes
	// the mission's unit states), so that the unit container can build what a
	// drop brings.
	class PLG_SpawnerDropTest : public PLG_GameTest
	{
	protected:
		// Makes no game: the tests differ in single player mode, settings and number of games, so
		// each calls MakeGame() itself once the types are loaded.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			// Persistence reads the same clock that the tests set and the match runs on, so times
			// in a save and after a load are measured against one game time.
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
		}
		// Player aSlot on aTeam with aRole (a role name, null: none) and
		// anAP action points.
		PLG_RecordingPlayer& JoinAs(u8 aSlot, s32 aTeam, const char* aRole, s32 anAP)
		{
			// The checks in this helper are EXPECT ones because an ASSERT needs a function that
			// returns void, and this one returns the player.
			PLG_RecordingPlayer& player = JoinWithLines(aSlot);
			EXPECT_TRUE(myGame->PlayerJoinTeam(&player, aTeam, false, false));
			// The role is stored as the hash of its name, with 0 for no role. The action points
			// are then moved by the difference to anAP: a player with 300 who should have 1000
			// gets a change of 700.
			player.GetPlayerInfo()->myRoleId = aRole ? QC_HashString(aRole) : 0;
			(void)player.ChangeAP(anAP - player.GetAP());
			EXPECT_EQ(player.GetAP(), anAP);
			return player;
		}
		PLG_Spawner& SpawnerOf(u32 aSlot) { return myGame->GetPlayers().GetSlot(aSlot)->GetSpawner(); }
		static u32 Id(const char* aTypeName) { return QC_HashString(aTypeName); }
		// Returns the matching lines in the order they were recorded. anEvent may stand anywhere
		// in a line, so a short name also finds longer ones: "SpawnerSpawning" would match
		// "SpawnerSpawningDone" too.
		std::vector<std::string> Lines(const PLG_RecordingPlayer& aPlayer, const char* anEvent) const
		{
			std::vector<std::string> lines;
			for (const std::string& line : aPlayer.myLines)
			{
				if (line.find(anEvent) != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}
		// Steps until the game mode runs.
		void RunMatch()
		{
			// The limit of 8 steps turns a mode that does not start into a failed check instead of
			// an endless loop.
			for (s32 i = 0; i < 8 && !myGame->GetGameMode()->IsGameRunning(); ++i)
				Step();
			ASSERT_TRUE(myGame->GetGameMode()->IsGameRunning());
		}
	};
}

TEST_F(PLG_SpawnerDropTest, TheUnitsOfADropLandInRowsOfFiveAroundTheDropPoint)
{
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	JoinAs(0, 1, "ROLE_INFANTRY", 0);
	// The drop point (500, 600) also fixes the heading checked at the end: a middle at (768, 768)
	// lies 268 away in x and 168 in z, the two arguments of atan2.
	PLG_Spawner& spawner = SpawnerOf(0);
	(void)spawner.SetSpawnPosition(500.0f, 0.0f, 600.0f);
	// Remaining payload entries, and the column and row of the pattern.
	const struct
	{
		s32 myRemaining;
		s32 myColumn;
		s32 myRow;
	} cases[] = { { 6, 1, 1 }, { 5, 0, 1 }, { 4, 4, 0 }, { 3, 3, 0 }, { 2, 2, 0 }, { 1, 1, 0 }, { 24, 4, 4 } };
	// The column is the remaining count modulo 5 and the row is the count divided by 5. With 6
	// remaining both are 1, so the point is (500 - 4.5, 600 - 4.5) = (495.5, 595.5); 24 gives
	// column and row 4 and an offset of +4.5. Columns and rows run from 0 to 4, so offsets reach
	// from -7.5 to +4.5.
	for (const auto& entry : cases)
	{
		const QC_Vector3f point = spawner.GetDropPoint(entry.myRemaining);
		EXPECT_FLOAT_EQ(point.x, 500.0f + (f32(entry.myColumn) - 2.5f) * 3.0f) << entry.myRemaining;
		EXPECT_FLOAT_EQ(point.z, 600.0f + (f32(entry.myRow) - 2.5f) * 3.0f) << entry.myRemaining;
	}
	// Dropped units face the map middle.
	EXPECT_NEAR(spawner.GetDropHeading(), std::atan2(268.0f, 168.0f), 1e-5f);
}

// Plays each row in a new game, so that action points, payload and log of one row cannot reach the
// next. A refusal takes the whole list: in the row with the other side's type the valid pierRifles
// is not kept either, and the points stay at 1000.
TEST_F(PLG_SpawnerDropTest, APayloadIsPaidAtOnceAndRefusedWhenTheRoleTeamOrActionPointsDoNotAllowIt)
{
	const struct
	{
		const char* myName;
		bool mySinglePlayerFlag;
		const char* myRole;
		std::vector<const char*> myTypes;
		s32 myAP;
		bool myAcceptedFlag;
		// Also gives the price by difference: two pierRifles at 120 use up 240, and dockEngineers
		// take 1000 down to 800, a price of 200.
		s32 myAPAfter;
		// Text that the log must hold exactly once; null leaves the log unchecked for the row.
		const char* myLog;
	} cases[] = {
		{ "exactly enough AP", false, "ROLE_INFANTRY", { "pierRifles", "pierRifles" }, 240, true, 0, nullptr },
		{ "one AP too few", false, "ROLE_INFANTRY", { "pierRifles", "pierRifles" }, 239, false, 239, "Failed to set 2 units, cost 240 AP" },
		{ "black-listed role", false, "ROLE_ARMOR", { "dockEngineers" }, 1000, false, 1000, "Unit not allowed for current Player Role" },
		{ "black list in single player", true, "ROLE_ARMOR", { "dockEngineers" }, 1000, true, 800, nullptr },
		{ "limited price", false, "ROLE_SUPPORT", { "duneMortar" }, 1000, false, 1000, "(was LIMITED, not valid in multiplayer matches!)" },
		{ "other side's type", false, "ROLE_INFANTRY", { "pierRifles", "duneRifles" }, 1000, false, 1000, "unit was from the other team" },
		{ "empty list", false, "ROLE_INFANTRY", {}, 1000, false, 1000, "Requested Payload was empty" },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myName);
		myLinePlayers.clear();
		myGame.reset();
		ASSERT_NE(MakeGame(entry.mySinglePlayerFlag), nullptr) << myLog.Joined();
		Step();
		PLG_RecordingPlayer& player = JoinAs(0, 1, entry.myRole, entry.myAP);
		// The row's myTypes holds names and the fixture's myTypes is the type set that resolves
		// them; the two share a name, as do the row's myLog and the fixture's.
		std::vector<const PLCO_UnitType*> types;
		for (const char* name : entry.myTypes)
			types.push_back(myTypes->GetUnitTypeByName(name));
		// Log and player lines are emptied after joining, so that the counts below cover the
		// SetPayload() call alone.
		myLog.Clear();
		player.myLines.clear();
		PLG_Spawner& spawner = SpawnerOf(0);
		EXPECT_EQ(spawner.SetPayload(types.data(), u32(types.size())), entry.myAcceptedFlag);
		EXPECT_EQ(player.GetAP(), entry.myAPAfter);
		EXPECT_EQ(spawner.GetPayload().Count(), entry.myAcceptedFlag ? s32(types.size()) : 0);
		// An accepted payload remembers what was paid, 240 in the first row, as the amount a
		// cancel would give back. A refused one leaves 0.
		EXPECT_EQ(spawner.myLastCost, entry.myAcceptedFlag ? entry.myAP - entry.myAPAfter : 0);
		if (entry.myLog)
		{
			EXPECT_EQ(myLog.CountContaining(entry.myLog), 1) << myLog.Joined();
		}
		// Only a payload that could not be paid (or was empty) is answered.
		const bool unpaidFlag = !entry.myAcceptedFlag && (std::string(entry.myLog ? entry.myLog : "").starts_with("Failed") || entry.myTypes.empty());
		// The flag is worked out from the expected log text, so it is set for "one AP too few" and
		// "empty list". A refusal for role, price or side is logged without a line to the player.
		EXPECT_EQ(Lines(player, "SpawnerCantSetPayload").size(), unpaidFlag ? 1u : 0u);
	}
}

TEST_F(PLG_SpawnerDropTest, ADropOfTheHarborMissionMakesItsUnitsForTheTeamAndBooksThem)
{
	// Movers that write the moves they are given.
	PLG_RecordingOrderParts parts;
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	PLG_RecordingPlayer& player = JoinAs(0, 1, "ROLE_INFANTRY", 1000);
	// Team joining does not open the slot's statistics yet; a joined player
	// has them.
	myGame->GetPlayers().myStats->ConnectPlayer(0);
	RunMatch();
	const u32 payload[] = { Id("pierRifles"), Id("pierRifles"), Id("tideRunner") };
	ASSERT_TRUE(myGame->SpawnerSetSpawnPosition(&player, 400.0f, 0.0f, 420.0f));
	ASSERT_TRUE(myGame->SpawnerSetPayload(&player, 3, payload));
	// The two pierRifles cost 120 each, while the price of the tideRunner is asked for the role,
	// since it can differ by role.
	const s32 cost = 2 * 120 + myTypes->GetUnitTypeByName("tideRunner")->GetCostForRole(QC_HashString("ROLE_INFANTRY"));
	EXPECT_EQ(player.GetAP(), 1000 - cost);
	ASSERT_TRUE(myGame->SpawnerSetRallyPoint(&player, 430.0f, 0.0f, 420.0f));
	// Set before the start, so that the wait of this drop is 1 s and the six steps below carry it
	// to the landing.
	SpawnerOf(0).myDelayBeforeSpawn = 1.0f;
	player.myLines.clear();
	ASSERT_TRUE(myGame->SpawnerStartSpawn(&player, true));
	EXPECT_EQ(Lines(player, "SpawnerDeployed").size(), 1u);
	EXPECT_FALSE(SpawnerOf(0).StartSpawn()) << "a second drop before the delays have passed";

	for (s32 i = 0; i < 6; ++i)
		Step();
	const std::vector<std::string> done = Lines(player, "SpawnerSpawningDone");
	ASSERT_EQ(done.size(), 1u) << myLog.Joined();
	EXPECT_NE(done[0].find("SpawnerSpawningDone(3"), std::string::npos) << done[0];
	EXPECT_EQ(Lines(player, "UnitSetTeam").size(), 3u);
	EXPECT_EQ(myGame->GetUnits().GetNumUnits(), 3);
	for (PLG_UnitContainer::Iterator it; !it.IsDone(); it.Next())
	{
		const PLG_Unit* unit = it.Get();
		EXPECT_EQ(unit->GetTeam(), 1);
		EXPECT_TRUE(unit->IsOwnedBy(&player));
		// The drop pattern shifts a unit by 7.5 at most. The bound of 40 leaves room for a unit
		// that is placed on a spot near its drop point.
		EXPECT_LT(std::fabs(unit->myPosition.x - 400.0f), 40.0f);
		EXPECT_LT(std::fabs(unit->myPosition.z - 420.0f), 40.0f);
	}
	// Each unit is sent on towards the rally point, 30 units along x from
	// the drop point, without a final heading (100) at its own speed (0).
	s32 moves = 0;
	for (const std::string& line : parts.myJournal)
	{
		f32 x = 0.0f;
		f32 y = 0.0f;
		f32 z = 0.0f;
		f32 heading = 0.0f;
		f32 speed = -1.0f;
		u32 id = 0;
		// Six conversions are the id and five numbers. Journal lines of another kind give fewer
		// and are skipped, so moves counts just the MoveToPosition orders.
		if (std::sscanf(line.c_str(), "%u mover MoveToPosition %f %f %f %f %f", &id, &x, &y, &z, &heading, &speed) != 6)
			continue;
		++moves;
		EXPECT_LT(std::fabs(x - 430.0f), 20.0f) << line;
		EXPECT_LT(std::fabs(z - 420.0f), 20.0f) << line;
		// Exact comparison works here because 100 and 0 have exact float values and are passed on
		// without arithmetic.
		EXPECT_EQ(heading, 100.0f) << line;
		EXPECT_EQ(speed, 0.0f) << line;
	}
	EXPECT_EQ(moves, 3) << myLog.Joined();
	const TVNO_StatsManager::Stats* stats = myGame->GetPlayers().myStats ? myGame->GetPlayers().myStats->GetStatsForPlayer(0) : nullptr;
	ASSERT_NE(stats, nullptr);
	EXPECT_EQ(stats->GetReinforcementPointsSpent(), cost);
	// Each unit made is booked at level 0 under the index of its type, so the counts repeat the
	// payload: two pierRifles and one tideRunner.
	EXPECT_EQ(stats->GetNumLevelUps(myTypes->GetUnitTypeByName("pierRifles")->GetIndex(), 0), 2);
	EXPECT_EQ(stats->GetNumLevelUps(myTypes->GetUnitTypeByName("tideRunner")->GetIndex(), 0), 1);
	EXPECT_FALSE(SpawnerOf(0).IsSpawning());
	EXPECT_EQ(SpawnerOf(0).GetPayload().Count(), 0);
}

TEST_F(PLG_SpawnerDropTest, AnEntryThatFindsNoFreeIdsIsLoggedAndItsCostGoesBackToTheRegrowth)
{
	ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
	PLG_RecordingPlayer& player = JoinAs(0, 1, "ROLE_INFANTRY", 1000);
	RunMatch();
	// Fill the unit ids until fewer than 10 are free.
	PLG_Unit::CreateArgs args;
	args.myType = myTypes->GetUnitTypeByName("lighthouseBeacon");
	args.myPlacementMode = 0;
	for (s32 i = 0; myGame->GetUnits().HasFreeUnitIds(); ++i)
	{
		// Lays the beacons out in rows of 20, 30 apart, so that no two share a position: number 0
		// stands at (100, 100), 19 at (670, 100), 20 at (100, 130) and 45 at (250, 160).
		args.myPosition.Set(f32(100 + (i % 20) * 30), 0.0f, f32(100 + (i / 20) * 30));
		ASSERT_NE(myGame->GetUnits().CreateUnit(args), nullptr) << myLog.Joined();
	}
	const u32 payload[] = { Id("pierRifles") };
	ASSERT_TRUE(myGame->SpawnerSetPayload(&player, 1, payload));
	// Read after the payload is paid, so that the difference checked below comes from the drop
	// alone.
	const s32 regrowth = player.GetRegrowthAP();
	ASSERT_TRUE(SpawnerOf(0).StartSpawn());
	// Delivers at once, without waiting for the spawn time or stepping the game.
	ASSERT_TRUE(SpawnerOf(0).SpawnNow());
	EXPECT_EQ(myLog.CountContaining("PLG_Spawner::Spawn(): failed to spawn unit of type"), 1);
	// The 120 paid for the one pierRifles go to the regrowth. With no unit made, the drop does not
	// report SpawnerSpawningDone.
	EXPECT_EQ(player.GetRegrowthAP(), regrowth + 120);
	EXPECT_TRUE(Lines(player, "SpawnerSpawningDone").empty());
}

// Plays the same match twice, once straight through and once saved and loaded at step 4, and
// compares the two streams. A stream holds the result of each Step() and then the player's lines,
// so a lost event, a repeated one or an extra one sent by loading makes them differ.
TEST_F(PLG_SpawnerDropTest, APendingDropSavedAndLoadedLandsAsInTheRunThatNeverStopped)
{
	mySettings.myMinPlayersPerTeam = 1;
	const s32 lastStep = 20;
	auto play = [&](s32 aSaveStep, std::vector<std::string>& aStream) {
		// Both runs need the same start: clock at 0 and the same random seed. Without this the
		// second run would go on from the time and random state of the first.
		QI_Time::ourCurrentTime = 0.0f;
		QC_Random::Seed(7);
		myLinePlayers.clear();
		ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
		// A pointer, not a reference, because the load below replaces the player with a new
		// object.
		PLG_RecordingPlayer* player = &JoinAs(0, 1, "ROLE_INFANTRY", 1000);
		RunMatch();
		const u32 payload[] = { Id("pierRifles"), Id("tideRunner") };
		ASSERT_TRUE(myGame->SpawnerSetPayload(player, 2, payload));
		SpawnerOf(0).myDelayBeforeSpawn = 2.0f;
		ASSERT_TRUE(myGame->SpawnerStartSpawn(player, true));
		std::vector<std::string> before;
		for (s32 step = 1; step <= lastStep; ++step)
		{
			aStream.push_back("step " + std::to_string(step) + ": " + std::to_string(Step()));
			// With aSaveStep -1 no step matches, so that run is never interrupted.
			if (step != aSaveStep)
				continue;
			EXPECT_TRUE(SpawnerOf(0).IsSpawning()) << "the drop is still pending when saved";
			const std::string path = SaveToFile();
			ASSERT_FALSE(path.empty()) << myLog.Joined();
			myGame.reset();
			// The lines are copied before the next statement destroys the player that holds them.
			before = player->myLines;
			myLinePlayers.clear();
			// The order matters: the load is started, then the game is made and the player added
			// while it runs, and FinishLoad() ends it. The player joins no team here, since team
			// and payload come from the save.
			ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
			ASSERT_NE(MakeGame(true), nullptr) << myLog.Joined();
			myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), 0, myTeams, -1.0f));
			player = myLinePlayers.back().get();
			EXPECT_TRUE(myGame->AddPlayer(player));
			ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
			EXPECT_EQ(SpawnerOf(0).GetPayload().Count(), 2);
		}
		aStream.insert(aStream.end(), before.begin(), before.end());
		aStream.insert(aStream.end(), player->myLines.begin(), player->myLines.end());
		myGame.reset();
	};
	std::vector<std::string> unbroken;
	play(-1, unbroken);
	// Makes sure that the drop of two units lands within the 20 steps. Otherwise two streams
	// without any landing could be equal and prove nothing.
	ASSERT_EQ(std::count_if(unbroken.begin(), unbroken.end(), [](const std::string& aLine) { return aLine.find("SpawnerSpawningDone(2") != std::string::npos; }), 1);
	std::vector<std::string> resumed;
	play(4, resumed);
	EXPECT_EQ(resumed, unbroken);
}

TEST_F(PLG_SpawnerDropTest, SpawnerAndLongMoveCommandsOfHostileSendersChangeNothing)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLG_RecordingPlayer& owner = JoinAs(0, 1, "ROLE_INFANTRY", 1000);
	PLG_RecordingPlayer& teammate = JoinAs(1, 1, "ROLE_INFANTRY", 1000);
	PLG_RecordingPlayer& enemy = JoinAs(2, 2, "ROLE_INFANTRY", 1000);
	PLG_Unit::CreateArgs args;
	args.myOwner = myGame->GetPlayers().GetSlot(0);
	args.myType = myTypes->GetUnitTypeByName("pierRifles");
	args.myPosition.Set(300.0f, 0.0f, 300.0f);
	PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	const u16 unitId = unit->GetUnitId();

	// The owner's long move reaches the owner's team only.
	ASSERT_TRUE(myGame->DivizizarLongMove(&owner, unitId, 500.0f, 520.0f));
	EXPECT_EQ(Lines(owner, "DivizizarLongMove").size(), 1u);
	EXPECT_EQ(Lines(teammate, "DivizizarLongMove").size(), 1u);
	EXPECT_EQ(Lines(enemy, "DivizizarLongMove").size(), 0u);

	// Built for slot 9 but not added to the game, so its commands come from a sender the match
	// does not know.
	PLG_RecordingPlayer outsider(myMission.GetPlayerTable(), 9, myTeams, -1.0f);
	const u32 known[] = { Id("pierRifles") };
	const u32 unknown[] = { Id("pierRifles"), Id("noSuchType") };
	const struct
	{
		const char* myName;
		// Stored as a function, so that the command runs inside the loop, after the lines are
		// cleared, and not while the table is built.
		std::function<bool()> myCommand;
		// The result alone does not tell whether the sender is put out: the outsider's start and
		// the enemy's move of a foreign unit both return false, but just the second brings a
		// PlayerError.
		bool myResult;
		PLG_RecordingPlayer* myRemoved;
		const char* myReason;
	} cases[] = {
		{ "a payload naming an unknown type", [&]() { return myGame->SpawnerSetPayload(&teammate, 2, unknown); }, true, nullptr, nullptr },
		{ "a payload from a player not in the match", [&]() { return myGame->SpawnerSetPayload(&outsider, 1, known); }, true, nullptr, nullptr },
		{ "a drop started by a player not in the match", [&]() { return myGame->SpawnerStartSpawn(&outsider, true); }, false, nullptr, nullptr },
		{ "a long move of a unit that does not exist", [&]() { return myGame->DivizizarLongMove(&enemy, 700, 1.0f, 1.0f); }, true, nullptr, nullptr },
		{ "a long move of another player's unit", [&]() { return myGame->DivizizarLongMove(&enemy, unitId, 1.0f, 1.0f); }, false, &enemy,
			"PLG_Game::DivizizarLongMove(): Not units owner" },
	};
	// The row that expects an error for the enemy comes last, since the row before it still needs
	// the enemy as an ordinary player.
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myName);
		for (PLG_RecordingPlayer* player : { &owner, &teammate, &enemy })
			player->myLines.clear();
		EXPECT_EQ(entry.myCommand(), entry.myResult);
		// One unknown type refuses the whole payload, so the known pierRifles beside it is neither
		// kept nor paid for.
		EXPECT_EQ(SpawnerOf(1).GetPayload().Count(), 0);
		EXPECT_EQ(teammate.GetAP(), 1000);
		EXPECT_FALSE(SpawnerOf(1).IsSpawning());
		EXPECT_EQ(Lines(owner, "DivizizarLongMove").size(), 0u);
		for (PLG_RecordingPlayer* player : { &owner, &teammate, &enemy })
		{
			const std::vector<std::string> errors = Lines(*player, "PlayerError");
			if (player == entry.myRemoved)
			{
				ASSERT_EQ(errors.size(), 1u);
				EXPECT_NE(errors[0].find(entry.myReason), std::string::npos) << errors[0];
			}
			else
				EXPECT_TRUE(errors.empty()) << errors[0];
		}
	}

	// A spectator's spawner command removes it as a kick.
	myMission.GetPlayerTable().myPlayers[1].mySpectatorFlag = 1;
	// Stands after the loop because the teammate turned spectator here must be an ordinary player
	// in the rows above. The command returns true although the payload is dropped, so the proof is
	// in the payload and the log.
	EXPECT_TRUE(myGame->SpawnerSetPayload(&teammate, 1, known));
	EXPECT_EQ(SpawnerOf(1).GetPayload().Count(), 0);
	EXPECT_EQ(myLog.CountContaining("ERROR! - recieved command from spectator. Removing Player"), 1);
}
