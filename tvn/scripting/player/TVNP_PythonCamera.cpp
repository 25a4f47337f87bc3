// tvn.player.camera (also ccamera): the client script's hold on the script
// camera TVNP_ScriptCamera (its ourInstance). Every function raises a
// RuntimeError while no script camera exists, and the tracking functions a
// ValueError for an object that does not exist (unit ids 0 to 511).
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>

#include <cstdio>
#include <memory>

#include "PLP_EffectContainer.h"
#include "PLP_Player.h"
#include "PLP_Projectile.h"
#include "TVNO_PythonC.h"
#include "TVNP_ScriptCamera.h"

namespace
{
	// These numbers go as plain s32 into the camera's GoToObjectNow and LookAtObjectNow, so they
	// must not be renumbered on this side alone.
	enum Kind : s32
	{
		KIND_UNIT = 0,
		KIND_PROJECTILE = 1,
		KIND_EFFECT = 2,
	};

	// The script's working copy of the camera type. It exists from the first GrabCamera until
	// ReleaseCamera or FreeCameraType, and SetCameraType takes its existence as proof of a grab.
	std::unique_ptr<QR_ScriptCameraType> ourCameraType;

	// On null the RuntimeError is already pending, so a caller just returns nullptr and Python
	// raises it. Callers with arguments parse them first, so a bad argument is reported before a
	// missing camera.
	TVNP_ScriptCamera* locCamera()
	{
		TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance;
		if (!camera)
			PyErr_SetString(PyExc_RuntimeError, "No script camera exists.");
		return camera;
	}

	PyObject* GrabCamera(PyObject*, PyObject* anArguments)
	{
		// The parser leaves omitted arguments untouched, so these initial values are the defaults
		// the script sees.
		s32 bars = 1;
		f32 aspect = 0.0f;
		f32 amount = 0.0f;
		s32 realTime = 0;
		s32 active = 1;
		if (!PyArg_ParseTuple(anArguments, "|iffii", &bars, &aspect, &amount, &realTime, &active))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		// The grab comes before the bar fields are written, so the script's values stand last.
		// Zero means "leave as it is", whether passed or omitted: GrabCamera(1, 0, 0.5) sets the
		// amount to 0.5 and keeps the aspect.
		camera->GrabCamera(bars != 0, realTime != 0, active != 0);
		if (amount != 0.0f)
			camera->myBarAmount = amount;
		if (aspect != 0.0f)
			camera->myBarAspect = aspect;
		// Copied only on the first grab. A second GrabCamera without a release keeps what
		// SetCameraType has stored since.
		if (!ourCameraType)
			ourCameraType = std::make_unique<QR_ScriptCameraType>(camera->myType);
		Py_RETURN_TRUE;
	}

	PyObject* ReleaseCamera(PyObject*, PyObject* anArguments)
	{
		s32 keepBars = 1;
		if (!PyArg_ParseTuple(anArguments, "|i", &keepBars))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		camera->ReleaseCamera();
		// Only an explicit 0 takes the bars away; by default their amount stays. The aspect
		// returns to its default in both cases.
		if (keepBars == 0)
			camera->myBarAmount = 0.0f;
		camera->myBarAspect = TVNP_ScriptCamera::DEFAULT_BAR_ASPECT;
		// From here on SetCameraType raises until the script grabs the camera again.
		ourCameraType.reset();
		Py_RETURN_TRUE;
	}

	PyObject* GoToPositionAfterRelease(PyObject*, PyObject* anArguments)
	{
		QC_Vector3f position;
		QC_Vector3f look;
		// Each O& takes a converter and the address it writes to. Position fills three consecutive
		// floats, so the address of x stands for the whole vector.
		if (!PyArg_ParseTuple(anArguments, "O&O&", &TVNP_PythonModules::Position, &position.x, &TVNP_PythonModules::Position, &look.x))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		camera->GoToPositionAfterRelease(position, look);
		Py_RETURN_TRUE;
	}

	// Ignores its argument tuple, as the other functions with two unnamed parameters do, so
	// surplus arguments raise nothing.
	PyObject* IsActive(PyObject*, PyObject*)
	{
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		return PyBool_FromLong(camera->myHeldFlag);
	}

	PyObject* PurgeCamera(PyObject*, PyObject*)
	{
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		// The stored camera type is not dropped here, so a script that has grabbed the camera may
		// still call SetCameraType after a purge.
		camera->Reset();
		Py_RETURN_TRUE;
	}

	PyObject* EnableFovOverride(PyObject*, PyObject* anArguments)
	{
		s32 flag = 1;
		if (!PyArg_ParseTuple(anArguments, "|i", &flag))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		// Just the value 1 (True reads as 1) switches the override on. Any other number, 2 for
		// example, switches it off, unlike the flags of GrabCamera, where every nonzero value
		// counts.
		camera->myFovOverrideFlag = flag == 1;
		Py_RETURN_TRUE;
	}

	// A number attribute; false with the error pending.
	bool locReadNumber(PyObject* anObject, const char* aName, f32& aValueOut)
	{
		PyObject* value = PyObject_GetAttrString(anObject, aName);
		if (!value)
			return false;
		// PyFloat_AsDouble returns -1.0 both for an error and for a real -1.0, so the pending
		// error decides. On failure aValueOut keeps its old value.
		const f64 number = PyFloat_AsDouble(value);
		Py_DECREF(value);
		if (number == -1.0 && PyErr_Occurred())
			return false;
		aValueOut = static_cast<f32>(number);
		return true;
	}

	// A sequence attribute of five positions or five numbers.
	bool locReadFive(PyObject* anObject, const char* aName, QC_Vector3f* somePositions, f32* someNumbers)
	{
		// The caller passes one target array and null for the other; a non-null somePositions
		// selects positions. The array must have room for five entries.
		PyObject* value = PyObject_GetAttrString(anObject, aName);
		if (!value)
			return false;
		// Gives a list or tuple with a reference of its own, so value can be released at once. The
		// items read from it below are borrowed and live as long as it does.
		PyObject* items = PySequence_Fast(value, "the camera type's turbulence needs sequences of five values");
		Py_DECREF(value);
		if (!items)
			return false;
		// The length is checked before the first item is read, since the unchecked item macro
		// would otherwise run past a shorter sequence.
		bool readFlag = PySequence_Fast_GET_SIZE(items) == 5;
		if (!readFlag)
			PyErr_Format(PyExc_ValueError, "%s must hold five values", aName);
		for (Py_ssize_t i = 0; readFlag && i < 5; ++i)
		{
			PyObject* item = PySequence_Fast_GET_ITEM(items, i);
			if (somePositions)
			{
				readFlag = TVNO_PythonC::PyPosition2QC_Vector3f(item, &somePositions[i].x) != 0;
				if (!readFlag)
					PyErr_Format(PyExc_TypeError, "%s must hold positions", aName);
			}
			else
			{
				const f64 number = PyFloat_AsDouble(item);
				readFlag = !(number == -1.0 && PyErr_Occurred());
				// Stored even when the conversion failed. That does no harm because the target is
				// SetCameraType's local copy, which is thrown away on failure.
				someNumbers[i] = static_cast<f32>(number);
			}
		}
		Py_DECREF(items);
		return readFlag;
	}

	// Copies the attributes of any Python object that has the right names; no particular class is
	// needed. All of them must be present, as none has a default.
	PyObject* SetCameraType(PyObject*, PyObject* anArguments)
	{
		PyObject* object = nullptr;
		if (!PyArg_ParseTuple(anArguments, "O", &object))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		if (!ourCameraType)
		{
			PyErr_SetString(PyExc_Exception, "Call GrabCamera() before SetCameraType()");
			return nullptr;
		}
		// Read into a copy: a type with a missing or bad attribute raises and
		// changes nothing.
		QR_ScriptCameraType type = *ourCameraType;
		PyObject* offset = nullptr;
		// The chain stops at the first failure and leaves that error pending. The offset is
		// fetched last, so it is still null if an earlier attribute failed, which is why its
		// release below must accept null.
		bool readFlag = locReadFive(object, "myMinPosTurbulence", type.myMinPosTurbulence, nullptr) &&
			locReadFive(object, "myMaxPosTurbulence", type.myMaxPosTurbulence, nullptr) &&
			locReadFive(object, "myMinRotTurbulence", type.myMinRotTurbulence, nullptr) &&
			locReadFive(object, "myMaxRotTurbulence", type.myMaxRotTurbulence, nullptr) &&
			locReadFive(object, "myMinTurbulenceTime", nullptr, type.myMinTurbulenceTime) &&
			locReadFive(object, "myMaxTurbulenceTime", nullptr, type.myMaxTurbulenceTime) &&
			(offset = PyObject_GetAttrString(object, "myCamOffset")) != nullptr;
		if (readFlag)
		{
			readFlag = TVNO_PythonC::PyPosition2QC_Vector3f(offset, &type.myCamOffset.x) != 0;
			if (!readFlag)
				PyErr_SetString(PyExc_TypeError, "myCamOffset must be a position");
		}
		Py_XDECREF(offset);
		// Ties each attribute name to its field in the local copy. A further plain number of the
		// camera type needs just one more row here.
		const struct
		{
			const char* myName;
			f32* myField;
		} numbers[] = {
			{"myMaxSpeed", &type.myMaxSpeed},
			{"myMaxAcceleration", &type.myMaxAcceleration},
			{"myAngularElasticity", &type.myAngularElasticity},
			{"myAngularDrag", &type.myAngularDrag},
			{"myPositionalElasticity", &type.myPositionalElasticity},
			{"myPositionalDrag", &type.myPositionalDrag},
			{"myZoomElasticity", &type.myZoomElasticity},
			{"myZoomDrag", &type.myZoomDrag},
			{"myMaxRotationSpeed", &type.myMaxRotationSpeed},
			{"myMaxRotationAcceleration", &type.myMaxRotationAcceleration},
			{"myBankScaleFactor", &type.myBankScaleFactor},
		};
		// The loop visits all rows, but after a failure the && skips the read, so no Python lookup
		// runs with an error pending and the first error is the one raised.
		for (const auto& number : numbers)
			readFlag = readFlag && locReadNumber(object, number.myName, *number.myField);
		if (!readFlag)
			return nullptr;
		*ourCameraType = type;
		camera->SetCameraType(*ourCameraType);
		Py_RETURN_TRUE;
	}

	// The moves and turns by position or angle, with an optional delay.
	PyObject* locRunPosition(PyObject* anArguments, s32 aCommand, const char* aFormat)
	{
		// Receives a position or three angles, depending on the command. The format string decides
		// whether the delay may be left out: with "O&|f" an omitted delay stays 0.
		f32 values[3] = {};
		f32 delay = 0.0f;
		if (!PyArg_ParseTuple(anArguments, aFormat, &TVNP_PythonModules::Position, values, &delay))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		camera->Run(aCommand, values, 0.0f, delay);
		Py_RETURN_TRUE;
	}

	PyObject* locRunValue(PyObject* anArguments, s32 aCommand)
	{
		f32 value = 0.0f;
		f32 delay = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "f|f", &value, &delay))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		// Run takes both a vector and a single number. Zoom and bank use the number, so the vector
		// is zero here, just as locRunPosition passes 0 for the number.
		const f32 none[3] = {};
		camera->Run(aCommand, none, value, delay);
		Py_RETURN_TRUE;
	}

	PyObject* GoToPosition(PyObject*, PyObject* anArguments) { return locRunPosition(anArguments, TVNP_ScriptCamera::COMMAND_GO_TO_POSITION, "O&|f"); }
	PyObject* GoToPositionNow(PyObject*, PyObject* anArguments) { return locRunPosition(anArguments, TVNP_ScriptCamera::COMMAND_GO_TO_POSITION_NOW, "O&|f"); }
	PyObject* LookAtPosition(PyObject*, PyObject* anArguments) { return locRunPosition(anArguments, TVNP_ScriptCamera::COMMAND_LOOK_AT_POSITION, "O&|f"); }
	// The delay is required here: the format has no bar, so LookAtPositionNow(p) raises a
	// TypeError while GoToPositionNow(p) is accepted.
	PyObject* LookAtPositionNow(PyObject*, PyObject* anArguments) { return locRunPosition(anArguments, TVNP_ScriptCamera::COMMAND_LOOK_AT_POSITION_NOW, "O&f"); }
	// Angles pass through the same converter as positions, so the script hands over whatever
	// Position accepts, with the angles as its three components.
	PyObject* LookAngle(PyObject*, PyObject* anArguments) { return locRunPosition(anArguments, TVNP_ScriptCamera::COMMAND_LOOK_ANGLE, "O&|f"); }
	PyObject* LookAngleNow(PyObject*, PyObject* anArguments) { return locRunPosition(anArguments, TVNP_ScriptCamera::COMMAND_LOOK_ANGLE_NOW, "O&|f"); }
	PyObject* ZoomTo(PyObject*, PyObject* anArguments) { return locRunValue(anArguments, TVNP_ScriptCamera::COMMAND_ZOOM_TO); }
	PyObject* ZoomToNow(PyObject*, PyObject* anArguments) { return locRunValue(anArguments, TVNP_ScriptCamera::COMMAND_ZOOM_TO_NOW); }
	PyObject* Bank(PyObject*, PyObject* anArguments) { return locRunValue(anArguments, TVNP_ScriptCamera::COMMAND_BANK); }
	PyObject* BankNow(PyObject*, PyObject* anArguments) { return locRunValue(anArguments, TVNP_ScriptCamera::COMMAND_BANK_NOW); }

	// Whether the object exists now; false with the ValueError set.
	bool locCheckObject(Kind aKind, s32 anId)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		bool foundFlag = false;
		QC_Vector3f position;
		QC_Vector3f velocity;
		switch (aKind)
		{
		case KIND_UNIT:
			// The id range is checked before the link is asked. On false the error is expected to
			// be pending already, so none is set here.
			if (!TVNP_PythonModules::CheckUnitId(anId))
				return false;
			// Units are looked up through the camera's link and not through the view. A link that
			// is not set makes every unit id invalid; position and velocity are only scratch space
			// for the call.
			foundFlag = TVNP_ScriptCamera::ourLinks.myUnit && TVNP_ScriptCamera::ourLinks.myUnit(anId, position, velocity);
			if (!foundFlag)
				PyErr_Format(PyExc_ValueError, "%d is not a valid unit id", anId);
			return foundFlag;
		case KIND_PROJECTILE:
			// The sign is tested before the cast, as -1 would otherwise turn into the unsigned id
			// 4294967295. Without a view no projectile or effect is found.
			foundFlag = anId >= 0 && view && view->GetEffects().FindProjectile(static_cast<u32>(anId));
			if (!foundFlag)
				PyErr_Format(PyExc_ValueError, "%d is not a valid projectile id", anId);
			return foundFlag;
		case KIND_EFFECT:
			foundFlag = view && view->GetEffects().FindScriptEffect(anId);
			if (!foundFlag)
				PyErr_Format(PyExc_ValueError, "%d is not a valid effect id", anId);
			return foundFlag;
		}
		return false;
	}

	// 0 track, 1 once ("Now"), for the go-to or the look-at target.
	PyObject* locFollow(TVNP_ScriptCamera& aCamera, bool aGoToFlag, bool aNowFlag, Kind aKind, s32 anId, const QC_Vector3f& anOffset)
	{
		// Without the now flag the camera is told to track the object; with it, the move or look
		// is requested once. The result of the Now calls is dropped, so the script gets True
		// either way.
		if (!aNowFlag)
		{
			if (aKind == KIND_UNIT)
				aCamera.TrackUnit(aGoToFlag, anId, anOffset);
			else if (aKind == KIND_PROJECTILE)
				aCamera.TrackProjectile(aGoToFlag, anId, anOffset);
			else
				aCamera.TrackEffect(aGoToFlag, anId, anOffset);
		}
		else if (aGoToFlag)
			(void)aCamera.GoToObjectNow(aKind, anId, anOffset);
		else
			(void)aCamera.LookAtObjectNow(aKind, anId, anOffset);
		Py_RETURN_TRUE;
	}

	PyObject* locFollowById(PyObject* anArguments, Kind aKind, bool aGoToFlag, bool aNowFlag)
	{
		s32 id = 0;
		QC_Vector3f offset;
		if (!PyArg_ParseTuple(anArguments, "iO&", &id, &TVNP_PythonModules::Position, &offset.x))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		// The camera is tested first, so with no camera the RuntimeError is raised and the object
		// is not looked up at all.
		if (!camera || !locCheckObject(aKind, id))
			return nullptr;
		return locFollow(*camera, aGoToFlag, aNowFlag, aKind, id, offset);
	}

	// A tracking name: the view's projectile of that name.
	PyObject* locFollowByName(const char* aName, const char* anError, const QC_Vector3f& anOffset, bool aGoToFlag, bool aNowFlag)
	{
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		const PLP_Player* view = PLP_Player::GetCurrent();
		// The name is resolved to an id once, here. From then on the camera works with the id, so
		// the name is not looked up again.
		const PLP_Projectile* projectile = view ? view->GetEffects().FindProjectileByName(aName) : nullptr;
		if (!projectile)
		{
			PyErr_SetString(PyExc_ValueError, anError);
			return nullptr;
		}
		// Named effects arrive here too and are followed as projectiles, which is why the kind is
		// fixed.
		return locFollow(*camera, aGoToFlag, aNowFlag, KIND_PROJECTILE, static_cast<s32>(projectile->GetId()), anOffset);
	}

	PyObject* locFollowNamedEffect(PyObject* anArguments, bool aGoToFlag, bool aNowFlag)
	{
		const char* name = nullptr;
		QC_Vector3f offset;
		if (!PyArg_ParseTuple(anArguments, "sO&", &name, &TVNP_PythonModules::Position, &offset.x))
			return nullptr;
		// Room for 255 bytes of name, 36 of text and the closing zero, 292 in all. Only the
		// message is cut; the lookup uses the full name.
		char error[320];
		std::snprintf(error, sizeof(error), "%.255s is not a valid effect tracking name", name);
		return locFollowByName(name, error, offset, aGoToFlag, aNowFlag);
	}

	PyObject* locFollowNamedProjectile(PyObject* anArguments, bool aGoToFlag, bool aNowFlag)
	{
		const char* name = nullptr;
		s32 number = 0;
		QC_Vector3f offset;
		if (!PyArg_ParseTuple(anArguments, "siO&", &name, &number, &TVNP_PythonModules::Position, &offset.x))
			return nullptr;
		char tracking[300];
		// Builds the name that the lookup expects: "missile" and 3 give "missile_3". At most 255
		// bytes of the name are used, so with the underscore, a number of up to 11 characters and
		// the closing zero it takes 268 bytes.
		std::snprintf(tracking, sizeof(tracking), "%.255s_%d", name, number);
		char error[340];
		std::snprintf(error, sizeof(error), "%.255s, %d is not a valid projectile tracking name", name, number);
		return locFollowByName(tracking, error, offset, aGoToFlag, aNowFlag);
	}

// Defines one Python entry point per use. The call passed in may refer to anArguments, which
// exists only inside the macro's function.
#define TVNP_FOLLOW(aName, aCall) \
	PyObject* aName(PyObject*, PyObject* anArguments) { return aCall; }
	// The two flags of each call are go-to and now, in that order: LookAtUnit is false, false and
	// GoToUnitNow is true, true. A swapped pair would still compile, so check them against the
	// function's name.
	TVNP_FOLLOW(LookAtUnit, locFollowById(anArguments, KIND_UNIT, false, false))
	TVNP_FOLLOW(GoToUnit, locFollowById(anArguments, KIND_UNIT, true, false))
	TVNP_FOLLOW(LookAtEffect, locFollowById(anArguments, KIND_EFFECT, false, false))
	TVNP_FOLLOW(GoToEffect, locFollowById(anArguments, KIND_EFFECT, true, false))
	TVNP_FOLLOW(LookAtProjectile, locFollowById(anArguments, KIND_PROJECTILE, false, false))
	TVNP_FOLLOW(GoToProjectile, locFollowById(anArguments, KIND_PROJECTILE, true, false))
	TVNP_FOLLOW(LookAtNamedEffect, locFollowNamedEffect(anArguments, false, false))
	TVNP_FOLLOW(GoToNamedEffect, locFollowNamedEffect(anArguments, true, false))
	TVNP_FOLLOW(LookAtNamedProjectile, locFollowNamedProjectile(anArguments, false, false))
	TVNP_FOLLOW(GoToNamedProjectile, locFollowNamedProjectile(anArguments, true, false))
	TVNP_FOLLOW(LookAtUnitNow, locFollowById(anArguments, KIND_UNIT, false, true))
	TVNP_FOLLOW(GoToUnitNow, locFollowById(anArguments, KIND_UNIT, true, true))
	TVNP_FOLLOW(LookAtEffectNow, locFollowById(anArguments, KIND_EFFECT, false, true))
	TVNP_FOLLOW(GoToEffectNow, locFollowById(anArguments, KIND_EFFECT, true, true))
	TVNP_FOLLOW(LookAtProjectileNow, locFollowById(anArguments, KIND_PROJECTILE, false, true))
	TVNP_FOLLOW(GoToProjectileNow, locFollowById(anArguments, KIND_PROJECTILE, true, true))
	TVNP_FOLLOW(LookAtNamedEffectNow, locFollowNamedEffect(anArguments, false, true))
	TVNP_FOLLOW(GoToNamedEffectNow, locFollowNamedEffect(anArguments, true, true))
	TVNP_FOLLOW(LookAtNamedProjectileNow, locFollowNamedProjectile(anArguments, false, true))
	TVNP_FOLLOW(GoToNamedProjectileNow, locFollowNamedProjectile(anArguments, true, true))
#undef TVNP_FOLLOW

	PyObject* locVectorImpulse(PyObject* anArguments, bool aRotationFlag)
	{
		QC_Vector3f vector;
		f32 duration = 0.0f;
		// The duration has no default: both vector impulses raise a TypeError without it.
		if (!PyArg_ParseTuple(anArguments, "O&f", &TVNP_PythonModules::Position, &vector.x, &duration))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		if (aRotationFlag)
			camera->RotationImpulse(vector.x, vector.y, vector.z, duration);
		else
			camera->VelocityImpulse(vector.x, vector.y, vector.z, duration);
		Py_RETURN_TRUE;
	}

	// The single-number counterpart of locVectorImpulse, with zoom and bank in place of velocity
	// and rotation.
	PyObject* locValueImpulse(PyObject* anArguments, bool aBankFlag)
	{
		f32 value = 0.0f;
		f32 duration = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "ff", &value, &duration))
			return nullptr;
		TVNP_ScriptCamera* camera = locCamera();
		if (!camera)
			return nullptr;
		if (aBankFlag)
			camera->BankImpulse(value, duration);
		else
			camera->ZoomImpulse(value, duration);
		Py_RETURN_TRUE;
	}

	// The flag picks the second of the two impulses: true means rotation here and bank in the
	// value pair below.
	PyObject* VelocityImpulse(PyObject*, PyObject* anArguments) { return locVectorImpulse(anArguments, false); }
	PyObject* RotationImpulse(PyObject*, PyObject* anArguments) { return locVectorImpulse(anArguments, true); }
	PyObject* ZoomImpulse(PyObject*, PyObject* anArguments) { return locValueImpulse(anArguments, false); }
	PyObject* BankImpulse(PyObject*, PyObject* anArguments) { return locValueImpulse(anArguments, true); }

	PyObject* GetPosition(PyObject*, PyObject*)
	{
		TVNP_ScriptCamera* camera = locCamera();
		// Builds a new position object from the current values; a script has to ask again to see
		// the camera move.
		return camera ? TVNO_PythonC::QC_Vector3f2PyPosition(camera->myPosition.x, camera->myPosition.y, camera->myPosition.z) : nullptr;
	}

	PyObject* GetRotation(PyObject*, PyObject*)
	{
		TVNP_ScriptCamera* camera = locCamera();
		return camera ? TVNO_PythonC::QC_Vector3f2PyPosition(camera->myRotation.x, camera->myRotation.y, camera->myRotation.z) : nullptr;
	}

	PyObject* GetFov(PyObject*, PyObject*)
	{
		TVNP_ScriptCamera* camera = locCamera();
		// The method table gives this value in radians but the ZoomTo argument in degrees, so a
		// script must convert before passing it back: about 0.785 corresponds to 45.
		return camera ? PyFloat_FromDouble(camera->myFov) : nullptr;
	}

	// Reads the player view and not the script camera, so it answers without one. With no view the
	// result is -1 and nothing is raised.
	PyObject* GetLatestEffectId(PyObject*, PyObject*)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		return PyLong_FromLong(view ? view->GetEffects().GetLastSupportMarkerId() : -1);
	}

	PyObject* GetLatestProjectileId(PyObject*, PyObject*)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		// The -1 for a missing view cannot be mistaken for a projectile, since locCheckObject
		// refuses negative projectile ids.
		return PyLong_FromLong(view ? static_cast<long>(view->GetEffects().GetHighestProjectileId()) : -1);
	}
}

// Called by the host's destructor, so a type set by one client script does not carry over to the
// next, which has to grab the camera first.
void TVNP_PythonModules::FreeCameraType()
{
	ourCameraType.reset();
}

bool TVNP_PythonModules::HasCameraType()
{
	return ourCameraType != nullptr;
}

// The name is turned into a string, so the Python name and the C++ function name are the same and
// a rename changes the script interface. METH_VARARGS gives each function its arguments as a
// tuple.
#define TVNP_CAMERA(aName, aDocumentation) {#aName, aName, METH_VARARGS, aDocumentation}
// Python reads the table up to the entry of nulls, so that one must stay last. A function defined
// above is visible to scripts only once it has a row here.
PyMethodDef TVNP_PythonModules::ourCameraFunctions[] = {
	TVNP_CAMERA(GrabCamera, "GrabCamera([bars, aspect, bar amount, real time, active])"),
	TVNP_CAMERA(ReleaseCamera, "ReleaseCamera([keep bars])"),
	TVNP_CAMERA(GoToPositionAfterRelease, "GoToPositionAfterRelease(position, look-at point)"),
	TVNP_CAMERA(IsActive, "Whether a script holds the camera."),
	TVNP_CAMERA(PurgeCamera, "Clears all camera settings"),
	TVNP_CAMERA(EnableFovOverride, "EnableFovOverride([flag])"),
	TVNP_CAMERA(SetCameraType, "SetCameraType(camera type object)"),
	TVNP_CAMERA(GoToPosition, "GoToPosition(position[, delay])"),
	TVNP_CAMERA(GoToPositionNow, "GoToPositionNow(position[, delay])"),
	TVNP_CAMERA(LookAtPosition, "LookAtPosition(position[, delay])"),
	TVNP_CAMERA(LookAtPositionNow, "LookAtPositionNow(position, delay)"),
	TVNP_CAMERA(LookAngle, "LookAngle(angles[, delay])"),
	TVNP_CAMERA(LookAngleNow, "LookAngleNow(angles[, delay])"),
	TVNP_CAMERA(ZoomTo, "ZoomTo(degrees[, delay])"),
	TVNP_CAMERA(ZoomToNow, "ZoomToNow(degrees[, delay])"),
	TVNP_CAMERA(Bank, "Bank(radians[, delay])"),
	TVNP_CAMERA(BankNow, "BankNow(radians[, delay])"),
	TVNP_CAMERA(LookAtUnit, "LookAtUnit(unit id, offset)"),
	TVNP_CAMERA(GoToUnit, "GoToUnit(unit id, offset)"),
	TVNP_CAMERA(LookAtEffect, "LookAtEffect(effect id, offset)"),
	TVNP_CAMERA(GoToEffect, "GoToEffect(effect id, offset)"),
	TVNP_CAMERA(LookAtProjectile, "LookAtProjectile(projectile id, offset)"),
	TVNP_CAMERA(GoToProjectile, "GoToProjectile(projectile id, offset)"),
	TVNP_CAMERA(LookAtNamedEffect, "LookAtNamedEffect(name, offset)"),
	TVNP_CAMERA(GoToNamedEffect, "GoToNamedEffect(name, offset)"),
	TVNP_CAMERA(LookAtNamedProjectile, "LookAtNamedProjectile(name, number, offset)"),
	TVNP_CAMERA(GoToNamedProjectile, "GoToNamedProjectile(name, number, offset)"),
	TVNP_CAMERA(LookAtUnitNow, "LookAtUnitNow(unit id, offset)"),
	TVNP_CAMERA(GoToUnitNow, "GoToUnitNow(unit id, offset)"),
	TVNP_CAMERA(LookAtEffectNow, "LookAtEffectNow(effect id, offset)"),
	TVNP_CAMERA(GoToEffectNow, "GoToEffectNow(effect id, offset)"),
	TVNP_CAMERA(LookAtProjectileNow, "LookAtProjectileNow(projectile id, offset)"),
	TVNP_CAMERA(GoToProjectileNow, "GoToProjectileNow(projectile id, offset)"),
	TVNP_CAMERA(LookAtNamedEffectNow, "LookAtNamedEffectNow(name, offset)"),
	TVNP_CAMERA(GoToNamedEffectNow, "GoToNamedEffectNow(name, offset)"),
	TVNP_CAMERA(LookAtNamedProjectileNow, "LookAtNamedProjectileNow(name, number, offset)"),
	TVNP_CAMERA(GoToNamedProjectileNow, "GoToNamedProjectileNow(name, number, offset)"),
	TVNP_CAMERA(VelocityImpulse, "VelocityImpulse(vector, duration)"),
	TVNP_CAMERA(RotationImpulse, "RotationImpulse(vector, duration)"),
	TVNP_CAMERA(ZoomImpulse, "ZoomImpulse(value, duration)"),
	TVNP_CAMERA(BankImpulse, "BankImpulse(value, duration)"),
	TVNP_CAMERA(GetPosition, "The camera's position."),
	TVNP_CAMERA(GetRotation, "Pitch, heading and third angle."),
	TVNP_CAMERA(GetFov, "The field of view in radians."),
	TVNP_CAMERA(GetLatestEffectId, "The id last given to a created effect."),
	TVNP_CAMERA(GetLatestProjectileId, "The id of the last created projectile."),
	{nullptr, nullptr, 0, nullptr},
};
#undef TVNP_CAMERA
