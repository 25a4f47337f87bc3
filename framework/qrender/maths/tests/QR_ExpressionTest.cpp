// The expression language: values of every operation over a table of texts,
// branch and loop effects on the registers, typed variables, and the texts
// the parser refuses.
#include "LogCapture.h"
#include "QC_Random.h"
#include "QR_Expression.h"
#include "QR_RecordingRender.h"
#include "QR_Render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Binds expression names to the fixture's own members by address, so an assignment in an
	// expression shows directly in a member. GoogleTest builds a new fixture for each test, so
	// values and registers do not carry over from one test to the next.
	class QR_ExpressionTest : public ::testing::Test
	{
	protected:
		QR_ExpressionTest()
		{
			myContext.AddVariable("TIME", &myTime);
			myContext.AddVariable("ETIME", &myElapsed);
			myContext.AddVariable("Flags", &myByte, QR_EXP_VAR_BYTE);
			myContext.AddVariable("Count", &myInt, QR_EXP_VAR_INT);
			myContext.AddVariable("Precise", &myDouble, QR_EXP_VAR_DOUBLE);
		}

		// Parses aText (a copy), evaluates it once and deletes the tree.
		float ExpEvaluate(const char* aText)
		{
			// Parse takes writable text and answers a pointer into it, so the literal is copied
			// first.
			std::string text(aText);
			QR_ExpFunc* tree = nullptr;
			const char* end = myContext.Parse(text.data(), tree);
			EXPECT_NE(end, nullptr) << aText;
			EXPECT_NE(tree, nullptr) << aText;
			// EXPECT records a failure and goes on, so a null tree still has to be caught. The
			// value returned matches no expected result in the tables.
			if (!tree)
				return -12345.0f;
			const float value = tree->Evaluate();
			delete tree;
			return value;
		}

		QR_ExpContext myContext;
		float myTime = 12.0f;
		float myElapsed = 0.25f;
		u8 myByte = 0;
		s32 myInt = 0;
		double myDouble = 0.0;
	};

	struct ExpValueCase
	{
		const char* myText;
		float myValue;
	};

	// Some results are easy to misread. ROUND cuts towards zero, so -2.7 gives -2. The
	// conditionals answer their test as 1 or 0, not the value of the branch: IF(1,ST0(5)) gives 1
	// although the branch assigns 5.
	const ExpValueCase ourExpValueCases[] = {
		{"SIN(0)", 0.0f},
		{"COS(0)", 1.0f},
		{"TAN(0)", 0.0f},
		{"ATAN(1)", 0.785398163f},
		{"SQR(-3)", 9.0f},
		{"SQRT(16)", 4.0f},
		{"ROUND(-2.7)", -2.0f},
		{"ROUND(2.7)", 2.0f},
		{"ABS(-4.5)", 4.5f},
		{"ABS(4.5)", 4.5f},
		{"MIN(1,2)", 1.0f},
		{"MIN(3,2)", 2.0f},
		{"MAX(1,2)", 2.0f},
		{"MAX(3,2)", 3.0f},
		{"LIMIT(5,0,1)", 1.0f},
		{"LIMIT(-5,0,1)", 0.0f},
		{"LIMIT(0.5,0,1)", 0.5f},
		// A lower bound above the upper: the lower below it, else the upper.
		{"LIMIT(1,2,0)", 2.0f},
		{"LIMIT(3,2,0)", 0.0f},
		{"ADD(1.5,2)", 3.5f},
		{"SUB(1.5,2)", -0.5f},
		{"MUL(1.5,2)", 3.0f},
		{"DIV(3,2)", 1.5f},
		{"NEG(2)", -2.0f},
		{"IF(1,ST0(5))", 1.0f},
		{"IF(0,ST0(5))", 0.0f},
		{"IFEQUAL(2,2,ST0(5))", 1.0f},
		{"IFNOTEQUAL(2,2,ST0(5))", 0.0f},
		{"IFBELOW(1,2,ST0(5))", 1.0f},
		{"IFABOVE(1,2,ST0(5))", 0.0f},
		{"DO(3,ST0(1))", 0.0f},
		{"NULL(1,2,3)", 0.0f},
		{"NULL()", 0.0f},
		{"GETY", 0.0f},
		{"TIME", 12.0f},
		{"time", 12.0f},
		{"ADD(TIME,ETIME)", 12.25f},
		{"add(  1 ,2 )", 3.0f},
		{"ST7(ADD(st7,ETIME))", 0.25f},
		{"MUL(ADD(1,2),SUB(10,4))", 18.0f},
		{"-1.5e1", -15.0f},
	};

	TEST_F(QR_ExpressionTest, OperationsGiveTheirValues)
	{
		for (const ExpValueCase& entry : ourExpValueCases)
		{
			// Registers outlive an expression, so each case starts from zero. The ST7 case depends
			// on it: 0 + 0.25 gives 0.25.
			for (float& value : myContext.myRegisters)
				value = 0.0f;
			EXPECT_FLOAT_EQ(ExpEvaluate(entry.myText), entry.myValue) << entry.myText;
		}
	}

	// Which branch ran shows in the registers: ST1 = then, ST2 = else.
	struct ExpEffectCase
	{
		const char* myText;
		float myFirst;
		float mySecond;
	};

	// The WHILE case uses IFBELOW for its answer alone, with NULL() as an empty branch: ST1 counts
	// from 0 to 5, where the test gives 0. In the first order case ST1 becomes 2 before 2 * 3 goes
	// to ST2; the other order would leave 0 there.
	const ExpEffectCase ourExpEffectCases[] = {
		{"IF(1,ST1(1),ST2(1))", 1.0f, 0.0f},
		{"IF(0,ST1(1),ST2(1))", 0.0f, 1.0f},
		{"IF(0,ST1(1))", 0.0f, 0.0f},
		{"IFEQUAL(3,3,ST1(1),ST2(1))", 1.0f, 0.0f},
		{"IFEQUAL(3,4,ST1(1),ST2(1))", 0.0f, 1.0f},
		{"IFNOTEQUAL(3,4,ST1(1),ST2(1))", 1.0f, 0.0f},
		{"IFBELOW(4,3,ST1(1),ST2(1))", 0.0f, 1.0f},
		{"IFABOVE(TIME,10,ST1(1),ST2(1))", 1.0f, 0.0f},
		{"IFABOVE(TIME,20,ST1(1))", 0.0f, 0.0f},
		// A count is truncated: 2.9 runs twice, -1 never.
		{"DO(2.9,ST1(ADD(ST1,1)))", 2.0f, 0.0f},
		{"DO(-1,ST1(ADD(ST1,1)))", 0.0f, 0.0f},
		{"WHILE(IFBELOW(ST1,5,NULL()),ST1(ADD(ST1,1)))", 5.0f, 0.0f},
		// Arguments run first to last.
		{"ADD(ST1(2),ST2(MUL(ST1,3)))", 2.0f, 6.0f},
		{"NULL(ST1(1),ST2(ADD(ST1,1)))", 1.0f, 2.0f},
	};

	TEST_F(QR_ExpressionTest, BranchesAndLoopsRunOnlyWhereTheirTestSays)
	{
		for (const ExpEffectCase& entry : ourExpEffectCases)
		{
			for (float& value : myContext.myRegisters)
				value = 0.0f;
			// The result is ignored, as only the registers tell which branch ran.
			ExpEvaluate(entry.myText);
			EXPECT_EQ(myContext.myRegisters[1], entry.myFirst) << entry.myText;
			EXPECT_EQ(myContext.myRegisters[2], entry.mySecond) << entry.myText;
		}
	}

	TEST_F(QR_ExpressionTest, AssignmentStoresInTheVariablesType)
	{
		// An assignment answers the value it was given, not the one stored. Reading the variable
		// back gives the stored 44, and the three spellings of the name show that case is ignored.
		EXPECT_FLOAT_EQ(ExpEvaluate("FLAGS(300.7)"), 300.7f);
		EXPECT_EQ(myByte, 44); // 300 & 0xFF
		EXPECT_FLOAT_EQ(ExpEvaluate("flags"), 44.0f);
		ExpEvaluate("Count(-7.9)");
		EXPECT_EQ(myInt, -7);
		ExpEvaluate("Precise(0.1)");
		// The constant passes through a float before it is widened, so the expected value is
		// double(0.1f) and not 0.1.
		EXPECT_EQ(myDouble, double(0.1f));
		ExpEvaluate("TIME(ADD(TIME,1))");
		EXPECT_EQ(myTime, 13.0f);
		// A value outside the int range stores the x86 conversion's 0x80000000.
		ExpEvaluate("Count(1e20)");
		EXPECT_EQ(myInt, s32(0x80000000u));
	}

	TEST_F(QR_ExpressionTest, RandomStaysBetweenItsBoundsAndUsesTheEngineSequence)
	{
		QC_SeedRand(7);
		const float first = ExpEvaluate("RND(10,20)");
		// The same seed again makes this draw repeat the one RND took, so the formula below can be
		// checked against it: lower bound plus draw times range times scale.
		QC_SeedRand(7);
		const s32 draw = QC_Rand15();
		EXPECT_FLOAT_EQ(first, 10.0f + float(draw) * 10.0f * 3.0518509e-5f);
		for (s32 i = 0; i < 100; ++i)
		{
			const float value = ExpEvaluate("RND(-1,1)");
			EXPECT_GE(value, -1.0f);
			EXPECT_LE(value, 1.0f);
		}
	}

	TEST_F(QR_ExpressionTest, ParseAnswersThePositionAfterTheExpression)
	{
		std::string text = "ADD(1,2) rest";
		QR_ExpFunc* tree = nullptr;
		const char* end = myContext.Parse(text.data(), tree);
		ASSERT_NE(tree, nullptr);
		EXPECT_EQ(std::string(end), " rest");
		delete tree;

		// An object reference makes no node.
		std::string object = "OBJECTTurret.Angle";
		// The pointer still holds the deleted tree's address, so a null afterwards shows that
		// Parse resets it. A null tree with a non-null end is a success without a node; an error
		// answers null for both.
		end = myContext.Parse(object.data(), tree);
		EXPECT_EQ(tree, nullptr);
		ASSERT_NE(end, nullptr);
		EXPECT_EQ(*end, '\0');

		// The end of the text closes an open argument list.
		std::string open = "ADD(1,2";
		end = myContext.Parse(open.data(), tree);
		ASSERT_NE(tree, nullptr);
		EXPECT_EQ(tree->Evaluate(), 3.0f);
		delete tree;
	}

	TEST_F(QR_ExpressionTest, MalformedTextsAreParseErrors)
	{
		std::string tooMany = "NULL(";
		// 256 arguments, one more than the longest list accepted below.
		for (s32 i = 0; i < 256; ++i)
			tooMany += i == 0 ? "1" : ",1";
		tooMany += ")";
		std::string deep;
		// One level more than ourMaxDepth. The unclosed parentheses are not what is refused, since
		// the end of the text closes open lists.
		for (s32 i = 0; i <= QR_ExpContext::ourMaxDepth; ++i)
			deep += "NEG(";
		deep += "1";

		// "ADD (1,2)" fails for the space before the parenthesis; spaces inside the list are
		// accepted in the value table.
		const std::vector<std::string> texts = {
			"ST100", "ST100(1)", "st999999999999", "SIN()", "SIN", "ADD(1)", "RND(1)", "LIMIT(1,2)", "IF(1)",
			"IFEQUAL(1,2)", "DO(3)", "WHILE(1)", "UNKNOWN", "ADD(1,NOPE)", "", "ADD (1,2)", "ADD(SIN(1)X,2)",
			tooMany, deep,
		};
		LogCapture log;
		for (const std::string& entry : texts)
		{
			std::string text = entry;
			// Starts as some non-null address, never followed, so that the null check proves Parse
			// wrote to it even on failure.
			QR_ExpFunc* tree = reinterpret_cast<QR_ExpFunc*>(&log);
			EXPECT_EQ(myContext.Parse(text.data(), tree), nullptr) << entry;
			EXPECT_EQ(tree, nullptr) << entry;
		}
		EXPECT_GE(log.Lines().size(), texts.size());

		// 255 arguments are still taken.
		std::string most = "NULL(";
		// Each argument adds 1 to ST1, so a final 255 shows that every one was both parsed and
		// run.
		for (s32 i = 0; i < 255; ++i)
			most += i == 0 ? "ST1(ADD(ST1,1))" : ",ST1(ADD(ST1,1))";
		most += ")";
		myContext.myRegisters[1] = 0.0f;
		ExpEvaluate(most.c_str());
		EXPECT_EQ(myContext.myRegisters[1], 255.0f);
	}

	TEST_F(QR_ExpressionTest, LoopsStopAtTheirCap)
	{
		LogCapture log;
		myContext.myRegisters[3] = 0.0f;
		// The test is constantly true, so only the cap can end the loop; ST3 counts the passes.
		// Exactly one log line is expected, not one per pass.
		ExpEvaluate("WHILE(1,ST3(ADD(ST3,1)))");
		EXPECT_EQ(myContext.myRegisters[3], float(QR_ExpFunc::ourMaxLoopCount));
		ASSERT_EQ(log.Lines().size(), 1u);
		EXPECT_NE(log.Lines()[0].find("WHILE stopped"), std::string::npos);

		myContext.myRegisters[3] = 0.0f;
		// A count far beyond the integer range has to end at the same cap.
		ExpEvaluate("DO(1e30,ST3(ADD(ST3,1)))");
		EXPECT_EQ(myContext.myRegisters[3], float(QR_ExpFunc::ourMaxLoopCount));
	}

	TEST(QR_ExpContextLifetime, DestroyingTheRendererDestroysTheSharedContext)
	{
		QR_ExpContext* context = QR_ExpContext::Create();
		ASSERT_NE(context, nullptr);
		EXPECT_EQ(QR_ExpContext::Create(), context);
		EXPECT_EQ(QR_ExpContext::Get(), context);
		// DestroyRenderer needs a renderer to destroy. The shared context goes with it, so the
		// local pointer must not be used after the call, and the hook has to be cleared as well.
		QR_Render::ourRenderer = new QR_RecordingRender;
		QR_Render::DestroyRenderer();
		EXPECT_EQ(QR_ExpContext::Get(), nullptr);
		EXPECT_EQ(QR_Render::ourDestroyedHook, nullptr);
	}
}
