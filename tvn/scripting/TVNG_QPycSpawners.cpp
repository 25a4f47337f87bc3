// The `tvn.game` functions of air drops and deployment: one-shot spawners
// that bring free units in for a script, the players' own drop zones and
// approach directions, and the deployment zones a single-player mission
// switches on and off by the keys of its mask list
// ("mySinglePlayerData.mySinglePlayerMissionStats"
// ."mySinglePlayerDeploymentAreaMask", each member a mask file name).
#include "TVNG_QPycFunctions.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Spawner.h"
#include "QC_GrowingArray.h"
#include "TVNG_PythonC.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_PythonC.h"

#include <cmath>

using namespace TVNG_QPycFunctions;

namespace
{
	// The approach direction a script leaves out.
	constexpr f32 locNoDirection = -1.0f;
	// The slot of the local human player.
	constexpr u32 locLocalSlot = 0;
	// The mask list of a single-player mission.
	const char* const locMaskList = "mySinglePlayerDeploymentAreaMask";

	// The record of a script player id that names an existing player (the
	// script player or a filled slot), or null.
	PLG_Player* locOwnerRecord(s32 anOwner)
	{
		// The script's player id is not a slot number and has to be converted first. A negative
		// slot means the id names no player, and it must not reach GetRecord.
		const s32 slot = TVNG_PythonC::SlotOfScriptPlayerId(anOwner);
		return slot < 0 ? nullptr : GetRecord(slot);
	}

	// Reads the list of unit type ids; false with the error pending.
	bool locReadPayload(PyObject* aList, const PLCO_UnitTypeSet* someTypes, QC_GrowingArray<const PLCO_UnitType*>& aPayloadOut)
	{
		// Only a real list is accepted; a tuple of ids raises the TypeError. The check must come
		// first, because the PyList macros below do not test their argument.
		if (!PyList_Check(aList))
		{
			PyErr_SetString(PyExc_TypeError, "The unit types have to be a list of unit type ids.");
			return false;
		}
		// The extra element keeps the requested size above zero for an empty list; three ids ask
		// for a size of 4.
		aPayloadOut.Init(static_cast<s32>(PyList_GET_SIZE(aList)) + 1, 8);
		for (Py_ssize_t i = 0; i < PyList_GET_SIZE(aList); ++i)
		{
			const long id = PyLong_AsLong(PyList_GET_ITEM(aList, i));
			// -1 is also what a failed conversion returns, so the pending exception decides. An
			// element that is no integer ends the reading with Python's own error.
			if (id == -1 && PyErr_Occurred())
				return false;
			// Without a set of unit types every id counts as nonexistent. An id of -1 is looked up
			// as 4294967295, but the message shows it as -1 again.
			const PLCO_UnitType* type = someTypes ? someTypes->GetUnitTypeById(static_cast<u32>(id)) : nullptr;
			if (!type)
			{
				RaiseText("Attempt to create a unit with a nonexistent unit type %d", static_cast<s32>(id));
				// The types read so far stay in the output, so after false the payload is
				// incomplete and the caller must drop it.
				return false;
			}
			aPayloadOut.Add(type);
		}
		return true;
	}

	PyObject* locCreateUnitsWithSpawner(PyObject*, PyObject* anArgs)
	{
		PyObject* list;
		f32 position[3];
		s32 owner;
		s32 team;
		s32 key;
		// The parser leaves the variables of omitted optional arguments untouched, so this one and
		// the direction need their defaults before the call.
		s32 invulnerable = 0;
		f32 direction[3] = {locNoDirection, locNoDirection, locNoDirection};
		if (!PyArg_ParseTuple(anArgs, "OO&iii|iO&", &list, TVNO_PythonC::PyPosition2QC_Vector3f, position, &owner, &team, &key,
				&invulnerable, TVNO_PythonC::PyPosition2QC_Vector3f, direction))
			return nullptr;
		// Only x and z are tested, because the script's height is replaced below. A NaN or an
		// infinity must not get into the ground lookup or the spawner.
		if (!std::isfinite(position[0]) || !std::isfinite(position[2]))
		{
			PyErr_SetString(PyExc_ValueError, "The drop position has to be finite.");
			return nullptr;
		}
		// The script's own height is overwritten here, so the drop position lies on the ground
		// whatever the script passed.
		position[1] = TVNG_PythonC::GetGroundHeight(position[0], position[2], false);
		PLG_Player* record = locOwnerRecord(owner);
		if (!record)
			return RaiseText("Attempt to create a unit with a nonexistent owner %d", owner);
		PLG_Game* game = TVNG_PythonC::GetGame();
		QC_GrowingArray<const PLCO_UnitType*> payload;
		if (!locReadPayload(list, game->GetUnitTypes(), payload))
			return nullptr;
		// An empty list succeeds without a spawner being added. The position and the owner have
		// been checked by then, so a bad owner raises even when there is nothing to drop.
		if (payload.Count() == 0)
			Py_RETURN_TRUE;

		// A new spawner is added for this drop, so the player's own one, which SetDropzone and
		// SetSpawnerDirection work on, is left alone. Only the value 1 makes the units
		// invulnerable.
		PLG_Spawner* spawner = record->AddSpawner(key, invulnerable == 1);
		if (!spawner)
			return RaiseText("Failed to create spawner.");
		(void)spawner->SetSpawnPosition(position[0], position[1], position[2]);
		// The direction counts as left out only when all three components are exactly -1. So (-1,
		// 0, -1) is set as a direction, while a script that passes (-1, -1, -1) gets the same
		// result as one that passes nothing.
		if (direction[0] != locNoDirection || direction[1] != locNoDirection || direction[2] != locNoDirection)
			spawner->SetSpawnDirection(direction[0], direction[1], direction[2]);
		const bool payloadFlag = spawner->SetPayload(payload.GetData(), static_cast<u32>(payload.Count()));
		// The team first: the drop is announced to it as it starts.
		spawner->SetTeam(team);
		// StartSpawn comes last and runs only if the payload was accepted and the spawner is
		// available. Position, direction, payload and team must all be set by then.
		const bool startedFlag = payloadFlag && spawner->IsAvailable() && spawner->StartSpawn();
		if (!startedFlag)
			return RaiseText("Failed to create spawner.");
		Py_RETURN_TRUE;
	}

	PyObject* locSetSpawnerDirection(PyObject*, PyObject* anArgs)
	{
		s32 player;
		f32 direction[3];
		if (!PyArg_ParseTuple(anArgs, "iO&", &player, TVNO_PythonC::PyPosition2QC_Vector3f, direction))
			return nullptr;
		PLG_Player* record = GetValidRecord(TVNG_PythonC::SlotOfScriptPlayerId(player));
		if (!record)
			return RaiseText("tvng.TVNG_SetSpawnerDirection: Player %d not valid", player);
		// This changes the player's own spawner and not the ones CreateUnitsWithSpawner adds,
		// which take their direction as an argument.
		record->GetSpawner().SetSpawnDirection(direction[0], direction[1], direction[2]);
		Py_RETURN_TRUE;
	}

	PyObject* locShowAllDropships(PyObject*, PyObject* anArgs)
	{
		s32 flag;
		if (!PyArg_ParseTuple(anArgs, "i", &flag))
			return nullptr;
		// Only the value 1 switches the display on; every other integer switches it off. Without a
		// game nothing happens and the script still gets True.
		if (PLG_Game* game = TVNG_PythonC::GetGame())
			game->GetPlayers().myShowAllDropshipsFlag = flag == 1;
		Py_RETURN_TRUE;
	}

	PyObject* locCancelAllSpawners(PyObject*, PyObject*)
	{
		if (PLG_Game* game = TVNG_PythonC::GetGame())
		{
			(void)game->GetPlayers().FlushAllSpawners();
			// The cancelling follows the flush, whose result is dropped. Keep the two calls in
			// this order.
			game->GetPlayers().CancelAllSpawners();
		}
		Py_RETURN_TRUE;
	}

	// The local player when it is valid, else null with the game scripts'
	// UnknownPlayerException pending.
	PLG_Player* locLocalRecordOrRaise()
	{
		PLG_Player* record = GetValidRecord(locLocalSlot);
		// The exception is one of the game scripts' own, so a script can catch it by its class
		// instead of by its text.
		if (!record)
			RaiseScript("player", "UnknownPlayerException", "No valid player initialized");
		return record;
	}

	PyObject* locSetDropzone(PyObject*, PyObject* anArgs)
	{
		f32 position[3];
		if (!PyArg_ParseTuple(anArgs, "O&", TVNO_PythonC::PyPosition2QC_Vector3f, position))
			return nullptr;
		PLG_Player* record = locLocalRecordOrRaise();
		if (!record)
			return nullptr;
		// The result is the game's own answer, so a refused position is False and not an
		// exception. The height is passed on as the script gave it, unlike in
		// CreateUnitsWithSpawner.
		return PyBool_FromLong(TVNG_PythonC::GetGame()->SpawnerSetSpawnPosition(record->myPlayer, position[0], position[1], position[2]));
	}

	PyObject* locGetDropzone(PyObject*, PyObject* anArgs)
	{
		// The default 0 is a script player id and not a slot: it goes through the same conversion
		// as an id the script passes.
		s32 player = 0;
		if (!PyArg_ParseTuple(anArgs, "|i", &player))
			return nullptr;
		PLG_Player* record = locOwnerRecord(player);
		if (!record)
			return RaiseText("TVNG_GetDropzone() failed Invalid Player");
		// The pointer leads to the spawner's own three floats, so they are read at once and the
		// pointer is not kept.
		const f32* position = record->GetSpawner().GetSpawnPosition();
		return TVNO_PythonC::QC_Vector3f2PyPosition(position[0], position[1], position[2]);
	}

	PyObject* locEnableDropzone(PyObject*, PyObject* anArgs)
	{
		s32 flag;
		if (!PyArg_ParseTuple(anArgs, "i", &flag))
			return nullptr;
		PLG_Player* record = locLocalRecordOrRaise();
		if (!record)
			return nullptr;
		// The state is held in two places, the spawner's flag and the player object, and both must
		// change together. Every value above 0 enables, so 2 enables and -1 disables.
		record->GetSpawner().myIsEnabledFlag = flag > 0 ? 1 : 0;
		record->myPlayer->EnableSpawner(flag > 0);
		Py_RETURN_TRUE;
	}

	PyObject* locForceNewDeploymentPosition(PyObject*, PyObject*)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		// If nobody is connected in the local slot, or there is no game, the call does nothing and
		// still returns True.
		if (PLCO_IPlayer* player = game ? game->GetPlayers().GetConnectedPlayer(locLocalSlot) : nullptr)
			player->ForceNewDeploymentPosition();
		Py_RETURN_TRUE;
	}

	// The mask file name of a zone key, or null with the error pending:
	// ValueErrors with GetDeploymentZoneFileName's texts when
	// aFileNameTextsFlag, else plain Exceptions.
	const char* locZoneMask(const char* aKey, bool aFileNameTextsFlag)
	{
		const PLG_Game* game = TVNG_PythonC::GetGame();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		const Ice* stats = mission ? mission->GetSinglePlayerMissionStats() : nullptr;
		// Each step of the way from the game to the mask list is taken only if the one before it
		// gave something, so every gap in the chain ends in the same error below.
		const Ice* masks = stats ? Ice::GetMember(stats, locMaskList, Ice::FAIL_SILENT) : nullptr;
		if (!masks)
		{
			// The flag selects the exception class as well as the text, so scripts that catch
			// ValueError depend on the right value being passed in.
			if (aFileNameTextsFlag)
				PyErr_SetString(PyExc_ValueError, "Can't find mySinglePlayerDeploymentAreaMask in myMissionStats");
			else
				RaiseText("Could not fetch mySinglePlayerDeploymentAreaMask from map root");
			return nullptr;
		}
		const Ice* member = Ice::GetMember(masks, aKey, Ice::FAIL_SILENT);
		const char* mask = member ? Ice::GetValue(member) : nullptr;
		// A key with an empty value is treated like an unknown key, so callers get a name with at
		// least one character or null.
		if (!mask || !*mask)
		{
			if (aFileNameTextsFlag)
				PyErr_SetString(PyExc_ValueError, "No valid DeploymentZone name (check your zadiv)");
			else
				RaiseText("No such member: %s", aKey);
			return nullptr;
		}
		// The name is handed out as the mission data's own pointer. Callers use it within the call
		// and must not free it.
		return mask;
	}

	// AddDeploymentZone and RemoveDeploymentZone.
	PyObject* locChangeZone(PyObject* anArgs, bool anAddFlag)
	{
		const char* key;
		if (!PyArg_ParseTuple(anArgs, "s", &key))
			return nullptr;
		// The key is resolved before anything is changed, so an unknown key raises and leaves the
		// zones as they were.
		const char* mask = locZoneMask(key, false);
		if (!mask)
			return nullptr;
		TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
		// A zone is kept by the zone manager and by the player container, and both branches below
		// update the two together. Changing only one would let them disagree about which zones
		// exist.
		PLG_PlayerContainer& players = TVNG_PythonC::GetGame()->GetPlayers();
		if (anAddFlag)
		{
			(void)zones->AddZone(mask);
			players.AddDeploymentZone(mask);
		}
		else
		{
			(void)zones->RemoveZone(mask);
			players.RemoveDeploymentZone(mask);
		}
		// The manager's result is dropped in both branches, so True means that the key was
		// resolved and the calls were made, not that the set of zones changed.
		Py_RETURN_TRUE;
	}

	PyObject* locAddDeploymentZone(PyObject*, PyObject* anArgs)
	{
		return locChangeZone(anArgs, true);
	}

	PyObject* locRemoveDeploymentZone(PyObject*, PyObject* anArgs)
	{
		return locChangeZone(anArgs, false);
	}

	// AddDeploymentZoneToTeam and RemoveDeploymentZoneFromTeam: the integer
	// 0, and nothing changed, for a zone that is not loaded or a team that is
	// not playing.
	PyObject* locChangeTeamZone(PyObject* anArgs, bool anAddFlag)
	{
		const char* key;
		s32 team;
		if (!PyArg_ParseTuple(anArgs, "si", &key, &team))
			return nullptr;
		const char* mask = locZoneMask(key, false);
		if (!mask)
			return nullptr;
		TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
		// The manager works with the zone's index and the side, while the player container takes
		// the mask name and the script's team number. Both forms are prepared here, and they must
		// not be mixed up in the calls below.
		const s32 index = zones->FindZone(mask);
		const s32 side = PLG_GameStatics::SideOfTeam(team);
		// This must stand before both branches, since a negative index or a side other than 0 and
		// 1 must not reach the manager. The returned 0 is false in a script's condition, so it can
		// be tested like the True of a success.
		if (index < 0 || (side != 0 && side != 1))
			return PyLong_FromLong(0);
		PLG_PlayerContainer& players = TVNG_PythonC::GetGame()->GetPlayers();
		if (anAddFlag)
		{
			zones->AddZoneToTeam(index, side);
			players.AddDeploymentZoneToTeam(mask, team);
		}
		else
		{
			zones->RemoveZoneFromTeam(index, side);
			players.RemoveDeploymentZoneFromTeam(mask, team);
		}
		Py_RETURN_TRUE;
	}

	PyObject* locAddDeploymentZoneToTeam(PyObject*, PyObject* anArgs)
	{
		return locChangeTeamZone(anArgs, true);
	}

	PyObject* locRemoveDeploymentZoneFromTeam(PyObject*, PyObject* anArgs)
	{
		return locChangeTeamZone(anArgs, false);
	}

	PyObject* locGetDeploymentZoneFileName(PyObject*, PyObject* anArgs)
	{
		const char* key;
		if (!PyArg_ParseTuple(anArgs, "s", &key))
			return nullptr;
		// True selects the ValueError texts; the functions that change zones pass false and raise
		// plain exceptions for the same gaps.
		const char* mask = locZoneMask(key, true);
		// The script gets its own string object, made by decoding the name as UTF-8. If the bytes
		// are not valid UTF-8, the result is null with Python's decoding error pending.
		return mask ? PyUnicode_FromString(mask) : nullptr;
	}
}

// Functions that ignore their tuple, such as CancelAllSpawners, also carry METH_VARARGS and
// therefore accept any arguments without complaint. The closing null row marks the end for Python
// and must stay last.
PyMethodDef TVNG_QPycFunctions::ourSpawnerFunctions[] = {
	{"CreateUnitsWithSpawner", locCreateUnitsWithSpawner, METH_VARARGS, "Creates units with a spawner: CreateUnitsWithSpawner(unit type ids, position, owner, team, key, invulnerable = 0, direction = (-1, -1, -1))"},
	{"EnableDropzone", locEnableDropzone, METH_VARARGS, "Enables or disables the local player's drop zone"},
	{"SetDropzone", locSetDropzone, METH_VARARGS, "Sets the local player's drop zone"},
	{"GetDropzone", locGetDropzone, METH_VARARGS, "Returns the position of a player's drop zone"},
	{"CancelAllSpawners", locCancelAllSpawners, METH_VARARGS, "Cancels all spawners"},
	{"ShowAllDropships", locShowAllDropships, METH_VARARGS, "Shows every drop to every player"},
	{"SetSpawnerDirection", locSetSpawnerDirection, METH_VARARGS, "Sets the direction a player's drops come from"},
	{"AddDeploymentZone", locAddDeploymentZone, METH_VARARGS, "Adds a deployment zone"},
	{"RemoveDeploymentZone", locRemoveDeploymentZone, METH_VARARGS, "Removes a deployment zone"},
	{"AddDeploymentZoneToTeam", locAddDeploymentZoneToTeam, METH_VARARGS, "Gives a deployment zone to a team"},
	{"RemoveDeploymentZoneFromTeam", locRemoveDeploymentZoneFromTeam, METH_VARARGS, "Takes a deployment zone from a team"},
	{"GetDeploymentZoneFileName", locGetDeploymentZoneFileName, METH_VARARGS, "Returns the mask file name of a deployment zone"},
	{"ForceNewDeploymentPosition", locForceNewDeploymentPosition, METH_VARARGS, "Makes the local player choose a new deployment position"},
	{nullptr, nullptr, 0, nullptr},
};
