// The server script host on a game of the harbor mission: raising events
// (the answers 0, 1 and 2, the general handler), its creation, and the end of
// a match through the game mode with and without a script that takes the win
// over, with the win log.
#include "TVNG_PythonServer.h"

#include "PLCO_Directory.h"
#include "PLG_GameTestSupport.h"
#include "QC_CommandLine.h"
#include "ScriptTestInterpreter.h"
#include "TVNG_GameMode.h"
#include "TVNG_PythonC.h"
#include "TestTempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
	// Every event the test scripts receive is added to the list "seen" of
	// the module tvn.
	const char locServerScript[] = R"(
import tvn
import tvn.game

def Seen(aText):
    tvn.seen.append(aText)

def OnInit():
    Seen("OnInit " + tvn.game.MAP_NAME)

def OnNumber(aValue):
    Seen("OnNumber %d" % aValue)
    return aValue

def OnNothing():
    return None

def OnText(aText, aValue):
    Seen("OnText %s %d" % (aText, aValue))
    return object()

def OnRaise():
    raise RuntimeError("refused")

NotCallable = 3
)";

	class TVNG_PythonServerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			for (u8 slot = 0; slot < 2; ++slot)
			{
				PLCO_RecordingPlayer& player = Join(slot);
				ASSERT_TRUE(myGame->PlayerJoinTeam(&player, slot + 1, false, false));
			}
			ASSERT_TRUE(TVNG_PythonC::RegisterModules());
			ScriptTest::Start();
			myNamespace = ScriptTest::NewNamespace();
			ASSERT_EQ(Run("import tvn\ntvn.seen = []\n"), "");
		}
		void TearDown() override
		{
			delete myHost;
			myHost = nullptr;
			Py_CLEAR(myNamespace);
			TVNO_PythonC::Shutdown();
			QC_CommandLine::Destroy();
			PLG_GameTest::TearDown();
		}

		std::string WriteScript(const char* aName, const std::string& aText)
		{
			const std::string path = myFolder.Path() + "/" + aName;
			std::ofstream(path, std::ios::binary) << aText;
			return path;
		}
		TVNG_PythonServer* MakeHost(const std::string& aText)
		{
			myHost = TVNG_PythonServer::Create(WriteScript("server.py", aText).c_str(), nullptr);
			return myHost;
		}
		std::string Run(const std::string& aCode) { return ScriptTest::Run(myNamespace, aCode); }
		std::string Seen() { return ScriptTest::Text(myNamespace, "'|'.join(tvn.seen)"); }
		s32 Count(const char* aCall) const
		{
			s32 count = 0;
			for (const auto& player : myPlayers)
				count += static_cast<s32>(std::count(player->myCalls.begin(), player->myCalls.end(), aCall));
			return count;
		}

		TestTempFolder myFolder;
		PyObject* myNamespace = nullptr;
		TVNG_PythonServer* myHost = nullptr;
	};

	TEST_F(TVNG_PythonServerTest, EventsAnswerWhetherAHandlerRanFailedOrWasMissing)
	{
		ASSERT_NE(MakeHost(locServerScript), nullptr) << myLog.Joined();
		EXPECT_EQ(TVNG_Python::ourInstance, myHost);
		EXPECT_EQ(Seen(), "OnInit Harbor Watch");
		EXPECT_FALSE(myHost->IsLoadedFromSave());
		myLog.Clear();

		EXPECT_EQ(myHost->CallScriptedEventArgs("OnNumber", "i", 7), TVNG_Python::CALL_RAN);
		EXPECT_EQ(myHost->CallScriptedEventArgs("OnNothing", ""), TVNG_Python::CALL_RAN);
		EXPECT_EQ(myHost->CallScriptedEventArgs("OnText", "si", "pier", 2), TVNG_Python::CALL_RAN);
		EXPECT_EQ(Seen(), "OnInit Harbor Watch|OnNumber 7|OnText pier 2");
		EXPECT_TRUE(myLog.Lines().empty()) << myLog.Joined();

		// No handler and no general handler: 0, and nothing is logged.
		EXPECT_EQ(myHost->CallScriptedEventArgs("OnMissing", "i", 1), TVNG_Python::CALL_NO_HANDLER);
		EXPECT_EQ(myHost->CallScriptedEventArgs("NotCallable", ""), TVNG_Python::CALL_NO_HANDLER);
		EXPECT_TRUE(myLog.Lines().empty()) << myLog.Joined();

		// A handler that raises: 1, reported with its message.
		EXPECT_EQ(myHost->CallScriptedEventArgs("OnRaise", ""), TVNG_Python::CALL_FAILED);
		EXPECT_TRUE(myLog.Contains("refused")) << myLog.Joined();
		myLog.Clear();

		// The general handler takes the events the module lacks.
		ASSERT_EQ(Run("def Handler(aName, anArgs):\n    tvn.seen.append('%s %r' % (aName, anArgs))\ntvn.ServerEventHandler = Handler\n"), "");
		EXPECT_EQ(myHost->CallScriptedEventArgs("OnMissing", "ii", 1, 2), TVNG_Python::CALL_RAN);
		EXPECT_EQ(myHost->CallScriptedEventArgs("OnNumber", "i", 3), TVNG_Python::CALL_RAN);
		EXPECT_EQ(Seen(), "OnInit Harbor Watch|OnNumber 7|OnText pier 2|OnMissing (1, 2)|OnNumber 3");

		// The plain calls look at the server module only and name a missing
		// function.
		EXPECT_EQ(myHost->CallScriptedEvent("OnNumber", 4), TVNG_Python::CALL_RAN);
		EXPECT_EQ(myHost->CallScriptedEvent("OnRaise"), TVNG_Python::CALL_FAILED);
		myLog.Clear();
		EXPECT_EQ(myHost->CallScriptedEvent("OnMissing"), TVNG_Python::CALL_NO_HANDLER);
		EXPECT_TRUE(myLog.Contains("No python function called OnMissing")) << myLog.Joined();
	}

	TEST_F(TVNG_PythonServerTest, AScriptThatDoesNotStartLeavesTheMatchWithoutHost)
	{
		const struct
		{
			const char* myName;
			std::string myScript;
		} cases[] = {
			{"OnInit raises", "def OnInit():\n    raise ValueError('no start')\n"},
			{"syntax error", "def OnInit(:\n"},
		};
		for (const auto& c : cases)
		{
			EXPECT_EQ(MakeHost(c.myScript), nullptr) << c.myName;
			EXPECT_EQ(TVNG_Python::ourInstance, nullptr) << c.myName;
		}
		EXPECT_EQ(TVNG_PythonServer::Create((myFolder.Path() + "/absent.py").c_str(), nullptr), nullptr);
		EXPECT_EQ(TVNG_Python::ourInstance, nullptr);
	}

	// GameOver raises OnGameWin once; a handler that runs takes the end
	// over (state 2, no TeamWins until the script's EndGame), one that fails
	// leaves the normal end to the mode.
	TEST_F(TVNG_PythonServerTest, TheWinGoesToTheScriptUnlessItsHandlerFails)
	{
		const char* oldDocuments = std::getenv("XDG_DOCUMENTS_DIR");
		const std::string keptDocuments = oldDocuments ? oldDocuments : "";
		ASSERT_EQ(setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1), 0);
		ASSERT_TRUE(QC_CommandLine::Parse("tvn -winlog"));
		const struct
		{
			const char* myName;
			const char* myHandler;
			s32 myStateAfterGameOver;
			s32 myTeamWinsAfterGameOver;
		} cases[] = {
			{"handled", "def OnGameWin(aTeam):\n    Seen('OnGameWin %d' % aTeam)\n", TVNG_GameMode::STATE_ENDING, 0},
			{"failed", "def OnGameWin(aTeam):\n    Seen('OnGameWin %d' % aTeam)\n    raise RuntimeError('lost')\n", TVNG_GameMode::STATE_OVER, 2},
		};
		myGame.reset();
		myPlayers.clear();
		for (const auto& c : cases)
		{
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			for (u8 slot = 0; slot < 2; ++slot)
				ASSERT_TRUE(myGame->PlayerJoinTeam(&Join(slot), slot + 1, false, false));
			ASSERT_EQ(Run("tvn.seen = []\n"), "");
			ASSERT_NE(MakeHost(std::string(locServerScript) + c.myHandler), nullptr) << c.myName << myLog.Joined();
			TVNG_GameMode& mode = *myGame->GetGameMode();
			myLog.Clear();
			mode.GameOver(TVNG_GameMode::WINNER_TEAM_2, TVNG_GameMode::REASON_RULES);
			mode.GameOver(TVNG_GameMode::WINNER_TEAM_2, TVNG_GameMode::REASON_RULES);
			EXPECT_EQ(Seen(), "OnInit Harbor Watch|OnGameWin 2") << c.myName;
			EXPECT_EQ(myLog.CountContaining("Game over. Winner: 1"), 1) << c.myName;
			EXPECT_EQ(mode.GetGameState(), c.myStateAfterGameOver) << c.myName;
			EXPECT_EQ(mode.GetWinner(), 2) << c.myName;
			EXPECT_EQ(Count("TeamWins"), c.myTeamWinsAfterGameOver) << c.myName;
			// The script's end: the players' part once more is harmless only
			// after a handled win; it is what a handling script calls.
			if (c.myStateAfterGameOver == TVNG_GameMode::STATE_ENDING)
			{
				ASSERT_EQ(Run("tvn.game.EndGame(2)\n"), "");
				EXPECT_EQ(mode.GetGameState(), TVNG_GameMode::STATE_OVER);
				EXPECT_EQ(Count("TeamWins"), 2);
				EXPECT_EQ(Count("SetScoreAtGameEnd"), 4);
			}
			delete myHost;
			myHost = nullptr;
			myGame.reset();
			myPlayers.clear();
		}

		if (oldDocuments)
			(void)setenv("XDG_DOCUMENTS_DIR", keptDocuments.c_str(), 1);
		else
			(void)unsetenv("XDG_DOCUMENTS_DIR");
		// In the product folder, or straight in the documents folder when the
		// test program set no product names.
		std::ifstream file(myFolder.Path() + "/" + PLCO_Directory::GetProductFolderName() + "/WinLog.txt", std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		const std::string log = text.str();
		// Two lines, each "[YYYYMMDD_HHhMMmSSs] Harbor Watch - NATO won." and CR LF.
		EXPECT_TRUE(std::regex_match(text.str(), std::regex("(" + std::string(R"(\[[0-9]{8}_[0-9]{2}h[0-9]{2}m[0-9]{2}s\] Harbor Watch - NATO won\.\r\n)") + "){2}"))) << text.str();
	}
}
