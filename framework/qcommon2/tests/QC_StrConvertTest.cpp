/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 and compares the result with tables of
 * expected units and bytes. Some calls fill a growing string, others a caller's buffer and return
 * the size of the whole output. Malformed input is never refused: it turns into U+FFFD in the
 * Unicode conversions and into '?' where Windows-1252 has no byte for a character.
 */
#include "QC_StrConvert.h"

#include "QC_Str.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::u16string FromUtf8(const std::string& aBytes)
	{
		QC_Str<char16_t> wide;
		QC_Utf8ToWide(wide, aBytes.data(), s32(aBytes.size()));
		// The result is read up to its first zero, so inputs with an embedded zero can't be tested
		// through these helpers.
		return wide.GetText();
	}

	std::string ToUtf8(const std::u16string& aUnits)
	{
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, aUnits.data(), s32(aUnits.size()));
		return narrow.GetText();
	}
}

TEST(QC_StrConvert, Utf8DecodesEveryLengthOfSequence)
{
	struct Case
	{
		std::string myBytes;
		std::u16string myUnits;
	};
	const Case cases[] = {
		{"A", u"A"},
		{"\xC3\xA9", u"\u00E9"},
		{"\xE2\x82\xAC", u"\u20AC"},
		{"\xEF\xBB\xBF" "x", u"\uFEFFx"},
		{"\xF0\x9F\x98\x80", u"\U0001F600"},
		{"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
		{"", u""},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(FromUtf8(c.myBytes), c.myUnits);
		// The same table runs backwards too, which works because all its entries are well formed.
		// The byte order mark is kept as U+FEFF in both directions.
		EXPECT_EQ(ToUtf8(c.myUnits), c.myBytes);
	}
}

TEST(QC_StrConvert, IllFormedUtf8BecomesOneReplacementPerMaximalPart)
{
	struct Case
	{
		const char* myName;
		std::string myBytes;
		std::u16string myUnits;
	};
	// A sequence that starts well but breaks off gives one U+FFFD, and the byte that broke it is
	// read afresh: E2 82 41 gives U+FFFD and 'A'. Where the second byte can't follow the lead, as
	// in ED A0 80, each byte gives its own. Literals are split so that a following 'A' or 'b'
	// isn't taken as a hex digit.
	const Case cases[] = {
		{"stray continuation", "a\x80" "b", u"a\uFFFDb"},
		{"cut at the end", "a\xC3", u"a\uFFFD"},
		{"cut three-byte sequence", "\xE2\x82" "A", u"\uFFFDA"},
		{"cut four-byte sequence", "\xF0\x9F\x98" "A", u"\uFFFDA"},
		{"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
		{"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
		{"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
		{"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
		{"invalid lead", "\xFF" "a", u"\uFFFDa"},
		{"lead then ASCII", "\xC3" "a", u"\uFFFDa"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(FromUtf8(c.myBytes), c.myUnits) << c.myName;
}

TEST(QC_StrConvert, UnpairedSurrogatesEncodeAsReplacement)
{
	struct Case
	{
		std::u16string myUnits;
		std::string myBytes;
	};
	// A low surrogate before a high one is no pair, so both are replaced; a letter after a lone
	// surrogate survives.
	const Case cases[] = {
		{std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
		{std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
		{std::u16string{char16_t(0xD800), u'A'}, "\xEF\xBF\xBD" "A"},
		{std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ToUtf8(c.myUnits), c.myBytes);
}

TEST(QC_StrConvert, RoundTripKeepsWellFormedText)
{
	std::u16string text = u"Vex \u00E9t\u00E9 \u20AC \u4E00 \U0001F600 [[A]] \uE100";
	EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(QC_StrConvert, BufferFormsCountTheWholeOutputAndWriteWholeCharacters)
{
	char bytes[4] = {'#', '#', '#', '#'};
	// The whole text needs 1 + 2 + 1 = 4 bytes. After 'a' one byte is left, too few for the next
	// character, and the 'b' behind it isn't moved up.
	EXPECT_EQ(QC_WideToUtf8(bytes, 2, u"a\u00E9b"), 4u);
	EXPECT_EQ(bytes[0], 'a');
	EXPECT_EQ(bytes[1], '#') << "half of a two-byte character is never written";
	EXPECT_EQ(QC_WideToUtf8(nullptr, 0, u"\U0001F600"), 4u);

	char16_t units[3] = {u'#', u'#', u'#'};
	EXPECT_EQ(QC_Utf8ToWide(units, 2, "ab\xC3\xA9"), 3u);
	// The third unit keeps its mark: the buffer form wrote two units and no terminator after them.
	EXPECT_EQ(std::u16string(units, 3), u"ab#");
	EXPECT_EQ(QC_Utf8ToWide(nullptr, 0, nullptr), 0u);

	QC_Str<char16_t> wide(u"old");
	QC_Utf8ToWide(wide, nullptr);
	EXPECT_TRUE(wide.IsEmpty());
	EXPECT_EQ(wide.GetCapacity(), 0u);
}

TEST(QC_StrConvert, Windows1252MapsOnlyTheC1RangeThroughTheTable)
{
	struct Case
	{
		char myByte;
		char16_t myUnit;
	};
	// 0x81 has no character in Windows-1252 and passes through as U+0081, while 0x80 becomes the
	// euro sign.
	const Case cases[] = {
		{'A', u'A'},
		{'\x80', u'\u20AC'},
		{'\x81', u'\u0081'},
		{'\x8A', u'\u0160'},
		{'\x9F', u'\u0178'},
		{'\xA0', u'\u00A0'},
		{'\xE9', u'\u00E9'},
		{'\xFF', u'\u00FF'},
	};
	for (const Case& c : cases)
		EXPECT_EQ(QC_AnsiToWideChar(c.myByte), c.myUnit) << int(u8(c.myByte));

	QC_Str<char16_t> wide;
	QC_AnsiToWide(wide, "\x80 caf\xE9 \x93ok\x94");
	EXPECT_EQ(std::u16string(wide.GetText()), u"\u20AC caf\u00E9 \u201Cok\u201D");

	QC_Str<char> narrow;
	QC_WideToAnsi(narrow, u"\u20AC caf\u00E9 \u201Cok\u201D \u0080\u4E00\u0081");
	// U+0080 turns into '?' because byte 0x80 already means the euro sign; U+0081 goes back to its
	// own byte.
	EXPECT_EQ(std::string(narrow.GetText()), "\x80 caf\xE9 \x93ok\x94 ??\x81");
	QC_WideToAnsi(narrow, u"");
	EXPECT_TRUE(narrow.IsEmpty());
}
