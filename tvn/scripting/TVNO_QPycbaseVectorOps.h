// The behaviour that the script types Vector2 and Vector3 share, written
// once over a description of the type (Type below): creation from nothing,
// another vector of the type or its numbers, the element attributes, the
// length, scaling, reading another vector of the type as an argument and
// subtraction. What differs (the numbers' count, the messages'
// wording) comes from the description. Internal to the common module's
// number types.
#pragma once

#include "TVNO_QPycbaseObjects.h"

#include <cstdint>

// Type: Vector (the engine's vector), ourCount (its number of floats),
// ourName ("Vector3"), Data(object) (the object's floats), Get(object),
// Set(object, value), New(value) (a new reference) and Is(object).
template <typename Type>
struct TVNO_QPycbaseVectorOps
{
	using Vector = typename Type::Vector;

	// tp_init: (), (vector), ((numbers...)) or (numbers...); no arguments
	// give the zero vector. "Bad argument type(s) when creating a <name>"
	// for anything else.
	static int Init(PyObject* aSelf, PyObject* anArgs, PyObject* aKeywords)
	{
		Vector value;
		bool goodFlag = !aKeywords || PyDict_GET_SIZE(aKeywords) == 0;
		const Py_ssize_t count = PyTuple_GET_SIZE(anArgs);
		if (goodFlag && count == 1)
		{
			PyObject* argument = PyTuple_GET_ITEM(anArgs, 0);
			if (Type::Is(argument))
				value = Type::Get(argument);
			else
				goodFlag = PyTuple_Check(argument) && TVNO_QPycbaseObjects::ReadNumbers(argument, &value.x, Type::ourCount);
		}
		else if (goodFlag && count == Type::ourCount)
			goodFlag = TVNO_QPycbaseObjects::ReadNumbers(anArgs, &value.x, Type::ourCount);
		else if (count != 0)
			goodFlag = false;
		if (!goodFlag)
		{
			PyErr_Format(PyExc_Exception, "Bad argument type(s) when creating a %s", Type::ourName);
			return -1;
		}
		Type::Set(aSelf, value);
		return 0;
	}

	// The element attributes; the closure is the element's index.
	static PyObject* GetElement(PyObject* aSelf, void* anIndex)
	{
		return PyFloat_FromDouble(Type::Data(aSelf)[reinterpret_cast<intptr_t>(anIndex)]);
	}
	static int SetElement(PyObject* aSelf, PyObject* aValue, void* anIndex)
	{
		if (!aValue)
		{
			PyErr_Format(PyExc_TypeError, "%s elements cannot be deleted!", Type::ourName);
			return -1;
		}
		const double value = PyFloat_AsDouble(aValue);
		if (value == -1.0 && PyErr_Occurred())
			return -1;
		Type::Data(aSelf)[reinterpret_cast<intptr_t>(anIndex)] = static_cast<float>(value);
		return 0;
	}

	static PyObject* Length(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(Type::Get(aSelf).Length()); }
	static PyObject* Length2(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(Type::Get(aSelf).Length2()); }

	// The length becomes the factor (a zero vector gives non-finite values).
	static PyObject* Scale(PyObject* aSelf, PyObject* anArgs)
	{
		float factor;
		if (!PyArg_ParseTuple(anArgs, "f", &factor))
			return nullptr;
		const Vector value = Type::Get(aSelf);
		Type::Set(aSelf, value * (factor / value.Length()));
		return TVNO_QPycbaseObjects::ReturnSelf(aSelf);
	}

	// The one argument of a method, a vector of the type; anything else
	// raises a type error of aMessage, formatted with the argument's type
	// name.
	static bool ParseOther(PyObject* anArgs, const char* aMessage, Vector& anOtherOut)
	{
		PyObject* other;
		if (!PyArg_ParseTuple(anArgs, "O", &other))
			return false;
		if (!Type::Is(other))
		{
			PyErr_Format(PyExc_TypeError, aMessage, Py_TYPE(other)->tp_name);
			return false;
		}
		anOtherOut = Type::Get(other);
		return true;
	}

	// The difference of two vectors of the type, a new one or the left one
	// changed; a type error of aMessage for other operands.
	static PyObject* Subtract(PyObject* aLeft, PyObject* aRight, const char* aMessage)
	{
		if (!Type::Is(aLeft) || !Type::Is(aRight))
			return TVNO_QPycbaseObjects::RaiseTypeError(aMessage);
		return Type::New(Type::Get(aLeft) - Type::Get(aRight));
	}
	static PyObject* InPlaceSubtract(PyObject* aLeft, PyObject* aRight, const char* aMessage)
	{
		if (!Type::Is(aLeft) || !Type::Is(aRight))
			return TVNO_QPycbaseObjects::RaiseTypeError(aMessage);
		Type::Set(aLeft, Type::Get(aLeft) - Type::Get(aRight));
		return TVNO_QPycbaseObjects::ReturnSelf(aLeft);
	}
};
