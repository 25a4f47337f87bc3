// The tvn.game functions that act on the match as a whole.
#include "TVNG_QPycObjects.h"

#include "PLG_Game.h"
#include "TVNG_GameMode.h"

// EndGame([team]): the end of a match whose "OnGameWin" the script handled;
// the team defaults to the game mode's current winner. Without a game or
// mode nothing happens. True.
PyObject* TVNG_QPycObjects::EndGame(PyObject*, PyObject* anArgs)
{
	PLG_Game* game = TVNG_PythonC::GetGame();
	TVNG_GameMode* mode = game ? game->GetGameMode() : nullptr;
	int team = mode ? mode->GetCurrentWinner() : 0;
	if (!PyArg_ParseTuple(anArgs, "|i", &team))
		return nullptr;
	if (mode)
		mode->EndMatch(team, TVNG_GameMode::REASON_RULES);
	Py_RETURN_TRUE;
}
