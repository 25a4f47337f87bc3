// The script type ShooterBase: the base of the script classes that
// implement a weapon (the scripted shooter links its own instance to
// itself), and the object Unit.GetPrimaryShooter hands out for a unit's
// shooter. Through it a script reads and steers the aim, asks for positions
// and accuracy values, switches ammunition and creates projectiles. An
// object whose shooter is gone (or a script-made one) raises a runtime
// error for everything that needs the shooter.
#include "TVNG_QPycObjects.h"

#include "PLCO_DamageModel.h"
#include "PLG_Mover.h"
#include "PLG_MovementHandler.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Shooter.h"
#include "PLG_ShooterTarget.h"
#include "PLG_Unit.h"
#include "QC_Hash.h"

using namespace TVNG_QPycObjects;

namespace
{
	// The cast holds because CreateShooterBaseType gives the type the size of TVNG_PyShooter, and
	// Python's method and attribute descriptors check the type of self before they call in here.
	TVNG_PyShooter* locObject(PyObject* aSelf) { return reinterpret_cast<TVNG_PyShooter*>(aSelf); }

	// The shooter of the object, or null with a RuntimeError.
	PLG_Shooter* locShooter(PyObject* aSelf)
	{
		TVNG_PyShooter* object = locObject(aSelf);
		// An object linked directly to its shooter answers at once. The id lookup below is for
		// objects made by NewShooter, which carry ids instead of a pointer.
		if (object->myShooter)
			return object->myShooter;
		// The unit is looked up again on every call and nothing found is stored in the object, so
		// a script may keep the object longer than the unit lives. Without the lookup flag the ids
		// are not looked at: the unit stays null, the loop below does not run and the error is
		// raised.
		const PLG_Unit* unit = object->myLookupFlag ? TVNG_PythonC::FindUnit(object->myUnitId, object->myUnitGeneration) : nullptr;
		const PLG_MultipleShooter* weapons = unit ? PLG_MultipleShooter::Of(*unit) : nullptr;
		// Testing weapons in the condition turns a missing unit or missing weapons into a loop of
		// zero turns, which ends in the same RuntimeError as a shooter that is not found.
		for (s32 i = 0; weapons && i < weapons->GetShooterCount(); ++i)
		{
			PLG_Shooter* shooter = weapons->GetShooter(i);
			// The shooter is matched by instance id and not by its index, so a change in the order
			// of the weapons does not make the object point at another shooter. Empty slots are
			// skipped.
			if (shooter && shooter->GetInstanceId() == object->myShooterInstanceId)
				return shooter;
		}
		PyErr_SetString(PyExc_RuntimeError, "This ShooterBase belongs to no shooter.");
		return nullptr;
	}

	PyObject* locShooterBaseVector(const QC_Vector3f& aValue) { return TVNO_QPycbase::NewVector3(aValue); }

	PyObject* locShooterBaseFloat(f32 aValue) { return PyFloat_FromDouble(aValue); }

	// The current target, or null with a RuntimeError.
	PLG_ShooterTarget* locShooterBaseTarget(PLG_Shooter& aShooter)
	{
		// Null comes back with the exception already set, so callers must return at once and not
		// raise a second error over it.
		PLG_ShooterTarget* target = aShooter.GetCurrentTarget();
		if (!target)
			PyErr_SetString(PyExc_RuntimeError, "The shooter has no target.");
		return target;
	}

	// The unit's damage model (null: none, every factor 1).
	PLCO_DamageModel* locDamageModel(const PLG_Shooter& aShooter) { return aShooter.GetUnit()->myServices.myDamageModel; }

	// --- Attributes -----------------------------------------------------------

	PyObject* locGetBarrelOffset(PyObject* aSelf, void*)
	{
		// This pattern repeats in the functions below: when locShooter gives null, its
		// RuntimeError is already pending, and returning null passes it on to the script.
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? locShooterBaseVector(shooter->GetBarrelOffset()) : nullptr;
	}

	// The four aim angles: read, and written one at a time.
	template <f32 (PLG_Shooter::*Get)() const>
	PyObject* locGetAngle(PyObject* aSelf, void*)
	{
		// The getter is a template argument, so each angle gets its own plain C function, as the
		// attribute table requires, from one body.
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? locShooterBaseFloat((shooter->*Get)()) : nullptr;
	}

	// The closure pointer carries the error text of the attribute, so every table row that uses
	// this setter must supply a string there.
	template <void (PLG_Shooter::*Set)(f32)>
	int locSetAngle(PyObject* aSelf, PyObject* aValue, void* aMessage)
	{
		// Python calls a setter with a null value when a script deletes the attribute, hence the
		// first test. The second accepts floats and their subclasses but not integers: assigning 1
		// raises the TypeError, assigning 1.0 works.
		if (!aValue || !PyFloat_Check(aValue))
		{
			PyErr_SetString(PyExc_TypeError, static_cast<const char*>(aMessage));
			return -1;
		}
		PLG_Shooter* shooter = locShooter(aSelf);
		if (!shooter)
			return -1;
		(shooter->*Set)(static_cast<f32>(PyFloat_AsDouble(aValue)));
		return 0;
	}

	PyObject* locGetAimHeadingSpeed(PyObject* aSelf, void*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? locShooterBaseFloat(shooter->GetHeadingTurnSpeed()) : nullptr;
	}

	// The default argument lets the GetHost method call this attribute getter without a closure,
	// so the attribute and the method share one body.
	PyObject* locGetHost(PyObject* aSelf, void* = nullptr)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? TVNG_PythonC::NewUnit(*shooter->GetUnit()) : nullptr;
	}

	PyObject* locGetAmmoTypeIndex(PyObject* aSelf, void*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? PyLong_FromLong(shooter->GetAmmoTypeIndex()) : nullptr;
	}

	int locSetAmmoTypeIndex(PyObject* aSelf, PyObject* aValue, void*)
	{
		// A bool passes this test, since it is a subclass of int in Python, and True selects index
		// 1. The null value of a deletion has no type to name, so the message says "deletion"
		// instead.
		if (!aValue || !PyLong_Check(aValue))
		{
			PyErr_Format(PyExc_TypeError, "AmmoTypeIndex can only be an int. Got a %.512s", aValue ? Py_TYPE(aValue)->tp_name : "deletion");
			return -1;
		}
		PLG_Shooter* shooter = locShooter(aSelf);
		if (!shooter)
			return -1;
		const long index = PyLong_AsLong(aValue);
		// -1 is both a possible index and the error mark of PyLong_AsLong, so only a pending
		// exception makes it a failure. A real -1 goes on to the range test and gets the
		// ValueError.
		if (index == -1 && PyErr_Occurred())
			return -1;
		const s32 count = shooter->GetAmmoTypes().Count();
		// The test is made on the long, before the cast to s32, so a large value cannot be
		// narrowed into a valid index. With three ammo types, 0 to 2 pass, and 3 raises
		// "AmmoTypeIndex must be in the range 0 - 2. Was 3."
		if (index < 0 || index >= count)
		{
			PyErr_Format(PyExc_ValueError, "AmmoTypeIndex must be in the range 0 - %d. Was %ld.", count - 1, index);
			return -1;
		}
		(void)shooter->ChangeAmmoTypeByIndex(static_cast<s32>(index));
		// The shooter's answer to the change is dropped, so the assignment reports type and range
		// errors only. A script that needs the answer calls ChangeAmmoType, which returns it.
		return 0;
	}

	PyObject* locGetNumAmmoTypes(PyObject* aSelf, void*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? PyLong_FromLong(shooter->GetAmmoTypes().Count()) : nullptr;
	}

	// --- Methods --------------------------------------------------------------

	PyObject* locGetShooterOffset(PyObject* aSelf, PyObject*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? locShooterBaseVector(shooter->GetShooterOffset()) : nullptr;
	}

	PyObject* locGetTargetPosition(PyObject* aSelf, PyObject*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		// The target is asked for only when there is a shooter; otherwise the pending "belongs to
		// no shooter" error stays the one the script sees.
		PLG_ShooterTarget* target = shooter ? locShooterBaseTarget(*shooter) : nullptr;
		return target ? locShooterBaseVector(target->GetPosition()) : nullptr;
	}

	PyObject* locGetPredictedTargetPosition(PyObject* aSelf, PyObject* anArgs)
	{
		float time;
		// The arguments are parsed before the shooter is looked up, so a wrong argument gives its
		// TypeError even on an object whose shooter is gone. The "f" format also accepts an
		// integer, unlike the angle attributes.
		if (!PyArg_ParseTuple(anArgs, "f", &time))
			return nullptr;
		PLG_Shooter* shooter = locShooter(aSelf);
		PLG_ShooterTarget* target = shooter ? locShooterBaseTarget(*shooter) : nullptr;
		return target ? locShooterBaseVector(target->GetAimPosition(time)) : nullptr;
	}

	PyObject* locGetHostMethod(PyObject* aSelf, PyObject*) { return locGetHost(aSelf); }

	PyObject* locGetFiringPosition(PyObject* aSelf, PyObject*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		return shooter ? locShooterBaseVector(shooter->GetFirePosition()) : nullptr;
	}

	// A value of the current ammunition type (0 without one).
	template <f32 PLG_Shooter::AmmoType::*Member>
	PyObject* locAmmoValue(PyObject* aSelf, PyObject*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		if (!shooter)
			return nullptr;
		const PLG_Shooter::AmmoType* ammo = shooter->GetCurrentAmmoType();
		// The template argument names the field to read, so projectile speed and raw accuracy
		// share this body. A script that divides by the speed has to expect the 0.
		return locShooterBaseFloat(ammo ? ammo->*Member : 0.0f);
	}

	PyObject* locIsAgentMoving(PyObject* aSelf, PyObject*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		if (!shooter)
			return nullptr;
		const PLG_Mover* mover = PLG_Mover::Of(*shooter->GetUnit());
		// A unit without a mover counts as standing still and gives False, not an error.
		return ReturnBool(mover && mover->GetMovementHandler().IsMoving());
	}

	PyObject* locGetAgentAccuracyPenalty(PyObject* aSelf, PyObject* anArgs)
	{
		float value;
		if (!PyArg_ParseTuple(anArgs, "f", &value))
			return nullptr;
		PLG_Shooter* shooter = locShooter(aSelf);
		if (!shooter)
			return nullptr;
		PLCO_DamageModel* model = locDamageModel(*shooter);
		// Without a damage model the factor is 1, which leaves a value the script multiplies with
		// it unchanged.
		return locShooterBaseFloat(model ? model->GetAccuracyMultiplier(value) : 1.0f);
	}

	template <f32 (PLG_Shooter::*Adjust)(f32) const>
	PyObject* locExperienced(PyObject* aSelf, PyObject* anArgs)
	{
		float value;
		if (!PyArg_ParseTuple(anArgs, "f", &value))
			return nullptr;
		PLG_Shooter* shooter = locShooter(aSelf);
		// The adjustment is a const member of the shooter chosen by the template argument. It only
		// computes a value from the script's number; the result is returned and not stored here.
		return shooter ? locShooterBaseFloat((shooter->*Adjust)(value)) : nullptr;
	}

	// Two Vector3 arguments; false with the type error aMessage otherwise.
	bool locTwoVectors(PyObject* anArgs, const char* aMessage, QC_Vector3f& aFirst, QC_Vector3f& aSecond)
	{
		PyObject* first;
		PyObject* second;
		// The "OO" format hands out borrowed references, so neither object is released here. A
		// wrong number of arguments keeps the parser's own error and not aMessage.
		if (!PyArg_ParseTuple(anArgs, "OO", &first, &second))
			return false;
		// The second vector is read only if the first one was valid, so after false the outputs
		// may be half written and must not be used.
		if (TVNO_QPycbase::GetVector3(first, aFirst) && TVNO_QPycbase::GetVector3(second, aSecond))
			return true;
		// Setting the error here replaces one that may already be pending from the conversion, so
		// the script sees the caller's text in either case.
		PyErr_SetString(PyExc_TypeError, aMessage);
		return false;
	}

	PyObject* locGetAgentSlopeBonus(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector3f first;
		QC_Vector3f second;
		if (!locTwoVectors(anArgs, "Both arguments need to be of the type Vector3", first, second))
			return nullptr;
		PLG_Shooter* shooter = locShooter(aSelf);
		if (!shooter)
			return nullptr;
		PLCO_DamageModel* model = locDamageModel(*shooter);
		// The two positions are passed in the script's order, and swapping them may turn a bonus
		// into the opposite, so the order must be kept.
		return locShooterBaseFloat(model ? model->GetHighGroundMultiplier(first, second) : 1.0f);
	}

	// The projectile methods take the start position and the initial
	// velocity, as the shooter's own projectile creation does.
	template <bool (PLG_Shooter::*Create)(const QC_Vector3f&, const QC_Vector3f&)>
	PyObject* locCreateProjectile(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector3f start;
		QC_Vector3f velocity;
		if (!locTwoVectors(anArgs, "Both arguments have to be of the type Vector3", start, velocity))
			return nullptr;
		PLG_Shooter* shooter = locShooter(aSelf);
		// The template argument selects straight, ballistic or homing creation. The script gets
		// the creation's own result as a bool, so a refused projectile is False, while an
		// exception means a bad argument or no shooter.
		return shooter ? ReturnBool((shooter->*Create)(start, velocity)) : nullptr;
	}

	// The common weapon data only: a scripted shooter's own Reload would
	// call the script again.
	PyObject* locReload(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* data;
		if (!PyArg_ParseTuple(anArgs, "O", &data))
			return nullptr;
		const Ice* node = nullptr;
		// The node stays null until GetIce accepts the argument, and the TypeError returns before
		// it could reach the shooter.
		if (!TVNO_QPycbase::GetIce(data, node))
		{
			PyErr_SetString(PyExc_TypeError, "Argument have to be an Ice");
			return nullptr;
		}
		PLG_Shooter* shooter = locShooter(aSelf);
		// The explicit class name switches off virtual dispatch, so PLG_Shooter's version runs
		// even when the object is of a derived class. A plain shooter->Reload(node) would go to
		// the override.
		return shooter ? ReturnBool(shooter->PLG_Shooter::Reload(node)) : nullptr;
	}

	PyObject* locHaveTarget(PyObject* aSelf, PyObject*)
	{
		PLG_Shooter* shooter = locShooter(aSelf);
		// Having no target is an ordinary False here, whereas the target position methods raise a
		// RuntimeError when there is no current target.
		return shooter ? ReturnBool(shooter->HasValidTarget()) : nullptr;
	}

	PyObject* locChangeAmmoType(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* choice;
		if (!PyArg_ParseTuple(anArgs, "O", &choice))
			return nullptr;
		// The kind of the argument is settled before the shooter is looked up. A bool counts as an
		// index, as it does for AmmoTypeIndex.
		const bool indexFlag = PyLong_Check(choice);
		if (!indexFlag && !PyUnicode_Check(choice))
		{
			PyErr_Format(PyExc_TypeError, "Ammo type is choosen either by index( int ) or name( string ). Not %.512s", Py_TYPE(choice)->tp_name);
			return nullptr;
		}
		PLG_Shooter* shooter = locShooter(aSelf);
		if (!shooter)
			return nullptr;
		if (indexFlag)
		{
			const long index = PyLong_AsLong(choice);
			if (index == -1 && PyErr_Occurred())
				return nullptr;
			// An index out of range returns False here, while the AmmoTypeIndex attribute raises a
			// ValueError for it. With two ammo types, 1 is tried and 2 gives False without a call
			// to the shooter, so the narrowing cast only sees valid values.
			const bool inRangeFlag = index >= 0 && index < shooter->GetAmmoTypes().Count();
			return ReturnBool(inRangeFlag && shooter->ChangeAmmoTypeByIndex(static_cast<s32>(index)));
		}
		// Null means the string could not be encoded, for example because of a lone surrogate, and
		// the exception is already pending. The UTF-8 buffer belongs to the string object and must
		// not be freed.
		const char* name = PyUnicode_AsUTF8(choice);
		return name ? ReturnBool(shooter->ChangeAmmoTypeByKey(QC_HashString(name))) : nullptr;
	}

	// A null setter makes an attribute read-only. The last column is the closure, used here for
	// the error text of the angle setters; the cast is needed because the field is a plain void
	// pointer. Python's descriptors keep pointing at these rows, so the table has to live as long
	// as the type.
	PyGetSetDef locShooterBaseGetSet[] = {
		{"BarrelOffset", locGetBarrelOffset, nullptr, "The barrel's offset from the shooter's pivot.", nullptr},
		{"AimingForHeading", locGetAngle<&PLG_Shooter::GetAimingForHeading>, locSetAngle<&PLG_Shooter::SetAimingForHeading>,
			"The heading the shooter aims for.", const_cast<char*>("A unit aimingforheading must be a float.")},
		{"AimingForPitch", locGetAngle<&PLG_Shooter::GetAimingForPitch>, locSetAngle<&PLG_Shooter::SetAimingForPitch>,
			"The pitch the shooter aims for.", const_cast<char*>("A unit aimingforpitch must be a float.")},
		{"CurrentAimingHeading", locGetAngle<&PLG_Shooter::GetCurrentAimingHeading>, locSetAngle<&PLG_Shooter::SetCurrentAimingHeading>,
			"The heading the shooter aims at now.", const_cast<char*>("A unit currentaimingheading must be a float.")},
		{"CurrentAimingPitch", locGetAngle<&PLG_Shooter::GetCurrentAimingPitch>, locSetAngle<&PLG_Shooter::SetCurrentAimingPitch>,
			"The pitch the shooter aims at now.", const_cast<char*>("A unit currentaimingpitch must be a float.")},
		{"AimHeadingSpeed", locGetAimHeadingSpeed, nullptr, "How fast the aim turns (radians a second).", nullptr},
		{"Host", locGetHost, nullptr, "The unit the shooter belongs to.", nullptr},
		{"AmmoTypeIndex", locGetAmmoTypeIndex, locSetAmmoTypeIndex, "The index of the current ammo type.", nullptr},
		{"NumAmmoTypes", locGetNumAmmoTypes, nullptr, "The number of ammo types.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// The flag must match how a function reads its arguments: with METH_NOARGS the second
	// parameter is null, so a function that parses a tuple needs METH_VARARGS. The template rows
	// bind one shared body to a member of the shooter or its ammo type.
	PyMethodDef locShooterBaseMethods[] = {
		{"GetShooterOffset", locGetShooterOffset, METH_NOARGS, "The mount offset of the shooter's current mount."},
		{"GetTargetPosition", locGetTargetPosition, METH_NOARGS, "The position of the current target."},
		{"GetPredictedTargetPosition", locGetPredictedTargetPosition, METH_VARARGS, "Where the target is predicted to be after the time."},
		{"GetHost", locGetHostMethod, METH_NOARGS, "The unit the shooter belongs to."},
		{"GetFiringPosition", locGetFiringPosition, METH_NOARGS, "The world position the shooter fires from."},
		{"GetProjectileSpeed", locAmmoValue<&PLG_Shooter::AmmoType::myProjectileSpeed>, METH_NOARGS, "The projectile speed of the current ammo type."},
		{"IsAgentMoving", locIsAgentMoving, METH_NOARGS, "Whether the host unit moves."},
		{"GetAgentAccuracyPenalty", locGetAgentAccuracyPenalty, METH_VARARGS, "The host's accuracy penalty for the value."},
		{"ToExperiencedMovementPenalty", locExperienced<&PLG_Shooter::ToExperiencedMovementPenalty>, METH_VARARGS,
			"The movement penalty adjusted for the host's experience."},
		{"GetAgentSlopeBonus", locGetAgentSlopeBonus, METH_VARARGS, "The host's slope bonus between two positions."},
		{"ToExperiencedDeviance", locExperienced<&PLG_Shooter::ToExperiencedDeviance>, METH_VARARGS, "The deviance adjusted for the host's experience."},
		{"GetRawAccuracy", locAmmoValue<&PLG_Shooter::AmmoType::myAccuracy>, METH_NOARGS, "The accuracy of the current ammo type (radians)."},
		{"CreateStraightProjectile", locCreateProjectile<&PLG_Shooter::CreateStraightProjectile>, METH_VARARGS,
			"Creates a straight projectile: CreateStraightProjectile(start, velocity)."},
		{"CreateBallisticProjectile", locCreateProjectile<&PLG_Shooter::CreateBallisticProjectile>, METH_VARARGS,
			"Creates a ballistic projectile: CreateBallisticProjectile(start, velocity)."},
		{"CreateHomingProjectile", locCreateProjectile<&PLG_Shooter::CreateHomingProjectile>, METH_VARARGS,
			"Has the target create a homing projectile: CreateHomingProjectile(start, velocity)."},
		{"Reload", locReload, METH_VARARGS, "Reads the shooter's weapon data again from the Ice."},
		{"HaveTarget", locHaveTarget, METH_NOARGS, "Whether the shooter has a valid target."},
		{"ChangeAmmoType", locChangeAmmoType, METH_VARARGS, "Changes the ammo type by index or by name."},
		{nullptr, nullptr, 0, nullptr},
	};
}

PyTypeObject* TVNG_QPycObjects::CreateShooterBaseType()
{
	// Each step runs only if the one before it succeeded, so a failure anywhere ends in a null
	// type with the Python error still pending.
	PyObject* type = reinterpret_cast<PyObject*>(TVNO_QPycbaseObjects::CreateObjectType("tvn.game.ShooterBase", "Base for a python shooter", sizeof(TVNG_PyShooter), locShooterBaseGetSet, locShooterBaseMethods));
	PyObject* speed = type ? PyFloat_FromDouble(PLG_Shooter::AIM_PITCH_SPEED) : nullptr;
	// The constant becomes a class attribute, so script classes derived from ShooterBase can read
	// it without having a shooter.
	const bool addedFlag = speed && PyObject_SetAttrString(type, "AIM_PITCH_SPEED", speed) == 0;
	// Setting the attribute takes its own reference, so the one created above is given back on
	// success and on failure alike. The X form accepts the null of a failed step.
	Py_XDECREF(speed);
	if (!addedFlag)
		Py_CLEAR(type);
	return reinterpret_cast<PyTypeObject*>(type);
}

PyObject* TVNG_PythonC::NewShooter(const PLG_Unit& aUnit, const PLG_Shooter& aShooter)
{
	// The object gets ids rather than the shooter's pointer, so it neither keeps the shooter alive
	// nor dangles when the shooter goes. locShooter turns the ids back into a shooter on each use.
	PyObject* object = TVNO_QPycbaseObjects::Allocate(GetType(TYPE_SHOOTER_BASE), "ShooterBase");
	if (!object)
		return nullptr;
	TVNG_PyShooter* shooter = locObject(object);
	shooter->myUnitId = aUnit.GetUnitId();
	// The unit's instance id is stored as the generation and handed to the lookup together with
	// the unit id, so both values must come from the same unit.
	shooter->myUnitGeneration = aUnit.GetInstanceId();
	shooter->myShooterInstanceId = aShooter.GetInstanceId();
	// The flag marks the three ids as filled in. Without it locShooter ignores them and raises its
	// error.
	shooter->myLookupFlag = true;
	return object;
}
