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
	EXPECT_TRUE(commands.UseSpecialAbility(nullptr, 2, 7u));
	EXPECT_TRUE(commands.UseSpecialAbility(nullptr, 2, 7u, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0u));
	game.myResult = false;
	EXPECT_FALSE(commands.ExitGame(nullptr));
	EXPECT_EQ(game.myCalls,
		(std::vector<std::string>{ "AttackUnits", "UseSpecialAbility", "UseSpecialAbility", "ExitGame" }));
}

TEST(PLCO_IGame, OrdersWithADefaultAnswerItWithoutTheImplementation)
{
	PLCO_RecordingGame game(false);
	PLCO_IGame& commands = game;
	const struct
	{
		const char* myName;
		std::function<bool()> myCall;
		bool myExpected;
	} cases[] = {
		{ "IsNetworkClient", [&] { return commands.IsNetworkClient(); }, false },
		{ "Reserved13", [&] { return commands.Reserved13(1); }, true },
		{ "Reserved14", [&] { return commands.Reserved14(1); }, true },
		{ "Reserved16", [&] { return commands.Reserved16(1); }, true },
		{ "Reserved17", [&] { return commands.Reserved17(1); }, true },
		{ "LosTestForAI", [&] { return commands.LosTestForAI(0, 0, 0, 1, 1, 1, -1, -1); }, false },
		{ "CallScriptedEvent with argument", [&] { return commands.CallScriptedEvent("OnStart", 3); }, true },
		{ "CallScriptedEvent", [&] { return commands.CallScriptedEvent("OnStart"); }, true },
		{ "CreateGameMode", [&] { return commands.CreateGameMode(); }, true },
		{ "GetStatsManager is none", [&] { return commands.GetStatsManager() == nullptr; }, true },
		{ "GetServerOptions is none", [&] { return commands.GetServerOptions() == nullptr; }, true },
	};
	game.myResult = false;
	for (const auto& c : cases)
		EXPECT_EQ(c.myCall(), c.myExpected) << c.myName;
	commands.ForceGameOver();
	commands.ReportMatchEnd();
	commands.SetMatchEndFlag();
	commands.ReportToStatsTracking();
	commands.Reserved114(1);
	EXPECT_TRUE(game.myCalls.empty());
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
		EXPECT_EQ(PLCO_IGame::MatchesAdminPassword(c.myGiven, c.myConfigured), c.myExpected)
			<< (c.myGiven ? "given" : "null") << " / " << (c.myConfigured ? "configured" : "null");
	}
}
