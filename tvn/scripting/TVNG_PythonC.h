// The server script module `tvn.game` (also entered as `tvng`): its object
// types (Player, Agent, Unit, Building, CommandPoint, PerimeterPoint,
// SpecialAbility, AbstractAbility, GameModeBase, ShooterBase, MoverBase), the five containers (Players, Agents, Units,
// Buildings, CommandPoints), the exception classes the types raise
// (tvn.game.Unknown...Exception, not entered into the module's namespace)
// and the module's integer constants; and the conventions that the module's
// functions share (script player ids, unit ids, the game scripts' own error
// classes).
//
// Script objects never own game objects: each one holds an id and a
// generation and looks the object up again on every access. An agent is
// named by its agent id and, for a unit (ids below 512), its persistent
// instance id, for another agent its object id; a player by its slot
// (0 to 15, 255 the script player) and its record's generation
// (PLG_Player::GetScriptGeneration). An object that is gone, or a script-made
// instance that refers to nothing, raises its type's exception; nothing is
// ever read through a stale pointer. The game is PLG_Game::GetCurrent(), the
// match the interpreter runs in; without
// a game every lookup fails the same way.
//
// Main thread only, with the interpreter running. Functions that return
// PyObject* give a new reference, or null with the exception pending.
#pragma once

#include "QC_Types.h"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
struct PyMethodDef;

class PLG_Game;
class PLG_Player;
class PLG_Shooter;
class PLG_Unit;
class TVNG_Agent;
class TVNG_Building;
class TVNG_PythonGameMode;
class TVNG_PythonMover;

class TVNG_PythonC
{
public:
	enum : s32
	{
		// The script player's slot in the player container and in the types'
		// player values.
		SCRIPT_PLAYER_SLOT = 255,
		MAX_UNITS = 512,
		// Objective types and states, match status (module constants).
		GAMESTATUS_NO_WIN = 1,
		GAMESTATUS_TEAM_WIN = 2,
		// The reason code a script's GameOver ends the match with.
		GAME_OVER_REASON_SCRIPT = 2,
	};

	// Registers `tvng` and `tvn.game` with the interpreter's start-up (the
	// types, containers, exceptions and constants are entered by the module's
	// exec slot); the common modules (TVNO_QPycbase::RegisterModules) must be
	// registered too. Also makes "PythonMover" blocks give script-driven
	// unit movers (TVNG_PythonMover). Calling again changes nothing. False when a
	// registration was refused (logged).
	[[nodiscard]] static bool RegisterModules();
	// Adds a family of module functions that a library above the bindings
	// keeps (the computer players' functions, TVNG_QPycAIControl): the
	// module's exec slot enters the added families after its own, on every
	// start of the interpreter from then on, so start-up adds them before it
	// starts the interpreter. aFunctions ends in an all-zero row and lives as
	// long as the program. Adding a table again changes nothing. False when
	// no more families fit (logged).
	[[nodiscard]] static bool AddFunctionFamily(PyMethodDef* aFunctions);

	// The running game, or null.
	static PLG_Game* GetGame();
	// The unit of the id whose persistent instance id is aGeneration; null
	// when it is gone (or never was).
	static PLG_Unit* FindUnit(u32 aUnitId, u32 aGeneration);
	// The agent of the id whose generation (see above) is aGeneration, or
	// null; and the generation of an agent.
	static TVNG_Agent* FindAgent(u32 anAgentId, u32 aGeneration);
	static u32 GetAgentGeneration(const TVNG_Agent& anAgent);
	// The record of slot 0 to 15 or 255 whose generation is aGeneration;
	// null otherwise.
	static PLG_Player* FindPlayerRecord(u32 aSlot, u32 aGeneration);
	// The slot of a record (0 to 15, 255 for the script player), or -1.
	static s32 GetSlotOfRecord(const PLG_Player* aRecord);

	// New script objects for live game objects (null with the exception
	// pending when the types are not ready).
	static PyObject* NewUnit(const PLG_Unit& aUnit);
	// An Agent (also for a unit).
	static PyObject* NewAgent(const TVNG_Agent& anAgent);
	// A Building (its agent id and building id).
	static PyObject* NewBuilding(const TVNG_Building& aBuilding);
	// An AbstractAbility for the unit's special ability anAbilityId.
	static PyObject* NewAbility(const PLG_Unit& aUnit, u32 anAbilityId);
	// A Player for slot 0 to 15 or 255; the type's exception when the slot
	// holds no record.
	static PyObject* NewPlayer(u32 aSlot);
	// A Player for the owner record, or None for none.
	static PyObject* NewPlayerForRecord(const PLG_Player* aRecord);
	// A ShooterBase for a shooter of aUnit's weapon set (looked up again on
	// every access by the unit and the shooter's instance id).
	static PyObject* NewShooter(const PLG_Unit& aUnit, const PLG_Shooter& aShooter);

	// The types (borrowed; null before the module was entered).
	static PyTypeObject* GetPlayerType();
	static PyTypeObject* GetAgentType();
	static PyTypeObject* GetUnitType();
	static PyTypeObject* GetBuildingType();
	static PyTypeObject* GetGameModeBaseType();

	// The game-mode script object's link to its mode: set by the scripted
	// game mode once it has made the instance, cleared (null) before the mode
	// goes. False when the object is not a GameModeBase.
	static bool BindGameMode(PyObject* anInstance, TVNG_PythonGameMode* aMode);
	// The same links of the scripted shooters' and movers' instances to
	// their shooter and mover (null: unlinked). False when the object is not
	// a ShooterBase or a MoverBase.
	static bool BindShooter(PyObject* anInstance, PLG_Shooter* aShooter);
	static bool BindMover(PyObject* anInstance, TVNG_PythonMover* aMover);

	// Conventions of the module's functions.
	// The player slot of a script player id (0 the script player, 1 to 16
	// the slots 0 to 15; taken as 8 bits first), or -1 for none.
	static s32 SlotOfScriptPlayerId(s32 anId);
	// The script player id of a slot (255 gives 0), or -1.
	static s32 ScriptPlayerIdOfSlot(s32 aSlot);
	// The unit of an id, or null with "No such unit ('%d')." of the game
	// scripts' class unit.UnknownUnitException pending.
	static PLG_Unit* GetUnitOrRaise(s32 aUnitId);
	// The ground height of the module's functions at (anX, aZ): the map's
	// height grid (the deformed one when the map has one, unless
	// aBaseGridFlag), raised to the highest ground object there, never below
	// the water level; 0 without a map.
	static f32 GetGroundHeight(f32 anX, f32 aZ, bool aBaseGridFlag);
	// Raises the game scripts' error class aClassName of aModuleName with
	// aMessage; when the class cannot be found the lookup's error is reported
	// and a plain Exception is left. Always null.
	static PyObject* RaiseScriptError(const char* aModuleName, const char* aClassName, const char* aMessage);
};
