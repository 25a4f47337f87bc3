// The functions of tvn.common (and base) and tvn.common.math: their results,
// their log lines and their failures.
#include "LogCapture.h"
#include "ScriptTestInterpreter.h"

namespace
{
	struct TextCase
	{
		const char* myExpression;
		const char* myText;
	};

	// Adds nothing to the fixture; it gives these tests a suite name of their own.
	class CommonModule : public ScriptTest::Fixture
	{
	};
}

// Angles go the short way round. 0.1 and 6.2 are 6.1 apart, so AngleDiff gives 2 * PI - 6.1 =
// 0.183. MoveToAngle from 6.0 to 0.2 steps up to 6.1, and from 1.0 to 1.05 it stops at the target
// instead of overshooting. CropAngle shifts by one turn at most: 20.0 becomes 13.7168, still above
// 2 * PI.
TEST_F(CommonModule, FunctionsGiveTheDocumentedResults)
{
	// LinearPosition2D measures in X and Z: (3, 4) is 5 away, within 10, and comes back unchanged
	// with its own Y. (30, 40) is 50 away and is pulled in to (6, 8), with Y taken from the second
	// vector. StringToInt matches Adler-32: 'a' is 97, both sums are 98, and 98 * 65536 + 98 =
	// 6422626.
	const TextCase cases[] = {
		{"round(AngleDiff(0.1, 6.2), 3)", "0.183"},
		{"round(AngleDiff(6.2, 0.1), 3)", "0.183"},
		{"tuple(round(x, 4) for x in MoveToAngle(6.0, 0.2, 0.1))", "(6.1, 0.2, 0.1)"},
		{"tuple(round(x, 4) for x in MoveToAngle(1.0, 1.05, 0.1))", "(1.05, 1.05, 0.1)"},
		{"round(CropAngle(-0.5), 4), round(CropAngle(20.0), 4), CropAngle(1.0)", "(5.7832, 13.7168, 1.0)"},
		{"LinearPosition2D(Vector3(3, 9, 4), Vector3(0, 1, 0), 10.0)", "( 3.0000, 9.0000, 4.0000 )"},
		{"LinearPosition2D(Vector3(30, 9, 40), Vector3(0, 1, 0), 10.0)", "( 6.0000, 1.0000, 8.0000 )"},
		{"round(VectorToAngle(Vector2(1, 0)), 6), round(VectorToAngle(1.0, 0.0), 6)", "(1.570796, 1.570796)"},
		{"round(VectorToAngle(Vector3(0, 5, -2)), 6)", "3.141593"},
		{"round(atan2(1.0, 1.0), 6), round(asin(1.0), 6)", "(0.785398, 1.570796)"},
		{"PI, X_AXIS, Y_AXIS, Z_AXIS", "(3.1415927410125732, 0, 1, 2)"},
		{"GetHeadingXZ(Vector3(1, 0, 1), Vector3(1, 7, 6))", "0.0"},
		{"round(GetHeadingXZ(Vector3(1, 0, 1), Vector3(4, -2, 1)), 6)", "1.570796"},
		{"GetHeadingXZ(Vector3(1, 2, 3), Vector3(1, 2, 3))", "0.0"},
		{"GetY(10.0, 20.0), GetY(1, 2, 1, 1)", "(0.0, 0.0)"},
		{"0.0 <= Random() < 1.0", "True"},
		{"type(GetCurrentTime(1, 2)), type(GetRealElapsedTime())", "(<class 'float'>, <class 'float'>)"},
		{"StartProfiling('x'), StopProfiling()", "(True, True)"},
		{"StringToInt('a'), StringToInt('a') == StringToInt('a')", "(6422626, True)"},
		{"base.StringToInt('EVENT_OK') == StringToInt('EVENT_OK')", "True"},
		{"tvn.common.math.Vector3 is Vector3, tvn.common.math.PI is PI", "(True, True)"},
		{"base.__doc__ == tvn.common.__doc__", "True"},
	};
	// Needed for the rows that spell out base or tvn.common.math; the other names are already in
	// the namespace.
	ASSERT_EQ(Run("import base, tvn.common.math"), "");
	for (const TextCase& c : cases)
	{
		SCOPED_TRACE(c.myExpression);
		EXPECT_EQ(Text(c.myExpression), c.myText);
	}
}

TEST_F(CommonModule, MathFunctionsRefuseWhatTheyCannotUse)
{
	// An axis of the right type but outside 0 to 2 is a ValueError, a wrong type is a TypeError. A
	// tuple of three numbers does not pass for a Vector3.
	const TextCase cases[] = {
		{"GetRotationMatrix(3, 1.0)", "ValueError: Bogus axis parameter. Please use the X_AXIS, Y_AXIS or Z_AXIS povided in tvn.common.math"},
		{"LinearPosition2D(Vector3(), (1, 2, 3), 1.0)", "TypeError: LinearPosition2D needs 2 Vector3 objects as arguments"},
		{"PolarAnglesFromVector(Vector2())", "TypeError: Argument should be a Vector3"},
		{"VectorFromPolarAngles(1.0)", "TypeError: Argument should be a Vector3"},
		{"VectorToAngle('north')", "TypeError: Argument should be a Vector3"},
	};
	for (const TextCase& c : cases)
	{
		SCOPED_TRACE(c.myExpression);
		EXPECT_EQ(Text(c.myExpression), c.myText);
	}
}

TEST_F(CommonModule, PrintedTextReachesTheLogFramedBySeparators)
{
	// Made after the fixture has started the interpreter, so the exact count below covers this
	// script alone. The flush adds no line to it.
	LogCapture log;
	ASSERT_EQ(Run("import sys, tvn.common\nprint('hi')\nsys.stdout.flush()\nconsole = sys.stdout is tvn.common and sys.stderr is tvn.common"), "");
	EXPECT_EQ(Text("console"), "True");
	const std::string separator = "Python stderr: //////////////////////////////";
	ASSERT_EQ(log.Lines().size(), 6u) << log.Joined();
	EXPECT_EQ(log.CountEndingWith(separator), 4);
	EXPECT_EQ(log.CountEndingWith("Python stderr: hi"), 1);
	EXPECT_TRUE(log.Lines()[0].ends_with(separator));
	EXPECT_TRUE(log.Lines()[1].ends_with("Python stderr: hi"));
	EXPECT_TRUE(log.Lines()[2].ends_with(separator));
}

TEST_F(CommonModule, LoggingFunctionsLogTextAndSkipWhatIsNoText)
{
	LogCapture log;
	// The result is 1 whether or not something was logged, so a script cannot tell a skipped value
	// from its return.
	EXPECT_EQ(Text("DebugMessage('ready'), DebugMessage(5), write(None)"), "(1, 1, 1)");
	ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
	EXPECT_TRUE(log.Lines()[0].ends_with("Python debug: ready"));
}

TEST_F(CommonModule, BadArgumentsOfStringToIntAndGetHeadingXZAreLoggedAndGiveZero)
{
	LogCapture log;
	// These two do not raise as the math functions above do: the script goes on with 0 and the log
	// line is the one trace of the mistake.
	EXPECT_EQ(Text("StringToInt(5), GetHeadingXZ((0, 0, 0), Vector3(1, 0, 0))"), "(0, 0.0)");
	EXPECT_EQ(log.CountEndingWith("Python error: base.StringToInt() called with erroneous arguments."), 1) << log.Joined();
	EXPECT_EQ(log.CountEndingWith("Python error: base.GetHeadingXZ() called with erroneous arguments."), 1) << log.Joined();
}
