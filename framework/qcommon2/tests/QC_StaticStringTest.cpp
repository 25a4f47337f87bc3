/*
 * Checks text kept in a fixed array whose template argument counts the terminator, for narrow and
 * for 16-bit characters. Each test edits a string and compares the whole result, mostly at the
 * point where the text no longer fits. Text that is too long is cut, not refused, and null is
 * passed as a source beside the empty text.
 */
#include "QC_StaticString.h"

#include <gtest/gtest.h>

#include <string>

TEST(QC_StaticString, StartsAllZeros)
{
	QC_StaticString<64> name;
	QC_StaticLocString<25> wide;
	// The object is read as raw bytes, so every byte of it has to be zero, not just the first
	// character.
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&name);
	for (size_t i = 0; i < sizeof(name); ++i)
		EXPECT_EQ(bytes[i], 0) << i;
	EXPECT_TRUE(wide.IsEmpty());
	EXPECT_EQ(wide.GetLength(), 0u);
}

TEST(QC_StaticString, AssignCutsAtCapacityMinusOne)
{
	struct Case
	{
		const char* mySource;
		std::string myExpected;
	};
	const Case cases[] = {
		{"abcdefghijklmnopqrst", "abcdefghijklmno"},
		{"abcdefghijklmno", "abcdefghijklmno"},
		{"short", "short"},
		{"", ""},
		{nullptr, ""},
	};
	for (const Case& c : cases)
	{
		QC_StaticString<16> name;
		// Older text goes in first, so the empty and null cases pass only if Assign really clears
		// it.
		name.Assign("previous");
		name.Assign(c.mySource);
		EXPECT_EQ(std::string(name), c.myExpected) << (c.mySource ? c.mySource : "null");
	}

	QC_StaticLocString<255> wide;
	std::u16string longText(300, u'w');
	wide.Assign(longText.c_str());
	EXPECT_EQ(wide.GetLength(), 254u);
	// With room for 255 units, 254 are text and the last index, 254, holds the terminator.
	EXPECT_EQ(wide.GetText()[254], 0);
}

TEST(QC_StaticString, AssignAcceptsItsOwnText)
{
	QC_StaticString<32> name;
	name.Assign("folder/file.tga");
	name.Assign(name.GetText());
	EXPECT_EQ(std::string(name), "folder/file.tga");
	// Source and target overlap here: the seven characters of "folder/" are skipped and the rest
	// moves to the front.
	name.Assign(name.GetText() + 7);
	EXPECT_EQ(std::string(name), "file.tga");
}

TEST(QC_StaticString, AssignNarrowWidensEachByteToItsOwnValue)
{
	QC_StaticLocString<128> wide;
	wide.AssignNarrow("caf\xE9 \x80");
	// Byte 0x80 becomes U+0080, not the euro sign of Windows-1252: no code page is applied.
	EXPECT_EQ(std::u16string(wide), u"caf\u00E9 \u0080");
	QC_StaticLocString<4> small;
	small.AssignNarrow("abcdef");
	EXPECT_EQ(std::u16string(small), u"abc");
	small.AssignNarrow(nullptr);
	EXPECT_TRUE(small.IsEmpty());
}

TEST(QC_StaticString, AppendCutsTheResult)
{
	QC_StaticString<8> text;
	text.Append("abc");
	text.Append("");
	text.Append(nullptr);
	EXPECT_EQ(std::string(text), "abc");
	// 3 + 7 characters make 10, of which 7 fit beside the terminator.
	text.Append("defghij");
	EXPECT_EQ(std::string(text), "abcdefg");
	text.Append("x");
	EXPECT_EQ(std::string(text), "abcdefg");

	QC_StaticString<260> path;
	path.Assign("maps/");
	// The source ends where the new text begins, so a copy that ran until it met a zero would
	// overwrite that zero and not stop.
	path.Append(path.GetText());
	EXPECT_EQ(std::string(path), "maps/maps/");

	QC_StaticLocString<128> wide;
	wide.Append(u"\u00E9");
	wide.Append(u"t\u00E9");
	EXPECT_EQ(std::u16string(wide), u"\u00E9t\u00E9");
}

TEST(QC_StaticString, FormatKeepsTheFirstCharactersThatFit)
{
	QC_StaticString<8> text;
	// The full output "abcdef-1234" has 11 characters; the first 7 stay.
	text.Format("%s-%d", "abcdef", 1234);
	EXPECT_EQ(std::string(text), "abcdef-");
	text.Format("%d", 42);
	EXPECT_EQ(std::string(text), "42");
	text.Format("<%s>", text.GetText());
	EXPECT_EQ(std::string(text), "<42>") << "its own text may be an argument";

	QC_StaticString<1024> large;
	std::string longText(2000, 'q');
	large.Format("%s", longText.c_str());
	EXPECT_EQ(large.GetLength(), 1023u);

	QC_StaticLocString<6> wide;
	// In the wide form %s takes 16-bit text and %S narrow text. Five units fit, so 12345 is cut
	// after its first digit.
	wide.Format(u"%s %S %d", u"\u00E9", "x", 12345);
	EXPECT_EQ(std::u16string(wide), u"\u00E9 x 1");
	QC_StaticLocString<512> row;
	row.Format(u"%-6s|%5.1f", u"Vex", 2.25);
	// 2.25 is an exact tie and rounds to the even digit, giving 2.2, padded to five places.
	EXPECT_EQ(std::u16string(row), u"Vex   |  2.2");
}

TEST(QC_StaticString, TrimLeftKeepsHighCharacters)
{
	QC_StaticLocString<32> wide;
	wide.Assign(u" \t\u00E9t\u00E9");
	wide.TrimLeft();
	EXPECT_EQ(std::u16string(wide), u"\u00E9t\u00E9");
	QC_StaticString<32> narrow;
	// Where char is signed, 0xE9 is negative, so a plain "not above 32" test would trim it as a
	// blank.
	narrow.Assign(" \xE9t\xE9");
	narrow.TrimLeft();
	EXPECT_EQ(std::string(narrow), "\xE9t\xE9");
	narrow.Assign("   ");
	narrow.TrimLeft();
	EXPECT_TRUE(narrow.IsEmpty());
}

TEST(QC_StaticString, ReplaceCountsEveryMatchAndCutsTheResult)
{
	QC_StaticLocString<256> label;
	label.Assign(u"Clan __CLANNAME__ says __MOTTO__");
	EXPECT_EQ(label.Replace(u"__CLANNAME__", u"Vex"), 1);
	EXPECT_EQ(label.Replace(u"__MOTTO__", u"hi"), 1);
	EXPECT_EQ(std::u16string(label), u"Clan Vex says hi");
	EXPECT_EQ(label.Replace(u"absent", u"x"), 0);
	EXPECT_EQ(label.Replace(u"", u"x"), 0);
	EXPECT_EQ(std::u16string(label), u"Clan Vex says hi");

	label.Assign(u"ab");
	std::u16string wideReplacement(200, u'r');
	// The first call leaves 200 + 1 = 201 units. The second would make 400 and is cut to 255, yet
	// still reports its match.
	EXPECT_EQ(label.Replace(u"a", wideReplacement.c_str()), 1);
	EXPECT_EQ(label.Replace(u"b", wideReplacement.c_str()), 1);
	EXPECT_EQ(label.GetLength(), 255u);
	EXPECT_EQ(std::u16string(label), std::u16string(255, u'r'));

	QC_StaticString<16> narrow;
	narrow.Assign("aaaa");
	// Matches do not overlap: after the first "aa" the search goes on at the third letter.
	EXPECT_EQ(narrow.Replace("aa", "b"), 2);
	EXPECT_EQ(std::string(narrow), "bb");
}

TEST(QC_StaticString, ClearEmptiesTheText)
{
	QC_StaticString<5> code;
	code.Assign("ABCD");
	code.Clear();
	EXPECT_TRUE(code.IsEmpty());
	QC_StaticLocString<16> wide;
	wide.Assign(u"x");
	wide.Clear();
	EXPECT_EQ(wide.GetLength(), 0u);
}
