// The economy functions of tvn.game: the AP setters with the team members'
// room following a new maximum, their refusals, the tactical aids in a
// player's menu, and the script player's barrages run to their end by the
// support update, and the script told of each barrage fired.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "PLCO_DataDirectory.h"
#include "PLG_Player.h"
#include "PLG_Support.h"
#include "QC_Hash.h"
#include "TVNG_PythonServer.h"
#include "TVNO_SupportManager.h"

#include <fstream>
#include <memory>

namespace
{
	// Adds the support manager to the shared fixture but leaves StartGame to each test, because
	// some tests must change the match settings before the game starts.
	class TVNG_QPycEconomyTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			// The manager reads from the data root, so it is created after the base SetUp has run.
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
		}
		void TearDown() override
		{
			// The base is torn down first and the manager last, so the manager still exists while
			// the base releases what it holds.
			TVNG_ScriptFunctionsTest::TearDown();
			TVNO_SupportManager::Destroy();
		}
	};

	TEST_F(TVNG_QPycEconomyTest, SetMaxAPGivesEachPresentTeamMemberTheDifferenceAndNoOneElse)
	{
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		// Team ids in scripts start at 1 and this array at 0: team 1 is entry 0 and team 2 is
		// entry 1.
		mySettings.myMaxAp[0] = 100;
		mySettings.myMaxAp[1] = 80;
		// A spectator of the team is not a member.
		myMission.GetPlayerTable().myPlayers[2].mySpectatorFlag = 1;
		// The difference is 150 - 100 = 50. It goes to slot 0 as regrowth, not as points at once.
		// Slot 2 is in the same team but is marked as a spectator, and slot 1 belongs to team 2,
		// so neither gets a call.
		ASSERT_EQ(Text("SetMaxAP(150, 1)"), "True");
		EXPECT_EQ(mySettings.myMaxAp[0], 150);
		EXPECT_EQ(mySettings.myMaxAp[1], 80);
		EXPECT_EQ(Player(0).Count("AddApRegrowth(50)"), 1);
		EXPECT_EQ(Player(1).Count("AddApRegrowth"), 0);
		EXPECT_EQ(Player(2).Count("AddApRegrowth"), 0);
		EXPECT_EQ(Player(0).GetTeamMaxAP(), 150);

		// Lowering it takes the difference back.
		ASSERT_EQ(Text("SetMaxAP(60, 2)"), "True");
		// The new maximum of 60 less the old 80 gives -20 for team 2's player in slot 1.
		EXPECT_EQ(Player(1).Count("AddApRegrowth(-20)"), 1);
		// The starting AP is kept per team, while the regrowth rate takes no team and is one value
		// for the match.
		ASSERT_EQ(Text("SetStartingAP(30, 2), SetApRegrowthRate(4)"), "(True, True)");
		EXPECT_EQ(mySettings.myInitialAp[1], 30);
		EXPECT_EQ(mySettings.myAPRegrowthRate, 4);
	}

	TEST_F(TVNG_QPycEconomyTest, TheAPSettersRefuseValuesBelowOneAndLeaveOtherTeamsAlone)
	{
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		mySettings.myMaxAp[0] = 100;
		mySettings.myMaxAp[1] = 80;
		// Values below 1 raise, but the team ids 3 and 0 answer True while the maxima of both
		// teams stay as they were, so True does not prove that a team was found. Player errors
		// report the slot, one less than the id: player 40 appears as 39. Health cannot be set on
		// pierRifles itself, which is why the test goes on to clone it.
		const TVNG_ScriptCase cases[] = {
			{"SetApRegrowthRate(0)", "Exception: tvng.TVNG_SetApRegrowthRate: AP rate of 0 is not valid. AP rate should be > 0."},
			{"SetStartingAP(0, 1)", "Exception: tvng.TVNG_SetStartingAP: AP rate of 0 is not valid. AP rate should be > 0."},
			{"SetMaxAP(-5, 1)", "Exception: tvng.TVNG_SetMaxAP: AP rate of -5 is not valid. AP rate should be > 0."},
			{"SetMaxAP(10, 3), SetStartingAP(10, 0)", "(True, True)"},
			{"SetUnitApOwner(0, 40)", "Exception: tvng.TVNG_SetUnitApOwner: Player 39 can not be found."},
			{"SetUnitApOwner(600, 1)", "Exception: tvng.TVNG_SetUnitApOwner: Unit 600 can not be found."},
			{"SetUnitCreditValue(600, 1)", "UnknownUnitException: No such unit ('600')."},
			{"SetUnitCostForSPRole('noSuchType', 10, 'REBATE_LIMITED')", "Exception: No such unit type ('noSuchType')"},
			{"SetUnitCostForFPMRole('noSuchType', 10)", "Exception: No such unit typ ('noSuchType')"},
			{"CloneUnitType('noSuchType', 'copy')", "UnknownUnitTypeException: No unit type id [noSuchType]."},
			{"OverrideHealthForUnitType('pierRifles', 5)", "Exception: Unit type write protected [pierRifles]."},
		};
		ExpectCases(cases);
		EXPECT_EQ(mySettings.myMaxAp[0], 100);
		EXPECT_EQ(mySettings.myMaxAp[1], 80);
		for (u32 slot = 0; slot < 3; ++slot)
			EXPECT_EQ(Player(slot).Count("AddApRegrowth"), 0) << slot;

		// A clone's health can be set; a unit's credit value grows its
		// owner's team maximum.
		EXPECT_EQ(Text("CloneUnitType('pierRifles', 'pierRiflesCopy'), OverrideHealthForUnitType('pierRiflesCopy', 5)"), "(True, True)");
		PLG_Unit::CreateArgs args;
		args.myType = myTypes->GetUnitTypeByName("pierRifles");
		// Slot 1 is player 2 in team 2, so the credit value set below must show in entry 1 of the
		// maxima.
		args.myOwner = myGame->GetPlayers().GetSlot(1);
		args.myPosition.Set(300.0f, 0.0f, 300.0f);
		PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		const std::string id = std::to_string(unit->GetUnitId());
		// Python evaluates a tuple from left to right, so the credit value is set before the AP
		// owner.
		ASSERT_EQ(Text("SetUnitCreditValue(" + id + ", 25), SetUnitApOwner(" + id + ", 2)"), "(True, True)");
		// The old maximum of 80 plus the credit value of 25.
		EXPECT_EQ(mySettings.myMaxAp[1], 105);
	}

	TEST_F(TVNG_QPycEconomyTest, ASupportWeaponEntersAPlayersMenuWithTheCooldownItsModeAsks)
	{
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		// Players are told of support weapons by the hash of the name, so the expected calls are
		// built from the same hash.
		const u32 barrage = QC_HashString("harborBarrage");
		// The clock is set to a fixed value before the weapon is added, so the recharge times
		// below do not depend on where earlier code left it.
		QI_Time::ourCurrentTime = 10.0f;
		ASSERT_EQ(Text("AddSupportWeapon(1, 'harborBarrage')"), "True");
		EXPECT_EQ(Player(0).Count("AddSupportWeapons(" + std::to_string(barrage) + ")"), 1);
		const PLG_Support& support = myGame->GetPlayers().GetSlot(0)->GetSupport();
		EXPECT_FLOAT_EQ(support.FindEntry(barrage)->myRechargedTime, 100.0f);
		// The optional third argument selects the mode: left out, the entry is recharged at 100;
		// with 1 its time is 0 and there is no wait. Adding a weapon that is already in the menu
		// is accepted.
		ASSERT_EQ(Text("AddSupportWeapon(1, 'harborBarrage', 1)"), "True");
		EXPECT_FLOAT_EQ(support.FindEntry(barrage)->myRechargedTime, 0.0f);
		EXPECT_EQ(Text("RemoveSupportWeapon(3, 'harborBarrage'), ClearSupportWeapons(1)"), "(True, True)");
		EXPECT_EQ(Player(2).Count("RemoveSupportWeapons(" + std::to_string(barrage) + ")"), 1);
		EXPECT_EQ(Player(0).Count("ClearSupportWeapons()"), 1);

		// With myResult false the test player refuses the weapon. The script then gets an
		// exception that names the weapon, not a plain False.
		Player(1).myResult = false;
		EXPECT_EQ(Text("AddSupportWeapon(2, 'harborBarrage')"),
			"Exception: TVNG_PythonC::TVNG_AddSupportWeapon: tvng.TVNG_AddTacticalAid() failed for the tactical aid named harborBarrage.");
		Player(1).myResult = true;
		EXPECT_EQ(Text("AddSupportWeapon(9, 'harborBarrage')"), "Exception: tvng.TVNG_AddTacticalAid: Player 9 not valid");
		EXPECT_EQ(Text("ClearSupportWeapons(12)"), "Exception: tvng.TVNG_ClearTacticalAids: Player 12 not valid");
	}

	TEST_F(TVNG_QPycEconomyTest, TwoBarragesOfTheScriptPlayerThatEndInOneStepAreBothDeletedInIt)
	{
		// Must be set before StartGame, so that the match can become ready with the few players of
		// the fixture.
		mySettings.myMinPlayersPerTeam = 1;
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		// Steps until the match is ready. The limit of 400 turns a match that never gets there
		// into a failed assertion instead of an endless loop.
		for (s32 i = 0; i < 400 && !mySettings.myMatchReadyToStartFlag; ++i)
			Step();
		ASSERT_TRUE(mySettings.myMatchReadyToStartFlag);
		// The integer argument is read and not used.
		ASSERT_EQ(Text("DeploySupportWeapon('harborBarrage', Vector3(600.0, 0.0, 600.0), Vector3(0.0, 0.0, 1.0), 99, 'first'), "
					   "DeploySupportWeapon('harborBarrage', Vector3(600.0, 0.0, 600.0), Vector3(0.0, 0.0, 1.0), -4)"),
			"(True, True)");
		// DeploySupportWeapon takes no player, so its barrages are found in the script player's
		// own record.
		const PLG_Support& support = myGame->GetPlayers().GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT)->GetSupport();
		// Each use fires the barrage and its child weapon.
		ASSERT_EQ(support.GetBarrages().Count(), 4);
		// The two uses are alike, so their barrages end in pairs.
		s32 steps = 0;
		// The limit keeps a barrage that never ends from hanging the test; the count of 0 is
		// checked again after the loop.
		while (support.GetBarrages().Count() > 0 && steps < 400)
		{
			Step();
			++steps;
			// An odd count would mean that only one of two barrages ending together was removed,
			// as happens when a loop skips the element that moves into a deleted one's place.
			EXPECT_EQ(support.GetBarrages().Count() % 2, 0) << "step " << steps;
		}
		EXPECT_EQ(support.GetBarrages().Count(), 0);
		// The name 'first' belongs to a barrage that has already ended; cancelling it then is
		// accepted without an error.
		EXPECT_EQ(Text("CancelSupportWeapon('first')"), "None");
	}

	TEST_F(TVNG_QPycEconomyTest, AFiredBarrageTellsTheScriptItsWeaponTargetAndOwnerAsObjects)
	{
		mySettings.myMinPlayersPerTeam = 1;
		ASSERT_TRUE(StartGame()) << myLog.Joined();
		for (s32 i = 0; i < 400 && !mySettings.myMatchReadyToStartFlag; ++i)
			Step();
		ASSERT_TRUE(mySettings.myMatchReadyToStartFlag);
		const std::string script = myFolder.Path() + "/server.py";
		// The stream is a temporary that closes at the end of this statement, so the whole script
		// is on disk before the server is created from it. The handler notes the Python type
		// names, which shows that it receives objects and not bare ids.
		std::ofstream(script, std::ios::binary) << "import tvn\n"
												   "from tvn.game import Players\n"
												   "tvn.used = []\n"
												   "def OnTAUsed(aWeapon, aTarget, anOwner):\n"
												   "    tvn.used.append('%s (%g, %g, %g) %s %s' % (type(aWeapon).__name__, aTarget.X, aTarget.Y, aTarget.Z,\n"
												   "        type(anOwner).__name__, anOwner.Id == Players[0].Id))\n";
		// Held by the test itself, so the server is destroyed when the body ends, before TearDown
		// takes the game and the manager away.
		std::unique_ptr<TVNG_PythonServer> host(TVNG_PythonServer::Create(script.c_str(), nullptr));
		ASSERT_NE(host, nullptr) << myLog.Joined();
		ASSERT_EQ(Text("DeploySupportWeapon('harborBarrage', Vector3(600.0, 0.0, 640.0), Vector3(0.0, 0.0, 1.0), 0)"), "True");
		// The barrage and its child weapon are each announced as they are made.
		ASSERT_EQ(Text("len(__import__('tvn').used)"), "2");
		// The target's x and z differ, 600 and 640, so swapped coordinates would show. The owner
		// has the Id of Players[0], since the script itself deployed the weapon.
		EXPECT_EQ(Text("__import__('tvn').used[0]"), "SupportWeapon (600, 0, 640) Player True");
	}
}
