/*
 * Checks the writer of localisation tables: strings are added with a prefix, a name and a text,
 * then Save writes them to the ".loc" file beside the given ".ice" name. The written bytes are
 * compared directly, and texts are also read back through IceLocDecoder, so both sides must agree
 * on the format. Further tests cover input that Save refuses.
 */
#include "IceLocEncoder.h"

#include "DataTestSupport.h"
#include "IceLocDecoder.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	class IceLocEncoderTest : public testing::Test
	{
	protected:
		LogCapture myLog;
		DataTest::TempWorkingFolder myFolder;
	};

	// The UTF-8 byte order mark, which a saved table starts with.
	const char MARK[] = "\xEF\xBB\xBF";
}

TEST_F(IceLocEncoderTest, KeysJoinThePrefixAndNameAndIndicesCountFromZero)
{
	IceLocEncoder encoder;
	// The prefix and name are joined with a dot; a null or empty prefix leaves the name alone,
	// without a leading dot.
	EXPECT_EQ(encoder.AddLocString("Units.tank", "myTitle", "Tank"), 0);
	EXPECT_EQ(encoder.AddLocString(nullptr, "Greeting", "Hello"), 1);
	EXPECT_EQ(encoder.AddLocString("", "Bye", "Bye"), 2);
	EXPECT_EQ(encoder.GetCount(), 3);
	ASSERT_TRUE(encoder.Save("texts.ice"));
	EXPECT_EQ(TestTempFolder::Read("texts.loc"),
		std::string(MARK) + "Units.tank.myTitle\tTank\r\nGreeting\tHello\r\nBye\tBye\r\n");
}

TEST_F(IceLocEncoderTest, ButtonTagsBecomeTheirCharactersAndAnsiTextBecomesUtf8)
{
	struct Case
	{
		const char* myValue;
		const char* myWritten;
		const char16_t* myRead;
	};
	// Tags match by exact letter case, so "[[a]]" stays plain text, as does the unknown "[[Q]]".
	// [[A]] becomes U+E100, three bytes in UTF-8. An escaped line break is written unchanged and
	// gains a space before it when read. An empty text is written as "<empty>", since the decoder
	// refuses a line with no text.
	const Case cases[] = {
		{"word [[A]]", "word \xEE\x84\x80", u"word \xE100"},
		{"[[RSB]][[DPU]][[DP]][[FB]]", "\xEE\x84\x91\xEE\x84\x8C\xEE\x84\x92\xEE\x84\x96", u"\xE111\xE10C\xE112\xE116"},
		{"caf\xE9 [[START]] na\xEFve", "caf\xC3\xA9 \xEE\x84\x8B na\xC3\xAFve", u"caf\xE9 \xE10B na\xEFve"},
		{"[[a]] [[Q]]", "[[a]] [[Q]]", u"[[a]] [[Q]]"},
		{"two\\nlines", "two\\nlines", u"two \nlines"},
		{"", "<empty>", u""},
	};
	for (const Case& c : cases)
	{
		IceLocEncoder encoder;
		encoder.AddLocString("Top", "myText", c.myValue);
		ASSERT_TRUE(encoder.Save("one.ice")) << c.myValue << "\n" << myLog.Joined();
		EXPECT_EQ(TestTempFolder::Read("one.loc"), std::string(MARK) + "Top.myText\t" + c.myWritten + "\r\n") << c.myValue;
		IceLocDecoder table;
		ASSERT_TRUE(IceLocDecoder::Load(table, "one.ice")) << c.myValue;
		ASSERT_EQ(table.GetCount(), 1u);
		EXPECT_EQ(std::u16string(table.GetText(0)), std::u16string(c.myRead)) << c.myValue;
	}
}

TEST_F(IceLocEncoderTest, ABadKeyOrATextTooLongForItsBufferFailsAndKeepsTheOldFile)
{
	struct Case
	{
		std::string myKey;
		const char* myValue;
		const char* myError;
	};
	const Case cases[] = {
		{std::string(256, 'k'), "text", "was longer than 255 characters"},
		{"caf\xE9", "text", "contained invalid characters (> 127 ASCII)"},
		{"euro", "\x80", "Failed to convert string to utf8!"},
	};
	TestTempFolder::Write("keep.loc", "old");
	for (const Case& c : cases)
	{
		myLog.Clear();
		IceLocEncoder encoder;
		// A good entry comes first, so a Save that wrote entries before checking them all would
		// already have replaced the old file.
		encoder.AddLocString(nullptr, "fine", "first");
		encoder.AddLocString(nullptr, c.myKey.c_str(), c.myValue);
		EXPECT_FALSE(encoder.Save("keep.ice")) << c.myError;
		EXPECT_EQ(myLog.CountContaining(c.myError), 1) << myLog.Joined();
		EXPECT_EQ(TestTempFolder::Read("keep.loc"), "old");
	}

	IceLocEncoder longest;
	// A key of 255 characters is the longest allowed. The byte that failed alone above fits here
	// twice, because the five plain characters after it leave room for its longer UTF-8 form.
	longest.AddLocString(nullptr, std::string(255, 'k').c_str(), "\x80\x80 fits");
	EXPECT_TRUE(longest.ValidateKeyValues());
	EXPECT_TRUE(longest.Save("keep.ice"));
}

TEST_F(IceLocEncoderTest, ANameWithoutExtensionIsRefused)
{
	IceLocEncoder encoder;
	encoder.AddLocString(nullptr, "a", "b");
	EXPECT_FALSE(encoder.Save("noextension"));
	// A name that is nothing but an extension counts as having none.
	EXPECT_FALSE(encoder.Save(".ice"));
	EXPECT_EQ(myLog.CountContaining("has no file extension"), 2);
}
