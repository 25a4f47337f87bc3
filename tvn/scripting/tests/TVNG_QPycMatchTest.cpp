// The match query and settings functions of tvn.game: the difficulty as
// scripts read it, the game clock's time scale, the mission's name and
// placed instances, the weather and the score factor, and the queries that
// need a loaded game.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "QI_Time.h"

namespace
{
	// SetUp starts an ordinary game that is not single-player. Tests that need another state
	// change it themselves: StartGame(true) for single-player, or a reset of myGame to ask the
	// functions without a game.
	class TVNG_QPycMatchTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			ASSERT_TRUE(StartGame()) << myLog.Joined();
		}
	};

	TEST_F(TVNG_QPycMatchTest, TheMatchQueriesAnswerFromTheGameAndItsSettings)
	{
		// Pairs of the stored level and the level a script reads. Levels 0 to 2 pass unchanged and
		// 3 is reported as 2.
		const s32 levels[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}};
		for (const s32* level : levels)
		{
			mySettings.myDifficultyLevel = level[0];
			EXPECT_EQ(Text("GetDifficultyLevel()"), std::to_string(level[1])) << level[0];
		}
		mySettings.myMaxPlayers = 6;
		const TVNG_ScriptCase cases[] = {
			{"GetMaxNumPlayers(), IsSinglePlayer(), IsLoadedGame(), IsConsoleVersion(), IsLumenkit()", "(6, False, False, False, False)"},
			{"ThrowEvent('OnX'), ThrowEventToPlayer(1, 'OnX')", "(True, None)"},
			{"GetMaxNumPlayers(1)", "TypeError: tvn.game.GetMaxNumPlayers() takes no arguments (1 given)"},
			{"GetMapName()", "Harbor Watch"},
			{"GetInstance('noSuchThing')", "Exception: No instance type id [noSuchThing]."},
			{"type(GetInstance('pierSouth')).__name__", "Ice"},
			{"DebugMessage('%s%n')", "True"},
		};
		ExpectCases(cases);
		// The text is logged exactly as given. Were it used as a format string, %s and %n would
		// read arguments that were never passed.
		EXPECT_TRUE(myLog.Contains("Python debug: %s%n"));

		ASSERT_EQ(Run("class G: pass\ng = G()\nGetGameData(g)\n"
					  "class I:\n    def __init__(self, aName): self._Instance__name = aName\n"
					  "pier = I('pierSouth')\nGetInstanceData(pier)\n"),
			"");
		EXPECT_EQ(Text("g._Game__isSinglePlayer"), "False");
		EXPECT_EQ(Text("pier._Instance__radius, pier._Instance__type"), "(0.0, 'pier')");
		EXPECT_EQ(Text("GetInstanceData(I('nowhere'))"), "UnknownInstanceException: Found no iceInstance named 'nowhere'");
	}

	TEST_F(TVNG_QPycMatchTest, TheWeatherAndTheScoreFactorAreSetOnTheGame)
	{
		// Drops what starting the game recorded, so the counts below cover only this test's calls.
		ClearLines();
		EXPECT_EQ(Text("SetWeather('seaFog'), SetWeather('monsoon'), SetWeather('')"), "(True, False, False)");
		EXPECT_STREQ(myGame->GetWeather().GetCurrentWeather(), "seaFog");
		// One call per player although several weathers were asked for: a refused name is not sent
		// to anyone.
		for (u32 slot = 0; slot < 3; ++slot)
			EXPECT_EQ(Player(slot).Count("SetWeatherEffect("), 1) << slot;

		const TVNG_ScriptCase cases[] = {
			{"SetUnitScoreToTAMultiplier(-0.5)", "Exception: tvng.TVNG_SetUnitScoreToTAMultiplier: factor shoud be >= 0.0."},
			{"SetUnitScoreToTAMultiplier(2.5)", "True"},
		};
		ExpectCases(cases);
		EXPECT_FLOAT_EQ(myGame->GetUnitScoreToTAMultiplier(), 2.5f);
		// Without a game the two setters differ: the score factor raises, while SetWeather answers
		// False.
		myGame.reset();
		EXPECT_EQ(Text("SetUnitScoreToTAMultiplier(1.0)"), "Exception: tvng.TVNG_SetUnitScoreToTAMultiplier: No game loaded.");
		EXPECT_EQ(Text("SetWeather('seaFog')"), "False");
	}

	TEST_F(TVNG_QPycMatchTest, AllUnitsAreHeldStillByTheScriptOnlyInASinglePlayerGame)
	{
		// Answers True although nothing is disabled, so a script cannot tell from the result that
		// the game is not single-player.
		EXPECT_EQ(Text("DisableAllUnits(1)"), "True");
		EXPECT_FALSE(myGame->AreAllUnitsDisabled());

		ASSERT_TRUE(StartGame(true)) << myLog.Joined();
		// Any integer but 0 should count as on; 2 is used here to show that the value need not be
		// 1.
		EXPECT_EQ(Text("DisableAllUnits(2)"), "True");
		EXPECT_TRUE(myGame->AreAllUnitsDisabled());
		EXPECT_EQ(Text("DisableAllUnits(0)"), "True");
		EXPECT_FALSE(myGame->AreAllUnitsDisabled());
		EXPECT_EQ(Text("DisableAllUnits('on')"), "TypeError: 'str' object cannot be interpreted as an integer");
	}

	TEST_F(TVNG_QPycMatchTest, TheTimeScaleIsClampedAndNeedsARunningGame)
	{
		// Read before Create, since afterwards an instance exists in either case. It lets the test
		// destroy the clock only if the test made it.
		const bool createdFlag = !QI_Time::GetInstance();
		ASSERT_TRUE(QI_Time::Create());
		QI_Time& clock = *QI_Time::GetInstance();
		// Pairs of the scale asked for and the scale set, clamped to the range 0 to 1: 2.5 becomes
		// 1 and -1 becomes 0. The last row leaves 0.25 behind for the check without a game.
		const f32 scales[][2] = {{2.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
		for (const f32* scale : scales)
		{
			ASSERT_EQ(Text("SetSlowMo(" + std::to_string(scale[0]) + ")"), "True");
			EXPECT_FLOAT_EQ(clock.myTimeScale, scale[1]) << scale[0];
		}
		myGame.reset();
		// Still answers True, but the scale stays at the 0.25 of the last row and does not become
		// 0.5.
		EXPECT_EQ(Text("SetSlowMo(0.5)"), "True");
		EXPECT_FLOAT_EQ(clock.myTimeScale, 0.25f);
		// A clock that existed before outlives this test, so normal speed is restored for whatever
		// runs next.
		clock.myTimeScale = 1.0f;
		if (createdFlag)
			QI_Time::Destroy();

		const TVNG_ScriptCase noGame[] = {
			{"IsSinglePlayer()", "False"},
			{"GetDifficultyLevel()", "Exception: tvng.TVNG_GetDifficultyLevel: No game loaded."},
			{"GetMaxNumPlayers()", "Exception: tvng.TVNG_GetMaxNumPlayers: No game loaded."},
			{"GetGameData(object())", "Exception: tvng.TVNG_GetGameData: No game loaded."},
			{"GetMapName()", ""},
		};
		ExpectCases(noGame);
	}
}
