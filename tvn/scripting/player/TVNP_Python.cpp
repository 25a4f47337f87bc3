/*
 * Runs the mission's client script as a Python module and carries calls between it and the game.
 * Create builds the host through PrivInit, which registers the modules, runs the script, points
 * the static hooks of camera and movers at it and raises OnInit; the destructor takes the hooks
 * down again. GUI events and the camera's at-position and done events pass through
 * CallScriptedEventArgs, which builds the argument tuple and leaves lookup, fallback and answer to
 * PrivCall. RunCommand and CallScriptedEvent look in the client module alone and answer with a
 * bool.
 */
#define PY_SSIZE_T_CLEAN
#include "TVNP_Python.h"

#include <Python.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QG_Widget.h"
#include "PLP_Player.h"
#include "PLP_UnitContainer.h"
#include "TVNG_PythonServer.h"
#include "TVNO_PythonC.h"
#include "TVNP_PythonModules.h"
#include "TVNP_PythonMover.h"
#include "TVNP_ScriptCamera.h"

namespace
{
	// The client function's attribute; null (the lookup error cleared) when
	// the module lacks it.
	PyObject* locClientAttribute(PyObject* aModule, const char* aName)
	{
		// A new reference, which the caller must release.
		PyObject* attribute = PyObject_GetAttrString(aModule, aName);
		if (!attribute)
			PyErr_Clear();
		return attribute;
	}

	// "pydebugout" "console": the script's prints go to the in-game console
	// through tvn.player.write.
	void locRedirectOutput()
	{
		char value[64] = {};
		if (!QC_CommandLine::GetStringValue("pydebugout", value, sizeof(value)) || std::strcmp(value, "console") != 0)
			return;
		PyObject* player = PyImport_ImportModule("tvn.player");
		PyObject* sys = PyImport_ImportModule("sys");
		// The module itself becomes the stream object: Python's print needs just a write function
		// on it. sys keeps its own references, so both local ones are released below.
		if (!player || !sys || PyObject_SetAttrString(sys, "stdout", player) < 0 || PyObject_SetAttrString(sys, "stderr", player) < 0)
			TVNO_PythonC::CheckPyError();
		Py_XDECREF(sys);
		Py_XDECREF(player);
	}

	void locGuiHook(const char* anEvent, QG_Gui* aGui, s32 aValue) { TVNP_Python::GuiEventHook(anEvent, aGui, aValue); }

	// The script camera's callbacks.
	void locCameraAtTarget()
	{
		const TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance;
		if (TVNP_Python::ourInstance && camera)
			TVNP_Python::ourInstance->OnCameraAtTarget(camera->myTargetPosition.x, camera->myTargetPosition.y, camera->myTargetPosition.z);
	}
	// Needs no check for a host: CallScriptedEventArgs answers CALL_NOTHING for a null one.
	void locCameraAtPosition(f32 anX, f32 aY, f32 aZ)
	{
		(void)TVNP_Python::CallScriptedEventArgs(TVNP_Python::ourInstance, "OnScriptCameraAtPosition", "fff", anX, aY, aZ);
	}
	void locCameraDone() { (void)TVNP_Python::CallScriptedEventArgs(TVNP_Python::ourInstance, "OnScriptCameraDone", ""); }
}

bool TVNP_Python::RegisterModules()
{
	return TVNP_PythonModules::Register();
}

TVNP_Python* TVNP_Python::Create(const char* aScriptPath)
{
	if (!TVNO_PythonC::IsInitialized())
	{
		QC_ERROR("TVNP_Python::Create(): the script interpreter does not run");
		return nullptr;
	}
	auto* host = new TVNP_Python();
	// A failure may come after the hooks are set (a fatal OnInit), so the half-built host is
	// deleted through the normal destructor, which unhooks it.
	if (!host->PrivInit(aScriptPath))
	{
		delete host;
		return nullptr;
	}
	return host;
}

bool TVNP_Python::PrivInit(const char* aScriptPath)
{
	// 1-3. The modules (entered at once into the running interpreter), with
	// tvn.player.MoverBase and tvn.player.gui.
	if (!RegisterModules() || !TVNP_PythonModules::AddToPlayerModule())
	{
		TVNO_PythonC::CheckPyError();
		return false;
	}
	// 4. The client module.
	if (aScriptPath && aScriptPath[0])
		myModule = TVNG_PythonServer::RunScriptModule("client", aScriptPath);
	else
	{
		myModule = PyImport_ImportModule("client");
		if (!myModule)
		{
			// A mission without a client script is no error to report.
			if (PyErr_ExceptionMatches(PyExc_ImportError))
				PyErr_Clear();
			else
				TVNO_PythonC::CheckPyError();
		}
	}
	if (!myModule)
		return false;
	// 5. The output.
	locRedirectOutput();
	// Set before the movers are made and OnInit runs, so events raised by that code already find
	// the host. The module's top-level code ran earlier, in step 4, and did not have it.
	ourInstance = this;
	ourHost = this;
	TVNP_ScriptCamera::ourLinks.myOnCameraAtTarget = &locCameraAtTarget;
	TVNP_ScriptCamera::ourLinks.myOnAtPosition = &locCameraAtPosition;
	TVNP_ScriptCamera::ourLinks.myOnDone = &locCameraDone;
	// Units whose data name a client mover class get it from now on; the
	// units made before (a joined client and a replay start the script
	// once the match has loaded) get theirs now.
	PLP_Mover::ourScriptMoverFactory = &TVNP_PythonMover::Create;
	if (PLP_UnitContainer* units = PLP_UnitContainer::GetCurrent())
		(void)units->CreateWaitingScriptMovers();
	// 6. "OnInit".
	if (CallScriptedEventArgs(this, "OnInit", "") == CALL_FATAL)
	{
		// Ends the start: Create deletes the host and returns null. An OnInit that raises gives
		// CALL_RAN instead, so the exception is reported and the host stays.
		QC_ERROR("OnInit in client.py reported a fatal error!");
		return false;
	}
	return true;
}

TVNP_Python::~TVNP_Python()
{
	// The pointers are cleared only if they still name this host, so one that has replaced it
	// stays registered.
	if (ourInstance == this)
		ourInstance = nullptr;
	if (ourHost == this)
		ourHost = nullptr;
	// The functions the script offered the host go with it.
	if (PLP_Player* view = PLP_Player::GetCurrent())
		view->GetClientCommands().Clear();
	if (TVNP_ScriptCamera::ourLinks.myOnDone == &locCameraDone)
	{
		TVNP_ScriptCamera::ourLinks.myOnCameraAtTarget = nullptr;
		TVNP_ScriptCamera::ourLinks.myOnAtPosition = nullptr;
		TVNP_ScriptCamera::ourLinks.myOnDone = nullptr;
	}
	QG_Gui::SetScriptCallback(nullptr);
	QG_Widget::SetScriptCallback(nullptr);
	TVNP_PythonModules::FreeCameraType();
	// The client movers' scripts go with the client script.
	if (PLP_Mover::ourScriptMoverFactory == &TVNP_PythonMover::Create && !ourInstance)
	{
		PLP_Mover::ourScriptMoverFactory = nullptr;
		TVNP_PythonMover::ReleaseScripts();
	}
	// After the interpreter has shut down the module pointer must not be touched, so the reference
	// is then simply dropped.
	if (TVNO_PythonC::IsInitialized())
		Py_XDECREF(myModule);
}

// False means that the sweep did not start: no module, no such function, a call that raised, or an
// answer of 0 or False. An attribute that exists but cannot be called counts as started.
bool TVNP_Python::OnStartCameraSweepScript(bool aStartFlag)
{
	if (!myModule)
	{
		QC_ERROR("No python client module present!");
		return false;
	}
	PyObject* function = PyObject_GetAttrString(myModule, "OnStartCameraSweepScript");
	if (!function)
	{
		QC_ERROR("SINGLEPLAYERTEAM: Please register an OnStartCameraSweepScript() Python client callback");
		PyErr_Clear();
		return false;
	}
	if (!PyCallable_Check(function))
	{
		Py_DECREF(function);
		return true;
	}
	// The null ends the argument list. Py_True and Py_False are passed as borrowed references, so
	// neither is released here.
	PyObject* result = PyObject_CallFunctionObjArgs(function, aStartFlag ? Py_True : Py_False, nullptr);
	Py_DECREF(function);
	if (!result)
	{
		QC_ERROR("Failed to call OnStartCameraSweepScript()");
		TVNO_PythonC::CheckPyError();
		return false;
	}
	// Only an integer answer (False included) is read: None and other
	// objects count as started and leave nothing pending.
	const bool zeroFlag = PyLong_Check(result) && PyLong_AsLong(result) == 0;
	// An integer too large for a long reads as -1 with an OverflowError pending. It counts as
	// nonzero, and the error must go before the next Python call.
	if (PyErr_Occurred())
		PyErr_Clear();
	Py_DECREF(result);
	if (zeroFlag)
	{
		QC_ERROR("Failed with call to OnStartCameraSweepScript()");
		return false;
	}
	return true;
}

// The callback is optional: a script without it gets no log entry, unlike
// OnStartCameraSweepScript. An answer of 0 or False is logged and has no other effect.
void TVNP_Python::OnCameraAtTarget(f32 anX, f32 aY, f32 aZ)
{
	if (!myModule)
	{
		QC_ERROR("No python client module present!");
		return;
	}
	PyObject* function = locClientAttribute(myModule, "OnCameraAtTarget");
	if (!function)
		return;
	if (PyCallable_Check(function))
	{
		PyObject* result = PyObject_CallFunction(function, "fff", anX, aY, aZ);
		const char* typeName = Py_TYPE(function)->tp_name;
		if (!result)
		{
			QC_ERROR("failed to call %s", typeName);
			TVNO_PythonC::CheckPyError();
		}
		else
		{
			const bool zeroFlag = PyLong_Check(result) && PyLong_AsLong(result) == 0;
			if (PyErr_Occurred())
				PyErr_Clear();
			if (zeroFlag)
				QC_ERROR("failed with call to %s", typeName);
			Py_DECREF(result);
		}
	}
	Py_DECREF(function);
}

// True means that the function ran without raising, whatever it answered. The tuple stays the
// caller's; this method releases only the empty one it makes itself.
bool TVNP_Python::RunCommand(const char* aName, PyObject* anArguments)
{
	if (!myModule)
	{
		QC_ERROR("No python client module present!");
		return false;
	}
	if (anArguments && !PyTuple_Check(anArguments))
		return false;
	PyObject* function = locClientAttribute(myModule, aName ? aName : "");
	if (!function || !PyCallable_Check(function))
	{
		Py_XDECREF(function);
		return false;
	}
	PyObject* empty = anArguments ? nullptr : PyTuple_New(0);
	PyObject* result = PyObject_CallObject(function, anArguments ? anArguments : empty);
	Py_XDECREF(empty);
	Py_DECREF(function);
	if (!result)
	{
		TVNO_PythonC::CheckPyError();
		return false;
	}
	Py_DECREF(result);
	return true;
}

// Turns the typed arguments into a tuple and hands it to the overload above. An int 3 and a text
// "a" arrive in the script as f(3, "a").
bool TVNP_Python::RunCommand(const char* aName, const std::vector<PLP_ClientCommands::Argument>& someArguments)
{
	PyObject* arguments = PyTuple_New(static_cast<Py_ssize_t>(someArguments.size()));
	if (!arguments)
	{
		TVNO_PythonC::CheckPyError();
		return false;
	}
	for (size_t i = 0; i < someArguments.size(); ++i)
	{
		const PLP_ClientCommands::Argument& argument = someArguments[i];
		PyObject* value = nullptr;
		switch (argument.myType)
		{
		case PLP_ClientCommands::ARGUMENT_INT: value = PyLong_FromLongLong(argument.myInt); break;
		case PLP_ClientCommands::ARGUMENT_FLOAT: value = PyFloat_FromDouble(argument.myFloat); break;
		// With "replace", bytes that are not valid UTF-8 become replacement characters and do not
		// fail the whole command.
		case PLP_ClientCommands::ARGUMENT_TEXT: value = PyUnicode_DecodeUTF8(argument.myText.data(), static_cast<Py_ssize_t>(argument.myText.size()), "replace"); break;
		case PLP_ClientCommands::ARGUMENT_BOOL: value = PyBool_FromLong(argument.myInt != 0); break;
		}
		if (!value)
		{
			// Releasing the tuple also releases the values already stored; slots not yet filled
			// are null, which a tuple allows on release.
			Py_DECREF(arguments);
			TVNO_PythonC::CheckPyError();
			return false;
		}
		// The tuple takes over the reference to value, so value is not released here.
		PyTuple_SET_ITEM(arguments, static_cast<Py_ssize_t>(i), value);
	}
	const bool ranFlag = RunCommand(aName, arguments);
	Py_DECREF(arguments);
	return ranFlag;
}

bool TVNP_Python::CallScriptedEvent(const char* aName)
{
	return PrivCallPlain(aName, nullptr);
}

bool TVNP_Python::CallScriptedEvent(const char* aName, s32 aValue)
{
	return PrivCallPlain(aName, &aValue);
}

// A null aValue calls the function without arguments, otherwise it gets one integer. Without a
// module the call counts as done (true), while a missing function is logged and gives false.
bool TVNP_Python::PrivCallPlain(const char* aName, const s32* aValue)
{
	if (!myModule)
		return true;
	// Dictionary and function are borrowed references, hence no release of either below.
	PyObject* dictionary = PyModule_GetDict(myModule);
	PyObject* function = dictionary && aName ? PyDict_GetItemString(dictionary, aName) : nullptr;
	if (!function || !PyCallable_Check(function))
	{
		QC_ERROR("No python function called %s", aName ? aName : "");
		return false;
	}
	PyObject* arguments = aValue ? Py_BuildValue("(i)", *aValue) : PyTuple_New(0);
	PyObject* result = arguments ? PyObject_CallObject(function, arguments) : nullptr;
	Py_XDECREF(arguments);
	if (!result)
	{
		QC_ERROR("PyObject_CallObject failed");
		TVNO_PythonC::CheckPyError();
		return false;
	}
	Py_DECREF(result);
	return true;
}

s32 TVNP_Python::CallScriptedEventNoArgs(const char* aName)
{
	return CallScriptedEventArgs(this, aName, "");
}

// Looks for the event in the client module first, then for ClientEventHandler in tvn, which gets
// the name and the argument tuple. An OnFoo with (3,) that the client lacks becomes
// ClientEventHandler("OnFoo", (3,)).
s32 TVNP_Python::PrivCall(const char* aName, PyObject* anArguments)
{
	PyObject* function = TVNO_PythonC::GetCallable(aName, myModule);
	PyObject* arguments = anArguments;
	if (!function)
	{
		PyObject* trunk = PyImport_ImportModule("tvn");
		function = trunk ? TVNO_PythonC::GetCallable("ClientEventHandler", trunk) : nullptr;
		Py_XDECREF(trunk);
		if (!function)
		{
			// The failed lookups may have left an error pending, which would surface in some
			// later, unrelated call.
			PyErr_Clear();
			Py_DECREF(anArguments);
			return CALL_NOTHING;
		}
		// The N passes the reference of anArguments into the new tuple, so the one release after
		// the call covers both.
		arguments = Py_BuildValue("(sN)", aName, anArguments);
		if (!arguments)
		{
			Py_DECREF(function);
			TVNO_PythonC::CheckPyError();
			return CALL_RAN;
		}
	}
	PyObject* result = PyObject_CallObject(function, arguments);
	Py_DECREF(function);
	Py_DECREF(arguments);
	if (!result)
	{
		TVNO_PythonC::CheckPyError();
		return CALL_RAN;
	}
	s32 answer = CALL_RAN;
	// True is an integer to Python and gives 1, while False and None keep CALL_RAN and are
	// counted. An integer too large for a long also keeps CALL_RAN but is not counted.
	if (PyLong_Check(result) && result != Py_False)
	{
		const long value = PyLong_AsLong(result);
		if (PyErr_Occurred())
			PyErr_Clear();
		else
			answer = static_cast<s32>(value);
	}
	else
		++myNonIntegerAnswers;
	Py_DECREF(result);
	return answer;
}

// Static so that callers may pass a null host. The argument tuple belongs to PrivCall from the
// moment it is passed on.
s32 TVNP_Python::CallScriptedEventArgs(TVNP_Python* aHost, const char* aName, const char* aFormat, ...)
{
	if (!aHost || !aHost->myModule || !aName)
		return CALL_NOTHING;
	va_list values;
	va_start(values, aFormat);
	PyObject* arguments = TVNO_PythonC::BuildEventArguments(aFormat, values);
	va_end(values);
	if (!arguments)
		return CALL_NOTHING;
	return aHost->PrivCall(aName, arguments);
}

void TVNP_Python::GuiEventHook(const char* anEvent, QG_Gui* aGui, s32 aValue)
{
	if (!ourInstance || !anEvent)
		return;
	// A new Gui object is made for each event. The N in the format below passes its reference to
	// the argument tuple, so it is not released here.
	PyObject* gui = TVNP_PythonModules::NewGui(aGui);
	if (!gui)
	{
		TVNO_PythonC::CheckPyError();
		return;
	}
	(void)CallScriptedEventArgs(ourInstance, anEvent, "Ni", gui, aValue);
}

// GUI and widget events share one hook, so the script tells them apart by event name alone.
void TVNP_Python::InstallGuiHooks()
{
	QG_Gui::SetScriptCallback(&locGuiHook);
	QG_Widget::SetScriptCallback(&locGuiHook);
}
