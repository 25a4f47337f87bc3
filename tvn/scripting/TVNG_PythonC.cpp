// The module `tvn.game`: its registration, types, exception classes,
// constants and containers, the map point types, and the conventions shared
// by its functions.
#include "TVNG_QPycObjects.h"
#include "TVNG_QPycFunctions.h"
#include "TVNG_PythonMover.h"
#include "TVNG_PythonShooter.h"

#include "PLCO_Map.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_Agent.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace TVNG_QPycObjects;

namespace
{
	// The types and exception classes of the running interpreter (strong
	// references), dropped by an exit callback when it shuts down.
	PyTypeObject* ourTypes[NUM_TYPES] = {};
	PyObject* ourExceptions[NUM_EXCEPTIONS] = {};

	// The order must follow ExceptionIndex: entry i names the class that locGameModuleMakeReady
	// stores in ourExceptions[i] and that Raise looks up by the same index.
	const char* const locExceptionNames[NUM_EXCEPTIONS] = {
		"tvn.game.UnknownPlayerException",
		"tvn.game.UnknownAgentException",
		"tvn.game.UnknownUnitException",
		"tvn.game.UnknownBuildingException",
		"tvn.game.UnknownCommandPointException",
		"tvn.game.UnknownAbstractAbilityException",
	};

	// --- Containers -------------------------------------------------------------

	struct locGameModuleContainer
	{
		// The containers hold no data beyond the Python header. Each lookup asks for the current
		// game or container anew, so an object kept by a script follows a change of match.
		PyObject_HEAD
	};

	const char* locTypeName(PyObject* anObject) { return Py_TYPE(anObject)->tp_name; }

	// Python calls this with the subscript already converted to an integer. As the type has no
	// length slot, a negative subscript arrives unchanged: Players[-1] gives slot -2.
	PyObject* locPlayersItem(PyObject*, Py_ssize_t anIndex)
	{
		// Players[0] is the script player's slot, Players[i] slot i - 1.
		const s64 slot = anIndex == 0 ? static_cast<s64>(TVNG_PythonC::SCRIPT_PLAYER_SLOT) : static_cast<s64>(anIndex) - 1;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// The range is tested on the 64-bit value before it is narrowed. Subscript 4294967297
		// gives slot 4294967296, which as a u32 would be slot 0.
		const bool knownFlag = (slot == TVNG_PythonC::SCRIPT_PLAYER_SLOT || (slot >= 0 && slot < PLG_PlayerContainer::NUM_SLOTS)) && game &&
			game->GetPlayers().GetPlayerRecord(static_cast<u32>(slot));
		if (!knownFlag)
			return Raise(UNKNOWN_PLAYER, "There is no active player in slot %lld", static_cast<long long>(slot));
		return TVNG_PythonC::NewPlayer(static_cast<u32>(slot));
	}

	// The agent whose name (object id) is the hash: the units first, in id
	// order, then the other agents.
	TVNG_Agent* locFindAgentByName(u32 aNameHash)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		if (!game)
			return nullptr;
		// A reference to the fixed array of slots; empty slots are null, hence the test in the
		// loop.
		PLG_Unit* const(&units)[PLG_UnitContainer::MAX_UNITS] = game->GetUnits().GetUnitSlots();
		for (PLG_Unit* unit : units)
		{
			if (unit && static_cast<u32>(unit->GetId()) == aNameHash)
				return unit;
		}
		// Reached when no unit has the id, so a unit wins if another agent has the same one.
		return game->GetAgents().FindByObjectId(static_cast<s32>(aNameHash));
	}

	// Agents by name or id: an Agent, also for a unit.
	PyObject* locAgentsSubscript(PyObject*, PyObject* aKey)
	{
		if (PyUnicode_Check(aKey))
		{
			// The text belongs to the key object and is not freed here. The result is null, with
			// an exception pending, when the string cannot be encoded as UTF-8.
			const char* name = PyUnicode_AsUTF8(aKey);
			if (!name)
				return nullptr;
			TVNG_Agent* agent = locFindAgentByName(QC_HashString(name));
			// The match is made on the hash, not on the text, so it needs the exact spelling that
			// was hashed for the agent.
			if (!agent)
				return Raise(UNKNOWN_AGENT, "There is currently no agent named %.512s.", name);
			return TVNG_PythonC::NewAgent(*agent);
		}
		if (PyLong_Check(aKey))
		{
			const long long id = PyLong_AsLongLong(aKey);
			// -1 is both a possible value and the error result of the conversion; the pending
			// exception tells them apart. The other integer subscripts are read in the same way.
			if (id == -1 && PyErr_Occurred())
				return nullptr;
			PLG_Game* game = TVNG_PythonC::GetGame();
			// The range test comes before the cast to u16, which would turn an id of 65536 into 0.
			TVNG_Agent* agent = game && id >= 0 && id < TVNG_AgentContainer::NO_AGENT ? game->GetAgents().GetAgent(static_cast<u16>(id)) : nullptr;
			if (!agent)
				return Raise(UNKNOWN_AGENT, "There is currently no agent with the id %lld.", id);
			return TVNG_PythonC::NewAgent(*agent);
		}
		PyErr_Format(PyExc_TypeError, "Agents can only be fetched with their name or id. %.255s doesn't work as subscripts.", locTypeName(aKey));
		return nullptr;
	}

	PyObject* locUnitsSubscript(PyObject*, PyObject* aKey)
	{
		// Python's bool is a kind of int and passes this test: Units[True] asks for id 1.
		if (!PyLong_Check(aKey))
		{
			PyErr_Format(PyExc_TypeError, "Units can only be fetched with their ID. %.255s doesn't work as subscripts.", locTypeName(aKey));
			return nullptr;
		}
		const long long id = PyLong_AsLongLong(aKey);
		if (id == -1 && PyErr_Occurred())
			return nullptr;
		// An id at or above the limit gets its own message. A negative one goes on and fails
		// below: Units[-1] raises "There is currently no unit with the id -1."
		if (id >= TVNG_PythonC::MAX_UNITS)
			return Raise(UNKNOWN_UNIT, "Trying to get a unit out of bounds. There is only %d units", static_cast<s32>(TVNG_PythonC::MAX_UNITS));
		PLG_Game* game = TVNG_PythonC::GetGame();
		PLG_Unit* unit = game && id >= 0 ? game->GetUnits().GetUnit(static_cast<u16>(id)) : nullptr;
		if (!unit)
			return Raise(UNKNOWN_UNIT, "There is currently no unit with the id %lld.", id);
		return TVNG_PythonC::NewUnit(*unit);
	}

	Py_ssize_t locUnitsLength(PyObject*)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		// Without a game the length is 0, since Python takes a negative length as an error.
		return game ? game->GetUnits().GetNumUnits() : 0;
	}

	// The building of a name: its name hash is the building's id.
	TVNG_Building* locFindBuildingByName(const char* aName)
	{
		// Buildings are looked up in the container's own global instance, not through the current
		// game as units and agents are. It may be null, which reads as no such building.
		const TVNG_BuildingContainer* buildings = TVNG_BuildingContainer::ourInstance;
		return buildings ? buildings->GetBuilding(static_cast<s32>(QC_HashString(aName))) : nullptr;
	}

	Py_ssize_t locBuildingsLength(PyObject*)
	{
		const TVNG_BuildingContainer* buildings = TVNG_BuildingContainer::ourInstance;
		return buildings ? buildings->Count() : 0;
	}

	PyObject* locBuildingsSubscript(PyObject*, PyObject* aKey)
	{
		if (!PyUnicode_Check(aKey))
		{
			PyErr_Format(PyExc_TypeError, "Buildings can only be fetched with their name. %.255s doesn't work as subscripts.", locTypeName(aKey));
			return nullptr;
		}
		const char* name = PyUnicode_AsUTF8(aKey);
		if (!name)
			return nullptr;
		const TVNG_Building* building = locFindBuildingByName(name);
		if (!building)
			return Raise(UNKNOWN_BUILDING, "There is currently no building named %.512s.", name);
		return TVNG_PythonC::NewBuilding(*building);
	}

	// A CommandPoint object for a point (its id in myId).
	PyObject* locNewCommandPoint(const TVNG_CommandPoint& aPoint)
	{
		// The generation is 0 because locCommandPointOf finds a point by its id alone and does not
		// compare generations.
		return NewRef(TYPE_COMMAND_POINT, static_cast<u32>(aPoint.GetId()), 0);
	}

	// Command points by their definition's name (or the name whose hash is
	// their id) or by their index.
	PyObject* locCommandPointsSubscript(PyObject*, PyObject* aKey)
	{
		// Null when there are no points; the name search, the hash search and the count below each
		// allow for that.
		const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
		if (PyUnicode_Check(aKey))
		{
			const char* name = PyUnicode_AsUTF8(aKey);
			if (!name)
				return nullptr;
			// Definitions are compared first, as exact text with regard to case. The hash is tried
			// only when none is equal, so a definition wins over another point's id.
			for (s32 i = 0; points && i < points->GetCount(); ++i)
			{
				const TVNG_CommandPoint* point = points->GetCommandPoint(i);
				if (std::strcmp(point->GetDefinition(), name) == 0)
					return locNewCommandPoint(*point);
			}
			if (const TVNG_CommandPoint* point = points ? points->FindCommandPoint(static_cast<s32>(QC_HashString(name))) : nullptr)
				return locNewCommandPoint(*point);
			return Raise(UNKNOWN_COMMAND_POINT, "Found no commandpoint named %.255s", name);
		}
		if (PyLong_Check(aKey))
		{
			const long long index = PyLong_AsLongLong(aKey);
			if (index == -1 && PyErr_Occurred())
				return nullptr;
			// Without a container the count is 0, so every index fails the range test and the
			// message says there are only 0.
			const s32 count = points ? points->GetCount() : 0;
			// Negative indexes and indexes at or beyond the count alike.
			if (index < 0 || index >= count)
				return Raise(UNKNOWN_COMMAND_POINT, "Trying to get a commandpoint out of bounds. There is only %d commandpoints", count);
			return locNewCommandPoint(*points->GetCommandPoint(static_cast<s32>(index)));
		}
		PyErr_Format(PyExc_TypeError, "CommandPoints can only be fetched with their name or index. %.255s doesn't work as subscripts.", locTypeName(aKey));
		return nullptr;
	}

	Py_ssize_t locCommandPointsLength(PyObject*)
	{
		const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
		return points ? points->GetCount() : 0;
	}

	// Players fills the sequence slot, so Python itself refuses a subscript that is no integer.
	// The other containers fill the mapping slot, which receives the key as it is and lets them
	// take names.
	PyType_Slot locPlayersSlots[] = {
		{Py_tp_doc, const_cast<char*>("Suffix accessor for players")},
		{Py_tp_dealloc, reinterpret_cast<void*>(TVNO_QPycbaseObjects::Deallocate)},
		{Py_sq_item, reinterpret_cast<void*>(locPlayersItem)},
		{0, nullptr},
	};
	// There is no length slot here, so len(Agents) raises a TypeError; units, buildings and
	// command points have one.
	PyType_Slot locAgentsSlots[] = {
		{Py_tp_doc, const_cast<char*>("Suffix accessor for agents")},
		{Py_tp_dealloc, reinterpret_cast<void*>(TVNO_QPycbaseObjects::Deallocate)},
		{Py_mp_subscript, reinterpret_cast<void*>(locAgentsSubscript)},
		{0, nullptr},
	};
	PyType_Slot locUnitsSlots[] = {
		{Py_tp_doc, const_cast<char*>("Suffix accessor for units")},
		{Py_tp_dealloc, reinterpret_cast<void*>(TVNO_QPycbaseObjects::Deallocate)},
		{Py_mp_subscript, reinterpret_cast<void*>(locUnitsSubscript)},
		{Py_mp_length, reinterpret_cast<void*>(locUnitsLength)},
		{0, nullptr},
	};
	PyType_Slot locBuildingsSlots[] = {
		{Py_tp_doc, const_cast<char*>("Suffix accessor for buildings")},
		{Py_tp_dealloc, reinterpret_cast<void*>(TVNO_QPycbaseObjects::Deallocate)},
		{Py_mp_subscript, reinterpret_cast<void*>(locBuildingsSubscript)},
		{Py_mp_length, reinterpret_cast<void*>(locBuildingsLength)},
		{0, nullptr},
	};
	PyType_Slot locCommandPointsSlots[] = {
		{Py_tp_doc, const_cast<char*>("Suffix accessor for commandpoints")},
		{Py_tp_dealloc, reinterpret_cast<void*>(TVNO_QPycbaseObjects::Deallocate)},
		{Py_mp_subscript, reinterpret_cast<void*>(locCommandPointsSubscript)},
		{Py_mp_length, reinterpret_cast<void*>(locCommandPointsLength)},
		{0, nullptr},
	};

	PyTypeObject* locCreateContainerType(const char* aName, PyType_Slot* someSlots)
	{
		// The spec itself may live on the stack, as it is needed just for this call; the callers
		// pass string literals as names, which outlast the type. The flags lack
		// Py_TPFLAGS_BASETYPE, so scripts cannot derive from a container.
		PyType_Spec typeShape = {aName, sizeof(locGameModuleContainer), 0, Py_TPFLAGS_DEFAULT, someSlots};
		return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&typeShape));
	}

	// --- Map points and buildings -------------------------------------------------

	// Command and perimeter points made by the script, and those whose
	// point the match does not have, raise the type's exception on every
	// access.
	struct locUnboundType
	{
		ExceptionIndex myException;
		const char* myText;
	};
	const locUnboundType locCommandPointUnbound = {UNKNOWN_COMMAND_POINT, "This CommandPoint refers to no commandpoint."};
	// Perimeter points have no exception class of their own and share the command points' one; the
	// text tells the two cases apart.
	const locUnboundType locPerimeterPointUnbound = {UNKNOWN_COMMAND_POINT, "This PerimeterPoint refers to no perimeter point."};

	PyObject* locRaiseUnbound(const locUnboundType& aType) { return Raise(aType.myException, "%s", aType.myText); }

	// The point an object refers to; null (the type's exception raised)
	// for an object made by the script or a point the match does not have.
	TVNG_CommandPoint* locCommandPointOf(PyObject* anObject)
	{
		const TVNG_PyRef* ref = reinterpret_cast<const TVNG_PyRef*>(anObject);
		const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
		// The point is looked up again on each access instead of being kept as a pointer. When it
		// is gone, the script gets an exception and no stale pointer is used.
		TVNG_CommandPoint* point = ref->myBoundFlag && points ? points->FindCommandPoint(static_cast<s32>(ref->myId)) : nullptr;
		if (!point)
			locRaiseUnbound(locCommandPointUnbound);
		return point;
	}
	// A PerimeterPoint object keeps its command point in myId and its own id
	// in myUnitId.
	TVNG_PerimeterPoint* locPerimeterPointOf(PyObject* anObject)
	{
		const TVNG_PyRef* ref = reinterpret_cast<const TVNG_PyRef*>(anObject);
		const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
		// Two lookups in a row: the command point by myId, then its perimeter point by myUnitId. A
		// failure of either raises the same exception.
		const TVNG_CommandPoint* point = ref->myBoundFlag && points ? points->FindCommandPoint(static_cast<s32>(ref->myId)) : nullptr;
		TVNG_PerimeterPoint* perimeter = point ? point->FindPerimeterPoint(static_cast<s32>(ref->myUnitId)) : nullptr;
		if (!perimeter)
			locRaiseUnbound(locPerimeterPointUnbound);
		return perimeter;
	}
	PyObject* locNewPerimeterPoint(const TVNG_CommandPoint& aPoint, const TVNG_PerimeterPoint& aPerimeter)
	{
		return NewRef(TYPE_PERIMETER_POINT, static_cast<u32>(aPoint.GetId()), 0, static_cast<u32>(aPerimeter.GetId()), 0);
	}
	// A team id from a script value; false (the TypeError aMessage) for
	// anything else.
	bool locTeamArgument(PyObject* aValue, const char* aMessage, s32& aTeamOut)
	{
		// Python calls a setter with a null value when the attribute is deleted, as in "del
		// point.Owner"; that gets the TypeError too.
		if (!aValue || !PyLong_Check(aValue))
		{
			PyErr_SetString(PyExc_TypeError, aMessage);
			return false;
		}
		aTeamOut = static_cast<s32>(PyLong_AsLong(aValue));
		// A team of -1 is accepted: it counts as a failure only when an exception is pending.
		return !(aTeamOut == -1 && PyErr_Occurred());
	}

	PyObject* locPointOwner(PyObject* aSelf, void*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? PyLong_FromLong(point->GetTeam()) : nullptr;
	}
	int locSetPointOwner(PyObject* aSelf, PyObject* aValue, void*)
	{
		TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		s32 team = 0;
		// The point is checked first, so an object that refers to no point reports that and not a
		// wrong value type. The tests leave an exception pending, as Python expects with -1.
		if (!point || !locTeamArgument(aValue, "CommandPoint owner must be set to an int", team))
			return -1;
		point->SetOwner(team);
		return 0;
	}
	// Name is the numeric id, not text; the readable name comes from Definition.
	PyObject* locPointName(PyObject* aSelf, void*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? PyLong_FromLong(point->GetId()) : nullptr;
	}
	PyObject* locPointDefinition(PyObject* aSelf, void*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? PyUnicode_FromString(point->GetDefinition()) : nullptr;
	}
	PyObject* locPointPosition(PyObject* aSelf, void*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? TVNO_QPycbase::NewVector3(point->GetPosition()) : nullptr;
	}
	// The method forms share the attribute getters. They are registered with METH_VARARGS but do
	// not look at their arguments, so extra ones raise no error.
	PyObject* locPointNameMethod(PyObject* aSelf, PyObject*) { return locPointName(aSelf, nullptr); }
	PyObject* locPointPositionMethod(PyObject* aSelf, PyObject*) { return locPointPosition(aSelf, nullptr); }
	PyObject* locPointCaptureOrder(PyObject* aSelf, PyObject*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? PyLong_FromLong(point->GetAssaultCaptureOrder()) : nullptr;
	}
	PyObject* locPointToWCaptureOrder(PyObject* aSelf, PyObject*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? PyLong_FromLong(point->GetToWCaptureOrder()) : nullptr;
	}
	PyObject* locPointZone(PyObject* aSelf, PyObject*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? PyUnicode_FromString(point->GetDeploymentZoneName()) : nullptr;
	}
	PyObject* locPointPerimeterCount(PyObject* aSelf, PyObject*)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		return point ? PyLong_FromLong(point->GetNumPerimeterPoints()) : nullptr;
	}
	PyObject* locPointPerimeterByIndex(PyObject* aSelf, PyObject* anArgs)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		int index = 0;
		if (!point || !PyArg_ParseTuple(anArgs, "i", &index))
			return nullptr;
		// A bad index gives a ValueError, while an unknown id in locPointPerimeterById gives
		// UnknownCommandPointException; a script that handles both needs both.
		const TVNG_PerimeterPoint* perimeter = point->GetPerimeterPoint(index);
		if (!perimeter)
		{
			PyErr_Format(PyExc_ValueError, "Trying to fetch PP out of bounds. This CP only have %d perimeter points.", point->GetNumPerimeterPoints());
			return nullptr;
		}
		return locNewPerimeterPoint(*point, *perimeter);
	}
	// The perimeter point of an id (its name hash).
	PyObject* locPointPerimeterById(PyObject* aSelf, PyObject* anArgs)
	{
		const TVNG_CommandPoint* point = locCommandPointOf(aSelf);
		int id = 0;
		// The format "i" reads a signed 32-bit number. A hash with its top bit set has to come as
		// its negative value: -1 is accepted, 4294967295 raises an OverflowError.
		if (!point || !PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		const TVNG_PerimeterPoint* perimeter = point->FindPerimeterPoint(id);
		if (!perimeter)
			return Raise(UNKNOWN_COMMAND_POINT, "Found no perimeter point with the id %d", id);
		return locNewPerimeterPoint(*point, *perimeter);
	}

	PyObject* locPerimeterName(PyObject* aSelf, void*)
	{
		const TVNG_PerimeterPoint* perimeter = locPerimeterPointOf(aSelf);
		return perimeter ? PyLong_FromLong(perimeter->GetId()) : nullptr;
	}
	PyObject* locPerimeterPosition(PyObject* aSelf, void*)
	{
		const TVNG_PerimeterPoint* perimeter = locPerimeterPointOf(aSelf);
		return perimeter ? TVNO_QPycbase::NewVector3(perimeter->GetPosition()) : nullptr;
	}
	PyObject* locPerimeterRadius(PyObject* aSelf, void*)
	{
		const TVNG_PerimeterPoint* perimeter = locPerimeterPointOf(aSelf);
		return perimeter ? PyFloat_FromDouble(perimeter->GetRadius()) : nullptr;
	}
	PyObject* locPerimeterTeam(PyObject* aSelf, void*)
	{
		const TVNG_PerimeterPoint* perimeter = locPerimeterPointOf(aSelf);
		return perimeter ? PyLong_FromLong(perimeter->GetTeam()) : nullptr;
	}
	int locSetPerimeterTeam(PyObject* aSelf, PyObject* aValue, void*)
	{
		TVNG_PerimeterPoint* perimeter = locPerimeterPointOf(aSelf);
		s32 team = 0;
		if (!perimeter || !locTeamArgument(aValue, "PerimeterPoint team must be set to an int", team))
			return -1;
		// The script attribute is called Team, but it is written through SetOwner and read back
		// through GetTeam.
		perimeter->SetOwner(team);
		return 0;
	}
	PyObject* locPerimeterHasActiveFortifications(PyObject* aSelf, PyObject*)
	{
		const TVNG_PerimeterPoint* perimeter = locPerimeterPointOf(aSelf);
		if (!perimeter)
			return nullptr;
		return PyBool_FromLong(perimeter->IsFortificationInProgress() ? 1 : 0);
	}

	// Entries without a setter are read-only: assigning to Name, Definition or Position raises an
	// AttributeError.
	PyGetSetDef locCommandPointGetSet[] = {
		{"Owner", locPointOwner, locSetPointOwner, nullptr, nullptr},
		{"Name", locPointName, nullptr, nullptr, nullptr},
		{"Definition", locPointDefinition, nullptr, nullptr, nullptr},
		{"Position", locPointPosition, nullptr, nullptr, nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};
	PyMethodDef locCommandPointMethods[] = {
		{"GetName", locPointNameMethod, METH_VARARGS, nullptr},
		{"GetPosition", locPointPositionMethod, METH_VARARGS, nullptr},
		{"GetCaptureOrderNumber", locPointCaptureOrder, METH_VARARGS, nullptr},
		{"GetToWCaptureOrderNumber", locPointToWCaptureOrder, METH_VARARGS, nullptr},
		{"GetDeploymentZoneImageName", locPointZone, METH_VARARGS, nullptr},
		{"GetNumberOfPerimeterPoints", locPointPerimeterCount, METH_VARARGS, nullptr},
		{"GetPerimeterPointByIndex", locPointPerimeterByIndex, METH_VARARGS, nullptr},
		{"GetPerimeterPoint", locPointPerimeterById, METH_VARARGS, nullptr},
		{nullptr, nullptr, 0, nullptr},
	};
	PyGetSetDef locPerimeterPointGetSet[] = {
		{"Name", locPerimeterName, nullptr, nullptr, nullptr},
		{"Position", locPerimeterPosition, nullptr, nullptr, nullptr},
		{"Radius", locPerimeterRadius, nullptr, nullptr, nullptr},
		{"Team", locPerimeterTeam, locSetPerimeterTeam, nullptr, nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};
	PyMethodDef locPerimeterPointMethods[] = {
		{"HasActiveFortifications", locPerimeterHasActiveFortifications, METH_VARARGS, nullptr},
		{nullptr, nullptr, 0, nullptr},
	};
	// The building a Building object names (agent id and object id), or
	// null with UnknownBuildingException pending.
	TVNG_Building* locBuildingOf(PyObject* aSelf)
	{
		const TVNG_PyRef* ref = Ref(aSelf);
		// An object that a script made by calling the type was not filled by NewRef, so its flag
		// is unset and its ids mean nothing.
		if (!ref->myBoundFlag)
			return Raise(UNKNOWN_BUILDING, "This Building refers to no building.");
		TVNG_Agent* agent = TVNG_PythonC::FindAgent(ref->myId, ref->myGeneration);
		// The kind is tested before the downcast. The message prints myGeneration because for
		// agents that are not units the generation is the object id, the same number that Id
		// returns.
		if (!agent || !agent->IsBuilding())
			return Raise(UNKNOWN_BUILDING, "There is currently no building with the id %u.", ref->myGeneration);
		return static_cast<TVNG_Building*>(agent);
	}
	// Serves both Id and HashedName, as a building's id is the hash of its name.
	PyObject* locBuildingId(PyObject* aSelf, void*)
	{
		const TVNG_Building* building = locBuildingOf(aSelf);
		return building ? PyLong_FromLong(building->GetId()) : nullptr;
	}
	PyObject* locBuildingPosition(PyObject* aSelf, void*)
	{
		const TVNG_Building* building = locBuildingOf(aSelf);
		return building ? TVNO_QPycbase::NewVector3(*building->GetPosition()) : nullptr;
	}
	PyObject* locBuildingOwner(PyObject* aSelf, void*)
	{
		const TVNG_Building* building = locBuildingOf(aSelf);
		// Gives None when the owner is null or has no slot in the current game.
		return building ? TVNG_PythonC::NewPlayerForRecord(building->GetOwner()) : nullptr;
	}
	int locSetBuildingOwner(PyObject* aSelf, PyObject* aValue, void*)
	{
		TVNG_Building* building = locBuildingOf(aSelf);
		if (!building)
			return -1;
		PLG_Player* owner = nullptr;
		bool errorFlag = false;
		// ReadPlayerValue has three outcomes. False means neither a player nor an integer, so
		// "building.Owner = None" raises the TypeError here. True with errorFlag means that an
		// exception is already pending. True without it gives the owner, which is null for the
		// number of an empty slot.
		if (!aValue || !ReadPlayerValue(aValue, owner, errorFlag))
		{
			PyErr_Format(PyExc_TypeError, "Owner should be a Player, got a %.512s.", aValue ? locTypeName(aValue) : "deletion");
			return -1;
		}
		if (errorFlag)
			return -1;
		building->SetOwner(owner);
		return 0;
	}
	PyObject* locBuildingSetOwner(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* owner = nullptr;
		// The method reuses the attribute's setter, so both accept the same values and raise the
		// same errors. The parsed owner is a borrowed reference and is not released.
		if (!PyArg_ParseTuple(anArgs, "O", &owner) || locSetBuildingOwner(aSelf, owner, nullptr) < 0)
			return nullptr;
		Py_RETURN_NONE;
	}

	PyGetSetDef locBuildingGetSet[] = {
		{"Id", locBuildingId, nullptr, nullptr, nullptr},
		{"Position", locBuildingPosition, nullptr, nullptr, nullptr},
		{"HashedName", locBuildingId, nullptr, nullptr, nullptr},
		{"Owner", locBuildingOwner, locSetBuildingOwner, nullptr, nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};
	PyMethodDef locBuildingMethods[] = {
		{"SetOwner", locBuildingSetOwner, METH_VARARGS, "Sets the owner of the Building."},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- Life cycle ---------------------------------------------------------------

	void locGameModuleReleaseTypes()
	{
		// Py_CLEAR sets an entry to null before it drops the reference, so code run by the release
		// finds no dying type here. The null TYPE_PLAYER entry also makes locGameModuleMakeReady
		// build everything anew for a later interpreter.
		for (PyTypeObject*& type : ourTypes)
			Py_CLEAR(type);
		for (PyObject*& exception : ourExceptions)
			Py_CLEAR(exception);
	}

	PyObject* locGameModuleReleaseTypesFunction(PyObject*, PyObject*)
	{
		locGameModuleReleaseTypes();
		Py_RETURN_NONE;
	}

	// This has static storage because a Python function made from a PyMethodDef keeps a pointer to
	// it.
	PyMethodDef ourReleaseTypesMethod = {"release_game_types", locGameModuleReleaseTypesFunction, METH_NOARGS, nullptr};

	// Makes every type and exception class of this interpreter once.
	bool locGameModuleMakeReady()
	{
		// The player type stands for the whole set. Both module names run this code, and the
		// second one finds the types made, so an object from one module is an instance of the
		// other's class as well.
		if (ourTypes[TYPE_PLAYER])
			return true;
		// The base types come first, because the vector views below are derived from Vector3. The
		// exit callback is registered before the first reference is stored.
		if (!TVNO_QPycbase::MakeTypesReady() || !TVNO_QPycbaseObjects::RegisterExitCallback(ourReleaseTypesMethod))
			return false;
		ourTypes[TYPE_PLAYER] = CreatePlayerType();
		ourTypes[TYPE_AGENT] = CreateAgentType();
		// Unit derives from Agent, so it can be made only when that succeeded; a null is stored
		// otherwise and found by the check at the end.
		ourTypes[TYPE_UNIT] = ourTypes[TYPE_AGENT] ? CreateUnitType(ourTypes[TYPE_AGENT]) : nullptr;
		// The tuple takes its own reference to the agent type and is released once Building has
		// been created from it. As Building derives from Agent and uses the same TVNG_PyRef
		// layout, ResolveAgent can read a building's ids too.
		PyObject* agentBase = ourTypes[TYPE_AGENT] ? PyTuple_Pack(1, ourTypes[TYPE_AGENT]) : nullptr;
		ourTypes[TYPE_BUILDING] = agentBase ? TVNO_QPycbaseObjects::CreateObjectType("tvn.game.Building", "Base for a python building", sizeof(TVNG_PyRef), locBuildingGetSet, locBuildingMethods, agentBase) : nullptr;
		Py_XDECREF(agentBase);
		ourTypes[TYPE_COMMAND_POINT] = TVNO_QPycbaseObjects::CreateObjectType("tvn.game.CommandPoint", "Python wrapper for CommandPoint", sizeof(TVNG_PyRef), locCommandPointGetSet, locCommandPointMethods);
		ourTypes[TYPE_PERIMETER_POINT] = TVNO_QPycbaseObjects::CreateObjectType("tvn.game.PerimeterPoint", "Python wrapper for PerimeterPoint", sizeof(TVNG_PyRef), locPerimeterPointGetSet, locPerimeterPointMethods);
		ourTypes[TYPE_SPECIAL_ABILITY] = CreateSpecialAbilityType();
		ourTypes[TYPE_ABSTRACT_ABILITY] = CreateAbstractAbilityType();
		ourTypes[TYPE_GAME_MODE_BASE] = CreateGameModeBaseType();
		ourTypes[TYPE_UNIT_POSITION] = CreateVectorViewType(TYPE_UNIT_POSITION, TVNO_QPycbase::GetVector3Type());
		ourTypes[TYPE_SHOOTER_BASE] = CreateShooterBaseType();
		ourTypes[TYPE_MOVER_BASE] = CreateMoverBaseType();
		ourTypes[TYPE_MOVER_VECTOR] = CreateVectorViewType(TYPE_MOVER_VECTOR, TVNO_QPycbase::GetVector3Type());
		ourTypes[TYPE_PLAYER_CONTAINER] = locCreateContainerType("tvn.game.PlayerContainer", locPlayersSlots);
		ourTypes[TYPE_AGENT_CONTAINER] = locCreateContainerType("tvn.game.AgentContainer", locAgentsSlots);
		ourTypes[TYPE_UNIT_CONTAINER] = locCreateContainerType("tvn.game.UnitContainer", locUnitsSlots);
		ourTypes[TYPE_BUILDING_CONTAINER] = locCreateContainerType("tvn.game.BuildingContainer", locBuildingsSlots);
		ourTypes[TYPE_COMMAND_POINT_CONTAINER] = locCreateContainerType("tvn.game.CommandPointContainer", locCommandPointsSlots);
		// With no base given, each class derives from Python's Exception. The part of the name
		// before the last dot becomes its module: UnknownPlayerException in tvn.game.
		for (s32 i = 0; i < NUM_EXCEPTIONS; ++i)
			ourExceptions[i] = PyErr_NewException(locExceptionNames[i], nullptr, nullptr);
		// Success is judged here for the whole set, after all creations were tried, so a new type
		// needs no check of its own.
		for (PyTypeObject* type : ourTypes)
		{
			if (!type)
				return false;
		}
		for (PyObject* exception : ourExceptions)
		{
			if (!exception)
				return false;
		}
		return true;
	}

	bool locGameModuleAddType(PyObject* aModule, const char* aName, TypeIndex anIndex)
	{
		PyObject* type = reinterpret_cast<PyObject*>(ourTypes[anIndex]);
		if (!type)
			return false;
		// PyModule_AddObject takes over one reference, but only on success. The extra one is for
		// the module, while ourTypes keeps its own; on failure it has to be dropped here.
		Py_INCREF(type);
		if (PyModule_AddObject(aModule, aName, type) < 0)
		{
			Py_DECREF(type);
			return false;
		}
		return true;
	}

	bool locAddContainer(PyObject* aModule, const char* aName, TypeIndex anIndex)
	{
		// The new object's single reference goes to the module, and none is kept here. On failure
		// it is still ours to release.
		PyObject* container = TVNO_QPycbaseObjects::Allocate(ourTypes[anIndex], aName);
		if (!container)
			return false;
		if (PyModule_AddObject(aModule, aName, container) < 0)
		{
			Py_DECREF(container);
			return false;
		}
		return true;
	}

	struct locConstant
	{
		const char* myName;
		long myValue;
	};
	// Scripts see these names and numbers, so changing a value changes the meaning of scripts that
	// stored or wrote the number. The two game states come from TVNG_PythonC; the other values are
	// set here.
	const locConstant locConstants[] = {
		{"GAMESTATUS_NO_WIN", TVNG_PythonC::GAMESTATUS_NO_WIN},
		{"GAMESTATUS_TEAM_WIN", TVNG_PythonC::GAMESTATUS_TEAM_WIN},
		{"OBJECTIVE_TYPE_PRIMARY", 0},
		{"OBJECTIVE_TYPE_SECONDARY", 1},
		{"OBJECTIVE_TYPE_ATTACK_CP", 2},
		{"OBJECTIVE_TYPE_DEFEND_CP", 3},
		{"OBJECTIVE_STATE_COMPLETED", 0},
		{"OBJECTIVE_STATE_CANCELED", 1},
		{"OBJECTIVE_STATE_FAILED", 2},
		{"OBJECTIVE_STATE_NEW", 3},
		{"OBJECTIVE_STATE_UPDATED", 4},
		{"OBJECTIVE_STATE_REMOVED", 5},
		{"METATYPE_AIR", 0},
		{"METATYPE_GROUND", 1},
		{"METATYPE_INFANTRY", 2},
		{"METATYPE_HEAVYARMOR", 3},
		{"TRACK_UNDER_ATTACK", 1},
		{"TRACK_MAKING_DAMAGE", 2},
		{"TRACK_TAKING_DAMAGE", 4},
	};

	// The module functions, family by family (TVNG_QPycFunctions.h).
	PyMethodDef* const locFunctionFamilies[] = {
		TVNG_QPycFunctions::ourMatchFunctions,
		TVNG_QPycFunctions::ourSpawnerFunctions,
		TVNG_QPycFunctions::ourPointFunctions,
		TVNG_QPycFunctions::ourWorldFunctions,
		TVNG_QPycFunctions::ourEconomyFunctions,
		TVNG_QPycFunctions::ourPlayerFunctions,
		TVNG_QPycFunctions::ourObjectiveFunctions,
		// Units.
		TVNG_QPycFunctions::ourUnitQueryFunctions,
		TVNG_QPycFunctions::ourUnitStateFunctions,
		TVNG_QPycFunctions::ourUnitOrderFunctions,
		// The cinematics on a player's view.
		TVNG_QPycFunctions::ourCinematicFunctions,
	};
	// The families that libraries above the bindings add (AddFunctionFamily).
	PyMethodDef* locAddedFamilies[4] = {};
	// The first locAddedFamilyCount entries of the table are filled. Nothing here resets the
	// count, so added families are there again when the modules are set up for another
	// interpreter.
	u32 locAddedFamilyCount = 0;

	// Entered again on every start-up call.
	int locExecGame(PyObject* aModule)
	{
		if (!locGameModuleMakeReady())
			return -1;
		// The chain stops at the first failure, and the containers are added only when all types
		// are in. Returning -1 tells Python that the import failed.
		const bool typesFlag = locGameModuleAddType(aModule, "MoverBase", TYPE_MOVER_BASE) && locGameModuleAddType(aModule, "ShooterBase", TYPE_SHOOTER_BASE) &&
			locGameModuleAddType(aModule, "GameModeBase", TYPE_GAME_MODE_BASE) &&
			locGameModuleAddType(aModule, "SpecialAbility", TYPE_SPECIAL_ABILITY) && locGameModuleAddType(aModule, "AbstractAbility", TYPE_ABSTRACT_ABILITY) &&
			locGameModuleAddType(aModule, "Agent", TYPE_AGENT) && locGameModuleAddType(aModule, "Unit", TYPE_UNIT) && locGameModuleAddType(aModule, "Player", TYPE_PLAYER) &&
			locGameModuleAddType(aModule, "CommandPoint", TYPE_COMMAND_POINT) && locGameModuleAddType(aModule, "PerimeterPoint", TYPE_PERIMETER_POINT) &&
			locGameModuleAddType(aModule, "Building", TYPE_BUILDING);
		const bool containersFlag = typesFlag && locAddContainer(aModule, "Players", TYPE_PLAYER_CONTAINER) &&
			locAddContainer(aModule, "Agents", TYPE_AGENT_CONTAINER) && locAddContainer(aModule, "Units", TYPE_UNIT_CONTAINER) &&
			locAddContainer(aModule, "Buildings", TYPE_BUILDING_CONTAINER) && locAddContainer(aModule, "CommandPoints", TYPE_COMMAND_POINT_CONTAINER);
		if (!containersFlag)
			return -1;
		for (const locConstant& constant : locConstants)
		{
			if (PyModule_AddIntConstant(aModule, constant.myName, constant.myValue) < 0)
				return -1;
		}
		for (PyMethodDef* family : locFunctionFamilies)
		{
			// The function objects keep pointers into these tables, so a table has to last as long
			// as the interpreter. A name that is already in the module is replaced by the later
			// one.
			if (PyModule_AddFunctions(aModule, family) < 0)
				return -1;
		}
		for (u32 i = 0; i < locAddedFamilyCount; ++i)
		{
			// Added families come last, so one of their functions replaces a built-in function of
			// the same name.
			if (PyModule_AddFunctions(aModule, locAddedFamilies[i]) < 0)
				return -1;
		}
		return 0;
	}

	// An exec slot makes Python create the module first and fill it afterwards through
	// locExecGame, for each of the two definitions below.
	PyModuleDef_Slot ourGameSlots[] = {
		{Py_mod_exec, reinterpret_cast<void*>(locExecGame)},
		{0, nullptr},
	};

	// The module functions come with their families' tables (above).
	PyMethodDef ourGameMethods[] = {
		{"CreateCommandPointEx", TVNG_QPycObjects::CreateCommandPointEx, METH_VARARGS, "Creates a command point from the mission's entry: CreateCommandPointEx(name, team, unused)."},
		{"CreatePerimeterPointEx", TVNG_QPycObjects::CreatePerimeterPointEx, METH_VARARGS, "Adds a perimeter point from the mission's entry to a command point: CreatePerimeterPointEx(name, command point name)."},
		{nullptr, nullptr, 0, nullptr},
	};

	const char locGameDocumentation[] = "Unbound serverside function wrappers.";

	// Two definitions with the same methods and slots offer the bindings under both names. The
	// state size of 0 means no per-module memory: the types live in ourTypes, shared by both.
	PyModuleDef ourShortModule = {PyModuleDef_HEAD_INIT, "tvng", locGameDocumentation, 0, ourGameMethods, ourGameSlots, nullptr, nullptr, nullptr};
	PyModuleDef ourGameModule = {PyModuleDef_HEAD_INIT, "tvn.game", locGameDocumentation, 0, ourGameMethods, ourGameSlots, nullptr, nullptr, nullptr};
}

// --- Shared helpers -------------------------------------------------------------

PyTypeObject* TVNG_QPycObjects::GetType(TypeIndex anIndex)
{
	// A borrowed reference, null before the types are made and after the exit callback has run.
	return ourTypes[anIndex];
}

PyObject* TVNG_QPycObjects::GetException(ExceptionIndex anIndex)
{
	return ourExceptions[anIndex];
}

// Sets the Python exception and returns a null of type nullptr_t, so that "return Raise(...)" fits
// functions returning a PyObject, a unit, a player or another pointer. The format follows printf,
// not Python's own PyErr_Format.
std::nullptr_t TVNG_QPycObjects::Raise(ExceptionIndex anIndex, const char* aFormat, ...)
{
	char text[1024];
	va_list arguments;
	va_start(arguments, aFormat);
	// A longer message is cut to 1023 characters and a terminator.
	std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	// Falls back to Python's Exception while the classes do not exist, so that an error is still
	// pending when the caller returns null.
	PyErr_SetString(ourExceptions[anIndex] ? ourExceptions[anIndex] : PyExc_Exception, text);
	return nullptr;
}

// Makes a script object that holds numbers instead of a pointer. What the numbers mean depends on
// the type: a unit uses the first pair for its id and instance, an ability keeps its own id there
// and its unit in the second pair. Whoever reads the object looks the target up again.
PyObject* TVNG_QPycObjects::NewRef(TypeIndex aType, u32 anId, u32 aGeneration, u32 aUnitId, u32 aUnitGeneration)
{
	PyObject* object = TVNO_QPycbaseObjects::Allocate(ourTypes[aType], "tvn.game");
	if (!object)
		return nullptr;
	TVNG_PyRef* self = Ref(object);
	self->myId = anId;
	self->myGeneration = aGeneration;
	self->myUnitId = aUnitId;
	self->myUnitGeneration = aUnitGeneration;
	// This marks an object made by the bindings; one that a script created itself lacks it and is
	// refused by the Resolve functions.
	self->myBoundFlag = true;
	return object;
}

TVNG_Agent* TVNG_QPycObjects::ResolveAgent(PyObject* aSelf)
{
	// Units go to ResolveUnit, so a missing one raises UnknownUnitException and not
	// UnknownAgentException.
	if (IsOf(aSelf, TYPE_UNIT))
		return ResolveUnit(aSelf);
	const TVNG_PyRef* self = Ref(aSelf);
	TVNG_Agent* agent = self->myBoundFlag ? TVNG_PythonC::FindAgent(self->myId, self->myGeneration) : nullptr;
	if (agent)
		return agent;
	// An agent that was found has been returned above; what remains is choosing the message for an
	// object that was never bound or for a target that is gone.
	if (!self->myBoundFlag)
		return Raise(UNKNOWN_AGENT, "This Agent refers to no agent.");
	return Raise(UNKNOWN_AGENT, "There is currently no agent with the id %u.", self->myId);
}

PLG_Unit* TVNG_QPycObjects::ResolveUnit(PyObject* aSelf)
{
	const TVNG_PyRef* self = Ref(aSelf);
	// The type is tested as well, because an object of another type may hold a number in myId that
	// happens to be a unit's id.
	PLG_Unit* unit = self->myBoundFlag && IsOf(aSelf, TYPE_UNIT) ? TVNG_PythonC::FindUnit(self->myId, self->myGeneration) : nullptr;
	if (unit)
		return unit;
	if (!self->myBoundFlag)
		return Raise(UNKNOWN_UNIT, "This Unit refers to no unit.");
	return Raise(UNKNOWN_UNIT, "There is currently no unit with the id %u.", self->myId);
}

PLG_Player* TVNG_QPycObjects::ResolvePlayer(PyObject* aSelf)
{
	const TVNG_PyRef* self = Ref(aSelf);
	// The generation must agree too: when the slot has passed to another player, the old object
	// raises an exception and does not turn into the new player.
	PLG_Player* record = self->myBoundFlag ? TVNG_PythonC::FindPlayerRecord(self->myId, self->myGeneration) : nullptr;
	if (record)
		return record;
	if (!self->myBoundFlag)
		return Raise(UNKNOWN_PLAYER, "This Player refers to no player.");
	return Raise(UNKNOWN_PLAYER, "There is no active player in slot %u", self->myId);
}

// Reads a Player object or a slot number. The result tells whether the type fits, anErrorFlag
// whether an exception is pending. The number is the slot itself: 0 is slot 0 here, whereas
// Players[0] is the script player and slot 0 is Players[1].
bool TVNG_QPycObjects::ReadPlayerValue(PyObject* aValue, PLG_Player*& aRecordOut, bool& anErrorFlag)
{
	anErrorFlag = false;
	aRecordOut = nullptr;
	if (IsOf(aValue, TYPE_PLAYER))
	{
		aRecordOut = ResolvePlayer(aValue);
		anErrorFlag = !aRecordOut;
		return true;
	}
	if (!PyLong_Check(aValue))
		return false;
	const long long slot = PyLong_AsLongLong(aValue);
	// A number too large for long long converts to -1 with an error, which is dropped here; it
	// then counts as a slot without a player.
	PyErr_Clear();
	PLG_Game* game = TVNG_PythonC::GetGame();
	if (game && (slot == TVNG_PythonC::SCRIPT_PLAYER_SLOT || (slot >= 0 && slot < PLG_PlayerContainer::NUM_SLOTS)))
		aRecordOut = game->GetPlayers().GetPlayerRecord(static_cast<u32>(slot));
	// An empty or unknown slot is not an error here: the record stays null and the caller decides
	// what that means.
	return true;
}

PyObject* TVNG_QPycObjects::ReturnBool(bool aFlag)
{
	if (aFlag)
		Py_RETURN_TRUE;
	Py_RETURN_FALSE;
}

// On failure an exception is pending and aValueOut keeps its old value. A null aValue, as from a
// deleted attribute, is refused like a wrong type, and True passes as 1 because bool is a kind of
// int.
bool TVNG_QPycObjects::ReadInt(PyObject* aValue, const char* aMessage, s32& aValueOut)
{
	if (!aValue || !PyLong_Check(aValue))
	{
		PyErr_SetString(PyExc_TypeError, aMessage);
		return false;
	}
	const long value = PyLong_AsLong(aValue);
	if (value == -1 && PyErr_Occurred())
		return false;
	aValueOut = static_cast<s32>(value);
	return true;
}

bool TVNG_QPycObjects::ReadFloat(PyObject* aValue, const char* aMessage, f32& aValueOut)
{
	// Strict about the type: a script has to write 1.0, as the integer 1 is refused with the
	// TypeError.
	if (!aValue || !PyFloat_Check(aValue))
	{
		PyErr_SetString(PyExc_TypeError, aMessage);
		return false;
	}
	aValueOut = static_cast<f32>(PyFloat_AS_DOUBLE(aValue));
	return true;
}

bool TVNG_QPycObjects::ReadTruth(PyObject* aValue, const char* aMessage, bool& aValueOut)
{
	// Compares with the two bool objects themselves, so 0, 1, None and a null value are refused
	// and not converted.
	if (aValue != Py_True && aValue != Py_False)
	{
		PyErr_SetString(PyExc_TypeError, aMessage);
		return false;
	}
	aValueOut = aValue == Py_True;
	return true;
}

// --- TVNG_PythonC -----------------------------------------------------------------

bool TVNG_PythonC::RegisterModules()
{
	// Units with script-driven movers and weapons run through the game
	// module's host.
	TVNG_PythonMover::Register();
	TVNG_PythonShooter::Register();
	// If the first registration fails, the second is not tried. Both names lead to the same
	// content.
	return TVNO_PythonC::RegisterModule(&ourShortModule) && TVNO_PythonC::RegisterModule(&ourGameModule);
}

// Functions are added to a module when locExecGame runs, so a family registered after that shows
// up only when a module is set up again.
bool TVNG_PythonC::AddFunctionFamily(PyMethodDef* aFunctions)
{
	for (u32 i = 0; i < locAddedFamilyCount; ++i)
	{
		// Registering the same table twice succeeds without taking a second place, so repeated
		// start-ups do not use up the four entries.
		if (locAddedFamilies[i] == aFunctions)
			return true;
	}
	if (locAddedFamilyCount == sizeof(locAddedFamilies) / sizeof(locAddedFamilies[0]))
	{
		QC_ERROR("tvn.game takes no more function families");
		return false;
	}
	// The pointer alone is stored, so the caller's table must stay in place for as long as modules
	// may be created from it.
	locAddedFamilies[locAddedFamilyCount++] = aFunctions;
	return true;
}

PLG_Game* TVNG_PythonC::GetGame()
{
	return PLG_Game::GetCurrent();
}

// A unit id names a slot that can be filled again, so the instance id has to agree as well. An
// object holding id 5 and instance 17 finds nothing once slot 5 holds instance 18.
PLG_Unit* TVNG_PythonC::FindUnit(u32 aUnitId, u32 aGeneration)
{
	PLG_Game* game = GetGame();
	PLG_Unit* unit = game && aUnitId < MAX_UNITS ? game->GetUnits().GetUnit(static_cast<u16>(aUnitId)) : nullptr;
	return unit && unit->GetInstanceId() == aGeneration ? unit : nullptr;
}

TVNG_Agent* TVNG_PythonC::FindAgent(u32 anAgentId, u32 aGeneration)
{
	// Agent ids below MAX_UNITS belong to units, whose generation is the instance id; the rest are
	// compared by object id. GetAgentGeneration makes the same split, and the two must stay in
	// step or valid objects would no longer be found.
	if (anAgentId < MAX_UNITS)
		return FindUnit(anAgentId, aGeneration);
	PLG_Game* game = GetGame();
	TVNG_Agent* agent = game && anAgentId < TVNG_AgentContainer::NO_AGENT ? game->GetAgents().GetAgent(static_cast<u16>(anAgentId)) : nullptr;
	return agent && GetAgentGeneration(*agent) == aGeneration ? agent : nullptr;
}

u32 TVNG_PythonC::GetAgentGeneration(const TVNG_Agent& anAgent)
{
	// The id range is what makes the downcast valid: an agent with such an id is a unit.
	if (anAgent.GetAgentId() < MAX_UNITS)
		return static_cast<const PLG_Unit&>(anAgent).GetInstanceId();
	return static_cast<u32>(anAgent.GetId());
}

PLG_Player* TVNG_PythonC::FindPlayerRecord(u32 aSlot, u32 aGeneration)
{
	PLG_Game* game = GetGame();
	PLG_Player* record = game ? game->GetPlayers().GetPlayerRecord(aSlot) : nullptr;
	return record && record->GetScriptGeneration() == aGeneration ? record : nullptr;
}

s32 TVNG_PythonC::GetSlotOfRecord(const PLG_Player* aRecord)
{
	PLG_Game* game = GetGame();
	if (!game || !aRecord)
		return -1;
	PLG_PlayerContainer& players = game->GetPlayers();
	// The script player's slot is tried on its own, before the loop over the regular slots.
	if (players.GetPlayerRecord(SCRIPT_PLAYER_SLOT) == aRecord)
		return SCRIPT_PLAYER_SLOT;
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
	{
		if (players.GetSlot(slot) == aRecord)
			return static_cast<s32>(slot);
	}
	// -1 stands for a null record, no game, or a record that is in no slot; NewPlayerForRecord
	// turns it into None.
	return -1;
}

PyObject* TVNG_PythonC::NewUnit(const PLG_Unit& aUnit)
{
	return NewRef(TYPE_UNIT, aUnit.GetUnitId(), aUnit.GetInstanceId());
}

PyObject* TVNG_PythonC::NewAbility(const PLG_Unit& aUnit, u32 anAbilityId)
{
	// The order differs from the other objects: the ability id comes first with generation 0, and
	// the second pair says which unit it belongs to, so the ability is lost together with that
	// unit instance.
	return NewRef(TYPE_ABSTRACT_ABILITY, anAbilityId, 0, aUnit.GetUnitId(), aUnit.GetInstanceId());
}

PyObject* TVNG_PythonC::NewAgent(const TVNG_Agent& anAgent)
{
	// A unit passed here becomes a plain Agent object. It can still be resolved, because its id
	// and generation are those that FindAgent checks for units.
	return NewRef(TYPE_AGENT, anAgent.GetAgentId(), GetAgentGeneration(anAgent));
}

PyObject* TVNG_PythonC::NewBuilding(const TVNG_Building& aBuilding)
{
	return NewRef(TYPE_BUILDING, aBuilding.GetAgentId(), GetAgentGeneration(aBuilding));
}

PyObject* TVNG_PythonC::NewPlayer(u32 aSlot)
{
	PLG_Game* game = GetGame();
	PLG_Player* record = game ? game->GetPlayers().GetPlayerRecord(aSlot) : nullptr;
	if (!record)
		return Raise(UNKNOWN_PLAYER, "There is no active player in slot %u", aSlot);
	// The object takes the generation of the player in the slot at this moment, which
	// FindPlayerRecord compares later.
	return NewRef(TYPE_PLAYER, aSlot, record->GetScriptGeneration());
}

PyObject* TVNG_PythonC::NewPlayerForRecord(const PLG_Player* aRecord)
{
	const s32 slot = GetSlotOfRecord(aRecord);
	if (slot < 0)
		Py_RETURN_NONE;
	return NewPlayer(static_cast<u32>(slot));
}

PyTypeObject* TVNG_PythonC::GetPlayerType()
{
	// This and the type getters below return borrowed references, null while the types do not
	// exist; a caller that keeps one needs its own reference.
	return ourTypes[TYPE_PLAYER];
}

PyTypeObject* TVNG_PythonC::GetAgentType()
{
	return ourTypes[TYPE_AGENT];
}

PyTypeObject* TVNG_PythonC::GetUnitType()
{
	return ourTypes[TYPE_UNIT];
}

PyTypeObject* TVNG_PythonC::GetBuildingType()
{
	return ourTypes[TYPE_BUILDING];
}

PyTypeObject* TVNG_PythonC::GetGameModeBaseType()
{
	return ourTypes[TYPE_GAME_MODE_BASE];
}

bool TVNG_PythonC::BindGameMode(PyObject* anInstance, TVNG_PythonGameMode* aMode)
{
	// The type is tested before the cast, since another object's memory has no myMode field to
	// write to. The other two Bind functions do the same for their types.
	if (!anInstance || !IsOf(anInstance, TYPE_GAME_MODE_BASE))
		return false;
	// A plain pointer without ownership: whoever deletes the mode has to bind null or drop the
	// instance first.
	reinterpret_cast<TVNG_PyGameMode*>(anInstance)->myMode = aMode;
	return true;
}

bool TVNG_PythonC::BindShooter(PyObject* anInstance, PLG_Shooter* aShooter)
{
	if (!anInstance || !IsOf(anInstance, TYPE_SHOOTER_BASE))
		return false;
	TVNG_PyShooter* object = reinterpret_cast<TVNG_PyShooter*>(anInstance);
	object->myShooter = aShooter;
	object->myLookupFlag = false;
	return true;
}

bool TVNG_PythonC::BindMover(PyObject* anInstance, TVNG_PythonMover* aMover)
{
	if (!anInstance || !IsOf(anInstance, TYPE_MOVER_BASE))
		return false;
	reinterpret_cast<TVNG_PyMover*>(anInstance)->myMover = aMover;
	return true;
}

s32 TVNG_PythonC::SlotOfScriptPlayerId(s32 anId)
{
	// Only the low byte of the id counts: 1 and 257 both give slot 0. Id 0 is the script player,
	// and ids above the number of slots give -1.
	const u8 id = static_cast<u8>(anId);
	if (id == 0)
		return SCRIPT_PLAYER_SLOT;
	return id <= PLG_PlayerContainer::NUM_SLOTS ? id - 1 : -1;
}

// The inverse of SlotOfScriptPlayerId: the script player's slot gives 0, slot 0 gives 1, and a
// slot out of range gives -1.
s32 TVNG_PythonC::ScriptPlayerIdOfSlot(s32 aSlot)
{
	if (aSlot == SCRIPT_PLAYER_SLOT)
		return 0;
	return aSlot >= 0 && aSlot < static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS) ? aSlot + 1 : -1;
}

// Takes a bare id without a generation, so it returns whichever unit holds the id now. The
// exception class comes from the script module "unit", not from the classes of tvn.game.
PLG_Unit* TVNG_PythonC::GetUnitOrRaise(s32 aUnitId)
{
	PLG_Game* game = GetGame();
	PLG_Unit* unit = game && aUnitId >= 0 && aUnitId < MAX_UNITS ? game->GetUnits().GetUnit(static_cast<u16>(aUnitId)) : nullptr;
	if (unit)
		return unit;
	char text[64];
	std::snprintf(text, sizeof(text), "No such unit ('%d').", aUnitId);
	RaiseScriptError("unit", "UnknownUnitException", text);
	return nullptr;
}

f32 TVNG_PythonC::GetGroundHeight(f32 anX, f32 aZ, bool aBaseGridFlag)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Without a map the ground counts as height 0.
	if (!map)
		return 0.0f;
	// Uses the deformed heights unless the caller asks for the base grid or the map has none, in
	// which case the base heights serve.
	const u16* grid = !aBaseGridFlag && map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	return map->GetY(grid, anX, aZ, true, true);
}

PyObject* TVNG_PythonC::RaiseScriptError(const char* aModuleName, const char* aClassName, const char* aMessage)
{
	PyObject* errorClass = TVNO_PythonC::ImportAttribute(aModuleName, aClassName);
	// If the import failed, this replaces any error it left pending, and the message is raised as
	// a plain Exception.
	PyErr_SetString(errorClass ? errorClass : PyExc_Exception, aMessage);
	// PyErr_SetString holds its own reference to the class, so the imported one can go; the X form
	// allows for null.
	Py_XDECREF(errorClass);
	return nullptr;
}
