// The object layouts of the number types and the helpers their sources share.
// Internal to the script bindings' common module; other bindings use
// TVNO_QPycbase.h.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNO_QPycbase.h"

// A Vector3 owns its three floats (myStorage), or, as a row view of a
// Matrix33, refers to the row's floats inside that matrix and holds a
// reference to it so that the floats outlive the view.
struct TVNO_PyVector3
{
	PyObject_HEAD
	float* myData;
	PyObject* myOwner;
	bool myViewFlag;
	float myStorage[3];
};

struct TVNO_PyVector2
{
	PyObject_HEAD
	float myData[2];
};

// Element (r, c) is myData[r * 3 + c].
struct TVNO_PyMatrix33
{
	PyObject_HEAD
	float myData[9];
};

namespace TVNO_QPycbaseObjects
{
	// The float operand of the operators: the interpreter's float type or a
	// type derived from it (integers are refused).
	inline bool IsFloat(PyObject* aObject) { return PyFloat_Check(aObject); }

	// Reads aCount numbers (anything the interpreter converts to a float)
	// from a sequence of exactly that length. False, with no exception left
	// pending, otherwise.
	bool ReadNumbers(PyObject* aSequence, float* aValuesOut, Py_ssize_t aCount);

	// Type creation of each source file, called by MakeTypesReady; null with
	// the exception pending on failure.
	PyTypeObject* CreateVector3Type();
	PyTypeObject* CreateVector2Type();
	PyTypeObject* CreateMatrix33Type();
	// The exec slot's part for `tvn.common`: makes Ice, SupportWeapon and
	// tvn.common.UnknownIceMemberException once per interpreter and enters
	// them into the module; -1 with the exception pending on failure.
	int ExecDataTypes(PyObject* aCommonModule);

	// Has the interpreter call aMethod (a function without arguments, kept
	// by address) when it shuts down: the types made for one interpreter are
	// dropped with it. False with the exception pending.
	bool RegisterExitCallback(PyMethodDef& aMethod);

	// A new, zeroed object of aType; null with a SystemError naming aName when
	// the type is not ready.
	PyObject* Allocate(PyTypeObject* aType, const char* aName);
	// tp_dealloc of the types whose objects hold no references.
	void Deallocate(PyObject* aSelf);
	// A type of the bindings' usual shape: documented by aDocumentation,
	// made by PyType_GenericNew, freed by Deallocate, with the attributes
	// aGetSet and the methods someMethods (either may be null), open to
	// subclasses, its objects aBasicSize bytes, derived from aBases (a
	// tuple; null: object). aName must outlive the type. Null with the
	// exception pending.
	PyTypeObject* CreateObjectType(const char* aName, const char* aDocumentation, int aBasicSize, PyGetSetDef* aGetSet,
		PyMethodDef* someMethods, PyObject* aBases = nullptr);
	inline bool IsOfType(PyObject* aObject, PyTypeObject* aType) { return aType && PyObject_TypeCheck(aObject, aType); }

	// Results of the methods and operators.
	inline PyObject* ReturnSelf(PyObject* aSelf)
	{
		Py_INCREF(aSelf);
		return aSelf;
	}
	inline PyObject* RaiseTypeError(const char* aMessage)
	{
		PyErr_SetString(PyExc_TypeError, aMessage);
		return nullptr;
	}

	// A Vector3 that refers to row aRow of aMatrix and keeps it alive.
	PyObject* NewRowView(PyObject* aMatrix, s32 aRow);

	// snprintf into a new text object.
	PyObject* FormatText(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
}
