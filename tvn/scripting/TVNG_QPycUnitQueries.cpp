// The `tvn.game` functions that read units: a unit's data as attributes of a
// script object or one member by name, its squad, container, experience and
// killer, its type flags, and the ids of the units in an area or visible to
// a team. The script object GetUnitData fills is an instance of the game
// scripts' own class (module "unit"), named by its "_Unit__id".
#include "TVNG_QPycFunctions.h"

#include "PLCO_UnitType.h"
#include "PLG_Game.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNG_QPycUnitOrders.h"
#include "TVNG_SquadContainer.h"
#include "TVNO_PythonC.h"

#include <cstring>

using namespace TVNG_QPycFunctions;
using TVNG_QPycUnitOrders::FindUnit;
using TVNG_QPycUnitOrders::NewIdList;

namespace
{
	// The fire behaviour of hold fire.
	constexpr s32 locHoldFire = 2;

	PyObject* locNewFloat(f32 aValue) { return PyFloat_FromDouble(static_cast<double>(aValue)); }

	// The unit of an id argument, or null with the standard error.
	PLG_Unit* locUnitArgument(PyObject* anArgs)
	{
		// On a bad argument PyArg_ParseTuple leaves its own error pending, so a null from here
		// means an exception is already set and callers just return null.
		int id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		// Unlike FindUnit, which returns null silently and leaves the error to its caller, this
		// lookup raises for an unknown id.
		return TVNG_PythonC::GetUnitOrRaise(id);
	}

	PyObject* locNewPosition(const QC_Vector3f& aPosition) { return TVNO_PythonC::QC_Vector3f2PyPosition(aPosition.x, aPosition.y, aPosition.z); }

	// A list holding the type's user-interface name as one unicode string.
	PyObject* locNewUiName(const PLG_Unit& aUnit)
	{
		// The name buffer must outlive the call that makes the Python string, which copies the
		// characters.
		QC_Str<char> name;
		QC_WideToUtf8(name, aUnit.GetType() ? aUnit.GetType()->GetUIName() : nullptr);
		// A unit without a type, or a type without a name, gives a list with one empty string.
		// PyUnicode_FromString must not get a null pointer, hence the fallback.
		PyObject* text = PyUnicode_FromString(name.GetText() ? name.GetText() : "");
		if (!text)
			return nullptr;
		PyObject* list = PyList_New(1);
		if (!list)
		{
			// The list does not own the text yet, so the reference has to be released here or it
			// would leak.
			Py_DECREF(text);
			return nullptr;
		}
		// PyList_SET_ITEM takes over the reference to text, so there is no Py_DECREF on this path.
		// The macro checks nothing and suits only a fresh list with an empty slot.
		PyList_SET_ITEM(list, 0, text);
		return list;
	}

	// The hash goes out as a signed number: 0xFFFFFFFE reads as -2 in the scripts. CreateUnit
	// casts its type id back to u32, so the value survives the round trip. A unit without a type
	// gives 0.
	s32 locTypeId(const PLG_Unit& aUnit) { return aUnit.GetType() ? static_cast<s32>(aUnit.GetType()->GetNameHash()) : 0; }
	s32 locMaxHealth(const PLG_Unit& aUnit) { return aUnit.GetType() ? aUnit.GetType()->GetHealth() : 0; }

	// The current weapon's ranges with the unit's modifiers; 0 without one.
	f32 locRange(const PLG_Unit& aUnit, bool aMaximumFlag)
	{
		// Both steps may come back empty: the unit may have no weapons part, and the part may have
		// no current shooter. Either case ends in a range of 0.
		const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(aUnit);
		const PLG_Shooter* shooter = weapons ? weapons->GetCurrentShooter() : nullptr;
		if (!shooter)
			return 0.0f;
		return aMaximumFlag ? shooter->GetMaxRange() : shooter->GetMinRange();
	}

	// The owner in script player ids: 0 the script player, else its slot + 1.
	s32 locOwnerId(const PLG_Unit& aUnit)
	{
		// A unit without an owner also gives 0, so the scripts cannot tell it from a unit of the
		// script player by this value.
		const PLCO_IPlayer* owner = aUnit.GetOwnerPlayer();
		return owner ? TVNG_PythonC::ScriptPlayerIdOfSlot(owner->GetPlayerIndex()) : 0;
	}

	// --- Whole unit and single members ----------------------------------------

	// One member of the unit as GetUnitMember names it; null for an unknown
	// name (no error pending).
	PyObject* locUnitQueriesMember(const PLG_Unit& aUnit, const char* aName)
	{
		// The names are compared exactly, case included, and differ from the attribute names
		// GetUnitData writes: "isholdingfire" here, "_Unit__isHoldingFire" there. Each branch
		// returns a new reference, or null with an error pending when Python could not make the
		// object.
		if (std::strcmp(aName, "heading") == 0)
			return locNewFloat(aUnit.GetBodyHeading());
		if (std::strcmp(aName, "health") == 0)
			return PyLong_FromLong(aUnit.GetHealth());
		if (std::strcmp(aName, "maxhealth") == 0)
			return PyLong_FromLong(locMaxHealth(aUnit));
		if (std::strcmp(aName, "maxspeed") == 0)
			return locNewFloat(aUnit.GetMaxSpeed());
		if (std::strcmp(aName, "owner") == 0)
			return PyLong_FromLong(locOwnerId(aUnit));
		if (std::strcmp(aName, "position") == 0)
			return locNewPosition(aUnit.myPosition);
		if (std::strcmp(aName, "squadid") == 0)
			return PyLong_FromLong(aUnit.GetSquadId());
		if (std::strcmp(aName, "team") == 0)
			return PyLong_FromLong(aUnit.GetTeam());
		if (std::strcmp(aName, "type") == 0)
			return PyLong_FromLong(locTypeId(aUnit));
		if (std::strcmp(aName, "uiname") == 0)
			return locNewUiName(aUnit);
		if (std::strcmp(aName, "iscontainer") == 0)
			return TVNG_QPycObjects::ReturnBool(aUnit.myContainer != nullptr);
		if (std::strcmp(aName, "isholdingfire") == 0)
			return TVNG_QPycObjects::ReturnBool(aUnit.myFireBehaviour == locHoldFire);
		// The member is spelled so.
		if (std::strcmp(aName, "invunerable") == 0)
			return TVNG_QPycObjects::ReturnBool(aUnit.IsInvulnerable());
		if (std::strcmp(aName, "minrange") == 0)
			return locNewFloat(locRange(aUnit, false));
		if (std::strcmp(aName, "maxrange") == 0)
			return locNewFloat(locRange(aUnit, true));
		// No error is set here. locGetUnitMember relies on that to tell an unknown name from a
		// failed conversion.
		return nullptr;
	}

	PyObject* locGetUnitMember(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* name;
		// The name points into the argument string and is valid while the argument tuple lives,
		// which covers this call. It must not be kept.
		if (!PyArg_ParseTuple(anArgs, "is", &id, &name))
			return nullptr;
		const PLG_Unit* unit = FindUnit(id);
		if (!unit)
			return RaiseScript("unit", "UnknownUnitException", "Found no unit with id %d", id);
		PyObject* value = locUnitQueriesMember(*unit, name);
		// A null with an error already pending, such as a failed allocation, passes through
		// unchanged. Only a null without an error means the name was unknown and becomes an
		// AttributeError.
		if (!value && !PyErr_Occurred())
			PyErr_Format(PyExc_AttributeError, "No such member, %s", name);
		return value;
	}

	PyObject* locGetUnitData(PyObject*, PyObject* anArgs)
	{
		// The object is a borrowed reference, so it is not released here. When the second argument
		// is left out it stays 0 and just the changing data is written.
		PyObject* object;
		int includeStatic = 0;
		if (!PyArg_ParseTuple(anArgs, "O|i", &object, &includeStatic))
			return nullptr;
		// Python stores a private attribute __id of a class Unit under the name _Unit__id. The
		// attributes written below follow the same rule, so renaming the script class or its
		// fields breaks this function.
		PyObject* idObject = PyObject_GetAttrString(object, "_Unit__id");
		if (!idObject)
		{
			// The pending AttributeError is dropped first, so that the scripts see the unit
			// exception in its place.
			PyErr_Clear();
			return RaiseScript("unit", "UnknownUnitException", "Bogus unit info");
		}
		// PyLong_AsLong answers -1 both for the number -1 and for a failure, so the error state
		// decides below. The attribute's reference is released as soon as the number is read.
		const long rawId = PyLong_AsLong(idObject);
		Py_DECREF(idObject);
		if (rawId == -1 && PyErr_Occurred())
			return nullptr;
		// The id is a 16-bit value.
		const s32 id = static_cast<s16>(rawId);
		// The id was cut to its low 16 bits with sign: 65541 arrives as 5, and 65535 as -1, which
		// FindUnit does not accept.
		const PLG_Unit* unit = FindUnit(id);
		if (!unit)
			return RaiseScript("unit", "UnknownUnitException", "Found no unit with id %d", id);
		// The && chain stops at the first attribute that fails, and those written before it stay
		// on the object. Each value is passed on as a new reference that is not released here.
		// With includeStatic at 0 the whole group is skipped and counts as done.
		const bool staticFlag = includeStatic == 0 ||
			(SetNewAttribute(object, "_Unit__type", PyLong_FromLong(locTypeId(*unit))) &&
				SetNewAttribute(object, "_Unit__uiName", locNewUiName(*unit)) &&
				SetNewAttribute(object, "_Unit__maxSpeed", locNewFloat(unit->GetMaxSpeed())) &&
				SetNewAttribute(object, "_Unit__maxHealth", PyLong_FromLong(locMaxHealth(*unit))) &&
				SetNewAttribute(object, "_Unit__squadId", PyLong_FromLong(unit->GetSquadId())) &&
				SetNewAttribute(object, "_Unit__isContainer", TVNG_QPycObjects::ReturnBool(unit->myContainer != nullptr)) &&
				SetNewAttribute(object, "_Unit__minrange", locNewFloat(locRange(*unit, false))) &&
				SetNewAttribute(object, "_Unit__maxrange", locNewFloat(locRange(*unit, true))));
		// These values change during play and are written on every call, after the static group
		// and only if that group succeeded.
		const bool dynamicFlag = staticFlag && SetNewAttribute(object, "_Unit__health", PyLong_FromLong(unit->GetHealth())) &&
			SetNewAttribute(object, "_Unit__owner", PyLong_FromLong(locOwnerId(*unit))) &&
			SetNewAttribute(object, "_Unit__team", PyLong_FromLong(unit->GetTeam())) &&
			SetNewAttribute(object, "_Unit__heading", locNewFloat(unit->GetBodyHeading())) &&
			SetNewAttribute(object, "_Unit__position", locNewPosition(unit->myPosition)) &&
			SetNewAttribute(object, "_Unit__isHoldingFire", TVNG_QPycObjects::ReturnBool(unit->myFireBehaviour == locHoldFire)) &&
			SetNewAttribute(object, "_Unit__invulnerable", TVNG_QPycObjects::ReturnBool(unit->IsInvulnerable()));
		// Null tells Python that an exception is pending, so the failed step in the chain must
		// have set one.
		if (!dynamicFlag)
			return nullptr;
		Py_RETURN_TRUE;
	}

	// --- Squads, containers, experience, killers ---------------------------------

	PyObject* locGetContainerId(PyObject*, PyObject* anArgs)
	{
		int id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		const PLG_Unit* unit = FindUnit(id);
		if (!unit)
			return RaiseText("tvng.GetContainerId(): No such unit (%d)", id);
		// The game pointer needs no test of its own, because FindUnit gives no unit without a
		// running game. A unit that nobody carries has no such relation and yields -1.
		const PLG_Unit* container = TVNG_PythonC::GetGame()->GetUnitRelations().GetRelatedUnit(PLG_UnitRelation::Contained, unit, nullptr);
		return PyLong_FromLong(container ? container->GetUnitId() : -1);
	}

	PyObject* locGetSquadSize(PyObject*, PyObject* anArgs)
	{
		int squad;
		if (!PyArg_ParseTuple(anArgs, "i", &squad))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// Without a game the answer is 0 and no exception, unlike the squad id functions below.
		return PyLong_FromLong(game ? game->GetUnits().GetSquadSize(squad) : 0);
	}

	// The unit container's squad index; null (an Exception) without a game.
	TVNG_SquadContainer* locSquads()
	{
		PLG_Game* game = GetGameOrRaise("No game loaded.");
		return game ? game->GetUnits().MoveUnitToNewSquad(nullptr) : nullptr;
	}

	PyObject* locGetNextFreeSquadId(PyObject*, PyObject*)
	{
		TVNG_SquadContainer* squads = locSquads();
		// A null index means GetGameOrRaise has already set the exception, so it is simply passed
		// on. This call reads the next id without taking it.
		return squads ? PyLong_FromLong(squads->GetNextSquadId()) : nullptr;
	}

	PyObject* locGetAndIncNextFreeSquadId(PyObject*, PyObject*)
	{
		TVNG_SquadContainer* squads = locSquads();
		// This is the variant for a script that is going to use the id, since it takes the id as
		// well as returning it.
		return squads ? PyLong_FromLong(squads->TakeNextSquadId()) : nullptr;
	}

	// A query of one unit by its id: the value Read gives, or the standard
	// error for an id of no unit.
	template <PyObject* (*Read)(const PLG_Unit&)>
	PyObject* locUnitQuery(PyObject*, PyObject* anArgs)
	{
		// Read is a template argument and not a parameter, so each instance has the plain
		// two-argument signature that the method table needs. The Read functions therefore always
		// get an existing unit and need no null test.
		const PLG_Unit* unit = locUnitArgument(anArgs);
		return unit ? Read(*unit) : nullptr;
	}

	PyObject* locExperiencePoints(const PLG_Unit& aUnit) { return locNewFloat(aUnit.myExperience); }
	PyObject* locExperienceLevel(const PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.GetExperienceLevel()); }
	// The stored id goes out as it is, with no check that the killer still exists.
	PyObject* locKillerUnit(const PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.myKillerId); }
	// The stored slot is converted to a script player id, the same numbering that the "owner"
	// member uses.
	PyObject* locKillerPlayer(const PLG_Unit& aUnit) { return PyLong_FromLong(TVNG_PythonC::ScriptPlayerIdOfSlot(aUnit.myKillerSlot)); }
	PyObject* locKillerHitDirection(const PLG_Unit& aUnit) { return locNewPosition(aUnit.myDeathDirection); }

	// --- Type flags -----------------------------------------------------------------

	PyObject* locMetaType(const PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.GetUnitType()); }
	// Zero and negative containable types both count as not containable. The result is the integer
	// 1 or 0, not a bool.
	PyObject* locContainable(const PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.myContainableType > 0 ? 1 : 0); }
	PyObject* locContainableType(const PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.myContainableType); }
	PyObject* locCPCContainableType(const PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.myCPC_ContainableType); }
	// Units of the match carry no immovable switch: none is immovable.
	PyObject* locImmovable(const PLG_Unit&) { return PyLong_FromLong(0); }

	PyObject* locIsUnitInForest(PyObject*, PyObject* anArgs)
	{
		int id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		const PLG_Unit* unit = FindUnit(id);
		// An unknown id is no error here: the answer is False, the same as for a unit outside a
		// forest.
		return TVNG_QPycObjects::ReturnBool(unit && unit->IsInForest());
	}

	// --- Areas and sight ------------------------------------------------------------

	// Hostile to a team: both teams set and different.
	bool locIsVisibleEnemy(const PLG_Unit& aUnit, s32 aTeam)
	{
		// Team 0 stands for no team and is hostile to nobody. A unit of team 2 matches a query for
		// team 1 if team 1 sees it, but not a query for team 2 or 0.
		const s32 team = aUnit.GetTeam();
		return team != 0 && aTeam != 0 && team != aTeam && aUnit.IsSeenByTeam(aTeam);
	}

	// The ids of the units of the radius query around (centre x, 0, centre
	// z), in the query's order, those visible enemies of aTeam only when
	// aTeam is given; nothing while all units are disabled.
	void locFindInArea(QC_GrowingArray<u16>& aResult, const f32 aCentre[3], f32 aRadius, const s32* aTeam)
	{
		// Without a game the result stays empty and no error is set, so the scripts get an empty
		// list.
		PLG_Game* game = TVNG_PythonC::GetGame();
		if (!game || game->AreAllUnitsDisabled())
			return;
		// The height given by the script is dropped: a centre of (10, 35, 20) queries around (10,
		// 0, 20).
		const QC_Vector3f centre(aCentre[0], 0.0f, aCentre[2]);
		for (const PLG_Unit* unit : game->GetUnits().GetUnitsInRadius(centre, aRadius))
		{
			// A null aTeam means no filter at all, which differs from a pointer to 0: that would
			// reject every unit.
			if (!aTeam || locIsVisibleEnemy(*unit, *aTeam))
				aResult.Add(unit->GetUnitId());
		}
	}

	PyObject* locGetUnitsInAreaXZ(PyObject*, PyObject* anArgs)
	{
		f32 centre[3];
		float radius;
		// O& hands the object to the converter together with the address of centre, and the
		// converter fills the three floats. If it fails, the parse fails too.
		if (!PyArg_ParseTuple(anArgs, "O&f", TVNO_PythonC::PyPosition2QC_Vector3f, centre, &radius))
			return nullptr;
		QC_GrowingArray<u16> ids;
		ids.Init(16, 16);
		locFindInArea(ids, centre, radius, nullptr);
		return NewIdList(ids);
	}

	PyObject* locGetVisibleEnemyUnitsInArea(PyObject*, PyObject* anArgs)
	{
		int team;
		f32 centre[3];
		float radius;
		if (!PyArg_ParseTuple(anArgs, "iO&f", &team, TVNO_PythonC::PyPosition2QC_Vector3f, centre, &radius))
			return nullptr;
		// The team is passed by address to switch the filter on. The copy lives until the query
		// below has returned.
		const s32 teamValue = team;
		QC_GrowingArray<u16> ids;
		ids.Init(16, 16);
		locFindInArea(ids, centre, radius, &teamValue);
		return NewIdList(ids);
	}

	PyObject* locGetVisibleEnemyUnits(PyObject*, PyObject* anArgs)
	{
		int team;
		if (!PyArg_ParseTuple(anArgs, "i", &team))
			return nullptr;
		QC_GrowingArray<u16> ids;
		ids.Init(16, 16);
		if (PLG_Game* game = TVNG_PythonC::GetGame())
		{
			// This walks all unit slots and not a radius query, and it does not look at the switch
			// that disables all units, as the area functions do.
			for (const PLG_Unit* unit : game->GetUnits().GetUnitSlots())
			{
				// Slots may be empty, so the null test has to come before the visibility test.
				if (unit && locIsVisibleEnemy(*unit, team))
					ids.Add(unit->GetUnitId());
			}
		}
		return NewIdList(ids);
	}
}

// Python keeps pointers into this table, so it must live as long as the module. The last row of
// nulls ends it and has to stay last. With METH_VARARGS each function receives a tuple, and the
// two squad id functions ignore theirs.
PyMethodDef TVNG_QPycFunctions::ourUnitQueryFunctions[] = {
	{"GetUnitsInAreaXZ", locGetUnitsInAreaXZ, METH_VARARGS, "Returns the ids of the units within a radius of a point on the ground"},
	{"GetVisibleEnemyUnits", locGetVisibleEnemyUnits, METH_VARARGS, "Returns the ids of the enemy units a team sees"},
	{"GetVisibleEnemyUnitsInArea", locGetVisibleEnemyUnitsInArea, METH_VARARGS, "Returns the ids of the enemy units a team sees within a radius of a point"},
	{"GetUnitData", locGetUnitData, METH_VARARGS, "Fills a unit object with the unit's data, static data can be excluded"},
	{"GetUnitMember", locGetUnitMember, METH_VARARGS, "Returns one member of a unit by name"},
	{"GetNextFreeSquadId", locGetNextFreeSquadId, METH_VARARGS, "Returns the next free squad id"},
	{"GetAndIncNextFreeSquadId", locGetAndIncNextFreeSquadId, METH_VARARGS, "Returns the next free squad id and takes it"},
	{"GetSquadSize", locGetSquadSize, METH_VARARGS, "Returns the number of units of a squad"},
	{"GetContainerId", locGetContainerId, METH_VARARGS, "Returns the id of the unit that carries a unit, -1 when none"},
	{"GetExperienceLevel", locUnitQuery<locExperienceLevel>, METH_VARARGS, "Returns the experience level of a unit"},
	{"GetExperiencePoints", locUnitQuery<locExperiencePoints>, METH_VARARGS, "Returns the experience of a unit"},
	{"GetKillerUnit", locUnitQuery<locKillerUnit>, METH_VARARGS, "Returns the id of the unit that killed a unit"},
	{"GetKillerHitDirection", locUnitQuery<locKillerHitDirection>, METH_VARARGS, "Returns the direction of the hit that killed a unit"},
	{"GetKillerPlayer", locUnitQuery<locKillerPlayer>, METH_VARARGS, "Returns the player that killed a unit"},
	{"GetMetaType", locUnitQuery<locMetaType>, METH_VARARGS, "Returns the meta type of a unit"},
	{"IsContainable", locUnitQuery<locContainable>, METH_VARARGS, "Returns 1 when a unit can be carried, else 0"},
	{"GetContainableType", locUnitQuery<locContainableType>, METH_VARARGS, "Returns the containable type of a unit"},
	{"GetCPC_ContainableType", locUnitQuery<locCPCContainableType>, METH_VARARGS, "Returns the CPC containable type of a unit"},
	{"GetImmovable", locUnitQuery<locImmovable>, METH_VARARGS, "Returns 1 when a unit cannot move, else 0"},
	{"IsUnitInForest", locIsUnitInForest, METH_VARARGS, "Returns whether a unit stands in forest"},
	{nullptr, nullptr, 0, nullptr},
};
