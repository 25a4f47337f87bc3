// The function families of the module `tvn.game` and the checks they share.
// Internal to the script bindings and the families that libraries above them
// add (TVNG_PythonC::AddFunctionFamily): the module's exec slot enters every
// family's table (TVNG_PythonC.cpp); each family lives in its own source.
//
// Conventions (TVNG_PythonC.h): player ids are script player ids (0 the
// script player, 1 to 16 the slots 0 to 15, taken as 8 bits); a valid player
// is a slot holding a record that is active and not marked for removal.
// Errors without a class of the game scripts' own are plain Exceptions.
// Every function runs on the main thread with the interpreter running.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "QC_Types.h"

#include <cstddef>

class PLCO_IPlayer;
class PLG_Game;
class PLG_Player;

namespace TVNG_QPycFunctions
{
	// The families' tables, each ending in an all-zero row.
	extern PyMethodDef ourMatchFunctions[];     // match queries and settings
	extern PyMethodDef ourSpawnerFunctions[];   // spawners, drop zones and deployment zones
	extern PyMethodDef ourPointFunctions[];     // command, perimeter and fortification points
	extern PyMethodDef ourWorldFunctions[];     // buildings, destructibles, path maps, sight areas
	extern PyMethodDef ourEconomyFunctions[];   // action points, tactical aids, purchases
	extern PyMethodDef ourPlayerFunctions[];    // players, messages and HUD control
	extern PyMethodDef ourObjectiveFunctions[]; // objectives and the end of the match
	// Units: queries, creation and state, orders.
	extern PyMethodDef ourUnitQueryFunctions[];
	extern PyMethodDef ourUnitStateFunctions[];
	extern PyMethodDef ourUnitOrderFunctions[];
	// Cameras, script models, movies and the fade-in of a player's view.
	extern PyMethodDef ourCinematicFunctions[];

	// The slot a script player id names without the 8-bit wrap, as the
	// functions' error texts give it: 0 the script player (255), else
	// id - 1, which may name no slot.
	s32 MappedSlot(s32 aScriptPlayerId);
	// The record a slot (0 to 15, 255) holds, valid or not; null for none.
	PLG_Player* GetRecord(s32 aSlot);
	// The record of a slot (0 to 15, 255) when it is valid, else null.
	PLG_Player* GetValidRecord(s32 aSlot);
	// The event interface of a valid slot, else null.
	PLCO_IPlayer* GetValidPlayer(s32 aSlot);
	// The event interface of a script player id naming a valid player, else
	// null.
	PLCO_IPlayer* GetValidScriptPlayer(s32 aScriptPlayerId);
	// The event interfaces of the team's members: the players whose
	// player-table record is in use, no spectator's and of team aTeam, and
	// whose slot holds a player, in slot order. Their count.
	u32 CollectTeamMembers(s32 aTeam, PLCO_IPlayer* someMembersOut[16]);
	// The game, or null with aMessage (an Exception) pending.
	PLG_Game* GetGameOrRaise(const char* aMessage);

	// Sets anAttribute of anObject to aValue, a new reference that is taken
	// over (null: the error of its making stays pending); false with the
	// error pending.
	bool SetNewAttribute(PyObject* anObject, const char* anAttribute, PyObject* aValue);

	// A plain Exception with a printf-formatted text (the text's arguments
	// are never a format of their own). Always null.
	std::nullptr_t RaiseText(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
	// The game scripts' class aClassName of aModuleName with a
	// printf-formatted text (TVNG_PythonC::RaiseScriptError). Always null.
	std::nullptr_t RaiseScript(const char* aModuleName, const char* aClassName, const char* aFormat, ...) __attribute__((format(printf, 3, 4)));
}
