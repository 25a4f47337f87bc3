/*
 * Checks the UTF-16 formatter against written-out results and, for numbers, against the C
 * library's snprintf. The tables call Format while they are being built, so a row already holds
 * its actual text when the loop below compares it. The tests of cutting, measuring and failing
 * call QC_WideFormat directly, because they need their own buffer sizes and the returned length.
 */
#include "QC_WideFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
	// Compares the returned length with the text in the buffer on each call. It therefore suits
	// only results shorter than 512 units; a longer one would be cut, and the two lengths would
	// differ.
	std::u16string Format(const char16_t* aFormat, ...)
	{
		char16_t buffer[512];
		va_list args;
		va_start(args, aFormat);
		s32 length = QC_WideVFormat(buffer, 512, aFormat, args);
		va_end(args);
		EXPECT_GE(length, 0);
		EXPECT_EQ(std::u16string(buffer).size(), size_t(length)) << "result is the written length";
		return buffer;
	}

	// The cast through u8 comes first because a signed char holding E9 would otherwise extend to
	// FFE9 instead of 00E9.
	std::u16string Widen(const char* aText)
	{
		std::u16string wide;
		for (; *aText; ++aText)
			wide += char16_t(u8(*aText));
		return wide;
	}

	struct Case
	{
		const char* myName;
		std::u16string myActual;
		std::u16string myExpected;
	};
}

TEST(QC_WideFormat, TextConversionsTakeWideForLowerSAndNarrowForUpperS)
{
	// The compiler does not check that an argument fits its directive, so each row must pair them
	// by hand: s and c take char16_t, S and C take char, h forces narrow, and l or w forces wide,
	// even in %lS. Narrow bytes are widened one by one and not decoded, so E9 80 becomes two
	// units. The null pointers are cast so that they travel as pointers of the right type.
	const Case cases[] = {
		{"wide %s", Format(u"[%s]", u"ab\u00E9"), u"[ab\u00E9]"},
		{"narrow %S", Format(u"[%S]", "abc"), u"[abc]"},
		{"narrow %hs", Format(u"[%hs]", "abc"), u"[abc]"},
		{"wide %ls", Format(u"[%ls]", u"abc"), u"[abc]"},
		{"wide %ws", Format(u"[%ws]", u"abc"), u"[abc]"},
		{"wide %lS", Format(u"[%lS]", u"abc"), u"[abc]"},
		{"narrow high byte widens to the same value", Format(u"%S", "\xE9\x80"), u"\u00E9\u0080"},
		{"surrogate pair passes through", Format(u"%s", u"\U0001F600"), u"\U0001F600"},
		{"right aligned", Format(u"[%5s]", u"abc"), u"[  abc]"},
		{"left aligned", Format(u"[%-5s]", u"abc"), u"[abc  ]"},
		{"precision cuts", Format(u"[%.2s]", u"abc"), u"[ab]"},
		{"precision cuts narrow", Format(u"[%.2S]", "abc"), u"[ab]"},
		{"star width", Format(u"[%*s]", 4, u"ab"), u"[  ab]"},
		{"negative star width aligns left", Format(u"[%*s]", -4, u"ab"), u"[ab  ]"},
		{"star precision", Format(u"[%.*s]", 1, u"ab"), u"[a]"},
		{"null wide text", Format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
		{"null narrow text", Format(u"%S", static_cast<const char*>(nullptr)), u"(null)"},
		{"wide %c", Format(u"%c", u'\u00E9'), u"\u00E9"},
		{"narrow %C", Format(u"%C", '\xE9'), u"\u00E9"},
		{"narrow %hc", Format(u"%hc", 'x'), u"x"},
		{"wide %lc", Format(u"%lc", u'\u4E00'), u"\u4E00"},
		{"padded %c", Format(u"[%3c|%-3c]", u'a', u'b'), u"[  a|b  ]"},
		{"percent", Format(u"100%%"), u"100%"},
		{"plain text untouched", Format(u"no directives \u00E9"), u"no directives \u00E9"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.myActual, c.myExpected) << c.myName;
}

TEST(QC_WideFormat, IntegerSizesFollowTheOriginalPlatform)
{
	// %ld and %lu take 32-bit arguments here, so the row passes int and unsigned, not long; ll,
	// I64, j and z take 64 bits. Short sizes keep the low bits: 300 - 256 = 44 for %hhd and 70000
	// - 65536 = 4464 for %hd. With width 6 and precision 3, 7 first becomes 007 and then gets
	// three blanks.
	const Case cases[] = {
		{"int", Format(u"%d %i", -42, 7), u"-42 7"},
		{"unsigned", Format(u"%u", 4294967295u), u"4294967295"},
		{"hex", Format(u"%x %X %#x", 255u, 255u, 255u), u"ff FF 0xff"},
		{"octal", Format(u"%o %#o", 8u, 8u), u"10 010"},
		{"%ld is 32 bits", Format(u"%ld %lu", -1, 4294967295u), u"-1 4294967295"},
		{"%lld", Format(u"%lld", (long long)INT64_MIN), u"-9223372036854775808"},
		{"%I64u", Format(u"%I64u", (unsigned long long)UINT64_MAX), u"18446744073709551615"},
		{"%I64d", Format(u"%I64d", (long long)-5), u"-5"},
		{"%I32d", Format(u"%I32d", -5), u"-5"},
		{"%zu", Format(u"%zu", size_t(1) << 40), u"1099511627776"},
		{"%hhd wraps to a byte", Format(u"%hhd %hhu", 300, 300), u"44 44"},
		{"%hd wraps to 16 bits", Format(u"%hd %hu", 70000, 70000), u"4464 4464"},
		{"%jd", Format(u"%jd", (intmax_t)1 << 40), u"1099511627776"},
		{"plus flag", Format(u"%+d %+d", 5, -5), u"+5 -5"},
		{"space flag", Format(u"% d", 5), u" 5"},
		{"zero padding keeps the sign first", Format(u"%05d", -42), u"-0042"},
		{"left alignment", Format(u"[%-5d]", 42), u"[42   ]"},
		{"precision pads digits", Format(u"%.3d", 7), u"007"},
		{"star width and precision", Format(u"[%*.*d]", 6, 3, 7), u"[   007]"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.myActual, c.myExpected) << c.myName;
}

TEST(QC_WideFormat, FloatsAndPointersAreWrittenInTheCLocale)
{
	int anchor = 0;
	char narrowPointer[64];
	// The address is known only at run time, so the expected text is made from the same pointer.
	std::snprintf(narrowPointer, sizeof(narrowPointer), "%p", static_cast<void*>(&anchor));
	// 2.25 is exact in binary, so one decimal is a true tie and goes to the even digit, 2.2.
	const Case cases[] = {
		{"%f", Format(u"%f", 3.5), u"3.500000"},
		{"%.2f", Format(u"%.2f", 3.14159), u"3.14"},
		{"%e", Format(u"%e", 12345.678), u"1.234568e+04"},
		{"%E", Format(u"%E", 12345.678), u"1.234568E+04"},
		{"%g", Format(u"%g %g", 0.0001, 1e20), u"0.0001 1e+20"},
		{"%G", Format(u"%G", 1e-10), u"1E-10"},
		{"width and precision", Format(u"[%10.3f]", -2.5), u"[    -2.500]"},
		{"left aligned", Format(u"[%-8.1f]", 2.25), u"[2.2     ]"},
		{"plus flag", Format(u"%+.1f", 1.0), u"+1.0"},
		{"%lf is a double", Format(u"%lf", 0.5), u"0.500000"},
		{"%Lf is a long double", Format(u"%.1Lf", 2.5L), u"2.5"},
		{"null pointer", Format(u"%p", static_cast<void*>(nullptr)), u"(nil)"},
		{"pointer as the narrow formatter writes it", Format(u"%p", static_cast<void*>(&anchor)), Widen(narrowPointer)},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.myActual, c.myExpected) << c.myName;
}

TEST(QC_WideFormat, NumbersMatchTheNarrowFormatterForEveryFlag)
{
	// One int is passed for each pattern, so a pattern added here must hold exactly one directive
	// of int size. The unsigned forms show negative values by their bits: -1 under %x gives
	// ffffffff.
	const char* specs[] = {"%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%+08.3d", "%x", "%#X", "%#o", "%-#8x|",
		"%u", "%08u"};
	const int values[] = {0, 1, -1, 42, -42, 123456, INT_MIN, INT_MAX};
	for (const char* pattern : specs)
	{
		std::u16string wideSpec = Widen(pattern);
		for (int value : values)
		{
			char narrow[64];
			std::snprintf(narrow, sizeof(narrow), pattern, value);
			EXPECT_EQ(Format(wideSpec.c_str(), value), Widen(narrow)) << pattern << " of " << value;
		}
	}
	const char* floatSpecs[] = {"%f", "%.0f", "%#.0f", "%10.4e", "%-12g|", "%+g", "%G", "%a", "%012.3f"};
	// Negative zero must keep its sign: %.0f writes it as -0.
	const double floats[] = {0.0, -0.0, 1.5, -1234.5678, 1e-7, 6.02e23};
	for (const char* pattern : floatSpecs)
	{
		std::u16string wideSpec = Widen(pattern);
		for (double value : floats)
		{
			char narrow[128];
			std::snprintf(narrow, sizeof(narrow), pattern, value);
			EXPECT_EQ(Format(wideSpec.c_str(), value), Widen(narrow)) << pattern << " of " << value;
		}
	}
}

TEST(QC_WideFormat, CutsAtTheBufferAndReportsTheFullLength)
{
	char16_t buffer[5] = {u'x', u'x', u'x', u'x', u'x'};
	// The whole text, abcdef-12, has 9 units. Five units hold abcd and the terminator, and the
	// result is still 9, so a caller can tell a cut by comparing the result with the buffer size.
	EXPECT_EQ(QC_WideFormat(buffer, 5, u"%s-%d", u"abcdef", 12), 9);
	EXPECT_EQ(std::u16string(buffer), u"abcd");

	EXPECT_EQ(QC_WideFormat(nullptr, 0, u"%d", 12345), 5) << "measuring needs no buffer";

	buffer[0] = u'x';
	// One unit has room for the terminator only.
	EXPECT_EQ(QC_WideFormat(buffer, 1, u"abc"), 3);
	EXPECT_EQ(buffer[0], 0);

	char16_t wide[8];
	// Seven blanks and the terminator are stored; the other 33 units are only counted.
	EXPECT_EQ(QC_WideFormat(wide, 8, u"%*d", 40, 1), 40) << "padding beyond the buffer is counted";
	EXPECT_EQ(std::u16string(wide), u"       ");
}

TEST(QC_WideFormat, NeverWritesThroughPercentNAndCopiesUnknownDirectives)
{
	int untouched = 77;
	EXPECT_EQ(Format(u"a%nb", &untouched), u"ab");
	EXPECT_EQ(untouched, 77);
	// An unknown directive is copied with its width, and so is a percent sign that ends the
	// format.
	EXPECT_EQ(Format(u"%y|%5k|100%"), u"%y|%5k|100%");
	EXPECT_EQ(Format(nullptr), u"");
}

TEST(QC_WideFormat, FailsOnOversizedFieldsAndOutputsBeyondTwoGigaUnits)
{
	char16_t buffer[4];
	// For numbers 65535 is the largest width taken, and 65536 fails both as width and as
	// precision. Text fields are bound only by the total length: one field may reach INT_MAX, and
	// the single unit that %s adds after it makes the call fail.
	EXPECT_EQ(QC_WideFormat(buffer, 4, u"%65535d", 1), 65535);
	EXPECT_EQ(std::u16string(buffer), u"   ");
	EXPECT_EQ(QC_WideFormat(buffer, 4, u"%65536d", 1), -1);
	EXPECT_EQ(QC_WideFormat(buffer, 4, u"%.65536f", 1.0), -1);
	EXPECT_EQ(QC_WideFormat(buffer, 4, u"%99999999999d", 1), -1) << "a width that overflows fails";
	EXPECT_EQ(QC_WideFormat(buffer, 4, u"%2147483647s", u"a"), INT_MAX) << "text padding may fill the whole range";
	EXPECT_EQ(QC_WideFormat(buffer, 4, u"%2147483647s%s", u"a", u"b"), -1);
	EXPECT_EQ(std::u16string(buffer), u"   ") << "what fitted stays, terminated";
}
