// The object layouts of the `tvn.game` types and the helpers their sources
// share. Internal to the script bindings; other code uses TVNG_PythonC.h.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNG_PythonC.h"
#include "TVNO_QPycbaseObjects.h"

#include <cstddef>

class PLG_Shooter;
class TVNG_PythonGameMode;
class TVNG_PythonMover;

// Every reference type: the object it names (see TVNG_PythonC.h) and, for
// the abilities, the unit they belong to. A script-made instance is not
// bound and refers to nothing.
struct TVNG_PyRef
{
	PyObject_HEAD
	u32 myId;
	u32 myGeneration;
	u32 myUnitId;
	u32 myUnitGeneration;
	bool myBoundFlag;
};

// GameModeBase: the scripted game mode it belongs to (null: none).
struct TVNG_PyGameMode
{
	PyObject_HEAD
	TVNG_PythonGameMode* myMode;
};

// ShooterBase: the shooter it belongs to. The scripted shooter's own
// instance holds the shooter itself (myShooter, cleared before the shooter
// goes); one handed out for a unit's shooter names the unit (id and
// generation) and the shooter's persistent instance id and looks it up on
// every access. Neither: refers to nothing.
struct TVNG_PyShooter
{
	PyObject_HEAD
	PLG_Shooter* myShooter;
	u32 myUnitId;
	u32 myUnitGeneration;
	u32 myShooterInstanceId;
	bool myLookupFlag;
};

// MoverBase: the scripted mover it belongs to (null: none; cleared before
// the mover goes).
struct TVNG_PyMover
{
	PyObject_HEAD
	TVNG_PythonMover* myMover;
};

// A live view of a vector an engine object stores (see
// TVNG_QPycVectorView.cpp): a Vector3 of its own storage (myVector, whose
// myOwner is an object the view keeps alive, or null) brought in line with
// the stored vector, found by myTarget from the view's id, generation and
// field, on every access through the view.
struct TVNG_PyVectorView;
typedef QC_Vector3f* (*TVNG_VectorTarget)(const TVNG_PyVectorView& aView);
struct TVNG_PyVectorView
{
	TVNO_PyVector3 myVector;
	// The stored vector, or null with the exception pending when its object
	// is gone.
	TVNG_VectorTarget myTarget;
	u32 myId;
	u32 myGeneration;
	s32 myField;
	// The stored vector as last copied into the storage: a storage that
	// differs was changed by a method of the view.
	float myShadow[3];
};

namespace TVNG_QPycObjects
{
	enum TypeIndex : s32
	{
		TYPE_PLAYER,
		TYPE_AGENT,
		TYPE_UNIT,
		TYPE_BUILDING,
		TYPE_COMMAND_POINT,
		TYPE_PERIMETER_POINT,
		TYPE_SPECIAL_ABILITY,
		TYPE_ABSTRACT_ABILITY,
		TYPE_GAME_MODE_BASE,
		TYPE_UNIT_POSITION,
		TYPE_SHOOTER_BASE,
		TYPE_MOVER_BASE,
		TYPE_MOVER_VECTOR,
		TYPE_PLAYER_CONTAINER,
		TYPE_AGENT_CONTAINER,
		TYPE_UNIT_CONTAINER,
		TYPE_BUILDING_CONTAINER,
		TYPE_COMMAND_POINT_CONTAINER,
		NUM_TYPES,
	};
	enum ExceptionIndex : s32
	{
		UNKNOWN_PLAYER,
		UNKNOWN_AGENT,
		UNKNOWN_UNIT,
		UNKNOWN_BUILDING,
		UNKNOWN_COMMAND_POINT,
		UNKNOWN_ABSTRACT_ABILITY,
		NUM_EXCEPTIONS,
	};

	// The types and exception classes of the running interpreter (borrowed;
	// null before the module was entered).
	PyTypeObject* GetType(TypeIndex anIndex);
	PyObject* GetException(ExceptionIndex anIndex);
	// Raises the exception class with a printf-formatted text; the null of
	// any pointer result.
	std::nullptr_t Raise(ExceptionIndex anIndex, const char* aFormat, ...) __attribute__((format(printf, 2, 3)));

	// Type creation of each source file; null with the exception pending.
	PyTypeObject* CreatePlayerType();
	PyTypeObject* CreateAgentType();
	PyTypeObject* CreateUnitType(PyTypeObject* anAgentType);
	// The view types TYPE_UNIT_POSITION and TYPE_MOVER_VECTOR.
	PyTypeObject* CreateVectorViewType(TypeIndex aType, PyTypeObject* aVector3Type);
	PyTypeObject* CreateSpecialAbilityType();
	PyTypeObject* CreateAbstractAbilityType();
	PyTypeObject* CreateGameModeBaseType();
	PyTypeObject* CreateShooterBaseType();
	PyTypeObject* CreateMoverBaseType();

	// A new view of type aType (TYPE_UNIT_POSITION or TYPE_MOVER_VECTOR) of
	// the vector aTarget finds; anOwner (may be null) is kept alive with it.
	// Null with the exception pending when the vector cannot be found.
	PyObject* NewVectorView(TypeIndex aType, TVNG_VectorTarget aTarget, PyObject* anOwner, u32 anId, u32 aGeneration, s32 aField);

	// A new bound reference object of the type.
	PyObject* NewRef(TypeIndex aType, u32 anId, u32 aGeneration, u32 aUnitId = 0, u32 aUnitGeneration = 0);
	inline TVNG_PyRef* Ref(PyObject* anObject) { return reinterpret_cast<TVNG_PyRef*>(anObject); }
	inline bool IsOf(PyObject* anObject, TypeIndex aType) { return TVNO_QPycbaseObjects::IsOfType(anObject, GetType(aType)); }

	// The agent an Agent, Unit or Building object names, or null with
	// UnknownUnitException (Unit) or UnknownAgentException (Agent) pending.
	TVNG_Agent* ResolveAgent(PyObject* aSelf);
	// The unit a Unit object names, or null with UnknownUnitException.
	PLG_Unit* ResolveUnit(PyObject* aSelf);
	// The record a Player object names, or null with UnknownPlayerException.
	PLG_Player* ResolvePlayer(PyObject* aSelf);
	// A player value: a Player (or derived) names its slot, an integer is a
	// slot (0 to 15 or 255; anything else none). aRecordOut is null for none.
	// False, without an exception, for another kind of value; a Player that
	// refers to no player raises.
	bool ReadPlayerValue(PyObject* aValue, PLG_Player*& aRecordOut, bool& anErrorFlag);

	// Command and perimeter points from the mission's entries
	// (TVNG_QPycPoints.cpp).
	PyObject* CreateCommandPointEx(PyObject* aSelf, PyObject* anArgs);
	PyObject* CreatePerimeterPointEx(PyObject* aSelf, PyObject* anArgs);

	PyObject* ReturnBool(bool aFlag);
	// An attribute's new value: the interpreter's integer, float or truth
	// objects (or types derived from the first two) only; false, with the
	// type error aMessage, for anything else and for a deletion.
	bool ReadInt(PyObject* aValue, const char* aMessage, s32& aValueOut);
	bool ReadFloat(PyObject* aValue, const char* aMessage, f32& aValueOut);
	bool ReadTruth(PyObject* aValue, const char* aMessage, bool& aValueOut);
	inline bool ReadValue(PyObject* aValue, const char* aMessage, s32& aValueOut) { return ReadInt(aValue, aMessage, aValueOut); }
	inline bool ReadValue(PyObject* aValue, const char* aMessage, f32& aValueOut) { return ReadFloat(aValue, aMessage, aValueOut); }
	inline bool ReadValue(PyObject* aValue, const char* aMessage, bool& aValueOut) { return ReadTruth(aValue, aMessage, aValueOut); }

	// The bodies that the types' attributes and plain methods share. Each
	// looks its object up with aResolve (ResolveAgent, ResolveUnit,
	// ResolvePlayer, ...: null with the exception pending) on every access,
	// after reading its value or arguments.
	//
	// A getter: aRead(object), a new reference (null with an exception).
	template <typename Object, typename Read>
	PyObject* GetAttribute(PyObject* aSelf, Object* (*aResolve)(PyObject*), Read aRead)
	{
		Object* object = aResolve(aSelf);
		return object ? aRead(*object) : nullptr;
	}
	// A setter: the new value read as a Value (ReadValue, with the type
	// error aMessage), then anApply(object, value). 0, or -1 with the
	// exception pending.
	template <typename Value, typename Object, typename Apply>
	int SetAttribute(PyObject* aSelf, PyObject* aValue, const char* aMessage, Object* (*aResolve)(PyObject*), Apply anApply)
	{
		Value value;
		Object* object = ReadValue(aValue, aMessage, value) ? aResolve(aSelf) : nullptr;
		if (!object)
			return -1;
		anApply(*object, value);
		return 0;
	}
	// A method of one argument that changes the object: the argument parsed
	// by aFormat into a Value ("i" int, "f" float, "O" PyObject*), then
	// anApply(object, argument). None, or null with the exception pending.
	template <typename Value, typename Object, typename Apply>
	PyObject* CallWith(PyObject* aSelf, PyObject* anArgs, const char* aFormat, Object* (*aResolve)(PyObject*), Apply anApply)
	{
		Value argument;
		if (!PyArg_ParseTuple(anArgs, aFormat, &argument))
			return nullptr;
		Object* object = aResolve(aSelf);
		if (!object)
			return nullptr;
		anApply(*object, argument);
		Py_RETURN_NONE;
	}
}
