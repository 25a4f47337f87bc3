/*
 * Loads small zadiv files through ZadivBag and reads them back through the QC_Bag interface. Each
 * test makes a ZadivTestFolder, writes its files there and then loads the data file, which pulls
 * in the type file by its INCLUDE line. The bags obtained are checked for names, values, flags and
 * lifetime, and for coming back invalid when a load fails.
 */
#include "QC_Bag.h"
#include "QC_Hash.h"
#include "ZadivBag.h"
#include "ZadivTestSupport.h"
#include "GermanLocale.h"

#include <gtest/gtest.h>

namespace
{
	// The dotted name myCrew.mySize sets a member of a member. Its 3 differs from the default 2 in
	// TYPES, so a read shows which of the two won.
	const char* const DATA =
		"INCLUDE types.zadiv\n"
		"Unit myScout\n{\n\tmyLabel \"Scout car\"\n\tmySpeed 12.5\n\tmyCrew.mySize 3\n}\n"
		"TEXT myEmpty \"\"\n"
		"NUMBER myCount 7\n";
	const char* const TYPES =
		"CLASS Crew\n{\n\tNUMBER mySize 2\n}\n"
		"CLASS Unit\n{\n\tTEXT myLabel\n\tDECIMAL mySpeed\n\tCrew myCrew\n}\n";
}

TEST(ZadivBag, ReadsTheInstancesOfADataFileByNameAndIndex)
{
	ZadivTestFolder folder;
	ZadivTestFolder::Write("types.zadiv", TYPES);
	ZadivTestFolder::Write("data.zadiv", DATA);
	QC_Bag root = ZadivBag::Load("data.zadiv");
	ASSERT_TRUE(root.IsValid());
	// The instances myScout, myEmpty and myCount; neither the INCLUDE line nor the included
	// classes add a member.
	EXPECT_EQ(root.GetNumMembers(), 3u);
	// The root stands for the file and not for an instance, so it has an empty name and the hash
	// 0.
	EXPECT_STREQ(root.GetName(), "");
	EXPECT_EQ(root.GetNameHash(), 0u);

	QC_Bag scout = root.GetMember("myScout", QC_Bag::FAIL_LOG);
	ASSERT_TRUE(scout.IsValid());
	EXPECT_STREQ(scout.GetName(), "myScout");
	EXPECT_EQ(scout.GetNameHash(), QC_HashString("myScout"));
	EXPECT_TRUE(scout.HasName("myScout"));
	EXPECT_FALSE(scout.HasName("myscout"));
	EXPECT_EQ(scout.GetNumMembers(), 3u);
	EXPECT_STREQ(scout.GetMemberString("myLabel"), "Scout car");
	EXPECT_FLOAT_EQ(scout.GetMemberValueFloat("mySpeed", QC_Bag::FAIL_LOG, 0.0f), 12.5f);
	EXPECT_EQ(scout.GetMemberValueInt("myCrew.mySize"), 3);
	// Members are numbered in the order the class declares them: myLabel 0, mySpeed 1, myCrew 2.
	// Index 3 is past the end and gives an invalid bag.
	EXPECT_STREQ(scout.GetMemberAtIndex(2).GetName(), "myCrew");
	EXPECT_FALSE(scout.GetMemberAtIndex(3).IsValid());
	// This kind of bag finds nothing by hash, even for a name it has, and its localized text reads
	// empty although the member holds a plain one.
	EXPECT_FALSE(scout.GetMemberHashed(QC_HashString("myLabel")).IsValid());
	EXPECT_EQ(std::u16string(scout.GetMember("myLabel", QC_Bag::FAIL_LOG).GetValueLocString()), u"");
	EXPECT_STREQ(root.GetMemberAtIndex(2).GetName(), "myCount");
	EXPECT_EQ(root.GetMemberAtIndex(2).GetValueInt(), 7);
}

TEST(ZadivBag, ReadsDecimalsWithAPointUnderAnyLocale)
{
	// Stays alive for the whole test, so both the load and the read run under it. German writes
	// decimals with a comma, and a conversion that followed the locale would stop at the point and
	// give 12.
	GermanLocale german;
	if (!german.IsActive())
		GTEST_SKIP() << "no German locale could be made";
	ZadivTestFolder folder;
	ZadivTestFolder::Write("types.zadiv", TYPES);
	ZadivTestFolder::Write("data.zadiv", DATA);
	QC_Bag root = ZadivBag::Load("data.zadiv");
	ASSERT_TRUE(root.IsValid());
	QC_Bag speed = root.GetMember("myScout.mySpeed", QC_Bag::FAIL_LOG);
	ASSERT_TRUE(speed.IsValid());
	EXPECT_EQ(speed.GetValueFloat(), 12.5f);
}

TEST(ZadivBag, ReadsEmptyAndSwitchValuesAsFlags)
{
	ZadivTestFolder folder;
	ZadivTestFolder::Write("data.zadiv",
		"TEXT myEmpty \"\"\nTEXT myOff off\nTEXT myNo No\nTEXT myZero 0\nTEXT myFalse FALSE\n"
		"TEXT myYes Yes\nTEXT myOne 1\nTEXT myOn ON\n");
	QC_Bag root = ZadivBag::Load("data.zadiv");
	ASSERT_TRUE(root.IsValid());
	struct Case
	{
		const char* myName;
		bool myValue;
	};
	// The words are written in mixed case in the file, No, FALSE and ON among them, so case must
	// not matter for a flag.
	const Case cases[] = {
		{"myEmpty", false}, {"myOff", false}, {"myNo", false}, {"myZero", false}, {"myFalse", false},
		{"myYes", true}, {"myOne", true}, {"myOn", true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(root.GetMember(c.myName, QC_Bag::FAIL_LOG).GetValueBool(), c.myValue) << c.myName;
	EXPECT_STREQ(root.GetMemberString("myEmpty"), "");
}

TEST(ZadivBag, KeepsTheFileWhileAMemberBagLives)
{
	ZadivTestFolder folder;
	ZadivTestFolder::Write("types.zadiv", TYPES);
	ZadivTestFolder::Write("data.zadiv", DATA);
	QC_Bag root = ZadivBag::Load("data.zadiv");
	QC_Bag crew = root.GetMember("myScout.myCrew", QC_Bag::FAIL_LOG);
	// From here on crew is the one bag left on the file, and its member must still be readable.
	root.Release();
	ASSERT_TRUE(crew.IsValid());
	EXPECT_EQ(crew.GetMemberValueInt("mySize"), 3);
}

TEST(ZadivBag, GivesAnInvalidBagForAFileThatDoesNotCompile)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("data.zadiv", "Plane myPlane 3\n");
	QC_Bag root = ZadivBag::Load("data.zadiv");
	EXPECT_FALSE(root.IsValid());
	// A failed load logs twice: first the compiler's cause, then the name of the file that was
	// given up.
	EXPECT_TRUE(log.Contains("Unknown type 'Plane'")) << log.Joined();
	EXPECT_TRUE(log.Contains("Failed to load zadiv file 'data.zadiv'")) << log.Joined();
	QC_Bag missing;
	ZadivBagFactory factory;
	factory.Load(missing, "nothere.zadiv");
	EXPECT_FALSE(missing.IsValid());
	EXPECT_TRUE(log.Contains("Failed to load zadiv file 'nothere.zadiv'")) << log.Joined();
}
