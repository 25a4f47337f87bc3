// The script type Vector3: three floats, owned or a row view of a Matrix33.
#include "TVNO_QPycbaseObjects.h"
#include "TVNO_QPycbaseVectorOps.h"

#include "QC_Math.h"
#include "QC_Matrix33.h"

using namespace TVNO_QPycbaseObjects;

namespace
{
	TVNO_PyVector3* locVector3Cast(PyObject* aObject) { return reinterpret_cast<TVNO_PyVector3*>(aObject); }

	QC_Vector3f locVector3Get(PyObject* aObject)
	{
		const float* data = locVector3Cast(aObject)->myData;
		return QC_Vector3f(data[0], data[1], data[2]);
	}

	void locVector3Set(PyObject* aObject, const QC_Vector3f& aValue)
	{
		float* data = locVector3Cast(aObject)->myData;
		data[0] = aValue.x;
		data[1] = aValue.y;
		data[2] = aValue.z;
	}

	PyObject* locVector3New(const QC_Vector3f& aValue) { return TVNO_QPycbase::NewVector3(aValue); }

	struct locVector3Type
	{
		using Vector = QC_Vector3f;
		static constexpr Py_ssize_t ourCount = 3;
		static constexpr const char* ourName = "Vector3";
		static float* Data(PyObject* anObject) { return locVector3Cast(anObject)->myData; }
		static Vector Get(PyObject* anObject) { return locVector3Get(anObject); }
		static void Set(PyObject* anObject, const Vector& aValue) { locVector3Set(anObject, aValue); }
		static PyObject* New(const Vector& aValue) { return locVector3New(aValue); }
		static bool Is(PyObject* anObject) { return TVNO_QPycbase::IsVector3(anObject); }
	};
	using locVector3Ops = TVNO_QPycbaseVectorOps<locVector3Type>;

	const char* const locOtherMessage = "The supplied argument wasn't a Vector3 but a %.512s.";

	// --- Creation and destruction ---------------------------------------------

	// A vector owning its (zeroed) storage.
	PyObject* locOwning(PyObject* anObject)
	{
		if (anObject)
			locVector3Cast(anObject)->myData = locVector3Cast(anObject)->myStorage;
		return anObject;
	}

	PyObject* locAllocate(PyTypeObject* aType, PyObject*, PyObject*) { return locOwning(aType->tp_alloc(aType, 0)); }

	void locVector3Dealloc(PyObject* aSelf)
	{
		Py_CLEAR(locVector3Cast(aSelf)->myOwner);
		Deallocate(aSelf);
	}

	PyObject* locVector3Text(PyObject* aSelf)
	{
		const float* data = locVector3Cast(aSelf)->myData;
		return FormatText("( %2.4f, %2.4f, %2.4f )", data[0], data[1], data[2]);
	}

	// --- Sequence -------------------------------------------------------------

	Py_ssize_t locVector3Length(PyObject*) { return 3; }

	PyObject* locVector3Item(PyObject* aSelf, Py_ssize_t anIndex)
	{
		if (anIndex < 0 || anIndex > 2)
		{
			PyErr_SetString(PyExc_IndexError, "There is only 3 items in a Vector3");
			return nullptr;
		}
		return PyFloat_FromDouble(locVector3Cast(aSelf)->myData[anIndex]);
	}

	int locVector3SetItem(PyObject* aSelf, Py_ssize_t anIndex, PyObject* aValue)
	{
		if (anIndex < 0 || anIndex > 2)
		{
			PyErr_SetString(PyExc_IndexError, "There is only 3 items in a Vector3");
			return -1;
		}
		if (!aValue)
		{
			PyErr_SetString(PyExc_TypeError, "Vector3 items cannot be deleted!");
			return -1;
		}
		if (!IsFloat(aValue))
		{
			PyErr_SetString(PyExc_TypeError, "Vector3 items can only be set to float values!");
			return -1;
		}
		locVector3Cast(aSelf)->myData[anIndex] = static_cast<float>(PyFloat_AS_DOUBLE(aValue));
		return 0;
	}

	// --- Attributes -----------------------------------------------------------

	PyGetSetDef locVector3GetSet[] = {
		{"X", locVector3Ops::GetElement, locVector3Ops::SetElement, "X element of the vector", reinterpret_cast<void*>(0)},
		{"Y", locVector3Ops::GetElement, locVector3Ops::SetElement, "Y element of the vector", reinterpret_cast<void*>(1)},
		{"Z", locVector3Ops::GetElement, locVector3Ops::SetElement, "Z element of the vector", reinterpret_cast<void*>(2)},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Methods --------------------------------------------------------------

	PyObject* locVector3SetMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector3f value;
		if (!PyArg_ParseTuple(anArgs, "fff", &value.x, &value.y, &value.z))
			return nullptr;
		locVector3Set(aSelf, value);
		Py_RETURN_TRUE;
	}

	float locLength2D2(const QC_Vector3f& aValue) { return aValue.x * aValue.x + aValue.z * aValue.z; }
	PyObject* locLength2DMethod(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(QC_Sqrt(locLength2D2(locVector3Get(aSelf)))); }
	PyObject* locLength2D2Method(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(locLength2D2(locVector3Get(aSelf))); }

	QC_Vector3f locDivided(const QC_Vector3f& aValue, float aDivisor)
	{
		return QC_Vector3f(aValue.x / aDivisor, aValue.y / aDivisor, aValue.z / aDivisor);
	}

	// Divides by the length when it is above 0; a zero vector stays as it is.
	PyObject* locVector3NormalizeMethod(PyObject* aSelf, PyObject*)
	{
		const QC_Vector3f value = locVector3Get(aSelf);
		const float length = value.Length();
		if (length > 0.0f)
			locVector3Set(aSelf, locDivided(value, length));
		return ReturnSelf(aSelf);
	}

	// Times the estimated inverse length; a zero vector gives non-finite values.
	PyObject* locNormalizeFastMethod(PyObject* aSelf, PyObject*)
	{
		const QC_Vector3f value = locVector3Get(aSelf);
		locVector3Set(aSelf, value * QC_ApproximateInverseSqrt(value.Length2()));
		return ReturnSelf(aSelf);
	}

	PyObject* locGetNormalizedMethod(PyObject* aSelf, PyObject*)
	{
		const QC_Vector3f value = locVector3Get(aSelf);
		return locVector3New(locDivided(value, value.Length()));
	}

	PyObject* locGetNormalizedSafeMethod(PyObject* aSelf, PyObject*)
	{
		const QC_Vector3f value = locVector3Get(aSelf);
		const float length = value.Length();
		return locVector3New(length > 0.0f ? locDivided(value, length) : value);
	}

	PyObject* locCrossMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector3f other;
		if (!locVector3Ops::ParseOther(anArgs, locOtherMessage, other))
			return nullptr;
		return locVector3New(locVector3Get(aSelf).Cross(other));
	}

	PyObject* locVector3DotMethod(PyObject* aSelf, PyObject* anArgs)
	{
		QC_Vector3f other;
		if (!locVector3Ops::ParseOther(anArgs, locOtherMessage, other))
			return nullptr;
		return PyFloat_FromDouble(locVector3Get(aSelf).Dot(other));
	}

	PyMethodDef locVector3Methods[] = {
		{"Set", locVector3SetMethod, METH_VARARGS, "Sets all elements of the vector."},
		{"Length", locVector3Ops::Length, METH_NOARGS, "Calculates the length of the vector."},
		{"Length2", locVector3Ops::Length2, METH_NOARGS, "Calculates the square length of the vector."},
		{"Length2D", locLength2DMethod, METH_NOARGS, "Calculates the length of the vector in the XZ plane."},
		{"Length2D2", locLength2D2Method, METH_NOARGS, "Calculates the square length of the vector in the XZ plane"},
		{"Scale", locVector3Ops::Scale, METH_VARARGS, "Scales the vector by a given factor."},
		{"Normalize", locVector3NormalizeMethod, METH_NOARGS, "Normalizes the vector."},
		{"NormalizeSafe", locVector3NormalizeMethod, METH_NOARGS, "Safe normalization of the vector."},
		{"NormalizeFast", locNormalizeFastMethod, METH_NOARGS, "Fast normalization of the vector."},
		{"NormalizeFastSafe", locNormalizeFastMethod, METH_NOARGS, "Safe and fast normalization of the vector."},
		{"GetNormalized", locGetNormalizedMethod, METH_NOARGS, "Returns a normalized copy of the vector."},
		{"GetNormalizedSafe", locGetNormalizedSafeMethod, METH_NOARGS, "Returns a safely normalized copy of the vector."},
		{"Cross", locCrossMethod, METH_VARARGS, "Calculates the cross product of the vector an another vector."},
		{"Dot", locVector3DotMethod, METH_VARARGS, "Calculates the dot product of the vector an another vector."},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- Operators: the vector is the left operand ----------------------------

	// Adds a Vector3, or a Vector2 on the ground plane (its second component
	// to z). False when aRight is neither.
	bool locVector3Add(const QC_Vector3f& aLeft, PyObject* aRight, QC_Vector3f& aResultOut)
	{
		QC_Vector3f right3;
		QC_Vector2f right2;
		if (TVNO_QPycbase::GetVector3(aRight, right3))
			aResultOut = aLeft + right3;
		else if (TVNO_QPycbase::GetVector2(aRight, right2))
			aResultOut = QC_Vector3f(aLeft.x + right2.x, aLeft.y, aLeft.z + right2.y);
		else
			return false;
		return true;
	}

	PyObject* locVector3AddOperator(PyObject* aLeft, PyObject* aRight)
	{
		QC_Vector3f result;
		if (!TVNO_QPycbase::IsVector3(aLeft) || !locVector3Add(locVector3Get(aLeft), aRight, result))
			return RaiseTypeError("You can only add a Vector3 or a Vector2 to a Vector3");
		return locVector3New(result);
	}

	PyObject* locVector3SubtractOperator(PyObject* aLeft, PyObject* aRight)
	{
		return locVector3Ops::Subtract(aLeft, aRight, "You can only subtract a Vector3 from a Vector3");
	}

	PyObject* locVector3MultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		QC_Matrix33 matrix;
		if (TVNO_QPycbase::IsVector3(aLeft))
		{
			if (IsFloat(aRight))
				return locVector3New(locVector3Get(aLeft) * static_cast<float>(PyFloat_AS_DOUBLE(aRight)));
			if (TVNO_QPycbase::GetMatrix33(aRight, matrix))
				return locVector3New(locVector3Get(aLeft) * matrix);
		}
		return RaiseTypeError("You can only multiply a Vector3 with a scalar( float ) or a Matrix33.");
	}

	// Times the inverse of the divisor, as the engine's vectors divide.
	QC_Vector3f locDividedByScalar(PyObject* aLeft, PyObject* aRight)
	{
		return locVector3Get(aLeft) * (1.0f / static_cast<float>(PyFloat_AS_DOUBLE(aRight)));
	}

	PyObject* locVector3DivideOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector3(aLeft) || !IsFloat(aRight))
			return RaiseTypeError("You can only divide a Vector3 with a scalar( float ).");
		return locVector3New(locDividedByScalar(aLeft, aRight));
	}

	PyObject* locVector3NegativeOperator(PyObject* aSelf)
	{
		if (!TVNO_QPycbase::IsVector3(aSelf))
			return RaiseTypeError("Function can only take a Vector3 object as argument!");
		return locVector3New(-locVector3Get(aSelf));
	}

	PyObject* locVector3InPlaceAddOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector3(aLeft))
			return RaiseTypeError("Vector3 += first argument must be a Vector3");
		QC_Vector3f result;
		if (!locVector3Add(locVector3Get(aLeft), aRight, result))
			return RaiseTypeError("Vector3 += second argument must be a Vector2 or a Vector3");
		locVector3Set(aLeft, result);
		return ReturnSelf(aLeft);
	}

	PyObject* locVector3InPlaceSubtractOperator(PyObject* aLeft, PyObject* aRight)
	{
		return locVector3Ops::InPlaceSubtract(aLeft, aRight, "You can only subtract a Vector3 from a Vector3");
	}

	PyObject* locVector3InPlaceMultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector3(aLeft) || !IsFloat(aRight))
			return RaiseTypeError("A Vector3 can only be multiplied by a scalar( float ).");
		locVector3Set(aLeft, locVector3Get(aLeft) * static_cast<float>(PyFloat_AS_DOUBLE(aRight)));
		return ReturnSelf(aLeft);
	}

	PyObject* locVector3InPlaceDivideOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsVector3(aLeft) || !IsFloat(aRight))
			return RaiseTypeError("A Vector3 can only be divided by a scalar( float ).");
		locVector3Set(aLeft, locDividedByScalar(aLeft, aRight));
		return ReturnSelf(aLeft);
	}

	PyType_Slot locVector3Slots[] = {
		{Py_tp_doc, const_cast<char*>("A wrapper for QC_Vector3f")},
		{Py_tp_new, reinterpret_cast<void*>(locAllocate)},
		{Py_tp_init, reinterpret_cast<void*>(locVector3Ops::Init)},
		{Py_tp_dealloc, reinterpret_cast<void*>(locVector3Dealloc)},
		{Py_tp_repr, reinterpret_cast<void*>(locVector3Text)},
		{Py_tp_str, reinterpret_cast<void*>(locVector3Text)},
		{Py_tp_methods, locVector3Methods},
		{Py_tp_getset, locVector3GetSet},
		{Py_sq_length, reinterpret_cast<void*>(locVector3Length)},
		{Py_sq_item, reinterpret_cast<void*>(locVector3Item)},
		{Py_sq_ass_item, reinterpret_cast<void*>(locVector3SetItem)},
		{Py_nb_add, reinterpret_cast<void*>(locVector3AddOperator)},
		{Py_nb_subtract, reinterpret_cast<void*>(locVector3SubtractOperator)},
		{Py_nb_multiply, reinterpret_cast<void*>(locVector3MultiplyOperator)},
		{Py_nb_true_divide, reinterpret_cast<void*>(locVector3DivideOperator)},
		{Py_nb_negative, reinterpret_cast<void*>(locVector3NegativeOperator)},
		{Py_nb_inplace_add, reinterpret_cast<void*>(locVector3InPlaceAddOperator)},
		{Py_nb_inplace_subtract, reinterpret_cast<void*>(locVector3InPlaceSubtractOperator)},
		{Py_nb_inplace_multiply, reinterpret_cast<void*>(locVector3InPlaceMultiplyOperator)},
		{Py_nb_inplace_true_divide, reinterpret_cast<void*>(locVector3InPlaceDivideOperator)},
		{0, nullptr},
	};

	PyType_Spec locVector3Spec = {
		"tvn.common.math.Vector3",
		sizeof(TVNO_PyVector3),
		0,
		Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
		locVector3Slots,
	};
}

PyTypeObject* TVNO_QPycbaseObjects::CreateVector3Type()
{
	return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&locVector3Spec));
}

PyObject* TVNO_QPycbaseObjects::NewRowView(PyObject* aMatrix, s32 aRow)
{
	PyObject* view = Allocate(TVNO_QPycbase::GetVector3Type(), "Vector3");
	if (!view)
		return nullptr;
	TVNO_PyVector3* self = locVector3Cast(view);
	Py_INCREF(aMatrix);
	self->myOwner = aMatrix;
	self->myViewFlag = true;
	self->myData = reinterpret_cast<TVNO_PyMatrix33*>(aMatrix)->myData + aRow * 3;
	return view;
}

PyObject* TVNO_QPycbase::NewVector3(const QC_Vector3f& aValue)
{
	PyObject* vector = locOwning(Allocate(GetVector3Type(), "Vector3"));
	if (vector)
		locVector3Set(vector, aValue);
	return vector;
}

bool TVNO_QPycbase::IsVector3(PyObject* aObject)
{
	return IsOfType(aObject, GetVector3Type());
}

bool TVNO_QPycbase::GetVector3(PyObject* aObject, QC_Vector3f& aValueOut)
{
	if (!IsVector3(aObject))
		return false;
	aValueOut = locVector3Get(aObject);
	return true;
}
