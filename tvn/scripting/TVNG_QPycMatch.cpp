// The `tvn.game` functions of the match queries and settings: what kind of
// match runs, the mission's name and placed instances, the debug channel and
// the game clock's time scale.
#include "TVNG_QPycFunctions.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"

#include <cmath>

using namespace TVNG_QPycFunctions;

namespace
{
	// Pi / 180: 90 degrees become about 1.5708.
	constexpr f32 locDegreesToRadians = 0.017453292f;

	PyObject* locIsConsoleVersion(PyObject*, PyObject*)
	{
		Py_RETURN_FALSE;
	}

	PyObject* locIsLumenkit(PyObject*, PyObject*)
	{
		Py_RETURN_FALSE;
	}

	PyObject* locIsSinglePlayer(PyObject*, PyObject*)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		// Having no game answers False here and raises nothing, unlike the difficulty and player
		// limit queries.
		return TVNG_QPycObjects::ReturnBool(game && game->IsSinglePlayer());
	}

	PyObject* locIsLoadedGame(PyObject*, PyObject*)
	{
		// The host knows whether it started while a save loaded; a match run
		// without a host answers from the game, which learnt the same.
		if (TVNG_Python::ourInstance)
			return TVNG_QPycObjects::ReturnBool(TVNG_Python::ourInstance->IsLoadedFromSave());
		PLG_Game* game = TVNG_PythonC::GetGame();
		return TVNG_QPycObjects::ReturnBool(game && game->IsLoadedFromSave());
	}

	PyObject* locGetDifficultyLevel(PyObject*, PyObject*)
	{
		PLG_Game* game = GetGameOrRaise("tvng.TVNG_GetDifficultyLevel: No game loaded.");
		if (!game)
			return nullptr;
		const s32 level = game->GetSettings().myDifficultyLevel;
		// Level 3 is reported as 2 and every other level as it is, so a script cannot tell 2 and 3
		// apart.
		return PyLong_FromLong(level == 3 ? 2 : level);
	}

	PyObject* locGetMaxNumPlayers(PyObject*, PyObject*)
	{
		PLG_Game* game = GetGameOrRaise("tvng.TVNG_GetMaxNumPlayers: No game loaded.");
		return game ? PyLong_FromLong(game->GetSettings().myMaxPlayers) : nullptr;
	}

	PyObject* locGetGameData(PyObject*, PyObject* anArgs)
	{
		// The "O" format lends the reference, so nothing is released on any path.
		PyObject* object;
		if (!PyArg_ParseTuple(anArgs, "O", &object))
			return nullptr;
		PLG_Game* game = GetGameOrRaise("tvng.TVNG_GetGameData: No game loaded.");
		if (!game)
			return nullptr;
		// Python stores an attribute written as __isSinglePlayer inside a class Game under this
		// mangled name, so the name here has to match both the class and the attribute. Py_True
		// and Py_False are lent, as the setter takes its own reference.
		if (PyObject_SetAttrString(object, "_Game__isSinglePlayer", game->IsSinglePlayer() ? Py_True : Py_False) < 0)
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* locGetMapName(PyObject*, PyObject*)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		QC_Str<char> name;
		QC_WideToUtf8(name, mission ? mission->GetMissionName() : nullptr);
		// PyUnicode_FromString needs a real pointer, so a name without text becomes the empty
		// string. Without a game or mission the script gets a string too and no exception.
		return PyUnicode_FromString(name.GetText() ? name.GetText() : "");
	}

	// Null stands for no game, no mission info or no instance of that name. The callers raise the
	// same error for all three.
	const Ice* locFindInstance(const char* aName)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		return mission ? mission->FindInstance(PLCO_MissionInfo::INSTANCES_ALL, aName) : nullptr;
	}

	PyObject* locGetInstance(PyObject*, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		const Ice* instance = locFindInstance(name);
		if (!instance)
			return RaiseText("No instance type id [%s].", name);
		return TVNO_QPycbase::NewIce(instance);
	}

	// A missing member gives 0 and raises nothing, so a caller cannot tell it from a stored 0.
	f32 locMemberFloat(const Ice* aNode, const char* aMember, const char* aField)
	{
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aField, member) : 0.0f;
	}

	// The orientation (three angles, radians) and radius of a placed
	// instance by its data type.
	void locReadOrientation(const Ice* anInstance, f32 anOrientation[3], f32& aRadius)
	{
		// Everything is zeroed first because each branch fills in only what its type has: an area
		// gets a radius and no angles, a camera two angles and no radius. A type not named below
		// gets a heading from its direction: x 1 and z 0 give about 1.5708, x 0 and z 1 give 0,
		// and a missing direction gives 0 as well.
		anOrientation[0] = anOrientation[1] = anOrientation[2] = 0.0f;
		aRadius = 0.0f;
		if (Ice::IsType(anInstance, "TvnedAreaInstance") || Ice::IsType(anInstance, "TvnedPerimeterpointInstance"))
			aRadius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRadius", anInstance);
		else if (Ice::IsType(anInstance, "TvnedCameraInstance"))
		{
			// The camera's z goes into the first angle and its x into the second; the third stays
			// 0. The values are taken over unscaled, whereas the angles of agents and props are
			// converted from degrees.
			anOrientation[0] = locMemberFloat(anInstance, "myRotation", "z");
			anOrientation[1] = locMemberFloat(anInstance, "myRotation", "x");
		}
		else if (Ice::IsType(anInstance, "TvnedCommandpointInstance"))
			aRadius = 1.0f;
		else if (Ice::IsType(anInstance, "TvnedAgentInstance") || Ice::IsType(anInstance, "TvnedPropInstance"))
		{
			// A stored 180 becomes about 3.1416.
			anOrientation[0] = locMemberFloat(anInstance, "myHPB", "myX") * locDegreesToRadians;
			anOrientation[1] = locMemberFloat(anInstance, "myHPB", "myY") * locDegreesToRadians;
			anOrientation[2] = locMemberFloat(anInstance, "myHPB", "myZ") * locDegreesToRadians;
		}
		else
			anOrientation[0] = std::atan2(locMemberFloat(anInstance, "myDirection", "x"), locMemberFloat(anInstance, "myDirection", "z"));
	}

	// Fills in the script object passed to it: reads the object's private name, finds the placed
	// instance and writes position, orientation, radius and type back as private attributes. The
	// _Instance__ prefix is Python's name mangling for a class Instance, so renaming that class or
	// its attributes breaks the match.
	PyObject* locGetInstanceData(PyObject*, PyObject* anArgs)
	{
		PyObject* object;
		if (!PyArg_ParseTuple(anArgs, "O", &object))
			return nullptr;
		// This is a new reference, and each path below has to release it once.
		PyObject* nameObject = PyObject_GetAttrString(object, "_Instance__name");
		if (!nameObject)
			return nullptr;
		// The text belongs to nameObject and is valid only while that object lives.
		const char* name = PyUnicode_Check(nameObject) ? PyUnicode_AsUTF8(nameObject) : nullptr;
		if (!name)
		{
			Py_DECREF(nameObject);
			// PyUnicode_AsUTF8 leaves its own error pending when it fails. The TypeError is set
			// only for a name that is no string, so the more exact error is not overwritten.
			if (!PyErr_Occurred())
				PyErr_SetString(PyExc_TypeError, "_Instance__name has to be a string.");
			return nullptr;
		}
		const Ice* instance = locFindInstance(name);
		if (!instance)
		{
			// The exception text is built from the name, so the reference is released only after
			// this call.
			RaiseScript("instance", "UnknownInstanceException", "Found no iceInstance named '%s'", name);
			Py_DECREF(nameObject);
			return nullptr;
		}
		// The name is not used below this point.
		Py_DECREF(nameObject);

		const f32 x = locMemberFloat(instance, "myPosition", "myX");
		const f32 y = locMemberFloat(instance, "myPosition", "myY");
		const f32 z = locMemberFloat(instance, "myPosition", "myZ");
		f32 orientation[3];
		f32 radius;
		locReadOrientation(instance, orientation, radius);
		// The chain stops at the first failure, so no further Python object is made while an error
		// is pending. Attributes set before the failure stay on the object.
		const bool setFlag = SetNewAttribute(object, "_Instance__position", TVNO_PythonC::QC_Vector3f2PyPosition(x, y, z)) &&
			SetNewAttribute(object, "_Instance__orientation", TVNO_PythonC::QC_Vector3f2PyPosition(orientation[0], orientation[1], orientation[2])) &&
			SetNewAttribute(object, "_Instance__radius", PyFloat_FromDouble(radius));
		if (!setFlag)
			return nullptr;
		// An instance without myType leaves the type attribute of the object as it was; a myType
		// without a value sets it to the empty string.
		if (const Ice* type = Ice::GetMember(instance, "myType", Ice::FAIL_SILENT))
		{
			const char* typeText = Ice::GetValue(type);
			if (!SetNewAttribute(object, "_Instance__type", PyUnicode_FromString(typeText ? typeText : "")))
				return nullptr;
		}
		Py_RETURN_TRUE;
	}

	PyObject* locMatchDebugMessage(PyObject*, PyObject* anArgs)
	{
		const char* text;
		if (!PyArg_ParseTuple(anArgs, "s", &text))
			return nullptr;
		// The renderer is optional; the log line is written either way.
		if (TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent())
			renderer->DebugMessage(text);
		// The script's text is passed as an argument and not as the format, so a percent sign in
		// it is harmless.
		QC_LOG("Python debug: %s", text);
		Py_RETURN_TRUE;
	}

	PyObject* locThrowEvent(PyObject*, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* locThrowEventToPlayer(PyObject*, PyObject* anArgs)
	{
		int player;
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "is", &player, &name))
			return nullptr;
		Py_RETURN_NONE;
	}

	PyObject* locSetWeather(PyObject*, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// False means either that there is no game or that SetWeather returned false.
		return TVNG_QPycObjects::ReturnBool(game && game->SetWeather(name));
	}

	// DisableAllUnits(flag): the game holds its units still while the flag is
	// not 0 (a single-player game only; the game ignores it otherwise).
	PyObject* locDisableAllUnits(PyObject*, PyObject* anArgs)
	{
		int flag;
		if (!PyArg_ParseTuple(anArgs, "i", &flag))
			return nullptr;
		if (PLG_Game* game = TVNG_PythonC::GetGame())
			game->DisableAllUnits(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* locSetSlowMo(PyObject*, PyObject* anArgs)
	{
		float scale;
		if (!PyArg_ParseTuple(anArgs, "f", &scale))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		QI_Time* clock = QI_Time::GetInstance();
		// The scale is held between 0 and 1: 2.5 becomes 1, -1 becomes 0 and 0.25 stays. Scripts
		// can slow the clock but not speed it up. Without a game or clock, or once the match has
		// ended, the scale stays as it is and the script still gets True.
		if (game && !game->IsEnded() && clock)
			clock->myTimeScale = scale < 0.0f ? 0.0f : (scale > 1.0f ? 1.0f : scale);
		Py_RETURN_TRUE;
	}
}

// Scripts find the functions by the names in the first column. A METH_VARARGS function that never
// parses its tuple, such as IsSinglePlayer or GetMapName, ignores whatever it is passed, while for
// a METH_NOARGS row the interpreter raises a TypeError if arguments are given. New rows go above
// the empty one, as reading stops there.
PyMethodDef TVNG_QPycFunctions::ourMatchFunctions[] = {
	{"DebugMessage", locMatchDebugMessage, METH_VARARGS, "Writes a line to the script debug output"},
	{"GetGameData", locGetGameData, METH_VARARGS, "Fetches game data"},
	{"SetSlowMo", locSetSlowMo, METH_VARARGS, "Sets the time scale of the game, 0 to 1"},
	{"SetWeather", locSetWeather, METH_VARARGS, "Sets the weather of the map"},
	{"DisableAllUnits", locDisableAllUnits, METH_VARARGS, "Holds every unit still, or lets them go again"},
	{"IsSinglePlayer", locIsSinglePlayer, METH_VARARGS, "Returns true if the game is a single player game"},
	{"GetInstanceData", locGetInstanceData, METH_VARARGS, "Fetches the data of an instance placed on the map"},
	{"GetInstance", locGetInstance, METH_VARARGS, "Returns the data of an instance placed on the map"},
	{"GetDifficultyLevel", locGetDifficultyLevel, METH_VARARGS, "Returns the difficulty level"},
	{"IsLoadedGame", locIsLoadedGame, METH_NOARGS, "Returns true if the game was loaded from a save game"},
	{"GetMaxNumPlayers", locGetMaxNumPlayers, METH_NOARGS, "Returns the maximum number of players"},
	{"ThrowEvent", locThrowEvent, METH_VARARGS, "Throws an event"},
	{"ThrowEventToPlayer", locThrowEventToPlayer, METH_VARARGS, "Throws an event to a player"},
	{"IsLumenkit", locIsLumenkit, METH_VARARGS, "Returns true if game is running Lumenkit tool"},
	{"GetMapName", locGetMapName, METH_VARARGS, "Returns the name of the map"},
	{"IsConsoleVersion", locIsConsoleVersion, METH_NOARGS, "Returns true on a console version"},
	{nullptr, nullptr, 0, nullptr},
};
