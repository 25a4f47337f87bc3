/*
 * Plays matches on the harbor map with computer-controlled players and checks the container that
 * creates, removes, reviews and reloads them. A test builds the match with MakeMatch, then the
 * container with MakeBots, which at once fills the teams if the options ask for it; further bots
 * come from CreatePlayer. Results are read from the mission's player records, from the game's list
 * of players and from what a bot knows of units, buildings and terrain. Time passes through Frame,
 * directly or in Run, which also notes when the bots' commanders step, while ReloadFrom builds
 * everything again from a save. Tests that start a new match in a loop end the old game first and
 * the container after it.
 */
#include "PL_CAI_BotContainer.h"

#include "PLCO_PeriodicTimers.h"
#include "PLCO_PersistentStateDump.h"
#include "PL_CAI_HarborBotTest.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_AgentManager.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BuildingContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PLCO_DataDirectory.h"
#include "TVNO_PropTypeSet.h"
#include "PL_CAI_MapSampleGrid.h"
#include "PL_CAI_TerrainBuildingData.h"
#include "PL_CAI_MilitaryBrain.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_SupportRequest.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "QI_Time.h"
#include "PLCO_Map.h"
#include "TVNO_DeploymentZoneManager.h"
#include "PL_CAI_TerrainData.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Hash.h"

#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
	// Roles are handed to CreatePlayer as the hash of their name.
	const u32 locInfantryRole = QC_HashString("ROLE_INFANTRY");

	// The harbor's match with a bot container over its 16 player records;
	// the bots come from the demo AI files (coast for team 1, dune for
	// team 2).
	class PL_CAI_BotContainerTest : public PL_CAI_HarborBotTest
	{
	protected:
		// This hides the base's MakeBots, so a test that wants a container without bot options has
		// to name the base and pass nullptr.
		PL_CAI_BotContainer* MakeBots() { return PL_CAI_HarborBotTest::MakeBots(myOptions.get()); }
		// A human in slot 0 on team 1.
		void JoinHuman()
		{
			PLCO_RecordingPlayer& human = Join(0);
			// A failed ASSERT leaves only this helper. The calling test is marked as failed but
			// runs on without its human.
			ASSERT_TRUE(myGame->PlayerJoinTeam(&human, 1, false, false));
		}

		// The match and its bots torn down and built again from the save at
		// aPath, made at the game time aSavedTime.
		bool ReloadFrom(const std::string& aPath, f32 aSavedTime)
		{
			myGame.reset();
			myBots.reset();
			// The clock goes back to the time of the save before anything is rebuilt, since the
			// caller may have played on after saving and timers made now would otherwise start
			// from the later time.
			QI_Time::ourCurrentTime = aSavedTime;
			// The order counts: the match and the bots are built between the start and the end of
			// the load, so that they can take their state from the save. The first step that fails
			// skips the rest and gives false.
			return StartLoadFromFile(aPath) && MakeMatch(16) && MakeBots() != nullptr && PLCO_PersistenceManager::FinishLoad();
		}

		// The slots whose records hold a bot of aTeam that plays in the game.
		std::vector<u32> BotSlots(s32 aTeam) const
		{
			std::vector<u32> slots;
			for (u32 slot = 0; slot < 16; ++slot)
			{
				// The ready flag is needed beside type and team, because a kicked bot's record can
				// keep its contents and would otherwise still be counted. Slots are collected in
				// rising order, so tests can compare the result with a plain list.
				const PLCO_PlayerInfo* record = myMission.GetPlayerTable().GetPlayer(slot);
				if (record->myReadyFlag && record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI && record->myTeam == aTeam)
					slots.push_back(slot);
			}
			return slots;
		}

		// Frames for aSeconds; the game times at which each slot's commander
		// stepped, slot by slot.
		std::vector<std::vector<f32>> Run(f32 aSeconds, const std::vector<u32>& someSlots)
		{
			// There is one list of times for each entry of someSlots, in the same order. With no
			// slots given, Run merely lets time pass. A slot that is given must hold a bot for the
			// whole run, as GetBot's result is used unchecked.
			std::vector<std::vector<f32>> steps(someSlots.size());
			const f32 end = QI_Time::ourCurrentTime + aSeconds;
			// The last frame starts before the end and may finish after it, so a run can last up
			// to a frame longer than asked.
			while (QI_Time::ourCurrentTime < end)
			{
				std::vector<s32> before;
				for (u32 slot : someSlots)
					before.push_back(myBots->GetBot(slot)->GetAI()->GetStepCount());
				Frame();
				for (size_t i = 0; i < someSlots.size(); ++i)
				{
					// A commander that steps more than once within a frame gets the same time once
					// per step: a count going from 4 to 6 adds two equal entries.
					for (s32 n = before[i]; n < myBots->GetBot(someSlots[i])->GetAI()->GetStepCount(); ++n)
						steps[i].push_back(QI_Time::ourCurrentTime);
				}
			}
			return steps;
		}
	};
}

TEST_F(PL_CAI_BotContainerTest, TheBotOptionsFillTheTeamsAsTheirModeAsks)
{
	struct Case
	{
		const char* myName;
		s32 myMode;
		s32 myCount;
		s32 myMaxPlayers;
		bool myHumanFlag;
		size_t myFirstTeamBots;
		size_t mySecondTeamBots;
	};
	// In even teams the count includes humans, so 3 a team with a human on the first leaves 3 - 1
	// = 2 bots there and 3 on the second. A team can't grow past half of the places: 6 asked with
	// 8 places gives 8 / 2 = 4. The same limit holds against the players, where 5 bots become 4
	// with 8 places although 7 would be free beside the human, and stay 5 with 16.
	const Case cases[] = {
		{ "Auto 3 a team of 8 with a human on the first", TVNO_BotOptions::BOT_MODE_EVEN_TEAMS, 3, 8, true, 2, 3 },
		{ "Auto 6 a team of 8: half of the places each", TVNO_BotOptions::BOT_MODE_EVEN_TEAMS, 6, 8, false, 4, 4 },
		{ "5 bots against the players", TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS, 5, 16, true, 0, 5 },
		{ "5 bots against the players, 8 places", TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS, 5, 8, true, 0, 4 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myBots.reset();
		ASSERT_TRUE(MakeMatch(c.myMaxPlayers)) << myLog.Joined();
		// The human has to be on its team before the container is made, since the number of bots
		// for that team is worked out from who is already there.
		if (c.myHumanFlag)
			JoinHuman();
		// Both groups of options are filled in each pass; the mode decides which of them is used.
		// With mySideFlag at 1 the bots go to team 2.
		myOptions->myBotMode = c.myMode;
		myOptions->myAutoEvenTeamOptions.myPlayersPerTeam = c.myCount;
		myOptions->myPvsBOptions.mySideFlag = 1;
		myOptions->myPvsBOptions.myNumBots = c.myCount;
		ASSERT_NE(MakeBots(), nullptr) << myLog.Joined();
		EXPECT_EQ(BotSlots(1).size(), c.myFirstTeamBots);
		EXPECT_EQ(BotSlots(2).size(), c.mySecondTeamBots);
		EXPECT_EQ(myBots->GetBots().size(), c.myFirstTeamBots + c.mySecondTeamBots);
		// Each is a player of the game, in its slot, active from the start.
		for (const std::unique_ptr<PL_AIPlayer>& bot : myBots->GetBots())
		{
			EXPECT_TRUE(myGame->GetPlayers().IsActive(bot->GetPlayerIndex()));
			EXPECT_EQ(myGame->GetPlayers().GetConnectedPlayer(bot->GetPlayerIndex()), bot.get());
		}
		myGame.reset();
	}
}

// Removal starts at the highest slot. With -1 the infantry in slot 5 goes. With -2 slot 5 goes,
// the armour bot in 3 is passed over and slot 1 goes instead, which leaves 3. With -3 nobody else
// remains to take its place, so the armour bot goes as well.
TEST_F(PL_CAI_BotContainerTest, FewerBotsLeaveFromTheEndOfTheSlotOrderSparingTheFirstArmourBot)
{
	struct Case
	{
		s32 myChange;
		// The slots still occupied afterwards, not those that became empty.
		std::vector<u32> myLeft;
	};
	// Team 1: infantry in slot 1, armour in 3, infantry in 5.
	const Case cases[] = { { -1, { 1, 3 } }, { -2, { 3 } }, { -3, {} } };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myChange);
		myBots.reset();
		ASSERT_TRUE(MakeMatch(16)) << myLog.Joined();
		ASSERT_NE(MakeBots(), nullptr) << myLog.Joined();
		ASSERT_NE(myBots->CreatePlayer(1, 1, 1, "ai/coast_infantry.ice", locInfantryRole), nullptr) << myLog.Joined();
		ASSERT_NE(myBots->CreatePlayer(3, 1, 1, "ai/coast_armor.ice", ArmourRole()), nullptr);
		ASSERT_NE(myBots->CreatePlayer(5, 1, 1, "ai/coast_infantry.ice", locInfantryRole), nullptr);
		// The first number is the change for team 1, and a negative one takes bots away. Team 2
		// has no bots here and its change is 0.
		ASSERT_TRUE(myBots->ChangeBotCountOnTeams(c.myChange, 0, *myOptions));
		EXPECT_EQ(BotSlots(1), c.myLeft);
		EXPECT_EQ(myBots->GetBots().size(), c.myLeft.size());
		for (u32 slot : { 1u, 3u, 5u })
		{
			// True for a bot that stayed. The record, the container's list and the game's own
			// players must agree on who is still there.
			const bool leftFlag = std::find(c.myLeft.begin(), c.myLeft.end(), slot) != c.myLeft.end();
			EXPECT_EQ(myGame->GetPlayers().IsPresent(slot), leftFlag) << slot;
		}
		myGame.reset();
	}
}

TEST_F(PL_CAI_BotContainerTest, AHumanJoiningEvenTeamsTakesTheFirstBotsPlaceOfItsTeamOrInAFullMatchOfTheOther)
{
	struct Case
	{
		const char* myName;
		s32 myMaxPlayers;
		bool myOnlySecondTeamFlag;
		std::vector<u32> myFirstTeamLeft;
		std::vector<u32> mySecondTeamLeft;
	};
	// Two a team puts bots in slots 1 and 3 on team 1 and in 2 and 4 on team 2. In the first case
	// the human on team 1 pushes out slot 1, the lowest of its own team. In the second its team
	// has no bot to give up while all 4 places are taken, so the lowest slot of the other team
	// makes room, which is slot 1 again.
	const Case cases[] = {
		{ "a full first team", 16, false, { 3 }, { 2, 4 } },
		{ "a full match whose bots are all on the second team", 4, true, {}, { 2, 3, 4 } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myBots.reset();
		ASSERT_TRUE(MakeMatch(c.myMaxPlayers)) << myLog.Joined();
		myOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
		myOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
		ASSERT_NE(MakeBots(), nullptr) << myLog.Joined();
		ASSERT_EQ(BotSlots(1), (std::vector<u32>{ 1, 3 }));
		if (c.myOnlySecondTeamFlag)
		{
			// Slots 1 and 3 already hold bots of team 1. Creating a bot there puts one of team 2
			// in their place, so team 2 ends up with slots 1 to 4 and team 1 with none.
			ASSERT_NE(myBots->CreatePlayer(1, 2, 1, "ai/dune_armor.ice", ArmourRole()), nullptr);
			ASSERT_NE(myBots->CreatePlayer(3, 2, 1, "ai/dune_infantry.ice", locInfantryRole), nullptr);
		}
		JoinHuman();
		EXPECT_EQ(BotSlots(1), c.myFirstTeamLeft);
		EXPECT_EQ(BotSlots(2), c.mySecondTeamLeft);
		EXPECT_FALSE(myGame->GetPlayers().IsPresent(1));
		myGame.reset();
	}
}

TEST_F(PL_CAI_BotContainerTest, NewBotOptionsOfTheSameModeChangeTheCountsAndAnotherModeStartsAgain)
{
	ASSERT_TRUE(MakeMatch(16));
	myOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 4;
	ASSERT_NE(MakeBots(), nullptr) << myLog.Joined();
	ASSERT_EQ(BotSlots(1), (std::vector<u32>{ 1, 3, 5, 7 }));
	ASSERT_EQ(BotSlots(2), (std::vector<u32>{ 2, 4, 6, 8 }));
	EXPECT_EQ(mySettings.myBotMode, TVNO_BotOptions::BOT_MODE_EVEN_TEAMS);

	TVNO_BotOptions fewer;
	// A full copy with one number changed keeps the mode, and this is what makes the container
	// adjust the counts instead of starting over. Going from 4 to 2 a team drops slots 5 to 8 and
	// leaves the older bots in their slots.
	fewer = *myOptions;
	fewer.myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	ASSERT_TRUE(myBots->ChangeBotOptions(fewer));
	EXPECT_EQ(BotSlots(1), (std::vector<u32>{ 1, 3 }));
	EXPECT_EQ(BotSlots(2), (std::vector<u32>{ 2, 4 }));
	EXPECT_EQ(myBots->GetBotOptions().myAutoEvenTeamOptions.myPlayersPerTeam, 2);

	// Players against three bots: every bot goes, three come on the second
	// team.
	TVNO_BotOptions against;
	against.myBotMode = TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS;
	against.myPvsBOptions.mySideFlag = 1;
	against.myPvsBOptions.myNumBots = 3;
	ASSERT_TRUE(myBots->ChangeBotOptions(against));
	EXPECT_TRUE(BotSlots(1).empty());
	// Even teams share the slots alternately, odd ones for team 1 and even ones for team 2. With
	// bots on one side only, they fill the slots from 1 upwards without gaps, so team 2 now holds
	// odd slots too.
	EXPECT_EQ(BotSlots(2), (std::vector<u32>{ 1, 2, 3 }));
	EXPECT_EQ(mySettings.myBotMode, TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS);
}

TEST_F(PL_CAI_BotContainerTest, AnAdvancedEntryWithAnAIDefinitionIndexOutOfRangeIsLoggedAndSkipped)
{
	ASSERT_TRUE(MakeMatch(16));
	myOptions->myBotMode = TVNO_BotOptions::BOT_MODE_ADVANCED;
	// The armour role has one file per faction: index 7 names none.
	TVNO_BotOptions::AdvancedEntry& wrong = myOptions->myAdvancedOptions.myEntries[0][0];
	// The entry is a reference into the options, so these values must be set before MakeBots reads
	// them.
	wrong.myEnabledFlag = 1;
	wrong.myFirstValue = 2;
	wrong.mySecondValue = 0;
	wrong.myThirdValue = 7;
	TVNO_BotOptions::AdvancedEntry& right = myOptions->myAdvancedOptions.myEntries[1][0];
	// The copy differs from the bad entry only in the definition index, so that index alone can
	// explain why one entry yields a bot and the other doesn't.
	right = wrong;
	right.myThirdValue = 0;
	ASSERT_NE(MakeBots(), nullptr) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Invalid AI definition index 7 for bot")) << myLog.Joined();
	EXPECT_TRUE(BotSlots(1).empty());
	// A skipped entry uses up no slot: the bot of team 2 gets slot 1, the first one available to
	// bots.
	ASSERT_EQ(BotSlots(2), std::vector<u32>{ 1 });
	EXPECT_EQ(myMission.GetPlayerTable().GetPlayer(1)->myText, "ai/dune_armor.ice");
	// The entry's myFirstValue travels through to the game's slot.
	EXPECT_EQ(myGame->GetPlayers().GetSlot(1)->myValue, 2);
}

TEST_F(PL_CAI_BotContainerTest, ATeamFactorIsItsPlayersOverItsHumansWhenItHasBoth)
{
	ASSERT_TRUE(MakeMatch(16));
	JoinHuman();
	ASSERT_NE(MakeBots(), nullptr);
	ASSERT_NE(myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole()), nullptr);
	ASSERT_NE(myBots->CreatePlayer(2, 1, 1, "ai/coast_infantry.ice", locInfantryRole), nullptr);
	ASSERT_NE(myBots->CreatePlayer(3, 2, 1, "ai/dune_armor.ice", ArmourRole()), nullptr);
	// Creating bots doesn't refresh the factors within this test's reach, so they are computed by
	// hand here. Team 1 has a human and two bots, 3 players over 1 human, hence 3. The getter
	// takes the team's index, one less than its number.
	myBots->UpdateTeamFactors();
	EXPECT_FLOAT_EQ(myBots->GetTeamFactor(0), 3.0f);
	// Bots without humans.
	EXPECT_FLOAT_EQ(myBots->GetTeamFactor(1), 1.0f);
	// The review recomputes them every 20 game seconds.
	ASSERT_TRUE(myBots->KickBot(2));
	// After the kick the old factor stays until the next review. 19 seconds fall short of the 20,
	// while 19 + 1.5 = 20.5 are past them; then 2 players over 1 human give 2.
	Run(19.0f, {});
	EXPECT_FLOAT_EQ(myBots->GetTeamFactor(0), 3.0f);
	Run(1.5f, {});
	EXPECT_FLOAT_EQ(myBots->GetTeamFactor(0), 2.0f);
}

TEST_F(PL_CAI_BotContainerTest, ABotTheGameDoesNotTakeIsDeletedAndUnlisted)
{
	ASSERT_TRUE(MakeMatch(16));
	// A human leaving slot 5: its record is free, its player not yet gone.
	PLCO_RecordingPlayer& human = Join(5);
	myGame->GetPlayers().RemovePlayer(5, "leaving", true);
	// The record has to be free already. Otherwise the bot could be turned down because of the
	// record, and the game's own refusal, which this test is about, wouldn't be reached.
	ASSERT_FALSE(myMission.GetPlayerTable().GetPlayer(5)->myReadyFlag);
	ASSERT_NE(MakeBots(), nullptr);
	EXPECT_EQ(myBots->CreatePlayer(5, 1, 1, "ai/coast_armor.ice", ArmourRole()), nullptr);
	EXPECT_TRUE(myLog.Contains("failed to add player on slot 5")) << myLog.Joined();
	EXPECT_TRUE(myBots->GetBots().empty());
	// The failed attempt must leave nothing behind: the slot still points to the leaving human,
	// the record is still a human's and no bot is listed or counted.
	EXPECT_EQ(myGame->GetPlayers().GetSlot(5)->myPlayer, &human);
	EXPECT_EQ(myMission.GetPlayerTable().GetPlayer(5)->myPlayerType, PLCO_PlayerInfoTable::PLAYER_HUMAN);
	myBots->UpdateTeamFactors();
	EXPECT_FLOAT_EQ(myBots->GetTeamFactor(0), 1.0f);
}

TEST_F(PL_CAI_BotContainerTest, WithoutBotOptionsApplyingThemAgainRemakesTheBotsOfTheRecordsItKicked)
{
	// A campaign's bots come from the match information: the kicks of the
	// first step leave those records for the second to read.
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(PL_CAI_HarborBotTest::MakeBots(nullptr), nullptr) << myLog.Joined();
	ASSERT_NE(myBots->CreatePlayer(1, 1, 1, "ai/coast_infantry.ice", locInfantryRole), nullptr) << myLog.Joined();
	ASSERT_NE(myBots->CreatePlayer(2, 2, 1, "ai/dune_armor.ice", ArmourRole()), nullptr);
	ASSERT_TRUE(myBots->ApplyBotOptions()) << myLog.Joined();
	EXPECT_EQ(BotSlots(1), std::vector<u32>{ 1 });
	EXPECT_EQ(BotSlots(2), std::vector<u32>{ 2 });
	ASSERT_EQ(myBots->GetBots().size(), 2u);
	// File and role of the new bots can only come from the records, as no options exist here that
	// could name them. Both must equal what the first CreatePlayer calls were given.
	EXPECT_EQ(myMission.GetPlayerTable().GetPlayer(1)->myText, "ai/coast_infantry.ice");
	EXPECT_EQ(myMission.GetPlayerTable().GetPlayer(2)->myRoleId, ArmourRole());
	for (u32 slot : { 1u, 2u })
		EXPECT_TRUE(myGame->GetPlayers().IsActive(slot)) << slot;
}

// A container that outlives its game writes nothing into the match's
// records at its end: the records may be gone with the match by then.
TEST_F(PL_CAI_BotContainerTest, AContainerThatOutlivesItsGameLeavesTheMatchRecordsAlone)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	ASSERT_TRUE(CreateArmourBot(3, 1)) << myLog.Joined();
	// The flag must be set before the teardown, or finding it at the end would prove nothing about
	// what the container left alone.
	ASSERT_TRUE(myMission.GetPlayerTable().GetPlayer(3)->myReadyFlag);
	// With the game gone first, the container ends without a match to take its bots out of. The
	// mission belongs to the fixture and is still alive, so its record can be read afterwards.
	myGame.reset();
	myBots.reset();
	EXPECT_TRUE(myMission.GetPlayerTable().GetPlayer(3)->myReadyFlag);
}

TEST_F(PL_CAI_BotContainerTest, ABotCountsOnlyItsPoolAsActionPointsToSpendNotTheRegrowthOnItsWay)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	PL_AIPlayer* bot = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	// A reference to the commander's own data. No frame runs in this test, so each new value below
	// must have been passed on within the call that changed the points.
	const PL_CAI_CommanderAI_Data& data = *bot->GetAI()->GetCommander()->GetData();
	// A drop is charged against the pool: 797 with 3 still to grow back is
	// 797 to spend, though the player's current points read 800.
	ASSERT_TRUE(bot->SetAP(797, 3, 0.0f));
	EXPECT_EQ(bot->GetAP(), 797);
	EXPECT_EQ(data.myCurrentAP, 797);
	// The 3 points move from the regrowth into the pool, and only then do they count as money to
	// spend: 797 + 3 = 800.
	ASSERT_TRUE(bot->ChangeRegrowth(-3));
	ASSERT_TRUE(bot->ChangeAP(3));
	EXPECT_EQ(data.myCurrentAP, 800);
	ASSERT_TRUE(bot->ChangeAP(-800));
	ASSERT_TRUE(bot->AddApRegrowth(800));
	// The pool is 0 and the 800 on their way back are left out. The maximum does include them,
	// because the player's current points are pool and regrowth together.
	EXPECT_EQ(data.myCurrentAP, 0);
	EXPECT_EQ(data.myMaxAP, bot->GetCurrentAP() + bot->GetAPRoom());
}

TEST_F(PL_CAI_BotContainerTest, EventsAboutUnitsTheBotHasNoAIUnitForFailAndNameTheirHandler)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	PL_AIPlayer* bot = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	// A unit made after the bot joined reaches its unit view.
	PLG_Unit* unit = MakeUnitAt("breakwaterTank", 1, 300.0f);
	ASSERT_NE(unit, nullptr);
	const u16 id = unit->GetUnitId();
	ASSERT_NE(bot->GetAI()->GetObjects().GetUnit(id), nullptr);
	// It comes with the AI type the container made of its unit type; a type
	// the AI has none of takes the bot out of the match, its handler named.
	ASSERT_NE(myBots->GetTypes(), nullptr);
	EXPECT_EQ(myBots->GetTypes()->GetCount(), myGame->GetUnitTypes()->GetCount());
	const s32 tankType = myBots->GetTypes()->GetTypeIdForString("breakwaterTank");
	ASSERT_GE(tankType, 0);
	EXPECT_EQ(bot->GetAI()->GetObjects().GetUnit(id)->myTypeId, tankType);
	EXPECT_EQ(myBots->GetTypes()->GetType(tankType)->myUnitType, unit->GetType());
	// The type index equals the count and so is the first one past the end. The unit id is unused,
	// which leaves the missing type as the reason for the failure.
	EXPECT_FALSE(bot->UnitCreate(1, 1, 1, u16(id + 2), myGame->GetUnitTypes()->GetCount(), 0.0f, 0.0f, 0.0f, 0.0f, 10, 0, 0.0f, 0, -1, -1, 255, false, 0));
	EXPECT_TRUE(myLog.Contains("has no AI type")) << myLog.Joined();
	EXPECT_TRUE(bot->UnitFrame(id, 1.0f, 2.0f, 3.0f, 4, 5, 0, 0, 0.0f, 0.0f, 0.0f, 0, nullptr));
	EXPECT_TRUE(bot->BridgeLayerQueued(id));
	// Being queued counts as a refusal for a bridge layer, unlike the queued answers of other
	// units in the table below.
	EXPECT_EQ(bot->GetAI()->GetObjects().GetUnit(id)->myOrderResponse, PL_CAI_BaseUnit::RESPONSE_FAILED);
	EXPECT_TRUE(bot->BridgeLayerWillLayBridge(id, 0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(bot->GetAI()->GetObjects().GetUnit(id)->myOrderResponse, PL_CAI_BaseUnit::RESPONSE_ACCEPTED);
	// Every answer to an order of the unit's owner marks the order refused
	// or taken, whatever the order was.
	struct Answer
	{
		const char* myHandler;
		// Lambdas without captures convert to this plain pointer, so handlers with quite different
		// parameters fit into one table.
		bool (*myCall)(PL_AIPlayer& aBot, u16 aUnit);
		s32 myResponse;
	};
	constexpr s32 refused = PL_CAI_BaseUnit::RESPONSE_FAILED;
	constexpr s32 taken = PL_CAI_BaseUnit::RESPONSE_ACCEPTED;
	// A handler's name isn't a sure guide to its response: BridgeLayerWillRemoveBridge marks the
	// order as refused, just like the two handlers that say it can't be done.
	const Answer answers[] = {
		{ "MoverIsFollowing", [](PL_AIPlayer& b, u16 u) { return b.MoverIsFollowing(u, 0); }, taken },
		{ "MoverCantFollow", [](PL_AIPlayer& b, u16 u) { return b.MoverCantFollow(u, 0); }, refused },
		{ "UnitCantStop", [](PL_AIPlayer& b, u16 u) { return b.UnitCantStop(u); }, refused },
		{ "ShooterCantAttack_UnitList", [](PL_AIPlayer& b, u16 u) { return b.ShooterCantAttack_UnitList(u, 0, nullptr); }, refused },
		{ "ShooterIsAttacking_Pos", [](PL_AIPlayer& b, u16 u) { return b.ShooterIsAttacking_Pos(u, 0.0f, 0.0f, 0.0f); }, taken },
		{ "ContainerCantLoad", [](PL_AIPlayer& b, u16 u) { return b.ContainerCantLoad(u, u); }, refused },
		{ "ContainerCantUnload", [](PL_AIPlayer& b, u16 u) { return b.ContainerCantUnload(u, 0); }, refused },
		{ "ContainerCantUnloadAll", [](PL_AIPlayer& b, u16 u) { return b.ContainerCantUnloadAll(u); }, refused },
		{ "UnitWillLoadQueued", [](PL_AIPlayer& b, u16 u) { return b.UnitWillLoadQueued(u, 0); }, taken },
		{ "ContainerWillUnloadAllQueued", [](PL_AIPlayer& b, u16 u) { return b.ContainerWillUnloadAllQueued(u); }, taken },
		{ "ResidentWillEnterBuildingQueued", [](PL_AIPlayer& b, u16 u) { return b.ResidentWillEnterBuildingQueued(u, 1); }, taken },
		{ "BlowerBlew", [](PL_AIPlayer& b, u16 u) { return b.BlowerBlew(u); }, taken },
		{ "RepairerWillRepair", [](PL_AIPlayer& b, u16 u) { return b.RepairerWillRepair(u, 0); }, taken },
		{ "RepairerWillRepairQueued", [](PL_AIPlayer& b, u16 u) { return b.RepairerWillRepairQueued(u, 0); }, taken },
		{ "BridgeLayerCantLayBridge", [](PL_AIPlayer& b, u16 u) { return b.BridgeLayerCantLayBridge(u); }, refused },
		{ "BridgeLayerWillRemoveBridge", [](PL_AIPlayer& b, u16 u) { return b.BridgeLayerWillRemoveBridge(u); }, refused },
		{ "BridgeLayerCantRemoveBridge", [](PL_AIPlayer& b, u16 u) { return b.BridgeLayerCantRemoveBridge(u); }, refused },
	};
	for (const Answer& a : answers)
	{
		// Set back before each call, since neighbouring entries often expect the same response and
		// the one left by the call before would hide a handler that sets nothing.
		bot->GetAI()->GetObjects().GetUnit(id)->myOrderResponse = PL_CAI_BaseUnit::RESPONSE_PENDING;
		EXPECT_TRUE(a.myCall(*bot, id)) << a.myHandler;
		EXPECT_EQ(bot->GetAI()->GetObjects().GetUnit(id)->myOrderResponse, a.myResponse) << a.myHandler;
	}

	struct Case
	{
		const char* myHandler;
		bool (*myCall)(PL_AIPlayer& aBot, u16 aUnit);
	};
	const Case cases[] = {
		{ "UnitFrame", [](PL_AIPlayer& b, u16 u) { return b.UnitFrame(u, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0, nullptr); } },
		{ "UnitHealth", [](PL_AIPlayer& b, u16 u) { return b.UnitHealth(u, 5, 0); } },
		{ "UnitSetOwner", [](PL_AIPlayer& b, u16 u) { return b.UnitSetOwner(u, 2); } },
		{ "MoverIsMoving", [](PL_AIPlayer& b, u16 u) { return b.MoverIsMoving(u, 0.0f, 0.0f, 0.0f, 0.0f, false); } },
		{ "MoverCantMove", [](PL_AIPlayer& b, u16 u) { return b.MoverCantMove(u, 0.0f, 0.0f, 0.0f, 0.0f); } },
		{ "ShooterIsAttacking_Unit", [](PL_AIPlayer& b, u16 u) { return b.ShooterIsAttacking_Unit(u, 0); } },
		{ "ProjectileStraightCreate", [](PL_AIPlayer& b, u16 u) { return b.ProjectileStraightCreate(1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, u); } },
		{ "ProjectileBallisticCreate", [](PL_AIPlayer& b, u16 u) { return b.ProjectileBallisticCreate(1, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0, u); } },
		{ "UnitCreate", [](PL_AIPlayer& b, u16 u) { return b.UnitCreate(1, 1, 1, u, 0, 0.0f, 0.0f, 0.0f, 0.0f, 10, 0, 0.0f, 0, -1, -1, 255, false, 0); } },
	};
	for (const Case& c : cases)
	{
		// 600 lies beyond the ids in use, while id + 1 is an ordinary id that no unit has at the
		// moment. A handler has to turn down both and log its own name.
		for (u16 unknown : { u16(600), u16(id + 1) })
		{
			// For a new unit, an id below 512 that nobody holds is exactly right, so UnitCreate
			// would succeed with it. Only 600 makes it fail.
			if (unknown < 512 && std::string(c.myHandler) == "UnitCreate")
				continue;
			myLog.Clear();
			EXPECT_FALSE(c.myCall(*bot, unknown)) << c.myHandler << " " << unknown;
			EXPECT_TRUE(myLog.Contains(std::string("PL_AIPlayer::") + c.myHandler + "()")) << myLog.Joined();
		}
	}
	// A shot names its unit last: the shooter before it is the index of the
	// unit's weapon that fired, whether or not a unit has that id.
	PL_CAI_GameUnit* shooter = bot->GetAI()->GetObjects().GetUnit(id);
	// A time long before the match, so that any shot recorded for the unit moves it forward and
	// can be seen.
	shooter->myLastFireTime = -100.0f;
	myLog.Clear();
	// The weapon index is given values that match no unit, id + 1 and 600. If a handler took that
	// argument for the unit, these calls would fail like those above.
	EXPECT_TRUE(bot->ProjectileBallisticCreate(1, 300.0f, 5.0f, 300.0f, 5.0f, 10.0f, 0.0f, u16(id + 1), id)) << myLog.Joined();
	EXPECT_TRUE(bot->ProjectileStraightCreate(2, 300.0f, 5.0f, 300.0f, 5.0f, 0.0f, 0.0f, 600, id)) << myLog.Joined();
	EXPECT_GT(shooter->myLastFireTime, -100.0f);
	// The game answers a match-ready check within the call.
	EXPECT_TRUE(bot->SendMatchReadyCheck());
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(1)->myMatchReadyFlag);
}

TEST_F(PL_CAI_BotContainerTest, ADestroyedFortificationWeakensEachPerimeterPointListingItOnce)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	PL_AIPlayer* bot = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	PL_CAI_AI& ai = *bot->GetAI();
	// Point 9001 lists fortification 77 twice, 9002 once, 9003 not at all.
	ASSERT_TRUE(ai.AddCommandPoint(9000, QC_Vector3f(300.0f, 5.0f, 300.0f), 1, true));
	for (s32 point : { 9001, 9002, 9003 })
		ASSERT_TRUE(ai.AddPerimeterPoint(point, 9000, QC_Vector3f(300.0f + f32(point - 9000) * 10.0f, 5.0f, 300.0f), 10.0f, 1));
	for (s32 point : { 9001, 9001, 9002 })
		ASSERT_TRUE(ai.AddCNMH_Zone(point, 77));
	ASSERT_TRUE(ai.AddCNMH_Zone(9003, 78));
	// Collects the counts in the order 9001, 9002, 9003, whatever order the zones keep their
	// points in. The loops below rely on this when they turn index i into point 9001 + i, and a
	// point that is missing would shift the rest, so the size is checked first.
	const auto intact = [&ai]() {
		std::vector<s32> counts;
		for (s32 point : { 9001, 9002, 9003 })
		{
			for (const std::unique_ptr<PL_CAI_Zone>& zone : ai.GetZones())
			{
				for (const PL_CAI_PerimeterPoint& p : zone->myPerimeterPoints)
				{
					if (p.myId == point)
						counts.push_back(p.myIntactFortifications);
				}
			}
		}
		return counts;
	};
	const std::vector<s32> before = intact();
	ASSERT_EQ(before.size(), 3u);

	struct Case
	{
		s32 myFortification;
		std::vector<s32> myDrop;
	};
	// The drops add up, because all of them are measured against the counts from before the first
	// case. -1 belongs to no fortification and changes nothing. 77 costs 9001 a single one
	// although it is listed there twice, and 9002 one. 78 then lowers 9003, while the drops of the
	// other two remain.
	const Case cases[] = {
		{ -1, { 0, 0, 0 } },
		{ 77, { 1, 1, 0 } },
		{ 78, { 1, 1, 1 } },
	};
	u16 unit = 500;
	for (const Case& c : cases)
	{
		// The fortification is tied to a unit, so a unit carrying its id is created and destroyed
		// at once. Each case uses a fresh unit id.
		ASSERT_TRUE(bot->UnitCreate(1, 1, 1, unit, 0, 300.0f, 5.0f, 300.0f, 0.0f, 10, 0, 0.0f, 0, -1, c.myFortification, 255, false, 0))
			<< myLog.Joined();
		EXPECT_TRUE(bot->UnitDestroy(unit, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f));
		EXPECT_EQ(ai.GetObjects().GetUnit(unit), nullptr) << c.myFortification;
		const std::vector<s32> after = intact();
		for (size_t i = 0; i < after.size(); ++i)
			EXPECT_EQ(before[i] - after[i], c.myDrop[i]) << "fortification " << c.myFortification << " point " << 9001 + i;
		++unit;
	}
}

TEST_F(PL_CAI_BotContainerTest, TheFirstBotBringsTheMapsSampleGridAndTheHarborsAnalysisForEveryBot)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	// The container itself makes neither the index nor the terrain. Both stay null until a bot is
	// created, so code that runs earlier has to expect null.
	EXPECT_EQ(myBots->GetInfluenceIndex(), nullptr);
	EXPECT_EQ(myBots->GetTerrain(), nullptr);
	PL_AIPlayer* coast = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	PL_AIPlayer* dune = myBots->CreatePlayer(2, 2, 1, "ai/dune_armor.ice", ArmourRole());
	ASSERT_NE(coast, nullptr) << myLog.Joined();
	ASSERT_NE(dune, nullptr) << myLog.Joined();

	// One index of the constants' resolution (64) over the map's whole
	// sample grid, shared by both bots.
	const PL_CAI_InfluenceCellIndex* index = myBots->GetInfluenceIndex();
	ASSERT_NE(index, nullptr);
	EXPECT_EQ(index->GetResolution(), 64);
	EXPECT_EQ(index->GetGrid().GetCount(), PL_CAI_MapSampleGrid::ourCapacity);
	EXPECT_EQ(index->GetGrid().GetExtentX(), PLCO_Map::GetInstance()->GetWorldSizeX());
	// Comparing the pointers shows that the bots share one object and don't hold equal copies.
	EXPECT_EQ(coast->GetInfluenceIndex(), index);
	EXPECT_EQ(dune->GetInfluenceIndex(), index);

	// The harbor's analysis file, read (not computed) once for the match and
	// installed as its terrain data: where a tank stands is a vehicles'
	// region.
	const PL_CAI_TerrainData* terrain = myBots->GetTerrain();
	ASSERT_NE(terrain, nullptr);
	// Code without access to the container reaches the terrain through this static pointer, which
	// must refer to the same data.
	EXPECT_EQ(PL_CAI_TerrainData::ourInstance, terrain);
	EXPECT_NE(terrain->GetOrigin(), PL_CAI_TerrainData::ORIGIN_COMPUTED) << myLog.Joined();
	EXPECT_EQ(terrain->GetInfluenceResolution(), 64);
	EXPECT_EQ(terrain->GetScoutResolution(), 32);
	EXPECT_EQ(myLog.CountContaining("Recalculating"), 0) << myLog.Joined();
	const PLG_Unit* tank = MakeUnitAt("breakwaterTank", 1, 300.0f);
	ASSERT_NE(tank, nullptr);
	EXPECT_GT(terrain->GetTerrainValue(0, *tank->GetPosition()), 0);
	// The container owns the terrain, so it has to clear the static pointer when it ends. The
	// local terrain and index pointers are stale from here on.
	myBots.reset();
	EXPECT_EQ(PL_CAI_TerrainData::ourInstance, nullptr);
}

TEST_F(PL_CAI_BotContainerTest, TheAnalysisFileIsTheOneTheMapNames)
{
	// The harbor named with its analysis file in a folder of its own, and no
	// copy beside the mission file.
	const std::string folder = myFolder.Path() + "/data/maps/harbor/";
	std::ifstream in(folder + "harbor.zadiv");
	// The extra parentheses around the first iterator keep this from being read as the declaration
	// of a function.
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	const std::string member = "myTerrainAnalysisFile maps/harbor/analysis.nnn";
	const size_t at = text.find(member);
	// If the mission's text were written differently, nothing would be replaced and the test would
	// go on with the old path, so it stops here instead.
	ASSERT_NE(at, std::string::npos);
	text.replace(at, member.size(), "myTerrainAnalysisFile maps/harbor/ai/terrain.nnn");
	// The stream is a temporary and closes at the end of this statement, so the file is complete
	// before the mission is read from it.
	std::ofstream(folder + "harbor_moved.zadiv") << text;
	// A rename doesn't create folders, so the target's must exist first. Moving the file rather
	// than copying it leaves nothing at the old path that could be found by mistake.
	std::filesystem::create_directories(folder + "ai");
	std::filesystem::rename(folder + "analysis.nnn", folder + "ai/terrain.nnn");
	myMission.Clear();
	ASSERT_TRUE(myMission.InitFromData("maps/harbor/harbor_moved.ice")) << myLog.Joined();

	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	ASSERT_NE(myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole()), nullptr) << myLog.Joined();
	ASSERT_NE(myBots->GetTerrain(), nullptr);
	// The origin tells where the data came from. Checking only that terrain exists wouldn't do,
	// because data computed afresh would pass too.
	EXPECT_EQ(myBots->GetTerrain()->GetOrigin(), PL_CAI_TerrainData::ORIGIN_MAP) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("Recalculating"), 0) << myLog.Joined();
}

TEST_F(PL_CAI_BotContainerTest, ABuildingsDamageReachesTheBotsBuildingListAndAnUnlistedBuildingIsLogged)
{
	TVNO_BuildingTypeSet* types = TVNO_BuildingTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
	ASSERT_NE(types, nullptr) << myLog.Joined();
	// The building types must be in place before MakeMatch, since the match and then the bots take
	// their buildings from them.
	myBuildingTypes = types;
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	PL_AIPlayer* bot = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	// A reference into the commander's data, so it shows what the events below change without
	// being fetched again.
	const PL_CAI_BuildingContainer& buildings = bot->GetAI()->GetCommander()->GetData()->myBuildings;
	ASSERT_GT(buildings.Count(), 0);
	const s32 id = buildings.GetBuilding(0).myId;
	// The first call lowers the state to 40 and leaves the building intact; the second, with 0 and
	// true, ends that. An id the bot has no building for makes the handler fail and log.
	EXPECT_TRUE(bot->BuildingDamaged(id, 40, 1, false));
	EXPECT_EQ(buildings.GetBuilding(0).myState, 40);
	EXPECT_TRUE(buildings.GetBuilding(0).myIntactFlag);
	EXPECT_TRUE(bot->BuildingDamaged(id, 0, 3, true));
	EXPECT_FALSE(buildings.GetBuilding(0).myIntactFlag);
	myLog.Clear();
	EXPECT_FALSE(bot->BuildingDamaged(12345, 0, 3, true));
	EXPECT_TRUE(myLog.Contains("Failed to find building 12345")) << myLog.Joined();
	// The types go last: the game and the bots were built with them, so both end first, and the
	// fixture's pointer is cleared before the set is deleted.
	myGame.reset();
	myBots.reset();
	myBuildingTypes = nullptr;
	TVNO_BuildingTypeSet::Delete(types);
}

// A bot's buildings take their doors from the match's buildings, the
// doors the game walks a resident to.
TEST_F(PL_CAI_BotContainerTest, TheBotsBuildingsTakeTheDoorsOfTheMatchsBuildingsAsTheirEntries)
{
	TVNO_BuildingTypeSet* types = TVNO_BuildingTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
	ASSERT_NE(types, nullptr) << myLog.Joined();
	myBuildingTypes = types;
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(TVNG_BuildingContainer::ourInstance, nullptr);
	ASSERT_NE(MakeBots(), nullptr);
	PL_AIPlayer* bot = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	const PL_CAI_BuildingContainer& buildings = bot->GetAI()->GetCommander()->GetData()->myBuildings;
	s32 made = 0;
	for (s32 i = 0; i < buildings.Count(); ++i)
	{
		const PL_CAI_BuildingContainer::Building& building = buildings.GetBuilding(i);
		// A building the game could not make has no way in.
		const TVNG_Building* game = TVNG_BuildingContainer::ourInstance->GetBuilding(building.myId);
		std::vector<QC_Vector3f> doors;
		if (game)
		{
			doors.assign(game->GetAccessPoints().begin(), game->GetAccessPoints().end());
			EXPECT_FALSE(doors.empty()) << building.myId;
			++made;
		}
		// Whole lists are compared, so the doors must match in number, order and exact position.
		EXPECT_EQ(building.myEntries, doors) << building.myId;
	}
	// Without at least one building made by the game, the loop would only have compared empty
	// lists.
	EXPECT_GT(made, 0);
	myGame.reset();
	myBots.reset();
	myBuildingTypes = nullptr;
	TVNO_BuildingTypeSet::Delete(types);
}

// The harbor's analysis file is written at build time with the buildings
// aitool is given: they must be those the mission's props make (a type with
// a physics description and a slot file), at their places and on the
// terrain of their first slot, or the bots keep a building map the game
// would not compute.
TEST_F(PL_CAI_BotContainerTest, TheHarborsAnalysisFileHoldsTheBuildingsTheMissionsPropsMake)
{
	// The warehouse's file has to be in the data folder before the type set is created from it.
	CopyBuiltMapFiles({ "warehouse.ice" });
	TVNO_BuildingTypeSet* types = TVNO_BuildingTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
	ASSERT_NE(types, nullptr) << myLog.Joined();
	myBuildingTypes = types;
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	ASSERT_NE(myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole()), nullptr) << myLog.Joined();
	const PL_CAI_TerrainData* terrain = myBots->GetTerrain();
	ASSERT_NE(terrain, nullptr);
	EXPECT_NE(terrain->GetOrigin(), PL_CAI_TerrainData::ORIGIN_COMPUTED) << myLog.Joined();

	// The same list worked out afresh from the mission's props and the type set, as the yardstick
	// for what the file holds.
	PL_CAI_TerrainBuildingData made;
	EXPECT_TRUE(made.Load(myMission, *types)) << myLog.Joined();
	ASSERT_FALSE(made.myRecords.empty());
	// The loop reads both lists with one index, so the records must also be in the same order, not
	// just equal in number.
	ASSERT_EQ(terrain->GetBuildings().Count(), s32(made.myRecords.size()));
	for (size_t i = 0; i < made.myRecords.size(); ++i)
	{
		const PL_CAI_BuildingRecord& record = terrain->GetBuildings()[s32(i)];
		const PL_CAI_BuildingRecord& expected = made.myRecords[i];
		EXPECT_EQ(record.myId, expected.myId) << i;
		EXPECT_EQ(record.myPosition.x, expected.myPosition.x) << i;
		EXPECT_EQ(record.myPosition.z, expected.myPosition.z) << i;
		// The map raises every building's record by 10.
		EXPECT_EQ(record.myPosition.y, expected.myPosition.y + 10.0f) << i;
		const QC_Vector3f& slot = made.mySlots[i];
		// The building's own position may lie in another cell than its first slot, so the slot's
		// offset is added before the division. The cast drops the fraction: with cells 4 wide, a
		// building at 30 with a slot at 3 gives 33 / 4 = 8.25 and so cell 8.
		EXPECT_EQ(record.myTerrainId, terrain->GetTerrainValueAtCell(1, s32((expected.myPosition.x + slot.x) / terrain->GetCellWidth()),
										  s32((expected.myPosition.z + slot.z) / terrain->GetCellHeight())))
			<< i;
	}
	myGame.reset();
	myBots.reset();
	myBuildingTypes = nullptr;
	TVNO_BuildingTypeSet::Delete(types);
}

TEST_F(PL_CAI_BotContainerTest, ASupportWeaponsStrikeIsAvoidedInCirclesAlongItsArea)
{
	struct Case
	{
		f32 myLength;
		std::vector<std::pair<f32, f32>> myCircles; // along, radius
	};
	// A length of 0 leaves one circle with the largest blast radius, 14, and a length of 50 one
	// circle of radius 50. Longer areas get a row of equal circles whose centres are two radii
	// apart, so that they touch without overlapping: 8.33 + 2 x 16.67 = 41.67 and then 75 for 100,
	// or steps of 40 from -50 to 190 for 200. That row covers -70 to 210, more than the area
	// itself.
	const Case cases[] = {
		{ 0.0f, { { 0.0f, 14.0f } } },
		{ 50.0f, { { 0.0f, 50.0f } } },
		{ 100.0f, { { 8.333333f, 16.666666f }, { 41.666666f, 16.666666f }, { 75.0f, 16.666666f } } },
		{ 200.0f, { { -50.0f, 20.0f }, { -10.0f, 20.0f }, { 30.0f, 20.0f }, { 70.0f, 20.0f }, { 110.0f, 20.0f }, { 150.0f, 20.0f }, { 190.0f, 20.0f } } },
	};
	for (const Case& c : cases)
	{
		PL_CAI_SupportWeapon weapon;
		weapon.myDeviationRadius = 10;
		weapon.myLargestBlastRadius = 14.0f;
		weapon.myTargetAreaLength = c.myLength;
		const std::vector<PL_CAI_SupportWeapon::Circle> circles = weapon.GetDangerCircles();
		ASSERT_EQ(circles.size(), c.myCircles.size()) << c.myLength;
		for (size_t i = 0; i < circles.size(); ++i)
		{
			// The thirds and sixths among these numbers have no exact float, so a small tolerance
			// is needed.
			EXPECT_NEAR(circles[i].myAlong, c.myCircles[i].first, 1e-4f) << c.myLength << " " << i;
			EXPECT_NEAR(circles[i].myRadius, c.myCircles[i].second, 1e-4f) << c.myLength << " " << i;
		}
	}
}

TEST_F(PL_CAI_BotContainerTest, ALoadedMatchRemakesTheSlotZeroBotAsSixteenAndKeepsEveryBotsPhase)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	ASSERT_NE(myBots->CreatePlayer(0, 1, 1, "ai/coast_armor.ice", ArmourRole()), nullptr) << myLog.Joined();
	ASSERT_NE(myBots->CreatePlayer(3, 2, 1, "ai/dune_armor.ice", ArmourRole()), nullptr);
	// The bot in slot 0 doesn't use its slot as its id, while the others do.
	EXPECT_EQ(myBots->GetBot(0)->GetInstanceId(), PL_AIPlayer::ourSlotZeroId);
	EXPECT_EQ(myBots->GetBot(3)->GetInstanceId(), 3u);
	// A phase that is not the start's: the save falls between two steps.
	Run(7.3125f, { 0, 3 });
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	// Taken before the match plays on; the reload needs this exact time, because the step times
	// are compared with == later.
	const f32 saved = QI_Time::ourCurrentTime;
	const std::vector<std::vector<f32>> uninterrupted = Run(11.0f, { 0, 3 });
	// The state is read at the end of the uninterrupted run, 11 seconds after the save, and
	// compared once the loaded match has run for the same 11 seconds.
	const std::vector<std::string> state = PLCO_PersistentStateDump::Lines();
	ASSERT_EQ(uninterrupted[0].size(), 2u);
	// Slot 3 steps 3 x 0.3125 s after slot 0.
	EXPECT_FLOAT_EQ(uninterrupted[1][0] - uninterrupted[0][0], 0.9375f);

	ASSERT_TRUE(ReloadFrom(path, saved)) << myLog.Joined();
	ASSERT_EQ(myBots->GetBots().size(), 2u);
	const PL_AIPlayer* slotZero = myBots->GetBot(0);
	ASSERT_NE(slotZero, nullptr);
	EXPECT_EQ(slotZero->GetInstanceId(), PL_AIPlayer::ourSlotZeroId);
	EXPECT_EQ(myMission.GetPlayerTable().GetPlayer(0)->myPlayerType, PLCO_PlayerInfoTable::PLAYER_AI);
	EXPECT_EQ(myMission.GetPlayerTable().GetPlayer(0)->myText, "ai/coast_armor.ice");
	EXPECT_EQ(myGame->GetPlayers().GetConnectedPlayer(0), slotZero);
	// Each slot must step at the very same times as without the interruption. A bot that began its
	// rhythm anew after loading would have all its times shifted.
	EXPECT_EQ(Run(11.0f, { 0, 3 }), uninterrupted);
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(state, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
}

TEST_F(PL_CAI_BotContainerTest, ABotsUnitViewFollowsItsUnitsRealPlacesStepByStep)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	PL_AIPlayer* bot = myBots->CreatePlayer(1, 1, 1, "ai/coast_armor.ice", ArmourRole());
	ASSERT_NE(bot, nullptr) << myLog.Joined();
	// The bot joins its team in its first steps.
	for (s32 frame = 0; frame < 64 && bot->GetPlayerInfo()->mySpectatorFlag; ++frame)
		Frame();
	// The loop above gives up after 64 frames, so the flag is checked again. A bot that is still a
	// spectator couldn't own the tank's order.
	ASSERT_FALSE(bot->GetPlayerInfo()->mySpectatorFlag) << myLog.Joined();
	PLG_Unit* tank = MakeUnitAt("breakwaterTank", 1, 300.0f);
	ASSERT_NE(tank, nullptr);
	const u16 id = tank->GetUnitId();
	// The tank drives off under its owner's order; after every step the
	// bot's view of it is where the game has it, turned as the game turned it
	// (to the nearest 256th of a turn).
	ASSERT_TRUE(myGame->MoveToPosition(bot, id, 340.0f, 0.0f, 330.0f, 0.0f, 0.0f, false, 0)) << myLog.Joined();
	// One 256th of a turn is about 0.0245 radians. Rounding to the nearest step is off by at most
	// half of it, and that is the limit used below, with a little room for float error.
	const f32 step = 2.0f * std::numbers::pi_v<f32> / 256.0f;
	f32 travelled = 0.0f;
	for (s32 frame = 0; frame < 48; ++frame)
	{
		// Copied by value, because the pointer leads to the unit's live position, which the next
		// frame changes.
		const QC_Vector3f before = *tank->GetPosition();
		Frame();
		ASSERT_EQ(myGame->GetUnits().GetUnit(id), tank) << myLog.Joined();
		travelled += (*tank->GetPosition() - before).Length();
		const PL_CAI_GameUnit* view = bot->GetAI()->GetObjects().GetUnit(id);
		ASSERT_NE(view, nullptr);
		EXPECT_EQ(view->myPosition.x, tank->GetPosition()->x) << "frame " << frame;
		EXPECT_EQ(view->myPosition.z, tank->GetPosition()->z) << "frame " << frame;
		// The remainder brings the difference into the range from minus half a turn to half a
		// turn. Headings of 0.01 and 6.28 differ by -6.27, which becomes about 0.013; taken
		// plainly it would look like nearly a full turn.
		const f32 turn = std::remainder(view->myHeading - tank->GetBodyHeading(), 2.0f * std::numbers::pi_v<f32>);
		EXPECT_LE(std::fabs(turn), step / 2.0f + 1e-4f) << "frame " << frame;
	}
	EXPECT_GT(travelled, 1.0f) << "the tank must have moved for the test to show anything";
	EXPECT_EQ(myBots->GetBot(1), bot) << "no bot left the match";
}

namespace
{
	// The middle of the first tile of the team index's deployment image
	// whose terrain cell holds vehicles' ground; false when none does.
	bool locVehicleGroundInZone(s32 aTeamIndex, QC_Vector3f& aPosition)
	{
		// Zones, terrain and map can each be missing. The loop's condition covers all of them, so
		// the function then returns false without reading a tile.
		TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
		const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
		const PLCO_Map* map = PLCO_Map::GetInstance();
		const u8* tiles = zones ? zones->GetTeamImage(aTeamIndex) : nullptr;
		constexpr s32 side = TVNO_DeploymentZoneManager::TILE_SIDE;
		for (s32 tile = 0; tiles && terrain && map && tile < side * side; ++tile)
		{
			if (tiles[tile] == TVNO_DeploymentZoneManager::EMPTY_TILE)
				continue;
			// Tiles are stored row by row: the remainder is the column along x, the quotient the
			// row along z, and 0.5 moves to the middle. With 10 tiles a side on a map of 500 by
			// 500, tile 23 is column 3, row 2, so x = 3.5 x 50 = 175 and z = 2.5 x 50 = 125. The
			// position is overwritten for each filled tile tried, so it means something only when
			// the result is true.
			aPosition = QC_Vector3f((f32(tile % side) + 0.5f) * map->GetWorldSizeX() / f32(side), 0.0f,
				(f32(tile / side) + 0.5f) * map->GetWorldSizeZ() / f32(side));
			if (terrain->GetTerrainValue(0, aPosition) > 0)
				return true;
		}
		return false;
	}
}

TEST_F(PL_CAI_BotContainerTest, TheFirstStepsReadTheTeamsDeploymentRegionsForTheTroopRequestsAndALoadKeepsThem)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	ASSERT_TRUE(CreateArmourBot(1, 1)) << myLog.Joined();
	ASSERT_TRUE(CreateArmourBot(2, 2)) << myLog.Joined();
	// The brains read the zones once the match has given them.
	Run(6.0f, { 1, 2 });
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
	ASSERT_NE(zones, nullptr);
	// The change flag has been taken back, which shows that the brains have read the zones by now.
	// The regions checked below depend on that.
	EXPECT_FALSE(zones->IsChanged());
	QC_Vector3f inZone[2];
	ASSERT_TRUE(locVehicleGroundInZone(0, inZone[0]));
	ASSERT_TRUE(locVehicleGroundInZone(1, inZone[1]));
	for (s32 team = 0; team < 2; ++team)
		EXPECT_TRUE(myBots->IsInDeploymentRegion(0, inZone[team], team)) << team;

	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const f32 saved = QI_Time::ourCurrentTime;
	ASSERT_TRUE(ReloadFrom(path, saved)) << myLog.Joined();
	// The loaded zones are the ones the regions were read from: no news.
	zones = TVNO_DeploymentZoneManager::GetExisting();
	// Fetched again rather than using the pointer from before the reload, as the match was torn
	// down in between.
	ASSERT_NE(zones, nullptr);
	EXPECT_FALSE(zones->IsChanged());
	// These are the positions found before the save, so the regions must cover the same ground
	// after the load and not merely exist.
	EXPECT_TRUE(myBots->IsInDeploymentRegion(0, inZone[0], 0));
	EXPECT_TRUE(myBots->IsInDeploymentRegion(0, inZone[1], 1));
}

// What a bot buys stays its own once dropped: no type a demo bot's tree buys
// carries a container the game hands to the script player while it is empty
// (a control-point container makes an emplacement, not a purchase).
TEST_F(PL_CAI_BotContainerTest, EveryTypeADemoBotBuysStaysTheBuyersWhenDroppedEmpty)
{
	ASSERT_TRUE(MakeMatch(16));
	ASSERT_NE(MakeBots(), nullptr);
	u8 slot = 1;
	// Two sides with four roles each make eight bots, in slots 1 to 8. They stay in the match
	// together, and each file is tried in a slot of its own.
	for (const char* side : { "coast", "dune" })
	{
		for (const char* role : { "armor", "infantry", "support", "air" })
		{
			const std::string file = std::string("ai/") + side + "_" + role + ".ice";
			const s32 team = std::string(side) == "coast" ? 1 : 2;
			PL_AIPlayer* bot = myBots->CreatePlayer(slot, team, 1, file.c_str(), ArmourRole());
			ASSERT_NE(bot, nullptr) << file << myLog.Joined();
			for (s32 frame = 0; frame < 64 && bot->GetPlayerInfo()->mySpectatorFlag; ++frame)
				Frame();
			ASSERT_FALSE(bot->GetPlayerInfo()->mySpectatorFlag) << file << myLog.Joined();
			s32 buys = 0;
			for (const std::unique_ptr<PL_CAI_Manager>& manager : bot->GetAI()->GetCommander()->GetData()->myManagers)
			{
				// Only an agent manager buys units. The cast gives null for the other kinds, and
				// those are skipped.
				const PL_CAI_AgentManager* buyer = dynamic_cast<const PL_CAI_AgentManager*>(manager.get());
				if (!buyer)
					continue;
				++buys;
				// The manager's name is also the name of the unit type it buys. The running number
				// keeps the units of a bot 10 apart: 310, 320 and so on.
				PLG_Unit* unit = MakeUnitAt(buyer->GetName().c_str(), slot, 300.0f + 10.0f * f32(buys));
				ASSERT_NE(unit, nullptr) << file;
				const u16 id = unit->GetUnitId();
				Frame();
				// Looked up again by id, since the frame may have removed the unit and the old
				// pointer would then be stale.
				const PLG_Unit* dropped = myGame->GetUnits().GetUnit(id);
				ASSERT_NE(dropped, nullptr) << file << " " << buyer->GetName();
				EXPECT_TRUE(dropped->IsOwnedBy(bot)) << file << " " << buyer->GetName();
				EXPECT_EQ(dropped->GetTeam(), team) << file << " " << buyer->GetName();
			}
			// A tree without any buyer would pass the loop unchecked.
			EXPECT_GT(buys, 0) << file;
			++slot;
		}
	}
}

TEST_F(PL_CAI_BotContainerTest, AUnitTargetedWeaponChoosesTheObjectItsSideCountsMostElseValuesMostAndAimsOnlyAtAListedPosition)
{
	ASSERT_TRUE(MakeMatch(16)) << myLog.Joined();
	ASSERT_NE(MakeBots(), nullptr) << myLog.Joined();
	// In both arrays, index 0 belongs to the first side and index 1 to the second.
	auto object = [](s32 anId, bool aFlag, std::array<s32, 2> someCounts, std::array<f32, 2> someValues) {
		PL_CAI_TargetableObject entry;
		entry.myId = anId;
		entry.myFlag = aFlag;
		entry.myCounts[0] = someCounts[0];
		entry.myCounts[1] = someCounts[1];
		entry.myValues[0] = someValues[0];
		entry.myValues[1] = someValues[1];
		return entry;
	};
	struct Case
	{
		const char* myName;
		std::vector<PL_CAI_TargetableObject> myObjects;
		s32 myOwnIndex;
		s32 myChosen;
	};
	// Counts are compared as they stand and come before values: 3 against 3 beats 2 against 1, and
	// a value of 9 doesn't help the object counted once. Values matter only if nothing is counted,
	// and then by their lead over the other side: 4 - 2 = 2 loses to 3 - 0 = 3.
	const Case cases[] = {
		{ "none listed", {}, 0, -1 },
		{ "the most counted, ties with the other side allowed",
			{ object(1, true, { 2, 1 }, { 0, 0 }), object(2, true, { 3, 3 }, { 0, 0 }), object(3, true, { 1, 0 }, { 9, 0 }) }, 0, 2 },
		{ "unflagged objects and counts below the other side's never qualify",
			{ object(1, false, { 9, 0 }, { 0, 0 }), object(2, true, { 2, 3 }, { 0, 0 }), object(3, true, { 1, 1 }, { 0, 0 }) }, 0, 3 },
		{ "the second side counts from its own column",
			{ object(1, true, { 5, 1 }, { 0, 0 }), object(2, true, { 0, 2 }, { 0, 0 }) }, 1, 2 },
		{ "no count: the best value against the other side's",
			{ object(1, true, { 0, 0 }, { 4, 2 }), object(2, true, { 0, 0 }, { 3, 0 }), object(3, true, { 0, 0 }, { 1, 5 }) }, 0, 2 },
		{ "values below the other side's or not positive never qualify",
			{ object(1, true, { 0, 0 }, { 1, 5 }), object(2, true, { 0, 0 }, { 0, 0 }) }, 0, -1 },
		{ "no team index beyond the others", { object(1, true, { 3, 0 }, { 0, 0 }) }, 3, -1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// The list is set directly and no frame runs in between, so the choice rests on these
		// objects alone.
		myBots->myTargetableObjects = c.myObjects;
		const PL_CAI_TargetableObject* chosen = myBots->ChooseTargetableObject(c.myOwnIndex);
		EXPECT_EQ(chosen ? chosen->myId : -1, c.myChosen);
	}

	// A weapon aims at an object only when both lists hold it.
	myBots->myTargetableObjects = { object(7, true, { 1, 0 }, { 0, 0 }), object(8, true, { 1, 0 }, { 0, 0 }) };
	PL_CAI_TargetablePosition position;
	position.myId = 7;
	position.myPosition = QC_Vector3f(120.0f, 4.0f, 340.0f);
	PL_CAI_TargetablePosition unlisted = position;
	unlisted.myId = 9;
	unlisted.myPosition = QC_Vector3f(1.0f, 1.0f, 1.0f);
	// The entry without an object comes first, so a lookup that merely took the first position
	// would give the wrong place.
	myBots->myTargetablePositions = { unlisted, position };
	QC_Vector3f aim(-1.0f, -1.0f, -1.0f);
	EXPECT_TRUE(PL_CAI_SupportTargets::FindTargetableObject(7, aim));
	EXPECT_EQ(aim, position.myPosition);
	// 8 has an object but no position, 9 a position but no object, and 10 is in neither list. A
	// failed lookup leaves aim as it was, which the check after the loop confirms.
	for (s32 id : { 8, 9, 10 })
		EXPECT_FALSE(PL_CAI_SupportTargets::FindTargetableObject(id, aim)) << id;
	EXPECT_EQ(aim, position.myPosition);

	// A unit-targeted weapon that may fire answers an object request with
	// 1 and the object's position, unscattered; a request for an object
	// without a listed position with 0.
	PL_CAI_CommanderAI_Data data{ PL_CAI_CommanderAI_Data::Setup() };
	PL_CAI_SupportWeaponRecord record;
	record.myName = "marker";
	record.myCost = 10.0f;
	record.myCooldown = 5.0f;
	record.myReadyFlag = true;
	record.myUnitTargetedFlag = true;
	// The record must be in the list before the manager is made, because the manager finds its
	// weapon there by the name "marker" and sets the data's flag from it.
	data.mySupportWeapons.push_back(record);
	PL_CAI_SupportWeaponManager manager(data, "marker", nullptr);
	EXPECT_TRUE(data.myHasUnitTargetedWeaponFlag);
	// The two updates are 6 seconds apart, longer than the cooldown of 5, so the weapon has had
	// time to become ready. The 50 points given next cover its cost of 10.
	QI_Time::ourCurrentTime = 100.0f;
	manager.Update();
	QI_Time::ourCurrentTime = 106.0f;
	manager.Update();
	data.myHonors = 50.0f;
	PL_CAI_SupportRequest request;
	request.myMode = PL_CAI_SupportRequest::MODE_OBJECT;
	request.myObjectId = 8;
	EXPECT_FLOAT_EQ(manager.GetFitness(&request, 0.0f), 0.0f);
	request.myObjectId = 7;
	EXPECT_FLOAT_EQ(manager.GetFitness(&request, 0.0f), 1.0f);
	// The target is read after the request for object 7 succeeded, as it is the fitness call that
	// settles it. It must equal the listed position exactly, with no scatter added.
	EXPECT_EQ(manager.GetTarget(), position.myPosition);
	EXPECT_EQ(manager.GetDirection(), QC_Vector2f(0.0f, 1.0f));
}
