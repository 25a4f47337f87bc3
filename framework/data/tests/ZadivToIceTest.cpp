/*
 * Checks the conversion of Zadiv sources into compiled .ice files, along with the .loc and .hash
 * files written beside them. Some tests call the conversion or its freshness check directly;
 * others install the converter and let Ice::Create() trigger it, then read values from the loaded
 * tree. Time stamps are set by hand, since they decide whether a source is converted again. Tests
 * work in a fresh folder and read the outcome from the files, the return values and the captured
 * log.
 */
#include "Ice.h"
#include "QC_Hash.h"
#include "ZadivTestSupport.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace
{
	// The data below gives no value for myPoints or myNote, so they show what a left-out member
	// compiles to: the default "10" and an empty text.
	const char* const ICE_TYPES =
		"CLASS Objective\n{\n\tLOCTEXT myTitle\n\tNUMBER myPoints 10\n}\n"
		"CLASS Mission\n{\n\tObjective myGoal\n\tFILE myMap\n\tTEXT myNote\n\tMission* myNext\n}\n";

	// myNext points back at the mission itself, so the reference forms a loop. The [[A]] in the
	// title is a marker that comes out as one special character.
	const char* const ICE_DATA =
		"INCLUDE types.zadiv\n"
		"Mission myBridge\n"
		"{\n"
		"\tmyGoal.myTitle \"Hold the [[A]] bridge\"\n"
		"\tmyMap maps\\bridge\\height.raw\n"
		"\tmyNext myBridge\n"
		"}\n"
		"NUMBER myCount 7\n";

	// Little-endian bytes as the compiled file holds them.
	struct Bytes
	{
		// Holds raw bytes, zeros included, so it must be handled by its size and not as a C
		// string.
		std::string myText;

		// Lowest byte first, whatever the byte order of the machine: 1 becomes 01 00 00 00.
		// Returning the object lets calls be chained in file order.
		Bytes& U32(u32 aValue)
		{
			for (int i = 0; i < 4; ++i)
				myText += char((aValue >> (8 * i)) & 0xFF);
			return *this;
		}
		// The part shared by all records: hash of the type, hash of the name, then a kind. For a
		// class instance the kind is its number of members, -1 marks a plain value and -2 a
		// reference.
		Bytes& Name(const char* aType, const char* aName, s32 aKind)
		{
			return U32(QC_HashString(aType)).U32(QC_HashString(aName)).U32(u32(aKind));
		}
		// Appends the length in bytes and then the text without a closing zero, so "10" is stored
		// as 2 followed by two bytes, and an empty text as a bare 0.
		Bytes& Value(const char* aType, const char* aName, const std::string& aValue, s32 aKind = -1)
		{
			Name(aType, aName, aKind).U32(u32(aValue.size()));
			myText += aValue;
			return *this;
		}
	};

	// Dates a file back from the present, which lets a test make one file older than another
	// without waiting.
	void SetAge(const std::string& aName, int aSecondsAgo)
	{
		std::filesystem::last_write_time(aName, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(aSecondsAgo));
	}

	std::vector<std::string> FolderNames()
	{
		std::vector<std::string> names;
		for (const auto& entry : std::filesystem::directory_iterator("."))
			names.push_back(entry.path().filename().string());
		// A directory iterator promises no order, so the names are sorted before they are compared
		// with a fixed list.
		std::sort(names.begin(), names.end());
		return names;
	}

	// Installs the conversion for one test.
	struct InstalledConverter
	{
		// The destructor takes the conversion out again even when a failed ASSERT leaves the test
		// early.
		InstalledConverter() { ZadivToIce::Install(); }
		~InstalledConverter() { ZadivToIce::Uninstall(); }
	};
}

TEST(ZadivToIce, WritesTheCompiledFileTheLocalisationTableAndTheHashReport)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("types.zadiv", ICE_TYPES);
	ZadivTestFolder::Write("mission.zadiv", ICE_DATA);
	ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce("mission.zadiv", "mission.ice")) << log.Joined();

	Bytes expected;
	// The explicit length 8 takes in the zero after the seven characters; without it the string
	// would stop at seven bytes and shift all that follows.
	expected.myText = std::string("ice0010", 8);
	// The second number counts the top-level instances, here myBridge and myCount. The first is 1
	// in this file with one localised text, and 0 in the tests without any.
	expected.U32(1).U32(2);
	// Mission has four members, which follow directly in declared order. myGoal is itself a class
	// with two, so its members come before myMap.
	expected.Name("Mission", "myBridge", 4);
	expected.Name("Objective", "myGoal", 2);
	// The compiled file holds "0" in place of the title; the text itself goes to the .loc file.
	expected.Value("LOCTEXT", "myTitle", "0");
	expected.Value("NUMBER", "myPoints", "10");
	expected.Value("FILE", "myMap", "maps\\bridge\\height.raw");
	expected.Value("TEXT", "myNote", "");
	expected.Value("Mission*", "myNext", "myBridge", -2);
	expected.Value("NUMBER", "myCount", "7");
	EXPECT_EQ(ZadivTestFolder::Read("mission.ice"), expected.myText);

	// The table starts with the UTF-8 byte order mark, then has path, tab, text and CR LF. The
	// bytes EE 84 80 are U+E100, which replaces [[A]]. A hex escape runs on over any hex digit, so
	// take care when changing the letter that follows one.
	EXPECT_EQ(ZadivTestFolder::Read("mission.loc"), "\xEF\xBB\xBFmyBridge.myGoal.myTitle\tHold the \xEE\x84\x80 bridge\r\n");

	const std::string report = ZadivTestFolder::Read("mission.hash");
	char line[64];
	// The hash is printed as a signed number, right-aligned in 13 columns, so a hash with its top
	// bit set appears negative.
	std::snprintf(line, sizeof(line), "%13d Mission\r\n", s32(QC_HashString("Mission")));
	// Searching backwards from position 0 can match at the very start alone, so this tests that
	// the report begins with the line.
	EXPECT_EQ(report.rfind(line, 0), 0u) << report;
	std::snprintf(line, sizeof(line), "%13d myBridge\r\n", s32(QC_HashString("myBridge")));
	EXPECT_NE(report.find(line), std::string::npos) << report;
	EXPECT_EQ(report.find(line), report.rfind(line)) << "each pair once";
	EXPECT_NE(report.find("\r\n\r\n\r\nNo duplicate hash entries.\r\n"), std::string::npos) << report;
	// The exact list also proves that the conversion leaves no temporary file behind.
	EXPECT_EQ(FolderNames(), (std::vector<std::string>{"mission.hash", "mission.ice", "mission.loc", "mission.zadiv", "types.zadiv"}));
}

TEST(ZadivToIce, ListsNamesThatShareAHashInTheReport)
{
	ZadivTestFolder folder;
	// The test depends on these two names colliding. If the hash function changes, this stops it
	// here, and another colliding pair is needed.
	ASSERT_EQ(QC_HashString("aca"), QC_HashString("bab"));
	ZadivTestFolder::Write("data.zadiv", "NUMBER aca 1\nNUMBER bab 2\nTEXT other x\n");
	// Takes the compiled name; the source is the file of the same name ending in .zadiv.
	ASSERT_TRUE(ZadivToIce::ConvertZadivToIce("data.ice"));
	const std::string report = ZadivTestFolder::Read("data.hash");
	char duplicates[128];
	// Both names of a colliding pair are counted, so one collision reports 2 entries.
	std::snprintf(duplicates, sizeof(duplicates), "Duplicate Hash Entries:\r\n%13d aca\r\n%13d bab\r\n\r\n2 duplicate hash entries were found!\r\n",
		s32(QC_HashString("aca")), s32(QC_HashString("bab")));
	EXPECT_NE(report.find(duplicates), std::string::npos) << report;
	EXPECT_EQ(ZadivTestFolder::Exists("data.loc"), false);
	// Bytes 8 to 11 follow the eight-byte header. They are zero here, matching the absence of a
	// .loc file.
	EXPECT_EQ(ZadivTestFolder::Read("data.ice").substr(8, 4), std::string(4, '\0'));
}

TEST(ZadivToIce, ConvertsANewerSourceWhenTheCompiledFileIsOpened)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	InstalledConverter converter;
	ZadivTestFolder::Write("types.zadiv", ICE_TYPES);
	ZadivTestFolder::Write("mission.zadiv", ICE_DATA);
	// Asked for with a capital M, while the files on disk and in the log line are in lower case.
	Ice* root = Ice::Create("Mission.ice");
	ASSERT_NE(root, nullptr) << log.Joined();
	EXPECT_TRUE(log.Contains("Converted 'mission.zadiv' to 'mission.ice'")) << log.Joined();
	EXPECT_STREQ(Ice::GetMemberValue(root, "myBridge.myGoal.myPoints", 1), "10");
	EXPECT_STREQ(Ice::GetMemberValue(root, "myBridge.myMap", 1), "maps\\bridge\\height.raw");
	EXPECT_STREQ(Ice::GetMemberValue(root, "myBridge.myNote", 1), "");
	EXPECT_EQ(Ice::GetMemberValueInt(1, "myCount", root), 7);
	EXPECT_TRUE(Ice::IsReference(Ice::GetMember(root, "myBridge.myNext", 1)));
	// Each myNext step follows the reference back to myBridge, so two steps still reach the same
	// myPoints.
	EXPECT_STREQ(Ice::GetMemberValue(root, "myBridge.myNext.myNext.myGoal.myPoints", 1), "10");
	const char16_t* title = Ice::GetMemberValueLocString(root, "myBridge.myGoal.myTitle", 1);
	ASSERT_NE(title, nullptr);
	// The loaded title is UTF-16, where the marker character is the single unit U+E100.
	EXPECT_EQ(std::u16string(title), u"Hold the \uE100 bridge");
	Ice::Delete(root);

	// Up to date now: no second conversion.
	SetAge("mission.zadiv", 10);
	// The log keeps growing through the test, so later checks compare against this count.
	const int converted = log.CountContaining("Converted 'mission.zadiv'");
	root = Ice::Create("mission.ice");
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(log.CountContaining("Converted 'mission.zadiv'"), converted);
	Ice::Delete(root);

	// A source one second newer than the compiled file is converted again.
	ZadivTestFolder::Write("mission.zadiv", std::string(ICE_DATA) + "NUMBER myExtra 1\n");
	SetAge("mission.ice", 1);
	// Passing the source name logs a scripting error, but the load goes on with the matching .ice
	// file.
	root = Ice::Create("mission.zadiv");
	ASSERT_NE(root, nullptr) << log.Joined();
	EXPECT_TRUE(log.Contains("Scripting error: Zadiv file 'mission.zadiv' entered where an .ice file should be!"));
	EXPECT_TRUE(log.Contains("ZadivToIce::IsFileNewer(): Existing 'mission.zadiv' is newer than existing 'mission.ice'")) << log.Joined();
	EXPECT_EQ(log.CountContaining("Converted 'mission.zadiv'"), converted + 1);
	EXPECT_EQ(Ice::GetMemberValueInt(1, "myExtra", root), 1);
	Ice::Delete(root);

	// Only the included types changed (a new default): converted again.
	SetAge("mission.zadiv", 10);
	// The source is now 10 seconds old, the compiled file 5, and the types are written last, so
	// the included file is the one that makes the result stale.
	SetAge("mission.ice", 5);
	std::string types(ICE_TYPES);
	// 11 is the length of "myPoints 10", so the old default is replaced whole.
	types.replace(types.find("myPoints 10"), 11, "myPoints 12");
	ZadivTestFolder::Write("types.zadiv", types);
	root = Ice::Create("mission.ice");
	ASSERT_NE(root, nullptr) << log.Joined();
	EXPECT_EQ(log.CountContaining("Converted 'mission.zadiv'"), converted + 2);
	EXPECT_STREQ(Ice::GetMemberValue(root, "myBridge.myGoal.myPoints", 1), "12");
	Ice::Delete(root);
}

TEST(ZadivToIce, DecidesFromTheTimeStampsWhetherToConvert)
{
	struct Case
	{
		const char* myName;
		int myZadivAge; // seconds; -1: no file
		int myIceAge;
		// 1: the compiled file can be used as it is. 0: the source has to be converted. -1: there
		// is nothing to load or convert.
		s32 myResult;
		const char* myLine;
	};
	// Equal stamps count as up to date. In the "same second" case the two ages are taken from the
	// clock one after the other, the source first, so it does not come out as the newer file. A
	// compiled file without a source is accepted too.
	const Case cases[] = {
		{"both, compiled newer", 20, 10, 1, nullptr},
		{"both, same second", 10, 10, 1, nullptr},
		{"both, source newer", 10, 20, 0, "ZadivToIce::IsFileNewer(): Existing 'a.zadiv' is newer than existing 'a.ice'"},
		{"source only", 10, -1, 0, "ZadivToIce::IsFileNewer(): Missing 'a.ice'"},
		{"compiled only", -1, 10, 1, nullptr},
		{"neither", -1, -1, -1, "ZadivToIce::IsFileNewer(): none of the two files exist ('a.zadiv' or 'a.ice')"},
	};
	for (const Case& c : cases)
	{
		ZadivTestFolder folder;
		ZadivTestLog log;
		if (c.myZadivAge >= 0)
		{
			ZadivTestFolder::Write("a.zadiv", "NUMBER a 1\n");
			SetAge("a.zadiv", c.myZadivAge);
		}
		if (c.myIceAge >= 0)
		{
			// Not a valid compiled file, which does not matter: the check goes by existence and
			// time stamps and does not load it.
			ZadivTestFolder::Write("a.ice", "x");
			SetAge("a.ice", c.myIceAge);
		}
		EXPECT_EQ(ZadivToIce::IsFileNewer("a.zadiv", "a.ice"), c.myResult) << c.myName;
		if (c.myLine)
		{
			EXPECT_TRUE(log.Contains(c.myLine)) << c.myName << "\n" << log.Joined();
		}
	}
}

// The files a source includes count as the source: the compiled file is
// stale when any of them, at any depth, is newer than it.
TEST(ZadivToIce, TheFilesASourceIncludesCountForItsFreshness)
{
	struct Case
	{
		const char* myName;
		const char* mySource; // a.zadiv
		const char* myTypes; // b.zadiv
		int myTypesAge; // seconds
		int myNestedAge; // c.zadiv; -1: no file
		s32 myResult;
		const char* myLine;
	};
	const char* const includesB = "INCLUDE b.zadiv\nNUMBER a 1\n";
	const char* const includesC = "INCLUDE c.zadiv\n";
	// The compiled file is 20 seconds old, so age 30 means older and 5 means newer. In the comment
	// case b.zadiv is 5 seconds old: following the commented-out INCLUDE would give 0. In the last
	// case a and b include each other and b also itself, so the walk must not visit a file without
	// end.
	const Case cases[] = {
		{"every file older than the compiled one", includesB, includesC, 30, 30, 1, nullptr},
		{"the included file newer", includesB, includesC, 5, 30, 0,
			"ZadivToIce::IsFileNewer(): Existing 'b.zadiv' (included by 'a.zadiv') is newer than existing 'a.ice'"},
		{"a file the included file includes newer", includesB, includesC, 30, 5, 0,
			"ZadivToIce::IsFileNewer(): Existing 'c.zadiv' (included by 'a.zadiv') is newer than existing 'a.ice'"},
		{"a missing include is passed over", includesB, includesC, 30, -1, 1, nullptr},
		{"an include in a comment is none", "// INCLUDE b.zadiv\nNUMBER a 1\n", "", 5, -1, 1, nullptr},
		{"includes that go round end", includesB, "INCLUDE a.zadiv\nINCLUDE b.zadiv\n", 30, -1, 1, nullptr},
	};
	for (const Case& c : cases)
	{
		ZadivTestFolder folder;
		ZadivTestLog log;
		ZadivTestFolder::Write("a.zadiv", c.mySource);
		SetAge("a.zadiv", 30);
		ZadivTestFolder::Write("b.zadiv", c.myTypes);
		SetAge("b.zadiv", c.myTypesAge);
		if (c.myNestedAge >= 0)
		{
			ZadivTestFolder::Write("c.zadiv", "CLASS C\n{\n\tNUMBER myN 1\n}\n");
			SetAge("c.zadiv", c.myNestedAge);
		}
		ZadivTestFolder::Write("a.ice", "x");
		SetAge("a.ice", 20);
		EXPECT_EQ(ZadivToIce::IsFileNewer("a.zadiv", "a.ice"), c.myResult) << c.myName;
		if (c.myLine)
		{
			EXPECT_TRUE(log.Contains(c.myLine)) << c.myName << "\n" << log.Joined();
		}
	}
}

// A process checks the same sources again and again; a source rewritten in
// place, at its old size and time stamp, still counts with what it now
// includes.
TEST(ZadivToIce, ASourceRewrittenInPlaceCountsWithItsNewIncludes)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("b.zadiv", "NUMBER b 1\n");
	SetAge("b.zadiv", 30);
	ZadivTestFolder::Write("c.zadiv", "NUMBER c 1\n");
	SetAge("c.zadiv", 5);
	ZadivTestFolder::Write("a.ice", "x");
	SetAge("a.ice", 20);
	ZadivTestFolder::Write("a.zadiv", "INCLUDE b.zadiv\n");
	SetAge("a.zadiv", 30);
	EXPECT_EQ(ZadivToIce::IsFileNewer("a.zadiv", "a.ice"), 1);
	// Asked twice, so that anything kept from the first check is in use before the source changes.
	EXPECT_EQ(ZadivToIce::IsFileNewer("a.zadiv", "a.ice"), 1);
	// The exact stamp is saved, because SetAge() counts from the present and would give a slightly
	// different one.
	const std::filesystem::file_time_type stamp = std::filesystem::last_write_time("a.zadiv");
	// Both texts are 16 bytes long. With the stamp put back, neither size nor time shows the
	// change, and the new include has to be found from the content.
	ZadivTestFolder::Write("a.zadiv", "INCLUDE c.zadiv\n");
	std::filesystem::last_write_time("a.zadiv", stamp);
	// c.zadiv is 5 seconds old against 20 for the compiled file, while b.zadiv at 30 had kept it
	// fresh.
	EXPECT_EQ(ZadivToIce::IsFileNewer("a.zadiv", "a.ice"), 0);
	EXPECT_TRUE(log.Contains("ZadivToIce::IsFileNewer(): Existing 'c.zadiv' (included by 'a.zadiv') is newer than existing 'a.ice'")) << log.Joined();
}

TEST(ZadivToIce, RefusesNamesThatAreNeitherCompiledNorSourceFiles)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	InstalledConverter converter;
	EXPECT_EQ(Ice::Create("mission.txt"), nullptr);
	EXPECT_TRUE(log.Contains("When opening ice file: Not a valid .ice filename: 'mission.txt'")) << log.Joined();
	EXPECT_EQ(Ice::Create("nothere.ice"), nullptr);
	EXPECT_TRUE(log.Contains("none of the two files exist ('nothere.zadiv' or 'nothere.ice')")) << log.Joined();
	// The conversion wants the compiled name and refuses the source name, even though
	// Ice::Create() gets by with one.
	EXPECT_FALSE(ZadivToIce::ConvertZadivToIce("mission.zadiv"));
	EXPECT_TRUE(log.Contains("You must pass a valid .ice filename (you passed 'mission.zadiv')")) << log.Joined();
}

TEST(ZadivToIce, LeavesUndeclaredTypesOutOfTheCompiledFile)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("data.zadiv", "Plane myPlane\n{\n\tmyWings 2\n}\nNUMBER myCount 3\n");
	ASSERT_TRUE(ZadivToIce::ConvertZadivToIce("data.ice")) << log.Joined();
	EXPECT_TRUE(log.Contains("EverythingIgnorer::Sub_OkToIgnoreInstanceOfType(): ignoring all instances of type 'Plane'")) << log.Joined();
	Bytes expected;
	expected.myText = std::string("ice0010", 8);
	// No localised text and one top-level instance: myPlane is missing from the count as well as
	// from the records, together with its member.
	expected.U32(0).U32(1).Value("NUMBER", "myCount", "3");
	EXPECT_EQ(ZadivTestFolder::Read("data.ice"), expected.myText);
}

TEST(ZadivToIce, KeepsTheOldFilesWhenAConversionFails)
{
	struct Case
	{
		const char* myName;
		const char* mySource;
		const char* myLine;
	};
	// The cases fail at different points: while compiling, on an empty result, and on a name with
	// the byte E9, which cannot be part of a localisation key.
	const Case cases[] = {
		{"compile error", "NUMBER a 1\nNUMBER a 2\n", "Instance name 'a' already defined"},
		{"nothing at the top", "// only a comment\n", "ZadivToIce::Priv_ConvertZadivToIce(): no instances at root level"},
		{"bad localisation key", "LOCTEXT \xE9t\xE9 \"summer\"\n", "contained invalid characters (> 127 ASCII)"},
	};
	for (const Case& c : cases)
	{
		ZadivTestFolder folder;
		ZadivTestLog log;
		ZadivTestFolder::Write("data.zadiv", c.mySource);
		ZadivTestFolder::Write("data.ice", "old ice");
		ZadivTestFolder::Write("data.loc", "old loc");
		ZadivTestFolder::Write("data.hash", "old hash");
		// data.ice was written after the source, yet the conversion is attempted: this call does
		// not consult the time stamps as Ice::Create() does.
		EXPECT_FALSE(ZadivToIce::ConvertZadivToIce("data.ice")) << c.myName;
		EXPECT_TRUE(log.Contains(c.myLine)) << c.myName << "\n" << log.Joined();
		EXPECT_TRUE(log.Contains("Failed to convert 'data.zadiv' to 'data.ice'")) << c.myName;
		EXPECT_EQ(ZadivTestFolder::Read("data.ice"), "old ice") << c.myName;
		EXPECT_EQ(ZadivTestFolder::Read("data.loc"), "old loc") << c.myName;
		EXPECT_EQ(ZadivTestFolder::Read("data.hash"), "old hash") << c.myName;
		// All three old files survive and no half-written one is left beside them.
		EXPECT_EQ(FolderNames(), (std::vector<std::string>{"data.hash", "data.ice", "data.loc", "data.zadiv"})) << c.myName;
	}
}

TEST(ZadivToIce, WritesIntoTheUserCacheWhenTheDataFolderIsReadOnly)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	InstalledConverter converter;
	ZadivTestFolder::Write("data/types.zadiv", ICE_TYPES);
	ZadivTestFolder::Write("data/mission.zadiv", "INCLUDE data/types.zadiv\nNUMBER myCount 7\n");
	// Without the write right files in the folder can still be listed and opened, but none can be
	// created there.
	std::filesystem::permissions("data", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
	// A user such as root may write in spite of the permissions; the fallback would then not be
	// used and the test could prove nothing.
	if (access("data", W_OK) == 0)
		GTEST_SKIP() << "running with rights that ignore folder permissions";
	const std::string cache = folder.Path() + "/cache";
	// Points the user cache into the test folder, which keeps the real one untouched.
	setenv("XDG_CACHE_HOME", cache.c_str(), 1);
	Ice* root = Ice::Create("data/mission.ice");
	ASSERT_NE(root, nullptr) << log.Joined();
	EXPECT_EQ(Ice::GetMemberValueInt(1, "myCount", root), 7);
	Ice::Delete(root);
	// The cached file keeps the relative path of the requested one, folder included, so equal file
	// names in different folders stay apart.
	EXPECT_TRUE(ZadivTestFolder::Exists(cache + "/Torvane/ice/rel/data/mission.ice"));
	EXPECT_FALSE(ZadivTestFolder::Exists("data/mission.ice"));
	// The cached file serves the next load without another conversion.
	const int converted = log.CountContaining("Converted ");
	root = Ice::Create("data/mission.ice");
	ASSERT_NE(root, nullptr) << log.Joined();
	// With no data/mission.ice beside the source, an unchanged count shows that the freshness
	// check also looks at the cached file.
	EXPECT_EQ(log.CountContaining("Converted "), converted);
	Ice::Delete(root);
	unsetenv("XDG_CACHE_HOME");
}
