// The functions of `base` and `tvn.common`, the math module and the number
// types' life cycle.
#include "TVNO_QPycbaseObjects.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Geometry.h"
#include "QC_Hash.h"
#include "QC_Matrix33.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNO_PythonC.h"
#include "qrw_file.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace
{
	// The types of the running interpreter (strong references), dropped by an
	// exit callback when the interpreter shuts down.
	PyTypeObject* ourVector2Type = nullptr;
	// The three pointers also serve as state: all null means the current interpreter has no types
	// yet, and MakeTypesReady uses exactly that to decide whether the exit callback still has to
	// be registered.
	PyTypeObject* ourVector3Type = nullptr;
	PyTypeObject* ourMatrix33Type = nullptr;

	// Widening keeps the single-precision value, so an engine float of 0.1 reaches a script as
	// about 0.10000000149 and does not compare equal to the script literal 0.1.
	PyObject* locBaseFloat(double aValue) { return PyFloat_FromDouble(aValue); }

	// --- base and tvn.common ----------------------------------------------------

	// The name hash as scripts see it: a signed 32-bit integer.
	PyObject* locStringToInt(PyObject*, PyObject* anArgs)
	{
		const char* text;
		if (!PyArg_ParseTuple(anArgs, "s", &text))
		{
			// Bad arguments raise nothing in the script: the parser's error is cleared, a log line
			// is written and the script goes on with 0. The error has to be cleared because a
			// function must not return a value while an exception is pending.
			PyErr_Clear();
			QC_LOG("Python error: base.StringToInt() called with erroneous arguments.");
			return PyLong_FromLong(0);
		}
		// The cast turns a hash with its top bit set into a negative number: 0x80000000 becomes
		// -2147483648. Ids stored or compared on the script side depend on this signed form.
		return PyLong_FromLong(static_cast<s32>(QC_HashString(text)));
	}

	// The clock getters ignore whatever arguments they are given. Relaxed loads are enough because
	// each call reads one independent value and orders no other data by it.
	PyObject* locGetCurrentTime(PyObject*, PyObject*) { return locBaseFloat(QI_Time::ourCurrentTime.load(std::memory_order_relaxed)); }
	PyObject* locGetElapsedTime(PyObject*, PyObject*) { return locBaseFloat(QI_Time::ourElapsedTime.load(std::memory_order_relaxed)); }
	PyObject* locGetRealCurrentTime(PyObject*, PyObject*) { return locBaseFloat(QI_Time::ourRealCurrentTime.load(std::memory_order_relaxed)); }
	PyObject* locGetRealElapsedTime(PyObject*, PyObject*) { return locBaseFloat(QI_Time::ourRealElapsedTime.load(std::memory_order_relaxed)); }

	// Ground height of the loaded map; 0 while no map is loaded.
	PyObject* locGetY(PyObject*, PyObject* anArgs)
	{
		float x;
		float z;
		// Both options may be left out; the parser does not touch variables of missing optional
		// arguments, so these zeros are the defaults. Any nonzero integer counts as true.
		int clampToWater = 0;
		int includeObjects = 0;
		if (!PyArg_ParseTuple(anArgs, "ff|ii", &x, &z, &clampToWater, &includeObjects))
			return nullptr;
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return locBaseFloat(map ? map->GetGroundY(x, z, clampToWater != 0, includeObjects != 0) : 0.0f);
	}

	PyObject* locBaseDebugMessage(PyObject*, PyObject* anArgs)
	{
		const char* text;
		// The result is 1 whether or not the argument was text; a wrong argument is dropped
		// without a log line or an exception.
		if (PyArg_ParseTuple(anArgs, "s", &text))
			QC_LOG("Python debug: %s", text);
		else
			PyErr_Clear();
		return PyLong_FromLong(1);
	}

	// 0 when `to` lies in +z of `from`, pi / 2 in +x; 0 for equal positions.
	PyObject* locGetHeadingXZ(PyObject*, PyObject* anArgs)
	{
		QC_Vector3f from;
		QC_Vector3f to;
		// The converter writes three consecutive floats starting at the address it gets, so this
		// relies on x, y and z lying next to each other in QC_Vector3f. It also leaves a TypeError
		// pending on failure, which is cleared below in favour of a log line and 0.
		if (!PyArg_ParseTuple(anArgs, "O&O&", TVNO_PythonC::PyPosition2QC_Vector3f, &from.x, TVNO_PythonC::PyPosition2QC_Vector3f, &to.x))
		{
			PyErr_Clear();
			QC_LOG("Python error: base.GetHeadingXZ() called with erroneous arguments.");
			return locBaseFloat(0.0);
		}
		float dx = to.x - from.x;
		float dz = to.z - from.z;
		const float length = QC_Sqrt(dx * dx + dz * dz);
		// The test keeps equal positions from dividing by zero; both differences then stay 0 and
		// atan2(0, 0) gives 0. Height plays no part. From (0, 0, 0) to (3, 9, 4) the length is 5,
		// the direction (0.6, 0.8) and the heading about 0.6435.
		if (length > 0.0f)
		{
			dx /= length;
			dz /= length;
		}
		return locBaseFloat(std::atan2(dx, dz));
	}

	// The interpreter's console: one call per piece of printed text.
	PyObject* locWrite(PyObject*, PyObject* anArgs)
	{
		const char* text;
		// A failed parse is cleared and still answered with 1, so that printing, including the
		// printing of an error, does not raise a new exception. The name after the colon is only
		// what the parser would use in its message.
		if (PyArg_ParseTuple(anArgs, "s:py_write", &text))
			qrw_logscripttext(text);
		else
			PyErr_Clear();
		return PyLong_FromLong(1);
	}

	// The log writes through at once; the console's flush has nothing to do.
	PyObject* locFlush(PyObject*, PyObject*) { Py_RETURN_NONE; }

	// Backs both StartProfiling and StopProfiling: scripts calling them get True, and nothing is
	// measured.
	PyObject* locReturnTrue(PyObject*, PyObject*) { Py_RETURN_TRUE; }

	PyObject* locRandom(PyObject*, PyObject*) { return locBaseFloat(QC_Random::GetFloat()); }

	// One table serves both `base` and `tvn.common`, so an entry added here appears in both. It
	// has static storage because the interpreter's function objects point into it, and the null
	// entry marks its end. `write` and `flush` are what the interpreter calls when `tvn.common`
	// stands in for its console streams.
	PyMethodDef ourCommonMethods[] = {
		{"StringToInt", locStringToInt, METH_VARARGS, "Returns int for string."},
		{"GetCurrentTime", locGetCurrentTime, METH_VARARGS, "Returns QI_Time::ourCurrentTime (time elapsed since application start)."},
		{"GetElapsedTime", locGetElapsedTime, METH_VARARGS, "Returns QI_Time::ourElapsedTime (time elapsed last frame)."},
		{"GetRealCurrentTime", locGetRealCurrentTime, METH_VARARGS, "Returns QI_Time::ourRealCurrentTime (time elapsed since application start)."},
		{"GetRealElapsedTime", locGetRealElapsedTime, METH_VARARGS, "Returns QI_Time::ourRealElapsedTime (time elapsed last frame)."},
		{"GetY", locGetY, METH_VARARGS, "Returns the height on the given map coordinate."},
		{"DebugMessage", locBaseDebugMessage, METH_VARARGS, "Prints a debug message."},
		{"GetHeadingXZ", locGetHeadingXZ, METH_VARARGS, "Returns the heading between two positions (defined as from, to )"},
		{"write", locWrite, METH_VARARGS, "Write an error message."},
		{"flush", locFlush, METH_VARARGS, "Flushes the console (nothing to do)."},
		{"StartProfiling", locReturnTrue, METH_VARARGS, "Starts a profiling instance"},
		{"StopProfiling", locReturnTrue, METH_VARARGS, "Ends a profiling instance"},
		{"Random", locRandom, METH_NOARGS, "Generates a random float between 0 and 1"},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- tvn.common.math ------------------------------------------------------

	PyObject* locAtan2(PyObject*, PyObject* anArgs)
	{
		float y;
		float x;
		if (!PyArg_ParseTuple(anArgs, "ff", &y, &x))
			return nullptr;
		// Arguments are narrowed to single precision and the float overload is used, so results
		// can differ in the last digits from Python's own math.atan2. The order is y first: (1, 0)
		// gives pi / 2.
		return locBaseFloat(std::atan2(y, x));
	}

	PyObject* locAsin(PyObject*, PyObject* anArgs)
	{
		float value;
		if (!PyArg_ParseTuple(anArgs, "f", &value))
			return nullptr;
		// A value outside -1 to 1 gives NaN here, where Python's math.asin raises ValueError.
		return locBaseFloat(std::asin(value));
	}

	PyObject* locAngleDiff(PyObject*, PyObject* anArgs)
	{
		float a;
		float b;
		if (!PyArg_ParseTuple(anArgs, "ff", &a, &b))
			return nullptr;
		return locBaseFloat(QC_AngleDifference(a, b));
	}

	// (new current, target, maximum step).
	PyObject* locMoveToAngle(PyObject*, PyObject* anArgs)
	{
		float current;
		float target;
		float step;
		if (!PyArg_ParseTuple(anArgs, "fff", &current, &target, &step))
			return nullptr;
		QC_TurnAngleTowards(current, target, step);
		// Script numbers cannot be changed in place, so the turned angle goes back as the first
		// item of a tuple and the script has to store it. Target and step come along with it.
		return Py_BuildValue("(fff)", current, target, step);
	}

	PyObject* locCropAngle(PyObject*, PyObject* anArgs)
	{
		float angle;
		if (!PyArg_ParseTuple(anArgs, "f", &angle))
			return nullptr;
		return locBaseFloat(QC_WrapAngleOnce(angle));
	}

	// Moves the position object itself and returns it.
	PyObject* locLinearPosition2D(PyObject*, PyObject* anArgs)
	{
		PyObject* targetObject;
		PyObject* positionObject;
		float distance;
		if (!PyArg_ParseTuple(anArgs, "OOf", &targetObject, &positionObject, &distance))
			return nullptr;
		QC_Vector3f target;
		QC_Vector3f position;
		// Both arguments are checked before anything is written, so a TypeError leaves the
		// position object unchanged. The success of GetVector3 on positionObject is also what the
		// cast below relies on.
		if (!TVNO_QPycbase::GetVector3(targetObject, target) || !TVNO_QPycbase::GetVector3(positionObject, position))
		{
			PyErr_SetString(PyExc_TypeError, "LinearPosition2D needs 2 Vector3 objects as arguments");
			return nullptr;
		}
		// The move works on local copies; only the copy of the position is written back, so the
		// target object keeps its values.
		QC_MoveTowardsXZ(position, target, distance);
		float* data = reinterpret_cast<TVNO_PyVector3*>(positionObject)->myData;
		data[0] = position.x;
		data[1] = position.y;
		data[2] = position.z;
		// The parser handed out a borrowed reference, while a function's result must be a new one.
		// Without this increment the caller's release would take away a reference that belongs to
		// someone else.
		Py_INCREF(positionObject);
		return positionObject;
	}

	PyObject* locGetRotationMatrix(PyObject*, PyObject* anArgs)
	{
		int axis;
		float angle;
		if (!PyArg_ParseTuple(anArgs, "if", &axis, &angle))
			return nullptr;
		// The case numbers are the values locExecMath publishes as X_AXIS, Y_AXIS and Z_AXIS;
		// change both places together.
		switch (axis)
		{
		case 0: return TVNO_QPycbase::NewMatrix33(QC_Matrix33::XRotation(angle));
		case 1: return TVNO_QPycbase::NewMatrix33(QC_Matrix33::YRotation(angle));
		case 2: return TVNO_QPycbase::NewMatrix33(QC_Matrix33::ZRotation(angle));
		default:
			PyErr_SetString(PyExc_ValueError, "Bogus axis parameter. Please use the X_AXIS, Y_AXIS or Z_AXIS povided in tvn.common.math");
			return nullptr;
		}
	}

	// Shared argument check of the two polar angle functions. False means that an exception is
	// already pending, so the caller only has to return null.
	bool locParseVector3(PyObject* anArgs, QC_Vector3f& aValueOut)
	{
		PyObject* argument;
		if (!PyArg_ParseTuple(anArgs, "O", &argument))
			return false;
		if (!TVNO_QPycbase::GetVector3(argument, aValueOut))
		{
			PyErr_SetString(PyExc_TypeError, "Argument should be a Vector3");
			return false;
		}
		return true;
	}

	// (pitch, heading, 0) of a direction.
	PyObject* locPolarAnglesFromVector(PyObject*, PyObject* anArgs)
	{
		QC_Vector3f direction;
		if (!locParseVector3(anArgs, direction))
			return nullptr;
		QC_Vector3f angles;
		QC_DirectionToAngles(angles, direction);
		return TVNO_QPycbase::NewVector3(angles);
	}

	// The direction of (pitch in x, heading in y).
	PyObject* locVectorFromPolarAngles(PyObject*, PyObject* anArgs)
	{
		QC_Vector3f angles;
		if (!locParseVector3(anArgs, angles))
			return nullptr;
		return TVNO_QPycbase::NewVector3(QM_AngleUtils::VectorFromPolarAngles(angles.x, angles.y));
	}

	// Heading of a Vector3 (atan2(x, z)), of a Vector2 (atan2(x, y)), or of
	// two numbers (atan2(a, b)).
	PyObject* locVectorToAngle(PyObject*, PyObject* anArgs)
	{
		// The argument count picks the form before any parsing, since a failed parse would leave
		// an exception to clean up. With three or more arguments the two-number parse fails and
		// raises TypeError. Reading the size without a check is fine because METH_VARARGS delivers
		// a tuple.
		if (PyTuple_GET_SIZE(anArgs) >= 2)
		{
			float a;
			float b;
			if (!PyArg_ParseTuple(anArgs, "ff", &a, &b))
				return nullptr;
			return locBaseFloat(std::atan2(a, b));
		}
		PyObject* argument;
		if (!PyArg_ParseTuple(anArgs, "O", &argument))
			return nullptr;
		QC_Vector3f vector3;
		QC_Vector2f vector2;
		// Vector3 is tried before Vector2. The heading convention is that of GetHeadingXZ:
		// Vector3(0, 0, 1) gives 0 and Vector3(1, 0, 0) gives pi / 2, and the y of a Vector3 is
		// ignored.
		if (TVNO_QPycbase::GetVector3(argument, vector3))
			return locBaseFloat(std::atan2(vector3.x, vector3.z));
		if (TVNO_QPycbase::GetVector2(argument, vector2))
			return locBaseFloat(std::atan2(vector2.x, vector2.y));
		PyErr_SetString(PyExc_TypeError, "Argument should be a Vector3");
		return nullptr;
	}

	PyMethodDef ourMathMethods[] = {
		{"atan2", locAtan2, METH_VARARGS, "atan2 exposed"},
		{"asin", locAsin, METH_VARARGS, "asin exposed"},
		{"AngleDiff", locAngleDiff, METH_VARARGS, "QM_AngleUtils::AngleDiff exposed"},
		{"MoveToAngle", locMoveToAngle, METH_VARARGS, "QM_AngleUtils::MoveToAngle exposed"},
		{"CropAngle", locCropAngle, METH_VARARGS, "QM_AngleUtils::CropAngle exposed"},
		{"LinearPosition2D", locLinearPosition2D, METH_VARARGS, "QM_LerpUtils::LinearPosition2D exposed"},
		{"GetRotationMatrix", locGetRotationMatrix, METH_VARARGS, "QC_Matrix33::(X/Y/Z)Rotation exposed"},
		{"PolarAnglesFromVector", locPolarAnglesFromVector, METH_VARARGS, "QM_AngleUtils::PolarAnglesFromVector exposed"},
		{"VectorFromPolarAngles", locVectorFromPolarAngles, METH_VARARGS, "QM_AngleUtils::VectorFromPolarAngles exposed"},
		{"VectorToAngle", locVectorToAngle, METH_VARARGS, "QM_AngleUtils::VectorToAngle exposed"},
		{nullptr, nullptr, 0, nullptr},
	};

	const char locMathDocumentation[] = "Wraps the standard math functions and the engine's angle, rotation, vector and matrix helpers.";

	// --- Type life cycle --------------------------------------------------------

	void locBaseReleaseTypes()
	{
		// Py_CLEAR sets the pointer to null before it drops the reference, so no code run by the
		// release can see a dying type through it. The nulls also make the next MakeTypesReady
		// create new types.
		Py_CLEAR(ourVector2Type);
		Py_CLEAR(ourVector3Type);
		Py_CLEAR(ourMatrix33Type);
	}

	PyObject* locBaseReleaseTypesFunction(PyObject*, PyObject*)
	{
		locBaseReleaseTypes();
		Py_RETURN_NONE;
	}

	// Static because the function object made in RegisterExitCallback keeps this address until the
	// interpreter is gone.
	PyMethodDef ourReleaseTypesMethod = {"release_number_types", locBaseReleaseTypesFunction, METH_NOARGS, nullptr};

	// Drops the types when this interpreter shuts down, so that the next one
	// makes its own.
	bool locRegisterRelease() { return TVNO_QPycbaseObjects::RegisterExitCallback(ourReleaseTypesMethod); }

	bool locBaseMakeReady(PyTypeObject*& aType, PyTypeObject* (*aCreate)())
	{
		// Creates the type only while the pointer is null, so repeated calls keep the existing
		// type and its identity. After a failed creation the pointer stays null and the next call
		// tries again.
		if (!aType)
			aType = aCreate();
		return aType != nullptr;
	}

	// Enters a ready type into the module under its name; a missing type is
	// left out.
	bool locBaseAddType(PyObject* aModule, const char* aName, PyTypeObject* aType)
	{
		if (!aType)
			return true;
		// PyModule_AddObject takes over a reference only when it succeeds. The extra reference
		// goes to the module, so the global pointer keeps its own; after a failure it has to be
		// released here.
		Py_INCREF(aType);
		if (PyModule_AddObject(aModule, aName, reinterpret_cast<PyObject*>(aType)) < 0)
		{
			Py_DECREF(aType);
			return false;
		}
		return true;
	}

	// Entered again on every start-up call: the constants and the types that
	// are ready (made ready here first).
	int locExecMath(PyObject* aMathModule)
	{
		// Each step runs only if those before it succeeded, so the first failure's exception is
		// the one still pending when -1 is returned.
		bool okFlag = TVNO_QPycbase::MakeTypesReady();
		okFlag = okFlag && PyModule_AddIntConstant(aMathModule, "X_AXIS", 0) == 0 && PyModule_AddIntConstant(aMathModule, "Y_AXIS", 1) == 0 &&
			PyModule_AddIntConstant(aMathModule, "Z_AXIS", 2) == 0;
		// Single-precision pi, widened.
		PyObject* pi = okFlag ? PyFloat_FromDouble(static_cast<double>(QC_PI)) : nullptr;
		okFlag = pi && PyModule_AddObject(aMathModule, "PI", pi) == 0;
		// This release must stay ahead of the type entries. Here a false flag means the module did
		// not take pi over; after the next statement it could also mean that a type failed while
		// the module already owns pi, and the release would then be one too many.
		if (!okFlag)
			Py_XDECREF(pi);
		okFlag = okFlag && locBaseAddType(aMathModule, "Vector2", ourVector2Type) && locBaseAddType(aMathModule, "Vector3", ourVector3Type) &&
			locBaseAddType(aMathModule, "Matrix33", ourMatrix33Type);
		return okFlag ? 0 : -1;
	}

	PyModuleDef_Slot ourMathSlots[] = {
		{Py_mod_exec, reinterpret_cast<void*>(locExecMath)},
		{0, nullptr},
	};

	const char locCommonDocumentation[] = "Module with methods common to both the game and the server side of the game.";

	// Has no exec slot, so `base` offers the shared functions only; the data types are added to
	// `tvn.common` alone.
	PyModuleDef ourBaseModule = {
		PyModuleDef_HEAD_INIT, "base", locCommonDocumentation, 0, ourCommonMethods, nullptr, nullptr, nullptr, nullptr};
	PyModuleDef_Slot ourCommonSlots[] = {
		{Py_mod_exec, reinterpret_cast<void*>(TVNO_QPycbaseObjects::ExecDataTypes)},
		{0, nullptr},
	};

	PyModuleDef ourCommonModule = {
		PyModuleDef_HEAD_INIT, "tvn.common", locCommonDocumentation, 0, ourCommonMethods, ourCommonSlots, nullptr, nullptr, nullptr};
	PyModuleDef ourMathModule = {
		PyModuleDef_HEAD_INIT, "tvn.common.math", locMathDocumentation, 0, ourMathMethods, ourMathSlots, nullptr, nullptr, nullptr};
}

bool TVNO_QPycbaseObjects::ReadNumbers(PyObject* aSequence, float* aValuesOut, Py_ssize_t aCount)
{
	// PySequence_Size gives -1 with an exception for an object without a usable length; that
	// differs from the expected count and ends in the same cleared failure as a wrong length.
	if (!PySequence_Check(aSequence) || PySequence_Size(aSequence) != aCount)
	{
		PyErr_Clear();
		return false;
	}
	for (Py_ssize_t i = 0; i < aCount; ++i)
	{
		PyObject* item = PySequence_GetItem(aSequence, i);
		// PyFloat_AsDouble signals failure with -1.0, which is also a legal number, so only a
		// pending exception tells them apart. A missing item is given the same marker. No
		// exception may therefore be pending on entry, or a genuine -1 would be taken for a
		// failure.
		const double value = item ? PyFloat_AsDouble(item) : -1.0;
		Py_XDECREF(item);
		if (value == -1.0 && PyErr_Occurred())
		{
			PyErr_Clear();
			return false;
		}
		// Values are stored as they are read, so a false result can leave the output partly
		// filled: for (1, "a", 3) the first float is already 1. Callers should use the output only
		// after true.
		aValuesOut[i] = static_cast<float>(value);
	}
	return true;
}

// Has the interpreter's atexit module call aMethod at shutdown, while Python code can still run.
// aMethod must outlive the interpreter because the function object points to it. False leaves an
// exception pending.
bool TVNO_QPycbaseObjects::RegisterExitCallback(PyMethodDef& aMethod)
{
	PyObject* callback = PyCFunction_New(&aMethod, nullptr);
	if (!callback)
		return false;
	PyObject* atexit = PyImport_ImportModule("atexit");
	PyObject* result = atexit ? PyObject_CallMethod(atexit, "register", "O", callback) : nullptr;
	Py_XDECREF(result);
	Py_XDECREF(atexit);
	// atexit holds its own reference after a successful registration, so the local one is dropped
	// on both paths.
	Py_DECREF(callback);
	return result != nullptr;
}

PyObject* TVNO_QPycbaseObjects::Allocate(PyTypeObject* aType, const char* aName)
{
	// A type pointer is null before MakeTypesReady and again after the exit callback; the script
	// then gets a SystemError naming the type.
	if (!aType)
	{
		PyErr_Format(PyExc_SystemError, "The %s type is not ready", aName);
		return nullptr;
	}
	// The object comes back with one reference, owned by the caller, and the standard allocator
	// fills its fields with zeros.
	return aType->tp_alloc(aType, 0);
}

void TVNO_QPycbaseObjects::Deallocate(PyObject* aSelf)
{
	// The type of a heap type's object is released with the object.
	PyTypeObject* type = Py_TYPE(aSelf);
	// The type has to be read before this call, since the object's memory, including its type
	// pointer, is gone afterwards.
	type->tp_free(aSelf);
	Py_DECREF(type);
}

// Builds a heap type that scripts can derive from. The slot array and the spec may be locals
// because they are read during creation, but aGetSet and someMethods are referenced by the
// finished type and must outlive it. The result is a new reference, or null with an exception
// pending.
PyTypeObject* TVNO_QPycbaseObjects::CreateObjectType(const char* aName, const char* aDocumentation, int aBasicSize, PyGetSetDef* aGetSet,
	PyMethodDef* someMethods, PyObject* aBases)
{
	// Six places cover the three fixed slots, the two optional ones and the terminator; another
	// slot needs a larger array. With methods but no getters, the methods land at index 3 and the
	// terminator at index 4.
	PyType_Slot slots[6] = {
		{Py_tp_doc, const_cast<char*>(aDocumentation)},
		{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
		{Py_tp_dealloc, reinterpret_cast<void*>(Deallocate)},
	};
	s32 count = 3;
	if (aGetSet)
		slots[count++] = {Py_tp_getset, aGetSet};
	if (someMethods)
		slots[count++] = {Py_tp_methods, someMethods};
	slots[count] = {0, nullptr};
	PyType_Spec shape = {aName, aBasicSize, 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, slots};
	return reinterpret_cast<PyTypeObject*>(PyType_FromSpecWithBases(&shape, aBases));
}

PyObject* TVNO_QPycbaseObjects::FormatText(const char* aFormat, ...)
{
	char text[512];
	va_list arguments;
	va_start(arguments, aFormat);
	// Longer text is cut to 511 bytes plus the terminator. The result is then read as UTF-8.
	std::vsnprintf(text, sizeof(text), aFormat, arguments);
	va_end(arguments);
	return PyUnicode_FromString(text);
}

bool TVNO_QPycbase::RegisterModules()
{
	// The definitions are static because RegisterModule keeps their addresses. The chain stops at
	// the first refusal, leaving the later modules unregistered.
	return TVNO_PythonC::RegisterModule(&ourBaseModule) && TVNO_PythonC::RegisterModule(&ourCommonModule) &&
		TVNO_PythonC::RegisterModule(&ourMathModule);
}

bool TVNO_QPycbase::MakeTypesReady()
{
	// Taken before any type is created, so the exit callback is registered once per interpreter. A
	// later call that only fills in a type that failed earlier finds another pointer set and does
	// not register again.
	const bool newInterpreterFlag = !ourVector2Type && !ourVector3Type && !ourMatrix33Type;
	bool readyFlag = locBaseMakeReady(ourVector2Type, TVNO_QPycbaseObjects::CreateVector2Type);
	// The call stands left of && so that it runs even when an earlier type failed; one failure
	// does not keep the other types from being made.
	readyFlag = locBaseMakeReady(ourVector3Type, TVNO_QPycbaseObjects::CreateVector3Type) && readyFlag;
	readyFlag = locBaseMakeReady(ourMatrix33Type, TVNO_QPycbaseObjects::CreateMatrix33Type) && readyFlag;
	if (newInterpreterFlag && (ourVector2Type || ourVector3Type || ourMatrix33Type) && !locRegisterRelease())
	{
		// Without the callback the pointers would outlive the interpreter and the next one would
		// pick up stale types. Dropping them all also makes the next call count as a new
		// interpreter and try the registration again.
		locBaseReleaseTypes();
		return false;
	}
	return readyFlag;
}

// The three getters lend the pointer without adding a reference. It is null while the type is not
// ready and should not be kept across an interpreter shutdown.
PyTypeObject* TVNO_QPycbase::GetVector3Type()
{
	return ourVector3Type;
}

PyTypeObject* TVNO_QPycbase::GetVector2Type()
{
	return ourVector2Type;
}

PyTypeObject* TVNO_QPycbase::GetMatrix33Type()
{
	return ourMatrix33Type;
}
