// The script services of the game on the demo harbor's unit types.
#include "PLG_GameTestSupport.h"

#include "PLCO_GlobalUnitValues.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Unit.h"

#include <functional>

namespace
{
	// Loads the unit types for each test and makes games that use them, because the services under
	// test look types up by name and change them.
	class PLG_GameServicesTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
		}

		// Fills the setup itself in order to hand over the loaded types; apart from the mission
		// and the mode the setup keeps its defaults.
		PLG_Game* MakeGameWithTypes(bool aSinglePlayerFlag)
		{
			PLG_Game::Setup setup;
			setup.myMission = &myMission;
			setup.mySinglePlayerFlag = aSinglePlayerFlag;
			setup.myUnitTypes = myTypes;
			// One game at a time: the old one goes, with its unit states, first.
			myGame.reset();
			// Passing the new game straight to reset would create it while the old one still
			// existed, because the argument is evaluated first. Hence the separate, empty reset
			// before it.
			myGame.reset(PLG_Game::Create(setup));
			return myGame.get();
		}
	};
}

// Each case breaks one condition and meets the others up to that point, so its line names the
// check that stopped it. The missing local player, for example, is reached only in single player
// and with a type that exists.
TEST_F(PLG_GameServicesTest, ScriptServicesRefuseWhatTheMissionCannotAskWithTheirMapTeamLines)
{
	struct Case
	{
		const char* myName;
		bool mySinglePlayerFlag;
		// Takes the game as an argument because a new one is made for each case, after the table
		// has been built.
		std::function<bool(PLG_Game&)> myCall;
		const char* myLine;
	};
	const Case cases[] = {
		{ "limited purchases in multiplayer", false, [](PLG_Game& aGame) { return aGame.SetUnitNumLimitedPurchasable("duneMortar", 3); }, "MAPTEAM: Not in single player mode" },
		{ "limited purchases of no type", true, [](PLG_Game& aGame) { return aGame.AddUnitNumLimitedPurchasable("noSuchType", 1); }, "MAPTEAM: No such unit type ('noSuchType')." },
		{ "limited purchases without a local player", true, [](PLG_Game& aGame) { return aGame.AddUnitNumLimitedPurchasable("duneMortar", 1); }, "MAPTEAM: Local player is already deleted" },
		{ "FPM cost in single player", true, [](PLG_Game& aGame) { return aGame.SetUnitCostForFPMRole("pierRifles", 100); }, "MAPTEAM: Not in multi player mode" },
		{ "SP cost in multiplayer", false, [](PLG_Game& aGame) { return aGame.SetUnitCostForSPRole("pierRifles", 100); }, "MAPTEAM: Not in single player mode" },
		{ "FPM cost of no type", false, [](PLG_Game& aGame) { return aGame.SetUnitCostForFPMRole("noSuchType", 100); }, "MAPTEAM: No such unit type ('noSuchType')." },
		{ "FPM cost without an FPM cost", false, [](PLG_Game& aGame) { return aGame.SetUnitCostForFPMRole("pierRifles", 100); }, "MAPTEAM: Trying to set FPM cost for unit type pierRifles that lacks cost definition for FPM role!" },
		{ "SP cost without an SP cost", true, [](PLG_Game& aGame) { return aGame.SetUnitCostForSPRole("pierRifles", 100); }, "MAPTEAM: Trying to set SP cost for unit type pierRifles that lacks cost definition for SP role!" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_NE(MakeGameWithTypes(c.mySinglePlayerFlag), nullptr) << myLog.Joined();
		// Captures only from here on, so lines logged while the game was made cannot count as the
		// refusal's.
		const LogCapture log;
		EXPECT_FALSE(c.myCall(*myGame));
		EXPECT_EQ(log.CountContaining(c.myLine), 1) << log.Joined();
	}
}

// The limit belongs to a type's cost for one role, and the role is read from the local player's
// record. The same call therefore fails or succeeds with nothing but the record changed.
TEST_F(PLG_GameServicesTest, LimitedPurchasesChangeOnlyForATypeLimitedForTheLocalPlayersRole)
{
	PLCO_UnitType* mortar = myTypes->GetUnitTypeByName("duneMortar");
	ASSERT_NE(mortar, nullptr);
	// Guards the access to the first role cost further down.
	ASSERT_GT(mortar->GetRoleCosts().Count(), 0);
	ASSERT_NE(MakeGameWithTypes(true), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& local = Join(0);
	// A reference, so that writing the role here changes what the game sees at the next call.
	PLCO_PlayerInfo& record = *local.GetPlayerInfo();

	// A role for which the mortar has no limited cost, so the call is refused and its limit stays
	// as it was.
	record.myRoleId = 12345;
	const LogCapture log;
	EXPECT_FALSE(myGame->SetUnitNumLimitedPurchasable("duneMortar", 4));
	EXPECT_EQ(log.CountContaining("MAPTEAM: Unit type duneMortar's rebate must be of type REBATE_LIMITED"), 1);

	record.myRoleId = mortar->GetRoleCosts()[0].myRoleHash;
	EXPECT_TRUE(myGame->SetUnitNumLimitedPurchasable("duneMortar", 4));
	EXPECT_EQ(mortar->GetLimitedPurchasesLeft(), 4);
	// 4 - 6 would be -2; the number left stops at 0.
	EXPECT_TRUE(myGame->AddUnitNumLimitedPurchasable("duneMortar", -6));
	EXPECT_EQ(mortar->GetLimitedPurchasesLeft(), 0);
}

// Both services work on the set the test itself holds, so their effect is read from there. A name
// can be cloned to only once, and a failed clone leaves no type behind.
TEST_F(PLG_GameServicesTest, ClonesAndHealthOverridesChangeTheTypeSet)
{
	ASSERT_NE(MakeGameWithTypes(false), nullptr) << myLog.Joined();
	EXPECT_TRUE(myGame->CloneUnitType("pierRifles", "pierRiflesVeteran"));
	ASSERT_NE(myTypes->GetUnitTypeByName("pierRiflesVeteran"), nullptr);
	EXPECT_FALSE(myGame->CloneUnitType("pierRifles", "pierRiflesVeteran"));
	EXPECT_FALSE(myGame->CloneUnitType("noSuchType", "another"));
	EXPECT_EQ(myTypes->GetUnitTypeByName("another"), nullptr);

	PLCO_UnitType* rifles = myTypes->GetUnitTypeByName("pierRifles");
	// Whether the health may change is a property of the loaded type. It is read first and used as
	// the expected result, so the test fits both kinds.
	const bool changeableFlag = !rifles->IsHealthFixed();
	EXPECT_EQ(myGame->OverrideHealthForUnitType("pierRifles", 99), changeableFlag);
	EXPECT_EQ(rifles->GetHealth() == 99, changeableFlag);
	EXPECT_FALSE(myGame->OverrideHealthForUnitType("noSuchType", 99));
}

// In multiplayer the call does nothing, neither to the game's flag nor to a unit. In single player
// it reaches the units that already exist, and switching it off releases them all.
TEST_F(PLG_GameServicesTest, DisablingAllUnitsWorksInSinglePlayerOnlyAndFreezesEveryUnitUntilItIsSwitchedOff)
{
	ASSERT_NE(MakeGameWithTypes(false), nullptr) << myLog.Joined();
	const PLG_Unit* hosted = MakeUnitAt("pierRifles", 0, 300.0f);
	ASSERT_NE(hosted, nullptr);
	myGame->DisableAllUnits(true);
	EXPECT_FALSE(myGame->AreAllUnitsDisabled());
	EXPECT_FALSE(hosted->IsDisabled());

	// Ends the multiplayer game along with its unit, so the first pointer must not be used from
	// here on.
	ASSERT_NE(MakeGameWithTypes(true), nullptr);
	const PLG_Unit* first = MakeUnitAt("pierRifles", 0, 300.0f);
	const PLG_Unit* second = MakeUnitAt("duneMortar", 0, 340.0f);
	ASSERT_TRUE(first && second);
	myGame->DisableAllUnits(true);
	EXPECT_TRUE(myGame->AreAllUnitsDisabled());
	EXPECT_TRUE(first->IsDisabled());
	EXPECT_TRUE(second->IsDisabled());
	myGame->DisableAllUnits(false);
	EXPECT_FALSE(myGame->AreAllUnitsDisabled());
	EXPECT_FALSE(first->IsDisabled());
	EXPECT_FALSE(second->IsDisabled());
}

TEST_F(PLG_GameServicesTest, MinimapIconsAndModelStatesReachEveryPresentPlayer)
{
	ASSERT_NE(MakeGameWithTypes(false), nullptr) << myLog.Joined();
	// Two slots that are not neighbours, so the empty ones between them must not end the round.
	PLCO_RecordingPlayer& first = Join(0);
	PLCO_RecordingPlayer& second = Join(5);
	myGame->ShowMinimapIcon("flag", 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
	myGame->SetMRBState("lighthouse", "lit");
	// Joining has recorded calls of its own, so only the last two are compared, in their order.
	// The recorder lists the second one as SetQrbState.
	for (const PLCO_RecordingPlayer* player : { &first, &second })
		EXPECT_EQ(std::vector<std::string>(player->myCalls.end() - 2, player->myCalls.end()),
			(std::vector<std::string>{ "ShowMinimapIcon", "SetQrbState" }));
}
