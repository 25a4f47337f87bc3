// The `tvn.game` functions that create and remove units and change a unit's
// state directly: owner, team, health, position, heading, invulnerability,
// prisoner flag, experience, tracking flags, targets to ignore, special
// abilities and stance. Several refuse units of the script player or of the
// human player (slot 0) and say so.
#include "TVNG_QPycFunctions.h"
#include "TVNG_QPycUnitOrders.h"

#include "PLCO_IPlayer.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "TVNG_AbilityParasite.h"
#include "TVNG_AbstractAbility.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNO_PythonC.h"

#include <cstdio>
#include <cstring>

using namespace TVNG_QPycFunctions;
using namespace TVNG_QPycUnitOrders;

namespace
{
	// The fixed s32 type lets these values be compared with script integers and passed as state
	// inputs without a cast. LAST_SLOT limits ChangeUnitsOwner alone; CreateUnit and SetUnitData
	// test against NUM_SLOTS.
	enum : s32
	{
		// The state machine's stance inputs.
		STANCE_STAND = 9,
		STANCE_CROUCH = 10,
		STANCE_PRONE = 11,
		// The spawn source of a unit a script made.
		SPAWN_SOURCE_SCRIPT = 4,
		// The highest slot a new owner names.
		LAST_SLOT = 15,
	};

	// The pointer is dereferenced untested, so call this only once a game is known to run.
	// locRemove knows it because FindUnit has returned a unit.
	PLG_Game& locGame() { return *TVNG_PythonC::GetGame(); }

	// The script player's event interface, or null.
	PLCO_IPlayer* locScriptPlayer()
	{
		// The result may be null, either because the slot has no record or because the record has
		// no player.
		PLG_Player* record = GetRecord(TVNG_PythonC::SCRIPT_PLAYER_SLOT);
		return record ? record->myPlayer : nullptr;
	}

	// --- Creation and removal ---------------------------------------------------

	PyObject* locCreateUnit(PyObject*, PyObject* anArgs)
	{
		int typeId;
		f32 position[3];
		float heading;
		int owner;
		int team;
		int scriptKey = 0;
		int invulnerable = 0;
		// Type, position, heading, owner and team are required. The script key and the
		// invulnerable flag follow the bar in the format and keep their 0 when left out.
		if (!PyArg_ParseTuple(anArgs, "iO&fii|ii", &typeId, TVNO_PythonC::PyPosition2QC_Vector3f, position, &heading, &owner, &team, &scriptKey,
				&invulnerable))
			return nullptr;
		// The height the script gave is overwritten with the ground height at x and z, so a unit
		// is created on the ground whatever y says.
		position[1] = TVNG_PythonC::GetGroundHeight(position[0], position[2], false);
		PLG_Game* game = GetGameOrRaise("No game loaded.");
		if (!game)
			return nullptr;
		PLCO_UnitTypeSet* types = game->GetUnitTypes();
		// The cast to u32 undoes the signed form in which the type hash reaches the scripts. A
		// missing type is reported after the owner checks, so a call with both wrong raises the
		// owner's error.
		PLCO_UnitType* type = types ? types->GetUnitTypeById(static_cast<u32>(typeId)) : nullptr;
		// The owner is a script player id, not a slot: 0 is the script player and the others are
		// slot + 1. That is why NUM_SLOTS itself is still accepted.
		if (owner < 0 || owner > static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS))
			return RaiseText("Attempt to create a unit with a nonexistent owner %d", owner);
		// The range test comes first, so MappedSlot gets only numbers in range. A slot in range
		// may still have no record, which is a separate error.
		PLG_Player* record = GetRecord(MappedSlot(owner));
		if (!record)
			return RaiseText("No such player %d", owner);
		if (!type)
			return RaiseText("No such unit type %d", typeId);
		PLG_Unit::CreateArgs args;
		args.myOwner = record;
		args.myType = type;
		args.myPosition.Set(position[0], position[1], position[2]);
		args.myHeading = heading;
		args.mySpawnSource = SPAWN_SOURCE_SCRIPT;
		args.myScriptKey = scriptKey;
		// Exactly 1 makes the unit invulnerable; other values such as 2 or -1 leave the flag off.
		args.myInvulnerableFlag = invulnerable == 1;
		PLG_Unit* unit = game->GetUnits().CreateUnit(args);
		// A refused creation is an ordinary result, not an exception, so scripts have to compare
		// the id with -1.
		if (!unit)
			return PyLong_FromLong(-1);
		// The arguments above carry no team, so it is set once the unit exists. SetTeam also moves
		// the unit in the players' records, which a plain write to the unit would miss.
		TVNG_QPycUnitOrders::SetTeam(*unit, team);
		return PyLong_FromLong(unit->GetUnitId());
	}

	// Shared body of RemoveUnit and RemovePlayerUnit. The two differ only in whether units of the
	// human player are refused.
	PyObject* locRemove(PyObject* anArgs, bool aCheckOwnerFlag)
	{
		int id;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &flag))
			return nullptr;
		PLG_Unit* unit = FindUnit(id);
		if (!unit)
			return RaiseScript("unit", "UnknownUnitException", "found no unit (%d).", id);
		if (aCheckOwnerFlag && IsOwnedByHuman(*unit))
			return RaiseText("Tried to remove unit owned by a human player.");
		// FindUnit has already limited the id to 0 to 511, so the cast to u16 loses nothing. The
		// script gets back whether the container removed the unit.
		return TVNG_QPycObjects::ReturnBool(locGame().GetUnits().RemoveUnit(static_cast<u16>(id), flag != 0));
	}

	PyObject* locRemoveUnit(PyObject*, PyObject* anArgs) { return locRemove(anArgs, true); }
	PyObject* locRemovePlayerUnit(PyObject*, PyObject* anArgs) { return locRemove(anArgs, false); }

	// --- SetUnitData ----------------------------------------------------------

	// The member's value as an integer object's; false with a type error.
	bool locIntValue(PyObject* aValue, const char* aMember, s32& aValueOut)
	{
		// snprintf cuts a long member name to fit the buffer and still ends the text with a null.
		char message[64];
		std::snprintf(message, sizeof(message), "The unit's %s must be an int", aMember);
		return TVNG_QPycObjects::ReadInt(aValue, message, aValueOut);
	}

	// One member of SetUnitData; false with the error pending.
	bool locSetMember(PLG_Unit& aUnit, const char* aMember, PyObject* aValue)
	{
		s32 number = 0;
		if (std::strcmp(aMember, "heading") == 0)
		{
			// An integer heading such as 1 is refused; the script must pass 1.0. PyFloat_AS_DOUBLE
			// below checks nothing, so this test has to come first.
			if (!PyFloat_Check(aValue))
			{
				PyErr_SetString(PyExc_TypeError, "The unit's heading must be a float");
				return false;
			}
			// The heading is set through a move order to the place where the unit already stands,
			// with the new heading as its end heading. Whether the order was taken is ignored, and
			// the script gets True either way.
			const QC_Vector3f none(0.0f, 0.0f, 0.0f);
			(void)aUnit.MoveToPosition(aUnit.myPosition, static_cast<f32>(PyFloat_AS_DOUBLE(aValue)), aUnit.GetMaxSpeed(), false, PLG_Unit::NO_PATH_TYPE,
				true, none);
			return true;
		}
		if (std::strcmp(aMember, "health") == 0)
		{
			if (!locIntValue(aValue, aMember, number))
				return false;
			// ChangeHealth takes a difference, not a target. For a unit at 100 and a wanted health
			// of 30 it gets -70. The script player is named as the source of the change.
			aUnit.ChangeHealth(number - aUnit.GetHealth(), locScriptPlayer(), nullptr, -1);
			return true;
		}
		if (std::strcmp(aMember, "owner") == 0)
		{
			if (!locIntValue(aValue, aMember, number))
				return false;
			// Only the low byte counts, and it is taken before the range test: 257 reads as 1 and
			// -1 as 255.
			const s32 owner = number & 0xFF;
			if (owner > static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS))
			{
				PyErr_SetString(PyExc_ValueError, "Trying to set unit owner outside range");
				return false;
			}
			aUnit.SetOwner(GetRecord(MappedSlot(owner)));
			return true;
		}
		if (std::strcmp(aMember, "position") == 0)
		{
			f32 position[3];
			// The converter is called directly here, not through PyArg_ParseTuple. Whatever error
			// it may have left is replaced by one that names the member.
			if (!TVNO_PythonC::PyPosition2QC_Vector3f(aValue, position))
			{
				PyErr_SetString(PyExc_TypeError, "The unit's position must be a Vector3 or a Position");
				return false;
			}
			// The height is used as given, whereas CreateUnit puts the unit on the ground.
			aUnit.SetPosition(QC_Vector3f(position[0], position[1], position[2]));
			return true;
		}
		if (std::strcmp(aMember, "isHoldingFire") == 0)
		{
			// Any integer works and so does a bool, since Python's bool is an integer type. Every
			// value but 0 holds fire.
			const long value = PyLong_AsLong(aValue);
			if (value == -1 && PyErr_Occurred())
				return false;
			(void)aUnit.SetFireBehaviour(value != 0 ? FIRE_HOLD : FIRE_NORMAL);
			return true;
		}
		if (std::strcmp(aMember, "team") == 0)
		{
			if (!locIntValue(aValue, aMember, number))
				return false;
			TVNG_QPycUnitOrders::SetTeam(aUnit, number);
			return true;
		}
		if (std::strcmp(aMember, "invulnerable") == 0)
		{
			// Only the True object itself sets the flag. Everything else, the integer 1 included,
			// clears it without an error.
			TVNG_QPycUnitOrders::SetInvulnerable(aUnit, aValue == Py_True);
			return true;
		}
		// The precision in the format limits how much of the script's text goes into the message.
		// Members that GetUnitMember can read but this function cannot set, such as "maxspeed",
		// end here as well.
		PyErr_Format(PyExc_AttributeError, "Unit have no '%.254s' attribute", aMember);
		return false;
	}

	PyObject* locSetUnitData(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* member;
		PyObject* value;
		if (!PyArg_ParseTuple(anArgs, "isO", &id, &member, &value))
			return nullptr;
		PLG_Unit* unit = FindUnit(id);
		if (!unit)
			return RaiseScript("unit", "UnknownUnitException", "Found no unit with id %d", id);
		// The owner is tested before the member is looked at, so units of the human player stay
		// untouched. Their health and invulnerability have functions of their own below.
		if (IsOwnedByHuman(*unit))
			return RaiseText("Tried to alter unit owned by a human player.");
		// locSetMember has set the exception on each path that returns false, so null is enough
		// here.
		if (!locSetMember(*unit, member, value))
			return nullptr;
		Py_RETURN_TRUE;
	}

	// --- Health, invulnerability, prisoners, owners -------------------------------

	PyObject* locSetPlayerUnitHealth(PyObject*, PyObject* anArgs)
	{
		int id;
		int health;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &health))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		if (!IsOwnedByHuman(*unit))
			return RaiseText("Tried to set health on unit not owned by a huamn player.");
		// The health is again passed as a difference. Unlike SetUnitData, no player is named as
		// the source of the change.
		unit->ChangeHealth(health - unit->GetHealth(), nullptr, nullptr, -1);
		Py_RETURN_TRUE;
	}

	PyObject* locSetPlayerUnitInvulnerable(PyObject*, PyObject* anArgs)
	{
		int id;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &flag))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		// Only the script player's units are refused, so units of players other than the human one
		// pass as well.
		if (IsOwnedByScript(*unit))
			return RaiseText("Tried to set invulnerable on unit owned by script player.");
		TVNG_QPycUnitOrders::SetInvulnerable(*unit, flag == 1);
		Py_RETURN_TRUE;
	}

	PyObject* locSetUnitPrisonerFlag(PyObject*, PyObject* anArgs)
	{
		int id;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &flag))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// The range test guards the cast: without it an id of 65541 would be cut to 5 and mark
		// another unit. An id out of range, or no game, changes nothing and still returns True.
		if (game && id >= 0 && id < TVNG_PythonC::MAX_UNITS)
			(void)game->GetUnits().SetUnitPrisonerFlag(static_cast<u16>(id), flag == 1);
		Py_RETURN_TRUE;
	}

	PyObject* locChangeUnitsOwner(PyObject*, PyObject* anArgs)
	{
		int index;
		int newOwner;
		if (!PyArg_ParseTuple(anArgs, "ii", &index, &newOwner))
			return nullptr;
		// A new owner names the script player (0) or a slot (1 to 15); the
		// units are never left to no owner.
		if (newOwner < 0 || newOwner > LAST_SLOT)
		{
			PyErr_SetString(PyExc_ValueError, "Trying to set unit owner outside range");
			return nullptr;
		}
		PLG_Game* game = GetGameOrRaise("No game loaded.");
		if (!game)
			return nullptr;
		// From 1 up the new owner is used directly as a slot, so 3 means slot 3, and just 0 is
		// turned into the script player's slot. SetUnitData numbers its owners through MappedSlot
		// instead, so the two arguments are not interchangeable.
		PLG_Player* record = GetRecord(newOwner == 0 ? static_cast<s32>(TVNG_PythonC::SCRIPT_PLAYER_SLOT) : newOwner);
		QC_GrowingArray<u16> changed;
		changed.Init(16, 16);
		for (PLG_Unit* unit : game->GetUnits().GetUnitSlots())
		{
			// The index follows GetOwnerIndex and not the numbering of newOwner: 255 is the script
			// player and 0 the local human. With -1 it matches the units that have no owner.
			if (unit && GetOwnerIndex(*unit) == index)
			{
				unit->SetOwner(record);
				changed.Add(unit->GetUnitId());
			}
		}
		// The list holds the units in slot order and is empty when none matched.
		return NewIdList(changed);
	}

	// --- Experience and tracking ----------------------------------------------

	PyObject* locSetLevel(PyObject* anArgs, bool aHumanFlag)
	{
		int id;
		int level;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &level))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		// Each of the two script functions accepts just its own side, so a unit of another player
		// is refused by both.
		if (aHumanFlag && !IsOwnedByHuman(*unit))
			return RaiseText("Tried to set experience level on unit not owned by a human player.");
		if (!aHumanFlag && !IsOwnedByScript(*unit))
			return RaiseText("Tried to set experience level on unit not owned by the script player.");
		// Negative levels become 0 before the cast, because -1 as u32 would be 4294967295. No
		// upper limit is applied here.
		unit->SetExperienceLevel(static_cast<u32>(level < 0 ? 0 : level));
		Py_RETURN_TRUE;
	}

	PyObject* locSetExperienceLevel(PyObject*, PyObject* anArgs) { return locSetLevel(anArgs, false); }
	PyObject* locSetPlayerExperienceLevel(PyObject*, PyObject* anArgs) { return locSetLevel(anArgs, true); }

	PyObject* locUnitStateTrack(PyObject* anArgs, bool aSetFlag)
	{
		int id;
		// Without a mask the call works on the lowest flag alone.
		int mask = 1;
		if (!PyArg_ParseTuple(anArgs, "i|i", &id, &mask))
			return nullptr;
		PLG_Unit* unit = FindUnit(id);
		if (!unit)
			return RaiseScript("unit", "UnknownUnitException", "No known unit with the ID %d", id);
		const u32 bits = static_cast<u32>(mask);
		// The flags outside the mask are kept. With a mask of 5, setting 2 gives 7, and clearing 4
		// from 5 leaves 1.
		unit->SetScriptEventMask(aSetFlag ? unit->GetScriptEventMask() | bits : unit->GetScriptEventMask() & ~bits);
		Py_RETURN_TRUE;
	}

	PyObject* locTrackUnit(PyObject*, PyObject* anArgs) { return locUnitStateTrack(anArgs, true); }
	PyObject* locUnTrackUnit(PyObject*, PyObject* anArgs) { return locUnitStateTrack(anArgs, false); }

	// --- Targets to ignore ----------------------------------------------------

	PyObject* locIgnoreUnit(PyObject*, PyObject* anArgs)
	{
		int id;
		int otherId;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "iii", &id, &otherId, &flag))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		// Only unit ids go into the weapons' list (a saved list holds no other).
		if (otherId < 0 || otherId >= TVNG_PythonC::MAX_UNITS)
			return RaiseScript("unit", "UnknownUnitException", "No such unit ('%d').", otherId);
		// A unit without weapons has nothing to tell, so the call does nothing and still returns
		// None. The other id was tested for its range only, so it need not belong to an existing
		// unit.
		if (PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*unit))
			weapons->IgnoreUnit(flag != 0, static_cast<u16>(otherId));
		Py_RETURN_NONE;
	}

	PyObject* locIgnoreUnitsOwnedByPlayerId(PyObject*, PyObject* anArgs)
	{
		int id;
		int player;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &player))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		// The script player id becomes a slot: 0 is the script player's slot, 3 becomes slot 2,
		// and -1 is passed on unchanged.
		if (PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*unit))
			weapons->SetIgnoreUnitsOwnedByPlayerSlot(player == 0 ? static_cast<s32>(TVNG_PythonC::SCRIPT_PLAYER_SLOT) : (player == -1 ? -1 : player - 1));
		Py_RETURN_NONE;
	}

	// --- Special abilities and stance -------------------------------------------

	PyObject* locEnableSpecialAbilitiesForUnit(PyObject*, PyObject* anArgs)
	{
		int id;
		int enable;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &enable))
			return nullptr;
		PLG_Unit* unit = FindUnit(id);
		if (!unit)
		{
			// This function logs the bad id and raises a SystemError, so a script that catches
			// UnknownUnitException does not catch this one.
			QC_LOG("Invalid unit id: %d", id);
			PyErr_Format(PyExc_SystemError, "Invalid unit id: %d", id);
			return nullptr;
		}
		// The owner's function disables, so the sense is turned round: an enable of 0 passes true.
		// A unit without an owner is left as it is, with no error.
		if (PLCO_IPlayer* owner = unit->GetOwnerPlayer())
			(void)owner->DisableSpecialAbilities(unit->GetUnitId(), enable == 0);
		Py_RETURN_NONE;
	}

	// The first ability of the kind; null when the unit has none.
	TVNG_AbstractAbility* locFirstAbility(const PLG_Unit& aUnit, bool aDefensiveFlag)
	{
		// A unit without the ability part gives null, the same answer as a part that has no
		// ability of the wanted kind.
		const TVNG_SpecialAbility* part = TVNG_SpecialAbility::Of(aUnit);
		if (!part)
			return nullptr;
		for (TVNG_AbstractAbility* ability : part->GetAbilities())
		{
			if (ability->IsDefensive() == aDefensiveFlag)
				return ability;
		}
		return nullptr;
	}

	// Uses the unit's first ability of the kind, on aTarget when given; a
	// forced use first ends a running recharge.
	void locUseAbility(PLG_Unit& aUnit, bool aDefensiveFlag, PLG_Unit* aTarget, bool aForceFlag)
	{
		// The scripts are not told when there is no such ability: the calling functions return
		// None in both cases.
		TVNG_AbstractAbility* ability = locFirstAbility(aUnit, aDefensiveFlag);
		if (!ability)
			return;
		// The recharge has to be ended before the use below, since the forced call is meant to
		// work while it is still running.
		if (aForceFlag)
			ability->ForceReady();
		// No null test is needed, because the ability above was found through this same part.
		TVNG_SpecialAbility* part = TVNG_SpecialAbility::Of(aUnit);
		if (aTarget)
			(void)part->UseAbilityOnUnit(ability->GetAbilityId(), *aTarget);
		else
			(void)part->UseAbility(ability->GetAbilityId());
	}

	PyObject* locUseDefensiveSpecialAbility(PyObject*, PyObject* anArgs)
	{
		int id;
		int force;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &force))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		locUseAbility(*unit, true, nullptr, force != 0);
		Py_RETURN_NONE;
	}

	PyObject* locUseOffensiveSpecialAbilityOnUnit(PyObject*, PyObject* anArgs)
	{
		int id;
		int targetId;
		int force;
		if (!PyArg_ParseTuple(anArgs, "iii", &id, &targetId, &force))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		// The target is looked up only when the unit was found, so the first lookup's exception is
		// not overwritten. The target is null in both failures, so one test covers both.
		PLG_Unit* target = unit ? TVNG_PythonC::GetUnitOrRaise(targetId) : nullptr;
		if (!target)
			return nullptr;
		locUseAbility(*unit, false, target, force != 0);
		Py_RETURN_NONE;
	}

	PyObject* locForceSetStance(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* stance;
		if (!PyArg_ParseTuple(anArgs, "is", &id, &stance))
			return nullptr;
		PLG_Unit* unit = FindUnit(id);
		if (unit)
		{
			// The comparison is exact, so "prone" in small letters or an unknown word makes the
			// unit stand. An unknown unit id is passed over, and the script gets None as usual.
			const s32 input = std::strcmp(stance, "PRONE") == 0 ? STANCE_PRONE : (std::strcmp(stance, "CROUCH") == 0 ? STANCE_CROUCH : STANCE_STAND);
			(void)unit->DoStateInput(input);
		}
		Py_RETURN_NONE;
	}
}

// The script names are the interface to the game's scripts; the C++ names behind them can change
// freely. The null row marks the end of the table, so new functions go above it.
PyMethodDef TVNG_QPycFunctions::ourUnitStateFunctions[] = {
	{"CreateUnit", locCreateUnit, METH_VARARGS, "Creates a unit of a type for an owner and a team; its id, or -1"},
	{"SetUnitPrisonerFlag", locSetUnitPrisonerFlag, METH_VARARGS, "Sets or clears a unit's prisoner flag"},
	{"RemoveUnit", locRemoveUnit, METH_VARARGS, "Removes a unit not owned by the human player"},
	{"RemovePlayerUnit", locRemovePlayerUnit, METH_VARARGS, "Removes a unit of any owner"},
	{"SetUnitData", locSetUnitData, METH_VARARGS, "Sets one member of a unit not owned by the human player"},
	{"SetPlayerUnitHealth", locSetPlayerUnitHealth, METH_VARARGS, "Sets the health of a unit of the human player"},
	{"SetPlayerUnitInvulnerable", locSetPlayerUnitInvulnerable, METH_VARARGS, "Makes a unit not owned by the script player invulnerable or vulnerable"},
	{"ChangeUnitsOwner", locChangeUnitsOwner, METH_VARARGS, "Gives every unit of a player to a new owner; the ids changed"},
	{"SetExperienceLevel", locSetExperienceLevel, METH_VARARGS, "Sets the experience level of a unit of the script player"},
	{"SetPlayerExperienceLevel", locSetPlayerExperienceLevel, METH_VARARGS, "Sets the experience level of a unit of the human player"},
	{"TrackUnit", locTrackUnit, METH_VARARGS, "Sets tracking flags of a unit"},
	{"UnTrackUnit", locUnTrackUnit, METH_VARARGS, "Clears tracking flags of a unit"},
	{"IgnoreUnitsOwnedByPlayerId", locIgnoreUnitsOwnedByPlayerId, METH_VARARGS, "Makes a unit's weapons ignore the units of a player"},
	{"IgnoreUnit", locIgnoreUnit, METH_VARARGS, "Makes a unit's weapons ignore another unit, or no longer"},
	{"EnableSpecialAbilitiesForUnit", locEnableSpecialAbilitiesForUnit, METH_VARARGS, "Enables or disables a unit's special abilities"},
	{"UseOffensiveSpecialAbilityOnUnit", locUseOffensiveSpecialAbilityOnUnit, METH_VARARGS, "Uses a unit's first offensive special ability on a unit"},
	{"UseDefensiveSpecialAbility", locUseDefensiveSpecialAbility, METH_VARARGS, "Uses a unit's first defensive special ability"},
	{"ForceSetStance", locForceSetStance, METH_VARARGS, "Makes a unit stand, crouch or lie prone"},
	{nullptr, nullptr, 0, nullptr},
};
