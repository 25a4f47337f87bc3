// The script type Vector2: two owned floats; on the ground plane the second
// stands for z, so it is reachable as Y and as Z.
#include "TVNO_QPycbaseObjects.h"
#include "TVNO_QPycbaseVectorOps.h"

#include <cmath>

using namespace TVNO_QPycbaseObjects;

namespace
{
	TVNO_PyVector2* locVector2Cast(PyObject* aObject) { return reinterpret_cast<TVNO_PyVector2*>(aObject); }

	QC_Vector2f locVector2Get(PyObject* aObject)
	{
		const float* data = locVector2Cast(aObject)->myData;
		return QC_Vector2f(data[0], data[1]);
	}

	void locVector2Set(PyObject* aObject, const QC_Vector2f& aValue)
	{
		locVector2Cast(aObject)->myData[0] = aValue.x;
		locVector2Cast(aObject)->myData[1] = aValue.y;
	}

	PyObject* locVector2New(const QC_Vector2f& aValue) { return TVNO_QPycbase::NewVector2(aValue); }

	struct locVector2Type
	{
		using Vector = QC_Vector2f;
		static constexpr Py_ssize_t ourCount = 2;
		static constexpr const char* ourName = "Vector2";
		static float* Data(PyObject* anObject) { return locVector2Cast(anObject)->myData; }
		static Vector Get(PyObject* anObject) { return locVector2Get(anObject); }
		static void Set(PyObject* anObject, const Vector& aValue) { locVector2Set(anObject, aValue); }
		static PyObject* New(const Vector& aValue) { return locVector2New(aValue); }
		static bool Is(PyObject* anObject) { return TVNO_QPycbase::IsVector2(anObject); }
	};
	using locVector2Ops = TVNO_QPycbaseVectorOps<locVector2Type>;

	float locVector2Float(PyObject* aFloat) { return static_cast<float>(PyFloat_AS_DOUBLE(aFloat)); }

	// --- Creation and destruction ---------------------------------------------

	PyObject* locVector2Text(PyObject* aSelf)
	{
		const float* data = locVector2Cast(aSelf)->myData;
		return FormatText("( %2.4f, %2.4f )", data[0], data[1]);
	}

	// --- Attributes -----------------------------------------------------------

	PyGetSetDef locVector2GetSet[] = {
		{"X", locVector2Ops::GetElement, locVector2Ops::SetElement, "x", reinterpret_cast<void*>(0)},
		{"Y", locVector2Ops::GetElement, locVector2Ops::SetElement, "y", reinterpret_cast<void*>(1)},
		{"Z", locVector2Ops::GetElement, locVector2Ops::SetElement, "z", reinterpret_cast<void*>(1)},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Methods --------------------------------------------------------------

	PyObject* locVector2SetMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector2f value;
		if (!PyArg_ParseTuple(anArgs, "ff", &value.x, &value.y))
			return nullptr;
		locVector2Set(aSelf, value);
		Py_RETURN_TRUE;
	}

	PyObject* locVector2NormalizeMethod(PyObject* aSelf, PyObject*)
	{
		QC_Vector2f value = locVector2Get(aSelf);
		locVector2Set(aSelf, value.Normalize());
		return ReturnSelf(aSelf);
	}

	PyObject* locVector2DotMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector2f other;
		if (!locVector2Ops::ParseOther(anArgs, "Dot can only be taken with another Vector2. Not a %.512s", other))
			return nullptr;
		return PyFloat_FromDouble(locVector2Get(aSelf).Dot(other));
	}

	// Turns by the angle (radians): x' = x cos a + y sin a, y' = y cos a - x sin a.
	PyObject* locRotateMethod(PyObject* aSelf, PyObject* anArgs)
	{
		float angle;
		if (!PyArg_ParseTuple(anArgs, "f", &angle))
			return nullptr;
		const QC_Vector2f value = locVector2Get(aSelf);
		const float cosine = std::cos(angle);
		const float sine = std::sin(angle);
		locVector2Set(aSelf, QC_Vector2f(value.x * cosine + value.y * sine, value.y * cosine - value.x * sine));
		return ReturnSelf(aSelf);
	}

	// LeftOf (o.y * x > y * o.x) and, with the operands of the test swapped,
	// RightOf.
	PyObject* locSideOf(PyObject* aSelf, PyObject* anArgs, const char* aMessage, bool aLeftFlag)
	{
		QC_Vector2f other;
		if (!locVector2Ops::ParseOther(anArgs, aMessage, other))
			return nullptr;
		const QC_Vector2f value = locVector2Get(aSelf);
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

	PyMethodDef locVector2Methods[] = {
		{"Set", locVector2SetMethod, METH_VARARGS, nullptr},
		{"Length", locVector2Ops::Length, METH_NOARGS, nullptr},
		{"Length2", locVector2Ops::Length2, METH_NOARGS, nullptr},
		{"Scale", locVector2Ops::Scale, METH_VARARGS, nullptr},
		{"Normalize", locVector2NormalizeMethod, METH_NOARGS, nullptr},
		{"NormalizeSafe", locVector2NormalizeMethod, METH_NOARGS, nullptr},
		{"Dot", locVector2DotMethod, METH_VARARGS, nullptr},
		{"Rotate", locRotateMethod, METH_VARARGS, nullptr},
		{"LeftOf", locLeftOfMethod, METH_VARARGS, nullptr},
		{"RightOf", locRightOfMethod, METH_VARARGS, nullptr},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- Operators: the vector is the left operand ----------------------------

	PyObject* locVector2AddOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !TVNO_QPycbase::IsVector2(aRight))
			return RaiseTypeError("Only a Vector2 can be added to a Vector2!");
		return locVector2New(locVector2Get(aLeft) + locVector2Get(aRight));
	}

	PyObject* locVector2SubtractOperator(PyObject* aLeft, PyObject* aRight)
	{
		return locVector2Ops::Subtract(aLeft, aRight, "Only a Vector2 can be subtracted from a Vector2!");
	}

	PyObject* locVector2MultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (TVNO_QPycbase::IsVector2(aLeft))
		{
			const QC_Vector2f left = locVector2Get(aLeft);
			if (TVNO_QPycbase::IsVector2(aRight))
			{
				const QC_Vector2f right = locVector2Get(aRight);
				return locVector2New(QC_Vector2f(left.x * right.x, left.y * right.y));
			}
			if (IsFloat(aRight))
				return locVector2New(left * locVector2Float(aRight));
		}
		return RaiseTypeError("You can only multiply a Vector2 with another Vector2 or a scalar!");
	}

	// A Vector2 divides component by component; a float as the engine's
	// vectors divide, times its inverse.
	PyObject* locVector2DivideOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (TVNO_QPycbase::IsVector2(aLeft))
		{
			const QC_Vector2f left = locVector2Get(aLeft);
			if (TVNO_QPycbase::IsVector2(aRight))
			{
				const QC_Vector2f right = locVector2Get(aRight);
				return locVector2New(QC_Vector2f(left.x / right.x, left.y / right.y));
			}
			if (IsFloat(aRight))
				return locVector2New(left * (1.0f / locVector2Float(aRight)));
		}
		return RaiseTypeError("You can only divide a Vector2 with another Vector2 or a scalar!");
	}

	PyObject* locVector2NegativeOperator(PyObject* aSelf)
	{
		if (!TVNO_QPycbase::IsVector2(aSelf))
			return RaiseTypeError("Function can only take a Vector2 object as argument!");
		QC_Vector2f value = locVector2Get(aSelf);
		return locVector2New(value.Negate());
	}

	PyObject* locVector2InPlaceAddOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !TVNO_QPycbase::IsVector2(aRight))
			return RaiseTypeError("Only a Vector2 can be added to a Vector2!");
		locVector2Set(aLeft, locVector2Get(aLeft) + locVector2Get(aRight));
		return ReturnSelf(aLeft);
	}

	PyObject* locVector2InPlaceSubtractOperator(PyObject* aLeft, PyObject* aRight)
	{
		return locVector2Ops::InPlaceSubtract(aLeft, aRight, "Only a Vector2 can be subtracted from a Vector2!");
	}

	const char locInPlaceScalarError[] = "Function can only take a Vector2 object as first argument and float as second argument!";

	PyObject* locVector2InPlaceMultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !IsFloat(aRight))
			return RaiseTypeError(locInPlaceScalarError);
		locVector2Set(aLeft, locVector2Get(aLeft) * locVector2Float(aRight));
		return ReturnSelf(aLeft);
	}

	PyObject* locVector2InPlaceDivideOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector2(aLeft) || !IsFloat(aRight))
			return RaiseTypeError(locInPlaceScalarError);
		const QC_Vector2f left = locVector2Get(aLeft);
		const float divisor = locVector2Float(aRight);
		locVector2Set(aLeft, QC_Vector2f(left.x / divisor, left.y / divisor));
		return ReturnSelf(aLeft);
	}

	PyType_Slot locVector2Slots[] = {
		{Py_tp_doc, const_cast<char*>("A wrapper for QC_Vector2f")},
		{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
		{Py_tp_init, reinterpret_cast<void*>(locVector2Ops::Init)},
		{Py_tp_dealloc, reinterpret_cast<void*>(Deallocate)},
		{Py_tp_repr, reinterpret_cast<void*>(locVector2Text)},
		{Py_tp_str, reinterpret_cast<void*>(locVector2Text)},
		{Py_tp_methods, locVector2Methods},
		{Py_tp_getset, locVector2GetSet},
		{Py_nb_add, reinterpret_cast<void*>(locVector2AddOperator)},
		{Py_nb_subtract, reinterpret_cast<void*>(locVector2SubtractOperator)},
		{Py_nb_multiply, reinterpret_cast<void*>(locVector2MultiplyOperator)},
		{Py_nb_true_divide, reinterpret_cast<void*>(locVector2DivideOperator)},
		{Py_nb_negative, reinterpret_cast<void*>(locVector2NegativeOperator)},
		{Py_nb_inplace_add, reinterpret_cast<void*>(locVector2InPlaceAddOperator)},
		{Py_nb_inplace_subtract, reinterpret_cast<void*>(locVector2InPlaceSubtractOperator)},
		{Py_nb_inplace_multiply, reinterpret_cast<void*>(locVector2InPlaceMultiplyOperator)},
		{Py_nb_inplace_true_divide, reinterpret_cast<void*>(locVector2InPlaceDivideOperator)},
		{0, nullptr},
	};

	PyType_Spec locVector2Spec = {
		"tvn.common.math.Vector2",
		sizeof(TVNO_PyVector2),
		0,
		Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
		locVector2Slots,
	};
}

PyTypeObject* TVNO_QPycbaseObjects::CreateVector2Type()
{
	return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&locVector2Spec));
}

PyObject* TVNO_QPycbase::NewVector2(const QC_Vector2f& aValue)
{
	PyObject* vector = Allocate(GetVector2Type(), "Vector2");
	if (vector)
		locVector2Set(vector, aValue);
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
	aValueOut = locVector2Get(aObject);
	return true;
}
