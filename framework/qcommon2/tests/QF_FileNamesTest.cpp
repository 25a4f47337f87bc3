/*
 * Checks the QF_File functions that take names apart, rebuild them and compare them. The names are
 * only strings, so no test here creates a disk file. Each test walks a table of inputs with the
 * exact text expected, and the second one ends with a buffer too short for the result.
 */
#include "QF_File.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	struct NameCase
	{
		const char* myPath;
		const char* myExpected;
	};
}

TEST(QF_FileNames, FileNameAndExtensionComeFromTheLastPart)
{
	const NameCase fileNames[] = {
		{"a/b/c.txt", "c.txt"},
		{"a\\b\\c.txt", "c.txt"},
		{"c.txt", "c.txt"},
		{"a/b/noextension", ""},
		{"a.dir/noextension", ""},
	};
	for (const NameCase& test : fileNames)
		EXPECT_STREQ(QF_File::GetFileName(test.myPath), test.myExpected) << test.myPath;

	const NameCase extensions[] = {
		{"a/b/c.txt", "txt"},
		{"archive.tar.gz", "gz"},
		{"a.dir/file", ""},
		{"a.dir\\file", ""},
		{"file", ""},
		{"name.", ""},
	};
	for (const NameCase& test : extensions)
		EXPECT_STREQ(QF_File::GetExtension(test.myPath), test.myExpected) << test.myPath;
}

TEST(QF_FileNames, StripReplaceAndFolderPartFollowTheLastDotAndSeparator)
{
	char out[64];
	// The cut falls at the last dot wherever it stands, so "a.dir/file" becomes "a", although
	// GetExtension finds no extension there. Without a dot the call still succeeds but yields an
	// empty string.
	const NameCase stripped[] = {
		{"a/b/c.txt", "a/b/c"},
		{"a.b.c", "a.b"},
		{"a.dir/file", "a"},
		{"file", ""},
		{".hidden", ""},
	};
	for (const NameCase& test : stripped)
	{
		EXPECT_TRUE(QF_File::StripExtension(test.myPath, out, sizeof(out)));
		EXPECT_STREQ(out, test.myExpected) << test.myPath;
	}

	struct ReplaceCase
	{
		const char* myPath;
		const char* myExtension;
		const char* myExpected;
	};
	const ReplaceCase replaced[] = {
		{"a/b/c.txt", "dds", "a/b/c.dds"},
		{"a/b/c.txt", ".dds", "a/b/c.dds"},
		{"file", "txt", ""},
	};
	for (const ReplaceCase& test : replaced)
	{
		EXPECT_TRUE(QF_File::ReplaceExtension(out, sizeof(out), test.myPath, test.myExtension));
		EXPECT_STREQ(out, test.myExpected) << test.myPath;
	}

	// A last part without a dot counts as a folder, so "a/b/c" stays whole.
	const NameCase folders[] = {
		{"a/b/c.txt", "a/b"},
		{"a\\b\\c.txt", "a\\b"},
		{"a/b/c", "a/b/c"},
		{"a/b/", "a/b"},
		{"c.txt", ""},
	};
	for (const NameCase& test : folders)
	{
		EXPECT_TRUE(QF_File::GetPath(test.myPath, out, sizeof(out)));
		EXPECT_STREQ(out, test.myExpected) << test.myPath;
	}

	// Four bytes hold three characters and the terminator. "long/name" and "ab.txt" do not fit,
	// and the buffer is then emptied, not filled with a cut result.
	char small[4] = "old";
	EXPECT_FALSE(QF_File::StripExtension("long/name.txt", small, sizeof(small)));
	EXPECT_STREQ(small, "");
	EXPECT_FALSE(QF_File::ReplaceExtension(small, sizeof(small), "ab.c", "txt"));
	EXPECT_STREQ(small, "");
}

TEST(QF_FileNames, NamesCompareIgnoringAsciiCaseOnly)
{
	struct Case
	{
		const char* myFirst;
		const char* mySecond;
		bool myEqual;
	};
	// '[' and '{' differ by 0x20, just as 'A' and 'a' do, so folding case by that bit alone would
	// wrongly match them.
	const Case cases[] = {
		{nullptr, nullptr, true},
		{"a", nullptr, false},
		{nullptr, "a", false},
		{"Data/Units/Tank.txt", "data/units/TANK.TXT", true},
		{"a", "ab", false},
		{"\xc4", "\xe4", false},
		{"[", "{", false},
	};
	for (const Case& test : cases)
		EXPECT_EQ(QF_File::NamesEqual(test.myFirst, test.mySecond), test.myEqual)
			<< (test.myFirst ? test.myFirst : "null") << " / " << (test.mySecond ? test.mySecond : "null");
}
