/*
 * Lets a Python object decide the rules of a match. Init loads the mission settings, makes the
 * script instance, links it to this mode and fills myMethods with its bound methods; the hooks
 * then run through PrivCall, which picks a method by its index. PrivCallTruth narrows the answer
 * to a bool, while GetCurrentWinner reads an integer. Until Init has filled the table, and again
 * after PrivRelease, the hooks find null slots and give their failure values without touching
 * Python. PrivRelease is the one place that drops the references, shared by the destructor, a
 * repeated Init and Init's error paths.
 */
#include "TVNG_PythonGameMode.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "Ice.h"
#include "QC_Debug.h"
#include "TVNG_PythonC.h"
#include "TVNO_PythonC.h"

namespace
{
	// Indexed by the METHOD_ values of the header, so both lists must keep the same order: entry 3
	// is "GetCurrentWinner" and METHOD_GET_CURRENT_WINNER is 3. A swapped pair would still bind
	// without an error and then call the wrong script method.
	const char* const locScriptModeMethodNames[TVNG_PythonGameMode::NUM_METHODS] = {
		"Init",
		"StartGameTime",
		"Update",
		"GetCurrentWinner",
		"WasFlawlessVictory",
		"InitDeploymentZones",
		"OnPlayerJoinsTeam",
		"OnPlayerChangedTeam",
		"OnSetCommandPointOwner",
	};
}

TVNG_PythonGameMode::TVNG_PythonGameMode(const Ice* aSettings, const char* aModuleName, const char* aClassName)
	// Mode type 2 until Init makes it a domination-like mode (0).
	: TVNG_GameMode(MODE_TUG_OF_WAR, aSettings)
	, myGameStatus(STATUS_RUNNING)
	, myModuleName(aModuleName)
	, myClassName(aClassName)
	, myScriptInstance(nullptr)
	, myMethods{}
{
}

TVNG_PythonGameMode::~TVNG_PythonGameMode()
{
	PrivRelease();
}

// Leaves the instance and all method slots null on both paths, so it may be called repeatedly and
// on a half-bound mode.
void TVNG_PythonGameMode::PrivRelease()
{
	if (!TVNO_PythonC::IsInitialized())
	{
		// The interpreter went first and took every object with it.
		myScriptInstance = nullptr;
		for (PyObject*& method : myMethods)
			method = nullptr;
		return;
	}
	(void)TVNG_PythonC::BindGameMode(myScriptInstance, nullptr);
	// Py_CLEAR nulls the slot before it drops the reference, so script code run by the object's
	// destruction cannot reach a stale pointer through this mode.
	for (PyObject*& method : myMethods)
		Py_CLEAR(method);
	Py_CLEAR(myScriptInstance);
}

bool TVNG_PythonGameMode::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName, bool aMultiplayerFlag)
{
	// The clock and the tuning values are those of "Domination".
	if (!LoadFromMission(aMission, aModeList, "Domination", aMultiplayerFlag))
		return false;
	myModeType = MODE_DOMINATION;
	const Ice* data = mySettings ? mySettings : Ice::GetMember(aModeList, aModeName ? aModeName : "", Ice::FAIL_SILENT);
	// A name given to the constructor wins over the mode data. A name read here is stored, so a
	// second Init keeps it and does not read the data again.
	if (myModuleName.IsEmpty())
		myModuleName = Ice::GetMemberValue(data, "myPythonModule", Ice::FAIL_SILENT);
	if (myClassName.IsEmpty())
		myClassName = Ice::GetMemberValue(data, "myPythonClass", Ice::FAIL_SILENT);
	const char* moduleName = myModuleName.IsEmpty() ? "" : myModuleName.GetText();
	const char* className = myClassName.IsEmpty() ? "" : myClassName.GetText();
	if (!TVNO_PythonC::IsInitialized())
	{
		QC_ERROR("Failed to create python game mode. The interpreter does not run.");
		return false;
	}
	// Drops the binding of an earlier Init, so calling Init again neither leaks references nor
	// mixes methods of two instances.
	PrivRelease();
	PyObject* scriptClass = TVNO_PythonC::GetModuleAttribute(moduleName, className);
	// The class's own constructor runs before the link to this mode exists; script code that needs
	// the mode belongs in its "Init" method, which is called after binding.
	myScriptInstance = scriptClass ? PyObject_CallNoArgs(scriptClass) : nullptr;
	Py_XDECREF(scriptClass);
	if (!myScriptInstance || !TVNG_PythonC::BindGameMode(myScriptInstance, this))
	{
		// An instance that could not be linked without a Python error pending gets a TypeError
		// here, so that CheckPyError below has something to report. An error already pending is
		// kept.
		if (myScriptInstance && !PyErr_Occurred())
			PyErr_Format(PyExc_TypeError, "The class %.255s of module %.255s does not derive from tvn.game.GameModeBase", className, moduleName);
		TVNO_PythonC::CheckPyError();
		PrivRelease();
		return false;
	}
	for (s32 i = 0; i < NUM_METHODS; ++i)
	{
		myMethods[i] = TVNO_PythonC::GetCallable(locScriptModeMethodNames[i], myScriptInstance);
		if (!myMethods[i])
		{
			QC_ERROR("Failed to create python game mode. The given class %.255s in module %.255s is missing the mandatory >>%s<< method",
				className, moduleName, locScriptModeMethodNames[i]);
			TVNO_PythonC::CheckPyError();
			PrivRelease();
			return false;
		}
	}
	// The instance and its methods stay bound even when the script's "Init" does not return True;
	// the next Init or the destructor releases them.
	return PrivCallTruth(METHOD_INIT);
}

PyObject* TVNG_PythonGameMode::PrivCall(s32 aMethod, s32 aFirst, s32 aSecond, bool anArgumentsFlag)
{
	PyObject* method = myMethods[aMethod];
	// An unbound slot gives null quietly, with no error report, and callers treat it like a failed
	// call.
	if (!method || !TVNO_PythonC::IsInitialized())
		return nullptr;
	PyObject* result = anArgumentsFlag ? PyObject_CallFunction(method, "ii", aFirst, aSecond) : PyObject_CallNoArgs(method);
	if (!result)
		TVNO_PythonC::CheckPyError();
	return result;
}

bool TVNG_PythonGameMode::PrivCallTruth(s32 aMethod, s32 aFirst, s32 aSecond, bool anArgumentsFlag)
{
	PyObject* result = PrivCall(aMethod, aFirst, aSecond, anArgumentsFlag);
	// Compares identity, not truthiness: True is a single object in Python, so a script that
	// returns 1 or a non-empty list counts as false here.
	const bool trueFlag = result == Py_True;
	Py_XDECREF(result);
	return trueFlag;
}

bool TVNG_PythonGameMode::StartGameTime()
{
	return PrivCallTruth(METHOD_START_GAME_TIME);
}

void TVNG_PythonGameMode::Update()
{
	Py_XDECREF(PrivCall(METHOD_UPDATE));
}

s32 TVNG_PythonGameMode::GetCurrentWinner()
{
	PyObject* result = PrivCall(METHOD_GET_CURRENT_WINNER);
	if (!result)
		return NO_WINNER;
	const long winner = PyLong_AsLong(result);
	Py_DECREF(result);
	// PyLong_AsLong gives -1 both for the number -1 and for an error. A script answer of -1 is
	// therefore passed on, while text such as "x" leaves a TypeError pending, is reported and
	// becomes NO_WINNER.
	if (winner == -1 && PyErr_Occurred())
	{
		TVNO_PythonC::CheckPyError();
		return NO_WINNER;
	}
	return static_cast<s32>(winner);
}

void TVNG_PythonGameMode::InitDeploymentZones()
{
	(void)PrivCallTruth(METHOD_INIT_DEPLOYMENT_ZONES);
}

bool TVNG_PythonGameMode::OnPlayerJoinsTeam(s32 aSlot, s32 aTeam)
{
	return PrivCallTruth(METHOD_ON_PLAYER_JOINS_TEAM, aSlot, aTeam, true);
}

bool TVNG_PythonGameMode::OnSetCommandPointOwner(s32 aPointId, s32 aTeamIndex)
{
	return PrivCallTruth(METHOD_ON_SET_COMMAND_POINT_OWNER, aPointId, aTeamIndex, true);
}

bool TVNG_PythonGameMode::OnPlayerChangedTeam(s32 aSlot, s32 aTeam)
{
	return PrivCallTruth(METHOD_ON_PLAYER_CHANGED_TEAM, aSlot, aTeam, true);
}

bool TVNG_PythonGameMode::WasFlawlessVictory()
{
	return PrivCallTruth(METHOD_WAS_FLAWLESS_VICTORY);
}
