// The player, message and HUD functions of tvn.game: message boxes reach
// the players their target names, the HUD's core systems, client script
// commands, chat, widgets and scripted events, and a player's data read and
// changed through the script's player object.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "QC_Hash.h"

namespace
{
	// The tests address players by id, team name or 'all' and then count the calls in each
	// player's record. Slots 0 and 2 form one team and slot 1 the other, which is what makes a
	// call sent to the wrong team visible.
	class TVNG_QPycMessagesTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			ASSERT_TRUE(StartGame()) << myLog.Joined();
		}

		// How many message boxes each of the three players was shown.
		std::string Boxes()
		{
			// One digit per slot in slot order: "101" means that slots 0 and 2 were shown one box
			// each and slot 1 none.
			return std::to_string(Player(0).Count("ShowMessageBox(")) + std::to_string(Player(1).Count("ShowMessageBox(")) +
				std::to_string(Player(2).Count("ShowMessageBox("));
		}
	};

	// One row of the target table. The target is Python source, so "'nato'" with its inner quotes
	// is a string and "2" a number; the last field has the form that Boxes returns.
	struct TargetCase
	{
		const char* myTarget;
		const char* myResult;
		const char* myBoxes;
	};

	TEST_F(TVNG_QPycMessagesTest, AMessageBoxReachesOnlyThePlayersItsTargetNames)
	{
		// A team without players still answers True and shows nothing. A number is a player id, so
		// 2 reaches slot 1 and 9 is reported as 8. A string that is no known target goes on to
		// int(), which explains the ValueError for 'axis'.
		const TargetCase cases[] = {
			{"'nato'", "True", "010"},
			{"'usa'", "True", "101"},
			{"'soviet'", "True", "000"},
			{"'all'", "True", "111"},
			{"2", "True", "010"},
			{"0", "PlayerException: Trying to show message box to scriptplayer", "000"},
			{"9", "UnknownPlayerException: Failed to find a valid player with id 8", "000"},
			{"'axis'", "ValueError: invalid literal for int() with base 10: 'axis'", "000"},
		};
		for (const TargetCase& testCase : cases)
		{
			// Without this the boxes of earlier rows would be counted again.
			ClearLines();
			EXPECT_EQ(Text(std::string("ShowMessageBox(") + testCase.myTarget + ", 'intro', 3, 7, Vector3(1.0, 2.0, 3.0), 1)"), testCase.myResult)
				<< testCase.myTarget;
			EXPECT_EQ(Boxes(), testCase.myBoxes) << testCase.myTarget;
		}
		// The recorded call prints the hash as a signed number, so the expected text needs the
		// same cast; a hash with its top bit set would otherwise read differently.
		const std::string box = std::to_string(static_cast<s32>(QC_HashString("intro")));
		ClearLines();
		ASSERT_EQ(Text("ShowMessageBox(2, 'intro', 3, 7, Vector3(1.0, 2.0, 3.0), 1)"), "True");
		ASSERT_EQ(Player(1).myLines.size(), 1u);
		EXPECT_EQ(Player(1).myLines[0], "[slot 1] ShowMessageBox(" + box + ", 3, 7, 1, 2, 3, true)");

		// A refusal stops at that player; the ones before it were served.
		ClearLines();
		Player(2).myResult = false;
		EXPECT_EQ(Text("ShowMessageBox('usa', 'intro', 3, 7, Vector3(), 0)"), "Exception: Failed to show message box intro");
		// Slot 2 counts although it refused, because the test player records the call before it
		// answers.
		EXPECT_EQ(Boxes(), "101");
		Player(2).myResult = true;

		ClearLines();
		// Slot 1 is in 'nato' and also in 'all', so it is purged twice, and slot 0 once.
		EXPECT_EQ(Text("PurgeMessageBoxQueue('nato'), PurgeMessageBoxQueue('all')"), "(True, True)");
		EXPECT_EQ(Player(0).Count("PurgeMessageBoxQueue()"), 1);
		EXPECT_EQ(Player(1).Count("PurgeMessageBoxQueue()"), 2);
		EXPECT_EQ(Text("PurgeMessageBoxQueue(0)"), "PlayerException: Trying to purge the scriptplayers message box queue");
		// The first call has taken effect before the second raises, but the script sees only the
		// exception. The count on the next line proves that the first one was sent.
		EXPECT_EQ(Text("HideMessageBox(2, 0.5), HideMessageBox(14)"), "UnknownPlayerException: Failed to find a valid player with id 13");
		EXPECT_EQ(Player(1).Count("HideMessageBox(0.5)"), 1);
	}

	TEST_F(TVNG_QPycMessagesTest, TheHudAndClientCommandsReachTheAddressedPlayers)
	{
		// True does not mean that something was sent: the four SetCoreSystemState calls all answer
		// True, yet each player records only two. In rows with several calls an exception hides
		// the earlier results, as with ShowTimer, whose first call still reaches player 1.
		const TVNG_ScriptCase cases[] = {
			{"SetCoreSystemState('minimap', 'hidden')", "True"},
			{"SetCoreSystemState('radar', 'hidden'), SetCoreSystemState(3, 'hidden')", "(True, True)"},
			{"SetCoreSystemState('support', 7)", "True"},
			{"ClientPythonCommand(1, 'F', [1])", "ValueError: Arguments have to be in a tuple, not a list"},
			{"ClientPythonCommand(7, 'F', (1,))", "Exception: Cannot run script for invalid player in slot 6"},
			{"ClientPythonCommand(2, 'F', (1, 'a'))", "True"},
			{"SetWidgetStatus(0, 'DominationBar', 1)", "UnknownPlayerException: Tried to set widget status for scriptplayer."},
			{"SetWidgetStatus(5, 'DominationBar', 1)", "UnknownPlayerException: Invalid player id 4"},
			{"SetWidgetStatus(1, 'DominationBar', 1)", "True"},
			{"FlashWidget(0, 'Minimap', 2.0)", "PlayerExcption: Called for scriptplayer."},
			{"FlashWidget(6, 'Minimap', 2.0)", "PlayerExcption: Called with an invalid player id 5"},
			{"FlashWidget(3, 'Minimap', 2.0)", "True"},
			{"ShowTimer(1, 'myTimer', 30.0, 2), ShowTimer(9, 'x', 1.0)", "Exception: Bad player id."},
			{"AddScriptEvent(2, 'OnBridge'), AddScriptEvent(9, 'OnBridge'), AddScriptEventAll('OnAll')", "(True, True, True)"},
			{"SendChat(16, 'x')", "UnknownPlayerException: The given player id 16 is invalid."},
			{"SendChat(2, 'hello', 1)", "True"},
		};
		ExpectCases(cases);
		for (u32 slot = 0; slot < 3; ++slot)
		{
			EXPECT_EQ(Player(slot).Count("SetCoreSystemState(3, 2)"), 1) << slot;
			EXPECT_EQ(Player(slot).Count("SetCoreSystemState(2, 0)"), 1) << slot;
			EXPECT_EQ(Player(slot).Count("SetCoreSystemState("), 2) << slot;
		}
		const std::string onBridge = std::to_string(static_cast<s32>(QC_HashString("OnBridge")));
		const std::string onAll = std::to_string(static_cast<s32>(QC_HashString("OnAll")));
		// The event name travels as its signed hash, and a script that gives only the name has it
		// sent in both places.
		EXPECT_EQ(Player(1).Count("AddScriptEvent(" + onBridge + ", " + onBridge + ")"), 1);
		EXPECT_EQ(Player(0).Count("AddScriptEvent(" + onBridge), 0);
		EXPECT_EQ(Player(2).Count("AddScriptEvent(" + onAll + ", " + onAll + ")"), 1);
		// The arguments reach the client as the printed text of the tuple, not as objects.
		EXPECT_EQ(Player(1).Count("ClientPythonCommand(\"F\", \"(1, 'a')\")"), 1);
		EXPECT_EQ(Player(0).Count("PlayerSetWidgetStatus(\"DominationBar\", 1)"), 1);
		// The script gave only the widget and 2.0; the last number is filled in by the function.
		EXPECT_EQ(Player(2).Count("PlayerFlashWidget(\"Minimap\", 2, 4286611456)"), 1);
		// The order changes on the way: the script's last argument, 2, comes first in the player's
		// call.
		EXPECT_EQ(Player(0).Count("ShowTimer(2, \"myTimer\", 30)"), 1);
		// A team line reaches the sender's team only.
		EXPECT_EQ(Player(1).Count("PlayerReceiveChat("), 1);
		EXPECT_EQ(Player(0).Count("PlayerReceiveChat("), 0);
	}

	TEST_F(TVNG_QPycMessagesTest, AModelStateReachesEveryPresentPlayer)
	{
		EXPECT_EQ(Text("SetQRBState('lighthouseLamp', 'burning')"), "None");
		// Unlike most calls here the function returns None, so the players' records are the only
		// sign that it worked.
		for (u32 slot = 0; slot < 3; ++slot)
			EXPECT_EQ(Player(slot).Count("SetQrbState(\"lighthouseLamp\", \"burning\")"), 1) << slot;
		EXPECT_EQ(Text("SetQRBState('lighthouseLamp')"), "TypeError: function takes exactly 2 arguments (1 given)");
	}

	TEST_F(TVNG_QPycMessagesTest, TheSinglePlayerSwitchesReachOnlyThePresentLocalPlayer)
	{
		EXPECT_EQ(Text("EnableHoldFire(0), EnableDisbandUnit(3), SetSPEndBlackBackground(), SetSPEndBlackBackground(0)"), "(True, True, True, True)");
		// The whole list is compared, so the order counts too. The integers become flags, 3 being
		// true, and SetSPEndBlackBackground without an argument means true.
		EXPECT_EQ(Player(0).myLines, (std::vector<std::string>{"[slot 0] EnableHoldFire(false)", "[slot 0] EnableDisbandUnit(true)",
										 "[slot 0] SetSPEndBlackBackground(true)", "[slot 0] SetSPEndBlackBackground(false)"}));
		EXPECT_TRUE(Player(1).myLines.empty());
		EXPECT_TRUE(Player(2).myLines.empty());

		// A local player on its way out takes none of them.
		Player(0).myLines.clear();
		// The slot is still filled but marked as disconnected. The two Enable functions then
		// answer False, while SetSPEndBlackBackground answers True and still sends nothing.
		myGame->GetPlayers().GetSlot(0)->myDisconnectedFlag = true;
		EXPECT_EQ(Text("EnableHoldFire(1), EnableDisbandUnit(1), SetSPEndBlackBackground(1)"), "(False, False, True)");
		EXPECT_TRUE(Player(0).myLines.empty());
	}

	TEST_F(TVNG_QPycMessagesTest, APlayersDataIsReadAndChangedThroughTheScriptsPlayerObject)
	{
		mySettings.myMaxAp[0] = 100;
		// The functions read the id from _Player__id, the name Python gives to __id in a class
		// Player, so this small class sets it directly. Id 0 is the script player, and 12 names
		// nobody.
		ASSERT_EQ(Run("class P:\n    def __init__(self, anId): self._Player__id = anId\n"
					  "p = P(1)\ns = P(0)\ngone = P(12)\n"),
			"");
		ASSERT_TRUE(Player(0).SetAP(40, 20, 5.0f));
		// The types are strict both ways: maxAP refuses 3.0 and maxTacticalAid refuses 3.
		// GetPlayerTeam answers 0 for an unknown player just as for the script player, while
		// GetPlayerData raises for the unknown one.
		const TVNG_ScriptCase cases[] = {
			{"GetPlayerData(p), p._Player__team, p._Player__currentAP, p._Player__maxAP, p._Player__tacticalAid",
				"(True, 1, 40, 100, 5.0)"},
			{"GetPlayerData(s), s._Player__team", "(True, 0)"},
			{"GetPlayerData(gone)", "UnknownPlayerException: Failed to find a valid player with id 11"},
			{"GetPlayerTeam(2), GetPlayerTeam(0), GetPlayerTeam(12)", "(2, 0, 0)"},
			{"SetPlayerData(p, 'maxAP', 3.0)", "TypeError: maxAP have to be set to an int value."},
			{"SetPlayerData(p, 'maxTacticalAid', 3)", "TypeError: maxTacticalAid have to be set to a float value."},
			{"SetPlayerData(p, 'currentAP', 'x')", "TypeError: currentAP have to be set to a int value."},
			{"SetPlayerData(p, 'honour', 1)", "PlayerExcption: Player have no attribute honour!"},
			{"SetPlayerData(gone, 'maxAP', 1)", "UnknownPlayerException: tvng.SetPlayerData() cannot alter invalid player in slot 11"},
			{"SetPlayerData(p, 'maxAP', 30)",
				"Exception: Can't set maxAP because a player has more AP in use than the selected maxAP amount."},
			{"SetPlayerData(p, 'maxTacticalAid', 50.0), SetPlayerData(p, 'tacticalAid', 12.0)", "(True, True)"},
		};
		ExpectCases(cases);
		EXPECT_FLOAT_EQ(Player(0).GetMaxHonors(), 50.0f);
		EXPECT_FLOAT_EQ(Player(0).GetHonors(), 12.0f);
		EXPECT_EQ(mySettings.myMaxAp[0], 100) << "a refused maximum changes nothing";

		// A new maximum moves every team member's room by the difference: a
		// member whose regrowth would fall below 0 gets its points set.
		ASSERT_TRUE(Player(2).SetAP(55, 5, -1.0f));
		// Clears the record after the players' points are prepared, so the checks below see only
		// what SetPlayerData causes.
		ClearLines();
		ASSERT_EQ(Text("SetPlayerData(p, 'maxAP', 90)"), "True");
		EXPECT_EQ(mySettings.myMaxAp[0], 90);
		// The difference is 90 - 100 = -10, and slot 0 has 20 points of regrowth to take it from.
		EXPECT_EQ(Player(0).Count("AddApRegrowth(-10)"), 1);
		// Slot 2 has only 5 points of regrowth. Taking 10 would leave -5, so the regrowth becomes
		// 0 and the missing 5 come off the 55 points, which leaves 50.
		EXPECT_EQ(Player(2).Count("SetAP(50, 0)"), 1);
		EXPECT_EQ(Player(1).myLines.size(), 0u);
	}
}
