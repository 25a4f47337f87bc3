/*
 * Drives the game interface through a recording implementation, always by a base reference, so
 * that calls take the path a real caller uses. Orders that the recorder implements must appear in
 * myCalls in call order and hand back its myResult; the others must leave it untouched. The
 * password check is static and needs no game.
 */
#include "PLCO_IGame.h"

#include "PLCO_RecordingGame.h"

#include <gtest/gtest.h>

#include <functional>

TEST(PLCO_IGame, TheServerFlagIsWhatTheConstructorWasGiven)
{
	for (bool serverFlag : { false, true })
	{
		PLCO_RecordingGame game(serverFlag);
		PLCO_IGame& commands = game;
		EXPECT_EQ(commands.IsServer(), serverFlag);
		EXPECT_FALSE(commands.GetExitFlag());
	}
}

TEST(PLCO_IGame, OrdersReachTheImplementationAndItsRefusal)
{
	PLCO_RecordingGame game(true);
	PLCO_IGame& commands = game;
	const u16 units[] = { 3, 4 };
	EXPECT_TRUE(commands.AttackUnits(nullptr, 1, 2, units, false, false));
	// The two UseSpecialAbility forms, with three and with nine arguments, are recorded under the
	// same name, so the expected list holds it twice.
	EXPECT_TRUE(commands.UseSpecialAbility(nullptr, 2, 7u));
	EXPECT_TRUE(commands.UseSpecialAbility(nullptr, 2, 7u, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0u));
	// Set only after the first three orders, so ExitGame alone is refused; it is still recorded.
	game.myResult = false;
	EXPECT_FALSE(commands.ExitGame(nullptr));
	EXPECT_EQ(game.myCalls,
		(std::vector<std::string>{ "AttackUnits", "UseSpecialAbility", "UseSpecialAbility", "ExitGame" }));
}

// What a caller relies on when it sends an order that a kind of game does
// not handle: the game's state stays as it was and the implementation hears
// nothing of it.
TEST(PLCO_IGame, AnOrderTheGameDoesNotHandleChangesNothing)
{
	for (bool serverFlag : { false, true })
	{
		PLCO_RecordingGame game(serverFlag);
		PLCO_IGame& commands = game;
		const struct
		{
			const char* myName;
			// The common void() type lets orders with different results share one table. The
			// lambdas capture commands by reference, so the table must not outlive the game of
			// this pass.
			std::function<void()> myCall;
		} orders[] = {
			{ "IsNetworkClient", [&] { (void)commands.IsNetworkClient(); } },
			{ "Reserved13", [&] { (void)commands.Reserved13(1); } },
			{ "Reserved14", [&] { (void)commands.Reserved14(1); } },
			{ "Reserved16", [&] { (void)commands.Reserved16(1); } },
			{ "Reserved17", [&] { (void)commands.Reserved17(1); } },
			{ "LosTestForAI", [&] { (void)commands.LosTestForAI(0, 0, 0, 1, 1, 1, -1, -1); } },
			{ "CallScriptedEvent with argument", [&] { (void)commands.CallScriptedEvent("OnStart", 3); } },
			{ "CallScriptedEvent", [&] { (void)commands.CallScriptedEvent("OnStart"); } },
			{ "CreateGameMode", [&] { (void)commands.CreateGameMode(); } },
			{ "GetStatsManager", [&] { (void)commands.GetStatsManager(); } },
			{ "GetServerOptions", [&] { (void)commands.GetServerOptions(); } },
			{ "ForceGameOver", [&] { commands.ForceGameOver(); } },
			{ "ReportMatchEnd", [&] { commands.ReportMatchEnd(); } },
			{ "SetMatchEndFlag", [&] { commands.SetMatchEndFlag(); } },
			{ "ReportToStatsTracking", [&] { commands.ReportToStatsTracking(); } },
			{ "Reserved114", [&] { commands.Reserved114(1); } },
		};
		for (const auto& order : orders)
		{
			// One game takes all the orders in turn, so a lasting change fails from the order that
			// made it onwards; the first name reported is the culprit.
			order.myCall();
			EXPECT_EQ(commands.IsServer(), serverFlag) << order.myName;
			EXPECT_FALSE(commands.GetExitFlag()) << order.myName;
			EXPECT_TRUE(game.myCalls.empty()) << order.myName;
		}
	}
}

TEST(PLCO_IGame, TheAdministratorPasswordMustMatchExactly)
{
	const struct
	{
		const char16_t* myGiven;
		const char16_t* myConfigured;
		bool myExpected;
	} cases[] = {
		{ u"Secret", u"Secret", true },
		{ u"secret", u"Secret", false },   // letter case counts
		{ u"Secre", u"Secret", false },    // a prefix is not enough
		{ u"Secrets", u"Secret", false },  // nor is a longer text
		{ u"", u"Secret", false },
		{ u"", u"", false },               // an empty password matches nothing
		{ u"x", u"", false },
		{ nullptr, u"Secret", false },
		{ u"Secret", nullptr, false },
	};
	for (const auto& c : cases)
	{
		// The message tells only null from given, as a narrow stream does not print char16_t text.
		EXPECT_EQ(PLCO_IGame::MatchesAdminPassword(c.myGiven, c.myConfigured), c.myExpected)
			<< (c.myGiven ? "given" : "null") << " / " << (c.myConfigured ? "configured" : "null");
	}
}
