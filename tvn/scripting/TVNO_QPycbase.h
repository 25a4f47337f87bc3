// The common script module: the function table that the interpreter's start-up
// enters into both `base` and `tvn.common`, the math module `tvn.common.math`,
// and the three number types that every binding hands to scripts: `Vector3`
// (QC_Vector3f), `Vector2` (QC_Vector2f) and `Matrix33` (QC_Matrix33).
//
// Main thread only, with the interpreter running (the caller holds the
// interpreter lock). Script-facing failures are interpreter exceptions; a
// C++ caller gets false or null with the exception pending, to be reported
// through the glue's error report.
//
// Types: MakeTypesReady creates the three types once per interpreter; later
// calls reuse them. They are released when the interpreter shuts down (an
// exit callback registered with the interpreter), so a new interpreter after
// a reset gets new types. Results of the New* constructors are new
// references owned by the caller.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_SupportThing;
class QC_Matrix33;
typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

class TVNO_QPycbase
{
public:
	// Registers the modules `base` and `tvn.common` (the common functions;
	// write and flush make `tvn.common` the interpreter's console) and
	// `tvn.common.math` (functions, constants and the types) with the
	// interpreter's start-up (TVNO_PythonC::RegisterModule). Call before
	// TVNO_PythonC::InitInterpreter; calling again changes nothing. False
	// when a registration was refused (logged).
	[[nodiscard]] static bool RegisterModules();

	// Makes Vector2, Vector3 and Matrix33 ready, in that order. False when one
	// could not be made (the exception pending); the others stay usable.
	[[nodiscard]] static bool MakeTypesReady();
	// The types, or null before MakeTypesReady and after shutdown. Borrowed.
	static PyTypeObject* GetVector3Type();
	static PyTypeObject* GetVector2Type();
	static PyTypeObject* GetMatrix33Type();

	// The shared constructors: a new object of the base type holding its own
	// copy of the values; null with the exception pending when the type is
	// not ready or memory ran out.
	static PyObject* NewVector3(const QC_Vector3f& aValue);
	static PyObject* NewVector2(const QC_Vector2f& aValue);
	static PyObject* NewMatrix33(const QC_Matrix33& aValue);

	// True when aObject is a Vector3 (or of a type derived from it); its
	// components go to aValueOut. False otherwise, without an exception.
	static bool IsVector3(PyObject* aObject);
	static bool GetVector3(PyObject* aObject, QC_Vector3f& aValueOut);
	static bool IsVector2(PyObject* aObject);
	static bool GetVector2(PyObject* aObject, QC_Vector2f& aValueOut);
	static bool IsMatrix33(PyObject* aObject);
	static bool GetMatrix33(PyObject* aObject, QC_Matrix33& aValueOut);

	// The data types of `tvn.common` (made when the module is entered): an
	// Ice that refers to a node the game keeps loaded, and a SupportWeapon
	// for a support weapon of the game (may be null: refers to none). Null,
	// with the exception pending, before the module was entered.
	static PyObject* NewIce(const Ice* aNode);
	static PyObject* NewSupportWeapon(const PLCO_SupportThing* aWeapon);
	// True when anObject is an Ice; its node (null for none) goes to
	// aNodeOut. False otherwise, without an exception.
	static bool GetIce(PyObject* anObject, const Ice*& aNodeOut);
};
