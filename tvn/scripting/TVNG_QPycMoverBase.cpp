// The script type MoverBase: the base of the script classes that move a
// unit (the scripted mover links its instance to itself). The script reads
// the move order and writes the position, heading and speeds through it. An
// object whose mover is gone (or a script-made one) raises a runtime error
// for everything that needs the mover.
//
// Position, Velocity and Destination read as live Vector3 views
// (tvn.game.MoverVector, TVNG_QPycVectorView.cpp): changing a component of
// one changes the mover's stored value directly, without the mover's set
// operation. A view keeps its MoverBase object alive and goes through it on
// every access, so a view kept after its mover went raises like the object.
#include "TVNG_QPycObjects.h"

#include "PLG_Mover.h"
#include "PLG_MovementHandler.h"
#include "PLG_Unit.h"
#include "TVNG_PythonMover.h"

using namespace TVNG_QPycObjects;

namespace
{
	// The mover of the object, or null with a RuntimeError.
	TVNG_PythonMover* locMover(PyObject* aSelf)
	{
		// The cast is unchecked: aSelf has to be a MoverBase object. That holds for the attribute
		// and method functions, which Python calls with an instance of their type, and for a view,
		// whose owner is the object it was read from.
		TVNG_PythonMover* mover = reinterpret_cast<TVNG_PyMover*>(aSelf)->myMover;
		if (!mover)
			PyErr_SetString(PyExc_RuntimeError, "This MoverBase belongs to no mover.");
		return mover;
	}

	// The unit's movement handler (null: none).
	PLG_MovementHandler* locHandler(TVNG_PythonMover& aMover)
	{
		PLG_Unit* unit = aMover.GetUnit();
		// Either step can come up empty: the scripted mover may have no unit, and the unit may
		// have no PLG_Mover. Callers have to handle the null result, which sets no Python error.
		PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
		return mover ? &mover->GetMovementHandler() : nullptr;
	}

	// Python floats are doubles, so a script that stores 0.1 reads back the nearest f32, about
	// 0.10000000149, and should not compare for equality.
	PyObject* locMoverBaseFloat(f32 aValue) { return PyFloat_FromDouble(aValue); }

	// --- The live views ----------------------------------------------------

	enum Field : s32
	{
		// The value is kept in the view and picks the vector in locStoredVector. Its switch treats
		// anything but the first two as the destination, so a new field needs a case of its own
		// there.
		FIELD_POSITION,
		FIELD_VELOCITY,
		FIELD_DESTINATION,
	};

	// The view's owner is its MoverBase object.
	QC_Vector3f* locStoredVector(const TVNG_PyVectorView& aView)
	{
		// The mover is looked up again at each call instead of being kept in the view. The address
		// returned points into the mover, so it should be used at once and not stored.
		TVNG_PythonMover* mover = locMover(aView.myVector.myOwner);
		if (!mover)
			return nullptr;
		switch (aView.myField)
		{
		case FIELD_POSITION:
			return &mover->StoredPosition();
		case FIELD_VELOCITY:
			return &mover->StoredVelocity();
		default:
			return &mover->StoredDestination();
		}
	}

	PyObject* locNewView(PyObject* aSelf, Field aField)
	{
		// The mover is tested here too, so reading an attribute such as Position from an object
		// without one fails right away and not at the first component.
		return locMover(aSelf) ? NewVectorView(TYPE_MOVER_VECTOR, locStoredVector, aSelf, 0, 0, aField) : nullptr;
	}

	// --- Attributes -----------------------------------------------------------

	// A Vector3 argument or attribute value; false with the type error
	// aMessage otherwise.
	bool locReadVector(PyObject* aValue, const char* aMessage, QC_Vector3f& aValueOut)
	{
		// Python calls an attribute's setter with a null value when the script deletes the
		// attribute, as in `del mover.Velocity`. The null test turns that into the type error.
		if (aValue && TVNO_QPycbase::GetVector3(aValue, aValueOut))
			return true;
		PyErr_SetString(PyExc_TypeError, aMessage);
		return false;
	}

	PyObject* locMoverBaseGetPosition(PyObject* aSelf, void*) { return locNewView(aSelf, FIELD_POSITION); }

	int locMoverBaseSetPosition(PyObject* aSelf, PyObject* aValue, void*)
	{
		QC_Vector3f position;
		// Position takes a tuple besides a Vector3, so `mover.Position = (1.0, 2.0, 3.0)` works.
		// The three numbers are written from &position.x onwards, which needs x, y and z to lie
		// next to each other in QC_Vector3f.
		const bool readFlag = aValue && (TVNO_QPycbase::GetVector3(aValue, position) ||
			(PyTuple_Check(aValue) && TVNO_QPycbaseObjects::ReadNumbers(aValue, &position.x, 3)));
		if (!readFlag)
		{
			// Replaces whatever error a failed conversion may have left, so the script sees a
			// single message for all bad values.
			PyErr_SetString(PyExc_TypeError, "A mover position must be either a Vector3 or a tuple with 3 floats");
			return -1;
		}
		// The mover is fetched after the value was read: a bad value on an object without a mover
		// raises the TypeError, not the RuntimeError, and the mover is not touched.
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return -1;
		mover->SetPosition(position);
		return 0;
	}

	// The plain float values: read, and written through the mover's own
	// operation (the heading's set operation, the others stored).
	template <f32 (PLG_AbstractUnitMover::*Get)() const>
	PyObject* locMoverBaseGetValue(PyObject* aSelf, void* = nullptr)
	{
		// The getter is a template argument, so each instantiation is a plain function whose
		// address fits the attribute table. The default for the second parameter lets locGetMethod
		// call it with the object alone.
		TVNG_PythonMover* mover = locMover(aSelf);
		return mover ? locMoverBaseFloat((mover->*Get)()) : nullptr;
	}

	template <void (PLG_AbstractUnitMover::*Set)(f32)>
	int locSetValue(PyObject* aSelf, PyObject* aValue, void* aMessage)
	{
		f32 value;
		// aMessage is the closure pointer of the attribute's table entry and carries its error
		// text. Whether the value or the mover is missing, the error is set by then and one null
		// test covers both.
		TVNG_PythonMover* mover = ReadFloat(aValue, static_cast<const char*>(aMessage), value) ? locMover(aSelf) : nullptr;
		if (!mover)
			return -1;
		(mover->*Set)(value);
		return 0;
	}

	PyObject* locGetMoveBackwardsFlag(PyObject* aSelf, void* = nullptr)
	{
		TVNG_PythonMover* mover = locMover(aSelf);
		return mover ? ReturnBool(mover->GetMoveBackwardsFlag()) : nullptr;
	}

	// True or False only.
	int locSetMoveBackwardsFlag(PyObject* aSelf, PyObject* aValue, void*)
	{
		// Stricter than the SetMoveBackwardsFlag method: 1 and 0 are refused here because
		// PyBool_Check accepts only the two bool objects. The null test covers deletion.
		if (!aValue || !PyBool_Check(aValue))
		{
			PyErr_SetString(PyExc_TypeError, "MoveBackwardsFlag is a bool");
			return -1;
		}
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return -1;
		// There is a single True object, so after the type test comparing pointers is enough.
		mover->SetMoveBackwardsFlag(aValue == Py_True);
		return 0;
	}

	PyObject* locGetVelocity(PyObject* aSelf, void*) { return locNewView(aSelf, FIELD_VELOCITY); }

	int locSetVelocity(PyObject* aSelf, PyObject* aValue, void*)
	{
		QC_Vector3f velocity;
		// The conditional keeps the order of value first, mover second. Both ways to a null mover
		// have set an error, so returning -1 is correct for either.
		TVNG_PythonMover* mover = locReadVector(aValue, "The mover velocity must be a Vector3", velocity) ? locMover(aSelf) : nullptr;
		if (!mover)
			return -1;
		mover->SetVelocity(velocity);
		return 0;
	}

	PyObject* locGetDestination(PyObject* aSelf, void*) { return locNewView(aSelf, FIELD_DESTINATION); }

	int locSetDestination(PyObject* aSelf, PyObject* aValue, void*)
	{
		QC_Vector3f destination;
		TVNG_PythonMover* mover = locReadVector(aValue, "The Mover destination must be a Vector3", destination) ? locMover(aSelf) : nullptr;
		if (!mover)
			return -1;
		// Assigning goes through the mover's set operation, while changing one component of the
		// view this attribute returns does not.
		mover->SetDestination(destination);
		return 0;
	}

	PyObject* locGetCurrentWaypoint(PyObject* aSelf, void*)
	{
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		// The waypoint is a point on the ground plane: its 2D y is the world's z. A stored (10,
		// 20) is read as (10, 0, 20). The result is a new Vector3, not a live view, so changing
		// its components leaves the mover as it was.
		const QC_Vector2f& waypoint = mover->GetWaypoint();
		return TVNO_QPycbase::NewVector3(QC_Vector3f(waypoint.x, 0.0f, waypoint.y));
	}

	int locSetCurrentWaypoint(PyObject* aSelf, PyObject* aValue, void*)
	{
		QC_Vector3f waypoint;
		TVNG_PythonMover* mover = locReadVector(aValue, "The mover waypoint must be a Vector3", waypoint) ? locMover(aSelf) : nullptr;
		if (!mover)
			return -1;
		// The height is dropped: assigning Vector3(10, 5, 20) stores (10, 20), and reading the
		// attribute back gives (10, 0, 20).
		mover->SetWaypoint(waypoint.x, waypoint.z);
		return 0;
	}

	// --- Methods --------------------------------------------------------------

	PyObject* locMoverBaseIsMoving(PyObject* aSelf, PyObject*)
	{
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		PLG_MovementHandler* handler = locHandler(*mover);
		// A mover without a movement handler answers False, while an object without a mover
		// raises. The same split applies to IsTurnToHeading.
		return ReturnBool(handler && handler->IsMoving());
	}

	PyObject* locIsTurnToHeading(PyObject* aSelf, PyObject*)
	{
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		PLG_MovementHandler* handler = locHandler(*mover);
		return ReturnBool(handler && handler->IsTurningToTarget());
	}

	PyObject* locGetDesiredHeading(PyObject* aSelf, PyObject*)
	{
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		const PLG_MovementHandler* handler = locHandler(*mover);
		// Without a handler there is no target heading, so the present heading is returned, which
		// a script reads as having nothing left to turn.
		return locMoverBaseFloat(handler ? handler->GetTargetHeading() : mover->GetHeading());
	}

	template <bool (PLG_AbstractUnitMover::*Get)() const>
	PyObject* locFlag(PyObject* aSelf, PyObject*)
	{
		// One template serves IsBrake and IsForceTurn, which differ only in the getter they are
		// instantiated with.
		TVNG_PythonMover* mover = locMover(aSelf);
		return mover ? ReturnBool((mover->*Get)()) : nullptr;
	}

	PyObject* locMoverBaseGetMaxSpeed(PyObject* aSelf, PyObject*)
	{
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		PLG_Unit* unit = mover->GetUnit();
		// The speed comes from the unit, not from the scripted mover. It is 0 if there is no unit
		// or the unit has no PLG_Mover, so a script that divides by it has to test for 0.
		return locMoverBaseFloat(unit && PLG_Mover::Of(*unit) ? unit->GetMaxSpeed() : 0.0f);
	}

	template <f32 (PLG_AbstractUnitMover::*Get)() const>
	PyObject* locGetMethod(PyObject* aSelf, PyObject*)
	{
		// An attribute getter takes a void* as its second parameter and a method a PyObject*, so
		// the attribute function can't stand in the method table itself. This wrapper gives it the
		// right signature.
		return locMoverBaseGetValue<Get>(aSelf);
	}

	template <void (PLG_AbstractUnitMover::*Set)(f32)>
	PyObject* locMoverBaseSetMethod(PyObject* aSelf, PyObject* anArgs)
	{
		float value;
		// The "f" format also takes an int, so SetHeading(1) works. A wrong argument raises
		// Python's own message and not the text the matching attribute uses.
		if (!PyArg_ParseTuple(anArgs, "f", &value))
			return nullptr;
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		(mover->*Set)(value);
		Py_RETURN_TRUE;
	}

	PyObject* locGetMoveBackwardsFlagMethod(PyObject* aSelf, PyObject*) { return locGetMoveBackwardsFlag(aSelf); }

	PyObject* locSetMoveBackwardsFlagMethod(PyObject* aSelf, PyObject* anArgs)
	{
		int value;
		// The "i" format takes True and False as well, since bool is a subclass of int. Any value
		// other than 0 means reverse.
		if (!PyArg_ParseTuple(anArgs, "i", &value))
			return nullptr;
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		mover->SetMoveBackwardsFlag(value != 0);
		Py_RETURN_TRUE;
	}

	// The stored vectors as new copies, and set through the mover's
	// operations.
	template <const QC_Vector3f& (PLG_AbstractUnitMover::*Get)() const>
	PyObject* locGetVector(PyObject* aSelf, PyObject*)
	{
		TVNG_PythonMover* mover = locMover(aSelf);
		return mover ? TVNO_QPycbase::NewVector3((mover->*Get)()) : nullptr;
	}

	// The message parameter gives this function one parameter too many for the method table, so
	// the three functions below wrap it, each with its own setter and text.
	template <void (PLG_AbstractUnitMover::*Set)(const QC_Vector3f&)>
	PyObject* locSetVector(PyObject* aSelf, PyObject* anArgs, const char* aMessage)
	{
		PyObject* value;
		QC_Vector3f vector;
		if (!PyArg_ParseTuple(anArgs, "O", &value) || !locReadVector(value, aMessage, vector))
			return nullptr;
		TVNG_PythonMover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		(mover->*Set)(vector);
		Py_RETURN_TRUE;
	}

	PyObject* locMoverBaseSetPositionMethod(PyObject* aSelf, PyObject* anArgs)
	{
		// There is no tuple branch on this path, unlike in the setter of the Position attribute.
		return locSetVector<&PLG_AbstractUnitMover::SetPosition>(aSelf, anArgs, "The mover position must be a Vector3");
	}

	PyObject* locSetVelocityMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return locSetVector<&PLG_AbstractUnitMover::SetVelocity>(aSelf, anArgs, "The mover velocity must be a Vector3");
	}

	PyObject* locSetDestinationMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return locSetVector<&PLG_AbstractUnitMover::SetDestination>(aSelf, anArgs, "The mover destination must be a Vector3");
	}

	// The last field of an entry is handed to its getter and setter as the void* argument. The
	// float attributes use it for their error text; the const_cast is needed because the field is
	// not const, and locSetValue only reads through it. The other entries leave it null, as their
	// setters hold their own texts.
	PyGetSetDef locMoverBaseGetSet[] = {
		{"Position", locMoverBaseGetPosition, locMoverBaseSetPosition, "The mover's position (a live Vector3).", nullptr},
		{"CurrentSpeed", locMoverBaseGetValue<&PLG_AbstractUnitMover::GetCurrentSpeed>, locSetValue<&PLG_AbstractUnitMover::SetCurrentSpeed>,
			"The current speed.", const_cast<char*>("CurrentSpeed should be a float")},
		{"Heading", locMoverBaseGetValue<&PLG_AbstractUnitMover::GetHeading>, locSetValue<&PLG_AbstractUnitMover::SetHeading>, "The heading.",
			const_cast<char*>("Mover heading should be a float")},
		{"LookHeading", locMoverBaseGetValue<&PLG_AbstractUnitMover::GetLookHeading>, locSetValue<&PLG_AbstractUnitMover::SetLookHeading>,
			"The heading the turning steps use.", const_cast<char*>("Mover look heading should be a float")},
		{"DesiredSpeed", locMoverBaseGetValue<&PLG_AbstractUnitMover::GetDesiredSpeed>, locSetValue<&PLG_AbstractUnitMover::SetDesiredSpeed>,
			"The speed of the current order.", const_cast<char*>("DesiredSpeed should be a float")},
		{"MoveBackwardsFlag", locGetMoveBackwardsFlag, locSetMoveBackwardsFlag, "Whether the unit drives in reverse.", nullptr},
		{"Velocity", locGetVelocity, locSetVelocity, "The mover's velocity (a live Vector3).", nullptr},
		{"Destination", locGetDestination, locSetDestination, "The final point of the order (a live Vector3).", nullptr},
		{"CurrentWaypoint", locGetCurrentWaypoint, locSetCurrentWaypoint, "The point steered to now (y is 0).", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// The flag has to match how the function reads its arguments: METH_NOARGS functions are called
	// with a null second argument, so one that parses a tuple must be entered as METH_VARARGS.
	PyMethodDef locMoverBaseMethods[] = {
		{"IsMoving", locMoverBaseIsMoving, METH_NOARGS, "Whether the unit moves."},
		{"IsBrake", locFlag<&PLG_AbstractUnitMover::GetBrakeFlag>, METH_NOARGS, "Whether the unit is held."},
		{"IsForceTurn", locFlag<&PLG_AbstractUnitMover::GetForceTurnFlag>, METH_NOARGS, "Whether the unit turns without advancing."},
		{"IsTurnToHeading", locIsTurnToHeading, METH_NOARGS, "Whether the unit turns to its final heading."},
		{"GetMaxSpeed", locMoverBaseGetMaxSpeed, METH_NOARGS, "The unit's current maximum speed."},
		{"GetDesiredHeading", locGetDesiredHeading, METH_NOARGS, "The heading the unit should take."},
		{"GetPosition", locGetVector<&PLG_AbstractUnitMover::GetPosition>, METH_NOARGS, "A copy of the position."},
		{"SetPosition", locMoverBaseSetPositionMethod, METH_VARARGS, "Sets the position."},
		{"GetCurrentSpeed", locGetMethod<&PLG_AbstractUnitMover::GetCurrentSpeed>, METH_NOARGS, "The current speed."},
		{"SetCurrentSpeed", locMoverBaseSetMethod<&PLG_AbstractUnitMover::SetCurrentSpeed>, METH_VARARGS, "Sets the current speed."},
		{"GetHeading", locGetMethod<&PLG_AbstractUnitMover::GetHeading>, METH_NOARGS, "The heading."},
		{"SetHeading", locMoverBaseSetMethod<&PLG_AbstractUnitMover::SetHeading>, METH_VARARGS, "Sets the heading."},
		{"GetLookHeading", locGetMethod<&PLG_AbstractUnitMover::GetLookHeading>, METH_NOARGS, "The look heading."},
		{"SetLookHeading", locMoverBaseSetMethod<&PLG_AbstractUnitMover::SetLookHeading>, METH_VARARGS, "Sets the look heading."},
		{"GetDesiredSpeed", locGetMethod<&PLG_AbstractUnitMover::GetDesiredSpeed>, METH_NOARGS, "The desired speed."},
		{"SetDesiredSpeed", locMoverBaseSetMethod<&PLG_AbstractUnitMover::SetDesiredSpeed>, METH_VARARGS, "Sets the desired speed."},
		{"GetMoveBackwardsFlag", locGetMoveBackwardsFlagMethod, METH_NOARGS, "Whether the unit drives in reverse."},
		{"SetMoveBackwardsFlag", locSetMoveBackwardsFlagMethod, METH_VARARGS, "Sets reverse driving (an int)."},
		{"GetVelocity", locGetVector<&PLG_AbstractUnitMover::GetVelocity>, METH_NOARGS, "A copy of the velocity."},
		{"SetVelocity", locSetVelocityMethod, METH_VARARGS, "Sets the velocity."},
		{"GetDestination", locGetVector<&PLG_AbstractUnitMover::GetDestination>, METH_NOARGS, "A copy of the destination."},
		{"SetDestination", locSetDestinationMethod, METH_VARARGS, "Sets the destination."},
		{"GetCurrentWaypoint", locGetVector<&PLG_AbstractUnitMover::GetDestination>, METH_NOARGS, "A copy of the destination."},
		{"SetCurrentWaypoint", locSetDestinationMethod, METH_VARARGS, "Sets the destination."},
		{nullptr, nullptr, 0, nullptr},
	};
}

PyTypeObject* TVNG_QPycObjects::CreateMoverBaseType()
{
	// The instance size has to be that of TVNG_PyMover, since locMover reads myMover from behind
	// the object header. The interpreter keeps pointers into both tables, so they must live as
	// long as the type does.
	return TVNO_QPycbaseObjects::CreateObjectType("tvn.game.MoverBase", "TVN game data branch", sizeof(TVNG_PyMover), locMoverBaseGetSet, locMoverBaseMethods);
}
