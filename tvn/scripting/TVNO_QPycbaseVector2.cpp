// The script type Vector2: two owned floats; on the ground plane the second
// stands for z, so it is reachable as Y and as Z.
#include "TVNO_QPycbaseObjects.h"
#include "TVNO_QPycbaseVectorOps.h"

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

	struct locType
	{
		using Vector = QC_Vector2f;
		static constexpr Py_ssize_t ourCount = 2;
		static constexpr const char* ourName = "Vector2";
		static float* Data(PyObject* anObject) { return locCast(anObject)->myData; }
		static Vector Get(PyObject* anObject) { return locGet(anObject); }
		static void Set(PyObject* anObject, const Vector& aValue) { locSet(anObject, aValue); }
		static PyObject* New(const Vector& aValue) { return locNew(aValue); }
		static bool Is(PyObject* anObject) { return TVNO_QPycbase::IsVector2(anObject); }
	};
	using locOps = TVNO_QPycbaseVectorOps<locType>;

	float locFloat(PyObject* aFloat) { return static_cast<float>(PyFloat_AS_DOUBLE(aFloat)); }

	// --- Creation and destruction ---------------------------------------------

	PyObject* locText(PyObject* aSelf)
	{
		const float* data = locCast(aSelf)->myData;
		return FormatText("( %2.4f, %2.4f )", data[0], data[1]);
	}

	// --- Attributes -----------------------------------------------------------

	PyGetSetDef locGetSet[] = {
		{"X", locOps::GetElement, locOps::SetElement, "x", reinterpret_cast<void*>(0)},
		{"Y", locOps::GetElement, locOps::SetElement, "y", reinterpret_cast<void*>(1)},
		{"Z", locOps::GetElement, locOps::SetElement, "z", reinterpret_cast<void*>(1)},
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

	PyObject* locNormalizeMethod(PyObject* aSelf, PyObject*)
	{
		QC_Vector2f value = locGet(aSelf);
		locSet(aSelf, value.Normalize());
		return ReturnSelf(aSelf);
	}

	PyObject* locDotMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector2f other;
		if (!locOps::ParseOther(anArgs, "Dot can only be taken with another Vector2. Not a %.512s", other))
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
		if (!locOps::ParseOther(anArgs, aMessage, other))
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
		{"Length", locOps::Length, METH_NOARGS, nullptr},
		{"Length2", locOps::Length2, METH_NOARGS, nullptr},
		{"Scale", locOps::Scale, METH_VARARGS, nullptr},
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
		return locOps::Subtract(aLeft, aRight, "Only a Vector2 can be subtracted from a Vector2!");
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
		return locOps::InPlaceSubtract(aLeft, aRight, "Only a Vector2 can be subtracted from a Vector2!");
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
		{Py_tp_init, reinterpret_cast<void*>(locOps::Init)},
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
