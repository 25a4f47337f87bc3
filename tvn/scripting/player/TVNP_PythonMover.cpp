// tvn.player.MoverBase ("Player side Mover baseobject"): the script base
// class of client-side movers written in script. An instance is attached to
// its client mover by NewMover and detached (DetachMover) before the mover
// goes; an instance without a mover (made by a script, or kept after its
// mover went) raises a RuntimeError.
//
// TVNP_PythonMover: the client mover that makes and drives such an
// instance (TVNP_PythonMover.h).
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonMover.h"
#include "TVNP_PythonModules.h"

#include <Python.h>

#include "Ice.h"
#include "QC_Debug.h"
#include "TVNO_PythonC.h"

#include <cstdio>

namespace
{
	struct MoverObject
	{
		PyObject_HEAD
		PLP_Mover* myMover;
	};

	PyObject* ourMoverType = nullptr;

	PLP_Mover* locMover(PyObject* aSelf)
	{
		PLP_Mover* mover = reinterpret_cast<MoverObject*>(aSelf)->myMover;
		if (!mover)
			PyErr_SetString(PyExc_RuntimeError, "This MoverBase belongs to no mover.");
		return mover;
	}

	PyObject* InitSpringVehicle(PyObject* aSelf, PyObject* anArguments)
	{
		s32 wheelPairs = 0;
		s32 config = 0;
		if (!PyArg_ParseTuple(anArguments, "ii", &wheelPairs, &config))
			return nullptr;
		PLP_Mover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		return PyBool_FromLong(mover->InitSpringVehicle(wheelPairs, config));
	}

	PyObject* UpdatePhysVehicle(PyObject* aSelf, PyObject*)
	{
		PLP_Mover* mover = locMover(aSelf);
		if (!mover)
			return nullptr;
		mover->UpdateSpringVehicle();
		Py_RETURN_TRUE;
	}

	PyMethodDef ourMoverMethods[] = {
		{"InitSpringVehicle", InitSpringVehicle, METH_VARARGS, "InitSpringVehicle(wheel pairs, spring configuration)"},
		{"UpdatePhysVehicle", UpdatePhysVehicle, METH_NOARGS, "The per-frame update of the mover's vehicle."},
		{nullptr, nullptr, 0, nullptr},
	};
}

PyObject* TVNP_PythonModules::GetMoverBaseType()
{
	// A type of the running interpreter: made again after a restart (the
	// tvn.player module is new then too).
	PyObject* player = PyImport_ImportModule("tvn.player");
	PyObject* current = player ? PyObject_GetAttrString(player, "MoverBase") : nullptr;
	Py_XDECREF(player);
	if (current && current == ourMoverType)
	{
		Py_DECREF(current);
		return ourMoverType;
	}
	Py_XDECREF(current);
	PyErr_Clear();
	PyType_Slot slots[] = {
		{Py_tp_doc, const_cast<char*>("Player side Mover baseobject")},
		{Py_tp_methods, ourMoverMethods},
		{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
		{0, nullptr},
	};
	PyType_Spec typeShape = {"tvn.player.MoverBase", sizeof(MoverObject), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, slots};
	// The old type belonged to a finished interpreter: it is not released.
	ourMoverType = PyType_FromSpec(&typeShape);
	return ourMoverType;
}

PyObject* TVNP_PythonModules::NewMover(PyObject* aClass, PLP_Mover* aMover)
{
	if (!ourMoverType || !PyType_Check(aClass) || !PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(aClass), reinterpret_cast<PyTypeObject*>(ourMoverType)))
	{
		PyErr_SetString(PyExc_TypeError, "A client mover class must derive from tvn.player.MoverBase");
		return nullptr;
	}
	PyObject* instance = PyObject_CallNoArgs(aClass);
	if (instance)
		reinterpret_cast<MoverObject*>(instance)->myMover = aMover;
	return instance;
}

void TVNP_PythonModules::DetachMover(PyObject* anInstance)
{
	if (anInstance && ourMoverType && PyObject_TypeCheck(anInstance, reinterpret_cast<PyTypeObject*>(ourMoverType)))
		reinterpret_cast<MoverObject*>(anInstance)->myMover = nullptr;
}

namespace
{
	// The instance's method aName when it has a callable one; else null,
	// with the mover's error logged and the interpreter's reported.
	PyObject* locMandatoryMethod(PyObject* anInstance, const char* aName, const char* aClass, const char* aModule)
	{
		PyObject* method = PyObject_GetAttrString(anInstance, aName);
		if (method && PyCallable_Check(method))
			return method;
		if (method)
		{
			Py_DECREF(method);
			PyErr_Format(PyExc_TypeError, "%.255s.%s is not callable", aClass, aName);
		}
		QC_ERROR("Failed to create python mover. The given class %.255s in module %.255s is missing the mandatory >>%s<< method", aClass,
			aModule, aName);
		TVNO_PythonC::CheckPyError();
		return nullptr;
	}
}

TVNP_PythonMover::TVNP_PythonMover(PLP_Unit& aUnit)
	: PLP_Mover(aUnit)
	, myNextLive(ourFirstLive)
{
	ourFirstLive = this;
}

TVNP_PythonMover::~TVNP_PythonMover()
{
	PrivRelease();
	for (TVNP_PythonMover** link = &ourFirstLive; *link; link = &(*link)->myNextLive)
		if (*link == this)
		{
			*link = myNextLive;
			break;
		}
}

void TVNP_PythonMover::PrivRelease()
{
	// After the interpreter went its objects went with it.
	if (myInstance && TVNO_PythonC::IsInitialized())
	{
		TVNP_PythonModules::DetachMover(myInstance);
		Py_CLEAR(myUpdate);
		Py_CLEAR(myInstance);
	}
	myUpdate = nullptr;
	myInstance = nullptr;
}

void TVNP_PythonMover::ReleaseScripts()
{
	for (TVNP_PythonMover* mover = ourFirstLive; mover; mover = mover->myNextLive)
		mover->PrivRelease();
}

PLP_Mover* TVNP_PythonMover::Create(PLP_Unit& aUnit, const Ice* aData)
{
	auto* mover = new TVNP_PythonMover(aUnit);
	(void)mover->Reset();
	const char* module = Ice::GetMemberValue(aData, "myPythonClientModule", Ice::FAIL_SILENT);
	const char* name = Ice::GetMemberValue(aData, "myPythonClientClass", Ice::FAIL_SILENT);
	module = module ? module : "";
	name = name ? name : "";
	std::snprintf(mover->myClassName, sizeof(mover->myClassName), "%s", name);
	// The instance is attached to this mover as it is made; a class that is
	// no MoverBase is refused (it has no room for the mover).
	PyObject* scriptClass = TVNO_PythonC::GetModuleAttribute(module, name);
	mover->myInstance = scriptClass ? TVNP_PythonModules::NewMover(scriptClass, mover) : nullptr;
	Py_XDECREF(scriptClass);
	if (!mover->myInstance)
	{
		TVNO_PythonC::CheckPyError();
		delete mover;
		return nullptr;
	}
	mover->myUpdate = locMandatoryMethod(mover->myInstance, "Update", name, module);
	PyObject* init = locMandatoryMethod(mover->myInstance, "Init", name, module);
	if (!init)
		return mover;
	PyObject* result = PyObject_CallNoArgs(init);
	Py_DECREF(init);
	if (!result)
	{
		TVNO_PythonC::CheckPyError();
		delete mover;
		return nullptr;
	}
	Py_DECREF(result);
	return mover;
}

void TVNP_PythonMover::Update()
{
	if (!myInstance)
		return;
	if (!myUpdate)
	{
		// A class without "Update": every frame's update fails.
		PyErr_Format(PyExc_AttributeError, "The mover class %.255s has no Update method", myClassName);
		TVNO_PythonC::CheckPyError();
		return;
	}
	PyObject* result = PyObject_CallNoArgs(myUpdate);
	if (!result)
		TVNO_PythonC::CheckPyError();
	Py_XDECREF(result);
}
