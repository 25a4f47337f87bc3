// The remote script debugger over loopback, with an independent peer
// (tools/fixtures/debugger_peer.py): a peer with the token steps through a
// script at pdb's prompt; peers without it are closed before any script runs.
#include "QPY_DebugBridge.h"

#include "LogCapture.h"
#include "PLG_GameTestSupport.h"
#include "PythonReference.h"
#include "QC_CommandLine.h"
#include "QC_Registry.h"
#include "ScriptTestInterpreter.h"
#include "TVNG_PythonC.h"
#include "TVNG_PythonServer.h"
#include "TestTempFolder.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace
{
	// Stand-ins for the debugger's script modules, which are not part of the
	// game: Debian's pdb, and an updater that counts its calls.
	bool InstallDebuggerStandIns()
	{
		// RunString empties the text it ran.
		char setup[] = "import sys, pdb, types\n"
					   "sys.modules['pydb'] = pdb\n"
					   "updater = types.ModuleType('qpydbupdater')\n"
					   "exec('calls = []\\ndef update():\\n    calls.append(1)\\n', updater.__dict__)\n"
					   "sys.modules['qpydbupdater'] = updater\n";
		return TVNO_PythonC::RunString(setup);
	}

	// Points the settings file at a fresh folder while it lives.
	class DebuggerSettings
	{
	public:
		DebuggerSettings()
		{
			if (const char* old = std::getenv("XDG_CONFIG_HOME"))
				myOldConfigHome = old;
			setenv("XDG_CONFIG_HOME", myFolder.Path().c_str(), 1);
		}
		~DebuggerSettings()
		{
			if (myOldConfigHome.empty())
				unsetenv("XDG_CONFIG_HOME");
			else
				setenv("XDG_CONFIG_HOME", myOldConfigHome.c_str(), 1);
		}
		DebuggerSettings(const DebuggerSettings&) = delete;
		DebuggerSettings& operator=(const DebuggerSettings&) = delete;

		// Writes the debugger's token into the settings file.
		bool WriteToken(const char* aToken)
		{
			QC_Registry settings;
			return settings.SetKey(QPY_DebugBridge::SETTINGS_KEY, true) && settings.SetString(QPY_DebugBridge::TOKEN_VALUE, aToken);
		}

	private:
		TestTempFolder myFolder;
		std::string myOldConfigHome;
	};

	// Runs the peer and calls aPump until the peer has finished (the peer's
	// reads time out by themselves).
	template <typename Pump>
	PythonResult DriveDebuggerPeer(std::vector<std::string> anArguments, Pump aPump)
	{
		anArguments.insert(anArguments.begin(), std::to_string(QPY_DebugBridge::GetListenPort()));
		PythonResult peer;
		std::atomic<bool> doneFlag = false;
		std::thread peerThread([&] {
			peer = RunPythonReference("debugger_peer.py", anArguments);
			doneFlag = true;
		});
		while (!doneFlag)
			aPump();
		peerThread.join();
		// The peer has closed its socket; the last pump may have run just
		// before that, so pump until the bridge has read the end (a few
		// updates at most on loopback).
		for (int i = 0; i < 100 && QPY_DebugBridge::IsConnected(); ++i)
			aPump();
		return peer;
	}

	class QPY_DebugBridgeTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(mySettings.WriteToken("s3cret"));
			ScriptTest::Start();
			ASSERT_TRUE(InstallDebuggerStandIns());
			ASSERT_TRUE(QPY_DebugBridge::Listen(0));
			ASSERT_TRUE(QPY_DebugBridge::Install());
		}
		void TearDown() override
		{
			QPY_DebugBridge::Destroy();
			TVNO_PythonC::Shutdown();
		}

		DebuggerSettings mySettings;

		PythonResult Drive(const std::vector<std::string>& anArguments)
		{
			// Game time stands still meanwhile: the updater runs only under
			// the debugger.
			return DriveDebuggerPeer(anArguments, [] { QPY_DebugBridge::Update(0.0f); });
		}

		static long UpdaterCalls()
		{
			PyObject* calls = TVNO_PythonC::GetModuleAttribute("qpydbupdater", "calls");
			long count = calls ? long(PyList_Size(calls)) : -1;
			Py_XDECREF(calls);
			return count;
		}
	};

	// Twice: a debugger that went away is noticed and a new one is taken
	// later, with tracing started again.
	TEST_F(QPY_DebugBridgeTest, PeerWithTheTokenStepsThroughTheScriptAtThePrompt)
	{
		for (long session = 1; session <= 2; ++session)
		{
			PythonResult peer = Drive({"drive", "s3cret"});
			ASSERT_EQ(peer.myExitCode, 0) << peer.myOutput;
			// The first prompt, the command's answer and the next prompt, each
			// followed by the request for a command; then the start of tracing.
			const std::string& out = peer.myOutput;
			size_t firstPrompt = out.find("(Pdb)");
			ASSERT_NE(firstPrompt, std::string::npos) << out;
			EXPECT_EQ(out.find("'<QPY_DBG_CMD>'", firstPrompt), out.find('\n', firstPrompt) + 1) << out;
			size_t answer = out.find("'42\\n(Pdb) '", firstPrompt);
			ASSERT_NE(answer, std::string::npos) << out;
			size_t setTrace = out.find("'<QPY_DBG_CMD_SET_TRACE>'", answer);
			EXPECT_NE(setTrace, std::string::npos) << out;
			// The updater ran under the debugger; the pump saw the peer go.
			EXPECT_EQ(UpdaterCalls(), session);
			EXPECT_FALSE(QPY_DebugBridge::IsConnected());
		}
	}

	TEST_F(QPY_DebugBridgeTest, PeerWithoutTheTokenIsClosedBeforeAnyScriptRuns)
	{
		struct Case
		{
			const char* myName;
			std::vector<std::string> myArguments;
		};
		const Case cases[] = {
			{"wrong token", {"refused", "guess"}},
			{"token with more after it", {"refused", "s3cretX"}},
			{"closes without a token", {"refused"}},
		};
		for (const Case& c : cases)
		{
			LogCapture log;
			PythonResult peer = Drive(c.myArguments);
			EXPECT_EQ(peer.myExitCode, 0) << c.myName << ": " << peer.myOutput;
			EXPECT_EQ(peer.myOutput, "closed\n") << c.myName;
			EXPECT_FALSE(QPY_DebugBridge::IsConnected()) << c.myName;
			EXPECT_EQ(UpdaterCalls(), 0) << c.myName;
			EXPECT_NE(log.Joined().find("refused the connection from 127.0.0.1"), std::string::npos) << c.myName << log.Joined();
			EXPECT_EQ(log.Joined().find("s3cret"), std::string::npos) << c.myName;
		}
	}

	TEST_F(QPY_DebugBridgeTest, WithoutADebuggerTheScriptsReadContinue)
	{
		char check[] = "import sys\nline = sys.stdin.readline()\n";
		ASSERT_TRUE(TVNO_PythonC::RunString(check));
		PyObject* line = TVNO_PythonC::GetModuleAttribute("__main__", "line");
		ASSERT_NE(line, nullptr);
		EXPECT_STREQ(PyUnicode_AsUTF8(line), "continue\n");
		Py_DECREF(line);
	}

	// Only the settings file's token counts: one on the command line shows in
	// the process list.
	TEST(QPY_DebugBridge, DoesNotListenWithoutATokenInTheSettingsFile)
	{
		struct Case
		{
			const char* myName;
			const char* myCommandLine;
			const char* mySettingsToken; // null: no settings file
		};
		const Case cases[] = {
			{"no settings file", "tvn -pythondebugger", nullptr},
			{"a token on the command line only", "tvn -pythondebugger -pythondebuggertoken s3cret", nullptr},
			{"an empty token in the settings file", "tvn -pythondebugger", ""},
		};
		for (const Case& c : cases)
		{
			DebuggerSettings settings;
			if (c.mySettingsToken)
			{
				ASSERT_TRUE(settings.WriteToken(c.mySettingsToken)) << c.myName;
			}
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse(c.myCommandLine)) << c.myName;
			LogCapture log;
			EXPECT_FALSE(QPY_DebugBridge::Listen(0)) << c.myName;
			EXPECT_FALSE(QPY_DebugBridge::IsListening()) << c.myName;
			EXPECT_NE(log.Joined().find("needs a token"), std::string::npos) << c.myName;
			EXPECT_EQ(log.Joined().find("s3cret"), std::string::npos) << c.myName;
			QPY_DebugBridge::Destroy();
			QC_CommandLine::Destroy();
		}
	}

	// The game's own step pumps the debugger through the server script host:
	// nothing here calls the bridge's update.
	class QPY_DebugBridgeHostTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			ASSERT_TRUE(mySettings.WriteToken("s3cret"));
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			ASSERT_TRUE(TVNG_PythonC::RegisterModules());
			ScriptTest::Start();
			ASSERT_TRUE(InstallDebuggerStandIns());
			ASSERT_TRUE(QPY_DebugBridge::Listen(0));
			ASSERT_TRUE(QPY_DebugBridge::Install());
			const std::string script = myFolder.Path() + "/server.py";
			std::ofstream(script, std::ios::binary) << "def OnInit():\n    pass\n\ndef OnUpdate():\n    pass\n";
			myHost = TVNG_PythonServer::Create(script.c_str(), nullptr);
			ASSERT_NE(myHost, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			delete myHost;
			QPY_DebugBridge::Destroy();
			TVNO_PythonC::Shutdown();
			PLG_GameTest::TearDown();
		}

		DebuggerSettings mySettings;
		TestTempFolder myFolder;
		TVNG_PythonServer* myHost = nullptr;
	};

	TEST_F(QPY_DebugBridgeHostTest, TheGameStepLetsAPeerWithTheTokenReachThePrompt)
	{
		PythonResult peer = DriveDebuggerPeer({"drive", "s3cret"}, [this] { (void)Step(); });
		ASSERT_EQ(peer.myExitCode, 0) << peer.myOutput;
		const std::string& out = peer.myOutput;
		size_t answer = out.find("'42\\n(Pdb) '");
		ASSERT_NE(answer, std::string::npos) << out;
		EXPECT_NE(out.find("'<QPY_DBG_CMD_SET_TRACE>'", answer), std::string::npos) << out;
		EXPECT_FALSE(QPY_DebugBridge::IsConnected());
	}
}
