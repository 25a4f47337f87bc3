// The script player: its groups of answers follow the event interface's
// slot order, and events change nothing but the interface's own values.

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_ScriptPlayer.h"

#include <gtest/gtest.h>

#include <string_view>

// The first test checks a static classification of operation indices and needs no player object.
// The second builds a player over a table and a team pair, then drives it through the PLCO_IPlayer
// interface and reads the effects back from the concrete object. The tests share no state.
TEST(PLG_ScriptPlayer, TheGroupsOfAnswersAreTheirRangesOfTheInterfaceOrder)
{
	// Operations named in the groups, and neighbours just outside them.
	struct Case
	{
		std::string_view myName;
		bool myNoResultFlag;
	};
	const Case cases[] = {
		{ "Reserved197", false },
		{ "Error", true },
		{ "ShutdownImminentWarning", true },
		{ "TeamRelay00", true },
		{ "SpeedTreeStateChange", true },
		{ "ShowMinimapIcon", true },
		{ "SetCameraFromScript", false },
		{ "ClearSupportWeapons", false },
		{ "CutPathingHull", true },
		{ "BurnForest", true },
		{ "Reserved235", false },
		{ "SetDestructionCell", true },
		{ "ClearMapCycle", false },
		{ "SetCoreSystemState", true },
		{ "StartGameFadeIn", true },
		{ "EnableSpawner", true },
		{ "AddScriptEvent", false },
		{ "RequestSent", true },
		{ "RequestAccepted", true },
		{ "Reserved251", true },
		{ "SetShooterNumRounds", false },
		{ "PropagatePCC", true },
		{ "SetServerAdmin", false },
		{ "UpdateRankBalanceInfo", true },
		{ "Reserved262", false },
		{ "SetMinimapSelectFlag", true },
		{ "ResetUIHandlerOption", true },
	};
	for (const Case& c : cases)
	{
		// The name is turned into an index first. An index at or above the operation count means
		// the name was not found, and the assertion then ends the whole test.
		const u32 index = PLG_EventOperationIndex(c.myName);
		ASSERT_LT(index, PLG_NUM_EVENT_OPERATIONS) << c.myName;
		EXPECT_EQ(PLG_ScriptPlayer::IsNoResultOperation(index), c.myNoResultFlag) << c.myName;
	}
	// The table expects true for only 18 operations, so the total also catches a group that gains
	// or loses a member no row names.
	EXPECT_EQ(PLG_ScriptPlayer::CountNoResultOperations(), 47u);
}

TEST(PLG_ScriptPlayer, EventsKeepItAndOnlyTheInterfacesOwnValuesChange)
{
	PLCO_PlayerInfoTable table;
	PLCO_TeamPair teams;
	// The flag is raised before the player is constructed, so that finding it cleared below is the
	// constructor's doing and not the table's default.
	table.GetPlayer(255)->mySpectatorFlag = 1;
	PLG_ScriptPlayer script(table, teams);
	EXPECT_EQ(script.GetPlayerIndex(), 255);
	EXPECT_FALSE(table.GetPlayer(255)->mySpectatorFlag);
	// The maximum starts negative, yet honors reach 5 at the end, so a negative maximum does not
	// clamp them.
	EXPECT_LT(script.GetMaxHonors(), 0.0f);

	PLCO_IPlayer& player = script;
	EXPECT_TRUE(player.PlayerError("x"));
	EXPECT_TRUE(player.TeamWins(1, 0));
	EXPECT_TRUE(player.UnitDestroy(1, 2, 3, 0, 0, 0, 0));
	EXPECT_TRUE(player.StatusCheck());
	EXPECT_FALSE(player.AddAIUnitObjective(1, 2));
	// Asked whether it needs pathing updates, it answers no.
	EXPECT_FALSE(player.Reserved235());
	player.TeamRelay00(1);
	EXPECT_EQ(script.GetAP(), 0);

	// The third argument sets the honors: 2 from here plus the change of 3 gives the 5 expected
	// below.
	EXPECT_TRUE(player.SetAP(50, 10, 2.0f));
	EXPECT_EQ(script.GetAP(), 50);
	EXPECT_TRUE(player.ChangeHonors(3.0f));
	EXPECT_FLOAT_EQ(script.GetHonors(), 5.0f);
}
