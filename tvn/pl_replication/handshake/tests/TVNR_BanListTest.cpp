// The ban list: addresses and ranges against entries, the ban file written
// and read back, its comments, and what player text may not do to it.
#include "TVNR_BanList.h"

#include "PLR_ReplicationTestSupport.h"

#include <fstream>
#include <sstream>

using namespace PLR_Test;

namespace
{
	// Reads in binary so that the "\r\n" line ends the tests look for arrive unchanged on every
	// platform. A file that cannot be opened gives an empty string.
	std::string ReadFile(const std::string& aName)
	{
		std::ifstream file(aName, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	void WriteFile(const std::string& aName, const std::string& aText)
	{
		// Binary again: Windows text mode would turn each "\r\n" of the test text into "\r\r\n".
		std::ofstream file(aName, std::ios::binary);
		file << aText;
	}

	class TVNR_BanListTest : public ::testing::Test
	{
	protected:
		// The path carries the running test's name, so bans written by one test are not loaded by
		// another.
		void SetUp() override { myFile = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/bans.txt"; }

		QN_Test::ThreadedLogCapture myLog;
		QN_Test::ScriptedNetClock myClock;
		std::string myFile;
	};

	TEST_F(TVNR_BanListTest, EntriesMatchTheirAddressesWildcardsAndRanges)
	{
		struct Case
		{
			const char* myEntry;
			const char* myAddress;
			bool myBannedFlag;
		};
		const Case cases[] = {
			{"10.1.2.3", "10.1.2.3", true},
			{"10.1.2.3", "10.1.2.4", false},
			{"10.0.0.0", "10.200.3.4", true},
			{"10.0.0.0", "11.0.0.0", false},
			{"10.20.0.0", "10.20.255.255", true},
			{"10.20.0.0", "10.21.0.0", false},
			{"10.20.30.0", "10.20.30.7", true},
			{"10.20.30.0", "10.20.31.7", false},
			{"192.168.1.10-192.168.1.20", "192.168.1.10", true},
			{"192.168.1.10-192.168.1.20", "192.168.1.20", true},
			{"192.168.1.10-192.168.1.20", "192.168.1.9", false},
			{"192.168.1.10-192.168.1.20", "192.168.1.21", false},
			{"100.0.0.0 - 200.0.0.0", "150.1.1.1", true},
			{"100.0.0.0 - 200.0.0.0", "200.0.0.1", false},
			{"0.0.0.0", "1.2.3.4", false},
			// Text that is no address is read as 255.255.255.255.
			{"junk", "255.255.255.255", true},
			{"junk", "1.2.3.4", false},
		};
		for (const Case& c : cases)
		{
			// Timed bans do not reach the file, so the list made here for each case starts empty
			// and only the case's own entry decides.
			TVNR_BanList list(myFile.c_str());
			ASSERT_TRUE(list.AddTimedBan(c.myEntry, 5)) << c.myEntry;
			EXPECT_EQ(!c.myBannedFlag, list.IsAllowed(c.myAddress)) << c.myEntry << " against " << c.myAddress;
		}
		TVNR_BanList list(myFile.c_str());
		ASSERT_TRUE(list.AddTimedBan("192.168.1.10-192.168.1.20", 5));
		u32 banned = 0;
		for (u32 last = 0; last < 256; ++last)
			banned += list.IsAllowed(("192.168.1." + std::to_string(last)).c_str()) ? 0 : 1;
		// 10 to 20 with both ends counted makes 11 addresses.
		EXPECT_EQ(11u, banned);
		// The entry was given without blanks around the dash and is shown with them. Of the last
		// parts 0 to 255 only 200 can match this text, hence exactly one line.
		EXPECT_EQ(1, myLog.CountContaining("192.168.1.10 - 192.168.1.20 tested against 192.168.1.200"));
	}

	// A range whose end is not an address would otherwise run to
	// 255.255.255.255 and ban most of the Internet.
	TEST_F(TVNR_BanListTest, ARangeWithAMalformedEndIsRefused)
	{
		TVNR_BanList list(myFile.c_str());
		// The bad ends in turn: no address, nothing, three parts, a part above 255, a character
		// too many.
		for (const char* entry : {"1.2.3.4-junk", "1.2.3.4-", "1.2.3.4-1.2.3", "1.2.3.4-1.2.3.400", "1.2.3.4-5.6.7.8x"})
			EXPECT_FALSE(list.AddTimedBan(entry, 5)) << entry;
		// A refused line in the file must not stop the reading of the line after it.
		WriteFile(myFile, "1.2.3.4-junk\r\n5.6.7.8\r\n");
		TVNR_BanList fromFile(myFile.c_str());
		ASSERT_EQ(1u, fromFile.GetNumEntries());
		EXPECT_STREQ("5.6.7.8", fromFile.GetEntry(0).myDisplayText);
		EXPECT_TRUE(fromFile.IsAllowed("200.1.1.1"));
	}

	TEST_F(TVNR_BanListTest, PermanentBansAreWrittenToTheFileAndReadBackAtTheNextStart)
	{
		{
			// The list ends with this block, so only the file carries bans over to the second one.
			TVNR_BanList list(myFile.c_str());
			EXPECT_EQ(1, myLog.CountContaining("Failed to open file"));
			ASSERT_TRUE(list.AddPermanentBan("1.2.3.4", u"Griefer", "spawn camping"));
			ASSERT_TRUE(list.AddPermanentBan("9.8.0.0", nullptr, nullptr));
			ASSERT_TRUE(list.AddTimedBan("7.7.7.7", 60));
		}
		std::string text = ReadFile(myFile);
		// The 2 is the first digit of the year in the time stamp.
		EXPECT_EQ(0u, text.find("1.2.3.4 // 2")) << text;
		EXPECT_NE(std::string::npos, text.find(" | Griefer | spawn camping\r\n")) << text;
		EXPECT_NE(std::string::npos, text.find("\r\n9.8.0.0 // ")) << text;
		EXPECT_EQ(std::string::npos, text.find("7.7.7.7")) << text;

		TVNR_BanList restarted(myFile.c_str());
		ASSERT_EQ(2u, restarted.GetNumEntries());
		EXPECT_FALSE(restarted.IsAllowed("1.2.3.4"));
		// The wildcard still works after the round trip through the file.
		EXPECT_FALSE(restarted.IsAllowed("9.8.200.1"));
		EXPECT_TRUE(restarted.IsAllowed("7.7.7.7"));
		// A duration of 0 marks a permanent ban.
		EXPECT_EQ(0u, restarted.GetEntry(0).myDuration);
	}

	TEST_F(TVNR_BanListTest, CommentsHideWhatTheyCoverOnOneLineOrSeveral)
	{
		WriteFile(myFile,
			"1.1.1.1 // 20240101_09h05m | name | reason\r\n"
			"/* 2.2.2.2\r\n"
			"3.3.3.3\r\n"
			"*/ 4.4.4.4\r\n"
			"5.5.5.5 /* 6.6.6.6 */\r\n"
			"   \r\n"
			"// 7.7.7.7\r\n"
			"8.8.8.8-8.8.8.9");
		TVNR_BanList list(myFile.c_str());
		std::vector<std::string> entries;
		for (u32 i = 0; i < list.GetNumEntries(); ++i)
			entries.push_back(list.GetEntry(i).myDisplayText);
		EXPECT_EQ((std::vector<std::string>{"1.1.1.1", "4.4.4.4", "5.5.5.5", "8.8.8.8 - 8.8.8.9"}), entries);
	}

	// A player's name or a vote's reason ends up in the file: a line break
	// in it must not add a ban line, and "/*" must not hide later lines.
	TEST_F(TVNR_BanListTest, PlayerTextCannotAddOrHideBanLines)
	{
		{
			TVNR_BanList list(myFile.c_str());
			ASSERT_TRUE(list.AddPermanentBan("1.2.3.4", u"Evil\r\n0.0.0.1\r\n", "reason\n100.0.0.0-200.0.0.0\n/*"));
			ASSERT_TRUE(list.AddPermanentBan("5.6.7.8", u"/*", "x"));
			ASSERT_TRUE(list.AddPermanentBan("9.9.9.9", nullptr, nullptr));
		}
		TVNR_BanList restarted(myFile.c_str());
		std::vector<std::string> entries;
		for (u32 i = 0; i < restarted.GetNumEntries(); ++i)
			entries.push_back(restarted.GetEntry(i).myDisplayText);
		EXPECT_EQ((std::vector<std::string>{"1.2.3.4", "5.6.7.8", "9.9.9.9"}), entries) << ReadFile(myFile);
		EXPECT_TRUE(restarted.IsAllowed("150.1.1.1"));
	}

	TEST_F(TVNR_BanListTest, ATimedBanEndsAfterItsMinutesAndLeavesTheList)
	{
		TVNR_BanList list(myFile.c_str());
		ASSERT_TRUE(list.AddTimedBan("4.3.2.1", 60));
		// 60 minutes are 3,600,000 ms. At exactly that age the ban still holds, one millisecond
		// later it is over.
		myClock.Advance(60 * 60000);
		EXPECT_FALSE(list.IsAllowed("4.3.2.1"));
		myClock.Advance(1);
		EXPECT_TRUE(list.IsAllowed("4.3.2.1"));
		EXPECT_EQ(0u, list.GetNumEntries());
		// 0 minutes takes the default.
		list.myDefaultMinutes = 2;
		ASSERT_TRUE(list.AddTimedBan("4.3.2.1", 0));
		EXPECT_EQ(120000u, list.GetEntry(0).myDuration);
	}

	TEST_F(TVNR_BanListTest, LongBansAreComputedInSixtyFourBits)
	{
		// 71,583 minutes overflow 32 bits when multiplied by 60,000 (a ban of
		// 71,583 minutes would last 12 seconds).
		EXPECT_EQ(71582u * 60000u, TVNR_BanList::MinutesToMilliseconds(71582));
		// 71,582 minutes give 4,294,920,000 ms and still fit; 71,583 give 4,294,980,000, above
		// 4,294,967,295, and are capped there.
		EXPECT_EQ(0xFFFFFFFFu, TVNR_BanList::MinutesToMilliseconds(71583));
		EXPECT_EQ(0xFFFFFFFFu, TVNR_BanList::MinutesToMilliseconds(0x7FFFFFFF));
		TVNR_BanList list(myFile.c_str());
		ASSERT_TRUE(list.AddTimedBan("4.3.2.1", 100000));
		// The capped duration added to the start time in 32 bits would wrap to just before the
		// start, and the ban would already be over here.
		myClock.Advance(60000);
		EXPECT_FALSE(list.IsAllowed("4.3.2.1"));
	}
}
