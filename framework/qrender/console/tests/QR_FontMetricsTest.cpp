#include "QR_FontMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// "a" 5, "b" 7, tab 9, "-" 4 wide, no blank or "c" glyph; extra spacing 2;
	// glyph height 12.
	void MetricsSmallFont(QR_FontMetrics& aFont, bool aDashFlag)
	{
		aFont.myGlyphs[u8('a')].myWidth = 5;
		aFont.myGlyphs[u8('b')].myWidth = 7;
		aFont.myGlyphs[u8('\t')].myWidth = 9;
		aFont.myGlyphs[u8('-')].myWidth = aDashFlag ? 4 : -1;
		aFont.myExtraSpacing = 2;
		aFont.myGlyphHeight = 12;
	}

	struct MetricsCase
	{
		const char* myText;
		bool myDashFlag;
		s32 myWidth;
		s32 myLimit;
		s32 myFitCount;
	};
}

TEST(QR_FontMetrics, TextWidthAndFitCountSumTheAdvancesOfEveryByte)
{
	const MetricsCase cases[] = {
		{"", true, 0, 0, 0},
		{"", true, 0, 100, 0},
		// 7 + 9 + 7 = 23: the limit of the whole width fits it whole.
		{"aba", true, 23, 23, 3},
		{"aba", true, 23, 22, 2},
		// Below the first byte's advance nothing fits.
		{"aba", true, 23, 6, 0},
		// A blank adds the "-" glyph's width without the extra spacing.
		{"a a", true, 7 + 4 + 7, 11, 2},
		// Without a "-" glyph a blank adds a quarter of the glyph height.
		{"a a", false, 7 + 3 + 7, 10, 2},
		// Bytes without a glyph add nothing, not even the extra spacing.
		{"acca", true, 14, 7, 3},
		{"\xff", true, 0, 0, 1},
		// A tab is a byte like any other: its own glyph's advance.
		{"a\tb", true, 7 + 11 + 9, 17, 1},
	};
	for (const MetricsCase& testCase : cases)
	{
		SCOPED_TRACE(std::string("\"") + testCase.myText + "\" limit " + std::to_string(testCase.myLimit));
		QR_FontMetrics font;
		MetricsSmallFont(font, testCase.myDashFlag);
		EXPECT_EQ(font.GetTextWidth(testCase.myText), testCase.myWidth);
		EXPECT_EQ(font.GetFitCount(testCase.myText, testCase.myLimit), testCase.myFitCount);
	}
}
