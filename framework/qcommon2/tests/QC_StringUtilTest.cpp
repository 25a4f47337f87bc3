/*
 * Feeds plain C strings to a set of free functions for trimming, comparing, matching, splitting
 * and formatting, mostly from tables of inputs and expected results. Several functions edit the
 * caller's buffer in place, so those tests copy the literal into an array first. Null mostly
 * counts as an empty text. Case rules for narrow text cover ASCII alone, so bytes from 0x80 up
 * compare as they are.
 */
#include "QC_StringUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
	// The shape of QC_GrowingArray<char*> that QC_SplitString uses; refuses
	// to grow beyond myLimit parts.
	struct PartList
	{
		// Holds pointers into the buffer that was split, not copies, so that buffer must outlive
		// the list.
		std::vector<char*> myParts;
		size_t myLimit = 100;

		void SetCount(s32 aCount) { myParts.resize(size_t(aCount)); }
		bool Add(char* aPart)
		{
			// Refusing a part here stands for an array that can't grow, which lets a test see what
			// the split does then.
			if (myParts.size() >= myLimit)
				return false;
			myParts.push_back(aPart);
			return true;
		}
		// Read after the split, when every separator has become 0.
		std::vector<std::string> Texts() const { return std::vector<std::string>(myParts.begin(), myParts.end()); }
	};
}

TEST(QC_StringUtil, LengthsTreatNullAsEmpty)
{
	EXPECT_EQ(QC_StrLen(nullptr), 0u);
	EXPECT_EQ(QC_StrLen("abc"), 3u);
	EXPECT_EQ(QC_WideStrLen(nullptr), 0u);
	// The accented letter takes one unit and the emoji a surrogate pair, so the length counts
	// units, not characters.
	EXPECT_EQ(QC_WideStrLen(u"\u00E9\U0001F600"), 3u);
}

TEST(QC_StringUtil, TrimmingTreatsHighBytesAsText)
{
	struct Case
	{
		const char* myText;
		const char* myExpected;
	};
	const Case cases[] = {
		{"  abc ", "abc "},
		{" \xE9" "abc", "\xE9" "abc"},
		{"\t\r\n\x01x", "x"},
		{"   ", ""},
		{"", ""},
		{"\xA0 x", "\xA0 x"},
	};
	for (const Case& c : cases)
	{
		char buffer[32];
		std::strcpy(buffer, c.myText);
		// The returned pointer is the buffer itself: the text is moved to the front and the
		// pointer isn't advanced past the blanks.
		EXPECT_EQ(QC_TrimLeft(buffer), buffer);
		EXPECT_STREQ(buffer, c.myExpected) << c.myText;
	}
	EXPECT_EQ(QC_TrimLeft(nullptr), nullptr);

	char16_t wide[] = u"\u00E9x \t\u0020";
	EXPECT_EQ(QC_TrimRightW(wide), wide);
	EXPECT_EQ(std::u16string(wide), u"\u00E9x");
	// U+00A0, the no-break space, lies above 32 and is kept as text.
	char16_t keep[] = u"x\u00A0";
	QC_TrimRightW(keep);
	EXPECT_EQ(std::u16string(keep), u"x\u00A0");
	EXPECT_EQ(QC_TrimRightW(nullptr), nullptr);
}

TEST(QC_StringUtil, SuffixTestsCompareTheTail)
{
	struct Case
	{
		const char* myText;
		const char* mySuffix;
		bool myExact;
		bool myNoCase;
	};
	// An empty or null suffix is where the two functions part: the exact test says true, the one
	// ignoring case says false, so one can't simply be swapped for the other.
	const Case cases[] = {
		{"map.ice", ".ice", true, true},
		{"map.ICE", ".ice", false, true},
		{"ice", "map.ice", false, false},
		{"map.ice", "", true, false},
		{"", "", true, false},
		{nullptr, ".ice", false, false},
		{"map.ice", nullptr, true, false},
		{"a.ice", "a.ice", true, true},
		{"\xC9.ice", "\xE9.ice", false, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(QC_StrEndsWith(c.myText, c.mySuffix), c.myExact) << (c.myText ? c.myText : "null");
		EXPECT_EQ(QC_StrEndsWithNoCase(c.myText, c.mySuffix), c.myNoCase) << (c.myText ? c.myText : "null");
	}
}

TEST(QC_StringUtil, WildcardMatchesRunsAndSingleCharacters)
{
	struct Case
	{
		const char* myText;
		const char* myPattern;
		bool myMatch;
	};
	// A star may have to try again: for "*bc" on "abcbc" the first "bc" at index 1 leaves text
	// over, and only the one at index 3 reaches the end. The pattern has to cover the whole text,
	// so an empty pattern matches only an empty text.
	const Case cases[] = {
		{"map_desert.ICE", "Map_*.ice", true},
		{"abc", "a?c", true},
		{"ac", "a?c", false},
		{"", "*", true},
		{"", "**", true},
		{"ab", "ab**", true},
		{"ab", "ab*", true},
		{"abc", "*c", true},
		{"abcbc", "*bc", true},
		{"abcbd", "*bc", false},
		{"mississippi", "m*iss*ppi", true},
		{"mississippi", "m*iss*ppx", false},
		{"a", "", false},
		{"", "", true},
		{"", "?", false},
		{"abc", "abc", true},
		{"abc", "abcd", false},
		{"ABC", "a*C", true},
		{"\xC9", "\xE9", false},
		{nullptr, "*", true},
		{"x", nullptr, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(QC_WildcardMatch(c.myText, c.myPattern), c.myMatch)
			<< (c.myText ? c.myText : "null") << " against " << (c.myPattern ? c.myPattern : "null");
}

TEST(QC_StringUtil, WildcardStaysFastOnPatternsWithManyStars)
{
	// There is no 'b' in the text, so the match must fail. A matcher that went back through every
	// earlier star would try an enormous number of splits; retrying the last star alone keeps the
	// work near text length times pattern length.
	std::string text(4000, 'a');
	std::string pattern;
	for (int i = 0; i < 40; ++i)
		pattern += "*a";
	pattern += "*b";
	EXPECT_FALSE(QC_WildcardMatch(text.c_str(), pattern.c_str()));
}

TEST(QC_StringUtil, PathsCompareIgnoringCaseAndSlashKind)
{
	struct Case
	{
		const char* myFirst;
		const char* mySecond;
		bool myEqual;
	};
	// Slash and backslash count as the same character, but a dot doesn't match either. Paths of
	// different length differ even when one begins with the other.
	const Case cases[] = {
		{"Maps/Desert/map.ice", "maps\\desert\\MAP.ICE", true},
		{"maps/a", "maps/ab", false},
		{"maps/ab", "maps/a", false},
		{"", nullptr, true},
		{"a/b", "a.b", false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(QC_PathEqualsNoCase(c.myFirst, c.mySecond), c.myEqual) << c.myFirst;
}

TEST(QC_StringUtil, CaseFoldingAndBlanksAreAsciiOnly)
{
	const struct
	{
		const char* myFirst;
		const char* mySecond;
		s32 mySign;
	} cases[] = {
		{"Shift", "sHIFT", 0},
		{"a", "B", -1},
		{"[", "a", -1}, // '[' lies between the capitals and the small letters: compared lowered
		{"\xC4", "\xE4", -1}, // Latin-1 capital and small A umlaut stay apart
		{"\xE4", "\xE4", 0},
		{"abc", "ab", 1},
		{nullptr, "", 0},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myFirst ? test.myFirst : "(null)");
		s32 result = QC_CompareNoCase(test.myFirst, test.mySecond);
		// Only the sign of the result is promised, so it is reduced to -1, 0 or 1: a result of 7
		// gives 1 - 0 = 1.
		EXPECT_EQ((result > 0) - (result < 0), test.mySign);
	}
	// The texts differ at the fourth letter, beyond the three compared.
	EXPECT_EQ(QC_CompareNoCaseN("KeyA", "keyB", 3), 0);
	// These values are negative where char is signed, so a careless range test or table lookup
	// would go wrong on them.
	for (s32 c = 0x80; c <= 0xFF; ++c)
	{
		EXPECT_EQ(QC_LowerAscii(char(c)), char(c));
		EXPECT_EQ(QC_UpperAscii(char(c)), char(c));
		EXPECT_FALSE(QC_IsBlank(char(c)));
		EXPECT_FALSE(QC_IsWhiteSpace(char(c)));
	}
	EXPECT_TRUE(QC_IsBlank('\x1F'));
	// The terminator must not count as a blank, or a loop that skips blanks would run past the end
	// of the text.
	EXPECT_FALSE(QC_IsBlank('\0'));
	EXPECT_FALSE(QC_IsWhiteSpace('\v'));
	EXPECT_FALSE(QC_IsSpaceOrTab('\r'));
}

TEST(QC_StringUtil, StrStrIFindsTheFirstMatchIgnoringCase)
{
	const char* surface = "rock_NormalMap_01";
	EXPECT_EQ(QC_StrStrI(surface, "normalmap"), surface + 5);
	EXPECT_EQ(QC_StrStrI(surface, "01"), surface + 15);
	EXPECT_EQ(QC_StrStrI(surface, "sixpointlight"), nullptr);
	// The searched word is one character longer than the text, so the comparison must stop at the
	// terminator.
	EXPECT_EQ(QC_StrStrI(surface, "rock_NormalMap_012"), nullptr);
	// An empty or null word is found at the start, while a null text gives null.
	EXPECT_EQ(QC_StrStrI(surface, ""), surface);
	EXPECT_EQ(QC_StrStrI(surface, nullptr), surface);
	EXPECT_EQ(QC_StrStrI(static_cast<const char*>(nullptr), "x"), nullptr);
	EXPECT_EQ(QC_StrStrI("\xC9", "\xE9"), nullptr);
	char editable[] = "aXbxc";
	// The 'X' at index 1 matches 'x' but is followed by 'b', so the search goes on to index 3. A
	// writable text gives back a writable pointer.
	char* found = QC_StrStrI(editable, "xc");
	ASSERT_EQ(found, editable + 3);
	*found = '_';
	EXPECT_STREQ(editable, "aXb_c");
}

TEST(QC_StringUtil, NextTokenWalksSpaceSeparatedWords)
{
	const char* cursor = "  bind  key\tA  ";
	EXPECT_STREQ(QC_NextToken(&cursor).GetText(), "bind");
	// The cursor stops on the space behind the word, and the next call skips it.
	EXPECT_EQ(*cursor, ' ');
	EXPECT_STREQ(QC_NextToken(&cursor).GetText(), "key\tA") << "only the space separates";
	// Only blanks are left, so the result is empty and the cursor moves to the terminator, where
	// further calls keep it.
	EXPECT_TRUE(QC_NextToken(&cursor).IsEmpty());
	EXPECT_EQ(*cursor, 0);
	EXPECT_TRUE(QC_NextToken(&cursor).IsEmpty());
	EXPECT_TRUE(QC_NextToken(nullptr).IsEmpty());
	EXPECT_TRUE(QC_IsSpace(' '));
	EXPECT_FALSE(QC_IsSpace('\t'));
}

TEST(QC_StringUtil, SplitStringCutsInPlaceWithoutEmptyParts)
{
	struct Case
	{
		const char* myText;
		const char* mySeparators;
		std::vector<std::string> myParts;
	};
	// Each character of the separator text separates on its own, and runs of them make no empty
	// parts. Without separators the whole text is one part.
	const Case cases[] = {
		{",a,,b,", ",", {"a", "b"}},
		{"a b;c", " ;", {"a", "b", "c"}},
		{"single", ",", {"single"}},
		{",,,", ",", {}},
		{"", ",", {}},
		{"a,b", "", {"a,b"}},
	};
	for (const Case& c : cases)
	{
		char buffer[32];
		std::strcpy(buffer, c.myText);
		PartList parts;
		char stale[] = "stale";
		// An entry from earlier use must be gone after the split, even when the new text has no
		// parts.
		parts.myParts = {stale};
		EXPECT_TRUE(QC_SplitString(buffer, parts, c.mySeparators));
		EXPECT_EQ(parts.Texts(), c.myParts) << c.myText;
	}

	char buffer[] = "a,b,c";
	PartList limited;
	// The third part is refused, but "b" must still end at its separator and not read as "b,c".
	limited.myLimit = 2;
	QC_SplitString(buffer, limited, ",");
	EXPECT_EQ(limited.Texts(), (std::vector<std::string>{"a", "b"})) << "a part that cannot be added is left out";
}

TEST(QC_StringUtil, FormatToBufferCutsAt1023Bytes)
{
	char buffer[1024];
	std::string longText(1500, 'z');
	EXPECT_EQ(QC_FormatToBuffer(buffer, "%s", longText.c_str()), buffer);
	EXPECT_EQ(std::strlen(buffer), 1023u);
	QC_FormatToBuffer(buffer, "%d/%s", 7, "x");
	EXPECT_STREQ(buffer, "7/x");

	char small[4];
	// The return value is the full length, 6, though just three characters and the terminator fit;
	// comparing it with the size reveals a cut.
	EXPECT_EQ(QC_Format(small, sizeof(small), "%s", "abcdef"), 6);
	EXPECT_STREQ(small, "abc");
	// Null with size 0 only measures. Nine significant digits of 0.1f take 11 characters with the
	// leading "0.".
	EXPECT_EQ(QC_Format(nullptr, 0, "%.9g", 0.1f), 11) << "measuring: 0.100000001";
}

TEST(QC_StringUtil, WideCompareIsOrdinal)
{
	struct Case
	{
		const char16_t* myFirst;
		const char16_t* mySecond;
		int mySign;
	};
	// Units compare as unsigned numbers: taken as signed 16-bit values, U+FF00 would be negative
	// and sort before 'a'. Case counts as well, and null equals the empty text.
	const Case cases[] = {
		{u"abc", u"abc", 0},
		{u"abc", u"abd", -1},
		{u"b", u"abc", 1},
		{u"ab", u"abc", -1},
		{u"\uFF00", u"a", 1},
		{u"a", u"A", 1},
		{nullptr, u"", 0},
		{nullptr, u"a", -1},
	};
	for (const Case& c : cases)
	{
		s32 result = QC_WideStrCmp(c.myFirst, c.mySecond);
		EXPECT_EQ((result > 0) - (result < 0), c.mySign);
	}
}

TEST(QC_StringUtil, WideCaseMappingCoversMoreThanAscii)
{
	char16_t text[] = u"Ab\u00C9\u00E9\u0416\u0436\U0001F600z";
	char16_t lower[std::size(text)];
	// Both mappings work in place, so the lower-case run gets its own copy, terminator included.
	std::memcpy(lower, text, sizeof(text));
	QC_WideLowerCase(lower, QC_WideStrLen(lower));
	EXPECT_EQ(std::u16string(lower), u"ab\u00E9\u00E9\u0436\u0436\U0001F600z");
	// The text has 9 units, the emoji taking two, so a count of 8 leaves the final 'z' alone. The
	// surrogates have no case and must pass through unchanged.
	QC_WideUpperCase(text, QC_WideStrLen(text) - 1);
	EXPECT_EQ(std::u16string(text), u"AB\u00C9\u00C9\u0416\u0416\U0001F600z") << "only the given count changes";
	// A null text must be accepted even with a count that isn't zero.
	QC_WideLowerCase(nullptr, 3);
}
