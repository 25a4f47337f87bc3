/*
 * Checks UTF-8 decoding on valid and malformed input, and the step from character counts to UTF-16
 * units.
 */
#include "QI_SdlText.h"

#include <gtest/gtest.h>

TEST(QI_SdlText, Utf8BecomesUtf16WithOneReplacementPerMalformedSequence)
{
	struct Case
	{
		const char* myWhat;
		const char* myUtf8;
		std::u16string myUtf16;
	};
	// A cut-off but valid beginning gives one U+FFFD, as with E2 82. In ED A0 80 the second byte
	// can't follow the first, so each byte is replaced separately.
	const Case cases[] = {
		{"empty", "", u""},
		{"ascii", "Az 09~", u"Az 09~"},
		{"two bytes", "\xC3\xA9", u"\u00E9"},
		{"three bytes", "\xE2\x82\xAC", u"\u20AC"},
		{"four bytes as a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
		{"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
		{"lone continuation", "a\x80" "b", u"a\uFFFDb"},
		{"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
		{"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
		{"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
		{"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
		{"invalid lead", "\xFF" "a", u"\uFFFDa"},
		{"truncated at the end", "a\xE2\x82", u"a\uFFFD"},
		{"truncated before ascii", "\xF0\x9F" "x", u"\uFFFDx"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(QI_SdlUtf8ToUtf16(c.myUtf8), c.myUtf16) << c.myWhat;
	EXPECT_EQ(QI_SdlUtf8ToUtf16(nullptr), u"");
}

TEST(QI_SdlText, ACharacterCursorCountsSurrogatePairsAsTwoUnits)
{
	const std::u16string text = u"a\U0001F600b";
	EXPECT_EQ(QI_SdlUtf16Units(text, 0), 0);
	EXPECT_EQ(QI_SdlUtf16Units(text, 1), 1);
	// The text has three characters in four units: a and the emoji take 1 + 2 = 3. Counts past the
	// end stop at 4.
	EXPECT_EQ(QI_SdlUtf16Units(text, 2), 3);
	EXPECT_EQ(QI_SdlUtf16Units(text, 3), 4);
	EXPECT_EQ(QI_SdlUtf16Units(text, 9), 4);
}
