// The script type Matrix33: nine floats, row by row, for row vectors (v * M).
#include "TVNO_QPycbaseObjects.h"

#include "QC_Matrix33.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using namespace TVNO_QPycbaseObjects;

namespace
{
	TVNO_PyMatrix33* locMatrix33Cast(PyObject* aObject) { return reinterpret_cast<TVNO_PyMatrix33*>(aObject); }

	// Returns a copy, so callers can work out a result from it while the object itself is being
	// overwritten.
	QC_Matrix33 locMatrix33Get(PyObject* aObject)
	{
		QC_Matrix33 matrix;
		// The raw copy is valid only while both sides hold nine floats of the same size; a change
		// to either layout stops the build here.
		static_assert(sizeof(matrix.m) == sizeof(TVNO_PyMatrix33::myData));
		std::memcpy(matrix.m, locMatrix33Cast(aObject)->myData, sizeof(matrix.m));
		return matrix;
	}

	void locMatrix33Set(PyObject* aObject, const QC_Matrix33& aValue)
	{
		std::memcpy(locMatrix33Cast(aObject)->myData, aValue.m, sizeof(aValue.m));
	}

	PyObject* locMatrix33New(const QC_Matrix33& aValue) { return TVNO_QPycbase::NewMatrix33(aValue); }

	QC_Matrix33 locZero() { return QC_Matrix33(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }

	QC_Matrix33 locScaled(const QC_Matrix33& aMatrix, float aScale)
	{
		QC_Matrix33 result;
		for (s32 row = 0; row < 3; ++row)
			result.SetRow(row, aMatrix.GetRow(row) * aScale);
		return result;
	}

	QC_Matrix33 locSum(const QC_Matrix33& aLeft, const QC_Matrix33& aRight)
	{
		QC_Matrix33 result;
		for (s32 row = 0; row < 3; ++row)
			result.SetRow(row, aLeft.GetRow(row) + aRight.GetRow(row));
		return result;
	}

	// The signed cofactor of element (r, c): the other two rows and columns
	// taken in cyclic order. A row or column other than 0 or 1 counts as 2.
	float locCofactor(const QC_Matrix33& aMatrix, s32 aRow, s32 aColumn)
	{
		// Out-of-range indices are folded, not refused: Det(5, -1) gives the cofactor of (2, 2),
		// whereas m(5, -1) raises IndexError.
		const s32 row = aRow == 0 || aRow == 1 ? aRow : 2;
		const s32 column = aColumn == 0 || aColumn == 1 ? aColumn : 2;
		// Taking the other rows and columns cyclically builds the sign in. For (0, 1) the rows are
		// 1, 2 and the columns 2, 0, giving m12*m20 - m10*m22, which is the minor already negated.
		// Sorting the indices would require a separate sign factor.
		const s32 r1 = (row + 1) % 3;
		const s32 r2 = (row + 2) % 3;
		const s32 c1 = (column + 1) % 3;
		const s32 c2 = (column + 2) % 3;
		const float(&m)[3][3] = aMatrix.m;
		return m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
	}

	float locDeterminant(const QC_Matrix33& aMatrix)
	{
		// Expansion along the first row. The terms are added throughout because locCofactor
		// already carries the alternating signs.
		return aMatrix.m[0][0] * locCofactor(aMatrix, 0, 0) + aMatrix.m[0][1] * locCofactor(aMatrix, 0, 1) + aMatrix.m[0][2] * locCofactor(aMatrix, 0, 2);
	}

	// Each row divided by its own length, or the identity when aTestRow's
	// squared length is below 0.00001.
	void locNormalizeRows(QC_Matrix33& aMatrix, s32 aTestRow)
	{
		// One row is enough to test if the caller picks the one built from the other two by cross
		// products: it vanishes when an input is zero or the two are parallel. If it has length,
		// so do the others, and the divisions below are defined.
		if (aMatrix.GetRow(aTestRow).Length2() < 0.00001f)
		{
			aMatrix.SetIdentity();
			return;
		}
		for (s32 row = 0; row < 3; ++row)
		{
			const QC_Vector3f value = aMatrix.GetRow(row);
			const float length = value.Length();
			aMatrix.SetRow(row, QC_Vector3f(value.x / length, value.y / length, value.z / length));
		}
	}

	// --- Creation and destruction ---------------------------------------------

	// (), (Matrix33), (row0, row1, row2) as Vector3s, or nine numbers row by
	// row; no arguments give the zero matrix.
	int locMatrix33Init(PyObject* aSelf, PyObject* anArgs, PyObject* aKeywords)
	{
		// Arguments are gathered in a local matrix and stored only once all of them are valid, so
		// a failed call leaves the object's values alone.
		QC_Matrix33 value = locZero();
		// Keyword arguments are refused, though an empty keyword dictionary is accepted.
		bool goodFlag = !aKeywords || PyDict_GET_SIZE(aKeywords) == 0;
		const Py_ssize_t count = PyTuple_GET_SIZE(anArgs);
		if (goodFlag && count == 1)
			goodFlag = TVNO_QPycbase::GetMatrix33(PyTuple_GET_ITEM(anArgs, 0), value);
		else if (goodFlag && count == 3)
		{
			for (s32 row = 0; row < 3 && goodFlag; ++row)
			{
				QC_Vector3f rowValue;
				goodFlag = TVNO_QPycbase::GetVector3(PyTuple_GET_ITEM(anArgs, row), rowValue);
				value.SetRow(row, rowValue);
			}
		}
		else if (goodFlag && count == 9)
			goodFlag = ReadNumbers(anArgs, &value.m[0][0], 9);
		else if (count != 0)
			goodFlag = false;
		if (!goodFlag)
		{
			// Replaces whatever exception the reading may have set, so scripts see this one
			// message for every wrong argument form.
			PyErr_SetString(PyExc_Exception, "Bad argument type(s) when creating a Matrix33");
			return -1;
		}
		locMatrix33Set(aSelf, value);
		return 0;
	}

	// Truncated towards zero; a value outside the int range (infinities and
	// NaN included) gives the most negative int, as the processor's own
	// conversion does.
	int locTruncate(float aValue)
	{
		// Written as a negated range test because comparisons with NaN are false, which sends NaN
		// here too. The upper bound is exclusive: 2147483648 is exact as a float, while the
		// largest int is not. Casting a value outside the range would be undefined behaviour.
		if (!(aValue >= -2147483648.0f && aValue < 2147483648.0f))
			return INT_MIN;
		return static_cast<int>(aValue);
	}

	// Each element e as "i.f": i its integer part, f the first two decimals
	// truncated and printed without a leading zero (1.0625 shows as 1.6).
	PyObject* locMatrix33Text(PyObject* aSelf)
	{
		const float* data = locMatrix33Cast(aSelf)->myData;
		int parts[18];
		for (s32 i = 0; i < 9; ++i)
		{
			// fmod takes the sign of its first operand, so the subtraction rounds towards zero.
			// 12.5 leaves 12 here and 0.5 * 100 = 50 below, shown as 12.50. The text serves repr
			// and str alike and is too coarse to rebuild a matrix from.
			const float integer = data[i] - std::fmod(data[i], 1.0f);
			parts[i * 2] = locTruncate(integer);
			parts[i * 2 + 1] = locTruncate((data[i] - integer) * 100.0f);
		}
		return FormatText("( ( %i.%i, %i.%i, %i.%i ), ( %i.%i, %i.%i, %i.%i ), ( %i.%i, %i.%i, %i.%i ) )",
			parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7], parts[8],
			parts[9], parts[10], parts[11], parts[12], parts[13], parts[14], parts[15], parts[16], parts[17]);
	}

	bool locCheckIndex(s32 anIndex) { return anIndex >= 0 && anIndex <= 2; }

	// m(r, c): element (r, c).
	PyObject* locMatrix33Call(PyObject* aSelf, PyObject* anArgs, PyObject* aKeywords)
	{
		int row;
		int column;
		if (aKeywords && PyDict_GET_SIZE(aKeywords) != 0)
			return RaiseTypeError("A Matrix33 is called with the row and the column only");
		if (!PyArg_ParseTuple(anArgs, "ii", &row, &column))
			return nullptr;
		// Negative indices are refused in calls, although m[-1] works through the sequence slots.
		if (!locCheckIndex(row) || !locCheckIndex(column))
		{
			PyErr_SetString(PyExc_IndexError, "There is only 3 rows and 3 columns in a Matrix33");
			return nullptr;
		}
		// The floats lie row after row, so m(1, 2) reads element 1 * 3 + 2 = 5.
		return PyFloat_FromDouble(locMatrix33Cast(aSelf)->myData[row * 3 + column]);
	}

	// --- Sequence of row views ------------------------------------------------

	Py_ssize_t locMatrix33Length(PyObject*) { return 3; }

	PyObject* locMatrix33Item(PyObject* aSelf, Py_ssize_t anIndex)
	{
		if (anIndex < 0 || anIndex > 2)
		{
			// This IndexError also ends iteration: the type has no iterator slot, so "for row in
			// m" asks for 0, 1, 2 and stops when 3 fails.
			PyErr_SetString(PyExc_IndexError, "There is only 3 rows in a Matrix33");
			return nullptr;
		}
		// The view is given the matrix object itself and the row number, not three copied floats.
		return NewRowView(aSelf, static_cast<s32>(anIndex));
	}

	int locMatrix33SetItem(PyObject* aSelf, Py_ssize_t anIndex, PyObject* aValue)
	{
		QC_Vector3f row;
		// The interpreter calls this slot with a null value for "del m[i]", so that has to be
		// caught before the value is examined.
		if (!aValue)
		{
			PyErr_SetString(PyExc_TypeError, "Matrix33 rows cannot be deleted!");
			return -1;
		}
		// The value is checked before the index, so m[5] = 1 raises TypeError and not IndexError.
		if (!TVNO_QPycbase::GetVector3(aValue, row))
		{
			PyErr_SetString(PyExc_TypeError, "Matrix33 rows can only be set to Vector3 values!");
			return -1;
		}
		if (anIndex < 0 || anIndex > 2)
		{
			PyErr_SetString(PyExc_IndexError, "There is only 3 rows in a Matrix33");
			return -1;
		}
		float* data = locMatrix33Cast(aSelf)->myData + anIndex * 3;
		data[0] = row.x;
		data[1] = row.y;
		data[2] = row.z;
		return 0;
	}

	// --- Methods --------------------------------------------------------------

	PyObject* locTransposeMethod(PyObject* aSelf, PyObject*) { return locMatrix33New(locMatrix33Get(aSelf).GetTranspose()); }

	PyObject* locScaleMethod(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* argument;
		QC_Vector3f scale;
		if (!PyArg_ParseTuple(anArgs, "O", &argument))
			return nullptr;
		if (!TVNO_QPycbase::GetVector3(argument, scale))
			return RaiseTypeError("Matrix33::Scale() only works with a Vector3");
		const QC_Matrix33 matrix = locMatrix33Get(aSelf);
		QC_Matrix33 result;
		// Each row is scaled by its own component, which equals the diagonal scale matrix times
		// this one. For row vectors the scale therefore acts before the matrix does. The object is
		// left as it is and a new matrix is returned.
		result.SetRow(0, matrix.GetRow(0) * scale.x);
		result.SetRow(1, matrix.GetRow(1) * scale.y);
		result.SetRow(2, matrix.GetRow(2) * scale.z);
		return locMatrix33New(result);
	}

	// (row0 . v, row1 . v, row2 . v): v times the transpose.
	PyObject* locInverseRotateMethod(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* argument;
		QC_Vector3f vector;
		if (!PyArg_ParseTuple(anArgs, "O", &argument))
			return nullptr;
		if (!TVNO_QPycbase::GetVector3(argument, vector))
			return RaiseTypeError("Matrix33::InverseRotate() only works with a Vector3");
		// Undoes v * M only when the rows are unit length and at right angles. With rows (0,1,0),
		// (-1,0,0), (0,0,1), v = (1,0,0) becomes (0,1,0), and the dot products turn that back into
		// (1,0,0).
		const QC_Matrix33 matrix = locMatrix33Get(aSelf);
		return TVNO_QPycbase::NewVector3(QC_Vector3f(matrix.GetRow(0).Dot(vector), matrix.GetRow(1).Dot(vector), matrix.GetRow(2).Dot(vector)));
	}

	// row2 = row0 x row1, row0 = row1 x row2, then every row to unit length.
	PyObject* locMakeOrthoMethod(PyObject* aSelf, PyObject*)
	{
		QC_Matrix33 matrix = locMatrix33Get(aSelf);
		// Row 2 has to come first, since it needs row 0 before that is replaced; row 1 keeps its
		// direction. Rows (1,1,0) and (0,2,0) give row 2 = (0,0,2) and row 0 = (4,0,0), and after
		// scaling the identity.
		matrix.SetRow(2, matrix.GetRow(0).Cross(matrix.GetRow(1)));
		matrix.SetRow(0, matrix.GetRow(1).Cross(matrix.GetRow(2)));
		for (s32 row = 0; row < 3; ++row)
		{
			const QC_Vector3f value = matrix.GetRow(row);
			// There is no fallback to the identity here as in locNormalizeRows. Rows 0 and 1 must
			// be non-zero and not parallel, or the lengths are 0.
			const float length = value.Length();
			matrix.SetRow(row, QC_Vector3f(value.x / length, value.y / length, value.z / length));
		}
		locMatrix33Set(aSelf, matrix);
		Py_RETURN_TRUE;
	}

	// Forward axis along the direction, right = up x direction; the identity
	// when the direction runs along up.
	PyObject* locMakeLookAtMethod(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* directionObject;
		PyObject* upObject = nullptr;
		if (!PyArg_ParseTuple(anArgs, "O|O", &directionObject, &upObject))
			return nullptr;
		QC_Vector3f direction;
		// Without a second argument y is up.
		QC_Vector3f up(0.0f, 1.0f, 0.0f);
		if (!TVNO_QPycbase::GetVector3(directionObject, direction))
			return RaiseTypeError("Matrix33::MakeLookAt() first argument needs to be a Vector3");
		if (upObject && !TVNO_QPycbase::GetVector3(upObject, up))
			return RaiseTypeError("Matrix33::MakeLookAt() second argument needs to be a Vector3");
		QC_Matrix33 matrix;
		// Row 1 is built from row 0, so the order matters. Direction (0,0,2) with the default up
		// gives (2,0,0), then (0,4,0), and the scaling turns the three rows into the identity.
		matrix.SetRow(0, up.Cross(direction));
		matrix.SetRow(1, direction.Cross(matrix.GetRow(0)));
		matrix.SetRow(2, direction);
		// Row 1 has the length of up times the squared length of the direction times the sine of
		// the angle between them. Short directions therefore reach the limit as well: length 0.05
		// at right angles to a unit up gives 0.0025, squared 0.00000625, and the result is the
		// identity.
		locNormalizeRows(matrix, 1);
		locMatrix33Set(aSelf, matrix);
		Py_RETURN_TRUE;
	}

	// Up axis along y, right = y x v, forward = right x y; the identity when
	// v runs along y.
	PyObject* locMakeYAlignedMethod(PyObject* aSelf, PyObject* anArgs)
	{
		PyObject* yObject;
		PyObject* otherObject;
		if (!PyArg_ParseTuple(anArgs, "OO", &yObject, &otherObject))
			return nullptr;
		QC_Vector3f y;
		QC_Vector3f other;
		if (!TVNO_QPycbase::GetVector3(yObject, y) || !TVNO_QPycbase::GetVector3(otherObject, other))
			return RaiseTypeError("Matrix33::MakeYAligned() arguments need to be Vector3s");
		QC_Matrix33 matrix;
		// The first argument keeps its direction and the second only chooses the turn around it.
		// With y = (0,1,0) and other = (0,1,1), row 0 is (1,0,0) and row 2 is (0,0,1): the part of
		// other along y drops out.
		matrix.SetRow(0, y.Cross(other));
		matrix.SetRow(1, y);
		matrix.SetRow(2, matrix.GetRow(0).Cross(y));
		// Row 2 is tested because it is the one derived from both inputs through two cross
		// products.
		locNormalizeRows(matrix, 2);
		locMatrix33Set(aSelf, matrix);
		Py_RETURN_TRUE;
	}

	// Det() the determinant, Det(r, c) the cofactor of element (r, c).
	PyObject* locDetMethod(PyObject* aSelf, PyObject* anArgs)
	{
		const QC_Matrix33 matrix = locMatrix33Get(aSelf);
		// Only an empty call means the determinant; a single argument fails in the parsing below
		// with a TypeError.
		if (PyTuple_GET_SIZE(anArgs) == 0)
			return PyFloat_FromDouble(locDeterminant(matrix));
		int row;
		int column;
		if (!PyArg_ParseTuple(anArgs, "ii", &row, &column))
			return nullptr;
		return PyFloat_FromDouble(locCofactor(matrix, row, column));
	}

	// The transposed matrix of cofactors.
	PyObject* locAdjMethod(PyObject* aSelf, PyObject*)
	{
		const QC_Matrix33 matrix = locMatrix33Get(aSelf);
		QC_Matrix33 result;
		// Passing column and row swapped does the transposing. The product with the matrix is the
		// determinant times the identity: diagonal 2, 3, 4 gives the adjoint diagonal 12, 8, 6 and
		// the determinant 24. Scaling the adjoint by 1/24 would be the inverse.
		for (s32 row = 0; row < 3; ++row)
			for (s32 column = 0; column < 3; ++column)
				result.m[row][column] = locCofactor(matrix, column, row);
		return locMatrix33New(result);
	}

	// Radians around y, taken from the forward row: (0,0,1) gives 0 and (1,0,0) gives about 1.57.
	// Only the ratio counts, so the row's length has no influence.
	float locHeading(const QC_Matrix33& aMatrix) { return std::atan2(aMatrix.m[2][0], aMatrix.m[2][2]); }
	// A forward row that points up gives a negative pitch. The clamp is needed because rounding
	// can push a unit row's component just past 1, where asin returns NaN. The angle is right only
	// for a row of unit length.
	float locPitch(const QC_Matrix33& aMatrix) { return -std::asin(std::clamp(aMatrix.m[2][1], -1.0f, 1.0f)); }
	float locBank(const QC_Matrix33& aMatrix) { return std::atan2(aMatrix.m[0][1], aMatrix.m[1][1]); }

	PyObject* locGetHeadingMethod(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(locHeading(locMatrix33Get(aSelf))); }
	PyObject* locGetPitchMethod(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(locPitch(locMatrix33Get(aSelf))); }
	PyObject* locGetBankMethod(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(locBank(locMatrix33Get(aSelf))); }

	// The angles are packed as x = heading, y = pitch and z = bank, all in radians and taken from
	// one copy of the matrix.
	PyObject* locToHPBMethod(PyObject* aSelf, PyObject*)
	{
		const QC_Matrix33 matrix = locMatrix33Get(aSelf);
		return TVNO_QPycbase::NewVector3(QC_Vector3f(locHeading(matrix), locPitch(matrix), locBank(matrix)));
	}

	PyMethodDef locMatrix33Methods[] = {
		{"Transpose", locTransposeMethod, METH_NOARGS, nullptr},
		{"Scale", locScaleMethod, METH_VARARGS, nullptr},
		{"InverseRotate", locInverseRotateMethod, METH_VARARGS, nullptr},
		{"MakeOrtho", locMakeOrthoMethod, METH_NOARGS, nullptr},
		{"MakeLookAt", locMakeLookAtMethod, METH_VARARGS, nullptr},
		{"MakeYAligned", locMakeYAlignedMethod, METH_VARARGS, nullptr},
		{"Det", locDetMethod, METH_VARARGS, nullptr},
		{"Adj", locAdjMethod, METH_NOARGS, nullptr},
		{"GetHeading", locGetHeadingMethod, METH_NOARGS, nullptr},
		{"GetPitch", locGetPitchMethod, METH_NOARGS, nullptr},
		{"GetBank", locGetBankMethod, METH_NOARGS, nullptr},
		{"ToHPB", locToHPBMethod, METH_NOARGS, nullptr},
		{nullptr, nullptr, 0, nullptr},
	};

	// --- Operators: the matrix is the left operand ----------------------------

	PyObject* locMatrix33AddOperator(PyObject* aLeft, PyObject* aRight)
	{
		// The interpreter also calls this slot when the matrix is only the right operand, so the
		// left one has to be checked. Raising here, instead of returning NotImplemented, ends the
		// search for another type's operator.
		if (!TVNO_QPycbase::IsMatrix33(aLeft))
			return RaiseTypeError("Matrix33 + first argument must be a Matrix33");
		if (!TVNO_QPycbase::IsMatrix33(aRight))
			return RaiseTypeError("Matrix33 + second argument must be a Matrix33");
		return locMatrix33New(locSum(locMatrix33Get(aLeft), locMatrix33Get(aRight)));
	}

	// The product A * B (A's rows times B) or A scaled; false when aRight is
	// neither a Matrix33 nor a float.
	bool locMultiply(PyObject* aLeft, PyObject* aRight, QC_Matrix33& aResultOut)
	{
		// Both operands are copied out first, so the same object may stand on both sides. With row
		// vectors v * (A * B) equals (v * A) * B: the left matrix acts first.
		if (TVNO_QPycbase::IsMatrix33(aRight))
			aResultOut = locMatrix33Get(aLeft) * locMatrix33Get(aRight);
		else if (IsFloat(aRight))
			aResultOut = locScaled(locMatrix33Get(aLeft), static_cast<float>(PyFloat_AS_DOUBLE(aRight)));
		else
			return false;
		return true;
	}

	PyObject* locMatrix33MultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		// A scalar on the left, as in 2.0 * m, ends here with a TypeError; scaling works only as m
		// * 2.0.
		if (!TVNO_QPycbase::IsMatrix33(aLeft))
			return RaiseTypeError("Matrix33 * first argument must be a Matrix33");
		QC_Matrix33 result;
		if (!locMultiply(aLeft, aRight, result))
			return RaiseTypeError("Matrix33 * second argument must be a Matrix33 or a scalar( float )");
		return locMatrix33New(result);
	}

	PyObject* locMatrix33InPlaceAddOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsMatrix33(aLeft))
			return RaiseTypeError("Matrix33 += first argument must be a Matrix33");
		if (!TVNO_QPycbase::IsMatrix33(aRight))
			return RaiseTypeError("Matrix33 += second argument must be a Matrix33");
		// Changes the object itself, so other names bound to the same matrix see the sum. Without
		// this slot += would fall back to the plain addition and bind the name to a new object.
		locMatrix33Set(aLeft, locSum(locMatrix33Get(aLeft), locMatrix33Get(aRight)));
		return ReturnSelf(aLeft);
	}

	PyObject* locMatrix33InPlaceMultiplyOperator(PyObject* aLeft, PyObject* aRight)
	{
		if (!TVNO_QPycbase::IsMatrix33(aLeft))
			return RaiseTypeError("Matrix33 *= first argument must be a Matrix33");
		QC_Matrix33 result;
		if (!locMultiply(aLeft, aRight, result))
			return RaiseTypeError("Matrix33 *= second argument must be a Matrix33 or a scalar( float )");
		// Stored only after the whole product is known, so m *= m reads the old values throughout,
		// and a refused operand leaves the matrix unchanged.
		locMatrix33Set(aLeft, result);
		return ReturnSelf(aLeft);
	}

	// Only sequence slots are filled, no mapping ones, so slices such as m[0:2] are refused. There
	// is no comparison slot either: == tests whether both are the same object, not whether the
	// elements are equal.
	PyType_Slot locMatrix33Slots[] = {
		{Py_tp_doc, const_cast<char*>("A wrapper for QC_Matrix33")},
		{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
		{Py_tp_init, reinterpret_cast<void*>(locMatrix33Init)},
		{Py_tp_dealloc, reinterpret_cast<void*>(Deallocate)},
		{Py_tp_repr, reinterpret_cast<void*>(locMatrix33Text)},
		{Py_tp_str, reinterpret_cast<void*>(locMatrix33Text)},
		{Py_tp_call, reinterpret_cast<void*>(locMatrix33Call)},
		{Py_tp_methods, locMatrix33Methods},
		{Py_sq_length, reinterpret_cast<void*>(locMatrix33Length)},
		{Py_sq_item, reinterpret_cast<void*>(locMatrix33Item)},
		{Py_sq_ass_item, reinterpret_cast<void*>(locMatrix33SetItem)},
		{Py_nb_add, reinterpret_cast<void*>(locMatrix33AddOperator)},
		{Py_nb_multiply, reinterpret_cast<void*>(locMatrix33MultiplyOperator)},
		{Py_nb_inplace_add, reinterpret_cast<void*>(locMatrix33InPlaceAddOperator)},
		{Py_nb_inplace_multiply, reinterpret_cast<void*>(locMatrix33InPlaceMultiplyOperator)},
		{0, nullptr},
	};

	// Py_TPFLAGS_BASETYPE lets scripts derive from Matrix33. Results made through NewMatrix33 are
	// still of the base type, even when the operand is of a derived one.
	PyType_Spec locMatrix33Spec = {
		"tvn.common.math.Matrix33",
		sizeof(TVNO_PyMatrix33),
		0,
		Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
		locMatrix33Slots,
	};
}

PyTypeObject* TVNO_QPycbaseObjects::CreateMatrix33Type()
{
	// Gives a new reference that the caller owns, or null with the exception pending.
	return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&locMatrix33Spec));
}

PyObject* TVNO_QPycbase::NewMatrix33(const QC_Matrix33& aValue)
{
	// The values are written straight into the new object, without a call of locMatrix33Init or
	// the building of an argument tuple.
	PyObject* matrix = Allocate(GetMatrix33Type(), "Matrix33");
	if (matrix)
		locMatrix33Set(matrix, aValue);
	return matrix;
}

bool TVNO_QPycbase::IsMatrix33(PyObject* aObject)
{
	return IsOfType(aObject, GetMatrix33Type());
}

bool TVNO_QPycbase::GetMatrix33(PyObject* aObject, QC_Matrix33& aValueOut)
{
	// On false aValueOut keeps what it held, so callers may preset a default.
	if (!IsMatrix33(aObject))
		return false;
	aValueOut = locMatrix33Get(aObject);
	return true;
}
