// The script type Vector2: two owned floats; on the ground plane the second
// stands for z, so it is reachable as Y and as Z.
#include "TVNO_QPycbaseObjects.h"

#include <cmath>

using namespace TVNO_QPycbaseObjects;

namespace
{
	TVNO_PyVector2* locCast(PyObject* aObject) { return reinterpret_cast<TVNO_PyVector2*>(aObject); }

	QC_Vector2f locGet(PyObject* aObject)
	{
		const float* data = locCast(aObject)->myData;
		return QC_Vector2f(data[0], data[1]);
	}

	void locSet(PyObject* aObject, const QC_Vector2f& aValue)
	{
		locCast(aObject)->myData[0] = aValue.x;
		locCast(aObject)->myData[1] = aValue.y;
	}

	PyObject* locNew(const QC_Vector2f& aValue) { return TVNO_QPycbase::NewVector2(aValue); }

	float locFloat(PyObject* aFloat) { return static_cast<float>(PyFloat_AS_DOUBLE(aFloat)); }

	// --- Creation and destruction ---------------------------------------------

	// (), (Vector2), ((x, y)) or (x, y); no arguments give the zero vector.
	int locInit(PyObject* aSelf, PyObject* anArgs, PyObject* aKeywords)
	{
		QC_Vector2f value;
		bool goodFlag = !aKeywords || PyDict_GET_SIZE(aKeywords) == 0;
		const Py_ssize_t count = PyTuple_GET_SIZE(anArgs);
		if (goodFlag && count == 1)
		{
			PyObject* argument = PyTuple_GET_ITEM(anArgs, 0);
			if (!TVNO_QPycbase::GetVector2(argument, value))
				goodFlag = PyTuple_Check(argument) && ReadNumbers(argument, &value.x, 2);
		}
		else if (goodFlag && count == 2)
			goodFlag = ReadNumbers(anArgs, &value.x, 2);
		else if (count != 0)
			goodFlag = false;
		if (!goodFlag)
		{
			PyErr_SetString(PyExc_Exception, "Bad argument type(s) when creating a Vector2");
			return -1;
		}
		locSet(aSelf, value);
		return 0;
	}

	PyObject* locText(PyObject* aSelf)
	{
		const float* data = locCast(aSelf)->myData;
		return FormatText("( %2.4f, %2.4f )", data[0], data[1]);
	}

	// --- Attributes -----------------------------------------------------------

	PyObject* locGetElement(PyObject* aSelf, void* anIndex)
	{
		return PyFloat_FromDouble(locCast(aSelf)->myData[reinterpret_cast<intptr_t>(anIndex)]);
	}

	int locSetElement(PyObject* aSelf, PyObject* aValue, void* anIndex)
	{
		if (!aValue)
		{
			PyErr_SetString(PyExc_TypeError, "Vector2 elements cannot be deleted!");
			return -1;
		}
		const double value = PyFloat_AsDouble(aValue);
		if (value == -1.0 && PyErr_Occurred())
			return -1;
		locCast(aSelf)->myData[reinterpret_cast<intptr_t>(anIndex)] = static_cast<float>(value);
		return 0;
	}

	PyGetSetDef locGetSet[] = {
		{"X", locGetElement, locSetElement, "x", reinterpret_cast<void*>(0)},
		{"Y", locGetElement, locSetElement, "y", reinterpret_cast<void*>(1)},
		{"Z", locGetElement, locSetElement, "z", reinterpret_cast<void*>(1)},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Methods --------------------------------------------------------------

	PyObject* locSetMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector2f value;
		if (!PyArg_ParseTuple(anArgs, "ff", &value.x, &value.y))
			return nullptr;
		locSet(aSelf, value);
		Py_RETURN_TRUE;
	}

	PyObject* locLengthMethod(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(locGet(aSelf).Length()); }
	PyObject* locLength2Method(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(locGet(aSelf).Length2()); }

	// The length becomes the factor (a zero vector gives non-finite values).
	PyObject* locScaleMethod(PyObject* aSelf, PyObject* anArgs)
	{
		float factor;
		if (!PyArg_ParseTuple(anArgs, "f", &factor))
			return nullptr;
		const QC_Vector2f value = locGet(aSelf);
		locSet(aSelf, value * (factor / value.Length()));
		return ReturnSelf(aSelf);
	}

	PyObject* locNormalizeMethod(PyObject* aSelf, PyObject*)
	{
		QC_Vector2f value = locGet(aSelf);
		locSet(aSelf, value.Normalize());
		return ReturnSelf(aSelf);
	}

	// Refuses what is not a Vector2 with a type error naming what it is.
	bool locParseOther(PyObject* anArgs, const char* aMessage, QC_Vector2f& anOtherOut)
	{
		PyObject* other;
		if (!PyArg_ParseTuple(anArgs, "O", &other))
			return false;
		if (!TVNO_QPycbase::GetVector2(other, anOtherOut))
		{
			PyErr_Format(PyExc_TypeError, aMessage, Py_TYPE(other)->tp_name);
			return false;
		}
		return true;
	}

	PyObject* locDotMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector2f other;
		if (!locParseOther(anArgs, "Dot can only be taken with another Vector2. Not a %.512s", other))
			return nullptr;
		return PyFloat_FromDouble(locGet(aSelf).Dot(other));
	}

	// Turns by the angle (radians): x' = x cos a + y sin a, y' = y cos a - x sin a.
	PyObject* locRotateMethod(PyObject* aSelf, PyObject* anArgs)
	{
		float angle;
		if (!PyArg_ParseTuple(anArgs, "f", &angle))
			return nullptr;
		const QC_Vector2f value = locGet(aSelf);
		const float cosine = std::cos(angle);
		const float sine = std::sin(angle);
		locSet(aSelf, QC_Vector2f(value.x * cosine + value.y * sine, value.y * cosine - value.x * sine));
		return ReturnSelf(aSelf);
	}

	// LeftOf (o.y * x > y * o.x) and, with the operands of the test swapped,
	// RightOf.
	PyObject* locSideOf(PyObject* aSelf, PyObject* anArgs, const char* aMessage, bool aLeftFlag)
	{
		QC_Vector2f other;
		if (!locParseOther(anArgs, aMessage, other))
			return nullptr;
		const QC_Vector2f value = locGet(aSelf);
		const float left = other.y * value.x;
		const float right = value.y * other.x;
		return PyBool_FromLong(aLeftFlag ? left > right : right > left);
	}

	PyObject* locLeftOfMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return locSideOf(aSelf, anArgs, "LeftOf camparision can only be made with another Vector2. Not a %.512s", true);
	}

	PyObject* locRightOfMethod(PyObject* aSelf, PyObject* anArgs)
	{
		return locSideOf(aSelf, anArgs, "RightOf camparision can only be made with another Vector2. Not a %.512s", false);
	}

	PyMethodDef locMethods[] = {
		{"Set", locSetMethod, METH_VARARGS, nullptr},
		{"Length", locLengthMethod, METH_NOARGS, nullptr},
		{"Length2", locLength2Method, METH_NOARGS, nullptr},
		{"Scale", locScaleMethod, METH_VARARGS, nullptr},
		{"Normalize", locNormalizeMethod, METH_NOARGS, nullptr},
		{"NormalizeSafe", locNormalizeMethod, METH_NOARGS, nullptr},
		{"Dot", locDotMethod, METH_VARARGS, nullptr},
		{"Rotate", locRotateMethod, METH_VARARGS, nullptr},
		{"LeftOf", locLeftOfMethod, METH_VARARGS, nullptr},
		{"RightOf", locRightOfMethod, METH_VARARGS, nullptr},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- Operators: the vector is the left operand ----------------------------

	PyObject* locAddOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !TVNO_QPycbase::IsVector2(aRight))
			return RaiseTypeError("Only a Vector2 can be added to a Vector2!");
		return locNew(locGet(aLeft) + locGet(aRight));
	}

	PyObject* locSubtractOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !TVNO_QPycbase::IsVector2(aRight))
			return RaiseTypeError("Only a Vector2 can be subtracted from a Vector2!");
		return locNew(locGet(aLeft) - locGet(aRight));
	}

	PyObject* locMultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (TVNO_QPycbase::IsVector2(aLeft))
		{
			const QC_Vector2f left = locGet(aLeft);
			if (TVNO_QPycbase::IsVector2(aRight))
			{
				const QC_Vector2f right = locGet(aRight);
				return locNew(QC_Vector2f(left.x * right.x, left.y * right.y));
			}
			if (IsFloat(aRight))
				return locNew(left * locFloat(aRight));
		}
		return RaiseTypeError("You can only multiply a Vector2 with another Vector2 or a scalar!");
	}

	// A Vector2 divides component by component; a float as the engine's
	// vectors divide, times its inverse.
	PyObject* locDivideOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (TVNO_QPycbase::IsVector2(aLeft))
		{
			const QC_Vector2f left = locGet(aLeft);
			if (TVNO_QPycbase::IsVector2(aRight))
			{
				const QC_Vector2f right = locGet(aRight);
				return locNew(QC_Vector2f(left.x / right.x, left.y / right.y));
			}
			if (IsFloat(aRight))
				return locNew(left * (1.0f / locFloat(aRight)));
		}
		return RaiseTypeError("You can only divide a Vector2 with another Vector2 or a scalar!");
	}

	PyObject* locNegativeOperator(PyObject* aSelf)
	{
		if (!TVNO_QPycbase::IsVector2(aSelf))
			return RaiseTypeError("Function can only take a Vector2 object as argument!");
		QC_Vector2f value = locGet(aSelf);
		return locNew(value.Negate());
	}

	PyObject* locInPlaceAddOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !TVNO_QPycbase::IsVector2(aRight))
			return RaiseTypeError("Only a Vector2 can be added to a Vector2!");
		locSet(aLeft, locGet(aLeft) + locGet(aRight));
		return ReturnSelf(aLeft);
	}

	PyObject* locInPlaceSubtractOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !TVNO_QPycbase::IsVector2(aRight))
			return RaiseTypeError("Only a Vector2 can be subtracted from a Vector2!");
		locSet(aLeft, locGet(aLeft) - locGet(aRight));
		return ReturnSelf(aLeft);
	}

	const char locInPlaceScalarError[] = "Function can only take a Vector2 object as first argument and float as second argument!";

	PyObject* locInPlaceMultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !IsFloat(aRight))
			return RaiseTypeError(locInPlaceScalarError);
		locSet(aLeft, locGet(aLeft) * locFloat(aRight));
		return ReturnSelf(aLeft);
	}

	PyObject* locInPlaceDivideOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !IsFloat(aRight))
			return RaiseTypeError(locInPlaceScalarError);
		const QC_Vector2f left = locGet(aLeft);
		const float divisor = locFloat(aRight);
		locSet(aLeft, QC_Vector2f(left.x / divisor, left.y / divisor));
		return ReturnSelf(aLeft);
	}

	PyType_Slot locSlots[] = {
		{Py_tp_doc, const_cast<char*>("A wrapper for QC_Vector2f")},
		{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
		{Py_tp_init, reinterpret_cast<void*>(locInit)},
		{Py_tp_dealloc, reinterpret_cast<void*>(Deallocate)},
		{Py_tp_repr, reinterpret_cast<void*>(locText)},
		{Py_tp_str, reinterpret_cast<void*>(locText)},
		{Py_tp_methods, locMethods},
		{Py_tp_getset, locGetSet},
		{Py_nb_add, reinterpret_cast<void*>(locAddOperator)},
		{Py_nb_subtract, reinterpret_cast<void*>(locSubtractOperator)},
		{Py_nb_multiply, reinterpret_cast<void*>(locMultiplyOperator)},
		{Py_nb_true_divide, reinterpret_cast<void*>(locDivideOperator)},
		{Py_nb_negative, reinterpret_cast<void*>(locNegativeOperator)},
		{Py_nb_inplace_add, reinterpret_cast<void*>(locInPlaceAddOperator)},
		{Py_nb_inplace_subtract, reinterpret_cast<void*>(locInPlaceSubtractOperator)},
		{Py_nb_inplace_multiply, reinterpret_cast<void*>(locInPlaceMultiplyOperator)},
		{Py_nb_inplace_true_divide, reinterpret_cast<void*>(locInPlaceDivideOperator)},
		{0, nullptr},
	};

	PyType_Spec locSpec = {
		"tvn.common.math.Vector2",
		sizeof(TVNO_PyVector2),
		0,
		Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
		locSlots,
	};
}

PyTypeObject* TVNO_QPycbaseObjects::CreateVector2Type()
{
	return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&locSpec));
}

PyObject* TVNO_QPycbase::NewVector2(const QC_Vector2f& aValue)
{
	PyObject* vector = Allocate(GetVector2Type(), "Vector2");
	if (vector)
		locSet(vector, aValue);
	return vector;
}

bool TVNO_QPycbase::IsVector2(PyObject* aObject)
{
	return IsOfType(aObject, GetVector2Type());
}

bool TVNO_QPycbase::GetVector2(PyObject* aObject, QC_Vector2f& aValueOut)
{
	if (!IsVector2(aObject))
		return false;
	aValueOut = locGet(aObject);
	return true;
}
