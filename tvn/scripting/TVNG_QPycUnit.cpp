// The script types Agent and Unit, the live view Unit.Position, and the
// ability types SpecialAbility and AbstractAbility.
//
// Every access looks the agent up by its id and generation
// (TVNG_QPycObjects::ResolveAgent, ResolveUnit); an ability object looks
// its unit and the ability of its name hash up the same way. The order
// methods give the unit its orders as the module's order functions do
// (TVNG_QPycUnitOrders.h) and answer whether the unit took them.
#include "TVNG_QPycObjects.h"
#include "TVNG_QPycUnitOrders.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_UnitType.h"
#include "PLG_Game.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Shooter.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Hash.h"
#include "TVNG_AbilityParasite.h"
#include "TVNG_AbstractAbility.h"
#include "TVNG_Agent.h"
#include "TVNG_Building.h"
#include "TVNO_QPycbase.h"

#include <cstring>

using namespace TVNG_QPycObjects;

namespace
{
	// Turns the attribute reads, writes and method calls of scripts into calls on the game's
	// agents, units and abilities. Simple accessors go through GetAttribute, SetAttribute or
	// CallWith with a resolver and a small lambda; functions with several objects, optional
	// arguments or a special answer resolve by hand. A failure travels back as null, or as -1 from
	// setters and the length slot, with a Python exception pending. The script objects are
	// TVNG_PyRef records of ids, so the pointers found here serve for one call and are not kept.
	// The static tables gather these functions, and the Create functions at the end build types
	// from them; Unit has Agent as its base, so the agent members work on units too.
	PyObject* locUnitFloat(double aValue) { return PyFloat_FromDouble(aValue); }

	// --- Agent ----------------------------------------------------------------

	PyObject* locGetHeading(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveAgent, [](TVNG_Agent& anAgent) { return locUnitFloat(anAgent.GetHeading()); });
	}

	// The method forms share the code of the attribute getters, so both give the same value. The
	// argument tuple is not looked at, here and in the other methods with an unnamed second
	// parameter, so surplus arguments are ignored instead of refused.
	PyObject* locHeadingMethod(PyObject* aSelf, PyObject*) { return locGetHeading(aSelf, nullptr); }

	PyObject* locGetLosDisabled(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveAgent, [](TVNG_Agent& anAgent) { return ReturnBool(anAgent.GetLosFlag()); });
	}

	PyObject* locIsLosDisabled(PyObject* aSelf, PyObject*) { return locGetLosDisabled(aSelf, nullptr); }

	// Counted: True adds one, False takes one away; disabled while above 0.
	int locSetLosDisabled(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<bool>(aSelf, aValue, "LosDisabled should be either True or False", ResolveAgent,
			[](TVNG_Agent& anAgent, bool aFlag) { anAgent.SetLosFlag(aFlag); });
	}

	PyObject* locGetOwner(PyObject* aSelf, void*)
	{
		// An agent can be without an owner (locUnitAttack tests for it). The null then goes on to
		// NewPlayerForRecord, with no exception raised here.
		return GetAttribute(aSelf, ResolveAgent, [](TVNG_Agent& anAgent) { return TVNG_PythonC::NewPlayerForRecord(anAgent.GetOwner()); });
	}

	PyObject* locGetAgentID(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, ResolveAgent, [](TVNG_Agent& anAgent) { return PyLong_FromLong(anAgent.GetAgentId()); });
	}

	PyObject* locGetHealth(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, ResolveAgent, [](TVNG_Agent& anAgent) { return PyLong_FromLong(anAgent.GetHealth()); });
	}

	PyObject* locUnitGetName(PyObject* aSelf, PyObject*)
	{
		// This is GetId, the value locEnter hands to the building order. It is not the GetAgentId
		// that GetAgentID and Unit.Id answer, so the two must not be swapped.
		return GetAttribute(aSelf, ResolveAgent, [](TVNG_Agent& anAgent) { return PyLong_FromLong(anAgent.GetId()); });
	}

	// Compares this agent's team with a team id, another agent or a player, tested in that order.
	// Team 0 on either side counts as friendly: team 1 against 2 is False, 1 against 0 is True, 2
	// against 2 is True. The agent itself is resolved before the argument's type is looked at, so
	// a stale agent raises its own error even when the argument is of a wrong type.
	PyObject* locIsAlly(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* other;
		if (!PyArg_ParseTuple(anArgs, "O", &other))
			return nullptr;
		TVNG_Agent* agent = ResolveAgent(aSelf);
		if (!agent)
			return nullptr;
		const s32 team = agent->GetTeam();
		if (PyLong_Check(other))
		{
			const long otherTeam = PyLong_AsLong(other);
			// PyLong_AsLong answers -1 both for the number -1 and for a failure such as a number
			// too large for a long. Only a pending exception tells the two apart, so a real -1
			// goes on to the comparison.
			if (otherTeam == -1 && PyErr_Occurred())
				return nullptr;
			return ReturnBool(team == 0 || otherTeam == 0 || team == otherTeam);
		}
		if (IsOf(other, TYPE_AGENT))
		{
			TVNG_Agent* otherAgent = ResolveAgent(other);
			if (!otherAgent)
				return nullptr;
			const s32 otherTeam = otherAgent->GetTeam();
			return ReturnBool(team == 0 || otherTeam == 0 || team == otherTeam);
		}
		if (IsOf(other, TYPE_PLAYER))
		{
			// A Player of no player, or of a slot not active, is an ally.
			const TVNG_PyRef* ref = Ref(other);
			// The lookup runs only for a bound object, since an unbound one has no id worth
			// searching for. A null record is no error here: it leads to the True below, while a
			// stale agent in the branch above raises.
			PLG_Player* record = ref->myBoundFlag ? TVNG_PythonC::FindPlayerRecord(ref->myId, ref->myGeneration) : nullptr;
			PLG_Game* game = TVNG_PythonC::GetGame();
			// The script player's slot counts as active without asking the player container; any
			// other slot must be active there. The record and the game are tested first because
			// the later operands use the game, and the next condition reads the record.
			const bool activeFlag = record && game && (ref->myId == TVNG_PythonC::SCRIPT_PLAYER_SLOT || game->GetPlayers().IsActive(ref->myId));
			if (!activeFlag || !record->myPlayer)
				Py_RETURN_TRUE;
			// For a player the decision lies with IsTeam of the player; the rule for team 0 used
			// in the other two branches is not applied in front of it.
			return ReturnBool(record->myPlayer->IsTeam(team));
		}
		PyErr_Format(PyExc_TypeError, "IsAlly needs an agent, a player or a team id to compare with. Got a %.255s instead.", Py_TYPE(other)->tp_name);
		return nullptr;
	}

	// Takes team ids only, where IsAlly also takes agents and players. For a team id the answer is
	// the exact opposite of IsAlly: with team 0 on either side it is False, and 1 against 2 is
	// True. The argument is checked before the agent is resolved, so a wrong type raises TypeError
	// even on a stale agent.
	PyObject* locIsEnemy(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* other;
		if (!PyArg_ParseTuple(anArgs, "O", &other))
			return nullptr;
		if (!PyLong_Check(other))
		{
			PyErr_Format(PyExc_TypeError, "IsEnemy needs a team id to compare with. Got a %.255s instead.", Py_TYPE(other)->tp_name);
			return nullptr;
		}
		const long otherTeam = PyLong_AsLong(other);
		if (otherTeam == -1 && PyErr_Occurred())
			return nullptr;
		TVNG_Agent* agent = ResolveAgent(aSelf);
		if (!agent)
			return nullptr;
		const s32 team = agent->GetTeam();
		return ReturnBool(team != 0 && otherTeam != 0 && team != otherTeam);
	}

	PyObject* locIsNeutral(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, ResolveAgent, [](TVNG_Agent& anAgent) { return ReturnBool(anAgent.IsNeutral()); });
	}

	PyObject* locUnitTrack(PyObject* aSelf, PyObject* anArgs)
	{
		// Adds the given bits to the mask and keeps those already set: a mask of 1 after Track(4)
		// is 5, and UnTrack(1) then leaves 4. The argument is read as a signed int, so the top bit
		// can only be given through a negative number; -1 stands for the whole mask.
		return CallWith<int>(aSelf, anArgs, "i", ResolveAgent,
			[](TVNG_Agent& anAgent, int aFlags) { anAgent.SetScriptEventMask(anAgent.GetScriptEventMask() | static_cast<u32>(aFlags)); });
	}

	PyObject* locUnTrack(PyObject* aSelf, PyObject* anArgs)
	{
		// Clears just the given bits. Bits that were not set stay clear, so untracking something
		// twice does no harm to the rest of the mask.
		return CallWith<int>(aSelf, anArgs, "i", ResolveAgent,
			[](TVNG_Agent& anAgent, int aFlags) { anAgent.SetScriptEventMask(anAgent.GetScriptEventMask() & ~static_cast<u32>(aFlags)); });
	}

	// Python keeps pointers into this table and its strings for as long as the type lives, hence
	// the static storage. The entry with the null name ends the table and has to stay last. A null
	// setter makes the attribute read-only.
	PyGetSetDef locAgentGetSet[] = {
		{"Heading", locGetHeading, nullptr, "The heading of the agent.", nullptr},
		{"LosDisabled", locGetLosDisabled, locSetLosDisabled, "Whether line of sight is disabled for the agent.", nullptr},
		{"Owner", locGetOwner, nullptr, "The player the agent belongs to.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	PyMethodDef locAgentMethods[] = {
		{"GetAgentID", locGetAgentID, METH_VARARGS, "Returns the agent id."},
		{"GetHealth", locGetHealth, METH_VARARGS, "Returns the health."},
		{"GetName", locUnitGetName, METH_VARARGS, "Returns the name hash."},
		{"GetHeading", locHeadingMethod, METH_VARARGS, "Returns the heading."},
		{"IsLosDisabled", locIsLosDisabled, METH_VARARGS, "Whether line of sight is disabled."},
		{"IsAlly", locIsAlly, METH_VARARGS, "Whether an agent, a player or a team is friendly."},
		{"IsEnemy", locIsEnemy, METH_VARARGS, "Whether a team is hostile."},
		{"IsNeutral", locIsNeutral, METH_VARARGS, "Whether the agent has no team."},
		{"Track", locUnitTrack, METH_VARARGS, "Sets tracking flags."},
		{"UnTrack", locUnTrack, METH_VARARGS, "Clears tracking flags."},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- Unit.Position --------------------------------------------------------

	QC_Vector3f* locUnitPosition(const TVNG_PyVectorView& aView)
	{
		// Finds the unit anew from the ids in the view and returns a pointer into the unit itself.
		// The pointer is good only while the unit exists, so a caller must use it at once and ask
		// again next time.
		PLG_Unit* unit = TVNG_PythonC::FindUnit(aView.myId, aView.myGeneration);
		if (!unit)
			return Raise(UNKNOWN_UNIT, "There is currently no unit with the id %u.", aView.myId);
		return &unit->myPosition;
	}

	PyObject* locUnitGetPosition(PyObject* aSelf, void*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		// The view receives the unit's id and instance id together with the finder above, not the
		// address of the position. A script may therefore keep the view longer than the unit
		// lives; the finder then raises UNKNOWN_UNIT.
		return unit ? NewVectorView(TYPE_UNIT_POSITION, locUnitPosition, nullptr, unit->GetUnitId(), unit->GetInstanceId(), 0) : nullptr;
	}

	// A Vector3, or a tuple of three numbers.
	bool locUnitReadPosition(PyObject* aValue, QC_Vector3f& aPositionOut)
	{
		if (TVNO_QPycbase::GetVector3(aValue, aPositionOut))
			return true;
		// ReadNumbers fills three floats starting at x, which relies on x, y and z lying next to
		// each other in QC_Vector3f. Lists and other sequences are refused by the tuple test.
		// Whatever exception is left pending by a bad tuple is replaced by the message of
		// locUnitSetPosition.
		return PyTuple_Check(aValue) && TVNO_QPycbaseObjects::ReadNumbers(aValue, &aPositionOut.x, 3);
	}

	int locUnitSetPosition(PyObject* aSelf, PyObject* aValue, void*)
	{
		QC_Vector3f position;
		// Python calls a setter with a null value for a del statement, so null is tested before
		// the value is read. Deleting the position thus ends in the same TypeError as a wrong
		// type.
		if (!aValue || !locUnitReadPosition(aValue, position))
		{
			PyErr_SetString(PyExc_TypeError, "A unit position must be either a Vector3 or a tuple with 3 floats");
			return -1;
		}
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return -1;
		unit->SetPosition(position);
		return 0;
	}

	// --- Unit attributes ------------------------------------------------------

	PyObject* locGetBodyHeading(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return locUnitFloat(aUnit.GetBodyHeading()); });
	}

	int locSetBodyHeading(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<f32>(aSelf, aValue, "A unit bodyheading must be a float.", ResolveUnit,
			[](PLG_Unit& aUnit, f32 aNewValue) { aUnit.SetBodyHeading(aNewValue); });
	}

	PyObject* locUnitGetMaxSpeed(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return locUnitFloat(aUnit.GetMaxSpeed()); });
	}

	PyObject* locGetHealthAttribute(PyObject* aSelf, void*) { return locGetHealth(aSelf, nullptr); }

	// Health changes go through the unit's own change: damage and death,
	// healing and restoring, each told to every player.
	bool locSetHealth(PLG_Unit& aUnit, s32 aHealth)
	{
		// ChangeHealth takes a difference, so the wanted value is turned into one: from 300 to 120
		// it passes -180, and from 120 to 300 it passes 180. Setting the current value passes 0.
		// The attribute and the SetHealth method both come through here.
		aUnit.ChangeHealth(aHealth - aUnit.GetHealth(), nullptr, nullptr, -1);
		return true;
	}

	int locSetHealthAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<s32>(aSelf, aValue, "Unithealth should be set to an int", ResolveUnit,
			[](PLG_Unit& aUnit, s32 aNewValue) { (void)locSetHealth(aUnit, aNewValue); });
	}

	PyObject* locGetMaxHealth(PyObject* aSelf, void*)
	{
		// A unit may have no type; the answer is then 0 and no exception. Type and MetaType below
		// guard the type pointer in the same way.
		return GetAttribute(aSelf, ResolveUnit,
			[](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.GetType() ? aUnit.GetType()->GetHealth() : 0); });
	}

	// A Player or a slot number; false (the exception pending) otherwise.
	bool locSetOwner(PyObject* aSelf, PyObject* aValue, const char* aTypeError)
	{
		// Two failures are kept apart. A false return from ReadPlayerValue means the value is of a
		// wrong type, and the caller's text becomes the TypeError. With errorFlag set an exception
		// is already pending, so the unit is not even resolved and that exception stands. The text
		// is used as a format with the type name as its one argument: it may hold a single %s or,
		// as for the attribute, none.
		PLG_Player* record = nullptr;
		bool errorFlag = false;
		if (!ReadPlayerValue(aValue, record, errorFlag))
		{
			PyErr_Format(PyExc_TypeError, aTypeError, Py_TYPE(aValue)->tp_name);
			return false;
		}
		PLG_Unit* unit = errorFlag ? nullptr : ResolveUnit(aSelf);
		if (!unit)
			return false;
		unit->SetOwner(record);
		return true;
	}

	int locSetOwnerAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		// A null value means the script tries to delete the attribute. It has to be caught here
		// because locSetOwner reads the type of the value when it builds its error.
		if (!aValue)
		{
			PyErr_SetString(PyExc_TypeError, "Cannot delete the owner of a Unit");
			return -1;
		}
		return locSetOwner(aSelf, aValue, "The owner of a unit have to be a Player") ? 0 : -1;
	}

	PyObject* locGetSquadId(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.GetSquadId()); });
	}

	PyObject* locUnitGetTeam(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.GetTeam()); });
	}

	int locSetTeamAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<s32>(aSelf, aValue, "Unit team should be an int", ResolveUnit,
			[](PLG_Unit& aUnit, s32 aNewValue) { TVNG_QPycUnitOrders::SetTeam(aUnit, aNewValue); });
	}

	// Compiled game data keeps names as hashes only: the type's name hash as
	// signed decimal text.
	PyObject* locUnitGetType(PyObject* aSelf, void*)
	{
		// The cast makes hashes from 2^31 up negative: 0xFFFFFFFF reads as "-1". A unit without a
		// type gives "0". Scripts that compare types need the same signed form.
		return GetAttribute(aSelf, ResolveUnit,
			[](PLG_Unit& aUnit) { return PyUnicode_FromFormat("%d", aUnit.GetType() ? static_cast<s32>(aUnit.GetType()->GetNameHash()) : 0); });
	}

	PyObject* locGetMetaType(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit,
			[](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.GetType() ? aUnit.GetType()->GetKind() : 0); });
	}

	PyObject* locUnitGetId(PyObject* aSelf, void*) { return locGetAgentID(aSelf, nullptr); }

	PyObject* locGetHoldFire(PyObject* aSelf, void*)
	{
		// True for FIRE_HOLD alone; any other fire behaviour reads as False. Writing False sets
		// FIRE_NORMAL whatever the behaviour was before, so a write does not bring back an earlier
		// setting.
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return ReturnBool(aUnit.myFireBehaviour == TVNG_QPycUnitOrders::FIRE_HOLD); });
	}

	int locSetHoldFireAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<bool>(aSelf, aValue, "HoldFire should be either True or False", ResolveUnit,
			[](PLG_Unit& aUnit, bool aNewValue) { (void)aUnit.SetFireBehaviour(aNewValue ? TVNG_QPycUnitOrders::FIRE_HOLD : TVNG_QPycUnitOrders::FIRE_NORMAL); });
	}

	PyObject* locGetIsContainer(PyObject* aSelf, void*)
	{
		// A unit is a container when it has a container part at all, whether or not anything is
		// inside. locEnter uses the same test on its target.
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return ReturnBool(aUnit.myContainer != nullptr); });
	}

	PyObject* locGetIsContainable(PyObject* aSelf, void*)
	{
		// Types from 1 up can be carried. This has to match the refusal of types below 1 in
		// locEnter, or a unit could report itself containable and then be turned away.
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return ReturnBool(aUnit.myContainableType > 0); });
	}

	PyObject* locGetContainableType(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.myContainableType); });
	}

	PyObject* locGetCPCContainableType(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.myCPC_ContainableType); });
	}

	PyObject* locGetInvulnerable(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return ReturnBool(aUnit.IsInvulnerable()); });
	}

	int locSetInvulnerableAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<bool>(aSelf, aValue, "Invulnerable should be either True or False", ResolveUnit,
			[](PLG_Unit& aUnit, bool aNewValue) { TVNG_QPycUnitOrders::SetInvulnerable(aUnit, aNewValue); });
	}

	// The range factor times the current ammunition's range of the current
	// shooter; 0 without one.
	template <bool Maximum>
	PyObject* locGetRange(PyObject* aSelf, void*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*unit);
		const PLG_Shooter* shooter = weapons ? weapons->GetCurrentShooter() : nullptr;
		// Maximum is fixed at compile time, so the one template yields two plain getter functions
		// for the table, MinRange with false and MaxRange with true. A unit without weapons and
		// one with weapons but no current shooter both give 0.0 and raise nothing.
		return locUnitFloat(!shooter ? 0.0f : (Maximum ? shooter->GetMaxRange() : shooter->GetMinRange()));
	}

	PyObject* locGetExperience(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return locUnitFloat(aUnit.myExperience); });
	}

	int locSetExperienceAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<f32>(aSelf, aValue, "Experience have to be a float.", ResolveUnit,
			[](PLG_Unit& aUnit, f32 aNewValue) { aUnit.SetExperience(aNewValue, true); });
	}

	PyObject* locGetExperienceLevel(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.GetExperienceLevel()); });
	}

	int locSetExperienceLevelAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<s32>(aSelf, aValue, "Experience level have to be an int.", ResolveUnit,
			[](PLG_Unit& aUnit, s32 aNewValue) { aUnit.SetExperienceLevel(static_cast<u32>(aNewValue)); });
	}

	PyObject* locGetSpecialAbilities(PyObject* aSelf, void*)
	{
		// The object carries only the unit's id and instance id; its own id and generation are 0.
		// It is made even for a unit that has no abilities, in which case its length is 0 and each
		// subscript raises.
		return GetAttribute(aSelf, ResolveUnit,
			[](PLG_Unit& aUnit) { return NewRef(TYPE_SPECIAL_ABILITY, 0, 0, aUnit.GetUnitId(), aUnit.GetInstanceId()); });
	}

	// Python searches a type before its base, so Owner here, with its setter, hides the read-only
	// Owner of Agent. Heading and LosDisabled are not repeated and come from the Agent table.
	PyGetSetDef locUnitGetSet[] = {
		{"Position", locUnitGetPosition, locUnitSetPosition, "The world position of the unit expressed as a Vector3.", nullptr},
		{"BodyHeading", locGetBodyHeading, locSetBodyHeading, "The heading of the unit i radians. 0.0 indicates south. Rotation is clockwise.", nullptr},
		{"MaxSpeed", locUnitGetMaxSpeed, nullptr, "The max velocity of the unit.", nullptr},
		{"Health", locGetHealthAttribute, locSetHealthAttribute, "Current health of the unit.", nullptr},
		{"MaxHealth", locGetMaxHealth, nullptr, "Maximum health of the unit.", nullptr},
		{"Owner", locGetOwner, locSetOwnerAttribute, "The player the unit belongs to.", nullptr},
		{"SquadId", locGetSquadId, nullptr, "The id of the units squad", nullptr},
		{"Team", locUnitGetTeam, locSetTeamAttribute, "The team the unit belongs to.", nullptr},
		{"Type", locUnitGetType, nullptr, "Hashed name of the type of the unit", nullptr},
		{"MetaType", locGetMetaType, nullptr, "The meta type of the unit.", nullptr},
		{"Id", locUnitGetId, nullptr, "The agent id of the unit.", nullptr},
		{"HoldFire", locGetHoldFire, locSetHoldFireAttribute, "Flags whether the unit will acquire and engage targets on it's own.", nullptr},
		{"IsContainer", locGetIsContainer, nullptr, "Flags whether the unit can contain other units.", nullptr},
		{"IsContainable", locGetIsContainable, nullptr, "Flags whether the unit can be carried by other units.", nullptr},
		{"ContainableType", locGetContainableType, nullptr, "Gives the units containable type.", nullptr},
		{"CPC_ContainableType", locGetCPCContainableType, nullptr, "Gives the units CPC containable type.", nullptr},
		{"Invulnerable", locGetInvulnerable, locSetInvulnerableAttribute, "Flags whether the unit will sustain damage.", nullptr},
		{"MinRange", locGetRange<false>, nullptr, "The minimum distance to attack a target.", nullptr},
		{"MaxRange", locGetRange<true>, nullptr, "The maximum distance to attack a target.", nullptr},
		{"Experience", locGetExperience, locSetExperienceAttribute, "The current experience of the unit.", nullptr},
		{"ExperienceLevel", locGetExperienceLevel, locSetExperienceLevelAttribute, "The current experience level of the unit.", nullptr},
		{"SpecialAbilities", locGetSpecialAbilities, nullptr, "An array with the units special abilities", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Unit methods ---------------------------------------------------------

	// An Agent: the attack-unit order on it (a building without owner as
	// such); a Vector3: the attack-position order.
	PyObject* locUnitAttack(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* target;
		if (!PyArg_ParseTuple(anArgs, "O", &target))
			return nullptr;
		QC_Vector3f position;
		// The target's type is settled before the unit is resolved, so a wrong argument raises
		// TypeError even on a unit that is gone. The flag also chooses the order below: a Vector3
		// never reaches ResolveAgent, which expects an agent object.
		const bool positionFlag = TVNO_QPycbase::GetVector3(target, position);
		if (!IsOf(target, TYPE_AGENT) && !positionFlag)
		{
			PyErr_SetString(PyExc_TypeError, "Units can only attack a Vector3 or a Unit");
			return nullptr;
		}
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		if (positionFlag)
			return ReturnBool(TVNG_QPycUnitOrders::AttackPosition(*unit, position));
		TVNG_Agent* agent = ResolveAgent(target);
		if (!agent)
			return nullptr;
		// Agent ids below MAX_UNITS belong to units, so both conditions are needed: an ownerless
		// unit is still attacked as a unit, and a building with an owner is an ordinary target.
		// Only an ownerless agent with an id of MAX_UNITS or more sets the flag.
		const bool neutralBuildingFlag = agent->GetAgentId() >= TVNG_PythonC::MAX_UNITS && !agent->GetOwner();
		return ReturnBool(TVNG_QPycUnitOrders::AttackObject(*unit, *agent, neutralBuildingFlag));
	}

	// Loads the unit into a container unit or sends it into a building, depending on the target's
	// type. An order that is not taken answers False, while a target of the wrong kind or a unit
	// that cannot be carried raises an exception. The optional second argument counts as set for
	// any number but 0.
	PyObject* locEnter(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* target;
		int flag = 0;
		if (!PyArg_ParseTuple(anArgs, "O|i", &target, &flag))
			return nullptr;
		if (IsOf(target, TYPE_UNIT))
		{
			PLG_Unit* unit = ResolveUnit(aSelf);
			// The target is resolved only once the unit itself was found, so a single null test
			// covers both and the first exception raised is the one the script sees.
			PLG_Unit* container = unit ? ResolveUnit(target) : nullptr;
			if (!container)
				return nullptr;
			if (unit->myContainableType < 1)
			{
				PyErr_SetString(PyExc_RuntimeError, "The unit cannot be contained");
				return nullptr;
			}
			if (!container->myContainer)
			{
				PyErr_SetString(PyExc_RuntimeError, "The target unit is not a container");
				return nullptr;
			}
			// The container comes first and the unit to be loaded second, the reverse of the
			// script call unit.Enter(container).
			return ReturnBool(TVNG_QPycUnitOrders::LoadSquad(*container, *unit, flag != 0 ? 1 : 0));
		}
		if (IsOf(target, TYPE_BUILDING))
		{
			PLG_Unit* unit = ResolveUnit(aSelf);
			TVNG_Agent* building = unit ? ResolveAgent(target) : nullptr;
			if (!building)
				return nullptr;
			// The building is named by its GetId, unlike LoadSquad above, which takes the
			// container object itself.
			return ReturnBool(TVNG_QPycUnitOrders::CommandEnterBuilding(*unit, building->GetId(), flag != 0));
		}
		PyErr_SetString(PyExc_TypeError, "A unit can only enter a Unit or a Building");
		return nullptr;
	}

	// Move(destination, heading = 100, speed = MaxSpeed, move backwards = 0).
	PyObject* locMove(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* destination;
		float first = 100.0f;
		float second = -1.0f;
		int flag = 0;
		if (!PyArg_ParseTuple(anArgs, "O|ffi", &destination, &first, &second, &flag))
			return nullptr;
		QC_Vector3f target;
		if (!TVNO_QPycbase::GetVector3(destination, target))
		{
			PyErr_SetString(PyExc_TypeError, "The destination have to be a Vector3");
			return nullptr;
		}
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		// The default speed depends on the unit, so it can only be filled in after the unit was
		// resolved. The number of arguments decides, not the value: Move(p, 1.5) has two and uses
		// MaxSpeed, while Move(p, 1.5, 4.0) has three and uses 4.0. The -1 preset above is
		// therefore never passed on as a speed by itself.
		const f32 speed = PyTuple_GET_SIZE(anArgs) >= 3 ? second : unit->GetMaxSpeed();
		return ReturnBool(unit->SimplifiedMoveToPosition(target, first, speed, flag != 0));
	}

	PyObject* locStop(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return ReturnBool(aUnit.Stop()); });
	}

	PyObject* locUnloadAll(PyObject* aSelf, PyObject*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		// Without an order container the answer is False and the unit's orders stay as they are.
		// With one, the unit leaves its order group before the unloading starts, so it has left
		// the group even when ContainerUnloadAll answers false.
		if (!unit->GetOrderContainer())
			Py_RETURN_FALSE;
		unit->LeaveOrderGroup();
		return ReturnBool(unit->ContainerUnloadAll());
	}

	PyObject* locUnitIsMoving(PyObject* aSelf, PyObject*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		// A unit without an order mover counts as not moving and raises nothing.
		const PLG_OrderMover* mover = unit->GetOrderMover();
		return ReturnBool(mover && mover->IsMoving());
	}

	// The weapons carry out an ordered attack on a target they still have.
	PyObject* locHasActiveExplicitAttackOrder(PyObject* aSelf, PyObject*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*unit);
		// All three must hold. An active order whose target is lost gives False, and so does a
		// target held without an active order.
		return ReturnBool(weapons && weapons->IsOrderActive() && weapons->HasTarget());
	}

	PyObject* locSetupArmor(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* argument;
		if (!PyArg_ParseTuple(anArgs, "O", &argument))
			return nullptr;
		const Ice* node = nullptr;
		if (!TVNO_QPycbase::GetIce(argument, node))
		{
			PyErr_Format(PyExc_TypeError, "SetupArmor need an Ice, got a %.255s", Py_TYPE(argument)->tp_name);
			return nullptr;
		}
		// GetIce can succeed and still leave the node null, so the pointer is tested before its
		// type is read. Both cases raise the same TypeError, and the unit is resolved only after
		// the node has passed.
		if (!node || !Ice::IsType(node, "Armor"))
		{
			PyErr_SetString(PyExc_TypeError, "The Ice.Type isn't 'Armor'.");
			return nullptr;
		}
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		unit->ReadArmor(node);
		Py_RETURN_NONE;
	}

	PyObject* locGetCurrentSpeed(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return locUnitFloat(aUnit.GetMoverSpeed()); });
	}

	PyObject* locGetKillerUnitId(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return PyLong_FromLong(aUnit.myKillerId); });
	}

	PyObject* locGetKillerUnit(PyObject* aSelf, PyObject*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// None is the answer when there is no game or when GetUnit finds nothing for the stored
		// id. GetKillerUnitId still gives the number in those cases, so a script can have an id
		// without a unit to go with it.
		PLG_Unit* killer = game ? game->GetUnits().GetUnit(unit->myKillerId) : nullptr;
		if (!killer)
			Py_RETURN_NONE;
		return TVNG_PythonC::NewUnit(*killer);
	}

	PyObject* locGetKillerHitDirection(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, ResolveUnit, [](PLG_Unit& aUnit) { return TVNO_QPycbase::NewVector3(aUnit.myDeathDirection); });
	}

	PyObject* locGetKillerPlayerId(PyObject* aSelf, PyObject*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		// A unit with no killer player answers SCRIPT_PLAYER_SLOT, not None or an exception. The
		// casts bring both values to one signed type before they become a Python int.
		return PyLong_FromLong(unit->myKillerPlayer ? static_cast<s32>(unit->myKillerPlayer->GetPlayerIndex()) : static_cast<s32>(TVNG_PythonC::SCRIPT_PLAYER_SLOT));
	}

	PyObject* locGetKillerPlayer(PyObject* aSelf, PyObject*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		// The unit stores the player object, while script players are made from the game's player
		// record, so the record is searched for first. Without a game or a killer player the
		// record is null and goes on to NewPlayerForRecord as such.
		const PLG_Player* record = game && unit->myKillerPlayer ? game->GetPlayers().FindPlayer(unit->myKillerPlayer) : nullptr;
		return TVNG_PythonC::NewPlayerForRecord(record);
	}

	// None for a unit without a current shooter.
	PyObject* locGetPrimaryShooter(PyObject* aSelf, PyObject*)
	{
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*unit);
		const PLG_Shooter* shooter = weapons ? weapons->GetCurrentShooter() : nullptr;
		if (!shooter)
			Py_RETURN_NONE;
		return TVNG_PythonC::NewShooter(*unit, *shooter);
	}

	PyObject* locUnitSetPositionMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector3f position;
		// Accepts one Vector3 or exactly three numbers. A single tuple is refused here although
		// the Position attribute takes one: unit.SetPosition((1, 2, 3)) raises, while
		// unit.Position = (1, 2, 3) works.
		const Py_ssize_t count = PyTuple_GET_SIZE(anArgs);
		if (count == 1)
		{
			PyObject* argument = PyTuple_GET_ITEM(anArgs, 0);
			if (!TVNO_QPycbase::GetVector3(argument, position))
			{
				PyErr_Format(PyExc_TypeError, "SetPosition needs either a Vector3 or 3 floats. A %.255s was found instead.", Py_TYPE(argument)->tp_name);
				return nullptr;
			}
		}
		else if (count != 3 || !PyArg_ParseTuple(anArgs, "fff", &position.x, &position.y, &position.z))
		{
			// With three arguments of a wrong type PyArg_ParseTuple has left its own exception;
			// with a wrong count it was never called and none is pending. Clearing first gives
			// both cases the same message.
			PyErr_Clear();
			PyErr_SetString(PyExc_TypeError, "A unit position must be either a Vector3 or a 3 floats");
			return nullptr;
		}
		PLG_Unit* unit = ResolveUnit(aSelf);
		if (!unit)
			return nullptr;
		unit->SetPosition(position);
		Py_RETURN_NONE;
	}

	PyObject* locSetBodyHeadingMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return CallWith<float>(aSelf, anArgs, "f", ResolveUnit, [](PLG_Unit& aUnit, float aValue) { aUnit.SetBodyHeading(aValue); });
	}

	PyObject* locChangeHealth(PyObject* aSelf, PyObject* anArgs)
	{
		// The value is a difference, not a target. At 200 health ChangeHealth(-50) passes -50 on,
		// whereas SetHealth(50) passes -150.
		return CallWith<int>(aSelf, anArgs, "i", ResolveUnit,
			[](PLG_Unit& aUnit, int aValue) { aUnit.ChangeHealth(aValue, nullptr, nullptr, -1); });
	}

	PyObject* locSetHealthMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return CallWith<int>(aSelf, anArgs, "i", ResolveUnit, [](PLG_Unit& aUnit, int aValue) { (void)locSetHealth(aUnit, aValue); });
	}

	PyObject* locSetOwnerMethod(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* owner;
		if (!PyArg_ParseTuple(anArgs, "O", &owner))
			return nullptr;
		if (!locSetOwner(aSelf, owner, "The owner of a unit have to be a Player or a player id. A %.255s was provided."))
			return nullptr;
		Py_RETURN_NONE;
	}

	PyObject* locSetTeamMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return CallWith<int>(aSelf, anArgs, "i", ResolveUnit, [](PLG_Unit& aUnit, int aValue) { TVNG_QPycUnitOrders::SetTeam(aUnit, aValue); });
	}

	PyObject* locSetHoldFireMethod(PyObject* aSelf, PyObject* anArgs)
	{
		// The argument is read as an int; True and False work too because bool is a subclass of
		// int in Python. The choice of fire behaviour is written out here and again in the
		// HoldFire setter, so a change has to be made in both.
		return CallWith<int>(aSelf, anArgs, "i", ResolveUnit,
			[](PLG_Unit& aUnit, int aValue) { (void)aUnit.SetFireBehaviour(aValue != 0 ? TVNG_QPycUnitOrders::FIRE_HOLD : TVNG_QPycUnitOrders::FIRE_NORMAL); });
	}

	PyObject* locSetInvulnerableMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return CallWith<PyObject*>(aSelf, anArgs, "O", ResolveUnit,
			[](PLG_Unit& aUnit, PyObject* aValue) { TVNG_QPycUnitOrders::SetInvulnerable(aUnit, aValue != Py_False); });
	}

	PyObject* locSetExperienceMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return CallWith<float>(aSelf, anArgs, "f", ResolveUnit, [](PLG_Unit& aUnit, float aValue) { aUnit.SetExperience(aValue, true); });
	}

	PyObject* locSetExperienceLevelMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return CallWith<int>(aSelf, anArgs, "i", ResolveUnit,
			[](PLG_Unit& aUnit, int aValue) { aUnit.SetExperienceLevel(static_cast<u32>(aValue)); });
	}

	template <void (PLG_Unit::*Multiply)(f32)>
	PyObject* locModification(PyObject* aSelf, PyObject* anArgs)
	{
		// The member function is a template argument, so the lambda needs no capture and each
		// table entry gets a plain function of its own. The number goes on as a factor, despite
		// the Add in the script names, so 1.0 is the neutral value and 0 is not.
		return CallWith<float>(aSelf, anArgs, "f", ResolveUnit, [](PLG_Unit& aUnit, float aFactor) { (aUnit.*Multiply)(aFactor); });
	}

	// Several entries do the same as an attribute of the unit, such as SetTeam and Team or
	// SetExperience and Experience. The two forms have separate functions, so new behaviour has to
	// go into both or into a helper they share, as with locSetHealth and locSetOwner.
	PyMethodDef locUnitMethods[] = {
		{"Attack", locUnitAttack, METH_VARARGS, "Orders the unit to attack an agent or a position."},
		{"Enter", locEnter, METH_VARARGS, "Orders the unit to enter a container unit or a building."},
		{"Move", locMove, METH_VARARGS, "Orders the unit to move."},
		{"Stop", locStop, METH_VARARGS, "Stops the unit."},
		{"UnloadAll", locUnloadAll, METH_VARARGS, "Unloads every unit the unit carries."},
		{"SetupArmor", locSetupArmor, METH_VARARGS, "Sets the unit's armor from an Armor data node."},
		{"IsMoving", locUnitIsMoving, METH_VARARGS, "Whether the unit moves."},
		{"GetCurrentSpeed", locGetCurrentSpeed, METH_VARARGS, "The unit's current speed."},
		{"GetKillerUnitId", locGetKillerUnitId, METH_VARARGS, "The id of the unit that killed this one."},
		{"GetKillerUnit", locGetKillerUnit, METH_VARARGS, "The unit that killed this one, or None."},
		{"GetKillerHitDirection", locGetKillerHitDirection, METH_VARARGS, "The direction of the killing hit."},
		{"GetKillerPlayerId", locGetKillerPlayerId, METH_VARARGS, "The slot of the player that killed this unit."},
		{"GetKillerPlayer", locGetKillerPlayer, METH_VARARGS, "The player that killed this unit."},
		{"GetPrimaryShooter", locGetPrimaryShooter, METH_VARARGS, "The unit's current shooter."},
		{"HasActiveExplicitAttackOrder", locHasActiveExplicitAttackOrder, METH_VARARGS, "Whether the unit attacks a target it was ordered to."},
		{"SetPosition", locUnitSetPositionMethod, METH_VARARGS, "Places the unit."},
		{"SetBodyHeading", locSetBodyHeadingMethod, METH_VARARGS, "Sets the body heading."},
		{"ChangeHealth", locChangeHealth, METH_VARARGS, "Changes the health by a value."},
		{"SetHealth", locSetHealthMethod, METH_VARARGS, "Sets the health."},
		{"SetOwner", locSetOwnerMethod, METH_VARARGS, "Sets the owner."},
		{"SetTeam", locSetTeamMethod, METH_VARARGS, "Sets the team."},
		{"SetHoldFire", locSetHoldFireMethod, METH_VARARGS, "Sets or clears hold fire."},
		{"SetInvulnerable", locSetInvulnerableMethod, METH_VARARGS, "Makes the unit invulnerable or vulnerable."},
		{"SetExperience", locSetExperienceMethod, METH_VARARGS, "Sets the experience."},
		{"SetExperienceLevel", locSetExperienceLevelMethod, METH_VARARGS, "Sets the experience level."},
		{"AddMaxSpeedModification", locModification<&PLG_Unit::MultiplySpeedModifier>, METH_VARARGS, "Multiplies the maximum speed factor."},
		{"AddFireRateModification", locModification<&PLG_Unit::MultiplyFireRateModifier>, METH_VARARGS, "Multiplies the fire rate factor."},
		{"AddMaxRangeModification", locModification<&PLG_Unit::MultiplyMaxRangeModifier>, METH_VARARGS, "Multiplies the maximum range factor."},
		{"AddMinRangeModification", locModification<&PLG_Unit::MultiplyMinRangeModifier>, METH_VARARGS, "Multiplies the minimum range factor."},
		{"AddViewRangeModification", locModification<&PLG_Unit::MultiplyViewRangeModifier>, METH_VARARGS, "Multiplies the view range factor."},
		{"AddDamageModification", locModification<&PLG_Unit::MultiplyDamageModifier>, METH_VARARGS, "Multiplies the damage factor."},
		{"AddArmorModification", locModification<&PLG_Unit::MultiplyArmorModifier>, METH_VARARGS, "Multiplies the armor factor."},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- Abilities ------------------------------------------------------------

	// The unit of a SpecialAbility or AbstractAbility; null with the
	// exception pending.
	PLG_Unit* locAbilityUnit(PyObject* aSelf)
	{
		// A SpecialAbility that a script makes by calling the type starts as zeroed memory, so its
		// bound flag is false. The unit's ids are used only behind that flag; otherwise an id of 0
		// could pass for a real unit.
		const TVNG_PyRef* self = Ref(aSelf);
		PLG_Unit* unit = self->myBoundFlag ? TVNG_PythonC::FindUnit(self->myUnitId, self->myUnitGeneration) : nullptr;
		if (unit)
			return unit;
		// An unbound object gets its own message, because the unit message would name an id that
		// was never set.
		if (!self->myBoundFlag)
			return Raise(UNKNOWN_ABSTRACT_ABILITY, "This ability refers to no unit.");
		return Raise(UNKNOWN_UNIT, "There is currently no unit with the id %u.", self->myUnitId);
	}

	Py_ssize_t locAbilitiesLength(PyObject* aSelf)
	{
		const PLG_Unit* unit = locAbilityUnit(aSelf);
		// A length slot reports failure with -1 and a pending exception. A unit that exists but
		// has no abilities gives 0 instead, and as Python takes the truth of such an object from
		// its length, it then tests as False.
		if (!unit)
			return -1;
		const TVNG_SpecialAbility* abilities = TVNG_SpecialAbility::Of(*unit);
		return abilities ? abilities->GetAbilities().Count() : 0;
	}

	PyObject* locAbilitiesSubscript(PyObject* aSelf, PyObject* aKey)
	{
		if (!PyUnicode_Check(aKey))
		{
			PyErr_Format(PyExc_TypeError, "Abstract abilities can only be fetched with their name. %.255s doesn't work as subscripts.", Py_TYPE(aKey)->tp_name);
			return nullptr;
		}
		// The UTF-8 text belongs to the key object and lives as long as the key does, so it is not
		// freed here. A string that cannot be encoded gives null with an exception pending, and
		// the unit is then not looked up, which keeps that exception.
		const char* name = PyUnicode_AsUTF8(aKey);
		const PLG_Unit* unit = name ? locAbilityUnit(aSelf) : nullptr;
		if (!unit)
			return nullptr;
		const TVNG_SpecialAbility* abilities = TVNG_SpecialAbility::Of(*unit);
		const TVNG_AbstractAbility* ability = abilities ? abilities->GetAbility(QC_HashString(name)) : nullptr;
		if (!ability)
			return Raise(UNKNOWN_ABSTRACT_ABILITY, "Special ability have no abstract ability named %.512s.", name);
		// The new object gets the unit and the ability's id, not the ability's address.
		// locAbilityOf goes the same way back: first the unit, then the ability of that id.
		return TVNG_PythonC::NewAbility(*unit, ability->GetAbilityId());
	}

	// The length and subscript slots make the object work like a mapping, with len(abilities) and
	// abilities["name"]. The entry with slot 0 ends the list and must stay last.
	PyType_Slot locSpecialAbilitySlots[] = {
		{Py_tp_doc, const_cast<char*>("Wrapper for a Special Ability")},
		{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
		{Py_tp_dealloc, reinterpret_cast<void*>(TVNO_QPycbaseObjects::Deallocate)},
		{Py_mp_length, reinterpret_cast<void*>(locAbilitiesLength)},
		{Py_mp_subscript, reinterpret_cast<void*>(locAbilitiesSubscript)},
		{0, nullptr},
	};

	PyType_Spec locSpecialAbilitySpec = {"tvn.game.SpecialAbility", sizeof(TVNG_PyRef), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, locSpecialAbilitySlots};

	// The ability an AbstractAbility names (its unit's ability of the name
	// hash in myId), looked up again on every access; null with the
	// exception pending.
	TVNG_AbstractAbility* locAbilityOf(PyObject* aSelf)
	{
		// Goes from the unit to its abilities and then to the one with the stored hash, and stops
		// at the first step that fails. The name itself is not kept in the object, so the error
		// can show only the hash, in the signed form that Id also uses.
		const PLG_Unit* unit = locAbilityUnit(aSelf);
		if (!unit)
			return nullptr;
		const TVNG_SpecialAbility* abilities = TVNG_SpecialAbility::Of(*unit);
		TVNG_AbstractAbility* ability = abilities ? abilities->GetAbility(Ref(aSelf)->myId) : nullptr;
		if (!ability)
			return Raise(UNKNOWN_ABSTRACT_ABILITY, "Special ability have no abstract ability named %d.", static_cast<s32>(Ref(aSelf)->myId));
		return ability;
	}

	PyObject* locAbilityId(PyObject* aSelf, void*)
	{
		const TVNG_AbstractAbility* ability = locAbilityOf(aSelf);
		return ability ? PyLong_FromLong(static_cast<s32>(ability->GetAbilityId())) : nullptr;
	}

	// The ability's type: 0 offensive, 1 defensive.
	PyObject* locAbilityType(PyObject* aSelf, void*)
	{
		const TVNG_AbstractAbility* ability = locAbilityOf(aSelf);
		return ability ? PyLong_FromLong(ability->IsDefensive() ? 1 : 0) : nullptr;
	}

	// Picks one of four activations by the first argument: none, a position with a direction, a
	// unit or a building. All argument types are checked before the ability is looked up. Passing
	// None is not the same as passing nothing: it counts as a first argument and raises TypeError.
	PyObject* locActivate(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* first = nullptr;
		PyObject* second = nullptr;
		if (!PyArg_ParseTuple(anArgs, "|OO", &first, &second))
			return nullptr;
		QC_Vector3f position;
		QC_Vector3f direction;
		const bool positionFlag = first && TVNO_QPycbase::GetVector3(first, position);
		// A position needs a direction, so a second argument that is absent or not a Vector3
		// raises here. For a unit, a building or no target the second argument is parsed but has
		// no effect.
		if (positionFlag && !(second && TVNO_QPycbase::GetVector3(second, direction)))
		{
			PyErr_SetString(PyExc_RuntimeError, "To activate an AbstractAbility on a position your second argument needs to be a direction as a Vector3.");
			return nullptr;
		}
		const bool unitFlag = first && IsOf(first, TYPE_UNIT);
		const bool buildingFlag = first && IsOf(first, TYPE_BUILDING);
		if (first && !unitFlag && !buildingFlag && !positionFlag)
		{
			PyErr_Format(PyExc_TypeError, "AbstractAbilitiex cannot be activated with a %.512s as it's first argument.", Py_TYPE(first)->tp_name);
			return nullptr;
		}
		TVNG_AbstractAbility* ability = locAbilityOf(aSelf);
		if (!ability)
			return nullptr;
		if (!first)
			return ReturnBool(ability->Activate());
		if (positionFlag)
			return ReturnBool(ability->Activate(position, direction));
		if (unitFlag)
		{
			PLG_Unit* target = ResolveUnit(first);
			// A null target means that ResolveUnit has already set the exception, so null is
			// returned as it is and the ability is not activated.
			return target ? ReturnBool(ability->Activate(*target)) : nullptr;
		}
		TVNG_Agent* agent = ResolveAgent(first);
		if (!agent)
			return nullptr;
		// ResolveAgent promises an agent, not a building. The static_cast below is unchecked and
		// would misread any other agent, so the kind has to be tested before it.
		if (!agent->IsBuilding())
			return Raise(UNKNOWN_BUILDING, "There is currently no building with the id %d.", agent->GetId());
		return ReturnBool(ability->Activate(static_cast<TVNG_Building&>(*agent)));
	}

	PyGetSetDef locAbstractAbilityGetSet[] = {
		{"Id", locAbilityId, nullptr, "The name hash of the ability.", nullptr},
		{"Type", locAbilityType, nullptr, "The type of the ability.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	PyMethodDef locAbstractAbilityMethods[] = {
		{"Activate", locActivate, METH_VARARGS, "Activates the ability, untargeted, on a unit, a building or a position and direction."},
		{nullptr, nullptr, 0, nullptr},
	};
}

PyTypeObject* TVNG_QPycObjects::CreateAgentType()
{
	return TVNO_QPycbaseObjects::CreateObjectType("tvn.game.Agent", "Base for a python agent", sizeof(TVNG_PyRef), locAgentGetSet, locAgentMethods);
}

// The agent type must have been created before this call, since it goes into the bases of the new
// type.
PyTypeObject* TVNG_QPycObjects::CreateUnitType(PyTypeObject* anAgentType)
{
	PyObject* bases = PyTuple_Pack(1, anAgentType);
	if (!bases)
		return nullptr;
	// Unit objects have the same TVNG_PyRef layout as agent objects, which is what lets the
	// inherited agent functions read them.
	PyTypeObject* type = TVNO_QPycbaseObjects::CreateObjectType("tvn.game.Unit", "Base for a python unit", sizeof(TVNG_PyRef), locUnitGetSet, locUnitMethods, bases);
	// PyTuple_Pack returned a new reference, which is given up here whether or not the type was
	// created; a created type holds its own reference to its bases. A failed creation is passed on
	// as null.
	Py_DECREF(bases);
	return type;
}

PyTypeObject* TVNG_QPycObjects::CreateSpecialAbilityType()
{
	// This type is built from a spec because it needs the mapping slots; the CreateObjectType
	// calls here pass only attributes, methods and bases. The result is a new reference, or null
	// with an exception pending.
	return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&locSpecialAbilitySpec));
}

PyTypeObject* TVNG_QPycObjects::CreateAbstractAbilityType()
{
	return TVNO_QPycbaseObjects::CreateObjectType("tvn.game.AbstractAbility", "Wrapper for a Abstract Ability", sizeof(TVNG_PyRef), locAbstractAbilityGetSet, locAbstractAbilityMethods);
}
