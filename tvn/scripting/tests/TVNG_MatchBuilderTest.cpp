// The match builder's game modes: a mode name that is none of the four
// built-in ones plays the scripted mode its entry of the mode list names, and
// the module and class given in the options take the place of every name.
#include "TVNG_MatchBuilder.h"

#include "PLG_GameTestSupport.h"
#include "ScriptTestInterpreter.h"
#include "TVNG_PythonGameMode.h"
#include "TestTempFolder.h"

namespace
{
	// The classes of the fixture's mode module; "Broken" lacks a method.
	const char locModeModule[] = R"(
import tvn.game

class Siege(tvn.game.GameModeBase):
    def Init(self): return True
    def StartGameTime(self): return True
    def Update(self): return 0
    def GetCurrentWinner(self): return 2
    def WasFlawlessVictory(self): return False
    def InitDeploymentZones(self): return True
    def OnPlayerJoinsTeam(self, aSlot, aTeam): return True
    def OnPlayerChangedTeam(self, aSlot, aTeam): return True
    def OnSetCommandPointOwner(self, aPoint, aTeam): return True

class Other(Siege):
    def GetCurrentWinner(self): return 1

class Broken(tvn.game.GameModeBase):
    def Init(self): return True
)";

	class TVNG_MatchBuilderTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			// The copy of the demo data gets two scripted modes and the
			// module of their classes before its data directory loads.
			std::string modes = TestTempFolder::Read("playstate/gamemodes.zadiv");
			const std::size_t end = modes.rfind('}');
			ASSERT_NE(end, std::string::npos);
			modes.insert(end, "\tGameMode Siege\n\t{\n\t\tmyPythonModule siege_mode\n\t\tmyPythonClass Siege\n\t}\n"
				"\tGameMode Breach\n\t{\n\t\tmyPythonModule siege_mode\n\t\tmyPythonClass Broken\n\t}\n");
			TestTempFolder::Write("playstate/gamemodes.zadiv", modes);
			TestTempFolder::Write("siege_mode.py", locModeModule);
			PLG_GameTest::SetUp();
			ASSERT_TRUE(TVNG_PythonC::RegisterModules());
			ASSERT_TRUE(TVNO_QPycbase::RegisterModules());
			ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, nullptr, "./"));
		}
		void TearDown() override
		{
			myBuilder.reset();
			TVNO_PythonC::Shutdown();
			PLG_GameTest::TearDown();
		}

		// A builder of a variant of the harbor whose hosted mode is aMode
		// (the variant of a name is written once).
		TVNG_MatchBuilder& Builder(const char* aMode)
		{
			std::string text = TestTempFolder::Read("maps/harbor/harbor.zadiv");
			const std::string stats = "myMissionStats\n\t{\n";
			const std::size_t at = text.find(stats);
			EXPECT_NE(at, std::string::npos);
			text.insert(at + stats.size(), std::string("\t\tmyGameMode ") + aMode + "\n");
			// A file of its own for each variant: one written again within
			// the second of its compiled form would not compile anew.
			const std::string name = std::string("maps/harbor/harbor_mode_") + aMode;
			TestTempFolder::Write(name + ".zadiv", text);
			myBuilder.reset();
			myBuilder = std::make_unique<TVNG_MatchBuilder>();
			EXPECT_TRUE(myBuilder->LoadMission((name + ".ice").c_str())) << myLog.Joined();
			return *myBuilder;
		}

		std::unique_ptr<TVNG_MatchBuilder> myBuilder;
	};

	TEST_F(TVNG_MatchBuilderTest, AModeNameOutsideTheBuiltInOnesPlaysTheScriptedModeItsEntryNames)
	{
		struct Case
		{
			const char* myMode;
			const char* myModule;
			const char* myClass;
			TVNG_MatchBuilder::Result myResult;
			// The script's winner, or -1 for a built-in mode.
			s32 myWinner;
		};
		const Case cases[] = {
			{ "Siege", "", "", TVNG_MatchBuilder::BUILT, 2 },
			{ "Assault", "", "", TVNG_MatchBuilder::BUILT, -1 },
			// The options' class plays whatever the mission names.
			{ "Assault", "siege_mode", "Other", TVNG_MatchBuilder::BUILT, 1 },
			// A class without all nine methods, or a name the mode list
			// lacks, fails the game's set-up.
			{ "Breach", "", "", TVNG_MatchBuilder::NO_GAME, -1 },
			{ "Unlisted", "", "", TVNG_MatchBuilder::NO_GAME, -1 },
		};
		for (const Case& c : cases)
		{
			SCOPED_TRACE(std::string(c.myMode) + " " + c.myClass);
			TVNG_MatchBuilder::Options options;
			options.myModeScriptModule = c.myModule;
			options.myModeScriptClass = c.myClass;
			ASSERT_EQ(Builder(c.myMode).BuildGame(options), c.myResult) << myLog.Joined();
			if (c.myResult != TVNG_MatchBuilder::BUILT)
				continue;
			TVNG_GameMode* mode = myBuilder->GetGame()->GetGameMode();
			auto* scripted = dynamic_cast<TVNG_PythonGameMode*>(mode);
			ASSERT_EQ(scripted != nullptr, c.myWinner >= 0);
			if (!scripted)
			{
				EXPECT_EQ(mode->myModeType, TVNO_GameMode::MODE_ASSAULT);
				continue;
			}
			EXPECT_EQ(scripted->GetCurrentWinner(), c.myWinner);
			// A scripted mode plays with the clock of Domination.
			EXPECT_EQ(scripted->myModeType, TVNO_GameMode::MODE_DOMINATION);
			EXPECT_FLOAT_EQ(scripted->myMaxGameLength, 900.0f);
		}
		EXPECT_TRUE(myLog.Contains("Failed to create python game mode. The given class Broken in module siege_mode is missing the mandatory >>StartGameTime<< method"))
			<< myLog.Joined();
	}
}
