// tvn.player.MoverBase ("Player side Mover baseobject"): the script base
// class of client-side movers written in script. An instance is attached to
// its client mover by NewMover and detached (DetachMover) before the mover
// goes; an instance without a mover (made by a script, or kept after its
// mover went) raises a RuntimeError.
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>

#include "PLP_Mover.h"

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
		if (!locMover(aSelf))
			return nullptr;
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
