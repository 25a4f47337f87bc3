// The `tvn.game` functions by which a mission script shows objectives to a
// player, keeps the single-player objective statistics and ends the match:
// the winning team, failure, the game's end, pausing the game mode and the
// domination factor.
//
// Objective types are "primary" and "secondary"; states "completed" 0,
// "canceled" 1, "failed" 2, "new" 3 and "removed" 5. Player and text errors
// are raised before anything is sent.
#include "TVNG_QPycFunctions.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_GameMode.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNO_PythonC.h"

#include <cstring>

using namespace TVNG_QPycFunctions;

namespace
{
	struct locStateName
	{
		const char* myName;
		s32 myNumber;
	};
	const locStateName locStates[] = {
		{"completed", 0},
		{"canceled", 1},
		{"failed", 2},
		{"new", 3},
		{"removed", 5},
	};

	// True for a type text, with the secondary flag.
	bool locReadType(const char* aType, bool& aSecondaryOut)
	{
		aSecondaryOut = std::strcmp(aType, "secondary") == 0;
		return aSecondaryOut || std::strcmp(aType, "primary") == 0;
	}

	// The number of a state text, or -1.
	s32 locStateNumber(const char* aState)
	{
		for (const locStateName& state : locStates)
		{
			if (std::strcmp(aState, state.myName) == 0)
				return state.myNumber;
		}
		return -1;
	}

	PLCO_IPlayer* locObjectivePlayerOrRaise(s32 anId)
	{
		PLCO_IPlayer* player = GetValidScriptPlayer(anId);
		if (!player)
			RaiseText("Player %d not valid", anId);
		return player;
	}

	PyObject* locObjectivesSetObjective(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* name;
		int total;
		int noPosition;
		int unit;
		f32 position[3];
		const char* type;
		const char* state;
		if (!PyArg_ParseTuple(anArgs, "isiiiO&ss", &id, &name, &total, &noPosition, &unit, TVNO_PythonC::PyPosition2QC_Vector3f, position, &type, &state))
			return nullptr;
		PLCO_IPlayer* player = locObjectivePlayerOrRaise(id);
		if (!player)
			return nullptr;
		bool secondaryFlag;
		if (!locReadType(type, secondaryFlag))
			return RaiseText("Objective not valid.");
		const s32 stateNumber = locStateNumber(state);
		if (stateNumber < 0)
			return RaiseText("State not valid.");
		// The game keeps the statistics of a single-player game's player 1.
		TVNG_PythonC::GetGame()->ReportObjectiveState(id, name, type, state);
		return TVNG_QPycObjects::ReturnBool(player->SetObjective(QC_HashString(name), static_cast<u32>(total), noPosition != 0, unit, position[0],
			position[1], position[2], stateNumber, secondaryFlag ? 1 : 0));
	}

	PyObject* locObjectivesUpdateObjective(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* name;
		const char* newName;
		int counter;
		int noPosition;
		int unit;
		f32 position[3];
		const char* type;
		if (!PyArg_ParseTuple(anArgs, "issiiiO&s", &id, &name, &newName, &counter, &noPosition, &unit, TVNO_PythonC::PyPosition2QC_Vector3f, position, &type))
			return nullptr;
		PLCO_IPlayer* player = locObjectivePlayerOrRaise(id);
		if (!player)
			return nullptr;
		bool secondaryFlag;
		if (!locReadType(type, secondaryFlag))
			return RaiseText("tvng.UpdateObjective: Objective not valid.");
		TVNG_PythonC::GetGame()->ReportObjectiveRenamed(id, name, newName);
		return TVNG_QPycObjects::ReturnBool(player->UpdateObjective(QC_HashString(name), QC_HashString(newName), static_cast<u32>(counter),
			noPosition != 0, unit, position[0], position[1], position[2], secondaryFlag ? 1 : 0));
	}

	PyObject* locAddSubObjectiveMarker(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* name;
		int unit;
		float x;
		float y;
		float z;
		if (!PyArg_ParseTuple(anArgs, "isifff", &id, &name, &unit, &x, &y, &z))
			return nullptr;
		PLCO_IPlayer* player = locObjectivePlayerOrRaise(id);
		if (!player)
			return nullptr;
		// The event answers whether the marker found room, not its index.
		if (!player->AddSubObjectiveMarker(QC_HashString(name), unit, x, y, z))
			return RaiseText("No room for more objctive markers in this objective.");
		Py_RETURN_TRUE;
	}

	PyObject* locRemoveSubObjectiveMarker(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* name;
		int index;
		int unitFlag;
		if (!PyArg_ParseTuple(anArgs, "isii", &id, &name, &index, &unitFlag))
			return nullptr;
		PLCO_IPlayer* player = locObjectivePlayerOrRaise(id);
		if (!player)
			return nullptr;
		if (!player->RemoveSubObjectiveMarker(QC_HashString(name), index, unitFlag != 0))
			return RaiseText("Could not remove sub objective with index %d.", index);
		Py_RETURN_TRUE;
	}

	// --- The end of the match ---------------------------------------------------------

	// The running game's mode, or null with aMessage pending.
	TVNG_GameMode* locGameModeOrRaise(const char* aMessage)
	{
		PLG_Game* game = GetGameOrRaise(aMessage);
		if (!game)
			return nullptr;
		TVNG_GameMode* mode = game->GetGameMode();
		if (!mode)
			PyErr_SetString(PyExc_Exception, aMessage);
		return mode;
	}

	// The match ends with aTeam (a playing team's id; any other value: no
	// winner) as its winner; false without a game mode.
	bool locSetWinningTeam(s32 aTeam)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		TVNG_GameMode* mode = game ? game->GetGameMode() : nullptr;
		if (!mode)
			return false;
		const bool playingFlag = aTeam >= 1 && PLG_GameStatics::SideOfTeam(aTeam) != PLG_GameStatics::SIDE_NONE;
		return mode->SetWinningTeam(playingFlag ? aTeam : static_cast<s32>(TVNG_GameMode::NO_WINNER));
	}

	PyObject* locMissionCompleted(PyObject*, PyObject* anArgs)
	{
		int team;
		if (!PyArg_ParseTuple(anArgs, "i", &team))
			return nullptr;
		if (locSetWinningTeam(team))
			Py_RETURN_TRUE;
		QC_ERROR("PyError(server): tvng.MissionCompleted() - SetWinningTeam failed.");
		Py_RETURN_FALSE;
	}

	PyObject* locMissionFailed(PyObject*, PyObject*)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		PLG_Player* local = game ? game->GetPlayers().GetSlot(0) : nullptr;
		s32 winner = 0;
		if (game && game->IsSinglePlayer() && local && local->myPlayer)
		{
			const PLCO_PlayerInfo* record = local->myPlayer->GetPlayerInfo();
			winner = record && record->myTeam == 0 ? 1 : 0;
		}
		(void)locSetWinningTeam(winner);
		Py_RETURN_TRUE;
	}

	PyObject* locEndGame(PyObject*, PyObject* anArgs)
	{
		int winner = 0;
		if (!PyArg_ParseTuple(anArgs, "|i", &winner))
			return nullptr;
		const bool givenFlag = PyTuple_Size(anArgs) > 0;
		TVNG_GameMode* mode = locGameModeOrRaise("tvng.TVNG_EndGame: No game loaded.");
		if (!mode)
			return nullptr;
		if (!givenFlag)
			winner = mode->GetCurrentWinner();
		// Game state 2, every player's statistics, the winner with win type
		// 2, then the mode's state 3; the winner the mode keeps is the one
		// its end (if any) gave it.
		mode->EndMatch(winner, TVNG_GameMode::REASON_RULES);
		Py_RETURN_TRUE;
	}

	PyObject* locSetGameModePauseState(PyObject*, PyObject* anArgs)
	{
		int pausedValue;
		if (!PyArg_ParseTuple(anArgs, "i", &pausedValue))
			return nullptr;
		TVNG_GameMode* mode = locGameModeOrRaise("tvng.TVNG_SetGameModePauseState: No game loaded.");
		if (!mode)
			return nullptr;
		// The flag holds the mode's clock, as game-mode data item 6 tells
		// the players.
		mode->SetPaused(pausedValue != 0);
		Py_RETURN_TRUE;
	}

	// Marks a medal of the campaign item the match plays as earned in the
	// match's statistics.
	PyObject* locCompleteMedal(PyObject*, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		PLG_Game* game = GetGameOrRaise("tvng.TVNG_CompleteMedal: No game loaded.");
		if (!game)
			return nullptr;
		const PLCO_Campaign::Item* item = game->GetCampaignItem();
		if (!item || !PLCO_Campaign::MarkMedal(*item, static_cast<s32>(QC_HashString(name)), *game->GetStatsManager()))
			return RaiseText("tvng.TVNG_CompleteMedal: Invalid medal %s", name);
		Py_RETURN_TRUE;
	}

	PyObject* locSetDomTotalDominationFactor(PyObject*, PyObject* anArgs)
	{
		int factor;
		if (!PyArg_ParseTuple(anArgs, "i", &factor))
			return nullptr;
		if (!GetGameOrRaise("tvng.TVNG_SetDomTotalDominationFactor: No game loaded."))
			return nullptr;
		// Only the domination mode acts on the factor.
		if (TVNG_GameMode* mode = TVNG_PythonC::GetGame()->GetGameMode())
			mode->SetDomTotalDominationFactor(factor);
		Py_RETURN_TRUE;
	}
}

PyMethodDef TVNG_QPycFunctions::ourObjectiveFunctions[] = {
	{"MissionFailed", locMissionFailed, METH_VARARGS, "Returns team of player"},
	{"MissionCompleted", locMissionCompleted, METH_VARARGS, "Returns team of player"},
	{"SetDomTotalDominationFactor", locSetDomTotalDominationFactor, METH_VARARGS, "Sets the total domination factor"},
	{"CompleteMedal", locCompleteMedal, METH_VARARGS, "Marks a medal of the campaign as earned"},
	{"EndGame", locEndGame, METH_VARARGS, "Ends the game with the winning team"},
	{"SetObjective", locObjectivesSetObjective, METH_VARARGS, "Sets an objective of a player"},
	{"UpdateObjective", locObjectivesUpdateObjective, METH_VARARGS, "Updates an objective of a player"},
	{"AddSubObjectiveMarker", locAddSubObjectiveMarker, METH_VARARGS, "Adds a marker to an objective of a player"},
	{"RemoveSubObjectiveMarker", locRemoveSubObjectiveMarker, METH_VARARGS, "Removes a marker from an objective of a player"},
	{"SetGameModePauseState", locSetGameModePauseState, METH_VARARGS,
		"Set state on game mode. Disabling the game mode pauses the counter, disables the reinforcement and support menus, command points and "
		"domination bar. Can be used for entering scripted sessions on skirmish levels"},
	{nullptr, nullptr, 0, nullptr},
};
