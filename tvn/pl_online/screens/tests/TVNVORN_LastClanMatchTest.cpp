// The last clan match file: what is written reads back, owner-only and in
// place of the old one; a file that is cut, longer than its packet, empty or
// missing is no last clan match; a match is offered for 30 minutes and only
// to the player and clan that wrote it.
#include "TVNVORN_LastClanMatch.h"

#include "QC_Str.h"
#include "QN_Message.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace
{
	// A file that can't be opened gives an empty string, not an error, so the caller has to check
	// for that. Binary mode keeps the packet's bytes unchanged.
	std::string locReadMatchFile(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	}

	// The tests compare against these values as literals (5555, 4321, 7001, 55), so a change here
	// has to be made there too.
	TVNVORN_LastClanMatch locNoonMatch()
	{
		TVNVORN_LastClanMatch match;
		match.myServerId = 5555;
		match.myPassword = 4321;
		match.myProfileId = 7001;
		match.myClanId = 55;
		// In seconds: the remainder by 86400 is 43200, which is noon UTC.
		match.myTime = 1767182400; // 12:00
		return match;
	}
} // namespace

TEST(TVNVORN_LastClanMatchTest, WhatIsWrittenReadsBackOwnerOnly)
{
	for (const bool typedFlag : {false, true})
	{
		SCOPED_TRACE(typedFlag ? "type tags" : "no type tags");
		// The setting is static and outlives the test, so it is put back at the end of each pass.
		// Save and Load run under the same value, as a packet is written and read with or without
		// tags.
		const bool savedFlag = QN_Message::GetTypeChecking();
		QN_Message::SetTypeChecking(typedFlag);
		TestTempFolder folder;
		const std::string path = folder.File("lastclanmatch.qvh");
		// The old file's text and its 0644 mode, set explicitly so that the umask has no say, show
		// that both the content and the 0600 below come from Save.
		TestTempFolder::Write(path, "an older file, readable by all");
		::chmod(path.c_str(), 0644);
		ASSERT_TRUE(locNoonMatch().Save(path.c_str()));
		struct stat info = {};
		ASSERT_EQ(0, ::stat(path.c_str(), &info));
		// The mask drops the file type bits that st_mode also carries.
		EXPECT_EQ(0600u, info.st_mode & 0777);
		// Nothing but the file is left in the folder.
		EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()));
		TVNVORN_LastClanMatch read;
		ASSERT_TRUE(TVNVORN_LastClanMatch::Load(path.c_str(), read));
		EXPECT_EQ(read.myServerId, 5555u);
		EXPECT_EQ(read.myPassword, 4321u);
		EXPECT_EQ(read.myProfileId, 7001u);
		EXPECT_EQ(read.myClanId, 55u);
		EXPECT_EQ(read.myTime, 1767182400u);
		QN_Message::SetTypeChecking(savedFlag);
	}
	// A folder that does not exist: refused, nothing written.
	EXPECT_FALSE(locNoonMatch().Save("/nonexistent-folder/lastclanmatch.qvh"));
}

TEST(TVNVORN_LastClanMatchTest, BrokenFilesAreNoMatch)
{
	TestTempFolder folder;
	const std::string path = folder.File("lastclanmatch.qvh");
	ASSERT_TRUE(locNoonMatch().Save(path.c_str()));
	const std::string good = locReadMatchFile(path);
	ASSERT_FALSE(good.empty());
	struct Case
	{
		const char* myName;
		std::string myBytes;
	};
	// All but the first and last case are cut from or added to a good file, so only the length is
	// wrong. READ_CAPACITY extra bytes exceed the reader's limit whatever the packet's size. The
	// zero byte needs the counted constructor, as a "\0" literal would append nothing.
	const Case cases[] = {
		{"empty", ""},
		{"cut in the time", good.substr(0, good.size() - 1)},
		{"a byte after the packet", good + std::string(1, '\0')},
		{"longer than the reader takes", good + std::string(TVNVORN_LastClanMatch::READ_CAPACITY, 'x')},
		{"no packet header", std::string(24, '\x01')},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		TestTempFolder::Write(path, c.myBytes);
		TVNVORN_LastClanMatch read;
		EXPECT_FALSE(TVNVORN_LastClanMatch::Load(path.c_str(), read));
	}
	TVNVORN_LastClanMatch read;
	EXPECT_FALSE(TVNVORN_LastClanMatch::Load(folder.File("missing.qvh").c_str(), read));
}

TEST(TVNVORN_LastClanMatchTest, AMatchIsOfferedForHalfAnHourToItsPlayerAndClan)
{
	struct Case
	{
		const char* myName;
		u32 myProfileId;
		u32 myClanId;
		u64 myNow;
		bool myOfferedFlag;
	};
	const u64 noon = locNoonMatch().myTime;
	// The limit is inclusive: 1800 seconds after noon still passes, 1801 does not. The foreign
	// profile and clan are asked at noon itself, so only the id can refuse them.
	for (const Case& c : {Case{"at once", 7001, 55, noon, true}, Case{"12:30", 7001, 55, noon + 1800, true},
			 Case{"12:30 and a second", 7001, 55, noon + 1801, false}, Case{"another profile", 7002, 55, noon, false},
			 Case{"another clan", 7001, 56, noon, false}})
	{
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(locNoonMatch().IsFor(c.myProfileId, c.myClanId, c.myNow), c.myOfferedFlag);
	}

	// The user folder's file.
	TestTempFolder folder;
	const char* saved = std::getenv("XDG_DOCUMENTS_DIR");
	// Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
	// only tells a variable that was unset from one that was empty.
	const std::string savedText = saved ? saved : "";
	setenv("XDG_DOCUMENTS_DIR", folder.Path().c_str(), 1);
	QC_Str<char> path;
	ASSERT_TRUE(TVNVORN_LastClanMatch::GetPath(path));
	// rfind from position 0 finds the folder only as a prefix of the path.
	EXPECT_EQ(std::string(path.GetText()).rfind(folder.Path(), 0), 0u) << path.GetText();
	EXPECT_NE(std::string(path.GetText()).find("/vornhold/lastclanmatch.qvh"), std::string::npos) << path.GetText();
	ASSERT_TRUE(locNoonMatch().Save(path.GetText()));
	u32 server = 0;
	u32 password = 0;
	// ReadFor takes no path, so it depends on the variable set above. 60 seconds is within the
	// 1800, the 3600 below is past it.
	EXPECT_TRUE(TVNVORN_LastClanMatch::ReadFor(7001, 55, noon + 60, server, password));
	EXPECT_EQ(server, 5555u);
	EXPECT_EQ(password, 4321u);
	EXPECT_FALSE(TVNVORN_LastClanMatch::ReadFor(7001, 55, noon + 3600, server, password));
	if (saved)
		setenv("XDG_DOCUMENTS_DIR", savedText.c_str(), 1);
	else
		unsetenv("XDG_DOCUMENTS_DIR");
}
