/*
 * Checks how names become disk paths: joining a relative name under a root, and finding the real
 * spelling of a path whose letter case differs on disk. The lookups run against real files in a
 * temporary folder, which must be on a case-sensitive file system because one test keeps two names
 * there that differ in case alone. A call that fails must return false and also leave an empty
 * string in the output buffer.
 */
#include "QF_Path.h"

#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

TEST(QF_Path, ConfinedJoinRefusesNamesThatLeaveTheirRoot)
{
	struct Case
	{
		const char* myRoot;
		const char* myName;
		const char* myExpected; // null: refused
	};
	// A component is refused when it is exactly two dots, with either slash, so "..hidden" and
	// "x.." pass. "a/.." is refused although it would end at the root itself.
	const Case cases[] = {
		{"root", "a/b.txt", "root/a/b.txt"},
		{"root/", "a\\b.txt", "root/a/b.txt"},
		{"C:\\games\\tvn", "maps\\x.sdf", "C:/games/tvn/maps/x.sdf"},
		{"", "a/b", "a/b"},
		{nullptr, "a/b", "a/b"},
		{"root", "..hidden/x..", "root/..hidden/x.."},
		{"root", "a/./b", "root/a/./b"},
		{"root", "../x", nullptr},
		{"root", "a/../../x", nullptr},
		{"root", "a\\..\\x", nullptr},
		{"root", "a/..", nullptr},
		{"root", "..", nullptr},
		{"root", "/etc/passwd", nullptr},
		{"root", "\\etc", nullptr},
		{"root", "", nullptr},
		{"root", nullptr, nullptr},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName ? test.myName : "null");
		// Prefilled, so that a refusal which leaves the buffer untouched is noticed.
		char out[64] = "unset";
		EXPECT_EQ(QF_Path::JoinConfined(test.myRoot, test.myName, out, sizeof(out)), test.myExpected != nullptr);
		EXPECT_STREQ(out, test.myExpected ? test.myExpected : "");
	}
	char small[8] = "unset";
	EXPECT_FALSE(QF_Path::JoinConfined("root", "long/name", small, sizeof(small)));
	EXPECT_STREQ(small, "");
}

TEST(QF_Path, ResolveMatchesMissingComponentsIgnoringCase)
{
	QF_TestFolder folder;
	ASSERT_EQ(mkdir(folder.Join("Alpha").c_str(), 0777), 0);
	ASSERT_EQ(mkdir(folder.Join("Alpha/Beta").c_str(), 0777), 0);
	QF_TestWriteDiskFile(folder.Join("Alpha/Beta/Gamma.txt"), "g");
	QF_TestWriteDiskFile(folder.Join("Alpha/same.txt"), "lower");
	QF_TestWriteDiskFile(folder.Join("Alpha/Same.txt"), "upper");

	struct Case
	{
		const char* myGiven;
		const char* myResolved;
	};
	// "alpha/same.txt" has an exact match in its folder, which wins over Same.txt. "SAME.TXT"
	// matches neither spelling exactly and must give Same.txt, although same.txt was written
	// first. From the first missing component on, the given spelling stays.
	const Case cases[] = {
		{"Alpha/Beta/Gamma.txt", "Alpha/Beta/Gamma.txt"},
		{"alpha/BETA/gamma.TXT", "Alpha/Beta/Gamma.txt"},
		{"alpha\\beta\\gamma.txt", "Alpha/Beta/Gamma.txt"},
		{"alpha//beta/gamma.txt", "Alpha/Beta/Gamma.txt"},
		{"alpha/beta/missing/x.txt", "Alpha/Beta/missing/x.txt"},
		{"alpha/beta/", "Alpha/Beta/"},
		{"alpha/same.txt", "Alpha/same.txt"},
		{"alpha/SAME.TXT", "Alpha/Same.txt"},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myGiven);
		char out[QF_Path::MAX_DISK_PATH];
		ASSERT_TRUE(QF_Path::Resolve(folder.Join(test.myGiven).c_str(), out, sizeof(out)));
		EXPECT_EQ(std::string(out), folder.Join(test.myResolved));
	}
	char small[4];
	EXPECT_FALSE(QF_Path::Resolve("longer/than/four", small, sizeof(small)));
	EXPECT_STREQ(small, "");
}

// Resolve keeps the entries of a folder it read: a name the folder gains or
// loses afterwards is seen, also when the folder's modification time is set
// back to the one it had.
TEST(QF_Path, ResolveSeesTheNamesAFolderGainsAndLoses)
{
	QF_TestFolder folder;
	const std::string alpha = folder.Join("Alpha");
	ASSERT_EQ(mkdir(alpha.c_str(), 0777), 0);
	QF_TestWriteDiskFile(folder.Join("Alpha/Old.txt"), "o");
	// Long settled, so that its entries are kept.
	const timespec hourAgo = {time(nullptr) - 3600, 0};
	const timespec times[2] = {hourAgo, hourAgo};
	ASSERT_EQ(utimensat(AT_FDCWD, alpha.c_str(), times, 0), 0);
	auto resolved = [&folder](const char* aGiven) {
		char out[QF_Path::MAX_DISK_PATH];
		EXPECT_TRUE(QF_Path::Resolve(folder.Join(aGiven).c_str(), out, sizeof(out)));
		return std::string(out);
	};
	EXPECT_EQ(resolved("alpha/old.txt"), folder.Join("Alpha/Old.txt"));
	EXPECT_EQ(resolved("alpha/new.txt"), folder.Join("Alpha/new.txt"));

	QF_TestWriteDiskFile(folder.Join("Alpha/New.txt"), "n");
	EXPECT_EQ(resolved("alpha/new.txt"), folder.Join("Alpha/New.txt"));

	// The lookup after this reads the folder under the old time. The rename and the second reset
	// then leave a changed folder with that same time, so comparing modification times alone would
	// still give Old.txt.
	ASSERT_EQ(utimensat(AT_FDCWD, alpha.c_str(), times, 0), 0);
	EXPECT_EQ(resolved("alpha/old.txt"), folder.Join("Alpha/Old.txt"));
	ASSERT_EQ(rename(folder.Join("Alpha/Old.txt").c_str(), folder.Join("Alpha/OLD.txt").c_str()), 0);
	ASSERT_EQ(utimensat(AT_FDCWD, alpha.c_str(), times, 0), 0);
	EXPECT_EQ(resolved("alpha/old.txt"), folder.Join("Alpha/OLD.txt"));
}
