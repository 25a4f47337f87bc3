// The client script host: its start with the mission's client script, the
// answers of its events (a function answering None leaves nothing pending),
// the camera-sweep and camera-target callbacks, the host's calls through the
// view's link, and the plain events.
#include "TVNP_Python.h"

#include "LogCapture.h"
#include "PLP_ClientScriptLink.h"
#include "QC_CommandLine.h"
#include "ScriptTestInterpreter.h"
#include "TestTempFolder.h"

#include <fstream>

namespace
{
	// The functions each give one kind of answer: Answer echoes its argument, Nothing gives None,
	// Raise throws, and NotCallable is a name bound to a number. Nothing and Raise add no entry to
	// seen, so a test that calls them must check their results elsewhere.
	const char locClientScript[] = R"(
import tvn

seen = []

def OnInit():
    seen.append("OnInit")

def Answer(aValue):
    seen.append("Answer %r" % (aValue,))
    return aValue

def Nothing():
    return None

def Raise():
    raise RuntimeError("refused")

def Typed(aNumber, aFloat, aText, aFlag):
    seen.append("Typed %r %r %r %r" % (aNumber, aFloat, aText, aFlag))

def OnCameraAtTarget(x, y, z):
    seen.append("target %g %g %g" % (x, y, z))
    return 0

NotCallable = 3
)";

	class TVNP_PythonTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A failed assertion here leaves SetUp before the interpreter starts; the test body is
			// then skipped, but TearDown still runs, with myHost null.
			ASSERT_TRUE(TVNP_Python::RegisterModules());
			ScriptTest::StartWithGame();
		}
		void TearDown() override
		{
			// The host goes while the interpreter still runs, because it holds on to the client
			// module, a Python object.
			delete myHost;
			myHost = nullptr;
			TVNO_PythonC::Shutdown();
			QC_CommandLine::Destroy();
		}

		// The fixture owns the host; the returned pointer is the same as myHost and is null when
		// the start failed. A second call replaces the first host.
		TVNP_Python* MakeHost(const std::string& aText)
		{
			const std::string path = myFolder.Path() + "/client.py";
			// The temporary stream closes at the end of this statement, so the whole script is on
			// disk before Create reads it.
			std::ofstream(path, std::ios::binary) << aText;
			delete myHost;
			myHost = TVNP_Python::Create(path.c_str());
			return myHost;
		}
		// The client module's list "seen", joined by "|".
		std::string Seen()
		{
			// GetModule's reference is borrowed and not released here, while the three objects
			// made below are new references. Without a host the result is an empty string.
			PyObject* module = myHost ? myHost->GetModule() : nullptr;
			PyObject* seen = module ? PyObject_GetAttrString(module, "seen") : nullptr;
			PyObject* separator = PyUnicode_FromString("|");
			PyObject* joined = seen && separator ? PyUnicode_Join(separator, seen) : nullptr;
			// The UTF-8 buffer belongs to joined, so its text is copied before joined is released.
			std::string text = joined ? PyUnicode_AsUTF8(joined) : "";
			Py_XDECREF(joined);
			Py_XDECREF(separator);
			Py_XDECREF(seen);
			return text;
		}

		LogCapture myLog;
		TestTempFolder myFolder;
		TVNP_Python* myHost = nullptr;
	};

	TEST_F(TVNP_PythonTest, EventsAnswerTheFunctionsIntegerAndLeaveNothingPending)
	{
		ASSERT_NE(MakeHost(locClientScript), nullptr) << myLog.Lines().size();
		EXPECT_EQ(TVNP_Python::ourInstance, myHost);
		EXPECT_EQ(PLP_ClientScriptHost::ourHost, myHost);
		EXPECT_EQ(Seen(), "OnInit");

		const struct
		{
			const char* myName;
			const char* myFormat;
			// For the "N" format this is only a marker: -1 passes True and -2 passes False.
			s32 myValue;
			// 0 means there was nothing callable, 2 that the call raised or gave no integer;
			// otherwise it is the function's own integer.
			s32 myAnswer;
		} cases[] = {
			{"Answer", "i", 7, 7},
			{"Answer", "i", 1, 1},
			// True is the integer 1, False is none.
			{"Answer", "N", -1, 1},
			{"Answer", "N", -2, 2},
			{"Nothing", "", 0, 2},
			{"Raise", "", 0, 2},
			{"NotCallable", "", 0, 0},
			{"Missing", "", 0, 0},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.myName);
			s32 answer = 0;
			// The "N" format takes over the reference it is given, so Py_NewRef makes one for the
			// call to use up.
			if (c.myValue == -1)
				answer = TVNP_Python::CallScriptedEventArgs(myHost, c.myName, c.myFormat, Py_NewRef(Py_True));
			else if (c.myValue == -2)
				answer = TVNP_Python::CallScriptedEventArgs(myHost, c.myName, c.myFormat, Py_NewRef(Py_False));
			else if (c.myFormat[0])
				answer = TVNP_Python::CallScriptedEventArgs(myHost, c.myName, c.myFormat, c.myValue);
			else
				answer = TVNP_Python::CallScriptedEventArgs(myHost, c.myName, c.myFormat);
			EXPECT_EQ(answer, c.myAnswer);
			EXPECT_EQ(PyErr_Occurred(), nullptr);
		}
		// OnInit's None, False and None again are no integer answers.
		EXPECT_EQ(myHost->GetNonIntegerAnswers(), 3u);
		// Raise also answered 2, but it shows up here in the log and not in the count of
		// non-integer answers.
		EXPECT_EQ(myLog.CountContaining("refused"), 1);
		// No host: nothing is called.
		EXPECT_EQ(TVNP_Python::CallScriptedEventArgs(nullptr, "Answer", "i", 3), 0);

		// The general handler of tvn takes the events the module lacks.
		ASSERT_EQ(PyRun_SimpleString("import tvn, client\n"
									 "def Handler(aName, anArgs):\n"
									 "    client.seen.append('%s %r' % (aName, anArgs))\n"
									 "tvn.ClientEventHandler = Handler\n"),
			0);
		// The script has no OnUpdate, so the handler runs, and its None gives 2. Missing gave 0
		// above because no handler was set yet. The handler gets the arguments as a tuple, () here
		// and (1, 2) for OnOther.
		EXPECT_EQ(myHost->CallScriptedEventNoArgs("OnUpdate"), 2);
		EXPECT_EQ(TVNP_Python::CallScriptedEventArgs(myHost, "OnOther", "ii", 1, 2), 2);
		EXPECT_EQ(Seen(), "OnInit|Answer 7|Answer 1|Answer True|Answer False|OnUpdate ()|OnOther (1, 2)");
	}

	TEST_F(TVNP_PythonTest, OnInitAnsweringOneFailsTheStartAnyOtherAnswerStarts)
	{
		// Only the integer 1 stops the start; True equals 1 and stops it too, while 2 does not.
		const struct
		{
			const char* myAnswer;
			bool myStartedFlag;
		} cases[] = {
			{"1", false}, {"True", false}, {"None", true}, {"False", true}, {"0", true}, {"2", true},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.myAnswer);
			myLog.Clear();
			MakeHost(std::string("def OnInit():\n    return ") + c.myAnswer + "\n");
			EXPECT_EQ(myHost != nullptr, c.myStartedFlag);
			EXPECT_EQ(myLog.CountContaining("OnInit in client.py reported a fatal error!"), c.myStartedFlag ? 0 : 1);
			// After a failed start both pointers are null, so no half-started host stays
			// registered.
			EXPECT_EQ(TVNP_Python::ourInstance, myHost);
		}
		// A script without OnInit starts; one that does not run does not.
		EXPECT_NE(MakeHost("x = 1\n"), nullptr);
		EXPECT_EQ(MakeHost("def OnInit(:\n"), nullptr);
		EXPECT_EQ(PLP_ClientScriptHost::ourHost, nullptr);
	}

	TEST_F(TVNP_PythonTest, TheCameraSweepCountsAsStartedUnlessTheScriptAnswersZeroOrFails)
	{
		// A name bound to something not callable counts as started, without a log line, whereas a
		// missing name fails and is logged.
		const struct
		{
			const char* myScript;
			bool myAnswer;
			const char* myError;
		} cases[] = {
			{"def OnStartCameraSweepScript(aFlag):\n    return None\n", true, nullptr},
			{"def OnStartCameraSweepScript(aFlag):\n    return aFlag\n", true, nullptr},
			{"def OnStartCameraSweepScript(aFlag):\n    return 0\n", false, "Failed with call to OnStartCameraSweepScript()"},
			{"def OnStartCameraSweepScript(aFlag):\n    raise ValueError('no')\n", false, "Failed to call OnStartCameraSweepScript()"},
			{"OnStartCameraSweepScript = 3\n", true, nullptr},
			{"x = 1\n", false, "Please register an OnStartCameraSweepScript() Python client callback"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.myScript);
			ASSERT_NE(MakeHost(c.myScript), nullptr);
			// Lines logged during the host's start must not count, since the successful cases
			// expect an empty log.
			myLog.Clear();
			// Through the view's link, as the view calls it.
			PLP_ClientScriptLink link;
			EXPECT_EQ(link.CallSweep(true), c.myAnswer);
			EXPECT_EQ(PyErr_Occurred(), nullptr);
			if (c.myError)
				EXPECT_EQ(myLog.CountContaining(c.myError), 1);
			else
				EXPECT_TRUE(myLog.Lines().empty()) << myLog.Lines().front();
		}
	}

	TEST_F(TVNP_PythonTest, TheHostsCallsReachTheScriptWithTypedArgumentsAndPlainEventsNameMissingFunctions)
	{
		ASSERT_NE(MakeHost(locClientScript), nullptr);
		PLP_ClientScriptLink link;
		std::vector<PLP_ClientCommands::Argument> arguments(4);
		arguments[0].myType = PLP_ClientCommands::ARGUMENT_INT;
		arguments[0].myInt = 5;
		arguments[1].myType = PLP_ClientCommands::ARGUMENT_FLOAT;
		arguments[1].myFloat = 0.5;
		arguments[2].myType = PLP_ClientCommands::ARGUMENT_TEXT;
		arguments[2].myText = "pier";
		// A flag travels in myInt, and its type makes the script see True instead of 1.
		arguments[3].myType = PLP_ClientCommands::ARGUMENT_BOOL;
		arguments[3].myInt = 1;
		EXPECT_TRUE(link.CallHostFunction("Typed", arguments));
		EXPECT_FALSE(link.CallHostFunction("Raise", {}));
		EXPECT_FALSE(link.CallHostFunction("NotCallable", {}));
		// Py_None is no argument tuple and is refused; a null pointer stands for no arguments.
		EXPECT_FALSE(myHost->RunCommand("Nothing", Py_None));
		EXPECT_TRUE(myHost->RunCommand("Nothing", nullptr));
		// The link counts its three CallHostFunction calls, failed ones included; RunCommand goes
		// straight to the host and is not counted.
		EXPECT_EQ(link.GetCallCount(), 3u);

		// A plain event succeeds whenever its function runs through, whatever it answers, so None
		// is fine here.
		EXPECT_TRUE(link.CallEvent("Answer", 4));
		EXPECT_TRUE(link.CallEvent("Nothing"));
		myLog.Clear();
		EXPECT_FALSE(link.CallEvent("Missing"));
		EXPECT_EQ(myLog.CountContaining("No python function called Missing"), 1);
		EXPECT_FALSE(link.CallEvent("Raise"));
		EXPECT_EQ(myLog.CountContaining("PyObject_CallObject failed"), 1);

		// The script's function does run, as seen shows below, but its answer 0 is logged as a
		// failed call.
		myHost->OnCameraAtTarget(1.0f, 2.0f, 3.0f);
		EXPECT_EQ(myLog.CountContaining("failed with call to function"), 1);
		EXPECT_EQ(Seen(), "OnInit|Typed 5 0.5 'pier' True|Answer 4|target 1 2 3");
		EXPECT_EQ(PyErr_Occurred(), nullptr);

		// Without a host the link answers as a host without a script.
		delete myHost;
		// TearDown deletes myHost again, so it must be null by then.
		myHost = nullptr;
		EXPECT_EQ(PLP_ClientScriptHost::ourHost, nullptr);
		EXPECT_TRUE(link.CallHostFunction("Typed", arguments));
		EXPECT_TRUE(link.CallSweep(false));
		EXPECT_EQ(link.Update(), 0);
	}
}

namespace
{
	// "pydebugout console" (exactly) points the script's output at
	// tvn.player, whose write prints on the in-game console.
	TEST_F(TVNP_PythonTest, TheOutputGoesToTheConsoleOnlyWithPydebugoutConsole)
	{
		const struct
		{
			const char* myCommandLine;
			bool myRedirectedFlag;
		} cases[] = {
			{"tvn -pydebugout console", true},
			{"tvn -pydebugout Console", false},
			{"tvn", false},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.myCommandLine);
			QC_CommandLine::Destroy();
			// The command line is parsed before the host is made, because the redirection is
			// already expected once MakeHost returns.
			ASSERT_TRUE(QC_CommandLine::Parse(c.myCommandLine));
			ASSERT_NE(MakeHost("x = 1\n"), nullptr);
			// A module has a __name__, but an ordinary stream object has none; the lookup then
			// gives null and leaves an AttributeError, which is cleared below.
			PyObject* redirected = PyObject_GetAttrString(PySys_GetObject("stdout"), "__name__");
			const bool redirectedFlag = redirected && PyUnicode_Check(redirected) && std::string(PyUnicode_AsUTF8(redirected)) == "tvn.player";
			PyErr_Clear();
			Py_XDECREF(redirected);
			EXPECT_EQ(redirectedFlag, c.myRedirectedFlag);
			// The next case starts from the interpreter's own streams.
			ASSERT_EQ(PyRun_SimpleString("import sys\nsys.stdout = sys.__stdout__\nsys.stderr = sys.__stderr__\n"), 0);
		}
	}
}
