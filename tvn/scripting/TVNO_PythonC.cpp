/*
 * Runs the embedded CPython interpreter: starts and stops it, enters native modules into it,
 * converts positions, finds script attributes and turns Python exceptions into log reports.
 * InitInterpreter sets the search path, starts the interpreter if none is running, enters the
 * modules and then redirects the console; the last step looks up one of the modules just entered.
 * The list of registered definitions is shared state that outlives Shutdown, so a restarted
 * interpreter receives the same modules again. Most helpers own the references they take and pass
 * a pending error to CheckPyError, which logs and clears it.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNO_PythonC.h"

#include "TVNO_QPycbase.h"

#include "qrw_file.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_StaticString.h"
#include "QC_Str.h"
#include "QPY_DebugBridge.h"

#include <cstdio>
#include <cstring>

namespace
{
	// Longest "<folder of the folder path>;<script path>" handed to the port.
	constexpr u32 SEARCH_PATH_SOURCE_SIZE = 1024;
	// Holds the two texts of up to 255 characters, the traceback of up to 4096 and the labels:
	// 4606 characters plus fewer than 100.
	constexpr u32 REPORT_SIZE = 5120;

	// A function static is built on the first call, so a registration made during static
	// initialisation already finds the list.
	QC_GrowingArray<PyModuleDef*>& Registered()
	{
		static QC_GrowingArray<PyModuleDef*> ourRegistered;
		if (ourRegistered.Capacity() == 0)
			ourRegistered.Init(16);
		return ourRegistered;
	}

	// Runs as the trunk's exec slot, from PyModule_ExecDef; 0 means success, -1 leaves the error
	// pending.
	int EnterTrunk(PyObject* aModule)
	{
		return PyModule_AddIntConstant(aModule, "MAX_UNITS", TVNO_PythonC::MAX_UNITS);
	}

	PyModuleDef_Slot ourTrunkSlots[] = {
		{Py_mod_exec, reinterpret_cast<void*>(EnterTrunk)},
		{0, nullptr},
	};

	// Not part of the registered list: PrivEnterModules enters it by itself, ahead of the others.
	PyModuleDef ourTrunkModule = {
		PyModuleDef_HEAD_INIT, "tvn", "The trunk of the Tvn data tree.", 0, nullptr, ourTrunkSlots, nullptr, nullptr, nullptr};

	// The text form of an exception part, or aFallback when it has none.
	void DescribeObject(PyObject* anObject, const char* aFallback, char (&aText)[TVNO_PythonC::EXCEPTION_TEXT_SIZE])
	{
		// The str() of an exception runs script code and can raise in turn; that second error is
		// dropped in favour of the fallback.
		PyObject* text = anObject ? PyObject_Str(anObject) : nullptr;
		const char* utf8 = text && PyUnicode_Check(text) ? PyUnicode_AsUTF8(text) : nullptr;
		if (!utf8)
			PyErr_Clear();
		// The UTF-8 buffer belongs to the string object, so it is copied before the reference is
		// released.
		std::snprintf(aText, sizeof(aText), "%s", utf8 ? utf8 : aFallback);
		Py_XDECREF(text);
	}

	// The UTF-8 text of an attribute that is a string, or "?" (no error left).
	void AttributeText(PyObject* anObject, const char* aName, char* aText, u32 aSize)
	{
		PyObject* value = PyObject_GetAttrString(anObject, aName);
		const char* utf8 = value && PyUnicode_Check(value) ? PyUnicode_AsUTF8(value) : nullptr;
		if (!utf8)
			PyErr_Clear();
		std::snprintf(aText, aSize, "%s", utf8 ? utf8 : "?");
		Py_XDECREF(value);
	}

	// Takes the pending exception (type, normalised value, traceback: new
	// references, each may be null) and clears it.
	void FetchError(PyObject*& aType, PyObject*& aValue, PyObject*& aTraceback)
	{
#if PY_VERSION_HEX >= 0x030C0000
		// From 3.12 on only the exception instance is stored, already normalised; type and
		// traceback are derived from it.
		aValue = PyErr_GetRaisedException();
		aType = aValue ? Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(aValue))) : nullptr;
		aTraceback = aValue ? PyException_GetTraceback(aValue) : nullptr;
#else
		// Older interpreters may hold a bare type with a plain argument; normalising makes the
		// value a real instance.
		PyErr_Fetch(&aType, &aValue, &aTraceback);
		PyErr_NormalizeException(&aType, &aValue, &aTraceback);
#endif
	}

	// The class Position of the script module "position", or null (no error
	// left pending).
	PyObject* PositionClass()
	{
		// Looked up on every call instead of cached, so no class pointer survives an interpreter
		// restart.
		PyObject* module = PyImport_ImportModule("position");
		PyObject* positionClass = module ? PyObject_GetAttrString(module, "Position") : nullptr;
		Py_XDECREF(module);
		if (!positionClass)
			PyErr_Clear();
		return positionClass;
	}

	// Reads a float attribute; false (error pending) when it is missing or
	// no number.
	bool locReadFloatAttribute(PyObject* anObject, const char* aName, f32& aValue)
	{
		PyObject* attribute = PyObject_GetAttrString(anObject, aName);
		double value = attribute ? PyFloat_AsDouble(attribute) : -1.0;
		Py_XDECREF(attribute);
		// -1.0 is both a legal coordinate and the failure mark of PyFloat_AsDouble; only a pending
		// error tells them apart. An attribute of -1.0 is therefore accepted. Call this with no
		// error pending.
		if (value == -1.0 && PyErr_Occurred())
			return false;
		aValue = f32(value);
		return true;
	}
}

// Stores the pointer, not a copy, so the definition has to outlive every interpreter start. Before
// the first start it is only listed; with a running interpreter it is entered at once.
bool TVNO_PythonC::RegisterModule(PyModuleDef* aDefinition)
{
	if (!aDefinition || !aDefinition->m_name || !aDefinition->m_name[0])
	{
		QC_ERROR("A script module without a name cannot be registered");
		return false;
	}
	QC_GrowingArray<PyModuleDef*>& registered = Registered();
	for (PyModuleDef* definition : registered)
	{
		// A second registration of the same definition succeeds without entering the module again.
		if (definition == aDefinition)
			return true;
	}
	if (!registered.Add(aDefinition))
		return false;
	// A failed entry is logged but the definition stays listed, so the next start tries it again.
	if (IsInitialized() && !PrivEnterModule(aDefinition))
		CheckPyError();
	return true;
}

bool TVNO_PythonC::InitInterpreter(const char* aFolderPath, const char* aPrefix, const char* aScriptPath)
{
	const char* scriptPath = aScriptPath ? aScriptPath : "";
	char source[SEARCH_PATH_SOURCE_SIZE];
	if (aFolderPath)
	{
		// Only the part before the last slash is kept: "data/game.cfg" with the script path
		// "scripts" gives "data;scripts". Without a slash the whole text counts as the folder.
		const char* slash = std::strrchr(aFolderPath, '/');
		s32 folderLength = slash ? s32(slash - aFolderPath) : s32(std::strlen(aFolderPath));
		std::snprintf(source, sizeof(source), "%.*s;%s", folderLength, aFolderPath, scriptPath);
	}
	else
	{
		std::snprintf(source, sizeof(source), "%s", scriptPath);
	}
	qrw_setsearchpath(source, aPrefix);

	// The common modules (base, tvn.common, tvn.common.math) are part of
	// every interpreter the game starts.
	if (!TVNO_QPycbase::RegisterModules())
		return false;
	// A running interpreter is kept; the steps below then enter the modules into it again.
	if (!IsInitialized() && !PrivStart())
		return false;
	PrivEnterModules();
	PrivPointConsole();
	// The remote debugger: listening once per process, its console put in
	// place again on every start-up (a reset drops the module).
	if (QC_CommandLine::IsPresent("pythondebugger"))
	{
		// Asked again after Listen, because listening can fail; the interpreter start still
		// succeeds then.
		if (!QPY_DebugBridge::IsListening())
			QPY_DebugBridge::Listen();
		if (QPY_DebugBridge::IsListening())
			QPY_DebugBridge::Install();
	}
	return true;
}

bool TVNO_PythonC::IsInitialized()
{
	return Py_IsInitialized() != 0;
}

void TVNO_PythonC::Shutdown()
{
	if (!IsInitialized())
		return;
	// A pending error is reported now, since finalising discards the interpreter state that holds
	// it.
	CheckPyError();
	if (Py_FinalizeEx() != 0)
		QC_ERROR("The script interpreter did not shut down cleanly");
}

bool TVNO_PythonC::PrivStart()
{
	// An allocator has to be in place before CPython allocates its first block, because a block
	// must be freed by the allocator that made it.
	qrw_installallocator();

	// Isolated: no environment variables, no user site, no current folder in
	// the module path; the engine keeps its own locale, signal handlers and
	// stdio. Text is UTF-8 whatever the locale, file names included.
	PyPreConfig preconfig;
	PyPreConfig_InitIsolatedConfig(&preconfig);
	preconfig.utf8_mode = 1;
	PyStatus status = Py_PreInitialize(&preconfig);
	if (PyStatus_Exception(status))
	{
		QC_ERROR("The script interpreter did not start: %s", status.err_msg ? status.err_msg : "unknown reason");
		return false;
	}
	PyConfig config;
	PyConfig_InitIsolatedConfig(&config);
	// Level 1 drops assert statements and sets __debug__ to false; the command line switch keeps
	// both for debugging.
	config.optimization_level = QC_CommandLine::IsPresent("pythondebug") ? 0 : 1;
	config.write_bytecode = 0;
	config.site_import = 0;
	config.install_signal_handlers = 0;
	config.configure_c_stdio = 0;
	config.parse_argv = 0;
	config.pathconfig_warnings = 0;
	status = Py_InitializeFromConfig(&config);
	// Cleared before the status is checked, so the configuration's memory is released on both
	// paths.
	PyConfig_Clear(&config);
	if (PyStatus_Exception(status))
	{
		QC_ERROR("The script interpreter did not start: %s", status.err_msg ? status.err_msg : "unknown reason");
		return false;
	}
	// Without the importer the start counts as failed. The error is logged while the interpreter
	// still exists, then finalising makes IsInitialized false again so that a later call can
	// retry.
	if (!qrw_installimporter())
	{
		CheckPyError();
		QC_ERROR("The script interpreter cannot import scripts through the file layer");
		Py_FinalizeEx();
		return false;
	}
	return true;
}

void TVNO_PythonC::PrivEnterModules()
{
	// A module that fails is reported and the others are still entered.
	if (!PrivEnterModule(&ourTrunkModule))
		CheckPyError();
	for (PyModuleDef* definition : Registered())
	{
		if (!PrivEnterModule(definition))
			CheckPyError();
	}
}

// Functions and doc string go in before the exec slots run, so those find the module's functions
// in place. The first failing step ends the chain and leaves its error pending for the caller.
bool TVNO_PythonC::PrivEnterModule(PyModuleDef* aDefinition)
{
	PyObject* module = PrivGetModule(aDefinition->m_name);
	if (!module)
		return false;
	bool okFlag = (!aDefinition->m_methods || PyModule_AddFunctions(module, aDefinition->m_methods) == 0) &&
		(!aDefinition->m_doc || PyModule_SetDocString(module, aDefinition->m_doc) == 0) &&
		PyModule_ExecDef(module, aDefinition) == 0;
	Py_DECREF(module);
	return okFlag;
}

// Returns a new reference to the module in sys.modules, creating it and any missing parents. For
// "tvn.common.math" the recursion gets "tvn.common", which gets "tvn", and each new module is set
// as an attribute of its parent.
PyObject* TVNO_PythonC::PrivGetModule(const char* aDottedName)
{
	PyObject* modules = PyImport_GetModuleDict();
	// A borrowed reference, hence the extra one taken for the caller.
	PyObject* module = PyDict_GetItemString(modules, aDottedName);
	if (module)
		return Py_NewRef(module);
	module = PyModule_New(aDottedName);
	if (!module || PyDict_SetItemString(modules, aDottedName, module) != 0)
	{
		Py_XDECREF(module);
		return nullptr;
	}
	const char* dot = std::strrchr(aDottedName, '.');
	if (!dot)
		return module;
	QC_Str<char> parentName = QC_Str<char>::FromSpan(aDottedName, s32(dot - aDottedName));
	PyObject* parent = PrivGetModule(parentName);
	bool okFlag = parent && PyObject_SetAttrString(parent, dot + 1, module) == 0;
	Py_XDECREF(parent);
	if (!okFlag)
		Py_CLEAR(module);
	return module;
}

// Makes the tvn.common module itself the target of print and of error output. If it was not
// entered, the streams stay as they are.
void TVNO_PythonC::PrivPointConsole()
{
	PyObject* common = PyDict_GetItemString(PyImport_GetModuleDict(), "tvn.common");
	if (!common)
		return;
	if (PySys_SetObject("stdout", common) != 0 || PySys_SetObject("stderr", common) != 0)
		CheckPyError();
}

// Logs and clears the pending error. The result is true with or without an error, so it does not
// tell whether there was one.
bool TVNO_PythonC::CheckPyError()
{
	if (!IsInitialized() || !PyErr_Occurred())
		return true;
	PyObject* type;
	PyObject* value;
	PyObject* traceback;
	// The error is taken out first, because describing it runs Python code, which must not start
	// with an exception pending.
	FetchError(type, value, traceback);

	char typeText[EXCEPTION_TEXT_SIZE];
	char messageText[EXCEPTION_TEXT_SIZE];
	char tracebackText[TRACEBACK_TEXT_SIZE];
	DescribeObject(type, "<unknown exception type>", typeText);
	DescribeObject(value, "<unknown exception data>", messageText);
	PrivFormatTraceback(traceback, tracebackText, sizeof(tracebackText));
	Py_XDECREF(type);
	Py_XDECREF(value);
	Py_XDECREF(traceback);

	char report[REPORT_SIZE];
	std::snprintf(report, sizeof(report),
		"\n\tException Type:\t%.255s\r\n\tException message:\t%.255s\r\n\tTraceback( last call last ):\r\n%.4096s", typeText,
		messageText, tracebackText);
	if (QC_CommandLine::IsPresent("dev"))
		QC_Debug::SeriousErrorBox("%s", report);
	QC_ERROR("%s", report);
	return true;
}

// Follows tb_next from the outermost call to the innermost, appending a line for each, so the
// failing call comes last.
void TVNO_PythonC::PrivFormatTraceback(PyObject* aTraceback, char* aText, u32 aSize)
{
	aText[0] = 0;
	PyObject* entry = Py_XNewRef(aTraceback);
	while (entry && entry != Py_None)
	{
		PyObject* frame = PyObject_GetAttrString(entry, "tb_frame");
		PyObject* lineObject = PyObject_GetAttrString(entry, "tb_lineno");
		PyCodeObject* code = frame && PyFrame_Check(frame) ? PyFrame_GetCode(reinterpret_cast<PyFrameObject*>(frame)) : nullptr;
		char fileName[257] = "?";
		char functionName[TRACEBACK_TEXT_SIZE] = "?";
		if (code)
		{
			AttributeText(reinterpret_cast<PyObject*>(code), "co_filename", fileName, sizeof(fileName));
			AttributeText(reinterpret_cast<PyObject*>(code), "co_name", functionName, sizeof(functionName));
		}
		// An unreadable line number shows as -1, and whatever error the lookups left is cleared
		// before the next entry.
		long line = lineObject ? PyLong_AsLong(lineObject) : -1;
		PyErr_Clear();
		// One line per call: the file right-aligned in 20 columns, the line
		// in 5; the text keeps its first aSize - 1 characters.
		QC_Str<char> entryText;
		entryText.Format("\n%20.256s%5ld: %.4096s()", fileName, line, functionName);
		QC_FixedText::Append(aText, aSize, entryText);
		Py_XDECREF(reinterpret_cast<PyObject*>(code));
		Py_XDECREF(lineObject);
		Py_XDECREF(frame);
		PyObject* outer = entry;
		// The next entry is fetched before the current one is released, as the current one may
		// hold the last reference to it.
		entry = PyObject_GetAttrString(outer, "tb_next");
		Py_DECREF(outer);
		if (!entry)
			PyErr_Clear();
	}
	Py_XDECREF(entry);
}

// Runs statements in __main__, so names set by one call remain for the next. The buffer must be
// writable: success empties it, failure leaves the text in place.
bool TVNO_PythonC::RunString(char* aText)
{
	if (!IsInitialized() || !aText)
		return false;
	PyObject* main = PyImport_AddModule("__main__");
	PyObject* globals = main ? PyModule_GetDict(main) : nullptr;
	PyObject* result = globals ? PyRun_String(aText, Py_file_input, globals, globals) : nullptr;
	if (!result)
	{
		CheckPyError();
		return false;
	}
	Py_DECREF(result);
	aText[0] = 0;
	return true;
}

// Never returns null: without a usable Position class, or when its constructor fails, the caller
// gets a new reference to None. Only the failed construction is logged.
PyObject* TVNO_PythonC::QC_Vector3f2PyPosition(f32 anX, f32 aY, f32 aZ)
{
	PyObject* positionClass = PositionClass();
	if (!positionClass || !PyCallable_Check(positionClass))
	{
		Py_XDECREF(positionClass);
		Py_RETURN_NONE;
	}
	PyObject* arguments = Py_BuildValue("(fff)", anX, aY, aZ);
	PyObject* position = arguments ? PyObject_CallObject(positionClass, arguments) : nullptr;
	Py_XDECREF(arguments);
	Py_DECREF(positionClass);
	if (position)
		return position;
	QC_ERROR("Failed to create a new Position instance");
	CheckPyError();
	Py_RETURN_NONE;
}

// A converter for the "O&" format: 1 on success, 0 with a TypeError pending. After a refusal some
// of the three floats may already be overwritten, so the caller must not use them.
int TVNO_PythonC::PyPosition2QC_Vector3f(PyObject* anObject, void* aXyz)
{
	f32* xyz = static_cast<f32*>(aXyz);
	QC_Vector3f vector;
	if (TVNO_QPycbase::GetVector3(anObject, vector))
	{
		xyz[0] = vector.x;
		xyz[1] = vector.y;
		xyz[2] = vector.z;
		return 1;
	}

	PyObject* positionClass = PositionClass();
	const int instance = positionClass ? PyObject_IsInstance(anObject, positionClass) : 0;
	Py_XDECREF(positionClass);
	// Python mangles a private attribute __x of class Position to _Position__x, so the stored
	// fields are read directly.
	if (instance == 1 && locReadFloatAttribute(anObject, "_Position__x", xyz[0]) && locReadFloatAttribute(anObject, "_Position__y", xyz[1]) &&
		locReadFloatAttribute(anObject, "_Position__z", xyz[2]))
		return 1;
	// The argument parser raises a SystemError for a converter that fails
	// without an error of its own: a refused object is a TypeError, and so
	// is a Position whose coordinates are no numbers.
	PyErr_Clear();
	PyErr_Format(PyExc_TypeError, "a position (Vector3 or Position) is required, not %.200s", Py_TYPE(anObject)->tp_name);
	return 0;
}

// Returns a new reference, or null with the error already logged and cleared, whether the import
// or the attribute failed.
PyObject* TVNO_PythonC::ImportAttribute(const char* aModuleName, const char* anAttributeName)
{
	PyObject* module = PyImport_ImportModule(aModuleName);
	PyObject* attribute = module ? PyObject_GetAttrString(module, anAttributeName) : nullptr;
	Py_XDECREF(module);
	if (!attribute)
		CheckPyError();
	return attribute;
}

// Unlike ImportAttribute, only a failed import is logged here; a missing attribute returns null
// with its error still pending for the caller.
PyObject* TVNO_PythonC::GetModuleAttribute(const char* aModuleName, const char* anAttributeName)
{
	PyObject* name = PyUnicode_FromString(aModuleName);
	PyObject* module = name ? PyImport_Import(name) : nullptr;
	Py_XDECREF(name);
	if (!module)
	{
		CheckPyError();
		return nullptr;
	}
	PyObject* attribute = PyObject_GetAttrString(module, anAttributeName);
	Py_DECREF(module);
	return attribute;
}

PyObject* TVNO_PythonC::GetCallable(const char* aName, PyObject* anObject)
{
	PyObject* attribute = anObject ? PyObject_GetAttrString(anObject, aName) : nullptr;
	if (!attribute)
	{
		// A missing attribute is an ordinary answer and stays silent; other errors raised by the
		// lookup are logged.
		if (PyErr_ExceptionMatches(PyExc_AttributeError))
			PyErr_Clear();
		else
			CheckPyError();
		return nullptr;
	}
	// An attribute that cannot be called is treated like a missing one: null and no error.
	if (!PyCallable_Check(attribute))
	{
		Py_DECREF(attribute);
		return nullptr;
	}
	return attribute;
}

bool TVNO_PythonC::ScriptExists(const char* aName)
{
	return qrw_moduleexists(aName);
}

PyObject* TVNO_PythonC::BuildEventArguments(const char* aFormat, va_list someValues)
{
	char format[260];
	// The parentheses make even a single value a tuple: "i" becomes "(i)" and yields a tuple of
	// one, while a null format becomes "()" and yields an empty one.
	std::snprintf(format, sizeof(format), "(%.255s)", aFormat ? aFormat : "");
	PyObject* arguments = Py_VaBuildValue(format, someValues);
	if (arguments && !PyTuple_Check(arguments))
	{
		PyObject* wrapped = PyTuple_Pack(1, arguments);
		Py_DECREF(arguments);
		arguments = wrapped;
	}
	if (!arguments)
		CheckPyError();
	return arguments;
}
