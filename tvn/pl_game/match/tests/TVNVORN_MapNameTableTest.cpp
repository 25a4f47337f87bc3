// The process's map names by map hash: the first name of a hash stays, a
// missing hash leaves the caller's name alone, and long names are cut.
#include "TVNVORN_MapNameTable.h"

#include <gtest/gtest.h>

#include <string>

TEST(TVNVORN_MapNameTableTest, TheFirstNameOfAHashStaysAndAMissingHashLeavesTheNameAsItWas)
{
	TVNVORN_MapNameTable& table = TVNVORN_MapNameTable::Get();
	EXPECT_EQ(&table, &TVNVORN_MapNameTable::Get());
	const u64 harbor = 0x1234567800000001ull;
	const u64 cove = 0x0000000112345678ull;
	table.AddName(harbor, u"Harbor");
	table.AddName(harbor, u"Other");
	table.AddName(cove, u"Cove");

	TVNVORN_MapNameTable::Name name;
	ASSERT_TRUE(table.FindName(harbor, name));
	EXPECT_EQ(std::u16string(name.GetText()), u"Harbor");
	ASSERT_TRUE(table.FindName(cove, name));
	EXPECT_EQ(std::u16string(name.GetText()), u"Cove");
	EXPECT_FALSE(table.FindName(0x42ull, name));
	EXPECT_EQ(std::u16string(name.GetText()), u"Cove");

	// 63 units are kept.
	const std::u16string longName(70, u'x');
	table.AddName(0x77ull, longName.c_str());
	ASSERT_TRUE(table.FindName(0x77ull, name));
	EXPECT_EQ(std::u16string(name.GetText()), std::u16string(63, u'x'));
}
