/*
 * Drives a unit's movement from a Python object. Create makes the C++ mover first, then the script
 * instance, then looks up its four methods and links the two. Each movement call checks its slot
 * in myMethods, packs its values into a tuple and passes it through PrivCall, which takes over the
 * tuple and reports a raised error. Only Stop reads the script's answer; the other three drop it.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNG_PythonMover.h"

#include "Ice.h"
#include "PLG_Mover.h"
#include "PLG_UnitParasiteRegistry.h"
#include "QC_Debug.h"
#include "TVNG_PythonC.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"

namespace
{
	const char* const locScriptMoverMethodNames[] = {"NewMoveOrder", "Stop", "UpdatePositionState", "UpdateHeadingState"};
}

void TVNG_PythonMover::Register()
{
	// Create is overloaded, and the cast selects the version with two parameters, which reads the
	// module and class names from the block.
	PLG_SetScriptMoverFactory(static_cast<PLG_AbstractUnitMover* (*)(const Ice*, const Args&)>(&TVNG_PythonMover::Create));
	(void)PLG_UnitParasiteRegistry::Register("PythonMover", &PLG_Mover::Create);
}

PLG_AbstractUnitMover* TVNG_PythonMover::Create(const Ice* aBlock, const Args& anArgs)
{
	const char* moduleName = Ice::GetMemberValue(aBlock, "myPythonServerModule", Ice::FAIL_SILENT);
	const char* className = Ice::GetMemberValue(aBlock, "myPythonServerClass", Ice::FAIL_SILENT);
	return Create(aBlock, anArgs, moduleName ? moduleName : "", className ? className : "");
}

TVNG_PythonMover* TVNG_PythonMover::Create(const Ice* aBlock, const Args& anArgs, const char* aModuleName, const char* aClassName)
{
	if (!TVNO_PythonC::IsInitialized())
	{
		QC_ERROR("TVNG_PythonMover::Create(): Failed to create python mover. The interpreter does not run.");
		return nullptr;
	}
	const Args args = PLG_UnitMoverArgs(aBlock, anArgs);
	// Made before the script class is looked up, so each failure path below has to delete it
	// before returning null.
	TVNG_PythonMover* mover = new TVNG_PythonMover(args);
	PyObject* scriptClass = TVNO_PythonC::GetModuleAttribute(aModuleName, aClassName);
	if (!scriptClass)
	{
		TVNO_PythonC::CheckPyError();
		delete mover;
		return nullptr;
	}
	PyObject* data = TVNO_QPycbase::NewIce(aBlock);
	PyObject* start = TVNO_QPycbase::NewVector3(anArgs.myPosition);
	// The script's constructor runs only when both arguments could be made, and before BindMover
	// links the instance, so it cannot yet reach the mover through that link. The call keeps its
	// own references, which is why data and start are released whatever the outcome.
	mover->myInstance = data && start ? PyObject_CallFunctionObjArgs(scriptClass, data, start, nullptr) : nullptr;
	Py_XDECREF(data);
	Py_XDECREF(start);
	Py_DECREF(scriptClass);
	if (!mover->myInstance)
	{
		TVNO_PythonC::CheckPyError();
		delete mover;
		return nullptr;
	}
	// A missing method does not end the creation. Its slot stays null, and that null is what the
	// movement methods test before each call.
	for (s32 i = 0; i < NUM_METHODS; ++i)
	{
		mover->myMethods[i] = TVNO_PythonC::GetCallable(locScriptMoverMethodNames[i], mover->myInstance);
		if (!mover->myMethods[i])
		{
			QC_ERROR("TVNG_PythonMover::Create(): Failed to create python mover. The given class %.255s in module %.255s is missing the mandatory >>%s<< method",
				aClassName, aModuleName, locScriptMoverMethodNames[i]);
			TVNO_PythonC::CheckPyError();
		}
	}
	(void)TVNG_PythonC::BindMover(mover->myInstance, mover);
	return mover;
}

TVNG_PythonMover::TVNG_PythonMover(const Args& anArgs)
	: PLG_AbstractUnitMover(anArgs)
	, PLCO_Persistent<TVNG_PythonMover>(anArgs.myInstanceId)
	, myInstance(nullptr)
	, myMethods{}
{
	// The common members are registered before LoadMembers runs. The Python pointers are not saved
	// state: they start null here and are filled by Create, for a loaded unit too.
	RegisterCommonMembers(*this);
	LoadMembers();
}

TVNG_PythonMover::~TVNG_PythonMover()
{
	// With the interpreter gone the pointers are dead and must not be released.
	if (!TVNO_PythonC::IsInitialized())
		return;
	for (PyObject*& method : myMethods)
		Py_CLEAR(method);
	(void)TVNG_PythonC::BindMover(myInstance, nullptr);
	Py_CLEAR(myInstance);
}

// Takes over the reference to anArguments on every path, the early return included, so callers can
// pass a freshly built tuple inline. Null arguments mean that building them failed, and no call is
// made.
PyObject* TVNG_PythonMover::PrivCall(Method aMethod, PyObject* anArguments)
{
	PyObject* method = myMethods[aMethod];
	if (!method || !anArguments || !TVNO_PythonC::IsInitialized())
	{
		Py_XDECREF(anArguments);
		return nullptr;
	}
	PyObject* result = PyObject_CallObject(method, anArguments);
	Py_DECREF(anArguments);
	if (!result)
		TVNO_PythonC::CheckPyError();
	return result;
}

void TVNG_PythonMover::PrivCallAndDrop(Method aMethod, PyObject* anArguments)
{
	Py_XDECREF(PrivCall(aMethod, anArguments));
}

void TVNG_PythonMover::NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag)
{
	if (!myMethods[METHOD_NEW_MOVE_ORDER])
		return;
	PyObject* destination = TVNO_QPycbase::NewVector3(aDestination);
	PyObject* waypoint = TVNO_QPycbase::NewVector3(aWaypoint);
	// "O" adds a reference for the tuple, so the local ones to destination and waypoint are
	// released right after. The flag goes over as Python's True or False.
	PyObject* arguments = destination && waypoint ? Py_BuildValue("(OOdO)", destination, waypoint, double(aDesiredSpeed), aMoveBackwardsFlag ? Py_True : Py_False) : nullptr;
	Py_XDECREF(destination);
	Py_XDECREF(waypoint);
	// Reported here because PrivCall returns without a report when it gets null arguments.
	if (!arguments)
		TVNO_PythonC::CheckPyError();
	PrivCallAndDrop(METHOD_NEW_MOVE_ORDER, arguments);
}

QC_Vector3f TVNG_PythonMover::Stop()
{
	if (!myMethods[METHOD_STOP])
		return myPosition;
	PyObject* result = PrivCall(METHOD_STOP, PyTuple_New(0));
	if (!result)
		return myPosition;
	f32 xyz[3] = {0.0f, 0.0f, 0.0f};
	// The result must stay alive until its three numbers are copied into xyz; its reference is
	// dropped only after that.
	const bool convertedFlag = TVNO_PythonC::PyPosition2QC_Vector3f(result, xyz) == 1;
	Py_DECREF(result);
	if (!convertedFlag)
	{
		// Drops an exception left by the conversion, which would otherwise surface in a later,
		// unrelated Python call. The message below takes its place.
		PyErr_Clear();
		QC_ERROR("TVNG_PythonMover::Stop(): the script's Stop did not answer a Vector3; the mover stays where it is");
		return myPosition;
	}
	return QC_Vector3f(xyz[0], xyz[1], xyz[2]);
}

void TVNG_PythonMover::UpdatePositionState(f32 aDt)
{
	// The parentheses in "(d)" matter: they make a tuple of one float, while a bare "d" would give
	// a plain float, which PyObject_CallObject does not accept as arguments.
	if (myMethods[METHOD_UPDATE_POSITION_STATE])
		PrivCallAndDrop(METHOD_UPDATE_POSITION_STATE, Py_BuildValue("(d)", double(aDt)));
}

void TVNG_PythonMover::UpdateHeadingState(f32 aDt)
{
	if (myMethods[METHOD_UPDATE_HEADING_STATE])
		PrivCallAndDrop(METHOD_UPDATE_HEADING_STATE, Py_BuildValue("(d)", double(aDt)));
}
