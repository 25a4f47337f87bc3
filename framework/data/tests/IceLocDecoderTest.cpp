/*
 * Checks how a localisation table is loaded from the ".loc" file that belongs to an ".ice" name.
 * One test runs a table of good and damaged fixtures and compares the result, the texts and the
 * log; the other reloads a filled decoder from a damaged file to see that nothing of the first
 * load remains.
 */
#include "IceLocDecoder.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DataTest::Lines;

namespace
{
	std::vector<std::u16string> Texts(const IceLocDecoder& aTable)
	{
		std::vector<std::u16string> texts;
		for (u32 i = 0; i < aTable.GetCount(); ++i)
			texts.push_back(aTable.GetText(i));
		return texts;
	}
}

TEST(IceLocDecoder, ReadsEachLineOrRefusesADamagedTable)
{
	struct Case
	{
		const char* myIceName;
		bool myLoadsFlag;
		std::vector<std::u16string> myTexts;
		const char* myError; // null: nothing may be logged
	};
	// A missing file or mark fails without a log line, while damage inside the table is reported.
	// The literal for the bad UTF-8 case is split because B is a hex digit and would otherwise
	// join the escape before it.
	const Case cases[] = {
		{"sample.ice", true, {u"Press \xE100 to st\xE4rt", u"Line one \nLine two", u"", u"a\tb", u"smile \xD83D\xDE00"}, nullptr},
		{"loc_only_mark.ice", true, {}, nullptr},
		{"loc_bare_line_feeds.ice", true, {u"one", u"two"}, nullptr},
		{"loc_bad_utf8.ice", true, {u"A\xFFFD\xFFFD" u"B"}, nullptr},
		{"loc_missing.ice", false, {}, nullptr},
		{"loc_no_mark.ice", false, {}, nullptr},
		{"loc_no_final_line_feed.ice", false, {}, "Locfile loc_no_final_line_feed.loc is not correctly terminated with a new line!"},
		{"loc_no_tab.ice", false, {}, "Found line without a tab delimiter in file 'loc_no_tab.loc' in line 1"},
		{"loc_empty_text.ice", false, {}, "ERROR_INVALID_PARAMETER"},
	};
	LogCapture log;
	DataTest::WorkingFolder folder(DataTest::FixtureFolder());
	for (const Case& c : cases)
	{
		log.Clear();
		IceLocDecoder table;
		EXPECT_EQ(IceLocDecoder::Load(table, c.myIceName), c.myLoadsFlag) << c.myIceName;
		EXPECT_EQ(Texts(table), c.myTexts) << c.myIceName;
		// The index just past the last text gives null; for a failed load that is index 0.
		EXPECT_EQ(table.GetText(table.GetCount()), nullptr) << c.myIceName;
		if (c.myError)
			EXPECT_EQ(log.CountContaining(c.myError), 1) << c.myIceName << "\n" << log.Joined();
		else
			EXPECT_EQ(log.Lines(), Lines()) << c.myIceName;
	}
}

TEST(IceLocDecoder, AFailedLoadLeavesAnEarlierTableEmpty)
{
	LogCapture log;
	DataTest::WorkingFolder folder(DataTest::FixtureFolder());
	IceLocDecoder table;
	ASSERT_TRUE(IceLocDecoder::Load(table, "sample.ice"));
	// The decoder holds five texts at this point, so the zero count below shows that the failed
	// load dropped them.
	EXPECT_FALSE(IceLocDecoder::Load(table, "loc_no_tab.ice"));
	EXPECT_EQ(table.GetCount(), 0u);
	EXPECT_EQ(table.GetText(0), nullptr);
}
