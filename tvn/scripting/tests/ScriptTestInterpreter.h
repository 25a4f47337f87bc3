// The interpreter of the common modules' tests: started for each test with the
// common modules, and helpers that run script text in a namespace that sees
// tvn.common and tvn.common.math.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNG_PythonC.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"

#include <gtest/gtest.h>

#include <string>

namespace ScriptTest
{
	// Starts the interpreter through the engine's start-up with the common
	// modules registered.
	inline void Start()
	{
		ASSERT_TRUE(TVNO_QPycbase::RegisterModules());
		ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, nullptr, "python/"));
	}

	// Start with the game module tvn.game registered too.
	inline void StartWithGame()
	{
		ASSERT_TRUE(TVNG_PythonC::RegisterModules());
		Start();
	}

	// A fresh namespace with every name of tvn.common.math and tvn.common.
	inline PyObject* NewNamespace()
	{
		PyObject* globals = PyDict_New();
		PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
		PyObject* result = PyRun_String("from tvn.common.math import *\nfrom tvn.common import *\n", Py_file_input, globals, globals);
		EXPECT_NE(result, nullptr);
		if (!result)
			PyErr_Print();
		Py_XDECREF(result);
		return globals;
	}

	// A namespace as NewNamespace with check(flag), which raises
	// AssertionError("check failed") for a false flag: the interpreter runs
	// with assertions off.
	inline PyObject* NewCheckingNamespace()
	{
		PyObject* globals = NewNamespace();
		PyObject* result = PyRun_String("def check(flag):\n    if not flag:\n        raise AssertionError('check failed')\n", Py_file_input, globals, globals);
		EXPECT_NE(result, nullptr);
		Py_XDECREF(result);
		return globals;
	}

	// The text of a pending exception as "Type: message", cleared; "" when
	// none is pending.
	inline std::string TakeError()
	{
		if (!PyErr_Occurred())
			return "";
		PyObject* type;
		PyObject* value;
		PyObject* traceback;
		PyErr_Fetch(&type, &value, &traceback);
		PyErr_NormalizeException(&type, &value, &traceback);
		std::string text = reinterpret_cast<PyTypeObject*>(type)->tp_name;
		PyObject* message = value ? PyObject_Str(value) : nullptr;
		if (message)
			text += std::string(": ") + PyUnicode_AsUTF8(message);
		Py_XDECREF(message);
		Py_XDECREF(type);
		Py_XDECREF(value);
		Py_XDECREF(traceback);
		return text;
	}

	// Runs aCode in aNamespace; the error text, or "" when it ran.
	inline std::string Run(PyObject* aNamespace, const std::string& aCode)
	{
		PyObject* result = PyRun_String(aCode.c_str(), Py_file_input, aNamespace, aNamespace);
		Py_XDECREF(result);
		return result ? "" : TakeError();
	}

	// Enters a module aName made of aSource (run in the module's own
	// namespace) into sys.modules, so that the engine finds its classes by
	// module and class name; the error text, or "" when it ran.
	inline std::string DefineModule(const char* aName, const char* aSource)
	{
		PyObject* module = PyImport_AddModule(aName);
		if (!module)
			return TakeError();
		PyObject* globals = PyModule_GetDict(module);
		if (!PyDict_GetItemString(globals, "__builtins__"))
			PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
		return Run(globals, aSource);
	}

	// str() of the expression's value, or the error text.
	inline std::string Text(PyObject* aNamespace, const std::string& anExpression)
	{
		PyObject* result = PyRun_String(anExpression.c_str(), Py_eval_input, aNamespace, aNamespace);
		if (!result)
			return TakeError();
		PyObject* text = PyObject_Str(result);
		std::string out = text ? PyUnicode_AsUTF8(text) : TakeError();
		Py_XDECREF(text);
		Py_DECREF(result);
		return out;
	}

	// A fixture with the interpreter started, and shut down, for each test.
	class Fixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Start();
			myNamespace = NewNamespace();
		}
		void TearDown() override
		{
			Py_CLEAR(myNamespace);
			TVNO_PythonC::Shutdown();
		}

		std::string Run(const std::string& aCode) { return ScriptTest::Run(myNamespace, aCode); }
		std::string Text(const std::string& anExpression) { return ScriptTest::Text(myNamespace, anExpression); }

		PyObject* myNamespace = nullptr;
	};
}
