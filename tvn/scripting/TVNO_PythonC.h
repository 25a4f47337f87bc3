// TVNO_PythonC: the glue between the engine and its one embedded interpreter
// (CPython 3), shared by the server and client script hosts and by every
// script module: start-up and shutdown, the built-in script modules, the
// report of a pending script error, and the conversion of positions between
// the engine's three floats and the scripts' own Position class (class
// "Position" of the script module "position", game data outside the program,
// built from (x, y, z) and keeping them as its private x, y and z).
//
// Script modules are PyModuleDef definitions registered with RegisterModule
// before InitInterpreter (or while the interpreter runs). Their m_name may be
// dotted ("tvn.common.math"): each module goes into sys.modules and onto its
// parent as an attribute, a parent without a definition of its own being an
// empty module. InitInterpreter enters every registered definition on every
// call: a module of that name already in sys.modules is reused and gets the
// definition's functions, documentation and Py_mod_exec slots again; types
// and constants are added by the exec slots. The module "tvn" (the trunk of
// the tree, with MAX_UNITS) is built in. Once a module "tvn.common" exists,
// the interpreter's sys.stdout and sys.stderr are that module (its write()
// logs what scripts print); until then they are the port's console streams
// (qrw_file.h).
//
// Ownership: functions that return PyObject* return a new reference, or null;
// the caller releases it. Script errors never escape into the engine: they
// are reported (an error log line) and cleared, as each function says.
//
// Threads: main thread only, the thread that started the interpreter.
#pragma once

#include "QC_Types.h"

#include <cstdarg>

struct _object;
typedef struct _object PyObject;
struct PyModuleDef;

class TVNO_PythonC
{
public:
	enum : s32
	{
		MAX_UNITS = 512, // unit ids run from 0 to MAX_UNITS - 1
		EXCEPTION_TEXT_SIZE = 2048,
		TRACEBACK_TEXT_SIZE = 4096,
	};

	// Adds a script module definition (kept by pointer: it must outlive the
	// interpreter). While the interpreter runs the module is entered at once.
	// A definition already registered is ignored. False for a definition
	// without a name.
	static bool RegisterModule(PyModuleDef* aDefinition);

	// Sets the search path from the folder of aFolderPath (may be null), the
	// script path and aPrefix (may be null; see qrw_setsearchpath), starts the
	// interpreter unless it runs (optimised, so assertions are off, unless the
	// command line has "pythondebug"), then enters the script modules and
	// points the console at them. False, with an error line, when the
	// interpreter or its importer does not start.
	static bool InitInterpreter(const char* aFolderPath, const char* aPrefix, const char* aScriptPath);
	static bool IsInitialized();
	// When the interpreter runs: reports a pending error and shuts the
	// interpreter down. InitInterpreter may start it again.
	static void Shutdown();

	// Reports and clears a pending script error: one error line with the
	// exception's type, message and traceback (outermost call first), also
	// shown in the serious-error box with the command-line option "dev".
	// Always true; nothing happens when no error is pending.
	static bool CheckPyError();

	// Runs script source in the module __main__. On success the text is
	// emptied (its first character becomes the terminator) and the result is
	// true; a failure is reported and gives false, as does a stopped
	// interpreter.
	static bool RunString(char* aText);

	// A new Position(x, y, z); None (a new reference) when the module
	// "position" or its class is missing, and after a failed construction
	// (reported).
	static PyObject* QC_Vector3f2PyPosition(f32 anX, f32 aY, f32 aZ);
	// Converter of the argument parser's "O&" unit; aXyz points to f32[3].
	// Takes a Vector3 (or a type derived from it) and a Position: 1 when
	// converted, 0 with a TypeError pending otherwise.
	static int PyPosition2QC_Vector3f(PyObject* anObject, void* aXyz);

	// Imports the module and returns its attribute; a failed import or a
	// missing attribute is reported, and the result is null.
	static PyObject* ImportAttribute(const char* aModuleName, const char* anAttributeName);
	// Imports the module and returns its attribute, or null. Only a failed
	// import is reported; a missing attribute's error stays pending for the
	// caller.
	static PyObject* GetModuleAttribute(const char* aModuleName, const char* anAttributeName);
	// The attribute when it exists and is callable, else null: a missing
	// attribute is no error (cleared), other errors are reported, an
	// attribute that is not callable is passed over silently.
	static PyObject* GetCallable(const char* aName, PyObject* anObject);

	// True when the interpreter's file layer finds the script: the name
	// itself, or a package folder of that name.
	static bool ScriptExists(const char* aName);

	// The argument tuple of a script event: the values built with the
	// interpreter's value builder from "(" aFormat ")" (aFormat cut at 255
	// characters), a single value wrapped in a tuple. Null after a failure
	// was reported.
	static PyObject* BuildEventArguments(const char* aFormat, va_list someValues);

private:
	static bool PrivStart();
	static void PrivEnterModules();
	static bool PrivEnterModule(PyModuleDef* aDefinition);
	static PyObject* PrivGetModule(const char* aDottedName);
	static void PrivPointConsole();
	static void PrivFormatTraceback(PyObject* aTraceback, char* aText, u32 aSize);
};
