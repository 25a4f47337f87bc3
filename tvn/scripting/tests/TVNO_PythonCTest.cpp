// The interpreter's start-up, imports through the file layer, console, error
// reports and resets, run against the script fixtures (an archive and loose
// folders written by tools/fixtures/make_scripts.py).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNO_PythonC.h"
#include "qrw_file.h"

#include "LogCapture.h"
#include "QC_CommandLine.h"
#include "QF_File.h"
#include "QF_PackedFile.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The interpreter runs from the fixture folder with the script archive
	// mounted; the search path is "loose/python;./python;packed".
	class TVNO_PythonCTest : public ::testing::Test
	{
	protected:
		// Paths in the tests, such as "scripts.sdf" and "loose/python", are relative to this
		// folder, so it is held as a member for as long as the test runs.
		TVNO_PythonCTest() : myFolder(TVN_SCRIPT_FIXTURES) {}

		void SetUp() override
		{
			ASSERT_NE(QF_PackedFile::Mount("scripts.sdf", false), nullptr);
		}
		// Runs also after tests that never started the interpreter and after those that have
		// already shut it down, so Shutdown has to accept both. The interpreter goes before the
		// archive it imports from is unmounted.
		void TearDown() override
		{
			TVNO_PythonC::Shutdown();
			QF_PackedFile::Unmount("scripts.sdf");
			// Options such as -dev or -pythondebug that one test parsed must not reach the next
			// test.
			QC_CommandLine::Destroy();
		}

		// The prefix "loose/" becomes the entry "loose/python" and the script path
		// "packed/game.py" gives its folder "packed". With no folder path there is no entry
		// between "./python" and "packed".
		static bool Start()
		{
			return TVNO_PythonC::InitInterpreter(nullptr, "loose/", "packed/game.py");
		}

		// Runs script source; false when it failed (reported).
		static bool Run(const char* aSource)
		{
			// RunString writes into the text it is given, so the literal is copied into a buffer
			// of its own first.
			std::string text = aSource;
			return TVNO_PythonC::RunString(text.data());
		}

		// The value of a global of __main__ as text, for checks.
		static std::string Global(const char* aName)
		{
			// The module, its dictionary and the value are borrowed references; only the text made
			// by PyObject_Str is owned and released. A name that was never assigned gives
			// "<missing>", which differs from "None" for a global holding None.
			PyObject* value = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), aName);
			PyObject* text = value ? PyObject_Str(value) : nullptr;
			std::string result = text ? PyUnicode_AsUTF8(text) : "<missing>";
			Py_XDECREF(text);
			return result;
		}

		// The lines of the one error report logged, split at "\r\n" and "\n".
		std::vector<std::string> ReportLines() const
		{
			std::vector<std::string> lines;
			// An EXPECT, because ASSERT macros return without a value and cannot be used in a
			// function that returns one.
			EXPECT_EQ(myLog.CountContaining("Exception Type:"), 1) << myLog.Joined();
			for (const std::string& line : myLog.Lines())
			{
				if (line.find("Exception Type:") == std::string::npos)
					continue;
				std::string rest = line;
				// "a\r\nb\nc" adds "a" and "b" here and leaves "c" for the line after the loop.
				// The test at > 0 keeps a newline at the very start from reading the character
				// before it; such a newline adds an empty line.
				for (size_t at; (at = rest.find('\n')) != std::string::npos; rest.erase(0, at + 1))
					lines.push_back(rest.substr(0, at > 0 && rest[at - 1] == '\r' ? at - 1 : at));
				lines.push_back(rest);
			}
			return lines;
		}

		LogCapture myLog;
		QF_TestCurrentFolder myFolder;
	};

	// A METH_NOARGS function is still called with two arguments, the module and a null pointer, so
	// both parameters have to be there.
	PyObject* TestAnswer(PyObject*, PyObject*)
	{
		return PyLong_FromLong(42);
	}

	PyMethodDef ourTestMethods[] = {
		{"Answer", TestAnswer, METH_NOARGS, "The answer."},
		{nullptr, nullptr, 0, nullptr},
	};

	// Counts the runs of TestExec across interpreters, so a test that compares it sets it to 0
	// first.
	int ourExecCount = 0;
	// Stores the number of the current run in the module as EXECUTED, where a script can read it.
	// The result of PyModule_AddIntConstant, 0 or -1 with an error set, is just what an exec slot
	// has to return.
	int TestExec(PyObject* aModule)
	{
		++ourExecCount;
		return PyModule_AddIntConstant(aModule, "EXECUTED", ourExecCount);
	}

	// An exec slot keeps the filling of a module apart from its creation, which lets the same
	// module object be executed again.
	PyModuleDef_Slot ourTestSlots[] = {
		{Py_mod_exec, reinterpret_cast<void*>(TestExec)},
		{0, nullptr},
	};

	// The size 0 says that the module keeps no state of its own; definitions with slots may not
	// use a negative size. The definition is static because the import machinery keeps pointing to
	// it.
	PyModuleDef ourDeepModule = {
		PyModuleDef_HEAD_INIT, "tvn.test.deep", "A registered module below a parent without a definition.", 0,
		ourTestMethods, ourTestSlots, nullptr, nullptr, nullptr};
}

TEST_F(TVNO_PythonCTest, ImportsAPackageFromThePackedArchiveIgnoringCase)
{
	ASSERT_TRUE(Start());
	// Of the three search path entries the last one, "packed", supplies this package. The origin
	// is that entry joined with the package folder and its __init__.py, and helpers is reached as
	// an attribute of the package.
	ASSERT_TRUE(Run("import tools\n"
					"name = tools.NAME\n"
					"doubled = tools.helpers.Double(21)\n"
					"origin = tools.__spec__.origin\n"))
		<< myLog.Joined();
	EXPECT_EQ(Global("name"), "tools from the archive");
	EXPECT_EQ(Global("doubled"), "42");
	EXPECT_EQ(Global("origin"), "packed/tools/__init__.py");
}

TEST_F(TVNO_PythonCTest, ImportsLooseModulesAndPackagesFromTheSearchPathFolders)
{
	ASSERT_TRUE(Start());
	// The current folder also has a folder named "loose", but it is no search path entry itself,
	// so the name resolves to the module in "loose/python".
	ASSERT_TRUE(Run("import loose, loosepkg\n"
					"module = loose.WHERE\n"
					"package = loosepkg.WHERE\n"))
		<< myLog.Joined();
	EXPECT_EQ(Global("module"), "loose module");
	EXPECT_EQ(Global("package"), "loose package");
}

TEST_F(TVNO_PythonCTest, AMissingModuleIsAnImportErrorAndNoBytecodeIsWritten)
{
	ASSERT_TRUE(Start());
	// RunString reports the failed import and leaves no error pending, so the next script runs
	// normally.
	EXPECT_FALSE(Run("import nowhere_to_be_found\n"));
	EXPECT_EQ(myLog.CountContaining("ModuleNotFoundError"), 1) << myLog.Joined();
	EXPECT_TRUE(Run("import sys\nwrites = sys.dont_write_bytecode\n"));
	EXPECT_EQ(Global("writes"), "True");
	EXPECT_FALSE(QF_File::IsFolder("loose/python/__pycache__"));
}

TEST_F(TVNO_PythonCTest, PrintGoesToTheLogFramedBySeparatorLines)
{
	ASSERT_TRUE(Start());
	// Drops the start-up's lines, since the count below is exact.
	myLog.Clear();
	ASSERT_TRUE(Run("print('hi')\n"));
	const std::string separator = "Python stderr: //////////////////////////////";
	// One write for the text, one for the line end.
	ASSERT_EQ(myLog.Lines().size(), 6u) << myLog.Joined();
	// Each write logs a separator, its text and a separator again. print writes "hi" and then
	// "\n", which makes 2 * 3 = 6 lines, 4 of them separators, with the texts at 1 and 4.
	EXPECT_EQ(myLog.CountEndingWith(separator), 4);
	EXPECT_TRUE(myLog.Lines()[0].ends_with(separator));
	EXPECT_TRUE(myLog.Lines()[1].ends_with("Python stderr: hi"));
	EXPECT_TRUE(myLog.Lines()[2].ends_with(separator));
	EXPECT_TRUE(myLog.Lines()[4].ends_with("Python stderr: \n"));
}

TEST_F(TVNO_PythonCTest, TextIsUtf8WhateverTheLocale)
{
	ASSERT_TRUE(Start());
	// The doubled backslashes leave the escapes to Python, so the characters do not depend on the
	// encoding of the C++ source.
	ASSERT_TRUE(Run("import sys\n"
					"encoding = sys.getfilesystemencoding()\n"
					"print('Gr\\u00fc\\u00dfe')\n"));
	EXPECT_EQ(Global("encoding"), "utf-8");
	// The literal is split before the "e" because a hex escape takes in every hex digit that
	// follows; "\x9fe" would be one escape too large for a char.
	EXPECT_EQ(myLog.CountEndingWith("Python stderr: Gr\xc3\xbc\xc3\x9f" "e"), 1) << myLog.Joined();
}

TEST_F(TVNO_PythonCTest, AValueErrorIsReportedWithItsTypeMessageAndTwoLineTraceback)
{
	ASSERT_TRUE(Start());
	PyObject* g = TVNO_PythonC::GetModuleAttribute("b", "g");
	ASSERT_NE(g, nullptr) << myLog.Joined();
	myLog.Clear();
	// Called straight through the C API, so the error stays pending until CheckPyError takes it.
	EXPECT_EQ(PyObject_CallNoArgs(g), nullptr);
	Py_DECREF(g);
	// The result is true here and also in NoPendingErrorLogsNothing, so it does not tell whether
	// there was an error; the log does.
	EXPECT_TRUE(TVNO_PythonC::CheckPyError());
	EXPECT_FALSE(PyErr_Occurred());

	std::vector<std::string> lines = ReportLines();
	ASSERT_EQ(lines.size(), 7u) << myLog.Joined();
	EXPECT_TRUE(lines[0].ends_with("")) << lines[0];
	EXPECT_EQ(lines[1], "\tException Type:\t<class 'ValueError'>");
	EXPECT_EQ(lines[2], "\tException message:\tbad");
	EXPECT_EQ(lines[3], "\tTraceback( last call last ):");
	EXPECT_EQ(lines[4], "");
	EXPECT_EQ(lines[5], "         packed/b.py   10: g()");
	// The outer call comes first: g in b.py called f in a.py, where the error was raised. Paths
	// are right-aligned to 20 characters, here 9 spaces and 11 letters, and line numbers to 5.
	EXPECT_EQ(lines[6], "         packed/a.py    3: f()");
}

TEST_F(TVNO_PythonCTest, ALongTracebackKeepsItsOutermostCalls)
{
	ASSERT_TRUE(Start());
	PyObject* down = TVNO_PythonC::GetModuleAttribute("deep", "down");
	ASSERT_NE(down, nullptr) << myLog.Joined();
	myLog.Clear();
	// 200 nested calls give more rows than the traceback text can hold.
	EXPECT_EQ(PyObject_CallFunction(down, "i", 200), nullptr);
	Py_DECREF(down);
	TVNO_PythonC::CheckPyError();

	std::vector<std::string> lines = ReportLines();
	ASSERT_GT(lines.size(), 5u);
	std::string traceback;
	// The first five lines are the heading and an empty line. ReportLines took the newlines away,
	// so one is put back before each row to get the length of the text as it was built.
	for (size_t i = 5; i < lines.size(); ++i)
		traceback += "\n" + lines[i];
	// The text fills its buffer up to the terminating zero. What is cut off is the end, the
	// innermost calls, so the first row is still complete.
	EXPECT_EQ(traceback.size(), size_t(TVNO_PythonC::TRACEBACK_TEXT_SIZE - 1));
	EXPECT_EQ(lines[5], "      packed/deep.py    4: down()");
}

TEST_F(TVNO_PythonCTest, WithDevTheReportAlsoShowsInTheSeriousErrorBox)
{
	// Static, because the hook below is a lambda without captures and could not reach a local
	// string. It is cleared since it outlives the test.
	static std::string ourShown;
	ourShown.clear();
	QC_Debug::SetSeriousErrorBoxHook([](void*, const char*, const char* aText) { ourShown = aText; });
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -dev"));
	ASSERT_TRUE(Start());
	EXPECT_FALSE(Run("raise KeyError('shown')\n"));
	// The hook is global and would otherwise stay set for later tests.
	QC_Debug::SetSeriousErrorBoxHook(nullptr);
	EXPECT_NE(ourShown.find("\tException message:\t'shown'"), std::string::npos) << ourShown;
	// With -dev the message is logged twice, where a report without it is logged once.
	EXPECT_EQ(myLog.CountContaining("Exception message:\t'shown'"), 2) << myLog.Joined();
}

TEST_F(TVNO_PythonCTest, ShutdownReportsAPendingError)
{
	ASSERT_TRUE(Start());
	// Set directly instead of raised by a script, because RunString would have reported it at
	// once.
	PyErr_SetString(PyExc_RuntimeError, "left behind");
	TVNO_PythonC::Shutdown();
	EXPECT_FALSE(TVNO_PythonC::IsInitialized());
	EXPECT_EQ(myLog.CountContaining("Exception message:\tleft behind"), 1) << myLog.Joined();
}

TEST_F(TVNO_PythonCTest, NoPendingErrorLogsNothing)
{
	ASSERT_TRUE(Start());
	myLog.Clear();
	EXPECT_TRUE(TVNO_PythonC::CheckPyError());
	EXPECT_TRUE(myLog.Lines().empty()) << myLog.Joined();
}

TEST_F(TVNO_PythonCTest, RunStringEmptiesTheTextOnSuccessOnly)
{
	// An array and not a pointer to a literal, since RunString writes to it. The refused call
	// leaves it untouched, which the successful run of the same text below depends on.
	char text[] = "x = 1\n";
	EXPECT_FALSE(TVNO_PythonC::RunString(text)) << "the interpreter is not running yet";
	ASSERT_TRUE(Start());
	EXPECT_TRUE(TVNO_PythonC::RunString(text));
	EXPECT_EQ(text[0], 0);
	char broken[] = "x = (\n";
	EXPECT_FALSE(TVNO_PythonC::RunString(broken));
	// The failed source is kept whole, so a caller can tell from the first character whether the
	// text was used up.
	EXPECT_EQ(broken[0], 'x');
	EXPECT_EQ(myLog.CountContaining("SyntaxError"), 1) << myLog.Joined();
}

TEST_F(TVNO_PythonCTest, GetCallableAnswersOnlyCallableAttributesWithoutErrors)
{
	ASSERT_TRUE(Start());
	// One attribute for each outcome: a method, a value that cannot be called, and a property
	// whose lookup itself raises something other than AttributeError.
	ASSERT_TRUE(Run("class Handler:\n"
					"    value = 3\n"
					"    def OnEvent(self):\n"
					"        pass\n"
					"    @property\n"
					"    def broken(self):\n"
					"        raise RuntimeError('no')\n"
					"handler = Handler()\n"));
	// A borrowed reference that stays valid because the global in __main__ holds the object.
	PyObject* handler = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "handler");
	ASSERT_NE(handler, nullptr);
	myLog.Clear();

	PyObject* callable = TVNO_PythonC::GetCallable("OnEvent", handler);
	EXPECT_NE(callable, nullptr);
	Py_XDECREF(callable);
	EXPECT_EQ(TVNO_PythonC::GetCallable("value", handler), nullptr);
	EXPECT_EQ(TVNO_PythonC::GetCallable("missing", handler), nullptr);
	EXPECT_FALSE(PyErr_Occurred());
	EXPECT_TRUE(myLog.Lines().empty()) << myLog.Joined();

	// A missing name is an ordinary answer and stays silent, but an error raised by the script's
	// own code is logged. It is cleared as well, so the caller gets null with nothing pending
	// either way.
	EXPECT_EQ(TVNO_PythonC::GetCallable("broken", handler), nullptr);
	EXPECT_FALSE(PyErr_Occurred());
	EXPECT_EQ(myLog.CountContaining("RuntimeError"), 1) << myLog.Joined();
}

TEST_F(TVNO_PythonCTest, ModuleAttributesReportWhatTheirCallersExpect)
{
	ASSERT_TRUE(Start());
	myLog.Clear();
	// A module that cannot be imported is reported and cleared at once, unlike the missing
	// attribute below.
	EXPECT_EQ(TVNO_PythonC::GetModuleAttribute("no_such_module", "X"), nullptr);
	EXPECT_FALSE(PyErr_Occurred());
	EXPECT_EQ(myLog.CountContaining("ModuleNotFoundError"), 1);

	// A missing attribute stays pending for the caller to report.
	EXPECT_EQ(TVNO_PythonC::GetModuleAttribute("a", "missing"), nullptr);
	EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_AttributeError));
	PyErr_Clear();

	// ImportAttribute does the reporting itself: the same missing attribute is logged and nothing
	// stays pending.
	myLog.Clear();
	EXPECT_EQ(TVNO_PythonC::ImportAttribute("a", "missing"), nullptr);
	EXPECT_FALSE(PyErr_Occurred());
	EXPECT_EQ(myLog.CountContaining("AttributeError"), 1) << myLog.Joined();
	PyObject* f = TVNO_PythonC::ImportAttribute("a", "f");
	EXPECT_NE(f, nullptr);
	Py_XDECREF(f);
}

TEST_F(TVNO_PythonCTest, PositionsConvertBothWaysAndOtherObjectsAreRefused)
{
	ASSERT_TRUE(Start());
	// The three numbers are exact in binary, so the comparisons after the way there and back can
	// be exact too.
	PyObject* position = TVNO_PythonC::QC_Vector3f2PyPosition(1.5f, -2.0f, 3.25f);
	ASSERT_NE(position, nullptr);
	ASSERT_NE(position, Py_None) << myLog.Joined();
	f32 xyz[3] = {};
	// Answers 1 for success and 0 with an exception set, which is what a converter for the "O&"
	// format of PyArg_ParseTuple has to do.
	EXPECT_EQ(TVNO_PythonC::PyPosition2QC_Vector3f(position, xyz), 1);
	EXPECT_EQ(xyz[0], 1.5f);
	EXPECT_EQ(xyz[1], -2.0f);
	EXPECT_EQ(xyz[2], 3.25f);
	Py_DECREF(position);

	ASSERT_TRUE(Run("import position\nwhole = position.Position(1, 2, 3)\nplain = (1, 2, 3)\n"));
	PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
	EXPECT_EQ(TVNO_PythonC::PyPosition2QC_Vector3f(PyDict_GetItemString(globals, "whole"), xyz), 1);
	EXPECT_EQ(xyz[2], 3.0f);
	// A refused object leaves the argument parser a TypeError of its own.
	EXPECT_EQ(TVNO_PythonC::PyPosition2QC_Vector3f(PyDict_GetItemString(globals, "plain"), xyz), 0);
	EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_TypeError));
	PyErr_Clear();
}

TEST_F(TVNO_PythonCTest, APositionWithoutItsModuleIsNone)
{
	// Without a prefix the search path is "./python;elsewhere", where no position module is found.
	// The result is then a reference to None that the caller releases like a position, and no
	// error is left.
	ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, nullptr, "elsewhere/game.py"));
	PyObject* position = TVNO_PythonC::QC_Vector3f2PyPosition(1.0f, 2.0f, 3.0f);
	EXPECT_EQ(position, Py_None);
	Py_XDECREF(position);
	EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(TVNO_PythonCTest, RegisteredModulesJoinTheTreeAndAreEnteredAgainOnEveryStart)
{
	ASSERT_TRUE(TVNO_PythonC::RegisterModule(&ourDeepModule));
	// The first start then counts as run 1 and the second as run 2.
	ourExecCount = 0;
	ASSERT_TRUE(Start());
	ASSERT_TRUE(Run("import tvn.test.deep\n"
					"from tvn.test import deep\n"
					"import tvn\n"
					"answer = deep.Answer()\n"
					"units = tvn.MAX_UNITS\n"
					"trunk = tvn.__doc__\n"))
		<< myLog.Joined();
	EXPECT_EQ(Global("answer"), "42");
	EXPECT_EQ(Global("units"), "512");
	EXPECT_EQ(Global("trunk"), "The trunk of the Tvn data tree.");

	// A second start-up on the running interpreter enters the module again.
	ASSERT_TRUE(Start());
	// The name deep survives from the first script, since a second start keeps __main__. It is
	// still the object in sys.modules, so the module was executed again in place and not replaced.
	ASSERT_TRUE(Run("same = deep is __import__('sys').modules['tvn.test.deep']\nexecuted = deep.EXECUTED\n"));
	EXPECT_EQ(Global("same"), "True");
	EXPECT_EQ(Global("executed"), "2");
}

TEST_F(TVNO_PythonCTest, TheConsoleIsTheModuleTvnCommonOnceItExists)
{
	ASSERT_TRUE(Start());
	// If tvn.common already exists, made is False and so is before, and just the state after the
	// second start is tested. Otherwise an empty module is put in its place to show that the next
	// start picks it up as the console.
	ASSERT_TRUE(Run("import sys, types\n"
					"made = 'tvn.common' not in sys.modules\n"
					"if made:\n"
					"    sys.modules['tvn.common'] = types.ModuleType('tvn.common')\n"
					"common = sys.modules['tvn.common']\n"
					"before = made and (sys.stdout is common or sys.stderr is common)\n"));
	EXPECT_EQ(Global("before"), "False");
	ASSERT_TRUE(Start());
	ASSERT_TRUE(Run("after = sys.stdout is common and sys.stderr is common\n"));
	EXPECT_EQ(Global("after"), "True");
}

TEST_F(TVNO_PythonCTest, TheSearchPathComesFromTheFolderTheScriptAndThePrefix)
{
	struct Case
	{
		const char* myFolderPath;
		const char* myPrefix;
		const char* myScriptPath;
		const char* mySearchPath;
	};
	// The order is prefix, "./python", folder path, script folder. A null or empty prefix adds no
	// entry, while a script without a folder leaves an empty last one, "./python;". Entries are
	// lower-cased but keep their backslashes. "Game/Bin/tvn" loses its last part and gives
	// "game/bin"; "tvn" has no separator and stays whole.
	const Case cases[] = {
		{nullptr, "data/", "Scripts/Server/game.py", "data/python;./python;scripts/server"},
		{nullptr, nullptr, "Scripts\\Server\\game.py", "./python;scripts\\server"},
		{nullptr, "", "game.py", "./python;"},
		{"Game/Bin/tvn", nullptr, "Scripts/game.py", "./python;game/bin;scripts"},
		{"tvn", "data/", "Scripts/game.py", "data/python;./python;tvn;scripts"},
	};
	for (const Case& c : cases)
	{
		// There is no shutdown between the cases, so each call also shows that a start on a
		// running interpreter replaces the search path.
		ASSERT_TRUE(TVNO_PythonC::InitInterpreter(c.myFolderPath, c.myPrefix, c.myScriptPath));
		EXPECT_STREQ(qrw_getsearchpath(), c.mySearchPath) << c.myScriptPath;
	}
}

TEST_F(TVNO_PythonCTest, AssertionsRunOnlyWithPythonDebug)
{
	ASSERT_TRUE(Start());
	EXPECT_TRUE(Run("assert False\n"));
	// Without the option the assert statement was skipped. The interpreter is taken down so that
	// the next start is a full one that sees the new command line.
	TVNO_PythonC::Shutdown();

	ASSERT_TRUE(QC_CommandLine::Parse("tvn -pythondebug"));
	ASSERT_TRUE(Start());
	EXPECT_FALSE(Run("assert False\n"));
	EXPECT_EQ(myLog.CountContaining("AssertionError"), 1) << myLog.Joined();
}

TEST_F(TVNO_PythonCTest, ScriptExistsFindsFilesAndPackageFolders)
{
	// No interpreter is started here: the lookup needs just the file layer. It ignores case, a
	// leading ".\" and the kind of slash.
	EXPECT_TRUE(TVNO_PythonC::ScriptExists("packed/a.py"));
	EXPECT_TRUE(TVNO_PythonC::ScriptExists(".\\packed\\A.PY"));
	EXPECT_TRUE(TVNO_PythonC::ScriptExists("packed/tools"));
	EXPECT_TRUE(TVNO_PythonC::ScriptExists("loose/python/LoosePkg"));
	EXPECT_FALSE(TVNO_PythonC::ScriptExists("packed/missing.py"));
	// This folder exists, as LoosePkg lies in it, but a folder counts as a script only when it is
	// a package.
	EXPECT_FALSE(TVNO_PythonC::ScriptExists("loose/python"));
}
