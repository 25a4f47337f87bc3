// The `tvn.game` functions by which a script orders units: moves, formation
// and cover positions, attacks, stops, containers and buildings, repairs,
// teleports and the resupply of the local player's squads; and the orders
// themselves (TVNG_QPycUnitOrders.h), which the Unit type uses too.
#include "TVNG_QPycUnitOrders.h"

#include "TVNG_QPycFunctions.h"

#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLG_CoverGrid.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"
#include "PL_AIPlayerContainer.h"
#include "QC_GrowingArray.h"
#include "QC_Hash.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNO_PythonC.h"

#include <cmath>

using namespace TVNG_QPycFunctions;

// --- The orders -------------------------------------------------------------------

void TVNG_QPycUnitOrders::SetTeam(PLG_Unit& aUnit, s32 aTeam)
{
	// Both the unit and the game's player container are told of the new team. With no game
	// running, the unit's own value is the one that changes.
	aUnit.SetTeam(aTeam);
	if (PLG_Game* game = TVNG_PythonC::GetGame())
		game->GetPlayers().UnitSetTeam(aUnit.GetUnitId(), aTeam);
}

// The timer is zeroed whether the flag goes on or off, so no value from an earlier setting
// survives the call.
void TVNG_QPycUnitOrders::SetInvulnerable(PLG_Unit& aUnit, bool aFlag)
{
	aUnit.myInvulnerableFlag = aFlag;
	aUnit.myInvulnerableTimer = 0.0f;
}

// The range test runs on the full s32 before the cast to u16. Without it an id such as 65541 would
// wrap to 5 and silently name another unit. An id out of range, like a missing game, gives null
// with no Python error set, so callers that need an exception raise their own.
PLG_Unit* TVNG_QPycUnitOrders::FindUnit(s32 anId)
{
	PLG_Game* game = TVNG_PythonC::GetGame();
	return game && anId >= 0 && anId < TVNG_PythonC::MAX_UNITS ? game->GetUnits().GetUnit(static_cast<u16>(anId)) : nullptr;
}

// Returns a new reference that the caller owns, or null with Python's error pending. If PyList_New
// fails, the loop condition stops at once and the null list is returned.
PyObject* TVNG_QPycUnitOrders::NewIdList(const QC_GrowingArray<u16>& someIds)
{
	PyObject* list = PyList_New(static_cast<Py_ssize_t>(someIds.Count()));
	for (s32 i = 0; list && i < someIds.Count(); ++i)
	{
		PyObject* id = PyLong_FromLong(someIds[i]);
		if (!id)
		{
			// Dropping a half-filled list is allowed: slots not yet set are null, and the list's
			// deallocation skips them. Clearing also makes the final return hand back null.
			Py_CLEAR(list);
			break;
		}
		// PyList_SET_ITEM takes over the reference to the id, so there is no Py_DECREF here. It
		// does not release an old item either, which suits a freshly created list.
		PyList_SET_ITEM(list, i, id);
	}
	return list;
}

// A unit without an owner interface gives -1, which can never equal slot 0, so IsOwnedByHuman is
// false for it.
s32 TVNG_QPycUnitOrders::GetOwnerIndex(const PLG_Unit& aUnit)
{
	const PLCO_IPlayer* owner = aUnit.GetOwnerPlayer();
	return owner ? static_cast<s32>(owner->GetPlayerIndex()) : -1;
}

bool TVNG_QPycUnitOrders::IsOwnedByScript(const PLG_Unit& aUnit)
{
	return GetOwnerIndex(aUnit) == TVNG_PythonC::SCRIPT_PLAYER_SLOT;
}

bool TVNG_QPycUnitOrders::IsOwnedByHuman(const PLG_Unit& aUnit)
{
	return GetOwnerIndex(aUnit) == 0;
}

// Stricter than the two ownership tests above, which compare slot numbers alone. The slot must
// hold a valid record, that record must be the very one the unit points to, and the player must
// not be in the middle of leaving. A unit whose slot now holds a different record fails the
// pointer comparison.
bool TVNG_QPycUnitOrders::HasValidOwner(const PLG_Unit& aUnit)
{
	const s32 index = GetOwnerIndex(aUnit);
	const PLG_Player* record = index >= 0 ? GetValidRecord(index) : nullptr;
	return record && record == aUnit.GetOwner() && record->myLeavePending == 0;
}

// Acts on the unit directly, while the Command functions below go through the game's command
// interface with the owner as sender. The unit leaves its order group first, so the new attack is
// given to it outside that group.
bool TVNG_QPycUnitOrders::AttackObject(PLG_Unit& aUnit, TVNO_GameObject& aTarget, bool aNeutralBuildingFlag)
{
	aUnit.LeaveOrderGroup();
	return aUnit.AttackUnit(&aTarget, aNeutralBuildingFlag);
}

bool TVNG_QPycUnitOrders::AttackPosition(PLG_Unit& aUnit, const QC_Vector3f& aPosition)
{
	aUnit.LeaveOrderGroup();
	return aUnit.AttackPosition(aPosition);
}

namespace
{
	// The game's command interface and the unit owner's event interface
	// the script's command is sent with; false when either is missing.
	bool locCommandSender(PLG_Unit& aUnit, PLCO_IGame*& aGameOut, PLCO_IPlayer*& aSenderOut)
	{
		aGameOut = TVNG_PythonC::GetGame();
		// Must come before GetOwnerPlayer, since the sender is read from the interface this call
		// restores. Both outputs are written even when the result is false, and either may then be
		// null.
		aUnit.RestoreOwnerInterface();
		aSenderOut = aUnit.GetOwnerPlayer();
		return aGameOut && aSenderOut;
	}
}

bool TVNG_QPycUnitOrders::CommandAttackUnit(PLG_Unit& aUnit, u16 aTargetId)
{
	// Both pointers start uninitialised. The && in the return guarantees that they are read only
	// after locCommandSender has filled them and found both non-null; the other Command functions
	// rely on the same order.
	PLCO_IGame* game;
	PLCO_IPlayer* sender;
	return locCommandSender(aUnit, game, sender) && game->AttackUnit(sender, aUnit.GetUnitId(), false, aTargetId);
}

bool TVNG_QPycUnitOrders::CommandAttackPosition(PLG_Unit& aUnit, const QC_Vector3f& aPosition)
{
	PLCO_IGame* game;
	PLCO_IPlayer* sender;
	return locCommandSender(aUnit, game, sender) && game->AttackPosition(sender, aUnit.GetUnitId(), false, aPosition.x, aPosition.y, aPosition.z);
}

bool TVNG_QPycUnitOrders::CommandAttackBuilding(PLG_Unit& aUnit, s32 aBuildingId)
{
	PLCO_IGame* game;
	PLCO_IPlayer* sender;
	// Building ids are name hashes carried as s32; the cast keeps the bit pattern, so -1 becomes
	// 4294967295. AttackBuildings takes an array with a count, hence the address of this single
	// local and the 1.
	const u32 building = static_cast<u32>(aBuildingId);
	return locCommandSender(aUnit, game, sender) && game->AttackBuildings(sender, aUnit.GetUnitId(), 1, &building, false, false);
}

bool TVNG_QPycUnitOrders::CommandUnloadAll(PLG_Unit& aContainer)
{
	PLCO_IGame* game;
	PLCO_IPlayer* sender;
	return locCommandSender(aContainer, game, sender) && game->ContainerUnloadAll(sender, aContainer.GetUnitId(), false);
}

// The last argument is the caller's flag, which both script functions that enter buildings fill
// from their optional queue argument. The argument before it is fixed at false.
bool TVNG_QPycUnitOrders::CommandEnterBuilding(PLG_Unit& aUnit, s32 aBuildingId, bool aFlag)
{
	PLCO_IGame* game;
	PLCO_IPlayer* sender;
	return locCommandSender(aUnit, game, sender) && game->ResidentEnterBuilding(sender, aUnit.GetUnitId(), static_cast<u32>(aBuildingId), false, aFlag);
}

// The order goes to the container, not to the passenger, and names the passenger's squad: asking
// for one unit asks for its whole squad.
bool TVNG_QPycUnitOrders::LoadSquad(PLG_Unit& aContainer, const PLG_Unit& aPassenger, s32 aValue)
{
	// Tested before LeaveOrderGroup, so a unit that is no container is refused without losing its
	// order group.
	if (!aContainer.GetOrderContainer())
		return false;
	aContainer.LeaveOrderGroup();
	return aContainer.ContainerLoadSquad(aPassenger.GetSquadId(), aValue);
}

// --- The module functions -------------------------------------------------------

namespace
{
	using namespace TVNG_QPycUnitOrders;

	// Speeds at or below this, including zero and negative ones, make locMoveUnit use the unit's
	// maximum speed. A script can therefore pass 0 for "as fast as it can".
	constexpr f32 locSlowestSpeed = 0.0001f;

	const char* const locBothScriptText = "Both unit and container myst be owned by the Script player.";

	// Overwrites the height in place with the ground height at x and z, so the y a script supplied
	// is discarded.
	void locToGround(f32 aPosition[3])
	{
		aPosition[1] = TVNG_PythonC::GetGroundHeight(aPosition[0], aPosition[2], false);
	}

	QC_Vector3f locUnitOrdersVector(const f32 aPosition[3]) { return QC_Vector3f(aPosition[0], aPosition[1], aPosition[2]); }

	// Whether anObject is an instance of the game scripts' class aClassName
	// of aModuleName; -1 with the error pending when the class is missing.
	s32 locIsInstance(PyObject* anObject, const char* aModuleName, const char* aClassName)
	{
		PyObject* scriptClass = TVNO_PythonC::GetModuleAttribute(aModuleName, aClassName);
		if (!scriptClass)
		{
			// A class that cannot be found counts as "not an instance": the error is cleared and 0
			// returned, so the caller can go on to test the next class. The -1 result comes from
			// PyObject_IsInstance failing, and then its error stays pending.
			PyErr_Clear();
			return 0;
		}
		const int result = PyObject_IsInstance(anObject, scriptClass);
		Py_DECREF(scriptClass);
		return result;
	}

	// The integer attribute of a script object; false with the error pending.
	bool locReadIntAttribute(PyObject* anObject, const char* aName, s32& aValueOut)
	{
		PyObject* value = PyObject_GetAttrString(anObject, aName);
		if (!value)
			return false;
		const long number = PyLong_AsLong(value);
		Py_DECREF(value);
		// -1 is both a legal value and PyLong_AsLong's error mark, so PyErr_Occurred has to tell
		// them apart. On failure aValueOut is left untouched.
		if (number == -1 && PyErr_Occurred())
			return false;
		aValueOut = static_cast<s32>(number);
		return true;
	}

	// The name hash of a script Building's name; false with the error
	// pending. The class keeps its private name as "_Building__name"; the
	// spelling "_Building_name" is read when that is missing.
	bool locReadBuildingHash(PyObject* aBuilding, s32& aHashOut)
	{
		PyObject* name = PyObject_GetAttrString(aBuilding, "_Building__name");
		if (!name)
		{
			PyErr_Clear();
			name = PyObject_GetAttrString(aBuilding, "_Building_name");
		}
		if (!name)
			return false;
		const char* text = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
		if (!text)
		{
			// A name that is not a string reaches this point with no error set and gets the
			// TypeError. A failed UTF-8 conversion has already set its own error, which is kept.
			if (!PyErr_Occurred())
				PyErr_SetString(PyExc_TypeError, "A building name must be a string");
			Py_DECREF(name);
			return false;
		}
		// The text belongs to the name object, so it must be hashed before the reference is
		// dropped.
		aHashOut = static_cast<s32>(QC_HashString(text));
		Py_DECREF(name);
		return true;
	}

	// The unit ids of a list argument, each item an integer object.
	bool locReadIdList(PyObject* aList, QC_GrowingArray<s32>& someIdsOut)
	{
		// Accepts any iterable, not just lists. For a list or tuple it returns the same object
		// with a new reference, for others a new list; either way it must be released on every
		// path out.
		PyObject* items = PySequence_Fast(aList, "A list of unit ids is needed");
		if (!items)
			return false;
		const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
		// An empty list still asks for room for one entry, so Init never receives a size of zero.
		// The other arrays in these functions are sized the same way.
		someIdsOut.Init(count > 0 ? static_cast<s32>(count) : 1, 8);
		for (Py_ssize_t i = 0; i < count; ++i)
		{
			// A borrowed reference, kept alive by items, so it is not released here.
			PyObject* item = PySequence_Fast_GET_ITEM(items, i);
			// The type check comes first because PyLong_AsLong would also accept objects that
			// merely convert to an integer. A float is thus refused, while True passes as 1
			// because bool derives from int. A plain -1 is read without error and left for the
			// unit lookup to judge.
			const long id = PyLong_Check(item) ? PyLong_AsLong(item) : -1;
			if (!PyLong_Check(item) || (id == -1 && PyErr_Occurred()))
			{
				if (!PyErr_Occurred())
					PyErr_SetString(PyExc_TypeError, "Unit ids must be integers");
				Py_DECREF(items);
				return false;
			}
			someIdsOut.Add(static_cast<s32>(id));
		}
		Py_DECREF(items);
		return true;
	}

	// The result keeps the order of the input array, so a script can match position i to the i-th
	// unit id it passed. A failure part way drops the whole list and returns null with the error
	// pending.
	PyObject* locPositionList(const QC_Vector3f* somePositions, s32 aCount)
	{
		PyObject* list = PyList_New(aCount);
		for (s32 i = 0; list && i < aCount; ++i)
		{
			PyObject* position = TVNO_PythonC::QC_Vector3f2PyPosition(somePositions[i].x, somePositions[i].y, somePositions[i].z);
			if (!position)
			{
				Py_CLEAR(list);
				break;
			}
			PyList_SET_ITEM(list, i, position);
		}
		return list;
	}

	// --- Moves and placements ---------------------------------------------------

	PyObject* locMoveUnit(PyObject*, PyObject* anArgs)
	{
		int id;
		f32 target[3];
		float heading;
		float speed;
		int queue = 0;
		if (!PyArg_ParseTuple(anArgs, "iO&ff|i", &id, TVNO_PythonC::PyPosition2QC_Vector3f, target, &heading, &speed, &queue))
			return nullptr;
		locToGround(target);
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		// The checks run in the order existence, mover, ownership, and the first that fails
		// decides the exception text. All of them precede any order, so a refused call leaves the
		// unit as it was.
		if (!unit->GetOrderMover())
			return RaiseText("Tried to move a unit without a mover.");
		if (!IsOwnedByScript(*unit))
			return RaiseText("Tried to move unit not owned by the scriptplayer.");
		// A speed of 0 or -5 becomes the unit's maximum, while 0.5 is used as given.
		if (speed <= locSlowestSpeed)
			speed = unit->GetMaxSpeed();
		// A queued move waits in the unit's order queue.
		const bool acceptedFlag = queue != 0 ? unit->QueueMove(locUnitOrdersVector(target), heading, speed, false, PLG_Unit::NO_PATH_TYPE)
											 : unit->SimplifiedMoveToPosition(locUnitOrdersVector(target), heading, speed, false);
		return TVNG_QPycObjects::ReturnBool(acceptedFlag);
	}

	// The units of a list, each of which must exist; false with the error
	// pending.
	bool locCollectUnits(PyObject* aList, QC_GrowingArray<PLG_Unit*>& someUnitsOut)
	{
		// One bad id fails the whole call, so callers never work with a partial set. Duplicate ids
		// are kept and yield duplicate entries, which keeps the results aligned with the script's
		// list.
		QC_GrowingArray<s32> ids;
		if (!locReadIdList(aList, ids))
			return false;
		someUnitsOut.Init(ids.Count() > 0 ? ids.Count() : 1, 8);
		for (s32 id : ids)
		{
			PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
			if (!unit)
				return false;
			someUnitsOut.Add(unit);
		}
		return true;
	}

	// Gives no orders: it computes where each unit should stand and returns the positions, leaving
	// the moves to the script. There is no ownership check, so units of any player may be listed.
	PyObject* locMoveUnits(PyObject*, PyObject* anArgs)
	{
		PyObject* list;
		f32 target[3];
		f32 direction[3];
		int mode = 0;
		float spacing = 8.0f;
		if (!PyArg_ParseTuple(anArgs, "OO&O&|if", &list, TVNO_PythonC::PyPosition2QC_Vector3f, target, TVNO_PythonC::PyPosition2QC_Vector3f,
				direction, &mode, &spacing))
			return nullptr;
		locToGround(target);
		// Direction (3, 0, 4) has length 5 and becomes x 0.6, z 0.8. A NaN length fails the
		// comparison with zero, and an infinite one, even from squares that overflow, fails
		// isfinite; both fall back to x 0, z 1 instead of spreading through the formation.
		const f32 length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
		// A direction of no length faces along +z.
		const f32 directionX = length > 0.0f && std::isfinite(length) ? direction[0] / length : 0.0f;
		const f32 directionZ = length > 0.0f && std::isfinite(length) ? direction[2] / length : 1.0f;
		QC_GrowingArray<PLG_Unit*> units;
		if (!locCollectUnits(list, units))
			return nullptr;
		const s32 count = units.Count();
		QC_GrowingArray<QC_Vector3f> positions;
		QC_GrowingArray<s32> pathTypes;
		positions.Init(count > 0 ? count : 1, 8);
		pathTypes.Init(count > 0 ? count : 1, 8);
		for (const PLG_Unit* unit : units)
		{
			// Each entry starts as the unit's current position. For a mode other than 1 or 2
			// neither formation function runs, and these are what the script gets back.
			positions.Add(unit->myPosition);
			const PLG_OrderMover* mover = unit->GetOrderMover();
			// Positions and path types must stay parallel, so a unit without a mover still adds an
			// entry, with path type 0.
			pathTypes.Add(mover ? mover->GetPathType() : 0);
		}
		const QC_Vector3f centre = locUnitOrdersVector(target);
		if (mode == 1 && count > 0)
			PL_AIPlayerContainer::GetGridFormationPositions(count, centre, positions.GetData(), pathTypes.GetData(), spacing, directionX, directionZ);
		else if (mode == 2 && count > 0)
			PL_AIPlayerContainer::GetLineFormationPositions(count, centre, positions.GetData(), pathTypes.GetData(), spacing, directionX, directionZ);
		return locPositionList(positions.GetData(), count);
	}

	// Like locMoveUnits this only returns positions and moves nobody. The search runs once per
	// listed unit, and the results keep the order of the ids.
	PyObject* locMoveUnitsCover(PyObject*, PyObject* anArgs)
	{
		PyObject* list;
		f32 target[3];
		float radius = 1600.0f;
		if (!PyArg_ParseTuple(anArgs, "OO&|f", &list, TVNO_PythonC::PyPosition2QC_Vector3f, target, &radius))
			return nullptr;
		QC_GrowingArray<PLG_Unit*> units;
		if (!locCollectUnits(list, units))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		QC_GrowingArray<QC_Vector3f> positions;
		positions.Init(units.Count() > 0 ? units.Count() : 1, 8);
		for (PLG_Unit* unit : units)
		{
			// FindCover receives this copy to change, so the unit itself does not move. With no
			// game the search is skipped and the unit's own position is returned for it.
			QC_Vector3f position = unit->myPosition;
			if (game)
				(void)game->GetCoverGrid().FindCover(*unit, position, locUnitOrdersVector(target), radius);
			positions.Add(position);
		}
		return locPositionList(positions.GetData(), positions.Count());
	}

	// --- Attacks ----------------------------------------------------------------

	// The unit named by a script object's "_Unit__id"; null with the error
	// pending (the standard one for an id of no unit).
	PLG_Unit* locScriptUnit(PyObject* anObject)
	{
		s32 id;
		// Python stores an attribute written as __id inside class Unit under the mangled name
		// _Unit__id, so code outside the class has to ask for that name. Renaming the class or the
		// attribute in the scripts would break this lookup.
		if (!locReadIntAttribute(anObject, "_Unit__id", id))
			return nullptr;
		PLG_Unit* unit = FindUnit(id);
		if (!unit)
			return RaiseScript("unit", "UnknownUnitException", "No such unit ('%d').", id);
		return unit;
	}

	// An attacker's owner must be the script player, present and active;
	// false with the error pending.
	bool locMayAttack(const PLG_Unit& aUnit)
	{
		// Validity is tested first, so an attacker without a usable owner reports "No owner." and
		// not the message about the script player.
		if (!HasValidOwner(aUnit))
			RaiseText("No owner.");
		else if (!IsOwnedByScript(aUnit))
			RaiseText("Trying to issue Attack order to a unit not owned by Script player.");
		// The verdict is read from Python's error state, so this must be called with no error
		// already pending; otherwise a permitted attacker would be refused.
		return !PyErr_Occurred();
	}

	// Tries the target as a unit, then a building, then a position, and sends the matching
	// command. The attacker is fully checked before the target is looked at, so its errors take
	// precedence.
	PyObject* locUnitOrdersAttack(PyObject*, PyObject* anArgs)
	{
		PyObject* attacker;
		PyObject* target;
		if (!PyArg_ParseTuple(anArgs, "OO", &attacker, &target))
			return nullptr;
		const s32 isUnit = locIsInstance(attacker, "unit", "Unit");
		if (isUnit < 0)
			return nullptr;
		if (isUnit == 0)
			return RaiseText("Only Unit instances handled as attackers so far");
		PLG_Unit* unit = locScriptUnit(attacker);
		if (!unit)
			return nullptr;
		if (!locMayAttack(*unit))
			return nullptr;
		s32 kind = locIsInstance(target, "unit", "Unit");
		if (kind > 0)
		{
			s32 targetId;
			if (!locReadIntAttribute(target, "_Unit__id", targetId))
				return nullptr;
			// The range test guards the cast to u16, as in FindUnit. An id out of range returns
			// False to the script instead of raising.
			return TVNG_QPycObjects::ReturnBool(targetId >= 0 && targetId < TVNG_PythonC::MAX_UNITS && CommandAttackUnit(*unit, static_cast<u16>(targetId)));
		}
		// A negative kind is carried along unchanged, so no further class test runs while an
		// exception is pending; the check near the end then returns null for it.
		kind = kind < 0 ? kind : locIsInstance(target, "building", "Building");
		if (kind > 0)
		{
			s32 hash;
			if (!locReadBuildingHash(target, hash))
				return nullptr;
			return TVNG_QPycObjects::ReturnBool(CommandAttackBuilding(*unit, hash));
		}
		kind = kind < 0 ? kind : locIsInstance(target, "position", "Position");
		if (kind > 0)
		{
			f32 position[3];
			if (!TVNO_PythonC::PyPosition2QC_Vector3f(target, position))
			{
				PyErr_SetString(PyExc_TypeError, "A position needs three floats");
				return nullptr;
			}
			return TVNG_QPycObjects::ReturnBool(CommandAttackPosition(*unit, locUnitOrdersVector(position)));
		}
		if (kind < 0)
			return nullptr;
		PyErr_SetString(PyExc_ValueError, "Trying to attack unknown/unsupported target type.");
		return nullptr;
	}

	PyObject* locUnitAttackUnit(PyObject*, PyObject* anArgs)
	{
		int id;
		int targetId;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &targetId))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		// The attacker's owner is checked before the target is looked up, so a call with two bad
		// arguments reports the attacker.
		if (!locMayAttack(*unit))
			return nullptr;
		PLG_Unit* target = TVNG_PythonC::GetUnitOrRaise(targetId);
		if (!target)
			return nullptr;
		return TVNG_QPycObjects::ReturnBool(CommandAttackUnit(*unit, target->GetUnitId()));
	}

	PyObject* locUnitAttackPosition(PyObject*, PyObject* anArgs)
	{
		int id;
		f32 position[3];
		if (!PyArg_ParseTuple(anArgs, "iO&", &id, TVNO_PythonC::PyPosition2QC_Vector3f, position))
			return nullptr;
		locToGround(position);
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		// Same two conditions as locMayAttack, but raised as the game scripts' own exception
		// classes, so a script can catch them by type.
		if (!HasValidOwner(*unit))
			return RaiseScript("player", "UnknownPlayerException", "No owner.");
		if (!IsOwnedByScript(*unit))
			return RaiseScript("unit", "IllegalUnitException", "Trying to issue Attack order on a unit not owned by Script player.");
		return TVNG_QPycObjects::ReturnBool(CommandAttackPosition(*unit, locUnitOrdersVector(position)));
	}

	// --- Stops ------------------------------------------------------------------

	// The unit of a unit id argument when the script player owns it; null
	// with the standard error, or an Exception of aNotScriptText.
	PLG_Unit* locScriptUnitArgument(PyObject* anArgs, const char* aNotScriptText)
	{
		int id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		// An unknown id falls through to the return as null with the lookup's error still pending.
		// The text is passed through "%s" so that it is never read as a format string itself.
		if (unit && !IsOwnedByScript(*unit))
			return RaiseText("%s", aNotScriptText);
		return unit;
	}

	PyObject* locUnitStop(PyObject*, PyObject* anArgs)
	{
		PLG_Unit* unit = locScriptUnitArgument(anArgs, "Trying to issue Stop order on a unit not owned by Script player.");
		return unit ? TVNG_QPycObjects::ReturnBool(unit->Stop()) : nullptr;
	}

	// Differs from locUnitStop in having no ownership test: any existing unit can be stopped.
	PyObject* locPlayerStopUnit(PyObject*, PyObject* anArgs)
	{
		int id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		return unit ? TVNG_QPycObjects::ReturnBool(unit->Stop()) : nullptr;
	}

	// --- Buildings and containers -----------------------------------------------

	PyObject* locUnitEnterBuilding(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* name;
		int queue = 0;
		if (!PyArg_ParseTuple(anArgs, "is|i", &id, &name, &queue))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		if (!IsOwnedByScript(*unit))
			return RaiseText("Trying to issue order on a unit not owned by Script player.");
		// The name is hashed with the same function as in locReadBuildingHash, so a building named
		// by text here and one passed as a script object to UnitEnter lead to the same id.
		return TVNG_QPycObjects::ReturnBool(CommandEnterBuilding(*unit, static_cast<s32>(QC_HashString(name)), queue != 0));
	}

	// The unit loads into the container: both must be the script player's.
	PyObject* locEnterContainer(PLG_Unit& aUnit, s32 aContainerId, s32 aQueue)
	{
		PLG_Unit* container = FindUnit(aContainerId);
		if (!container)
			return RaiseScript("unit", "UnknownUnitException", "No such container ('%d').", aContainerId);
		if (!IsOwnedByScript(aUnit) || !IsOwnedByScript(*container))
			return RaiseText("%s", locBothScriptText);
		// The container comes first because it carries out the order. A queue of exactly 1 passes
		// 1; every other value, 2 included, passes 0.
		return TVNG_QPycObjects::ReturnBool(LoadSquad(*container, aUnit, aQueue == 1 ? 1 : 0));
	}

	PyObject* locUnitEnterContainer(PyObject*, PyObject* anArgs)
	{
		int id;
		int containerId;
		int queue = 0;
		if (!PyArg_ParseTuple(anArgs, "ii|i", &id, &containerId, &queue))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		return unit ? locEnterContainer(*unit, containerId, queue) : nullptr;
	}

	// Accepts either kind of target. Ownership is checked inside the branches, because
	// locEnterContainer already tests both units, while the building path has to test the unit
	// itself.
	PyObject* locUnitEnter(PyObject*, PyObject* anArgs)
	{
		int id;
		PyObject* target;
		int queue = 0;
		if (!PyArg_ParseTuple(anArgs, "iO|i", &id, &target, &queue))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		s32 kind = locIsInstance(target, "unit", "Unit");
		if (kind > 0)
		{
			s32 containerId;
			if (!locReadIntAttribute(target, "_Unit__id", containerId))
				return nullptr;
			return locEnterContainer(*unit, containerId, queue);
		}
		kind = kind < 0 ? kind : locIsInstance(target, "building", "Building");
		if (kind > 0)
		{
			if (!IsOwnedByScript(*unit))
				return RaiseText("Trying to issue order on a unit not owned by Script player.");
			s32 hash;
			if (!locReadBuildingHash(target, hash))
				return nullptr;
			return TVNG_QPycObjects::ReturnBool(CommandEnterBuilding(*unit, hash, queue != 0));
		}
		if (kind < 0)
			return nullptr;
		return RaiseText("You have to supply either a unit or a building instance");
	}

	PyObject* locUnitUnloadContainer(PyObject*, PyObject* anArgs)
	{
		// The id names the container, not a passenger, and the script player must own it.
		PLG_Unit* container = locScriptUnitArgument(anArgs, locBothScriptText);
		if (!container)
			return nullptr;
		return TVNG_QPycObjects::ReturnBool(CommandUnloadAll(*container));
	}

	// --- Repairs, teleports, resupply -------------------------------------------

	PyObject* locUnitRepair(PyObject*, PyObject* anArgs)
	{
		int id;
		int damagedId;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &damagedId))
			return nullptr;
		PLG_Unit* repairer = TVNG_PythonC::GetUnitOrRaise(id);
		// The second lookup is skipped when the first fails, so its error is not overwritten. The
		// single null test below then covers both units, and repairer is known to be valid after
		// it.
		PLG_Unit* damaged = repairer ? TVNG_PythonC::GetUnitOrRaise(damagedId) : nullptr;
		if (!damaged)
			return nullptr;
		repairer->LeaveOrderGroup();
		return TVNG_QPycObjects::ReturnBool(repairer->RepairerRepair(damaged));
	}

	PyObject* locTeleportPlayerUnit(PyObject*, PyObject* anArgs)
	{
		int id;
		f32 destination[3];
		if (!PyArg_ParseTuple(anArgs, "iO&", &id, TVNO_PythonC::PyPosition2QC_Vector3f, destination))
			return nullptr;
		PLG_Unit* unit = TVNG_PythonC::GetUnitOrRaise(id);
		if (!unit)
			return nullptr;
		if (!IsOwnedByHuman(*unit))
			return RaiseText("Tried to teleport unit not owned by a human player.");
		const QC_Vector3f from = unit->myPosition;
		// Keeps the unit's height above ground. At y 112 over ground at 100, moving to ground at
		// 40 gives 112 - 100 + 40 = 52. The y of the destination is ignored, and an airborne unit
		// stays as far above the terrain as it was.
		const f32 height = from.y - TVNG_PythonC::GetGroundHeight(from.x, from.z, false) + TVNG_PythonC::GetGroundHeight(destination[0], destination[2], false);
		unit->SetPosition(QC_Vector3f(destination[0], height, destination[2]));
		Py_RETURN_TRUE;
	}

	// Works on player slot 0 and takes no arguments; any that are passed are ignored. With no
	// game, no player in the slot or one who is leaving, it returns None without an error.
	PyObject* locResupplyPlayerSquads(PyObject*, PyObject*)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		PLG_Player* local = game ? game->GetPlayers().GetSlot(0) : nullptr;
		if (!local || !local->myPlayer || local->myLeavePending != 0)
			Py_RETURN_NONE;
		QC_GrowingArray<s32> squads;
		squads.Init(16, 16);
		for (const PLG_Unit* unit : game->GetUnits().GetUnitSlots())
		{
			// Skips empty slots, units of other owners and units whose squad id is zero or
			// negative.
			if (!unit || unit->GetOwnerPlayer() != local->myPlayer || unit->GetSquadId() <= 0)
				continue;
			// Units of one squad share its id, so the id is collected once: four units of squad 7
			// lead to a single ResupplySquad call. The supply calls wait until the walk over the
			// unit slots has finished.
			bool seenFlag = false;
			for (s32 squad : squads)
				seenFlag = seenFlag || squad == unit->GetSquadId();
			if (!seenFlag)
				squads.Add(unit->GetSquadId());
		}
		for (s32 squad : squads)
			(void)game->ResupplySquad(local->myPlayer, static_cast<u16>(squad));
		Py_RETURN_NONE;
	}
}

// The first string of each entry is the name scripts call, so changing it breaks them. Python
// reads the table up to the entry with a null name, which must therefore stay last.
PyMethodDef TVNG_QPycFunctions::ourUnitOrderFunctions[] = {
	{"MoveUnit", locMoveUnit, METH_VARARGS, "Moves a unit of the script player"},
	{"MoveUnits", locMoveUnits, METH_VARARGS, "Returns formation positions for units around a target"},
	{"UnitEnterContainer", locUnitEnterContainer, METH_VARARGS, "Orders a unit's squad into a container"},
	{"UnitUnloadContainer", locUnitUnloadContainer, METH_VARARGS, "Orders a container to unload every unit it carries"},
	{"UnitEnterBuilding", locUnitEnterBuilding, METH_VARARGS, "Orders a unit into a building"},
	{"UnitEnter", locUnitEnter, METH_VARARGS, "Orders a unit into a container unit or a building"},
	{"TeleportPlayerUnit", locTeleportPlayerUnit, METH_VARARGS, "Places a unit of the human player elsewhere"},
	{"Attack", locUnitOrdersAttack, METH_VARARGS, "Orders a unit to attack a unit, a building or a position"},
	{"UnitAttackUnit", locUnitAttackUnit, METH_VARARGS, "Orders a unit to attack a unit"},
	{"UnitAttackPosition", locUnitAttackPosition, METH_VARARGS, "Orders a unit to attack a position"},
	{"UnitStop", locUnitStop, METH_VARARGS, "Stops a unit of the script player"},
	{"UnitRepair", locUnitRepair, METH_VARARGS, "Orders a unit to repair another"},
	{"MoveUnitsCover", locMoveUnitsCover, METH_VARARGS, "Returns cover positions for units near a target"},
	{"ResupplyPlayerSquads", locResupplyPlayerSquads, METH_VARARGS, "Resupplies every squad of the local player"},
	{"PlayerStopUnit", locPlayerStopUnit, METH_VARARGS, "Stops a unit of any player"},
	{nullptr, nullptr, 0, nullptr},
};
