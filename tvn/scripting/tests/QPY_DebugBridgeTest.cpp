// The remote script debugger over loopback, with an independent peer
// (tools/fixtures/debugger_peer.py): a peer with the token steps through a
// script at pdb's prompt; peers without it are closed before any script runs.
#include "QPY_DebugBridge.h"

#include "LogCapture.h"
#include "PythonReference.h"
#include "QC_CommandLine.h"
#include "ScriptTestInterpreter.h"

#include <atomic>
#include <string>
#include <thread>

namespace
{
	class QPY_DebugBridgeTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse("tvn -pythondebuggertoken s3cret"));
			ScriptTest::Start();
			// Stand-ins for the debugger's script modules, which are not part
			// of the game: Debian's pdb, and an updater that does nothing.
			char setup[] = "import sys, pdb, types\n"
						   "sys.modules['pydb'] = pdb\n"
						   "updater = types.ModuleType('qpydbupdater')\n"
						   "exec('calls = []\\ndef update():\\n    calls.append(1)\\n', updater.__dict__)\n"
						   "sys.modules['qpydbupdater'] = updater\n";
			ASSERT_TRUE(TVNO_PythonC::RunString(setup));
			ASSERT_TRUE(QPY_DebugBridge::Listen(0));
			ASSERT_TRUE(QPY_DebugBridge::Install());
		}
		void TearDown() override
		{
			QPY_DebugBridge::Destroy();
			TVNO_PythonC::Shutdown();
			QC_CommandLine::Destroy();
		}

		// Runs the peer and pumps the bridge until the peer has finished (the
		// peer's reads time out by themselves).
		PythonResult Drive(std::vector<std::string> anArguments)
		{
			anArguments.insert(anArguments.begin(), std::to_string(QPY_DebugBridge::GetListenPort()));
			PythonResult peer;
			std::atomic<bool> doneFlag = false;
			std::thread peerThread([&] {
				peer = RunPythonReference("debugger_peer.py", anArguments);
				doneFlag = true;
			});
			// Game time stands still meanwhile: the updater runs only under
			// the debugger.
			while (!doneFlag)
				QPY_DebugBridge::Update(0.0f);
			peerThread.join();
			// The peer has closed its socket; the last pump may have run just
			// before that, so pump until the bridge has read the end (a few
			// updates at most on loopback).
			for (int i = 0; i < 100 && QPY_DebugBridge::IsConnected(); ++i)
				QPY_DebugBridge::Update(0.0f);
			return peer;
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

	TEST(QPY_DebugBridge, DoesNotListenWithoutAToken)
	{
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse("tvn -pythondebugger"));
		LogCapture log;
		EXPECT_FALSE(QPY_DebugBridge::Listen(0));
		EXPECT_FALSE(QPY_DebugBridge::IsListening());
		EXPECT_NE(log.Joined().find("needs a token"), std::string::npos);
		QC_CommandLine::Destroy();
	}
}
