/*
 * Runs the generated mission script and carries its events and its saved text between the script
 * and the persistence system. On a load the object is constructed first, then the script module
 * runs, and then PrivLoadState hands over the text that CreateDynamicMember stored. On a save
 * PersistDynamicMembers asks the script for new text. OnLoad and OnGameStarted are both called
 * through locAutogenCall, which uses up the references it is given.
 */
#include "TVNG_Python_Autogen.h"

#include <Python.h>

#include <cstring>

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "TVNG_PythonServer.h"
#include "TVNO_PythonC.h"

namespace
{
	const char* const locStateMember = "TVNG_PythonPersister_string";
	const char* const locStateKey = "value";

	// Calls aFunction with anArguments (null: none), taking both references;
	// a failure is logged with aFailure and the script error reported.
	void locAutogenCall(PyObject* aFunction, PyObject* anArguments, const char* aFailure)
	{
		// An error already pending, such as one from building anArguments, must stop the call: a
		// null tuple would otherwise mean a call with no arguments.
		PyObject* result = PyErr_Occurred() ? nullptr : PyObject_CallObject(aFunction, anArguments);
		Py_XDECREF(anArguments);
		Py_DECREF(aFunction);
		if (!result)
		{
			QC_ERROR("%s", aFailure);
			TVNO_PythonC::CheckPyError();
			return;
		}
		Py_DECREF(result);
	}
}

// LoadMembers runs in the body, after the initialisers, so that setting myStateFlag to false
// cannot wipe a state it brings in.
TVNG_Python_Autogen::TVNG_Python_Autogen()
	: PLCO_Persistent<TVNG_Python_Autogen>(1)
	, myLoadedFlag(PLCO_PersistenceManager::IsLoading() ? 1 : 0)
	, myModule(nullptr)
	, myStateFlag(false)
{
	(void)LoadMembers();
}

TVNG_Python_Autogen::~TVNG_Python_Autogen()
{
	if (TVNO_PythonC::IsInitialized())
		Py_XDECREF(myModule);
}

TVNG_Python_Autogen* TVNG_Python_Autogen::Create(const char* aPath)
{
	TVNG_Python_Autogen* autogen = new TVNG_Python_Autogen();
	autogen->myModule = TVNG_PythonServer::RunScriptModule("server_autogen", aPath);
	if (!autogen->myModule)
	{
		delete autogen;
		return nullptr;
	}
	if (autogen->myLoadedFlag)
		autogen->PrivLoadState();
	return autogen;
}

void TVNG_Python_Autogen::PrivLoadState()
{
	PyObject* onLoad = TVNO_PythonC::GetCallable("OnLoad", myModule);
	if (!onLoad || !myStateFlag)
	{
		Py_XDECREF(onLoad);
		return;
	}
	// With "replace", bytes that are not valid UTF-8 become U+FFFD instead of raising, so damaged
	// text still reaches OnLoad.
	PyObject* state = PyUnicode_DecodeUTF8(myState.GetText(), static_cast<Py_ssize_t>(myState.GetLength()), "replace");
	PyObject* arguments = state ? PyTuple_Pack(1, state) : nullptr;
	Py_XDECREF(state);
	locAutogenCall(onLoad, arguments, "TVNG_Python_Autogen::PickleLoad() failed");
}

void TVNG_Python_Autogen::GameStarted()
{
	// Also in a match loaded from a save: the game logic starts once, and a
	// match saved before it started starts it after the load.
	if (!myModule)
		return;
	if (PyObject* onGameStarted = TVNO_PythonC::GetCallable("OnGameStarted", myModule))
		locAutogenCall(onGameStarted, nullptr, "PyObject_CallObject failed");
}

bool TVNG_Python_Autogen::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	PyObject* onSave = myModule ? TVNO_PythonC::GetCallable("OnSave", myModule) : nullptr;
	if (!onSave)
	{
		QC_ERROR("TVNG_Python_Autogen::PersistDynamicMembers(): the generated script has no OnSave");
		return false;
	}
	PyObject* result = PyObject_CallObject(onSave, nullptr);
	Py_DECREF(onSave);
	if (!result)
	{
		TVNO_PythonC::CheckPyError();
		return false;
	}
	bool savedFlag = true;
	if (PyUnicode_Check(result))
	{
		// The text belongs to result, so result is released only after the parameter was added. It
		// is null for a string UTF-8 cannot hold, such as one with a lone surrogate, and the save
		// then fails.
		const char* text = PyUnicode_AsUTF8(result);
		PLCO_PersistentDynamicMember* member = text ? aLump.PersistDynamicMember(locStateMember, 1) : nullptr;
		if (member)
			member->AddStringParameter(locStateKey, text);
		else
		{
			TVNO_PythonC::CheckPyError();
			savedFlag = false;
		}
	}
	Py_DECREF(result);
	return savedFlag;
}

bool TVNG_Python_Autogen::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locStateMember) != 0)
		return false;
	const char* value = aMember.GetParameter(locStateKey);
	myState = value ? value : "";
	// The flag, not the text, tells PrivLoadState that a state was saved, so an empty one is
	// handed over too.
	myStateFlag = true;
	return true;
}
