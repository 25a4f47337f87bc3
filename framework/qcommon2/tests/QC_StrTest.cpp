/*
 * Exercises a growing string that owns at most one heap block, in its narrow and 16-bit forms.
 * Tests compare the text, but also the block's address and GetCapacity, since these show when a
 * block is kept, replaced or freed. Capacity counts the terminator, and 0 means that no block is
 * owned. Many calls pass a pointer into the string's own text, which has to stay readable until
 * the new text is made.
 */
#include "QC_Str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	typedef QC_Str<char> Narrow;
	typedef QC_Str<char16_t> Wide;

	std::string Text(const Narrow& aString) { return aString.GetText(); }
	std::u16string Text(const Wide& aString) { return aString.GetText(); }
}

TEST(QC_Str, EmptyStringsShareOneTextAndOwnNoBlock)
{
	Narrow first;
	Narrow second("");
	Narrow third(static_cast<const char*>(nullptr));
	// Addresses are compared, not contents: empty strings point at one common text, so creating
	// them needs no allocation.
	EXPECT_EQ(first.GetText(), second.GetText());
	EXPECT_EQ(first.GetText(), third.GetText());
	EXPECT_EQ(first.GetCapacity(), 0u);
	EXPECT_TRUE(first.IsEmpty());
	EXPECT_EQ(first.GetLength(), 0u);
	Wide wide;
	EXPECT_EQ(wide.GetCapacity(), 0u);
	EXPECT_EQ(Text(wide), u"");
}

TEST(QC_Str, AssigningItselfChangesNothingAndAnEmptyTextFreesTheBlock)
{
	Narrow text("hello");
	const char* block = text.GetText();
	// The source is the string's own block; freeing or clearing it before the copy would lose
	// "hello".
	text = text.GetText();
	text = text;
	EXPECT_EQ(text.GetText(), block);
	EXPECT_EQ(Text(text), "hello");

	// Assigning an empty text frees the block, unlike trimming or Reserve, which leave an empty
	// text in a block still owned.
	text = "";
	EXPECT_EQ(text.GetCapacity(), 0u);
	text = "again";
	text = static_cast<const char*>(nullptr);
	EXPECT_EQ(text.GetCapacity(), 0u);
	EXPECT_TRUE(text.IsEmpty());
}

TEST(QC_Str, AssignmentReusesALargeEnoughBlockAndGrowsASmallOne)
{
	Narrow text("hello world");
	const char* block = text.GetText();
	text = "hi";
	EXPECT_EQ(text.GetText(), block);
	// Eleven characters and the terminator make 12, and the shorter text doesn't shrink the block.
	EXPECT_EQ(text.GetCapacity(), 12u);
	text = "a text longer than twelve";
	EXPECT_EQ(Text(text), "a text longer than twelve");
	// The new text has 25 characters, so the block grows to exactly 26.
	EXPECT_EQ(text.GetCapacity(), 26u);
}

TEST(QC_Str, AssigningAPartOfItsOwnTextKeepsThatPart)
{
	Narrow text("hello world");
	// "world" lies inside the block being written, so the copy has to cope with overlap.
	text = text.GetText() + 6;
	EXPECT_EQ(Text(text), "world");
	Wide wide(u"abcdef");
	wide = wide.GetText() + 2;
	EXPECT_EQ(Text(wide), u"cdef");
}

TEST(QC_Str, CopiesOwnSeparateBlocks)
{
	Narrow original("shared?");
	Narrow copy(original);
	EXPECT_NE(copy.GetText(), original.GetText());
	// Writing through the copy's buffer would show up in the original if the two shared a block.
	copy.GetBuffer()[0] = 'S';
	EXPECT_EQ(Text(original), "shared?");
	Narrow assigned;
	assigned = original;
	EXPECT_NE(assigned.GetText(), original.GetText());
	EXPECT_TRUE(assigned == original);
	EXPECT_TRUE(assigned == "shared?");
	EXPECT_FALSE(assigned == "shared");
	// Null compares equal to an empty string.
	EXPECT_TRUE(Narrow() == static_cast<const char*>(nullptr));
}

TEST(QC_Str, ReserveKeepsALargerBlockAndClearsTheText)
{
	Narrow text("hello world");
	const char* block = text.GetText();
	// Reserve takes a length without the terminator: 5 needs 6 places and 12 are there. The block
	// stays but its text is dropped, so Reserve can't be used to enlarge a string that must keep
	// its content.
	text.Reserve(5);
	EXPECT_EQ(text.GetText(), block);
	EXPECT_EQ(text.GetCapacity(), 12u);
	EXPECT_EQ(Text(text), "");
	text.Reserve(20);
	EXPECT_EQ(text.GetCapacity(), 21u);
	for (u32 i = 0; i < 21; ++i)
		EXPECT_EQ(text.GetText()[i], 0) << i;

	Narrow empty;
	empty.Reserve(0);
	// Even a length of 0 allocates one place for the terminator, whereas a new empty string has
	// capacity 0.
	EXPECT_EQ(empty.GetCapacity(), 1u) << "a reserved string owns a block";
}

TEST(QC_Str, SetLengthCutsInPlaceAndGrowsKeepingTheText)
{
	Narrow text("hello");
	const char* block = text.GetText();
	text.SetLength(3);
	EXPECT_EQ(text.GetText(), block);
	EXPECT_EQ(Text(text), "hel");

	Narrow grown("hello");
	grown.SetLength(10);
	EXPECT_EQ(grown.GetCapacity(), 11u);
	// SetLength(10) makes room but adds only zeros, so the text still reads as five characters.
	EXPECT_EQ(Text(grown), "hello");
	for (u32 i = 5; i < 11; ++i)
		EXPECT_EQ(grown.GetText()[i], 0) << "a new block is zero-filled";

	Wide filled;
	// SetLength followed by writes through GetBuffer is the way to fill a string by hand; the zero
	// at index 3 then ends the text.
	filled.SetLength(3);
	filled.GetBuffer()[0] = u'x';
	filled.GetBuffer()[1] = u'y';
	filled.GetBuffer()[2] = u'z';
	EXPECT_EQ(Text(filled), u"xyz");
}

TEST(QC_Str, AppendingGrowsAndAcceptsItsOwnText)
{
	Narrow text("ab");
	text += "cd";
	EXPECT_EQ(Text(text), "abcd");
	const char* block = text.GetText();
	text += "";
	text += static_cast<const char*>(nullptr);
	EXPECT_EQ(text.GetText(), block) << "appending nothing keeps the block";
	// If appending needs a larger block, the source sits in the old one, which must not be freed
	// before both copies are done.
	text += text.GetText();
	EXPECT_EQ(Text(text), "abcdabcd");
	// Offset 6 of "abcdabcd" is its last "cd", so only these two characters are added.
	text += text.GetText() + 6;
	EXPECT_EQ(Text(text), "abcdabcdcd");

	Narrow base("x");
	Narrow joined = base + "yz";
	EXPECT_EQ(Text(base), "x");
	EXPECT_EQ(Text(joined), "xyz");

	Wide wide(u"a");
	wide += u"\u00E9";
	wide.AppendChar(u'c');
	// Appending a zero character adds nothing.
	wide.AppendChar(0);
	EXPECT_EQ(Text(wide), u"a\u00E9c");
	EXPECT_EQ(Text(wide + u"!"), u"a\u00E9c!");
}

TEST(QC_Str, AppendCountTakesAtMostTheTextItIsGiven)
{
	struct Case
	{
		s32 myCount;
		const char16_t* myText;
		std::u16string myExpected;
	};
	// The count is an upper limit: 9 stops at the end of "xyz", and zero or a negative count
	// appends nothing.
	const Case cases[] = {
		{2, u"xyz", u"abxy"},
		{3, u"xyz", u"abxyz"},
		{9, u"xyz", u"abxyz"},
		{0, u"xyz", u"ab"},
		{-1, u"xyz", u"ab"},
		{2, nullptr, u"ab"},
	};
	for (const Case& c : cases)
	{
		Wide text(u"ab");
		text.AppendCount(c.myCount, c.myText);
		EXPECT_EQ(Text(text), c.myExpected) << c.myCount;
	}
}

TEST(QC_Str, FindSearchesFromAClampedStart)
{
	struct Case
	{
		s32 myStart;
		char myChar;
		s32 myExpected;
	};
	// A negative start counts as 0 and a start at or beyond the length finds nothing. Searching
	// for the zero character gives -1; the terminator is not part of the text.
	const Case cases[] = {
		{0, 'c', 2},
		{-5, 'a', 0},
		{3, 'c', 5},
		{6, 'c', -1},
		{7, 'a', -1},
		{0, 'z', -1},
		{0, 0, -1},
	};
	Narrow text("abcabc");
	for (const Case& c : cases)
		EXPECT_EQ(text.Find(c.myStart, c.myChar), c.myExpected) << c.myStart << " " << c.myChar;
	EXPECT_EQ(text.ReverseFind('b'), 4);
	EXPECT_EQ(text.ReverseFind('z'), -1);
	EXPECT_EQ(Narrow().Find(0, 'a'), -1);
}

TEST(QC_Str, LeftRightAndMidClampToTheText)
{
	struct Case
	{
		const char* myName;
		Narrow myActual;
		const char* myExpected;
	};
	Narrow text("abcdef");
	// A negative count means "to the end" for Mid but "nothing" for Left. A negative start in Mid
	// moves to 0 without shortening the count, so Mid(-3, 2) gives "ab".
	const Case cases[] = {
		{"Mid to the end", text.Mid(2, -1), "cdef"},
		{"Mid past the end", text.Mid(4, 10), "ef"},
		{"Mid inside", text.Mid(1, 3), "bcd"},
		{"Mid at the end", text.Mid(6, 1), ""},
		{"Mid of none", text.Mid(1, 0), ""},
		{"Mid from a negative start", text.Mid(-3, 2), "ab"},
		{"Left beyond", Narrow("abc").Left(10), "abc"},
		{"Left inside", text.Left(2), "ab"},
		{"Left of none", text.Left(0), ""},
		{"Left negative", text.Left(-1), ""},
		{"Right inside", text.Right(2), "ef"},
		{"Right beyond", text.Right(99), "abcdef"},
		{"Right of none", text.Right(0), ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Text(c.myActual), c.myExpected) << c.myName;
	EXPECT_EQ(Text(Wide(u"\u00E9abc").Mid(1, 2)), u"ab");
}

TEST(QC_Str, EraseClosesTheGap)
{
	struct Case
	{
		s32 myCount;
		s32 myStart;
		const char16_t* myExpected;
	};
	// The count comes before the start, the reverse of Mid. A count that is too large stops at the
	// end of the text, but a start outside the text erases nothing and is not clamped.
	const Case cases[] = {
		{2, 1, u"adef"},
		{10, 3, u"abc"},
		{1, 0, u"bcdef"},
		{0, 1, u"abcdef"},
		{1, 6, u"abcdef"},
		{1, -1, u"abcdef"},
	};
	for (const Case& c : cases)
	{
		Wide text(u"abcdef");
		text.Erase(c.myCount, c.myStart);
		EXPECT_EQ(Text(text), c.myExpected) << c.myCount << " from " << c.myStart;
	}
	Wide empty;
	empty.Erase(1, 0);
	// Erasing from an empty string must not allocate a block.
	EXPECT_EQ(empty.GetCapacity(), 0u);
}

TEST(QC_Str, ReplaceRebuildsWithoutOverlappingMatches)
{
	struct Case
	{
		const char* myText;
		const char* mySearch;
		const char* myReplacement;
		s32 myCount;
		const char* myExpected;
	};
	// The scan goes left to right and resumes behind each match, so "aaa" gives "b" and the
	// left-over "a". Inserted text isn't searched again, or replacing "-" by "---" would never
	// end. An empty or null search matches nothing, while a null replacement deletes the match.
	const Case cases[] = {
		{"aaaa", "aa", "b", 2, "bb"},
		{"aaa", "aa", "b", 1, "ba"},
		{"a-b-c", "-", "---", 2, "a---b---c"},
		{"xx", "x", "", 2, ""},
		{"abc", "z", "y", 0, "abc"},
		{"abc", "", "y", 0, "abc"},
		{"abc", nullptr, "y", 0, "abc"},
		{"abc", "b", nullptr, 1, "ac"},
		{"ab", "abc", "y", 0, "ab"},
		{"__NAME__ and __NAME__", "__NAME__", "Vex", 2, "Vex and Vex"},
	};
	for (const Case& c : cases)
	{
		Narrow text(c.myText);
		EXPECT_EQ(text.Replace(c.mySearch, c.myReplacement), c.myCount) << c.myText;
		EXPECT_EQ(Text(text), c.myExpected) << c.myText;
	}

	Wide wide(u"__CLANNAME__: __MOTTO__");
	EXPECT_EQ(wide.Replace(u"__CLANNAME__", u"R\u00E9d"), 1);
	EXPECT_EQ(Text(wide), u"R\u00E9d: __MOTTO__");
}

TEST(QC_Str, ReplaceAcceptsArgumentsFromItsOwnText)
{
	Narrow text("ab-ab");
	// Both arguments point into the text being rebuilt. Each "ab" becomes "ab-ab" around the
	// middle dash, so the old text must stay intact until the last match is copied.
	EXPECT_EQ(text.Replace(text.GetText() + 3, text.GetText()), 2) << "search 'ab', replacement 'ab-ab'";
	EXPECT_EQ(Text(text), "ab-ab-ab-ab");
}

TEST(QC_Str, TrimmingRemovesOnlyCodesUpTo32)
{
	// The literal is split because "\xE9abc" would read a, b and c as further hex digits.
	Narrow narrow(" \t\xE9" "abc \n");
	narrow.TrimLeft();
	EXPECT_EQ(Text(narrow), "\xE9" "abc \n") << "a byte of 0x80 or above is no blank";
	narrow.TrimRight();
	EXPECT_EQ(Text(narrow), "\xE9" "abc");
	Narrow highEnd("abc\xA0");
	highEnd.TrimRight();
	EXPECT_EQ(Text(highEnd), "abc\xA0");

	Wide wide(u" \u00E9x\u3000 ");
	wide.TrimLeft().TrimRight();
	// U+3000 is a space in Unicode but lies above 32, so it stays and shields what is before it.
	EXPECT_EQ(Text(wide), u"\u00E9x\u3000");

	Narrow blanks("  \t ");
	const char* block = blanks.GetText();
	blanks.TrimLeft();
	EXPECT_EQ(Text(blanks), "");
	EXPECT_EQ(blanks.GetText(), block) << "trimming keeps the block";
	Narrow other("   ");
	other.TrimRight();
	EXPECT_TRUE(other.IsEmpty());
	// A string without a block has nothing to trim, and both calls must still return the string
	// for chaining.
	Narrow().TrimLeft().TrimRight();
}

TEST(QC_Str, FormatSizesTheTextAndMayUseItsOwnTextAsArgument)
{
	Narrow text;
	text.Format("%s-%03d-%.2f", "map", 7, 1.5);
	EXPECT_EQ(Text(text), "map-007-1.50");
	// The old text is an argument of its own replacement, so the output has to be complete before
	// that text is overwritten or freed.
	text.Format("[%s]", text.GetText());
	EXPECT_EQ(Text(text), "[map-007-1.50]");

	std::string longText(600, 'x');
	text.Format("%s", longText.c_str());
	EXPECT_EQ(Text(text), longText);
	text.Format("%s|%s", text.GetText(), "end");
	EXPECT_EQ(Text(text), longText + "|end") << "a long output is made apart from the old text";

	text.Format("%s", "");
	EXPECT_EQ(Text(text), "");

	Wide wide;
	// As in the wide printf style used here, %s takes 16-bit text and %S narrow text.
	wide.Format(u"%s has %d units of %S", u"Vex", 12, "armour");
	EXPECT_EQ(Text(wide), u"Vex has 12 units of armour");
	wide.Format(u"<%s>", wide.GetText());
	EXPECT_EQ(Text(wide), u"<Vex has 12 units of armour>");
}

TEST(QC_Str, MakeLowerAndWipeWorkInPlace)
{
	Narrow text("MiXeD\xC9");
	text.MakeLower();
	EXPECT_EQ(Text(text), "mixed\xC9") << "only ASCII letters change";

	Narrow secret("hunter2");
	u32 capacity = secret.GetCapacity();
	// The address is noted before the wipe so that the old memory can be checked afterwards; this
	// is valid only because Wipe keeps the block.
	const char* block = secret.GetText();
	secret.Wipe();
	EXPECT_EQ(secret.GetText(), block);
	EXPECT_EQ(secret.GetCapacity(), capacity);
	// The whole capacity is checked, terminator included, not only the former text.
	for (u32 i = 0; i < capacity; ++i)
		EXPECT_EQ(block[i], 0);
	Narrow().MakeLower().Wipe();
}

TEST(QC_Str, ConversionsBetweenWidthsKeepByteValues)
{
	Wide wide;
	wide.AssignNarrow("\xE9\x80" "A");
	// With sign extension 0xE9 would have become U+FFE9.
	EXPECT_EQ(Text(wide), u"\u00E9\u0080A") << "bytes widen without sign extension";
	wide = "z";
	EXPECT_EQ(Text(wide), u"z");
	wide.AssignNarrow("");
	EXPECT_EQ(wide.GetCapacity(), 0u);

	Narrow narrow;
	narrow.AssignWide(u"\u00E9A\u4E00\u0100");
	// Keeping only the low byte would turn U+0100 into 0 and end the text early.
	EXPECT_EQ(Text(narrow), "\xE9" "A??") << "a unit above 0xFF becomes '?', never a cut";
	narrow = u"wide";
	EXPECT_EQ(Text(narrow), "wide");
	narrow.AssignWide(nullptr);
	EXPECT_EQ(narrow.GetCapacity(), 0u);
}

TEST(QC_Str, FromSpanCopiesExactlyTheGivenBytes)
{
	// There is no terminator in this array, so the given length alone must bound the copy.
	const char bytes[] = {'a', 'b', 'c', 'd'};
	EXPECT_EQ(Text(Narrow::FromSpan(bytes, 3)), "abc");
	EXPECT_EQ(Narrow::FromSpan(bytes, 3).GetCapacity(), 4u);
	EXPECT_EQ(Text(Narrow::FromSpan(bytes, 0)), "");
	EXPECT_EQ(Narrow::FromSpan(bytes, -2).GetCapacity(), 0u);
	EXPECT_EQ(Narrow::FromSpan(nullptr, 3).GetCapacity(), 0u);
}

TEST(QC_Str, AZeroFilledStringReadsAsEmpty)
{
	alignas(Narrow) unsigned char storage[sizeof(Narrow)];
	// No constructor runs here: the methods have to accept an object whose members are all zero,
	// as in memory that was only cleared.
	std::memset(storage, 0, sizeof(storage));
	Narrow& zeroed = *reinterpret_cast<Narrow*>(storage);
	EXPECT_TRUE(zeroed.IsEmpty());
	EXPECT_EQ(zeroed.GetLength(), 0u);
	EXPECT_EQ(zeroed.GetCapacity(), 0u);
	EXPECT_EQ(zeroed.Find(0, 'a'), -1);
	EXPECT_TRUE(zeroed == "");
	zeroed.TrimLeft();
	zeroed += "now";
	EXPECT_EQ(Text(zeroed), "now");
	// The append gave the string a block, and a raw byte array runs no destructor, so it is called
	// by hand to free it.
	zeroed.~Narrow();
}

TEST(QC_Str, StringArraysStartEmptyAndFreeEverySlot)
{
	const s32 capacity = 4;
	Narrow* items = QC_StrArrayAlloc(this, capacity);
	ASSERT_NE(items, nullptr);
	for (s32 i = 0; i < capacity; ++i)
		EXPECT_TRUE(items[i].IsEmpty());
	items[0] = "first";
	items[3] = "last";
	// The free call gets the same count as the allocation, so that used and unused slots alike are
	// released.
	QC_StrArrayFree(items, capacity);
	EXPECT_EQ(QC_StrArrayAlloc(this, 0), nullptr);
	// The type is spelled out because a bare nullptr gives the template nothing to deduce it from.
	// A null array is accepted whatever the count.
	QC_StrArrayFree<Narrow>(nullptr, 3);

	struct Record
	{
		Narrow myName;
		u32 myValue;
	};
	// The array helpers also take a struct that contains a string; its member must start empty and
	// be freed with the record.
	Record* records = QC_StrArrayAlloc<Record>(this, 2);
	EXPECT_TRUE(records[1].myName.IsEmpty());
	records[1].myName = "named";
	QC_StrArrayFree(records, 2);
}

TEST(QC_Str, ReleaseThreeStringsEmptiesExactlyThree)
{
	// The fourth string is there to show that the release stops after the third.
	Narrow names[4] = {"a", "b", "c", "d"};
	QC_ReleaseThreeStrings(names);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(names[i].GetCapacity(), 0u) << i;
	EXPECT_EQ(Text(names[3]), "d");
}
