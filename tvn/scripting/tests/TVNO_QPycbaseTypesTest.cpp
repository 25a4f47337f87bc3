// What scripts see of Vector3, Vector2 and Matrix33 beyond their arithmetic
// (which TVNO_QPycbaseReferenceTest checks against numpy): creation, text
// forms, items and row views, results that are the object itself, and the
// exceptions with their texts.
#include "ScriptTestInterpreter.h"

#include "QC_Matrix33.h"
#include "qrw_file.h"

namespace
{
	struct TypeTextCase
	{
		const char* myCode;       // script lines run first (may be empty)
		const char* myExpression; // its str() is compared
		const char* myText;
	};

	struct ErrorCase
	{
		const char* myCode;
		const char* myError; // "Type: message"
	};

	// Gives these tests their suite name and adds nothing to the fixture.
	class NumberTypes : public ScriptTest::Fixture
	{
	};
}

// Vectors print four decimals, but a matrix prints the whole part and the hundredths as two
// integers without padding: 1.25 gives "1.25", 1.0625 gives 1 and 6, so "1.6", and -2.5 gives
// "-2.-50". The second component of a Vector2 counts as Z, so adding Vector2(10, 20) to Vector3(1,
// 2, 3) leaves Y at 2.
TEST_F(NumberTypes, CreationTextItemsAndViewsGiveTheDocumentedResults)
{
	// m[1] is a view, not a copy: writing to its X or scaling it in place changes the matrix, and
	// the view keeps the matrix alive after del m. Matrix33(m) does copy. Scale sets the length,
	// so (3, 0, 4) of length 5 becomes (6, 0, 8) for 10. Normalize works in place and returns the
	// object, while GetNormalizedSafe returns a new one; a zero vector stays zero, and a Vector2
	// as short as 0.001 becomes zero.
	const TypeTextCase cases[] = {
		{"", "Vector3()", "( 0.0000, 0.0000, 0.0000 )"},
		{"", "Vector2()", "( 0.0000, 0.0000 )"},
		{"", "Vector3((1, 2.5, -3))", "( 1.0000, 2.5000, -3.0000 )"},
		{"", "Vector3(Vector3(4, 5, 6))", "( 4.0000, 5.0000, 6.0000 )"},
		{"", "Vector2((3, 4))", "( 3.0000, 4.0000 )"},
		{"", "Vector2(Vector2(1, -2))", "( 1.0000, -2.0000 )"},
		{"", "Vector2(3, 4).Z", "4.0"},
		{"", "Vector3(1, 2, 3) + Vector2(10, 20)", "( 11.0000, 2.0000, 23.0000 )"},
		{"", "Vector3(1, 2, 3) * 2.0", "( 2.0000, 4.0000, 6.0000 )"},
		{"v = Vector3(1, 2, 3)\nv[2] = 5.0", "v", "( 1.0000, 2.0000, 5.0000 )"},
		{"", "len(Vector3()), list(Vector3(1, 2, 3))", "(3, [1.0, 2.0, 3.0])"},
		{"v = Vector2(1, 1)\nv /= 2.0", "v", "( 0.5000, 0.5000 )"},
		{"", "Matrix33()", "( ( 0.0, 0.0, 0.0 ), ( 0.0, 0.0, 0.0 ), ( 0.0, 0.0, 0.0 ) )"},
		{"", "Matrix33(1, 2, 3, 4, 5, 6, 7, 8, 9)[1]", "( 4.0000, 5.0000, 6.0000 )"},
		{"", "Matrix33(*([1.25] * 9))", "( ( 1.25, 1.25, 1.25 ), ( 1.25, 1.25, 1.25 ), ( 1.25, 1.25, 1.25 ) )"},
		{"", "Matrix33(*([1.0625] * 9))", "( ( 1.6, 1.6, 1.6 ), ( 1.6, 1.6, 1.6 ), ( 1.6, 1.6, 1.6 ) )"},
		{"", "Matrix33(-2.5, 1e30, float('inf'), float('nan'), 0, 0, 0, 0, 0)",
			"( ( -2.-50, -2147483648.0, -2147483648.-2147483648 ), ( -2147483648.-2147483648, 0.0, 0.0 ), ( 0.0, 0.0, 0.0 ) )"},
		{"", "Matrix33(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9))(2, 0)", "7.0"},
		{"m = Matrix33(1, 2, 3, 4, 5, 6, 7, 8, 9)\nm[1].X = 7.0", "m(1, 0), m[1]", "(7.0, ( 7.0000, 5.0000, 6.0000 ))"},
		{"m = Matrix33(1, 2, 3, 4, 5, 6, 7, 8, 9)\nrow = m[2]\ndel m\nrow.Z = 1.5", "row", "( 7.0000, 8.0000, 1.5000 )"},
		{"m = Matrix33(1, 2, 3, 4, 5, 6, 7, 8, 9)\nm[0] = Vector3(-1, -2, -3)", "m(0, 2)", "-3.0"},
		{"m = Matrix33(1, 2, 3, 4, 5, 6, 7, 8, 9)\nn = Matrix33(m)\nn[0].X = 0.0", "m(0, 0)", "1.0"},
		{"i = GetRotationMatrix(Y_AXIS, 0)", "i.Det(), i.Det(0, 0), i.Det(7, 9)", "(1.0, 1.0, 1.0)"},
		{"i = GetRotationMatrix(Y_AXIS, 0)", "i", "( ( 1.0, 0.0, 0.0 ), ( 0.0, 1.0, 0.0 ), ( 0.0, 0.0, 1.0 ) )"},
		{"m = Matrix33()\nok = m.MakeLookAt(Vector3(0, 0, 1))", "ok, m", "(True, ( ( 1.0, 0.0, 0.0 ), ( 0.0, 1.0, 0.0 ), ( 0.0, 0.0, 1.0 ) ))"},
		{"m = Matrix33(*([2.0] * 9))\nm.MakeLookAt(Vector3(0, 3, 0))", "m", "( ( 1.0, 0.0, 0.0 ), ( 0.0, 1.0, 0.0 ), ( 0.0, 0.0, 1.0 ) )"},
		{"m = Matrix33()\nm.MakeYAligned(Vector3(0, 2, 0), Vector3(0, 1, 0))", "m", "( ( 1.0, 0.0, 0.0 ), ( 0.0, 1.0, 0.0 ), ( 0.0, 0.0, 1.0 ) )"},
		{"v = Vector3()\nw = v.GetNormalizedSafe()", "w, w is v", "(( 0.0000, 0.0000, 0.0000 ), False)"},
		{"v = Vector3()\nw = v.Normalize()", "v, w is v", "(( 0.0000, 0.0000, 0.0000 ), True)"},
		{"v = Vector2(0.001, 0.0)\nv.Normalize()", "v", "( 0.0000, 0.0000 )"},
		{"v = Vector3(3, 0, 4)", "v.Scale(10.0) is v, v", "(True, ( 6.0000, 0.0000, 8.0000 ))"},
		{"v = Vector3(1, 2, 3)\nw = v\nw += Vector3(1, 1, 1)", "w is v, v", "(True, ( 2.0000, 3.0000, 4.0000 ))"},
		{"m = Matrix33(1, 0, 0, 0, 1, 0, 0, 0, 1)\nrow = m[1]\nrow *= 3.0", "m(1, 1)", "3.0"},
		{"", "Vector3(1, 2, 3).Set(4, 5, 6), Vector2(1, 2).Set(3, 4)", "(True, True)"},
		{"class Place(Vector3):\n    pass\np = Place(1, 2, 3)", "p + Vector3(1, 1, 1), Vector3(1, 0, 0).Dot(p)", "(( 2.0000, 3.0000, 4.0000 ), 1.0)"},
		{"v = Vector3()\nv.X = 2\nv.Y = 3.5", "v", "( 2.0000, 3.5000, 0.0000 )"},
		{"", "Vector2(1, 0).LeftOf(Vector2(0, 1)), Vector2(1, 0).RightOf(Vector2(0, 1))", "(True, False)"},
		{"", "Matrix33.__doc__, Vector3.__doc__, Vector2.__doc__", "('A wrapper for QC_Matrix33', 'A wrapper for QC_Vector3f', 'A wrapper for QC_Vector2f')"},
	};
	for (const TypeTextCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.myCode) + " | " + c.myExpression);
		// Empty code runs without an error and gives "" as well. The namespace is shared by all
		// rows, so a row that needs v or m makes it anew.
		ASSERT_EQ(Run(c.myCode), "");
		// Rows with several values compare the text of a tuple, which uses the repr of its items,
		// so they also show that repr and str of these types agree.
		EXPECT_EQ(Text(c.myExpression), c.myText);
	}
}

// Operators are strict about scalars: 2.0 is accepted and the integer 2 is not, and the scalar has
// to stand on the right, so 2.0 * Vector3(1, 2, 3) is refused. Setting an item needs a float too,
// although the attribute X takes an integer.
TEST_F(NumberTypes, WrongOperandsRaiseTheDocumentedExceptions)
{
	// Which error comes first is part of what scripts see: v[3] = 'x' complains about the index,
	// but m[5] = 1.0 about the value. Failed constructors raise plain Exception, so a script that
	// catches TypeError does not catch them. Matrix33()(-1, 0) is refused because call arguments
	// do not count from the end.
	const ErrorCase cases[] = {
		{"Vector3(1, 2)", "Exception: Bad argument type(s) when creating a Vector3"},
		{"Vector3('a')", "Exception: Bad argument type(s) when creating a Vector3"},
		{"Vector3((1, 'b', 3))", "Exception: Bad argument type(s) when creating a Vector3"},
		{"Vector2(1, 2, 3)", "Exception: Bad argument type(s) when creating a Vector2"},
		{"Matrix33(1, 2, 3, 4, 5, 6)", "Exception: Bad argument type(s) when creating a Matrix33"},
		{"Matrix33(Vector3(), Vector3(), 5)", "Exception: Bad argument type(s) when creating a Matrix33"},
		{"Vector3()[3]", "IndexError: There is only 3 items in a Vector3"},
		{"v = Vector3()\nv[3] = 'x'", "IndexError: There is only 3 items in a Vector3"},
		{"v = Vector3()\nv[2] = 5", "TypeError: Vector3 items can only be set to float values!"},
		{"v = Vector3()\ndel v[1]", "TypeError: Vector3 items cannot be deleted!"},
		{"Vector3(1, 2, 3) * 2", "TypeError: You can only multiply a Vector3 with a scalar( float ) or a Matrix33."},
		{"2.0 * Vector3(1, 2, 3)", "TypeError: You can only multiply a Vector3 with a scalar( float ) or a Matrix33."},
		{"Vector3() - Vector2()", "TypeError: You can only subtract a Vector3 from a Vector3"},
		{"Vector3() / 2", "TypeError: You can only divide a Vector3 with a scalar( float )."},
		{"Vector3() + 1.0", "TypeError: You can only add a Vector3 or a Vector2 to a Vector3"},
		{"v = Vector3()\nv += 1.0", "TypeError: Vector3 += second argument must be a Vector2 or a Vector3"},
		{"v = Vector3()\nv *= Vector3()", "TypeError: A Vector3 can only be multiplied by a scalar( float )."},
		{"v = Vector3()\nv /= 1", "TypeError: A Vector3 can only be divided by a scalar( float )."},
		{"Vector3().Cross(Vector2())", "TypeError: The supplied argument wasn't a Vector3 but a tvn.common.math.Vector2."},
		{"Vector3().Dot((1, 2, 3))", "TypeError: The supplied argument wasn't a Vector3 but a tuple."},
		{"Vector2() + Vector3()", "TypeError: Only a Vector2 can be added to a Vector2!"},
		{"Vector2() - 1.0", "TypeError: Only a Vector2 can be subtracted from a Vector2!"},
		{"Vector2() * 2", "TypeError: You can only multiply a Vector2 with another Vector2 or a scalar!"},
		{"Vector2() / Vector3()", "TypeError: You can only divide a Vector2 with another Vector2 or a scalar!"},
		{"v = Vector2()\nv *= Vector2()", "TypeError: Function can only take a Vector2 object as first argument and float as second argument!"},
		{"Vector2().Dot(Vector3())", "TypeError: Dot can only be taken with another Vector2. Not a tvn.common.math.Vector3"},
		{"Vector2().LeftOf(1.0)", "TypeError: LeftOf camparision can only be made with another Vector2. Not a float"},
		{"Vector2().RightOf(None)", "TypeError: RightOf camparision can only be made with another Vector2. Not a NoneType"},
		{"Matrix33()[3]", "IndexError: There is only 3 rows in a Matrix33"},
		{"m = Matrix33()\nm[5] = 1.0", "TypeError: Matrix33 rows can only be set to Vector3 values!"},
		{"m = Matrix33()\nm[5] = Vector3()", "IndexError: There is only 3 rows in a Matrix33"},
		{"m = Matrix33()\ndel m[0]", "TypeError: Matrix33 rows cannot be deleted!"},
		{"Matrix33()(0, 3)", "IndexError: There is only 3 rows and 3 columns in a Matrix33"},
		{"Matrix33()(-1, 0)", "IndexError: There is only 3 rows and 3 columns in a Matrix33"},
		{"Matrix33() + Vector3()", "TypeError: Matrix33 + second argument must be a Matrix33"},
		{"Matrix33() * Vector3()", "TypeError: Matrix33 * second argument must be a Matrix33 or a scalar( float )"},
		{"2.0 * Matrix33()", "TypeError: Matrix33 * first argument must be a Matrix33"},
		{"m = Matrix33()\nm += 1.0", "TypeError: Matrix33 += second argument must be a Matrix33"},
		{"m = Matrix33()\nm *= 1", "TypeError: Matrix33 *= second argument must be a Matrix33 or a scalar( float )"},
		{"Matrix33().Scale(1.0)", "TypeError: Matrix33::Scale() only works with a Vector3"},
		{"Matrix33().InverseRotate(Vector2())", "TypeError: Matrix33::InverseRotate() only works with a Vector3"},
		{"Matrix33().MakeLookAt(Vector2())", "TypeError: Matrix33::MakeLookAt() first argument needs to be a Vector3"},
		{"Matrix33().MakeLookAt(Vector3(), 1)", "TypeError: Matrix33::MakeLookAt() second argument needs to be a Vector3"},
		{"Matrix33().MakeYAligned(Vector3(), 1)", "TypeError: Matrix33::MakeYAligned() arguments need to be Vector3s"},
	};
	for (const ErrorCase& c : cases)
	{
		SCOPED_TRACE(c.myCode);
		// Run gives "" when nothing is raised, so a row that is wrongly accepted fails here as
		// well.
		EXPECT_EQ(Run(c.myCode), c.myError);
	}
}

// Checks the C++ side of the types: the New functions return references the caller owns, and the
// Get functions fill their second argument and answer whether the object had the right type.
TEST_F(NumberTypes, SharedConstructorsHandOwnCopiesToScripts)
{
	QC_Matrix33 rotation = QC_Matrix33::ZRotation(0.5f);
	PyObject* vector = TVNO_QPycbase::NewVector3(QC_Vector3f(1.0f, 2.0f, 3.0f));
	PyObject* flat = TVNO_QPycbase::NewVector2(QC_Vector2f(4.0f, 5.0f));
	PyObject* matrix = TVNO_QPycbase::NewMatrix33(rotation);
	ASSERT_TRUE(vector && flat && matrix);
	// Changes the source after the object was made; had the object pointed to it, the matrix read
	// back would be the identity.
	rotation.SetIdentity();

	QC_Vector3f vectorValue;
	QC_Vector2f flatValue;
	QC_Matrix33 matrixValue;
	EXPECT_TRUE(TVNO_QPycbase::GetVector3(vector, vectorValue));
	EXPECT_TRUE(TVNO_QPycbase::GetVector2(flat, flatValue));
	EXPECT_TRUE(TVNO_QPycbase::GetMatrix33(matrix, matrixValue));
	EXPECT_EQ(vectorValue, QC_Vector3f(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(flatValue, QC_Vector2f(4.0f, 5.0f));
	// An exact comparison is fine here, as both matrices come from the same call with the same
	// angle.
	EXPECT_EQ(matrixValue, QC_Matrix33::ZRotation(0.5f));
	// A Vector2 is not taken for a Vector3, although scripts may add the two. A mismatch is only a
	// false result with no Python error set, so callers that want an exception have to raise it
	// themselves.
	EXPECT_FALSE(TVNO_QPycbase::GetVector3(flat, vectorValue));
	EXPECT_FALSE(TVNO_QPycbase::IsMatrix33(vector));
	EXPECT_FALSE(PyErr_Occurred());
	Py_DECREF(vector);
	Py_DECREF(flat);
	Py_DECREF(matrix);
}

// A plain TEST without the fixture, because it has to start and shut down the interpreter itself
// and measure while none is running.
TEST(NumberTypesReset, EachInterpreterHasItsOwnTypesAndAResetLeavesNothingBehind)
{
	// The totals before the first start, to which both cycles return.
	const qrw_totals start = qrw_gettotals();
	// The second cycle shows that the types can be made again after a reset. Both cycles are
	// compared with the same starting totals, so a loss in the first one is not hidden.
	for (int cycle = 0; cycle < 2; ++cycle)
	{
		SCOPED_TRACE(cycle);
		ScriptTest::Start();
		PyObject* globals = ScriptTest::NewNamespace();
		// The list keeps one object of each kind alive until the reset, including an instance of a
		// script subclass and a row view whose matrix nothing else refers to.
		EXPECT_EQ(ScriptTest::Run(globals,
					  "class Place(Vector3):\n"
					  "    pass\n"
					  "kept = [Vector3(1, 2, 3), Vector2(), Place(), Matrix33()[1], Matrix33(), Vector3() * Matrix33()]\n"),
			"");
		// A second start-up call keeps the running interpreter's types.
		ScriptTest::Start();
		// __import__ with a dotted name returns the topmost package, so the path goes on from tvn
		// through common.math. Had the second start made new types, the older Place object would
		// no longer be an instance of Vector3.
		EXPECT_EQ(ScriptTest::Text(globals, "isinstance(kept[2], __import__('tvn.common.math').common.math.Vector3)"), "True");
		// The namespace holds the list and the class. This reference has to go before Shutdown, or
		// the objects would outlive their interpreter.
		Py_DECREF(globals);
		TVNO_PythonC::Shutdown();
		// The type pointers are cleared as well, so nothing can use a type of the interpreter that
		// is gone.
		EXPECT_EQ(TVNO_QPycbase::GetVector3Type(), nullptr);
		EXPECT_EQ(TVNO_QPycbase::GetVector2Type(), nullptr);
		EXPECT_EQ(TVNO_QPycbase::GetMatrix33Type(), nullptr);
		const qrw_totals after = qrw_gettotals();
		// Bytes and blocks are both compared, since a block that was left behind and one that
		// changed size show up differently.
		EXPECT_EQ(after.myBytes, start.myBytes);
		EXPECT_EQ(after.myBlocks, start.myBlocks);
	}
}
