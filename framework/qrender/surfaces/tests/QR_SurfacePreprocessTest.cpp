/*
 * Checks the text stage that runs before passes are parsed: define lookup, @if conditionals, and
 * the $IF and $IFNOT filters for light types. The first three tests call the steps directly on
 * small line lists. The last one loads a whole surface through a test renderer and checks which
 * passes receive light variants. Global defines are shared by all surfaces, so the test that adds
 * them also removes them.
 */
#include "QR_Surface.h"
#include "QR_SurfacePreprocess.h"
#include "QR_SurfaceTestRender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// One lookup: the expression, the surface's own define text and the expected answer.
	struct PreprocessDefinedCase
	{
		const char* myExpression;
		const char* myDefineText;
		bool myExpected;
	};

	// Global defines of these cases: A and soft_shadows.
	const PreprocessDefinedCase PREPROCESS_DEFINED_CASES[] = {
		{"A", "", true},
		{"a", "", false}, // global names are case-sensitive
		{"B", "", false},
		{"B || A", "", true},
		{"A || B || C", "", true},
		{"B || C || A", "", false}, // only the first two operands count
		{"A && B", "", false},
		{"A && B", "x,b", true}, // surface define text ignores case
		{"A && B || C", "", false}, // read with "||": one operand only
		{"A||B", "", false}, // no blanks: one word
		{"SOFT_SHADOWS", "", false},
		{"SOFT_SHADOWS", "Soft_Shadows,X", true},
		{"X", " X", false}, // items are not trimmed
	};
}

TEST(QR_SurfacePreprocess, IsDefinedReadsGlobalAndSurfaceDefines)
{
	// Added once for all rows; the surface in the loop is new per row and brings only its own
	// define text.
	QR_Surface::AddGlobalDefine("A");
	QR_Surface::AddGlobalDefine("soft_shadows");
	for (const PreprocessDefinedCase& c : PREPROCESS_DEFINED_CASES)
	{
		SCOPED_TRACE(testing::Message() << "'" << c.myExpression << "' with '" << c.myDefineText << "'");
		QR_Surface surface;
		surface.myDefineText = c.myDefineText;
		EXPECT_EQ(surface.IsDefined(c.myExpression), c.myExpected);
	}
	EXPECT_TRUE(QR_Surface::RemoveGlobalDefine("A"));
	EXPECT_TRUE(QR_Surface::RemoveGlobalDefine("soft_shadows"));
	// The second removal answers false, which shows that the name was held once and is gone.
	EXPECT_FALSE(QR_Surface::RemoveGlobalDefine("A"));
}

TEST(QR_SurfacePreprocess, ConditionalsKeepOnePartAndResolveNestedOnesLater)
{
	QR_Surface surface;
	surface.myDefineText = "ON";
	std::vector<std::string> lines =
		QR_SurfaceTestLines("first\n@ifdef ON\nkept\n@ifndef ON\ndropped inner\n@else\nkept inner\n@endif\n@else\n"
							"dropped\n@ifdef ON\nnested in dropped\n@endif\n@endif\nlast\n");
	// The inner @ifndef stood at index 3 before the call and still does after it, so resolving one
	// conditional does not shift the lines behind it.
	EXPECT_EQ(QR_SurfaceResolveConditional(lines, &surface), 0);
	// The outer conditional is resolved; the inner one waits for the next call.
	EXPECT_EQ(lines[3], "@ifndef ON");
	ASSERT_TRUE(QR_SurfacePreprocess(lines, &surface));
	// ON is defined, so the inner @ifndef takes its @else part; the conditional inside the dropped
	// part leaves nothing behind.
	EXPECT_EQ(lines, (std::vector<std::string>{"first", "kept", "kept inner", "last"}));

	// Two openings share one @endif, so the outer conditional has no end and the whole step fails.
	std::vector<std::string> unterminated = QR_SurfaceTestLines("@ifdef ON\nkept\n@ifdef ON\n@endif\n");
	EXPECT_FALSE(QR_SurfacePreprocess(unterminated, &surface));
	std::vector<std::string> unknown = QR_SurfaceTestLines("@ifx ON\n@endif\n");
	EXPECT_EQ(QR_SurfaceResolveConditional(unknown, &surface), -1);
}

TEST(QR_SurfacePreprocess, LightTypeFilterGivesEachTypeItsLines)
{
	std::vector<std::string> lines = QR_SurfaceTestLines("NORMALPASS\n{\n$IF(PNT) SETCONSTANT[1] = COLOR\n"
														 "$IFNOT(DIR)\n{\nBLEND = ADD\nZWRITE = OFF\n}\n$IF PRJ\nZWRITE = ON\n}\n");
	u8 marks[QR_LIGHT_TYPES] = {0, 0, 0};
	s32 count = 0;
	QR_SurfaceFindLightTypes(lines, marks, count);
	EXPECT_EQ(count, 2); // PNT and DIR; "$IF PRJ" has no ")"
	// PRJ stands only in the malformed line, which does not count as a filter.
	EXPECT_EQ(marks[QR_LIGHT_PRJ], 0);

	struct
	{
		// The type is compared without regard to case, as "pnt" shows. The line after the
		// malformed "$IF PRJ" stays for all types, and the braces of the $IFNOT block vanish. An
		// empty type matches no filter, so $IF lines go and $IFNOT lines stay.
		const char* myType;
		std::vector<std::string> myExpected;
	} cases[] = {
		{"DIR", {"NORMALPASS", "{", "ZWRITE = ON", "}"}},
		{"pnt", {"NORMALPASS", "{", "SETCONSTANT[1] = COLOR", "BLEND = ADD", "ZWRITE = OFF", "ZWRITE = ON", "}"}},
		{"PRJ", {"NORMALPASS", "{", "BLEND = ADD", "ZWRITE = OFF", "ZWRITE = ON", "}"}},
		{"", {"NORMALPASS", "{", "BLEND = ADD", "ZWRITE = OFF", "ZWRITE = ON", "}"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myType);
		std::vector<std::string> filtered;
		QR_SurfaceFilterLightType(c.myType, lines, filtered);
		EXPECT_EQ(filtered, c.myExpected);
	}
}

TEST(QR_SurfacePreprocess, LightConfigsGiveVariantsFromTheFirstMarkedPassOn)
{
	QR_SurfaceTestRender render;
	std::vector<std::string> lines = QR_SurfaceTestLines(
		"CONFIG\n{\nLIGHTCONFIGS\n{\nX\n}\nFIRSTPASS\n{\nBLEND = ADD\n}\nNORMALPASS\n{\n$if(DIR) ZWRITE = OFF\n}\n"
		"LASTPASS\n{\n$if(PNT) ZWRITE = ON\n}\n}\n");
	QR_Surface surface;
	ASSERT_TRUE(QR_Surface::LoadLines(&surface, lines));
	// The normal pass is not in this list; it is reached through myNormalPass.
	ASSERT_EQ(surface.myPasses.size(), 2u);
	const QR_SurfacePass* first = surface.myPasses[0];
	// This pass stands before the first marked one, so it has no variants.
	EXPECT_EQ(first->myLightVariants[QR_LIGHT_DIR], nullptr);
	ASSERT_NE(surface.myNormalPass->myLightVariants[QR_LIGHT_DIR], nullptr);
	EXPECT_EQ(surface.myNormalPass->myLightVariants[QR_LIGHT_DIR]->myDepthWriteMode, 2);
	// The filtered statement reaches the variant alone; the base pass keeps 0.
	EXPECT_EQ(surface.myNormalPass->myDepthWriteMode, 0);
	const QR_SurfacePass* last = surface.myPasses[1];
	// This pass names PNT only, yet has a DIR variant too, because an earlier pass marked DIR. In
	// that variant the PNT line is dropped and the mode stays 0.
	ASSERT_NE(last->myLightVariants[QR_LIGHT_DIR], nullptr);
	ASSERT_NE(last->myLightVariants[QR_LIGHT_PNT], nullptr);
	EXPECT_EQ(last->myLightVariants[QR_LIGHT_PNT]->myDepthWriteMode, 1);
	EXPECT_EQ(last->myLightVariants[QR_LIGHT_DIR]->myDepthWriteMode, 0);
}
