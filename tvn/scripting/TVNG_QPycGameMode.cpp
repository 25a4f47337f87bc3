// The script type GameModeBase: the base of the script classes that
// implement a game mode. The scripted game mode links its instance to itself
// (TVNG_PythonC::BindGameMode) and unlinks it before it goes; an instance
// without a mode (one a script made itself, or one kept after its match)
// raises a runtime error for what needs the mode.
#include "TVNG_QPycObjects.h"

#include "PLG_Game.h"
#include "PLG_PlayerContainer.h"
#include "TVNG_PythonGameMode.h"

using namespace TVNG_QPycObjects;

namespace
{
	TVNG_PythonGameMode* locMode(PyObject* aSelf)
	{
		TVNG_PythonGameMode* mode = reinterpret_cast<TVNG_PyGameMode*>(aSelf)->myMode;
		if (!mode)
			PyErr_SetString(PyExc_RuntimeError, "This GameModeBase belongs to no running game mode.");
		return mode;
	}

	PyObject* locGetGameStatus(PyObject* aSelf, void*)
	{
		TVNG_PythonGameMode* mode = locMode(aSelf);
		return mode ? PyLong_FromLong(mode->myGameStatus) : nullptr;
	}

	int locSetGameStatus(PyObject* aSelf, PyObject* aValue, void*)
	{
		s32 status;
		TVNG_PythonGameMode* mode = ReadInt(aValue, "game status should be int", status) ? locMode(aSelf) : nullptr;
		if (!mode)
			return -1;
		mode->myGameStatus = static_cast<s32>(status);
		return 0;
	}

	// The display time is the match clock shown to the players.
	PyObject* locGetDisplayTime(PyObject* aSelf, void*)
	{
		TVNG_PythonGameMode* mode = locMode(aSelf);
		return mode ? PyFloat_FromDouble(mode->myTimeLeft) : nullptr;
	}

	int locSetDisplayTime(PyObject* aSelf, PyObject* aValue, void*)
	{
		f32 value;
		TVNG_PythonGameMode* mode = ReadFloat(aValue, "Display time should be a float", value) ? locMode(aSelf) : nullptr;
		if (!mode)
			return -1;
		mode->myTimeLeft = value;
		return 0;
	}

	PyObject* locGetMaxGameLength(PyObject* aSelf, void*)
	{
		TVNG_PythonGameMode* mode = locMode(aSelf);
		return mode ? PyFloat_FromDouble(mode->myMaxGameLength) : nullptr;
	}

	int locSetMaxGameLength(PyObject* aSelf, PyObject* aValue, void*)
	{
		f32 value;
		TVNG_PythonGameMode* mode = ReadFloat(aValue, "max game length should be a float", value) ? locMode(aSelf) : nullptr;
		if (!mode)
			return -1;
		mode->myMaxGameLength = value;
		return 0;
	}

	PyObject* locGameOver(PyObject* aSelf, PyObject* anArgs)
	{
		int winner;
		if (!PyArg_ParseTuple(anArgs, "i", &winner))
			return nullptr;
		TVNG_PythonGameMode* mode = locMode(aSelf);
		if (!mode)
			return nullptr;
		mode->GameOver(winner, TVNG_PythonC::GAME_OVER_REASON_SCRIPT);
		Py_RETURN_TRUE;
	}

	// Acts on the match; the object does not matter.
	PyObject* locUpdateDominationBalance(PyObject*, PyObject* anArgs)
	{
		float first;
		float second;
		if (!PyArg_ParseTuple(anArgs, "ff", &first, &second))
			return nullptr;
		if (PLG_Game* game = TVNG_PythonC::GetGame())
			game->GetPlayers().UpdateDominationBalance(first, second);
		Py_RETURN_TRUE;
	}

	PyObject* locUpdateTick(PyObject*, PyObject* anArgs)
	{
		int first;
		int second;
		if (!PyArg_ParseTuple(anArgs, "ii", &first, &second))
			return nullptr;
		if (PLG_Game* game = TVNG_PythonC::GetGame())
			game->GetPlayers().UpdateTick(first, second);
		Py_RETURN_TRUE;
	}

	PyGetSetDef locGameModeGetSet[] = {
		{"GameStatus", locGetGameStatus, locSetGameStatus, "The status of the match: 0 running, GAMESTATUS_NO_WIN, GAMESTATUS_TEAM_WIN.", nullptr},
		{"DisplayTime", locGetDisplayTime, locSetDisplayTime, "The time shown on the match clock.", nullptr},
		{"MaxGameLength", locGetMaxGameLength, locSetMaxGameLength, "The maximum length of the match.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	PyMethodDef locGameModeMethods[] = {
		{"GameOver", locGameOver, METH_VARARGS, "Ends the match for a winner index: 0 the first team, 1 the second, 2 none."},
		{"UpdateDominationBalance", locUpdateDominationBalance, METH_VARARGS, "Tells every player its team's domination balance."},
		{"UpdateTick", locUpdateTick, METH_VARARGS, "Tells every player its team's tick."},
		{nullptr, nullptr, 0, nullptr},
	};
}

PyTypeObject* TVNG_QPycObjects::CreateGameModeBaseType()
{
	return TVNO_QPycbaseObjects::CreateObjectType("tvn.game.GameModeBase", "TVN game data branch", sizeof(TVNG_PyGameMode), locGameModeGetSet, locGameModeMethods);
}
