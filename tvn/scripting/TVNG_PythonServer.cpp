/*
 * Connects a running match to its mission script. Create runs the server script as a module, takes
 * the optional content modules, publishes the host as ourInstance and raises the first event.
 * Later events arrive through the Call methods and take one of two routes: PrivCallNamed looks in
 * the server module alone, while PrivCallEvent can fall back to a general handler in "tvn". Both
 * take over the argument tuple and answer with the same CALL_ codes, so a caller can tell a
 * missing handler from one that raised. The host keeps its module references until its destructor.
 */
#include "TVNG_PythonServer.h"

#include <Python.h>

#include <cstdarg>
#include <cstring>

#include "PLCO_MissionInfo.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QPY_DebugBridge.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "TVNG_PythonC.h"
#include "TVNG_Python_Autogen.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"

namespace
{
	const char* const locTrackedUnitsMember = "myTrackedUnits";

	// The mission's name as tvn.game.MAP_NAME ("" without a game).
	bool locEnterMapName()
	{
		// Stays empty when there is no game, mission or name, so MAP_NAME is defined in those
		// cases too.
		QC_Str<char> name;
		const PLG_Game* game = TVNG_PythonC::GetGame();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		if (const char16_t* text = mission ? mission->GetMissionName() : nullptr)
			QC_WideToUtf8(name, text);
		PyObject* module = PyImport_ImportModule("tvn.game");
		const bool enteredFlag = module && PyModule_AddStringConstant(module, "MAP_NAME", name.GetText()) == 0;
		Py_XDECREF(module);
		if (!enteredFlag)
			TVNO_PythonC::CheckPyError();
		return enteredFlag;
	}

	// The script value of an event argument; None for an object the match
	// no longer has. Null with the exception pending when it cannot be made.
	PyObject* locNewArgument(const TVNG_ScriptArgument& anArgument)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		switch (anArgument.myKind)
		{
		case TVNG_ScriptArgument::INTEGER:
			return PyLong_FromLong(anArgument.myValue);
		case TVNG_ScriptArgument::UNIT:
			// Objects are looked up at the moment the event is raised. A failed lookup leaves the
			// switch and ends at the None below, so the handler still gets its full number of
			// arguments.
			if (const PLG_Unit* unit = game ? game->GetUnits().GetUnit(static_cast<u16>(anArgument.myValue)) : nullptr)
				return TVNG_PythonC::NewUnit(*unit);
			break;
		case TVNG_ScriptArgument::BUILDING:
			if (const TVNG_Building* building = TVNG_BuildingContainer::ourInstance ? TVNG_BuildingContainer::ourInstance->GetBuilding(anArgument.myValue) : nullptr)
				return TVNG_PythonC::NewBuilding(*building);
			break;
		case TVNG_ScriptArgument::SUPPORT_WEAPON:
			return TVNO_QPycbase::NewSupportWeapon(anArgument.myWeapon);
		case TVNG_ScriptArgument::PLAYER:
			return TVNG_PythonC::NewPlayerForRecord(anArgument.myPlayer);
		case TVNG_ScriptArgument::VECTOR:
			return TVNO_QPycbase::NewVector3(anArgument.myVector);
		}
		// Returns a new reference to None, as the other branches return new references, so the
		// caller can hand any result to a tuple in the same way.
		Py_RETURN_NONE;
	}

	// The game scripts' module when the content has it; null otherwise
	// (a failed import is reported).
	PyObject* locImportIfPresent(const char* aName)
	{
		// Asking first keeps content without the module from being reported as an error; an
		// existing module that fails to import is reported.
		if (!TVNO_PythonC::ScriptExists(aName))
			return nullptr;
		PyObject* module = PyImport_ImportModule(aName);
		if (!module)
			TVNO_PythonC::CheckPyError();
		return module;
	}
}

// Whether a save is being loaded is recorded at construction, and Create later uses it to choose
// between "OnLoad" and "OnInit".
TVNG_PythonServer::TVNG_PythonServer()
	: PLCO_Persistent<TVNG_PythonServer>(1)
	, myLoadedFlag(PLCO_PersistenceManager::IsLoading() ? 1 : 0)
	, myServerModule(nullptr)
	, myCommonModule(nullptr)
	, myUnitModule(nullptr)
	, myUnitClass(nullptr)
	, myAutogen(nullptr)
{
	(void)LoadMembers();
}

TVNG_PythonServer::~TVNG_PythonServer()
{
	// Create also deletes hosts that were never published, and such a host must not clear another
	// one's entry.
	if (ourInstance == this)
		ourInstance = nullptr;
	// Deleted outside the interpreter check, so it goes even when Python has already ended, and
	// while this host still holds its modules.
	delete myAutogen;
	if (TVNO_PythonC::IsInitialized())
	{
		Py_XDECREF(myUnitClass);
		Py_XDECREF(myUnitModule);
		Py_XDECREF(myCommonModule);
		Py_XDECREF(myServerModule);
	}
}

PyObject* TVNG_PythonServer::RunScriptModule(const char* aModuleName, const char* aPath)
{
	if (!TVNO_PythonC::IsInitialized() || !aModuleName || !aPath || !aPath[0])
		return nullptr;
	QF_File file;
	if (!file.Open(aPath, QF_File::MODE_READ))
	{
		QC_ERROR("TVNG_PythonServer::RunScriptModule(): the script '%s' of the module %s was not found", aPath, aModuleName);
		return nullptr;
	}
	QC_Str<char> text;
	text.Reserve(file.GetSize() + 1);
	char block[4096];
	// Carries the block size into each read and the number of bytes read out of it, so it is reset
	// after every pass; otherwise one short read would shrink all later ones. With full reads, a
	// file of 5000 bytes arrives as 4096 and then 904.
	u32 count = sizeof(block);
	while (file.ReadAvailable(block, count) && count > 0)
	{
		text.AppendCount(static_cast<s32>(count), block);
		count = sizeof(block);
	}
	file.Close();
	// Py_CompileString takes text without a length and would stop at the first zero byte, silently
	// running part of the script. Seven bytes with a zero in fourth place measure 3 against a
	// length of 7 and are refused.
	if (std::strlen(text.GetText()) != text.GetLength())
	{
		QC_ERROR("TVNG_PythonServer::RunScriptModule(): the script '%s' holds a zero byte", aPath);
		return nullptr;
	}
	// A fresh module: nothing of an earlier match's module is kept.
	PyObject* modules = PyImport_GetModuleDict();
	// PyImport_ExecCodeModuleEx runs the code inside a module already listed under that name, so
	// old globals would survive without this removal. The lookup first avoids a KeyError when
	// there is none.
	if (PyDict_GetItemString(modules, aModuleName))
		(void)PyDict_DelItemString(modules, aModuleName);
	// Compiled as a whole file, with aPath as the file name that tracebacks show.
	PyObject* code = Py_CompileString(text.GetText(), aPath, Py_file_input);
	PyObject* module = code ? PyImport_ExecCodeModuleEx(aModuleName, code, aPath) : nullptr;
	Py_XDECREF(code);
	if (!module)
		TVNO_PythonC::CheckPyError();
	return module;
}

TVNG_PythonServer* TVNG_PythonServer::Create(const char* aScriptPath, const char* anAutogenScriptPath)
{
	if (!TVNO_PythonC::IsInitialized())
	{
		QC_ERROR("TVNG_PythonServer::Create(): the script interpreter does not run");
		return nullptr;
	}
	(void)locEnterMapName();
	// MAP_NAME is entered before any script runs, so top-level code of the server script can
	// already read it. A failure there does not stop the host.
	TVNG_PythonServer* host = new TVNG_PythonServer();
	host->myServerModule = RunScriptModule("server", aScriptPath);
	if (!host->myServerModule)
	{
		QC_ERROR("TVNG_PythonServer::Create(): the server script '%s' did not run", aScriptPath ? aScriptPath : "");
		delete host;
		return nullptr;
	}
	// From here on, a missing module or class leaves a null member and the host carries on; only
	// the server script itself is required.
	host->myCommonModule = locImportIfPresent("tvng_common");
	host->myUnitModule = locImportIfPresent("unit");
	if (host->myUnitModule)
	{
		host->myUnitClass = PyObject_GetAttrString(host->myUnitModule, "Unit");
		if (!host->myUnitClass)
			TVNO_PythonC::CheckPyError();
	}
	// Published before the generated script and the first event, so code they run can already
	// reach the host through ourInstance. If the first event fails, the destructor takes the entry
	// back.
	ourInstance = host;
	if (anAutogenScriptPath && anAutogenScriptPath[0] && QF_File::GetFileInfo(anAutogenScriptPath))
		host->myAutogen = TVNG_Python_Autogen::Create(anAutogenScriptPath);
	// Only CALL_FAILED ends the host; a script without "OnInit" or "OnLoad" gives CALL_NO_HANDLER
	// and is accepted.
	if (host->CallScriptedEventArgs(host->myLoadedFlag ? "OnLoad" : "OnInit", "") == CALL_FAILED)
	{
		delete host;
		return nullptr;
	}
	return host;
}

// Takes over the reference to anArguments on each path. Null is allowed and means a call without
// arguments.
s32 TVNG_PythonServer::PrivCallNamed(const char* anEventName, PyObject* anArguments)
{
	// The dictionary and the function found in it are borrowed references, so neither is released
	// here.
	PyObject* dictionary = PyModule_GetDict(myServerModule);
	PyObject* function = dictionary ? PyDict_GetItemString(dictionary, anEventName) : nullptr;
	if (!function || !PyCallable_Check(function))
	{
		QC_ERROR("No python function called %s", anEventName);
		Py_XDECREF(anArguments);
		return CALL_NO_HANDLER;
	}
	PyObject* result = PyObject_CallObject(function, anArguments);
	Py_XDECREF(anArguments);
	if (!result)
	{
		QC_ERROR("PyObject_CallObject failed");
		TVNO_PythonC::CheckPyError();
		return CALL_FAILED;
	}
	Py_DECREF(result);
	return CALL_RAN;
}

s32 TVNG_PythonServer::CallScriptedEvent(const char* anEventName)
{
	return PrivCallNamed(anEventName, nullptr);
}

s32 TVNG_PythonServer::CallScriptedEvent(const char* anEventName, s32 anArgument)
{
	PyObject* arguments = Py_BuildValue("(i)", anArgument);
	if (!arguments)
	{
		TVNO_PythonC::CheckPyError();
		return CALL_FAILED;
	}
	return PrivCallNamed(anEventName, arguments);
}

s32 TVNG_PythonServer::CallAbilityEvent(const char* anEventName, u16 aUnitId, u32 anAbilityId)
{
	PLG_Game* game = PLG_Game::GetCurrent();
	const PLG_Unit* unit = game ? game->GetUnits().GetUnit(aUnitId) : nullptr;
	PyObject* ability = unit ? TVNG_PythonC::NewAbility(*unit, anAbilityId) : nullptr;
	if (!ability)
	{
		TVNO_PythonC::CheckPyError();
		return CALL_FAILED;
	}
	// The call takes over the new object ("N").
	return CallScriptedEventArgs(anEventName, "Ni", ability, s32(aUnitId));
}

s32 TVNG_PythonServer::CallScriptedEventArgs(const char* anEventName, const char* aFormat, ...)
{
	va_list values;
	va_start(values, aFormat);
	PyObject* arguments = TVNO_PythonC::BuildEventArguments(aFormat, values);
	va_end(values);
	if (!arguments)
		return CALL_FAILED;
	return PrivCallEvent(anEventName, arguments);
}

s32 TVNG_PythonServer::CallObjectEvent(const char* anEventName, const TVNG_ScriptArgument* someArguments, s32 aCount)
{
	// If the tuple cannot be made, the loop is skipped and the shared error exit below handles it.
	PyObject* arguments = PyTuple_New(aCount);
	for (s32 i = 0; arguments && i < aCount; ++i)
	{
		PyObject* value = locNewArgument(someArguments[i]);
		if (!value)
		{
			// Releasing the tuple also releases the values already placed in it. If the second of
			// three arguments fails, the first goes with the tuple and the handler is not called.
			Py_CLEAR(arguments);
			break;
		}
		// The tuple takes over the reference to value, so it must not be released here as well.
		PyTuple_SET_ITEM(arguments, i, value);
	}
	if (!arguments)
	{
		TVNO_PythonC::CheckPyError();
		return CALL_FAILED;
	}
	return PrivCallEvent(anEventName, arguments);
}

s32 TVNG_PythonServer::PrivCallEvent(const char* anEventName, PyObject* anArguments)
{
	PyObject* arguments = anArguments;
	// The event's own handler, else the general one with the event's name.
	PyObject* handler = TVNO_PythonC::GetCallable(anEventName, myServerModule);
	// Either the event's own tuple or, on the fallback route, the wrapping one built below. In
	// both cases it is the single tuple reference left to release after the call.
	PyObject* callArguments = arguments;
	if (!handler)
	{
		PyObject* trunk = PyImport_ImportModule("tvn");
		handler = trunk ? TVNO_PythonC::GetCallable("ServerEventHandler", trunk) : nullptr;
		Py_XDECREF(trunk);
		if (!handler)
		{
			// Having no handler is a normal outcome, so an exception left by the lookups is
			// dropped instead of reported.
			PyErr_Clear();
			Py_DECREF(arguments);
			return CALL_NO_HANDLER;
		}
		// The general handler gets the name and the arguments as two values: an event "OnX" with 7
		// and 2 becomes ServerEventHandler("OnX", (7, 2)). "O" adds a reference to the inner
		// tuple, so ours is dropped next.
		callArguments = Py_BuildValue("(sO)", anEventName, arguments);
		Py_DECREF(arguments);
		if (!callArguments)
		{
			Py_DECREF(handler);
			TVNO_PythonC::CheckPyError();
			return CALL_FAILED;
		}
	}
	PyObject* result = PyObject_CallObject(handler, callArguments);
	Py_DECREF(handler);
	Py_DECREF(callArguments);
	if (!result)
	{
		TVNO_PythonC::CheckPyError();
		return CALL_FAILED;
	}
	Py_DECREF(result);
	return CALL_RAN;
}

void TVNG_PythonServer::AutogenGameStarted()
{
	// Null when Create was given no generated script, its file was not there, or making it gave
	// nothing.
	if (myAutogen)
		myAutogen->GameStarted();
}

void TVNG_PythonServer::Update(f32 aGameTime)
{
	QPY_DebugBridge::Update(aGameTime);
}

bool TVNG_PythonServer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	// The units' script tracking flags: each unit saves its own, and this
	// host writes no such member, so one in a save is taken and changes
	// nothing.
	if (std::strcmp(aMember.GetTypeName(), locTrackedUnitsMember) == 0)
		return true;
	// Members of other types are left to the persistence base, whose answer is passed on.
	return PLCO_Persistent<TVNG_PythonServer>::CreateDynamicMember(aMember);
}
